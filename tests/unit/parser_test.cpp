// The parser: lines, labels, the error forms of faulty lines and the recovery after
// them, the order of token reads and actions, the stack limit, the macro-call reader.
// Words are those of the 12-bit core (the default model, tzk10).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "assembly_fixture.h"
#include "driver/assembly.h"
#include "macro/macrocalls.h"
#include "parser/actions.h"
#include "support/runstop.h"
#include "run_output.h"
#include "test_support.h"

namespace vorax::test {
namespace {

constexpr uint16_t kNop = 0x000;

// A line of source, the messages it gives and the words it emits.
struct LineCase {
  const char* line;
  Texts messages;
  Words words;
};

std::string Nested(int depth) {
  return std::string(depth, '(') + "1" + std::string(depth, ')');
}

TEST(ParserLines, LabelAloneTakesTheLocationCounter) {
  RunResult r = Assemble(" GOTO HERE\n NOP\nHERE\n GOTO HERE\nTHERE ; a comment\n GOTO THERE\n");
  EXPECT_EQ(Messages(r), Texts{});
  EXPECT_EQ(ObjectWords(r), (Words{0xA02, kNop, 0xA02, 0xA03}));
}

// Each faulty line is followed by CLRW, which must assemble normally: the recovery
// ends at the faulty line's end.
TEST(ParserLines, FaultyLinesTakeTheirErrorFormAndTheNextLineParses) {
  const LineCase cases[] = {
      {" NOP NOP", {"Extra statements ignored"}, {kNop}},
      {" NOP foo", {"Extra statements ignored"}, {kNop}},
      {" 5 NOP", {"Bad or misplaced instruction"}, {}},
      {"LBL 5", {"Bad or misplaced instruction"}, {}},
      {" )", {"Bad or misplaced instruction"}, {}},
      // The error inside the operand is the statement's: RETLW 0, and the rest of the
      // line is dropped without a further message.
      {" RETLW 1 + - 2", {"Bad Expression"}, {0x800}},
      // A complete operand followed by a stray token: the statement stands.
      {" RETLW 1 2", {"Extra statements ignored"}, {0x801}},
      {" GOTO )", {"Bad Expression"}, {0xA00}},
      {" MOVWF", {"Missing FileReg"}, {0x020}},
      {" MOVWF ) 3", {"Missing FileReg"}, {0x020}},
      {" ADDWF 0x10,1", {}, {0x1F0}},
      {" ADDWF 0x10", {"Assuming Destination of 1"}, {0x1F0}},
      {" ADDWF 0x10,", {"Missing Destination"}, {0x1D0}},
      {" ADDWF ,1", {"Missing FileReg"}, {0x1E0}},
      {" ADDWF", {"Missing FileReg"}, {0x1C0}},
      // After "ADDWF f error" the next error counts as new.
      {" ADDWF 0x10 foo", {"Assuming Destination of 1", "Extra statements ignored"}, {0x1F0}},
      {" BSF 3", {"Missing Comma"}, {0x503}},
      {" BSF 3,", {"Missing Bit Number"}, {0x503}},
      {" BSF ,2", {"Missing FileReg"}, {0x540}},
      {" NEGF 0x0C", {}, {0x26C, 0x28C}},
      // RES error marks the recovery complete: the ")" is a new error; ZERO error
      // does not, and the ")" goes silently.
      {" RES )", {"Bad Expression", "Extra statements ignored"}, {}},
      {" ZERO )", {"Bad Expression"}, {}},
      // A count above 32768 is refused whole.
      {" ZERO 8001h", {"Bad Expression"}, {}},
      {" SPAC )", {"Bad Expression"}, {}},
      {" INCLUDE 5", {"Bad string syntax"}, {}},
      {" TITLE 5", {"Bad string syntax"}, {}},
      {" SUBTITL", {"Bad string syntax"}, {}},
      {" ENDM", {"Bad or misplaced instruction"}, {}},
      {" LOCAL x", {"Bad or misplaced instruction", "Extra statements ignored"}, {}},
      {" EXITM", {"Bad or misplaced instruction"}, {}},
      // Keywords are recognised again after the parameter list of a MACRO line.
      {" MACRO p, NOP", {"Missing Label"}, {}},
      // A LIST whose options do not parse leaves the scanner reading statements.
      {" LIST", {"Bad or misplaced instruction"}, {}},
      {" LIST 5", {"Bad or misplaced instruction"}, {}},
      {" LIST P=verylongname.extension",
       {"Filename truncated", "Extension truncated", "Unrecognized Argument"}, {}},
      {" LIST P=name.ext", {"Unrecognized Argument"}, {}},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.line);
    ExpectThenClrw(std::string(c.line) + "\n ", c.messages, c.words, {"/W", "0"});
  }
}

// ZERO's largest count, 32768, emits every word (NOP is 0 on both cores). tzk40 has
// 16384 words in the second pass, so the words from 4000h on are beyond memory and
// each reports message 67.
TEST(ParserLines, ZeroOfThe32768WordsItAccepts) {
  RunResult r = Assemble(" ZERO 8000h\n END\n", {"/P", "tzk40"});
  EXPECT_EQ(ObjectWords(r), Words(0x8000, kNop));
  EXPECT_EQ(Messages(r), Texts(0x8000 - 0x4000, "Address exceeds processor memory limit"));
}

// DATA items may follow each other without a comma; '+' and '-' continue an item.
// DATA error marks the recovery complete, so the token at which it was found counts
// as a new error; no word is emitted then.
TEST(ParserLines, DataItems) {
  const LineCase cases[] = {
      {" DATA 1, 'ab', 2", {}, {1, 0x61, 0x62, 2}},
      {" DATA 1 (2)", {"Missing Comma"}, {1, 2}},
      {" DATA 'ab' 'cd' 3", {"Missing Comma", "Missing Comma"}, {0x61, 0x62, 0x63, 0x64, 3}},
      {" DATA 1 -2 +3, 4", {}, {2, 4}},
      {" DATA 1, )", {"Bad Expression", "Extra statements ignored"}, {}},
      {" DATA 1 + )", {"Bad Expression", "Extra statements ignored"}, {}},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.line);
    ExpectThenClrw(std::string(c.line) + "\n ", c.messages, c.words);
  }
}

