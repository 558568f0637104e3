#include "model/embedded_font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "model/borland_font.h"

namespace {

// The font as the program makes it, loaded once for all tests.
const BorlandFont& Font() {
  static const VrBorlandFont font;
  return font;
}

std::vector<StrokePair> Decoded(const BorlandGlyph& glyph) {
  std::vector<StrokePair> pairs;
  for (std::size_t i = 0; i + 1 < glyph.Strokes.size(); i += 2) {
    pairs.push_back(DecodeStrokePair(glyph.Strokes[i], glyph.Strokes[i + 1]));
  }
  return pairs;
}

const BorlandGlyph& GlyphOf(unsigned char code) {
  const BorlandGlyph* glyph = Font().Glyph(code);
  if (glyph == nullptr) ADD_FAILURE() << "no glyph for code " << int(code);
  static const BorlandGlyph none;
  return glyph ? *glyph : none;
}

int DrawCount(const BorlandGlyph& glyph) {
  const std::vector<StrokePair> pairs = Decoded(glyph);
  return static_cast<int>(std::count_if(pairs.begin(), pairs.end(), [](const StrokePair& p) {
    return p.Operation == StrokeOperation::Draw;
  }));
}

TEST(EmbeddedFontTest, LoadsWithTheMetricsOfTheBuiltInFace) {
  const BorlandFont& font = Font();
  ASSERT_FALSE(font.Empty());
  EXPECT_EQ(font.CharacterCount(), 223);
  EXPECT_EQ(font.FirstCharacter(), 32);
  EXPECT_EQ(font.CapitalHeight(), 28);
  EXPECT_EQ(font.Baseline(), 0);
  EXPECT_EQ(font.Descender(), -7);
  EXPECT_DOUBLE_EQ(font.InverseCapitalHeight(), 1.0 / 28);
  EXPECT_NE(font.Glyph(254), nullptr);
  EXPECT_EQ(font.Glyph(255), nullptr);
}

TEST(EmbeddedFontTest, FileHeaderTablesAndStrokesAgree) {
  const std::span<const std::uint8_t> bytes(EmbeddedStrokeFontData(), EmbeddedStrokeFontSize());
  ASSERT_GT(bytes.size(), 144u);
  EXPECT_EQ(bytes[0], 'P');
  EXPECT_EQ(bytes[1], 'K');
  EXPECT_NE(std::find(bytes.begin(), bytes.begin() + 128, 0x1A), bytes.begin() + 128)
      << "the description must end with ^Z inside the file header";
  EXPECT_EQ(bytes[128], '+');

  // Every stroke offset is where that glyph's strokes begin, so a reader that seeks
  // by offset reads the same glyphs; the strokes fill the file exactly.
  std::size_t strokeBytes = 0;
  const std::vector<BorlandGlyph>& glyphs = Font().Glyphs();
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    EXPECT_EQ(static_cast<std::size_t>(glyphs[i].StrokeOffset), strokeBytes) << "glyph " << i;
    strokeBytes += glyphs[i].Strokes.size();
  }
  EXPECT_EQ(144 + 3 * glyphs.size() + strokeBytes, bytes.size());
}

TEST(EmbeddedFontTest, EveryGlyphIsWellFormedAndStaysInItsCell) {
  for (int code = 32; code <= 254; ++code) {
    SCOPED_TRACE(code);
    const BorlandGlyph& glyph = GlyphOf(static_cast<unsigned char>(code));
    ASSERT_GE(glyph.Strokes.size(), 2u);
    ASSERT_EQ(glyph.Strokes.size() % 2, 0u);
    const std::vector<StrokePair> pairs = Decoded(glyph);
    EXPECT_EQ(pairs.back().Operation, StrokeOperation::End);
    // The pen of a glyph starts at the origin, so the first stroke must be a move.
    if (pairs.size() > 1) {
      EXPECT_EQ(pairs.front().Operation, StrokeOperation::Move);
    }
    for (std::size_t i = 0; i + 1 < pairs.size(); ++i) {
      const StrokePair& p = pairs[i];
      EXPECT_NE(p.Operation, StrokeOperation::End) << "end pair before the last pair";
      EXPECT_NE(p.Operation, StrokeOperation::Skip);
      EXPECT_GE(p.X, 0);
      EXPECT_LE(p.X, glyph.Width);
      EXPECT_GE(p.Y, -7);
      EXPECT_LE(p.Y, 40);
    }
    EXPECT_GT(glyph.Width, 0);
    if (code == ' ') {
      EXPECT_EQ(DrawCount(glyph), 0);
    } else {
      EXPECT_GT(DrawCount(glyph), 0) << "a printable character draws something";
    }
  }
}

