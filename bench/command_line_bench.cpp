// Reading a command line that a file manager hands over with many files: every
// field quoted, some with blanks inside, and the options among them. The time per
// field should stay the same from a hundred fields to ten thousand.
#include <benchmark/benchmark.h>

#include <string>

#include "ui/start_options.h"

namespace {

AnsiString ManyFilesLine(int fields) {
  AnsiString line = "-TitleBar=Coats";
  for (int i = 1; i < fields; ++i) {
    line += i % 3 == 0 ? " \"/home/ann/my patterns/coat " : " /home/ann/patterns/coat";
    line += std::to_string(i);
    line += i % 3 == 0 ? ".mac\"" : ".mac";
  }
  return line;
}

void BM_ParseStartOptions(benchmark::State& state) {
  const int fields = static_cast<int>(state.range(0));
  const AnsiString line = ManyFilesLine(fields);
  for (auto _ : state) {
    StartOptions options = ParseStartOptions(line);
    benchmark::DoNotOptimize(options);
  }
  state.SetComplexityN(fields);
  state.counters["per_field"] = benchmark::Counter(
      static_cast<double>(fields), benchmark::Counter::kIsIterationInvariantRate |
                                       benchmark::Counter::kInvert);
}
BENCHMARK(BM_ParseStartOptions)
    ->RangeMultiplier(10)
    ->Range(100, 10000)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
