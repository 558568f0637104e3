// The command registry of the system object: registration of the palettes'
// commands, lookup by name, the test of a command's options against the drawing,
// starting a command, the last repeatable command and the nine icon pages.
//
// Names compare after UpperCaseText, the program's fixed 8-bit case rule, so that a
// lookup never depends on the process locale.
#include <algorithm>
#include <fstream>

#include "core/command_palette.h"
#include "core/macro_input.h"
#include "core/system_abstract.h"
#include "foundation/data_folders.h"
#include "foundation/file_helpers.h"
#include "foundation/text_helpers.h"
#include "model/drawing.h"
#include "model/undo_store.h"

namespace {

bool IsPiece(const ObjectClass* object) { return object->type == 'P' || object->type == 'm'; }

template <class Pred>
int CountObjects(const DrawingData* drawing, bool visibleOnly, Pred pred) {
  int count = 0;
  for (ObjectClass* object : drawing->Objects())
    if ((!visibleOnly || object->IsVisible()) && pred(object)) ++count;
  return count;
}

template <class Pred>
int CountVisiblePoints(const DrawingData* drawing, Pred pred) {
  int count = 0;
  for (ObjectClass* object : drawing->Objects()) {
    if (!object->IsVisible()) continue;
    for (PointClass* point : object->Points())
      if (pred(point)) ++count;
  }
  return count;
}

bool HasSymbols(const DrawingData* drawing) { return !drawing->Symbols.IsEmpty(); }

}  // namespace

AnsiString PlovisCommandsPath() { return UserFilePath("PlovisCommands.txt"); }

void SystemAbstract::RunCommand(const AnsiString& name, bool fromMacro) {
  const AnsiString upper = UpperCaseText(name);
  if (!CommandExists(upper)) return;
  TFunction* command = FindCommand(upper);
  if (!command) return;
  // A command that is running already (on the stack, perhaps below a nested one)
  // cannot start again: its steps and selections would be overwritten.
  const bool running =
      std::find(CommandStack.begin(), CommandStack.end(), command) != CommandStack.end();
  // Undo and Redo move through the history, which the running command's open step
  // belongs to: inside another command they would lose that step.
  const bool movesHistory = command->Option.Contains(fHideNoUndo) ||
                            command->Option.Contains(fHideNoRedo);
  // A command that replaces the drawing would free the objects the running one
  // works on.
  const bool mustWait = movesHistory || command->StandsAlone;
  // A macro runs them from the command that runs it, which waits for nothing of
  // the drawing; not while another command waits under that one.
  const bool overWaiting = fromMacro && CommandWaitsUnderMacro();
  if (running || IsCommandBlocked(command) ||
      (CurrentCommand() && mustWait && (!fromMacro || overWaiting))) {
    // The file handed to a file command that cannot start is not kept for a
    // later Open or Macro, which would take it without asking.
    if (command->StandsAlone) {
      FileToOpen.clear();
      PendingMacroFile.clear();
    }
    // What the macro queued for the command goes with it: the next command of the
    // macro, or one waiting below, would take it for its own.
    if (fromMacro) MacroInputQueue.Clear();
    PrintLine("Can not run command now");
    return;
  }
  command->FromMacro = fromMacro;
  command->Nested = true;
  command->OverWaitingCommand = overWaiting;
  if (!CurrentCommand()) {
    if (command->Repeat) SetLastCommand(name);
    command->Nested = false;
    const AnsiString& shown = command->NameLang.empty() ? command->Name : command->NameLang;
    SetCommandText(shown);
    PrintLine(shown);
    HighlightCommandText();
    RefreshToolbar(false);
    SetIconPage(0);
  }
  PushCommand(command);
  UpdateCommandControls();
  RefreshToolbar(false);
  command->Create();
  FeedInput(0);
}

bool SystemAbstract::CommandExists(const AnsiString& name) {
  if (name.empty()) return false;
  const AnsiString upper = UpperCaseText(name);
  for (TFunction* command : CommandList)
    if (command->CapName() == upper || command->NameLang == upper) return true;
  return false;
}

TFunction* SystemAbstract::FindCommand(const AnsiString& name) {
  if (TrimText(name).empty()) return nullptr;
  const AnsiString upper = UpperCaseText(name);
  for (TFunction* command : CommandList)
    if (command->CapName() == upper || command->NameLang == name) return command;
  return nullptr;
}

