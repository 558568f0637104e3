#pragma once
// The program's stroked font, built into the program: a BGI stroked font (.CHR)
// of the face "SIMP", 223 glyphs for the codes 32 to 254 in the code page 437
// layout, capital height 28, baseline 0, descender -7. Its glyphs are made at
// build time from the Hershey Roman Simplex font (see NOTICE).
#include <cstddef>

#include "model/borland_font.h"

// The bytes of the .CHR file.
const unsigned char* EmbeddedStrokeFontData();
std::size_t EmbeddedStrokeFontSize();

// The program's one stroke font, loaded straight from the built-in bytes. The
// entry function makes it before the text-metrics service and sets StrokeFont.
class VrBorlandFont : public BorlandFont {
 public:
  VrBorlandFont();
};
