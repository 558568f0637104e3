/*
 * Keeps one process-wide stop flag and a per-thread count of open ClosingWrite scopes.
 * MayWriteFiles allows a write when the calling thread is inside a scope or no stop is set.
 */
#include "foundation/closing_writes.h"

#include <atomic>

namespace {

std::atomic<bool> stopped{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the stop is set from a signal handler");
// The ClosingWrite scopes open on this thread.
thread_local int closingWrites = 0;

}  // namespace

void StopUserWrites() noexcept { stopped.store(true, std::memory_order_seq_cst); }

bool MayWriteFiles() noexcept { return closingWrites > 0 || !stopped.load(std::memory_order_seq_cst); }

void ResumeUserWrites() noexcept { stopped.store(false, std::memory_order_seq_cst); }

ClosingWrite::ClosingWrite() noexcept { ++closingWrites; }

ClosingWrite::~ClosingWrite() { --closingWrites; }
