// The macro processor: what a definition stores, how calls bind parameters and local
// names, substitution, nesting, EXITM and the depth limit, and the line count that
// both passes must share. Words are those of the 12-bit core (tzk10): RETLW k is
// 0x800 | k, GOTO a is 0xA00 | a, MOVLW k is 0xC00 | k.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "assembly_fixture.h"
#include "driver/assembly.h"
#include "parser/actions.h"
#include "run_output.h"
#include "support/runstop.h"
#include "test_support.h"

namespace vorax::test {
namespace {

constexpr uint16_t kNop = 0x000;
constexpr uint16_t kClrw = 0x040;
uint16_t Retlw(int k) { return static_cast<uint16_t>(0x800 | k); }
uint16_t Goto(int k) { return static_cast<uint16_t>(0xA00 | k); }

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The first pass over a source, driven directly, so that the records can be read.
class MacroFirstPass : public AssemblyTest {
 protected:
  void SetUp() override { ListToOut(); }
  void Run(const std::string& source) {
    StartRun(source, 0);
    ParseSource(a);
  }
  const MacroRecord* Record(const char* name) {
    SymbolRecord* symbol = a.symbols.FindSymbol(name, false);
    return symbol ? symbol->macro_record : nullptr;
  }
  static std::vector<std::string> ParamNames(const MacroRecord& r) {
    std::vector<std::string> names;
    for (const ParamDef& p : r.parameters) names.push_back(p.name);
    return names;
  }
  static std::vector<std::string> LocalNames(const MacroRecord& r) {
    std::vector<std::string> names;
    for (const LocalDef& l : r.locals) names.push_back(l.name);
    return names;
  }
};

// Parameters and LOCAL names are kept last declared first; body lines are the lines as
// the scanner rebuilt them (comment kept, unknown characters dropped), without the
// LOCAL lines; a MACRO line inside the body is stored too. Every line is counted once.
TEST_F(MacroFirstPass, DefinitionIsStoredAsText) {
  Run("ONE     MACRO a, b, MOVLW\n"
      "        LOCAL l1, l2\n"
      "l1      MOVLW a ; `kept` [here]\n"
      "        NOP [b]\n"
      "        LOCAL l3\n"
      "TWO     MACRO\n"
      "        ENDM\n"
      "        NOP\n");
  SymbolRecord* one = a.symbols.FindSymbol("ONE", false);
  ASSERT_NE(one, nullptr);
  EXPECT_TRUE(one->flags & SYM_MACRO);
  EXPECT_EQ(one->value, 0);
  const MacroRecord* r = one->macro_record;
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(ParamNames(*r), (std::vector<std::string>{"MOVLW", "b", "a"}));
  for (const ParamDef& p : r->parameters) EXPECT_EQ(p.bound, 0);
  EXPECT_EQ(LocalNames(*r), (std::vector<std::string>{"l3", "l2", "l1"}));
  EXPECT_EQ(r->body, (std::vector<std::string>{"l1      MOVLW a ; `kept` [here]\n",
                                               "        NOP b\n", "TWO     MACRO\n"}));
  // The nested MACRO line defined nothing.
  EXPECT_EQ(a.symbols.FindSymbol("TWO", false), nullptr);
  EXPECT_EQ(a.listing.source_line_count, 8);
  EXPECT_EQ(a.macros.current_macro(), nullptr);
}

// Names without commas: message 7 at the second name, which is kept, and the rest of
// the line is passed over; the line still counts once. A LOCAL without names prints
// its line and defines nothing; a token that is no name is passed over.
TEST_F(MacroFirstPass, LocalStatements) {
  Run("M       MACRO\n"
      "        LOCAL x y z\n"
      "        LOCAL\n"
      "        LOCAL 5, w\n"
      "        ENDM\n");
  const MacroRecord* r = Record("M");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(LocalNames(*r), (std::vector<std::string>{"w", "y", "x"}));
  EXPECT_TRUE(r->body.empty());
  EXPECT_EQ(err.str(), "Null Pointer assignment - SetMacroLocalDef.3\n");
  EXPECT_EQ(a.listing.source_line_count, 5);
}

TEST_F(MacroFirstPass, EndOfInputInsideADefinitionKeepsTheLinesRead) {
  Run("M       MACRO\n        NOP\n");
  const MacroRecord* r = Record("M");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->body, std::vector<std::string>{"        NOP\n"});
  // Critical, so shown in the first pass, where the listing stream is standard output.
  EXPECT_EQ(out.str(), "Critical: [Critical 1] : line 1 : Unexpected EOF\n");
}

// The printed lines of calls that the parser never makes; none stops the run.
TEST_F(MacroFirstPass, PrintedLinesOfImpossibleCalls) {
  MacroProcessor& m = a.macros;
  ArgList names;
  names.AddText(false, "x");
  a.macros.SelectMacro(nullptr);
  EXPECT_EQ(m.SetMacroArgDef(names), 0);
  EXPECT_EQ(m.SetMacroLocalDef(names), 0);
  m.MacroBody("x\n");
  m.CreateMacro(nullptr);
  SymbolRecord bare{};
  a.macros.SelectMacro(&bare);
  EXPECT_EQ(m.SetMacroArgDef(names), 0);
  EXPECT_EQ(m.SetMacroLocalDef(names), 0);
  m.MacroBody("x\n");
  EXPECT_EQ(m.PopExpansion(), 0);
  a.macros.SelectMacro(nullptr);
  m.MacroInstantiation(names);
  EXPECT_EQ(m.macro_depth, 0);
  EXPECT_EQ(err.str(),
            "Null Pointer assignment - SetMacroArgDef.1\n"
            "Null Pointer assignment - SetMacroLocalDef.1\n"
            "Null Pointer assignment - MacroBody.1\n"
            "Null Pointer assignment - CreateMacro\n"
            "Null Pointer assignment - SetMacroArgDef.2\n"
            "Null Pointer assignment - SetMacroLocalDef.2\n"
            "Null Pointer assignment - MacroBody.2\n"
            "Macro Processor: Stack Underflow\n"
            "Macro Processor: Internal error, no pointer to Instantiation\n");

  // A name that is no text stops the list there.
  m.CreateMacro(&bare);
  a.macros.SelectMacro(&bare);
  ArgList mixed;
  mixed.AddText(false, "p");
  mixed.AddNumber(false, 1);
  mixed.AddText(false, "q");
  EXPECT_EQ(m.SetMacroArgDef(mixed), 0);
  EXPECT_EQ(ParamNames(*bare.macro_record), std::vector<std::string>{"p"});
  ArgList none;
  EXPECT_EQ(m.SetMacroArgDef(none), 0);  // a macro without parameters: no line
}

// Arguments bind from the last parameter backwards; a parameter left without one gets
// message 50 and stands for the empty text (a+0x20 becomes +0x20), or for 0 where the
// scanner meets its name in another parameter's text.
TEST(MacroExpansion, ArgumentsBindFromTheLastParameter) {
  const std::string m3 =
      "M3      MACRO a, b, c\n        RETLW a+0x20\n        RETLW b+0x20\n        RETLW c+0x20\n"
      "        ENDM\n";
  const std::string m2 = "M2      MACRO a, b\n        RETLW b+0x20\n        ENDM\n";
  struct Case {
    std::string call;
    Texts messages;
    Words words;
  };
  const Texts bad = {"Bad Macro argument type"};
  const Case cases[] = {
      {"M3 1, 2, 3", {}, {Retlw(0x21), Retlw(0x22), Retlw(0x23)}},
      {"M3 7, 8", bad, {Retlw(0x20), Retlw(0x27), Retlw(0x28)}},
      {"M3 4, 5, 6, 9", {}, {Retlw(0x25), Retlw(0x26), Retlw(0x29)}},
      {"M3", {bad[0], bad[0], bad[0]}, {Retlw(0x20), Retlw(0x20), Retlw(0x20)}},
      // Blanks inside an argument vanish, empty arguments are dropped.
      {"M3 1 + 2, , 3", bad, {Retlw(0x20), Retlw(0x23), Retlw(0x23)}},
      {"M2 a", bad, {Retlw(0x20)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    ExpectThenClrw(m3 + m2 + "        " + c.call + "\n        ", c.messages, c.words);
  }
}

// Words begin at a letter and go on over letters, digits, $ and _; they are replaced
// everywhere, strings and character constants included, with exact case, and the
// replacement is not looked at again (X's text p stays p inside the string).
TEST(MacroExpansion, SubstitutionOfWords) {
  RunResult r = Assemble(
      "S       MACRO A, p, X, H\n"
      "        DATA \"p P A p_1 _X p$\"\n"
      "        DATA A'p'\n"
      "        RETLW 1H\n"
      "        ENDM\n"
      "        S H, 1F, p, 2\n");
  EXPECT_EQ(Messages(r), Texts{});
  Words words;
  for (char c : std::string("1F P H p_1 _p p$")) words.push_back(static_cast<uint8_t>(c));
  words.push_back(0x1F);        // H'1F'
  words.push_back(Retlw(0x12));  // 12 in the default radix, hexadecimal
  EXPECT_EQ(ObjectWords(r), words);
}

// A substituted line longer than the scanner's pieces arrives whole.
TEST(MacroExpansion, LongSubstitutedLineIsReadWhole) {
  std::string items = "v";
  for (int i = 1; i < 40; ++i) items += ",v";
  RunResult r = Assemble("M       MACRO v\n        DATA " + items + "\n        ENDM\n        M 0x07\n"
                         "        CLRW\n");
  EXPECT_EQ(Messages(r), Texts{});
  Words words(40, 7);
  words.push_back(kClrw);
  EXPECT_EQ(ObjectWords(r), words);
}

// Generated names come from one counter per pass, the name declared last first; the
// same names in both passes let a GOTO reach a local label before its expansion.
TEST(MacroExpansion, LocalNamesAreTheSameInBothPasses) {
  RunResult r = Assemble(
      "W       MACRO\n"
      "        LOCAL l1, l2\n"
      "l1      GOTO l2\n"
      "l2      GOTO l1\n"
      "        ENDM\n"
      "        GOTO ??00000001\n"
      "        W\n        W\n        W\n");
  EXPECT_EQ(Messages(r), Texts{});
  EXPECT_EQ(ObjectWords(r), (Words{Goto(1), Goto(2), Goto(1), Goto(4), Goto(3), Goto(6), Goto(5)}));
}

// An inner expansion sees the parameters of the enclosing ones unless it has its own
// of the same name; EXITM ends only the innermost expansion, outside one it is
// message 28; an empty body expands to nothing.
TEST(MacroExpansion, NestingAndExitm) {
  RunResult r = Assemble(
      "IN      MACRO b\n"
      "        RETLW a\n"
      "        RETLW b\n"
      "        EXITM\n"
      "        RETLW 0x7F\n"
      "        ENDM\n"
      "OUT     MACRO a, b\n"
      "        IN 7\n"
      "        RETLW b\n"
      "        ENDM\n"
      "EMPTY   MACRO\n"
      "        ENDM\n"
      "        OUT 1, 2\n"
      "        EMPTY\n"
      "        IN 3\n"
      "        EXITM\n"
      "        CLRW\n");
  EXPECT_EQ(Messages(r), (Texts{"Undefined Symbol", "Bad or misplaced instruction"}));
  EXPECT_EQ(ObjectWords(r), (Words{Retlw(1), Retlw(7), Retlw(2), Retlw(0), Retlw(3), kClrw}));
}

// A macro that calls itself stops at 99 levels with the printed line (in each pass) and
// the assembly goes on. Every level keeps its own parameter text and local label
// while deeper levels of the same macro come and go.
TEST(MacroExpansion, DepthLimitAndRecursion) {
  RunResult r = Assemble(
      "R       MACRO n\n"
      "        LOCAL l\n"
      "l       RETLW n\n"
      "        R 2\n"
      "        GOTO l\n"
      "        RETLW n\n"
      "        ENDM\n"
      "        R 1\n"
      "        CLRW\n");
  EXPECT_EQ(Messages(r), Texts{});
  EXPECT_EQ(Count(r.err, "Macro Processor: Internal error, out of memory\n"), 2u);
  Words words = {Retlw(1)};
  words.insert(words.end(), 98, Retlw(2));
  for (int level = 99; level >= 1; --level) {
    words.push_back(Goto(level - 1));
    words.push_back(Retlw(level == 1 ? 1 : 2));
  }
  words.push_back(kClrw);
  EXPECT_EQ(ObjectWords(r), words);
}

// A pass may hand out expansion_line_budget body lines; the next one stops the run with
// exit code 1 before it is assembled. Each pass has the whole budget.
TEST_F(MacroFirstPass, ExpansionLineBudget) {
  a.macros.expansion_line_budget = 6;
  const std::string six = "M       MACRO\n NOP\n NOP\n NOP\n        ENDM\n M\n M\n";
  Run(six);
  StartPass(a, six, 1);
  ParseSource(a);
  EXPECT_EQ(a.encoder.location_counter, 6);
  EXPECT_EQ(err.str(), "");

  const std::string seven = "E       MACRO\n CLRW\n        ENDM\n" + six + " E\n";
  try {
    Run(seven);
    ADD_FAILURE() << "the seventh line did not stop the run";
  } catch (const RunStop& stop) {
    EXPECT_EQ(stop.exit_code, 1);
  }
  EXPECT_EQ(a.encoder.location_counter, 6);
  EXPECT_EQ(err.str(), "Macro Processor: more than 6 expanded lines in one pass, assembly stopped\n");
}

// A call expands the macro it names, also when an argument names another macro.
TEST(MacroExpansion, ArgumentNamingAnotherMacro) {
  RunResult r = Assemble(
      "M1      MACRO p\n        RETLW 1\n        ENDM\n"
      "M2      MACRO\n        RETLW 2\n        ENDM\n"
      "        M1 M2\n");
  EXPECT_EQ(Messages(r), Texts{});
  EXPECT_EQ(ObjectWords(r), Words{Retlw(1)});
}

// An END inside an expansion ends the pass there; the next pass starts without it and
// generates the same names.
TEST(MacroExpansion, EndInsideAnExpansion) {
  RunResult r = Assemble(
      "M       MACRO\n        LOCAL l\nl       GOTO l\n        END\n        ENDM\n"
      "        GOTO ??00000000\n        M\n        CLRW\n");
  EXPECT_EQ(Messages(r), Texts{});
  EXPECT_EQ(ObjectWords(r), (Words{Goto(1), Goto(1)}));
  EXPECT_EQ(r.exit_code, 30);
}

// Both passes must count the same lines, or a later MACRO line would read as a call of
// its own name (message 72). Sources that have tripped this: a LOCAL line with message
// 7 (listed by its SkipLine, so not counted again), a LOCAL line with an ENDM among its
// names (a faulty name that the first pass reads past: the body goes on in both
// passes), and a further definition of a macro (the second pass starts the macro at its
// first definition again; its parameters may be spelled like keywords, as in a first
// definition).
TEST(MacroDefinitions, BothPassesCountTheSameLines) {
  struct EndmCase {
    const char* local_line;
    Texts messages;
  };
  const EndmCase endm_cases[] = {
      {"        LOCAL x ENDM\n", {"Unrecognized Argument"}},
      {"        LOCAL x y ENDM\n", {"Missing Comma"}},
  };
  for (const EndmCase& c : endm_cases) {
    SCOPED_TRACE(c.local_line);
    RunResult r = Assemble(std::string("A       MACRO\n") + c.local_line +
                           "x       NOP\n        ENDM\n        A\n        RETLW 7\n");
    EXPECT_EQ(Messages(r), c.messages);
    EXPECT_EQ(ObjectWords(r), (Words{kNop, Retlw(7)}));
  }

  RunResult local = Assemble(
      "A       MACRO\n        LOCAL x y z\nx       NOP\n        ENDM\n"
      "B       MACRO\n        RETLW 4\n        ENDM\n"
      "        A\n        B\n");
  // The LOCAL line's own message 7 is the only one: no 72 at B's definition.
  EXPECT_EQ(Messages(local), Texts{"Missing Comma"});
  EXPECT_EQ(ObjectWords(local), (Words{kNop, Retlw(4)}));

  RunResult twice = Assemble(
      "M       MACRO\n        RETLW 1\n        ENDM\n"
      "        M\n"
      "M       MACRO a, MOVLW\n        RETLW MOVLW\n        ENDM\n"
      "        M 5, 2\n"
      "N       MACRO\n        RETLW 3\n        ENDM\n"
      "        N\n");
  EXPECT_EQ(Messages(twice), Texts{});
  EXPECT_EQ(ObjectWords(twice), (Words{Retlw(1), Retlw(2), Retlw(3)}));
}

// A call before the definition is message 72 and is expanded in the second pass only;
// the lines after it keep the numbers of the first pass (K's definition line is the
// line of its first reference), also when EXITM ended it, and the definitions after it
// stay definitions.
TEST(MacroDefinitions, CallBeforeTheDefinition) {
  RunResult r = Assemble(
      "        M 1\n"
      "M       MACRO a\n        RETLW a\n        EXITM\n        RETLW 0x7F\n        ENDM\n"
      "        M 2\n"
      "N       MACRO\n        RETLW 9\n        ENDM\n"
      "        N\n"
      "K       EQU 5\n"
      "        RETLW K\n");
  EXPECT_EQ(Messages(r), Texts{"Illegal forward reference to macro"});
  EXPECT_EQ(ObjectWords(r), (Words{Retlw(1), Retlw(2), Retlw(9), Retlw(5)}));
  std::vector<std::string> row;
  for (const std::string& line : Lines(r.Read("prog.lst"))) {
    if (line.rfind("K ", 0) != 0) continue;
    std::istringstream words(line);
    for (std::string w; words >> w;) row.push_back(w);
  }
  // Name, value, definition line, references.
  EXPECT_EQ(row, (std::vector<std::string>{"K", "5", "15", "15", "16"}));
}

// Messages 7, 16 and 29 of a body come from storing it in the first pass and are shown
// by the second pass's listing of the body, once however often the macro is called,
// in their place among the other messages of their line (52 is the scanner's, at the
// same token as the 16), and filtered like any other. They are those of the stored
// reading: K, a constant only further down, is a LOCAL name, not a faulty argument.
TEST(MacroDefinitions, BodyMessagesAreShownInTheSecondPass) {
  const std::string source =
      "M       MACRO\n"
      "        LOCAL   12:, q r\n"
      "        LOCAL   K\n"
      "K       RETLW   1\n"
      "q       RETLW   2\n"
      "        ENDM\n"
      "N       MACRO\n"
      "X       MACRO\n"
      "        ENDM\n"
      "K       EQU     5\n"
      "        M\n"
      "        M\n";
  const std::string c52 = "Illegal Constant format", c16 = "Unrecognized Argument",
                    c7 = "Missing Comma", c29 = "Macro definitions cannot be nested";
  struct Case {
    std::vector<std::string> options;
    Texts messages;
  };
  const Case cases[] = {
      {{}, {c52, c16, c7, c29}},
      {{"/W", "2"}, {c52, c29}},
      {{"/W-16", "/W-29"}, {c52, c7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options.empty() ? "defaults" : c.options[0]);
    ExpectThenClrw(source, c.messages, {Retlw(1), Retlw(2), Retlw(1), Retlw(2)}, c.options);
  }

  // The second pass finds a body's messages by the place of its MACRO line, not by the
  // line count: here the LIST X=OFF that the first pass leaves to the second hides E's
  // expanded line there, so the second pass counts one line less before M.
  RunResult shifted = Assemble(
      "E       MACRO\n        NOP\n        ENDM\n        E\n"
      "M       MACRO\n        LOCAL   p q\n        ENDM\n"
      "        M\n        LIST    X=OFF\n");
  Texts messages = Messages(shifted);
  EXPECT_EQ(std::count(messages.begin(), messages.end(), c7), 1);
}

// Statements of a MACRO line without a label are assembled, and its ENDM is misplaced;
// a pseudo-instruction's name can be taken over as a macro's name.
TEST(MacroDefinitions, MissingLabelAndTakenOverName) {
  RunResult r = Assemble(
      "        MACRO p\n        NOP\n        ENDM\n"
      "Skpz    MACRO\n        RETLW 9\n        ENDM\n"
      "        Skpz\n");
  EXPECT_EQ(Messages(r), (Texts{"Missing Label", "Bad or misplaced instruction"}));
  EXPECT_EQ(ObjectWords(r), (Words{kNop, Retlw(9)}));
}

}  // namespace
}  // namespace vorax::test
