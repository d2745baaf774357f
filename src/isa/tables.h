// The instruction tables of both cores, the "RAW" record of DATA, and the lookup.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace vorax {

struct OperandField {
  uint16_t mask;
  uint16_t shift;
};

struct InstructionRecord {
  const char* mnemonic;
  uint16_t opcode;
  uint8_t operand_count;
  std::array<OperandField, 3> operand_fields;
  std::array<uint16_t, 3> operand_values;  // zero in the tables; the operands in a working copy
};

// The 12-bit table (33 records) and the 14-bit table (38 records), in their order.
std::span<const InstructionRecord> Table12Bit();
std::span<const InstructionRecord> Table14Bit();
// The record of DATA words: all 16 bits kept; never found by the lookup.
const InstructionRecord& RawRecord();

// The record of mnemonic (case-blind) in the table of model's core, or nullptr.
const InstructionRecord* LookupInstruction(int16_t model, const char* mnemonic);

}  // namespace vorax
