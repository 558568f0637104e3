#include "model/point_pool.h"

#include <sys/mman.h>

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <new>
#include <thread>
#include <vector>

// The header at the start of every slab; the bits of its freed blocks follow it.
struct PointPool::Slab {
  Slab* prev = nullptr;  // neighbours in the open list,
  Slab* next = nullptr;  // or in the chain of spares
  const PointPool* owner = nullptr;  // for checking frees
  char* first = nullptr;             // the first block
  char* fresh = nullptr;             // the first never-used block
  char* end = nullptr;               // past the last block
  std::uint32_t live = 0;            // blocks handed out and not freed
  std::uint32_t freed = 0;           // blocks below `fresh` freed
  std::uint32_t lowestWord = 0;      // no freed bit lies in a word before it
  bool open = false;                 // in the open list

  std::uint64_t* FreedBits() { return reinterpret_cast<std::uint64_t*>(this + 1); }
};

PointPool::PointPool(std::size_t blockBytes, std::size_t blockAlign, PoolLock* lock)
    : lock_(lock != nullptr ? *lock : ownLock_) {
  assert(blockAlign != 0 && (blockAlign & (blockAlign - 1)) == 0 && blockAlign <= 64);
  if (blockAlign < alignof(std::uint64_t)) blockAlign = alignof(std::uint64_t);
  blockBytes_ = (blockBytes + blockAlign - 1) & ~(blockAlign - 1);
  if (blockBytes_ == 0) blockBytes_ = blockAlign;
  // The bitmap takes room from the blocks: settle both together.
  blocksPerSlab_ = (kSlabBytes - sizeof(Slab)) / blockBytes_;
  for (;;) {
    bitWords_ = (blocksPerSlab_ + 63) / 64;
    firstBlock_ =
        (sizeof(Slab) + bitWords_ * sizeof(std::uint64_t) + blockAlign - 1) & ~(blockAlign - 1);
    const std::size_t fit = (kSlabBytes - firstBlock_) / blockBytes_;
    if (fit >= blocksPerSlab_) break;
    blocksPerSlab_ = fit;
  }
  assert(blocksPerSlab_ >= 1);
  // Block offsets are exact multiples of the block size below 2^15, so multiplying
  // by the rounded-up reciprocal and dropping 32 bits divides exactly.
  static_assert(kSlabBytes <= (std::size_t{1} << 15));
  reciprocal_ =
      static_cast<std::uint32_t>(((std::uint64_t{1} << 32) + blockBytes_ - 1) / blockBytes_);
}

