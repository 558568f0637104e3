#pragma once
// The marker area: the fabric on which marker pieces are laid.
#include <array>

#include "platform/ansi_string.h"

class MarkerAreaClass {
 public:
  virtual ~MarkerAreaClass() = default;

  bool nestle = false;         // "MarkerNestle"
  double width = 36.0;         // fabric width, inches, along y ("MarkerHeight")
  double usedLength = 0.0;     // along x; written by the marker check
  double baseX = 0.0;
  double baseY = 0.0;
  double stepX = 0.0;
  double stepY = 0.0;
  AnsiString styleName = "Style name";
  AnsiString fabricName = "Fabric name";
  std::array<AnsiString, 3> notes{" ", " ", " "};
};
