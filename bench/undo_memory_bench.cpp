// What giving a drawing's memory back costs the user (MemoryGiveBack), each
// figure measured with the give-back on and, as its anchor, off
// (MemoryGiveBack::SetEnabled) in the same run. Every road goes through the undo
// steps the program takes: the drawing was made in an Open's step, each command
// copies it for Undo and commits, a pattern save lets the history go, and the
// idle tick after each command does its part (MemoryGiveBack::WhileIdle).
//
// The drawing has the pattern bench's shape: pieces of 100 points with curves,
// notches and grading arrows of two break points.
//
// BM_NewThroughUndo (10^6 points): New, from its copy for Undo to its commit.
// "first_new_s" and "first_new_off_s" are the medians over kFirstRuns fresh
// processes each (a first New in a session: the process built the drawing and
// freed nothing before), "first_ratio" their ratio; "new_s", "new_off_s" and
// "ratio" the same repeated in this process (New, then Undo, which brings the
// drawing back for the next New), on and off in turn. "idle_ms" is the idle tick
// after a first New with the give-back on, which nobody waits for.
//
// BM_CommandsAfterSave (10^5 points): five commands, a pattern save (its
// history drop; the file itself is not written), then ten commands, each a
// small edit followed by the idle tick. "first_ten_ms" and "first_ten_off_ms":
// the ten commands, medians over fresh processes, "first_ratio"; "first_faults"
// and "first_faults_off": their page faults (each a page taken fresh); "ten_ms",
// "ten_off_ms" and "ratio": the same repeated in this process, on and off in
// turn.
//
// "load": the machine's load over the last minute at the end of the run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>


#include "bench/bench_drawing.h"
#include "bench/bench_process.h"
#include "model/drawing.h"
#include "model/drawing_interface.h"
#include "model/memory_give_back.h"
#include "model/undo_store.h"

namespace {

// Fresh processes for each side of a first-run figure.
constexpr int kFirstRuns = 5;
constexpr const char* kPassOption = "--undo-pass=";

// The steps of the program's commands on the undo store, each ended as the step
// machine ends a command and followed by the idle tick.
void EndCommand() {
  UndoStore.CommitUndoStep();
  MemoryGiveBack::WhileIdle();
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

// The body of a process started with --undo-pass=new or save, on or off, and the
// drawing's pieces. Prints: New's seconds and the idle tick's after it (new); or
// the ten commands' seconds and page faults (save).
int RunPass(const std::string& which, const std::string& giveBack, int pieces) {
  try {
    MemoryGiveBack::SetEnabled(giveBack == "on");
    ResetDrawingLayers(UndoStore.Current(), "Layer");
    Open(pieces);
    if (which == "new") {
      const auto start = std::chrono::steady_clock::now();
      NewUpToCommit();
      const auto committed = std::chrono::steady_clock::now();
      MemoryGiveBack::WhileIdle();
      std::printf("%.9f %.9f\n", Seconds(committed - start), Seconds(std::chrono::steady_clock::now() - committed));
    } else if (which == "save") {
      const std::array<double, 2> ten = CommandsAfterSave();
      std::printf("%.9f %.0f\n", ten[0], ten[1]);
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
  MemoryGiveBack::WhileIdle();
  Undo();
  double on = 0;
  double off = 0;
  for (auto _ : state) {
    for (const bool giveBack : {true, false}) {
      MemoryGiveBack::SetEnabled(giveBack);
      const auto start = std::chrono::steady_clock::now();
      NewUpToCommit();
      (giveBack ? on : off) += Seconds(std::chrono::steady_clock::now() - start);
      MemoryGiveBack::WhileIdle();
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
