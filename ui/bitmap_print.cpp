/*
 * Draws a picture scaled into a rectangle through a QPainter, but only when the painter is active
 * and its engine supports pixmap transforms. Each call clears LastError and sets kDrawFailed only
 * for a null picture.
 */
#include "ui/bitmap_print.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPrinterInfo>

namespace {

// The drawing of one picture failed.
constexpr int kDrawFailed = -5;

bool CanStretch(const QPainter* painter) {
  if (!painter || !painter->isActive()) return false;
  const QPaintEngine* engine = painter->paintEngine();
  return engine && engine->hasFeature(QPaintEngine::PixmapTransform);
}

}  // namespace

bool TPrintDIB::StretchDrawDIB(QPainter* target, int x, int y, int width, int height,
                               const QImage& bitmap) {
  LastError = 0;
  TargetDC = target;
  // An incapable target returns false with LastError still 0.
  if (!GetBltCapable()) return false;
  if (bitmap.isNull()) {
    LastError = kDrawFailed;
    return false;
  }
  target->drawImage(QRect(x, y, width, height), bitmap);
  return true;
}

bool TPrintDIB::GetBltCapable() const { return CanStretch(TargetDC); }

bool TPrintDIB::GetDefaultBltCapable() const { return !QPrinterInfo::defaultPrinter().isNull(); }
