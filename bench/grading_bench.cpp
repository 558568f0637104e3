// Grading one piece to 24 further sizes, as the Grade command moves each size's
// copy, against the same grading written over flat arrays: the points' x and y,
// and for each arrowed point its offsets at the 24 sizes, with each point's
// arrowed neighbours found in two sweeps. Both sides use the same trigonometry.
// The piece has kArrows arrowed points, evenly spread, whatever its size: a
// pattern piece has arrows at its corners and notches, and more points only on
// its curves. The copies are made once, outside the timed part; the command's
// undo copies are not graded here. Reported: the grading's time per point and
// size ("ns_per_point_size") and its ratio to the flat grading measured in the
// same run ("ratio_to_flat").
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "bench/bench_timing.h"
#include "model/arrow_point.h"
#include "model/object.h"
#include "production/grading/piece_grading.h"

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
    for (int k = 1; k <= kSizes; ++k) {
      double* gx = outX[static_cast<std::size_t>(k - 1)].data();
      double* gy = outY[static_cast<std::size_t>(k - 1)].data();
      for (std::size_t i = 0; i < n; ++i) {
        const auto a = static_cast<std::size_t>(before[i]);
        const auto b = static_cast<std::size_t>(after[i]);
        const auto& adx = dx[static_cast<std::size_t>(arrow[a])];
        const auto& ady = dy[static_cast<std::size_t>(arrow[a])];
        double sx = 0, sy = 0;
        if (a == i) {
          for (int s = 0; s < k; ++s) sx += adx[static_cast<std::size_t>(s)], sy += ady[static_cast<std::size_t>(s)];
        } else {
          const auto& bdx = dx[static_cast<std::size_t>(arrow[b])];
          const auto& bdy = dy[static_cast<std::size_t>(arrow[b])];
          const double d = std::hypot(x[i] - x[a], y[i] - y[a]);
          const double t = std::atan2(y[i] - y[a], x[i] - x[a]) - std::atan2(y[b] - y[a], x[b] - x[a]);
          const double length = std::hypot(x[b] - x[a], y[b] - y[a]);
          const double along = d * std::cos(t) / length;
          const double across = d * std::sin(t) / length;
          for (int s = 0; s < k; ++s) {
            const double ax = x[a] + adx[static_cast<std::size_t>(s)], ay = y[a] + ady[static_cast<std::size_t>(s)];
            const double bx = x[b] + bdx[static_cast<std::size_t>(s)], by = y[b] + bdy[static_cast<std::size_t>(s)];
            const double graded = std::hypot(bx - ax, by - ay);
            const double u = std::atan2(by - ay, bx - ax);
            const double qx = ax + graded * along * std::cos(u), qy = ay + graded * along * std::sin(u);
            sx += qx + graded * across * std::cos(u + 1.5707963267948966) - x[i];
            sy += qy + graded * across * std::sin(u + 1.5707963267948966) - y[i];
          }
        }
        gx[i] = x[i] + sx;
        gy[i] = y[i] + sy;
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
  const PieceGrading grading(piece);
  for (int k = 1; k <= kSizes; ++k) grading.Move(*copies[static_cast<std::size_t>(k - 1)], sizes, k, false);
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
  double gradeNs = 0;
  double flatNs = 0;
  for (int round = 0; round < 3; ++round) {
    flatNs += NanosecondsPerRun([&] {
      flat.Grade(outX, outY);
      benchmark::DoNotOptimize(outX.data());
    }, runs);
    gradeNs += NanosecondsPerRun([&] { GradeCopies(*piece, copies); }, runs);
  }
  state.counters["flat_ns_per_point_size"] = flatNs / 3 / points / kSizes;
  state.counters["ratio_to_flat"] = gradeNs / flatNs;
}

BENCHMARK(BM_GradePiece)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
