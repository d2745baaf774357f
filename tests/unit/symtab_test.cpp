// The symbol table and its per-pass rules.

#include <gtest/gtest.h>

#include <sstream>

#include "assembly_fixture.h"
#include "driver/assembly.h"
#include "driver/cmdline.h"
#include "symbols/symtab.h"

namespace vorax::test {
namespace {

class SymtabTest : public AssemblyTest {
 protected:
  SymbolTable& t() { return a.symbols; }
  std::vector<std::string> Listed() {
    std::vector<std::string> names;
    t().ForEachSymbol([&](SymbolRecord& r) { names.push_back(r.name); });
    return names;
  }
};

TEST(HashSymbol, CaseBlindBuckets) {
  EXPECT_EQ(HashSymbol("W"), 36u);
  EXPECT_EQ(HashSymbol("w"), 36u);
  EXPECT_EQ(HashSymbol("F"), 86u);
  EXPECT_EQ(HashSymbol("f"), 86u);
  EXPECT_EQ(HashSymbol("__PROCESSOR__"), 19u);
  EXPECT_EQ(HashSymbol("Loop"), HashSymbol("LOOP"));
}

TEST_F(SymtabTest, CaseFoldingWithSlashI) {
  Pass(0);
  t().DefineLabel("Loop", 5);
  EXPECT_EQ(t().FindSymbol("LOOP", false), nullptr);
  t().DefineLabel("LOOP", 6);
  EXPECT_EQ(t().SymbolCount(), 2);

  a.state.case_insensitive = true;
  t().InitSymbolTable();
  t().DefineLabel("Loop", 5);
  t().DefineLabel("LOOP", 6);
  ASSERT_EQ(t().SymbolCount(), 1);
  EXPECT_EQ(t().FindSymbol("lOOp", true)->name, "Loop");
  EXPECT_EQ(t().FindSymbol("LOOP", true)->value, 5);
}

TEST_F(SymtabTest, CaseBlindLookupFindsNewestVariant) {
  Pass(0);
  t().InsertSymbol("abc", tok::IDENT, 1);
  t().InsertSymbol("ABC", tok::IDENT, 2);
  EXPECT_EQ(t().FindSymbol("Abc", true)->value, 2);
  EXPECT_EQ(t().InsertSymbol("abc", tok::IDENT, 3), kAlreadyDefined);
}

TEST_F(SymtabTest, DuplicateLabelOnlyInPassTwoAndNotForAssigned) {
  Pass(0);
  a.listing.source_line_count = 0;
  t().DefineLabel("L", 1);
  a.listing.source_line_count = 1;
  t().DefineLabel("L", 2);
  t().DefineLabel("M", 3);
  t().AssignSymbol("M", 9, false);
  EXPECT_EQ(a.diag.count(kFatal), 0);
  EXPECT_EQ(t().FindSymbol("L", false)->value, 1);
  EXPECT_EQ(t().FindSymbol("L", false)->def_line, 1);

  Pass(1);
  t().DefineLabel("L", 1);
  EXPECT_EQ(a.diag.count(kFatal), 0);
  t().DefineLabel("L", 2);
  EXPECT_EQ(a.diag.count(kFatal), 1);
  EXPECT_EQ(t().FindSymbol("L", false)->value, 1);
  t().DefineLabel("M", 3);
  t().DefineLabel("M", 3);
  EXPECT_EQ(a.diag.count(kFatal), 1);
}

TEST_F(SymtabTest, EquTwiceReportsInPassTwoSetIsSilent) {
  Pass(0);
  t().DefineLabel("X", 0);
  t().AssignSymbol("X", 1, true);
  t().DefineLabel("X", 0);
  t().AssignSymbol("X", 2, true);
  t().DefineLabel("Y", 0);
  t().AssignSymbol("Y", 1, false);
  t().AssignSymbol("Y", 2, false);
  EXPECT_EQ(t().FindSymbol("X", false)->value, 2);

  Pass(1);
  EXPECT_NE(t().AssignSymbol("X", 1, true), nullptr);
  EXPECT_EQ(t().AssignSymbol("X", 2, true), nullptr);
  EXPECT_EQ(a.diag.count(kFatal), 1);
  EXPECT_EQ(t().FindSymbol("X", false)->value, 1);
  t().AssignSymbol("Y", 1, false);
  EXPECT_EQ(t().FindSymbol("Y", false)->value, 1);
  t().AssignSymbol("Y", 2, false);
  EXPECT_EQ(t().FindSymbol("Y", false)->value, 2);
  EXPECT_EQ(a.diag.count(kFatal), 1);
  EXPECT_EQ(t().AssignSymbol("Nowhere", 1, false), nullptr);
}

TEST_F(SymtabTest, CommandLineSymbolKeepsFirstValueAndPredefinedAreNotListed) {
  Pass(0);
  DefineCommandLineSymbol(a, "X=5");
  DefineCommandLineSymbol(a, "X=7");
  DefineCommandLineSymbol(a, "LIMIT=20");
  a.state.default_radix = tok::RADIX_DEC;
  DefineCommandLineSymbol(a, "DEC=20");
  DefineCommandLineSymbol(a, "W=5");
  DefinePredefinedSymbols(a);
  EXPECT_EQ(t().FindSymbol("X", false)->value, 5);
  EXPECT_EQ(t().FindSymbol("X", false)->type, tok::IDENT);
  EXPECT_EQ(t().FindSymbol("LIMIT", false)->value, 0x20);
  EXPECT_EQ(t().FindSymbol("DEC", false)->value, 20);
  SymbolRecord* w = t().FindSymbol("W", false);
  EXPECT_EQ(w->value, 5);
  EXPECT_EQ(w->flags, SYM_ASSIGNED);
  EXPECT_EQ(t().FindSymbol("__PROCESSOR__", false)->value, 10);
  t().SortSymbols();
  EXPECT_EQ(Listed(), (std::vector<std::string>{"DEC", "LIMIT", "W", "X"}));
}

TEST_F(SymtabTest, PredefinedWithSlashIMakeOnlyUpperCase) {
  a.state.case_insensitive = true;
  Pass(0);
  DefinePredefinedSymbols(a);
  EXPECT_EQ(t().SymbolCount(), 3);
  EXPECT_EQ(t().FindSymbol("w", true)->name, "W");
}

TEST_F(SymtabTest, SortOrderIsByUnsignedBytes) {
  Pass(0);
  for (const char* n : {"abc", "_x", "LOOP", "\xE9t\xE9", "Zed"}) t().DefineLabel(n, 0);
  t().SortSymbols();
  EXPECT_EQ(Listed(), (std::vector<std::string>{"LOOP", "Zed", "_x", "abc", "\xE9t\xE9"}));
}

// Names that agree in their first eight bytes, and a name that is a prefix of others.
TEST_F(SymtabTest, SortOrderOfLongNamesWithACommonStart) {
  Pass(0);
  for (const char* n : {"LONGNAME\xE9", "LONGNAMEA", "LONGNAME1", "LONGNAME", "LONGNAM", "LONGNAMEA2"}) {
    t().DefineLabel(n, 0);
  }
  t().SortSymbols();
  EXPECT_EQ(Listed(), (std::vector<std::string>{"LONGNAM", "LONGNAME", "LONGNAME1", "LONGNAMEA", "LONGNAMEA2",
                                                "LONGNAME\xE9"}));
}

// The second pass takes the first pass's answers for the names the scanner reads only
// where they are records of exactly the name read; wherever the passes read other names
// or in another order, or a name was not defined yet, the answer is the search's.
TEST_F(SymtabTest, ScannedNamesGetTheSearchsAnswerWhateverThePassesRead) {
  Pass(0);
  auto scan = [&](const char* name) { return t().FindScannedSymbol(name, false); };
  EXPECT_EQ(scan("A"), nullptr);
  t().DefineLabel("A", 1);  // created right after the reading: kept as its answer
  EXPECT_EQ(scan("FWD"), nullptr);
  EXPECT_EQ(scan("A"), t().FindSymbol("A", false));
  t().DefineLabel("FWD", 2);
  EXPECT_EQ(scan("B"), nullptr);
  t().DefineLabel("B", 3);

  Pass(1);
  // The first pass's order for a while, then names read where it read others, then
  // one name more than it read.
  for (const char* name : {"A", "FWD", "A", "FWD", "B", "A", "A", "NONE", "B"}) {
    EXPECT_EQ(scan(name), t().FindSymbol(name, false)) << name;
  }
  // Case-blind look-ups never take a kept answer: the first reading kept "A", but a
  // case-blind search finds the newest case variant, "a".
  Pass(0);
  t().DefineLabel("a", 4);
  Pass(1);
  t().BeginPass();
  SymbolRecord* found = t().FindScannedSymbol("A", true);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->name, "a");
}

TEST_F(SymtabTest, UnsortedWalkIsBucketThenNewestFirst) {
  Pass(0);
  t().DefineLabel("A", 0);   // bucket of 1
  t().DefineLabel("Q", 0);   // Q & 0x0F == 1: same bucket, newer
  t().DefineLabel("B", 0);
  std::vector<std::string> names = Listed();
  ASSERT_EQ(names.size(), 3u);
  auto q = std::find(names.begin(), names.end(), "Q");
  auto a_ = std::find(names.begin(), names.end(), "A");
  EXPECT_LT(q, a_);
}

TEST_F(SymtabTest, ReferencesAppendInOrder) {
  Pass(0);
  SymbolRecord* r = t().DefineLabel("L", 0);
  for (uint16_t i = 0; i < 1000; ++i) t().AddSymbolReference(r, i, static_cast<uint16_t>(i * 2));
  t().AddSymbolReference(nullptr, 1, 1);
  ASSERT_EQ(r->references.size(), 1000u);
  EXPECT_EQ(r->references[999].line, 999);
  EXPECT_EQ(r->references[999].address, 1998);
}

}  // namespace
}  // namespace vorax::test
