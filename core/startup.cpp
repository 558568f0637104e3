// Start-up and shut-down of the core. The main window drives them at four fixed
// moments: InitSystem when it is created, StartSystem when it is first shown,
// CloseSystem when the user has agreed to close it, ShutDown after the message loop.
//
// Start-up reads the stored state (hot keys, digitizer buttons, display units, both
// settings groups, file kinds); shut-down stores what the user changed while the
// program ran (the second settings group and the digitizer buttons, then the window
// layout, writing the hot-key file), and the entry function writes the settings
// file once at its end. The main settings group is written only by the
// configuration of defaults, never here.
#include <algorithm>
#include <exception>

#include "core/dialog_abs.h"
#include "core/poly_options.h"
#include "core/startup_files.h"
#include "core/system_abstract.h"
#include "foundation/closing_writes.h"
#include "foundation/data_folders.h"
#include "foundation/file_helpers.h"
#include "model/drawing.h"
#include "model/drawing_interface.h"
#include "model/drawing_yaml.h"
#include "model/graphics.h"
#include "platform/text_conversion.h"

namespace {

const char kOriginalHotKeys[] = "HotKeys_ORIGINAL.key";

// The year of the build: the last four characters of the build date ("Mmm dd yyyy").
AnsiString BuildYear() {
  const AnsiString date = __DATE__;
  return date.size() >= 4 ? date.substr(date.size() - 4) : date;
}

}  // namespace

AnsiString ProgramFolderFile(const AnsiString& name) { return JoinPath(ProgramFolder(), name); }

AnsiString UserOriginalHotKeyFilePath() {
  return UserFolderFilePath(HotkeysFolderName, kOriginalHotKeys);
}

AnsiString ProgramHotKeyFilePath() { return ProgramFolderFile(kOriginalHotKeys); }

void SystemAbstract::ApplyDrawingFonts() {
  if (DrawingData* drawing = CurrentDrawing()) {
    drawing->TextFont = FontTypeClass(DefaultFontName);
    drawing->DimensionFont = FontTypeClass(DimFontName);
  }
  DrawingFontsChanged();
}

void SystemAbstract::InitSystem() {
  ApplyDrawingFonts();
  ShowYardage();

  // The user's hot keys; on a first run the first set found of the fallbacks is
  // applied and the menus' short-cuts as they now stand become the user's file.
  const AnsiString userHotKeys = HotKeyFilePath();
  if (PathIsFile(userHotKeys)) {
    ReadHotKeyFile(userHotKeys);
  } else {
    for (const AnsiString& fallback :
         {TempHotKeyFilePath(), UserOriginalHotKeyFilePath(), ProgramHotKeyFilePath()}) {
      if (PathIsFile(fallback)) {
        ReadHotKeyFile(fallback);
        break;
      }
    }
    ForceFolder(FolderPart(userHotKeys));
    // A file that cannot be written now is written again at the close, which says
    // so when it fails.
    WriteHotKeyFile(userHotKeys);
  }

  PrintFormatted("Vestrel 7.5 pattern drafting, (c) %s", BuildYear().c_str());
  PrintLine("Command :");
  WorkingFolder = CurrentFolder();
  MainWindowReady = true;
  InitMainWindow();

  // The pattern and open dialogs offer the exchange formats too; these kinds are
  // filled with the others at StartSystem.
  PatternDialog.AddKind(&DxfKind);
  PatternDialog.AddKind(&HpglKind);
  OpenFileDialog.AddKind(&DxfKind);
  OpenFileDialog.AddKind(&HpglKind);
}

