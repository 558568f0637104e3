#include "ui/print_pages.h"

#include <QPageRanges>
#include <QPrinter>
#include <algorithm>
#include <array>
#include <cmath>

#include "core/system_abstract.h"
#include "foundation/closing_writes.h"
#include "foundation/file_helpers.h"
#include "model/current_drawing.h"
#include "model/drawing.h"
#include "model/graphics.h"
#include "ui/canvas.h"
#include "ui/print_file.h"
#include "ui/printer_setup.h"
#include "ui/translated_format.h"

namespace {

// Radius of an alignment mark, and the share of it that its tick reaches along the
// diagonal (cos 45 degrees), drawing inches.
constexpr double kMarkRadius = 0.25;
constexpr double kMarkTick = 0.707;
// Where a page's texts start from its lower-left corner, drawing inches.
constexpr double kLabelLeft = 0.25;
constexpr double kFileNameRise = 0.65;
constexpr double kRowLabelRise = 0.45;
constexpr double kColumnLabelRise = 0.25;
constexpr double kLabelSize = 0.12;
// More pages than this is no print anyone means (a scale typed by mistake); such a
// grid is left empty rather than flags made for it.
constexpr double kMaxPages = 1.0e6;
// Page indexes are counted in int.
constexpr double kMaxIndex = 1.0e9;

const DrawColor& MarkColor() {
  static const DrawColor white = ColorFromName("WHITE");
  return white;
}

std::unique_ptr<ObjectClass> MakeOutline(const char* pointTypes) {
  auto object = std::make_unique<ObjectClass>('P');
  object->layer = -1;
  object->SetLineWidth(1);
  object->SetLineStyle(0);
  object->color = MarkColor();
  object->SetPattern(PatternType("LINE"));
  for (const char* type = pointTypes; *type; ++type) object->AddPoint(0.0, 0.0, *type);
  return object;
}

void SetPoint(ObjectClass& object, int index, double x, double y) {
  int n = 0;
  for (PointClass* point : object.Points())
    if (n++ == index) {
      point->x = x;
      point->y = y;
      return;
    }
}

// Moves the objects for as long as it lives.
class ScopedMove {
 public:
  ScopedMove(double dx, double dy) : dx_(dx), dy_(dy) { PageGrid::MoveDrawing(dx_, dy_); }
  ~ScopedMove() { PageGrid::MoveDrawing(-dx_, -dy_); }
  ScopedMove(const ScopedMove&) = delete;
  ScopedMove& operator=(const ScopedMove&) = delete;

 private:
  double dx_;
  double dy_;
};

// "Row %d of %d" and "column %d of %d" translated; an empty translation gives an
// empty label.
AnsiString PageLabel(const char* format, int number, int count) {
  if (SystemObject && SystemObject->Translate(format).empty()) return "";
  return FormatTranslated(format, number, count);
}

bool Positive(double value) { return std::isfinite(value) && value > 0.0; }

// The printer renderer with its primitives measured instead of drawn: the box that
// the drawing reaches in drawing inches, each primitive grown by what its pen and
// its marks (sized in device pixels) add, and a pixel more for rounding. Every
// other answer is the printer renderer's, so an object takes the same road here as
// on the sheet.
class ReachGraphics : public DeviceGraphics {
 public:
  ReachGraphics() : DeviceGraphics(nullptr) {}
  void Reset() { any_ = false; }
  bool Any() const { return any_; }
  double Left() const { return left_; }
  double Right() const { return right_; }
  double Bottom() const { return bottom_; }
  double Top() const { return top_; }

  void DrawLine(double x1, double y1, double x2, double y2) override {
    Add(x1, y1, 0.0, 0);
    Add(x2, y2, 0.0, 0);
  }
  DrawColor SetPixel(double x, double y, const DrawColor& color) override {
    Add(x, y, 0.0, 0);
    return DeviceGraphics::SetPixel(x, y, color);
  }
  void DrawPolygon(std::span<const WorldPoint> points) override {
    for (const WorldPoint& p : points) Add(p.X, p.Y, 0.0, 0);
  }
  void DrawDot(const PointClass& point) override {
    Add(point.x, point.y, std::max(DotWidth, 0.01), 0);
  }
  void DrawXMark(double x, double y, int halfSize) override { Add(x, y, 0.0, halfSize + 1); }
  void DrawPlusMark(double x, double y, int halfSize, int) override {
    Add(x, y, 0.0, halfSize + 1);
  }

