// Copying a drawing for undo against copying a flat vector of the same point
// records. Reported per point: the clone's time ("ns_per_point") and its ratio to
// the flat copy measured in the same run ("ratio_to_flat").
//
// BM_PointWaitWhileCloning: how long a thread that makes one point waits while
// another copies and frees a large drawing over and over, beside the same
// thread's malloc.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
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

// Pieces of `perPiece` named points, grouped in pairs; every fourth point carries a
// grading arrow with three break points, every tenth starts a curve.
void BuildDrawing(DrawingData& drawing, int points, std::vector<PointRecord>& flat,
                  int perPiece = kPointsPerPiece) {
  ResetDrawingLayers(&drawing, "Layer");
  int made = 0;
  for (int piece = 0; made < points; ++piece) {
    ObjectClass* object = drawing.AddObject('P');
    object->SetName("Piece" + std::to_string(piece));
    object->layer = piece % 24;
    if (piece % 2 == 0) drawing.NewGroup();
    object->groupId = drawing.Groups.At(0)->id;
    for (int i = 0; i < perPiece && made < points; ++i, ++made) {
      const double angle = 6.283185307179586 * i / perPiece;
      int type = 'L';
      if (i % 10 == 0 && i + 2 < perPiece) type = 'X';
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

// One thread copies and frees a drawing over and over (as undo copies a large
// drawing), while another makes and frees one point every millisecond. Arguments:
// the drawing's points, and the points of each of its pieces (one piece of 10^6
// points is one outline copied under one hold of the pools). Reported: the second
// thread's median, 99th percentile and worst time for its point ("wait_median_us",
// "wait_p99_us", "wait_worst_us"); beside them, from the same thread in the same
// minutes, the same for a block of the same size from the C library's malloc
// ("malloc_median_us", "malloc_p99_us", "malloc_worst_us"), which waits for no
// pool and so shows what the machine adds (a preempted thread, a late wake-up);
// the point's times with the first thread idle ("idle_median_us",
// "idle_worst_us"); the copying thread's time per point copied and freed while
// the other thread works ("clone_ns_per_point"); and the machine's load over the
// last minute at the end ("load").
void BM_PointWaitWhileCloning(benchmark::State& state) {
  const int points = static_cast<int>(state.range(0));
  DrawingData drawing;
  std::vector<PointRecord> flat;
  BuildDrawing(drawing, points, flat, static_cast<int>(state.range(1)));
  constexpr int kSamples = 2000;

  // The second thread's times for its point and for a malloc block, taken in
  // turn, one every millisecond; each list sorted.
  struct Waits {
    std::vector<double> pool;
    std::vector<double> malloc;
  };
  auto waits = [] {
    Waits micros;
    for (int i = 0; i < 2 * kSamples; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      const auto start = std::chrono::steady_clock::now();
      if (i % 2 == 0) {
        auto* point = new PointClass(1.0, 2.0, 'L');
        benchmark::DoNotOptimize(point);
        delete point;
      } else {
        void* block = std::malloc(sizeof(PointClass));
        benchmark::DoNotOptimize(block);
        std::free(block);
      }
      (i % 2 == 0 ? micros.pool : micros.malloc)
          .push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(micros.pool.begin(), micros.pool.end());
    std::sort(micros.malloc.begin(), micros.malloc.end());
    return micros;
  };
  auto percentile = [](const std::vector<double>& sorted, double p) {
    return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(p * static_cast<double>(sorted.size())))];
  };
  Waits busy;
  Waits idle;
  double cloneNs = 0;
  for (auto _ : state) {
    idle = waits();
    std::atomic<bool> stop{false};
    std::atomic<int> clones{0};
    auto start = std::chrono::steady_clock::now();
    std::thread copier([&] {
      while (!stop.load(std::memory_order_relaxed)) {
        std::unique_ptr<DrawingData> copy = drawing.Clone();
        benchmark::DoNotOptimize(copy.get());
        copy.reset();
        ++clones;
      }
    });
    // The first copy under way before the samples start.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    busy = waits();
    stop = true;
    copier.join();
    cloneNs = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
              std::max(1, clones.load()) / points;
  }
  state.counters["wait_median_us"] = percentile(busy.pool, 0.5);
  state.counters["wait_p99_us"] = percentile(busy.pool, 0.99);
  state.counters["wait_worst_us"] = busy.pool.back();
  state.counters["malloc_median_us"] = percentile(busy.malloc, 0.5);
  state.counters["malloc_p99_us"] = percentile(busy.malloc, 0.99);
  state.counters["malloc_worst_us"] = busy.malloc.back();
  state.counters["idle_median_us"] = percentile(idle.pool, 0.5);
  state.counters["idle_worst_us"] = idle.pool.back();
  state.counters["clone_ns_per_point"] = cloneNs;
  double load[1] = {0};
  if (getloadavg(load, 1) == 1) state.counters["load"] = load[0];
}

BENCHMARK(BM_DrawingClone)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlatPointCopy)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PointWaitWhileCloning)
    ->Args({1000000, kPointsPerPiece})
    ->Args({1000000, 1000000})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
