// The decoder: which instruction of a model a word is, read from the instruction tables
// that the encoder builds words from (src/isa/tables.h).
#pragma once

#include <array>
#include <cstdint>

#include "isa/tables.h"

namespace vorax {

struct ProcessorModel;

// How an operand is written.
enum class OperandKind : uint8_t {
  kFileRegister,
  kDestination,  // 0 W, 1 F
  kBitNumber,
  kLiteral,
  kAddress,      // the program address of CALL and GOTO
};

struct DecodedWord {
  int16_t token = 0;  // the instruction's token code; 0 for a word written as DATA
  uint8_t operand_count = 0;
  std::array<uint16_t, 2> operands{};
  std::array<OperandKind, 2> kinds{};
};

// The kinds of an instruction's operands, by its token code and its record.
std::array<OperandKind, 2> OperandKinds(int16_t token, const InstructionRecord& record);

// The instruction that word is on model, as a statement of that model's source writes
// it: an instruction of the model's core whose table record, given the operand values
// read from the word's fields, builds exactly that word and whose operands the model
// accepts (TRIS only for the model's TRIS registers). Where two records build the word,
// the one with fewer operands is taken: NOP, OPTION, SLEEP and CLRWDT rather than TRIS.
// A word that no instruction builds is DATA (token 0).
DecodedWord DecodeWord(const ProcessorModel& model, uint16_t word);

// The program address that a CALL or GOTO at address reaches: its operand within the
// page of address, a page being the range that GOTO's address field spans (512 words on
// the 12-bit core, 2048 on the 14-bit core).
uint16_t BranchTarget(const ProcessorModel& model, uint16_t address, uint16_t operand);

}  // namespace vorax