 private:
  void Add(double x, double y, double inches, int pixels) {
    const double scale = View().Scale;
    const double reach =
        inches + (scale > 0.0 ? (pixels + std::max(LineWidth, 1) + 1) / scale : 0.0);
    if (!any_) {
      left_ = right_ = x;
      bottom_ = top_ = y;
      any_ = true;
    }
    left_ = std::min(left_, x - reach);
    right_ = std::max(right_, x + reach);
    bottom_ = std::min(bottom_, y - reach);
    top_ = std::max(top_, y + reach);
  }
  bool any_ = false;
  double left_ = 0.0, right_ = 0.0, bottom_ = 0.0, top_ = 0.0;
};

// The printer renderer of a job at the print scale s: a sheet's pixels and inches.
void SetUpPrinterRenderer(DeviceGraphics& renderer, PrintJob& job, double s) {
  const int dpiX = job.PixelsPerInchX();
  const int dpiY = job.PixelsPerInchY();
  renderer.PaperWidth = dpiX > 0 ? static_cast<double>(job.PageWidthPixels()) / dpiX : 0.0;
  renderer.PaperHeight = dpiY > 0 ? static_cast<double>(job.PageHeightPixels()) / dpiY : 0.0;
  renderer.DeviceWidth = job.PageWidthPixels();
  renderer.TextLineWidth = 2;  // stroked texts print two pixels wide
  renderer.DeviceHeight = job.PageHeightPixels();
  renderer.SetBackgroundWhite(true);
  renderer.Grayscale = job.Grayscale();
  GraphicsTabData& view = renderer.View();
  view.OriginX = view.OriginY = 0.0;
  view.Scale = Positive(s) ? dpiX / s : static_cast<double>(dpiX);
}

}  // namespace

double UsablePageWidth(const AbstractGraphics& renderer) {
  const double w = renderer.PageWidth();
  return Positive(w) ? w : 0.0;
}

double UsablePageHeight(const AbstractGraphics& renderer) {
  const double h = renderer.PageHeight();
  return Positive(h) ? h : 0.0;
}

PageGrid::PageGrid()
    : OutsideFrame(MakeOutline("LLLL")),
      PageFrame(MakeOutline("LLLL")),
      MarkArc(MakeOutline("XCO")),
      MarkLine(MakeOutline("LO")),
      LabelText(std::make_unique<ObjectClass>('T')) {
  LabelText->layer = -1;
  LabelText->size = kLabelSize;
  LabelText->width = kLabelSize;
  LabelText->SetAngle(0.0);
  LabelText->SetFont(BuiltInFontName);
  LabelText->AddPoint(0.0, 0.0, 0);
}

PageGrid::~PageGrid() { RestoreDrawing(); }

void PageGrid::SetRegion(double left, double right, double top, double bottom, bool given) {
  ExtentLeft = GridLeft = left;
  ExtentRight = GridRight = right;
  ExtentTop = GridTop = top;
  ExtentBottom = GridBottom = bottom;
  RegionGiven = given;
}

// === Devices =================================================================================

PrinterJob::PrinterJob(QPrinter* printer) : printer_(printer ? *printer : PrinterObject()) {}

PrinterJob::~PrinterJob() { Abort(); }

QPagedPaintDevice& PrinterJob::Device() const {
  if (file_) return file_->Device();
  return printer_;
}

