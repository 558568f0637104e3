#pragma once
// Runs small macro programs for the tests of the built-ins, with the
// automatic-answer hosts, and reads what they leave behind.
#include <memory>

#include "macro/macro_hosts.h"
#include "macro/macro_run.h"
#include "macro/parse_macro.h"

namespace builtintest {

// The three automatic hosts of a run; a test sets their scripts and reads back
// what they were asked.
struct Hosts {
  std::shared_ptr<MacroAutoRunGraphics> graphics = std::make_shared<MacroAutoRunGraphics>();
  std::shared_ptr<MacroAutoRunSystem> system = std::make_shared<MacroAutoRunSystem>();
  std::shared_ptr<MacroAutoRunCommand> commands = std::make_shared<MacroAutoRunCommand>();
};

struct Run {
  // The hosts the run was given (copied from the Hosts it was started with).
  std::shared_ptr<MacroAutoRunGraphics> graphics;
  std::shared_ptr<MacroAutoRunSystem> system;
  std::shared_ptr<MacroAutoRunCommand> commands;
  std::unique_ptr<ParseMacro> macro;
  AnsiString error;
  std::vector<AnsiString> shown;

  // Element 0 of a variable that the program left.
  const GenericVarType& Var(const char* name) const { return *macro->FindVariable(name)->Elements[0]; }
};

inline std::unique_ptr<Run> RunProgram(const AnsiString& text, const Hosts& hosts) {
  auto run = std::make_unique<Run>();
  run->graphics = hosts.graphics;
  run->system = hosts.system;
  run->commands = hosts.commands;
  hosts.graphics->TextLog = &run->shown;
  run->macro = std::make_unique<ParseMacro>(ParseMacro::kConvert | ParseMacro::kStepMode, text, hosts.graphics,
                                            hosts.system, hosts.commands);
  RunToEnd(*run->macro, run->error);
  return run;
}

inline std::unique_ptr<Run> RunProgram(const AnsiString& text,
                                       std::shared_ptr<MacroAutoRunSystem> system = nullptr) {
  Hosts hosts;
  if (system) hosts.system = std::move(system);
  return RunProgram(text, hosts);
}

// Runs `statements` in main() with the globals r (double), x and y, which take
// the result registers after the statements.
inline std::unique_ptr<Run> RunStatements(const AnsiString& statements) {
  return RunProgram("double r;\ndouble x;\ndouble y;\nmain() {\n" + statements +
                    "\nx = getresultx();\ny = getresulty();\n}\n");
}

}  // namespace builtintest
