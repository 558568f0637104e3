// Grading one piece to 24 further sizes, as the Grade command moves each size's
// copy, against the same grading written over flat arrays: the points' x and y,
// and for each arrowed point its offsets at the 24 sizes, with each point's
// arrowed neighbours found in two sweeps, and each point's offset at each size
// computed once and summed as the sizes go up. Both sides use the same
// trigonometry. The piece has kArrows arrowed points, evenly spread, whatever its
// size: a pattern piece has arrows at its corners and notches, and more points
// only on its curves. The copies are made once, outside the timed part; the
// command's undo copies are not graded here. Reported: the grading's time per
// point and size ("ns_per_point_size") and its ratio to the flat grading measured
// in the same run, in elapsed time ("ratio_to_flat") and in the thread's processor
// time ("cpu_ratio_to_flat", steadier on a busy machine).
//
// BM_GradeCommand times the whole command as the user runs it (the dialog's
// answers, the pick, the undo copy, the 24 copies and their grading; repaints are
// asked of a recording screen), beside the same flat grading.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "bench/bench_timing.h"
#include "core/command_palette.h"
#include "core/system_abstract.h"
#include "model/arrow_point.h"
#include "model/drawing.h"
#include "model/object.h"
#include "model/undo_store.h"
#include "production/grading/expert_functions.h"
#include "production/grading/piece_grading.h"
#include "tests/support/command_screen.h"
#include "tests/support/core_services.h"

namespace {

constexpr int kSizes = 24;
constexpr int kArrows = 16;

// A wavy outline of `points` points, every (points / kArrows)-th with an arrow
// whose steps change at a few sizes.
std::unique_ptr<ObjectClass> Piece(int points) {
  auto piece = std::make_unique<ObjectClass>('P');
  const int every = std::max(1, points / kArrows);
  for (int i = 0; i < points; ++i) {
    const double angle = 6.283185307179586 * i / points;
    const double radius = 20 + std::sin(7 * angle);
    PointClass* p = piece->AddPoint(radius * std::cos(angle), 0.8 * radius * std::sin(angle), 'L');
    if (i % every != 0) continue;
    const int arrow = i / every;
    p->NewArrow(0.125 * std::cos(angle), 0.125 * std::sin(angle), "");
    p->Arrow()->SetBreakPoint(6 + arrow % 3, 0.25 * std::cos(angle), 0.1875 * std::sin(angle));
    p->Arrow()->SetBreakPoint(15, 0.0625 * arrow, -0.0625);
  }
  return piece;
}

// The flat form of the piece and its grading.
struct FlatPiece {
  std::vector<double> x, y;
  std::vector<int> arrow;  // the index of the point's offsets, -1 without an arrow
  std::vector<std::array<double, kSizes>> dx, dy;

  explicit FlatPiece(const ObjectClass& piece) {
    for (const PointClass* p : piece.Points()) {
      x.push_back(p->x);
      y.push_back(p->y);
      arrow.push_back(p->HasArrow() ? static_cast<int>(dx.size()) : -1);
      if (!p->HasArrow()) continue;
      dx.emplace_back();
      dy.emplace_back();
      for (int s = 0; s < kSizes; ++s) {
        dx.back()[static_cast<std::size_t>(s)] = p->Arrow()->GetDx(s);
        dy.back()[static_cast<std::size_t>(s)] = p->Arrow()->GetDy(s);
      }
    }
  }

