// Timing of a piece of work beside its anchor inside one benchmark run.
#pragma once

#include <time.h>

#include <chrono>

// The mean nanoseconds of `runs` calls of `run`.
template <class F>
double NanosecondsPerRun(F&& run, int runs) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < runs; ++i) run();
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / runs;
}

// The same in the calling thread's processor time, which a busy machine's other
// work does not add to (it still slows the caches).
template <class F>
double CpuNanosecondsPerRun(F&& run, int runs) {
  auto now = [] {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
  };
  const double start = now();
  for (int i = 0; i < runs; ++i) run();
  return (now() - start) / runs;
}
