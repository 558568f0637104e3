// Packing a marker: 10, 100 and 1000 marker pieces, half of them rectangles and half
// with four curved corners (about 150 edges at 36 samples per curve), start in a loose
// grid to the right of the fabric (60 wide, 9 rows); each in turn, nearest column
// first, is packed left and then down with every piece an obstacle, as the pack keys
// do. The "items" rate is pieces per second; the time per piece should not grow with
// the number of pieces beyond the box tests that find the few neighbours that matter.
//
// BM_PackMarkerOnce packs one marker per process run: run it alone
// (--benchmark_filter=Once/1000/) for the cost of a first run in a fresh process.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "model/drawing.h"
#include "model/drawing_interface.h"
#include "model/object.h"
#include "model/undo_store.h"
#include "model/xarc.h"
#include "production/marker_moves.h"

namespace {

constexpr double kFabric = 60.0;
constexpr int kRows = 9;

void AddRectangle(DrawingData& drawing, double x, double y, double w, double h) {
  ObjectClass* piece = drawing.AddObject('m');
  piece->AddPoint(x, y, 'L');
  piece->AddPoint(x + w, y, 'L');
  piece->AddPoint(x + w, y + h, 'L');
  piece->AddPoint(x, y + h, 'L');
}

// A w x h piece whose corners are quarter curves of size r.
void AddRounded(DrawingData& drawing, double x, double y, double w, double h, double r) {
  ObjectClass* piece = drawing.AddObject('m');
  piece->AddPoint(x + r, y, 'L');
  piece->AddPoint(x + w - r, y, 'X');
  piece->AddPoint(x + w, y, 'C');
  piece->AddPoint(x + w, y + r, 'L');
  piece->AddPoint(x + w, y + h - r, 'X');
  piece->AddPoint(x + w, y + h, 'C');
  piece->AddPoint(x + w - r, y + h, 'L');
  piece->AddPoint(x + r, y + h, 'X');
  piece->AddPoint(x, y + h, 'C');
  piece->AddPoint(x, y + h - r, 'L');
  piece->AddPoint(x, y + r, 'X');
  piece->AddPoint(x, y, 'C');
}

// The pieces in columns from the far end, so that the records (made in the reverse of
// the drawing's order) start with the column nearest the fabric's start.
void LayOut(DrawingData& drawing, int count) {
  const int columns = (count + kRows - 1) / kRows;
  int made = 0;
  for (int column = columns - 1; column >= 0; --column) {
    for (int row = 0; row < kRows && made < count; ++row, ++made) {
      const double x = 20.0 + 8.0 * column;
      const double y = 0.5 + 6.5 * row;
      if ((row + column) % 2 == 0)
        AddRectangle(drawing, x, y, 4.0 + (row % 3), 5.0);
      else
        AddRounded(drawing, x, y, 5.5, 5.5, 1.2);
    }
  }
}

class Marker {
 public:
  explicit Marker(int count) : drawing_(std::make_unique<DrawingData>()), previous_(UndoStore.Override()) {
    ResetDrawingLayers(drawing_.get(), "Layer");
    UndoStore.SetOverride(drawing_.get());
    drawing_->MarkerArea.width = kFabric;
    LayOut(*drawing_, count);
    AddMarkerRects(records_, *drawing_);
    for (MarkerRect* record : records_) record->placed = true;
  }
  ~Marker() {
    records_.Flush();
    UndoStore.SetOverride(previous_);
  }

  void Pack() {
    for (MarkerRect* record : records_) {
      PackPieceLeft(records_, *record, false, nullptr);
      PackPieceDown(records_, *record, false, nullptr);
    }
  }

  double UsedLength() const {
    double used = 0.0;
    for (const MarkerRect* record : records_) used = std::max(used, record->right);
    return used;
  }

 private:
  std::unique_ptr<DrawingData> drawing_;
  DrawingData* previous_;
  MarkerRectList records_;
};

void BM_PackMarker(benchmark::State& state) {
  SetXarcPieces(36);
  const int count = static_cast<int>(state.range(0));
  double used = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    auto marker = std::make_unique<Marker>(count);
    state.ResumeTiming();
    marker->Pack();
    state.PauseTiming();
    used = marker->UsedLength();
    marker.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["used_length"] = used;
}
BENCHMARK(BM_PackMarker)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_PackMarkerOnce(benchmark::State& state) {
  SetXarcPieces(36);
  const int count = static_cast<int>(state.range(0));
  double used = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    auto marker = std::make_unique<Marker>(count);
    state.ResumeTiming();
    marker->Pack();
    state.PauseTiming();
    used = marker->UsedLength();
    marker.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(count);
  state.counters["used_length"] = used;
}
BENCHMARK(BM_PackMarkerOnce)->Arg(10)->Arg(100)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
