// Message filtering, counting, the queue and the summary.

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "assembly_fixture.h"
#include "diag/messages.h"
#include "driver/assembly.h"
#include "test_support.h"

namespace vorax::test {
namespace {

// Pass(1) is the second pass, where messages of every severity are reported; a test that needs the
// first pass calls Pass(0) itself.
class DiagTest : public AssemblyTest {
 protected:
  void SetUp() override { Pass(1); }
};

TEST(MessageTable, EntriesAreAsPublished) {
  EXPECT_EQ(kMessageTable.size(), 74u);
  EXPECT_STREQ(kMessageTable[45].text, "Address exceeds  TZK10/11 memory limit");
  EXPECT_STREQ(kMessageTable[40].text, kMessageTable[41].text);
  EXPECT_EQ(kMessageTable[12].severity, kCritical);
  EXPECT_EQ(kMessageTable[65].severity, kCritical);
  EXPECT_EQ(kMessageTable[18].severity, kCritical);
  EXPECT_EQ(kMessageTable[56].severity, kComment);
  std::set<std::string> distinct;
  for (const MessageEntry& e : kMessageTable) distinct.insert(e.text);
  // The table has 74 entries, so 74 texts with one shared pair leave 73 distinct ones.
  EXPECT_EQ(distinct.size(), 73u);  // only 40 and 41 share their text
}

TEST_F(DiagTest, FirstPassShowsOnlyCritical) {
  // In pass 0 the Fatal and the Warning are neither shown nor counted; the Critical goes straight
  // to the listing stream without any FlushMessages call.
  Pass(0);
  a.diag.ReportMessage(Msg::kBadExpression);
  a.diag.ReportMessage(Msg::kExtraStatements);
  EXPECT_EQ(a.diag.count(kFatal) + a.diag.count(kWarning), 0);
  a.diag.ReportMessage(Msg::kUnexpectedEof);
  EXPECT_EQ(a.diag.count(kCritical), 1);
  EXPECT_EQ(listing.str(), "Critical: [Critical 1] : line 1 : Unexpected EOF\n");
}

TEST_F(DiagTest, LevelAndSuppressionFilterBeforeCounting) {
  a.state.error_level = 2;
  // With error level 2, the Comment and the Warning fall below the level, so they add nothing to
  // the counts; only the Fatal is counted.
  a.diag.ReportMessage(Msg::kAssumingDestination1);   // Comment
  a.diag.ReportMessage(Msg::kExtraStatements);  // Warning
  a.diag.ReportMessage(Msg::kBadExpression);   // Fatal
  EXPECT_EQ(a.diag.count(kComment), 0);
  EXPECT_EQ(a.diag.count(kWarning), 0);
  EXPECT_EQ(a.diag.count(kFatal), 1);
  a.state.error_level = 0;
  EXPECT_TRUE(a.diag.SuppressMessage(63));
  // Suppressing the same number twice succeeds both times.
  EXPECT_TRUE(a.diag.SuppressMessage(63));
  a.diag.ReportMessage(Msg::kUndefinedSymbol);
  // The out-of-range numbers 0 and 74 are neither counted nor accepted by SuppressMessage.
  a.diag.ReportMessage(static_cast<Msg>(0));
  a.diag.ReportMessage(static_cast<Msg>(74));
  EXPECT_EQ(a.diag.count(kFatal), 1);
  EXPECT_EQ(a.diag.count(kComment), 0);
  EXPECT_FALSE(a.diag.SuppressMessage(0));
  EXPECT_FALSE(a.diag.SuppressMessage(74));
  a.state.error_level = 4;  // above every severity: nothing shows
  a.diag.ReportMessage(Msg::kUnexpectedEof);
  EXPECT_EQ(a.diag.count(kCritical), 0);
}

TEST_F(DiagTest, QueueWritesLinesUpToTheKeyInOrder) {
  a.listing.source_line_count = 0;
  a.listing.listing_line_number = 40;
  a.diag.ReportMessage(Msg::kExtraStatements);
  a.diag.ReportMessage(Msg::kMissingComma);
  a.listing.source_line_count = 1;
  a.diag.ReportMessage(Msg::kBadExpression);
  // FlushMessages(k) writes the pending messages whose key is at most k, in the order they were
  // reported, and returns how many it wrote.
  EXPECT_EQ(a.diag.FlushMessages(1), 2);
  EXPECT_EQ(listing.str(),
            "Warning: [Warning 1] : line 41 : Extra statements ignored\n"
            "Warning: [Warning 2] : line 41 : Missing Comma\n");
  EXPECT_EQ(a.diag.pending(), 1u);
  EXPECT_EQ(a.diag.FlushMessages(2), 1);
  EXPECT_EQ(a.diag.FlushMessages(2), 0);
}

TEST_F(DiagTest, KeyAndLineNumberPast65535) {
  // The key is count plus one, so 65536: it is kept past 16 bits, and FlushMessages(65535) does
  // not reach it.
  a.listing.source_line_count = 65535;  // the message belongs to line 65,536
  a.listing.listing_line_number = 70000;
  a.diag.ReportMessage(Msg::kBadExpression);
  EXPECT_EQ(a.diag.FlushMessages(65535), 0);
  EXPECT_EQ(a.diag.FlushMessages(65536), 1);
  EXPECT_EQ(listing.str(), "Fatal: [Fatal 1] : line 70001 : Bad Expression\n");
}

TEST_F(DiagTest, CriticalIsFlushedAtOnceAndIceNumbersMessageLines) {
  a.state.output_format = tok::ICE;
  a.listing.listing_line_number = 6;
  // In ICE format each message line is prefixed with the next listing line number, which it
  // advances: 6 becomes 7, then 8. The Critical also writes out the Warning queued before it.
  a.diag.ReportMessage(Msg::kExtraStatements);
  a.diag.ReportMessage(Msg::kUnresolvedInConditional);
  EXPECT_EQ(listing.str(),
            "0007: Warning: [Warning 1] : line 7 : Extra statements ignored\n"
            "0008: Critical: [Critical 1] : line 7 : Unresolved forward reference in conditional\n");
  EXPECT_EQ(a.listing.listing_line_number, 8);
}

TEST_F(DiagTest, ManyPendingLinesKeepTheirOrder) {
  for (int i = 0; i < 30; ++i) a.diag.ReportMessage(Msg::kExtraStatements);
  // All 30 are written in order, numbered Warning 1 to Warning 30.
  EXPECT_EQ(a.diag.FlushMessages(1), 30);
  std::vector<std::string> lines = Lines(listing.str());
  ASSERT_EQ(lines.size(), 30u);
  EXPECT_EQ(lines[29], "Warning: [Warning 30] : line 1 : Extra statements ignored");
}

TEST_F(DiagTest, SummaryCountsAndPlurals) {
  a.state.error_level = 0;
  a.diag.ReportMessage(Msg::kBadExpression);
  a.diag.ReportMessage(Msg::kBadExpression);
  a.diag.ReportMessage(Msg::kUnresolvedInConditional);
  a.diag.ReportMessage(Msg::kExtraStatements);
  a.diag.ReportMessage(Msg::kAssumingDestination1);
  a.listing.source_line_count = 12;
  err.str("");  // the Critical line went to the console at once
  // 34 = 30 + 1 Warning + 2 Fatals + 1 Critical; the Comment adds nothing. The "errors" line
  // counts only the Fatals and the Critical: 2 + 1 = 3.
  EXPECT_EQ(PrintSummary(a, 0.5), 34);
  EXPECT_EQ(err.str(),
            "12 lines compiled in 0.50 seconds\n"
            "3 errors found by the parser\n"
            "   1 Comment\n"
            "   1 Warning\n"
            "   2 Fatals\n"
            "   1 Critical\n");
}

TEST_F(DiagTest, SummaryWithoutErrors) {
  a.diag.ReportMessage(Msg::kExtraStatements);
  // 31 = 30 + 1 Warning; a Warning alone still gives "No errors".
  EXPECT_EQ(PrintSummary(a, 0), 31);
  EXPECT_EQ(err.str(), "0 lines compiled in 0.00 seconds\nNo errors were found by the assembler\n   1 Warning\n");
  std::ostringstream err2;
  // A fresh Assembly with a single Fatal checks the singular forms "1 error" and "1 Fatal".
  Assembly b{out, err2};
  b.state.pass_number = 1;
  b.listing_stream = &listing;
  b.diag.ReportMessage(Msg::kBadExpression);
  PrintSummary(b, 0);
  EXPECT_NE(err2.str().find("1 error found by the parser\n   1 Fatal\n"), std::string::npos);
}

}  // namespace
}  // namespace vorax::test
