// View arithmetic: the world-to-device transform and the zoom, pan and fit
// operations of a view.
#include <cmath>
#include <limits>
#include <utility>

#include "model/graphics.h"

void ViewDeviceToWorld(const GraphicsTabData& view, double deviceHeight, int deviceX,
                       int deviceY, double& x, double& y) {
  // Scale is device units per world unit, and device y is flipped against world y. For example,
  // Scale 100, OriginX 2, deviceX 50 gives x = 2.5.
  x = deviceX / view.Scale + view.OriginX;
  y = (deviceHeight - deviceY) / view.Scale + view.OriginY;
}

void GraphicsTabData::SavePrevious() {
  PreviousOriginX = OriginX;
  PreviousOriginY = OriginY;
  PreviousScale = Scale;
}

void GraphicsTabData::ZoomPrevious() {
  // Swapping rather than copying lets a second call return to the view before the first.
  std::swap(OriginX, PreviousOriginX);
  std::swap(OriginY, PreviousOriginY);
  std::swap(Scale, PreviousScale);
}

void GraphicsTabData::ZoomAboutCentre(const AbstractGraphics& renderer, double factor) {
  if (factor == 0.0) return;
  SavePrevious();
  const double cx = (renderer.ViewLeft() + renderer.ViewRight()) / 2.0;
  const double cy = (renderer.ViewBottom() + renderer.ViewTop()) / 2.0;
  // The centre keeps its device position, because its world offset from the origin shrinks by the
  // factor while Scale grows by it. For example, factor 2, cx 5, OriginX 1 gives OriginX 3: 4
  // units become 2 at double scale.
  OriginX = cx - (cx - OriginX) / factor;
  OriginY = cy - (cy - OriginY) / factor;
  Scale = Scale * factor;
}

void GraphicsTabData::ZoomAboutPoint(double factor, double x, double y) {
  if (factor == 0.0) return;
  SavePrevious();
  OriginX = x - (x - OriginX) / factor;
  OriginY = y - (y - OriginY) / factor;
  Scale = Scale * factor;
}

void GraphicsTabData::ZoomCentred(const AbstractGraphics& renderer, double factor, double x,
                                  double y) {
  const double scale = Scale * factor;
  // The new scale is tested, not the factor, so a zero factor or a zero current scale changes
  // nothing.
  if (scale == 0.0) return;
  SavePrevious();
  Scale = scale;
  // The extent is read at the new scale.
  OriginX = x - renderer.ViewWidth() / 2.0;
  OriginY = y - renderer.ViewHeight() / 2.0;
}

void GraphicsTabData::SetZoom(const AbstractGraphics& renderer, double zoom) {
  if (zoom == 0.0) return;
  SavePrevious();
  const double newScale = zoom * kZoomOneScale;
  const double cx = (renderer.ViewLeft() + renderer.ViewRight()) / 2.0;
  const double cy = (renderer.ViewBottom() + renderer.ViewTop()) / 2.0;
  // The drawing area's size in device pixels, from the extent at the old scale.
  const double w = renderer.ViewWidth() * Scale;
  const double h = renderer.ViewHeight() * Scale;
  // w / newScale is the visible width in world units at the new zoom, so the old centre stays in
  // the middle.
  OriginX = cx - w / (2.0 * newScale);
  OriginY = cy - h / (2.0 * newScale);
  Scale = newScale;
}

void GraphicsTabData::Pan(const AbstractGraphics& renderer, double dx, double dy) {
  SavePrevious();
  // Each unit of dx or dy moves the view by a sixth of its visible extent.
  OriginX = OriginX + renderer.ViewWidth() * dx / 6.0;
  OriginY = OriginY + renderer.ViewHeight() * dy / 6.0;
}
