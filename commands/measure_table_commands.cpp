// The measurement-table commands of the basic palette: Meas makes a new table from
// a master table, EditMeas edits a table in place, CopyMeas writes an edited copy.
// The measurement-table dialog loads the table and answers the edited table as the
// text of its file ("" when cancelled); the commands only choose the files and
// write that text.
//
// Each command starts with its error flag set, so every early end (a cancelled
// dialog, a table that cannot be written) cancels it. A table is replaced only by a
// complete new file: a write that fails leaves the old file as it was, and the user
// is told.
#include <exception>

#include "commands/command_families.h"
#include "commands/file_commands.h"
#include "core/command_palette.h"
#include "core/dialog_abs.h"
#include "core/system_abstract.h"
#include "foundation/file_helpers.h"
#include "foundation/regular_exp.h"

namespace {

SystemAbstract& System() { return *SystemObject; }

// The table the user chose in the open dialog of the record, edited in the
// measurement-table dialog; false when either was cancelled.
bool EditChosenTable(VesDirType& record, AnsiString& path, AnsiString& table) {
  if (DialogService == nullptr) return false;
  path = DialogService->AskOpenFile(record, "");
  if (path.empty()) return false;
  table = DialogService->AskMeasurementTable(path);
  return !table.empty();
}

// Writes the whole table, or with `beside` the notes beside it (a link of that name
// is replaced, never written through); false, after telling the user, when it
// cannot be written.
bool WriteTable(const AnsiString& path, const AnsiString& table, bool beside = false) {
  try {
    if (beside) {
      WriteTextFileBeside(path, table);
    } else {
      WriteTextFile(path, table);
    }
    return true;
  } catch (const std::exception& failure) {
    DialogService->ReportError(failure.what());
    return false;
  }
}

// Notes as the user reads them: line ends, and those after the last line, aside.
AnsiString NotesAsRead(const AnsiString& text) {
  AnsiString read = RemoveCarriageReturns(text);
  while (!read.empty() && read.back() == '\n') read.pop_back();
  return read;
}

// Asks where the table goes and writes it there, then the description and picture
// chosen with it beside it; false when cancelled or not written. Every question
// comes before anything is written.
//
// The notes handed in are made for the table (the date and its master table, or
// the notes of the table copied), not written by the user: they go only where no
// notes file is. One already there keeps its bytes, whether it is the user's own
// text or the notes of the table replaced, on every save and after every restart;
// only a description the user changed in the dialog replaces it, and only with the
// user's Yes. A picture file there that is not the replaced table's own is
// replaced only with the user's Yes as well.
bool SaveTableAs(const AnsiString& table, const AnsiString& notes, const AnsiString& proposed) {
  const AnsiString path = DialogService->AskSaveFile(System().MeasureDialog, notes, proposed);
  if (path.empty()) return false;
  ChosenDescription chosen;
  const bool described = TakeChosenDescription(path, chosen);
  // The description's lines, each ended by CR LF.
  const AnsiString text = chosen.Text.empty() ? AnsiString() : chosen.Text + "\r\n";
  const bool changed = NotesAsRead(chosen.Text) != NotesAsRead(notes);
  const bool notesThere = PathIsFile(ChangeExtension(path, "txt"));
  const bool writeNotes =
      described && (!notesThere || changed) && System().WritesNotesFile(path, false, text, false);
  const bool copyPicture = described && System().WritesPictureFile(path, PathIsFile(path), chosen.Picture);
  if (!WriteTable(path, table)) return false;
  if (writeNotes && !WriteTable(ChangeExtension(path, "txt"), text, true)) return false;
  // The table and its notes are written even when their picture cannot be copied.
  if (copyPicture) System().CopyToldOnFailure(chosen.Picture, ChangeExtension(path, "jpg"));
  return true;
}

void MeasStart(TFunction*, bool& error) {
  error = true;
  AnsiString master, table;
  if (!EditChosenTable(System().MasterMeasureDialog, master, table)) return;
  SystemAbstract& system = System();
  const AnsiString notes = system.Translate("Created on") + "  " + NotesDateText() + "\n" +
                           system.Translate("Based on") + "  " + RemoveExtension(master, true) +
                           "\n";
  if (SaveTableAs(table, notes, "")) error = false;
}

void EditMeasStart(TFunction*, bool& error) {
  error = true;
  AnsiString path, table;
  if (!EditChosenTable(System().MeasureDialog, path, table)) return;
  if (WriteTable(path, table)) error = false;
}

void CopyMeasStart(TFunction*, bool& error) {
  error = true;
  AnsiString path, table;
  if (!EditChosenTable(System().MeasureDialog, path, table)) return;
  // The table's notes travel with the copy; a table without a notes file has none.
  const AnsiString notes = ReadTextFile(ChangeExtension(path, "txt"));
  if (SaveTableAs(table, notes, RemoveExtension(path, true) + "_copy.mtb")) error = false;
}

}  // namespace

void AddMeasureTableCommands(CommandPalette& palette) {
  palette.Add({.name = "Meas", .help = 27160}).OnStart = MeasStart;
  palette.Add({.name = "EditMeas", .help = 27170}).OnStart = EditMeasStart;
  palette.Add({.name = "CopyMeas", .help = 57100}).OnStart = CopyMeasStart;
}
