// Cutting and joining pieces of 100, 1000 and 10000 points, half of them on curves,
// through the whole entry (contours, arrangement, faces, refit of the curves, point
// attributes) and through the Join command as a user runs it (two picks, the record,
// the repaints on a screen image), beside Clipper on the same outlines with their
// curves flattened the way the engine flattens them: the union of the two pieces for
// the join (for the command, with a repaint of the result by QPainter), and the piece
// clipped to either side of the line for the cut. The "items" rate is outline
// points per second; the engine should stay within a small factor of Clipper and
// grow the same way.
//
// Random outlines that cross themselves many times (k grows as the square of the
// points) are joined with a square by the engine and by Clipper: the engine's cost
// should grow as (n + k) log n, as Clipper's does.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <memory>
#include <polyclipping/clipper.hpp>

#include "commands/cut_join_entry.h"
#include "commands/palettes.h"
#include "core/command_palette.h"
#include "model/drawing.h"
#include "model/object.h"
#include "model/undo_store.h"
#include "model/xarc.h"
#include "tests/support/command_screen.h"
#include "tests/support/core_services.h"
#include "ui/canvas.h"
#include "ui/graphics_imp.h"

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

// Clipper's union of two closed outlines, as its users write it.
ClipperLib::Paths ClipperUnion(const ClipperLib::Path& a, const ClipperLib::Path& b) {
  ClipperLib::Clipper clipper;
  clipper.AddPath(a, ClipperLib::ptSubject, true);
  clipper.AddPath(b, ClipperLib::ptClip, true);
  ClipperLib::Paths solution;
  clipper.Execute(ClipperLib::ctUnion, solution, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
  return solution;
}

void BM_ClipperUnion(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Scene scene(count, false);
  const ClipperLib::Path a = Flattened(*scene.first);
  const ClipperLib::Path b = Flattened(*scene.second);
  std::size_t results = 0;
  for (auto _ : state) {
    const ClipperLib::Paths solution = ClipperUnion(a, b);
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

// The screen of the Join command: the window-system renderer on an image the size of
// a drawing area, its view over both pieces. Each pick that asks for a repaint gets
// one, as the paint event after the click gives it: the image cleared and the
// drawing drawn again.
class ImageScreen {
 public:
  static constexpr int kWidth = 1200;
  static constexpr int kHeight = 900;
  // The zoom of a fresh drawing, which the picks' tolerance is measured in; the
  // pieces in the middle of the area.
  static constexpr double kScale = kZoomOneScale;
  static constexpr double kLeft = 3.0 - kWidth / 2 / kScale;
  static constexpr double kBottom = 0.5 - kHeight / 2 / kScale;

  ImageScreen() {
    image_.fill(Qt::white);
    auto renderer = std::make_unique<GraphicsImp>(&canvas_);
    renderer->DeviceHeight = kHeight;
    renderer->View().OriginX = kLeft;
    renderer->View().OriginY = kBottom;
    renderer->View().Scale = kScale;
    renderer_ = renderer.get();
    SetScreenGraphics(std::move(renderer));
  }
  ~ImageScreen() { SetScreenGraphics(nullptr); }
  ImageScreen(const ImageScreen&) = delete;
  ImageScreen& operator=(const ImageScreen&) = delete;

  void Repaint() {
    Clear();
    renderer_->RedrawAll();
  }
  void Clear() {
    QPainter& painter = canvas_.Painter();
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(image_.rect(), Qt::white);
    painter.restore();
  }
  QPainter& Painter() { return canvas_.Painter(); }
  // Where a drawing point lands on the image.
  static QPointF Device(double x, double y) {
    return QPointF((x - kLeft) * kScale, kHeight - (y - kBottom) * kScale);
  }

 private:
  QImage image_{kWidth, kHeight, QImage::Format_RGB32};
  TCanvas canvas_{&image_};
  GraphicsImp* renderer_ = nullptr;
};

// The Join command from its name to the finished drawing: the two picks, the
// engine, the record and the repaints on the screen image, as a user meets it. The
// pieces are made and the results taken away outside the timed part.
void BM_JoinCommand(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  testsupport::CoreServices services;
  testsupport::CommandScreen commandScreen;
  ImageScreen screen;
  testsupport::FakeSystem& system = services.system;
  system.viewFollowsScreen = true;
  system.QuickMenu = false;
  TTarvinFunctions::Fill();
  for (const auto& command : TarvinFunctions.Commands()) system.CommandList.Add(command.get());
  DrawingData& drawing = *SystemAbstract::CurrentDrawing();
  int repaints = 0;
  auto pick = [&](double x, double y) {
    const int asked = system.repaints;
    system.OnMouseMove(x, y);
    system.OnMouseClick();
    if (system.ActiveSelectionTool) system.OnEscape();
    system.OnMouseMove(x, y);
    if (system.repaints != asked) {
      screen.Repaint();
      ++repaints;
    }
  };
  std::size_t results = 0;
  for (auto _ : state) {
    state.PauseTiming();
    while (ObjectClass* object = drawing.FirstObject()) drawing.DeleteObject(object);
    UndoStore.ClearHistory();
    AddPiece(drawing, count, 0, 0);
    AddPiece(drawing, count, 6, 1);
    screen.Repaint();
    repaints = 0;
    state.ResumeTiming();
    system.RunCommand("JOIN", false);
    pick(-10, 0);
    pick(16, 1);
    state.PauseTiming();
    results = 0;
    for (ObjectClass* o = drawing.FirstObject(); o; o = o->Next()) results += o->layer >= 0;
    if (system.CurrentCommand() != nullptr || results == 0) state.SkipWithError("the join did not end");
    state.ResumeTiming();
  }
  system.CommandList.Flush(false);
  TarvinFunctions.Clear();
  state.counters["results"] = static_cast<double>(results);
  state.counters["repaints"] = repaints;
  state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}

// The Join command's anchor: Clipper's union of the same outlines, flattened as the
// engine flattens them, and a repaint of the result with QPainter on an image of
// the same size.
void BM_JoinCommandAnchor(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Scene scene(count, false);
  const ClipperLib::Path a = Flattened(*scene.first);
  const ClipperLib::Path b = Flattened(*scene.second);
  QImage image(ImageScreen::kWidth, ImageScreen::kHeight, QImage::Format_RGB32);
  QPainter painter(&image);
  QPolygonF device;
  std::size_t results = 0;
  for (auto _ : state) {
    const ClipperLib::Paths solution = ClipperUnion(a, b);
    painter.fillRect(image.rect(), Qt::white);
    painter.setPen(Qt::black);
    for (const ClipperLib::Path& path : solution) {
      device.resize(static_cast<qsizetype>(path.size()));
      for (std::size_t i = 0; i < path.size(); ++i)
        device[static_cast<qsizetype>(i)] = ImageScreen::Device(path[i].X * 1e-6, path[i].Y * 1e-6);
      painter.drawPolygon(device);
    }
    results = solution.size();
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["results"] = static_cast<double>(results);
  state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}

// A closed outline of `count` points drawn at random in a 10-inch square (a fixed
// seed), crossing itself about count^2 / 10 times, and a square over part of it.
std::vector<std::pair<double, double>> RandomOutline(int count) {
  std::uint64_t state = 0x2545F4914F6CDD1DULL + static_cast<std::uint64_t>(count);
  auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<double>(state >> 11) / 9007199254740992.0;
  };
  std::vector<std::pair<double, double>> points;
  for (int i = 0; i < count; ++i) points.push_back({10 * next(), 10 * next()});
  return points;
}
constexpr std::pair<double, double> kSquare[] = {{5, 5}, {15, 5}, {15, 15}, {5, 15}};

void BM_SelfCrossingJoin(benchmark::State& state) {
  const auto outline = RandomOutline(static_cast<int>(state.range(0)));
  std::size_t results = 0;
  for (auto _ : state) {
    CutClass engine(true);
    engine.ObjectOne = std::make_unique<CutObject>();
    for (auto [x, y] : outline) engine.ObjectOne->AddPoint(x, y);
    engine.ObjectOne->AddPoint(outline[0].first, outline[0].second);
    engine.ObjectTwo = std::make_unique<CutObject>();
    for (auto [x, y] : kSquare) engine.ObjectTwo->AddPoint(x, y);
    engine.ObjectTwo->AddPoint(kSquare[0].first, kSquare[0].second);
    try {
      engine.Join();
    } catch (const std::exception& error) {
      state.SkipWithError(error.what());
      break;
    }
    results = engine.Results.size();
  }
  state.counters["results"] = static_cast<double>(results);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ClipperSelfCrossingUnion(benchmark::State& state) {
  ClipperLib::Path a;
  for (auto [x, y] : RandomOutline(static_cast<int>(state.range(0))))
    a.push_back({static_cast<ClipperLib::cInt>(std::llround(x * 1e6)), static_cast<ClipperLib::cInt>(std::llround(y * 1e6))});
  ClipperLib::Path b;
  for (auto [x, y] : kSquare)
    b.push_back({static_cast<ClipperLib::cInt>(x * 1e6), static_cast<ClipperLib::cInt>(y * 1e6)});
  std::size_t results = 0;
  for (auto _ : state) {
    const ClipperLib::Paths solution = ClipperUnion(a, b);
    results = solution.size();
    benchmark::DoNotOptimize(solution.data());
  }
  state.counters["results"] = static_cast<double>(results);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

// Each size of the command beside its anchor, so that both meet the same machine load.
BENCHMARK(BM_JoinCommand)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JoinCommandAnchor)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JoinCommand)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JoinCommandAnchor)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JoinCommand)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JoinCommandAnchor)->Arg(10000)->Unit(benchmark::kMillisecond);
// At 10^4 points such an outline crosses itself about 11.6 million times.
void SelfCrossingSizes(benchmark::internal::Benchmark* b) {
  for (const int n : {30, 100, 300, 1000, 3000, 10000}) b->Arg(n);
}
BENCHMARK(BM_SelfCrossingJoin)->Apply(SelfCrossingSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClipperSelfCrossingUnion)->Apply(SelfCrossingSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineJoin)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClipperUnion)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineCut)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClipperCut)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
