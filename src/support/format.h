// printf-style formatting into std::string, for the fixed output formats of the tool.
#pragma once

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

// printf's "%0*X" (width digits): value in upper-case hex, zero-padded to digits.
inline void AppendHex(std::string& out, uint32_t value, int digits) {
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
inline void AppendDecimal(std::string& out, long long value, int precision, int width) {
  char text[24];
  int n = 0;
  unsigned long long magnitude =
      value < 0 ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  do {
    text[23 - n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  while (n < precision) text[23 - n++] = '0';
  if (value < 0) text[23 - n++] = '-';
  out.append(text + 24 - n, static_cast<size_t>(n));
  if (n < width) out.append(static_cast<size_t>(width - n), ' ');
}

// printf's "%-W.Ps" for width W and precision P of a terminated text: at most P of its
// characters (up to its first NUL), then blanks up to W; a negative P takes them all.
inline void AppendText(std::string& out, const char* text, int precision, int width) {
  size_t n = precision < 0 ? std::strlen(text) : strnlen(text, static_cast<size_t>(precision));
  out.append(text, n);
  if (n < static_cast<size_t>(width)) out.append(static_cast<size_t>(width) - n, ' ');
}

}  // namespace vorax