namespace {

// Maps `slabs` slabs aligned to PointPool::kSlabBytes; throws std::bad_alloc.
char* MapSlabs(std::size_t slabs) {
  constexpr std::size_t kSlab = PointPool::kSlabBytes;
  const std::size_t bytes = slabs * kSlab;
  // The system aligns to a page: map a slab more and cut off what lies outside
  // the aligned run.
  void* mapped = ::mmap(nullptr, bytes + kSlab, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  char* const start = static_cast<char*>(mapped);
  const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(start);
  char* const aligned = start + ((kSlab - address % kSlab) % kSlab);
  if (aligned != start) ::munmap(start, static_cast<std::size_t>(aligned - start));
  char* const end = start + bytes + kSlab;
  if (aligned + bytes != end) ::munmap(aligned + bytes, static_cast<std::size_t>(end - (aligned + bytes)));
  return aligned;
}

// Unmaps `count` slabs, joining neighbours into one call; their order is lost.
void UnmapSlabs(char** slabs, std::size_t count) {
  constexpr std::size_t kSlab = PointPool::kSlabBytes;
  std::sort(slabs, slabs + count);
  for (std::size_t i = 0; i < count;) {
    std::size_t j = i + 1;
    while (j < count && slabs[j] == slabs[j - 1] + kSlab) ++j;
    ::munmap(slabs[i], (j - i) * kSlab);
    i = j;
  }
}

}  // namespace

PointPool::~PointPool() {
  // Only spares and slabs with room are known; a slab still full of live blocks
  // is lost to the pool.
  std::vector<char*> slabs;
  for (Slab* slab = openHead_; slab != nullptr; slab = slab->next) slabs.push_back(reinterpret_cast<char*>(slab));
  for (Slab* slab = spareHead_; slab != nullptr; slab = slab->next) slabs.push_back(reinterpret_cast<char*>(slab));
  for (char* slab = fresh_; slab != freshEnd_; slab += kSlabBytes) slabs.push_back(slab);
  UnmapSlabs(slabs.data(), slabs.size());
}

namespace {

// Turns of a waiting thread's spin before it yields: about a millisecond.
constexpr unsigned kSpins = 1U << 14;

// A hint to the processor that this thread spins.
inline void Pause() noexcept {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

// An address that no other living thread shares.
const void* ThisThread() noexcept {
  thread_local const char tag = 0;
  return &tag;
}

}  // namespace

bool PoolLock::Lock() noexcept {
  if (holder_.load(std::memory_order_relaxed) == ThisThread()) {
    if (++heldCalls_ == kHoldCalls) LetWaitersBy();
    return false;
  }
  const std::uint32_t ticket = next_.fetch_add(1, std::memory_order_acquire);
  if (serving_.load(std::memory_order_acquire) != ticket) WaitForTurn(ticket);
  return true;
}

void PoolLock::WaitForTurn(std::uint32_t ticket) const noexcept {
  // The thread before us runs a few instructions, or lets us by within a few
  // thousand calls of its hold: spin for about that long, so that we are still
  // running when our turn comes (a thread that yields on a busy machine waits for
  // the processors' other work, and with it every thread behind it in the line);
  // then yield, as the thread before us was likely preempted.
  for (unsigned spins = 0; serving_.load(std::memory_order_acquire) != ticket; ++spins) {
    if (spins < kSpins)
      Pause();
    else
      std::this_thread::yield();
  }
}

void PoolLock::LetWaitersBy() noexcept {
  heldCalls_ = 0;
  // Tickets beyond ours were taken by threads waiting for the lock: unlocking
  // serves the first of them, and our new ticket comes after the last.
  if (next_.load(std::memory_order_relaxed) - serving_.load(std::memory_order_relaxed) <= 1) return;
  // A thread let by may take a hold of its own, which marks it as the holder and
  // clears the mark at its release: the mark goes with the lock and comes back
  // with our turn, or this thread would take a ticket behind the lock it holds.
  holder_.store(nullptr, std::memory_order_relaxed);
  Unlock();
  const std::uint32_t ticket = next_.fetch_add(1, std::memory_order_acquire);
  WaitForTurn(ticket);
  holder_.store(ThisThread(), std::memory_order_relaxed);
  heldCalls_ = 0;
}

bool PoolLock::Hold() noexcept {
  if (!Lock()) return false;
  holder_.store(ThisThread(), std::memory_order_relaxed);
  heldCalls_ = 0;
  return true;
}

void PoolLock::Release() noexcept {
  holder_.store(nullptr, std::memory_order_relaxed);
  Unlock();
}

std::size_t PointPool::SlabCount() const {
  const bool locked = Lock();
  const std::size_t count = slabs_;
  if (locked) Unlock();
  return count;
}

std::size_t PointPool::SpareSlabCount() const {
  const bool locked = Lock();
  const std::size_t count = spares_;
  if (locked) Unlock();
  return count;
}

std::size_t PointPool::UnmapSpareSlabs(std::size_t keep, std::size_t most) {
  // Slabs taken under the lock at a time: their headers are read there, each
  // likely a miss of the caches, so that a thread waiting for the lock waits for
  // a few microseconds at most.
  constexpr std::size_t kBatch = 64;
  std::size_t gone = 0;
  while (gone < most) {
    char* going[kBatch];
    std::size_t count = 0;
    const bool locked = Lock();
    while (count < kBatch && gone + count < most && spares_ > keep) {
      Slab* const slab = spareTail_;
      spareTail_ = slab->prev;
      (spareTail_ != nullptr ? spareTail_->next : spareHead_) = nullptr;
      --spares_;
      --slabs_;
      going[count++] = reinterpret_cast<char*>(slab);
    }
    if (locked) Unlock();
    if (count == 0) break;
    // Out of the pool now, and this thread's alone.
    UnmapSlabs(going, count);
    gone += count;
  }
  return gone;
}

PointPool::Slab* PointPool::SlabOf(void* block) {
  return reinterpret_cast<Slab*>(reinterpret_cast<std::uintptr_t>(block) &
                                 ~static_cast<std::uintptr_t>(kSlabBytes - 1));
}

PointPool::Slab* PointPool::StartSlab(char* memory) {
  auto* slab = new (memory) Slab;
  slab->owner = this;
  slab->first = memory + firstBlock_;
  slab->fresh = slab->first;
  slab->end = slab->first + blocksPerSlab_ * blockBytes_;
  // A fresh mapping reads as zeros: the bitmap is clear already.
  return slab;
}

PointPool::Slab* PointPool::TakeSlab(bool locked) {
  if (spareHead_ != nullptr) {
    Slab* slab = spareHead_;
    spareHead_ = slab->next;
    (spareHead_ != nullptr ? spareHead_->prev : spareTail_) = nullptr;
    slab->next = nullptr;
    --spares_;
    return slab;
  }
  if (fresh_ == freshEnd_) {
    // Under a Hold the lock stays taken while the system works.
    if (locked) Unlock();
    char* const mapped = MapSlabs(kSlabsPerMap);  // may throw; the pool is unchanged then
    if (locked) Lock();
    if (fresh_ != freshEnd_) {
      // Another thread mapped slabs meanwhile: use those and give these back
      // (rare, so done under the lock).
      ::munmap(mapped, kSlabsPerMap * kSlabBytes);
    } else {
      fresh_ = mapped;
      freshEnd_ = mapped + kSlabsPerMap * kSlabBytes;
    }
  }
  char* const memory = fresh_;
  fresh_ += kSlabBytes;
  ++slabs_;
  return StartSlab(memory);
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
  const bool locked = Lock();
  // Most blocks are the next never-used block of the first open slab.
  Slab* slab = openHead_;
  if (slab != nullptr && slab->freed == 0) {
    void* block = slab->fresh;
    slab->fresh += blockBytes_;
    ++slab->live;
    if (slab->fresh == slab->end) UnlinkOpen(slab);
    if (locked) Unlock();
    return block;
  }
  return AllocateElsewhere(locked);
}

void* PointPool::AllocateElsewhere(bool locked) {
  Slab* slab = openHead_;
  if (slab == nullptr) {
    slab = TakeSlab(locked);
    LinkOpen(slab);
  }
  void* block;
  if (slab->freed != 0) {
    // The lowest freed block, so that reused blocks too are taken in address order.
    std::uint64_t* bits = slab->FreedBits();
    std::uint32_t word = slab->lowestWord;
    while (bits[word] == 0) ++word;
    const int bit = std::countr_zero(bits[word]);
    bits[word] &= bits[word] - 1;
    slab->lowestWord = word;
    --slab->freed;
    block = slab->first + (std::size_t{word} * 64 + static_cast<unsigned>(bit)) * blockBytes_;
  } else {
    block = slab->fresh;
    slab->fresh += blockBytes_;
  }
  ++slab->live;
  if (slab->freed == 0 && slab->fresh == slab->end) UnlinkOpen(slab);
  if (locked) Unlock();
  return block;
}

void PointPool::Free(void* block) noexcept {
  if (block == nullptr) return;
  Slab* slab = SlabOf(block);
  const bool locked = Lock();
  // Under the lock: another thread's call may be changing the slab's count.
  assert(slab->owner == this && slab->live > 0);
  if (slab->live == 1) {
    FreeLast(slab, locked);
    return;
  }
  --slab->live;
  // Only the header's cache lines are written: the freed block is not touched.
  const auto offset = static_cast<std::uint64_t>(static_cast<char*>(block) - slab->first);
  const auto index = static_cast<std::uint32_t>((offset * reciprocal_) >> 32);
  const std::uint32_t word = index / 64;
  slab->FreedBits()[word] |= std::uint64_t{1} << (index % 64);
  if (slab->freed++ == 0 || word < slab->lowestWord) slab->lowestWord = word;
  if (!slab->open) LinkOpen(slab);
  if (locked) Unlock();
}

void PointPool::FreeLast(Slab* slab, bool locked) noexcept {
  slab->live = 0;
  // Empty: start again from the first block, so that the next outline built
  // here lies in address order.
  if (slab->freed != 0) {
    std::memset(slab->FreedBits(), 0, bitWords_ * sizeof(std::uint64_t));
    slab->freed = 0;
    slab->lowestWord = 0;
  }
  slab->fresh = slab->first;
  if (slab->open) UnlinkOpen(slab);
  slab->prev = nullptr;
  slab->next = spareHead_;
  (spareHead_ != nullptr ? spareHead_->prev : spareTail_) = slab;
  spareHead_ = slab;
  ++spares_;
  if (locked) Unlock();
}
