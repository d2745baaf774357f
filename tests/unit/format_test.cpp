// The appenders give the text of the printf conversion each is named after; printf
// itself is the reference.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/format.h"

namespace vorax::test {
namespace {

TEST(Appenders, DecimalFieldsAreWhatPrintfWrites) {
  const long long values[] = {0,        7,          9,          10,          99,         100,
                              1234,     9999,       10000,      65535,       4294967295, 4294967296,
                              -1,       -42,        -10000,     123456789012LL, -4294967296LL};
  // Each shape is {precision, width}: {0, 0} gives no padding, {6, 2} a precision wider than the
  // width, and {0, 30} a width wider than any value, for example 7 written as "7" followed by 29
  // blanks.
  const int shapes[][2] = {{0, 0}, {4, 4}, {0, 5}, {6, 2}, {0, 30}};
  for (long long value : values) {
    for (const auto& shape : shapes) {
      // Precision 0 stands for none given ("%-5lld"), which prints a 0 as "0".
      char expected[64];
      if (shape[0] == 0) {
        std::snprintf(expected, sizeof expected, "%-*lld", shape[1], value);
      } else {
        std::snprintf(expected, sizeof expected, "%-*.*lld", shape[1], shape[0], value);
      }
      // The output starts as "x", so the check also shows that the appender adds after the
      // existing text rather than replacing it.
      std::string out = "x";
      AppendDecimal(out, value, shape[0], shape[1]);
      EXPECT_EQ(out, std::string("x") + expected) << value << " %-" << shape[1] << "." << shape[0] << "lld";
    }
  }
}

TEST(Appenders, HexFieldsAreWhatPrintfWrites) {
  const unsigned values[] = {0,     0xA,    0xFF,   0x100,   0xABC,      0xFFF,
                             0x1000, 0x1234, 0xFFFF, 0x10000, 0xFFFFFFFF};
  for (unsigned value : values) {
    // The digit count is a minimum, as with "%0*X": 0xFFFFFFFF with 1 digit gives "FFFFFFFF".
    for (int digits : {1, 2, 3, 4, 8}) {
      char expected[32];
      std::snprintf(expected, sizeof expected, "%0*X", digits, value);
      std::string out = "x";
      AppendHex(out, value, digits);
      EXPECT_EQ(out, std::string("x") + expected) << value << " " << digits;
    }
    // WriteHex4 and WriteHex3 fill a fixed field and return the count of characters written. A
    // 16-bit value fits in four, since 0x1000 under "%03X" is "1000".
    if (value <= 0xFFFF) {
      char expected[32];
      char field[4];
      std::snprintf(expected, sizeof expected, "%04X", value);
      EXPECT_EQ(std::string(field, WriteHex4(field, static_cast<uint16_t>(value))), expected) << value;
      std::snprintf(expected, sizeof expected, "%03X", value);
      EXPECT_EQ(std::string(field, WriteHex3(field, static_cast<uint16_t>(value))), expected) << value;
    }
    // WriteHex2 takes only byte values, so the two-character field always holds its result.
    if (value <= 0xFF) {
      char expected[32];
      char field[2];
      std::snprintf(expected, sizeof expected, "%02X", value);
      EXPECT_EQ(std::string(field, WriteHex2(field, static_cast<uint8_t>(value))), expected) << value;
    }
  }
}

}  // namespace
}  // namespace vorax::test
