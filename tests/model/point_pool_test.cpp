#include "model/point_pool.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <latch>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "model/object.h"
#include "model/point.h"

namespace {

std::uintptr_t Address(const void* block) { return reinterpret_cast<std::uintptr_t>(block); }

std::vector<void*> AllocateMany(PointPool& pool, std::size_t count) {
  std::vector<void*> blocks;
  for (std::size_t i = 0; i < count; ++i) blocks.push_back(pool.Allocate());
  return blocks;
}

void FreeAll(PointPool& pool, std::vector<void*>& blocks) {
  for (void* block : blocks) pool.Free(block);
  blocks.clear();
}

// Blocks taken one after the other lie one after the other, except where a slab ends.
std::size_t BreaksInAddressOrder(const PointPool& pool, const std::vector<void*>& blocks) {
  std::size_t breaks = 0;
  for (std::size_t i = 1; i < blocks.size(); ++i)
    if (Address(blocks[i]) != Address(blocks[i - 1]) + pool.BlockBytes()) ++breaks;
  return breaks;
}

TEST(PointPoolTest, BlocksAreDistinctAlignedAndUsableInEveryShape) {
  struct Case {
    std::size_t bytes;
    std::size_t align;
    std::size_t expectedBytes;
  };
  for (const Case& c :
       {Case{72, 8, 72}, Case{1, 1, sizeof(void*)}, Case{40, 16, 48}, Case{100, 64, 128}}) {
    SCOPED_TRACE(c.bytes);
    PointPool pool(c.bytes, c.align);
    EXPECT_EQ(pool.BlockBytes(), c.expectedBytes);
    std::vector<void*> blocks = AllocateMany(pool, 3 * pool.BlocksPerSlab() + 5);
    EXPECT_EQ(pool.SlabCount(), 4u);
    std::set<std::uintptr_t> seen;
    for (void* block : blocks) {
      EXPECT_EQ(Address(block) % std::max<std::size_t>(c.align, alignof(void*)), 0u);
      std::memset(block, 0xA5, pool.BlockBytes());  // the whole block is ours
      seen.insert(Address(block));
    }
    EXPECT_EQ(seen.size(), blocks.size());
    for (auto it = std::next(seen.begin()); it != seen.end(); ++it)
      EXPECT_GE(*it - *std::prev(it), pool.BlockBytes());
    // Four fresh slabs, each handed out in address order.
    EXPECT_EQ(BreaksInAddressOrder(pool, blocks), 3u);
    FreeAll(pool, blocks);
  }
}

TEST(PointPoolTest, AWholeFreeThenRebuildHandsOutBlocksInAddressOrder) {
  PointPool pool(72, 8);
  std::vector<void*> blocks = AllocateMany(pool, 5 * pool.BlocksPerSlab());
  // Freed in a scrambled order, as the edits of a drawing leave its points.
  std::shuffle(blocks.begin(), blocks.end(), std::mt19937(7));
  FreeAll(pool, blocks);
  blocks = AllocateMany(pool, 5 * pool.BlocksPerSlab());
  EXPECT_EQ(BreaksInAddressOrder(pool, blocks), 4u);
  FreeAll(pool, blocks);
}

TEST(PointPoolTest, FreedBlocksAreReusedBeforeANewSlabIsTaken) {
  PointPool pool(72, 8);
  std::vector<void*> blocks = AllocateMany(pool, 2 * pool.BlocksPerSlab());
  ASSERT_EQ(pool.SlabCount(), 2u);
  // Every third block of both slabs freed: the slabs have room again.
  std::vector<void*> freed;
  std::vector<void*> kept;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    if (i % 3 == 0)
      freed.push_back(blocks[i]);
    else
      kept.push_back(blocks[i]);
  }
  // Freed out of order (the first slab first to have room), taken again lowest
  // first, slab by slab.
  pool.Free(freed[0]);
  for (std::size_t i = freed.size(); i-- > 1;)
    if (i % 2 == 1) pool.Free(freed[i]);
  for (std::size_t i = 2; i < freed.size(); i += 2) pool.Free(freed[i]);
  std::vector<void*> again = AllocateMany(pool, freed.size());
  EXPECT_EQ(again, freed);
  EXPECT_EQ(pool.SlabCount(), 2u);
  // Only now is a slab full, and the next block comes from a new one.
  again.push_back(pool.Allocate());
  EXPECT_EQ(pool.SlabCount(), 3u);
  FreeAll(pool, again);
  FreeAll(pool, kept);
}

