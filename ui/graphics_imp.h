#pragma once
// GraphicsImp: the renderer that draws on a platform canvas: the drawing area's
// backing image for the one screen renderer, the printer for a print job. The
// device-independent renderer decides what to draw; this class turns its pen state
// into Qt pens and brushes, converts world inches to device pixels and answers the
// renderer's questions from the system object.
//
// Pen state to platform:
//   line style 0-4    solid, dashed, dotted, dash-dot, dash-dot-dot
//   fill pattern 0-8  none, solid, backward diagonal, cross, diagonal cross,
//                     forward diagonal, horizontal, vertical, none (the picture
//                     fill is the base renderer's)
//   XOR               not-XOR on a white background, XOR on a black one, so that
//                     rubber bands show dark on white and light on black, and
//                     drawing them twice restores every pixel; outlines only
//   WHITE             drawn black on a white background
// The view: device x = (x - x0) s + 0.5 and device y = H - s (y - y0) + 0.5, each
// truncated toward zero; H is DeviceHeight, which the painting code keeps equal to
// the drawing area's height (or the printer page's).
//
// Every drawing operation does nothing while Canvas is null. User-interface thread
// only.
#include <QBrush>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <memory>

#include "model/graphics.h"

class PrintJob;
class QPrinter;
class TCanvas;

class GraphicsImp : public AbstractGraphics {
 public:
  explicit GraphicsImp(TCanvas* canvas = nullptr);
  ~GraphicsImp() override;

  // --- Messages and questions, answered from the system object ---------------------
  // "%.1f%% of material is used" on the prompt pane.
  void ReportMaterialUse(double percent) override;
  // The translated text as a line of the prompt pane.
  void ShowMessage(const AnsiString& text) override;
  // The system object's SetBackgroundWhite.
  void BackgroundChanged(bool white) override;
  int ArrowUnitIndex() const override;
  double DisplayToInches(double value) const override;
  double InchesToDisplay(double value) const override;
  int ArrowDisplayMode() const override;
  bool ShowArrows() const override;
  bool ShowArrowNames() const override;
  bool ShowArrowValues() const override;
  // World coordinates of the device's top-left corner (0, 0) and of the drawing
  // area's bottom-right corner (width, height).
  double ViewLeft() const override;
  double ViewRight() const override;
  double ViewTop() const override;
  double ViewBottom() const override;
  double GridSpacing() const override;
  int LengthFormat() const override;
  bool SnapIsOff() const override;
  bool DrawingSuppressed() const override;

  // --- Primitives ----------------------------------------------------------------------
  void DrawLine(double x1, double y1, double x2, double y2) override;
  // Sets the pixel to the colour's packed value; returns the colour made back from it.
  DrawColor SetPixel(double x, double y, const DrawColor& color) override;
  // Black without a canvas or outside it.
  DrawColor GetPixel(double x, double y) const override;
  void DrawPolygon(std::span<const WorldPoint> points) override;
  // A circle of the dot width (at least 0.01 inch) in device pixels.
  void DrawDot(const PointClass& point) override;
  double MeasureText(double, double, double, double, double, int, const FontTypeClass&,
                     const AnsiString&) override {
    return 1.0;
  }
  void DrawXMark(double x, double y, int halfSize) override;
  void WorldToDevice(double x, double y, int& deviceX, int& deviceY) const override;
  void DeviceToWorld(int deviceX, int deviceY, double& x, double& y) const override;
  // The drawing inches one printer page covers at the page factor.
  double PageWidth() const override;
  double PageHeight() const override;
  bool PrinterAvailable() const override;
  void DrawPlusMark(double x, double y, int halfSize, int lineStyle) override;

  // --- Added operations ------------------------------------------------------------------
  // Pen, brush and raster operation from the pen state; the copy mode is saved.
  void PrepareCanvas();
  // Puts the saved copy mode back.
  void RestoreCanvas();
  // Outlined with the pen and filled with the brush.
  void DeviceEllipse(int x, int y, int radius);
  void DeviceCircle(int x, int y, int radius) { DeviceEllipse(x, y, radius); }
  // The end pixel is left out, so that joined lines and XOR lines meet cleanly.
  void DeviceLine(int x1, int y1, int x2, int y2);
  // The print job on the one printer object (a PrinterJob: a file it writes takes
  // the document only when whole): BeginDoc starts it, pointing Canvas at its first
  // sheet, unless a job has begun; NewPage starts the next sheet; EndDoc finishes
  // the job. Each throws PrintFailure when the printer refuses; a job still open
  // when the renderer goes is aborted.
  void NewPage();
  void BeginDoc();
  void EndDoc();

  // The platform canvas, not owned.
  TCanvas* Canvas = nullptr;
  // Colours drawn as their grey tones (a print the user chose in grayscale).
  bool Grayscale = false;
  QPainter::CompositionMode SavedCopyMode = QPainter::CompositionMode_SourceOver;

 private:
  // Width and height of the main window's drawing area, else of the canvas.
  QSize AreaSize() const;
  // The colour as the device takes it (its grey tone in grayscale).
  QRgb DeviceRgb(const DrawColor& color) const;
  std::unique_ptr<PrintJob> printJob_;
  // The pen and brush last made, kept while the pen state asks for the same: a
  // painter given the very same brush again does no work.
  struct PenKey {
    QRgb color = 0;
    int style = -1;
    int width = 0;
    int brush = -1;
    friend bool operator==(const PenKey&, const PenKey&) = default;
  };
  PenKey penKey_;
  PatternType fillPattern_;  // the fill pattern last looked up, and its index
  int fillIndex_ = 0;
  QPen pen_;
  QBrush brush_;
  QPolygon polygon_;  // the device points of the polygon being drawn
};

// The platform brush style of a fill pattern index (0-8; others clear) and the pen
// style of a line style index (0-4; others solid). The inspector's samples and
// the status-bar boxes paint with the same tables.
Qt::BrushStyle FillBrushStyle(int patternIndex);
Qt::PenStyle LinePenStyle(int lineStyle);

// The platform colour of a drawing colour (its red, green and blue).
QColor ToQColor(const DrawColor& color);

// The platform colour value (red + 256 green + 65536 blue) of a colour name.
int ColorNameToRgb(const AnsiString& name);

// The program's one printer object, made on first use.
QPrinter& PrinterObject();

