// ASCII case folding, the only kind the assembler knows: a..z fold to A..Z and every
// other byte stays as it is, whatever the locale; and the value of a hex digit.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vorax {

// c in upper case when it is a..z; c itself otherwise.
constexpr char ToUpperAscii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Folds eight bytes at once as ToUpperAscii folds each: every byte a..z loses its 0x20
// bit; every other byte, those from 0x80 up included, stays.
constexpr uint64_t ToUpperAscii8(uint64_t w) {
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kHigh = 0x8080808080808080ull;
  uint64_t ascii = ~w & kHigh;  // bytes below 0x80
  uint64_t low7 = w & ~kHigh;
  uint64_t ge_a = (low7 + (0x80 - 'a') * kOnes) & kHigh;
  uint64_t gt_z = (low7 + (0x7F - 'z') * kOnes) & kHigh;
  uint64_t lower = ge_a & ~gt_z & ascii;
  return w & ~(lower >> 2);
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
