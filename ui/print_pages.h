#pragma once
// PageGrid: a print region laid out on whole printer pages, and the painting and
// printing of those pages: the working part of the print preview form, kept apart
// from the form so that it runs without one.
//
// Units are drawing inches, y up. W and H, the drawing inches one sheet holds, are
// the preview renderer's page size (the printer's printable area times the print
// scale). Column c covers x from c W to (c + 1) W, row r (0 the lowest) y from r H
// to (r + 1) H: page lines lie at whole multiples of the page size, so sheets printed
// at full size abut edge to edge. The pages of the grid are columns ColStart ..
// ColEnd - 1 and rows RowStart .. RowEnd - 1 (whole numbers held in doubles); the
// page of column index i (0 leftmost) and row index j (0 lowest) has the flag
// PageSelected[i + j ColCount].
//
// The centring shift moves the real objects of the current drawing: from the first
// ComputePageGrid on, every object stands moved by (ShiftX, ShiftY) until
// RestoreDrawing (which the destructor calls too) takes it back. The user offsets
// move the objects only while one PaintPages runs and are taken back even when the
// painting throws. Object extents cached in the objects are not recomputed.
//
// Printing goes through a PrintJob, whose steps throw PrintFailure; a failed run is
// aborted, leaves the drawing (objects and layers) as it was and passes the failure on.
// A sheet of a tiled print draws the marks and labels of its own page and of the
// pages around it (their marks reach its edge lines) and only the objects whose
// drawing reaches it, so that a print costs what its sheets hold: where each object's
// drawing reaches is measured once per run, on the printer renderer itself.
//
// User-interface thread only.
#include <memory>
#include <stdexcept>
#include <vector>

#include "model/object.h"
#include "platform/ansi_string.h"
#include "ui/canvas.h"
#include "ui/graphics_imp.h"

class PrintFile;
class QPagedPaintDevice;
class QPrinter;

// A printer that refused a step of a print job.
class PrintFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The printer of one print job: sheets, and a surface on which each is drawn.
class PrintJob {
 public:
  virtual ~PrintJob() = default;
  // Starts the job on its first sheet; throws PrintFailure when the printer refuses.
  virtual void BeginDoc() = 0;
  // Ends the sheet and starts the next; throws PrintFailure.
  virtual void NewPage() = 0;
  // Finishes the job; throws PrintFailure when it could not be finished.
  virtual void EndDoc() = 0;
  // Ends a job that failed part-way, dropping what the printer allows; never throws.
  virtual void Abort() noexcept = 0;
  // The surface of the current sheet, open between BeginDoc and EndDoc.
  virtual TCanvas& Canvas() = 0;
  // The sheets of a job are numbered from 1 in the order they come; false for a
  // sheet outside the page numbers chosen for the job, which is then left out.
  virtual bool PrintsSheet(int /*number*/) const { return true; }
  // The sheets take colours as their grey tones.
  virtual bool Grayscale() const { return false; }
  // The printable area in device pixels and the device's pixels per inch.
  virtual int PageWidthPixels() const = 0;
  virtual int PageHeightPixels() const = 0;
  virtual int PixelsPerInchX() const = 0;
  virtual int PixelsPerInchY() const = 0;
};

// The job on a printer (the program's printer object unless another is given); the
// printer's page range, when it has one, chooses the sheets. A printer set to write a
// file writes it as the saves write theirs (PrintFile): the file takes the document
// only when EndDoc has it whole, and keeps what it held when the job fails, stops
// or is refused; the failure says why ("Can not write to file <path> (<reason>)").
class PrinterJob : public PrintJob {
 public:
  explicit PrinterJob(QPrinter* printer = nullptr);
  ~PrinterJob() override;
  PrinterJob(const PrinterJob&) = delete;
  PrinterJob& operator=(const PrinterJob&) = delete;
  void BeginDoc() override;
  void NewPage() override;
  void EndDoc() override;
  void Abort() noexcept override;
  TCanvas& Canvas() override { return canvas_; }
  bool PrintsSheet(int number) const override;
  bool Grayscale() const override;
  int PageWidthPixels() const override;
  int PageHeightPixels() const override;
  int PixelsPerInchX() const override;
  int PixelsPerInchY() const override;

