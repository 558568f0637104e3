// The selection tools, their snapshot and the snap modes are built beside the step
// machine; until their headers are in the tree no tool is ever made, so every call
// below is then a no-op and the commands run without selection steps.
#include "core/step_selection.h"

#if __has_include("core/select_type.h") && __has_include("core/backup_type.h")
#define VESTREL_HAS_SELECTION_TOOLS 1
#include "core/backup_type.h"
#include "core/select_objects.h"
#include "core/select_points.h"
#include "core/select_type.h"
#else
#define VESTREL_HAS_SELECTION_TOOLS 0
#endif

#if __has_include("core/snap_modes.h")
#define VESTREL_HAS_SNAP_MODES 1
#include "core/snap_modes.h"
#else
#define VESTREL_HAS_SNAP_MODES 0
#endif

namespace step_selection {

#if VESTREL_HAS_SELECTION_TOOLS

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
  if (!one) return;
  one->Tools = {one, nullptr, nullptr};
  if (!two) return;
  two->Tools = {one, two, nullptr};
  if (!three) return;
  three->Tools = {one, two, three};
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

#else

SelectType* CreateTool(FuncSelEnum, FuncOptions) { return nullptr; }
void LinkTools(SelectType*, SelectType*, SelectType*) {}
bool HasSelection(SelectType*) { return false; }
int InputState(SelectType*) { return 0; }
void SetInputState(SelectType*, int) {}
void OnInput(SelectType*, double, double, char) {}
AnsiString LongPrompt(SelectType*) { return AnsiString(); }
void ActivatePicking(SelectType*) {}
void Preselect(SelectType*, SelectType*) {}
void MarkSelectedObjects(SelectType*, bool) {}
void Destroy(SelectType*) {}
void OnRightButton(SelectType*, bool) {}
void Finish(SelectType*) {}
void SetNoConfirm(SelectType*) {}
void DeleteSnapshot(BackupType*) {}

#endif

SnapType* ObjectInfoSnap() {
#if VESTREL_HAS_SNAP_MODES
  // Never deleted: a snap mode erases the snap marker when it goes, and the screen
  // renderer may be gone by the end of the program.
  static SnapTypeEnd* const snap = new SnapTypeEnd;
  return snap;
#else
  return nullptr;
#endif
}

}  // namespace step_selection
