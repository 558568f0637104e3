#include "foundation/yaml_arena.h"

#include <sys/mman.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

namespace {
constexpr std::size_t kPage = 4096;

// Maps `size` bytes starting at a multiple of the chunk alignment; 0 when the
// system has no memory to give.
std::uintptr_t MapChunk(std::size_t size) {
  constexpr std::size_t kAlignment = YamlArena::kChunkAlignment;
  // Map more than needed and keep the part that starts at a multiple of the alignment.
  const std::size_t mapped = size + kAlignment;
  void* area = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (area == MAP_FAILED) return 0;
  const auto start = reinterpret_cast<std::uintptr_t>(area);
  const auto aligned = (start + kAlignment - 1) & ~(kAlignment - 1);
  if (aligned > start) ::munmap(area, aligned - start);
  const std::size_t after = start + mapped - (aligned + size);
  if (after > 0) ::munmap(reinterpret_cast<void*>(aligned + size), after);
  return aligned;
}

// Brings every page of a chunk into memory.
void Populate(std::uintptr_t chunk, std::size_t size) {
#ifdef MADV_POPULATE_WRITE
  if (::madvise(reinterpret_cast<void*>(chunk), size, MADV_POPULATE_WRITE) == 0) return;
#endif
  // Kernels before 5.14: a write to each page does the same.
  for (std::size_t at = 0; at < size; at += kPage) reinterpret_cast<volatile char*>(chunk)[at] = 0;
}

// Full-size chunks ready for the next arena that needs one: those of freed
// documents, and fresh ones that a helper thread brings into memory ahead of a
// large document being read. A fresh page costs a fault and zeroing on first
// touch, which is most of what reading a large file costs beyond parsing (much
// more on virtual machines); taken on another core, it is off the reader's way.
// At most kReady chunks (32 MB) are kept, whatever the documents' sizes; the
// rest go back to the system. Kept pages stay in memory (marking them free for
// the system made reusing them slower than fresh ones on virtual machines).
class ReadyChunks {
 public:
  static constexpr std::size_t kReady = 32;

  static ReadyChunks& Instance() {
    // Never destroyed: arenas may go after static destruction has begun, and
    // the helper thread waits on it until the process ends.
    static ReadyChunks* ready = new ReadyChunks;
    return *ready;
  }
  // A ready chunk or nullptr. `growing`: the caller fills a large document, so
  // the helper should make chunks ready ahead of it.
  void* Take(bool growing) {
    std::lock_guard<std::mutex> lock(mutex_);
    void* chunk = count_ > 0 ? chunks_[--count_] : nullptr;
    if (growing && count_ < kReady / 2 && !warming_ && StartHelper()) {
      warming_ = true;
      wake_.notify_one();
    }
    return chunk;
  }
  // False when the store is full and the caller must give the chunk back.
  bool Keep(void* chunk) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (count_ == kReady) return false;
    chunks_[count_++] = chunk;
    return true;
  }

 private:
  // Under the lock. False when no helper can run: chunks are then only kept.
  bool StartHelper() {
    if (helper_ == kNone) {
      try {
        std::thread(&ReadyChunks::Warm, this).detach();
        helper_ = kRunning;
      } catch (const std::system_error&) {
        helper_ = kFailed;
      }
    }
    return helper_ == kRunning;
  }
  [[noreturn]] void Warm() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
      wake_.wait(lock, [this] { return warming_; });
      while (count_ < kReady) {
        lock.unlock();
        const std::uintptr_t chunk = MapChunk(YamlArena::kChunkAlignment);
        if (chunk) Populate(chunk, YamlArena::kChunkAlignment);
        lock.lock();
        if (!chunk) break;
        // Freed documents may have filled the store meanwhile.
        if (count_ == kReady) {
          ::munmap(reinterpret_cast<void*>(chunk), YamlArena::kChunkAlignment);
          break;
        }
        chunks_[count_++] = reinterpret_cast<void*>(chunk);
      }
      warming_ = false;
    }
  }

  enum Helper { kNone, kRunning, kFailed };
  std::mutex mutex_;
  std::condition_variable wake_;
  void* chunks_[kReady] = {};
  std::size_t count_ = 0;
  bool warming_ = false;
  Helper helper_ = kNone;
};
}  // namespace

// A block above kLargeBlock: its header, then the block at its alignment.
struct YamlArena::LargeHeader {
  LargeHeader* previous;
  LargeHeader* next;
  std::size_t alignment;
};

