#include "model/memory_give_back.h"

#include <atomic>  // before the test below: it brings in the C library's features

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "model/point.h"

namespace {

std::atomic<bool> enabled{true};
std::atomic<bool> idleWorkDue{false};
// What the undo store told when drawings last went.
std::atomic<std::size_t> copiesToCome{0};
std::atomic<std::size_t> pointsPerCopy{0};

}  // namespace

void MemoryGiveBack::AfterDrawingsWent(std::size_t copies, std::size_t points) {
  copiesToCome.store(copies, std::memory_order_relaxed);
  pointsPerCopy.store(points, std::memory_order_relaxed);
  idleWorkDue.store(true, std::memory_order_release);
}

void MemoryGiveBack::WhileIdle() {
  if (!idleWorkDue.exchange(false, std::memory_order_acquire)) return;
  if (!enabled.load(std::memory_order_relaxed)) return;
  const std::size_t given = PointClass::GiveFreedMemoryBack(copiesToCome.load(std::memory_order_relaxed),
                                                            pointsPerCopy.load(std::memory_order_relaxed));
#if defined(__GLIBC__)
  if (given > 0) malloc_trim(0);
#else
  static_cast<void>(given);
#endif
}

bool MemoryGiveBack::IdleWorkDue() { return idleWorkDue.load(std::memory_order_relaxed); }

void MemoryGiveBack::SetEnabled(bool on) { enabled.store(on, std::memory_order_relaxed); }

bool MemoryGiveBack::Enabled() { return enabled.load(std::memory_order_relaxed); }
