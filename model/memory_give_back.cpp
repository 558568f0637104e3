#include "model/memory_give_back.h"

#include <atomic>  // before the test below: it brings in the C library's features
#include <system_error>
#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "model/point.h"
#include "model/point_pool.h"

namespace {

std::atomic<bool> enabled{true};
// Set by AfterDrawingsWent, taken by the next WhileIdle.
std::atomic<bool> drawingsWent{false};
// Slabs or the heap's walk still to go.
std::atomic<bool> givingBack{false};
// What the undo store told when drawings last went.
std::atomic<std::size_t> copiesToCome{0};
std::atomic<std::size_t> pointsPerCopy{0};
std::atomic<MemoryGiveBack::WakeUp> wakeUp{nullptr};

// The give-back under way, touched only by the thread that calls WhileIdle.
struct Work {
  PointClass::SparesKept kept;  // the spare slabs that stay
  bool slabsDue = false;  // spare slabs beyond those go back, a slice a tick
  bool heapDue = false;  // the heap is to be walked once the slabs are gone
  std::thread heapWalk;  // the walk, while it runs and until it is joined
  std::atomic<bool> heapWalked{false};
};

// Made on first use and never destroyed: a walk may still run at exit.
Work& Pending() {
  static Work* const work = new Work;
  return *work;
}

// Asks the C library for the free memory inside its heap, on a thread of its own.
void WalkTheHeap(Work& work) {
#if defined(__GLIBC__)
  work.heapWalked.store(false, std::memory_order_relaxed);
  try {
    work.heapWalk = std::thread([&work] {
      malloc_trim(0);
      work.heapWalked.store(true, std::memory_order_release);
    });
  } catch (const std::system_error&) {
    malloc_trim(0);  // no thread to be had: here, at once
  }
#else
  static_cast<void>(work);
#endif
}

}  // namespace

void MemoryGiveBack::AfterDrawingsWent(std::size_t copies, std::size_t points) {
  copiesToCome.store(copies, std::memory_order_relaxed);
  pointsPerCopy.store(points, std::memory_order_relaxed);
  drawingsWent.store(true, std::memory_order_release);
  if (const WakeUp wake = wakeUp.load(std::memory_order_acquire)) wake();
}

void MemoryGiveBack::WhileIdle() {
  Work& work = Pending();
  if (work.heapWalk.joinable()) {
    // One thing at a time: slabs unmapped beside the walk would wait for it.
    if (!work.heapWalked.load(std::memory_order_acquire)) return;
    work.heapWalk.join();
  }
  if (drawingsWent.exchange(false, std::memory_order_acquire) && enabled.load(std::memory_order_relaxed)) {
    // What stays is settled anew each time drawings go: reading the pools'
    // counts is all this takes.
    work.slabsDue = PointClass::SparesToKeep(copiesToCome.load(std::memory_order_relaxed),
                                             pointsPerCopy.load(std::memory_order_relaxed), work.kept);
    // Points go back: a large drawing went for good, and the heap holds the rest of it.
    if (work.slabsDue) work.heapDue = true;
  }
  if (work.slabsDue) {
    constexpr std::size_t kSlice = kSliceBytes / PointPool::kSlabBytes;
    if (PointClass::GiveBackSpares(work.kept, kSlice) < kSlice) work.slabsDue = false;
  }
  if (!work.slabsDue && work.heapDue) {
    work.heapDue = false;
    WalkTheHeap(work);
  }
  givingBack.store(work.slabsDue || work.heapWalk.joinable(), std::memory_order_release);
}

bool MemoryGiveBack::IdleWorkDue() {
  return drawingsWent.load(std::memory_order_relaxed) || givingBack.load(std::memory_order_relaxed);
}

void MemoryGiveBack::SetEnabled(bool on) { enabled.store(on, std::memory_order_relaxed); }

bool MemoryGiveBack::Enabled() { return enabled.load(std::memory_order_relaxed); }

void MemoryGiveBack::SetWakeUp(WakeUp wake) { wakeUp.store(wake, std::memory_order_release); }
