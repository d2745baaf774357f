/*
 * Checks that ListingDate renders SOURCE_DATE_EPOCH as a fixed UTC timestamp, and still yields 24
 * characters when the variable is unparsable or unset.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "listing/list.h"

namespace vorax::test {
namespace {

TEST(ListingDate, SourceDateEpochGivesUtcDate) {
  setenv("SOURCE_DATE_EPOCH", "0", 1);
  EXPECT_EQ(ListingDate(), "Thu Jan  1 00:00:00 1970");
  setenv("SOURCE_DATE_EPOCH", "1765550676", 1);
  EXPECT_EQ(ListingDate(), "Fri Dec 12 14:44:36 2025");
  setenv("SOURCE_DATE_EPOCH", "soon", 1);
  EXPECT_EQ(ListingDate().size(), 24u);
  unsetenv("SOURCE_DATE_EPOCH");
  EXPECT_EQ(ListingDate().size(), 24u);
}

}  // namespace
}  // namespace vorax::test
