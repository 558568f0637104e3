/*
 * Implements the font choice and the base text-metrics service. A FontTypeClass made from a name
 * other than the built-in one is handed to the global TextMetrics service's SelectFont, which the
 * base leaves empty, so only a derived service binds faces. Widths come from the global stroke
 * font's glyph advances, scaled by size over capital height. TextWidth adds CharWidth per
 * character. TextMetrics must be set before named fonts are made, or they stay unbound.
 */
#include "model/font_type.h"

#include "foundation/collation.h"
#include "model/borland_font.h"

FontSizeClass* TextMetrics = nullptr;

FontTypeClass::FontTypeClass() : Name(BuiltInFontName) {}

FontTypeClass::FontTypeClass(const AnsiString& name) : Name(name) {
  // A name equal to the built-in one under the collation rule, or no service yet, leaves TrueType
  // false and TrueTypeIndex 0.
  if (!CollateEqual(name, BuiltInFontName) && TextMetrics != nullptr) {
    TextMetrics->SelectFont(*this, name);
  }
}

const FontTypeClass& DefaultFontType() {
  // Made on first call with the default constructor, so it never reaches TextMetrics.
  static const FontTypeClass font;
  return font;
}

double FontSizeClass::WidthFactor(unsigned char /*character*/, const FontTypeClass& /*font*/) {
  return 1.0;
}

double FontSizeClass::TextWidth(const AnsiString& text, double size, const FontTypeClass& font) {
  double width = 0.0;
  // The cast keeps codes above 127 positive. The call is virtual, so a derived CharWidth decides
  // every character's width.
  for (const char c : text) width += CharWidth(static_cast<unsigned char>(c), size, font);
  return width;
}

double FontSizeClass::CharWidth(unsigned char character, double size,
                                const FontTypeClass& /*font*/) {
  // A font that failed to load has no positive capital height; the guard keeps the division below
  // from dividing by zero.
  if (StrokeFont == nullptr || StrokeFont->CapitalHeight() <= 0) return 0.0;
  // Measure the glyph the character is drawn with.
  const BorlandGlyph* glyph = StrokeFont->Glyph(FontCodeOfAnsi(character));
  if (glyph == nullptr) return 0.0;
  // For example, a glyph 14 wide, size 0.5 and capital height 28 give 14 * 0.5 / 28 = 0.25.
  return glyph->Width * size / StrokeFont->CapitalHeight();
}

double FontSizeClass::CharHeight(unsigned char /*character*/, double size,
                                 const FontTypeClass& /*font*/) {
  return size;
}

void FontSizeClass::SelectFont(FontTypeClass& /*font*/, const AnsiString& /*name*/) {}