TEST(EmbeddedFontTest, WidthsArePlausible) {
  struct Case {
    unsigned char narrow;
    unsigned char wide;
  };
  const Case cases[] = {{'i', 'M'}, {'l', 'W'}, {'.', 'm'}, {' ', 'A'}, {'1', 'w'}, {'I', 'O'}};
  for (const Case& c : cases) {
    EXPECT_LT(GlyphOf(c.narrow).Width, GlyphOf(c.wide).Width) << c.narrow << " vs " << c.wide;
  }
  // Capitals are about as wide as they are high.
  EXPECT_GE(GlyphOf('H').Width, 20);
  EXPECT_LE(GlyphOf('H').Width, 36);
  // Figures share one width, so that columns of numbers line up.
  for (unsigned char digit = '1'; digit <= '9'; ++digit) {
    EXPECT_EQ(GlyphOf(digit).Width, GlyphOf('0').Width) << digit;
  }
  // Line-drawing, shade and block characters tile side by side.
  for (int code = 176; code <= 223; ++code) {
    EXPECT_EQ(GlyphOf(static_cast<unsigned char>(code)).Width, GlyphOf(196).Width) << code;
  }
}

// Accented letters, reached through the ANSI-to-font map as text drawing reaches
// them, are their base letter plus a mark above it (or a cedilla below).
TEST(EmbeddedFontTest, AccentedLettersAreTheirBaseLetterWithAMark) {
  struct Case {
    unsigned char ansi;
    unsigned char base;
    bool markBelow;
  };
  const Case cases[] = {
      {0xE9, 'e', false},  // é
      {0xC4, 'A', false},  // Ä
      {0xF1, 'n', false},  // ñ
      {0xD6, 'O', false},  // Ö
      {0xE5, 'a', false},  // å
      {0xFC, 'u', false},  // ü
      {0xE7, 'c', true},   // ç
      {0xC7, 'C', true},   // Ç
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ansi));
    const BorlandGlyph& base = GlyphOf(c.base);
    const BorlandGlyph& accented = GlyphOf(FontCodeOfAnsi(c.ansi));
    EXPECT_NE(FontCodeOfAnsi(c.ansi), c.ansi);
    EXPECT_EQ(accented.Width, base.Width);

    const std::vector<StrokePair> basePairs = Decoded(base);
    const std::vector<StrokePair> pairs = Decoded(accented);
    ASSERT_GT(pairs.size(), basePairs.size());
    int baseTop = -100;
    for (std::size_t i = 0; i + 1 < basePairs.size(); ++i) {
      EXPECT_EQ(pairs[i].Operation, basePairs[i].Operation);
      EXPECT_EQ(pairs[i].X, basePairs[i].X);
      EXPECT_EQ(pairs[i].Y, basePairs[i].Y);
      baseTop = std::max(baseTop, basePairs[i].Y);
    }
    for (std::size_t i = basePairs.size() - 1; i + 1 < pairs.size(); ++i) {
      if (c.markBelow) {
        EXPECT_LE(pairs[i].Y, 0) << "cedilla hangs from the baseline";
      } else {
        EXPECT_GT(pairs[i].Y, baseTop) << "mark sits above the letter";
      }
    }
  }
}

}  // namespace
