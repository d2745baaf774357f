// The cross-reference section of the listing and the ICE symbol table.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "assembly_fixture.h"
#include "driver/assembly.h"
#include "driver/cmdline.h"
#include "symbols/symfiles.h"
#include "test_support.h"

namespace vorax::test {
namespace {

// Each test starts in pass 0 with the listing begun and the predefined symbols defined, so labels
// can be defined directly.
class XrefTest : public AssemblyTest {
 protected:
  void SetUp() override {
    Pass(0);
    a.listing.BeginPass();
    DefinePredefinedSymbols(a);
  }
  SymbolRecord* Label(const char* name, uint16_t value, int16_t line, int refs) {
    // Setting the count to one below line makes the label's definition appear as line in the
    // output: Label(..., 3, ...) lists DEFN 3.
    a.listing.source_line_count = static_cast<uint16_t>(line - 1);
    SymbolRecord* r = a.symbols.DefineLabel(name, value);
    for (int i = 1; i <= refs; ++i) a.symbols.AddSymbolReference(r, static_cast<uint16_t>(i * 10), 0);
    return r;
  }
};

TEST_F(XrefTest, ListingSectionWrapsSixReferencesToALine) {
  // Thirteen references wrap as 6, 6 and 1 per line. The name is cut to 12 characters, and 0xFFFF
  // shows as -1 in the VALUE column.
  Label("MANYREFERENCESLABEL", 0xFFFF, 3, 13);
  Label("ALONE", 5, 12, 0);
  // After sorting, ALONE is listed before MANYREFERENC.
  a.symbols.SortSymbols();
  a.listing.page_number = 2;  // a page was listed before
  WriteCrossReference(a, "/nonexistent/x.ref");
  std::string body = listing.str().substr(listing.str().find("Cross-Reference Listing"));
  EXPECT_EQ(body,
            "Cross-Reference Listing\n"
            "LABEL        VALUE        DEFN        REFERENCES\n"
            "ALONE        5            12          \n"
            "MANYREFERENC -1           3           10     20     30     40     50     60     \n"
            "                                      70     80     90     100    110    120    \n"
            "                                      130    \n"
            "\f");
  // With page 2 already reached, the listing opens with a form feed.
  EXPECT_EQ(listing.str()[0], '\f');
}

TEST_F(XrefTest, IceTableGoesToListingAndRefFile) {
  // DeriveSettings must follow the format change so ICE output is chosen before the table is
  // written.
  a.state.output_format = tok::ICE;
  a.state.DeriveSettings();
  Label("MANYREFERENCESLABEL", 0xFFFF, 3, 2);
  a.symbols.SortSymbols();
  std::string ref = MakeTempDir() + "/p.ref";
  WriteCrossReference(a, ref);
  // The ref file is published before it is read back. Unlike the listing, it has an extra blank
  // line after the header.
  a.files.ref.Publish();
  EXPECT_EQ(listing.str(),
            "\nCross Reference\n6\n\nSymbol       Def.        Value\n"
            "MANYREFERENC 0003        0000FFFF\n");
  std::ifstream f(ref);
  std::stringstream s;
  s << f.rdbuf();
  EXPECT_EQ(s.str(),
            "\nCross Reference\n6\n\nSymbol       Def.        Value\n\n"
            "MANYREFERENC 0003        0000FFFF\n");
}

TEST(Xref, RefFileThatCannotBeOpenedStopsWithNine) {
  // The extra file makes prog.ref a folder, so the reference file cannot be opened, giving exit
  // code 9.
  RunResult r = Assemble("", {"/F", "ice"}, {{"prog.ref/x", ""}});
  EXPECT_EQ(r.exit_code, 9);
  EXPECT_TRUE(r.err.ends_with("Can't open reference file\n"));
}

}  // namespace
}  // namespace vorax::test