// Whether the page at `address` is mapped in this process.
bool Mapped(const void* address) {
  unsigned char resident = 0;
  void* page = reinterpret_cast<void*>(Address(address) & ~(static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE)) - 1));
  return mincore(page, 1, &resident) == 0;
}

TEST(PointPoolTest, EmptySlabsStayForTheNextBlocksUntilGivenBack) {
  PointPool pool(72, 8);
  EXPECT_EQ(pool.SlabCount(), 0u);
  const std::size_t perSlab = pool.BlocksPerSlab();
  std::vector<void*> blocks = AllocateMany(pool, 40 * perSlab);
  EXPECT_EQ(pool.SlabCount(), 40u);
  // Half of the slabs emptied from the front: they stay, as spares.
  std::vector<void*> front(blocks.begin(), blocks.begin() + 20 * perSlab);
  std::vector<void*> back(blocks.begin() + 20 * perSlab, blocks.end());
  const std::set<void*> frontBlocks(front.begin(), front.end());
  FreeAll(pool, front);
  EXPECT_EQ(pool.SlabCount(), 40u);
  EXPECT_EQ(pool.SpareSlabCount(), 20u);
  // The next blocks take the spares, block for block, and no new slab.
  front = AllocateMany(pool, 20 * perSlab);
  EXPECT_EQ(pool.SlabCount(), 40u);
  EXPECT_EQ(pool.SpareSlabCount(), 0u);
  EXPECT_EQ(std::set<void*>(front.begin(), front.end()), frontBlocks);
  FreeAll(pool, front);
  FreeAll(pool, back);
  EXPECT_EQ(pool.SpareSlabCount(), 40u);

  // Given back: the spares emptied last stay, the others are unmapped.
  EXPECT_EQ(pool.UnmapSpareSlabs(5, 100), 35u);
  EXPECT_EQ(pool.SlabCount(), 5u);
  EXPECT_EQ(pool.SpareSlabCount(), 5u);
  std::size_t mapped = 0;
  for (std::size_t slab = 0; slab < 40; ++slab)
    if (Mapped(blocks[slab * perSlab])) ++mapped;
  EXPECT_EQ(mapped, 5u);
  for (std::size_t slab = 35; slab < 40; ++slab) EXPECT_TRUE(Mapped(blocks[slab * perSlab])) << slab;
  EXPECT_EQ(pool.UnmapSpareSlabs(5, 100), 0u);
  EXPECT_EQ(pool.UnmapSpareSlabs(50, 100), 0u);

  // A block after the give-back comes from a spare kept; then none is left.
  void* block = pool.Allocate();
  EXPECT_TRUE(Mapped(block));
  EXPECT_EQ(pool.SlabCount(), 5u);
  pool.Free(block);
  EXPECT_EQ(pool.UnmapSpareSlabs(0, 100), 5u);
  EXPECT_EQ(pool.SlabCount(), 0u);
  blocks = AllocateMany(pool, perSlab + 1);
  EXPECT_EQ(pool.SlabCount(), 2u);
  FreeAll(pool, blocks);
}

