#pragma once
// PointPool: fixed-size blocks for outline points, handed out from slabs.
//
// An outline of a million points is a chain of a million blocks. Taken one by one
// from the general allocator they land wherever its caches put them (after a large
// outline is freed, the next one is rebuilt from its blocks in a scrambled order),
// and walking the chain jumps about memory. The pool instead carves slabs of
// kSlabBytes into blocks and hands out a fresh slab's blocks in address order, so
// the points of an outline built in one go lie one after the other in memory, with
// no allocator header between them.
//
// Each slab is aligned to its own size, so a block finds its slab's header by
// masking its address. The header counts the slab's live blocks and holds a bitmap
// of its freed blocks, so that freeing writes nothing into the block and freed
// blocks are taken again lowest first. New blocks come from the slabs that have
// room before a new slab is taken.
//
// Slabs are mapped from the system directly, a run of them at a time, and not
// taken from the C library: the pool alone decides when their memory goes back.
// A slab whose blocks are all freed starts again from its first block and is
// kept as a spare, so that a drawing freed and copied again (every command copies
// the drawing for undo) takes the pages it had and pays for no fresh ones. Spares
// go back to the system only when asked (UnmapSpareSlabs, called while the
// program is idle with what the undo store will take again soon: see
// MemoryGiveBack); a slab given back is unmapped, and costs the time to unmap it
// and nothing else. Unmapping a large drawing's slabs takes tens of
// milliseconds, so they go a few at a time: each call takes a bounded number of
// spares off the end of their chain under the lock, touching nothing but their
// headers and allocating nothing, and unmaps them outside it. Spares not yet
// given back stay in the pool and are handed out again before any slab is
// mapped.
//
// Threads: any thread may allocate and any thread may free (points are made on the
// macro thread and freed on the user-interface thread, and the other way round).
// A lock guards the pool for the few instructions of each call (the pools of
// points and of their extra fields share one, see PoolLock); slabs are mapped and
// unmapped outside it. Taking the lock is an atomic read-modify-write, which costs
// more than the rest of a call: code that makes or frees a whole outline in one go
// holds the lock across it (Hold), so that the outline pays for the lock about
// once and not once a point.
//
// Builds with AddressSanitizer keep points on the general allocator
// (kPooledPoints is false) so that leaks and uses after free of points are still
// found; the pool itself is used and tested in every build.
#include <atomic>
#include <cstddef>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kPooledPoints = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kPooledPoints = false;
#else
inline constexpr bool kPooledPoints = true;
#endif
#else
inline constexpr bool kPooledPoints = true;
#endif

// A fair lock (a ticket lock: threads get it in the order they asked) for one or
// more pools. A thread may hold it across many calls of its pools (Hold), and
// while it does so other threads wait at most for kHoldCalls of the holder's
// calls: at every kHoldCalls-th call made under the hold, the holder lets the
// threads that wait by, each for one call, before it goes on. A hold thus keeps
// another thread waiting for as long as its holder takes for that many calls and
// the work it does between them (copying or freeing 2,000 to 4,000 points, at
// most a few hundred microseconds when the holder is not preempted), and not for
// a whole drawing.
class PoolLock {
 public:
  // Calls of a holder between two chances for waiting threads.
  static constexpr unsigned kHoldCalls = 4096;

  // Takes the lock for one call; false, and Unlock is then not to be called, when
  // this thread holds it already through Hold.
  bool Lock() noexcept;
  void Unlock() noexcept {
    // Only the thread that holds the lock moves the ticket being served on.
    serving_.store(serving_.load(std::memory_order_relaxed) + 1, std::memory_order_release);
  }
  // Keeps the lock for the calling thread until Release (see above). False, and
  // nothing is to be released, when this thread holds it already.
  bool Hold() noexcept;
  void Release() noexcept;

 private:
  [[gnu::noinline]] void WaitForTurn(std::uint32_t ticket) const noexcept;
  [[gnu::noinline]] void LetWaitersBy() noexcept;

  std::atomic<std::uint32_t> next_{0};     // the ticket the next thread to ask takes
  std::atomic<std::uint32_t> serving_{0};  // the ticket that holds the lock
  // The thread that holds the lock through Hold, if any (see ThisThread); empty
  // while a holder lets waiters by. Written only by the thread that holds the
  // lock, and only the holder ever finds itself here, so relaxed reads suffice.
  std::atomic<const void*> holder_{nullptr};
  unsigned heldCalls_ = 0;  // calls under the present hold since waiters last went by
};

