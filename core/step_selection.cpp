// The step machine's calls into the selection tools, their snapshot and the snap
// modes. Each call accepts a null tool, so the machine need not test for one.
#include "core/step_selection.h"

#include <utility>

#include "core/backup_type.h"
#include "core/select_objects.h"
#include "core/select_points.h"
#include "core/select_type.h"
#include "core/snap_modes.h"

namespace step_selection {

SelectType* CreateTool(FuncSelEnum kind, FuncOptions filter) {
  switch (kind) {
    case fSelectPoint: return new SelectPoint(filter);
    case fSelectOnePoint: return new SelectOnePoint(filter);
    case fSelectOnePlaid: return new SelectOnePlaid(filter);
    case fSelectPlaid: return new SelectPlaid(filter);
    case fSelectOneSegment: return new SelectOneSegment(filter);
    case fSelectSegment: return new SelectSegment(filter);
    case fSelectObj: return new SelectObj(filter);
    case fSelectOneObj: return new SelectOneObj(filter);
    case fSelectOneGroup: return new SelectOneGroup(filter);
    case fSelectOneMarkerPiece: return new SelectOneMarkerPiece(filter);
    case fSelectObjectWithoutGroup: return new SelectObjectWithoutGroup(filter);
    default: return nullptr;
  }
}

void LinkTools(SelectType* one, SelectType* two, SelectType* three) {
  // A missing tool ends the chain.
  if (!one) two = nullptr;
  if (!two) three = nullptr;
  SelectType::LinkTools(one, two, three);
}

bool HasSelection(SelectType* tool) { return tool && tool->HasSelection(); }
int InputState(SelectType* tool) { return tool ? tool->InputState : 0; }
void SetInputState(SelectType* tool, int state) {
  if (tool) tool->InputState = state;
}
void OnInput(SelectType* tool, double x, double y, char key) {
  if (tool) tool->OnInput(x, y, key);
}
AnsiString LongPrompt(SelectType* tool) { return tool ? tool->LongPrompt() : AnsiString(); }
void ActivatePicking(SelectType* tool) {
  if (tool) tool->ActivatePicking();
}
void Preselect(SelectType* tool, SelectType* from) {
  if (tool && from) tool->Preselect(from->Items);
}
void MarkSelectedObjects(SelectType* tool, bool clear) {
  if (tool) tool->MarkSelectedObjects(clear);
}
void Destroy(SelectType* tool) {
  if (tool) tool->UnselectAll(false, true);
}
void OnRightButton(SelectType* tool, bool quickMenu) {
  if (tool) tool->OnRightButton(quickMenu);
}
void Finish(SelectType* tool) {
  if (tool) tool->Finish();
}
void SetNoConfirm(SelectType* tool) {
  if (tool) tool->NoConfirm = true;
}
void DeleteSnapshot(BackupType* snapshot) { delete snapshot; }

void AddHeldObjects(const SelectType* tool, std::vector<const ObjectClass*>& objects) {
  if (tool) tool->AddHeldObjects(objects);
}

void AddSnapshotObjects(const BackupType* snapshot, std::vector<const ObjectClass*>& objects) {
  if (!snapshot) return;
  for (const TwoObjectPointers& pair : snapshot->Pairs()) {
    if (pair.Object) objects.push_back(pair.Object);
    if (pair.ObjectCopy && snapshot->CopiesAdded()) objects.push_back(pair.ObjectCopy);
  }
}

void Withhold(SelectType* tool, std::shared_ptr<const std::vector<const ObjectClass*>> objects) {
  if (tool) tool->Withheld = std::move(objects);
}


SnapType* ObjectInfoSnap() {
  // Never deleted: a snap mode erases the snap marker when it goes, and the screen
  // renderer may be gone by the end of the program.
  static SnapTypeEnd* const snap = new SnapTypeEnd;
  return snap;
}

}  // namespace step_selection
