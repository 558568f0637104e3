// The naming and grouping commands of the Home palette: NameObject, NamePoint,
// NameGroup, Group and Explode. Each works on the selection it is handed at its one
// selection step; a cancelled dialog sets the error flag, so the step machine puts
// the drawing back from the undo copy and no name changes.
#include <vector>

#include "commands/command_families.h"
#include "core/command_palette.h"
#include "core/dialog_abs.h"
#include "core/mouse_guard.h"
#include "core/select_type.h"
#include "core/system_abstract.h"
#include "model/drawing.h"
#include "model/object.h"

namespace {

DrawingData* Drawing() { return SystemAbstract::CurrentDrawing(); }

// The selected objects, oldest pick first.
std::vector<ObjectClass*> SelectedObjects(const SelBackup& selection) {
  return selection.Tool != nullptr ? selection.Tool->SelectedObjects()
                                   : std::vector<ObjectClass*>{};
}

// The first item of a point selection (raw: the drawing's own object and point).
bool FirstPoint(const SelBackup& selection, ObjectClass*& object, PointClass*& point) {
  object = nullptr;
  point = nullptr;
  if (selection.Tool == nullptr) return false;
  const bool found = selection.Tool->Next(object, point, true);
  selection.Tool->ResetIteration();
  return found && object != nullptr && point != nullptr;
}

// The value dialog with one text row "New Name" showing the current name; true and
// the entered name when accepted.
bool AskName(const AnsiString& caption, AnsiString& name) {
  if (DialogService == nullptr) return false;
  DialogService->DialogBegin(caption);
  DialogService->DialogAddString("New Name", name);
  return DialogService->DialogRun();
}

void NameObjectSelOne(TFunction*, SelBackup& selOne, bool& error) {
  const std::vector<ObjectClass*> objects = SelectedObjects(selOne);
  if (objects.empty()) {
    error = true;
    return;
  }
  AnsiString name = objects.front()->Name();
  if (!AskName("Object Name", name)) {
    error = true;
    return;
  }
  for (ObjectClass* object : objects) object->SetName(name);
}

void NamePointSelOne(TFunction*, SelBackup& selOne, bool& error) {
  ObjectClass* object = nullptr;
  PointClass* point = nullptr;
  if (!FirstPoint(selOne, object, point)) {
    error = true;
    return;
  }
  AnsiString name = point->Name();
  if (!AskName("Point Name", name)) {
    error = true;
    return;
  }
  point->SetName(name);
}

void NameGroupSelOne(TFunction*, SelBackup& selOne, bool& error) {
  const std::vector<ObjectClass*> objects = SelectedObjects(selOne);
  DrawingData* drawing = Drawing();
  if (objects.empty() || drawing == nullptr || objects.front()->groupId == 0) {
    error = true;
    return;
  }
  const int id = objects.front()->groupId;
  AnsiString name = drawing->GroupName(id);
  if (!AskName("Group Name", name)) {
    error = true;
    return;
  }
  drawing->SetGroupName(id, name);
}

void GroupSelOne(TFunction*, SelBackup& selOne, bool& error) {
  const StopMouseEvent guard;
  DrawingData* drawing = Drawing();
  const std::vector<ObjectClass*> objects = SelectedObjects(selOne);
  if (drawing == nullptr || objects.empty()) {
    error = true;
    return;
  }
  int markerPieces = 0;
  for (const ObjectClass* object : objects)
    if (object->type == 'm') ++markerPieces;
  if (markerPieces >= 2) {
    if (DialogService != nullptr)
      DialogService->Inform("You can not group marker pieces together.", "Vestrel");
    error = true;
    return;
  }
  // The new group carries on the name of the group the user picked last.
  AnsiString name;
  for (const ObjectClass* object : objects)
    if (object->groupId != 0) name = drawing->GroupName(object->groupId);
  for (ObjectClass* object : objects) drawing->RemoveFromGroup(object);
  const int id = drawing->NewGroup();
  drawing->SetGroupName(id, name);
  for (ObjectClass* object : objects) object->SetGroupId(id);
}

// Puts the parts appended at the end of the drawing (those after `lastBefore`) just
// after the insert, in their order, so they take the insert's place in the drawing
// order.
void MovePartsAfter(DrawingData& drawing, ObjectClass* insert, ObjectClass* lastBefore) {
  if (lastBefore == insert) return;  // the insert was last: the parts follow it already
  std::vector<ObjectClass*> parts;
  for (ObjectClass* part = lastBefore->Next(); part != nullptr; part = part->Next())
    parts.push_back(part);
  ObjectClass* previous = insert;
  for (ObjectClass* part : parts) {
    ObjectClass* following = previous->Next();
    if (following != part) drawing.MoveObjectBefore(part, following);
    previous = part;
  }
}

void ExplodeSelOne(TFunction*, SelBackup& selOne, bool& error) {
  DrawingData* drawing = Drawing();
  if (drawing == nullptr) {
    error = true;
    return;
  }
  for (ObjectClass* object : SelectedObjects(selOne)) {
    if (object->type == 'I') {
      ObjectClass* lastBefore = drawing->LastObject();
      if (drawing->ExplodeInsert(object) > 0) MovePartsAfter(*drawing, object, lastBefore);
    } else {
      object->ExplodeSegments();
    }
  }
  // The exploded objects themselves stay listed until Done deletes them with the
  // selection, so that nothing is ever held outside the drawing.
}

void ExplodeDone(TFunction* sender, SelBackup& selOne, SelBackup&, SelBackup&, bool&) {
  if (selOne.Tool != nullptr) {
    // The tool deletes itself with the objects.
    selOne.Tool->DeleteSelected();
    selOne.Tool = nullptr;
    sender->SelectionOne.Tool = nullptr;
  }
  // The undo copy is committed; the selection clean-up would unpick deleted objects.
  sender->ErrorAction = eaEnd;
}

}  // namespace

void AddNameCommands(CommandPalette& palette) {
  auto add = [&palette](const char* name, FuncOptions option, FuncSelEnum selection,
                        int help) -> TFunction& {
    return palette.Add({.name = name,
                        .flow = fSel,
                        .option = option,
                        .selOne = selection,
                        .help = help,
                        .repeat = true,
                        .refreshWhenDone = true,
                        .changedWhenDone = true});
  };
  add("NameObject", {fHideNoObj}, fSelectObj, 56090).OnSelOne = NameObjectSelOne;
  add("NamePoint", {fHideNoObj}, fSelectOnePoint, 56100).OnSelOne = NamePointSelOne;
  add("NameGroup", {fHideNoGroup}, fSelectOneGroup, 56080).OnSelOne = NameGroupSelOne;
  TFunction& group = add("Group", {fHideNoObj}, fSelectObj, 56060);
  group.DonePrompt = "Group created.";
  group.OnSelOne = GroupSelOne;
  TFunction& explode = add("Explode", {fHideNoPolyOrSymbol}, fSelectObj, 56050);
  explode.OnSelOne = ExplodeSelOne;
  explode.OnDone = ExplodeDone;
}
