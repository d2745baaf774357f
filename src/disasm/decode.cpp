// Decoding tries every instruction record of the model's core: the operand values are
// read from the word's fields (mask and shift as the record gives them), and the record
// counts when EncodeWord of it with those values gives back the word. The encoder
// builds every word with the same EncodeWord, so a decoded statement assembles to the
// word it came from as long as the assembler accepts its operands unchanged; the model
// checks of src/isa/operands.cpp that could change a field of a decoded word are
// repeated here (only TRIS's register range can: every other field of a word is within
// the range its check accepts).

#include "disasm/decode.h"

#include "input/tokens.h"
#include "isa/models.h"

namespace vorax {
namespace {

bool OperandsAccepted(const ProcessorModel& model, int16_t token, const InstructionRecord& r) {
  if (token == tok::TRIS) {
    const uint16_t f = r.operand_values[0];
    return f >= 5 && f <= model.tris_max;
  }
  return true;
}

}  // namespace

std::array<OperandKind, 2> OperandKinds(int16_t token, const InstructionRecord& record) {
  using K = OperandKind;
  if (record.operand_count == 2) {
    // f,d and f,b: the destination is a one-bit field, the bit number a three-bit one.
    return {K::kFileRegister, record.operand_fields[1].mask == 1 ? K::kDestination : K::kBitNumber};
  }
  switch (token) {
    case tok::CALL:
    case tok::GOTO:
      return {K::kAddress, K::kAddress};
    case tok::MOVWF:
    case tok::CLRF:
    case tok::TRIS:
      return {K::kFileRegister, K::kFileRegister};
    default:
      return {K::kLiteral, K::kLiteral};
  }
}

DecodedWord DecodeWord(const ProcessorModel& model, uint16_t word) {
  DecodedWord best;
  bool found = false;
  for (int16_t token = kFirstInstructionToken; token <= kLastInstructionToken; ++token) {
    const InstructionRecord* record = LookupInstruction(model.code, token);
    if (record == nullptr) continue;
    InstructionRecord r = *record;
    for (uint8_t i = 0; i < r.operand_count && i < 3; ++i) {
      const OperandField& field = r.operand_fields[i];
      r.operand_values[i] = static_cast<uint16_t>((word >> field.shift) & field.mask);
    }
    if (EncodeWord(r) != word || !OperandsAccepted(model, token, r)) continue;
    if (found && r.operand_count >= best.operand_count) continue;
    found = true;
    best.token = token;
    best.operand_count = r.operand_count;
    best.operands = {r.operand_values[0], r.operand_values[1]};
    best.kinds = OperandKinds(token, r);
  }
  return best;
}

uint16_t BranchTarget(const ProcessorModel& model, uint16_t address, uint16_t operand) {
  const InstructionRecord* go = LookupInstruction(model.code, tok::GOTO);
  const uint16_t span = go != nullptr ? go->operand_fields[0].mask : 0;
  return static_cast<uint16_t>((address & ~span) | (operand & span));
}

}  // namespace vorax
