// The instruction statements and pseudo-instructions: what each statement form emits.
//
// The grammar calls one function per family of statements with the mnemonic's token
// code, the operand values (already through their operand rules) and, for statements
// with two operands, the form its error rules recognised. Every form emits its full
// number of words, the error forms included, with 0 (or the value a check repaired)
// in place of a missing operand: so a faulty statement never moves the labels after
// it. The two exceptions are a mnemonic the core lacks (the encoder reports it and
// emits nothing) and an LCALL of the 14-bit core whose target lies beyond memory.
//
// A statement of one word is listed by the end-of-statement listing of its line. A
// statement of two or three words lists its own line after the first word, adds a
// continuation line after each further word (shown while LIST X is on), and marks the
// line as listed so that the end-of-statement listing adds nothing.

#include "isa/statements.h"

#include "driver/assembly.h"
#include "input/tokens.h"
#include "isa/models.h"
#include "isa/operands.h"
#include "isa/tables.h"
#include "symbols/symtab.h"

namespace vorax {
namespace {

// The status register with the flags and, on the 12-bit core, the page bits.
constexpr int32_t kStatus = 3;
constexpr int32_t kCarry = 0;
constexpr int32_t kDigitCarry = 1;
constexpr int32_t kZero = 2;
constexpr int32_t kPageBit9 = 5;
constexpr int32_t kPageBit10 = 6;
// The page register that LCALL loads on the 14-bit core.
constexpr int32_t kPageRegister = 10;

// A word with fixed operands: the flag pseudo-instructions and the skip words.
struct FixedWord {
  int16_t token;  // the instruction's token code; 0 for none
  int32_t f;
  int32_t b;
};

FixedWord FlagWord(int16_t token) {
  switch (token) {
    case tok::CLRC: return {tok::BCF, kStatus, kCarry};
    case tok::SETC: return {tok::BSF, kStatus, kCarry};
    case tok::CLRDC: return {tok::BCF, kStatus, kDigitCarry};
    case tok::SETDC: return {tok::BSF, kStatus, kDigitCarry};
    case tok::CLRZ: return {tok::BCF, kStatus, kZero};
    case tok::SETZ: return {tok::BSF, kStatus, kZero};
    case tok::SKPC: return {tok::BTFSS, kStatus, kCarry};
    case tok::SKPNC: return {tok::BTFSC, kStatus, kCarry};
    case tok::SKPDC: return {tok::BTFSS, kStatus, kDigitCarry};
    case tok::SKPNDC: return {tok::BTFSC, kStatus, kDigitCarry};
    case tok::SKPZ: return {tok::BTFSS, kStatus, kZero};
    case tok::SKPNZ: return {tok::BTFSC, kStatus, kZero};
    // The skip word of the conditional branches: skip the GOTO unless the branch holds.
    case tok::BC: return {tok::BTFSC, kStatus, kCarry};
    case tok::BNC: return {tok::BTFSS, kStatus, kCarry};
    case tok::BDC: return {tok::BTFSC, kStatus, kDigitCarry};
    case tok::BNDC: return {tok::BTFSS, kStatus, kDigitCarry};
    case tok::BZ: return {tok::BTFSC, kStatus, kZero};
    case tok::BNZ: return {tok::BTFSS, kStatus, kZero};
    default: return {0, 0, 0};
  }
}

// The two words of a pseudo-instruction on a file register: the first word (with its
// fixed operands, or f,1 for NEGF) and the instruction of the second, which takes f,d.
struct TwoWordPseudo {
  int16_t first;
  bool first_on_f;  // the first word is first f,1 (NEGF) rather than first 3,bit
  int32_t first_bit;
  int16_t second;
};

bool FindTwoWordPseudo(int16_t token, TwoWordPseudo& out) {
  switch (token) {
    case tok::NEGF: out = {tok::COMF, true, 0, tok::INCF}; return true;
    case tok::ADDCF: out = {tok::BTFSC, false, kCarry, tok::INCF}; return true;
    case tok::SUBCF: out = {tok::BTFSC, false, kCarry, tok::DECF}; return true;
    case tok::ADDDCF: out = {tok::BTFSC, false, kDigitCarry, tok::INCF}; return true;
    case tok::SUBDCF: out = {tok::BTFSC, false, kDigitCarry, tok::DECF}; return true;
    default: return false;
  }
}

// After the first word of a multi-word statement: the source line now.
void ListFirstWord(Assembly& a) { a.listing.ListLine(); }
// After each further word: a continuation line (while LIST X is on).
void ListFurtherWord(Assembly& a) { a.listing.ListContinuation(); }
// The statement listed its own lines: the end-of-statement listing adds nothing.
void MarkListed(Assembly& a) { a.listing.MarkListed(); }

void LcallStatement(Assembly& a, int32_t address, bool ok) {
  if (!ok) {
    a.diag.ReportMessage(Msg::kBadExpression);
    a.encoder.Emit(tok::CALL, 0);
    return;
  }
  const ProcessorModel* model = FindModel(a.state.processor_model);
  if (Is14BitModel(a.state.processor_model)) {
    if (!CheckAddressLimit(a, address)) return;  // beyond memory: nothing at all
    const uint32_t target = static_cast<uint32_t>(address);
    a.encoder.Emit(tok::MOVLW, static_cast<int32_t>((target & 0x1C00) >> 10));
    ListFirstWord(a);
    a.encoder.Emit(tok::MOVWF, kPageRegister);
    ListFurtherWord(a);
    a.encoder.Emit(tok::CALL, static_cast<int32_t>(target & 0x3FF));
    ListFurtherWord(a);
    MarkListed(a);
    return;
  }
  // 12-bit core: the page bits replace the page warning; a target in an upper half
  // page is already cut to its low 8 bits here, and the page bits follow the cut value.
  CheckBranchAddress(a, address, true, true);
  if (model == nullptr || model->lcall != LcallKind::kPageBits) {
    a.encoder.Emit(tok::CALL, address);
    return;
  }
  a.encoder.Emit((address & 0x200) ? tok::BSF : tok::BCF, kStatus, kPageBit9);
  ListFirstWord(a);
  a.encoder.Emit((address & 0x400) ? tok::BSF : tok::BCF, kStatus, kPageBit10);
  ListFurtherWord(a);
  a.encoder.Emit(tok::CALL, address);
  ListFurtherWord(a);
  MarkListed(a);
}

}  // namespace

void ImplicitStatement(Assembly& a, int16_t token) {
  if (IsInstructionToken(token)) {
    a.encoder.Emit(token);
    return;
  }
  FixedWord word = FlagWord(token);
  if (word.token != 0) a.encoder.Emit(word.token, word.f, word.b);
}

void FileRegStatement(Assembly& a, int16_t token, int32_t f, bool ok) {
  if (!ok) {
    a.diag.ReportMessage(Msg::kMissingFileReg);
    f = 0;
  }
  switch (token) {
    case tok::TSTF:
      a.encoder.Emit(tok::MOVF, f, ok ? 1 : 0);
      return;
    case tok::MOVFW:
      a.encoder.Emit(tok::MOVF, f, 0);
      return;
    case tok::TRIS:
      if (ok) CheckTrisRegister(a, f);
      a.encoder.Emit(tok::TRIS, f);
      return;
    default:
      if (IsInstructionToken(token)) a.encoder.Emit(token, f);
      return;
  }
}

void LiteralStatement(Assembly& a, int16_t token, int32_t k, bool ok) {
  if (!ok) {
    a.diag.ReportMessage(Msg::kBadExpression);
    k = 0;
  } else if (token == tok::SETLAT) {
    CheckLiteral2(a, k);
  } else {
    CheckLiteral8(a, k);
  }
  if (IsInstructionToken(token)) a.encoder.Emit(token, k);
}

void AddressStatement(Assembly& a, int16_t token, int32_t address, bool ok) {
  switch (token) {
    case tok::LCALL:
      LcallStatement(a, address, ok);
      return;
    case tok::CALL:
    case tok::GOTO:
      if (ok) {
        CheckBranchAddress(a, address, token == tok::CALL, false);
      } else {
        a.diag.ReportMessage(Msg::kBadExpression);
        address = 0;
      }
      a.encoder.Emit(token, address);
      return;
    case tok::B:
      if (ok) {
        CheckBranchAddress(a, address, false, false);
      } else {
        a.diag.ReportMessage(Msg::kMissingAddress);
        address = 0;
      }
      a.encoder.Emit(tok::GOTO, address);
      return;
    default:
      break;
  }
  // BC BNC BDC BNDC BZ BNZ: the check sees the address of the skip word.
  FixedWord skip = FlagWord(token);
  if (skip.token == 0) return;
  if (ok) {
    CheckBranchAddress(a, address, false, false);
  } else {
    a.diag.ReportMessage(Msg::kMissingAddress);
    address = 0;
  }
  a.encoder.Emit(skip.token, skip.f, skip.b);
  ListFirstWord(a);
  a.encoder.Emit(tok::GOTO, address);
  ListFurtherWord(a);
  MarkListed(a);
}

namespace {

// The repairs that the byte and bit forms share: a missing file register becomes 0
// (message 2), a missing second operand 0 (missing_second_message); the form without
// a comma is each statement's own.
void RepairMissingOperands(Assembly& a, OperandForm form, int32_t& f, int32_t& second,
                           Msg missing_second_message) {
  switch (form) {
    case OperandForm::kMissingFirst:
      a.diag.ReportMessage(Msg::kMissingFileReg);
      f = 0;
      break;
    case OperandForm::kMissingSecond:
      a.diag.ReportMessage(missing_second_message);
      second = 0;
      break;
    case OperandForm::kError:
      a.diag.ReportMessage(Msg::kMissingFileReg);
      f = 0;
      second = 0;
      break;
    case OperandForm::kFull:
    case OperandForm::kMissingComma:
      break;
  }
}

}  // namespace

void ByteStatement(Assembly& a, int16_t token, OperandForm form, int32_t f, int32_t d) {
  TwoWordPseudo pseudo{};
  const bool two_words = FindTwoWordPseudo(token, pseudo);
  if (form == OperandForm::kMissingComma) {
    // A byte instruction assumes the file register as destination and says so; a
    // pseudo-instruction takes W silently.
    if (!two_words) a.diag.ReportMessage(Msg::kAssumingDestination1);
    d = two_words ? 0 : 1;
  }
  RepairMissingOperands(a, form, f, d, Msg::kMissingDestination);
  if (!two_words) {
    if (!IsInstructionToken(token)) return;
    // Reading the timer register into itself loses a count.
    if (token == tok::MOVF && form == OperandForm::kFull && f == 2 && d == 1) {
      a.diag.ReportMessage(Msg::kRtccMissesCount);
    }
    a.encoder.Emit(token, f, d);
    return;
  }
  if (pseudo.first_on_f) {
    a.encoder.Emit(pseudo.first, f, 1);
  } else {
    a.encoder.Emit(pseudo.first, kStatus, pseudo.first_bit);
  }
  ListFirstWord(a);
  a.encoder.Emit(pseudo.second, f, d);
  ListFurtherWord(a);
  MarkListed(a);
}

void BitStatement(Assembly& a, int16_t token, OperandForm form, int32_t f, int32_t b) {
  if (form == OperandForm::kFull && a.state.SecondPass()) {
    for (uint8_t i = 0; i < a.parse.bit_ref_count; ++i) {
      a.parse.bit_refs[i]->bit_file = static_cast<uint16_t>(f);
    }
  }
  if (form == OperandForm::kMissingComma) {
    a.diag.ReportMessage(Msg::kMissingComma);
    b = 0;
  }
  RepairMissingOperands(a, form, f, b, Msg::kMissingBitNumber);
  a.parse.ForgetBitRefs();
  if (IsInstructionToken(token)) a.encoder.Emit(token, f, b);
}

}  // namespace vorax
