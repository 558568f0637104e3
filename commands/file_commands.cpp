// The file commands of the basic palette. Every handler works on the current
// drawing, the system object and the dialog service; the palette keeps no state of
// its own between runs.
#include "commands/file_commands.h"

#include <ctime>
#include <exception>
#include <utility>

#include "commands/command_families.h"
#include "core/command_palette.h"
#include "core/dialog_abs.h"
#include "core/file_kinds.h"
#include "core/system_abstract.h"
#include "foundation/file_helpers.h"
#include "foundation/text_helpers.h"
#include "foundation/yaml_writer.h"
#include "model/drawing.h"
#include "model/drawing_interface.h"
#include "model/drawing_yaml.h"
#include "model/graphics.h"
#include "production/dxf_holder.h"
#include "production/dxf_import.h"
#include "production/hpgl_graphic.h"

namespace {

constexpr const char* kWhiteBackgroundQuestion =
    "The background is black.  Most DXF drawings show up better on a white background.\n"
    "Switch to a white background?";

// Open keeps in X[0] what it read: a pattern file handed to the macro runner under
// the file's own name (kPatternRun), so that its Done can take the name back after
// a failed run; or a whole import (kImportRead).
constexpr int kReadSlot = 0;
constexpr double kPatternRun = 1;
constexpr double kImportRead = 2;

SystemAbstract& System() { return *SystemObject; }
DrawingData* Drawing() { return SystemAbstract::CurrentDrawing(); }

void ReportError(const AnsiString& text) {
  if (DialogService != nullptr) DialogService->ReportError(text);
}

// Objects, symbols and layers go; the notes stay (New empties them itself).
void EmptyDrawing(DrawingData* drawing) {
  drawing->DeleteAllObjects();
  drawing->PurgeSymbols();
  if (DrawingNotifier != nullptr)
    DrawingNotifier->ResetLayers(drawing);
  else
    ResetDrawingLayers(drawing, "Layer");
}

void ShowFileName(const AnsiString& name) {
  System().SetWindowTitle(name);
  System().SetFileName(name);
}

// An imported drawing is offered to be saved as a pattern beside the file it came
// from, never over that file: the same name with the pattern-file extension. The
// name is only proposed: a pattern of that name may be the user's, so the first
// save asks (SystemAbstract::FileNameProposed).
void ShowImportedFileName(const AnsiString& importedPath) {
  const AnsiString& extension = System().PatternKind.Extension;
  if (extension.empty()) {
    ShowFileName(DefaultFileName);
    return;
  }
  ShowFileName(ChangeExtension(importedPath, extension));
  System().FileNameProposed = true;
  System().ImportedFrom = importedPath;
}

// A backup opens as a drawing recovered from it, with no file of its own: it is
// known (and titled) by the backup's name, and a save asks for a name, proposing the
// file the backup backs up (SystemAbstract::ProposedSaveName), so that neither the
// backup nor the files beside it are written unasked.
void ShowRecoveredFileName(const AnsiString& backupPath) {
  ShowFileName(backupPath);
  System().FileNameProposed = true;
  System().ImportedFrom.clear();
}

// The extension (".EXT", upper case) is that of the file kind. A kind that was never
// filled in matches nothing.
bool IsKindExtension(const AnsiString& upperExtension, const VesExtType& kind) {
  return !kind.Extension.empty() && upperExtension == "." + UpperCaseText(kind.Extension);
}

enum class ImportKind { None, Hpgl, Dxf };

// A file of the configured HPGL or DXF extension is imported, and so is a backup of
// one (coat.dxf.bak, as an export's backup is named; `kindOf` is then the file it
// backs up); a pattern's backup (coat.bak) runs as a pattern.
ImportKind ImportKindOf(const AnsiString& kindOf) {
  const SystemAbstract& system = System();
  const AnsiString extension = UpperCaseText(ExtensionOf(kindOf));
  if (IsKindExtension(extension, system.HpglKind)) return ImportKind::Hpgl;
  if (IsKindExtension(extension, system.DxfKind)) return ImportKind::Dxf;
  return ImportKind::None;
}

// The cancel answer of the save question stops the command before anything changed.
bool SaveQuestionCancelled(DrawingData* drawing) {
  return drawing->Modified && System().AskSaveModified(true) == -1;
}

// ---- New -----------------------------------------------------------------------------

void NewStart(TFunction*, bool& error) {
  DrawingData* drawing = Drawing();
  if (SaveQuestionCancelled(drawing)) {
    error = true;
    return;
  }
  drawing->Notes.clear();
  EmptyDrawing(drawing);
  System().LoadMoreSettings();
  System().SetFileName(DefaultFileName);
  System().SetWindowTitle(DefaultFileName);
  // The drawing stays marked modified (PurgeSymbols marked it).
  System().AddToFileHistory("");
}

// ---- Open ------------------------------------------------------------------------------

// Reads a DXF file into the emptied drawing; false (the user told why, where there
// is something to tell) when nothing was read.
bool OpenDxf(const AnsiString& path) {
  SystemAbstract& system = System();
  if (system.ShowDxfOnLoad && DialogService != nullptr &&
      !DialogService->AskDxfUnits(system.DxfMode, system.DxfScale, system.ShowDxfOnLoad,
                                  system.DxfOpenScript))
    return false;
  AbstractGraphics* screen = GetScreenGraphics();
  if (screen != nullptr && !screen->BackgroundWhite && DialogService != nullptr &&
      DialogService->AskYesNo(system.Translate(kWhiteBackgroundQuestion)))
    screen->SetBackgroundWhite(true);
  AnsiString message;
  if (!ImportDxfFile(path, system.DxfScale, message)) {
    ReportError(message);
    return false;
  }
  system.ZoomAll();
  return true;
}

void OpenStart(TFunction* sender, bool& error) {
  SystemAbstract& system = System();
  DrawingData* drawing = Drawing();
  sender->X[kReadSlot] = 0;
  // The preset goes with this Open only: one that stops before it (a cancelled save
  // question) leaves none for a later Open, which asks for its file.
  AnsiString path = std::exchange(system.OpenFileName, AnsiString());
  if (SaveQuestionCancelled(drawing)) {
    error = true;
    return;
  }
  if (path.empty() && DialogService != nullptr)
    path = DialogService->AskOpenFile(system.OpenFileDialog, "");
  system.AddToFileHistory(path);
  if (path.empty()) {
    error = true;
    return;
  }

  // A failure from here on cancels the command, which puts the drawing back from
  // the undo copy; the name it had comes back with it.
  const AnsiString previousName = system.FileName;
  const bool previousProposed = system.FileNameProposed;
  const AnsiString previousImport = system.ImportedFrom;
  auto fail = [&] {
    system.SetFileName(previousName);
    system.FileNameProposed = previousProposed;
    system.ImportedFrom = previousImport;
    system.SetWindowTitle(previousName);
    error = true;
  };
  EmptyDrawing(drawing);
  system.SetFileName(DefaultFileName);
  system.SetWindowTitle(DefaultFileName);
  drawing->Modified = false;

  const AnsiString backedUp = system.BackedUpFile(path);
  const bool backup = !backedUp.empty();
  const ImportKind imported = ImportKindOf(backup ? backedUp : path);
  const AnsiString extension = UpperCaseText(ExtensionOf(path));
  // An imported or recovered drawing is named only once it was read.
  const auto nameImported = [&] {
    if (backup)
      ShowRecoveredFileName(path);
    else
      ShowImportedFileName(path);
  };
  // The notes go with the drawing they described: an opened pattern's are its own
  // description, kept beside it, so that a save writes that back and never the
  // text of the file open before. An import or a macro starts with none, and so does
  // a backup: the description beside it is that of the file it backs up.
  drawing->Notes = imported != ImportKind::None || backup || extension == ".MAC"
                       ? AnsiString()
                       : ReadTextFile(ChangeExtension(path, "txt"));
  if (imported == ImportKind::Hpgl) {
    AnsiString message;
    if (!ReadHpgl(path, message)) {
      ReportError(message);
      fail();
      return;
    }
    // Read, but with instructions left out or at the plotter's size: the user is told.
    if (!message.empty() && DialogService != nullptr) DialogService->Inform(message, "Vestrel");
    nameImported();
    system.ZoomAll();  // a plot may lie anywhere: the user sees what came in
    sender->X[kReadSlot] = kImportRead;
    sender->FlowIndex = 1;  // on to Done: nothing to wait for
    return;
  }
  if (imported == ImportKind::Dxf) {
    if (!OpenDxf(path)) {
      fail();
      return;
    }
    nameImported();
    sender->X[kReadSlot] = kImportRead;
    sender->FlowIndex = 1;
    return;
  }
  // A pattern file is a macro that rebuilds the drawing: it becomes the file name
  // (a pattern's backup only names the drawing recovered from it). A plain macro
  // keeps the default name, so that Save never overwrites the macro.
  if (backup) {
    ShowRecoveredFileName(path);
    sender->X[kReadSlot] = kPatternRun;
  } else if (extension != ".MAC") {
    ShowFileName(path);
    sender->X[kReadSlot] = kPatternRun;
  }
  system.MacroRunFailed = false;
  system.MacroRunning = true;
  system.BeginRead();
  system.RunMacroFile(path);
}

void MacroWaitInput(TFunction*, double&, double&, SelBackup&, SelBackup&, SelBackup&, bool&) {
  System().MacroRunning = false;
  System().RefreshToolbar(false);
}

void OpenDone(TFunction* sender, SelBackup&, SelBackup&, SelBackup&, bool&) {
  if (sender->X[kReadSlot] == kImportRead) {
    // The drawing is what the imported file holds: nothing is lost until the user
    // changes it (no save question, no recovered copy).
    if (DrawingData* drawing = Drawing()) drawing->Modified = false;
  } else if (sender->X[kReadSlot] == kPatternRun) {
    if (System().MacroRunFailed) {
      // The drawing holds only the part of the pattern that ran: under the
      // pattern's name a later Save would overwrite the pattern with it.
      System().SetFileName(DefaultFileName);
      System().SetWindowTitle(DefaultFileName);
    } else if (DrawingData* drawing = Drawing()) {
      // The whole pattern ran: the drawing is what its file holds. (Its run added
      // the objects after the start cleared the flag, and the command's end set it.)
      drawing->Modified = false;
    }
  }
  sender->X[kReadSlot] = 0;
}

// ---- Save and SaveAs --------------------------------------------------------------------

void SaveAsStart(TFunction*, bool& error) {
  if (!System().SaveAs()) error = true;
}

void SaveStart(TFunction* sender, bool&) {
  if (System().FileName == DefaultFileName || System().FileNameProposed) {
    bool ignored = false;
    SaveAsStart(sender, ignored);
    return;
  }
  System().SaveCurrentFile();
}

// ---- Macro and DebugMacro -----------------------------------------------------------

// The preset macro, taken by the command that starts whether it runs the macro or
// stops before it, so that no later Macro runs it unasked.
AnsiString TakePresetMacro() { return std::exchange(System().MacroFileName, AnsiString()); }

// The preset macro or, without one, the one the user picks; "" when none.
AnsiString MacroPath(const AnsiString& preset) {
  if (!preset.empty() || DialogService == nullptr) return preset;
  return DialogService->AskOpenFile(System().GarmentDialog, "");
}

void RunMacro(const AnsiString& path) {
  System().MacroRunFailed = false;
  System().MacroRunning = true;
  System().BeginRead();
  System().RunMacroFile(path);
}

void MacroStart(TFunction*, bool& error) {
  SystemAbstract& system = System();
  DrawingData* drawing = Drawing();
  const AnsiString preset = TakePresetMacro();
  if (!drawing->IsLayerOn(drawing->CurrentLayer)) {
    ReportError("Turn the current layer on");
    error = true;
    return;
  }
  if (system.MarkerMode) {
    ReportError("Use draw mode to draw new objects");
    error = true;
    return;
  }
  const AnsiString path = MacroPath(preset);
  if (path.empty()) {
    error = true;
    return;
  }
  drawing->Notes = system.Translate("Created on") + "  " + NotesDateText() + "\n" +
                   system.Translate("Based on") + "  " + RemoveExtension(path, true) + "\n\n";
  RunMacro(path);
}

void DebugMacroStart(TFunction*, bool& error) {
  const AnsiString path = MacroPath(TakePresetMacro());
  if (path.empty()) {
    error = true;
    return;
  }
  RunMacro(path);
}

// ---- Quit and DxfStart ----------------------------------------------------------------

void QuitStart(TFunction*, bool&) { System().CloseMainWindow(); }

void DxfStartStart(TFunction*, bool& error) {
  const AnsiString text = DrawingToYaml(Drawing(), true)->JoinLines();
  if (DialogService == nullptr) return;
  // A plain save dialog: a record without file kinds offers no filter.
  VesDirType plainDialog;
  const AnsiString path = DialogService->AskSaveFile(plainDialog, "", "");
  if (path.empty()) return;  // nothing written; the command still ends as done
  System().PrintLine("Saving yaml file");
  try {
    WriteTextFile(path, text);
  } catch (const std::exception& failure) {
    // The file is replaced only by a complete write: nothing half-written is left.
    ReportError(failure.what());
    error = true;
  }
}

}  // namespace

