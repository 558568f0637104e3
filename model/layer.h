#pragma once
// One of the drawing's 24 layers.
#include "model/draw_color.h"
#include "platform/ansi_string.h"

inline constexpr int kLayerCount = 24;

struct layerlist {
  DrawColor color{true, 0, 0, 0};  // the use-layer colour until the layers are reset
  int number = 0;
  AnsiString name;
  int layerOn = 1;   // 1 visible, 0 hidden
  int cutratio = 1;  // copies of each piece of the layer a marker needs
  bool locked = false;
};
