// The listing writer, and the LIST options that steer it, driven directly on a
// second-pass context.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "assembly_fixture.h"
#include "driver/assembly.h"
#include "driver/listopts.h"
#include "test_support.h"

namespace vorax::test {
namespace {

class ListingTest : public AssemblyTest {
 protected:
  Listing& l = a.listing;

  // SOURCE_DATE_EPOCH is set to 0 so that the header carries the fixed date that Header expects.
  // BeginPass comes after Pass(1) so that the listing starts on the pass that is already set up.
  void SetUp() override {
    setenv("SOURCE_DATE_EPOCH", "0", 1);
    Pass(1);
    l.BeginPass();
  }
  void TearDown() override { unsetenv("SOURCE_DATE_EPOCH"); }

  // Lists text as a line that emitted `words` words, the last of them `word`.
  void Line(const std::string& text, int words = 0, uint16_t word = 0) {
    // The buffer is cleared first so that text from the previous line never leaks into this one.
    // The listed address is the counter from before the increment: MOVLW at 0 lists 0000, though
    // the counter is then 1.
    l.ClearLineBuffer();
    l.AppendText(text);
    if (words > 0) {
      a.encoder.location_counter = static_cast<uint16_t>(a.encoder.location_counter + words);
      a.encoder.last_word = word;
      l.ShowWord();
    }
    l.ListLine();
  }
  // Only pages after the first begin with a form feed. `extra` holds the title and subtitle lines
  // plus their blank line, or just a newline when there are none.
  std::string Header(int page, const std::string& extra = "\n") {
    return std::string(page > 1 ? "\f" : "") +
           "tzk1x/xx Cross-Assembler V4.14 Released  Thu Jan  1 00:00:00 1970  Page " +
           std::to_string(page) + "\n" + extra + "Line   PC    Opcode\n\n";
  }
};

TEST_F(ListingTest, ColumnsOfAHexFormatListing) {
  Line("; layout\n");
  Line("        MOVLW 5\n", 1, 0x0C05);
  // ShowWord without moving the counter puts the value in the opcode column with no address, as on
  // the EQU line (0007).
  a.encoder.last_word = 7;
  l.ShowWord();
  Line("SEVEN   EQU 7\n");
  // HideAddress keeps the ORG line free of both address and word, even though the counter changed
  // to 0x20.
  l.HideAddress();
  a.encoder.location_counter = 0x20;
  Line("        ORG 0x20\n");
  Line("\tNOP\n", 1, 0);
  EXPECT_EQ(listing.str(), Header(1) +
                           "0001               ; layout\n"
                           "0002   0000  0C05          MOVLW 5\n"
                           "0003         0007  SEVEN   EQU 7\n"
                           "0004                       ORG 0x20\n"
                           "0005   0020  0000  \tNOP\n");
  EXPECT_EQ(l.source_line_count, 5);
}

TEST_F(ListingTest, LongLinesWrapOrAreCut) {
  std::string s57(57, 'x');
  Line(s57 + "\n");
  std::string s70 = std::string(60, 'a') + std::string(10, 'b');
  Line(s70 + "\n");
  ApplyListOption(a, "T", 1);
  Line(s70 + "\n");
  // The C settings come after every line is listed, so they change only source_width and not the
  // output checked below.
  ApplyListOption(a, "C", 200);
  EXPECT_EQ(l.source_width, 109);
  ApplyListOption(a, "C", 80);
  EXPECT_EQ(l.source_width, 57);
  ApplyListOption(a, "C", 10);
  EXPECT_EQ(l.source_width, 1);
  std::string blanks(23, ' ');
  // The 57-character line plus its newline overflows the width, which gives an empty continuation.
  // The 70-character line wraps its last 13 characters.
  EXPECT_EQ(listing.str(), Header(1) + "0001               " + s57 + "\n" + blanks + "\n" +
                           "0002               " + s70.substr(0, 57) + "\n" + blanks + s70.substr(57) + "\n" +
                           "0003               " + s70.substr(0, 57) + "\n");
}

TEST_F(ListingTest, TitleOnceSubtitleFromTheNextHeaderAndPageEject) {
  ApplyListOption(a, "Title", 0, "My Program");
  Line("A\n");
  ApplyListOption(a, "Subtitl", 0, "Part two");
  l.EjectPage();
  Line("B\n");
  EXPECT_EQ(listing.str(), Header(1, "My Program\n\n") + "0001               A\n" +
                           Header(2, "Part two\n\n") + "0002               B\n");
  EXPECT_EQ(l.page_length, 49);  // each text in the second pass takes a line of the page
}

TEST_F(ListingTest, FullPageStartsANewHeaderAndMessagesCountOnThePage) {
  // With N=3, page 1 holds A, B and B's warning, so C opens page 2. The warning, reported before B
  // is listed, appears after B's line and also on the error stream.
  ApplyListOption(a, "N", 3);
  Line("A\n");
  // Error level 0 lets the warning be shown at all.
  a.state.error_level = 0;
  a.diag.ReportMessage(Msg::kExtraStatements);
  Line("B\n");
  Line("C\n");
  EXPECT_EQ(listing.str(), Header(1) + "0001               A\n0002               B\n" +
                           "Warning: [Warning 1] : line 2 : Extra statements ignored\n" + Header(2) +
                           "0003               C\n");
  EXPECT_EQ(err.str(), "Warning: [Warning 1] : line 2 : Extra statements ignored\n");
}

TEST_F(ListingTest, LineAndPageNumbersCountOnPast65535) {
  // Neither count is held to 16 bits: 65535 goes on to 65536 and 65537.
  l.page_number = 65535;
  l.listing_line_number = 65535;
  Line("A\n");
  l.EjectPage();
  Line("B\n");
  EXPECT_EQ(listing.str(), Header(65535) + "65536               A\n" + Header(65536) +
                           "65537               B\n");
}

// Each line's number is printf's "%-4.4lld" of it, also where the digits carry into a
// new one and where the count was set to another value in between.
TEST_F(ListingTest, LineNumbersAcrossCarries) {
  // A long page keeps all 21 lines under the single header built below.
  l.page_length = 1000;
  std::vector<long long> numbers;
  for (long long start : {1LL, 98LL, 998LL, 9998LL, 99998LL, 1099LL, 123456789LL}) {
    // Setting the count to start - 1 makes the next listed line carry `start`. For example, 98
    // gives 0098, 0099 and 0100, and 9998 carries to 10000.
    l.listing_line_number = start - 1;
    for (long long n = start; n < start + 3; ++n) {
      Line("X\n");
      numbers.push_back(n);
    }
  }
  std::string expected = Header(1);
  for (long long n : numbers) {
    char field[32];
    std::snprintf(field, sizeof field, "%-4.4lld", n);
    expected += std::string(field) + "               X\n";
  }
  EXPECT_EQ(listing.str(), expected);
}

TEST_F(ListingTest, IceLayoutHasNoHeadersAndCutsLines) {
  a.state.output_format = tok::ICE;
  // BeginPass is called again so that the new format's layout applies. In ICE there is no header,
  // lines are cut at 57 characters, and a message takes its own numbered line.
  l.BeginPass();
  a.diag.ReportMessage(Msg::kExtraStatements);
  Line(std::string(70, 'z') + "\n", 1, 0x0C05);
  Line("B\n");
  EXPECT_EQ(listing.str(), "0001: 0000- 0C05  " + std::string(57, 'z') + "\n" +
                           "0002: Warning: [Warning 1] : line 1 : Extra statements ignored\n"
                           "0003:             B\n");
}

TEST_F(ListingTest, TabsExpandWithSlashT) {
  a.state.tab_width = 8;
  // The tab expands to the next multiple of 8 in the source text: "ab" plus six blanks.
  Line("ab\tNOP\n");
  EXPECT_TRUE(listing.str().ends_with("0001               ab      NOP\n")) << listing.str();
}

TEST_F(ListingTest, ListedHiddenOffAndFirstPass) {
  l.MarkListed();
  Line("not shown\n");
  l.HideLines(true);
  Line("hidden\n", 1, 0x123);
  l.HideLines(false);
  a.state.listing_off = true;
  a.encoder.location_counter = 2;
  Line("off\n");
  a.state.listing_off = false;
  l.ListContinuation();
  a.state.expand_listing = false;
  l.ListContinuation();
  // The hidden line did not show its word, so the next listed line does.
  EXPECT_EQ(listing.str(), Header(1) + "0001         0123 m\n");
  EXPECT_EQ(l.source_line_count, 2);
  // In the first pass, ListLine still counts the source line but leaves the line buffer empty.
  Pass(0);
  Line("first pass\n");
  EXPECT_EQ(l.source_line_count, 3);
  EXPECT_EQ(l.line_text().size(), 0u);
}

}  // namespace
}  // namespace vorax::test
