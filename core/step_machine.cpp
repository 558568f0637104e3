// The command step machine of the system object: the command stack, HandleInput
// driving the current command through its step list, the selection tools a
// command's selection steps use, the clean-ups after Done and Cancel, and the
// queue through which a running macro feeds its command.
//
// A command's undo copy is opened at Start and committed at Done or put back at
// Cancel. A command started by a macro, or by the user while another command runs
// (a nested command), opens none of its own: its work belongs to the step of the
// command around it, so Esc on that command puts back everything and Undo and Redo
// move between whole commands. Likewise the log holds the outer command's entry
// alone; a nested command of the user's is recorded in it, its start, inputs and
// selections where they came, so that a replay starts it at the same place and
// reaches the same end. A macro's commands are not recorded: the macro's entry
// replays them. Since the outer step stays open when a nested command is
// cancelled, that cancel takes away the objects the nested command added itself
// (its preview shapes among them), live and in a replay alike.
//
// A command waiting under a nested one keeps pointers into the drawing: its
// working objects, its selections and snapshots, helpers in state of its own. A
// nested command therefore never picks those (see OuterWorkOf), so that nothing
// is changed or freed under the command it was started in. A macro run inside a
// waiting command (a file merged while POLY waits for its next point) keeps to
// the same rule: a command it runs and that is cancelled takes away only what it
// added, the commands that replace the drawing or move through the history are
// refused to it, and its own selections and deletions leave alone what
// WorkUnderMacro lists.
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/macro_input.h"
#include "core/mouse_guard.h"
#include "core/recovery_copy.h"
#include "core/step_selection.h"
#include "core/system_abstract.h"
#include "model/drawing.h"
#include "model/object.h"
#include "model/undo_store.h"

