// What giving a drawing's memory back costs the user (MemoryGiveBack), each
// figure measured with the give-back on and, as its anchor, off
// (MemoryGiveBack::SetEnabled) in the same run. Every road goes through the undo
// steps the program takes: the drawing was made in an Open's step, each command
// copies it for Undo and commits, a pattern save lets the history go, and the
// idle ticks after each command give back what it let go (MemoryGiveBack::
// WhileIdle, a slice a tick), one after the other as when the user is slower
// than they, except in BM_InputAfterLetGo, which ticks as the main window does.
//
// The drawing has the pattern bench's shape: pieces of 100 points with curves,
// notches and grading arrows of two break points.
//
// BM_NewThroughUndo (10^6 points): New, from its copy for Undo to its commit.
// "first_new_s" and "first_new_off_s" are the medians over kFirstRuns fresh
// processes each (a first New in a session: the process built the drawing and
// freed nothing before), "first_ratio" their ratio; "new_s", "new_off_s" and
// "ratio" the same repeated in this process (New, then Undo, which brings the
// drawing back for the next New), on and off in turn. "idle_ms" is the idle ticks
// after a first New with the give-back on, which nobody waits for.
//
// BM_CommandsAfterSave (10^5 points): five commands, a pattern save (its
// history drop; the file itself is not written), then ten commands, each a
// small edit followed by the idle ticks. "first_ten_ms" and "first_ten_off_ms":
// the ten commands, medians over fresh processes, "first_ratio"; "first_faults"
// and "first_faults_off": their page faults (each a page taken fresh); "ten_ms",
// "ten_off_ms" and "ratio": the same repeated in this process, on and off in
// turn.
//
// BM_InputAfterLetGo (10^6 points): what a key or click that comes while the
// memory goes back waits for. In kInputRuns fresh processes on each side, each
// an offscreen Qt application whose idle timer ticks as the main window's does
// (1 ms while work is due, 500 ms when none is, the give-back on the tick while
// no command runs), each of kInputDelays rounds opens the drawing, runs New,
// and in the event loop a pattern save's history drop, which lets the drawing
// go; another thread posts a key event 0, 12.5, ... 100 ms after that command
// ends. "wait_worst_ms" and "wait_median_ms": the time from the post to the
// handler, over all rounds ("..._off_ms" with the give-back off); "back_median_ms"
// and "back_worst_ms": from the end of the command until the give-back is done,
// the walk of the heap included; "kept_mb" and "kept_off_mb": the most that the
// process was then larger than before the round's open.
//
// "load": the machine's load over the last minute at the end of the run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QEventLoop>
#include <QInputDevice>
#include <QKeyEvent>
#include <QTimer>

#include "bench/bench_application.h"
#include "bench/bench_drawing.h"
#include "bench/bench_process.h"
#include "model/drawing.h"
#include "model/drawing_interface.h"
#include "model/memory_give_back.h"
#include "model/undo_store.h"
#include "tests/support/process_memory.h"

namespace {

// Fresh processes for each side of a first-run figure.
constexpr int kFirstRuns = 5;
constexpr const char* kPassOption = "--undo-pass=";

// The steps of the program's commands on the undo store, each ended as the step
// machine ends a command and followed by the idle tick.
void EndCommand() {
  UndoStore.CommitUndoStep();
  IdleUntilGivenBack();
}

// Open of a drawing of `pieces` pieces into the current drawing.
void Open(int pieces) {
  UndoStore.BeginUndoStep("OPEN");
  DrawingData& drawing = *UndoStore.Current();
  drawing.DeleteAllObjects();
  drawing.PurgeSymbols();
  ResetDrawingLayers(&drawing, "Layer");
  BuildBenchDrawing(drawing, pieces);
  EndCommand();
}

// New up to its commit: the copy for Undo, the drawing emptied.
void NewUpToCommit() {
  UndoStore.BeginUndoStep("NEW");
  DrawingData& drawing = *UndoStore.Current();
  drawing.Notes.clear();
  drawing.DeleteAllObjects();
  drawing.PurgeSymbols();
  ResetDrawingLayers(&drawing, "Layer");
  UndoStore.CommitUndoStep();
}

void Undo() {
  UndoStore.BeginUndoStep("UNDO");
  UndoStore.UndoStep();
  EndCommand();
}

// A small edit: the first point of the first piece moves.
void SmallCommand() {
  UndoStore.BeginUndoStep("MOVE");
  UndoStore.Current()->FirstObject()->FirstPoint()->x += 0.125;
  EndCommand();
}

// A pattern save's part in the history: the file is written, then the history goes.
void SaveHistoryDrop() {
  UndoStore.BeginUndoStep("SAVE");
  UndoStore.ClearHistory();
  EndCommand();
}

// Five commands, a save, then ten commands: the ten commands' seconds and page faults.
std::array<double, 2> CommandsAfterSave() {
  for (int i = 0; i < 5; ++i) SmallCommand();
  SaveHistoryDrop();
  const double faults = PageFaults();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 10; ++i) SmallCommand();
  return {Seconds(std::chrono::steady_clock::now() - start), PageFaults() - faults};
}

