// ASCII case folding, the only kind the assembler knows: a..z fold to A..Z and every
// other byte stays as it is, whatever the locale; and the value of a hex digit.
#pragma once

#include <string>
#include <string_view>

namespace vorax {

// c in upper case when it is a..z; c itself otherwise.
constexpr char ToUpperAscii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Folds text to upper case in place.
inline void UppercaseAscii(std::string& text) {
  for (char& c : text) c = ToUpperAscii(c);
}

// Compares two terminated strings, folding a..z to upper case; the first differing pair
// decides as unsigned 8-bit codes (a prefix is smaller).
constexpr int CompareNoCase(const char* left, const char* right) {
  for (;; ++left, ++right) {
    auto l = static_cast<unsigned char>(ToUpperAscii(*left));
    auto r = static_cast<unsigned char>(ToUpperAscii(*right));
    if (l != r) return l - r;
    if (l == 0) return 0;
  }
}

// The value of the hex digit c (0-9, A-F, a-f), or -1 for any other byte.
constexpr int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// True when both texts are equal once folded.
constexpr bool EqualNoCase(std::string_view left, std::string_view right) {
  if (left.size() != right.size()) return false;
  for (size_t i = 0; i < left.size(); ++i) {
    if (ToUpperAscii(left[i]) != ToUpperAscii(right[i])) return false;
  }
  return true;
}

}  // namespace vorax