bool SystemAbstract::IsCommandBlocked(TFunction* command) {
  if (!command) return true;
  const FuncOptions& o = command->Option;
  const DrawingData* d = CurrentDrawing();
  if (!d) return false;
  auto any = [](int count) { return count > 0; };
  if (o.Contains(fHideNoObj) && !any(CountObjects(d, true, [](ObjectClass*) { return true; })))
    return true;
  if (o.Contains(fHideNoPlaid) &&
      !any(CountObjects(d, true, [](ObjectClass* ob) { return !ob->PlaidPoints().IsEmpty(); })))
    return true;
  if (o.Contains(fHideNoSymbol) && o.Contains(fHideNoPolyOrSymbol) && !HasSymbols(d) &&
      !any(CountObjects(d, true,
                        [](ObjectClass* ob) { return IsPiece(ob) || ob->type == 'I'; })))
    return true;
  if (o.Contains(fHideNoPrinter) && !PrinterPresent()) return true;
  if (o.Contains(fHideNoMarker) &&
      !any(CountObjects(d, false, [](ObjectClass* ob) { return ob->type == 'm'; })))
    return true;
  if (o.Contains(fHideNoSymbolLib) && !SymbolLibrary && !HasSymbols(d)) return true;
  if (o.Contains(fHideNoRedo) && !UndoStore.CanRedo()) return true;
  if (o.Contains(fHideNoUndo) && !UndoStore.CanUndo()) return true;
  // Counting the arrows walks every point: only for a command that asks.
  if (o.Contains(fHideNoArrow) || o.Contains(fHideNoTwoArrow)) {
    const int arrows = CountVisiblePoints(d, [](PointClass* p) { return p->HasArrow(); });
    if (o.Contains(fHideNoArrow) && arrows < 1) return true;
    if (o.Contains(fHideNoTwoArrow) && arrows < 2) return true;
  }
  if (o.Contains(fHideNoTwoPoly) && CountObjects(d, false, IsPiece) < 2) return true;
  if (o.Contains(fHideNoTwoObj) && CountObjects(d, true, [](ObjectClass*) { return true; }) < 2)
    return true;
  if (o.Contains(fHideNoPoly) && !any(CountObjects(d, true, IsPiece))) return true;
  if (o.Contains(fHideNoGroup) &&
      !any(CountObjects(d, true, [](ObjectClass* ob) { return ob->groupId != 0; })))
    return true;
  if (o.Contains(fHideNoText) &&
      !any(CountObjects(d, true, [](ObjectClass* ob) { return ob->type == 'T'; })))
    return true;
  if (o.Contains(fHideNoNotch) &&
      !any(CountVisiblePoints(d, [](PointClass* p) { return p->GetNotch() != 0; })))
    return true;
  if (o.Contains(fHideNoDot) &&
      !any(CountObjects(d, true, [](ObjectClass* ob) {
        return ob->FirstPoint() && ob->FirstPoint() == ob->LastPoint();
      })))
    return true;
  return false;
}

void SystemAbstract::SetLastCommand(const AnsiString& name) {
  InsertRepeated = false;
  if (UpperCaseText(name) == "INSERT" && UpperCaseText(LastCommand) == "INSERT")
    InsertRepeated = true;
  LastCommand = name;
}

void SystemAbstract::ClearCommandList() { CommandList.Flush(false); }

void SystemAbstract::LoadPlovisCommands() {
  std::ifstream in;
  OpenStream(in, PlovisCommandsPath(), std::ios::binary);
  if (!in) return;
  for (;;) {
    const AnsiString line = ReadLine(in);
    if (line.empty()) break;
    PlovisCommands.push_back(UpperCaseText(line));
  }
}

bool SystemAbstract::IsPlovisCommand(const AnsiString& name) {
  if (PlovisCommands.empty()) return true;
  const AnsiString upper = UpperCaseText(name);
  return std::find(PlovisCommands.begin(), PlovisCommands.end(), upper) != PlovisCommands.end();
}

void SystemAbstract::RegisterCommands() {
  ClearCommandList();
  for (CommandPalette* palette : AllPalettes())
    for (const auto& command : palette->Commands()) {
      if (IsPlovisCommand(command->Name))
        CommandList.Add(command.get());
      else
        HideCommand(command->Name);
    }
}

void SystemAbstract::SetUpCommands() {
  ShowAllMenuItems();
  RegisterCommands();
  HideEmptyMenus();
  UpdateCommandControls();
}

void SystemAbstract::CreateIconLists() {
  // "-Plovis" asks for the lists again after start-up: they are built once.
  if (IconListsCreated) return;
  IconListsCreated = true;
  for (auto& page : IconPages) page = std::make_unique<IconListType>();
  CreateUserButtons();
}

IconListType* SystemAbstract::GetIconList(int n) {
  if (n < 0 || n >= kIconPageCount) return nullptr;
  return IconPages[static_cast<std::size_t>(n)].get();
}

void SystemAbstract::SetIconPage(int n) {
  if (MarkerMode && n == 7) n = 8;
  if (IconListType* shown = GetIconList(CurrentIconPage))
    for (AbstractIcon* icon : shown->Icons()) icon->SetVisible(false);
  CurrentIconPage = n;
  LayoutIconPage();
}

void SystemAbstract::FreeIconLists() {
  for (auto& page : IconPages) {
    if (page) page->Clear(true);
    page.reset();
  }
  IconListsCreated = false;
}

void SystemAbstract::SaveUserButtons() { WriteUserButtons(); }