// === An input after the command that lets the drawing go ===================

// The main window's idle timer: its intervals while work may be pending and
// while none can be, and its tick's part in the give-back.
constexpr int kBusyTickMs = 1;
constexpr int kIdleTickMs = 500;

// The delays of the input after the command, 0 to 100 ms.
constexpr int kInputDelays = 9;
constexpr double kInputDelayStepMs = 12.5;
// Fresh processes on each side.
constexpr int kInputRuns = 3;

std::int64_t NowNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The handler of the input: how long the input waited from being posted.
class InputHandler : public QObject {
 public:
  std::atomic<std::int64_t> postedAt{0};
  double waited = -1;            // seconds; negative until handled
  std::function<void()> then;  // after the input is handled

  bool event(QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return QObject::event(event);
    waited = static_cast<double>(NowNanoseconds() - postedAt.load(std::memory_order_acquire)) / 1e9;
    if (then) then();
    return true;
  }
};

// One round: a drawing opened and emptied by New, then in the event loop a
// pattern save's history drop, which lets the drawing go, and a key posted from
// another thread `delayMs` after it. Prints the delay, the key's wait, the time
// from the save until the memory is back (the idle work done), and the resident
// bytes then over those before the open.
void InputRound(int pieces, double delayMs, QTimer& idle, InputHandler& handler) {
  const double before = testsupport::ResidentBytes();
  Open(pieces);
  NewUpToCommit();
  IdleUntilGivenBack();
  handler.waited = -1;
  QEventLoop loop;
  std::thread poster;
  std::chrono::steady_clock::time_point saved{};
  bool back = false;
  double backSeconds = 0;
  double kept = 0;
  auto endWhenDone = [&] {
    if (back && handler.waited >= 0) loop.quit();
  };
  handler.then = endWhenDone;
  // The main window's tick while no command runs.
  const QMetaObject::Connection tick = QObject::connect(&idle, &QTimer::timeout, [&] {
    idle.setInterval(kBusyTickMs);
    MemoryGiveBack::WhileIdle();
    if (MemoryGiveBack::IdleWorkDue()) return;
    idle.setInterval(kIdleTickMs);
    if (!back && saved != std::chrono::steady_clock::time_point{}) {
      back = true;
      backSeconds = Seconds(std::chrono::steady_clock::now() - saved);
      kept = testsupport::ResidentBytes() - before;
      endWhenDone();
    }
  });
  QTimer::singleShot(0, [&] {
    // A command runs, and the ticks go on at the busy rate from its end, as the
    // main window's do once drawings went.
    idle.setInterval(kBusyTickMs);
    UndoStore.BeginUndoStep("SAVE");
    UndoStore.ClearHistory();
    UndoStore.CommitUndoStep();
    saved = std::chrono::steady_clock::now();
    poster = std::thread([&handler, at = saved + std::chrono::duration<double, std::milli>(delayMs)] {
      std::this_thread::sleep_until(at);
      handler.postedAt.store(NowNanoseconds(), std::memory_order_release);
      QCoreApplication::postEvent(&handler, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier));
    });
  });
  QTimer giveUp;
  giveUp.setSingleShot(true);
  QObject::connect(&giveUp, &QTimer::timeout, &loop, &QEventLoop::quit);
  giveUp.start(30000);
  loop.exec();
  if (poster.joinable()) poster.join();
  QObject::disconnect(tick);
  handler.then = nullptr;
  if (handler.waited < 0 || !back) throw std::runtime_error("the input round did not end");
  std::printf("%.3f %.9f %.9f %.0f\n", delayMs, handler.waited, backSeconds, kept);
}

