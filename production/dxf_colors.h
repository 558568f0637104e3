#pragma once
// DXF colour numbers: the 256-entry table of the exchange format and the two
// conversions between its numbers and drawing colours.
//
// Entries 1-8 are the named colours (3 is cyan), 9-248 are 24 hue groups of ten
// (five brightness steps, each at full and at half saturation) and 249-254 greys.
// Entry 0 and 255 are not colours an entity should carry: 0 ("by block") and 256
// ("by layer") read back as the use-layer colour.
#include <array>

#include "model/draw_color.h"

struct AciRgb {
  int Red = 0;
  int Green = 0;
  int Blue = 0;
};

// The table, indexed by DXF colour number.
const std::array<AciRgb, 256>& AciColorTable();

// The number of the entry nearest to the colour's red, green and blue (squared
// distance; the lower number on a tie, so white gives 0 and black 6). The
// use-layer flag is not consulted: the stored channels are matched.
int NearestAciColor(const DrawColor& color);

// The colour of numbers 1-255; any other number (0 by block, 256 by layer,
// negative) gives the use-layer colour, with red, green and blue 255.
DrawColor AciToColor(int colorNumber);
