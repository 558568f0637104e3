#include "foundation/collation.h"

#include <array>
#include <cstdint>

namespace {

using Weights = CollationWeights;

// Letter primaries leave room below them for every non-letter.
constexpr uint16_t kDigitBase = 400;
constexpr uint16_t kLetterBase = 500;

constexpr uint16_t LetterPrimary(char base) { return kLetterBase + static_cast<uint16_t>(base - 'a') * 4; }

// Accented letters of Windows-1252: base letter, accent rank, case.
struct Accented {
  unsigned char code;
  char base;
  uint8_t accent;
  uint8_t upper;
};
constexpr Accented kAccented[] = {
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

struct Table {
  std::array<Weights, 256> w{};
  constexpr Table() {
    // Non-letters keep their code order, all before digits and letters.
    for (int c = 0; c < 256; ++c) w[c] = {static_cast<uint16_t>(c), 0, 0};
    for (int c = '0'; c <= '9'; ++c) w[c] = {static_cast<uint16_t>(kDigitBase + c - '0'), 0, 0};
    for (int c = 'a'; c <= 'z'; ++c) {
      w[c] = {LetterPrimary(static_cast<char>(c)), 0, 0};
      w[c - 32] = {LetterPrimary(static_cast<char>(c)), 0, 1};
    }
    for (const auto& a : kAccented) w[a.code] = {LetterPrimary(a.base), a.accent, a.upper};
    // Thorn sorts after z.
    w[0xDE] = {static_cast<uint16_t>(LetterPrimary('z') + 2), 0, 1};
    w[0xFE] = {static_cast<uint16_t>(LetterPrimary('z') + 2), 0, 0};
  }
};

// Made by the compiler: no start-up work and no check on each comparison.
constexpr Table kCollation{};

// The levels of the texts from `first`, the first position where they differ,
// whose bases agree there. Kept out of line so that the common case, settled by
// the bases at the first differing byte, stays a short call.
[[gnu::noinline]] int CompareFrom(std::string_view a, std::string_view b, std::size_t first) {
  const auto& w = kCollation.w;
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  int accent = 0;
  int upper = 0;
  for (std::size_t i = first; i < n; ++i) {
    const Weights& x = w[static_cast<unsigned char>(a[i])];
    const Weights& y = w[static_cast<unsigned char>(b[i])];
    if (x.primary != y.primary) return x.primary < y.primary ? -1 : 1;
    if (accent == 0 && x.secondary != y.secondary) accent = x.secondary < y.secondary ? -1 : 1;
    if (upper == 0 && x.tertiary != y.tertiary) upper = x.tertiary < y.tertiary ? -1 : 1;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  if (accent != 0) return accent;
  if (upper != 0) return upper;
  return static_cast<unsigned char>(a[first]) < static_cast<unsigned char>(b[first]) ? -1 : 1;
}

}  // namespace

// The order compares base characters over the whole texts first (a shorter text
// whose bases agree with the start of the other sorts first), then accents, then
// case, then the bytes themselves. Every level after the first decides only
// between texts of the same length whose earlier levels agree, so each is decided
// by the first position where it differs; and no level can differ before the first
// differing byte. So one pass from that byte settles every level, and most keys
// are settled by the bases at that byte alone.
int CollateCompare(std::string_view a, std::string_view b) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  std::size_t first = 0;
  while (first < n && a[first] == b[first]) ++first;
  if (first == n) return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
  const unsigned x = kCollation.w[static_cast<unsigned char>(a[first])].primary;
  const unsigned y = kCollation.w[static_cast<unsigned char>(b[first])].primary;
  if (x != y) return x < y ? -1 : 1;
  return CompareFrom(a, b, first);
}

CollationWeights CollationWeightsOf(unsigned char c) { return kCollation.w[c]; }