class PointPool {
 public:
  // The size and alignment of every slab: 32 KiB holds 453 points.
  static constexpr std::size_t kSlabBytes = 32 * 1024;
  // Slabs mapped in one go: one call to the system for each 1 MiB a drawing
  // grows by. Pages the pool has not written yet take no memory.
  static constexpr std::size_t kSlabsPerMap = 32;

  // Blocks of `blockBytes` aligned to `blockAlign` (a power of two up to 64);
  // `blockBytes` is rounded up to the alignment, which is at least 8. The pool is
  // guarded by `lock`, which other pools may share, or by a lock of its own.
  PointPool(std::size_t blockBytes, std::size_t blockAlign, PoolLock* lock = nullptr);
  // Unmaps the slabs it holds; every block must have been freed before.
  ~PointPool();
  PointPool(const PointPool&) = delete;
  PointPool& operator=(const PointPool&) = delete;

  // A block of BlockBytes() bytes, uninitialised. Throws std::bad_alloc when the
  // system has no memory to map.
  void* Allocate();
  // Gives back a block that Allocate of this pool returned; null is ignored.
  void Free(void* block) noexcept;

  std::size_t BlockBytes() const { return blockBytes_; }
  // Keeps the pool's lock for the calling thread until Release, across its calls
  // of Allocate and Free (PoolLock::Hold: other threads wait at most for
  // PoolLock::kHoldCalls of them). False, and nothing is to be released, when this
  // thread holds the lock already.
  bool Hold() noexcept { return lock_.Hold(); }
  void Release() noexcept { lock_.Release(); }

  // Blocks one slab holds.
  std::size_t BlocksPerSlab() const { return blocksPerSlab_; }
  // Slabs taken into use and not given back: those that hold blocks and the spares.
  std::size_t SlabCount() const;
  // Slabs whose blocks are all free, kept for the next blocks.
  std::size_t SpareSlabCount() const;
  // Gives back to the system up to `most` spare slabs, as long as more than
  // `keep` spares are left: the spares emptied first go, those emptied last stay
  // (their pages are the likeliest in the caches). Neighbours go in one call to
  // the system. Allocates nothing; holds the lock for a few dozen slabs' headers
  // at a time. How many went.
  std::size_t UnmapSpareSlabs(std::size_t keep, std::size_t most);

 private:
  struct Slab;

  static Slab* SlabOf(void* block);
  // The rarer cases of Allocate and Free, apart so that the common ones stay short:
  // a freed block or a new slab; a slab's last live block.
  [[gnu::noinline]] void* AllocateElsewhere(bool locked);
  [[gnu::noinline]] void FreeLast(Slab* slab, bool locked) noexcept;
  // A slab to draw blocks from: a spare, else a fresh one (mapping more when
  // none is left: outside the lock when `locked`). Throws std::bad_alloc.
  Slab* TakeSlab(bool locked);
  Slab* StartSlab(char* memory);
  void LinkOpen(Slab* slab);
  void UnlinkOpen(Slab* slab);

  // Lock is false, and Unlock is then not to be called, when this thread holds
  // the lock already.
  bool Lock() const noexcept { return lock_.Lock(); }
  void Unlock() const noexcept { lock_.Unlock(); }

  std::size_t blockBytes_;
  std::size_t blocksPerSlab_;
  std::size_t bitWords_;      // words of a slab's bitmap of freed blocks
  std::size_t firstBlock_;    // offset of the first block from the slab's start
  std::uint32_t reciprocal_;  // 2^32 / blockBytes_, rounded up
  PoolLock ownLock_;          // the lock when none is shared
  PoolLock& lock_;
  // Slabs with a free or never-used block, in the order they are drawn from.
  Slab* openHead_ = nullptr;
  Slab* openTail_ = nullptr;
  std::size_t slabs_ = 0;
  // Empty slabs kept, linked both ways through their headers, the last emptied
  // first: blocks are drawn from the head, the give-back takes from the tail.
  Slab* spareHead_ = nullptr;
  Slab* spareTail_ = nullptr;
  std::size_t spares_ = 0;
  // Mapped slabs never used yet: [fresh_, freshEnd_).
  char* fresh_ = nullptr;
  char* freshEnd_ = nullptr;
};
