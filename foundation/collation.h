#pragma once
// The one collation of model names and YAML keys: a fixed order, the same on every
// machine, modelled on the common Western locales for Windows-1252 text. Letters
// compare without case first, accents after their base letter, and lower case before
// upper case on a tie ('a' < 'B' < 'b'). Two texts collate equal only when they are
// the same bytes.
#include <cstdint>
#include <string_view>

// The levels of one character: its base, its accent and its case (0 lower case or
// caseless, 1 upper case). The order compares whole texts level by level.
struct CollationWeights {
  uint16_t primary = 0;
  uint8_t secondary = 0;
  uint8_t tertiary = 0;
};
CollationWeights CollationWeightsOf(unsigned char c);

// Negative, zero or positive as a sorts before, equal to or after b.
int CollateCompare(std::string_view a, std::string_view b);

// True when the two texts are the same name (the same bytes).
inline bool CollateEqual(std::string_view a, std::string_view b) { return a == b; }

// A strict weak order for ordered containers.
struct CollateLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return CollateCompare(a, b) < 0; }
};