void PrinterJob::BeginDoc() {
  // After a termination signal no answer of the set-up (its replace question
  // cancelled by the signal) may lead to a print.
  if (!MayWriteFiles()) throw PrintFailure(kClosingWriteRefused);
  if (PrintFile::WritesFile(printer_)) {
    auto file = std::make_unique<PrintFile>(printer_);
    AnsiString message;
    if (!file->Open(message)) throw PrintFailure(message);
    file_ = std::move(file);
  }
  canvas_.Begin(&Device());
  if (!canvas_.Active()) {
    canvas_.End();
    file_.reset();
    throw PrintFailure("The printer could not start the print job");
  }
}

void PrinterJob::NewPage() {
  // A job under way when the program is told to end stops at its next sheet: what it
  // would write is refused at its end all the same, and the close waits for it.
  if (!MayWriteFiles()) throw PrintFailure(kClosingWriteRefused);
  // Nor does a print whose file already refused a piece go on to its end.
  if (AnsiString message; file_ && file_->Failed(message)) throw PrintFailure(message);
  if (!canvas_.Active() || !Device().newPage())
    throw PrintFailure("The printer could not start a new page");
}

void PrinterJob::EndDoc() {
  const bool active = canvas_.Active();
  const bool ended = active && canvas_.Painter().end();
  canvas_.End();
  if (!ended) {
    file_.reset();
    throw PrintFailure("The printer could not finish the print job");
  }
  if (file_) {
    AnsiString message;
    const bool written = file_->Write(message);
    file_.reset();
    if (!written) throw PrintFailure(message);
  }
}

void PrinterJob::Abort() noexcept {
  // A file's document is only dropped: the file was never touched.
  if (canvas_.Active() && !file_) printer_.abort();
  canvas_.End();
  file_.reset();
}

bool PrinterJob::PrintsSheet(int number) const {
  if (printer_.printRange() != QPrinter::PageRange) return true;
  const QPageRanges ranges = printer_.pageRanges();
  return ranges.isEmpty() || ranges.contains(number);
}

bool PrinterJob::Grayscale() const { return PrintFile::Grayscale(printer_); }

int PrinterJob::PageWidthPixels() const { return Device().width(); }
int PrinterJob::PageHeightPixels() const { return Device().height(); }
int PrinterJob::PixelsPerInchX() const { return Device().logicalDpiX(); }
int PrinterJob::PixelsPerInchY() const { return Device().logicalDpiY(); }

double DeviceGraphics::ViewRight() const {
  const int width = DeviceWidth > 0 ? DeviceWidth : (Canvas ? Canvas->Width() : 0);
  double x = 0.0;
  double y = 0.0;
  DeviceToWorld(width, static_cast<int>(DeviceHeight), x, y);
  return x;
}

double DeviceGraphics::ViewBottom() const {
  double x = 0.0;
  double y = 0.0;
  DeviceToWorld(0, static_cast<int>(DeviceHeight), x, y);
  return y;
}

double DeviceGraphics::PageWidth() const {
  return PaperWidth > 0.0 ? PaperWidth * PrintScale : GraphicsImp::PageWidth();
}

double DeviceGraphics::PageHeight() const {
  return PaperHeight > 0.0 ? PaperHeight * PrintScale : GraphicsImp::PageHeight();
}

bool DeviceGraphics::PrinterAvailable() const {
  return (PaperWidth > 0.0 && PaperHeight > 0.0) || PrinterObject().isValid();
}

// === Page grid ===============================================================================

void PageGrid::MoveDrawing(double dx, double dy) {
  DrawingData* drawing = CurrentDrawing();
  if (!drawing || (dx == 0.0 && dy == 0.0)) return;
  for (ObjectClass* object : drawing->Objects()) CopyPointsOffset(object, object, dx, dy);
}

void PageGrid::RestoreDrawing() {
  MoveDrawing(-ShiftX, -ShiftY);
  ShiftX = ShiftY = 0.0;
}

