#pragma once
// Builds the bytes of small stroked font files (.CHR) for tests of the font loader,
// the text metrics and the glyph drawing.
#include <cstdint>
#include <vector>

namespace testsupport {

// Stroke pairs: x and y are font units in -64..63, y up.
std::vector<std::uint8_t> StrokeMove(int x, int y);
std::vector<std::uint8_t> StrokeDraw(int x, int y);
std::vector<std::uint8_t> StrokeEnd();

struct ChrGlyph {
  int width = 0;
  // The glyph's pairs without the end pair, which the builder appends.
  std::vector<std::uint8_t> strokes;
  // Written with stroke offset 0 and no stroke bytes at all.
  bool noStrokes = false;
};

struct ChrFont {
  int firstCharacter = 32;  // -128..255; written as one byte
  int capitalHeight = 28;
  int baseline = 0;
  int descender = -7;
  std::vector<ChrGlyph> glyphs;
  // When set, written as the character count instead of glyphs.size().
  int countOverride = -1;
  bool useCountOverride = false;

  std::vector<std::uint8_t> Bytes() const;
};

// A glyph made of one move and one line; easy to tell apart by `width`.
ChrGlyph SimpleGlyph(int width);

}  // namespace testsupport
