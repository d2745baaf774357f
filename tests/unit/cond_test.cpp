// Conditional assembly: which lines IF, ELSE and ENDIF select, how the skipper follows
// nesting and where it stops, its messages, and what the listing shows of it.
// Words are those of the 12-bit core (the default model, tzk10).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_output.h"
#include "test_support.h"

namespace vorax::test {
namespace {

constexpr uint16_t kNop = 0x000;
constexpr uint16_t kSleep = 0x003;
constexpr uint16_t kClrwdt = 0x004;

// The listing's first page below its column heads: source lines and message lines.
std::vector<std::string> ListingBody(const RunResult& r) {
  std::string lst = r.Read("prog.lst");
  const std::string heads = "Line   PC    Opcode\n\n";
  size_t start = lst.find(heads);
  if (start == std::string::npos) return {"<no listing>"};
  start += heads.size();
  return Lines(lst.substr(start, lst.find('\f', start) - start));
}

// A listing line's fields, split at blanks.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  size_t i = 0;
  while (i < line.size()) {
    size_t end = line.find(' ', i);
    if (end == std::string::npos) end = line.size();
    if (end > i) fields.push_back(line.substr(i, end - i));
    i = end + 1;
  }
  return fields;
}

// Each source is followed by CLRW, which must assemble normally after the blocks.
TEST(Conditional, SelectsTheLinesToAssemble) {
  struct Case {
    const char* name;
    const char* source;
    Words words;
    Texts messages;
  };
  const Case cases[] = {
      {"false IF takes the ELSE part", " IF 0\n NOP\n ELSE\n SLEEP\n ENDIF\n", {kSleep}, {}},
      {"true IF takes the IF part", " IF 1\n NOP\n ELSE\n SLEEP\n ENDIF\n", {kNop}, {}},
      {"false IF without ELSE", " IF 0\n NOP\n ENDIF\n", {}, {}},
      {"condition of all 32 bits", " IF 0x10000\n NOP\n ELSE\n SLEEP\n ENDIF\n", {kNop}, {}},
      {"condition from an expression", "X EQU 3\n IF X == 4\n NOP\n ELSE\n SLEEP\n ENDIF\n",
       {kSleep}, {}},
      // An inner block of a skipped part is passed over whole: its ELSE and ENDIF do
      // not end the outer skip.
      {"nested inside a false IF",
       " IF 0\n IF 1\n NOP\n ELSE\n OPTION\n ENDIF\n SLEEP\n ELSE\n CLRWDT\n ENDIF\n",
       {kClrwdt}, {}},
      {"nested inside a skipped ELSE part",
       " IF 1\n NOP\n ELSE\n IF 0\n OPTION\n ELSE\n SLEEP\n ENDIF\n OPTION\n ENDIF\n",
       {kNop}, {}},
      {"nested, both assembled", " IF 1\n IF 0\n NOP\n ELSE\n SLEEP\n ENDIF\n ELSE\n OPTION\n ENDIF\n",
       {kSleep}, {}},
      {"three levels", " IF 0\n IF 0\n IF 0\n NOP\n ENDIF\n ENDIF\n ELSE\n IF 1\n SLEEP\n ENDIF\n ENDIF\n",
       {kSleep}, {}},
      // A faulty condition skips the whole block, the ELSE part included, silently.
      {"faulty IF", " IF )\n NOP\n ELSE\n SLEEP\n ENDIF\n", {}, {}},
      {"faulty IF, cut-off expression", " IF 1 +\n NOP\n ELSE\n SLEEP\n ENDIF\n", {}, {}},
      {"faulty IF around a block", " IF )\n IF 1\n NOP\n ENDIF\n SLEEP\n ENDIF\n", {}, {}},
      // An ELSE without IF skips to the next ENDIF, which is unmatched there.
      {"ELSE without IF", " NOP\n ELSE\n SLEEP\n ENDIF\n", {kNop}, {"Unmatched If"}},
      // A stray ENDIF lowers the level silently, so a later block's own ENDIF is then
      // met at level 0.
      {"ENDIF without IF", " ENDIF\n IF 0\n NOP\n ENDIF\n", {}, {"Unmatched If"}},
      // The ELSE or ENDIF that ends a skip ends the statement that began it: what
      // follows it on its line is extra text of that statement.
      {"text after ENDIF ending a skip", " IF 0\n NOP\n ENDIF junk\n", {}, {"Extra statements ignored"}},
      {"text after ELSE ending a skip", " IF 0\n NOP\n ELSE junk\n SLEEP\n ENDIF\n", {kSleep},
       {"Extra statements ignored"}},
      {"text after an assembled ENDIF", " IF 1\n NOP\n ENDIF junk\n", {kNop}, {"Extra statements ignored"}},
      // Text after an assembled ELSE belongs to the skipped part.
      {"text after an assembled ELSE", " IF 1\n NOP\n ELSE junk\n SLEEP\n ENDIF\n", {kNop}, {}},
      // Statements of a skipped block are tokens and nothing more.
      {"statements without effect",
       " IF 0\nM MACRO p\n NOP\n ENDM\n INCLUDE 'no such file'\n END\n EXITM\n LOCAL q\n"
       "X EQU 5\n ORG 0x100\n LIST P=tzk40\n ENDIF\n RETLW X\n",
       {0x800}, {"Undefined Symbol"}},
      // Skipped lines are still scanned.
      {"unknown character", " IF 0\n NOP [\n ENDIF\n", {}, {"Unknown Character - Ignored"}},
      {"malformed number", " IF 0\n RETLW 12HA\n ENDIF\n", {}, {"Illegal Constant format"}},
      {"string without its end", " IF 0\n TITLE 'abc\n ENDIF\n", {}, {"Unmatched Quote"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectThenClrw(std::string(c.source) + " ", c.messages, c.words);
  }
}

// Message 65 is Critical: pass 1 shows it too, on the standard output, where the
// listing is not open yet; there a name defined further down counts as 0.
TEST(Conditional, ForwardReferenceInTheCondition) {
  RunResult later = Assemble(" IF X\n NOP\n ELSE\n SLEEP\n ENDIF\nX EQU 1\n RETLW X\n END\n");
  EXPECT_EQ(later.out, "Critical: [Critical 1] : line 1 : Unresolved forward reference in conditional\n");
  EXPECT_EQ(Messages(later), Texts{});
  // Pass 2 knows X and takes the IF part.
  EXPECT_EQ(ObjectWords(later), (Words{kNop, 0x801}));
  EXPECT_EQ(later.exit_code, 31);

  // A name that is never defined: reported in both passes, and it counts as 0.
  RunResult never = Assemble(" IF Y\n NOP\n ELSE\n SLEEP\n ENDIF\n END\n");
  EXPECT_EQ(never.out, "Critical: [Critical 1] : line 1 : Unresolved forward reference in conditional\n");
  EXPECT_EQ(Messages(never), (Texts{"Undefined Symbol", "Unresolved forward reference in conditional"}));
  EXPECT_EQ(ObjectWords(never), Words{kSleep});
  EXPECT_EQ(never.exit_code, 33);

  // A name defined before the IF is no forward reference.
  RunResult before = Assemble("Z EQU 0\n IF Z\n NOP\n ENDIF\n END\n");
  EXPECT_EQ(before.out, "");
  EXPECT_EQ(before.exit_code, 30);
}

// The end of the input inside a skipped block is message 12, Critical: shown in both
// passes. The statement that began the skip still ends: the false IF (whose line end
// was read before the skip) quietly, the ELSE with the end of the input.
TEST(Conditional, EndOfInputInsideASkippedBlock) {
  const char* sources[] = {" NOP\n IF 0\n SLEEP\n", " NOP\n IF 1\n ELSE\n SLEEP\n", " NOP\n IF )\n SLEEP\n"};
  for (const char* source : sources) {
    SCOPED_TRACE(source);
    RunResult r = Assemble(source);
    EXPECT_EQ(r.out, "Critical: [Critical 1] : line 1 : Unexpected EOF\n");
    EXPECT_EQ(Messages(r), Texts{"Unexpected EOF"});
    EXPECT_EQ(ObjectWords(r), Words{kNop});
    EXPECT_EQ(r.exit_code, 32);
  }
}

// The IF, ELSE and ENDIF lines and the skipped lines are not listed and not counted;
// the ENDIF that ends the skip of a faulty IF is listed as that statement's line. The
// message of the ENDIF line that ended a skip follows the next listed line.
TEST(Conditional, ListedLines) {
  RunResult r = Assemble(
      "        NOP\n"
      "        IF 1\n"
      "        CLRW\n"
      "        ELSE\n"
      "        SLEEP\n"
      "        ENDIF\n"
      "        IF 1\n"
      "        CLRWDT\n"
      "        ENDIF\n"
      "        IF 0\n"
      "        SLEEP\n"
      "        ENDIF junk\n"
      "        IF )\n"
      "        SLEEP\n"
      "        ENDIF   ; faulty IF\n"
      "        OPTION\n"
      "        END\n");
  EXPECT_EQ(ListingBody(r), (Texts{
                                "0001   0000  0000          NOP",
                                "0002   0001  0040          CLRW",
                                "0003   0002  0004          CLRWDT",
                                "0004                       ENDIF   ; faulty IF",
                                "Warning: [Warning 1] : line 4 : Extra statements ignored",
                                "0005   0003  0002          OPTION",
                                "0006         0000          END",
                            }));

  // A faulty IF whose error is its own line end: the parser had scanned the whole IF
  // line, and no skipped line end empties it before the ENDIF on the next line, so
  // the listed statement holds both lines.
  RunResult adjacent = Assemble("        IF\n        ENDIF\n");
  EXPECT_EQ(ListingBody(adjacent), (Texts{"0001                       IF", "        ENDIF"}));
}

// Names in skipped lines are looked up in pass 2 and get references; since skipped
// lines are not counted, the reference carries the number of the next listed line.
TEST(Conditional, SkippedLinesReferenceSymbols) {
  RunResult r = Assemble("X EQU 5\n IF 0\n RETLW X\n ENDIF\n NOP\n END\n");
  std::vector<std::string> x_line;
  for (const std::string& line : Lines(r.Read("prog.lst"))) {
    if (line.rfind("X ", 0) == 0) x_line = Fields(line);
  }
  // Name, value, definition line, then the references: the EQU line and line 2.
  EXPECT_EQ(x_line, (Texts{"X", "5", "1", "1", "2"}));
}

}  // namespace
}  // namespace vorax::test