void PageGrid::ComputePageGrid() {
  const double w = Preview ? UsablePageWidth(*Preview) : 0.0;
  const double h = Preview ? UsablePageHeight(*Preview) : 0.0;
  PageSelected.clear();
  RestoreDrawing();
  ColStart = ColEnd = RowStart = RowEnd = 0.0;
  ColCount = RowCount = 0;
  GridLeft = ExtentLeft;
  GridRight = ExtentRight;
  GridBottom = ExtentBottom;
  GridTop = ExtentTop;
  if (w == 0.0 || h == 0.0) return;

  double colStart = std::floor(ExtentLeft / w);
  double colEnd = std::ceil(ExtentRight / w);
  double rowStart = std::floor(ExtentBottom / h);
  double rowEnd = std::ceil(ExtentTop / h);
  double shiftX = 0.0;
  double shiftY = 0.0;
  const bool anchored =
      (Choice == PrintScaleChoice::Full || Choice == PrintScaleChoice::Fit) && !RegionGiven;
  if (!anchored) {
    // The region's left edge moved onto the page line at colStart and its top edge
    // onto the one at rowEnd; the block of whole pages is counted from those lines
    // (the same as flooring and ceiling the shifted edges, without their rounding).
    const double width = ExtentRight - ExtentLeft;
    const double height = ExtentTop - ExtentBottom;
    colEnd = colStart + std::ceil(width / w);
    rowStart = rowEnd - std::ceil(height / h);
    const double slackX = (colEnd - colStart) * w - width;
    const double slackY = (rowEnd - rowStart) * h - height;
    shiftX = (colStart * w - ExtentLeft) + slackX * 0.5;
    shiftY = (rowEnd * h - ExtentTop) - slackY * 0.5;
  }
  const double cols = colEnd - colStart;
  const double rows = rowEnd - rowStart;
  if (!std::isfinite(cols) || !std::isfinite(rows) || cols < 0.0 || rows < 0.0 ||
      cols * rows > kMaxPages || std::fabs(colStart) > kMaxIndex ||
      std::fabs(colEnd) > kMaxIndex || std::fabs(rowStart) > kMaxIndex ||
      std::fabs(rowEnd) > kMaxIndex)
    return;
  ColStart = colStart;
  ColEnd = colEnd;
  RowStart = rowStart;
  RowEnd = rowEnd;
  ColCount = static_cast<int>(cols);
  RowCount = static_cast<int>(rows);
  ShiftX = shiftX;
  ShiftY = shiftY;
  MoveDrawing(ShiftX, ShiftY);
  PageSelected.assign(static_cast<std::size_t>(ColCount) * RowCount, 1);
  GridLeft = ColStart * w;
  GridRight = ColEnd * w;
  GridBottom = RowStart * h;
  GridTop = RowEnd * h;
}

bool PageGrid::IsSelected(int i, int j) const {
  if (i < 0 || j < 0 || i >= ColCount || j >= RowCount) return false;
  const std::size_t index = static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * ColCount;
  return index < PageSelected.size() && PageSelected[index] != 0;
}

void PageGrid::TogglePage(int i, int j) {
  if (i < 0 || j < 0 || i >= ColCount || j >= RowCount) return;
  const std::size_t index = static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * ColCount;
  if (index < PageSelected.size()) PageSelected[index] = PageSelected[index] ? 0 : 1;
}

void PageGrid::SelectAll(bool selected) {
  for (unsigned char& flag : PageSelected) flag = selected ? 1 : 0;
}

int PageGrid::SheetCount() const {
  if (Choice == PrintScaleChoice::Fit) return 1;
  return static_cast<int>(std::count(PageSelected.begin(), PageSelected.end(), 1));
}

// === Painting ================================================================================

void PageGrid::DrawFrame(AbstractGraphics& renderer, ObjectClass& object) {
  renderer.DrawObject(&object, MarkColor(), 0, nullptr, 0, 1);
}

void PageGrid::DrawHatchedRect(AbstractGraphics& renderer, ObjectClass& frame, double x1,
                               double x2, double y1, double y2) {
  SetPoint(frame, 0, x1, y2);
  SetPoint(frame, 1, x1, y1);
  SetPoint(frame, 2, x2, y1);
  SetPoint(frame, 3, x2, y2);
  DrawFrame(renderer, frame);
}

