// Cutting and joining pieces of 100, 1000 and 10000 points, half of them on curves,
// through the whole entry (contours, arrangement, faces, refit of the curves, point
// attributes), beside Clipper on the same outlines with their curves flattened the
// way the engine flattens them: the union of the two pieces for the join, and the
// piece clipped to either side of the line for the cut. The "items" rate is outline
// points per second; the engine should stay within a small factor of Clipper and
// grow the same way.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <polyclipping/clipper.hpp>

#include "commands/cut_join_entry.h"
#include "model/drawing.h"
#include "model/object.h"
#include "model/undo_store.h"
#include "model/xarc.h"

namespace {

constexpr double kPi = 3.141592653589793;

// A closed, star-like outline round (cx, cy) of `count` points (a multiple of 4) in
// the repeating pattern L, L, X, C: each curve starts at an 'X' and has its corner just
// outside the circle, half way to the next point.
ObjectClass* AddPiece(DrawingData& drawing, int count, double cx, double cy) {
  ObjectClass* piece = drawing.AddObject('P');
  const int types[4] = {'L', 'L', 'X', 'C'};
  for (int i = 0; i < count; ++i) {
    const double a = 2 * kPi * i / count;
    const int type = types[i % 4];
    const double r = type == 'C' ? 10.05 : (i % 8 < 4 ? 10.0 : 9.8);
    piece->LinkPointBefore(new PointClass(cx + r * std::cos(a), cy + r * std::sin(a), type), nullptr);
  }
  return piece;
}

// A drawing that is the current drawing while it lives, holding two overlapping
// pieces, or a piece and a line across it.
class Scene {
 public:
  Scene(int count, bool cut) : previous_(UndoStore.Override()) {
    UndoStore.SetOverride(&drawing_);
    first = AddPiece(drawing_, count, 0, 0);
    if (cut) {
      second = drawing_.AddObject('P');
      second->AddPoint(-12, 0.37, 'L');
      second->AddPoint(12, 0.41, 'L');
    } else {
      second = AddPiece(drawing_, count, 6, 1);
    }
  }
  ~Scene() { UndoStore.SetOverride(previous_); }
  DrawingData& drawing() { return drawing_; }
  ObjectClass* first = nullptr;
  ObjectClass* second = nullptr;

 private:
  DrawingData drawing_;
  DrawingData* previous_;
};

ClipperLib::Path Flattened(const ObjectClass& piece) {
  ObjectClass copy(piece.type);
  copy.CopyFrom(piece);
  DecurveObject(&copy);
  ClipperLib::Path path;
  for (const PointClass* p : copy.Points())
    path.push_back({static_cast<ClipperLib::cInt>(std::llround(p->x * 1e6)),
                    static_cast<ClipperLib::cInt>(std::llround(p->y * 1e6))});
  return path;
}

void RunEngine(benchmark::State& state, bool cut) {
  const int count = static_cast<int>(state.range(0));
  std::size_t results = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      Scene scene(count, cut);
      CutJoinHost host;
      state.ResumeTiming();
      const CutJoinOutcome outcome = CutJoinObjects(scene.drawing(), scene.first, scene.second, cut, host);
      state.PauseTiming();
      if (outcome.status != CutJoinStatus::kDone) state.SkipWithError(outcome.message.c_str());
      results = outcome.results.size();
    }
    state.ResumeTiming();
  }
  state.counters["results"] = static_cast<double>(results);
  state.SetItemsProcessed(state.iterations() * state.range(0) * (cut ? 1 : 2));
}

void BM_EngineJoin(benchmark::State& state) { RunEngine(state, false); }
void BM_EngineCut(benchmark::State& state) { RunEngine(state, true); }

void BM_ClipperUnion(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Scene scene(count, false);
  const ClipperLib::Path a = Flattened(*scene.first);
  const ClipperLib::Path b = Flattened(*scene.second);
  std::size_t results = 0;
  for (auto _ : state) {
    ClipperLib::Clipper clipper;
    clipper.AddPath(a, ClipperLib::ptSubject, true);
    clipper.AddPath(b, ClipperLib::ptClip, true);
    ClipperLib::Paths solution;
    clipper.Execute(ClipperLib::ctUnion, solution, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    results = solution.size();
    benchmark::DoNotOptimize(solution.data());
  }
  state.counters["results"] = static_cast<double>(results);
  state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}

// The piece clipped to the two sides of the line (two boxes), as a cut gives them.
void BM_ClipperCut(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Scene scene(count, true);
  const ClipperLib::Path piece = Flattened(*scene.first);
  auto box = [](double y0, double y1) {
    ClipperLib::Path path;
    for (auto [x, y] : {std::pair{-20.0, y0}, std::pair{20.0, y0}, std::pair{20.0, y1}, std::pair{-20.0, y1}})
      path.push_back({static_cast<ClipperLib::cInt>(x * 1e6), static_cast<ClipperLib::cInt>(y * 1e6)});
    return path;
  };
  // The line runs from (-12, 0.37) to (12, 0.41); boxes above and below y = 0.39
  // stand in for its two sides.
  const ClipperLib::Path above = box(0.39, 20);
  const ClipperLib::Path below = box(-20, 0.39);
  std::size_t results = 0;
  for (auto _ : state) {
    results = 0;
    for (const ClipperLib::Path* side : {&above, &below}) {
      ClipperLib::Clipper clipper;
      clipper.AddPath(piece, ClipperLib::ptSubject, true);
      clipper.AddPath(*side, ClipperLib::ptClip, true);
      ClipperLib::Paths solution;
      clipper.Execute(ClipperLib::ctIntersection, solution, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
      results += solution.size();
      benchmark::DoNotOptimize(solution.data());
    }
  }
  state.counters["results"] = static_cast<double>(results);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_EngineJoin)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClipperUnion)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineCut)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClipperCut)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
