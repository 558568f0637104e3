#include "ui/start_options.h"

#include "foundation/file_helpers.h"
#include "foundation/regular_exp.h"
#include "foundation/text_helpers.h"

namespace {

// Group 1 of the pattern's match over the whole field, or nothing.
std::optional<AnsiString> ValueAfter(RegularExp& option, const AnsiString& field) {
  option.Match(field);
  if (!option.Matched) return std::nullopt;
  return option.Group(1);
}

// A text of blanks names no file: two quoted options side by side leave a quoted
// blank between them.
bool NamesAFile(const AnsiString& text) { return !TrimmedView(text).empty(); }

}  // namespace

StartOptions ParseStartOptions(const AnsiString& commandLine) {
  StartOptions options;
  options.Line = TrimText(commandLine);
  const AnsiString& line = options.Line;

  RegularExp noEquals("^([^=]*)$");
  noEquals.Match(line);
  if (noEquals.Matched && NamesAFile(noEquals.Group(1))) options.File = noEquals.Group(1);

  RegularExp quoted("\"([^=]*)\"");
  quoted.Match(line);
  if (quoted.Matched && NamesAFile(quoted.Group(1))) options.File = quoted.Group(1);

  // The file begins with neither '-' (an option) nor '=' and holds no '='.
  RegularExp plainFile("^([^-=][^=]*)$");
  RegularExp runFile("^-RunFile=(.*)$");
  RegularExp traceCommand("^-TraceCommand=(.*)$");
  RegularExp saveDrawing("^-SaveDrawing=(.*)$");
  RegularExp dontSave("^-DontSaveOnExit=(.*)$");
  RegularExp titleBar("^-TitleBar=(.*)$");
  // The line is split once: a file manager may hand over thousands of files.
  for (const AnsiString& field : SplitFields(line, ' ')) {
    if (field.empty()) break;
    plainFile.Match(field);
    if (plainFile.Matched && NamesAFile(field)) options.File = field;
    if (field == "-Plovis") {
      options.Plovis = true;
      options.AcceptDialogsUnseen = true;
      options.TestMode = true;
    }
    if (field == "-Test") {
      options.AcceptDialogsUnseen = true;
      options.TestMode = true;
    }
    if (auto value = ValueAfter(runFile, field)) {
      options.RunFile = *value;
      options.TestMode = true;
    }
    if (auto value = ValueAfter(traceCommand, field)) {
      options.TraceCommand = *value;
      options.TestMode = true;
    }
    if (auto value = ValueAfter(saveDrawing, field)) options.SaveDrawing = *value;
    if (ValueAfter(dontSave, field)) options.DontSaveOnExit = true;
    if (auto value = ValueAfter(titleBar, field)) options.TitleBar = *value;
  }

  if (!options.RunFile.empty())
    options.Action = StartAction::Replay;
  else if (!options.File.empty() && UpperCaseText(ExtensionOf(options.File)) == ".DXF")
    options.Action = StartAction::NameDxfFile;
  else
    options.Action = StartAction::RunMacro;
  return options;
}

bool StartFormShown(bool showStartForm, int startFormOption) {
  return showStartForm || startFormOption == static_cast<int>(StartupOption::Exit);
}