void PageGrid::HatchOutsideGrid(AbstractGraphics& renderer) {
  const double w = UsablePageWidth(renderer);
  const double h = UsablePageHeight(renderer);
  const GraphicsTabData& view = renderer.View();
  const double left = view.OriginX;
  const double bottom = view.OriginY;
  const double right = left + renderer.ViewWidth();
  const double top = bottom + renderer.ViewHeight();
  const double gridLeft = ColStart * w;
  const double gridRight = ColEnd * w;
  DrawHatchedRect(renderer, *OutsideFrame, gridRight, right, bottom, top);
  DrawHatchedRect(renderer, *OutsideFrame, left, gridLeft, bottom, top);
  DrawHatchedRect(renderer, *OutsideFrame, gridRight, gridLeft, RowEnd * h, top);
  DrawHatchedRect(renderer, *OutsideFrame, gridRight, gridLeft, bottom, RowStart * h);
}

void PageGrid::DrawAlignmentMark(AbstractGraphics& renderer, double x, double y, int sx, int sy) {
  SetPoint(*MarkArc, 0, x + kMarkRadius * sx, y);
  SetPoint(*MarkArc, 1, x + kMarkRadius * sx, y + kMarkRadius * sy);
  SetPoint(*MarkArc, 2, x, y + kMarkRadius * sy);
  DrawFrame(renderer, *MarkArc);
  SetPoint(*MarkLine, 0, x, y);
  SetPoint(*MarkLine, 1, x + kMarkTick * kMarkRadius * sx, y + kMarkTick * kMarkRadius * sy);
  DrawFrame(renderer, *MarkLine);
}

AnsiString PageGrid::FileNameText() const { return PrintName(); }

void PageGrid::DrawLabel(AbstractGraphics& renderer, double x, double y, const AnsiString& text) {
  SetPoint(*LabelText, 0, x, y);
  LabelText->SetText(text);
  DrawFrame(renderer, *LabelText);
}

int PageGrid::PaintPages(AbstractGraphics& renderer, bool preview) {
  const double w = UsablePageWidth(renderer);
  const double h = UsablePageHeight(renderer);
  // c W f is a page edge in drawing inches on the preview and on the printer alike.
  const double f = preview || !Preview ? 1.0 : Preview->PrintScale;
  const bool fit = Choice == PrintScaleChoice::Fit;
  if (preview && !fit) HatchOutsideGrid(renderer);

  int count = 0;
  if (!fit) {
    const bool onePage = ColCount * RowCount == 1;
    for (double c = std::trunc(ColStart); c < ColEnd; c += 1.0) {
      for (double r = std::trunc(RowStart); r < RowEnd; r += 1.0) {
        const int i = static_cast<int>(c - ColStart);
        const int j = static_cast<int>(r - RowStart);
        if (!IsSelected(i, j)) {
          if (preview) DrawHatchedRect(renderer, *PageFrame, c * w, (c + 1) * w, r * h, (r + 1) * h);
          continue;
        }
        if (onePage) continue;
        ++count;
        // A sheet carries the marks and labels of its own page and of the pages
        // around it, whose marks reach its edge lines at the shared corners.
        if (!preview && sheet_ &&
            (std::fabs(c - sheet_->Column) > 1.0 || std::fabs(r - sheet_->Row) > 1.0))
          continue;
        const double x0 = c * w * f;
        const double x1 = (c + 1) * w * f;
        const double y0 = r * h * f;
        const double y1 = (r + 1) * h * f;
        if (AlignmentMarksOn) {
          // Every page corner but the four outer corners of the grid.
          const bool left = i == 0;
          const bool right = i == ColCount - 1;
          const bool bottom = j == 0;
          const bool top = j == RowCount - 1;
          if (!(left && bottom)) DrawAlignmentMark(renderer, x0, y0, 1, 1);
          if (!(left && top)) DrawAlignmentMark(renderer, x0, y1, 1, -1);
          if (!(right && top)) DrawAlignmentMark(renderer, x1, y1, -1, -1);
          if (!(right && bottom)) DrawAlignmentMark(renderer, x1, y0, -1, 1);
        }
        if (FileNameOn) DrawLabel(renderer, x0 + kLabelLeft, y0 + kFileNameRise, FileNameText());
        if (PageLabelsOn) {
          // Rows count from the top, columns from the left.
          DrawLabel(renderer, x0 + kLabelLeft, y0 + kRowLabelRise,
                    PageLabel("Row %d of %d", RowCount - j, RowCount));
          DrawLabel(renderer, x0 + kLabelLeft, y0 + kColumnLabelRise,
                    PageLabel("column %d of %d", i + 1, ColCount));
        }
      }
    }
  }
  if (count == 0) {
    // A one-page grid and Fit to Page make one sheet; with no page picked there is
    // none to count.
    count = SheetCount() > 0 ? 1 : 0;
    if (FileNameOn)
      DrawLabel(renderer, ColStart * w * f + kLabelLeft, RowStart * h * f + kFileNameRise,
                FileNameText());
  }
  PageCount = count;

  {
    const ScopedMove offset(OffsetX, OffsetY);
    if (YardageGridOn) renderer.DrawYardageGrid(ShiftX, ShiftY);
    if (!preview && sheet_ && reachRenderer_)
      DrawObjectsOnSheet(renderer, sheet_->Column * w * f, (sheet_->Column + 1) * w * f,
                         sheet_->Row * h * f, (sheet_->Row + 1) * h * f);
    else
      renderer.RedrawAll();
    if (preview && !fit) renderer.DrawPageGrid();
  }
  return count;
}

