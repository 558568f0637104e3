// Reading and writing YAML shaped like a drawing dump: objects, each holding points
// with a name, coordinates, a notch and a grading arrow of two break points. The
// read is set beside splitting the same bytes into lines with std::getline: the
// getline benchmarks run on their own, and the reading benchmarks also time a
// getline pass over the file in each iteration and show the ratio of the speeds as
// "vs_getline". The anchor is always getline over the file, as a reader meets it:
// a copy of the text into a string stream first would slow the anchor and flatter
// the reader. The reading benchmarks time the document alone: no drawing is built
// from it, so neither time nor memory includes a drawing's outlines. They read
// for a second before timing, so that every figure is of reading again in the
// same process: one read of 10^6 points outlasts the minimum time, and would
// otherwise be the only one timed, the first of its size.
//
// BM_FirstLoadFile reads the file once in a new process, as a user opening a file
// meets it, and beside it splits the file with std::getline in another new process;
// it shows the speed ratio, the reading process's peak memory growth over the
// file's size ("peak_vs_file"), the reading process's peak resident size
// ("peak_rss", bytes, start-up included) and that of the getline process beside it
// ("getline_peak_rss"). The program runs itself for that: `yaml_bench
// --read-once yaml|getline FILE` prints the seconds taken, the resident bytes before
// reading and the peak resident bytes (the document is still held at the end).
//
// BM_MemoryAfterFree reads the file once in a new process and frees the document,
// as a user closing a drawing does; "kept_after_free" is the resident size then
// over the resident size before the read (bytes, from /proc/self/statm). A freed
// document is meant to give its memory back: at 10^6 points the process keeps
// less than 64 MB of it. `yaml_bench --read-once yaml-freed FILE` adds the resident
// bytes after the free to the figures above.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <istream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/atomic_file.h"
#include "foundation/number_text.h"
#include "foundation/yaml_reader.h"
#include "foundation/yaml_writer.h"
#include "platform/shell_folders.h"
#include "tests/support/process_memory.h"

