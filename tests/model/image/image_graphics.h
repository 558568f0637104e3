#pragma once
// A renderer that paints into a QImage, so that a person can look at what the
// device-independent drawing produces. Device pixels are image pixels.
#include <QImage>

#include "model/graphics.h"

class ImageGraphics : public AbstractGraphics {
 public:
  // A white image of the given size; the drawing area is the whole image.
  ImageGraphics(int width, int height);

  QImage Image;

  // Pixels that are not white.
  int InkedPixels(const QRect& area) const;
  int InkedPixels() const { return InkedPixels(Image.rect()); }
  // Pixels that are not white within `radius` pixels of the world point.
  int InkNear(double x, double y, int radius = 2) const;

  double ViewLeft() const override;
  double ViewRight() const override;
  double ViewTop() const override;
  double ViewBottom() const override;

  void DrawLine(double x1, double y1, double x2, double y2) override;
  DrawColor SetPixel(double x, double y, const DrawColor& color) override;
  DrawColor GetPixel(double x, double y) const override;
  void DrawPolygon(std::span<const WorldPoint> points) override;
  void DrawDot(const PointClass& point) override;
  double MeasureText(double, double, double, double, double, int, const FontTypeClass&,
                     const AnsiString&) override {
    return 1.0;
  }
  void DrawXMark(double x, double y, int halfSize) override;
  void WorldToDevice(double x, double y, int& deviceX, int& deviceY) const override;
  void DeviceToWorld(int deviceX, int deviceY, double& x, double& y) const override;
  double PageWidth() const override { return 8.0 * PrintScale; }
  double PageHeight() const override { return 10.5 * PrintScale; }
  bool PrinterAvailable() const override { return false; }
  void DrawPlusMark(double x, double y, int halfSize, int lineStyle) override;

 private:
  // The pen colour as painted: the layer colour stands for the foreground, and a
  // white pen shows black on a white background.
  QColor PaintColor() const;
  void DeviceLine(int x1, int y1, int x2, int y2);
};
