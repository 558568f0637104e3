#include "model/undo_store.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <sys/mman.h>

#include <chrono>
#include <cstdint>
#include <set>
#include <string>
#include <thread>

#include "model/current_drawing.h"
#include "model/drawing.h"
#include "model/memory_give_back.h"
#include "model/point_pool.h"
#include "tests/model/allocation_count.h"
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

// A drawing of 450,000 points, every tenth named (its name held apart from the
// point), about 35 MB.
void BuildLargeDrawing(DrawingData& drawing) {
  for (int piece = 0; piece < 3000; ++piece) {
    ObjectClass* object = drawing.AddObject('P');
    for (int i = 0; i < 150; ++i) {
      PointClass* point = object->AddPoint(piece, i, 'L');
      if (i % 10 == 0) point->SetName("N" + std::to_string(i));
    }
  }
}

// The page faults of this process so far: each is a page taken fresh from the system.
double PageFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_minflt + usage.ru_majflt);
}

// The idle ticks after a command until the memory it let go is back (the walk
// of the C library's heap runs on a thread of its own, which the ticks wait
// for); how many.
int IdleUntilGivenBack() {
  int ticks = 0;
  while (MemoryGiveBack::IdleWorkDue() && ticks < 100000) {
    MemoryGiveBack::WhileIdle();
    ++ticks;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  return ticks;
}

// The slabs that hold the drawing's points.
std::set<std::uintptr_t> SlabsOf(const DrawingData& drawing) {
  std::set<std::uintptr_t> slabs;
  for (const ObjectClass* object : drawing.Objects())
    for (const PointClass* point = object->FirstPoint(); point != nullptr; point = point->Next())
      slabs.insert(reinterpret_cast<std::uintptr_t>(point) & ~(PointPool::kSlabBytes - 1));
  return slabs;
}

// How many of them are mapped in this process.
std::size_t MappedOnes(const std::set<std::uintptr_t>& slabs) {
  std::size_t mapped = 0;
  unsigned char resident = 0;
  for (const std::uintptr_t slab : slabs)
    if (mincore(reinterpret_cast<void*>(slab), 1, &resident) == 0) ++mapped;
  return mapped;
}

// What earlier tests freed goes back first, so that a drawing takes fresh pages.
void GiveBackWhatOthersFreed() {
  IdleUntilGivenBack();
  MemoryGiveBack::AfterDrawingsWent(0, 0);
  IdleUntilGivenBack();
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

// A large drawing that goes for good gives its memory back to the system, by
// each road that lets it go: New, or an erase of every object, and then a
// pattern save, which lets the history go; or ten commands after New, the last
// of which drops the drawing's copy from the history. Until then the history
// holds the copy, for Undo.
TEST(UndoStoreTest, ALargeDrawingThatGoesForGoodGivesItsMemoryBack) {
  if (!kPooledPoints) GTEST_SKIP() << "points use the general allocator under the sanitizer";
  enum class Road { kNewThenSave, kEraseThenSave, kNewThenTenCommands };
  for (const Road road : {Road::kNewThenSave, Road::kEraseThenSave, Road::kNewThenTenCommands}) {
    SCOPED_TRACE(static_cast<int>(road));
    GiveBackWhatOthersFreed();
    UndoDataClass store;
    DrawingData* drawing = store.Current();
    const double before = testsupport::ResidentBytes();
    BuildLargeDrawing(*drawing);
    const double grown = testsupport::ResidentBytes() - before;
    ASSERT_GT(grown, 16e6);
    store.BeginUndoStep(road == Road::kEraseThenSave ? "Erase" : "New");
    if (road == Road::kEraseThenSave) {
      while (ObjectClass* object = drawing->FirstObject()) drawing->DeleteObject(object);
    } else {
      drawing->DeleteAllObjects();
    }
    store.CommitUndoStep();
    IdleUntilGivenBack();
    // The history holds the copy, and the emptied drawing's memory stays for one
    // copy more: a command after an Undo of New copies the drawing again.
    EXPECT_GT(testsupport::ResidentBytes() - before, grown / 2);
    EXPECT_LT(testsupport::ResidentBytes() - before, grown * 5 / 2);
    if (road == Road::kNewThenTenCommands) {
      for (int command = 0; command < 9; ++command) RunCommand(store);
      IdleUntilGivenBack();
      EXPECT_GT(testsupport::ResidentBytes() - before, grown / 2);
      RunCommand(store);
    } else {
      store.BeginUndoStep("Save");
      store.ClearHistory();
      store.CommitUndoStep();
    }
    IdleUntilGivenBack();  // the idle ticks after the command
    EXPECT_LT(testsupport::ResidentBytes() - before, grown / 4);
    EXPECT_FALSE(MemoryGiveBack::IdleWorkDue());
  }
}

// The memory goes back a slice an idle tick, so that a key or click waits for
// one slice at most: no tick unmaps more than MemoryGiveBack::kSliceBytes of the
// drawing's slabs, and the work stays due until all of it is back.
TEST(UndoStoreTest, ALargeDrawingsMemoryGoesBackASliceAnIdleTick) {
  if (!kPooledPoints) GTEST_SKIP() << "points use the general allocator under the sanitizer";
  GiveBackWhatOthersFreed();
  UndoDataClass store;
  DrawingData* drawing = store.Current();
  const double before = testsupport::ResidentBytes();
  BuildLargeDrawing(*drawing);
  const double grown = testsupport::ResidentBytes() - before;
  const std::set<std::uintptr_t> slabs = SlabsOf(*drawing);
  store.BeginUndoStep("New");
  drawing->DeleteAllObjects();
  store.CommitUndoStep();
  IdleUntilGivenBack();
  store.BeginUndoStep("Save");
  store.ClearHistory();
  store.CommitUndoStep();
  const std::size_t perTick = MemoryGiveBack::kSliceBytes / PointPool::kSlabBytes;
  ASSERT_GT(slabs.size(), 4 * perTick);
  std::size_t mapped = MappedOnes(slabs);
  ASSERT_EQ(mapped, slabs.size());
  std::size_t ticks = 0;
  ASSERT_TRUE(testsupport::AllocationsCounted());
  while (MemoryGiveBack::IdleWorkDue() && ticks < 100000) {
    const std::size_t allocatedBefore = testsupport::BytesAllocatedByThisThread();
    MemoryGiveBack::WhileIdle();
    // Not even the first tick allocates (the heap's walk, once, starts a thread):
    // a large block from the C library, after a drawing freed many small ones,
    // sets off a merge of all of them, even when the tick frees it again.
    EXPECT_LT(testsupport::BytesAllocatedByThisThread() - allocatedBefore, 4096u) << "tick " << ticks;
    ++ticks;
    const std::size_t now = MappedOnes(slabs);
    EXPECT_LE(mapped, now + perTick) << "tick " << ticks;
    mapped = now;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  EXPECT_FALSE(MemoryGiveBack::IdleWorkDue());
  EXPECT_GT(ticks, slabs.size() / perTick);
  EXPECT_LT(testsupport::ResidentBytes() - before, grown / 4);
}

// The memory not yet given back stays with the program: a drawing built while it
// goes back (a file opened right after a save) takes it before any fresh memory.
TEST(UndoStoreTest, ADrawingBuiltWhileMemoryGoesBackTakesWhatIsLeftOfIt) {
  if (!kPooledPoints) GTEST_SKIP() << "points use the general allocator under the sanitizer";
  GiveBackWhatOthersFreed();
  UndoDataClass store;
  DrawingData* drawing = store.Current();
  const double before = testsupport::ResidentBytes();
  BuildLargeDrawing(*drawing);
  const double grown = testsupport::ResidentBytes() - before;
  // New, and a save: the history's copy and the emptied drawing's memory go.
  store.BeginUndoStep("New");
  drawing->DeleteAllObjects();
  store.CommitUndoStep();
  IdleUntilGivenBack();
  store.BeginUndoStep("Save");
  store.ClearHistory();
  store.CommitUndoStep();
  MemoryGiveBack::WhileIdle();  // the first tick after the save
  ASSERT_TRUE(MemoryGiveBack::IdleWorkDue());
  const double held = testsupport::ResidentBytes();
  ASSERT_GT(held - before, grown);
  store.BeginUndoStep("Open");
  BuildLargeDrawing(*drawing);
  store.CommitUndoStep();
  EXPECT_LT(testsupport::ResidentBytes() - held, grown / 4);
  IdleUntilGivenBack();
}

// Memory freed where the next steps fill it again stays with the program, so
// that they take no fresh pages: a save after five commands lets five copies
// go, and the next commands copy the drawing again; Open empties the drawing
// and builds the opened one; once the history is full, each command drops the
// oldest copy and takes a new one.
TEST(UndoStoreTest, MemoryTheNextStepsFillAgainStaysWithTheProgram) {
  if (!kPooledPoints) GTEST_SKIP() << "points use the general allocator under the sanitizer";
  enum class Road { kSaveAfterFiveCommands, kOpenOverTheDrawing, kFullHistory };
  for (const Road road : {Road::kSaveAfterFiveCommands, Road::kOpenOverTheDrawing, Road::kFullHistory}) {
    SCOPED_TRACE(static_cast<int>(road));
    GiveBackWhatOthersFreed();
    UndoDataClass store;
    store.SetMaximum(road == Road::kFullHistory ? 2 : 9);
    DrawingData* drawing = store.Current();
    double faults = PageFaults();
    BuildLargeDrawing(*drawing);
    const double drawingPages = PageFaults() - faults;
    ASSERT_GT(drawingPages, 4000);
    if (road == Road::kSaveAfterFiveCommands) {
      for (int command = 0; command < 5; ++command) RunCommand(store);
      const double held = testsupport::ResidentBytes();
      store.BeginUndoStep("Save");
      store.ClearHistory();
      store.CommitUndoStep();
      IdleUntilGivenBack();
      EXPECT_GT(testsupport::ResidentBytes(), held - drawingPages * 4096 / 4);
      faults = PageFaults();
      for (int command = 0; command < 5; ++command) RunCommand(store);
    } else if (road == Road::kOpenOverTheDrawing) {
      store.BeginUndoStep("Open");
      faults = PageFaults();  // the copy for Undo is taken: the opened drawing is built
      drawing->DeleteAllObjects();
      BuildLargeDrawing(*drawing);
      store.CommitUndoStep();
    } else {
      for (int command = 0; command < 5; ++command) {
        RunCommand(store);
        IdleUntilGivenBack();
      }
      ASSERT_EQ(store.StateCount(), 4);
      faults = PageFaults();
      for (int command = 0; command < 3; ++command) {
        RunCommand(store);
        IdleUntilGivenBack();
      }
    }
    IdleUntilGivenBack();
    EXPECT_LT(PageFaults() - faults, drawingPages / 4);
  }
}

TEST(UndoStoreTest, TheProgramsCurrentDrawingIsTheStoresCurrentState) {
  EXPECT_NE(CurrentDrawing(), nullptr);
  EXPECT_EQ(CurrentDrawing(), UndoStore.Current());
}

}  // namespace