// The value of a NUMBER or a name is read by the action that consumes it, before the
// next token is scanned over it.
TEST(ParserLines, OperandValuesAreReadBeforeTheNextToken) {
  RunResult r = Assemble(" NOP\nLA NOP\n NOP\nLB NOP\n RETLW LA+LB\n RETLW 1+2\n RETLW 4-LB\n");
  EXPECT_EQ(Messages(r), Texts{});
  EXPECT_EQ(ObjectWords(r), (Words{kNop, kNop, kNop, kNop, 0x804, 0x803, 0x801}));

  // The label is defined before the name after it is scanned.
  RunResult label = Assemble(" NOP\nLA LB\n GOTO LA\n");
  EXPECT_EQ(Messages(label), Texts{"Bad or misplaced instruction"});
  EXPECT_EQ(ObjectWords(label), (Words{kNop, 0xA01}));
}

TEST(ParserLines, NothingAfterTheEndLineIsRead) {
  RunResult r = Assemble(" NOP\n END junk\n 5\n");
  EXPECT_EQ(Messages(r), Texts{"Extra statements ignored"});
  EXPECT_EQ(ObjectWords(r), Words{kNop});
  EXPECT_EQ(r.err.find("Missing END statement"), std::string::npos);
}

// The common line shapes are parsed by a fast path beside the table loop; it must
// agree with the grammar's tables, or every line would quietly take the slow way.
TEST(ParserLines, TheFastPathForCommonLinesAgreesWithTheGrammar) { EXPECT_TRUE(LineShapesUsable()); }

// A source whose last line has no line end, cut where the statement lacks an operand:
// the statement takes the error form it takes at a line end. (The fast path hands such
// a line to the table loop, which must not take the end of input for the end of the
// parse before the line is done.)
TEST(ParserLines, AStatementCutByTheEndOfInputTakesItsErrorForm) {
  const LineCase cases[] = {
      {"LBL ADDWF 0x10,", {"Missing Destination"}, {kNop, 0x1D0}},
      {" BSF 3,", {"Missing Bit Number"}, {kNop, 0x503}},
      {" BSF", {"Missing FileReg"}, {kNop, 0x500}},
      {"L3 MOVWF", {"Missing FileReg"}, {kNop, 0x020}},
      {" MOVLW", {"Bad Expression"}, {kNop, 0xC00}},
      {"L2 GOTO", {"Bad Expression"}, {kNop, 0xA00}},
  };
  for (const LineCase& c : cases) {
    RunResult r = Assemble(std::string(" NOP\n") + c.line);
    EXPECT_EQ(Messages(r), c.messages) << c.line;
    EXPECT_EQ(ObjectWords(r), c.words) << c.line;
  }
}