namespace {

bool IsMovingState(int state) {
  return state == csMovingOne || state == csMovingTwo || state == csMovingThree ||
         state == csMovingFour;
}

bool IsPointState(int state) { return state >= csMovingOne && state <= csInputFour; }

// Whether the command has an undo step and a log entry of its own.
bool OwnsStep(const TFunction* command) { return !command->FromMacro && !command->Nested; }

// Whether the open undo step is that of a command waiting below, whose work is in
// the drawing: a nested command of the user's, or one a macro runs while a command
// waits under it. Such a command's cancel takes away only what it added itself.
bool KeepsOuterStep(const TFunction* command) {
  return command->Nested && (!command->FromMacro || command->OverWaitingCommand);
}

// Whether the recorder hears of the command's start, inputs, selections and end.
bool Recorded(const TFunction* command) { return !command->FromMacro; }

// The drawing's objects in address order, so that a later look-up is quick.
std::vector<const ObjectClass*> SortedObjects(const DrawingData* drawing) {
  std::vector<const ObjectClass*> objects;
  if (!drawing) return objects;
  objects.reserve(static_cast<std::size_t>(drawing->ObjectCount()));
  for (const ObjectClass* object : drawing->Objects()) objects.push_back(object);
  std::sort(objects.begin(), objects.end(), std::less<>());
  return objects;
}

// What the first `count` commands of the stack hold of the drawing while they
// wait: their working objects, what their selections picked and their snapshots
// hold, and every construction object, the mark that commands put on the objects
// they build or move (helpers kept in a command's own state among them). Sorted,
// for a quick look-up.
std::shared_ptr<const std::vector<const ObjectClass*>> WorkOf(
    const std::vector<TFunction*>& stack, std::size_t count, const DrawingData* drawing) {
  auto objects = std::make_shared<std::vector<const ObjectClass*>>();
  // A command that stands alone (a macro's run) holds nothing of the drawing.
  bool helpers = false;
  for (std::size_t i = 0; i < count && i < stack.size(); ++i) {
    const TFunction* outer = stack[i];
    helpers = helpers || !outer->StandsAlone;
    for (const ObjectClass* object : outer->Obj)
      if (object) objects->push_back(object);
    for (const SelBackup* selection :
         {&outer->SelectionOne, &outer->SelectionTwo, &outer->SelectionThree}) {
      step_selection::AddHeldObjects(selection->Tool, *objects);
      step_selection::AddSnapshotObjects(selection->Backup, *objects);
    }
  }
  if (drawing && helpers)
    for (const ObjectClass* object : drawing->Objects())
      if (object->flags & ObjectClass::kConstructionFlag) objects->push_back(object);
  std::sort(objects->begin(), objects->end(), std::less<>());
  objects->erase(std::unique(objects->begin(), objects->end()), objects->end());
  return objects;
}

// What the commands below the current one hold; null when none waits below.
std::shared_ptr<const std::vector<const ObjectClass*>> OuterWorkOf(
    const std::vector<TFunction*>& stack, const DrawingData* drawing) {
  if (stack.size() < 2) return nullptr;
  return WorkOf(stack, stack.size() - 1, drawing);
}

bool IsOuterWork(const TFunction* command, const ObjectClass* object) {
  return command->OuterWork && std::binary_search(command->OuterWork->begin(),
                                                  command->OuterWork->end(), object,
                                                  std::less<>());
}

// Point step 1-4 of a moving or input state.
int PointStep(int state) { return (state - 2) / 2; }

// Selection step 1-3 of a selection state, 0 for any other state.
int SelectionStep(int state) {
  switch (state) {
    case csSelectionOne: return 1;
    case csSelectionTwo: return 2;
    case csSelectionThree: return 3;
    default: return 0;
  }
}

SelBackup& Selection(TFunction* command, int n) {
  return n == 1 ? command->SelectionOne
                : (n == 2 ? command->SelectionTwo : command->SelectionThree);
}

FuncSelEnum SelectionKind(TFunction* command, int n) {
  return n == 1 ? command->SelOneType : (n == 2 ? command->SelTwoType : command->SelThreeType);
}

const AnsiString& SelectionPrompt(TFunction* command, int n) {
  return n == 1 ? command->SelOnePrompt
                : (n == 2 ? command->SelTwoPrompt : command->SelThreePrompt);
}

const char* MovingBuiltInPrompt(int n) {
  switch (n) {
    case 1: return "Enter a point, <ESC> to cancel :";
    case 2: return "Second point, <ESC> to cancel :";
    case 3: return "Third point, <ESC> to cancel :";
    default: return "Fourth point, <ESC> to cancel :";
  }
}

const AnsiString& MovingPrompt(TFunction* command, int n) {
  switch (n) {
    case 1: return command->MovingOnePrompt;
    case 2: return command->MovingTwoPrompt;
    case 3: return command->MovingThreePrompt;
    default: return command->MovingFourPrompt;
  }
}

}  // namespace

void SystemAbstract::PushCommand(TFunction* command) { CommandStack.push_back(command); }

void SystemAbstract::PopCommand() {
  TFunction* command = CurrentCommand();
  if (!command) return;
  if (command->RefreshWhenDone) InvalidateDrawing();
  CommandStack.pop_back();
  if (!CommandStack.empty()) return;
  if (CommandLineRunGoes) CommandLineRunEnded();
  if (readGoes_) {
    readGoes_ = false;
    readAsked_ = false;
    if (std::exchange(readCutShort_, false)) NoteDrawingAsRead();
  }
  if (DrawingData* drawing = CurrentDrawing()) drawing->RemoveEmptyGroups();
  UpdateCommandControls();
  SetIconPage(7);
  if (Snap) Snap->Reset();
  RefreshCursor();
}

void SystemAbstract::MarkDrawingChanged() {
  if (DrawingData* drawing = CurrentDrawing()) drawing->Modified = true;
  ++drawingChanges_;
}

void SystemAbstract::CommandLineRunEnded() {
  CommandLineRunGoes = false;
  // A run stopped part-way (by an error, the user or the close) left the work done
  // so far, which its file does not make again; nor does it make the user's answers
  // to a run that asked.
  if (MacroRunFailed || readAsked_) return;
  NoteDrawingAsRead();
}

void SystemAbstract::NoteDrawingAsRead() {
  readLeft_ = true;
  changesAtRead_ = drawingChanges_;
}

void SystemAbstract::BeginRead() {
  readGoes_ = true;
  readCutShort_ = false;
  readAsked_ = false;
  workUnderRead_ = HasUnsavedDrawing(*this);
}

