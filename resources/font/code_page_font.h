#pragma once
// The glyph set of the program's stroked font: the codes 32 to 254 in the layout of
// the PC code page 437 (the printable ASCII characters, then the accented letters,
// currency and Greek letters, line-drawing and block characters, maths signs),
// built from the Hershey Roman Simplex face and its companion Greek and maths sets.
#include <vector>

#include "glyph_outline.h"
#include "jhf_reader.h"

// Font metrics in font units, y up.
inline constexpr int kFirstCode = 32;
inline constexpr int kLastCode = 254;
inline constexpr int kGlyphCount = kLastCode - kFirstCode + 1;
inline constexpr int kCapitalHeight = 28;
inline constexpr int kBaseline = 0;
inline constexpr int kDescender = -7;

// A finished glyph in font units: advance width and stroke paths (x from the
// glyph's origin, y up from the baseline). Points are rounded when encoded.
struct FontGlyph {
  int width = 0;
  std::vector<Path> paths;
};

// The Hershey faces the glyphs are made from, each in ASCII order from code 32.
struct HersheyFaces {
  std::vector<HersheyGlyph> roman;  // Roman Simplex
  std::vector<HersheyGlyph> greek;  // Greek Simplex
  std::vector<HersheyGlyph> maths;  // the lower-case maths set
};

// Converts a glyph from Hershey units: capitals 21 units high become 28 font units,
// and the 7-unit descent becomes the font's 7-unit descender.
FontGlyph FromHershey(const Outline& glyph);

// The glyphs for codes kFirstCode..kLastCode in order. Throws std::runtime_error
// when a face lacks a glyph it needs.
std::vector<FontGlyph> BuildCodePageGlyphs(const HersheyFaces& faces);
