/*
 * Draws the device-independent renderer's primitives on a Qt canvas, whether the drawing area's
 * image or a print job's sheet, and answers the renderer's questions from the system object. Where
 * there is no system object, the base renderer's answer or an identity conversion is used. World
 * points go to device pixels through the view and DeviceHeight. Each device primitive is bracketed
 * by PrepareCanvas and RestoreCanvas: the first turns the pen state into a cached QPen and QBrush
 * and sets the raster operation, and the second puts back the saved copy mode. BeginDoc points
 * Canvas at a print job's sheet, and EndDoc finishes the job.
 */
#include "ui/graphics_imp.h"

#include <QImage>
#include <QPolygon>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <vector>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "core/snap_type.h"
#include "core/system_abstract.h"
#include "model/current_drawing.h"
#include "model/drawing.h"
#include "ui/canvas.h"
#include "ui/draw_area.h"
#include "ui/main_window.h"
#include "ui/print_pages.h"
#include "ui/qt_text.h"
#include "ui/version_block.h"

namespace {

// The smallest dot drawn, inches.
constexpr double kMinDotWidth = 0.01;

#if defined(__x86_64__) || defined(__i386__)
// This function alone is compiled for AVX, so the rest of the file needs none. It is reached only
// after the run-time check below.
__attribute__((target("avx"))) void ZeroUpperVectorHalves() { _mm256_zeroupper(); }
#endif

// Qt's raster engine can return from its AVX drawing code with the upper halves of
// the vector registers still in use. Until they are cleared every SSE instruction
// after it (the renderer's own arithmetic, libm's trigonometry) waits on those
// halves, which made the model's share of a repaint several times its cost in
// instructions. Called when control comes back from the painter.
void ReleaseVectorState() {
#if defined(__x86_64__) || defined(__i386__)
  // The CPU is asked once, on the first call, and the static keeps the answer for every later
  // repaint.
  static const bool avx = __builtin_cpu_supports("avx");
  if (avx) ZeroUpperVectorHalves();
#endif
}

// A colour's grey tone, the one a PDF printed in grayscale gives it.
QRgb GrayOf(QRgb rgb) {
  // qGray weights red, green and blue 11:16:5 over 32, so pure red (255, 0, 0) becomes grey 87 in
  // all three channels.
  const int gray = qGray(rgb);
  return qRgb(gray, gray, gray);
}

}  // namespace

// Indexes 0 and 8, and anything outside 1-7, fall to the default. For example, 3 gives a
// cross-hatch.
Qt::BrushStyle FillBrushStyle(int patternIndex) {
  switch (patternIndex) {
    case 1: return Qt::SolidPattern;
    case 2: return Qt::BDiagPattern;
    case 3: return Qt::CrossPattern;
    case 4: return Qt::DiagCrossPattern;
    case 5: return Qt::FDiagPattern;
    case 6: return Qt::HorPattern;
    case 7: return Qt::VerPattern;
    default: return Qt::NoBrush;  // "NONE", "PICTURE" and unknown names
  }
}

// Only 1-4 change the style; 0, negatives and anything above 4 draw solid.
Qt::PenStyle LinePenStyle(int lineStyle) {
  switch (lineStyle) {
    case 1: return Qt::DashLine;
    case 2: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    default: return Qt::SolidLine;
  }
}

QColor ToQColor(const DrawColor& color) { return QColor(color.Red, color.Green, color.Blue); }

int ColorNameToRgb(const AnsiString& name) {
  const DrawColor color = ColorFromName(name);
  return RgbToColor(color.Red, color.Green, color.Blue);
}

QPrinter& PrinterObject() {
  // The lambda runs once, on the first call, and every later call returns that same printer.
  static QPrinter* printer = [] {
    auto* made = new QPrinter(QPrinter::HighResolution);
    // A PDF it writes names the program that made it.
    made->setCreator(ToQt(ProgramNameAndVersion()));
    return made;
  }();
  return *printer;
}

