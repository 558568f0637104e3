// Copying a drawing for undo against copying a flat vector of the same point
// records. Reported per point: the clone's time ("ns_per_point") and its ratio to
// the flat copy measured in the same run ("ratio_to_flat").
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_timing.h"
#include "model/drawing.h"
#include "model/drawing_interface.h"

namespace {

constexpr int kPointsPerPiece = 40;

// What one point of the drawing holds, as a plain record.
struct PointRecord {
  std::string name;
  double x = 0;
  double y = 0;
  int type = 0;
  int notch = 0;
  bool notchDir = false;
  std::string arrowName;
  std::vector<ArrowBreakPoint> arrow;
};

// Pieces of kPointsPerPiece named points, grouped in pairs; every fourth point
// carries a grading arrow with three break points, every tenth starts a curve.
void BuildDrawing(DrawingData& drawing, int points, std::vector<PointRecord>& flat) {
  ResetDrawingLayers(&drawing, "Layer");
  int made = 0;
  for (int piece = 0; made < points; ++piece) {
    ObjectClass* object = drawing.AddObject('P');
    object->SetName("Piece" + std::to_string(piece));
    object->layer = piece % 24;
    if (piece % 2 == 0) drawing.NewGroup();
    object->groupId = drawing.Groups.At(0)->id;
    for (int i = 0; i < kPointsPerPiece && made < points; ++i, ++made) {
      const double angle = 6.283185307179586 * i / kPointsPerPiece;
      int type = 'L';
      if (i % 10 == 0 && i + 2 < kPointsPerPiece) type = 'X';
      if (i % 10 == 1) type = 'C';
      PointClass* p = object->AddPoint(piece * 30 + 10 * std::cos(angle), 10 * std::sin(angle), type);
      p->SetName("P" + std::to_string(made));
      PointRecord record{p->Name(), p->x, p->y, type, 0, false, "", {}};
      if (i % 4 == 0) {
        p->NewArrow(0.125, 0.25, "A" + std::to_string(made));
        p->Arrow()->SetBreakPoint(3, 0.25, 0.5);
        p->Arrow()->SetBreakPoint(7, 0.5, 1.0);
        record.arrowName = p->Arrow()->Name();
        record.arrow = p->Arrow()->BreakPoints();
      }
      flat.push_back(std::move(record));
    }
  }
  drawing.RecomputeExtents();
}

void BM_DrawingClone(benchmark::State& state) {
  const int points = static_cast<int>(state.range(0));
  DrawingData drawing;
  std::vector<PointRecord> flat;
  BuildDrawing(drawing, points, flat);

  for (auto _ : state) {
    std::unique_ptr<DrawingData> copy = drawing.Clone();
    benchmark::DoNotOptimize(copy.get());
  }
  state.counters["ns_per_point"] =
      benchmark::Counter(static_cast<double>(points),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);

  // Both copies timed side by side in this run.
  const int runs = std::max(3, 2000000 / points);
  double cloneNs = 0;
  double flatNs = 0;
  for (int round = 0; round < 3; ++round) {
    flatNs += NanosecondsPerRun([&] {
      std::vector<PointRecord> copy = flat;
      benchmark::DoNotOptimize(copy.data());
    }, runs);
    cloneNs += NanosecondsPerRun([&] {
      std::unique_ptr<DrawingData> copy = drawing.Clone();
      benchmark::DoNotOptimize(copy.get());
    }, runs / 4 + 1);
  }
  state.counters["flat_ns_per_point"] = flatNs / 3 / points;
  state.counters["ratio_to_flat"] = cloneNs / flatNs;
}

void BM_FlatPointCopy(benchmark::State& state) {
  const int points = static_cast<int>(state.range(0));
  DrawingData drawing;
  std::vector<PointRecord> flat;
  BuildDrawing(drawing, points, flat);
  for (auto _ : state) {
    std::vector<PointRecord> copy = flat;
    benchmark::DoNotOptimize(copy.data());
  }
  state.counters["ns_per_point"] =
      benchmark::Counter(static_cast<double>(points),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_DrawingClone)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlatPointCopy)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