  // Each size's x and y, sizes 1 .. kSizes above the piece's size 0.
  void Grade(std::vector<std::vector<double>>& outX, std::vector<std::vector<double>>& outY) const {
    const std::size_t n = x.size();
    std::vector<int> before(n), after(n);
    int last = -1, first = -1;
    for (std::size_t i = 0; i < n; ++i)
      if (arrow[i] >= 0) last = static_cast<int>(i), first = first < 0 ? static_cast<int>(i) : first;
    for (std::size_t i = 0; i < n; ++i) before[i] = last = arrow[i] >= 0 ? static_cast<int>(i) : last;
    for (std::size_t i = n; i-- > 0;) after[i] = first = arrow[i] >= 0 ? static_cast<int>(i) : first;
    std::array<double, kSizes> ox, oy;
    for (std::size_t i = 0; i < n; ++i) {
      const auto a = static_cast<std::size_t>(before[i]);
      const auto b = static_cast<std::size_t>(after[i]);
      const auto& adx = dx[static_cast<std::size_t>(arrow[a])];
      const auto& ady = dy[static_cast<std::size_t>(arrow[a])];
      if (a == i) {
        ox = adx;
        oy = ady;
      } else {
        const auto& bdx = dx[static_cast<std::size_t>(arrow[b])];
        const auto& bdy = dy[static_cast<std::size_t>(arrow[b])];
        const double d = std::hypot(x[i] - x[a], y[i] - y[a]);
        const double t = std::atan2(y[i] - y[a], x[i] - x[a]) - std::atan2(y[b] - y[a], x[b] - x[a]);
        const double length = std::hypot(x[b] - x[a], y[b] - y[a]);
        const double along = d * std::cos(t) / length;
        const double across = d * std::sin(t) / length;
        for (std::size_t s = 0; s < kSizes; ++s) {
          const double ax = x[a] + adx[s], ay = y[a] + ady[s];
          const double bx = x[b] + bdx[s], by = y[b] + bdy[s];
          const double graded = std::hypot(bx - ax, by - ay);
          const double u = std::atan2(by - ay, bx - ax);
          const double qx = ax + graded * along * std::cos(u), qy = ay + graded * along * std::sin(u);
          ox[s] = qx + graded * across * std::cos(u + 1.5707963267948966) - x[i];
          oy[s] = qy + graded * across * std::sin(u + 1.5707963267948966) - y[i];
        }
      }
      double sx = 0, sy = 0;
      for (std::size_t k = 0; k < kSizes; ++k) {
        sx += ox[k];
        sy += oy[k];
        outX[k][i] = x[i] + sx;
        outY[k][i] = y[i] + sy;
      }
    }
  }
};

// The piece's copies for the 24 sizes, made as the command makes them.
std::vector<std::unique_ptr<ObjectClass>> Copies(const ObjectClass& piece) {
  std::vector<std::unique_ptr<ObjectClass>> copies;
  for (int k = 1; k <= kSizes; ++k) {
    copies.push_back(std::make_unique<ObjectClass>('P'));
    copies.back()->CopyFrom(piece);
  }
  return copies;
}

void GradeCopies(const ObjectClass& piece, std::vector<std::unique_ptr<ObjectClass>>& copies) {
  int sizes[kSizes];
  for (int s = 0; s < kSizes; ++s) sizes[s] = s;
  PieceGrading::Copy moved[kSizes];
  for (int k = 1; k <= kSizes; ++k) moved[k - 1] = {copies[static_cast<std::size_t>(k - 1)].get(), k};
  const PieceGrading grading(piece);
  grading.Move(moved, sizes, false);
}

void BM_GradePiece(benchmark::State& state) {
  const int points = static_cast<int>(state.range(0));
  const std::unique_ptr<ObjectClass> piece = Piece(points);
  const FlatPiece flat(*piece);
  std::vector<std::vector<double>> outX(kSizes, std::vector<double>(static_cast<std::size_t>(points)));
  std::vector<std::vector<double>> outY = outX;

  // Both sides must put every point of every size in the same place.
  {
    auto copies = Copies(*piece);
    GradeCopies(*piece, copies);
    flat.Grade(outX, outY);
    for (int k = 0; k < kSizes; ++k) {
      std::size_t i = 0;
      for (const PointClass* p : copies[static_cast<std::size_t>(k)]->Points()) {
        if (std::fabs(p->x - outX[static_cast<std::size_t>(k)][i]) > 1e-9 ||
            std::fabs(p->y - outY[static_cast<std::size_t>(k)][i]) > 1e-9) {
          state.SkipWithError("the flat grading differs");
          return;
        }
        ++i;
      }
    }
  }

  // Moving a copy again moves it further: the copies stay as the timing needs them.
  auto copies = Copies(*piece);
  for (auto _ : state) GradeCopies(*piece, copies);
  state.counters["ns_per_point_size"] =
      benchmark::Counter(static_cast<double>(points) * kSizes,
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);

  const int runs = std::max(2, 20000 / points);
  double gradeNs = 0, flatNs = 0, gradeCpuNs = 0, flatCpuNs = 0;
  auto flatGrade = [&] {
    flat.Grade(outX, outY);
    benchmark::DoNotOptimize(outX.data());
  };
  auto grade = [&] { GradeCopies(*piece, copies); };
  for (int round = 0; round < 3; ++round) {
    flatNs += NanosecondsPerRun(flatGrade, runs);
    gradeNs += NanosecondsPerRun(grade, runs);
    flatCpuNs += CpuNanosecondsPerRun(flatGrade, runs);
    gradeCpuNs += CpuNanosecondsPerRun(grade, runs);
  }
  state.counters["flat_ns_per_point_size"] = flatNs / 3 / points / kSizes;
  state.counters["ratio_to_flat"] = gradeNs / flatNs;
  state.counters["cpu_ratio_to_flat"] = gradeCpuNs / flatCpuNs;
}

// The whole command: 24 sizes one apart asked of the dialog, the piece picked, as
// a user runs it. The copies are deleted and the undo history cleared outside the
// timed part.
void BM_GradeCommand(benchmark::State& state) {
  const int points = static_cast<int>(state.range(0));
  testsupport::CoreServices services;
  testsupport::CommandScreen screen;
  testsupport::FakeSystem& system = services.system;
  system.QuickMenu = false;
  TExpertFunctions::Fill();
  for (const auto& command : ExpertFunctions.Commands()) system.CommandList.Add(command.get());
  DrawingData& drawing = *SystemAbstract::CurrentDrawing();
  ObjectClass* piece = drawing.AddObject('P');
  piece->CopyFrom(*Piece(points));
  piece->layer = 0;
  const FlatPiece flat(*piece);
  std::vector<std::vector<double>> outX(kSizes, std::vector<double>(static_cast<std::size_t>(points)));
  std::vector<std::vector<double>> outY = outX;

  auto grade = [&] {
    services.dialogs.valueAnswers = {{.accept = true, .texts = {}, .numbers = {double{kSizes}, 1.0}}};
    system.RunCommand("GRADE", false);
    // The first point, at (20, 0), picks the piece.
    system.OnMouseMove(20, 0);
    system.OnMouseClick();
    system.OnEscape();
    system.OnMouseMove(20, 0);
  };
  bool graded = true;
  auto clear = [&] {
    graded = graded && drawing.ObjectCount() == kSizes + 1 && system.CurrentCommand() == nullptr;
    while (drawing.FirstObject() != piece) drawing.DeleteObject(drawing.FirstObject());
    UndoStore.ClearHistory();
  };
  for (auto _ : state) {
    grade();
    state.PauseTiming();
    clear();
    state.ResumeTiming();
  }
  state.counters["ns_per_point_size"] =
      benchmark::Counter(static_cast<double>(points) * kSizes,
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);

  const int runs = std::max(2, 20000 / points);
  double commandNs = 0, flatNs = 0, commandCpuNs = 0, flatCpuNs = 0;
  auto flatGrade = [&] {
    flat.Grade(outX, outY);
    benchmark::DoNotOptimize(outX.data());
  };
  for (int round = 0; round < 3; ++round) {
    flatNs += NanosecondsPerRun(flatGrade, runs);
    flatCpuNs += CpuNanosecondsPerRun(flatGrade, runs);
    for (int run = 0; run < runs; ++run) {
      commandNs += NanosecondsPerRun(grade, 1) / runs;
      clear();
      commandCpuNs += CpuNanosecondsPerRun(grade, 1) / runs;
      clear();
    }
  }
  if (!graded) state.SkipWithError("the command did not make the 24 copies");
  system.CommandList.Flush(false);
  ExpertFunctions.Clear();
  state.counters["flat_ns_per_point_size"] = flatNs / 3 / points / kSizes;
  state.counters["ratio_to_flat_grading"] = commandNs / flatNs;
  state.counters["cpu_ratio_to_flat_grading"] = commandCpuNs / flatCpuNs;
}

BENCHMARK(BM_GradePiece)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GradeCommand)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