// Spares go back as many at a time as the caller asks, those emptied first
// first, over several turns of the lock when they are many; those not yet given
// back stay in the pool, and the next blocks take them before any slab is mapped.
TEST(PointPoolTest, SparesGoBackAFewAtATimeAndThoseLeftAreHandedOutAgain) {
  PointPool pool(72, 8);
  const std::size_t perSlab = pool.BlocksPerSlab();
  constexpr std::size_t kSlabs = 150;
  std::vector<void*> blocks = AllocateMany(pool, kSlabs * perSlab);
  // Slab i is the i-th emptied.
  std::vector<const void*> slabs;
  for (std::size_t slab = 0; slab < kSlabs; ++slab) slabs.push_back(blocks[slab * perSlab]);
  FreeAll(pool, blocks);
  auto mapped = [&slabs](std::size_t from, std::size_t to) {
    std::size_t count = 0;
    for (std::size_t slab = from; slab < to; ++slab)
      if (Mapped(slabs[slab])) ++count;
    return count;
  };

  EXPECT_EQ(pool.UnmapSpareSlabs(5, 100), 100u);
  EXPECT_EQ(mapped(0, 100), 0u);
  EXPECT_EQ(mapped(100, kSlabs), 50u);
  EXPECT_EQ(pool.SlabCount(), 50u);
  EXPECT_EQ(pool.SpareSlabCount(), 50u);
  EXPECT_EQ(pool.UnmapSpareSlabs(5, 1), 1u);
  EXPECT_FALSE(Mapped(slabs[100]));
  EXPECT_TRUE(Mapped(slabs[101]));

  // Blocks wanted meanwhile come from the spares left, the last emptied first:
  // no slab is mapped for them.
  blocks = AllocateMany(pool, 6 * perSlab);
  EXPECT_EQ(pool.SlabCount(), 49u);
  EXPECT_EQ(pool.SpareSlabCount(), 43u);
  std::set<std::uintptr_t> used;
  for (void* block : blocks) used.insert(Address(block) & ~(PointPool::kSlabBytes - 1));
  std::set<std::uintptr_t> lastSix;
  for (std::size_t slab = kSlabs - 6; slab < kSlabs; ++slab)
    lastSix.insert(Address(slabs[slab]) & ~(PointPool::kSlabBytes - 1));
  EXPECT_EQ(used, lastSix);
  // Emptied again, slab 149 first and 144 last: the five emptied last stay.
  FreeAll(pool, blocks);
  EXPECT_EQ(pool.UnmapSpareSlabs(5, 1000), 44u);
  EXPECT_EQ(pool.SlabCount(), 5u);
  EXPECT_EQ(mapped(0, 144), 0u);
  EXPECT_EQ(mapped(144, 149), 5u);
  EXPECT_FALSE(Mapped(slabs[149]));

  // Nothing beyond what is kept, or a part of what is beyond.
  EXPECT_EQ(pool.UnmapSpareSlabs(5, 10), 0u);
  EXPECT_EQ(pool.UnmapSpareSlabs(6, 10), 0u);
  EXPECT_EQ(pool.UnmapSpareSlabs(0, 0), 0u);
  EXPECT_EQ(pool.UnmapSpareSlabs(3, 10), 2u);
  EXPECT_EQ(pool.SpareSlabCount(), 3u);
  // The pool goes on from those it kept, and maps anew once they are used.
  blocks = AllocateMany(pool, 4 * perSlab);
  EXPECT_EQ(pool.SlabCount(), 4u);
  FreeAll(pool, blocks);
}

TEST(PointPoolTest, BlocksMadeOnOneThreadAreFreedOnAnother) {
  PointPool pool(72, 8);
  constexpr int kRounds = 200;
  constexpr std::size_t kBatch = 700;  // more than a slab: slabs come and go
  std::vector<std::vector<unsigned char*>> handedOver(kRounds);
  std::vector<std::vector<unsigned char*>> own(kRounds);
  std::atomic<int> ready{0};
  int damaged = 0;
  // The maker fills each block with its round number and hands every second batch
  // over; the taker frees what it is handed while making and freeing its own.
  std::thread maker([&] {
    for (int round = 0; round < kRounds; ++round) {
      for (std::size_t i = 0; i < kBatch; ++i) {
        auto* block = static_cast<unsigned char*>(pool.Allocate());
        std::memset(block, round & 0xFF, pool.BlockBytes());
        handedOver[round].push_back(block);
      }
      ready.store(round + 1, std::memory_order_release);
    }
  });
  std::thread taker([&] {
    for (int round = 0; round < kRounds; ++round) {
      for (std::size_t i = 0; i < kBatch / 2; ++i) {
        auto* block = static_cast<unsigned char*>(pool.Allocate());
        std::memset(block, 0xEE, pool.BlockBytes());
        own[round].push_back(block);
      }
      while (ready.load(std::memory_order_acquire) <= round) std::this_thread::yield();
      for (unsigned char* block : handedOver[round]) {
        for (std::size_t b = 0; b < pool.BlockBytes(); ++b)
          if (block[b] != (round & 0xFF)) ++damaged;
        pool.Free(block);
      }
      for (unsigned char* block : own[round]) {
        for (std::size_t b = 0; b < pool.BlockBytes(); ++b)
          if (block[b] != 0xEE) ++damaged;
        pool.Free(block);
      }
    }
  });
  // A third gives the spares back all the while, a few at a time, as the idle
  // ticks do.
  std::atomic<bool> done{false};
  std::thread giver([&] {
    while (!done) {
      pool.UnmapSpareSlabs(0, 100);
      std::this_thread::yield();
    }
  });
  maker.join();
  taker.join();
  done = true;
  giver.join();
  EXPECT_EQ(damaged, 0);
  EXPECT_EQ(pool.SpareSlabCount(), pool.SlabCount());  // every slab empty again
}

