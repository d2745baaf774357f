// The reserved words of the source language and their token codes: the statement words
// (mnemonics, pseudo-instructions, directives) and the option words of a LIST option list.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "input/tokens.h"
#include "support/ascii.h"

namespace vorax {

// One row of a keyword table. Whether a macro has taken an overridable word over is a
// fact of the run, not of the table: the scanner keeps those marks (Scanner::taken_over).
struct KeywordEntry {
  const char* spelling;  // option words lower case, statement words with a capital initial
  int16_t token;
  uint8_t overridable;   // 1: a macro definition may take the word over
};

inline constexpr size_t kOptionWordCount = 27;
inline constexpr size_t kStatementWordCount = 85;

// Searched while the scanner reads a LIST option list (BeginOptionWords).
inline constexpr std::array<KeywordEntry, kOptionWordCount> option_words{{
    {"d", tok::RADIX_DEC, 0},      {"dec", tok::RADIX_DEC, 0},   {"decimal", tok::RADIX_DEC, 0},
    {"h", tok::RADIX_HEX, 0},      {"hex", tok::RADIX_HEX, 0},   {"hexadecimal", tok::RADIX_HEX, 0},
    {"ice", tok::ICE, 0},          {"inhx16", tok::INHX16, 0},   {"inhx8m", tok::INHX8M, 0},
    {"inhx8s", tok::INHX8S, 0},    {"no", tok::OFF, 0},          {"o", tok::RADIX_OCT, 0},
    {"oct", tok::RADIX_OCT, 0},    {"octal", tok::RADIX_OCT, 0}, {"off", tok::OFF, 0},
    {"on", tok::ON, 0},            {"tzk10", tok::TZK10, 0},     {"tzk11", tok::TZK11, 0},
    {"tzk20", tok::TZK20, 0},      {"tzk30", tok::TZK30, 0},     {"tzk31", tok::TZK31, 0},
    {"tzk40", tok::TZK40, 0},      {"tzk41", tok::TZK41, 0},     {"tzk42", tok::TZK42, 0},
    {"vexa", tok::VEXA, 0},        {"vexb", tok::VEXB, 0},       {"yes", tok::ON, 0},
}};

// Searched while the scanner recognises statement words (SetStatementWords).
inline constexpr std::array<KeywordEntry, kStatementWordCount> statement_words{{
    {"Addcf", tok::ADDCF, 1},     {"Adddcf", tok::ADDDCF, 1},   {"Addlw", tok::ADDLW, 0},
    {"Addwf", tok::ADDWF, 0},     {"Andlw", tok::ANDLW, 0},     {"Andwf", tok::ANDWF, 0},
    {"B", tok::B, 1},             {"Bc", tok::BC, 1},           {"Bcf", tok::BCF, 0},
    {"Bdc", tok::BDC, 1},         {"Bnc", tok::BNC, 1},         {"Bndc", tok::BNDC, 1},
    {"Bnz", tok::BNZ, 1},         {"Bsf", tok::BSF, 0},         {"Btfsc", tok::BTFSC, 0},
    {"Btfss", tok::BTFSS, 0},     {"Bz", tok::BZ, 1},           {"Call", tok::CALL, 0},
    {"Clrc", tok::CLRC, 1},       {"Clrdc", tok::CLRDC, 1},     {"Clrf", tok::CLRF, 0},
    {"Clrw", tok::CLRW, 0},       {"Clrwdt", tok::CLRWDT, 0},   {"Clrz", tok::CLRZ, 1},
    {"Comf", tok::COMF, 0},       {"Data", tok::DATA, 0},       {"Decf", tok::DECF, 0},
    {"Decfsz", tok::DECFSZ, 0},   {"Else", tok::ELSE, 0},       {"End", tok::END, 0},
    {"Endif", tok::ENDIF, 0},     {"Endm", tok::ENDM, 0},       {"Equ", tok::EQU, 0},
    {"Exitm", tok::EXITM, 0},     {"Goto", tok::GOTO, 0},       {"If", tok::IF, 0},
    {"Incf", tok::INCF, 0},       {"Incfsz", tok::INCFSZ, 0},   {"Include", tok::INCLUDE, 0},
    {"Iorlw", tok::IORLW, 0},     {"Iorwf", tok::IORWF, 0},     {"Lcall", tok::LCALL, 0},
    {"List", tok::LIST, 0},       {"Local", tok::LOCAL, 0},     {"Macro", tok::MACRO, 0},
    {"Movf", tok::MOVF, 0},       {"Movfw", tok::MOVFW, 1},     {"Movlw", tok::MOVLW, 0},
    {"Movwf", tok::MOVWF, 0},     {"Negf", tok::NEGF, 1},       {"Nop", tok::NOP, 0},
    {"Option", tok::OPTION, 0},   {"Org", tok::ORG, 0},         {"Page", tok::PAGE, 0},
    {"Res", tok::RES, 0},         {"Retfie", tok::RETFIE, 0},   {"Retlw", tok::RETLW, 0},
    {"Return", tok::RETURN, 0},   {"Rlf", tok::RLF, 0},         {"Rrf", tok::RRF, 0},
    {"Set", tok::SET, 0},         {"Setc", tok::SETC, 1},       {"Setdc", tok::SETDC, 1},
    {"Setlat", tok::SETLAT, 0},   {"Setz", tok::SETZ, 1},       {"Skpc", tok::SKPC, 1},
    {"Skpdc", tok::SKPDC, 1},     {"Skpnc", tok::SKPNC, 1},     {"Skpndc", tok::SKPNDC, 1},
    {"Skpnz", tok::SKPNZ, 1},     {"Skpz", tok::SKPZ, 1},       {"Sleep", tok::SLEEP, 0},
    {"Spac", tok::SPAC, 0},       {"Subcf", tok::SUBCF, 1},     {"Subdcf", tok::SUBDCF, 1},
    {"Sublw", tok::SUBLW, 0},     {"Subtitl", tok::SUBTITL, 0}, {"Subwf", tok::SUBWF, 0},
    {"Swapf", tok::SWAPF, 0},     {"Title", tok::TITLE, 0},     {"Tris", tok::TRIS, 0},
    {"Tstf", tok::TSTF, 1},       {"Xorlw", tok::XORLW, 0},     {"Xorwf", tok::XORWF, 0},
    {"Zero", tok::ZERO, 0},
}};

// Binary search of table (count rows in CompareNoCase order) for name; nullptr when absent.
const KeywordEntry* LookupKeyword(const KeywordEntry* table, size_t count, const char* name);

template <size_t N>
const KeywordEntry* LookupKeyword(const std::array<KeywordEntry, N>& table, const char* name) {
  return LookupKeyword(table.data(), N, name);
}

// The scanner looks every name up in one of the tables, so it uses a hashed index of
// each instead of the binary search: an open-addressing table of row numbers keyed by
// the folded name (built at compile time; the tests compare it with the search).
inline constexpr size_t kKeywordIndexSlots = 256;

constexpr uint32_t KeywordHash(std::string_view name) {
  uint32_t h = static_cast<uint32_t>(name.size());
  for (char c : name) h = h * 33u ^ static_cast<unsigned char>(ToUpperAscii(c));
  return h ^ (h >> 8);
}

// A name of at most eight bytes packed into one word, byte i in bits 8i..8i+7, the rest
// zero.
constexpr uint64_t PackName(std::string_view name) {
  uint64_t w = 0;
  for (size_t i = 0; i < name.size(); ++i) w |= uint64_t{static_cast<unsigned char>(name[i])} << (8 * i);
  return w;
}

// PackName folded, so that two names equal after folding pack to equal words.
constexpr uint64_t PackFoldedName(std::string_view name) { return ToUpperAscii8(PackName(name)); }

constexpr size_t PackedSlot(uint64_t packed) {
  return static_cast<size_t>((packed * 0x9E3779B97F4A7C15ull) >> 56);  // 0..255
}

template <size_t N>
struct KeywordIndex {
  static_assert(2 * N <= kKeywordIndexSlots);
  std::array<uint8_t, kKeywordIndexSlots> slots{};  // row + 1; 0: empty
  size_t longest = 0;                               // the longest spelling
  // When every spelling fits in eight bytes: the rows by packed name (PackFoldedName),
  // so that a look-up compares one word per probe.
  bool packed = false;
  std::array<uint8_t, kKeywordIndexSlots> packed_rows{};  // row + 1; 0: empty
  std::array<uint64_t, kKeywordIndexSlots> packed_names{};
};

template <size_t N>
constexpr KeywordIndex<N> MakeKeywordIndex(const std::array<KeywordEntry, N>& table) {
  KeywordIndex<N> index;
  for (size_t row = 0; row < N; ++row) {
    std::string_view spelling = table[row].spelling;
    if (spelling.size() > index.longest) index.longest = spelling.size();
    size_t at = KeywordHash(spelling) % kKeywordIndexSlots;
    while (index.slots[at] != 0) at = (at + 1) % kKeywordIndexSlots;
    index.slots[at] = static_cast<uint8_t>(row + 1);
  }
  index.packed = index.longest <= 8;
  if (index.packed) {
    for (size_t row = 0; row < N; ++row) {
      uint64_t name = PackFoldedName(table[row].spelling);
      size_t at = PackedSlot(name);
      while (index.packed_rows[at] != 0) at = (at + 1) % kKeywordIndexSlots;
      index.packed_rows[at] = static_cast<uint8_t>(row + 1);
      index.packed_names[at] = name;
    }
  }
  return index;
}

inline constexpr KeywordIndex<kOptionWordCount> option_word_index = MakeKeywordIndex(option_words);
inline constexpr KeywordIndex<kStatementWordCount> statement_word_index =
    MakeKeywordIndex(statement_words);

// FindKeyword for a name already packed (PackName) in a packed index. Names cannot
// hold a NUL byte, so equal packed words mean equal folded names.
template <size_t N>
const KeywordEntry* FindPackedKeyword(const std::array<KeywordEntry, N>& table, const KeywordIndex<N>& index,
                                      uint64_t unfolded) {
  uint64_t packed = ToUpperAscii8(unfolded);
  for (size_t at = PackedSlot(packed);; at = (at + 1) % kKeywordIndexSlots) {
    uint8_t row = index.packed_rows[at];
    if (row == 0) return nullptr;
    if (index.packed_names[at] == packed) return &table[row - 1];
  }
}

// The row of table whose spelling equals name once both are folded, or nullptr: what
// LookupKeyword finds, through the table's index.
template <size_t N>
const KeywordEntry* FindKeyword(const std::array<KeywordEntry, N>& table,
                                const KeywordIndex<N>& index, std::string_view name) {
  if (name.size() > index.longest || name.empty()) return nullptr;
  if (index.packed) return FindPackedKeyword(table, index, PackName(name));
  for (size_t at = KeywordHash(name) % kKeywordIndexSlots;; at = (at + 1) % kKeywordIndexSlots) {
    uint8_t row = index.slots[at];
    if (row == 0) return nullptr;
    if (EqualNoCase(table[row - 1].spelling, name)) return &table[row - 1];
  }
}

// FindKeyword(statement_words, statement_word_index, padded_name) for a name that can be
// read eight bytes far, the bytes after it being NUL: the scanner's look-up of every
// name, inline and with the index's properties known at compile time.
inline const KeywordEntry* FindStatementWord(std::string_view padded_name) {
  static_assert(statement_word_index.packed);
  if (padded_name.size() > statement_word_index.longest || padded_name.empty()) return nullptr;
  uint64_t unfolded = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&unfolded, padded_name.data(), 8);  // PackName's word, read at once
  } else {
    unfolded = PackName(padded_name);
  }
  return FindPackedKeyword(statement_words, statement_word_index, unfolded);
}

// True when every row sorts strictly after the one before it.
template <size_t N>
constexpr bool IsSortedNoCase(const std::array<KeywordEntry, N>& table) {
  for (size_t i = 1; i < N; ++i) {
    if (CompareNoCase(table[i - 1].spelling, table[i].spelling) >= 0) return false;
  }
  return true;
}

}  // namespace vorax
