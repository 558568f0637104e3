#include "model/borland_font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/support/chr_font_builder.h"
#include "tests/support/test_env.h"

namespace {

using testsupport::ChrFont;
using testsupport::ChrGlyph;
using testsupport::SimpleGlyph;

std::vector<std::uint8_t> Concat(std::initializer_list<std::vector<std::uint8_t>> parts) {
  std::vector<std::uint8_t> out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// Three glyphs from 'A': a plain one, one without strokes, and one with a negative
// width and negative coordinates.
ChrFont SmallFont() {
  ChrFont font;
  font.firstCharacter = 'A';
  font.glyphs.push_back(SimpleGlyph(12));
  ChrGlyph empty;
  empty.width = 9;
  empty.noStrokes = true;
  font.glyphs.push_back(empty);
  ChrGlyph negative;
  negative.width = -5;
  negative.strokes =
      Concat({testsupport::StrokeMove(-3, -7), testsupport::StrokeDraw(63, -64)});
  font.glyphs.push_back(negative);
  return font;
}

void ExpectSmallFont(const BorlandFont& font) {
  EXPECT_EQ(font.CharacterCount(), 3);
  EXPECT_EQ(font.FirstCharacter(), 'A');
  EXPECT_EQ(font.CapitalHeight(), 28);
  EXPECT_EQ(font.Baseline(), 0);
  EXPECT_EQ(font.Descender(), -7);
  EXPECT_DOUBLE_EQ(font.InverseCapitalHeight(), 1.0 / 28);

  const BorlandGlyph* a = font.Glyph('A');
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Width, 12);
  EXPECT_EQ(a->Strokes, Concat({testsupport::StrokeMove(0, 0), testsupport::StrokeDraw(12, 10),
                                testsupport::StrokeEnd()}));

  // A glyph with stroke offset 0 has only its width and the end pair, and reading
  // it takes nothing from the file: the next glyph's strokes stay intact.
  const BorlandGlyph* b = font.Glyph('B');
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->StrokeOffset, 0);
  EXPECT_EQ(b->Width, 9);
  EXPECT_EQ(b->Strokes, testsupport::StrokeEnd());

  const BorlandGlyph* c = font.Glyph('C');
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->Width, -5);
  EXPECT_EQ(c->Strokes, Concat({testsupport::StrokeMove(-3, -7),
                                testsupport::StrokeDraw(63, -64), testsupport::StrokeEnd()}));

  EXPECT_EQ(font.Glyph('@'), nullptr);
  EXPECT_EQ(font.Glyph('D'), nullptr);
}

TEST(BorlandFontTest, LoadsFromBytesAndFromFile) {
  const auto bytes = SmallFont().Bytes();

  BorlandFont fromBytes;
  ASSERT_TRUE(fromBytes.LoadFromBytes(bytes));
  ExpectSmallFont(fromBytes);

  testsupport::ScopedTempDir dir;
  const std::string path = dir.str() + "/small.chr";
  testsupport::WriteFileBytes(path, std::string(bytes.begin(), bytes.end()));
  BorlandFont fromFile(path);
  ExpectSmallFont(fromFile);
}

TEST(BorlandFontTest, ReloadingReplacesTheFont) {
  const auto bytes = SmallFont().Bytes();
  BorlandFont font;
  ASSERT_TRUE(font.LoadFromBytes(bytes));
  ASSERT_TRUE(font.LoadFromBytes(bytes));
  ExpectSmallFont(font);  // the count is not accumulated
}

TEST(BorlandFontTest, DecodesStrokePairs) {
  struct Case {
    std::uint8_t first, second;
    StrokeOperation operation;
    int x, y;
  };
  const Case cases[] = {
      {0x85, 0x8A, StrokeOperation::Draw, 5, 10},
      {0xFF, 0x40, StrokeOperation::Move, -1, -64},
      {0xBF, 0xC0, StrokeOperation::Draw, 63, -64},
      {0x00, 0x00, StrokeOperation::End, 0, 0},
      {0x03, 0x84, StrokeOperation::Skip, 3, 4},
  };
  for (const auto& c : cases) {
    const StrokePair pair = DecodeStrokePair(c.first, c.second);
    EXPECT_EQ(pair.Operation, c.operation) << int(c.first) << " " << int(c.second);
    EXPECT_EQ(pair.X, c.x) << int(c.first);
    EXPECT_EQ(pair.Y, c.y) << int(c.second);
  }
}

TEST(BorlandFontTest, CodesAbove127IndexGlyphsAsUnsigned) {
  // A font whose first character is 0xF0: signed in the file, but 0xF0-0xF2 are
  // its glyphs.
  ChrFont chr;
  chr.firstCharacter = 0xF0;
  for (int width : {4, 5, 6}) chr.glyphs.push_back(SimpleGlyph(width));
  BorlandFont font;
  ASSERT_TRUE(font.LoadFromBytes(chr.Bytes()));
  EXPECT_EQ(font.FirstCharacter(), -16);
  ASSERT_NE(font.Glyph(0xF0), nullptr);
  EXPECT_EQ(font.Glyph(0xF0)->Width, 4);
  ASSERT_NE(font.Glyph(0xF2), nullptr);
  EXPECT_EQ(font.Glyph(0xF2)->Width, 6);
  EXPECT_EQ(font.Glyph(0xF3), nullptr);
  EXPECT_EQ(font.Glyph(0x10), nullptr);
}

TEST(BorlandFontTest, AnsiCharactersMapToTheFontLayout) {
  EXPECT_EQ(FontCodeOfAnsi(128), 51);  // euro sign: drawn as the digit 3
  EXPECT_EQ(FontCodeOfAnsi(255), 152);
  EXPECT_EQ(FontCodeOfAnsi(252), 129);
  EXPECT_EQ(FontCodeOfAnsi(200), 200);  // no entry: keeps its code
  EXPECT_EQ(FontCodeOfAnsi('A'), 'A');
}

