#include "model/undo_store.h"

#include <gtest/gtest.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "model/current_drawing.h"
#include "model/drawing.h"
#include "model/point_pool.h"
#include "tests/support/model_builders.h"
#include "tests/support/process_memory.h"

namespace {

// Each state is told apart by its number of objects.
int Objects(DrawingData* drawing) { return drawing ? drawing->ObjectCount() : -1; }

// A user command: open a step, add one object, finish.
void RunCommand(UndoDataClass& store, const char* name = "Poly") {
  store.BeginUndoStep(name);
  testsupport::AddOutline(*store.Current(), "LL");
  store.CommitUndoStep();
}

TEST(UndoStoreTest, CommitKeepsTheEditedDrawingAndRecordsTheCopyBeforeIt) {
  UndoDataClass store;
  store.SetMaximum(9);
  DrawingData* edited = store.Current();
  RunCommand(store, "Poly");
  EXPECT_EQ(store.Current(), edited);  // references to the current drawing stay valid
  EXPECT_EQ(store.StateCount(), 2);
  EXPECT_EQ(store.State(0)->UndoLabel, "Poly");
  EXPECT_EQ(Objects(store.State(0)), 0);
  EXPECT_EQ(Objects(store.Current()), 1);
  EXPECT_FALSE(store.HasPendingCopy());
  EXPECT_TRUE(store.CanUndo());
  EXPECT_FALSE(store.CanRedo());
}

TEST(UndoStoreTest, HistoryKeepsMaximumPlusOneUndoSteps) {
  for (int maximum : {0, 2}) {
    SCOPED_TRACE(maximum);
    UndoDataClass store;
    store.SetMaximum(maximum);
    for (int i = 0; i < 6; ++i) RunCommand(store);
    EXPECT_EQ(store.StateCount(), maximum + 2);
    int undone = 0;
    while (store.CanUndo()) {
      store.BeginUndoStep("Undo");
      store.UndoStep();
      store.CommitUndoStep();  // finds no pending copy
      ++undone;
    }
    EXPECT_EQ(undone, maximum + 1);
    EXPECT_EQ(Objects(store.Current()), 6 - maximum - 1);
  }
}

TEST(UndoStoreTest, AHistoryBelowOneNeverDropsTheCurrentDrawing) {
  UndoDataClass store;
  store.SetMaximum(-1);
  EXPECT_EQ(store.Maximum(), 0);
  DrawingData* edited = store.Current();
  RunCommand(store);
  RunCommand(store);
  EXPECT_EQ(store.Current(), edited);
  EXPECT_EQ(Objects(store.Current()), 2);
  EXPECT_EQ(store.StateCount(), 2);
}

TEST(UndoStoreTest, ANewCommandAfterUndoDropsTheRedoStates) {
  UndoDataClass store;
  RunCommand(store);
  RunCommand(store);
  store.UndoStep();
  EXPECT_TRUE(store.CanRedo());
  RunCommand(store);
  EXPECT_FALSE(store.CanRedo());
  EXPECT_EQ(store.StateCount(), 3);
  EXPECT_EQ(Objects(store.Current()), 2);
}

TEST(UndoStoreTest, ACancelledCommandPutsTheCopyBackAndKeepsRedo) {
  UndoDataClass store;
  RunCommand(store);
  RunCommand(store);
  store.UndoStep();
  store.BeginUndoStep("Move");
  testsupport::AddOutline(*store.Current(), "LL");
  store.CancelUndoStep();
  EXPECT_EQ(Objects(store.Current()), 1);
  EXPECT_EQ(store.Current()->UndoLabel, "Move");
  ASSERT_TRUE(store.CanRedo());
  store.RedoStep();
  EXPECT_EQ(Objects(store.Current()), 2);

  // Without an open step a cancel changes nothing.
  DrawingData* current = store.Current();
  store.CancelUndoStep();
  EXPECT_EQ(store.Current(), current);
  EXPECT_EQ(store.StateCount(), 3);
}

TEST(UndoStoreTest, ACancelledCommandOfAMacroRestoresTheDrawingBeforeTheMacro) {
  UndoDataClass store;
  RunCommand(store);
  store.BeginUndoStep("Macro");  // the macro's commands open no step of their own
  testsupport::AddOutline(*store.Current(), "LL");
  testsupport::AddOutline(*store.Current(), "LL");
  store.CancelUndoStep();        // one of its commands is cancelled
  EXPECT_EQ(Objects(store.Current()), 1);
  testsupport::AddOutline(*store.Current(), "LL");  // later commands of the macro
  const int states = store.StateCount();
  store.CommitUndoStep();        // the Macro command's own Done
  EXPECT_EQ(store.StateCount(), states);
  EXPECT_EQ(Objects(store.Current()), 2);
}

TEST(UndoStoreTest, ViewCommandsAddAStateWithoutVisibleChange) {
  UndoDataClass store;
  RunCommand(store);
  store.BeginUndoStep("Zoom");
  store.CommitUndoStep();
  EXPECT_EQ(store.StateCount(), 3);
  store.UndoStep();
  EXPECT_EQ(Objects(store.Current()), 1);
}

TEST(UndoStoreTest, ClearHistoryKeepsTheDrawingShown) {
  UndoDataClass store;
  RunCommand(store);
  RunCommand(store);
  RunCommand(store);
  store.UndoStep();
  DrawingData* shown = store.Current();
  store.BeginUndoStep("Save");
  store.ClearHistory();
  store.CommitUndoStep();
  EXPECT_EQ(store.StateCount(), 1);
  EXPECT_EQ(store.CurrentIndex(), 0);
  EXPECT_EQ(store.Current(), shown);
  EXPECT_FALSE(store.CanUndo());
  EXPECT_FALSE(store.CanRedo());
}

TEST(UndoStoreTest, TheOverrideIsCurrentWhateverTheIndex) {
  UndoDataClass store;
  RunCommand(store);
  DrawingData library;
  store.SetOverride(&library);
  EXPECT_EQ(store.Current(), &library);
  store.UndoStep();
  EXPECT_EQ(store.Current(), &library);
  store.ClearOverride();
  EXPECT_EQ(Objects(store.Current()), 0);
}

TEST(UndoStoreTest, ANestedStepReplacesTheOpenCopy) {
  UndoDataClass store;
  store.BeginUndoStep("Outer");
  testsupport::AddOutline(*store.Current(), "LL");
  store.BeginUndoStep("Inner");
  store.CommitUndoStep();  // the inner command
  store.CommitUndoStep();  // the outer command: nothing left to commit
  EXPECT_EQ(store.StateCount(), 2);
  EXPECT_EQ(store.State(0)->UndoLabel, "Inner");
}

// A large drawing that goes for good gives its memory back to the system, whether
// New or Open empties it or the history lets its last copy go (as a pattern save
// does): the pools keep their highest empty slab, and below a block still in use
// the C library keeps all that was freed unless asked.
TEST(UndoStoreTest, ALargeDrawingThatGoesGivesItsMemoryBack) {
  if (!kPooledPoints) GTEST_SKIP() << "points use the general allocator under the sanitizer";
#if !defined(__GLIBC__)
  GTEST_SKIP() << "only the GNU C library keeps freed memory below blocks in use";
#else
  for (const bool emptied : {true, false}) {
    SCOPED_TRACE(emptied ? "emptied" : "history let go");
    // What other tests freed goes first, so that the drawing takes fresh pages.
    malloc_trim(0);
    UndoDataClass store;
    DrawingData* drawing = store.Current();
    const double before = testsupport::ResidentBytes();
    for (int piece = 0; piece < 2000; ++piece) {
      ObjectClass* object = drawing->AddObject('P');
      for (int i = 0; i < 150; ++i) object->AddPoint(piece, i, 'L');
    }
    const double grown = testsupport::ResidentBytes() - before;
    ASSERT_GT(grown, 16e6);
    if (emptied) {
      drawing->DeleteAllObjects();
    } else {
      // An erase of every object, its undo copy dropped when the history is let go.
      store.BeginUndoStep("Erase");
      while (ObjectClass* object = drawing->FirstObject()) drawing->DeleteObject(object);
      store.CommitUndoStep();
      EXPECT_GT(testsupport::ResidentBytes() - before, grown / 2);  // the history holds the copy
      store.ClearHistory();
    }
    EXPECT_LT(testsupport::ResidentBytes() - before, grown / 4);
  }
#endif
}

TEST(UndoStoreTest, TheProgramsCurrentDrawingIsTheStoresCurrentState) {
  EXPECT_NE(CurrentDrawing(), nullptr);
  EXPECT_EQ(CurrentDrawing(), UndoStore.Current());
}

}  // namespace
