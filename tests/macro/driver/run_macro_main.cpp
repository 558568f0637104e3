// run_macro FILE: runs a macro file headless, with the automatic-answer hosts,
// and prints its syntax error, its run-time error or its run results record.
// Exit status 0 when the run ended without error.
#include <cstdio>

#include "tests/macro/macro_driver.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: run_macro FILE\n", stderr);
    return 2;
  }
  const auto run = macrotest::RunMacroHeadless(macrotest::ReadTextFile(argv[1]), argv[1]);
  std::fputs(run->output.c_str(), stdout);
  return run->error.empty() ? 0 : 1;
}
