// The encoder: every program word passes through EmitInstruction.
#pragma once

#include <array>
#include <cstdint>

#include "isa/tables.h"

namespace vorax {

class Assembly;
struct SymbolRecord;

class Encoder {
 public:
  explicit Encoder(Assembly& a) : a_(a) {}

  // Location counter 0 and last_word 0, at the start of each pass.
  void ResetAssemblyState();
  // The record of the instruction with the given token code for the current model, or
  // nullptr.
  const InstructionRecord* LookupInstruction(int16_t token) const;
  // Copies record into the working record with the low 16 bits of the operands;
  // nullptr for nullptr.
  InstructionRecord* BindOperands(const InstructionRecord* record, int32_t op1 = 0, int32_t op2 = 0,
                                  int32_t op3 = 0);
  // The RAW record with word as its operand, for DATA.
  InstructionRecord* BindRaw(uint16_t word);
  // Message 35 for nullptr; else builds last_word, places it (pass 2) and advances the
  // location counter.
  void EmitInstruction(InstructionRecord* record);
  // Lookup, bind and emit in one step.
  void Emit(int16_t token, int32_t op1 = 0, int32_t op2 = 0);

  uint16_t location_counter = 0;
  uint16_t last_word = 0;

  // The symbols named in the latest bit-number operand that passed its check (already
  // marked SYM_USED_BIT). The operand rule empties operand_refs, so it keeps them here
  // for the bit instruction's statement, which gives them their bit_file in pass 2 and
  // forgets them.
  std::array<SymbolRecord*, 3> bit_refs{};
  uint8_t bit_ref_count = 0;

 private:
  // Pass 2: the word at the location counter goes to the object writer and, when it lies
  // within memory, to the memory map; nothing once the writer's end is written.
  void PlaceWord(uint16_t word);

  Assembly& a_;
  InstructionRecord working_{};
};

}  // namespace vorax