YamlArena::~YamlArena() {
  for (ChunkHeader* chunk = lastChunk_; chunk;) {
    ChunkHeader* previous = chunk->previous;
    bool kept = false;
    if (chunk->size == kChunkAlignment) kept = ReadyChunks::Instance().Keep(chunk);
    if (!kept) ::munmap(chunk, chunk->size);
    chunk = previous;
  }
  for (LargeHeader* block = largeBlocks_; block;) {
    LargeHeader* previous = block->previous;
    ::operator delete(block, std::align_val_t(block->alignment));
    block = previous;
  }
}

void YamlArena::ReleaseNodes(long count) noexcept {
  if (references_.fetch_sub(count, std::memory_order_acq_rel) == count) delete this;
}

void YamlArena::ReleaseOwner() noexcept {
  const long mine = reserved_ + 1;
  reserved_ = 0;
  ReleaseNodes(mine);
}

void YamlArena::ReserveReferences() {
  constexpr long kAhead = 1024;
  references_.fetch_add(kAhead, std::memory_order_relaxed);
  reserved_ = kAhead;
}

void YamlArena::NewChunk(std::size_t atLeast) {
  std::size_t size = nextChunkSize_;
  while (size < atLeast) size *= 2;
  if (size > kChunkAlignment) throw std::bad_alloc();
  if (nextChunkSize_ < kChunkAlignment) nextChunkSize_ *= 2;
  // A ready chunk is already in memory: take it whatever size was due, and go on
  // with full-size chunks since the smaller ones would save no memory. A document
  // past a few full-size chunks is a large one, worth having chunks made ready.
  if (chunksTaken_ < kGrowingAfter) ++chunksTaken_;
  if (void* ready = ReadyChunks::Instance().Take(chunksTaken_ == kGrowingAfter)) {
    nextChunkSize_ = kChunkAlignment;
    UseChunk(reinterpret_cast<std::uintptr_t>(ready), kChunkAlignment);
    return;
  }
  const std::uintptr_t aligned = MapChunk(size);
  if (!aligned) throw std::bad_alloc();
  UseChunk(aligned, size);
}

void YamlArena::UseChunk(std::uintptr_t aligned, std::size_t size) {
  auto* chunk = reinterpret_cast<ChunkHeader*>(aligned);
  chunk->arena = this;
  chunk->previous = lastChunk_;
  chunk->size = size;
  lastChunk_ = chunk;
  next_ = reinterpret_cast<char*>(chunk + 1);
  end_ = reinterpret_cast<char*>(aligned + size);
}

namespace {
// Where a large block lies after its header: the same for the same alignment.
std::size_t LargeAlignment(std::size_t alignment, std::size_t headerAlignment) {
  return std::max(alignment, headerAlignment);
}
}  // namespace

void* YamlArena::TakeSlowly(std::size_t bytes, std::size_t alignment) {
  if (bytes > kLargeBlock) {
    const std::size_t align = LargeAlignment(alignment, alignof(LargeHeader));
    const std::size_t headerSize = (sizeof(LargeHeader) + align - 1) & ~(align - 1);
    auto* block = static_cast<LargeHeader*>(::operator new(headerSize + bytes, std::align_val_t(align)));
    block->previous = largeBlocks_;
    block->next = nullptr;
    block->alignment = align;
    if (largeBlocks_) largeBlocks_->next = block;
    largeBlocks_ = block;
    return reinterpret_cast<char*>(block) + headerSize;
  }
  // The rest of the current chunk is too small: start a new one.
  const std::size_t needed = sizeof(ChunkHeader) + bytes + alignment;
  NewChunk((needed + kPage - 1) & ~(kPage - 1));
  return Take(bytes, alignment);
}

void YamlArena::do_deallocate(void* block, std::size_t bytes, std::size_t alignment) {
  if (bytes <= kLargeBlock) {
    const int grain = ReusedClass(bytes, alignment);
    if (grain >= 0) {
      auto* reusable = static_cast<Reusable*>(block);
      reusable->next = reusable_[grain];
      reusable_[grain] = reusable;
    }
    return;  // otherwise given back with the arena
  }
  const std::size_t align = LargeAlignment(alignment, alignof(LargeHeader));
  const std::size_t headerSize = (sizeof(LargeHeader) + align - 1) & ~(align - 1);
  auto* header = reinterpret_cast<LargeHeader*>(static_cast<char*>(block) - headerSize);
  if (header->previous) header->previous->next = header->next;
  if (header->next)
    header->next->previous = header->previous;
  else
    largeBlocks_ = header->previous;
  ::operator delete(header, std::align_val_t(header->alignment));
}
