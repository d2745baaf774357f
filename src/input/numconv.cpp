#include "input/numconv.h"

#include <cctype>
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

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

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
    *p = ToUpperAscii(*p);
    if (IsEndLetter(radix.end_letters, *p)) break;
    int digit = DigitValue(*p);
    if (digit >= radix.base) {
      a.diag.ReportMessage(radix.message);
      if (a.state.SecondPass()) a.out << Format(radix.printed, text);
      break;
    }
    value = value * static_cast<uint32_t>(radix.base) + static_cast<uint32_t>(digit);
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
