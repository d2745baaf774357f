// Argument lists: order of appending and prepending, reading each item once, the
// fields each kind carries, and numbers kept as their low 16 bits.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "macro/arglist.h"

namespace vorax {
namespace {

std::vector<std::string> Texts(ArgList& list) {
  std::vector<std::string> texts;
  for (ArgValue v = list.NextArg(); v.kind != 0; v = list.NextArg()) texts.push_back(v.text);
  return texts;
}

TEST(ArgList, AppendKeepsOrderPrependReverses) {
  ArgList appended, prepended, mixed;
  for (const char* t : {"a", "b", "c"}) {
    appended.AddText(false, t);
    prepended.AddText(true, t);
  }
  EXPECT_EQ(Texts(appended), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(Texts(prepended), (std::vector<std::string>{"c", "b", "a"}));

  // Appending to an empty list makes the first node; prepending goes before it.
  mixed.AddText(false, "x");
  mixed.AddText(true, "y");
  mixed.AddText(false, "z");
  EXPECT_EQ(Texts(mixed), (std::vector<std::string>{"y", "x", "z"}));
}

TEST(ArgList, EachNodeIsReadOnceAndFreeEmpties) {
  ArgList list;
  EXPECT_EQ(list.NextArg().kind, 0);
  list.AddText(false, "a");
  list.AddText(false, "b");
  EXPECT_EQ(list.NextArg().text, "a");
  // A node added after reading began is still read, in list order.
  list.AddText(true, "front");
  EXPECT_EQ(list.NextArg().text, "front");
  EXPECT_EQ(list.NextArg().text, "b");
  EXPECT_EQ(list.NextArg().kind, 0);
  EXPECT_EQ(list.NextArg().kind, 0);

  list.FreeArgList();
  EXPECT_TRUE(list.empty());
  list.AddText(false, "again");
  EXPECT_EQ(Texts(list), std::vector<std::string>{"again"});
}

TEST(ArgList, KindsCarryTheirFieldsAndNumbersKeepLow16Bits) {
  ArgList list;
  list.AddNumber(false, 70000);
  list.AddNumber(false, -1);
  list.AddNamedNumber(false, "N", 0x12345);
  list.AddNamedText(false, "F");
  list.AddText(false, "text");

  ArgValue v = list.NextArg();
  EXPECT_EQ(v.kind, ARG_NUMBER);
  EXPECT_EQ(v.value, 4464);
  EXPECT_EQ(list.NextArg().value, 65535);
  v = list.NextArg();
  EXPECT_EQ(v.kind, ARG_NAMED_NUMBER);
  EXPECT_EQ(v.text, "N");
  EXPECT_EQ(v.value, 0x2345);
  v = list.NextArg();
  EXPECT_EQ(v.kind, ARG_NAMED_TEXT);
  EXPECT_EQ(v.text, "F");
  v = list.NextArg();
  EXPECT_EQ(v.kind, ARG_TEXT);
  EXPECT_EQ(v.text, "text");
  EXPECT_EQ(v.value, -1);  // no number stored
}

// A long list is freed node by node, without deep recursion in the destructors.
TEST(ArgList, LongListFrees) {
  ArgList list;
  for (int i = 0; i < 200000; ++i) list.AddNumber(true, i);
  list.FreeArgList();
  EXPECT_TRUE(list.empty());
}

}  // namespace
}  // namespace vorax
