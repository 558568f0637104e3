#include "foundation/collation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

TEST(Collation, WesternOrder) {
  // Each text sorts strictly before the next.
  const std::vector<std::string> ordered = {
      "",      " ",     "-x",      "1",      "10",     "9x",   "a",    "A",       "\xE1",
      "\xC1",  "ab",    "Ab",      "b",      "B",      "cote", "c\xF4te", "coti",  "e",
      "\xE9",  "\xC9",  "Points",  "points2", "s",     "z",    "\xFE",
  };
  for (std::size_t i = 0; i + 1 < ordered.size(); ++i) {
    EXPECT_LT(CollateCompare(ordered[i], ordered[i + 1]), 0) << ordered[i] << " / " << ordered[i + 1];
    EXPECT_GT(CollateCompare(ordered[i + 1], ordered[i]), 0) << ordered[i + 1] << " / " << ordered[i];
  }
}

TEST(Collation, EqualOnlyForTheSameBytes) {
  EXPECT_EQ(CollateCompare("Name", "Name"), 0);
  EXPECT_NE(CollateCompare("Name", "name"), 0);
  EXPECT_TRUE(CollateEqual("x", "x"));
  EXPECT_FALSE(CollateEqual("x", "X"));
}

TEST(Collation, SortsKeysLikeTheLocale) {
  std::vector<std::string> keys = {"b", "B", "a", "A", "Objects", "Layers", "Symbols"};
  std::sort(keys.begin(), keys.end(), CollateLess());
  EXPECT_EQ(keys, (std::vector<std::string>{"a", "A", "b", "B", "Layers", "Objects", "Symbols"}));
}
