// The keyword tables: order, size, lookup in every case, and the case-blind comparison.

#include <gtest/gtest.h>

#include <cstring>

#include <cctype>
#include <string>

#include "input/keywords.h"

namespace vorax::test {
namespace {

std::string Cased(const char* word, int how) {
  std::string s = word;
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (how == 0) s[i] = static_cast<char>(std::toupper(c));
    if (how == 1) s[i] = static_cast<char>(std::tolower(c));
    if (how == 2) s[i] = static_cast<char>(i % 2 ? std::toupper(c) : std::tolower(c));
  }
  return s;
}

// Both look-ups, the binary search and the scanner's hashed index, find every word.
template <size_t N>
void ExpectEveryWordFound(const std::array<KeywordEntry, N>& table, const KeywordIndex<N>& index) {
  for (const KeywordEntry& row : table) {
    for (int how = 0; how < 3; ++how) {
      std::string word = Cased(row.spelling, how);
      const KeywordEntry* found = LookupKeyword(table, word.c_str());
      ASSERT_NE(found, nullptr) << word;
      EXPECT_EQ(found->token, row.token) << word;
      EXPECT_EQ(FindKeyword(table, index, word), found) << word;
    }
  }
}

TEST(Keywords, TablesHaveTheirSizeAndOrder) {
  EXPECT_EQ(option_words.size(), 27u);
  EXPECT_EQ(statement_words.size(), 85u);
  EXPECT_TRUE(IsSortedNoCase(option_words));
  EXPECT_TRUE(IsSortedNoCase(statement_words));
  int overridable = 0;
  for (const KeywordEntry& row : statement_words) overridable += row.overridable;
  EXPECT_EQ(overridable, 26);
  for (const KeywordEntry& row : option_words) EXPECT_EQ(row.overridable, 0) << row.spelling;
}

TEST(Keywords, EveryWordIsFoundInAnyCase) {
  ExpectEveryWordFound(option_words, option_word_index);
  ExpectEveryWordFound(statement_words, statement_word_index);
}

TEST(Keywords, SampleCodesAndMisses) {
  struct Case {
    const char* name;
    int16_t statement;  // 0: not a statement word
    int16_t option;     // 0: not an option word
  };
  const Case cases[] = {
      {"MOVLW", 271, 0}, {"movlw", 271, 0}, {"MovLw", 271, 0}, {"ICE", 0, 354},
      {"Vexb", 0, 358},  {"MOV", 0, 0},     {"INHX", 0, 0},    {"B", 314, 0},
      {"D", 0, 402},     {"h", 0, 401},     {"O", 0, 400},     {"yes", 0, 397},
      {"no", 0, 398},    {"Lcall", 321, 0}, {"Zero", 343, 0},  {"Addcf", 310, 0},
      {"tzk42", 0, 352}, {"tzk39", 0, 0},   {"", 0, 0},        {"Skpzz", 0, 0},
  };
  for (const Case& c : cases) {
    const KeywordEntry* s = LookupKeyword(statement_words, c.name);
    const KeywordEntry* o = LookupKeyword(option_words, c.name);
    EXPECT_EQ(s ? s->token : 0, c.statement) << c.name;
    EXPECT_EQ(o ? o->token : 0, c.option) << c.name;
    EXPECT_EQ(FindKeyword(statement_words, statement_word_index, c.name), s) << c.name;
    EXPECT_EQ(FindKeyword(option_words, option_word_index, c.name), o) << c.name;
  }
  // Names longer than every word, and names that differ only beyond the longest word's
  // length or by a character that folding must not touch (W and w with the high bit set).
  for (const char* name : {"hexadecimalx", "MOVLWMOVLWMOVLWMOVLW", "Movl_", "movlw@", "M0VLW", "MOVL\xD7", "movl\xF7"}) {
    EXPECT_EQ(FindKeyword(statement_words, statement_word_index, name), nullptr) << name;
    EXPECT_EQ(FindKeyword(option_words, option_word_index, name), nullptr) << name;
  }
}

// The scanner's call: the name in a buffer that is NUL after it, read eight bytes at once.
TEST(Keywords, PaddedNamesAreFoundAsOthers) {
  for (const char* name : {"movlw", "B", "Subtitl", "SUBTITLE", "Movl_", "MOVL\xD7", "tzk42"}) {
    char buffer[16] = {};
    std::strncpy(buffer, name, sizeof buffer - 1);
    std::string_view view(buffer, std::strlen(name));
    EXPECT_EQ(FindStatementWord(view), LookupKeyword(statement_words, name)) << name;
  }
}

TEST(Keywords, CompareNoCaseFoldsOnlyLetters) {
  EXPECT_EQ(CompareNoCase("Movlw", "MOVLW"), 0);
  EXPECT_LT(CompareNoCase("Mov", "movlw"), 0);  // a prefix is smaller
  EXPECT_GT(CompareNoCase("movlw", "Mov"), 0);
  // '_' (0x5F) lies between 'A' and 'a': it sorts after every letter once letters fold.
  EXPECT_GT(CompareNoCase("_", "a"), 0);
  EXPECT_EQ(CompareNoCase("x", "_"), 'X' - '_');
  // Codes above 127 compare unsigned.
  EXPECT_GT(CompareNoCase("\xE9", "z"), 0);
}

}  // namespace
}  // namespace vorax::test
