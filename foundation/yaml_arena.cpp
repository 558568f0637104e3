#include "foundation/yaml_arena.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <new>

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
#ifdef MADV_HUGEPAGE
  // A whole chunk is one huge page where the system has one to give: one fault and
  // one entry of the address cache instead of 512 (smaller chunks stay small pages).
  if (size == kAlignment) ::madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
#endif
  return aligned;
}

std::atomic<std::size_t> chunksHeld{0};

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
    ::munmap(chunk, chunk->size);
    chunksHeld.fetch_sub(1, std::memory_order_relaxed);
    chunk = previous;
  }
  for (LargeHeader* block = largeBlocks_; block;) {
    LargeHeader* previous = block->previous;
    ::operator delete(block, std::align_val_t(block->alignment));
    block = previous;
  }
}

std::size_t YamlArena::ChunksHeld() noexcept { return chunksHeld.load(std::memory_order_relaxed); }

void YamlArena::ReleaseNodes(long count) noexcept {
  if (references_.fetch_sub(count, std::memory_order_acq_rel) == count) delete this;
}

void YamlArena::Expect(std::size_t bytes) noexcept {
  // Chunks up to the expected size would only be steps towards it.
  while (nextChunkSize_ < kChunkAlignment && nextChunkSize_ < bytes) nextChunkSize_ *= 2;
}

void YamlArena::NewChunk(std::size_t atLeast) {
  std::size_t size = nextChunkSize_;
  while (size < atLeast) size *= 2;
  if (size > kChunkAlignment) throw std::bad_alloc();
  if (nextChunkSize_ < kChunkAlignment) nextChunkSize_ *= 2;
  const std::uintptr_t aligned = MapChunk(size);
  if (!aligned) throw std::bad_alloc();
  chunksHeld.fetch_add(1, std::memory_order_relaxed);
  UseChunk(aligned, size);
}

void YamlArena::UseChunk(std::uintptr_t aligned, std::size_t size) {
  auto* chunk = reinterpret_cast<ChunkHeader*>(aligned);
  chunk->arena = this;
  chunk->previous = lastChunk_;
  chunk->size = size;
  lastChunk_ = chunk;
  next_ = reinterpret_cast<char*>(chunk + 1);
  chunkEnd_ = reinterpret_cast<char*>(aligned + size);
  end_ = next_;
}

bool YamlArena::Populate(char* needed) noexcept {
  if (needed > chunkEnd_) return false;
  const auto wanted = (reinterpret_cast<std::uintptr_t>(needed) + kPopulated - 1) & ~(kPopulated - 1);
  char* const end = std::min(reinterpret_cast<char*>(wanted), chunkEnd_);
#ifdef MADV_POPULATE_WRITE
  // Where the system cannot, the pages come one fault at a time as they are used.
  const auto from = reinterpret_cast<std::uintptr_t>(end_) & ~(kPage - 1);
  ::madvise(reinterpret_cast<void*>(from), reinterpret_cast<std::uintptr_t>(end) - from, MADV_POPULATE_WRITE);
#endif
  end_ = end;
  return true;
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
  // The chunk has room beyond the pages made resident so far.
  char* at = reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(next_) + alignment - 1) & ~(alignment - 1));
  if (next_ && Populate(at + bytes)) return Take(bytes, alignment);
  // The rest of the current chunk is too small: start a new one.
  const std::size_t needed = sizeof(ChunkHeader) + bytes + alignment;
  NewChunk((needed + kPage - 1) & ~(kPage - 1));
  return Take(bytes, alignment);
}

void YamlArena::do_deallocate(void* block, std::size_t bytes, std::size_t alignment) {
  if (bytes <= kLargeBlock) return;  // given back with the arena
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