void SystemAbstract::ReadAskedUser() {
  if (readGoes_) readAsked_ = true;
}

bool SystemAbstract::CutReadShort() {
  // What a run drew after the user answered it is kept, as when the signal comes
  // while it waits for the answer.
  if (!readGoes_ || readAsked_) return false;
  if (workUnderRead_)
    UndoStore.CancelUndoStep();
  else
    readCutShort_ = true;
  return true;
}

void SystemAbstract::SwitchToInput() {
  if (ActiveSelectionTool && step_selection::InputState(ActiveSelectionTool) == 2) {
    step_selection::SetInputState(ActiveSelectionTool, 1);
    return;
  }
  TFunction* command = CurrentCommand();
  if (command && IsMovingState(command->State))
    command->State = static_cast<CommandState>(command->State + 1);
}

SelectType* SystemAbstract::CreateSelectionTool(FuncSelEnum kind, FuncOptions filter) {
  SelectType* tool = step_selection::CreateTool(kind, filter);
  if (const TFunction* command = CurrentCommand())
    step_selection::Withhold(tool, command->OuterWork);
  return tool;
}

void SystemAbstract::CreateSelectionTools(TFunction* command) {
  SelBackup* selections[3] = {&command->SelectionOne, &command->SelectionTwo,
                              &command->SelectionThree};
  for (SelBackup* selection : selections) *selection = SelBackup{};
  command->SelectionOne.Tool = CreateSelectionTool(command->SelOneType, command->Option);
  command->SelectionTwo.Tool = CreateSelectionTool(command->SelTwoType, command->Option);
  command->SelectionThree.Tool = CreateSelectionTool(command->SelThreeType, command->Option);
  // Each tool knows the tools before it, so that an item belongs to one tool of the
  // command at a time.
  step_selection::LinkTools(command->SelectionOne.Tool, command->SelectionTwo.Tool,
                            command->SelectionThree.Tool);
}

// Destroys a tool the step machine made; the system forgets it first when it was
// still picking, so that no input reaches a deleted tool.
static void DestroyTool(SystemAbstract& system, SelectType* tool) {
  if (system.ActiveSelectionTool == tool) system.ActiveSelectionTool = nullptr;
  step_selection::Destroy(tool);
}

void SystemAbstract::DropSelection(int n) {
  TFunction* command = CurrentCommand();
  if (!command || n < 0 || n > 2) return;
  SelBackup& selection = Selection(command, n + 1);
  if (selection.Freed) return;
  step_selection::DeleteSnapshot(selection.Backup);
  selection.Backup = nullptr;
  if (selection.Tool) {
    DestroyTool(*this, selection.Tool);
    selection.Tool = nullptr;
  }
}

void SystemAbstract::CleanUpDone() {
  TFunction* command = CurrentCommand();
  if (!command) return;
  command->ObjectsAtStart = {};
  if (OwnsStep(command)) UndoStore.CommitUndoStep();
  if (command->ErrorAction == eaEnd) return;
  step_selection::DeleteSnapshot(command->SelectionOne.Backup);
  command->SelectionOne.Backup = nullptr;
  SetBusyCursor();
  DrawingData* drawing = CurrentDrawing();
  if (ObjectClass* temporary = command->Obj[1]) {
    if (drawing) drawing->UnlinkObject(temporary);
    delete temporary;
    command->Obj[1] = nullptr;
  }
  if (ObjectClass* construction = command->Obj[0]) {
    construction->flags &= ~ObjectClass::kConstructionFlag;
    command->Obj[0] = nullptr;
  }
  for (int n = 1; n <= 3; ++n) {
    SelBackup& selection = Selection(command, n);
    if (!selection.Tool || selection.Freed) continue;
    step_selection::MarkSelectedObjects(selection.Tool, true);
    DestroyTool(*this, selection.Tool);
    selection.Tool = nullptr;
    selection.Freed = true;
  }
  if (drawing) {
    // Objects whose points a command took away are dropped; those of the commands
    // around a nested one are theirs to keep.
    for (;;) {
      ObjectClass* empty = nullptr;
      for (ObjectClass* object = drawing->FirstObject(); object; object = object->Next())
        if (object->PointCount() == 0 && !IsOuterWork(command, object)) {
          empty = object;
          break;
        }
      if (!empty) break;
      drawing->DeleteObject(empty);
    }
    drawing->RecomputeExtents();
  }
  SetNormalCursor();
}