TEST(BorlandFontTest, DamagedFontsAreRejectedAndLeaveTheFontEmpty) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  ChrFont noGlyphs = SmallFont();
  noGlyphs.glyphs.clear();
  ChrFont negativeCount = SmallFont();
  negativeCount.useCountOverride = true;
  negativeCount.countOverride = 0x8003;  // high byte signed
  ChrFont flat = SmallFont();
  flat.capitalHeight = 0;
  auto header = SmallFont().Bytes();
  header.resize(140);

  const Case cases[] = {
      {"empty", {}},
      {"file header only", std::vector<std::uint8_t>(128, 0)},
      {"cut inside the font header", header},
      {"no glyphs", noGlyphs.Bytes()},
      {"negative count", negativeCount.Bytes()},
      {"capital height 0", flat.Bytes()},
  };
  const auto good = SmallFont().Bytes();
  for (const auto& c : cases) {
    BorlandFont font;
    ASSERT_TRUE(font.LoadFromBytes(good));
    EXPECT_FALSE(font.LoadFromBytes(c.bytes)) << c.what;
    EXPECT_TRUE(font.Empty()) << c.what;
    EXPECT_EQ(font.CharacterCount(), 0) << c.what;
    EXPECT_EQ(font.Glyph('A'), nullptr) << c.what;
  }
}

TEST(BorlandFontTest, ATruncatedFileKeepsTheGlyphsReadSoFar) {
  // Cut inside the last glyph's strokes: the first two glyphs are whole, the third
  // keeps its width and the pairs before the cut.
  auto cut = SmallFont().Bytes();
  cut.resize(cut.size() - 3);
  BorlandFont font;
  EXPECT_FALSE(font.LoadFromBytes(cut));
  ASSERT_EQ(font.CharacterCount(), 3);
  EXPECT_EQ(font.Glyph('A')->Strokes, Concat({testsupport::StrokeMove(0, 0), testsupport::StrokeDraw(12, 10),
                                              testsupport::StrokeEnd()}));
  EXPECT_EQ(font.Glyph('B')->Strokes, testsupport::StrokeEnd());
  EXPECT_EQ(font.Glyph('C')->Width, -5);
  EXPECT_EQ(font.Glyph('C')->Strokes, testsupport::StrokeMove(-3, -7));

  // A count beyond the file: the records past its end stay zero.
  ChrFont tooMany = SmallFont();
  tooMany.useCountOverride = true;
  tooMany.countOverride = 500;
  EXPECT_FALSE(font.LoadFromBytes(tooMany.Bytes()));
  ASSERT_EQ(font.CharacterCount(), 500);
  EXPECT_EQ(font.Glyphs().back().Width, 0);
  // Its offset was never read, so it counts as 0: a glyph with only the end pair.
  EXPECT_EQ(font.Glyphs().back().Strokes, testsupport::StrokeEnd());
}

TEST(BorlandFontTest, EveryTruncationOfAGoodFileKeepsAPrefixOfIt) {
  const auto bytes = SmallFont().Bytes();
  BorlandFont whole;
  ASSERT_TRUE(whole.LoadFromBytes(bytes));
  constexpr std::size_t kTables = 144;
  const std::size_t widthsAt = kTables + 2 * 3;
  for (std::size_t size = 0; size < bytes.size(); ++size) {
    BorlandFont font;
    EXPECT_FALSE(font.LoadFromBytes(std::span(bytes.data(), size))) << size;
    if (size < kTables) {
      EXPECT_TRUE(font.Empty()) << size;
      continue;
    }
    ASSERT_EQ(font.CharacterCount(), 3) << size;
    for (std::size_t i = 0; i < 3; ++i) {
      const BorlandGlyph& got = font.Glyphs()[i];
      const BorlandGlyph& full = whole.Glyphs()[i];
      EXPECT_EQ(got.Width, widthsAt + i < size ? full.Width : 0) << size << " glyph " << i;
      if (i != 0 && kTables + 2 * i + 1 > size) {
        // Its offset was not reached and counts as 0: only the end pair.
        EXPECT_EQ(got.Strokes, testsupport::StrokeEnd()) << size << " glyph " << i;
        continue;
      }
      // Whole pairs only, each one as the whole file has it.
      ASSERT_EQ(got.Strokes.size() % 2, 0u) << size << " glyph " << i;
      ASSERT_LE(got.Strokes.size(), full.Strokes.size()) << size << " glyph " << i;
      EXPECT_TRUE(std::equal(got.Strokes.begin(), got.Strokes.end(), full.Strokes.begin()))
          << size << " glyph " << i;
    }
  }
}

TEST(BorlandFontTest, MissingFileLeavesTheFontEmpty) {
  testsupport::ScopedTempDir dir;
  BorlandFont font;
  ASSERT_TRUE(font.LoadFromBytes(SmallFont().Bytes()));
  EXPECT_FALSE(font.LoadFromFile(dir.str() + "/missing.chr"));
  EXPECT_TRUE(font.Empty());
  EXPECT_FALSE(font.LoadFromFile(dir.str()));  // a folder is no font file
  EXPECT_TRUE(BorlandFont("").Empty());
}

TEST(BorlandFontTest, TrailingBytesAreIgnored) {
  auto bytes = SmallFont().Bytes();
  bytes.insert(bytes.end(), {0x81, 0x82, 0x83});
  BorlandFont font;
  ASSERT_TRUE(font.LoadFromBytes(bytes));
  ExpectSmallFont(font);
}

}  // namespace
