#pragma once
// The step machine's and the input handlers' calls into the selection tools, the
// selection snapshot and the end-point snap, gathered in one unit so that the
// machine and the input code need only forward declarations of those classes.
// Every call accepts a null tool (it then does nothing, or answers false / "").
#include <memory>
#include <vector>

#include "core/command_enums.h"
#include "platform/ansi_string.h"

class BackupType;
class ObjectClass;
class SelectType;
class SnapType;

namespace step_selection {

// A new tool of kind 1-11 with the filter; null for any other kind.
SelectType* CreateTool(FuncSelEnum kind, FuncOptions filter);
// The cooperating tools of a command: one lists {one}, two {one, two}, three {one,
// two, three}; a missing tool ends the chain.
void LinkTools(SelectType* one, SelectType* two, SelectType* three);
bool HasSelection(SelectType* tool);
int InputState(SelectType* tool);
void SetInputState(SelectType* tool, int state);
void OnInput(SelectType* tool, double x, double y, char key);
AnsiString LongPrompt(SelectType* tool);
void ActivatePicking(SelectType* tool);
// The tool takes over the items of another tool (a macro's selection).
void Preselect(SelectType* tool, SelectType* from);
void MarkSelectedObjects(SelectType* tool, bool clear);
// Unpicks everything without redrawing and deletes the tool.
void Destroy(SelectType* tool);
void OnRightButton(SelectType* tool, bool quickMenu);
void Finish(SelectType* tool);
void SetNoConfirm(SelectType* tool);
void DeleteSnapshot(BackupType* snapshot);
// Appends the drawing's objects the tool holds on to (SelectType::AddHeldObjects).
void AddHeldObjects(const SelectType* tool, std::vector<const ObjectClass*>& objects);
// Appends the live objects of the snapshot's pairs, and the copies it put into the
// drawing.
void AddSnapshotObjects(const BackupType* snapshot, std::vector<const ObjectClass*>& objects);
// The tool picks none of these objects (SelectType::Withheld).
void Withhold(SelectType* tool, std::shared_ptr<const std::vector<const ObjectClass*>> objects);
// The private end-point snap of the object-information panel, made on first use
// and kept for the program's life.
SnapType* ObjectInfoSnap();

}  // namespace step_selection