GraphicsImp::GraphicsImp(TCanvas* canvas) : Canvas(canvas) {}

GraphicsImp::~GraphicsImp() = default;

// === Questions ===============================================================================

void GraphicsImp::ReportMaterialUse(double percent) {
  // Without a system object the report is dropped. For example, 42.36 prints "42.4% of material is
  // used", since "%%" is the literal percent sign.
  if (SystemObject) SystemObject->PrintFormatted("%.1f%% of material is used", percent);
}

void GraphicsImp::ShowMessage(const AnsiString& text) {
  // The prompt pane is where every other word of the marker check goes.
  if (SystemObject) SystemObject->PrintLine(text);
}

void GraphicsImp::BackgroundChanged(bool white) {
  if (SystemObject) SystemObject->SetBackgroundWhite(white);
}

int GraphicsImp::ArrowUnitIndex() const {
  return SystemObject ? SystemObject->ArrowValueUnit : AbstractGraphics::ArrowUnitIndex();
}

double GraphicsImp::DisplayToInches(double value) const {
  // Without a system object, values pass through unchanged, so display units are taken to be
  // inches.
  return SystemObject ? SystemObject->ToInternalUnits(value, false) : value;
}

double GraphicsImp::InchesToDisplay(double value) const {
  return SystemObject ? SystemObject->ToDisplayUnits(value, false) : value;
}

int GraphicsImp::ArrowDisplayMode() const {
  return SystemObject ? SystemObject->ArrowValueMode : AbstractGraphics::ArrowDisplayMode();
}

// ArrowDisplay is a bit set: 1 for arrows, 2 for names, 4 for values. For example, 5 shows arrows
// and values but not names. With no system object, all three show.
bool GraphicsImp::ShowArrows() const { return !SystemObject || (SystemObject->ArrowDisplay & 1); }
bool GraphicsImp::ShowArrowNames() const {
  return !SystemObject || (SystemObject->ArrowDisplay & 2);
}
bool GraphicsImp::ShowArrowValues() const {
  return !SystemObject || (SystemObject->ArrowDisplay & 4);
}

QSize GraphicsImp::AreaSize() const {
  // The drawing frame's size is used whenever the main window has one, even while Canvas points at
  // a printer sheet. With neither a frame nor a canvas, the size is empty.
  if (Form1 && Form1->DrawFrame) return Form1->DrawFrame->size();
  return Canvas ? QSize(Canvas->Width(), Canvas->Height()) : QSize();
}

double GraphicsImp::ViewLeft() const {
  double x = 0.0;
  double y = 0.0;
  // Device (0, 0) is the top-left pixel. Converting it back gives the world's left edge and its
  // top edge, which is the largest y because device y grows downward.
  DeviceToWorld(0, 0, x, y);
  return x;
}

double GraphicsImp::ViewTop() const {
  double x = 0.0;
  double y = 0.0;
  DeviceToWorld(0, 0, x, y);
  return y;
}

double GraphicsImp::ViewRight() const {
  double x = 0.0;
  double y = 0.0;
  const QSize size = AreaSize();
  // The bottom-right corner is taken at (width, height), one pixel past the last one.
  DeviceToWorld(size.width(), size.height(), x, y);
  return x;
}

double GraphicsImp::ViewBottom() const {
  double x = 0.0;
  double y = 0.0;
  const QSize size = AreaSize();
  DeviceToWorld(size.width(), size.height(), x, y);
  return y;
}

double GraphicsImp::GridSpacing() const {
  const DrawingData* drawing = CurrentDrawing();
  if (!drawing) return AbstractGraphics::GridSpacing();
  // The drawing keeps its grid spacing in display units, so it is converted to inches like any
  // other entered length.
  return SystemObject ? SystemObject->ToInternalUnits(drawing->GridSpacing, false)
                      : drawing->GridSpacing;
}

