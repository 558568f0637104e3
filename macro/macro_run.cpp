/*
 * Starts the macro, then steps it to its end unless it runs in step mode; any std::exception that
 * escapes stops it and becomes the error text.
 */
#include "macro/macro_run.h"

#include <exception>

bool RunToEnd(ParseMacro& macro, AnsiString& error) {
  try {
    macro.Start();
    if (!macro.StepMode()) {
      while (macro.Step()) {
      }
    }
  } catch (const std::exception& failure) {
    macro.Stop();
    macro.SetErrorText(failure.what());
  }
  error = macro.ErrorText();
  return error.empty();
}
