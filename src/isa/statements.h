// The instruction statements and pseudo-instructions: the words each form emits, its
// checks, its message when an operand is missing, and how it is listed.
#pragma once

#include <cstdint>

namespace vorax {

class Assembly;

// The forms of a statement with two operands, as the grammar's error rules tell them.
// An operand that the form lacks is not read (pass 0). For kMissingComma the grammar's
// action itself resets the parser's error recovery (errok).
enum class OperandForm {
  kFull,            // M f , x
  kMissingFirst,    // M error , x
  kMissingComma,    // M f error
  kMissingSecond,   // M f , error
  kError,           // M error
};

// Each function takes the token code of its mnemonic (input/tokens.h); ok false selects
// the error form (the operand was not valid), which reports its message and emits the
// statement's words with 0 for the operand. A statement of two or three words lists its
// line itself after the first word (ListLine), adds ListContinuation after each further
// word and marks the line listed, so the line rule's ListLine adds nothing; a one-word statement
// is left to the line rule's ListLine.

// Statements without operands: NOP CLRW OPTION SLEEP CLRWDT RETURN RETFIE and the flag
// pseudo-instructions CLRC ... SKPNZ. token is the mnemonic's token code.
void ImplicitStatement(Assembly& a, int16_t token);
// MOVWF CLRF TRIS TSTF MOVFW; ok false for the error form.
void FileRegStatement(Assembly& a, int16_t token, int32_t f, bool ok);
// RETLW MOVLW IORLW ANDLW XORLW ADDLW SUBLW SETLAT.
void LiteralStatement(Assembly& a, int16_t token, int32_t k, bool ok);
// CALL GOTO LCALL B BC BNC BDC BNDC BZ BNZ.
void AddressStatement(Assembly& a, int16_t token, int32_t address, bool ok);
// SUBWF ... INCFSZ and NEGF ADDCF SUBCF ADDDCF SUBDCF.
void ByteStatement(Assembly& a, int16_t token, OperandForm form, int32_t f, int32_t d);
// BCF BSF BTFSC BTFSS. The full form gives, in pass 2, the symbols that
// BitNumberOperand kept aside (the parser's bit_refs) the file register as their bit_file;
// every form forgets them.
void BitStatement(Assembly& a, int16_t token, OperandForm form, int32_t f, int32_t b);

}  // namespace vorax
