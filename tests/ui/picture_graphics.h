#pragma once
// The picture renderer of the drafting and construction picture tests.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "model/drawing.h"
#include "model/graphics.h"
#include "model/object.h"

namespace testsupport {

// A renderer that paints the model's primitives into an image, for pictures of
// drawings made by commands. XOR drawing is painted plainly: the picture is of the
// finished drawing.
class PictureGraphics : public AbstractGraphics {
 public:
  PictureGraphics(int width, int height) : image_(width, height, QImage::Format_RGB32) {
    image_.fill(Qt::white);
    DeviceHeight = height;
    painter_.begin(&image_);
    painter_.setRenderHint(QPainter::Antialiasing);
  }
  ~PictureGraphics() override {
    if (painter_.isActive()) painter_.end();
  }

  // The view that shows the box with a margin, the same scale on both axes.
  void Fit(double left, double bottom, double right, double top) {
    const double margin = 0.1 * std::max(right - left, top - bottom) + 0.5;
    left -= margin;
    bottom -= margin;
    right += margin;
    top += margin;
    const double scale =
        std::min(image_.width() / (right - left), image_.height() / (top - bottom));
    View().Scale = scale;
    View().OriginX = (left + right) / 2 - image_.width() / (2 * scale);
    View().OriginY = (bottom + top) / 2 - image_.height() / (2 * scale);
  }
  bool Save(const std::string& path) {
    painter_.end();
    return image_.save(QString::fromStdString(path));
  }
  const QImage& Image() const { return image_; }

  void DrawLine(double x1, double y1, double x2, double y2) override {
    UsePen();
    painter_.drawLine(At(x1, y1), At(x2, y2));
  }
  DrawColor SetPixel(double x, double y, const DrawColor& color) override {
    const DrawColor old = GetPixel(x, y);
    const QPointF p = At(x, y);
    if (image_.valid(p.toPoint())) image_.setPixel(p.toPoint(), qRgb(color.Red, color.Green, color.Blue));
    return old;
  }
  DrawColor GetPixel(double x, double y) const override {
    const QPoint p = At(x, y).toPoint();
    if (!image_.valid(p)) return {};
    const QRgb rgb = image_.pixel(p);
    return {false, qRed(rgb), qGreen(rgb), qBlue(rgb)};
  }
  void DrawPolygon(std::span<const WorldPoint> points) override {
    UsePen();
    QPolygonF polygon;
    for (const WorldPoint& p : points) polygon << At(p.X, p.Y);
    painter_.drawPolygon(polygon);
  }
  void DrawDot(const PointClass& point) override {
    UsePen();
    const double r = std::max(1.0, DotWidth * View().Scale / 2);
    painter_.setBrush(Pen());
    painter_.drawEllipse(At(point.x, point.y), r, r);
    painter_.setBrush(Qt::NoBrush);
  }
  double MeasureText(double, double, double, double, double, int, const FontTypeClass&,
                     const AnsiString&) override {
    return 0.0;
  }
  void DrawXMark(double x, double y, int halfSize) override {
    UsePen();
    const QPointF c = At(x, y);
    painter_.drawLine(c + QPointF(-halfSize, -halfSize), c + QPointF(halfSize, halfSize));
    painter_.drawLine(c + QPointF(-halfSize, halfSize), c + QPointF(halfSize, -halfSize));
  }
  void WorldToDevice(double x, double y, int& deviceX, int& deviceY) const override {
    const QPoint p = At(x, y).toPoint();
    deviceX = p.x();
    deviceY = p.y();
  }
  void DeviceToWorld(int deviceX, int deviceY, double& x, double& y) const override {
    x = View().OriginX + deviceX / View().Scale;
    y = View().OriginY + (DeviceHeight - deviceY) / View().Scale;
  }
  double PageWidth() const override { return 8.0; }
  double PageHeight() const override { return 10.5; }
  bool PrinterAvailable() const override { return false; }
  void DrawPlusMark(double x, double y, int halfSize, int) override {
    UsePen();
    const QPointF c = At(x, y);
    painter_.drawLine(c + QPointF(-halfSize, 0), c + QPointF(halfSize, 0));
    painter_.drawLine(c + QPointF(0, -halfSize), c + QPointF(0, halfSize));
  }

 private:
  QPointF At(double x, double y) const {
    return {(x - View().OriginX) * View().Scale, DeviceHeight - (y - View().OriginY) * View().Scale};
  }
  QColor Pen() const { return QColor(PenColor.Red, PenColor.Green, PenColor.Blue); }
  void UsePen() {
    QPen pen(Pen(), std::max(1, LineWidth) * 2.0);
    // Fold lines are centre lines: dash-dot, so that they read as folds.
    if (LineStyle == 2) pen.setStyle(Qt::DashDotLine);
    painter_.setPen(pen);
    painter_.setBrush(Qt::NoBrush);
  }

  QImage image_;
  QPainter painter_;
};

// What PaintDrawingPicture did: the pixels it painted (not white) and whether the
// file was written.
struct DrawingPicture {
  int painted = 0;
  bool saved = false;
};

// Paints every object of the drawing into a 640 x 480 PNG at `path`, the view fitted
// to all their points (and to `alsoShow` when given).
inline DrawingPicture PaintDrawingPicture(const DrawingData& drawing, const std::string& path,
                                          std::optional<std::pair<double, double>> alsoShow = std::nullopt) {
  double left = 0, bottom = 0, right = 0, top = 0;
  bool first = true;
  auto take = [&](double x, double y) {
    left = first ? x : std::min(left, x);
    right = first ? x : std::max(right, x);
    bottom = first ? y : std::min(bottom, y);
    top = first ? y : std::max(top, y);
    first = false;
  };
  if (alsoShow) take(alsoShow->first, alsoShow->second);
  for (const ObjectClass* object : drawing.Objects())
    for (const PointClass* p : object->Points()) take(p->x, p->y);
  PictureGraphics picture(640, 480);
  picture.Fit(left, bottom, right, top);
  picture.RedrawAll();
  DrawingPicture result;
  for (int y = 0; y < picture.Image().height(); ++y)
    for (int x = 0; x < picture.Image().width(); ++x)
      if (picture.Image().pixel(x, y) != qRgb(255, 255, 255)) ++result.painted;
  result.saved = picture.Save(path);
  return result;
}

}  // namespace testsupport
