// Expression values. There is no expression tree: every rule of the expression grammar
// computes its value when it is reduced, from the values of its parts, so a symbol that
// is not defined yet simply counts as 0 in that pass.
//
// Values are signed 32-bit; the arithmetic is done on the unsigned representation so
// that it wraps around instead of overflowing. Division, remainder and the relational
// operators take both operands as unsigned numbers, so -1 is the largest value there.
// A shift takes the low 8 bits of its count, unsigned; counts of 32 or more shift
// everything out.

#include "parser/expr.h"

#include "driver/assembly.h"

namespace vorax {
namespace {

int32_t Signed(uint32_t v) { return static_cast<int32_t>(v); }
int32_t Truth(bool b) { return b ? 1 : 0; }

}  // namespace

int32_t SymbolValue(Assembly& a) {
  SymbolRecord* symbol = a.symbols.FindSymbol(a.scanner.token_view(), a.state.case_insensitive);
  if (!symbol) {
    a.diag.ReportMessage(Msg::kUndefinedSymbol);
    a.parse.forward_reference = true;
    return 0;
  }
  if (a.state.SecondPass() && (symbol->flags & (SYM_LABEL_P2 | SYM_ASSIGNED_P2))) {
    symbol->flags |= SYM_BACKWARD;
  }
  return static_cast<int16_t>(symbol->value);
}

int32_t BinaryOperation(Assembly& a, int16_t op, int32_t left, int32_t right) {
  uint32_t l = static_cast<uint32_t>(left);
  uint32_t r = static_cast<uint32_t>(right);
  switch (op) {
    case tok::PLUS: return Signed(l + r);
    case tok::MINUS: return Signed(l - r);
    case tok::STAR: return Signed(l * r);
    case tok::SLASH:
    case tok::PERCENT:
      if (r == 0) {
        a.diag.ReportMessage(Msg::kBadExpression);
        return 0;
      }
      return Signed(op == tok::SLASH ? l / r : l % r);
    case tok::SHL:
    case tok::SHR: {
      uint32_t count = r & 0xFF;
      if (count >= 32) return 0;
      return Signed(op == tok::SHL ? l << count : l >> count);
    }
    case tok::LT: return Truth(l < r);
    case tok::GT: return Truth(l > r);
    case tok::LE: return Truth(l <= r);
    case tok::GE: return Truth(l >= r);
    case tok::EQ: return Truth(l == r);
    case tok::NE: return Truth(l != r);
    case tok::AMP: return Signed(l & r);
    case tok::CARET: return Signed(l ^ r);
    case tok::BAR: return Signed(l | r);
    case tok::ANDAND: return Truth(l != 0 && r != 0);
    case tok::OROR: return Truth(l != 0 || r != 0);
    default: return 0;
  }
}

int32_t UnaryOperation(int16_t op, int32_t value) {
  uint32_t v = static_cast<uint32_t>(value);
  switch (op) {
    case tok::MINUS: return Signed(0u - v);
    case tok::TILDE: return Signed(~v);
    case tok::BANG: return Truth(v == 0);
    default: return value;
  }
}

}  // namespace vorax
