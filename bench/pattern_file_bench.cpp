// Opening a pattern file into a fresh drawing (what Open does: the file is read,
// parsed, converted and run) against reading the same drawing from its YAML file
// into a fresh drawing. The drawing holds 10^5 points: 1000 pieces of 100 points
// with curves, notches and grading arrows of two break points, and 10^6 points:
// 10,000 such pieces. Both files are written once, before anything is timed; the
// save is timed on its own.
//
// "first_ratio" is what a user meets on the first open of a session: each side
// opens its file in a new process of this program of its own (started with
// --first-pass), which has built no drawing and taken no memory before, so both
// pay for the fresh memory they take and neither reuses memory another one freed.
// The page faults of the pattern file's parse and of its run are reported beside
// the seconds, and each side's peak resident memory over its file's size
// ("first_peak_x", "first_yaml_peak_x"): the memory the whole process took at
// its highest, which is what the user's system monitor shows. "ratio" is the same over repeated opens in this process, and
// "save_s" the save of the drawing as a pattern file, repeated.
//
// BM_MemoryAfterNew opens the pattern file of 10^6 points in a new process
// (started with --memory-pass) into the current drawing, then runs New, both
// through the undo steps the program takes, each command followed by the idle
// ticks until the memory it let go is back (MemoryGiveBack::WhileIdle). New can
// be undone, so the history holds the opened drawing until a pattern save or ten
// commands let it go. Reported, from
// the resident size (/proc/self/statm) over the size before the open: what the
// open took ("opened_mb"), what the process keeps after New ("undo_kept_mb"),
// and after the history let the drawing go: by a save ("history_kept_mb"; its
// anchor the same with the give-back off, "history_kept_off_mb"), by ten
// commands ("commands_kept_mb"), and by a save after the drawing was read from
// its YAML file instead ("yaml_kept_mb"). Beside them New's time ("new_ms"), the
// time of the save's history drop that lets the drawing go (its undo steps; no
// file is written: "let_go_ms", and "let_go_off_ms" with the give-back off), the
// time from there until the memory is back, over the idle ticks that give it
// back one after the other with nothing between them ("idle_ms"), and the
// machine's load at the end ("load").
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include "bench/bench_drawing.h"
#include "bench/bench_process.h"
#include "builtins/save_file.h"
#include "foundation/file_helpers.h"
#include "foundation/yaml_reader.h"
#include "macro/macro_hosts.h"
#include "macro/macro_run.h"
#include "macro/parse_macro.h"
#include "model/drawing.h"
#include "model/drawing_interface.h"
#include "model/drawing_yaml.h"
#include "model/memory_give_back.h"
#include "model/undo_store.h"
#include "tests/support/process_memory.h"

namespace {

using testsupport::PeakResidentBytes;
using testsupport::ResidentBytes;

// The pieces of the drawing; set by the benchmark's argument, and in a
// first-pass process by its command line.
int pieces = 1000;

// A fresh drawing that is the current drawing while the guard lives.
class CurrentDrawingGuard {
 public:
  CurrentDrawingGuard() : drawing_(std::make_unique<DrawingData>()), previous_(UndoStore.Override()) {
    ResetDrawingLayers(drawing_.get(), "Layer");
    UndoStore.SetOverride(drawing_.get());
  }
  ~CurrentDrawingGuard() { UndoStore.SetOverride(previous_); }
  CurrentDrawingGuard(const CurrentDrawingGuard&) = delete;
  CurrentDrawingGuard& operator=(const CurrentDrawingGuard&) = delete;
  DrawingData& operator*() const { return *drawing_; }

