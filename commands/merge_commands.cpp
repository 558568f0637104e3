// Merge and the picture commands of the second palette.
//
// Merge is Open without emptying the drawing, without the save question and without
// taking the file's name: a DXF file (by its extension, in any letter case) is
// imported at the stored DXF scale without asking for units; any other file runs as
// a macro over what is drawn, and the command waits in its first input step until
// the run's end finishes it, so that the whole merge is one undo step.
//
// ImportPicture copies a chosen picture into the user's "FillPictures" folder under
// its own file name, where the picture fills look for it. Another picture of that
// name there is replaced only with the user's Yes (No keeps it and imports
// nothing). PictureLibrary asks the dialog service, which offers no library.
#include "commands/command_families.h"
#include "commands/file_commands.h"
#include "core/command_palette.h"
#include "core/dialog_abs.h"
#include "core/file_kinds.h"
#include "core/system_abstract.h"
#include "foundation/data_folders.h"
#include "foundation/file_helpers.h"
#include "foundation/text_helpers.h"

namespace {

SystemAbstract& System() { return *SystemObject; }

void ReportError(const AnsiString& text) {
  if (DialogService != nullptr) DialogService->ReportError(text);
}

bool IsDxfPath(const AnsiString& path) {
  const AnsiString extension = System().DxfKind.Extension;
  return !extension.empty() &&
         UpperCaseText(ExtensionOf(path)) == "." + UpperCaseText(extension);
}

// ---- Merge -----------------------------------------------------------------------------

void MergeStart(TFunction* sender, bool& error) {
  SystemAbstract& system = System();
  const AnsiString path =
      DialogService != nullptr ? DialogService->AskOpenFile(system.OpenFileDialog, "") : "";
  if (path.empty()) {
    error = true;
    return;
  }
  if (IsDxfPath(path)) {
    AnsiString message;
    if (!ImportDxfFile(path, system.DxfScale, message)) {
      // Cancelling puts back the drawing as it was at Start.
      ReportError(message);
      error = true;
      return;
    }
    sender->FlowIndex = 1;  // on to Done: nothing to wait for
    return;
  }
  system.MacroRunFailed = false;
  system.MacroRunning = true;
  system.RunMacroFile(path);
}

void MergeInputOne(TFunction*, double&, double&, SelBackup&, SelBackup&, SelBackup&, bool&) {
  System().MacroRunning = false;
  System().RefreshToolbar(false);
}

// ---- Pictures ------------------------------------------------------------------------------

void ImportPictureStart(TFunction*, bool& error) {
  if (DialogService == nullptr) return;
  const AnsiString picture = DialogService->AskPictureFile();
  if (picture.empty()) return;
  const AnsiString folder = UserFolderPath(FillPicturesFolderName);
  const AnsiString target = UserFolderFilePath(FillPicturesFolderName, FileNamePart(picture));
  ForceFolder(folder);
  // A file there may be another fill of the user's that only shares the name; one
  // with the picture's bytes is the picture imported already.
  if (!System().MayCopyOver(picture, target, kReplaceFileQuestion, picture)) return;
  if (!System().CopyToldOnFailure(picture, target)) {
    error = true;
    return;
  }
  // A source that is gone copies nothing: a picture that did not arrive whole is told.
  AnsiString copied, source;
  if (!ReadFileBytes(target, copied) || !ReadFileBytes(picture, source) || copied != source) {
    ReportError("Cannot copy the picture to \"" + target + "\"");
    error = true;
  }
}

void PictureLibraryStart(TFunction*, bool&) {
  if (DialogService != nullptr) DialogService->ShowPictureLibrary();
}

}  // namespace

void AddMergeCommands(CommandPalette& palette) {
  TFunction& merge = palette.Add({.name = "Merge",
                                  .flow = fMove,
                                  .movingOnePrompt = "*",
                                  .movingTwoPrompt = "*",
                                  .help = 51030,
                                  .refreshWhenDone = true,
                                  .changedWhenDone = true});
  merge.OnStart = MergeStart;
  merge.OnInputOne = MergeInputOne;
  palette.Add({.name = "ImportPicture"}).OnStart = ImportPictureStart;
  palette.Add({.name = "PictureLibrary"}).OnStart = PictureLibraryStart;
}