void PageGrid::DrawObjectsOnSheet(AbstractGraphics& renderer, double x0, double x1, double y0,
                                   double y1) {
  if (!reachMeasured_) {
    // Measured where the sheets draw: with the offsets applied and from the pen state
    // the page decorations leave.
    reachMeasured_ = true;
    auto& reach = static_cast<ReachGraphics&>(*reachRenderer_);
    reach.SetFillPattern(renderer.FillPattern);
    for (ObjectClass* object : CollectVisibleObjects(renderer, renderer.CurrentView)) {
      const PatternType before = reach.FillPattern;
      reach.Reset();
      reach.DrawObject(object, ColorFromIndex(0), 0, nullptr, 0, 1);
      if (reach.Any())
        reach_.push_back({object, reach.Left(), reach.Right(), reach.Bottom(), reach.Top(), before});
      else
        reach_.push_back({object, 1.0, 0.0, 1.0, 0.0, before});  // reaches no sheet
    }
  }
  for (const ObjectReach& object : reach_) {
    if (object.Right < x0 || object.Left > x1 || object.Top < y0 || object.Bottom > y1) continue;
    renderer.SetFillPattern(object.FillBefore);
    renderer.DrawObject(object.Object, ColorFromIndex(0), 0, nullptr, 0, 1);
  }
}

// === Printing ================================================================================

void PageGrid::PrintPage(AbstractGraphics& renderer, PrintJob& job, int column, int row,
                         bool& firstDone) {
  const int i = static_cast<int>(column - ColStart);
  const int j = static_cast<int>(row - RowStart);
  if (!IsSelected(i, j) || !job.PrintsSheet(++sheetNumber_)) return;
  if (firstDone)
    job.NewPage();
  else
    firstDone = true;
  const double s = Preview ? Preview->PrintScale : 1.0;
  GraphicsTabData& view = renderer.View();
  view.OriginX = column * UsablePageWidth(renderer) * s;
  view.OriginY = row * UsablePageHeight(renderer) * s;
  Sheets.push_back({view.OriginX, view.OriginY, printingLayer_});
  const Sheet sheet{column, row};
  struct SheetMark {
    const Sheet*& sheet;
    ~SheetMark() { sheet = nullptr; }
  } mark{sheet_};
  sheet_ = &sheet;
  PaintPages(renderer, false);
}