 private:
  std::unique_ptr<DrawingData> drawing_;
  DrawingData* previous_;
};

double ReadYaml(const std::string& path) {
  const auto start = std::chrono::steady_clock::now();
  CurrentDrawingGuard target;
  Yaml document;
  if (!document.LoadFile(path)) throw std::runtime_error("cannot read the YAML file");
  DrawingFromYaml(&*target, *document.Root());
  const double seconds = Seconds(std::chrono::steady_clock::now() - start);
  if ((*target).ObjectCount() != pieces) throw std::runtime_error("the YAML read lost objects");
  return seconds;
}

// The stages of an open, in seconds, and the size of the file.
struct Stages {
  double parse = 0;  // reading the file, parsing it and converting it
  double run = 0;
  double bytes = 0;
  double parseFaults = 0;  // page faults while parsing, and while running
  double runFaults = 0;
  double peak = 0;  // the process's peak resident bytes, in a first pass
};

// Saves the current drawing as a pattern file; the seconds it took.
double Save(const std::string& path) {
  const auto start = std::chrono::steady_clock::now();
  SaveFile writer(path);
  if (!writer.WriteDrawing(0, 0, 14.3)) throw std::runtime_error(writer.Message());
  return Seconds(std::chrono::steady_clock::now() - start);
}

double Open(const std::string& path, Stages* stages = nullptr) {
  const auto start = std::chrono::steady_clock::now();
  const double startFaults = PageFaults();
  CurrentDrawingGuard target;
  ParseMacro macro(ParseMacro::kConvert | ParseMacro::kStepMode, LoadTextFile(path),
                   std::make_shared<MacroAutoRunGraphics>(), std::make_shared<MacroAutoRunSystem>(),
                   std::make_shared<MacroAutoRunCommand>());
  const auto parsed = std::chrono::steady_clock::now();
  const double parsedFaults = PageFaults();
  AnsiString error;
  if (!RunToEnd(macro, error)) throw std::runtime_error(error);
  const auto end = std::chrono::steady_clock::now();
  const double endFaults = PageFaults();
  const double seconds = Seconds(end - start);
  if (stages != nullptr) {
    stages->parse += Seconds(parsed - start);
    stages->run += Seconds(end - parsed);
    stages->bytes = static_cast<double>(std::filesystem::file_size(path));
    stages->parseFaults += parsedFaults - startFaults;
    stages->runFaults += endFaults - parsedFaults;
  }
  if ((*target).ObjectCount() != pieces) throw std::runtime_error("the pattern file lost objects");
  return seconds;
}

// Runs the pattern file into the current drawing.
void RunPatternFile(const std::string& path) {
  ParseMacro macro(ParseMacro::kConvert | ParseMacro::kStepMode, LoadTextFile(path),
                   std::make_shared<MacroAutoRunGraphics>(), std::make_shared<MacroAutoRunSystem>(),
                   std::make_shared<MacroAutoRunCommand>());
  AnsiString error;
  if (!RunToEnd(macro, error)) throw std::runtime_error(error);
}

// What New does to the drawing: its objects, symbols and notes go and its layers
// start again.
void EmptyAsNew(DrawingData& drawing) {
  drawing.Notes.clear();
  drawing.DeleteAllObjects();
  drawing.PurgeSymbols();
  ResetDrawingLayers(&drawing, "Layer");
}

// The end of a command: its undo step is committed, then the idle ticks run
// until the memory it let go is back.
void EndCommand() {
  UndoStore.CommitUndoStep();
  IdleUntilGivenBack();
}

constexpr const char* kMemoryPassOption = "--memory-pass=";

// The body of a process started with --memory-pass and: pattern or yaml (the file
// that is opened), save or commands (what lets the history go), on or off (the
// give-back), the file and its drawing's pieces. Opens the file into the current
// drawing, runs New, then a save or ten commands, each a command of its own;
// prints the resident bytes before the open, after it, after New and after the
// history let the drawing go, New's seconds and those of the step that let the
// drawing go.
int RunMemoryPass(const std::string& which, const std::string& road, const std::string& giveBack,
                  const std::string& path, int pieceCount) {
  pieces = pieceCount;
  try {
    MemoryGiveBack::SetEnabled(giveBack == "on");
    ResetDrawingLayers(UndoStore.Current(), "Layer");
    const double before = ResidentBytes();
    UndoStore.BeginUndoStep("OPEN");
    EmptyAsNew(*UndoStore.Current());
    if (which == "yaml") {
      Yaml document;
      if (!document.LoadFile(path)) throw std::runtime_error("cannot read the YAML file");
      DrawingFromYaml(UndoStore.Current(), *document.Root());
    } else {
      RunPatternFile(path);
    }
    if (UndoStore.Current()->ObjectCount() != pieces) throw std::runtime_error("the file lost objects");
    EndCommand();
    const double opened = ResidentBytes();
    auto start = std::chrono::steady_clock::now();
    UndoStore.BeginUndoStep("NEW");
    EmptyAsNew(*UndoStore.Current());
    EndCommand();
    const double newSeconds = Seconds(std::chrono::steady_clock::now() - start);
    const double afterNew = ResidentBytes();
    if (road == "commands") {
      // Nine view commands (each adds a state), and the tenth drops the opened
      // drawing's copy.
      for (int command = 0; command < 9; ++command) {
        UndoStore.BeginUndoStep("ZOOM");
        EndCommand();
      }
      start = std::chrono::steady_clock::now();
      UndoStore.BeginUndoStep("ZOOM");
    } else {
      start = std::chrono::steady_clock::now();
      UndoStore.BeginUndoStep("SAVE");
      UndoStore.ClearHistory();
    }
    UndoStore.CommitUndoStep();
    const auto committed = std::chrono::steady_clock::now();
    IdleUntilGivenBack();
    const double idleSeconds = Seconds(std::chrono::steady_clock::now() - committed);
    std::printf("%.0f %.0f %.0f %.0f %.9f %.9f %.9f\n", before, opened, afterNew, ResidentBytes(), newSeconds,
                Seconds(committed - start), idleSeconds);
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
}

std::string TempPath(const char* extension) {
  return (std::filesystem::temp_directory_path() / ("pattern_bench_" + std::to_string(getpid()) + extension)).string();
}

// Builds the bench's drawing in source, the current drawing, and writes it as a
// pattern file and as the drawing's YAML.
void WriteBothFiles(DrawingData& source, const std::string& path, const std::string& yamlPath) {
  BuildBenchDrawing(source, pieces);
  Save(path);
  std::ofstream yaml(yamlPath, std::ios::binary);
  yaml << DrawingToYaml(&source, false)->JoinLines();
  if (!yaml.flush()) throw std::runtime_error("cannot write the YAML file");
}

constexpr const char* kFirstPassOption = "--first-pass=";

// The body of a process started with --first-pass=pattern or --first-pass=yaml, a
// file and its drawing's pieces: opens that one file, and prints the seconds
// (total, parse, run), the file's size, the page faults of parsing and of running
// and the process's peak resident bytes.
int RunFirstPass(const std::string& which, const std::string& path, int pieceCount) {
  pieces = pieceCount;
  try {
    Stages stages;
    double seconds = 0;
    if (which == "pattern") {
      seconds = Open(path, &stages);
    } else if (which == "yaml") {
      seconds = ReadYaml(path);
    } else {
      std::fprintf(stderr, "unknown first pass %s\n", which.c_str());
      return 2;
    }
    std::printf("%.9f %.9f %.9f %.0f %.0f %.0f %.0f\n", seconds, stages.parse, stages.run, stages.bytes,
                stages.parseFaults, stages.runFaults, PeakResidentBytes());
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
}

// Runs this program with --first-pass=`which` on the file and reads back what it measured.
Stages FirstPassInNewProcess(const char* which, const std::string& path, double& seconds) {
  const std::string output = RunSelf({std::string(kFirstPassOption) + which, path, std::to_string(pieces)});
  Stages stages;
  if (std::sscanf(output.c_str(), "%lf %lf %lf %lf %lf %lf %lf", &seconds, &stages.parse, &stages.run,
                  &stages.bytes, &stages.parseFaults, &stages.runFaults, &stages.peak) != 7) {
    throw std::runtime_error(std::string("the first pass of ") + which + " failed");
  }
  return stages;
}

void BM_OpenVsYamlRead(benchmark::State& state) {
  pieces = static_cast<int>(state.range(0));
  const std::string path = TempPath(".ves");
  const std::string yamlPath = TempPath(".yaml");
  // The drawing both files are made from, current again after each open.
  CurrentDrawingGuard source;
  WriteBothFiles(*source, path, yamlPath);

  double firstPattern = 0;
  double firstYaml = 0;
  const Stages first = FirstPassInNewProcess("pattern", path, firstPattern);
  const Stages firstRead = FirstPassInNewProcess("yaml", yamlPath, firstYaml);
  const double yamlBytes = static_cast<double>(std::filesystem::file_size(yamlPath));
  state.counters["first_open_s"] = firstPattern;
  state.counters["first_parse_s"] = first.parse;
  state.counters["first_run_s"] = first.run;
  state.counters["first_yaml_read_s"] = firstYaml;
  // Reading, parsing and converting the pattern file, in MB of source a second.
  state.counters["first_parse_mb_s"] = first.parse > 0 ? first.bytes / 1e6 / first.parse : 0;
  state.counters["first_parse_faults"] = first.parseFaults;
  state.counters["first_run_faults"] = first.runFaults;
  state.counters["first_peak_mb"] = first.peak / 1e6;
  state.counters["first_peak_x"] = first.peak / first.bytes;
  state.counters["first_yaml_peak_mb"] = firstRead.peak / 1e6;
  state.counters["first_yaml_peak_x"] = firstRead.peak / yamlBytes;

  // The loop measures repeats, so one pass of each comes before it; the first
  // passes are measured in processes of their own above.
  Open(path);
  ReadYaml(yamlPath);

  double open = 0;
  double read = 0;
  double save = 0;
  Stages stages;
  for (auto _ : state) {
    open += Open(path, &stages);
    read += ReadYaml(yamlPath);
    save += Save(path);
  }
  state.counters["file_mb"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
  std::filesystem::remove(path);
  std::filesystem::remove(yamlPath);
  const double n = static_cast<double>(state.iterations());
  state.counters["open_s"] = open / n;
  state.counters["yaml_read_s"] = read / n;
  state.counters["save_s"] = save / n;
  state.counters["parse_s"] = stages.parse / n;
  state.counters["run_s"] = stages.run / n;
  state.counters["parse_mb_s"] = stages.parse > 0 ? stages.bytes * n / 1e6 / stages.parse : 0;
  state.counters["ratio"] = open / read;
  state.counters["first_ratio"] = firstPattern / firstYaml;
}
BENCHMARK(BM_OpenVsYamlRead)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
// A 110 MB file: each repeat takes seconds, so one is enough.
BENCHMARK(BM_OpenVsYamlRead)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MemoryAfterNew(benchmark::State& state) {
  pieces = static_cast<int>(state.range(0));
  const std::string path = TempPath(".ves");
  const std::string yamlPath = TempPath(".yaml");
  {
    CurrentDrawingGuard source;
    WriteBothFiles(*source, path, yamlPath);
  }
  // Before, opened, after New, after the history let the drawing go; New's
  // seconds, the letting go's and the idle tick's after it.
  auto pass = [&](const char* which, const char* road, const char* giveBack, const std::string& file) {
    std::array<double, 7> figures{};
    const std::string output =
        RunSelf({std::string(kMemoryPassOption) + which, road, giveBack, file, std::to_string(pieces)});
    if (std::sscanf(output.c_str(), "%lf %lf %lf %lf %lf %lf %lf", &figures[0], &figures[1], &figures[2],
                    &figures[3], &figures[4], &figures[5], &figures[6]) != 7)
      throw std::runtime_error(std::string("the memory pass of ") + which + " failed");
    return figures;
  };
  constexpr double kMB = 1e6;
  for (auto _ : state) {
    const auto saved = pass("pattern", "save", "on", path);
    const auto savedOff = pass("pattern", "save", "off", path);
    const auto commands = pass("pattern", "commands", "on", path);
    const auto yaml = pass("yaml", "save", "on", yamlPath);
    state.counters["opened_mb"] = (saved[1] - saved[0]) / kMB;
    state.counters["undo_kept_mb"] = (saved[2] - saved[0]) / kMB;
    state.counters["history_kept_mb"] = (saved[3] - saved[0]) / kMB;
    state.counters["history_kept_off_mb"] = (savedOff[3] - savedOff[0]) / kMB;
    state.counters["commands_kept_mb"] = (commands[3] - commands[0]) / kMB;
    state.counters["yaml_kept_mb"] = (yaml[3] - yaml[0]) / kMB;
    state.counters["new_ms"] = saved[4] * 1e3;
    state.counters["let_go_ms"] = saved[5] * 1e3;
    state.counters["let_go_off_ms"] = savedOff[5] * 1e3;
    state.counters["idle_ms"] = saved[6] * 1e3;
  }
  state.counters["load"] = LoadAverage();
  std::filesystem::remove(path);
  std::filesystem::remove(yamlPath);
}
BENCHMARK(BM_MemoryAfterNew)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strncmp(argv[1], kFirstPassOption, std::strlen(kFirstPassOption)) == 0) {
    return RunFirstPass(argv[1] + std::strlen(kFirstPassOption), argv[2], std::atoi(argv[3]));
  }
  if (argc == 6 && std::strncmp(argv[1], kMemoryPassOption, std::strlen(kMemoryPassOption)) == 0) {
    return RunMemoryPass(argv[1] + std::strlen(kMemoryPassOption), argv[2], argv[3], argv[4], std::atoi(argv[5]));
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
