#include "foundation/yaml_arena.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace {
constexpr std::size_t kLargestChunk = 4 * 1024 * 1024;
constexpr std::size_t kMappedChunk = 512 * 1024;
}  // namespace

YamlArena::~YamlArena() {
  for (const Chunk& chunk : chunks_) {
    if (chunk.mapped)
      ::munmap(chunk.data, chunk.size);
    else
      ::operator delete(chunk.data);
  }
}

void YamlArena::Release() {
  if (references_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

void YamlArena::NewChunk(std::size_t atLeast) {
  std::size_t size = nextChunkSize_;
  while (size < atLeast) size *= 2;
  if (nextChunkSize_ < kLargestChunk) nextChunkSize_ *= 2;
  Chunk chunk{nullptr, size, false};
  if (size >= kMappedChunk) {
    // Large chunks come with their pages ready: one step instead of a fault per page.
    void* data = ::mmap(nullptr, size, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (data != MAP_FAILED) {
      chunk.data = static_cast<char*>(data);
      chunk.mapped = true;
    }
  }
  if (!chunk.data) chunk.data = static_cast<char*>(::operator new(size));
  chunks_.reserve(chunks_.size() + 1);
  chunks_.push_back(chunk);
  next_ = chunk.data;
  end_ = chunk.data + size;
}

void* YamlArena::do_allocate(std::size_t bytes, std::size_t alignment) {
  auto aligned = [this, alignment] {
    const auto at = reinterpret_cast<std::uintptr_t>(next_);
    return reinterpret_cast<char*>((at + alignment - 1) & ~(std::uintptr_t(alignment) - 1));
  };
  char* block = next_ ? aligned() : nullptr;
  if (!block || bytes > static_cast<std::size_t>(end_ - block)) {
    NewChunk(bytes + alignment);
    block = aligned();
  }
  next_ = block + bytes;
  return block;
}

void* YamlArena::TakeNode(std::size_t bytes, std::size_t alignment) {
  void* block = do_allocate(bytes, alignment);
  if (reserved_ == 0) {
    constexpr long kAhead = 1024;
    references_.fetch_add(kAhead, std::memory_order_relaxed);
    reserved_ = kAhead;
  }
  --reserved_;
  return block;
}

void YamlArena::ReleaseOwner() {
  const long mine = reserved_ + 1;
  reserved_ = 0;
  if (references_.fetch_sub(mine, std::memory_order_acq_rel) == mine) delete this;
}
