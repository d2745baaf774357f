// The instruction tables of the two cores.
//
// A record says how one instruction word is built: the opcode with every operand field
// zero, and for each operand a mask and a shift; the word is the opcode ORed with each
// (value & mask) << shift.
//
// Each table is written as rows in opcode order, each row naming the token code of its
// mnemonic; at compile time the rows are placed into one slot per token, so a lookup is
// a single array access. A row whose token is no mnemonic, or a second row for a token,
// stops the compilation. The "RAW" record of DATA lies outside both tables and keeps all
// 16 bits of its word.

#include "isa/tables.h"

#include "isa/models.h"

namespace vorax {
namespace {

constexpr OperandField kNone{0, 0};

constexpr InstructionRecord NoOperand(const char* mnemonic, uint16_t opcode) {
  return {mnemonic, opcode, 0, {kNone, kNone, kNone}, {0, 0, 0}};
}
constexpr InstructionRecord OneOperand(const char* mnemonic, uint16_t opcode, uint16_t mask) {
  return {mnemonic, opcode, 1, {OperandField{mask, 0}, kNone, kNone}, {0, 0, 0}};
}
constexpr InstructionRecord TwoOperands(const char* mnemonic, uint16_t opcode, uint16_t mask1,
                                        uint16_t mask2, uint16_t shift2) {
  return {mnemonic, opcode, 2, {OperandField{mask1, 0}, OperandField{mask2, shift2}, kNone},
          {0, 0, 0}};
}

struct Row {
  int16_t token;
  InstructionRecord record;
};

using Table = std::array<InstructionRecord, kInstructionSlots>;

// The rows, each at the slot of its token; the other slots stay empty (no mnemonic).
template <size_t N>
constexpr Table ByToken(const Row (&rows)[N]) {
  Table table{};
  for (const Row& row : rows) {
    if (!IsInstructionToken(row.token)) throw "a row whose token is no instruction mnemonic";
    InstructionRecord& slot = table[row.token - kFirstInstructionToken];
    if (slot.mnemonic != nullptr) throw "two rows for one token";
    slot = row.record;
  }
  return table;
}

constexpr Row kRows12[] = {
    {tok::MOVWF, OneOperand("MOVWF", 0x020, 0x1F)},
    {tok::CLRF, OneOperand("CLRF", 0x060, 0x1F)},
    {tok::SUBWF, TwoOperands("SUBWF", 0x080, 0x1F, 0x1, 5)},
    {tok::DECF, TwoOperands("DECF", 0x0C0, 0x1F, 0x1, 5)},
    {tok::IORWF, TwoOperands("IORWF", 0x100, 0x1F, 0x1, 5)},
    {tok::ANDWF, TwoOperands("ANDWF", 0x140, 0x1F, 0x1, 5)},
    {tok::XORWF, TwoOperands("XORWF", 0x180, 0x1F, 0x1, 5)},
    {tok::ADDWF, TwoOperands("ADDWF", 0x1C0, 0x1F, 0x1, 5)},
    {tok::MOVF, TwoOperands("MOVF", 0x200, 0x1F, 0x1, 5)},
    {tok::COMF, TwoOperands("COMF", 0x240, 0x1F, 0x1, 5)},
    {tok::INCF, TwoOperands("INCF", 0x280, 0x1F, 0x1, 5)},
    {tok::DECFSZ, TwoOperands("DECFSZ", 0x2C0, 0x1F, 0x1, 5)},
    {tok::RRF, TwoOperands("RRF", 0x300, 0x1F, 0x1, 5)},
    {tok::RLF, TwoOperands("RLF", 0x340, 0x1F, 0x1, 5)},
    {tok::SWAPF, TwoOperands("SWAPF", 0x380, 0x1F, 0x1, 5)},
    {tok::INCFSZ, TwoOperands("INCFSZ", 0x3C0, 0x1F, 0x1, 5)},
    {tok::BCF, TwoOperands("BCF", 0x400, 0x1F, 0x7, 5)},
    {tok::BSF, TwoOperands("BSF", 0x500, 0x1F, 0x7, 5)},
    {tok::BTFSC, TwoOperands("BTFSC", 0x600, 0x1F, 0x7, 5)},
    {tok::BTFSS, TwoOperands("BTFSS", 0x700, 0x1F, 0x7, 5)},
    {tok::NOP, NoOperand("NOP", 0x000)},
    {tok::CLRW, NoOperand("CLRW", 0x040)},
    {tok::OPTION, NoOperand("OPTION", 0x002)},
    {tok::SLEEP, NoOperand("SLEEP", 0x003)},
    {tok::CLRWDT, NoOperand("CLRWDT", 0x004)},
    {tok::TRIS, OneOperand("TRIS", 0x000, 0x7)},
    {tok::RETLW, OneOperand("RETLW", 0x800, 0xFF)},
    {tok::CALL, OneOperand("CALL", 0x900, 0xFF)},
    {tok::GOTO, OneOperand("GOTO", 0xA00, 0x1FF)},
    {tok::MOVLW, OneOperand("MOVLW", 0xC00, 0xFF)},
    {tok::IORLW, OneOperand("IORLW", 0xD00, 0xFF)},
    {tok::ANDLW, OneOperand("ANDLW", 0xE00, 0xFF)},
    {tok::XORLW, OneOperand("XORLW", 0xF00, 0xFF)},
};

constexpr Row kRows14[] = {
    {tok::MOVWF, OneOperand("MOVWF", 0x0080, 0x7F)},
    {tok::CLRF, OneOperand("CLRF", 0x0180, 0x7F)},
    {tok::SUBWF, TwoOperands("SUBWF", 0x0200, 0x7F, 0x1, 7)},
    {tok::DECF, TwoOperands("DECF", 0x0300, 0x7F, 0x1, 7)},
    {tok::IORWF, TwoOperands("IORWF", 0x0400, 0x7F, 0x1, 7)},
    {tok::ANDWF, TwoOperands("ANDWF", 0x0500, 0x7F, 0x1, 7)},
    {tok::XORWF, TwoOperands("XORWF", 0x0600, 0x7F, 0x1, 7)},
    {tok::ADDWF, TwoOperands("ADDWF", 0x0700, 0x7F, 0x1, 7)},
    {tok::MOVF, TwoOperands("MOVF", 0x0800, 0x7F, 0x1, 7)},
    {tok::COMF, TwoOperands("COMF", 0x0900, 0x7F, 0x1, 7)},
    {tok::INCF, TwoOperands("INCF", 0x0A00, 0x7F, 0x1, 7)},
    {tok::DECFSZ, TwoOperands("DECFSZ", 0x0B00, 0x7F, 0x1, 7)},
    {tok::RRF, TwoOperands("RRF", 0x0C00, 0x7F, 0x1, 7)},
    {tok::RLF, TwoOperands("RLF", 0x0D00, 0x7F, 0x1, 7)},
    {tok::SWAPF, TwoOperands("SWAPF", 0x0E00, 0x7F, 0x1, 7)},
    {tok::INCFSZ, TwoOperands("INCFSZ", 0x0F00, 0x7F, 0x1, 7)},
    {tok::BCF, TwoOperands("BCF", 0x1000, 0x7F, 0x7, 7)},
    {tok::BSF, TwoOperands("BSF", 0x1400, 0x7F, 0x7, 7)},
    {tok::BTFSC, TwoOperands("BTFSC", 0x1800, 0x7F, 0x7, 7)},
    {tok::BTFSS, TwoOperands("BTFSS", 0x1C00, 0x7F, 0x7, 7)},
    {tok::NOP, NoOperand("NOP", 0x0000)},
    {tok::CLRW, NoOperand("CLRW", 0x0100)},
    {tok::OPTION, NoOperand("OPTION", 0x0062)},
    {tok::SLEEP, NoOperand("SLEEP", 0x0063)},
    {tok::CLRWDT, NoOperand("CLRWDT", 0x0064)},
    {tok::RETURN, NoOperand("RETURN", 0x0008)},
    {tok::RETFIE, NoOperand("RETFIE", 0x0009)},
    {tok::TRIS, OneOperand("TRIS", 0x0060, 0x7)},
    {tok::RETLW, OneOperand("RETLW", 0x3400, 0xFF)},
    {tok::CALL, OneOperand("CALL", 0x2000, 0x7FF)},
    {tok::GOTO, OneOperand("GOTO", 0x2800, 0x7FF)},
    {tok::MOVLW, OneOperand("MOVLW", 0x3000, 0xFF)},
    {tok::IORLW, OneOperand("IORLW", 0x3800, 0xFF)},
    {tok::ANDLW, OneOperand("ANDLW", 0x3900, 0xFF)},
    {tok::XORLW, OneOperand("XORLW", 0x3A00, 0xFF)},
    {tok::ADDLW, OneOperand("ADDLW", 0x3E00, 0xFF)},
    {tok::SUBLW, OneOperand("SUBLW", 0x3C00, 0xFF)},
    {tok::SETLAT, OneOperand("SETLAT", 0x000C, 0x3)},
};

static_assert(std::size(kRows12) == 33, "the 12-bit core has 33 instructions");
static_assert(std::size(kRows14) == 38, "the 14-bit core has 38 instructions");

constexpr Table kTable12 = ByToken(kRows12);
constexpr Table kTable14 = ByToken(kRows14);

constexpr InstructionRecord kRaw = OneOperand("RAW", 0, 0xFFFF);

}  // namespace

const InstructionRecord& RawRecord() { return kRaw; }

const InstructionRecord* LookupInstruction(int16_t model, int16_t token) {
  if (!IsInstructionToken(token)) return nullptr;
  const Table& table = Is14BitModel(model) ? kTable14 : kTable12;
  const InstructionRecord& record = table[token - kFirstInstructionToken];
  return record.mnemonic != nullptr ? &record : nullptr;
}

}  // namespace vorax
