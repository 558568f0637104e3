/*
 * Builds the automatic-answer hosts, parses the text into a ParseMacro and runs it to the end. The
 * graphics host's text log points into the returned HeadlessRun, which owns the interpreter and
 * the system host, so the log stays valid as long as the result lives.
 */
#include "tests/macro/macro_driver.h"

#include <fstream>
#include <sstream>

#include "macro/macro_run.h"
#include "macro/macro_scanner.h"
#include "macro/run_results.h"

namespace macrotest {

std::unique_ptr<HeadlessRun> RunMacroHeadless(const AnsiString& text, const AnsiString& path, bool stepMode,
                                              std::shared_ptr<MacroAutoRunSystem> system) {
  auto run = std::make_unique<HeadlessRun>();
  auto graphics = std::make_shared<MacroAutoRunGraphics>();
  graphics->TextLog = &run->shown;
  run->system = system ? std::move(system) : std::make_shared<MacroAutoRunSystem>();
  const int options = (text.empty() ? 0 : ParseMacro::kConvert) | (stepMode ? ParseMacro::kStepMode : 0);
  run->macro = std::make_unique<ParseMacro>(options, text, graphics, run->system,
                                            std::make_shared<MacroAutoRunCommand>());
  graphics.reset();  // the interpreter holds it from here; it goes with the interpreter
  // The syntax error and its place come from the scanner's global state that the ParseMacro
  // constructor left; a text with a syntax error is never run.
  if (HasSyntaxError()) {
    run->syntaxError = true;
    run->error = SyntaxErrorMessage() + "\nLine: " + std::to_string(ScanLine) + "\nColumn: " +
                 std::to_string(ScanColumn);
    run->output = run->error + "\n";
    return run;
  }
  if (!RunToEnd(*run->macro, run->error)) {
    run->output = run->error + "\n";
    return run;
  }
  // Only a run without error prints the YAML record; both error paths print the error text alone.
  run->output = ExportRunYaml(*run->macro, path)->DocumentText();
  return run;
}

AnsiString ReadTextFile(const AnsiString& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace macrotest
