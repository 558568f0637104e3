#pragma once
// FontSizeImp: the text-metrics service of the program. Every text is measured and
// drawn with the stroked font, whatever font an object names, so the base
// service's stroke-font measures stand and a font name binds to nothing.
#include "model/font_type.h"

class FontSizeImp : public FontSizeClass {
 public:
  double WidthFactor(unsigned char, const FontTypeClass&) override { return 1.0; }
  void SelectFont(FontTypeClass&, const AnsiString&) override {}
};
