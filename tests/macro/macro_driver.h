#pragma once
// Runs macro texts headless, with the automatic-answer hosts, for the tests and
// for the run_macro tool: the output is the syntax error (message, line and
// column), the run-time error text, or the run results record.
#include <memory>
#include <vector>

#include "macro/macro_hosts.h"
#include "macro/parse_macro.h"

namespace macrotest {

struct HeadlessRun {
  bool syntaxError = false;
  AnsiString error;                 // empty when the run ended without error
  AnsiString output;                // what the tool prints
  std::vector<AnsiString> shown;    // the texts given to ShowText
  std::shared_ptr<MacroAutoRunSystem> system;
  std::unique_ptr<ParseMacro> macro;  // kept for inspection
};

// Parses and runs `text` in step mode (or direct mode); `path` is the record's
// "File". `system` replaces the default system host when given.
std::unique_ptr<HeadlessRun> RunMacroHeadless(const AnsiString& text, const AnsiString& path, bool stepMode = true,
                                              std::shared_ptr<MacroAutoRunSystem> system = nullptr);

// The text of a file, "" when it cannot be read.
AnsiString ReadTextFile(const AnsiString& path);

}  // namespace macrotest
