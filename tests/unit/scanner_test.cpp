// The scanner driven in-process on source text: tokens with their values and texts,
// line_text, name classification, the radix rule, and the input buffer's rules.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "assembly_fixture.h"
#include "driver/assembly.h"
#include "input/tokens.h"
#include "support/runstop.h"
#include "test_support.h"

namespace vorax::test {
namespace {

class ScannerTest : public AssemblyTest {
 protected:
  std::string dir;
  std::vector<std::string> lines;  // line_text at every EOL

  void SetUp() override { dir = MakeTempDir(); }

  // Each file written gets a path of its own: the run context keeps the bytes that it
  // read under the name it opened, for the whole run.
  std::string Write(const std::string& name, const std::string& text) {
    std::string path = dir + "/" + std::to_string(++files_written) + "-" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  int files_written = 0;
  // Makes text the whole source and starts a pass (0 the first, 1 the second).
  void Start(const std::string& text, int pass = 1) {
    ASSERT_TRUE(a.source_file.Open(a.source_texts, Write("prog.asm", text)));
    BeginPass(pass);
  }
  void BeginPass(int pass) {
    Pass(pass);
    a.ResetPassState();
    // Every test starts with the name modes of a pass's first line (the second pass
    // keeps an option list that the first left open; the tests set the modes
    // themselves where it matters).
    a.scanner.EndOptionWords();
    lines.clear();
  }

  // One token, written compactly: #value, id:text, str:text, EOL, macro, or the code.
  std::string Next() {
    int16_t t = a.scanner.NextToken();
    switch (t) {
      case tok::NUMBER: return "#" + std::to_string(a.scanner.token_value);
      case tok::IDENT: return std::string("id:") + a.scanner.token_text;
      case tok::STRING: return std::string("str:") + a.scanner.token_text;
      case tok::MACRO_NAME: return "macro";
      case tok::EOL:
        // What the listing does at the end of every line.
        lines.push_back(std::string(a.listing.line_text().view()));
        a.listing.ClearLineBuffer();
        return "EOL";
      case tok::END_OF_INPUT: return "";
      default: return std::to_string(t);
    }
  }
  // Every token up to the end of input, separated by blanks.
  std::string ScanAll() {
    std::string all;
    for (int i = 0; i < 100000; ++i) {
      std::string t = Next();
      if (t.empty()) return all;
      if (!all.empty()) all += ' ';
      all += t;
    }
    return all + " <runaway>";
  }
  std::string Scan(const std::string& text, int pass = 1) {
    Start(text, pass);
    return ScanAll();
  }
  std::string Messages() {
    a.diag.FlushMessages(0xFFFF);
    return listing.str();
  }
};

TEST_F(ScannerTest, Operators) {
  struct Case {
    const char* text;
    int16_t code;
  };
  const Case cases[] = {
      {".", 386}, {"==", 377}, {"=", 377}, {",", 363}, {"(", 365}, {")", 366},
      {"+", 367}, {"-", 368},  {"*", 369}, {"/", 370}, {"!=", 378}, {"!", 385},
      {"~", 384}, {"%", 371},  {"<<", 403}, {"<=", 376}, {"<", 373}, {">>", 372},
      {">=", 375}, {">", 374}, {"&&", 383}, {"&", 379}, {"||", 382}, {"|", 380},
      {"^", 381},
  };
  for (const Case& c : cases) {
    Start(std::string(c.text) + "\n");
    EXPECT_EQ(a.scanner.NextToken(), c.code) << c.text;
    EXPECT_STREQ(a.scanner.matched_text(), c.text);
    EXPECT_EQ(a.scanner.NextToken(), tok::EOL) << c.text;
    EXPECT_EQ(a.listing.line_text().view(), std::string(c.text) + "\n");
  }
  // Longest match: three characters split as two and one.
  EXPECT_EQ(Scan("<<=>>=!==&&&|||\n"), "403 377 372 377 378 377 383 379 382 380 EOL");
}

TEST_F(ScannerTest, StringsAndCharacterConstants) {
  struct Case {
    const char* text;
    const char* tokens;
  };
  const Case cases[] = {
      {"'A'", "#65"},
      {"\"B\"", "#66"},
      {"\"C'", "#67"},
      {"'D\"", "#68"},
      {"'''", "#39"},             // three apostrophes
      {"\"\"\"", "#34"},          // three double quotes
      {"'' ", "str:"},            // two apostrophes and a blank: empty string
      {"\"\"", "str:"},
      {"'ab'", "str:ab"},
      {"\"cd'", "str:cd"},        // opened with one quote kind, closed with the other
      {"'x;y'", "str:x;y"},       // no comment inside a string
      {"A'z'", "#122"},
      {"a'z'", "#122"},
      {"A\"z\"", "id:A #122"},    // the A form takes apostrophes only
      {"A'xy'", "id:A str:xy"},
      {"B'012'", "314 str:012"},  // near-misses of the quoted forms (B is a mnemonic)
      {"O'8'", "id:O #56"},
      {"H'1G'", "id:H str:1G"},
      {"D'1A'", "id:D str:1A"},
      {"'\xE9'", "#-23"},         // character code 233, sign-extended from 8 bits
      {"\"\xE9\xE9\"", "str:\xE9\xE9"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Scan(std::string(c.text) + "\n"), std::string(c.tokens) + " EOL") << c.text;
    EXPECT_EQ(lines.at(0), std::string(c.text) + "\n") << c.text;
  }
  // The source text of a string token is the whole string, for macro arguments.
  Start(" 'ab\" ,\n");
  EXPECT_EQ(Next(), "str:ab");
  EXPECT_STREQ(a.scanner.matched_text(), "'ab\"");
}

TEST_F(ScannerTest, UnterminatedStringEndsTheLine) {
  Start(" DATA \"ef\n NOP\n");
  EXPECT_EQ(Next(), "322");
  EXPECT_EQ(Next(), "str:ef");
  EXPECT_STREQ(a.scanner.matched_text(), "\"ef");
  EXPECT_EQ(ScanAll(), "EOL 257 EOL");
  EXPECT_EQ(lines.at(0), " DATA \"ef\n");
  EXPECT_NE(Messages().find("Unmatched Quote"), std::string::npos);
  EXPECT_EQ(a.diag.count(kFatal), 1);
}

TEST_F(ScannerTest, StringCutByTheEndOfInputDoesNotReachTheNextPass) {
  EXPECT_EQ(Scan("NOP\n'abc", 0), "257 EOL");
  EXPECT_TRUE(a.scanner.in_string());
  BeginPass(1);
  EXPECT_EQ(ScanAll(), "257 EOL");
}

TEST_F(ScannerTest, NumberNotationsAreTheSameInEveryRadix) {
  struct Case {
    const char* text;
    int32_t value;
  };
  const Case cases[] = {
      {"0FFH", 255},    {"12h", 18},      {"0x1F", 31},     {"0X1f", 31},    {"17Q", 15},
      {"17o", 15},      {"17O", 15},      {"\\177", 127},   {"H'12'", 18},   {"h\"1f'", 31},
      {"O'17'", 15},    {"q\"17\"", 15},   {"B'0101'", 5},   {"b\"11'", 3},   {"D'255'", 255},
      {"d\"10'", 10},   {".255", 255},    {".0", 0},        {"D'65536'", 0}, {"D'40000'", -25536},
      {"1FFFFFFFFH", -1}, {"12Q", 10},    {"0x10", 16},     {"$", 0x12},
  };
  for (int16_t radix : {tok::RADIX_HEX, tok::RADIX_OCT, tok::RADIX_DEC}) {
    a.state.default_radix = radix;
    for (const Case& c : cases) {
      Start(std::string(c.text) + "\n");
      a.encoder.location_counter = 0x12;
      // Built by appending: g++ 12 at -O3 warns (-Wrestrict, wrongly) on "#" + std::string.
      std::string expected = "#";
      expected += std::to_string(c.value);
      expected += " EOL";
      EXPECT_EQ(ScanAll(), expected) << c.text << " radix " << radix;
      EXPECT_EQ(lines.at(0), std::string(c.text) + "\n") << c.text;  // listed as written
    }
  }
  EXPECT_EQ(Messages(), "");
  Start("$\n");
  a.encoder.location_counter = 0xFFFF;
  EXPECT_EQ(ScanAll(), "#-1 EOL");
}

TEST_F(ScannerTest, SplitsAndIllegalConstants) {
  EXPECT_EQ(Scan("1.5\n"), "#1 #5 EOL");
  EXPECT_EQ(Scan("1.\n"), "#1 386 EOL");
  EXPECT_EQ(Scan("\\8\n"), "#8 EOL");  // a backslash without octal digit is dropped
  EXPECT_EQ(lines.at(0), "8\n");
  EXPECT_EQ(a.diag.count(kWarning), 1);
  for (const char* text : {"12:", "19Q", "12HA", "0x", "0x1G", "1_"}) {
    AssemblyContext run;
    StartPass(run.a, std::string(text) + "\n", 1);
    EXPECT_EQ(run.a.scanner.NextToken(), tok::NUMBER) << text;
    EXPECT_EQ(run.a.scanner.token_value, 0) << text;
    EXPECT_STREQ(run.a.scanner.matched_text(), text);
    EXPECT_EQ(run.a.scanner.NextToken(), tok::EOL) << text;
    run.a.diag.FlushAllMessages();
    EXPECT_NE(run.listing.str().find("Illegal Constant format"), std::string::npos) << text;
  }
}

TEST_F(ScannerTest, RadixRule) {
  struct Case {
    int16_t radix;
    const char* text;
    int32_t value;
    const char* message;  // nullptr: none
  };
  const Case cases[] = {
      {tok::RADIX_HEX, "10", 16, nullptr},      {tok::RADIX_HEX, "101B", 4123, nullptr},
      {tok::RADIX_HEX, "12D", 301, nullptr},    {tok::RADIX_DEC, "10", 10, nullptr},
      {tok::RADIX_DEC, "101B", 5, nullptr},     {tok::RADIX_DEC, "12D", 12, nullptr},
      {tok::RADIX_DEC, "12d", 12, nullptr},     {tok::RADIX_DEC, "1F", 1, "Bad Decimal Format"},
      {tok::RADIX_DEC, "12B", 1, "Bad Binary Format"},
      {tok::RADIX_DEC, "40000", -25536, nullptr}, {tok::RADIX_DEC, "65535", -1, nullptr},
      {tok::RADIX_DEC, "10000000000000000B", 65536, nullptr},  // binary keeps 32 bits
      {tok::RADIX_OCT, "17", 15, nullptr},      {tok::RADIX_OCT, "19", 1, "Bad Octal Format"},
      {tok::RADIX_OCT, "1F", 31, nullptr},      {tok::RADIX_OCT, "1a", 26, nullptr},
      {tok::RADIX_OCT, "101B", 5, nullptr},     {tok::RADIX_OCT, "12D", 12, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    AssemblyContext run;
    run.a.state.default_radix = c.radix;
    StartPass(run.a, std::string(c.text) + "\n", 1);
    EXPECT_EQ(run.a.scanner.NextToken(), tok::NUMBER);
    EXPECT_EQ(run.a.scanner.token_value, c.value) << "radix " << c.radix;
    run.a.diag.FlushAllMessages();
    if (c.message) {
      EXPECT_NE(run.listing.str().find(c.message), std::string::npos) << run.listing.str();
    } else {
      EXPECT_EQ(run.listing.str(), "");
    }
    EXPECT_EQ(run.a.listing.line_text().view(), c.text);
  }
}

TEST_F(ScannerTest, BadConstantLinesGoToStandardOutputInPassTwo) {
  a.state.default_radix = tok::RADIX_OCT;
  EXPECT_EQ(Scan("19\n", 0), "#1 EOL");
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(Scan("19\n", 1), "#1 EOL");
  EXPECT_EQ(out.str(), "Bad Octal Constant: 19\n");
}

TEST_F(ScannerTest, OptionListReadsPlainDigitsAsDecimal) {
  for (int16_t radix : {tok::RADIX_HEX, tok::RADIX_OCT, tok::RADIX_DEC}) {
    a.state.default_radix = radix;
    Start("10 1F 0x10 10H hex movlw D\n");
    a.scanner.BeginOptionWords();
    EXPECT_EQ(ScanAll(), "#10 #1 #16 #16 401 id:movlw 402 EOL") << radix;
  }
  EXPECT_EQ(Messages(), "");
  // Outside an option list the option words are names.
  EXPECT_EQ(Scan("hex D movlw\n"), "id:hex id:D 271 EOL");
}

// A pass starts with symbols and statement words. An option list that the end of the
// first pass's input cut off stays open into the second pass (up to the end of its
// first line); the first pass of a new run starts without it.
TEST_F(ScannerTest, NameModesAtAPassStart) {
  Start("hex movlw\n", 0);
  a.scanner.SetStatementWords(false);
  a.scanner.BeginOptionWords();
  for (int pass : {1, 0}) {
    Pass(pass);
    a.ResetPassState();
    EXPECT_TRUE(a.scanner.symbols_on()) << pass;
    EXPECT_TRUE(a.scanner.statement_words_on()) << pass;
    EXPECT_EQ(a.scanner.option_words_on(), pass == 1);
  }
  a.scanner.BeginOptionWords();
  EXPECT_FALSE(a.scanner.symbols_on());
  a.scanner.EndOptionWords();
  EXPECT_TRUE(a.scanner.symbols_on());
  EXPECT_FALSE(a.scanner.option_words_on());
}

TEST_F(ScannerTest, Names) {
  EXPECT_EQ(Scan("LOOP: GOTO LOOP\n"), "id:LOOP: 270 id:LOOP EOL");
  EXPECT_EQ(Scan("_a#b?c@d:9 MOV INHX\n"), "id:_a#b?c@d:9 id:MOV id:INHX EOL");
  EXPECT_EQ(Scan("MovLw movlw B\n"), "271 271 314 EOL");
  // A byte above 127 is a blank between names but keeps its code in the listing.
  EXPECT_EQ(Scan("AB\xA0" "CD\n"), "id:AB id:CD EOL");
  EXPECT_EQ(lines.at(0), "AB\xA0" "CD\n");
}

TEST_F(ScannerTest, LongNameIsCutTo32) {
  std::string name40 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd";
  EXPECT_EQ(Scan(name40 + "\n"), "id:" + name40.substr(0, 32) + " EOL");
  EXPECT_EQ(lines.at(0), name40.substr(0, 32) + "\n");
  EXPECT_STREQ(a.scanner.matched_text(), "\n");
  EXPECT_NE(Messages().find("Symbol exceeds 32 characters, truncated"), std::string::npos);
}

// 32 characters is the longest name kept whole; one more is cut and reported.
TEST_F(ScannerTest, NameLengthLimitIsExactly32) {
  const std::string name33 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456";
  const std::string name32 = name33.substr(0, 32);
  EXPECT_EQ(Scan(name32 + "\n"), "id:" + name32 + " EOL");
  EXPECT_EQ(a.diag.count(kWarning), 0);
  EXPECT_EQ(Scan(name33 + "\n"), "id:" + name32 + " EOL");
  EXPECT_EQ(lines.at(0), name32 + "\n");
  EXPECT_EQ(a.diag.count(kWarning), 1);
  EXPECT_EQ(Messages(), "Warning: [Warning 1] : line 1 : Symbol exceeds 32 characters, truncated\n");
}

TEST_F(ScannerTest, LineTextLeavesOutUnknownCharactersAndKeepsTabs) {
  EXPECT_EQ(Scan("\tNOP [x]\r\n"), "257 id:x EOL");
  EXPECT_EQ(lines.at(0), "\tNOP x\n");  // a lone CR before LF was part of CR LF
  EXPECT_EQ(Scan("X`{}\x7F\x01\x0B" "Y\n"), "id:X id:Y EOL");
  EXPECT_EQ(lines.at(0), "XY\n");
  EXPECT_EQ(a.diag.count(kWarning), 2 + 6);
}

TEST_F(ScannerTest, CommentsEndTheLine) {
  EXPECT_EQ(Scan(" NOP ; it's \"odd\" \xE9\n CLRW\n"), "257 EOL 258 EOL");
  EXPECT_EQ(lines.at(0), " NOP ; it's \"odd\" \xE9\n");
  EXPECT_EQ(Scan(";\n"), "EOL");
  EXPECT_EQ(lines.at(0), ";\n");
}

TEST_F(ScannerTest, CommentCutByTheEndOfInput) {
  EXPECT_EQ(Scan(" NOP ; no line end", 0), "257");
  EXPECT_EQ(a.diag.count(kCritical), 1);
  EXPECT_NE(Messages().find("Unexpected EOF"), std::string::npos);
  EXPECT_EQ(a.listing.line_text().view(), " NOP ; no line end");
  EXPECT_EQ(Scan(" NOP ; no line end", 1), "257");
  EXPECT_EQ(a.diag.count(kCritical), 1);  // only the first pass reports it
}

TEST_F(ScannerTest, SkipperGetsNoLineEnds) {
  Start(" IF 0\n NOP ; x\n ENDIF\n");
  a.parse.skipping = true;
  EXPECT_EQ(ScanAll(), "330 #0 257 326");
  EXPECT_EQ(a.listing.line_text().view(), "");
  EXPECT_TRUE(lines.empty());
}

TEST_F(ScannerTest, MacroTakesOverAPseudoInstruction) {
  Start("Skpz MACRO\n ENDM\n skpz\n SKPZ\n Setc\n Skpnz ; a Macro\n Skpnz\n");
  EXPECT_EQ(ScanAll(),
            "id:Skpz 334 EOL 327 EOL id:skpz EOL id:SKPZ EOL 296 EOL id:Skpnz EOL id:Skpnz EOL");
  // The mark lasts into the next pass; words that are not overridable are never taken.
  Start("SKPZ\nNop macro\nNOP\n");
  EXPECT_EQ(ScanAll(), "id:SKPZ EOL 257 334 EOL 257 EOL");
}

TEST_F(ScannerTest, SymbolsInPassTwo) {
  Pass(0);
  a.symbols.InsertSymbol("K", tok::NUMBER, 0x8000);
  a.symbols.InsertSymbol("L", tok::IDENT, 5);
  a.symbols.FindSymbol("L", false)->def_line = 1;
  a.symbols.InsertSymbol("M", tok::IDENT, 3);
  SymbolRecord* m = a.symbols.FindSymbol("M", false);
  m->flags = SYM_MACRO;
  m->def_line = 4;
  Start("K L k M\n");
  a.listing.source_line_count = 9;
  a.encoder.location_counter = 0x21;
  EXPECT_EQ(ScanAll(), "#-32768 id:L id:k macro EOL");
  EXPECT_EQ(a.macros.current_macro(), m);
  SymbolRecord* k = a.symbols.FindSymbol("K", false);
  ASSERT_EQ(k->references.size(), 1u);
  EXPECT_EQ(k->references[0].line, 10);
  EXPECT_EQ(k->references[0].address, 0x21);
  EXPECT_EQ(a.parse.operand_ref_count, 3);
  EXPECT_EQ(a.parse.operand_refs[2], m);

  // Case-blind lookup with /I; no references in the first pass.
  a.state.case_insensitive = true;
  EXPECT_EQ(Scan("k\n", 0), "#-32768 EOL");
  EXPECT_EQ(k->references.size(), 1u);
}

TEST_F(ScannerTest, ConstantSymbolOnItsOwnLineAndMacroUses) {
  Pass(0);
  a.symbols.InsertSymbol("K", tok::NUMBER, 7);
  SymbolRecord* k = a.symbols.FindSymbol("K", false);
  a.symbols.InsertSymbol("M", tok::IDENT, 5);
  SymbolRecord* m = a.symbols.FindSymbol("M", false);
  m->flags = SYM_MACRO;
  struct Case {
    uint16_t line_count;
    const char* tokens;
    bool message72;
    bool body_text = false;
  };
  const Case cases[] = {
      // In a macro body M is text: naming it before its MACRO line is no use of it.
      {2, "id:K macro EOL", false, true},
      // The pass start (Start) ends the body mode.
      {2, "id:K macro EOL", true},   // K defined on this line; M used before its MACRO line
      {5, "#7 id:M EOL", false},     // M on its own MACRO line is the label
      {6, "#7 macro EOL", false},
  };
  k->def_line = 3;
  for (const Case& c : cases) {
    listing.str("");
    Start("K M\n");
    if (c.body_text) a.scanner.SetMacroBodyText(true);
    a.listing.source_line_count = c.line_count;
    EXPECT_EQ(ScanAll(), c.tokens) << c.line_count;
    EXPECT_EQ(Messages().find("Illegal forward reference to macro") != std::string::npos,
              c.message72)
        << c.line_count;
  }
}

TEST_F(ScannerTest, LongLineIsReadInPieces) {
  // 200 characters before the line end: two pieces, one line for the rules. The name
  // spans the seam between the pieces.
  std::string line = std::string(120, ' ') + "ABCDEFGHIJKL" + std::string(67, ' ') + "X";
  ASSERT_EQ(line.size(), 200u);
  EXPECT_EQ(Scan(line + "\nNOP\n"), "id:ABCDEFGHIJKL id:X EOL 257 EOL");
  EXPECT_EQ(lines.at(0), line + "\n");
  EXPECT_EQ(a.sources.file_line, 4);  // two pieces, one line, and the read at the end
}

TEST_F(ScannerTest, FileLineCountsEveryRead) {
  Start("X\nY\n");
  EXPECT_EQ(Next(), "id:X");
  EXPECT_EQ(a.sources.file_line, 1);
  EXPECT_EQ(Next(), "EOL");
  EXPECT_EQ(a.sources.file_line, 1);  // a line end needs no look beyond it
  EXPECT_EQ(Next(), "id:Y");
  EXPECT_EQ(a.sources.file_line, 2);
  EXPECT_EQ(Next(), "EOL");
  EXPECT_EQ(Next(), "");
  EXPECT_EQ(a.sources.file_line, 3);
  EXPECT_EQ(Next(), "");  // the end stays the end
}

TEST_F(ScannerTest, LongestTokenAndBufferOverflow) {
  // The first piece fills positions 1..127; a token still open at a refill moves to the
  // front and must stay below position 127 there.
  EXPECT_EQ(Scan(std::string(253, 'A') + "\n"), "id:" + std::string(32, 'A') + " EOL");
  Start(std::string(254, 'A') + "\n");
  EXPECT_THROW(
      {
        try {
          a.scanner.NextToken();
        } catch (const RunStop& stop) {
          EXPECT_EQ(stop.exit_code, 1);
          throw;
        }
      },
      RunStop);
  EXPECT_EQ(err.str(), "pclex input buffer overflowed\n");
}

TEST_F(ScannerTest, OverlongTextsAreCutSafely) {
  // The longest string the buffer admits still fits token_text.
  std::string text(240, 's');
  EXPECT_EQ(Scan("'" + text + "'\n"), "str:" + text + " EOL");
  Start("'" + text + "'\n");
  EXPECT_EQ(Next(), "str:" + text);
  EXPECT_EQ(a.scanner.matched_text(), "'" + text + "'");  // moved to the front meanwhile
  // A line longer than line_text keeps its first 254 characters and its line end.
  std::string line;
  for (int i = 0; i < 150; ++i) line += "A ";
  EXPECT_EQ(Scan(line + "\n").size(), 150 * 5 + 3);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], line.substr(0, 254) + "\n");
  // A quoted number is converted with all its digits.
  EXPECT_EQ(Scan("D'" + std::string(100, '0') + "12'\n"), "#12 EOL");
  EXPECT_EQ(Scan("H'" + std::string(100, '0') + "1F'\n"), "#31 EOL");
}

TEST_F(ScannerTest, CrLfScansAsLf) {
  std::string lf = "L1: MOVLW 'a' ; c\n DATA \"x\", 0x10\n\tNOP\n";
  std::string crlf;
  for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  std::string with_lf = Scan(lf);
  std::vector<std::string> lf_lines = lines;
  EXPECT_EQ(Scan(crlf), with_lf);
  EXPECT_EQ(lines, lf_lines);
  EXPECT_EQ(Messages(), "");
}

TEST_F(ScannerTest, CtrlZAndNulCharacters) {
  EXPECT_EQ(Scan("NOP\n\x1A CLRW\n"), "257 EOL");
  // A NUL ends the piece: the rest of its line, line end included, is never seen.
  EXPECT_EQ(Scan(std::string("AB\0 junk\nCD\n", 12)), "id:ABCD EOL");
  EXPECT_EQ(Scan(std::string("\0junk\nNOP\n", 10)), "257 EOL");
}

TEST_F(ScannerTest, IncludedFileTakesOverAtTheNextRead) {
  std::string inc = Write("inc.asm", "CLRW\n");
  Start("NOP ; a\nSLEEP\n");
  EXPECT_EQ(Next(), "257");
  a.sources.Include(inc);  // as the INCLUDE statement does
  EXPECT_EQ(ScanAll(), "EOL 258 EOL 260 EOL");
  EXPECT_EQ(lines.at(0), "NOP ; a\n");
  EXPECT_EQ(a.sources.file_line, 3);  // the including file goes on where it stopped
}

TEST_F(ScannerTest, IncludedFileWithoutFinalLineEndGetsOne) {
  // Without it the including file's next line would join the last line of the
  // included one: into its comment, its statement or its string.
  struct Case {
    const char* included;
    const char* tokens;
    const char* line;
  };
  const Case cases[] = {
      {"CLRW ; end", "EOL 258 EOL 260 EOL", "CLRW ; end\n"},
      {"CLRW", "EOL 258 EOL 260 EOL", "CLRW\n"},
      {"CLRW\x1A", "EOL 258 EOL 260 EOL", "CLRW\n"},
      {"'ab", "EOL str:ab EOL 260 EOL", "'ab\n"},
      {"", "EOL 260 EOL", "SLEEP\n"},
  };
  for (const Case& c : cases) {
    std::string inc = Write("inc.asm", c.included);
    Start("NOP\nSLEEP\n");
    EXPECT_EQ(Next(), "257");
    a.sources.Include(inc);
    EXPECT_EQ(ScanAll(), c.tokens) << c.included;
    EXPECT_EQ(lines.at(1), c.line) << c.included;
    EXPECT_EQ(a.sources.file_line, 3) << c.included;
  }
  EXPECT_EQ(a.diag.count(kCritical), 0);
  EXPECT_EQ(a.diag.count(kFatal), 1);  // the unmatched quote
}

TEST_F(ScannerTest, PushBackLineEndAfterAToken) {
  Start("NOP\nCLRW\n");
  EXPECT_EQ(Next(), "257");
  EXPECT_EQ(Next(), "EOL");
  a.scanner.PushBackChar('\n');
  EXPECT_EQ(ScanAll(), "EOL 258 EOL");
}

TEST_F(ScannerTest, PushBackOverflowStopsTheRun) {
  Start("NOP\n");
  EXPECT_EQ(Next(), "257");
  EXPECT_THROW(
      {
        for (int i = 0; i < 300; ++i) a.scanner.PushBackChar('x');
      },
      RunStop);
  EXPECT_EQ(err.str(), "pclex scanner push-back overflow\n");
}

TEST_F(ScannerTest, ReadCharAndSkipToToken) {
  Start("AB\nNOP\nX ENDM Y\n");
  EXPECT_EQ(a.scanner.ReadChar(), 'A');
  EXPECT_EQ(a.scanner.ReadChar(), 'B');
  EXPECT_EQ(a.scanner.NextToken(), tok::EOL);
  EXPECT_EQ(a.scanner.SkipToToken(tok::ENDM), tok::ENDM);
  a.scanner.SkipLine();
  EXPECT_EQ(a.scanner.NextToken(), tok::END_OF_INPUT);
  EXPECT_EQ(a.scanner.ReadChar(), -1);
  EXPECT_EQ(a.scanner.SkipToToken(tok::ENDM), tok::END_OF_INPUT);
}

}  // namespace
}  // namespace vorax::test
