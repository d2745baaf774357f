// The instruction tables of both cores, indexed by the mnemonic's token code, and the
// "RAW" record of DATA.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "input/tokens.h"

namespace vorax {

struct OperandField {
  uint16_t mask;
  uint16_t shift;
};

struct InstructionRecord {
  const char* mnemonic;  // nullptr in the slot of an instruction that the core lacks
  uint16_t opcode;
  uint8_t operand_count;
  std::array<OperandField, 3> operand_fields;
  std::array<uint16_t, 3> operand_values;  // zero in the tables; the operands in a working copy
};

// The instruction mnemonics hold the consecutive token codes NOP to BTFSS; a core's table
// has one slot for each, at token - NOP.
inline constexpr int16_t kFirstInstructionToken = tok::NOP;
inline constexpr int16_t kLastInstructionToken = tok::BTFSS;
inline constexpr size_t kInstructionSlots = kLastInstructionToken - kFirstInstructionToken + 1;

constexpr bool IsInstructionToken(int16_t token) {
  return token >= kFirstInstructionToken && token <= kLastInstructionToken;
}

// The word a record stands for: the opcode ORed with each operand value, masked and
// shifted into its field. The encoder builds every word with it, and the disassembler
// checks each decoding with it, so the two directions read the same tables.
constexpr uint16_t EncodeWord(const InstructionRecord& record) {
  uint16_t word = record.opcode;
  for (uint8_t i = 0; i < record.operand_count && i < 3; ++i) {
    const OperandField& field = record.operand_fields[i];
    word = static_cast<uint16_t>(word | ((record.operand_values[i] & field.mask) << field.shift));
  }
  return word;
}

// The record of the DATA words: all 16 bits kept; no token leads to it.
const InstructionRecord& RawRecord();

// The record of the instruction with the given token code in the table of model's core,
// or nullptr when the core lacks it or the token is no instruction mnemonic.
const InstructionRecord* LookupInstruction(int16_t model, int16_t token);

}  // namespace vorax
