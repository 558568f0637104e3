// The drawing that the pattern-file and memory benches measure (pieces of 100
// points with curves, notches and grading arrows of two break points, the shape
// of a graded pattern), their clocks, and the idle ticks after a command.
#pragma once

#include <sys/resource.h>

#include <chrono>
#include <string>
#include <thread>

#include "model/drawing.h"
#include "model/object.h"
#include "model/arrow_point.h"
#include "model/draw_color.h"
#include "model/memory_give_back.h"

inline constexpr int kPointsPerPiece = 100;

// Adds `pieces` pieces to `drawing`.
inline void BuildBenchDrawing(DrawingData& drawing, int pieces) {
  for (int piece = 0; piece < pieces; ++piece) {
    ObjectClass* object = drawing.AddObject('P');
    object->layer = 1;
    object->color = ColorFromName("BLUE");
    if (piece % 10 == 0) object->SetName("Piece " + std::to_string(piece));
    for (int n = 0; n < kPointsPerPiece; ++n) {
      const int type = n % 4 == 1 ? 'X' : n % 4 == 2 ? 'C' : 'L';
      PointClass* point = object->AddPoint(piece * 3.25 + n * 0.125, n * -1.0625 + 0.1, type);
      if (n % 4 == 0) point->SetNotch(1 + n % 5);
      if (n % 2 == 0) {
        point->NewArrow(0.25, -0.125, n % 8 == 0 ? "A" + std::to_string(n) : "");
        point->Arrow()->SetBreakPoint(4, 0.5, -0.25);
      }
    }
  }
}

inline double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The page faults of this process so far, which is what fresh memory costs.
inline double PageFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_minflt + usage.ru_majflt);
}

// The idle ticks after a command, as the main window gives them while nothing
// else runs, until the memory that the command let go is back: the give-back's
// slices one after the other, then the wait for its walk of the heap.
inline void IdleUntilGivenBack() {
  MemoryGiveBack::WhileIdle();
  while (MemoryGiveBack::IdleWorkDue()) {
    std::this_thread::yield();
    MemoryGiveBack::WhileIdle();
  }
}
