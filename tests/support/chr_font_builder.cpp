/*
 * Writes stroked .CHR font bytes for tests in this order: a padded text header, a small font
 * header, then one stroke offset and one width per glyph, and finally the joined stroke bytes.
 * StrokeMove, StrokeDraw and StrokeEnd give the two-byte pairs that glyph data is built from.
 */
#include "tests/support/chr_font_builder.h"

#include <string_view>

namespace testsupport {

namespace {

// Keeps the low 7 bits, so negative coordinates wrap to two's complement form: -1 becomes 0x7F.
std::uint8_t Seven(int value) { return static_cast<std::uint8_t>(value & 0x7F); }

void PutLittle16(std::vector<std::uint8_t>& out, int value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

}  // namespace

// A move sets the top bit on the x byte only. A draw sets it on both bytes, and the end pair sets
// it on neither.
std::vector<std::uint8_t> StrokeMove(int x, int y) {
  return {static_cast<std::uint8_t>(0x80 | Seven(x)), Seven(y)};
}

std::vector<std::uint8_t> StrokeDraw(int x, int y) {
  return {static_cast<std::uint8_t>(0x80 | Seven(x)), static_cast<std::uint8_t>(0x80 | Seven(y))};
}

std::vector<std::uint8_t> StrokeEnd() { return {0, 0}; }

ChrGlyph SimpleGlyph(int width) {
  ChrGlyph glyph;
  glyph.width = width;
  glyph.strokes = StrokeMove(0, 0);
  const auto line = StrokeDraw(width, 10);
  glyph.strokes.insert(glyph.strokes.end(), line.begin(), line.end());
  return glyph;
}

std::vector<std::uint8_t> ChrFont::Bytes() const {
  std::vector<std::uint8_t> out;
  // File header: a description ended by 0x1A, padded to 128 bytes.
  constexpr std::string_view kDescription = "Test stroked font";
  out.insert(out.end(), kDescription.begin(), kDescription.end());
  out.push_back(0x1A);
  out.resize(128, 0);

  std::vector<std::uint8_t> strokes;
  std::vector<int> offsets;
  for (const ChrGlyph& glyph : glyphs) {
    if (glyph.noStrokes) {
      offsets.push_back(0);
      continue;
    }
    offsets.push_back(static_cast<int>(strokes.size()));
    strokes.insert(strokes.end(), glyph.strokes.begin(), glyph.strokes.end());
    const auto end = StrokeEnd();
    strokes.insert(strokes.end(), end.begin(), end.end());
  }

  const int count = useCountOverride ? countOverride : static_cast<int>(glyphs.size());
  out.push_back('+');
  PutLittle16(out, count);
  out.push_back(0);
  out.push_back(static_cast<std::uint8_t>(firstCharacter & 0xFF));
  // 16 + 3n is the distance from '+' to the stroke data: 16 bytes of this header, then two offset
  // bytes and one width byte per glyph. It counts the real glyphs even when the count is
  // overridden.
  PutLittle16(out, 16 + 3 * static_cast<int>(glyphs.size()));
  out.push_back(0);
  out.push_back(static_cast<std::uint8_t>(capitalHeight & 0xFF));
  out.push_back(static_cast<std::uint8_t>(baseline & 0xFF));
  out.push_back(static_cast<std::uint8_t>(descender & 0xFF));
  for (char c : std::string_view("TEST")) out.push_back(static_cast<std::uint8_t>(c));
  out.push_back(0);

  for (int offset : offsets) PutLittle16(out, offset);
  for (const ChrGlyph& glyph : glyphs) out.push_back(static_cast<std::uint8_t>(glyph.width & 0xFF));
  out.insert(out.end(), strokes.begin(), strokes.end());
  return out;
}

}  // namespace testsupport
