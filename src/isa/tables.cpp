// The instruction tables of the two cores.
//
// A record says how one instruction word is built: the opcode with every operand field
// zero, and for each operand a mask and a shift; the word is the opcode ORed with each
// (value & mask) << shift.
//
// The order of the records is part of the behaviour (the lookup takes the first match),
// so both tables are kept in their published order and their sizes are checked below.
// The "RAW" record of DATA lies outside both tables and keeps all 16 bits of its word.

#include "isa/tables.h"

#include "input/tokens.h"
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

constexpr InstructionRecord kTable12[] = {
    OneOperand("MOVWF", 0x020, 0x1F),
    OneOperand("CLRF", 0x060, 0x1F),
    TwoOperands("SUBWF", 0x080, 0x1F, 0x1, 5),
    TwoOperands("DECF", 0x0C0, 0x1F, 0x1, 5),
    TwoOperands("IORWF", 0x100, 0x1F, 0x1, 5),
    TwoOperands("ANDWF", 0x140, 0x1F, 0x1, 5),
    TwoOperands("XORWF", 0x180, 0x1F, 0x1, 5),
    TwoOperands("ADDWF", 0x1C0, 0x1F, 0x1, 5),
    TwoOperands("MOVF", 0x200, 0x1F, 0x1, 5),
    TwoOperands("COMF", 0x240, 0x1F, 0x1, 5),
    TwoOperands("INCF", 0x280, 0x1F, 0x1, 5),
    TwoOperands("DECFSZ", 0x2C0, 0x1F, 0x1, 5),
    TwoOperands("RRF", 0x300, 0x1F, 0x1, 5),
    TwoOperands("RLF", 0x340, 0x1F, 0x1, 5),
    TwoOperands("SWAPF", 0x380, 0x1F, 0x1, 5),
    TwoOperands("INCFSZ", 0x3C0, 0x1F, 0x1, 5),
    TwoOperands("BCF", 0x400, 0x1F, 0x7, 5),
    TwoOperands("BSF", 0x500, 0x1F, 0x7, 5),
    TwoOperands("BTFSC", 0x600, 0x1F, 0x7, 5),
    TwoOperands("BTFSS", 0x700, 0x1F, 0x7, 5),
    NoOperand("NOP", 0x000),
    NoOperand("CLRW", 0x040),
    NoOperand("OPTION", 0x002),
    NoOperand("SLEEP", 0x003),
    NoOperand("CLRWDT", 0x004),
    OneOperand("TRIS", 0x000, 0x7),
    OneOperand("RETLW", 0x800, 0xFF),
    OneOperand("CALL", 0x900, 0xFF),
    OneOperand("GOTO", 0xA00, 0x1FF),
    OneOperand("MOVLW", 0xC00, 0xFF),
    OneOperand("IORLW", 0xD00, 0xFF),
    OneOperand("ANDLW", 0xE00, 0xFF),
    OneOperand("XORLW", 0xF00, 0xFF),
};

constexpr InstructionRecord kTable14[] = {
    OneOperand("MOVWF", 0x0080, 0x7F),
    OneOperand("CLRF", 0x0180, 0x7F),
    TwoOperands("SUBWF", 0x0200, 0x7F, 0x1, 7),
    TwoOperands("DECF", 0x0300, 0x7F, 0x1, 7),
    TwoOperands("IORWF", 0x0400, 0x7F, 0x1, 7),
    TwoOperands("ANDWF", 0x0500, 0x7F, 0x1, 7),
    TwoOperands("XORWF", 0x0600, 0x7F, 0x1, 7),
    TwoOperands("ADDWF", 0x0700, 0x7F, 0x1, 7),
    TwoOperands("MOVF", 0x0800, 0x7F, 0x1, 7),
    TwoOperands("COMF", 0x0900, 0x7F, 0x1, 7),
    TwoOperands("INCF", 0x0A00, 0x7F, 0x1, 7),
    TwoOperands("DECFSZ", 0x0B00, 0x7F, 0x1, 7),
    TwoOperands("RRF", 0x0C00, 0x7F, 0x1, 7),
    TwoOperands("RLF", 0x0D00, 0x7F, 0x1, 7),
    TwoOperands("SWAPF", 0x0E00, 0x7F, 0x1, 7),
    TwoOperands("INCFSZ", 0x0F00, 0x7F, 0x1, 7),
    TwoOperands("BCF", 0x1000, 0x7F, 0x7, 7),
    TwoOperands("BSF", 0x1400, 0x7F, 0x7, 7),
    TwoOperands("BTFSC", 0x1800, 0x7F, 0x7, 7),
    TwoOperands("BTFSS", 0x1C00, 0x7F, 0x7, 7),
    NoOperand("NOP", 0x0000),
    NoOperand("CLRW", 0x0100),
    NoOperand("OPTION", 0x0062),
    NoOperand("SLEEP", 0x0063),
    NoOperand("CLRWDT", 0x0064),
    NoOperand("RETURN", 0x0008),
    NoOperand("RETFIE", 0x0009),
    OneOperand("TRIS", 0x0060, 0x7),
    OneOperand("RETLW", 0x3400, 0xFF),
    OneOperand("CALL", 0x2000, 0x7FF),
    OneOperand("GOTO", 0x2800, 0x7FF),
    OneOperand("MOVLW", 0x3000, 0xFF),
    OneOperand("IORLW", 0x3800, 0xFF),
    OneOperand("ANDLW", 0x3900, 0xFF),
    OneOperand("XORLW", 0x3A00, 0xFF),
    OneOperand("ADDLW", 0x3E00, 0xFF),
    OneOperand("SUBLW", 0x3C00, 0xFF),
    OneOperand("SETLAT", 0x000C, 0x3),
};

static_assert(std::size(kTable12) == 33, "the 12-bit table has 33 records");
static_assert(std::size(kTable14) == 38, "the 14-bit table has 38 records");

constexpr InstructionRecord kRaw = OneOperand("RAW", 0, 0xFFFF);

// Letters compared without regard to case, in ASCII only (the mnemonics are ASCII).
bool SameMnemonic(const char* a, const char* b) {
  for (;; ++a, ++b) {
    unsigned char x = static_cast<unsigned char>(*a);
    unsigned char y = static_cast<unsigned char>(*b);
    if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 'a' + 'A');
    if (x != y) return false;
    if (x == '\0') return true;
  }
}

}  // namespace

std::span<const InstructionRecord> Table12Bit() { return kTable12; }
std::span<const InstructionRecord> Table14Bit() { return kTable14; }
const InstructionRecord& RawRecord() { return kRaw; }

const InstructionRecord* LookupInstruction(int16_t model, const char* mnemonic) {
  std::span<const InstructionRecord> table = Is14BitModel(model) ? Table14Bit() : Table12Bit();
  for (const InstructionRecord& record : table) {
    if (SameMnemonic(record.mnemonic, mnemonic)) return &record;
  }
  return nullptr;
}

}  // namespace vorax