int GraphicsImp::LengthFormat() const {
  return SystemObject ? SystemObject->Units : AbstractGraphics::LengthFormat();
}

bool GraphicsImp::SnapIsOff() const {
  if (!SystemObject || !SystemObject->Snap) return AbstractGraphics::SnapIsOff();
  return SystemObject->Snap->IsOff();
}

// Drawing is held back only while a macro runs; without a system object it never is.
bool GraphicsImp::DrawingSuppressed() const { return SystemObject && SystemObject->MacroRunning; }

// === View ====================================================================================

void GraphicsImp::WorldToDevice(double x, double y, int& deviceX, int& deviceY) const {
  // For example, with scale 100, origin (0, 0) and DeviceHeight 600, world (1.5, 2) gives device x
  // 150.5, truncated to 150, and y 600 - 200 + 0.5, truncated to 400.
  ViewWorldToDevice(View(), DeviceHeight, x, y, deviceX, deviceY);
}

void GraphicsImp::DeviceToWorld(int deviceX, int deviceY, double& x, double& y) const {
  ViewDeviceToWorld(View(), DeviceHeight, deviceX, deviceY, x, y);
}

// === Canvas ==================================================================================

void GraphicsImp::PrepareCanvas() {
  if (!Canvas || !Canvas->Active()) return;
  // The mode is saved so RestoreCanvas can put back whatever the canvas had before this primitive.
  SavedCopyMode = Canvas->CopyMode();
  if (XorMode)
    Canvas->SetCopyMode(BackgroundWhite ? QPainter::RasterOp_NotSourceXorDestination
                                        : QPainter::RasterOp_SourceXorDestination);
  else
    Canvas->SetCopyMode(QPainter::CompositionMode_SourceOver);
  // White is looked up once. A pen equal to it is swapped for black on a white background, so
  // white lines stay visible.
  static const DrawColor kWhite = ColorFromName("WHITE");
  const bool black = BackgroundWhite && PenColor.Red == kWhite.Red &&
                     PenColor.Green == kWhite.Green && PenColor.Blue == kWhite.Blue;
  QRgb rgb = black ? qRgb(0, 0, 0) : qRgb(PenColor.Red, PenColor.Green, PenColor.Blue);
  if (Grayscale) rgb = GrayOf(rgb);
  // A zero or negative line width still draws one pixel wide.
  const int width = std::max(LineWidth, 1);
  // The name-to-index lookup runs only when the fill pattern differs from the one last seen.
  if (!(FillPattern == fillPattern_)) {
    fillPattern_ = FillPattern;
    fillIndex_ = PatternIndexFromName(FillPattern);
  }
  // XOR draws outlines only, whatever the fill pattern, so a second draw can undo the first
  // exactly.
  const Qt::BrushStyle brush = XorMode ? Qt::NoBrush : FillBrushStyle(fillIndex_);
  const PenKey key{rgb, LineStyle, width, static_cast<int>(brush)};
  // Pen and brush are rebuilt only when colour, style, width or brush style changes; otherwise the
  // cached pair is handed to the painter again.
  if (!(key == penKey_)) {
    penKey_ = key;
    const QColor color = QColor::fromRgb(rgb);
    pen_ = QPen(color);
    pen_.setStyle(LinePenStyle(LineStyle));
    pen_.setWidth(width);
    // A thin line leaves its end pixel out, as lines joined end to end and XOR
    // lines need; a wide one ends round.
    pen_.setCapStyle(width > 1 ? Qt::RoundCap : Qt::FlatCap);
    // Thin lines keep miter joins, while wide ones join round to match their round caps.
    pen_.setJoinStyle(width > 1 ? Qt::RoundJoin : Qt::MiterJoin);
    brush_ = QBrush(color, brush);
  }
  QPainter& painter = Canvas->Painter();
  painter.setPen(pen_);
  painter.setBrush(brush_);
}

