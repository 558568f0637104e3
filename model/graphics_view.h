#pragma once
// One view of a renderer: which part of the drawing the device shows and at what
// scale, plus the view before the last zoom or pan so that "zoom previous" can go
// back (and forth) one step.
#include <cmath>
#include <limits>
#include <vector>

class AbstractGraphics;
class ObjectClass;

// Device pixels per inch at zoom 1.
inline constexpr double kZoomOneScale = 14.3;

struct GraphicsTabData {
  double OriginX = 0.0;  // world x (inches) of the left edge of the drawing area
  double OriginY = 0.0;  // world y of the bottom edge
  double Scale = kZoomOneScale;  // device pixels per inch
  double PreviousOriginX = 0.0;
  double PreviousOriginY = 0.0;
  double PreviousScale = kZoomOneScale;

  // Every operation below but ZoomPrevious first remembers the current origin and
  // scale as the previous ones. `renderer` must be the renderer whose current view
  // this is: the extent of the view is read through it.

  // Exchanges the current origin and scale with the previous ones.
  void ZoomPrevious();
  // Scale times `factor` with the centre of the view kept; a factor of 0 does nothing.
  void ZoomAboutCentre(const AbstractGraphics& renderer, double factor);
  // Scale times `factor` with the world point (x, y) kept on the same device spot.
  void ZoomAboutPoint(double factor, double x, double y);
  // Scale times `factor`, then (x, y) becomes the centre of the view.
  void ZoomCentred(const AbstractGraphics& renderer, double factor, double x, double y);
  // Absolute zoom: scale := zoom × 14.3 with the centre of the view kept.
  void SetZoom(const AbstractGraphics& renderer, double zoom);
  // Moves the origin by dx sixths of the view's width and dy sixths of its height.
  void Pan(const AbstractGraphics& renderer, double dx, double dy);
  // Remembers the current origin and scale as the previous view.
  void SavePrevious();
};

// A device coordinate: adds 0.5 and truncates toward zero. Values beyond the range
// of int (a point far outside a strongly zoomed view) are clamped rather than
// converted, which would be undefined; NaN gives 0. Without branches, so that a
// loop converting many points can work on several at once.
inline int RoundToDevice(double value) {
  constexpr double kMax = static_cast<double>(std::numeric_limits<int>::max());
  constexpr double kMin = static_cast<double>(std::numeric_limits<int>::min());
  const double shifted = value + 0.5;
  // NaN fails every comparison: it passes the clamp unchanged and is replaced here.
  const double clamped = shifted >= kMax ? kMax : (shifted <= kMin ? kMin : shifted);
  return static_cast<int>(shifted == shifted ? clamped : 0.0);
}

// The view transform every renderer honours. `deviceHeight` is the height of the
// drawing area in device pixels; device y grows downward. Each coordinate is
// rounded by RoundToDevice. Inline: a repaint converts every point it draws.
inline void ViewWorldToDevice(const GraphicsTabData& view, double deviceHeight, double x,
                              double y, int& deviceX, int& deviceY) {
  // Each product is a double of its own before 0.5 is added.
  const double px = (x - view.OriginX) * view.Scale;
  const double py = deviceHeight - (y - view.OriginY) * view.Scale;
  deviceX = RoundToDevice(px);
  deviceY = RoundToDevice(py);
}

void ViewDeviceToWorld(const GraphicsTabData& view, double deviceHeight, int deviceX,
                       int deviceY, double& x, double& y);

// Fits `view` (the renderer's current view) to the objects: the box that holds the
// starting rectangle (or, when its four values are all 0, the first object's
// extent) and every object's extent fills the view with a margin of a tenth of its
// size on the tighter axis. A box without width or height leaves the view alone.
void ZoomToObjects(GraphicsTabData& view, const AbstractGraphics& renderer,
                   std::vector<ObjectClass*> objects, double left, double right, double top,
                   double bottom);