void SystemAbstract::CleanUpCancel() {
  TFunction* command = CurrentCommand();
  if (!command) return;
  if (command->ErrorAction == eaEnd) return;
  DropSelection(0);
  DropSelection(1);
  DropSelection(2);
  if (ObjectClass* temporary = command->Obj[1]) {
    if (DrawingData* drawing = CurrentDrawing()) drawing->UnlinkObject(temporary);
    delete temporary;
    command->Obj[1] = nullptr;
  }
  command->Obj[0] = nullptr;
  const bool keepsStep = KeepsOuterStep(command);
  if (keepsStep) DropObjectsAddedBy(command);
  SetNormalCursor();
  // Also for a command run by a macro: the pending copy is then the one of the
  // command that started the macro, so the drawing returns to before the macro.
  if (!keepsStep) UndoStore.CancelUndoStep();
}

bool SystemAbstract::CancelCurrentCommand() {
  TFunction* command = CurrentCommand();
  if (!command) return false;
  // Input is held as for the user's own Esc: nothing is pulled from under a handler
  // that waits in a dialog, or from under a macro's worker.
  if (MouseEventsStopped || MacroRunning) return false;
  const std::size_t depth = CommandStack.size();
  // The first Esc would end a selection in progress as Done Selecting does, which
  // applies the command to what was picked; the menus' Cancel Command does not.
  const bool quickMenu = std::exchange(QuickMenu, false);
  if (ActiveSelectionTool) {
    CancelSelecting();
  } else {
    command->State = csError;
    FeedInput(0);
  }
  QuickMenu = quickMenu;
  if (CommandStack.size() < depth) return true;
  if (CurrentCommand() != command) return false;
  // Its error handler went on (a next entry, a step again): it ends as a cancel ends
  // it, its work put back.
  ActiveSelectionTool = nullptr;
  PutBackCancelled(command);
  PopCommand();
  return true;
}

void SystemAbstract::PutBackCancelled(TFunction* command) {
  command->CleanUp();
  CleanUpCancel();
  if (Recorded(command)) Recorder->AbortCommand(command->CapName());
}

std::shared_ptr<const std::vector<const ObjectClass*>> SystemAbstract::WorkUnderMacro() const {
  if (!CommandWaitsUnderMacro()) return nullptr;
  return WorkOf(CommandStack, CommandStack.size(), CurrentDrawing());
}

void SystemAbstract::DropObjectsAddedBy(TFunction* command) {
  const std::vector<const ObjectClass*> before = std::move(command->ObjectsAtStart);
  command->ObjectsAtStart.clear();
  DrawingData* drawing = CurrentDrawing();
  if (!drawing) return;
  std::vector<ObjectClass*> added;
  for (ObjectClass* object : drawing->Objects())
    if (!std::binary_search(before.begin(), before.end(), object, std::less<>()))
      added.push_back(object);
  if (added.empty()) return;
  for (ObjectClass* object : added) drawing->DeleteObject(object);
  drawing->RecomputeExtents();
  // Its XOR previews went with the objects: the screen is drawn afresh.
  InvalidateDrawing();
}

bool SystemAbstract::TakeQueuedInput(int& kind, double& x, double& y, int state) {
  // What a macro queued is for the commands it runs. The command that runs the
  // macro, one waiting under it and one the user starts inside the macro's command
  // take the user's input, as with an empty queue.
  const TFunction* command = CurrentCommand();
  const bool fromMacro = command && command->FromMacro;
  std::optional<PassToFuncType> record;
  if (fromMacro) record = MacroInputQueue.TakeFront();
  if (!record) {
    if (IsMovingState(state)) return false;
    // The user's click or typed input, in a step the macro left to the user.
    if (fromMacro) ReadAskedUser();
    return true;
  }
  switch (record->Kind) {
    case PassValue:
      kind = ikSingleValue;
      x = record->X;
      return true;
    case PassPoint:
      kind = ikPointer;
      x = record->X;
      y = record->Y;
      return true;
    case PassUserInput:
      // In a moving step the user's own click is awaited; the record stays first.
      if (IsMovingState(state)) {
        MacroInputQueue.PushFront(std::move(*record));
        return false;
      }
      ReadAskedUser();
      return true;
    default:
      // A selection is for a selection step; it waits at the end of the queue.
      MacroInputQueue.PushBack(std::move(*record));
      return false;
  }
}

