// Draws stroked text and dimensions into pictures (PNG, in the test output folder)
// for a person to look at, and checks that every character left ink where it stands.
#include <gtest/gtest.h>

#include <string>

#include "model/embedded_font.h"
#include "model/font_type.h"
#include "model/graphics.h"
#include "tests/model/image/image_graphics.h"
#include "tests/support/recording_graphics.h"

using testsupport::ScopedTextServices;

namespace {

constexpr double kScale = 50.0;  // pixels per inch

class ImageTest : public ::testing::Test {
 protected:
  ImageTest() : services(&font, &metrics) {}
  VrBorlandFont font;
  FontSizeClass metrics;
  ScopedTextServices services;

  static std::string OutputPath(const char* name) {
    return std::string(VESTREL_TEST_OUTPUT_DIR) + "/" + name;
  }
};

// Draws the text at (x, y) with capitals `size` high and expects ink in the band of
// every character that is not a blank.
void DrawAndCheckLine(ImageGraphics& g, FontSizeClass& metrics, double x, double y, double size,
                      const std::string& text) {
  g.DrawText(x, y, 0, size, size, kTextModeNormal, DefaultFontType(), text);
  double pos = x;
  for (const char c : text) {
    const double advance = metrics.CharWidth(static_cast<unsigned char>(c), size, DefaultFontType());
    EXPECT_GT(advance, 0) << "character " << int(static_cast<unsigned char>(c));
    int left = 0, top = 0, right = 0, bottom = 0;
    g.WorldToDevice(pos, y + size * 1.2, left, top);
    g.WorldToDevice(pos + advance, y - size * 0.3, right, bottom);
    if (c != ' ') {
      EXPECT_GT(g.InkedPixels(QRect(QPoint(left, top), QPoint(right, bottom))), 10)
          << "no ink for character " << int(static_cast<unsigned char>(c)) << " of \"" << text
          << "\"";
    }
    pos += advance;
  }
}

TEST_F(ImageTest, LettersDigitsAndAccentedLettersArePainted) {
  ImageGraphics g(1200, 300);
  g.View().Scale = kScale;
  g.TextLineWidth = 2;
  DrawAndCheckLine(g, metrics, 0.3, 4.3, 1.0, "Vestrel Pattern Drafting");
  DrawAndCheckLine(g, metrics, 0.3, 2.6, 1.0, "0123456789 +-/()%$&");
  // Windows-1252: Ä Ç É Ñ Ö Ü  ä ç é è ñ ö ü ß
  DrawAndCheckLine(g, metrics, 0.3, 0.8, 1.0,
                   "\xC4\xC7\xC9\xD1\xD6\xDC \xE4\xE7\xE9\xE8\xF1\xF6\xFC\xDF");
  EXPECT_GT(g.InkedPixels(), 3000);
  EXPECT_TRUE(g.Image.save(QString::fromStdString(OutputPath("stroked_text.png")), "PNG"));
}

TEST_F(ImageTest, DimensionsArePainted) {
  ImageGraphics g(900, 650);
  g.View().Scale = kScale;
  g.DimTextSize = 0.4;
  // A horizontal dimension whose text fits, one whose text does not, a vertical and
  // an aligned one.
  g.DrawDimension(1, 11, 12, 11, 6, 12, "", 'H', 0);
  g.DrawDimension(1, 9, 2.5, 9, 2, 8, "", 'H', 0);
  g.DrawDimension(15, 1, 16, 7, 14, 4, "", 'V', 0);
  g.DrawDimension(1, 1, 10, 4, 5, 5, "", 'A', 0);
  EXPECT_GT(g.InkedPixels(), 1000);
  EXPECT_TRUE(g.Image.save(QString::fromStdString(OutputPath("dimensions.png")), "PNG"));
}

TEST_F(ImageTest, XorTextDrawnTwiceLeavesNoTrace) {
  ImageGraphics g(400, 100);
  g.View().Scale = kScale;
  g.DrawText(0.2, 0.5, 0, 1, 1, kTextModeXor, DefaultFontType(), "XOR");
  EXPECT_GT(g.InkedPixels(), 100);
  g.DrawText(0.2, 0.5, 0, 1, 1, kTextModeXor, DefaultFontType(), "XOR");
  EXPECT_EQ(g.InkedPixels(), 0);
}

}  // namespace
