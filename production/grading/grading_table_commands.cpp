// The grading-table commands: Save writes the arrows of the selected objects to a
// table in the order the user sets; Load gives every entry of a table to the first
// point of the entry's name in each selected object; Insert lets the user pick, entry
// by entry, the point that gets it, whatever that point is called.
//
// Tables are written whole or not at all: a failed write leaves the old file as it
// was.
#include <algorithm>
#include <vector>

#include "core/dialog_abs.h"
#include "core/select_type.h"
#include "core/system_abstract.h"
#include "core/t_function.h"
#include "model/graphics.h"
#include "model/object.h"
#include "production/grading/expert_functions.h"

FuncReadTableData GradingTableData;

namespace {

constexpr const char* kInsertPrompt = "Select point for %s, or <esc> to ignore: ";
constexpr const char* kNoEntries = "The grading table holds no arrows";
// Head length of the arrow Insert draws at once.
constexpr double kInsertedArrowHead = 1.0;

std::vector<ObjectClass*> SelectedObjects(const SelBackup& selection) {
  std::vector<ObjectClass*> objects;
  if (selection.Tool)
    for (const Select& item : selection.Tool->Items)
      if (item.object) objects.push_back(item.object);
  return objects;
}

int EntryCount() { return static_cast<int>(GradingTableData.Table.Arrows.size()); }

void PromptForEntry(TFunction* command) {
  const int index = GradingTableData.Index;
  if (!SystemObject || index < 0 || index >= EntryCount()) return;
  SystemObject->PrintCommandFormatted(
      command, kInsertPrompt, GradingTableData.Table.Arrows[static_cast<std::size_t>(index)].Name().c_str());
}

bool AskTableFile() {
  GradingTableData.FileName =
      DialogService && SystemObject ? DialogService->AskOpenFile(SystemObject->GradingTableFiles, "")
                                    : AnsiString();
  return !GradingTableData.FileName.empty();
}

}  // namespace

void TExpertFunctions::SaveGradingTableSelOne(TFunction* sender, SelBackup& selOne, bool& error) {
  if (!DialogService || !SystemObject) return;
  DialogService->OrderBegin("Save Table");
  std::vector<const ArrowPointClass*> collected;
  std::vector<AnsiString> names;
  for (const ObjectClass* object : SelectedObjects(selOne))
    for (const PointClass* point : object->Points())
      if (const ArrowPointClass* arrow = point->Arrow()) {
        collected.push_back(arrow);
        names.push_back(arrow->Name());
        DialogService->OrderAdd(arrow->Name());
      }
  if (!DialogService->OrderRun(names)) {
    error = true;
    return;
  }
  SystemObject->PrintCommandText(sender, "Save the grading table file name as ");
  const AnsiString path =
      DialogService->AskSaveFile(SystemObject->GradingTableFiles, "Enter a file to save", "");
  if (path.empty()) {
    error = true;
    return;
  }
  // Each name takes the first arrow of that name still unwritten, so arrows of equal
  // names are written once each, in the order they were collected.
  std::vector<const ArrowPointClass*> ordered;
  for (const AnsiString& name : names) {
    const auto found = std::find_if(collected.begin(), collected.end(),
                                    [&](const ArrowPointClass* a) { return a->Name() == name; });
    if (found == collected.end()) continue;
    ordered.push_back(*found);
    collected.erase(found);
  }
  AnsiString message;
  const bool written = WriteGradingTable(path, ordered, message);
  SystemObject->SetNormalCursor();
  if (!written) {
    DialogService->ReportError(message.empty() ? AnsiString("Can not write to file") : message);
    error = true;
    return;
  }
  if (!message.empty()) SystemObject->PrintLine(message);
  SystemObject->PrintFormatted("Data saved in file %s ", path.c_str());
}

void TExpertFunctions::LoadGradingTableSelOne(TFunction* /*sender*/, SelBackup& selOne,
                                              bool& error) {
  GradingTableData.Index = 0;
  if (SystemObject) SystemObject->EnsureArrowsShown();
  if (!AskTableFile() || !ReadGradingTable(GradingTableData.Table, GradingTableData.FileName)) {
    error = true;
    return;
  }
  const std::vector<ObjectClass*> objects = SelectedObjects(selOne);
  for (; GradingTableData.Index < EntryCount(); ++GradingTableData.Index) {
    const ArrowPointClass& entry =
        GradingTableData.Table.Arrows[static_cast<std::size_t>(GradingTableData.Index)];
    for (ObjectClass* object : objects) {
      const auto& points = object->Points();
      const auto point = std::find_if(points.begin(), points.end(),
                                      [&](const PointClass* p) { return p->Name() == entry.Name(); });
      if (point != points.end()) (*point)->SetArrow(entry);
    }
  }
}

void TExpertFunctions::InsertGradingTableStart(TFunction* sender, bool& error) {
  GradingTableData.NothingToInsert = false;
  if (SystemObject) SystemObject->EnsureArrowsShown();
  if (!AskTableFile()) {
    // Nothing is left to place: an earlier table's unfinished entries are not
    // taken up again by a run whose file dialog was cancelled.
    GradingTableData.Index = EntryCount();
    error = true;
    return;
  }
  GradingTableData.Index = 0;
  if (!ReadGradingTable(GradingTableData.Table, GradingTableData.FileName)) {
    error = true;
    return;
  }
  if (EntryCount() == 0) {
    if (SystemObject) SystemObject->PrintLine(kNoEntries);
    GradingTableData.NothingToInsert = true;
    error = true;
    return;
  }
  PromptForEntry(sender);
}

void TExpertFunctions::InsertGradingTableSelOne(TFunction* sender, SelBackup& selOne, bool& error) {
  SelectType* tool = selOne.Tool;
  const int index = GradingTableData.Index;
  PointClass* point = tool && !tool->Items.empty() ? tool->Items.front().point : nullptr;
  if (point && index >= 0 && index < EntryCount()) {
    if (!point->HasArrow() || (DialogService && DialogService->AskYesNo("Replace arrow?"))) {
      point->SetArrow(GradingTableData.Table.Arrows[static_cast<std::size_t>(index)]);
      if (AbstractGraphics* screen = GetScreenGraphics())
        screen->DrawGradingArrow(point->x, point->y, point->Arrow()->GetDx(0),
                                 point->Arrow()->GetDy(0), kInsertedArrowHead, 1);
    }
  }
  ++GradingTableData.Index;
  if (GradingTableData.Index >= EntryCount()) return;
  // A fresh tool for the next entry, and back to the selection step.
  if (tool) tool->UnselectAll(true, true);
  selOne.Tool = SystemObject ? SystemObject->CreateSelectionTool(fSelectOnePoint, sender->Option)
                             : nullptr;
  if (!selOne.Tool) {
    error = true;
    return;
  }
  SelectType::LinkTools(selOne.Tool, nullptr, nullptr);
  sender->FlowIndex = 0;
  PromptForEntry(sender);
}

void TExpertFunctions::InsertGradingTableError(TFunction* sender, SelBackup&, SelBackup&,
                                               SelBackup&, bool&) {
  if (GradingTableData.NothingToInsert) {
    GradingTableData.NothingToInsert = false;
    return;  // cancelled: nothing was there to insert
  }
  ++GradingTableData.Index;
  if (GradingTableData.Index >= EntryCount()) {
    sender->ErrorAction = eaFinishDone;
    return;
  }
  sender->ErrorAction = eaGoOn;
  sender->FlowIndex = 0;
  PromptForEntry(sender);
}