void GraphicsImp::RestoreCanvas() {
  if (!Canvas || !Canvas->Active()) return;
  Canvas->SetCopyMode(SavedCopyMode);
  Canvas->Changed();
  ReleaseVectorState();
}

void GraphicsImp::DeviceLine(int x1, int y1, int x2, int y2) {
  if (!Canvas || !Canvas->Active()) return;
  PrepareCanvas();
  Canvas->Painter().drawLine(x1, y1, x2, y2);
  RestoreCanvas();
}

void GraphicsImp::DeviceEllipse(int x, int y, int radius) {
  // A zero or negative radius draws nothing, and the canvas is neither prepared nor restored.
  if (!Canvas || !Canvas->Active() || radius <= 0) return;
  PrepareCanvas();
  Canvas->Painter().drawEllipse(QPoint(x, y), radius, radius);
  RestoreCanvas();
}

// === Primitives ==============================================================================

void GraphicsImp::DrawLine(double x1, double y1, double x2, double y2) {
  // Only a missing canvas is checked here; an inactive one is left for DeviceLine to refuse.
  if (!Canvas) return;
  int ax = 0, ay = 0, bx = 0, by = 0;
  WorldToDevice(x1, y1, ax, ay);
  WorldToDevice(x2, y2, bx, by);
  DeviceLine(ax, ay, bx, by);
}

QRgb GraphicsImp::DeviceRgb(const DrawColor& color) const {
  const QRgb rgb = qRgb(color.Red, color.Green, color.Blue);
  return Grayscale ? GrayOf(rgb) : rgb;
}

DrawColor GraphicsImp::SetPixel(double x, double y, const DrawColor& color) {
  // The packed value is taken before drawing. The returned colour is rebuilt from it rather than
  // read from the device, so grayscale never shows in the result.
  const int value = ColorToInt(color);
  if (Canvas && Canvas->Active()) {
    int px = 0;
    int py = 0;
    WorldToDevice(x, y, px, py);
    // An image canvas is written directly, and points off the image are skipped. Any other device
    // gets a one-point draw, with the painter's pen saved and put back around it.
    if (QImage* image = Canvas->Image()) {
      if (image->rect().contains(px, py)) image->setPixel(px, py, DeviceRgb(color));
    } else {
      QPainter& painter = Canvas->Painter();
      const QPen saved = painter.pen();
      painter.setPen(QColor::fromRgb(DeviceRgb(color)));
      painter.drawPoint(px, py);
      painter.setPen(saved);
    }
    Canvas->Changed();
  }
  return ColorFromInt(value);
}

DrawColor GraphicsImp::GetPixel(double x, double y) const {
  // Only an image canvas can be read back. Without one, and for points off the image, colour 0 is
  // the answer.
  if (!Canvas || !Canvas->Image()) return ColorFromInt(0);
  int px = 0;
  int py = 0;
  WorldToDevice(x, y, px, py);
  const QImage* image = Canvas->Image();
  if (!image->rect().contains(px, py)) return ColorFromInt(0);
  const QRgb rgb = image->pixel(px, py);
  return ColorFromInt(RgbToColor(qRed(rgb), qGreen(rgb), qBlue(rgb)));
}

void GraphicsImp::DrawPolygon(std::span<const WorldPoint> points) {
  if (!Canvas || !Canvas->Active() || points.empty()) return;
  // The polygon gets one slot more than the points, for a closing copy of the first point; three
  // world points give four device points, with the last equal to the first.
  polygon_.resize(static_cast<int>(points.size()) + 1);
  QPoint* device = polygon_.data();
  // Copies, so that the stores into the polygon cannot make the loop read them again.
  const GraphicsTabData view = View();
  const double deviceHeight = DeviceHeight;
  for (const WorldPoint& p : points) {
    int px = 0;
    int py = 0;
    ViewWorldToDevice(view, deviceHeight, p.X, p.Y, px, py);
    *device++ = QPoint(px, py);
  }
  *device = polygon_.front();
  PrepareCanvas();
  Canvas->Painter().drawPolygon(polygon_);
  RestoreCanvas();
}

