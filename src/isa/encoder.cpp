// The encoder: the one path of every program word and of the ORG and END commands.
//
// A statement looks its record up for the selected core, binds its operand values into
// the encoder's single working record and emits it. Emission builds the word from the
// opcode and the masked, shifted operands, hands it (or the record's object command) to
// the object writer in pass 2, and advances the location counter by the record's word
// count in both passes, so that pass 2 meets every label at the address pass 1 gave it.
// Nothing is allocated per instruction: the working record is a member, overwritten by
// every binding.

#include "isa/encoder.h"

#include "driver/assembly.h"
#include "object/hexwriter.h"

namespace vorax {

void Encoder::BeginPass() {
  location_counter = 0;
  last_word = 0;
}

const InstructionRecord* Encoder::LookupInstruction(const char* mnemonic) const {
  return vorax::LookupInstruction(a_.state.processor_model, mnemonic);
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
  uint16_t word = record->opcode;
  for (uint8_t i = 0; i < record->operand_count && i < 3; ++i) {
    const OperandField& field = record->operand_fields[i];
    word = static_cast<uint16_t>(word | ((record->operand_values[i] & field.mask) << field.shift));
  }
  last_word = word;

  const bool second_pass = a_.state.SecondPass();
  if (second_pass) {
    // The word goes to the address the location counter holds before the advance.
    if (record->word_count == 0) {
      a_.object.WriteObject(a_.state.output_format, 0,
                            static_cast<uint8_t>(record->operand_values[0]));
    } else {
      a_.object.WriteObject(a_.state.output_format, last_word, OBJ_DATA);
    }
  }
  location_counter = static_cast<uint16_t>(location_counter + record->word_count);
  if (second_pass) a_.memory.OrgUnitSetEnd(location_counter);
  a_.listing.ShowWord();
}

void Encoder::ShowValue(uint16_t value) {
  last_word = value;
  a_.listing.ShowWord();
}

void Encoder::Emit(const char* mnemonic, int32_t op1, int32_t op2) {
  EmitInstruction(BindOperands(LookupInstruction(mnemonic), op1, op2));
}

}  // namespace vorax
