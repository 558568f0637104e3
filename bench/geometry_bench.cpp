// Outline geometry on pieces of 100, 1000 and 10000 points, half of them on curves:
// the containment test, the nearest point of the outline, the crossings of one
// segment with the outline, and flattening the curves. Each iteration builds its
// piece point by point and frees it again, as reading a drawing builds its outlines,
// so the building is timed with the geometry. Each should cost a fixed time per
// outline point; the "items" rate is outline points per second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "model/areas.h"
#include "model/nearest.h"
#include "model/object.h"
#include "model/xarc.h"

namespace {

constexpr double kPi = 3.141592653589793;

// A closed, star-like outline round (0, 0) of `count` points (a multiple of 4) in the
// repeating pattern L, L, X, C: each curve starts at an 'X' and has its corner just
// outside the circle, half way to the next point.
std::unique_ptr<ObjectClass> MakePiece(int count) {
  auto piece = std::make_unique<ObjectClass>('P');
  const int types[4] = {'L', 'L', 'X', 'C'};
  for (int i = 0; i < count; ++i) {
    const double a = 2 * kPi * i / count;
    const int type = types[i % 4];
    const double r = type == 'C' ? 10.05 : (i % 8 < 4 ? 10.0 : 9.8);
    piece->AddPoint(r * std::cos(a), r * std::sin(a), type);
  }
  return piece;
}

void Setup(benchmark::State& state) {
  SetXarcPieces(36);
  state.SetLabel("XarcPieces 36");
}

void BM_PointInObject(benchmark::State& state) {
  Setup(state);
  for (auto _ : state) {
    auto piece = MakePiece(static_cast<int>(state.range(0)));
    benchmark::DoNotOptimize(PointInObject(piece.get(), 1.5, 2.5));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_NearestPointOnObject(benchmark::State& state) {
  Setup(state);
  double x = 0, y = 0;
  PointClass* edge = nullptr;
  for (auto _ : state) {
    auto piece = MakePiece(static_cast<int>(state.range(0)));
    benchmark::DoNotOptimize(NearestPointOnObject(3, 9.5, piece.get(), x, y, &edge));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_SegmentCrossingsWithObject(benchmark::State& state) {
  Setup(state);
  for (auto _ : state) {
    auto piece = MakePiece(static_cast<int>(state.range(0)));
    // A segment right across the piece, cutting two edges.
    benchmark::DoNotOptimize(CountCrossings(piece.get(), -12, 0.3, 12, 0.7));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_DecurveObject(benchmark::State& state) {
  Setup(state);
  for (auto _ : state) {
    auto piece = MakePiece(static_cast<int>(state.range(0)));
    DecurveObject(piece.get());
    benchmark::DoNotOptimize(piece->FirstPoint());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_PointInObject)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_NearestPointOnObject)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_SegmentCrossingsWithObject)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_DecurveObject)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace
