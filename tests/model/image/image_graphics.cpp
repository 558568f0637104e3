/*
 * Paints the abstract graphics calls into a white RGB32 QImage so tests can count or save what was
 * drawn. World coordinates go through WorldToDevice, which hands the current View() and
 * DeviceHeight to the shared view conversion. Each drawing method converts its points first and
 * then paints with a fresh QPainter in PaintColor(). InkedPixels and InkNear read the result back,
 * counting every pixel that is not pure white as ink.
 */
#include "tests/model/image/image_graphics.h"

#include <QPainter>
#include <QPolygon>

ImageGraphics::ImageGraphics(int width, int height) : Image(width, height, QImage::Format_RGB32) {
  Image.fill(Qt::white);
  // The view conversions take this height, so it has to match the image for device rows to land on
  // image rows.
  DeviceHeight = height;
}

// The area is clipped to the image first, so an area partly outside counts only the pixels inside,
// and one wholly outside counts zero. QRect's right and bottom are inclusive, hence the <= loops.
int ImageGraphics::InkedPixels(const QRect& area) const {
  const QRect clipped = area.intersected(Image.rect());
  int count = 0;
  for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
    for (int x = clipped.left(); x <= clipped.right(); ++x) {
      if (Image.pixel(x, y) != qRgb(255, 255, 255)) ++count;
    }
  }
  return count;
}

int ImageGraphics::InkNear(double x, double y, int radius) const {
  int px = 0, py = 0;
  WorldToDevice(x, y, px, py);
  // A square of side 2*radius+1 centred on the device pixel; the default radius 2 covers at most
  // 5x5 = 25 pixels.
  return InkedPixels(QRect(px - radius, py - radius, 2 * radius + 1, 2 * radius + 1));
}

double ImageGraphics::ViewLeft() const {
  double x = 0, y = 0;
  DeviceToWorld(0, 0, x, y);
  return x;
}

// Device row 0 is the image's top row, so this is the world y shown at the top edge.
double ImageGraphics::ViewTop() const {
  double x = 0, y = 0;
  DeviceToWorld(0, 0, x, y);
  return y;
}

double ImageGraphics::ViewRight() const {
  double x = 0, y = 0;
  // Width and height, one past the last pixel, serve as the far corner.
  DeviceToWorld(Image.width(), Image.height(), x, y);
  return x;
}

double ImageGraphics::ViewBottom() const {
  double x = 0, y = 0;
  DeviceToWorld(Image.width(), Image.height(), x, y);
  return y;
}

QColor ImageGraphics::PaintColor() const {
  DrawColor c = PenColor.UseLayer ? ForegroundColor() : PenColor;
  if (BackgroundWhite && IsColorWhite()) c = ColorFromName("BLACK");
  return QColor(c.Red, c.Green, c.Blue);
}

void ImageGraphics::DeviceLine(int x1, int y1, int x2, int y2) {
  QPainter painter(&Image);
  // Antialiasing is off in XOR mode: with this raster op, ~(s ^ ~(s ^ d)) equals d, so painting
  // the same line twice restores every pixel, which blended edge pixels would not.
  painter.setRenderHint(QPainter::Antialiasing, !XorMode);
  if (XorMode) painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
  QPen pen(PaintColor());
  // Widths below 1 are painted 1 pixel wide.
  pen.setWidth(LineWidth < 1 ? 1 : LineWidth);
  pen.setCapStyle(Qt::RoundCap);
  // Styles 1, 2 and 3 pick dotted, dash-dot and dashed; any other value draws solid.
  pen.setStyle(LineStyle == 1   ? Qt::DotLine
               : LineStyle == 2 ? Qt::DashDotLine
               : LineStyle == 3 ? Qt::DashLine
                                : Qt::SolidLine);
  painter.setPen(pen);
  painter.drawLine(x1, y1, x2, y2);
}

void ImageGraphics::DrawLine(double x1, double y1, double x2, double y2) {
  int ax = 0, ay = 0, bx = 0, by = 0;
  WorldToDevice(x1, y1, ax, ay);
  WorldToDevice(x2, y2, bx, by);
  DeviceLine(ax, ay, bx, by);
}

DrawColor ImageGraphics::SetPixel(double x, double y, const DrawColor& color) {
  int px = 0, py = 0;
  WorldToDevice(x, y, px, py);
  // Points outside the image are dropped, but the colour passed in is still returned.
  if (Image.rect().contains(px, py)) Image.setPixel(px, py, qRgb(color.Red, color.Green, color.Blue));
  return color;
}

DrawColor ImageGraphics::GetPixel(double x, double y) const {
  int px = 0, py = 0;
  WorldToDevice(x, y, px, py);
  // Outside the image a default-constructed DrawColor comes back.
  if (!Image.rect().contains(px, py)) return DrawColor{};
  const QRgb rgb = Image.pixel(px, py);
  return DrawColor{false, qRed(rgb), qGreen(rgb), qBlue(rgb)};
}

void ImageGraphics::DrawPolygon(std::span<const WorldPoint> points) {
  QPolygon polygon;
  for (const WorldPoint& p : points) {
    int px = 0, py = 0;
    WorldToDevice(p.X, p.Y, px, py);
    polygon << QPoint(px, py);
  }
  QPainter painter(&Image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(PaintColor(), LineWidth < 1 ? 1 : LineWidth));
  // The outline is always stroked; the inside is filled with the pen colour unless the fill
  // pattern is named NONE.
  if (FillPattern.Name() != "NONE") painter.setBrush(PaintColor());
  painter.drawPolygon(polygon);
}

void ImageGraphics::DrawDot(const PointClass& point) {
  int px = 0, py = 0, rx = 0, ry = 0;
  WorldToDevice(point.x, point.y, px, py);
  WorldToDevice(point.x + DotWidth, point.y, rx, ry);
  QPainter painter(&Image);
  painter.setPen(PaintColor());
  painter.setBrush(PaintColor());
  // The radius is the device distance covered by DotWidth along x from the point.
  painter.drawEllipse(QPoint(px, py), rx - px, rx - px);
}

void ImageGraphics::DrawXMark(double x, double y, int h) {
  const int style = LineStyle;
  const int width = LineWidth;
  // The mark is always drawn solid; style and width are saved before and put back after, whatever
  // SetLineStyle changes.
  SetLineStyle(0);
  int px = 0, py = 0;
  WorldToDevice(x, y, px, py);
  DeviceLine(px - h, py - h, px + h + 1, py + h + 1);
  DeviceLine(px - h, py + h, px + h + 1, py - h - 1);
  LineStyle = style;
  LineWidth = width;
}

void ImageGraphics::DrawPlusMark(double x, double y, int h, int lineStyle) {
  const int width = LineWidth;
  // Only the width is put back afterwards, so the given line style stays in effect.
  SetLineStyle(lineStyle);
  int px = 0, py = 0;
  WorldToDevice(x, y, px, py);
  DeviceLine(px, py - h, px, py + h + 1);
  DeviceLine(px - h, py, px + h + 1, py);
  LineWidth = width;
}

void ImageGraphics::WorldToDevice(double x, double y, int& deviceX, int& deviceY) const {
  ViewWorldToDevice(View(), DeviceHeight, x, y, deviceX, deviceY);
}

void ImageGraphics::DeviceToWorld(int deviceX, int deviceY, double& x, double& y) const {
  ViewDeviceToWorld(View(), DeviceHeight, deviceX, deviceY, x, y);
}
