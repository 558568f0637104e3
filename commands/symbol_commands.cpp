// The symbol commands of the Home palette: SelectLibrary loads a library file into a
// drawing of its own, Insert places a symbol, a named object or a named group of the
// library (or a symbol of the drawing), Purge deletes the symbols no insert uses.
//
// The insert record lives for the program's run, but it holds object pointers only
// from the insert dialog to the end of InsertStart: the objects belong to the library
// or the drawing, either of which may be replaced or undone before the next Insert. A
// repeated insert that skips the dialog finds its symbol by name in the drawing.
#include <memory>
#include <vector>

#include "commands/command_families.h"
#include "core/backup_type.h"
#include "core/command_palette.h"
#include "core/dialog_abs.h"
#include "core/insert_data.h"
#include "core/select_type.h"
#include "core/system_abstract.h"
#include "foundation/file_helpers.h"
#include "model/drawing.h"
#include "model/drawing_interface.h"
#include "model/graphics.h"
#include "model/object.h"
#include "model/undo_store.h"

namespace {

SystemAbstract& System() { return *SystemObject; }
DrawingData* Drawing() { return SystemAbstract::CurrentDrawing(); }

void DrawXor(ObjectClass* object) {
  if (AbstractGraphics* screen = GetScreenGraphics()) screen->DrawObjectXor(object);
}

// The record the insert dialog fills; one for the program's run.
InsertDataType& InsertRecord() {
  static InsertDataType record;
  return record;
}

// ---- SelectLibrary ---------------------------------------------------------------------

// Forgets the library being loaded (the one made by this run of the command only).
void DropLoadingLibrary() {
  SystemAbstract& system = System();
  UndoStore.ClearOverride();
  if (!system.LibraryLoading) return;
  system.LibraryLoading = false;
  system.LibraryDrawing.reset();
}

void SelectLibraryStart(TFunction*, bool& error) {
  SystemAbstract& system = System();
  if (AbstractGraphics* screen = GetScreenGraphics()) screen->View().SavePrevious();
  AnsiString path = system.LibraryToSelect;
  system.LibraryToSelect.clear();
  if (path.empty() && DialogService != nullptr)
    path = DialogService->AskOpenFile(system.LibraryDialog, "");
  if (path.empty() || !PathIsFile(path)) {
    error = true;
    return;
  }
  system.DefaultLibrary = path;
  system.LibraryDrawing = std::make_unique<DrawingData>();
  // Everything the library file creates goes into the library drawing.
  UndoStore.SetOverride(system.LibraryDrawing.get());
  system.LibraryLoading = true;
  system.MacroRunFailed = false;
  system.MacroRunning = true;
  system.RunMacroFile(path);
}

void SelectLibraryDone(TFunction*, SelBackup&, SelBackup&, SelBackup&, bool&) {
  SystemAbstract& system = System();
  if (system.MacroRunFailed) {
    // A library that stopped half-way is not offered.
    DropLoadingLibrary();
  } else {
    system.LibraryLoading = false;
    UndoStore.ClearOverride();
  }
  DrawingData* library = system.LibraryDrawing.get();
  DrawingData* drawing = Drawing();
  if (library != nullptr) {
    library->RecomputeExtents();
    // The drawing's own symbols take precedence over the library's of the same name.
    std::vector<SymbolClass*> clashing;
    for (SymbolClass* symbol : library->Symbols)
      if (drawing != nullptr && drawing->FindSymbol(symbol->Name()) != nullptr)
        clashing.push_back(symbol);
    for (SymbolClass* symbol : clashing) library->RemoveSymbol(symbol);
  }
  if (AbstractGraphics* screen = GetScreenGraphics()) screen->View().ZoomPrevious();
  system.InvalidateDrawing();
}

void SelectLibraryError(TFunction*, SelBackup&, SelBackup&, SelBackup&, bool&) {
  // A cancel before the file was chosen leaves the earlier library as it was.
  DropLoadingLibrary();
}

// ---- Insert ------------------------------------------------------------------------------

// Draws the new object and adds it to the command's selection.
void PlaceSelected(SelBackup& selOne, ObjectClass* object) {
  DrawXor(object);
  if (selOne.Tool != nullptr) selOne.Tool->Select(object, true, nullptr, kObjectAlone);
}

void InsertStart(TFunction* sender, bool& error) {
  SystemAbstract& system = System();
  DrawingData* drawing = Drawing();
  SelBackup& selOne = sender->SelectionOne;
  InsertDataType& data = InsertRecord();
  if (drawing == nullptr) {
    error = true;
    return;
  }
  // A repeat of a symbol insert places the same symbol again without asking, as
  // long as the drawing still has it.
  const bool repeat = system.InsertRepeated && data.Kind == 0 &&
                      drawing->FindSymbol(system.InsertSymbolName) != nullptr;
  if (!repeat) {
    data.Clear(false);
    if (DialogService == nullptr || !DialogService->AskInsert(data)) {
      data.Clear(false);
      error = true;
      return;
    }
  }
  if (data.Kind == 0) {
    const AnsiString name = system.InsertSymbolName;
    if (!repeat) drawing->DefineSymbol(data.Objects, name, 0, 0);
    ObjectClass* insert = drawing->AddObject('I');
    insert->AddPoint(0, 0, 'L');
    insert->SetSymbolName(name);
    insert->size = 1.0;
    insert->width = 1.0;
    insert->SetAngle(0.0);
    PlaceSelected(selOne, insert);
  } else {
    const int group = data.Kind == 2 ? drawing->NewGroup() : 0;
    for (const ObjectClass* source : data.Objects) {
      if (source == nullptr) continue;
      ObjectClass* copy = drawing->AddObject(source->type == 'm' ? 'P' : source->type);
      copy->CopyFrom(*source);
      if (copy->type == 'm') copy->SetType('P');
      CopyPointsOffset(copy, source, -data.OffsetX, -data.OffsetY);
      copy->SetGroupId(group);
      PlaceSelected(selOne, copy);
    }
  }
  data.Clear(false);
  if (selOne.Tool == nullptr || !selOne.Tool->HasSelection()) {
    error = true;
    return;
  }
  delete selOne.Backup;
  selOne.Backup = new BackupType(selOne.Tool, false);
}

// The placed objects follow the pointer with their base point at it.
void InsertFollow(TFunction*, double& x, double& y, SelBackup& selOne, SelBackup&, SelBackup&,
                  bool&) {
  if (selOne.Tool == nullptr || selOne.Backup == nullptr) return;
  selOne.Tool->RedrawHighlights();
  for (const TwoObjectPointers& pair : selOne.Backup->Pairs())
    if (pair.Object != nullptr && pair.ObjectCopy != nullptr)
      CopyPointsOffset(pair.Object, pair.ObjectCopy, x, y);
  selOne.Tool->RedrawHighlights();
}

// ---- Purge -------------------------------------------------------------------------------

void PurgeStart(TFunction*, bool&) {
  if (DrawingNotifier != nullptr)
    DrawingNotifier->PurgeUnusedSymbols();
  else
    PurgeUnusedSymbolsOf(Drawing());
  System().PrintLine("All unused symbol definitions deleted. ");
}

}  // namespace

void AddSymbolCommands(CommandPalette& palette) {
  TFunction& library = palette.Add({.name = "SelectLibrary",
                                    .flow = fMove,
                                    .movingOnePrompt = "*",
                                    .help = 56030,
                                    .refreshWhenDone = true});
  library.OnStart = SelectLibraryStart;
  library.OnDone = SelectLibraryDone;
  library.OnError = SelectLibraryError;

  TFunction& insert = palette.Add({.name = "Insert",
                                   .flow = fMove,
                                   .option = {fHideNoSymbolLib},
                                   .selOne = fSelectObj,
                                   .help = 56020,
                                   .repeat = true,
                                   .refreshWhenDone = true,
                                   .changedWhenDone = true});
  insert.OnStart = InsertStart;
  insert.OnMovingOne = InsertFollow;
  insert.OnInputOne = InsertFollow;

  palette.Add({.name = "Purge", .option = {fHideNoSymbol}, .help = 56040, .changedWhenDone = true})
      .OnStart = PurgeStart;
}
