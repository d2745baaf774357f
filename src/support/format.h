// printf-style formatting into std::string, for the fixed output formats of the tool.
#pragma once

#include <array>
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace vorax {

// Returns the text that printf would print for fmt and the arguments.
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Appends the printf text for fmt and the arguments to out.
void AppendFormat(std::string& out, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

// The fixed fields of the listing, the object and the symbol files are written by
// the appenders below, which give the text of the printf conversion named with each
// one without parsing a format (they run for every listed line and every word).

// The two upper-case hex digits of each byte value, byte b's at 2 * b.
inline constexpr std::array<char, 512> kHexPairs = [] {
  std::array<char, 512> pairs{};
  for (size_t b = 0; b < 256; ++b) {
    pairs[2 * b] = "0123456789ABCDEF"[b >> 4];
    pairs[2 * b + 1] = "0123456789ABCDEF"[b & 0xF];
  }
  return pairs;
}();

// printf's "%02X" of a byte, written at dst; returns the end.
inline char* WriteHex2(char* dst, uint8_t value) {
  std::memcpy(dst, &kHexPairs[2 * value], 2);
  return dst + 2;
}

// printf's "%04X" of a 16-bit value, written at dst; returns the end.
inline char* WriteHex4(char* dst, uint16_t value) {
  WriteHex2(dst, static_cast<uint8_t>(value >> 8));
  return WriteHex2(dst + 2, static_cast<uint8_t>(value & 0xFF));
}

// printf's "%03X" of a 16-bit value (three digits, or four from 0x1000 on), written at
// dst; returns the end.
inline char* WriteHex3(char* dst, uint16_t value) {
  if (value > 0xFFF) return WriteHex4(dst, value);
  char digits[4];
  WriteHex4(digits, value);
  std::memcpy(dst, digits + 1, 3);
  return dst + 3;
}

// printf's "%0*X" (width digits): value in upper-case hex, zero-padded to digits.
inline void AppendHex(std::string& out, uint32_t value, int digits) {
  // The widths of the fixed fields, for values that fill no more than them.
  if (digits == 4 && value <= 0xFFFF) {
    char text[4];
    out.append(text, static_cast<size_t>(WriteHex4(text, static_cast<uint16_t>(value)) - text));
    return;
  }
  if (digits == 2 && value <= 0xFF) {
    out.append(&kHexPairs[2 * value], 2);
    return;
  }
  if (digits == 3 && value <= 0xFFFF) {
    char text[4];
    out.append(text, static_cast<size_t>(WriteHex3(text, static_cast<uint16_t>(value)) - text));
    return;
  }
  char text[8];
  int n = 0;
  do {
    text[7 - n++] = "0123456789ABCDEF"[value & 0xF];
    value >>= 4;
  } while (value != 0);
  while (n < digits && n < 8) text[7 - n++] = '0';
  out.append(text + 8 - n, static_cast<size_t>(n));
}

// printf's "%-W.Plld" for width W and precision P: value in decimal with at least P
// digits (zero-padded, after a minus sign), then blanks up to W characters in all.
// Writes the field at dst, which has room for kDecimalRoom + W characters, and returns
// its end.
inline constexpr int kDecimalRoom = 24;
inline char* WriteDecimal(char* dst, long long value, int precision, int width) {
  // The digits end at kDigitsEnd and are copied as one block of kDecimalRoom bytes.
  constexpr int kDigitsEnd = kDecimalRoom;
  char text[2 * kDigitsEnd];
  int n = 0;
  unsigned long long magnitude =
      value < 0 ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  if (magnitude <= 0xFFFFFFFFull) {
    // Most values are small: two digits a step, in 32 bits.
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    auto small = static_cast<uint32_t>(magnitude);
    while (small >= 100) {
      uint32_t pair = small % 100;
      small /= 100;
      text[kDigitsEnd - 1 - n++] = kPairs[2 * pair + 1];
      text[kDigitsEnd - 1 - n++] = kPairs[2 * pair];
    }
    if (small >= 10) {
      text[kDigitsEnd - 1 - n++] = kPairs[2 * small + 1];
      text[kDigitsEnd - 1 - n++] = kPairs[2 * small];
    } else {
      text[kDigitsEnd - 1 - n++] = static_cast<char>('0' + small);
    }
  } else {
    do {
      text[kDigitsEnd - 1 - n++] = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
  }
  while (n < precision && n < kDigitsEnd - 1) text[kDigitsEnd - 1 - n++] = '0';
  if (value < 0) text[kDigitsEnd - 1 - n++] = '-';
  std::memcpy(dst, text + kDigitsEnd - n, kDecimalRoom);  // a constant size: no call
  dst += n;
  for (; n < width; ++n) *dst++ = ' ';
  return dst;
}

// WriteDecimal's field appended to out.
inline void AppendDecimal(std::string& out, long long value, int precision, int width) {
  constexpr int kBlankRoom = 16;
  char text[kDecimalRoom + kBlankRoom];
  if (width > kBlankRoom) {
    char* end = WriteDecimal(text, value, precision, 0);
    size_t n = static_cast<size_t>(end - text);
    out.append(text, n);
    if (n < static_cast<size_t>(width)) out.append(static_cast<size_t>(width) - n, ' ');
    return;
  }
  out.append(text, static_cast<size_t>(WriteDecimal(text, value, precision, width) - text));
}

// printf's "%-W.Ps" for width W and precision P of a terminated text: at most P of its
// characters (up to its first NUL), then blanks up to W; a negative P takes them all.
inline void AppendText(std::string& out, const char* text, int precision, int width) {
  size_t n = precision < 0 ? std::strlen(text) : strnlen(text, static_cast<size_t>(precision));
  out.append(text, n);
  if (n < static_cast<size_t>(width)) out.append(static_cast<size_t>(width) - n, ' ');
}

}  // namespace vorax
