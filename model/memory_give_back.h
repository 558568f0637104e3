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
// Giving back takes time that grows with the memory given back (a 10^6-point
// drawing's takes 80-130 ms), so it is done when the program is idle or a dialog
// holds everything else (the main window's idle tick, whose ticks start as the
// command that let the drawings go ends) and not in that command, and in
// slices, so that a key or click that comes meanwhile waits for one slice and
// not for all of it. First the points' own slabs: the tick after the drawings
// went settles how many spare slabs stay (PointClass::SparesToKeep), and each
// tick gives back kSliceBytes of the others (PointClass::GiveBackSpares), which
// takes them off the pools a few at a time and allocates nothing, while
// IdleWorkDue keeps the timer ticking. The spares not yet given back stay in the
// pools, so that a drawing built meanwhile takes them before any fresh memory.
// The rest of a drawing (its objects, the grading records of its
// arrows, long names) lives in the C library's heap, which hands back by itself
// only the top of its heap; asking it for the rest means a walk over all its
// free memory under its lock. That walk runs only when points went back, which
// tells that a large drawing went for good, after the last slice, and on a
// thread of its own, so that no input waits for it: the user-interface thread's
// small blocks come mostly from its own cache of freed blocks, which takes no
// lock (a walk on that thread kept a key waiting 10-16 ms).
//
// Threads: the undo store and the idle tick call these on the user-interface
// thread; the figures they pass between them are atomic, so any thread may tell
// that drawings went, but WhileIdle keeps to one thread. A slab is taken off its
// pool under the pool's lock before it is unmapped, and the macro thread's
// points never meet it.
#include <cstddef>

class MemoryGiveBack {
 public:
  // The undo store let drawings go; it will take `copies` copies of its current
  // drawing, of `points` points, until its history is full. The memory goes
  // back over the next idle ticks (WhileIdle).
  static void AfterDrawingsWent(std::size_t copies, std::size_t points);
  // The program has nothing else to do, or may do nothing else (a dialog is
  // open): if drawings went since the last call, what they left beyond the
  // store's next copies starts going back; else the next slice of it goes.
  // Touches no drawing and takes a few milliseconds at most; a slice allocates
  // nothing.
  static void WhileIdle();
  // True between AfterDrawingsWent and the end of the give-back it asked for,
  // the heap's walk included: until then the idle tick keeps its busy rate.
  static bool IdleWorkDue();
  // Slab memory unmapped by one WhileIdle at most: about a millisecond's work
  // on a busy machine, so that the memory of a large drawing is back within a
  // few hundred milliseconds of 1 ms ticks.
  static constexpr std::size_t kSliceBytes = std::size_t{4} << 20;

  // Called by AfterDrawingsWent, on the thread that tells, so that the idle
  // ticks may start at once and not at the idle timer's next slow tick (the
  // main window's idle timer: it sleeps half a second while nothing is due).
  // Null, the default, calls nothing.
  using WakeUp = void (*)();
  static void SetWakeUp(WakeUp wake);

  // Giving back is on unless switched off; off, memory stays with the program
  // (benchmarks measure the program both ways).
  static void SetEnabled(bool on);
  static bool Enabled();
};
