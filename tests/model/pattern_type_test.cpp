/*
 * Checks that PatternType maps the indexes 0 to 8 to fixed names and back, whether it is built
 * from an index or from a name. Anything else counts as index 0: an index out of range is named
 * USER_FILL, and an unknown name is kept as given. A default pattern is NONE, and copies compare
 * by value.
 */
#include "model/pattern_type.h"

#include <gtest/gtest.h>

namespace {

TEST(PatternTypeTest, IndexesAndNames) {
  const char* names[] = {"NONE",    "SOLID",     "LINE",  "LTSLASH", "SLASH",
                         "BKSLASH", "LTBKSLASH", "HATCH", "PICTURE"};
  for (int i = 0; i < 9; ++i) {
    const PatternType pattern(i);
    EXPECT_EQ(pattern.Name(), names[i]);
    EXPECT_EQ(PatternIndexFromName(pattern), i);
    EXPECT_EQ(PatternIndexFromName(PatternType(AnsiString(names[i]))), i);
  }
}

TEST(PatternTypeTest, UnknownIndexesAndNames) {
  for (int index : {9, -1, 100}) {
    const PatternType pattern(index);
    EXPECT_EQ(pattern.Name(), "USER_FILL") << index;
    EXPECT_EQ(PatternIndexFromName(pattern), 0) << index;
  }
  // A name is kept as it is, unchecked, and counts as index 0.
  const PatternType custom("Tweed 4");
  EXPECT_EQ(custom.Name(), "Tweed 4");
  EXPECT_EQ(PatternIndexFromName(custom), 0);
  // Name matching is case-sensitive, so lowercase "solid" is not SOLID.
  EXPECT_EQ(PatternIndexFromName(PatternType("solid")), 0);
}

TEST(PatternTypeTest, DefaultIsNoneAndCopiesAreIndependent) {
  EXPECT_EQ(PatternType().Name(), "NONE");
  PatternType original(1);
  PatternType copy = original;
  original = PatternType(7);
  EXPECT_EQ(copy.Name(), "SOLID");
  EXPECT_EQ(original.Name(), "HATCH");
  EXPECT_EQ(copy, PatternType("SOLID"));
  EXPECT_FALSE(copy == original);
}

}  // namespace
