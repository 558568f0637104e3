#pragma once
// The screen renderer while the drawing area paints only its background: it holds
// the view (origin and scale), converts between the drawing area's pixels and the
// drawing's inches, and draws nothing. The painting renderer takes its place.
#include "model/graphics.h"

class QWidget;

class ViewOnlyGraphics : public AbstractGraphics {
 public:
  // `area` is the drawing area whose height the view transform uses.
  explicit ViewOnlyGraphics(QWidget* area);

  void DrawLine(double, double, double, double) override {}
  DrawColor SetPixel(double, double, const DrawColor& color) override { return color; }
  DrawColor GetPixel(double, double) const override { return DrawColor(); }
  void DrawPolygon(std::span<const WorldPoint>) override {}
  void DrawDot(const PointClass&) override {}
  double MeasureText(double, double, double, double, double, int, const FontTypeClass&,
                     const AnsiString&) override {
    return 1.0;
  }
  void DrawXMark(double, double, int) override {}
  void DrawPlusMark(double, double, int, int) override {}
  void WorldToDevice(double x, double y, int& deviceX, int& deviceY) const override;
  void DeviceToWorld(int deviceX, int deviceY, double& x, double& y) const override;
  double PageWidth() const override { return 8.0; }
  double PageHeight() const override { return 10.5; }
  bool PrinterAvailable() const override { return false; }
  double ViewRight() const override;
  double ViewTop() const override;
  double ViewLeft() const override;
  double ViewBottom() const override;

 private:
  double AreaHeight() const;
  double AreaWidth() const;
  QWidget* area_;
};
