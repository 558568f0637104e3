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
// (started with --memory-pass) into the current drawing, as Open does, then
// empties the drawing as New does, and reports what the process keeps of the
// drawing: its resident size then over the size before the open ("kept_mb",
// from /proc/self/statm), what the open took ("opened_mb") and how long New's
// emptying took ("new_ms"). The same through the undo steps the two commands
// take: after New the history still holds the opened drawing for Undo
// ("undo_kept_mb"), and after the history is let go, as a pattern save does
// ("history_kept_mb"). And the same drawing read from its YAML file in place
// of the open ("yaml_kept_mb").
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

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "builtins/save_file.h"
#include "foundation/file_helpers.h"
#include "foundation/yaml_reader.h"
#include "macro/macro_hosts.h"
#include "macro/macro_run.h"
#include "macro/parse_macro.h"
#include "model/drawing.h"
#include "model/drawing_interface.h"
#include "model/drawing_yaml.h"
#include "model/undo_store.h"
#include "tests/support/process_memory.h"

namespace {

using testsupport::PeakResidentBytes;
using testsupport::ResidentBytes;

constexpr int kPointsPerPiece = 100;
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

void BuildDrawing(DrawingData& drawing) {
  for (int piece = 0; piece < pieces; ++piece) {
    ObjectClass* object = drawing.AddObject('P');
    object->layer = 1;
    object->color = ColorFromName("BLUE");
    if (piece % 10 == 0) object->SetName("Piece " + std::to_string(piece));
    for (int n = 0; n < kPointsPerPiece; ++n) {
      const int type = n % 4 == 1 ? 'X' : n % 4 == 2 ? 'C' : 'L';
      PointClass* point = drawing.LastObject()->AddPoint(piece * 3.25 + n * 0.125, n * -1.0625 + 0.1, type);
      if (n % 4 == 0) point->SetNotch(1 + n % 5);
      if (n % 2 == 0) {
        point->NewArrow(0.25, -0.125, n % 8 == 0 ? "A" + std::to_string(n) : "");
        point->Arrow()->SetBreakPoint(4, 0.5, -0.25);
      }
    }
  }
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The page faults of this process so far, which is what fresh memory costs.
double PageFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_minflt + usage.ru_majflt);
}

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

constexpr const char* kMemoryPassOption = "--memory-pass=";

// The body of a process started with --memory-pass=new, undo or yaml, a file and
// its drawing's pieces: opens the pattern file (new, undo) or reads the YAML file
// (yaml) into the current drawing, through the undo steps of Open and New (undo)
// or not, then empties the drawing as New does; prints the resident bytes before
// the open, after it, after New and after the history is let go, and New's seconds.
int RunMemoryPass(const std::string& which, const std::string& path, int pieceCount) {
  pieces = pieceCount;
  try {
    DrawingData* drawing = UndoStore.Current();
    ResetDrawingLayers(drawing, "Layer");
    const double before = ResidentBytes();
    double opened = 0;
    double afterNew = 0;
    double newSeconds = 0;
    const bool undo = which == "undo";
    if (undo) UndoStore.BeginUndoStep("OPEN");
    EmptyAsNew(*UndoStore.Current());
    if (which == "yaml") {
      Yaml document;
      if (!document.LoadFile(path)) throw std::runtime_error("cannot read the YAML file");
      DrawingFromYaml(UndoStore.Current(), *document.Root());
    } else {
      RunPatternFile(path);
    }
    if (UndoStore.Current()->ObjectCount() != pieces) throw std::runtime_error("the file lost objects");
    if (undo) UndoStore.CommitUndoStep();
    opened = ResidentBytes();
    const auto start = std::chrono::steady_clock::now();
    if (undo) UndoStore.BeginUndoStep("NEW");
    EmptyAsNew(*UndoStore.Current());
    if (undo) UndoStore.CommitUndoStep();
    newSeconds = Seconds(std::chrono::steady_clock::now() - start);
    afterNew = ResidentBytes();
    UndoStore.ClearHistory();
    std::printf("%.0f %.0f %.0f %.0f %.9f\n", before, opened, afterNew, ResidentBytes(), newSeconds);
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
  BuildDrawing(source);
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

// Runs this program with `option` (--first-pass=... or --memory-pass=...) on the
// file and returns what it printed.
std::string RunSelf(const std::string& option, const std::string& path) {
  int channel[2];
  if (pipe(channel) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, channel[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, channel[0]);
  std::string argument = option;
  std::string file = path;
  std::string program = "/proc/self/exe";
  std::string count = std::to_string(pieces);
  char* argv[] = {program.data(), argument.data(), file.data(), count.data(), nullptr};
  pid_t child = 0;
  const int failed = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(channel[1]);
  if (failed != 0) {
    close(channel[0]);
    throw std::runtime_error("cannot start the process for " + option);
  }
  std::string output;
  char buffer[256];
  ssize_t got = 0;
  while ((got = read(channel[0], buffer, sizeof buffer)) > 0) output.append(buffer, static_cast<std::size_t>(got));
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(option + " failed");
  return output;
}

// Runs this program with --first-pass=`which` on the file and reads back what it measured.
Stages FirstPassInNewProcess(const char* which, const std::string& path, double& seconds) {
  const std::string output = RunSelf(std::string(kFirstPassOption) + which, path);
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
  // Before, opened, after New, after the history is let go; New's seconds.
  auto pass = [&](const char* which, const std::string& file) {
    std::array<double, 5> figures{};
    const std::string output = RunSelf(std::string(kMemoryPassOption) + which, file);
    if (std::sscanf(output.c_str(), "%lf %lf %lf %lf %lf", &figures[0], &figures[1], &figures[2], &figures[3],
                    &figures[4]) != 5)
      throw std::runtime_error(std::string("the memory pass of ") + which + " failed");
    return figures;
  };
  constexpr double kMB = 1e6;
  for (auto _ : state) {
    const auto plain = pass("new", path);
    const auto undo = pass("undo", path);
    const auto yaml = pass("yaml", yamlPath);
    state.counters["opened_mb"] = (plain[1] - plain[0]) / kMB;
    state.counters["kept_mb"] = (plain[2] - plain[0]) / kMB;
    state.counters["new_ms"] = plain[4] * 1e3;
    state.counters["undo_kept_mb"] = (undo[2] - undo[0]) / kMB;
    state.counters["history_kept_mb"] = (undo[3] - undo[0]) / kMB;
    state.counters["yaml_kept_mb"] = (yaml[2] - yaml[0]) / kMB;
  }
  std::filesystem::remove(path);
  std::filesystem::remove(yamlPath);
}
BENCHMARK(BM_MemoryAfterNew)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strncmp(argv[1], kFirstPassOption, std::strlen(kFirstPassOption)) == 0) {
    return RunFirstPass(argv[1] + std::strlen(kFirstPassOption), argv[2], std::atoi(argv[3]));
  }
  if (argc == 4 && std::strncmp(argv[1], kMemoryPassOption, std::strlen(kMemoryPassOption)) == 0) {
    return RunMemoryPass(argv[1] + std::strlen(kMemoryPassOption), argv[2], std::atoi(argv[3]));
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
