#pragma once
// The undo store: the history of the drawing as whole-drawing copies. Its current
// state is the current drawing of the program.
#include <memory>

#include "model/lists.h"
#include "platform/ansi_string.h"

class DrawingData;

class UndoDataClass {
 public:
  // The states list gets one new empty drawing when it is first used.
  UndoDataClass() = default;
  ~UndoDataClass();
  UndoDataClass(const UndoDataClass&) = delete;
  UndoDataClass& operator=(const UndoDataClass&) = delete;

  // The override when set; else the state at the current index.
  DrawingData* Current();

  // Takes a copy of the current drawing, labelled with the command's name.
  void BeginUndoStep(const AnsiString& name);
  // The copy becomes the state just before the (same) edited drawing; redo states
  // and the oldest states beyond the maximum are dropped.
  void CommitUndoStep();
  // The edited drawing is dropped and the copy put back in its place.
  void CancelUndoStep();
  // Drop any open step and move the current index back / forward (unchecked).
  void UndoStep();
  void RedoStep();
  bool CanUndo() const { return index_ >= 1; }
  bool CanRedo() const { return index_ < static_cast<int>(states_.Count()) - 1; }
  // Keeps only the current state.
  void ClearHistory();
  // Back to the state of a fresh store: no states, no open step, no override, the
  // default maximum. The next use makes one new empty drawing.
  void Reset();

  // While set, this drawing (not owned) is the current drawing.
  void SetOverride(DrawingData* drawing) { override_ = drawing; }
  void ClearOverride() { override_ = nullptr; }
  DrawingData* Override() const { return override_; }

  // How many earlier states may be kept: Undo steps available = maximum + 1.
  // Values below 0 are taken as 0, so the current drawing is never trimmed away.
  int Maximum() const { return maximum_; }
  void SetMaximum(int maximum) { maximum_ = maximum < 0 ? 0 : maximum; }

  bool HasPendingCopy() const { return pending_ != nullptr; }
  int StateCount() { EnsureState(); return static_cast<int>(states_.Count()); }
  int CurrentIndex() const { return index_; }
  // The state at a 0-based index, null outside the list.
  DrawingData* State(int index);

 private:
  void EnsureState();
  // Called where drawings went: tells how many copies of the current drawing
  // the store will take, so that the memory beyond goes back while the program
  // is idle (MemoryGiveBack).
  void TellDrawingsWent();

  std::unique_ptr<DrawingData> pending_;
  TIDoubleListImp<DrawingData> states_{true};
  int index_ = 0;
  DrawingData* override_ = nullptr;
  int maximum_ = 9;
};

// The one undo store of the program.
extern UndoDataClass UndoStore;
