/*
 * Tests GraphicsImp, which maps world coordinates to device pixels and draws lines, polygons,
 * marks, dots and pixels on a canvas, and which also runs a print job. Most tests use
 * ImageRenderer, which binds a TCanvas to a QImage of its own, then read pixels back to check
 * mapping, XOR drawing, fill patterns, colour swaps and mark sizes. The last test borrows the
 * program-wide printer, sends two dense pages to a PDF file, and checks that a write that fails
 * leaves the earlier file untouched. That test restores the printer's output file and format when
 * it ends.
 */
#include "ui/graphics_imp.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPrinter>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "model/point.h"
#include "tests/support/test_env.h"
#include "tests/ui/ui_test_app.h"
#include "ui/canvas.h"
#include "ui/print_pages.h"

namespace {

// A renderer on an image of its own, the view at origin 0 and scale 10.
struct ImageRenderer {
  // TestApplication is called before anything else, so the image is filled and the canvas begun
  // only after it. A white or black background is chosen per test because the renderer's colour
  // choices depend on BackgroundWhite.
  explicit ImageRenderer(bool white, QSize size = {200, 200})
      : image(size, QImage::Format_RGB32) {
    TestApplication();
    image.fill(white ? Qt::white : Qt::black);
    canvas.Begin(&image);
    renderer.Canvas = &canvas;
    renderer.BackgroundWhite = white;
    // DeviceHeight is the image height because device y counts down from it. With scale 10 and
    // height 200, world y 0 is row 200 and world y 20 is row 0.
    renderer.DeviceHeight = size.height();
    renderer.View().OriginX = 0.0;
    renderer.View().OriginY = 0.0;
    renderer.View().Scale = 10.0;
  }
  // Format_RGB32 pixels carry an 0xFF alpha byte, so it is masked off to compare with the 24-bit
  // kWhite and kBlack.
  QRgb At(int x, int y) const { return image.pixel(x, y) & 0xFFFFFF; }