TEST(ParserLines, EveryStatementFormParses) {
  const char* source =
      " NOP\n CLRW\n OPTION\n SLEEP\n CLRWDT\n RETURN\n RETFIE\n CLRC\n SETC\n CLRDC\n"
      " SETDC\n CLRZ\n SETZ\n SKPC\n SKPNC\n SKPDC\n SKPNDC\n SKPZ\n SKPNZ\n"
      " MOVWF 5\n CLRF 5\n TRIS 6\n TSTF 5\n MOVFW 5\n"
      " RETLW 1\n MOVLW 1\n IORLW 1\n ANDLW 1\n XORLW 1\n ADDLW 1\n SUBLW 1\n SETLAT 1\n"
      " CALL 1\n GOTO 1\n LCALL 1\n B 1\n BC 1\n BNC 1\n BDC 1\n BNDC 1\n BZ 1\n BNZ 1\n"
      " SUBWF 5,1\n DECF 5,1\n IORWF 5,1\n ANDWF 5,1\n XORWF 5,1\n ADDWF 5,1\n MOVF 5,1\n"
      " COMF 5,1\n INCF 5,1\n DECFSZ 5,1\n RRF 5,1\n RLF 5,1\n SWAPF 5,1\n INCFSZ 5,1\n"
      " NEGF 5,1\n ADDCF 5,1\n SUBCF 5,1\n ADDDCF 5,1\n SUBDCF 5,1\n"
      " BCF 5,1\n BSF 5,1\n BTFSC 5,1\n BTFSS 5,1\n"
      " DATA 1, 'ab', 2\n ZERO 1\n RES 1\n SPAC 1\n PAGE\n TITLE 'xy'\n SUBTITL 'yz'\n"
      " LIST X=ON, P=tzk40, F=inhx8m, S=vexb, R=hex, N=0x40, T=off, X=yes, T=no, ZZ, ZZ=foo\n"
      "L1 EQU 1\nL2 SET 2\n ORG 0x100\n IF 1\n ELSE\n ENDIF\n";
  RunResult r = Assemble(source, {"/W", "0", "/P", "TZK40"});
  // ZZ is no LIST option; everything else assembles without a message.
  EXPECT_EQ(Messages(r), (Texts{"Unrecognized Argument", "Unrecognized Argument"}));
}

// The grammar knows a mnemonic by its operand class. Three lines (no operand, one
// operand, two operands) give every mnemonic of a class the messages of that class's
// forms; on tzk40 each mnemonic has a word and 5 passes every check but SETLAT's.
TEST(ParserLines, EachMnemonicTakesTheFormsOfItsOperandClass) {
  const std::string extra = "Extra statements ignored", file = "Missing FileReg";
  struct Row {
    const char* mnemonics;
    Texts messages;
  };
  const Row rows[] = {
      {"NOP CLRW OPTION SLEEP CLRWDT RETURN RETFIE CLRC SETC CLRDC SETDC CLRZ SETZ SKPC SKPNC "
       "SKPDC SKPNDC SKPZ SKPNZ",
       {extra, extra}},
      {"MOVWF CLRF TRIS TSTF MOVFW", {file, extra}},
      {"RETLW MOVLW IORLW ANDLW XORLW ADDLW SUBLW", {"Bad Expression", extra}},
      {"SETLAT",
       {"Bad Expression", "Value truncated to 2 bits", "Value truncated to 2 bits", extra}},
      {"CALL GOTO LCALL", {"Bad Expression", extra}},
      {"B BC BNC BDC BNDC BZ BNZ", {"Missing Address Expression", extra}},
      {"SUBWF DECF IORWF ANDWF XORWF ADDWF MOVF COMF INCF DECFSZ RRF RLF SWAPF INCFSZ",
       {file, "Assuming Destination of 1"}},
      {"NEGF ADDCF SUBCF ADDDCF SUBDCF", {file}},
      {"BCF BSF BTFSC BTFSS", {file, "Missing Comma"}},
  };
  for (const Row& row : rows) {
    std::istringstream words(row.mnemonics);
    for (std::string m; words >> m;) {
      RunResult r = Assemble(" " + m + "\n " + m + " 5\n " + m + " 5,1\n", {"/P", "tzk40", "/W", "0"});
      EXPECT_EQ(Messages(r), row.messages) << m;
    }
  }
}

