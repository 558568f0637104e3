#include "foundation/yaml_arena.h"

#include <sys/mman.h>

#include <algorithm>
#include <mutex>
#include <new>

namespace {
constexpr std::size_t kPage = 4096;

// Full-size chunks of freed documents, kept for the next document. Fresh pages
// from the system cost a fault and zeroing each, which is most of what reading a
// large file costs beyond parsing; a kept chunk costs nothing. At most
// kKeptChunks chunks (128 MB) are kept, whatever the documents' sizes; the rest go
// back to the system.
class KeptChunks {
 public:
  static constexpr std::size_t kKeptChunks = 128;

  static KeptChunks& Instance() {
    // Never destroyed: arenas may go after static destruction has begun.
    static KeptChunks* kept = new KeptChunks;
    return *kept;
  }
  void* Take() {
    std::lock_guard<std::mutex> lock(mutex_);
    return count_ > 0 ? chunks_[--count_] : nullptr;
  }
  // False when the cache is full and the caller must give the chunk back.
  bool Keep(void* chunk) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (count_ == kKeptChunks) return false;
    chunks_[count_++] = chunk;
    return true;
  }

 private:
  std::mutex mutex_;
  void* chunks_[kKeptChunks] = {};
  std::size_t count_ = 0;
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
    if (chunk->size == kChunkAlignment) {
#ifdef MADV_FREE
      // The system may still reclaim a kept chunk's pages when memory runs short.
      ::madvise(chunk, chunk->size, MADV_FREE);
#endif
      kept = KeptChunks::Instance().Keep(chunk);
    }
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
  // A kept chunk is already in memory: take it whatever size was due, and go on
  // with full-size chunks since the smaller ones would save no memory.
  if (void* kept = KeptChunks::Instance().Take()) {
    size = kChunkAlignment;
    nextChunkSize_ = kChunkAlignment;
    UseChunk(reinterpret_cast<std::uintptr_t>(kept), size);
    return;
  }
  // Map more than needed and keep the part that starts at a multiple of the alignment.
  const std::size_t mapped = size + kChunkAlignment;
  void* area = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (area == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(area);
  const auto aligned = (start + kChunkAlignment - 1) & ~(kChunkAlignment - 1);
  if (aligned > start) ::munmap(area, aligned - start);
  const std::size_t after = start + mapped - (aligned + size);
  if (after > 0) ::munmap(reinterpret_cast<void*>(aligned + size), after);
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