void SystemAbstract::FinishMacroRun(bool failed) {
  // What the run queued and none of its commands took was meant for no other.
  MacroInputQueue.Clear();
  MacroRunFailed = failed;
  // The user may have cancelled the command while the macro computed.
  if (TFunction* command = CurrentCommand()) {
    command->State = csDone;
    MacroRunning = false;
    SwitchToInput();
    FeedInput(0);
  }
  MacroRunning = false;
  RefreshToolbar(true);
}

bool SystemAbstract::TakeQueuedSelection(SelectType*& selection) {
  TFunction* command = CurrentCommand();
  if (!command || !command->FromMacro) return false;
  std::optional<PassToFuncType> record = MacroInputQueue.TakeFront();
  if (!record || record->Kind == PassUserInput) return false;
  selection = record->Selection;
  return true;
}

bool SystemAbstract::HandleInput(int kind, double x, double y) {
  TFunction* c = CurrentCommand();
  if (!c) return false;

  // The endings of a command. Each pops it; the command below (if any) is current
  // again afterwards.
  auto end = [&](bool result) {
    const bool nested = c->Nested;
    PopCommand();
    if (!nested) PrintLine("Command :");
    return result;
  };
  auto cancel = [&]() {
    Beep();
    if (!c->Nested) PrintPrompt("*Cancel*", c->ErrorPrompt);
    PutBackCancelled(c);
    return end(false);
  };

  for (;;) {
    bool error = false;
    const int state = c->State;
    const int selectionStep = SelectionStep(state);

    if (state == csStart) {
      if (Recorded(c)) {
        // Numbered again for a nested command, so that its selections name what
        // the drawing holds now.
        Recorder->NumberStartPositions();
        Recorder->BeginCommand(c);
      }
      if (OwnsStep(c)) {
        UndoStore.BeginUndoStep(c->CapName());
        Recorder->BeginDrawing(CurrentDrawing());
      } else if (KeepsOuterStep(c)) {
        c->ObjectsAtStart = SortedObjects(CurrentDrawing());
      }
      c->OuterWork = c->Nested ? OuterWorkOf(CommandStack, CurrentDrawing()) : nullptr;
      CreateSelectionTools(c);
      if (!c->Nested) PrintIfNotEmpty(c->StartPrompt);
      c->Start();
      error = c->ErrorFlag;
    } else if (selectionStep != 0) {
      SelectType* tool = Selection(c, selectionStep).Tool;
      if (step_selection::HasSelection(tool)) {
        SetBusyCursor();
        if (Recorded(c))
          Recorder->AddSelection(selectionStep, tool, SelectionKind(c, selectionStep));
        if (selectionStep == 1)
          c->SelOne();
        else if (selectionStep == 2)
          c->SelTwo();
        else
          c->SelThree();
        SetNormalCursor();
        error = c->ErrorFlag;
      } else {
        // Ended with nothing picked, or cancelled.
        error = true;
      }
    } else if (IsPointState(state)) {
      const int n = PointStep(state);
      bool goOn = true;
      if (IsMovingState(state)) {
        c->Moving(n, x, y);
        if (c->ErrorFlag) {
          error = true;
          goOn = false;
        }
      }
      if (goOn) {
        if (!TakeQueuedInput(kind, x, y, state)) return false;
        const char key = TypedText.empty() ? '\0' : TypedText[0];
        bool processed = false;
        c->Accel(n, key, processed);
        if (processed) {
          if (Recorded(c)) Recorder->AddAccelerator(n, AnsiString(1, key));
        } else if (kind == ikPointer ||
                   ((kind == ikTypedPoint || kind == ikTypedRelative) && !c->HasTypedInput(n))) {
          if (Recorded(c)) Recorder->AddMouse(n, Snap.get(), x, y, kind == ikTypedRelative);
          c->Input(n, x, y);
        } else if (kind == ikTypedPoint || kind == ikTypedRelative) {
          if (Recorded(c)) Recorder->AddTyped(n, x, y);
          c->TypedInput(n, x, y);
        } else if (kind == ikSingleValue) {
          if (!c->SingleInput(n, x)) {
            if (!c->Nested) PrintLine("Sorry, didn't understand that.");
            // The same point step again, with its prompt.
            --c->FlowIndex;
          } else if (Recorded(c)) {
            Recorder->AddSingle(n, x);
          }
        }
        error = c->ErrorFlag;
      }
    } else if (state == csDone) {
      // The drawing is marked before the Done event, which may look at the mark (or
      // take it back); the change is counted once the command keeps its work, not
      // when it is cancelled here and its undo copy puts the drawing back.
      if (DrawingData* drawing = CurrentDrawing(); drawing && c->ChangedWhenDone) drawing->Modified = true;
      c->Done();
      if (c->ErrorFlag) return cancel();
      if (c->ChangedWhenDone) ++drawingChanges_;
      if (!c->Nested) PrintPrompt("Done", c->DonePrompt);
      CleanUpDone();
      c->CleanUp();
      Recorder->NumberEndPositions();
      // A nested command's end leaves the entry's drawings and lists to the
      // command that owns the entry.
      if (OwnsStep(c)) Recorder->EndCommand(CurrentDrawing());
      if (Recorded(c)) Recorder->CommitCommand(c->CapName());
      if (!c->Nested) PrintLine("Command :");
      ShowYardage();
      PopCommand();
      return true;
    } else {
      // 0, 1 (Error) and anything outside the states.
      error = true;
    }

    if (error) {
      c->Error();
      switch (c->ErrorAction) {
        case eaCancel:
          return cancel();
        case eaFinishDone:
          // The handler chose to keep the work: it counts as a change like a normal
          // Done does.
          Recorder->NumberEndPositions();
          if (c->ChangedWhenDone) MarkDrawingChanged();
          if (!c->Nested) PrintPrompt("Done", c->DonePrompt);
          c->Done();
          CleanUpDone();
          c->CleanUp();
          if (OwnsStep(c)) Recorder->AddDrawing(CurrentDrawing());
          if (Recorded(c)) Recorder->CommitCommand(c->CapName());
          return end(true);
        case eaGoOn:
          // The handler chose to go on: the error is dealt with, and the next step
          // must not take it for an error of its own.
          c->ErrorFlag = false;
          break;
        default:
          // Ends without clean-up and without records.
          return end(false);
      }
    }

    // Advance to the step at FlowIndex. A handler may have moved the index; one
    // outside the step list is a fault of the command, which is then cancelled
    // rather than reading past the list.
    if (c->FlowIndex < 0 || c->FlowIndex >= kFlowStepCount) {
      c->State = csError;
      return cancel();
    }
    const int next = c->FlowSteps[static_cast<std::size_t>(c->FlowIndex)];
    c->State = static_cast<CommandState>(next);
    ++c->FlowIndex;
    if (IsMovingState(next) && !c->Nested)
      PrintPrompt(MovingBuiltInPrompt(PointStep(next)), MovingPrompt(c, PointStep(next)));
    if (const int n = SelectionStep(next); n != 0) {
      SelectType* tool = Selection(c, n).Tool;
      SelectType* queued = nullptr;
      if (TakeQueuedSelection(queued)) {
        step_selection::Preselect(tool, queued);
        continue;
      }
      if (tool) {
        // A macro's command with no selection queued waits for the user's.
        if (c->FromMacro) ReadAskedUser();
        if (!c->Nested) PrintPrompt(step_selection::LongPrompt(tool), SelectionPrompt(c, n));
        step_selection::ActivatePicking(tool);
        step_selection::OnInput(tool, x, y, 0);
        return true;
      }
      // A selection step without a tool is a fault of the palette: the step then
      // finds no selection and takes the error path.
      continue;
    }
    if (kind == ikSingleValue && IsMovingState(next)) return true;
  }
}
