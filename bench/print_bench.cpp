// Printing a marker on Letter tiles at 100 % (8 x 10.5 printable inches a sheet)
// through a PDF printer, as the print form's "Print" does, beside the anchor: the
// same sheets drawn with plain QPainter on the same printer, each sheet with only the
// pieces that meet it, its own alignment marks and its three labels. The marker is
// 60 inches wide and 72 to 576 inches long (54 to 432 sheets), laid with pieces of
// 64 points about 11 x 14 inches. Both should grow in proportion to the length; the
// counters give the sheets and the PDF's bytes.
#include <benchmark/benchmark.h>

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "model/drawing.h"
#include "model/object.h"
#include "tests/support/core_services.h"
#include "tests/support/model_builders.h"
#include "bench/bench_application.h"
#include "ui/print_pages.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kFabricWidth = 60.0;
constexpr double kPageWidth = 8.0;
constexpr double kPageHeight = 10.5;
constexpr int kPiecePoints = 64;

// A PDF printer on Letter with quarter-inch margins, writing to the file.
void SetUpPrinter(QPrinter& printer, const std::string& path) {
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(path));
  printer.setPageSize(QPageSize(QPageSize::Letter));
  printer.setPageOrientation(QPageLayout::Portrait);
  printer.setPageMargins(QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch);
}

std::string OutputPath(const char* name) {
  return (std::filesystem::temp_directory_path() / name).string();
}

// The pieces' outlines: four rows across the fabric, a piece every 12 inches of
// length, each a rounded blob of 64 points whose shape varies along the marker.
std::vector<std::vector<std::pair<double, double>>> MarkerOutlines(double length) {
  std::vector<std::vector<std::pair<double, double>>> pieces;
  int n = 0;
  for (double x = 0.5; x + 11.0 <= length; x += 12.0)
    for (double y = 0.5; y + 14.0 <= kFabricWidth; y += 15.0, ++n) {
      std::vector<std::pair<double, double>> outline;
      for (int i = 0; i < kPiecePoints; ++i) {
        const double a = 2 * kPi * i / kPiecePoints;
        const double r = 1.0 - 0.12 * std::sin(3 * a + n);
        outline.emplace_back(x + 5.5 + 5.5 * r * std::cos(a), y + 7.0 + 7.0 * r * std::sin(a));
      }
      pieces.push_back(std::move(outline));
    }
  return pieces;
}

void Report(benchmark::State& state, int sheets, const std::string& pdf) {
  state.counters["sheets"] = sheets;
  state.counters["pdf_bytes"] = static_cast<double>(std::filesystem::file_size(pdf));
}

// PageGrid::Print through a PDF printer, as the print form runs it.
void BM_PrintMarker(benchmark::State& state) {
  BenchApplication();
  const double length = static_cast<double>(state.range(0));
  testsupport::CoreServices services;
  services.system.FileName = "/home/me/markers/MARKER.VES";
  testsupport::ScopedCurrentDrawing drawing;
  for (const auto& outline : MarkerOutlines(length)) {
    ObjectClass* piece = drawing->AddObject('m');
    for (const auto& [x, y] : outline) piece->AddPoint(x, y, 'L');
  }
  const std::string pdf = OutputPath("print_bench_marker.pdf");
  QPrinter printer(QPrinter::HighResolution);
  SetUpPrinter(printer, pdf);
  DeviceGraphics preview;
  preview.PaperWidth = kPageWidth;
  preview.PaperHeight = kPageHeight;
  PageGrid grid;
  grid.Preview = &preview;
  grid.SetRegion(0.0, length, kFabricWidth, 0.0, false);
  grid.ComputePageGrid();
  for (auto _ : state) {
    PrinterJob job(&printer);
    grid.Print(job);
  }
  Report(state, static_cast<int>(grid.Sheets.size()), pdf);
  std::filesystem::remove(pdf);
}

