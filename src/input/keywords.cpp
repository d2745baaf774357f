// The keyword tables are searched by halving, so their order is part of their meaning:
// the checks below keep an edit from silently hiding a word.

#include "input/keywords.h"

namespace vorax {

static_assert(IsSortedNoCase(option_words), "option_words must be in CompareNoCase order");
static_assert(IsSortedNoCase(statement_words), "statement_words must be in CompareNoCase order");

const KeywordEntry* LookupKeyword(const KeywordEntry* table, size_t count, const char* name) {
  if (count == 0) return nullptr;
  int low = 0;
  int high = static_cast<int>(count) - 1;
  while (high >= low) {
    int middle = (low + high) / 2;
    int order = CompareNoCase(name, table[middle].spelling);
    if (order == 0) return &table[middle];
    if (order < 0) {
      high = middle - 1;
    } else {
      low = middle + 1;
    }
  }
  return nullptr;
}

}  // namespace vorax
