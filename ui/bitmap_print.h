#pragma once
// TPrintDIB: puts a picture on a printer page, drawn whole and scaled into a
// rectangle of the page, and tells whether a surface (or the default printer) can
// draw pictures scaled. Nothing in the program prints through it; the tiled
// printing draws through the renderer.
//
// Result codes of LastError: 0 success (also when the target cannot draw pictures
// scaled: the call then returns false and draws nothing), -5 the drawing failed
// (no picture to draw). The picture is never changed.
//
// User-interface thread; one call at a time per instance.
#include <QImage>

class QPainter;

class TPrintDIB {
 public:
  TPrintDIB() = default;

  // Draws the whole picture scaled into the rectangle at (x, y) of width x height
  // device units of the painter's device. True when drawn.
  bool StretchDrawDIB(QPainter* target, int x, int y, int width, int height, const QImage& bitmap);
  // The painter of the last drawing call is open and can draw pictures scaled;
  // false before the first call.
  bool GetBltCapable() const;
  // The default printer exists and can draw pictures scaled (every printer Qt
  // drives can); false without a printer.
  bool GetDefaultBltCapable() const;

  int LastError = 0;
  QPainter* TargetDC = nullptr;  // the painter of the last drawing call, not owned
};
