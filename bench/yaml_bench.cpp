// Reading and writing YAML shaped like a drawing dump: objects, each holding points
// with a name, coordinates, a notch and a grading arrow of two break points. The
// read is set beside splitting the same bytes into lines with std::getline: the
// getline benchmarks run on their own, and the reading benchmarks also time a
// getline pass in each iteration and show the ratio of the speeds as "vs_getline".
#include <benchmark/benchmark.h>

#include <cstdio>

#include <chrono>
#include <fstream>
#include <istream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/atomic_file.h"
#include "foundation/number_text.h"
#include "foundation/yaml_reader.h"
#include "foundation/yaml_writer.h"
#include "platform/shell_folders.h"

namespace {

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

void Sizes(benchmark::internal::Benchmark* b) {
  b->RangeMultiplier(10)->Range(10'000, 1'000'000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
}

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
  GetlineRatio ratio;
  for (auto _ : state) {
    ratio.TimeGetline(state, [&] {
      std::istringstream in(text);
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
BENCHMARK(BM_ReadDump)->Apply(Sizes);

// The same comparison from a file: std::getline over an ifstream against LoadFile.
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
BENCHMARK(BM_LoadFile)->Apply(Sizes);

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