bool ImportDxfFile(const AnsiString& path, double scale, AnsiString& message) {
  DXFHolder holder(scale);
  if (!ReadDxf(holder, path, message)) return false;
  // Read, but with parts left out: the user is told which.
  if (!message.empty() && DialogService != nullptr) DialogService->Inform(message, "Vestrel");
  return true;
}

AnsiString NotesDateText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return AnsiString(text, length);
}

void AddFileCommands(CommandPalette& palette) {
  palette.Add({.name = "New", .help = 51010, .refreshWhenDone = true, .standsAlone = true})
      .OnStart = NewStart;

  TFunction& open = palette.Add({.name = "Open",
                                 .flow = fMove,
                                 .movingOnePrompt = "*",
                                 .movingTwoPrompt = "*",
                                 .prompts = {"File to open : ", "File to merge : "},
                                 .help = 51020,
                                 .refreshWhenDone = true,
                                 .changedWhenDone = true,
                                 .standsAlone = true});
  open.OnStart = OpenStart;
  open.OnInputOne = MacroWaitInput;
  open.OnDone = OpenDone;

  palette.Add({.name = "Save", .help = 51040}).OnStart = SaveStart;
  palette.Add({.name = "SaveAs", .help = 51050}).OnStart = SaveAsStart;

  for (const char* name : {"Macro", "DebugMacro"}) {
    TFunction& macro = palette.Add({.name = name,
                                    .flow = fMove,
                                    .movingOnePrompt = "*",
                                    .movingTwoPrompt = "*",
                                    .errorPrompt = "*",
                                    .help = 51130,
                                    .refreshWhenDone = true,
                                    .changedWhenDone = true,
                                    .standsAlone = true});
    macro.OnStart = AnsiString(name) == "Macro" ? TMyNoInput(MacroStart) : TMyNoInput(DebugMacroStart);
    macro.OnInputOne = MacroWaitInput;
  }

  palette.Add({.name = "Quit", .help = 51140}).OnStart = QuitStart;
  palette.Add({.name = "DxfStart"}).OnStart = DxfStartStart;
}