namespace {

using testsupport::PeakResidentBytes;
using testsupport::ResidentBytes;

constexpr int kPointsPerObject = 100;

pYamlStringList PointLines(int object, int point) {
  auto lines = NewYamlStringList();
  lines->AddKeyValue("Name", "P" + std::to_string(object) + "_" + std::to_string(point));
  lines->AddKeyValue("X", GeneralNumberText(object * 3.25 + point * 0.125));
  lines->AddKeyValue("Y", GeneralNumberText(point * -1.0625 + 0.1));
  lines->AddKeyValue("NotchDir", "0");
  lines->AddKeyValue("Notch", std::to_string(point % 6));
  auto arrow = NewYamlStringList();
  for (int size = 0; size < 2; ++size) {
    auto breakPoint = NewYamlStringList();
    breakPoint->AddKeyValue("Layer", std::to_string(size * 4));
    breakPoint->AddKeyValue("X", GeneralNumberText(size * 0.25));
    breakPoint->AddKeyValue("Y", GeneralNumberText(size * -0.125));
    arrow->AddSequenceList(breakPoint);
  }
  lines->AddKeyList("Arrow", arrow);
  lines->AddKeyValue("PointType", point % 3 ? "Closed" : "Xarc");
  return lines;
}

// The drawing writer's way: nested writer lists, joined once.
pYamlStringList DumpLines(int points) {
  auto objects = NewYamlStringList();
  for (int object = 0; object * kPointsPerObject < points; ++object) {
    auto objectLines = NewYamlStringList();
    objectLines->AddKeyValue("Name", "Piece " + std::to_string(object));
    objectLines->AddKeyValue("Layer", "1");
    objectLines->AddKeyValue("Type", "Poly");
    auto pointList = NewYamlStringList();
    for (int point = 0; point < kPointsPerObject && object * kPointsPerObject + point < points; ++point)
      pointList->AddSequenceList(PointLines(object, point));
    objectLines->AddKeyList("Points", pointList);
    objects->AddSequenceList(objectLines);
  }
  auto document = NewYamlStringList();
  document->AddKeyList("Objects", objects);
  return document;
}

const std::string& DumpText(int points) {
  static std::map<int, std::string> texts;
  auto& text = texts[points];
  if (text.empty()) text = "---\n" + DumpLines(points)->JoinLines();
  return text;
}

// The dump written to a file, which every read figure is anchored on.
const std::string& DumpFile(int points) {
  // The files go when the benchmark ends.
  struct Files {
    std::map<int, std::string> paths;
    ~Files() {
      for (const auto& entry : paths) std::remove(entry.second.c_str());
    }
  };
  static Files files;
  auto& path = files.paths[points];
  if (path.empty()) {
    path = CreateUniqueFile(TemporaryFolder() + "/vestrel-yaml-bench-XXXXXX.yaml", 5);
    std::ofstream(path, std::ios::binary) << DumpText(points);
  }
  return path;
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->RangeMultiplier(10)->Range(10'000, 1'000'000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
}

// Reading again: a second of reads before timing. The library takes a
// benchmark's own warm-up time only beside its own minimum time, so that is set
// too (to the default).
void Repeated(benchmark::internal::Benchmark* b) { b->MinTime(0.5)->MinWarmUpTime(1); }

// Splitting text held in memory; the time includes copying it into the string
// stream, so no read figure is set beside this one.
void BM_GetlineSplit(benchmark::State& state) {
  const std::string& text = DumpText(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::istringstream in(text);
    std::string line;
    std::size_t lines = 0;
    while (std::getline(in, line)) ++lines;
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GetlineSplit)->Apply(Sizes);

// The same split keeping every line, for a sense of what holding a text per line costs.
void BM_GetlineCollect(benchmark::State& state) {
  const std::string& text = DumpText(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::istringstream in(text);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    benchmark::DoNotOptimize(lines.data());
    state.PauseTiming();
    lines = {};
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GetlineCollect)->Apply(Sizes);

// Splits the text into lines with std::getline from a stream, as BM_GetlineSplit does.
std::size_t GetlineLines(std::istream& in) {
  std::string line;
  std::size_t lines = 0;
  while (std::getline(in, line)) ++lines;
  return lines;
}

// Sets "vs_getline": the speed of reading over the speed of splitting the same
// bytes with std::getline, both timed in every iteration so that they meet the
// same load on the machine. Reading is meant to keep at least a third (0.33).
class GetlineRatio {
 public:
  template <typename Split>
  void TimeGetline(benchmark::State& state, Split split) {
    state.PauseTiming();
    const auto start = Clock::now();
    benchmark::DoNotOptimize(split());
    getline_ += Clock::now() - start;
    state.ResumeTiming();
  }
  template <typename Read>
  void TimeRead(Read read) {
    const auto start = Clock::now();
    read();
    read_ += Clock::now() - start;
  }
  void Report(benchmark::State& state) const {
    if (read_.count() > 0) state.counters["vs_getline"] = getline_ / read_;
  }

 private:
  using Clock = std::chrono::steady_clock;
  std::chrono::duration<double> getline_{0};
  std::chrono::duration<double> read_{0};
};

void BM_ReadDump(benchmark::State& state) {
  const std::string& text = DumpText(static_cast<int>(state.range(0)));
  const std::string& path = DumpFile(static_cast<int>(state.range(0)));
  GetlineRatio ratio;
  for (auto _ : state) {
    ratio.TimeGetline(state, [&] {
      std::ifstream in(path);
      return GetlineLines(in);
    });
    Yaml document;
    ratio.TimeRead([&] { document.ParseText(text); });
    benchmark::DoNotOptimize(document.Root().get());
    state.PauseTiming();
    document.Reset();  // releasing the tree is not part of reading it
    state.ResumeTiming();
  }
  ratio.Report(state);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadDump)->Apply(Sizes)->Apply(Repeated);

// The same comparison from a file: std::getline over an ifstream against LoadFile.
void BM_GetlineFile(benchmark::State& state) {
  const std::string& path = DumpFile(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::ifstream in(path);
    std::string line;
    std::size_t lines = 0;
    while (std::getline(in, line)) ++lines;
    benchmark::DoNotOptimize(lines);
  }
  const std::size_t bytes = DumpText(static_cast<int>(state.range(0))).size();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GetlineFile)->Apply(Sizes);

void BM_LoadFile(benchmark::State& state) {
  const std::string& path = DumpFile(static_cast<int>(state.range(0)));
  GetlineRatio ratio;
  for (auto _ : state) {
    ratio.TimeGetline(state, [&] {
      std::ifstream in(path);
      return GetlineLines(in);
    });
    Yaml document;
    ratio.TimeRead([&] { document.LoadFile(path); });
    benchmark::DoNotOptimize(document.Root().get());
    state.PauseTiming();
    document.Reset();
    state.ResumeTiming();
  }
  ratio.Report(state);
  const std::size_t bytes = DumpText(static_cast<int>(state.range(0))).size();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadFile)->Apply(Sizes)->Apply(Repeated);

// ---- The first read in a new process ----

struct OnceResult {
  double seconds = 0;
  double before = 0;  // resident bytes before reading
  double peak = 0;    // peak resident bytes
};

// Runs this program with --read-once in a new process; false when it failed.
bool ReadOnceInNewProcess(const char* how, const std::string& path, OnceResult& result,
                          double* afterFree = nullptr) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  const std::string self = "/proc/self/exe";
  std::vector<char*> argv = {const_cast<char*>(self.c_str()), const_cast<char*>("--read-once"),
                             const_cast<char*>(how), const_cast<char*>(path.c_str()), nullptr};
  pid_t child = 0;
  const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  std::string out;
  char buffer[256];
  for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(n));
  ::close(pipeEnds[0]);
  if (spawned != 0) return false;
  int status = 0;
  ::waitpid(child, &status, 0);
  double after = 0;
  const int fields = std::sscanf(out.c_str(), "%lf %lf %lf %lf", &result.seconds, &result.before, &result.peak, &after);
  if (afterFree) *afterFree = after;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 && fields == (afterFree ? 4 : 3);
}

// The child's side: one read of the file, then its figures on standard output.
int ReadOnce(const std::string& how, const std::string& path) {
  const double before = ResidentBytes();
  const auto start = std::chrono::steady_clock::now();
  std::optional<Yaml> document;  // held past the timing: freeing is not part of opening
  if (how == "yaml" || how == "yaml-freed") {
    document.emplace();
    if (!document->LoadFile(path)) return 1;
    benchmark::DoNotOptimize(document->Root().get());
  } else {
    std::ifstream in(path);
    benchmark::DoNotOptimize(GetlineLines(in));
  }
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  if (how == "yaml-freed") {
    document.reset();
    std::printf("%.9f %.0f %.0f %.0f\n", took.count(), before, PeakResidentBytes(), ResidentBytes());
    return 0;
  }
  std::printf("%.9f %.0f %.0f\n", took.count(), before, PeakResidentBytes());
  return 0;
}

void BM_FirstLoadFile(benchmark::State& state) {
  const std::string& path = DumpFile(static_cast<int>(state.range(0)));
  const double bytes = static_cast<double>(DumpText(static_cast<int>(state.range(0))).size());
  double getline = 0;
  double read = 0;
  double growth = 0;
  double peak = 0;
  double getlinePeak = 0;
  for (auto _ : state) {
    OnceResult split, load;
    if (!ReadOnceInNewProcess("getline", path, split) || !ReadOnceInNewProcess("yaml", path, load)) {
      state.SkipWithError("the reading process failed");
      return;
    }
    state.SetIterationTime(load.seconds);
    getline += split.seconds;
    read += load.seconds;
    growth = std::max(growth, load.peak - load.before);
    peak = std::max(peak, load.peak);
    getlinePeak = std::max(getlinePeak, split.peak);
  }
  state.counters["vs_getline"] = read > 0 ? getline / read : 0;
  state.counters["peak_vs_file"] = growth / bytes;
  state.counters["peak_rss"] = peak;
  state.counters["getline_peak_rss"] = getlinePeak;
  state.SetBytesProcessed(static_cast<int64_t>(static_cast<double>(state.iterations()) * bytes));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FirstLoadFile)->Apply(Sizes)->UseManualTime()->Iterations(5);

void BM_MemoryAfterFree(benchmark::State& state) {
  const std::string& path = DumpFile(static_cast<int>(state.range(0)));
  double kept = 0;
  double peak = 0;
  for (auto _ : state) {
    OnceResult load;
    double after = 0;
    if (!ReadOnceInNewProcess("yaml-freed", path, load, &after)) {
      state.SkipWithError("the reading process failed");
      return;
    }
    state.SetIterationTime(load.seconds);
    kept = std::max(kept, after - load.before);
    peak = std::max(peak, load.peak - load.before);
  }
  state.counters["kept_after_free"] = kept;
  state.counters["peak_growth"] = peak;
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MemoryAfterFree)->Apply(Sizes)->UseManualTime()->Iterations(3);

void BM_WriteDump(benchmark::State& state) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    const AnsiString text = DumpLines(static_cast<int>(state.range(0)))->JoinLines();
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WriteDump)->Apply(Sizes);

void BM_WriteTree(benchmark::State& state) {
  Yaml document;
  document.ParseText(DumpText(static_cast<int>(state.range(0))));
  std::size_t bytes = 0;
  for (auto _ : state) {
    const AnsiString text = document.DocumentText();
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WriteTree)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--read-once") == 0) return ReadOnce(argv[2], argv[3]);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