void SystemAbstract::StartSystem() {
  LoadLanguageFile();
  DefaultFileName = Translate("NONAME.VES");
  HomeName = Translate("[Home]");
  if (const AnsiString user = CurrentUserName(); !user.empty()) HomeName = user;
  SetFileName(DefaultFileName);
  if (DrawingNotifier)
    DrawingNotifier->ResetLayers(CurrentDrawing());
  else
    ResetDrawingLayers(CurrentDrawing(), "Layer");

  SetUpCommands();
  CreateIconLists();
  LoadDigitizerButtons();

  // -1 (none stored, or a text that is no number) lets the main window ask.
  double units = -1.0;
  try {
    units = ReadNumberSetting("Units", -1.0, false);
  } catch (const ConversionError&) {
    units = -1.0;
  }
  Units = units >= 0.0 && units <= 4.0 ? static_cast<int>(units) : -1;
  SetUpMainWindow();
  if (StartAborted) return;
  WriteNumberSetting("Units", Units);

  LoadMoreSettings();
  InitFileKinds();
  ShowObjectInfo(nullptr, nullptr);
  ShowIdPanel(DisplayIdObjectPanel);
  UpdateCommandControls();
  SetIconPage(7);
  RefreshToolbar(true);
  Started = true;
}

void SystemAbstract::CancelUnfinishedCommands() {
  for (TFunction* running = CurrentCommand();
       running && running->CapName() != "POLY" && running->CapName() != "QUIT"; running = CurrentCommand())
    if (!CancelCurrentCommand()) return;
}

void SystemAbstract::CloseSystem() {
  // The final drawing holds nothing the user did not finish (the outline POLY is
  // drawing as clicked).
  CancelUnfinishedCommands();
  if (!SaveDrawingPath.empty()) {
    // Asked for on the command line: written at every close, a signal's too. An
    // outline that POLY is drawing is written as the user clicked it.
    const ClosingWrite closing;
    const PolyPointsAside clicked;
    try {
      WriteTextFile(SaveDrawingPath, DrawingToYaml(CurrentDrawing(), false)->JoinLines());
    } catch (const std::exception& error) {
      // The settings are still saved below.
      if (DialogService != nullptr) DialogService->ReportError(error.what());
    }
  }

  // POLY, and what runs under it: the innermost first, the one below is current
  // again once it has ended.
  for (TFunction* running = CurrentCommand(); running && running->CapName() != "QUIT";
       running = CurrentCommand()) {
    const std::size_t depth = CommandStack.size();
    if (running->CapName() == "POLY") {
      // POLY ends through its own Cancel option and handlers.
      if (PolyOptions != nullptr) PolyOptions->Cancel();
      PointAtSnapCursor();
    } else {
      CancelCurrentCommand();
    }
    // A command that did not end holds the ones under it.
    if (CommandStack.size() >= depth) break;
  }

  // The settings are only stored here: the entry function writes their file once,
  // when the windows that go after this (the main window's recent files, the
  // forms' layouts) have stored theirs too. A write here as well would be a second
  // one, smaller than the last, that could fit where the last does not and leave
  // the file with part of the close's state.
  const ClosingWrite closing;
  StoreMoreSettings();
  SaveDigitizerButtons();
  SaveWindowLayout();
}

void SystemAbstract::KeepOutlineBeingDrawn() {
  const auto isPoly = [](TFunction* command) { return command->CapName() == "POLY"; };
  if (PolyOptions == nullptr || std::none_of(CommandStack.begin(), CommandStack.end(), isPoly)) return;
  // What the user started inside the outline is not finished: it is cancelled.
  CancelUnfinishedCommands();
  TFunction* running = CurrentCommand();
  if (running == nullptr || !isPoly(running)) return;
  // As the user's own choice, so that a recorded session replays to the same end.
  if (DialogService != nullptr)
    DialogService->PolyMenuOption("Open");
  else
    PolyOptions->Done(false);
  PointAtSnapCursor();
}

void SystemAbstract::PointAtSnapCursor() {
  const AbstractGraphics* screen = GetScreenGraphics();
  HandleInput(ikPointer, screen ? screen->SnapCursorX : LastPoint.x, screen ? screen->SnapCursorY : LastPoint.y);
}

void SystemAbstract::ShutDown() {
  ClearCommandList();
  FreeIconLists();
  ReleaseMainWindow();
}