// A thread that holds the pool makes and frees blocks, slabs coming and going, with
// no lock of each call; another thread's call waits until the hold is released,
// as long as the holder makes fewer than PoolLock::kHoldCalls calls.
TEST(PointPoolTest, AHoldKeepsTheLockForItsThreadUntilReleased) {
  PointPool pool(72, 8);
  ASSERT_LT(6 * pool.BlocksPerSlab() + 2, PoolLock::kHoldCalls);
  ASSERT_TRUE(pool.Hold());
  EXPECT_FALSE(pool.Hold());  // held already: nothing more to release
  std::atomic<bool> otherDone{false};
  std::thread other([&] {
    pool.Free(pool.Allocate());
    otherDone = true;
  });
  std::vector<void*> blocks = AllocateMany(pool, 3 * pool.BlocksPerSlab());
  EXPECT_EQ(pool.SlabCount(), 3u);
  FreeAll(pool, blocks);
  EXPECT_EQ(pool.SpareSlabCount(), 3u);
  EXPECT_EQ(pool.UnmapSpareSlabs(1, 100), 2u);
  EXPECT_FALSE(otherDone);
  pool.Release();
  other.join();
  EXPECT_TRUE(otherDone);
}

// A long hold, as of a drawing copied and freed outline after outline, lets a
// thread that waits by every PoolLock::kHoldCalls calls: the other thread makes
// its blocks while the hold goes on. Two pools share the lock, as points and their
// extra fields do, and the waiting thread uses the pool the holder used last.
TEST(PointPoolTest, AThreadWaitingForAHeldPoolMakesProgressDuringTheHold) {
  PoolLock lock;
  PointPool points(64, 64, &lock);
  PointPool extras(72, 8, &lock);
  constexpr int kWanted = 20;
  // Generous: without letting waiters by the holder runs into it, and the test fails.
  constexpr long long kMostCalls = 100'000'000;
  std::atomic<int> made{0};
  ASSERT_TRUE(points.Hold());
  std::thread other([&] {
    for (int i = 0; i < kWanted; ++i) {
      extras.Free(extras.Allocate());
      ++made;
    }
  });
  long long calls = 0;
  while (made < kWanted && calls < kMostCalls) {
    std::vector<void*> outline = AllocateMany(points, 500);
    std::vector<void*> named = AllocateMany(extras, 500);
    FreeAll(points, outline);
    FreeAll(extras, named);
    calls += 2000;
  }
  const int madeDuringHold = made;
  points.Release();
  other.join();
  EXPECT_EQ(madeDuringHold, kWanted);
  EXPECT_EQ(points.SpareSlabCount(), points.SlabCount());
  EXPECT_EQ(extras.SpareSlabCount(), extras.SlabCount());
}

