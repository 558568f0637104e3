#include "foundation/collation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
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

namespace reference {

// The order as first written: one pass over both texts for each level. The
// comparison in use settles every level in one pass; it must agree with this on
// any bytes.
template <typename Key>
int CompareLevel(std::string_view a, std::string_view b, Key key) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    const int ka = key(static_cast<unsigned char>(a[i]));
    const int kb = key(static_cast<unsigned char>(b[i]));
    if (ka != kb) return ka < kb ? -1 : 1;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return 0;
}

int Compare(std::string_view a, std::string_view b) {
  const auto w = [](unsigned char c) { return CollationWeightsOf(c); };
  if (int r = CompareLevel(a, b, [&](unsigned char c) { return int(w(c).primary); })) return r;
  if (int r = CompareLevel(a, b, [&](unsigned char c) { return int(w(c).secondary); })) return r;
  if (int r = CompareLevel(a, b, [&](unsigned char c) { return int(w(c).tertiary); })) return r;
  return CompareLevel(a, b, [](unsigned char c) { return int(c); });
}

}  // namespace reference

TEST(Collation, AgreesWithTheLevelByLevelOrderOnRandomTexts) {
  // Texts from a small alphabet, so that many pairs share long starts and differ
  // only in accent, case or length; plus any byte at all.
  static const char kAlphabet[] = "aAbB9 -_eE\xE9\xC9\xEA\xFE\xDE\xDF\x8A\x9A";
  std::mt19937 random(20241214);
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  auto text = [&] {
    std::string t;
    for (int n = pick(7); n > 0; --n)
      t += pick(8) ? kAlphabet[pick(sizeof kAlphabet - 1)] : static_cast<char>(pick(256));
    return t;
  };
  for (int round = 0; round < 200000; ++round) {
    const std::string a = text();
    // Half of the pairs are a text and a variant of it, the rest two free texts.
    std::string b = a;
    if (pick(2) && !b.empty()) {
      b[pick(static_cast<int>(b.size()))] = kAlphabet[pick(sizeof kAlphabet - 1)];
      if (pick(4) == 0) b += kAlphabet[pick(sizeof kAlphabet - 1)];
    } else {
      b = text();
    }
    ASSERT_EQ(CollateCompare(a, b), reference::Compare(a, b)) << '"' << a << "\" / \"" << b << '"';
  }
}
