#pragma once
// The text dump "DumpText.txt": every translatable text the program holds now, in
// the language file's own format, so that a translator can start from it. Command
// names and messages are written in English; prompts, hints, menus and forms as
// they are shown.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ansi_string.h"

class QAction;
class QWidget;
class TFunction;

// "DumpText.txt" in the user root.
AnsiString TextDumpPath();

// The dump's pieces, each appending CR LF ended lines to `out`.
void DumpFunction(const TFunction& command, std::string& out);
void DumpMenuItem(std::string& out, QAction* item);
void DumpForm(QWidget* form, std::string& out);
void DumpAllForms(std::string& out);

// The whole dump of the program with this main window.
std::string TextDumpOf(QWidget* mainWindow);

// Writes the dump of the main window to TextDumpPath; an error box says so when the
// file cannot be written (and the file is left as it was).
void WriteTextDumpFile();

// The dialog forms of the dump in their order, each made with nothing to edit and
// never shown.
struct DumpedForm {
  const char* ClassName;
  std::function<std::unique_ptr<QWidget>()> Make;
};
const std::vector<DumpedForm>& DumpedForms();
