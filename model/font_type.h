#pragma once
// The font choice of objects and drawings, and the text-metrics service through
// which the model measures text.
#include "platform/ansi_string.h"

// Name of the built-in stroked font, the default font of every text.
inline constexpr char BuiltInFontName[] = "Vestrel";

// The font of an object or of the drawing. Text is always measured and drawn with
// the stroked font; a name may also be bound to a TrueType face of the user
// interface's font table.
class FontTypeClass {
 public:
  // The built-in stroked font.
  FontTypeClass();
  // The font of that name; a name other than the built-in font's is offered to the
  // text-metrics service (when there is one) to bind it to a TrueType face.
  explicit FontTypeClass(const AnsiString& name);

  AnsiString Name;
  bool TrueType = false;
  int TrueTypeIndex = 0;

  friend bool operator==(const FontTypeClass&, const FontTypeClass&) = default;
};

// The default font (the built-in stroked font), with which point names, arrow texts
// and dimension texts are drawn.
const FontTypeClass& DefaultFontType();

// The text-metrics service. The base class measures with the global stroke font;
// the user interface derives from it. Fonts are passed for the derived classes;
// the base ignores them.
class FontSizeClass {
 public:
  virtual ~FontSizeClass() = default;

  // 1.0.
  virtual double WidthFactor(unsigned char character, const FontTypeClass& font);
  // Sum of CharWidth over the characters of the text, in order.
  virtual double TextWidth(const AnsiString& text, double size, const FontTypeClass& font);
  // Advance width of the glyph with which the character is drawn, scaled so that a
  // capital is `size` high; 0 when the font has no such glyph or there is no stroke
  // font.
  virtual double CharWidth(unsigned char character, double size, const FontTypeClass& font);
  // The size.
  virtual double CharHeight(unsigned char character, double size, const FontTypeClass& font);
  // Binds the font to a face of that name; the base does nothing.
  virtual void SelectFont(FontTypeClass& font, const AnsiString& name);
};

// The text-metrics service, set by the entry function (and by tests); null until then.
extern FontSizeClass* TextMetrics;
