#include "input/numconv.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <ostream>

#include "driver/assembly.h"
#include "support/ascii.h"
#include "support/format.h"

namespace vorax {
namespace {

struct Radix {
  int base;
  const char* end_letters;  // letters that end the conversion without a message
  Msg message;
  const char* printed;
};

constexpr Radix kHex{16, "H", Msg::kBadHex, "Bad Hex Constant: %s\n"};
constexpr Radix kOctal{8, "OQ", Msg::kBadOctal, "Bad Octal Constant: %s\n"};
constexpr Radix kBinary{2, "B", Msg::kBadBinary, "Bad Binary Constant: %s\n"};

// The value of a digit 0-9, A-F or a-f; 99 for any other byte.
constexpr std::array<uint8_t, 256> kDigitValue = [] {
  std::array<uint8_t, 256> values{};
  values.fill(99);
  for (int c = '0'; c <= '9'; ++c) values[static_cast<size_t>(c)] = static_cast<uint8_t>(c - '0');
  for (int c = 'A'; c <= 'F'; ++c) {
    values[static_cast<size_t>(c)] = static_cast<uint8_t>(c - 'A' + 10);
    values[static_cast<size_t>(c - 'A' + 'a')] = static_cast<uint8_t>(c - 'A' + 10);
  }
  return values;
}();

// Whether c (not NUL) is one of letters.
bool IsEndLetter(const char* letters, char c) {
  for (; *letters; ++letters) {
    if (*letters == c) return true;
  }
  return false;
}

// The radix is a template argument, so that its base and end letters are constants
// in the loop.
template <const Radix& radix>
int32_t Convert(Assembly& a, char* text) {
  uint32_t value = 0;
  for (char* p = text; *p; ++p) {
    unsigned digit = kDigitValue[static_cast<unsigned char>(*p)];
    if (digit < static_cast<unsigned>(radix.base)) {
      value = value * static_cast<uint32_t>(radix.base) + digit;
      continue;
    }
    // No digit of the radix (an end letter is none either): the text up to here is
    // upper-cased, as a message shows it, and the conversion ends.
    for (char* q = text; q <= p; ++q) *q = ToUpperAscii(*q);
    if (!IsEndLetter(radix.end_letters, *p)) {
      a.diag.ReportMessage(radix.message);
      if (a.state.SecondPass()) a.out << Format(radix.printed, text);
    }
    break;
  }
  return static_cast<int32_t>(value);
}

}  // namespace

int32_t ConvertHex(Assembly& a, char* text) { return Convert<kHex>(a, text); }
int32_t ConvertOctal(Assembly& a, char* text) { return Convert<kOctal>(a, text); }
int32_t ConvertBinary(Assembly& a, char* text) { return Convert<kBinary>(a, text); }

int32_t ConvertDecimal(Assembly& a, char* text) {
  if (*text == '.') ++text;
  size_t length = std::strlen(text);
  if (length > 0) {
    char last = text[length - 1];
    if (last == 'D' || last == 'd') {
      text[length - 1] = '\0';
    } else if (last == 'B' || last == 'b') {
      return static_cast<int16_t>(ConvertBinary(a, text));
    }
  }
  uint16_t value = 0;
  for (const char* p = text; *p; ++p) {
    if (*p < '0' || *p > '9') {
      a.diag.ReportMessage(Msg::kBadDecimal);
      break;
    }
    value = static_cast<uint16_t>(value * 10 + (*p - '0'));
  }
  return static_cast<int16_t>(value);
}

int32_t PlainDecimal(const char* text) {
  while (std::isspace(static_cast<unsigned char>(*text))) ++text;
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  uint16_t value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) value = static_cast<uint16_t>(value * 10 + (*text - '0'));
  if (negative) value = static_cast<uint16_t>(-value);
  return static_cast<int16_t>(value);
}

}  // namespace vorax
