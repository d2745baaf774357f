// The LIST options that set run settings, applied directly in a second pass.

#include <gtest/gtest.h>

#include <sstream>

#include "assembly_fixture.h"
#include "driver/assembly.h"
#include "driver/listopts.h"

namespace vorax::test {
namespace {

class ListOptionsTest : public AssemblyTest {
 protected:
  void SetUp() override { Pass(1); }
};

TEST_F(ListOptionsTest, SetTheRunState) {
  // __PROCESSOR__ exists before P is applied, so P updates its value to 41 for tzk41.
  a.symbols.InsertSymbol("__PROCESSOR__", tok::IDENT, 10);
  ApplyListOption(a, "p", tok::TZK41);
  EXPECT_EQ(a.state.processor_model, tok::TZK41);
  EXPECT_EQ(a.state.memory_size, 1024);
  EXPECT_EQ(a.symbols.FindSymbol("__PROCESSOR__", false)->value, 41);
  // These flags mark options as already given, so the LIST forms of P, F and R below leave the
  // state unchanged.
  a.state.options_given = kProcessorGiven | kFormatGiven | kRadixGiven;
  ApplyListOption(a, "P", tok::TZK30);
  ApplyListOption(a, "F", tok::ICE);
  ApplyListOption(a, "R", tok::RADIX_DEC);
  EXPECT_EQ(a.state.processor_model, tok::TZK41);
  EXPECT_EQ(a.state.output_format, tok::INHX8M);
  EXPECT_EQ(a.state.default_radix, tok::RADIX_HEX);
  // Clearing the flags lets each later option take effect. Error level 0 lets every warning be
  // counted.
  a.state.options_given = 0;
  a.state.error_level = 0;
  ApplyListOption(a, "F", tok::VEXA);
  EXPECT_EQ(a.state.output_format, tok::INHX16);
  ApplyListOption(a, "P", 349);
  EXPECT_EQ(a.state.processor_model, tok::TZK10);
  ApplyListOption(a, "R", 5);
  ApplyListOption(a, "S", 5);
  ApplyListOption(a, "S", tok::VEXB);
  EXPECT_EQ(a.state.symbol_file_format, tok::VEXB);
  ApplyListOption(a, "Q", 1);
  ApplyListOption(a, "E", 4);
  EXPECT_EQ(a.state.error_level, 0);
  ApplyListOption(a, "W", 2);
  EXPECT_EQ(a.state.error_level, 2);
  ApplyListOption(a, "X", 0);
  EXPECT_FALSE(a.state.expand_listing);
  ApplyListOption(a, "L", 0);
  EXPECT_TRUE(a.state.listing_off);
  // 42, 69, 58, 73, 16 and 54, one each.
  EXPECT_EQ(a.diag.count(kFatal) + a.diag.count(kWarning), 6);
  // Lookup ignores case, E maps to the same token as W, and an unknown name gives -1.
  EXPECT_EQ(FindListOption("subtitl"), tok::SUBTITL);
  EXPECT_EQ(FindListOption("e"), tok::LISTOPT_W);
  EXPECT_EQ(FindListOption("Z"), -1);
}

}  // namespace
}  // namespace vorax::test