void PageGrid::PrintPages(PrintJob& job, bool& firstDone) {
  if (!Preview) return;
  const double s = Preview->PrintScale;
  DeviceGraphics renderer(&job.Canvas());
  SetUpPrinterRenderer(renderer, job, s);
  GraphicsTabData& view = renderer.View();
  // Where the objects reach is measured afresh for every run of sheets: a print by
  // layer shows other objects each time.
  ReachGraphics reach;
  SetUpPrinterRenderer(reach, job, s);
  struct ReachMark {
    PageGrid& grid;
    ~ReachMark() {
      grid.reachRenderer_ = nullptr;
      grid.reachMeasured_ = false;
      grid.reach_.clear();
    }
  } reachMark{*this};
  reachRenderer_ = &reach;
  reachMeasured_ = false;
  reach_.clear();

  if (Choice == PrintScaleChoice::Fit) {
    // One sheet, the region (where the centring shift put it) in its middle. In a
    // print by layer each layer's sheet is a sheet of its own.
    if (!job.PrintsSheet(++sheetNumber_)) return;
    if (firstDone)
      job.NewPage();
    else
      firstDone = true;
    const double wp = UsablePageWidth(*Preview);
    const double hp = UsablePageHeight(*Preview);
    view.OriginX = ExtentLeft + ShiftX - (wp - (ExtentRight - ExtentLeft)) * 0.5;
    view.OriginY = ExtentBottom + ShiftY - (hp - (ExtentTop - ExtentBottom)) * 0.5;
    Sheets.push_back({view.OriginX, view.OriginY, printingLayer_});
    PaintPages(renderer, false);
    return;
  }
  // Both orders start at the top-left page.
  const int firstColumn = static_cast<int>(std::trunc(ColStart));
  const int topRow = static_cast<int>(std::trunc(RowEnd - 1));
  if (PrintOrder == 1) {
    for (int c = firstColumn; c < ColEnd; ++c)
      for (int r = topRow; r >= RowStart; --r) PrintPage(renderer, job, c, r, firstDone);
  } else {
    for (int r = topRow; r >= RowStart; --r)
      for (int c = firstColumn; c < ColEnd; ++c) PrintPage(renderer, job, c, r, firstDone);
  }
}

void PageGrid::Print(PrintJob& job) {
  Sheets.clear();
  sheetNumber_ = 0;
  printingLayer_ = -1;
  job.BeginDoc();
  try {
    bool firstDone = false;
    PrintPages(job, firstDone);
    job.EndDoc();
  } catch (...) {
    job.Abort();
    throw;
  }
}

void PageGrid::PrintByLayer(PrintJob& job) {
  DrawingData* drawing = CurrentDrawing();
  if (!drawing) return;
  Sheets.clear();
  sheetNumber_ = 0;
  // The layer records as they were, put back on every way out.
  struct SavedLayers {
    DrawingData* drawing;
    std::array<layerlist, kLayerCount> records;
    ~SavedLayers() {
      for (int k = 0; k < kLayerCount; ++k) drawing->Layer(k) = records[k];
    }
  } saved{drawing, {}};
  for (int k = 0; k < kLayerCount; ++k) {
    saved.records[k] = drawing->Layer(k);
    drawing->Layer(k).layerOn = 0;
  }
  struct LayerMark {
    int& layer;
    ~LayerMark() { layer = -1; }
  } mark{printingLayer_};

  job.BeginDoc();
  try {
    bool firstDone = false;
    for (int k = 0; k < kLayerCount; ++k) {
      drawing->Layer(k).layerOn = 1;
      bool shows = false;
      for (const ObjectClass* object : drawing->Objects())
        if (object->IsVisible()) {
          shows = true;
          break;
        }
      if (shows && saved.records[k].layerOn != 0) {
        printingLayer_ = k;
        PrintPages(job, firstDone);
      }
      drawing->Layer(k).layerOn = 0;
    }
    job.EndDoc();
  } catch (...) {
    job.Abort();
    throw;
  }
}