void GraphicsImp::DrawDot(const PointClass& point) {
  // Dots narrower than 0.01 inch are drawn at 0.01 inch.
  const double width = std::max(DotWidth, kMinDotWidth);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // The pixel size of the width is found by converting (width, 0) and (0, 0) and subtracting,
  // which cancels the view's origin. At 100 pixels per inch, a 0.05-inch dot gives about 5.
  WorldToDevice(width, 0.0, x1, y1);
  WorldToDevice(0.0, 0.0, x0, y0);
  int px = 0;
  int py = 0;
  WorldToDevice(point.x, point.y, px, py);
  DeviceCircle(px, py, x1 - x0);
}

void GraphicsImp::DrawXMark(double x, double y, int h) {
  int px = 0;
  int py = 0;
  WorldToDevice(x, y, px, py);
  // Style and width are kept aside and put back after the two strokes, since SetLineStyle(0) is
  // called to draw them.
  const int style = LineStyle;
  const int width = LineWidth;
  SetLineStyle(0);
  // The far end is one pixel further out because DeviceLine leaves its end pixel off. For example,
  // h = 3 at (10, 10) draws from (7, 7) to (14, 14), covering 7 through 13.
  DeviceLine(px - h, py - h, px + h + 1, py + h + 1);
  DeviceLine(px - h, py + h, px + h + 1, py - h - 1);
  LineStyle = style;
  LineWidth = width;
}

void GraphicsImp::DrawPlusMark(double x, double y, int h, int lineStyle) {
  int px = 0;
  int py = 0;
  WorldToDevice(x, y, px, py);
  const int width = LineWidth;
  SetLineStyle(lineStyle);
  DeviceLine(px, py - h, px, py + h + 1);
  DeviceLine(px - h, py, px + h + 1, py);
  LineWidth = width;
}

// === Printer =================================================================================

double GraphicsImp::PageWidth() const {
  QPrinter& printer = PrinterObject();
  const int dpi = printer.logicalDpiX();
  // Page pixels divided by the printer's dots per inch give inches, which are then scaled by
  // PrintScale. For example, 4960 pixels at 600 dpi with scale 2 gives about 16.5 inches, and a
  // zero dpi gives 0.
  return dpi > 0 ? static_cast<double>(printer.width()) / dpi * PrintScale : 0.0;
}

double GraphicsImp::PageHeight() const {
  QPrinter& printer = PrinterObject();
  const int dpi = printer.logicalDpiY();
  return dpi > 0 ? static_cast<double>(printer.height()) / dpi * PrintScale : 0.0;
}

bool GraphicsImp::PrinterAvailable() const {
  // True when the system lists at least one printer by name.
  return !QPrinterInfo::availablePrinterNames().isEmpty();
}

void GraphicsImp::BeginDoc() {
  if (printJob_) return;  // the job has begun
  auto job = std::make_unique<PrinterJob>();
  job->BeginDoc();
  printJob_ = std::move(job);
  // From here on, every primitive draws on the job's sheet until EndDoc.
  Canvas = &printJob_->Canvas();
}

void GraphicsImp::NewPage() {
  if (printJob_) printJob_->NewPage();
}

void GraphicsImp::EndDoc() {
  if (printJob_) {
    // The job is moved out of the member first, so printJob_ is already empty while the job ends.
    // Canvas is cleared only if it still points at this job's sheet.
    const std::unique_ptr<PrintJob> job = std::move(printJob_);
    if (Canvas == &job->Canvas()) Canvas = nullptr;
    job->EndDoc();
  } else if (Canvas && Canvas->Device() == &PrinterObject()) {
    Canvas->End();
  }
}