// Runs each body on a thread of its own, all starting together, and waits for them.
// False when they have not all finished after a time that only a deadlock
// explains: the threads are then left where they stopped, and what they use must
// be left to them (leaked), so that the test reports the freeze instead of hanging.
bool AllFinish(const std::vector<std::function<void()>>& bodies) {
  auto finished = std::make_shared<std::atomic<std::size_t>>(0);
  auto start = std::make_shared<std::latch>(static_cast<std::ptrdiff_t>(bodies.size()));
  std::vector<std::thread> threads;
  for (const std::function<void()>& body : bodies)
    threads.emplace_back([body, finished, start] {
      start->arrive_and_wait();
      body();
      ++*finished;
    });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(3);
  while (*finished < bodies.size() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const bool all = *finished == bodies.size();
  for (std::thread& thread : threads) {
    if (all)
      thread.join();
    else
      thread.detach();
  }
  return all;
}

// Threads that each hold the pools across several of the windows after which a
// holder lets waiters by, all at once, while another thread makes single blocks:
// every one of them finishes, and no two are ever inside the pools together.
TEST(PointPoolTest, ThreadsHoldingThePoolsAtOnceAllFinish) {
  constexpr std::size_t kBatch = 1000;
  constexpr int kBatchesPerHold = 6;  // 4 calls a block: about six windows a hold
  static_assert(4 * kBatch * kBatchesPerHold > 5 * PoolLock::kHoldCalls);
  for (const int holders : {2, 3}) {
    SCOPED_TRACE(holders);
    struct Shared {
      PoolLock lock;
      PointPool points{64, 64, &lock};
      PointPool extras{72, 8, &lock};
      std::atomic<int> damaged{0};
      std::atomic<bool> heldTwice{false};
    };
    auto shared = std::make_unique<Shared>();
    std::vector<std::function<void()>> bodies;
    for (int h = 0; h < holders; ++h) {
      bodies.push_back([&s = *shared, tag = static_cast<unsigned char>(h + 1)] {
        for (int round = 0; round < 4; ++round) {
          if (!s.points.Hold()) s.heldTwice = true;
          for (int batch = 0; batch < kBatchesPerHold; ++batch) {
            std::vector<void*> points = AllocateMany(s.points, kBatch);
            std::vector<void*> extras = AllocateMany(s.extras, kBatch);
            for (void* block : points) std::memset(block, tag, s.points.BlockBytes());
            for (void* block : extras) std::memset(block, tag, s.extras.BlockBytes());
            for (std::vector<void*>* blocks : {&points, &extras})
              for (void* block : *blocks)
                if (*static_cast<unsigned char*>(block) != tag) ++s.damaged;
            FreeAll(s.points, points);
            FreeAll(s.extras, extras);
          }
          s.points.Release();
        }
      });
    }
    bodies.push_back([&s = *shared] {
      for (int i = 0; i < 2000; ++i) s.extras.Free(s.extras.Allocate());
    });
    if (!AllFinish(bodies)) {
      static_cast<void>(shared.release());
      FAIL() << "threads holding the pools at once froze";
    }
    EXPECT_FALSE(shared->heldTwice);
    EXPECT_EQ(shared->damaged, 0);
    EXPECT_EQ(shared->points.SpareSlabCount(), shared->points.SlabCount());
    EXPECT_EQ(shared->extras.SpareSlabCount(), shared->extras.SlabCount());
  }
}

// Copying and freeing an outline holds the pools of points and of their extra
// fields; two threads doing so at once (the macro thread and the user-interface
// thread) wait for each other's holds and damage nothing.
TEST(PointPoolTest, OutlinesCopiedAndFreedOnTwoThreadsAtOnceStayWhole) {
  constexpr int kPoints = 1000;  // more than a slab of either kind
  ObjectClass source('P');
  for (int i = 0; i < kPoints; ++i) {
    PointClass* p = source.AddPoint(i, 0, 'L');
    p->SetName("P" + std::to_string(i));
    if (i % 4 == 0) p->NewArrow(i, 1, "A");
  }
  std::atomic<int> damaged{0};
  auto copyOver = [&] {
    for (int round = 0; round < 30; ++round) {
      ObjectClass copy('P');
      copy.CopyFrom(source);
      int i = 0;
      for (const PointClass* p = copy.FirstPoint(); p; p = p->Next(), ++i)
        if (p->Name() != "P" + std::to_string(i) || p->HasArrow() != (i % 4 == 0)) ++damaged;
    }
  };
  std::thread first(copyOver);
  std::thread second(copyOver);
  first.join();
  second.join();
  EXPECT_EQ(damaged, 0);
}

// What the pool is for: the points of an outline built in one go lie one after the
// other in memory, also when an outline of the same size was freed just before.
TEST(PointPoolTest, PointsOfAnOutlineBuiltInOneGoLieInAddressOrder) {
  if (!kPooledPoints) GTEST_SKIP() << "points use the general allocator under the sanitizer";
  constexpr int kPoints = 5000;
  for (int round = 0; round < 2; ++round) {
    auto outline = std::make_unique<ObjectClass>('P');
    for (int i = 0; i < kPoints; ++i) outline->AddPoint(static_cast<double>(i), 0.0, 'L');
    int adjacent = 0;
    for (PointClass* p = outline->FirstPoint(); p->Next() != nullptr; p = p->Next())
      if (Address(p->Next()) == Address(p) + sizeof(PointClass)) ++adjacent;
    // Slab ends and blocks other tests left free break the order a few times.
    EXPECT_GT(adjacent, kPoints * 95 / 100);
  }
}

TEST(PointPoolTest, PointsStillLiveOnTheStackInsideObjectsAndInArrays) {
  PointClass onStack(1.0, 2.0, 'L');
  struct Holder {
    int tag = 7;
    PointClass point{3.0, 4.0, 'X'};
  };
  auto held = std::make_unique<Holder>();
  auto made = std::make_unique<PointClass>(5.0, 6.0, 'C');
  std::unique_ptr<PointClass[]> array(new PointClass[3]);
  array[2].x = 9.0;
  made->SetName("N");
  EXPECT_EQ(onStack.x + held->point.y + made->y + array[2].x, 1.0 + 4.0 + 6.0 + 9.0);
  EXPECT_EQ(held->tag, 7);
  EXPECT_EQ(made->Name(), "N");
}

}  // namespace
