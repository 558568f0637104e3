#include "model/point_pool.h"

#include <cassert>
#include <cstdint>
#include <functional>
#include <new>
#include <thread>
#include <utility>

#if __has_include(<sys/single_threaded.h>)
#include <sys/single_threaded.h>
#define VESTREL_HAS_SINGLE_THREADED 1
#else
#define VESTREL_HAS_SINGLE_THREADED 0
#endif

// The header at the start of every slab.
struct PointPool::Slab {
  Slab* prev = nullptr;  // neighbours in the open list
  Slab* next = nullptr;
  bool open = false;                 // in the open list
  const PointPool* owner = nullptr;  // for checking frees
  FreeBlock* freed = nullptr;        // freed blocks, last freed first
  char* fresh = nullptr;             // the first never-used block
  char* end = nullptr;               // past the last block
  std::size_t live = 0;              // blocks handed out and not freed
};

PointPool::PointPool(std::size_t blockBytes, std::size_t blockAlign) {
  assert(blockAlign != 0 && (blockAlign & (blockAlign - 1)) == 0 && blockAlign <= 64);
  if (blockAlign < alignof(FreeBlock)) blockAlign = alignof(FreeBlock);
  if (blockBytes < sizeof(FreeBlock)) blockBytes = sizeof(FreeBlock);
  blockBytes_ = (blockBytes + blockAlign - 1) & ~(blockAlign - 1);
  firstBlock_ = (sizeof(Slab) + blockAlign - 1) & ~(blockAlign - 1);
  blocksPerSlab_ = (kSlabBytes - firstBlock_) / blockBytes_;
  assert(blocksPerSlab_ >= 1);
}

PointPool::~PointPool() {
  // Only slabs with room are listed; a slab still full of live blocks is lost to
  // the pool, which the leak checker then reports.
  for (Slab* slab = openHead_; slab != nullptr;) {
    Slab* next = slab->next;
    slab->~Slab();
    ::operator delete(static_cast<void*>(slab), std::align_val_t{kSlabBytes});
    slab = next;
  }
}

bool PointPool::Lock() noexcept {
#if VESTREL_HAS_SINGLE_THREADED
  if (__libc_single_threaded) return false;
#endif
  while (locked_.exchange(true, std::memory_order_acquire)) {
    // The holder runs a few instructions; yield rather than spin when it was
    // preempted inside them.
    while (locked_.load(std::memory_order_relaxed)) std::this_thread::yield();
  }
  return true;
}

std::size_t PointPool::SlabCount() const {
  auto* self = const_cast<PointPool*>(this);
  const bool took = self->Lock();
  const std::size_t count = slabs_;
  self->Unlock(took);
  return count;
}

PointPool::Slab* PointPool::SlabOf(void* block) {
  return reinterpret_cast<Slab*>(reinterpret_cast<std::uintptr_t>(block) &
                                 ~static_cast<std::uintptr_t>(kSlabBytes - 1));
}

PointPool::Slab* PointPool::TakeSlab() {
  void* memory = ::operator new(kSlabBytes, std::align_val_t{kSlabBytes});
  auto* slab = new (memory) Slab;
  slab->owner = this;
  slab->fresh = static_cast<char*>(memory) + firstBlock_;
  slab->end = slab->fresh + blocksPerSlab_ * blockBytes_;
  return slab;
}

// Appends: a slab that regains room is drawn from after those already open, so an
// outline being built keeps taking the blocks of the slab it started in.
void PointPool::LinkOpen(Slab* slab) {
  slab->open = true;
  slab->next = nullptr;
  slab->prev = openTail_;
  if (openTail_ != nullptr)
    openTail_->next = slab;
  else
    openHead_ = slab;
  openTail_ = slab;
}

void PointPool::UnlinkOpen(Slab* slab) {
  slab->open = false;
  if (slab->prev != nullptr)
    slab->prev->next = slab->next;
  else
    openHead_ = slab->next;
  if (slab->next != nullptr)
    slab->next->prev = slab->prev;
  else
    openTail_ = slab->prev;
  slab->prev = slab->next = nullptr;
}

void* PointPool::Allocate() {
  bool took = Lock();
  Slab* slab = openHead_;
  if (slab == nullptr) {
    Unlock(took);
    Slab* taken = TakeSlab();  // may throw; the pool is unchanged then
    took = Lock();
    ++slabs_;
    LinkOpen(taken);
    slab = taken;
  }
  void* block;
  if (slab->freed != nullptr) {
    block = slab->freed;
    slab->freed = slab->freed->next;
  } else {
    block = slab->fresh;
    slab->fresh += blockBytes_;
  }
  ++slab->live;
  if (slab == emptySlab_) emptySlab_ = nullptr;
  if (slab->freed == nullptr && slab->fresh == slab->end) UnlinkOpen(slab);
  Unlock(took);
  return block;
}

void PointPool::Free(void* block) noexcept {
  if (block == nullptr) return;
  Slab* slab = SlabOf(block);
  assert(slab->owner == this && slab->live > 0);
  Slab* giveBack = nullptr;
  const bool took = Lock();
  if (--slab->live == 0) {
    // Empty: start again from the first block, so that the next outline built
    // here lies in address order.
    slab->freed = nullptr;
    slab->fresh = reinterpret_cast<char*>(slab) + firstBlock_;
    if (!slab->open) LinkOpen(slab);  // a slab of one block
    // Keep the higher of two empty slabs: memory given back below a slab still
    // held stays with the system allocator for its next requests, where memory at
    // the top of its heap goes back to the kernel and costs fresh pages when a
    // large outline is built again.
    giveBack = slab;
    if (emptySlab_ == nullptr || std::less<Slab*>()(emptySlab_, slab))
      std::swap(giveBack, emptySlab_);
    if (giveBack != nullptr) {
      UnlinkOpen(giveBack);
      --slabs_;
    }
  } else {
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = slab->freed;
    slab->freed = freed;
    if (!slab->open) LinkOpen(slab);
  }
  Unlock(took);
  if (giveBack != nullptr) {
    giveBack->~Slab();
    ::operator delete(static_cast<void*>(giveBack), std::align_val_t{kSlabBytes});
  }
}