  QImage image;
  TCanvas canvas;
  GraphicsImp renderer;
};

constexpr QRgb kWhite = 0xFFFFFF;
constexpr QRgb kBlack = 0x000000;

TEST(GraphicsImp, MapsWorldToDevicePixelsAndBack) {
  GraphicsImp renderer;
  renderer.View().OriginX = 0.0;
  renderer.View().OriginY = 0.0;
  renderer.View().Scale = 10.0;
  renderer.DeviceHeight = 500.0;
  int x = 0;
  int y = 0;
  // x is 1.26 * 10 = 12.6, rounded to 13. y is 500 - 2.0 * 10 = 480.
  renderer.WorldToDevice(1.26, 2.0, x, y);
  EXPECT_EQ(x, 13);
  EXPECT_EQ(y, 480);
  double wx = 0.0;
  double wy = 0.0;
  // The way back gives 13 / 10 = 1.3 and (500 - 480) / 10 = 2.0. The 0.06 lost to rounding does
  // not come back.
  renderer.DeviceToWorld(13, 480, wx, wy);
  EXPECT_DOUBLE_EQ(wx, 1.3);
  EXPECT_DOUBLE_EQ(wy, 2.0);
  // The view's edges are the world points of the canvas's corners.
  ImageRenderer r(true, {300, 500});
  // With a 300 by 500 canvas at scale 10, the right edge is 300 / 10 = 30 and the top edge is 500
  // / 10 = 50.
  EXPECT_DOUBLE_EQ(r.renderer.ViewLeft(), 0.0);
  EXPECT_DOUBLE_EQ(r.renderer.ViewTop(), 50.0);
  EXPECT_DOUBLE_EQ(r.renderer.ViewRight(), 30.0);
  EXPECT_DOUBLE_EQ(r.renderer.ViewBottom(), 0.0);
}

TEST(GraphicsImp, XorDrawnTwiceRestoresEveryPixel) {
  for (const bool white : {true, false}) {
    SCOPED_TRACE(white ? "white background" : "black background");
    ImageRenderer r(white);
    // Something under the rubber band, in colours XOR must give back.
    r.renderer.PenColor = ColorFromName("RED");
    r.renderer.SetFillPattern(PatternType("SOLID"));
    const std::vector<WorldPoint> piece{{2, 2}, {12, 3}, {9, 15}};
    r.renderer.DrawPolygon(piece);
    const QImage before = r.image.copy();

    // Every band shape below is drawn twice in the same order. After the second pass the image
    // must equal the copy taken here.
    r.renderer.SetXorMode(1);
    r.renderer.PenColor = ColorFromName("LIGHTCYAN");
    r.renderer.SetLineWidth(3);
    const std::vector<WorldPoint> band{{1, 1}, {18, 4}, {15, 17}, {3, 12}};
    for (int pass = 0; pass < 2; ++pass) {
      r.renderer.SetLineStyle(1);  // the plus mark leaves its own style behind
      r.renderer.DrawPolygon(band);
      r.renderer.DrawLine(0.5, 19, 19, 0.5);
      r.renderer.DrawXMark(16, 16, 5);
      r.renderer.DrawPlusMark(6, 6, 4, 0);
      if (pass == 0) {
        EXPECT_NE(r.image, before) << "the first pass draws";
        // Not-XOR on white and XOR on black both show the pen's own colour
        // over the bare background.
        int x = 0, y = 0;
        r.renderer.WorldToDevice(16, 16, x, y);
        // Three pixels along a diagonal of the X mark lies on the mark's own line. On either
        // background it shows light cyan.
        EXPECT_EQ(r.At(x - 3, y - 3), QRgb(0x00FFFF));
      }
    }
    EXPECT_EQ(r.image, before);
  }
}

TEST(GraphicsImp, FillsByPatternAndOutlinesOnlyInXor) {
  ImageRenderer r(true);
  r.renderer.PenColor = ColorFromName("BLUE");
  r.renderer.SetFillPattern(PatternType("HATCH"));
  const std::vector<WorldPoint> square{{2, 2}, {18, 2}, {18, 18}, {2, 18}};
  // The square covers world 2 to 18, which is device 20 to 180 on both axes at scale 10 and height
  // 200.
  r.renderer.DrawPolygon(square);
  // Vertical lines: inside, a column is either all ink or all background, and
  // both kinds occur.
  int inked = 0;
  int clear = 0;
  // Columns 30 to 169 and rows 40 to 159 stay inside the square's outline, so only the hatch is
  // sampled.
  for (int x = 30; x < 170; ++x) {
    const QRgb top = r.At(x, 40);
    for (int y = 41; y < 160; ++y) ASSERT_EQ(r.At(x, y), top) << x << "," << y;
    (top == kWhite ? clear : inked) += 1;
  }
  EXPECT_GT(inked, 10);
  EXPECT_GT(clear, 10);

  ImageRenderer x(true);
  x.renderer.PenColor = ColorFromName("BLUE");
  x.renderer.SetFillPattern(PatternType("HATCH"));
  // In XOR mode the same hatched square leaves its inside untouched, and only the outline at
  // device x 20 changes.
  x.renderer.SetXorMode(1);
  x.renderer.DrawPolygon(square);
  for (int px = 30; px < 170; ++px)
    for (int py = 40; py < 160; ++py) ASSERT_EQ(x.At(px, py), kWhite) << px << "," << py;
  EXPECT_NE(x.At(20, 100), kWhite);  // the outline
}

TEST(GraphicsImp, WhiteIsDrawnBlackOnAWhiteBackgroundOnly) {
  struct Case {
    bool white;
    QRgb expected;
  };
  // A white pen would vanish on a white background, so it draws black there. On black it stays
  // white.
  for (const Case c : {Case{true, kBlack}, Case{false, kWhite}}) {
    ImageRenderer r(c.white);
    r.renderer.PenColor = ColorFromName("WHITE");
    r.renderer.DrawLine(1, 10, 19, 10);
    EXPECT_EQ(r.At(100, 100), c.expected) << c.white;
  }
}

TEST(GraphicsImp, XMarkCoversBothDiagonalsOfItsHalfSize) {
  ImageRenderer r(true);
  // Scale 1 makes one world unit one pixel, so the half size 5 spans five pixels each way.
  r.renderer.View().Scale = 1.0;
  r.renderer.PenColor = ColorFromName("BLACK");
  r.renderer.SetLineWidth(1);
  r.renderer.SetLineStyle(3);
  // World (100, 100) is device (100, 100) at scale 1 and height 200.
  r.renderer.DrawXMark(100, 100, 5);
  for (int i = -5; i <= 5; ++i) {
    EXPECT_EQ(r.At(100 + i, 100 + i), kBlack) << i;
    EXPECT_EQ(r.At(100 + i, 100 - i), kBlack) << i;
  }
  // Points six pixels out along the diagonals stay white, so the mark reaches no further than its
  // half size.
  for (const QPoint outside : {QPoint(94, 94), QPoint(106, 106), QPoint(94, 106), QPoint(106, 94)})
    EXPECT_EQ(r.At(outside.x(), outside.y()), kWhite) << outside.x() << "," << outside.y();
  // The pen's style and width are as they were.
  EXPECT_EQ(r.renderer.LineStyle, 3);
  EXPECT_EQ(r.renderer.LineWidth, 1);
}

TEST(GraphicsImp, DotsTakeTheDotWidthRoundedToPixels) {
  struct Case {
    double dotWidth;
    bool drawn;
  };
  // 0.001 counts as 0.01 inch, 0.143 pixels at scale 14.3: no dot at all.
  for (const Case c : {Case{0.001, false}, Case{0.5, true}}) {
    ImageRenderer r(true);
    // At this scale a dot width of 0.5 gives 0.5 * 14.3 = 7.15 pixels, rounded to a dot about 7
    // pixels wide.
    r.renderer.View().Scale = 14.3;
    r.renderer.DotWidth = c.dotWidth;
    r.renderer.PenColor = ColorFromName("BLACK");
    r.renderer.SetFillPattern(PatternType("SOLID"));
    const PointClass point(7, 7, 'L');
    r.renderer.DrawDot(point);
    int x = 0, y = 0;
    r.renderer.WorldToDevice(7, 7, x, y);
    // The image is compared with a fresh white image of the same size, so any ink at all counts as
    // drawn.
    EXPECT_EQ(r.image != ImageRenderer(true).image, c.drawn) << c.dotWidth;
    if (c.drawn) {
      EXPECT_EQ(r.At(x, y), kBlack);
    }
  }
}

TEST(GraphicsImp, PixelsRoundTripAndNothingHappensWithoutACanvas) {
  ImageRenderer r(true);
  const DrawColor red = ColorFromName("RED");
  // SetPixel answers with the colour it set, and GetPixel reads the same colour back. An untouched
  // pixel reads as the white fill.
  EXPECT_EQ(r.renderer.SetPixel(3, 4, red), red);
  EXPECT_EQ(r.renderer.GetPixel(3, 4), red);
  EXPECT_EQ(r.renderer.GetPixel(5, 5), ColorFromName("WHITE"));

  // A renderer with no canvas takes every draw call without effect, and GetPixel answers colour 0.
  GraphicsImp bare;
  bare.DrawLine(0, 0, 1, 1);
  bare.DrawPolygon(std::vector<WorldPoint>{{0, 0}, {1, 0}, {1, 1}});
  bare.DrawXMark(1, 1, 3);
  EXPECT_EQ(bare.GetPixel(0, 0), ColorFromInt(0));
}

}  // namespace

