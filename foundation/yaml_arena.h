#pragma once
// Memory for one YAML document that the reader fills: taken from the system in
// chunks and handed out in order, given back all at once when the last node made in
// it (and the document's own reference) is let go. A document holds millions of
// small nodes, entries and lists; one chunk for many of them costs far less than a
// heap block for each.
//
// Every chunk starts at a multiple of kChunkAlignment with the address of its
// arena, so a node finds its arena from its own address (YamlArena::Of) and needs
// no pointer of its own. Blocks larger than kLargeBlock (the lists of long
// sequences) come from the heap one by one and go back when let go; memory of
// smaller blocks given back before the arena goes is not reused.
//
// Only nodes hold references: the lists, map entries and texts of a node live in
// its node's arena and are gone before their node is, so they take memory without
// one. Only the thread that fills or changes the document takes memory; any thread
// may give references back.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory_resource>

class YamlArena : public std::pmr::memory_resource {
 public:
  static constexpr std::size_t kChunkAlignment = std::size_t(1) << 20;
  static constexpr std::size_t kLargeBlock = 64 * 1024;

  // A new arena holding one reference, the caller's.
  static YamlArena* Create() { return new YamlArena; }
  YamlArena(const YamlArena&) = delete;
  YamlArena& operator=(const YamlArena&) = delete;

  // The arena that holds a node made by TakeNode.
  static YamlArena& Of(const void* node) noexcept {
    const auto chunk = reinterpret_cast<std::uintptr_t>(node) & ~(kChunkAlignment - 1);
    return *reinterpret_cast<const ChunkHeader*>(chunk)->arena;
  }

  // Memory for a node, holding a reference until ReleaseNodes.
  void* TakeNode(std::size_t bytes, std::size_t alignment) {
    void* block = Take(bytes, alignment);
    if (reserved_ == 0) ReserveReferences();
    --reserved_;
    return block;
  }
  // Memory that lives as long as the arena, for the node being filled.
  void* Take(std::size_t bytes, std::size_t alignment) {
    const auto at = (reinterpret_cast<std::uintptr_t>(next_) + alignment - 1) & ~(alignment - 1);
    if (next_ && bytes <= kLargeBlock && at + bytes <= reinterpret_cast<std::uintptr_t>(end_)) {
      next_ = reinterpret_cast<char*>(at + bytes);
      return reinterpret_cast<char*>(at);
    }
    return TakeSlowly(bytes, alignment);
  }

  // Gives back the references of `count` nodes; the last reference frees the arena.
  void ReleaseNodes(long count) noexcept;
  // Gives back the caller's reference with the node references it took ahead.
  void ReleaseOwner() noexcept;

 private:
  struct ChunkHeader {
    YamlArena* arena;
    ChunkHeader* previous;
    std::size_t size;
  };
  struct LargeHeader;

  YamlArena() = default;
  ~YamlArena() override;

  void* do_allocate(std::size_t bytes, std::size_t alignment) override { return Take(bytes, alignment); }
  void do_deallocate(void* block, std::size_t bytes, std::size_t alignment) override;
  bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
    return this == &other;
  }
  [[gnu::noinline]] void* TakeSlowly(std::size_t bytes, std::size_t alignment);
  void NewChunk(std::size_t atLeast);
  void ReserveReferences();

  std::atomic<long> references_{1};
  // References taken ahead for nodes still to come, so that making a node needs no
  // atomic step; they belong to the owner's reference and go with it.
  long reserved_ = 0;
  ChunkHeader* lastChunk_ = nullptr;
  LargeHeader* largeBlocks_ = nullptr;
  char* next_ = nullptr;
  char* end_ = nullptr;
  std::size_t nextChunkSize_ = 64 * 1024;
};
