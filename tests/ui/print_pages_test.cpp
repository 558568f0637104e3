// The page grid, the page decorations and the print runs, driven without the form:
// a recording renderer stands for the preview (8 x 10.5 inch pages), and the runs
// print to a PDF printer of the same paper or to a scripted printer that fails.
#include "ui/print_pages.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPageRanges>
#include <QPageSize>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "model/drawing.h"
#include "model/layer.h"
#include "model/xarc.h"
#include "tests/support/core_services.h"
#include "tests/support/model_builders.h"
#include "tests/support/recording_graphics.h"
#include "tests/ui/image_print_job.h"
#include "tests/ui/ui_test_app.h"
#include "ui/canvas.h"

namespace {

using testsupport::AddOutline;
using testsupport::RecordingGraphics;

// A 8 x 10.5 inch printable area: Letter with quarter-inch margins.
void UseLetterPaper(QPrinter& printer) {
  printer.setPageSize(QPageSize(QPageSize::Letter));
  printer.setPageOrientation(QPageLayout::Portrait);
  printer.setPageMargins(QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch);
}

int PdfPageCount(const std::string& path) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) return -1;
  const QString text = QString::fromLatin1(file.readAll());
  return static_cast<int>(text.count(QRegularExpression("/Type\\s*/Page(?![s\\w])")));
}

using testsupport::ImageJob;

// A printer whose sheets are recordings of every paint call made on them, at 20
// pixels per inch on 8 x 10.5 inch sheets.
class PictureJob : public PrintJob {
 public:
  std::vector<QByteArray> Sheets;
  void BeginDoc() override { Start(); }
  void NewPage() override {
    Finish();
    Start();
  }
  void EndDoc() override { Finish(); }
  void Abort() noexcept override { canvas_.End(); }
  TCanvas& Canvas() override { return canvas_; }
  int PageWidthPixels() const override { return 160; }
  int PageHeightPixels() const override { return 210; }
  int PixelsPerInchX() const override { return 20; }
  int PixelsPerInchY() const override { return 20; }

 private:
  void Start() {
    picture_ = QPicture();
    canvas_.Begin(&picture_);
  }
  void Finish() {
    canvas_.End();
    Sheets.emplace_back(picture_.data(), static_cast<qsizetype>(picture_.size()));
  }
  QPicture picture_;
  TCanvas canvas_;
};

class PageGridTest : public ::testing::Test {
 protected:
  PageGridTest() {
    TestApplication();
    grid_.Preview = &preview_;
    services_.system.FileName = "/home/me/patterns/SHIRT.VES";
  }

  // A square piece with the given corners on the layer.
  ObjectClass* Piece(double left, double bottom, double right, double top, int layer = 0) {
    ObjectClass* object = AddOutline(*drawing_, "LLLL", {{left, bottom}, {right, bottom}, {right, top}, {left, top}});
    object->layer = layer;
    return object;
  }
  std::vector<std::pair<double, double>> Positions() const {
    std::vector<std::pair<double, double>> points;
    for (const ObjectClass* object : drawing_->Objects())
      for (const PointClass* p : object->Points()) points.emplace_back(p->x, p->y);
    return points;
  }
  // A 2 x 2 grid at 100 %: the region 1 .. 15 by 1 .. 20 on pages 8 x 10.5.
  void TwoByTwo() {
    Piece(1, 1, 15, 20);
    grid_.SetRegion(1, 15, 20, 1, false);
    grid_.ComputePageGrid();
  }
  // The corners of the drawn alignment marks and where their ticks point.
  struct Mark {
    double x, y;
    int sx, sy;
  };
  std::vector<Mark> Marks() const {
    std::vector<Mark> marks;
    const double tick = 0.707 * 0.25;
    for (const auto& line : preview_.Lines()) {
      const double dx = line.Points[1].X - line.Points[0].X;
      const double dy = line.Points[1].Y - line.Points[0].Y;
      if (std::abs(std::abs(dx) - tick) < 1e-9 && std::abs(std::abs(dy) - tick) < 1e-9)
        marks.push_back({line.Points[0].X, line.Points[0].Y, dx > 0 ? 1 : -1, dy > 0 ? 1 : -1});
    }
    return marks;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& text : preview_.Texts) texts.push_back(text.Text);
    return texts;
  }

  testsupport::CoreServices services_;
  testsupport::ScopedCurrentDrawing drawing_;
  RecordingGraphics preview_;
  PageGrid grid_;
};