// The renderer's own print job on the program's printer writes a PDF file as a
// print from the preview does: whole, or not at all with the reason.
TEST(GraphicsImp, ItsPrintJobWritesAPdfFileWholeOrNotAtAll) {
  TestApplication();
  testsupport::ScopedTempDir folder;
  const std::filesystem::path pdf = folder.path() / "print.pdf";
  // The printer is shared by the whole program, so its output file and format are saved here and
  // restored at the end.
  QPrinter& printer = PrinterObject();
  const QString savedFile = printer.outputFileName();
  const QPrinter::OutputFormat savedFormat = printer.outputFormat();
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(pdf.string()));
  // Two pages of scattered lines, with the printer's file under a file-size limit
  // or not.
  const auto print = [](bool limited) -> std::string {
    GraphicsImp renderer;
    // BeginDoc sets Canvas to the job's sheet, so DeviceHeight can only be read from it
    // afterwards.
    renderer.BeginDoc();
    renderer.DeviceHeight = renderer.Canvas->Height();
    renderer.View().Scale = 1200.0;
    // A fixed seed makes the limited and the unlimited print draw the same 40000 lines.
    std::mt19937 random(3);
    std::uniform_real_distribution<double> at(0.0, 8.0);
    for (int page = 0; page < 2; ++page) {
      if (page > 0) renderer.NewPage();
      for (int i = 0; i < 20000; ++i) renderer.DrawLine(at(random), at(random), at(random), at(random));
    }
    // The size limit is taken only after drawing and just before EndDoc, so the file write at
    // EndDoc is what hits it.
    const std::optional<testsupport::ScopedFileSizeLimit> limit =
        limited ? std::make_optional<testsupport::ScopedFileSizeLimit>(64 * 1024) : std::nullopt;
    try {
      renderer.EndDoc();
    } catch (const PrintFailure& failure) {
      return failure.what();
    }
    EXPECT_EQ(renderer.Canvas, nullptr) << "the job's sheet is gone";
    return "";
  };
  // A file already at the path shows whether a failed print overwrote or truncated it.
  testsupport::WriteFileBytes(pdf, "older");
  EXPECT_EQ(print(true), "Can not write to file " + pdf.string() + " (File too large)");
  EXPECT_EQ(testsupport::ReadFileBytes(pdf), "older");
  EXPECT_EQ(print(false), "");
  const std::string bytes = testsupport::ReadFileBytes(pdf);
  EXPECT_TRUE(bytes.ends_with("%%EOF\n"));
  // The full file exceeds the 64 KiB limit, so the limited print had to fail.
  EXPECT_GT(bytes.size(), 64u * 1024);
  // Only print.pdf remains in the folder, so neither print left a temporary file behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
  printer.setOutputFileName(savedFile);
  printer.setOutputFormat(savedFormat);
}
