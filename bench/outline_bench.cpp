// Outline point chains from 10^2 to 10^6 points: building one point by point (as
// reading a drawing or a DXF file does), walking it round as a ring, asking its
// count and its ends on the way (as the renderer and the commands do), editing it
// point by point and freeing it. Every benchmark times the building and the freeing
// with the rest, so that the figure is what a user meets. The "per_point" counter is
// the time per outline point; it should stay flat from the smallest outline to the
// largest.
//
// Repeats reuse the memory the outline before gave back, in the order the allocator
// hands it out again; BM_BuildWalkCountOutlineOnce builds one outline per size in
// fresh memory: run it alone (--benchmark_filter=Once) for a first read's cost.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "model/object.h"

namespace {

// A closed outline of `count` points round a circle, in the repeating pattern L, X, C.
// Each position is the one before turned by a fixed angle, so that making the numbers
// costs a few multiplications and the time is the outline's own (a sine and a cosine
// per point would add a constant that hides how the outline's cost grows).
std::unique_ptr<ObjectClass> BuildOutline(long count) {
  auto outline = std::make_unique<ObjectClass>('P');
  constexpr int kTypes[3] = {'L', 'X', 'C'};
  const double step = 6.283185307179586 / static_cast<double>(count);
  const double c = std::cos(step);
  const double s = std::sin(step);
  double x = 10.0;
  double y = 0.0;
  for (long i = 0; i < count; ++i) {
    outline->AddPoint(x, y, kTypes[i % 3]);
    const double turned = x * c - y * s;
    y = x * s + y * c;
    x = turned;
  }
  return outline;
}

void ReportPerPoint(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["per_point"] = benchmark::Counter(
      static_cast<double>(state.range(0)),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Building and freeing.
void BM_BuildOutline(benchmark::State& state) {
  for (auto _ : state) {
    auto outline = BuildOutline(state.range(0));
    benchmark::DoNotOptimize(outline->LastPoint());
  }
  ReportPerPoint(state);
}

// Building, then one lap forwards and one backwards round the ring, asking at every
// point the questions a drawing pass asks: how many points, which is the last, and
// the neighbours of the point.
void BM_BuildWalkCountOutline(benchmark::State& state) {
  for (auto _ : state) {
    auto outline = BuildOutline(state.range(0));
    long sum = 0;
    PointClass* first = outline->FirstPoint();
    PointClass* p = first;
    do {
      sum += outline->PointCount() + (p == outline->LastPoint() ? 1 : 0);
      p = outline->NextVertex(p);
    } while (p != first);
    p = first;
    do {
      sum += p == outline->FirstPoint() ? 1 : 0;
      p = outline->PrevPoint(p);
    } while (p != first);
    benchmark::DoNotOptimize(sum);
  }
  ReportPerPoint(state);
}

// Building, then a new point after every point, then every second point unlinked
// and deleted, then the rest deleted one at a time from the end.
void BM_BuildEditOutline(benchmark::State& state) {
  for (auto _ : state) {
    auto outline = BuildOutline(state.range(0));
    for (PointClass* p = outline->FirstPoint(); p != nullptr;) {
      PointClass* added = outline->AddPoint(p->x, p->y, 'L', p);
      p = added->Next();
    }
    for (PointClass* p = outline->FirstPoint(); p != nullptr;) {
      PointClass* next = p->Next();
      std::unique_ptr<PointClass> taken(p);
      outline->UnlinkPoint(p);
      p = next != nullptr ? next->Next() : nullptr;
    }
    while (PointClass* last = outline->LastPoint()) outline->DeletePoint(last);
    benchmark::DoNotOptimize(outline->PointCount());
  }
  ReportPerPoint(state);
}

void BM_BuildWalkCountOutlineOnce(benchmark::State& state) { BM_BuildWalkCountOutline(state); }

BENCHMARK(BM_BuildOutline)->RangeMultiplier(10)->Range(100, 1000000);
BENCHMARK(BM_BuildWalkCountOutline)->RangeMultiplier(10)->Range(100, 1000000);
BENCHMARK(BM_BuildEditOutline)->RangeMultiplier(10)->Range(100, 1000000);
BENCHMARK(BM_BuildWalkCountOutlineOnce)->RangeMultiplier(10)->Range(100, 1000000)->Iterations(1);

}  // namespace