TEST_F(PageGridTest, GridsAnchoredAndCentred) {
  const struct {
    const char* name;
    double left, right, bottom, top;
    double printScale;
    PrintScaleChoice choice;
    bool given;
    double colStart, colEnd, rowStart, rowEnd, shiftX, shiftY;
  } cases[] = {
      {"100 % anchored", 0.5, 17.5, 0.0, 10.0, 1.0, PrintScaleChoice::Full, false, 0, 3, 0, 1, 0, 0},
      // W = 16: left edge onto 0 (-0.5), plus half the slack (32 - 17) / 2.
      {"50 % centred", 0.5, 17.5, 0.0, 10.0, 2.0, PrintScaleChoice::Half, false, 0, 2, 0, 1, 7, 5.5},
      {"exactly one page wide", 0.0, 8.0, 0.0, 10.5, 1.0, PrintScaleChoice::Full, false, 0, 1, 0, 1, 0, 0},
      {"negative coordinates", -5.0, 3.0, -2.0, 4.0, 1.0, PrintScaleChoice::Full, false, -1, 1, -1, 1, 0, 0},
      {"fit stays anchored", 0.5, 17.5, 0.0, 10.0, 1.0, PrintScaleChoice::Fit, false, 0, 3, 0, 1, 0, 0},
      // A given region is centred at 100 % too: 17 in 24 inches, 10 in 10.5.
      {"given region", 0.5, 17.5, 0.0, 10.0, 1.0, PrintScaleChoice::Full, true, 0, 3, 0, 1, 3.0, 0.25},
      // Fit to Page with a chosen region is centred like any given region.
      {"fit, given region", 0.5, 17.5, 0.0, 10.0, 1.0, PrintScaleChoice::Fit, true, 0, 3, 0, 1, 3.0, 0.25},
      {"empty region", 0.0, 0.0, 0.0, 0.0, 1.0, PrintScaleChoice::Full, false, 0, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    preview_.PrintScale = c.printScale;
    grid_.Choice = c.choice;
    grid_.SetRegion(c.left, c.right, c.top, c.bottom, c.given);
    grid_.ComputePageGrid();
    EXPECT_DOUBLE_EQ(grid_.ColStart, c.colStart);
    EXPECT_DOUBLE_EQ(grid_.ColEnd, c.colEnd);
    EXPECT_DOUBLE_EQ(grid_.RowStart, c.rowStart);
    EXPECT_DOUBLE_EQ(grid_.RowEnd, c.rowEnd);
    EXPECT_NEAR(grid_.ShiftX, c.shiftX, 1e-12);
    EXPECT_NEAR(grid_.ShiftY, c.shiftY, 1e-12);
    EXPECT_EQ(grid_.ColCount, static_cast<int>(c.colEnd - c.colStart));
    EXPECT_EQ(grid_.RowCount, static_cast<int>(c.rowEnd - c.rowStart));
    EXPECT_EQ(grid_.PageSelected, std::vector<unsigned char>(grid_.ColCount * grid_.RowCount, 1));
    const double w = 8.0 * c.printScale;
    EXPECT_DOUBLE_EQ(grid_.GridLeft, c.colStart * w);
    EXPECT_DOUBLE_EQ(grid_.GridRight, c.colEnd * w);
  }
}

TEST_F(PageGridTest, TheShiftMovesTheObjectsOnceAndIsTakenBack) {
  Piece(0.5, 0.0, 17.5, 10.0);
  drawing_->FirstObject()->AddPlaidPoint(2.0, 3.0);
  const auto before = Positions();
  preview_.PrintScale = 2.0;
  grid_.Choice = PrintScaleChoice::Half;
  grid_.SetRegion(0.5, 17.5, 10.0, 0.0, false);
  grid_.ComputePageGrid();
  grid_.TogglePage(0, 0);
  grid_.ComputePageGrid();  // the previous shift is taken back first
  EXPECT_TRUE(grid_.IsSelected(0, 0)) << "a new grid selects every page";
  const PointClass* first = drawing_->FirstObject()->FirstPoint();
  EXPECT_DOUBLE_EQ(first->x, 0.5 + 7.0);
  EXPECT_DOUBLE_EQ(first->y, 0.0 + 5.5);
  EXPECT_DOUBLE_EQ(drawing_->FirstObject()->PlaidPoints().First()->x, 2.0 + 7.0);
  grid_.RestoreDrawing();
  grid_.RestoreDrawing();
  EXPECT_EQ(Positions(), before);
}

TEST_F(PageGridTest, APageGridOfOneHasNoMarksNoLabelsAndTheFileNameOnce) {
  Piece(1, 1, 5, 5);
  grid_.SetRegion(1, 5, 5, 1, false);
  grid_.ComputePageGrid();
  EXPECT_EQ(grid_.PaintPages(preview_, true), 1);
  EXPECT_TRUE(Marks().empty());
  ASSERT_EQ(Texts(), std::vector<std::string>{"SHIRT"});
  EXPECT_DOUBLE_EQ(preview_.Texts[0].X, 0.25);
  EXPECT_DOUBLE_EQ(preview_.Texts[0].Y, 0.65);
  EXPECT_DOUBLE_EQ(preview_.Texts[0].Height, 0.12);
  grid_.TogglePage(0, 0);
  EXPECT_EQ(grid_.PaintPages(preview_, true), 0) << "its one page left out: nothing to print";
}

TEST_F(PageGridTest, ATwoByTwoGridMarksEveryInnerCornerAndLabelsFromTheTopLeft) {
  TwoByTwo();
  EXPECT_EQ(grid_.PaintPages(preview_, true), 4);
  const std::vector<Mark> marks = Marks();
  ASSERT_EQ(marks.size(), 12u);
  for (const Mark& m : marks) {
    // Never at the grid's outer corners; always pointing into its page.
    const bool outer = (m.x == 0 || m.x == 16) && (m.y == 0 || m.y == 21);
    EXPECT_FALSE(outer) << m.x << "," << m.y;
  }
  int atCentre = 0;
  for (const Mark& m : marks) atCentre += m.x == 8 && m.y == 10.5;
  EXPECT_EQ(atCentre, 4) << "the four marks where the pages meet make one circle";
  const std::vector<std::string> texts = Texts();
  // Column by column, bottom row first; rows are numbered from the top.
  const std::vector<std::string> expected = {
      "SHIRT", "Row 2 of 2", "column 1 of 2", "SHIRT", "Row 1 of 2", "column 1 of 2",
      "SHIRT", "Row 2 of 2", "column 2 of 2", "SHIRT", "Row 1 of 2", "column 2 of 2"};
  EXPECT_EQ(texts, expected);
  EXPECT_DOUBLE_EQ(preview_.Texts[4].Y, 10.5 + 0.45) << "the top-left page's row label";
}

TEST_F(PageGridTest, OptionsUnselectedPagesAndNegativeColumns) {
  Piece(-5, 1, 3, 20);
  grid_.SetRegion(-5, 3, 20, 1, false);
  grid_.ComputePageGrid();
  ASSERT_EQ(grid_.ColStart, -1);
  services_.system.translations["column %d of %d"] = "Spalte %d von %d";
  services_.system.translations["Row %d of %d"] = "";
  grid_.FileNameOn = false;
  grid_.AlignmentMarksOn = false;
  grid_.TogglePage(1, 1);  // the top-right page
  EXPECT_EQ(grid_.PaintPages(preview_, true), 3);
  EXPECT_TRUE(Marks().empty());
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Spalte 1 von 2", "Spalte 1 von 2", "Spalte 2 von 2"}))
      << "labels count from 1 whatever the columns' numbers; an empty translation draws nothing";
  // The unselected page shows hatched: its frame is a filled polygon over the page.
  bool hatched = false;
  for (const auto& polygon : preview_.OfKind(testsupport::PrimitiveKind::Polygon))
    if (polygon.Pen.Fill == "LINE" && polygon.Points[0].X == 0 && polygon.Points[0].Y == 21 &&
        polygon.Points[2].X == 8 && polygon.Points[2].Y == 10.5)
      hatched = true;
  EXPECT_TRUE(hatched);
  grid_.SelectAll(false);
  preview_.Clear();
  grid_.FileNameOn = true;
  EXPECT_EQ(grid_.PaintPages(preview_, true), 0) << "no page selected counts none";
  EXPECT_EQ(Texts(), std::vector<std::string>{"SHIRT"});
  EXPECT_DOUBLE_EQ(preview_.Texts[0].X, -8 + 0.25);
}

TEST_F(PageGridTest, OffsetsMoveTheDrawingOnlyWhilePainting) {
  TwoByTwo();
  const auto shifted = Positions();
  grid_.OffsetX = 1.0;
  grid_.OffsetY = -2.0;
  grid_.PaintPages(preview_, false);
  bool moved = false;
  for (const auto& polygon : preview_.OfKind(testsupport::PrimitiveKind::Polygon))
    if (polygon.Points[0].X == 2.0 && polygon.Points[0].Y == -1.0) moved = true;
  EXPECT_TRUE(moved) << "the piece is drawn moved by the offsets";
  EXPECT_EQ(Positions(), shifted);
}

class PrintRunTest : public PageGridTest {
 protected:
  PrintRunTest() : pdf_(TestOwnOutputPath(".pdf")) {
    printer_.setOutputFormat(QPrinter::PdfFormat);
    printer_.setOutputFileName(QString::fromStdString(pdf_));
    UseLetterPaper(printer_);
    std::filesystem::remove(pdf_);
  }
  std::vector<std::pair<double, double>> Origins() const {
    std::vector<std::pair<double, double>> origins;
    for (const PrintedSheet& sheet : grid_.Sheets) origins.emplace_back(sheet.OriginX, sheet.OriginY);
    return origins;
  }
  std::string pdf_;
  QPrinter printer_{QPrinter::HighResolution};
};

TEST_F(PrintRunTest, PagesComeOutInTheChosenOrderWithoutBlankSheets) {
  TwoByTwo();
  using Origins = std::vector<std::pair<double, double>>;
  const struct {
    int order;
    bool dropBottomLeft;
    Origins expected;
  } cases[] = {
      {0, false, {{0, 10.5}, {8, 10.5}, {0, 0}, {8, 0}}},
      {1, false, {{0, 10.5}, {0, 0}, {8, 10.5}, {8, 0}}},
      {0, true, {{0, 10.5}, {8, 10.5}, {8, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.order);
    grid_.PrintOrder = c.order;
    grid_.SelectAll(true);
    if (c.dropBottomLeft) grid_.TogglePage(0, 0);
    PrinterJob job(&printer_);
    grid_.Print(job);
    EXPECT_EQ(this->Origins(), c.expected);
    EXPECT_EQ(PdfPageCount(pdf_), static_cast<int>(c.expected.size()));
  }
}

TEST_F(PrintRunTest, FitToPagePrintsOneSheetWithTheRegionCentred) {
  Piece(0, 0, 20, 10);
  grid_.SetRegion(0, 20, 10, 0, false);
  grid_.Choice = PrintScaleChoice::Fit;
  preview_.PrintScale = 2.75;
  grid_.ComputePageGrid();
  PrinterJob job(&printer_);
  grid_.Print(job);
  ASSERT_EQ(grid_.Sheets.size(), 1u);
  // The sheet holds 22 x 28.875 drawing inches around the 20 x 10 region.
  EXPECT_DOUBLE_EQ(grid_.Sheets[0].OriginX, -1.0);
  EXPECT_DOUBLE_EQ(grid_.Sheets[0].OriginY, -(28.875 - 10) / 2);
  EXPECT_EQ(PdfPageCount(pdf_), 1);
}

TEST_F(PrintRunTest, PrintByLayerPrintsEachShowingLayerFromAFreshSheet) {
  services_.drawingInterface.visible = testsupport::FakeDrawingInterface::LayerVisibility(false);
  TwoByTwo();  // a piece on layer 0
  Piece(2, 2, 6, 6, 5);
  Piece(2, 2, 6, 6, 7);
  for (int k = 0; k < kLayerCount; ++k) drawing_->Layer(k).layerOn = 0;
  for (int k : {0, 3, 5}) drawing_->Layer(k).layerOn = 1;  // 3 is on but empty, 7 off
  drawing_->Layer(5).cutratio = 3;
  std::array<layerlist, kLayerCount> before;
  for (int k = 0; k < kLayerCount; ++k) before[k] = drawing_->Layer(k);
  grid_.TogglePage(1, 0);
  PrinterJob job(&printer_);
  grid_.PrintByLayer(job);
  std::vector<int> layers;
  for (const PrintedSheet& sheet : grid_.Sheets) layers.push_back(sheet.Layer);
  EXPECT_EQ(layers, (std::vector<int>{0, 0, 0, 5, 5, 5}));
  EXPECT_EQ(PdfPageCount(pdf_), 6);
  for (int k = 0; k < kLayerCount; ++k) {
    EXPECT_EQ(drawing_->Layer(k).layerOn, before[k].layerOn) << k;
    EXPECT_EQ(drawing_->Layer(k).cutratio, before[k].cutratio) << k;
  }
  // Fit to Page: one sheet per layer, each a sheet of its own.
  grid_.Choice = PrintScaleChoice::Fit;
  ImageJob sheets;
  grid_.PrintByLayer(sheets);
  EXPECT_EQ(sheets.Sheets.size(), 2u);
}

TEST_F(PrintRunTest, ThePrintersPageRangeChoosesSheetsByTheirNumberInTheRun) {
  services_.drawingInterface.visible = testsupport::FakeDrawingInterface::LayerVisibility(false);
  TwoByTwo();  // a piece on layer 0
  Piece(2, 2, 6, 6, 5);
  grid_.TogglePage(0, 0);  // three sheets a layer: top left, top right, bottom right
  using Origins = std::vector<std::pair<double, double>>;
  const struct {
    const char* name;
    QPageRanges ranges;
    bool byLayer;
    Origins origins;
    std::vector<int> layers;
  } cases[] = {
      {"no range", {}, false, {{0, 10.5}, {8, 10.5}, {8, 0}}, {-1, -1, -1}},
      {"2-3", QPageRanges::fromString("2-3"), false, {{8, 10.5}, {8, 0}}, {-1, -1}},
      {"1,3", QPageRanges::fromString("1,3"), false, {{0, 10.5}, {8, 0}}, {-1, -1}},
      {"past the last", QPageRanges::fromString("4-9"), false, {}, {}},
      {"across the layers", QPageRanges::fromString("3-4"), true, {{8, 0}, {0, 10.5}}, {0, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    printer_.setPrintRange(c.ranges.isEmpty() ? QPrinter::AllPages : QPrinter::PageRange);
    printer_.setPageRanges(c.ranges);
    PrinterJob job(&printer_);
    if (c.byLayer)
      grid_.PrintByLayer(job);
    else
      grid_.Print(job);
    EXPECT_EQ(this->Origins(), c.origins);
    std::vector<int> layers;
    for (const PrintedSheet& sheet : grid_.Sheets) layers.push_back(sheet.Layer);
    EXPECT_EQ(layers, c.layers);
    // A job with no sheet in its range still ends as one blank sheet.
    EXPECT_EQ(PdfPageCount(pdf_), std::max<int>(1, static_cast<int>(c.origins.size())));
  }
}

TEST_F(PrintRunTest, APrinterThatFailsMidJobLeavesTheDrawingAsItWas) {
  services_.drawingInterface.visible = testsupport::FakeDrawingInterface::LayerVisibility(false);
  TwoByTwo();
  Piece(2, 2, 6, 6, 5);
  drawing_->Layer(9).layerOn = 0;
  std::array<int, kLayerCount> on{};
  for (int k = 0; k < kLayerCount; ++k) on[k] = drawing_->Layer(k).layerOn;
  grid_.OffsetX = 0.5;
  const auto positions = Positions();

  ImageJob byLayer;
  byLayer.FailAtNewPage = 4;  // the second layer's first sheet
  EXPECT_THROW(grid_.PrintByLayer(byLayer), PrintFailure);
  EXPECT_TRUE(byLayer.Aborted);
  EXPECT_FALSE(byLayer.Ended);
  for (int k = 0; k < kLayerCount; ++k) EXPECT_EQ(drawing_->Layer(k).layerOn, on[k]) << k;
  EXPECT_EQ(Positions(), positions);

  ImageJob plain;
  plain.FailAtNewPage = 2;
  EXPECT_THROW(grid_.Print(plain), PrintFailure);
  EXPECT_TRUE(plain.Aborted);
  EXPECT_EQ(Positions(), positions);

  // A printer that cannot start: no job to end.
  QPrinter broken(QPrinter::HighResolution);
  broken.setOutputFormat(QPrinter::PdfFormat);
  broken.setOutputFileName("/nonexistent-folder/x.pdf");
  PrinterJob refused(&broken);
  EXPECT_THROW(grid_.PrintByLayer(refused), PrintFailure);
  for (int k = 0; k < kLayerCount; ++k) EXPECT_EQ(drawing_->Layer(k).layerOn, on[k]) << k;
}

// A small marker on a 3 x 2 grid of sheets whose marks reach across the page lines:
// point names, grading arrows, notches, plaid points, a dot and a text near the
// edges, and a piece across a page corner.
class SheetContentTest : public PrintRunTest {
 protected:
  // Curves sampled as at start-up, whatever an earlier test left.
  struct StartCurves {
    int pieces = XarcPieces;
    StartCurves() { SetXarcPieces(kXarcPiecesAtStart); }
    ~StartCurves() { SetXarcPieces(pieces); }
  } curves_;

  SheetContentTest() {
    drawing_->PointNamesOn = true;
    drawing_->VerticesOn = true;
    for (int c = 0; c < 3; ++c)
      for (int r = 0; r < 2; ++r) {
        ObjectClass* piece = AddOutline(*drawing_, "LLXCL",
                                        {{8.0 * c + 1, 10.5 * r + 1},
                                         {8.0 * c + 7.8, 10.5 * r + 1},
                                         {8.0 * c + 7.8, 10.5 * r + 5},
                                         {8.0 * c + 7.9, 10.5 * r + 10.4},
                                         {8.0 * c + 1, 10.5 * r + 9}},
                                        'm');
        int n = 0;
        for (PointClass* p : piece->Points()) {
          if (n == 1) p->NewArrow(0.6, -0.3, "A1");
          if (n == 4) p->SetNotch(1);
          ++n;
        }
        piece->AddPlaidPoint(8.0 * c + 7.95, 10.5 * r + 3);
      }
    AddOutline(*drawing_, "LLLL", {{7, 9.5}, {9, 9.5}, {9, 11.5}, {7, 11.5}});  // across a corner
    AddOutline(*drawing_, "L", {{15.97, 4}});  // a dot on a page line
    ObjectClass* text = drawing_->AddObject('T');
    text->AddPoint(14.5, 20.0, 0);
    text->size = text->width = 0.3;
    text->SetFont(BuiltInFontName);
    text->SetText("ACROSS THE LINE");
    grid_.SetRegion(0, 24, 21, 0, false);
    grid_.ComputePageGrid();
  }
};

// Printing draws on each sheet what reaches it and nothing else: the sheet's paint
// calls are the same whether or not the drawing holds objects away from it.
TEST_F(SheetContentTest, ASheetPaintsOnlyTheObjectsThatReachIt) {
  PictureJob all;
  grid_.Print(all);
  ASSERT_EQ(all.Sheets.size(), 6u);
  // Every object's reach, generously: its points' box grown by two inches.
  struct Box {
    const ObjectClass* object;
    double left, right, bottom, top;
  };
  std::vector<Box> boxes;
  for (const ObjectClass* object : drawing_->Objects()) {
    Box box{object, 1e9, -1e9, 1e9, -1e9};
    for (const PointClass* p : object->Points()) {
      box.left = std::min(box.left, p->x - 2);
      box.right = std::max(box.right, p->x + 2);
      box.bottom = std::min(box.bottom, p->y - 2);
      box.top = std::max(box.top, p->y + 2);
    }
    if (object->type == 'T') box.right += 8;
    boxes.push_back(box);
  }
  for (std::size_t k = 0; k < grid_.Sheets.size(); ++k) {
    const double x0 = grid_.Sheets[k].OriginX;
    const double y0 = grid_.Sheets[k].OriginY;
    services_.drawingInterface.visible = [&](const ObjectClass* object) {
      for (const Box& box : boxes)
        if (box.object == object)
          return box.right >= x0 && box.left <= x0 + 8 && box.top >= y0 && box.bottom <= y0 + 10.5;
      return true;  // the page marks, which show their vertices too
    };
    PictureJob near;
    grid_.Print(near);
    services_.drawingInterface.visible = nullptr;
    ASSERT_EQ(near.Sheets.size(), 6u);
    EXPECT_TRUE(near.Sheets[k] == all.Sheets[k])
        << "sheet " << k << ": " << all.Sheets[k].size() << " bytes of paint calls, "
        << near.Sheets[k].size() << " with only the objects near it";
  }
}

// The sheets come out pixel for pixel as the print of the same marker on which each
// sheet drew the whole drawing and every page's marks (the fixture, six sheets side
// by side).
TEST_F(SheetContentTest, SheetsPrintAsWhenEachDrewEverything) {
  constexpr int dpi = 20;
  ImageJob sheets(dpi);
  grid_.Print(sheets);
  ASSERT_EQ(sheets.Sheets.size(), 6u);
  const int w = sheets.Sheets[0].width();
  const int h = sheets.Sheets[0].height();
  QImage row(6 * w, h, QImage::Format_RGB32);
  {
    QPainter painter(&row);
    for (int k = 0; k < 6; ++k) painter.drawImage(k * w, 0, sheets.Sheets[k]);
  }
  row.save(QString::fromStdString(TestOutputPath("printed_sheets.png")));
  const QImage expected(VESTREL_TEST_DATA_DIR "/ui/printed_sheets.png");
  ASSERT_FALSE(expected.isNull());
  for (int k = 0; k < 6; ++k)
    EXPECT_TRUE(expected.copy(k * w, 0, w, h).convertToFormat(QImage::Format_RGB32) == sheets.Sheets[k])
        << "sheet " << k;
}

}  // namespace
