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

// Writes the whole table; false, after telling the user, when it cannot be written.
bool WriteTable(const AnsiString& path, const AnsiString& table) {
  try {
    WriteTextFile(path, table);
    return true;
  } catch (const std::exception& failure) {
    DialogService->ReportError(failure.what());
    return false;
  }
}

// Asks where the table goes and writes it there, then the description and picture
// chosen with it beside it; false when cancelled or not written. A notes file or
// picture beside a table that was not there is the user's own: the description or
// picture replaces it only when the user says so, asked before anything is written.
bool SaveTableAs(const AnsiString& table, const AnsiString& notes, const AnsiString& proposed) {
  const AnsiString path = DialogService->AskSaveFile(System().MeasureDialog, notes, proposed);
  if (path.empty()) return false;
  ChosenDescription chosen;
  const bool described = TakeChosenDescription(path, chosen);
  // The description's lines, each ended by CR LF.
  const AnsiString text = chosen.Text.empty() ? AnsiString() : chosen.Text + "\r\n";
  const bool writeNotes = described && System().WritesNotesFile(path, PathIsFile(path), text, true);
  const bool copyPicture = described && System().WritesPictureFile(path, PathIsFile(path), chosen.Picture);
  if (!WriteTable(path, table)) return false;
  if (writeNotes && !WriteTable(ChangeExtension(path, "txt"), text)) return false;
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