 private:
  // The file's document while a job to a file runs, else the printer.
  QPagedPaintDevice& Device() const;
  QPrinter& printer_;
  std::unique_ptr<PrintFile> file_;  // a job to a file: its document
  TCanvas canvas_;                   // ends before the document goes
};

// The window-system renderer on a device of its own, the preview's paint box or a
// printer sheet: its view spans that device rather than the main window's drawing
// area, its page is the given paper (or the program's printer's), and it leaves the
// program's background colour alone.
class DeviceGraphics : public GraphicsImp {
 public:
  using GraphicsImp::GraphicsImp;
  // The printable area in inches before the print scale; 0: the program's printer's.
  double PaperWidth = 0.0;
  double PaperHeight = 0.0;
  // The device's width in pixels; 0: the canvas's.
  int DeviceWidth = 0;

  void BackgroundChanged(bool) override {}
  double ViewRight() const override;
  double ViewBottom() const override;
  double PageWidth() const override;
  double PageHeight() const override;
  // A printer object that can print (a PDF file counts) or a given paper.
  bool PrinterAvailable() const override;
};

// The print scale choices of the form: 100 %, 50 %, 25 %, Fit to Page, typed.
enum class PrintScaleChoice { Full, Half, Quarter, Fit, Typed };

// One sheet of a print run: the drawing-inch point on the sheet's lower-left corner
// (for the printer renderer's scale) and, in a print by layer, the layer it printed.
struct PrintedSheet {
  double OriginX = 0.0;
  double OriginY = 0.0;
  int Layer = -1;  // -1: an ordinary print
};

class PageGrid {
 public:
  // Makes the five mark objects (taking their style defaults from the current
  // drawing, if any).
  PageGrid();
  virtual ~PageGrid();
  PageGrid(const PageGrid&) = delete;
  PageGrid& operator=(const PageGrid&) = delete;

  // --- Layout state ----------------------------------------------------------------
  AbstractGraphics* Preview = nullptr;  // the preview renderer, not owned; gives W and H
  double ExtentLeft = 0.0;    // the print region, set once by SetRegion
  double ExtentRight = 0.0;
  double ExtentTop = 0.0;
  double ExtentBottom = 0.0;
  bool RegionGiven = false;   // the caller gave the region (a selection or two corners)
  double ColStart = 0.0;
  double ColEnd = 0.0;
  double RowStart = 0.0;
  double RowEnd = 0.0;
  int ColCount = 0;
  int RowCount = 0;
  double GridLeft = 0.0;      // ColStart W .. ColEnd W; the region before the first grid
  double GridRight = 0.0;
  double GridBottom = 0.0;    // RowStart H .. RowEnd H
  double GridTop = 0.0;
  std::vector<unsigned char> PageSelected;  // 1: the page is printed
  double ShiftX = 0.0;        // the centring shift the objects stand moved by
  double ShiftY = 0.0;

  // --- Options (the form keeps them in step with its controls) ---------------------
  bool AlignmentMarksOn = true;
  bool PageLabelsOn = true;
  bool FileNameOn = true;
  int PrintOrder = 0;  // 0 rows first, 1 columns first
  PrintScaleChoice Choice = PrintScaleChoice::Full;
  bool YardageGridOn = false;
  double OffsetX = 0.0;  // inches the drawing moves on the pages while painting
  double OffsetY = 0.0;

  // --- Results -----------------------------------------------------------------------
  int PageCount = 0;                 // what the last PaintPages counted (0: no page picked)
  std::vector<PrintedSheet> Sheets;  // the sheets the last print run printed, in order

  // --- Mark objects, never part of a drawing -----------------------------------------
  std::unique_ptr<ObjectClass> OutsideFrame;  // 'P', four 'L' points, fill "LINE"
  std::unique_ptr<ObjectClass> PageFrame;     // the same, for unselected pages
  std::unique_ptr<ObjectClass> MarkArc;       // 'P', 'X' 'C' 'O': a quarter circle
  std::unique_ptr<ObjectClass> MarkLine;      // 'P', 'L' 'O': the tick
  std::unique_ptr<ObjectClass> LabelText;     // 'T', size and width 0.12, built-in font

