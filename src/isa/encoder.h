// The encoder: every program word passes through EmitInstruction.
#pragma once

#include <cstdint>

#include "isa/tables.h"

namespace vorax {

class Assembly;

class Encoder {
 public:
  explicit Encoder(Assembly& a) : a_(a) {}

  // The encoder's part of a pass start: location counter 0 and last_word 0.
  void BeginPass();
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
  // ORG: the location counter becomes address.
  void SetLocation(uint16_t address) { location_counter = address; }
  // RES: the location counter moves by count words (modulo 0x10000), nothing emitted.
  void Reserve(int32_t count) {
    location_counter = static_cast<uint16_t>(location_counter + count);
  }
  // EQU and SET: value becomes last_word and the line shows it, as if emitted.
  void ShowValue(uint16_t value);

  uint16_t location_counter = 0;
  uint16_t last_word = 0;

 private:
  // Pass 2: the word at the location counter goes to the object writer and, when it lies
  // within memory, to the memory map; nothing once the writer's end is written.
  void PlaceWord(uint16_t word);

  Assembly& a_;
  InstructionRecord working_{};
};

}  // namespace vorax
