#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "model/graphics.h"
#include "tests/support/recording_graphics.h"
#include "tests/support/test_env.h"

using testsupport::MakeTestStrokeFont;
using testsupport::ExpectLine;
using testsupport::RecordedPrimitive;
using testsupport::RecordingGraphics;
using testsupport::ScopedTextServices;

namespace {

constexpr double kPi = std::numbers::pi;

// An arrow line from (x1, y1) to (x2, y2) with its head at the second point: the
// line and two strokes of length `head` at 30 degrees back along it.
void ExpectArrow(const std::vector<RecordedPrimitive>& lines, std::size_t at, double x1, double y1,
                 double x2, double y2, double head, const std::string& what) {
  ASSERT_GE(lines.size(), at + 3) << what;
  ExpectLine(lines[at], x1, y1, x2, y2, what + " line");
  const double back = std::atan2(y1 - y2, x1 - x2);
  for (int i = 0; i < 2; ++i) {
    const double a = back + (i == 0 ? kPi / 6 : -kPi / 6);
    ExpectLine(lines[at + 1 + i], x2, y2, x2 + head * std::cos(a), y2 + head * std::sin(a),
               what + " head");
  }
}

class DimensionTest : public ::testing::Test {
 protected:
  DimensionTest() : font(MakeTestStrokeFont()), services(&font, &metrics) {}
  // Width of the text with the space the dimension keeps around it.
  double TextRoom(const std::string& text) {
    return g.DimTextSize + metrics.TextWidth(text, g.DimTextSize, DefaultFontType());
  }
  BorlandFont font;
  FontSizeClass metrics;
  ScopedTextServices services;
  RecordingGraphics g;
};

TEST_F(DimensionTest, HorizontalDimensionBelowItsPoints) {
  g.LengthFormatAnswer = 1;
  g.DrawDimension(0, 0, 4, 0, 2, -2, "", 'H', 0);
  const auto lines = g.Lines();
  ExpectLine(lines[0], 0, -0.25, 0, -2.5, "first extension line");
  ExpectLine(lines[1], 4, -0.25, 4, -2.5, "second extension line");
  ASSERT_EQ(g.Texts.size(), 1u);
  EXPECT_EQ(g.Texts[0].Text, " 4.000\"");
  EXPECT_EQ(g.Texts[0].Font, "Vestrel");
  EXPECT_EQ(g.Texts[0].Height, 0.5);
  EXPECT_EQ(g.Texts[0].Width, 0.5);
  EXPECT_EQ(g.Texts[0].Angle, 0);

  // The text does not fit between the extension lines (2t + room > 4): the arrows
  // come from outside and point at the dimension line's ends; the text goes beyond
  // the second end.
  ASSERT_GT(1.0 + TextRoom(" 4.000\""), 4.0);
  const double head = 0.7 * 0.5;
  ExpectArrow(lines, 2, 5, -2, 4, -2, head, "arrow at D2");
  ExpectArrow(lines, 5, -1, -2, 0, -2, head, "arrow at D1");
  EXPECT_NEAR(g.Texts[0].X, 5 + 0.25, 1e-12);
  EXPECT_NEAR(g.Texts[0].Y, -2 - 0.47619047619047616 * 0.5, 1e-12);
  // Nothing joins D1 and D2 in this layout.
  for (const auto& line : lines) {
    EXPECT_FALSE(line.Points[0].Y == -2 && line.Points[1].Y == -2 &&
                 std::fabs(line.Points[1].X - line.Points[0].X) > 3.9);
  }
}

TEST_F(DimensionTest, WhenTheTextFitsTheArrowsRunFromTheEndsToTheTextGap) {
  // The points in reverse order: they change places first.
  g.DrawDimension(12, 1, 0, 0, 5, 3, "", 'H', 0);
  const auto lines = g.Lines();
  // Above both points: the extension lines go up.
  ExpectLine(lines[0], 0, 0.25, 0, 3.5, "first extension line");
  ExpectLine(lines[1], 12, 1.25, 12, 3.5, "second extension line");
  ASSERT_EQ(g.Texts.size(), 1u);
  EXPECT_EQ(g.Texts[0].Text, "12.000");
  const double room = TextRoom("12.000");
  ASSERT_LE(1.0 + room, 12.0);
  const double arrow = (12 - room) / 2;
  const double head = 0.35;
  ExpectArrow(lines, 2, 12, 3, 12 - arrow, 3, head, "from D2");
  ExpectArrow(lines, 5, 0, 3, arrow, 3, head, "from D1");
  EXPECT_NEAR(g.Texts[0].X, arrow + 0.25, 1e-12);
  EXPECT_NEAR(g.Texts[0].Y, 3 - 0.47619047619047616 * 0.5, 1e-12);
}

TEST_F(DimensionTest, VerticalDimensionLeftOfItsPoints) {
  g.DimExtensionFactor = 2;
  g.DrawDimension(2, 0, 1, 3, -1, 1, "", 'V', 0);
  const auto lines = g.Lines();
  // P1 and P2 changed places (x2 < x1); x3 lies left of both.
  ExpectLine(lines[0], 0.75, 3, -2, 3, "first extension line");
  ExpectLine(lines[1], 1.75, 0, -2, 0, "second extension line");
  ASSERT_EQ(g.Texts.size(), 1u);
  EXPECT_EQ(g.Texts[0].Text, " 3.000");
  // The dimension line runs down from (-1, 3) to (-1, 0): the text is turned with it.
  EXPECT_NEAR(g.Texts[0].Angle, 1.5 * kPi, 1e-12);
}

TEST_F(DimensionTest, AlignedDimensionIsOffsetAcrossTheMeasuredLine) {
  // P1P2 is 5 long; P3 lies 2 to its left.
  const double phi = std::atan2(4.0, 3.0);
  const double ux = -std::sin(phi), uy = std::cos(phi);  // unit vector to the left
  g.DrawDimension(0, 0, 3, 4, 2 * ux, 2 * uy, "", 'A', 0);
  const auto lines = g.Lines();
  ExpectLine(lines[0], 0.25 * ux, 0.25 * uy, 2.5 * ux, 2.5 * uy, "first extension line");
  ExpectLine(lines[1], 3 + 0.25 * ux, 4 + 0.25 * uy, 3 + 2.5 * ux, 4 + 2.5 * uy,
             "second extension line");
  ASSERT_EQ(g.Texts.size(), 1u);
  EXPECT_EQ(g.Texts[0].Text, " 5.000");
  EXPECT_NEAR(g.Texts[0].Angle, phi, 1e-12);
}

TEST_F(DimensionTest, AlignedDimensionWithItsLineThroughThePointsDrawsTicks) {
  g.DrawDimension(0, 0, 10, 0, 5, 0, "", 'A', 0);
  const auto lines = g.Lines();
  // Ticks of 2 t e centred on P1 and P2, across the line.
  ExpectLine(lines[0], 0, -0.5, 0, 0.5, "tick at P1");
  ExpectLine(lines[1], 10, -0.5, 10, 0.5, "tick at P2");
  const double arrow = (10 - TextRoom("10.000")) / 2;
  ExpectArrow(lines, 2, 10, 0, 10 - arrow, 0, 0.35, "from P2");
  ExpectArrow(lines, 5, 0, 0, arrow, 0, 0.35, "from P1");
}

TEST_F(DimensionTest, GivenTextReplacesTheLengthAndAZeroLengthShowsNone) {
  g.DrawDimension(0, 0, 10, 0, 5, 2, "Hem 50%", 'A', 0);
  ASSERT_EQ(g.Texts.size(), 1u);
  EXPECT_EQ(g.Texts[0].Text, "Hem 50%");

  g.Clear();
  g.DrawDimension(1, 0, 1, 5, 3, 2, "", 'H', 0);  // no horizontal distance
  EXPECT_EQ(g.Lines().size(), 8u);  // two extension lines and two arrows
  ASSERT_EQ(g.Texts.size(), 1u);
  EXPECT_EQ(g.Texts[0].Text, "");
}

TEST_F(DimensionTest, TheModeReachesTheText) {
  g.DrawDimension(0, 0, 10, 0, 5, 2, "", 'A', kTextModeHighlighted);
  ASSERT_EQ(g.Texts.size(), 1u);
  EXPECT_EQ(g.Texts[0].Mode, kTextModeHighlighted);
}

TEST_F(DimensionTest, WithoutTextMetricsOnlyTheExtensionLinesAreDrawn) {
  ScopedTextServices noMetrics(&font, nullptr);
  g.DrawDimension(0, 0, 4, 0, 2, -2, "", 'H', 0);
  EXPECT_EQ(g.Lines().size(), 2u);
  EXPECT_TRUE(g.Texts.empty());
}

TEST(FormatLength, FollowsTheLengthFormat) {
  const struct {
    int format;
    double length;
    const char* text;
  } cases[] = {
      {0, 4, " 4.000"},
      {0, 1234.5678, "1234.568"},
      {0, -4, "-4.000"},
      {1, 4, " 4.000\""},
      {1, 0.0005, " 0.001\""},
      {2, 66.5, "5'6-1/2\""},
      {2, 60, "5'"},
      {2, 0.5, "1/2\""},
      {3, 39.37, " 1.000 m"},
      {4, 3.937, " 10.00 cm"},
      {4, 393.7, "1000.00 cm"},
      {5, 4, ""},
      {-1, 4, ""},
  };
  RecordingGraphics g;
  testsupport::ScopedCommaLocale comma;  // the decimal point stays '.'
  for (const auto& c : cases) {
    g.LengthFormatAnswer = c.format;
    EXPECT_EQ(g.FormatLength(c.length), c.text) << "format " << c.format << ", " << c.length;
  }
}

TEST(ArrowLine, HeadsAtTheEndOrBothEndsAndNothingForAPoint) {
  RecordingGraphics g;
  g.DrawArrowLine(1, 1, 1, 1, 1, 2);
  EXPECT_TRUE(g.Primitives.empty());

  g.DrawArrowLine(0, 0, 4, 0, 1, 1);
  auto lines = g.Lines();
  ASSERT_EQ(lines.size(), 3u);
  ExpectArrow(lines, 0, 0, 0, 4, 0, 1, "one head");

  g.Clear();
  g.DrawArrowLine(0, 0, 0, 4, 0.5, 2);
  lines = g.Lines();
  ASSERT_EQ(lines.size(), 5u);
  ExpectLine(lines[0], 0, 0, 0, 4, "line");
  ExpectLine(lines[1], 0, 0, 0.5 * std::cos(kPi / 2 + kPi / 6), 0.5 * std::sin(kPi / 2 + kPi / 6),
             "tail head");
  ExpectLine(lines[2], 0, 0, 0.5 * std::cos(kPi / 2 - kPi / 6), 0.5 * std::sin(kPi / 2 - kPi / 6),
             "tail head");
  ExpectLine(lines[3], 0, 4, 0.5 * std::cos(1.5 * kPi + kPi / 6),
             4 + 0.5 * std::sin(1.5 * kPi + kPi / 6), "tip head");
}

}  // namespace
