// The symbol file in its two layouts.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "assembly_fixture.h"
#include "driver/assembly.h"
#include "symbols/symfiles.h"
#include "test_support.h"

namespace vorax::test {
namespace {

class SymfileTest : public AssemblyTest {
 protected:
  std::string path;

  void SetUp() override {
    Pass(0);
    path = MakeTempDir() + "/p.sym";
  }
  SymbolRecord* Label(const char* name, uint16_t value, std::initializer_list<uint16_t> refs = {}) {
    SymbolRecord* r = a.symbols.DefineLabel(name, value);
    for (uint16_t address : refs) a.symbols.AddSymbolReference(r, 1, address);
    return r;
  }
  std::string Write() {
    a.symbols.SortSymbols();
    WriteSymbolFile(a, path);
    a.files.sym.Publish();
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
};

TEST_F(SymfileTest, StandardRecordsWithChecksums) {
  Label("LOOP", 5, {5, 0x10, 0x20})->flags |= SYM_USED_ADDRESS;
  SymbolRecord* bit = Label("BIT3", 3);
  bit->flags |= SYM_USED_BIT;
  bit->bit_file = 6;
  Label("COUNT", 0x0C)->flags |= SYM_USED_FILE;
  Label("K1", 0x123)->flags |= SYM_ASSIGNED;
  // Checksums: the "%2x" readings of the two-character groups of head and addresses,
  // where a group that converts nothing adds the previous reading again:
  //   3B IT 3_ 30 6B          -> 3B+3B+3+30+6B = 114
  //   3C OU NT _00 0C F       -> 3C+3C+3C+0+C+F = CF
  //   3K 1_ 12 3K             -> 3+1+12+3 = 19
  //   FL OO P_ 00 5L | 00 50 10 02 0 -> F+F+F+0+5 + 0+50+10+2+0 = 94
  EXPECT_EQ(Write(), "$" + path + "\n" +
                         "3BIT3 306B0114\n"
                         "3COUNT 00CF00CF\n"
                         "3K1 123K0019\n"
                         "FLOOP 005L0050100200094\n");
}

// A symbol with several usage and kind bits takes the letter of the first rule that
// matches: bit number, file register, address, then backward reference or assigned,
// and only then the L of a plain label.
TEST(SymbolClass, FirstMatchingRuleDecides) {
  struct Case {
    uint16_t flags;
    char letter;
  };
  const Case cases[] = {
      {SYM_USED_BIT | SYM_USED_FILE, 'B'},
      {SYM_USED_BIT | SYM_USED_ADDRESS | SYM_ASSIGNED, 'B'},
      {SYM_USED_FILE | SYM_USED_ADDRESS, 'F'},
      {SYM_USED_FILE | SYM_BACKWARD | SYM_CMDLINE, 'F'},
      {SYM_USED_ADDRESS | SYM_BACKWARD | SYM_LABEL, 'L'},
      {SYM_USED_ADDRESS | SYM_ASSIGNED, 'L'},
      {SYM_BACKWARD | SYM_LABEL, 'K'},
  };
  for (const Case& c : cases) EXPECT_EQ(SymbolClassLetter(c.flags), c.letter) << std::hex << c.flags;
}

// X is both the file register and the bit number of BSF: the bit-symbol head (value 3,
// register 03) with the letter B. Its three references (the EQU line and twice on the
// BSF line) are all at address 000. Checksum: groups FX, " 30", 03, B -> F+30+3+B = 4D.
TEST(SymbolClass, FileRegisterAndBitNumberFromSource) {
  RunResult r = Assemble("X EQU 3\n BSF X,X\n END\n");
  EXPECT_EQ(r.Read("prog.sym"), "$" + r.dir + "/prog.sym\nFX 303B000000000004D\n");
}

TEST_F(SymfileTest, ThirtyReferencesTakeTwoLines) {
  std::initializer_list<uint16_t> refs = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
                                          16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30};
  Label("X", 0, refs);
  std::vector<std::string> lines = Lines(Write());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].substr(0, 7), "FX 000L");
  EXPECT_EQ(lines[1].size(), 7 + 72 + 4u);
  EXPECT_EQ(lines[2].substr(0, 1 + 18), "+01901A01B01C01D01E");
  EXPECT_EQ(lines[2].size(), 1 + 18 + 4u);
}

TEST_F(SymfileTest, VexbLayoutFiveToALine) {
  a.state.symbol_file_format = tok::VEXB;
  for (const char* name : {"A1", "A2", "A3", "A4", "A5", "LONGNAME", "B"}) Label(name, 0x12);
  EXPECT_EQ(Write(), "$" + path + "\n" +
                         "35A1    012LA2    012LA3    012LA4    012LA5    012L\n"
                         "F3B     012LLONGNAME012L\n");
}

TEST_F(SymfileTest, VexbWithExactlyFiveAndEmptyTables) {
  a.state.symbol_file_format = tok::VEXB;
  for (const char* name : {"A1", "A2", "A3", "A4", "A5"}) Label(name, 1);
  EXPECT_TRUE(Write().ends_with("001L\nF1\n"));
}

TEST_F(SymfileTest, NoListedSymbolGivesOnlyTheFirstLine) {
  a.symbols.InsertSymbol("W", tok::IDENT, 0);
  EXPECT_EQ(Write(), "$" + path + "\n");
  a.state.output_format = tok::ICE;
  a.state.DeriveSettings();
  std::remove(path.c_str());
  Write();
  EXPECT_FALSE(std::ifstream(path).good());
}

}  // namespace
}  // namespace vorax::test
