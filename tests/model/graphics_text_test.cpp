/*
 * Tests text drawn with stroke fonts: how DrawGlyph scales and turns a hand-built glyph, how
 * DrawText lays glyphs along the baseline at an angle, how ANSI codes map to code page 437 glyphs,
 * and whether the drawn advance agrees with FontSizeClass::TextWidth. It also covers the
 * highlighted mode, which draws only a box, and DrawTextObject on text objects. The fixture
 * installs a synthetic font of 223 glyphs together with the metrics through ScopedTextServices,
 * and single tests replace either one inside a nested scope. Glyphs other than 'A' come from the
 * test font builder and draw a single line as wide as TestGlyphWidth reports for that code.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "model/borland_font.h"
#include "model/embedded_font.h"
#include "model/font_type.h"
#include "model/graphics.h"
#include "model/object.h"
#include "tests/support/chr_font_builder.h"
#include "tests/support/recording_graphics.h"

using testsupport::ChrGlyph;
using testsupport::ExpectLine;
using testsupport::RecordedPrimitive;
using testsupport::RecordingGraphics;
using testsupport::MakeTestStrokeFont;
using testsupport::ScopedTextServices;
using testsupport::TestGlyphWidth;

namespace {

constexpr double kPi = std::numbers::pi;

// Adds one stroke's encoded bytes to the end of a glyph's stroke list.
void Append(std::vector<std::uint8_t>& to, const std::vector<std::uint8_t>& pairs) {
  to.insert(to.end(), pairs.begin(), pairs.end());
}

// 'A': three strokes, a skipped pair and a second move; 12 units wide.
ChrGlyph GlyphA() {
  ChrGlyph g;
  g.width = 12;
  Append(g.strokes, testsupport::StrokeMove(0, 0));
  Append(g.strokes, testsupport::StrokeDraw(10, 0));
  g.strokes.push_back(3);  // (0, 1): ignored
  g.strokes.push_back(0x80 | 3);
  Append(g.strokes, testsupport::StrokeDraw(10, 28));
  Append(g.strokes, testsupport::StrokeMove(2, 2));
  Append(g.strokes, testsupport::StrokeDraw(2, -7));
  return g;
}

// Builds a font of the given number of glyphs in which 'A' is replaced by GlyphA.
BorlandFont SyntheticFont(int count) { return MakeTestStrokeFont(count, {{'A', GlyphA()}}); }

class TextTest : public ::testing::Test {
 protected:
  // Members are built in the order they are declared, so font and metrics exist before services
  // takes their addresses, and services is destroyed before either of them.
  TextTest() : font(SyntheticFont(223)), services(&font, &metrics) {}
  BorlandFont font;
  FontSizeClass metrics;
  ScopedTextServices services;
  RecordingGraphics g;
  const FontTypeClass& Font() const { return DefaultFontType(); }
};

TEST_F(TextTest, AGlyphIsScaledByHeightAndWidthAndTurnedAboutItsOrigin) {
  g.TextLineWidth = 2;
  g.LineWidth = 7;
  // Scale for font units: 28 units make one unit of height. For example, an x of 10 units at width
  // 1.4 gives 10 / 28 * 1.4 = 0.5, and a y of 28 units at height 2.8 gives 2.8.
  const double k = 1.0 / 28;
  // Negative height and width count by their size.
  for (const double sign : {1.0, -1.0}) {
    g.Clear();
    const double advance = DrawGlyph(g, 'A', 1, 2, 0, 2.8 * sign, 1.4 * sign, Font(), k);
    // 12 units of advance at width 1.4 give 12 / 28 * 1.4 = 0.6.
    EXPECT_NEAR(advance, 12 * k * 1.4, 1e-12);
    const auto lines = g.Lines();
    ASSERT_EQ(lines.size(), 3u);
    ExpectLine(lines[0], 1, 2, 1.5, 2, "bottom");
    ExpectLine(lines[1], 1.5, 2, 1.5, 4.8, "stem after the skipped pair");
    // Move (2, 2) lands at (1 + 0.1, 2 + 0.2), and the draw to (2, -7) goes down to 2 - 0.7 = 1.3.
    ExpectLine(lines[2], 1.1, 2.2, 1.1, 1.3, "after a move, below the baseline");
    // The pen width comes from TextLineWidth and not from LineWidth.
    EXPECT_EQ(lines[0].Pen.Width, 2);
  }

  g.Clear();
  // Turned a quarter, the glyph's x runs up the y axis and its y runs toward negative x.
  DrawGlyph(g, 'A', 1, 2, kPi / 2, 2.8, 1.4, Font(), k);
  const auto turned = g.Lines();
  ASSERT_EQ(turned.size(), 3u);
  ExpectLine(turned[0], 1, 2, 1, 2.5, "turned bottom");
  ExpectLine(turned[1], 1, 2.5, 1 - 2.8, 2.5, "turned stem");
}

TEST_F(TextTest, GlyphsFollowEachOtherAlongTheBaselineAtTheAngle) {
  const double angle = kPi / 6;
  // Normal mode ignores the renderer's XOR flag and line style: the lines below come out neither
  // XOR nor styled.
  g.XorMode = true;
  g.LineStyle = 3;
  g.DrawText(1, 1, angle, 1, 2, kTextModeNormal, Font(), "AB");
  const auto lines = g.Lines();
  ASSERT_EQ(lines.size(), 4u);
  // The advance of 'A' at width 2 is 12 / 28 * 2, and 'B' begins that far along the baseline in
  // the direction of the angle.
  const double advanceA = 12.0 / 28 * 2;
  const double bx = 1 + advanceA * std::cos(angle);
  const double by = 1 + advanceA * std::sin(angle);
  EXPECT_NEAR(lines[3].Points[0].X, bx, 1e-12);
  EXPECT_NEAR(lines[3].Points[0].Y, by, 1e-12);
  EXPECT_FALSE(lines[0].Pen.Xor);
  EXPECT_EQ(lines[0].Pen.Style, 0);

  g.Clear();
  g.DrawText(1, 1, angle, 1, 2, kTextModeXor, Font(), "AB");
  ASSERT_EQ(g.Lines().size(), 4u);
  EXPECT_TRUE(g.Lines()[0].Pen.Xor);
  // Drawing it again in XOR erases it.
  g.DrawText(1, 1, angle, 1, 2, kTextModeXor, Font(), "AB");
  EXPECT_TRUE(g.XorResidue().empty());
}

// At height and width 28 one font unit is one world unit, so the end X of the single line equals
// the width of whichever glyph was drawn and shows the glyph chosen.
TEST_F(TextTest, AnsiCharactersAreDrawnWithTheirCodePage437Glyphs) {
  const struct {
    unsigned char ansi;
    int glyph;
  } cases[] = {
      {0x80, 51},   // euro sign: the digit 3
      {0xC8, 200},  // È has no entry and keeps its code
      {0xE9, 130},  // é
      {0xFC, 129},  // ü
      {0xFF, 152},  // ÿ
      {'a', 'a'},
  };
  for (const auto& c : cases) {
    g.Clear();
    g.DrawText(0, 0, 0, 28, 28, kTextModeNormal, Font(), std::string(1, static_cast<char>(c.ansi)));
    const auto lines = g.Lines();
    ASSERT_EQ(lines.size(), 1u) << int(c.ansi);
    EXPECT_NEAR(lines[0].Points[1].X, TestGlyphWidth(c.glyph), 1e-12) << int(c.ansi);
  }
}

// Checks the full font, a 96-glyph font and the embedded font. Each character's advance is found
// as the shift it causes in where a following '!' starts, and that shift must equal what TextWidth
// measures.
TEST_F(TextTest, DrawnAdvanceMatchesTheMeasuredWidthOfEveryCharacter) {
  BorlandFont small = SyntheticFont(96);  // codes 32-127 only
  VrBorlandFont embedded;
  for (BorlandFont* f : {&font, &small, static_cast<BorlandFont*>(&embedded)}) {
    ScopedTextServices withFont(f, &metrics);
    // Where the strokes of '!' begin when it stands alone ...
    g.Clear();
    g.DrawText(0, 0, 0, 1, 1, kTextModeNormal, Font(), "!");
    const std::size_t bangLines = g.Lines().size();
    ASSERT_GT(bangLines, 0u);
    const double alone = g.Lines().front().Points[0].X;
    for (int c = 1; c < 256; ++c) {
      // ... and after the character: the difference is the character's advance.
      g.Clear();
      g.DrawText(0, 0, 0, 1, 1, kTextModeNormal, Font(), {static_cast<char>(c), '!'});
      const auto lines = g.Lines();
      ASSERT_GE(lines.size(), bangLines) << c;
      const double start = lines[lines.size() - bangLines].Points[0].X;
      const double measured = metrics.TextWidth(std::string(1, static_cast<char>(c)), 1, Font());
      EXPECT_NEAR(start - alone, measured, 1e-12) << "character " << c;
    }
  }
  // Characters outside the font draw nothing and take no room.
  ScopedTextServices withSmall(&small, &metrics);
  g.Clear();
  // 0x1F lies below the small font's range and 0xC8 keeps its code 200, which lies above it, so
  // both are skipped and '!' starts at x 0.
  g.DrawText(0, 0, 0, 1, 1, kTextModeNormal, Font(), "\x1F\xC8!");
  ASSERT_EQ(g.Lines().size(), 1u);
  EXPECT_EQ(g.Lines()[0].Points[0].X, 0);
}

TEST_F(TextTest, ALongTextIsDrawnWhole) {
  const std::string text(300, 'A');
  g.DrawText(0, 0, 0, 1, 1, kTextModeNormal, Font(), text);
  const auto lines = g.Lines();
  // 300 glyphs of 3 lines each; the last line starts 299 advances along, plus the move to x 2
  // units inside the last 'A'.
  ASSERT_EQ(lines.size(), 900u);
  EXPECT_NEAR(lines.back().Points[0].X, 299 * 12.0 / 28 + 2.0 / 28, 1e-9);
}

TEST_F(TextTest, FormatCharactersAreDrawnAsTheyStand) {
  g.DrawText(0, 0, 0, 1, 1, kTextModeNormal, Font(), "%s%d%%");
  // Six characters of one line each: '%' is drawn as a character and never taken as a format.
  EXPECT_EQ(g.Lines().size(), 6u);
}

// Neither an empty text in either mode nor a missing stroke font draws anything.
TEST_F(TextTest, NothingIsDrawnForAnEmptyTextOrWithoutAStrokeFont) {
  g.DrawText(0, 0, 0, 1, 1, kTextModeNormal, Font(), "");
  g.DrawText(0, 0, 0, 1, 1, kTextModeHighlighted, Font(), "");
  {
    ScopedTextServices none(nullptr, &metrics);
    g.DrawText(0, 0, 0, 1, 1, kTextModeNormal, Font(), "AB");
  }
  EXPECT_TRUE(g.Primitives.empty());
}

// Highlighted mode draws only the box around the text, in XOR, style 0, with the width taken from
// the selected line width.
TEST_F(TextTest, AHighlightedTextShowsOnlyItsBoxAsHighAsTheWidthArgument) {
  const int saved = SelectedLineWidth();
  SetSelectedLineWidth(3);
  // Height 2 but width 1: the box is 1 high.
  g.DrawText(3, 4, 0, 2, 1, kTextModeHighlighted, Font(), "AB");
  // w is the total advance of "AB" at width 1.
  const double w = (12.0 + TestGlyphWidth('B')) / 28;
  const auto lines = g.Lines();
  ASSERT_EQ(lines.size(), 4u);
  ExpectLine(lines[0], 3 + w, 4, 3 + w, 5, "right side");
  ExpectLine(lines[1], 3 + w, 5, 3, 5, "top");
  ExpectLine(lines[2], 3, 5, 3, 4, "left side");
  ExpectLine(lines[3], 3, 4, 3 + w, 4, "baseline");
  for (const auto& line : lines) {
    EXPECT_TRUE(line.Pen.Xor);
    EXPECT_EQ(line.Pen.Style, 0);
    EXPECT_EQ(line.Pen.Width, 3);
  }

  // Turned a quarter: the box stands on the left of the baseline.
  g.Clear();
  // With a quarter turn, the box's upward side points toward negative x.
  g.DrawText(0, 0, kPi / 2, 2, 1, kTextModeHighlighted, Font(), "AB");
  ExpectLine(g.Lines()[1], -1, w, -1, 0, "turned top");
  SetSelectedLineWidth(saved);
}

// The corners are filled beforehand with (7, 7) so that any write to them would show.
TEST_F(TextTest, WithoutTextMetricsTheBoxIsNeitherMeasuredNorDrawn) {
  ScopedTextServices noMetrics(&font, nullptr);
  std::array<WorldPoint, 4> corners{};
  corners.fill({7, 7});
  g.TextCorners("AB", 0, 1, 1, Font(), corners);
  for (const WorldPoint& c : corners) EXPECT_EQ(c, (WorldPoint{7, 7}));
  g.DrawText(0, 0, 0, 1, 1, kTextModeHighlighted, Font(), "AB");
  EXPECT_TRUE(g.Primitives.empty());
}

// The text is drawn at the first point only; the second point plays no part.
TEST_F(TextTest, ATextObjectDrawsItsTextAtItsFirstPoint) {
  ObjectClass text('T');
  text.AddPoint(1, 2, 'L');
  text.AddPoint(9, 9, 'L');
  text.text = "50% off";
  text.SetAngle(kPi / 4);
  text.size = 2;
  text.width = 1.5;
  text.font = FontTypeClass();
  text.font.Name = "Serif";  // a TrueType name: still drawn with the stroke font
  g.DrawTextObject(text, kTextModeXor);
  ASSERT_EQ(g.Texts.size(), 1u);
  const auto& drawn = g.Texts[0];
  EXPECT_EQ(drawn.X, 1);
  EXPECT_EQ(drawn.Y, 2);
  EXPECT_DOUBLE_EQ(drawn.Angle, kPi / 4);
  EXPECT_EQ(drawn.Height, 2);
  EXPECT_EQ(drawn.Width, 1.5);
  EXPECT_EQ(drawn.Mode, kTextModeXor);
  EXPECT_EQ(drawn.Font, "Serif");
  EXPECT_EQ(drawn.Text, "50% off");  // never taken as a format
  // One line for each of the seven characters, the space included.
  EXPECT_EQ(g.Lines().size(), 7u);
  EXPECT_TRUE(g.Lines()[0].Pen.Xor);
}

// Any one of these cases alone is enough for DrawTextObject to draw nothing and record no text.
TEST_F(TextTest, ATextObjectWithoutTextSizeWidthOrPointDrawsNothing) {
  const struct {
    const char* what;
    const char* text;
    double size, width;
    bool point;
  } cases[] = {
      {"empty text", "", 1, 1, true},
      {"size 0", "A", 0, 1, true},
      {"width 0", "A", 1, 0, true},
      {"no point", "A", 1, 1, false},
  };
  for (const auto& c : cases) {
    ObjectClass text('T');
    if (c.point) text.AddPoint(0, 0, 'L');
    text.text = c.text;
    text.size = c.size;
    text.width = c.width;
    g.DrawTextObject(text, kTextModeNormal);
    EXPECT_TRUE(g.Texts.empty()) << c.what;
    EXPECT_TRUE(g.Primitives.empty()) << c.what;
  }
}

}  // namespace
