#pragma once
// Runs small macro programs for the tests of the built-ins, with the
// automatic-answer hosts, and reads what they leave behind.
#include <memory>

#include "macro/macro_hosts.h"
#include "macro/macro_run.h"
#include "macro/parse_macro.h"

namespace builtintest {

struct Run {
  std::unique_ptr<ParseMacro> macro;
  AnsiString error;
  std::vector<AnsiString> shown;

  // Element 0 of a variable that the program left.
  const GenericVarType& Var(const char* name) const { return *macro->FindVariable(name)->Elements[0]; }
};

inline std::unique_ptr<Run> RunProgram(const AnsiString& text,
                                       std::shared_ptr<MacroAutoRunSystem> system = nullptr) {
  auto run = std::make_unique<Run>();
  auto graphics = std::make_shared<MacroAutoRunGraphics>();
  graphics->TextLog = &run->shown;
  if (!system) system = std::make_shared<MacroAutoRunSystem>();
  run->macro = std::make_unique<ParseMacro>(ParseMacro::kConvert | ParseMacro::kStepMode, text, graphics, system,
                                            std::make_shared<MacroAutoRunCommand>());
  RunToEnd(*run->macro, run->error);
  return run;
}

// Runs `statements` in main() with the globals r (double), x and y, which take
// the result registers after the statements.
inline std::unique_ptr<Run> RunStatements(const AnsiString& statements) {
  return RunProgram("double r;\ndouble x;\ndouble y;\nmain() {\n" + statements +
                    "\nx = getresultx();\ny = getresulty();\n}\n");
}

}  // namespace builtintest