// The stack holds 200 entries: the start state, the program, RETLW, the open
// parentheses, and their innermost expression with its ")".
// Nesting deeper than the parser's stack stops the run in the first pass: the rest of
// the source could not be read, so nothing is written.
TEST(ParserLines, NestingBeyondTheStackStopsTheRun) {
  RunResult fits = Assemble(" NOP\n RETLW " + Nested(195) + "\n NOP\n");
  EXPECT_EQ(Messages(fits), Texts{});
  EXPECT_EQ(ObjectWords(fits), (Words{kNop, 0x801, kNop}));

  RunResult deep = Assemble(" NOP\n RETLW " + Nested(200) + "\n NOP\n");
  EXPECT_EQ(deep.exit_code, 1);
  EXPECT_NE(deep.err.find("\npcyacc internal stack overflow\n"), std::string::npos);
  EXPECT_EQ(deep.err.find("lines compiled"), std::string::npos);
  EXPECT_FALSE(deep.Exists("prog.obj"));
  EXPECT_FALSE(deep.Exists("prog.lst"));
}

// A stop raised by the scanner while the parser runs (a token longer than the scanner's
// buffer holds) ends the run at once with exit code 1, in the first pass, writing
// nothing. Runs are made in-process again and again: the second identical run ends
// alike, and the sanitizer build checks that the stops leave no memory behind.
TEST(ParserLines, ScannerStopInsideTheParseEndsTheRun) {
  for (int run = 0; run < 2; ++run) {
    RunResult r = Assemble(" NOP\n DATA '" + std::string(300, 'x') + "'\n NOP\n END\n");
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find("\npclex input buffer overflowed\n"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("lines compiled"), std::string::npos);
    EXPECT_FALSE(r.Exists("prog.obj"));
    EXPECT_FALSE(r.Exists("prog.lst"));
  }
}

// One pass driven directly, with the set-up that a pass makes.
class OnePass : public AssemblyTest {
 protected:
  void Begin(const std::string& source) { StartRun(source, 0); }
};

// A faulty line is one syntax error. Until three tokens have been shifted after an
// error, a further error is not counted as new, also on the next line; its error rule
// applies all the same.
TEST_F(OnePass, SyntaxErrorsCountAsNewAfterThreeShiftedTokens) {
  Begin(" RETLW 1 + - 2\n NOP\n NOP NOP\n NOP\n");
  EXPECT_EQ(ParseSource(a), 0);
  EXPECT_EQ(a.parse.error_count, 2);
  EXPECT_EQ(a.encoder.location_counter, 4);

  Begin(" RETLW 1 + - 2\n NOP NOP\n NOP\n");
  EXPECT_EQ(ParseSource(a), 0);
  EXPECT_EQ(a.parse.error_count, 1);
  EXPECT_EQ(a.encoder.location_counter, 3);
}

// What a faulty line collected or switched on ends with the line.
TEST_F(OnePass, FaultyLinesLeaveNoStateBehind) {
  Begin(" GOTO LATER junk\n");
  EXPECT_EQ(ParseSource(a), 0);
  EXPECT_FALSE(a.parse.forward_reference);

  Begin(" LIST X=1, 5\n");
  EXPECT_EQ(ParseSource(a), 0);
  EXPECT_TRUE(a.scanner.symbols_on());
  EXPECT_FALSE(a.scanner.option_words_on());
  EXPECT_TRUE(a.parse.statement_args.empty());
}

TEST_F(OnePass, ReturnsOneAfterTheEndLineAndStopsAtOverflow) {
  Begin(" NOP\n END\n NOP\n");
  EXPECT_EQ(ParseSource(a), 1);
  EXPECT_EQ(a.encoder.location_counter, 1);

  Begin(" RETLW " + Nested(196) + "\n NOP\n");
  try {
    ParseSource(a);
    ADD_FAILURE() << "the overflow did not stop the run";
  } catch (const RunStop& stop) {
    EXPECT_EQ(stop.exit_code, 1);
  }
  EXPECT_EQ(err.str(), "pcyacc internal stack overflow\n");
  EXPECT_EQ(a.encoder.location_counter, 0);
}

// The arguments of a macro call: each is its tokens' texts without the blanks between
// them; empty ones are dropped; the list holds the last argument first. The reader
// stops after the line's end, so the next line is the parser's again.
TEST_F(OnePass, MacroCallArgumentsAreCollectedToTheLineEnd) {
  Begin("  a b, ,c , 1 + 2,'x y' ; note\n NOP\n");
  CollectMacroArgs(a);
  Texts args;
  for (ArgValue v = a.parse.statement_args.NextArg(); v.kind != 0; v = a.parse.statement_args.NextArg()) {
    EXPECT_EQ(v.kind, ARG_TEXT);
    args.push_back(v.text);
  }
  EXPECT_EQ(args, (Texts{"'x y'", "1+2", "c", "ab"}));
  EXPECT_EQ(ParseSource(a), 0);
  EXPECT_EQ(a.encoder.location_counter, 1);
}

}  // namespace
}  // namespace vorax::test
