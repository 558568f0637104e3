#include "foundation/collation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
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
struct Weights {
  uint16_t primary = 0;    // base character
  uint8_t secondary = 0;   // accent
  uint8_t tertiary = 0;    // 0 lower case or caseless, 1 upper case
};

// Letter primaries leave room below them for every non-letter.
constexpr uint16_t kDigitBase = 400;
constexpr uint16_t kLetterBase = 500;

uint16_t LetterPrimary(char base) { return kLetterBase + static_cast<uint16_t>(base - 'a') * 4; }

struct Table {
  std::array<Weights, 256> w{};
  Table() {
    // Non-letters keep their code order, all before digits and letters.
    for (int c = 0; c < 256; ++c) w[c] = {static_cast<uint16_t>(c), 0, 0};
    for (int c = '0'; c <= '9'; ++c) w[c] = {static_cast<uint16_t>(kDigitBase + c - '0'), 0, 0};
    for (int c = 'a'; c <= 'z'; ++c) {
      w[c] = {LetterPrimary(static_cast<char>(c)), 0, 0};
      w[c - 32] = {LetterPrimary(static_cast<char>(c)), 0, 1};
    }
    // Accented letters of Windows-1252: base letter, accent rank, case.
    struct Accented {
      unsigned char code;
      char base;
      uint8_t accent;
      uint8_t upper;
    };
    static constexpr Accented kAccented[] = {
        {0x8A, 's', 5, 1}, {0x9A, 's', 5, 0},  // S caron
        {0x8E, 'z', 5, 1}, {0x9E, 'z', 5, 0},  // Z caron
        {0x8C, 'o', 9, 1}, {0x9C, 'o', 9, 0},  // OE ligature
        {0x9F, 'y', 4, 1},                     // Y diaeresis
        {0xC0, 'a', 2, 1}, {0xC1, 'a', 1, 1}, {0xC2, 'a', 3, 1}, {0xC3, 'a', 6, 1},
        {0xC4, 'a', 4, 1}, {0xC5, 'a', 7, 1}, {0xC6, 'a', 9, 1}, {0xC7, 'c', 8, 1},
        {0xC8, 'e', 2, 1}, {0xC9, 'e', 1, 1}, {0xCA, 'e', 3, 1}, {0xCB, 'e', 4, 1},
        {0xCC, 'i', 2, 1}, {0xCD, 'i', 1, 1}, {0xCE, 'i', 3, 1}, {0xCF, 'i', 4, 1},
        {0xD0, 'd', 10, 1}, {0xD1, 'n', 6, 1}, {0xD2, 'o', 2, 1}, {0xD3, 'o', 1, 1},
        {0xD4, 'o', 3, 1}, {0xD5, 'o', 6, 1}, {0xD6, 'o', 4, 1}, {0xD8, 'o', 10, 1},
        {0xD9, 'u', 2, 1}, {0xDA, 'u', 1, 1}, {0xDB, 'u', 3, 1}, {0xDC, 'u', 4, 1},
        {0xDD, 'y', 1, 1}, {0xDF, 's', 11, 0},
        {0xE0, 'a', 2, 0}, {0xE1, 'a', 1, 0}, {0xE2, 'a', 3, 0}, {0xE3, 'a', 6, 0},
        {0xE4, 'a', 4, 0}, {0xE5, 'a', 7, 0}, {0xE6, 'a', 9, 0}, {0xE7, 'c', 8, 0},
        {0xE8, 'e', 2, 0}, {0xE9, 'e', 1, 0}, {0xEA, 'e', 3, 0}, {0xEB, 'e', 4, 0},
        {0xEC, 'i', 2, 0}, {0xED, 'i', 1, 0}, {0xEE, 'i', 3, 0}, {0xEF, 'i', 4, 0},
        {0xF0, 'd', 10, 0}, {0xF1, 'n', 6, 0}, {0xF2, 'o', 2, 0}, {0xF3, 'o', 1, 0},
        {0xF4, 'o', 3, 0}, {0xF5, 'o', 6, 0}, {0xF6, 'o', 4, 0}, {0xF8, 'o', 10, 0},
        {0xF9, 'u', 2, 0}, {0xFA, 'u', 1, 0}, {0xFB, 'u', 3, 0}, {0xFC, 'u', 4, 0},
        {0xFD, 'y', 1, 0}, {0xFF, 'y', 4, 0},
    };
    for (const auto& a : kAccented) w[a.code] = {LetterPrimary(a.base), a.accent, a.upper};
    // Thorn sorts after z.
    w[0xDE] = {static_cast<uint16_t>(LetterPrimary('z') + 2), 0, 1};
    w[0xFE] = {static_cast<uint16_t>(LetterPrimary('z') + 2), 0, 0};
  }
};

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
  static const Table table;
  const auto& w = table.w;
  if (int r = CompareLevel(a, b, [&](unsigned char c) { return int(w[c].primary); })) return r;
  if (int r = CompareLevel(a, b, [&](unsigned char c) { return int(w[c].secondary); })) return r;
  if (int r = CompareLevel(a, b, [&](unsigned char c) { return int(w[c].tertiary); })) return r;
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
