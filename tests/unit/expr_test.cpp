// Expressions: operators, precedence and grouping, 32-bit arithmetic with unsigned
// division, comparison and shifts, symbol values, and malformed expressions.
//
// A value v is observed through two RETLW words of a whole assembly: the low byte of v,
// and whether v equals the expected 32-bit value. Numbers are hexadecimal (the default
// radix) unless written otherwise.

#include <gtest/gtest.h>

#include <sstream>

#include "assembly_fixture.h"
#include "driver/assembly.h"
#include "parser/expr.h"
#include "run_output.h"
#include "test_support.h"

namespace vorax::test {
namespace {

constexpr uint16_t kRetlw = 0x800;

struct ValueCase {
  const char* expr;
  uint32_t value;
};

void ExpectValues(const std::vector<ValueCase>& cases, const std::vector<std::string>& options = {}) {
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.expr);
    char expected[16];
    std::snprintf(expected, sizeof expected, "0x%X", c.value);
    std::string source = std::string(" RETLW (") + c.expr + ") & 0xFF\n RETLW (" + c.expr +
                         ") == " + expected + "\n";
    RunResult r = Assemble(source, options);
    EXPECT_EQ(Messages(r), Texts{});
    EXPECT_EQ(ObjectWords(r), (Words{static_cast<uint16_t>(kRetlw | (c.value & 0xFF)), kRetlw | 1}));
  }
}

TEST(Expressions, OperatorsPrecedenceAndGrouping) {
  ExpectValues({
      {"1 - 2 - 3", 0xFFFFFFFC},
      {"8 / 2 / 2", 2},
      {"2 + 3 * 4", 14},
      {"(2 + 3) * 4", 20},
      {"1 << 2 + 1", 8},
      {"1 + 2 << 1", 6},
      {"1 | 2 == 2", 1},
      {"1 < 2 == 1", 1},
      {"6 & 3 ^ 1", 3},
      {"1 ^ 3 | 4", 6},
      {"1 | 0 && 0", 0},
      {"1 || 0 && 0", 1},
      {"3 & 5", 1},
      {"3 ^ 5", 6},
      {"3 | 5", 7},
      {"2 && 3", 1},
      {"2 && 0", 0},
      {"0 || 0", 0},
      {"0 || 7", 1},
      {"5 = 5", 1},
      {"5 == 6", 0},
      {"5 != 5", 0},
      {"5 != 6", 1},
      {"2 <= 2", 1},
      {"3 >= 4", 0},
      {"7 % 3", 1},
      {"!0", 1},
      {"!5", 0},
      {"~0", 0xFFFFFFFF},
      {"~(1 + 1)", 0xFFFFFFFD},
      {"-~1", 2},
      {"+5", 5},
      {"1 + (-2)", 0xFFFFFFFF},
  });
}

// A leading sign applies to the whole first term of an additive expression.
TEST(Expressions, LeadingSign) {
  ExpectValues({
      {"-7 / 2", 0xFFFFFFFD},
      {"-3 * 2", 0xFFFFFFFA},
      {"-2 * 3 + 1", 0xFFFFFFFB},
      {"- 1 - 1", 0xFFFFFFFE},
  });
}

TEST(Expressions, ArithmeticIsUnsignedAndWraps) {
  ExpectValues({
      {"-1 < 0", 0},
      {"-1 > 0", 1},
      {"0x7FFF < -1", 1},
      {"(0-7) / 2", 0x7FFFFFFC},
      {"(0-7) % 2", 1},
      {"0x7FFFFFFF * 2", 0xFFFFFFFE},
      {"0xFFFFFFFF + 2", 1},
      {"0x80000000 - 1", 0x7FFFFFFF},
  });
}

// Shift counts are the low 8 bits of the right operand, unsigned; 32 or more give 0.
TEST(Expressions, Shifts) {
  ExpectValues({
      {"1 << 0x1F", 0x80000000},
      {"1 << 0x20", 0},
      {"1 << 0x100", 1},
      {"1 << 0x101", 2},
      {"1 << -1", 0},
      {"0x80000000 >> 0x1F", 1},
      {"-1 >> 0x1C", 0xF},
      {"-1 >> 0x20", 0},
  });
}

// A symbol's 16-bit value is sign-extended, like a decimal constant.
TEST(Expressions, SymbolValuesAreSignExtended) {
  ExpectValues({
                   {"X", 0xFFFF8000},
                   {"X == 0x8000", 0},
                   {"X == D'32768'", 1},
                   {"X > 0x7FFF", 1},
                   {"Y + 1", 0x1235},
               },
               {"/D", "X=8000", "/D", "Y=1234"});
}

// Malformed expressions are syntax errors of the operand: RETLW's error form reports
// message 9 and emits RETLW 0, and the rest of the line goes without a message.
TEST(Expressions, MalformedAndFaultyExpressions) {
  struct Case {
    const char* expr;
    Texts messages;
    uint16_t word;
  };
  const Case cases[] = {
      {"~~1", {"Bad Expression"}, kRetlw},
      {"~-1", {"Bad Expression"}, kRetlw},
      {"!!1", {"Bad Expression"}, kRetlw},
      {"2*-3", {"Bad Expression"}, kRetlw},
      {"1+-2", {"Bad Expression"}, kRetlw},
      {"1 +", {"Bad Expression"}, kRetlw},
      {"(1", {"Bad Expression"}, kRetlw},
      {"()", {"Bad Expression"}, kRetlw},
      {"1 2", {"Extra statements ignored"}, kRetlw | 1},
      {"1)", {"Extra statements ignored"}, kRetlw | 1},
      {"7 / 0", {"Bad Expression"}, kRetlw},
      {"7 % 0 + 2", {"Bad Expression"}, kRetlw | 2},
      {"UNDEF + 1", {"Undefined Symbol"}, kRetlw | 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expr);
    RunResult r = Assemble(std::string(" RETLW ") + c.expr + "\n RETLW 5\n");
    EXPECT_EQ(Messages(r), c.messages);
    EXPECT_EQ(ObjectWords(r), (Words{c.word, kRetlw | 5}));
  }
}

// The symbol reference rule on its own: the flags and per-line state it touches.
class SymbolReference : public AssemblyTest {
 protected:
  int32_t Read(const char* name) {
    a.scanner.SetTokenText(name);
    return SymbolValue(a);
  }
};

TEST_F(SymbolReference, BackwardOnlyAfterItsPass2Definition) {
  Pass(0);
  a.symbols.DefineLabel("L", 0x1234);
  Pass(1);
  EXPECT_EQ(Read("L"), 0x1234);
  EXPECT_FALSE(a.symbols.FindSymbol("L", false)->flags & SYM_BACKWARD);
  a.symbols.DefineLabel("L", 0x1234);
  EXPECT_EQ(Read("L"), 0x1234);
  EXPECT_TRUE(a.symbols.FindSymbol("L", false)->flags & SYM_BACKWARD);
  EXPECT_FALSE(a.parse.forward_reference);
}

TEST_F(SymbolReference, UndefinedNameIsZeroAndAForwardReference) {
  Pass(0);
  EXPECT_EQ(Read("NOWHERE"), 0);
  EXPECT_TRUE(a.parse.forward_reference);
}

}  // namespace
}  // namespace vorax::test