void InputPass(int pieces) {
  BenchApplication();
  // Made here, on the application's thread: a key event made on the posting
  // thread would make it there.
  QInputDevice::primaryKeyboard();
  QTimer idle;
  idle.setInterval(kIdleTickMs);
  idle.start();
  InputHandler handler;
  for (int delay = 0; delay < kInputDelays; ++delay) InputRound(pieces, delay * kInputDelayStepMs, idle, handler);
}

// The body of a process started with --undo-pass=new, save or input, on or off,
// and the drawing's pieces. Prints: New's seconds and the idle ticks' after it
// (new); the ten commands' seconds and page faults (save); or a line for each
// round (input, see InputRound).
int RunPass(const std::string& which, const std::string& giveBack, int pieces) {
  try {
    MemoryGiveBack::SetEnabled(giveBack == "on");
    ResetDrawingLayers(UndoStore.Current(), "Layer");
    if (which != "input") Open(pieces);
    if (which == "new") {
      const auto start = std::chrono::steady_clock::now();
      NewUpToCommit();
      const auto committed = std::chrono::steady_clock::now();
      IdleUntilGivenBack();
      std::printf("%.9f %.9f\n", Seconds(committed - start), Seconds(std::chrono::steady_clock::now() - committed));
    } else if (which == "save") {
      const std::array<double, 2> ten = CommandsAfterSave();
      std::printf("%.9f %.0f\n", ten[0], ten[1]);
    } else if (which == "input") {
      InputPass(pieces);
    } else {
      std::fprintf(stderr, "unknown pass %s\n", which.c_str());
      return 2;
    }
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
}

// The two figures a pass prints, in a fresh process.
std::array<double, 2> FreshPass(const char* which, bool giveBack, int pieces) {
  const std::string output =
      RunSelf({std::string(kPassOption) + which, giveBack ? "on" : "off", std::to_string(pieces)});
  std::array<double, 2> figures{};
  if (std::sscanf(output.c_str(), "%lf %lf", &figures[0], &figures[1]) != 2)
    throw std::runtime_error(std::string("the pass ") + which + " printed nothing");
  return figures;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Fresh processes on and off in turn, so that a change of the machine's load
// meets both sides alike: the medians of each figure, on and off.
struct FirstRuns {
  std::array<double, 2> on{};
  std::array<double, 2> off{};
};
FirstRuns FreshPairs(const char* which, int pieces) {
  std::array<std::vector<double>, 2> on;
  std::array<std::vector<double>, 2> off;
  for (int run = 0; run < kFirstRuns; ++run) {
    for (const bool giveBack : {run % 2 == 0, run % 2 != 0}) {
      const std::array<double, 2> figures = FreshPass(which, giveBack, pieces);
      for (int i = 0; i < 2; ++i) (giveBack ? on : off)[i].push_back(figures[i]);
    }
  }
  FirstRuns medians;
  for (int i = 0; i < 2; ++i) {
    medians.on[i] = Median(on[i]);
    medians.off[i] = Median(off[i]);
  }
  return medians;
}

void BM_NewThroughUndo(benchmark::State& state) {
  const int pieces = static_cast<int>(state.range(0)) / kPointsPerPiece;
  const FirstRuns first = FreshPairs("new", pieces);
  state.counters["first_new_s"] = first.on[0];
  state.counters["first_new_off_s"] = first.off[0];
  state.counters["first_ratio"] = first.on[0] / first.off[0];
  state.counters["idle_ms"] = first.on[1] * 1e3;

  ResetDrawingLayers(UndoStore.Current(), "Layer");
  Open(pieces);
  // The first New of this process takes fresh pages; the first runs above
  // measure that, the repeats what follows.
  NewUpToCommit();
  IdleUntilGivenBack();
  Undo();
  double on = 0;
  double off = 0;
  for (auto _ : state) {
    for (const bool giveBack : {true, false}) {
      MemoryGiveBack::SetEnabled(giveBack);
      const auto start = std::chrono::steady_clock::now();
      NewUpToCommit();
      (giveBack ? on : off) += Seconds(std::chrono::steady_clock::now() - start);
      IdleUntilGivenBack();
      Undo();
    }
  }
  MemoryGiveBack::SetEnabled(true);
  const double n = static_cast<double>(state.iterations());
  state.counters["new_s"] = on / n;
  state.counters["new_off_s"] = off / n;
  state.counters["ratio"] = on / off;
  state.counters["load"] = LoadAverage();
}
BENCHMARK(BM_NewThroughUndo)->Arg(1000000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CommandsAfterSave(benchmark::State& state) {
  const int pieces = static_cast<int>(state.range(0)) / kPointsPerPiece;
  const FirstRuns first = FreshPairs("save", pieces);
  state.counters["first_ten_ms"] = first.on[0] * 1e3;
  state.counters["first_ten_off_ms"] = first.off[0] * 1e3;
  state.counters["first_ratio"] = first.on[0] / first.off[0];
  state.counters["first_faults"] = first.on[1];
  state.counters["first_faults_off"] = first.off[1];

  ResetDrawingLayers(UndoStore.Current(), "Layer");
  Open(pieces);
  // The first round fills the history with fresh pages; the first runs above
  // measure that, the repeats what follows.
  CommandsAfterSave();
  double on = 0;
  double off = 0;
  for (auto _ : state) {
    for (const bool giveBack : {true, false}) {
      MemoryGiveBack::SetEnabled(giveBack);
      (giveBack ? on : off) += CommandsAfterSave()[0];
    }
  }
  MemoryGiveBack::SetEnabled(true);
  const double n = static_cast<double>(state.iterations());
  state.counters["ten_ms"] = on / n * 1e3;
  state.counters["ten_off_ms"] = off / n * 1e3;
  state.counters["ratio"] = on / off;
  state.counters["load"] = LoadAverage();
}
BENCHMARK(BM_CommandsAfterSave)->Arg(100000)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

// Each fresh process's rounds: the key's waits, the times until the memory was
// back and the memory kept.
struct InputRuns {
  std::vector<double> waits;
  std::vector<double> backs;
  std::vector<double> kept;
};

void AddInputPass(InputRuns& runs, bool giveBack, int pieces) {
  const std::string output =
      RunSelf({std::string(kPassOption) + "input", giveBack ? "on" : "off", std::to_string(pieces)});
  const char* text = output.c_str();
  double delay = 0;
  double wait = 0;
  double back = 0;
  double kept = 0;
  int used = 0;
  int rounds = 0;
  while (std::sscanf(text, "%lf %lf %lf %lf%n", &delay, &wait, &back, &kept, &used) == 4) {
    runs.waits.push_back(wait);
    runs.backs.push_back(back);
    runs.kept.push_back(kept);
    text += used;
    ++rounds;
  }
  if (rounds != kInputDelays) throw std::runtime_error("the input pass printed too little");
}

double Largest(const std::vector<double>& values) { return *std::max_element(values.begin(), values.end()); }

void BM_InputAfterLetGo(benchmark::State& state) {
  const int pieces = static_cast<int>(state.range(0)) / kPointsPerPiece;
  for (auto _ : state) {
    InputRuns on;
    InputRuns off;
    for (int run = 0; run < kInputRuns; ++run) {
      for (const bool giveBack : {run % 2 == 0, run % 2 != 0}) AddInputPass(giveBack ? on : off, giveBack, pieces);
    }
    state.counters["wait_worst_ms"] = Largest(on.waits) * 1e3;
    state.counters["wait_median_ms"] = Median(on.waits) * 1e3;
    state.counters["wait_worst_off_ms"] = Largest(off.waits) * 1e3;
    state.counters["wait_median_off_ms"] = Median(off.waits) * 1e3;
    state.counters["back_median_ms"] = Median(on.backs) * 1e3;
    state.counters["back_worst_ms"] = Largest(on.backs) * 1e3;
    state.counters["kept_mb"] = Largest(on.kept) / 1e6;
    state.counters["kept_off_mb"] = Largest(off.kept) / 1e6;
  }
  state.counters["load"] = LoadAverage();
}
BENCHMARK(BM_InputAfterLetGo)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strncmp(argv[1], kPassOption, std::strlen(kPassOption)) == 0)
    return RunPass(argv[1] + std::strlen(kPassOption), argv[2], std::atoi(argv[3]));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
