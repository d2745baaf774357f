// The numeric conversions: values, widths, bad digits with their messages and printed
// lines, and the in-place changes to the text.

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

#include "assembly_fixture.h"
#include "driver/assembly.h"
#include "input/numconv.h"

namespace vorax::test {
namespace {

// Each test here starts in the second pass, since SetUp calls Pass(1); that is the pass in which
// bad digits also print a line, and PrintedLineOnlyInSecondPass switches to Pass(0) to check the
// other case.
class NumconvTest : public AssemblyTest {
 protected:
  char text[64] = {};

  void SetUp() override { Pass(1); }
  // The routines rewrite their text, so they need this writable copy. strncpy fills the rest of
  // the buffer with zeros, so a shorter text keeps no tail of an earlier one, and the last byte is
  // never written, so it stays the terminator.
  char* Text(const char* s) {
    std::strncpy(text, s, sizeof text - 1);
    return text;
  }
  // Messages reach the listing only once they are flushed.
  std::string Messages() {
    a.diag.FlushAllMessages();
    return listing.str();
  }
};

using Routine = int32_t (*)(Assembly&, char*);

struct Case {
  Routine routine;
  const char* text;
  int32_t value;
  const char* message;  // nullptr: no message
  const char* printed;  // the standard output in the second pass
};

TEST_F(NumconvTest, ValuesAndBadDigits) {
  // Decimal wraps to signed 16 bits: 40000 − 65536 = −25536, and 65536 gives 0. A trailing B sends
  // the text to the binary reading, so "101B" gives 5.
  const Case cases[] = {
      {ConvertHex, "1F", 31, nullptr, ""},
      {ConvertHex, "0ffh", 255, nullptr, ""},
      {ConvertHex, "1FFFFFFFFH", -1, nullptr, ""},  // low 32 bits
      {ConvertHex, "101B", 0x101B, nullptr, ""},
      {ConvertHex, "1g", 1, "Bad Hex Format", "Bad Hex Constant: 1G\n"},
      {ConvertHex, "12xy", 0x12, "Bad Hex Format", "Bad Hex Constant: 12Xy\n"},
      {ConvertOctal, "17", 15, nullptr, ""},
      {ConvertOctal, "17q", 15, nullptr, ""},
      {ConvertOctal, "17O", 15, nullptr, ""},
      {ConvertOctal, "19", 1, "Bad Octal Format", "Bad Octal Constant: 19\n"},
      {ConvertOctal, "77777777777", static_cast<int32_t>(0xFFFFFFFFu), nullptr, ""},
      {ConvertBinary, "0101", 5, nullptr, ""},
      {ConvertBinary, "101b", 5, nullptr, ""},
      {ConvertBinary, "12B", 1, "Bad Binary Format", "Bad Binary Constant: 12B\n"},
      {ConvertDecimal, "10", 10, nullptr, ""},
      {ConvertDecimal, "12D", 12, nullptr, ""},
      {ConvertDecimal, "12d", 12, nullptr, ""},
      {ConvertDecimal, "101B", 5, nullptr, ""},
      {ConvertDecimal, "40000", -25536, nullptr, ""},
      {ConvertDecimal, "65535", -1, nullptr, ""},
      {ConvertDecimal, "65536", 0, nullptr, ""},
      {ConvertDecimal, ".255", 255, nullptr, ""},
      {ConvertDecimal, "1F", 1, "Bad Decimal Format", ""},  // no printed line for decimal
      {ConvertDecimal, "1000000000000000000B", 0, nullptr, ""},  // binary cut to 16 bits
      {ConvertDecimal, "12B", 1, "Bad Binary Format", "Bad Binary Constant: 12B\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A fresh context for each case, so that message counts and stream contents do not carry over
    // from the case before.
    AssemblyContext run;
    run.Pass(1);
    EXPECT_EQ(c.routine(run.a, Text(c.text)), c.value);
    run.a.diag.FlushAllMessages();
    if (c.message) {
      EXPECT_NE(run.listing.str().find(c.message), std::string::npos) << run.listing.str();
      // One bad constant counts exactly one Fatal message.
      EXPECT_EQ(run.a.diag.count(kFatal), 1);
    } else {
      EXPECT_EQ(run.listing.str(), "");
    }
    EXPECT_EQ(run.out.str(), c.printed);
  }
}

TEST_F(NumconvTest, TextIsChangedInPlace) {
  ConvertHex(a, Text("0ffh"));
  // Hex and octal keep their suffix, uppercased in place, while decimal loses its D.
  EXPECT_STREQ(text, "0FFH");
  ConvertDecimal(a, Text("12d"));
  EXPECT_STREQ(text, "12");
  ConvertOctal(a, Text("17q"));
  EXPECT_STREQ(text, "17Q");
}

// In the first pass a bad constant still returns the value read so far, but prints and counts
// nothing.
TEST_F(NumconvTest, PrintedLineOnlyInSecondPass) {
  Pass(0);
  EXPECT_EQ(ConvertHex(a, Text("1G")), 1);
  EXPECT_EQ(ConvertBinary(a, Text("2")), 0);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(a.diag.count(kFatal), 0);  // the first pass shows only Critical messages
}

// Stops at the first non-digit with no message and wraps like the decimal reading: 32768 − 65536 =
// −32768. Leading zeros add nothing, however many there are.
TEST(PlainDecimal, StopsQuietlyAndWraps) {
  EXPECT_EQ(PlainDecimal("255"), 255);
  EXPECT_EQ(PlainDecimal("1F"), 1);
  EXPECT_EQ(PlainDecimal("65536"), 0);
  EXPECT_EQ(PlainDecimal("32768"), -32768);
  EXPECT_EQ(PlainDecimal(""), 0);
  EXPECT_EQ(PlainDecimal("0000000000000000000000000000000000000000000000000000000010"), 10);
}

}  // namespace
}  // namespace vorax::test
