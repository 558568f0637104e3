// Timing of a piece of work beside its anchor inside one benchmark run.
#pragma once

#include <chrono>

// The mean nanoseconds of `runs` calls of `run`.
template <class F>
double NanosecondsPerRun(F&& run, int runs) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < runs; ++i) run();
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / runs;
}