  // --- Operations ------------------------------------------------------------------------
  // The print region; the grid bounds take it too until the first grid computation.
  void SetRegion(double left, double right, double top, double bottom, bool given);
  // W and H from the preview renderer; the grid, its counts, the centring shift (the
  // previous one taken back first) and fresh page flags, all 1. The layout is
  // anchored to the drawing origin for 100 % and Fit to Page with no given region,
  // else the region is centred in the smallest block of whole pages that holds it.
  // A page size that is not a positive number gives an empty grid.
  void ComputePageGrid();
  // Every object of the current drawing moved by (dx, dy): points and plaid points.
  static void MoveDrawing(double dx, double dy);
  // Takes the centring shift back; the shift becomes 0. Safe to call again.
  void RestoreDrawing();

  // The page decorations, then the drawing moved by the offsets, on the renderer;
  // preview true for the preview, false for a printer sheet. Returns PageCount: the
  // pages picked, 1 for a one-page grid or Fit to Page, 0 with no page picked.
  int PaintPages(AbstractGraphics& renderer, bool preview);
  // The view outside the grid, hatched.
  void HatchOutsideGrid(AbstractGraphics& renderer);
  // The frame object as the rectangle x1..x2, y1..y2, drawn hatched.
  void DrawHatchedRect(AbstractGraphics& renderer, ObjectClass& frame, double x1, double x2,
                       double y1, double y2);
  // A quarter circle of radius 0.25 about the corner (x, y) with a tick to its middle,
  // pointing (sx, sy) (each +1 or -1) into the page.
  void DrawAlignmentMark(AbstractGraphics& renderer, double x, double y, int sx, int sy);

  // The selected pages, one sheet each in the print order (or the one Fit to Page
  // sheet), within a job the caller has begun. `firstDone` is the caller's: false
  // before the first sheet of the job; every later sheet starts with NewPage. A sheet
  // the job leaves out (PrintJob::PrintsSheet) is skipped, its number counted.
  void PrintPages(PrintJob& job, bool& firstDone);
  // One page on the printer renderer; an unselected page is no sheet.
  void PrintPage(AbstractGraphics& renderer, PrintJob& job, int column, int row,
                 bool& firstDone);
  // The "Print" run: begins the job, prints the pages and ends it. On a failure the
  // job is aborted and the failure passed on.
  void Print(PrintJob& job);
  // The "Print By Layer" run: the pages once per layer that was on and shows
  // something, layer 0 first, each layer from a fresh sheet, in one job. The 24
  // layer records are as before afterwards, also when the printer fails (the job is
  // then aborted and the failure passed on).
  void PrintByLayer(PrintJob& job);

  // The sheets a "Print" run makes: one per selected page, or the one Fit to Page
  // sheet.
  int SheetCount() const;
  // Page flags by column and row index; out of range: false, nothing changed.
  bool IsSelected(int i, int j) const;
  void TogglePage(int i, int j);
  void SelectAll(bool selected);

 private:
  // The label and file-name texts of a page whose lower-left corner is (x, y).
  void DrawLabel(AbstractGraphics& renderer, double x, double y, const AnsiString& text);
  void DrawFrame(AbstractGraphics& renderer, ObjectClass& object);
  AnsiString FileNameText() const;
  // The objects of the sheet's rectangle x0 .. x1, y0 .. y1 in the order of the
  // drawing, each with the pen state the objects before it leave.
  void DrawObjectsOnSheet(AbstractGraphics& renderer, double x0, double x1, double y0,
                          double y1);
  // The sheets of the print run counted so far, the skipped ones included.
  int sheetNumber_ = 0;
  int printingLayer_ = -1;

  // Where an object's drawing reaches (drawing inches, pens and marks included) and
  // the fill pattern it starts from, which a dot takes up from the objects before it.
  struct ObjectReach {
    ObjectClass* Object;
    double Left, Right, Bottom, Top;
    PatternType FillBefore;
  };
  // The sheet being printed, while PrintPage paints it; the objects' reach, measured
  // on its first sheet by the renderer of the run (null outside a run).
  struct Sheet {
    int Column = 0;
    int Row = 0;
  };
  const Sheet* sheet_ = nullptr;
  DeviceGraphics* reachRenderer_ = nullptr;
  bool reachMeasured_ = false;
  std::vector<ObjectReach> reach_;
};

// The drawing-inch page size of a renderer, or 0 when it is not a positive finite
// number (no printer, or a print scale that is not positive).
double UsablePageWidth(const AbstractGraphics& renderer);
double UsablePageHeight(const AbstractGraphics& renderer);
