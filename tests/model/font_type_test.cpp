#include "model/font_type.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/borland_font.h"
#include "tests/support/chr_font_builder.h"

namespace {

using testsupport::ChrFont;
using testsupport::SimpleGlyph;

// Installs a stroke font and a text-metrics service for one test.
class GlobalsGuard {
 public:
  GlobalsGuard(BorlandFont* font, FontSizeClass* metrics)
      : oldFont_(StrokeFont), oldMetrics_(TextMetrics) {
    StrokeFont = font;
    TextMetrics = metrics;
  }
  ~GlobalsGuard() {
    StrokeFont = oldFont_;
    TextMetrics = oldMetrics_;
  }
  GlobalsGuard(const GlobalsGuard&) = delete;
  GlobalsGuard& operator=(const GlobalsGuard&) = delete;

 private:
  BorlandFont* oldFont_;
  FontSizeClass* oldMetrics_;
};

// The layout of the program's font: 223 glyphs from code 32, capital height 28.
// Glyph i (code 32 + i) is i % 40 + 1 units wide, so every code has its own width.
BorlandFont FullFont() {
  ChrFont chr;
  for (int i = 0; i < 223; ++i) chr.glyphs.push_back(SimpleGlyph(i % 40 + 1));
  BorlandFont font;
  EXPECT_TRUE(font.LoadFromBytes(chr.Bytes()));
  return font;
}

double GlyphUnits(int code) { return (code - 32) % 40 + 1; }

TEST(FontSizeClassTest, CharWidthScalesGlyphWidthByCapitalHeight) {
  ChrFont chr;
  chr.firstCharacter = 'A';
  chr.glyphs = {SimpleGlyph(12), SimpleGlyph(20)};
  BorlandFont font;
  ASSERT_TRUE(font.LoadFromBytes(chr.Bytes()));
  FontSizeClass metrics;
  GlobalsGuard guard(&font, &metrics);

  EXPECT_DOUBLE_EQ(metrics.CharWidth('A', 0.5, FontTypeClass()), 12 * 0.5 / 28);
  EXPECT_DOUBLE_EQ(metrics.CharWidth('B', 2, FontTypeClass()), 20 * 2.0 / 28);
  EXPECT_EQ(metrics.CharWidth('@', 1, FontTypeClass()), 0);  // below the first
  EXPECT_EQ(metrics.CharWidth('C', 1, FontTypeClass()), 0);  // beyond the last
  EXPECT_DOUBLE_EQ(metrics.TextWidth("ABBA", 1, FontTypeClass()), (12 + 20 + 20 + 12) / 28.0);
  EXPECT_DOUBLE_EQ(metrics.TextWidth("A?B", 1, FontTypeClass()), (12 + 20) / 28.0);
  EXPECT_EQ(metrics.TextWidth("", 1, FontTypeClass()), 0);
  EXPECT_EQ(metrics.CharHeight('W', 0.7, FontTypeClass()), 0.7);
  EXPECT_EQ(metrics.WidthFactor('W', FontTypeClass()), 1.0);
}

TEST(FontSizeClassTest, CharactersAbove127AreMeasuredByTheGlyphTheyAreDrawnWith) {
  BorlandFont font = FullFont();
  FontSizeClass metrics;
  GlobalsGuard guard(&font, &metrics);
  const FontTypeClass any;

  struct Case {
    unsigned char ansi;
    int glyphCode;
  };
  const Case cases[] = {
      {200, 200},  // no map entry: its own code
      {128, 51},   // the euro sign is drawn with the digit 3
      {233, 130},
      {255, 152},  // beyond the last glyph (254), but drawn with glyph 152
      {'A', 'A'},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(metrics.CharWidth(c.ansi, 28, any), GlyphUnits(c.glyphCode)) << int(c.ansi);
  }
  const AnsiString text = "\xC8t\xE9";  // "Ète" in Windows-1252
  EXPECT_DOUBLE_EQ(metrics.TextWidth(text, 28, any),
                   GlyphUnits(200) + GlyphUnits('t') + GlyphUnits(130));
}

TEST(FontSizeClassTest, NoStrokeFontMeasuresNothing) {
  FontSizeClass metrics;
  GlobalsGuard guard(nullptr, &metrics);
  EXPECT_EQ(metrics.TextWidth("ABC", 1, FontTypeClass()), 0);
  BorlandFont empty;
  GlobalsGuard emptyGuard(&empty, &metrics);
  EXPECT_EQ(metrics.TextWidth("ABC", 1, FontTypeClass()), 0);
}

// A service that binds every name it is asked for to face 3.
class BindingMetrics : public FontSizeClass {
 public:
  void SelectFont(FontTypeClass& font, const AnsiString& name) override {
    asked.push_back(name);
    font.TrueType = true;
    font.TrueTypeIndex = 3;
  }
  std::vector<AnsiString> asked;
};

TEST(FontTypeClassTest, DefaultIsTheBuiltInFont) {
  const FontTypeClass font;
  EXPECT_EQ(font.Name, "Vestrel");
  EXPECT_FALSE(font.TrueType);
  EXPECT_EQ(font.TrueTypeIndex, 0);
  EXPECT_EQ(DefaultFontType(), font);
}

TEST(FontTypeClassTest, OtherNamesAreOfferedToTheTextMetricsService) {
  BindingMetrics metrics;
  GlobalsGuard guard(nullptr, &metrics);

  const FontTypeClass builtIn("Vestrel");
  EXPECT_TRUE(metrics.asked.empty());
  EXPECT_FALSE(builtIn.TrueType);

  const FontTypeClass arial("Arial");
  EXPECT_EQ(metrics.asked, std::vector<AnsiString>{"Arial"});
  EXPECT_EQ(arial.Name, "Arial");
  EXPECT_TRUE(arial.TrueType);
  EXPECT_EQ(arial.TrueTypeIndex, 3);

  const FontTypeClass lower("vestrel");  // names compare exactly
  EXPECT_EQ(metrics.asked.size(), 2u);
  EXPECT_TRUE(lower.TrueType);
}

TEST(FontTypeClassTest, WithoutAServiceTheNameIsKeptUnbound) {
  GlobalsGuard guard(nullptr, nullptr);
  const FontTypeClass font("Arial");
  EXPECT_EQ(font.Name, "Arial");
  EXPECT_FALSE(font.TrueType);
  EXPECT_EQ(font.TrueTypeIndex, 0);
}

}  // namespace
