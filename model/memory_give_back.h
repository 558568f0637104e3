#pragma once
// When the memory of drawings that went goes back to the system.
//
// Every command copies the whole drawing for undo, and the history keeps up to a
// full set of such copies, so memory freed by a drawing that went is mostly
// wanted again at once: by the next command's copy, by a drawing being opened,
// by the history filling up again after a save. Memory given back and wanted
// again costs a page fault for every page, which on a large drawing is the
// larger part of a command. So memory goes back only after the undo store let
// drawings go, and only what exceeds the copies it will take soon: a copy of the
// current drawing at each command until its history is full again (after a
// save, the history fills up again with copies of the drawing saved; after New,
// with copies of an empty drawing), and a copy of the other drawings it holds (a
// command after an Undo copies the drawing undone to; New can be undone).
//
// Giving back takes time that grows with the memory given back, so it is done
// when the program is idle (the main window's idle tick), where nobody waits for
// it, and not in the command that let the drawings go. First the points' own
// slabs (PointClass::GiveFreedMemoryBack), which the pools unmap for the cost of
// the unmapping alone. The rest of a drawing (its objects, the grading records
// of its arrows, long names) lives in the C library's heap, which hands back by
// itself only the top of its heap; asking it for the rest means a walk over all
// its free memory. That walk runs only when points went back, which tells that
// a large drawing went for good.
//
// Threads: the undo store and the idle tick call these on the user-interface
// thread; the figures they pass between them are atomic, so any thread may.
#include <cstddef>

class MemoryGiveBack {
 public:
  // The undo store let drawings go; it will take `copies` copies of its current
  // drawing, of `points` points, until its history is full. The memory is given
  // back on the next idle tick (WhileIdle).
  static void AfterDrawingsWent(std::size_t copies, std::size_t points);
  // The program has nothing to do: if drawings went since the last call, what
  // they left beyond the store's next copies goes back now.
  static void WhileIdle();
  // True between AfterDrawingsWent and the next WhileIdle.
  static bool IdleWorkDue();

  // Giving back is on unless switched off; off, memory stays with the program
  // (benchmarks measure the program both ways).
  static void SetEnabled(bool on);
  static bool Enabled();
};
