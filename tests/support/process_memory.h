#pragma once
// What this process holds of the machine's memory, for tests and benchmarks that
// check that memory goes back. Linux only (/proc/self).
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace testsupport {

// The resident bytes of this process now.
inline double ResidentBytes() {
  long pages = 0;
  long resident = 0;
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE));
}

// The peak resident bytes of this process since it started. Not getrusage's
// ru_maxrss: that one starts from the peak of the process that started this one.
inline double PeakResidentBytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) * 1024.0;
  }
  return 0;
}

}  // namespace testsupport