// The anchor: the same sheets in the same order with QPainter, each with the pieces
// whose box meets it (one polygon each), its alignment marks and its labels.
void BM_PrintMarkerQPainter(benchmark::State& state) {
  BenchApplication();
  const double length = static_cast<double>(state.range(0));
  struct Piece {
    QPolygonF outline;  // inches
    QRectF box;
  };
  std::vector<Piece> pieces;
  for (const auto& outline : MarkerOutlines(length)) {
    Piece piece;
    for (const auto& [x, y] : outline) piece.outline << QPointF(x, y);
    piece.box = piece.outline.boundingRect();
    pieces.push_back(std::move(piece));
  }
  const std::string pdf = OutputPath("print_bench_anchor.pdf");
  QPrinter printer(QPrinter::HighResolution);
  SetUpPrinter(printer, pdf);
  const int columns = static_cast<int>(std::ceil(length / kPageWidth));
  const int rows = static_cast<int>(std::ceil(kFabricWidth / kPageHeight));
  int sheets = 0;
  for (auto _ : state) {
    QPainter painter(&printer);
    const double dpi = printer.logicalDpiX();
    const double height = printer.height();
    QFont font("Sans");
    font.setPixelSize(static_cast<int>(0.12 * dpi));
    painter.setFont(font);
    QPolygon device;
    sheets = 0;
    for (int r = rows - 1; r >= 0; --r)
      for (int c = 0; c < columns; ++c) {
        if (sheets++ > 0) printer.newPage();
        const double x0 = c * kPageWidth;
        const double y0 = r * kPageHeight;
        auto at = [&](double x, double y) { return QPointF((x - x0) * dpi, height - (y - y0) * dpi); };
        // Whole device pixels, as the program's renderer gives them.
        auto pixel = [&](double x, double y) { return at(x, y).toPoint(); };
        const QRectF sheet(x0, y0, kPageWidth, kPageHeight);
        painter.setPen(QPen(Qt::black, 1));
        for (const Piece& piece : pieces) {
          if (!piece.box.intersects(sheet)) continue;
          device.resize(piece.outline.size());
          for (qsizetype i = 0; i < piece.outline.size(); ++i)
            device[i] = pixel(piece.outline[i].x(), piece.outline[i].y());
          painter.drawPolygon(device);
        }
        // The marks at the page's inner corners and its labels.
        const double radius = 0.25 * dpi;
        for (const auto& [cx, cy, sx, sy] :
             {std::tuple{x0, y0, 1, 1}, std::tuple{x0, y0 + kPageHeight, 1, -1},
              std::tuple{x0 + kPageWidth, y0 + kPageHeight, -1, -1}, std::tuple{x0 + kPageWidth, y0, -1, 1}}) {
          const bool outer = (cx == 0 || cx == columns * kPageWidth) && (cy == 0 || cy == rows * kPageHeight);
          if (outer) continue;
          const QPointF corner = at(cx, cy);
          painter.drawArc(QRectF(corner.x() - radius, corner.y() - radius, 2 * radius, 2 * radius),
                          sx > 0 ? (sy > 0 ? 0 : 270 * 16) : (sy > 0 ? 90 * 16 : 180 * 16), 90 * 16);
          painter.drawLine(corner, corner + QPointF(sx * 0.707 * radius, -sy * 0.707 * radius));
        }
        painter.drawText(at(x0 + 0.25, y0 + 0.65), "MARKER");
        painter.drawText(at(x0 + 0.25, y0 + 0.45), QString("Row %1 of %2").arg(rows - r).arg(rows));
        painter.drawText(at(x0 + 0.25, y0 + 0.25), QString("column %1 of %2").arg(c + 1).arg(columns));
      }
    painter.end();
  }
  Report(state, sheets, pdf);
  std::filesystem::remove(pdf);
}

// Each length beside its anchor, so that both meet the same machine load.
#define PRINT_PAIR(length)                                                             \
  BENCHMARK(BM_PrintMarker)->Arg(length)->Unit(benchmark::kMillisecond);               \
  BENCHMARK(BM_PrintMarkerQPainter)->Arg(length)->Unit(benchmark::kMillisecond)
PRINT_PAIR(72);
PRINT_PAIR(144);
PRINT_PAIR(288);
PRINT_PAIR(576);

}  // namespace
