// The encoder: the one path of every program word.
//
// A statement looks its record up by token code for the selected core, binds its operand
// values into the encoder's single working record and emits it. Emission builds the word
// from the opcode and the masked, shifted operands, in pass 2 hands it to the object
// writer and stores it in the memory map, and advances the location counter by one in
// both passes, so that pass 2 meets every label at the address pass 1 gave it.
// Nothing is allocated per instruction: the working record is a member, overwritten by
// every binding.

#include "isa/encoder.h"

#include "driver/assembly.h"
#include "driver/observer.h"
#include "isa/operands.h"
#include "object/writer.h"

namespace vorax {

void Encoder::BeginPass() {
  location_counter = 0;
  last_word = 0;
}

const InstructionRecord* Encoder::LookupInstruction(int16_t token) const {
  return vorax::LookupInstruction(a_.state.processor_model, token);
}

InstructionRecord* Encoder::BindOperands(const InstructionRecord* record, int32_t op1, int32_t op2,
                                         int32_t op3) {
  if (record == nullptr) return nullptr;
  working_ = *record;
  const int32_t operands[3] = {op1, op2, op3};
  for (uint8_t i = 0; i < record->operand_count && i < 3; ++i) {
    working_.operand_values[i] = static_cast<uint16_t>(operands[i]);
  }
  return &working_;
}

InstructionRecord* Encoder::BindRaw(uint16_t word) {
  working_ = RawRecord();
  working_.operand_values[0] = word;
  return &working_;
}

void Encoder::EmitInstruction(InstructionRecord* record) {
  if (record == nullptr) {
    // A mnemonic that the selected core lacks: nothing is emitted, nothing moves.
    a_.diag.ReportMessage(Msg::kNullObjectRecord);
    return;
  }
  const uint16_t word = EncodeWord(*record);
  last_word = word;

  const bool second_pass = a_.state.SecondPass();
  // The word goes to the address the location counter holds before the advance.
  if (second_pass) {
    PlaceWord(word);
    if (a_.observer) a_.observer->OnWord(a_, location_counter, word);
  }
  location_counter = static_cast<uint16_t>(location_counter + 1);
  if (second_pass) a_.memory.OrgUnitSetEnd(location_counter);
  a_.listing.ShowWord();
}

void Encoder::ShowValue(uint16_t value) {
  last_word = value;
  a_.listing.ShowWord();
}

void Encoder::PlaceWord(uint16_t word) {
  ObjectWriter& object = *a_.object;
  // After the end nothing is placed any more.
  if (object.ended()) return;
  object.Data(location_counter, word);
  // The memory map keeps the words within memory, in every format. The check is on the
  // address after the word, so the last word of memory passes; a word beyond memory
  // gets the model's message and stays out of the map, though its record carries it.
  int32_t after = static_cast<int32_t>(location_counter) + 1;
  if (CheckAddressLimit(a_, after)) a_.memory.StoreWord(location_counter, word);
}

void Encoder::Emit(int16_t token, int32_t op1, int32_t op2) {
  EmitInstruction(BindOperands(LookupInstruction(token), op1, op2));
}

}  // namespace vorax
