#pragma once
// Memory for one YAML document that the reader fills: taken from the system in
// chunks and handed out in order, given back all at once when the last node made in
// it (and the document's own reference) is let go. A document holds millions of
// small nodes, entries and lists; one chunk for many of them costs far less than a
// heap block for each. Chunks grow from 64 KB to 2 MB (a document read from a file
// starts at the size the file suggests). A chunk's pages are asked for ahead of
// use, kPopulated bytes at a time, in one call each: taking them one fault at a
// time costs several times as long (most of all in a virtual machine). A chunk of
// the full 2 MB asks for a huge page: measured against small pages asked for in
// bulk, a document of 10^5 points then read three to four times as fast, on a
// first read as well as repeated. Where the system has no huge page to give, the
// chunk takes small pages as before. The chunks go back to the system as soon as
// the arena goes, so a freed document leaves nothing of itself in the process.
//
// Every chunk starts at a multiple of kChunkAlignment with the address of its
// arena, so a node finds its arena from its own address (YamlArena::Of) and needs
// no pointer of its own. Blocks larger than kLargeBlock (the lists of long
// sequences) come from the heap one by one and go back when let go; smaller
// blocks given back before the arena goes (the arrays that lists and maps leave
// behind as they grow after reading) stay until the arena goes.
//
// Only nodes hold references: the lists, map entries and texts of a node live in
// its node's arena and are gone before their node is, so they take memory without
// one. Only the thread that fills or changes the document takes memory; any thread
// may give references back (freeing nodes gives no memory back to the arena).
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory_resource>

class YamlArena : public std::pmr::memory_resource {
 public:
  static constexpr std::size_t kChunkAlignment = std::size_t(2) << 20;
  static constexpr std::size_t kLargeBlock = 64 * 1024;
  static constexpr std::size_t kPopulated = 256 * 1024;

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
    references_.fetch_add(1, std::memory_order_relaxed);
    return block;
  }
  // Memory that lives as long as the arena, for the node being filled: nodes,
  // entries and lists lie at their own alignment one after another, characters of
  // texts at any byte.
  void* Take(std::size_t bytes, std::size_t alignment) {
    char* at = reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(next_) + alignment - 1) & ~(alignment - 1));
    if (bytes <= kLargeBlock && bytes <= static_cast<std::size_t>(end_ - at)) {
      next_ = at + bytes;
      return at;
    }
    return TakeSlowly(bytes, alignment);
  }
  // The document is expected to take about `bytes` (a file being read): the next
  // chunks are made that large (up to a whole chunk) rather than grown towards it.
  void Expect(std::size_t bytes) noexcept;

  // Chunks that all arenas hold now, taken from the system and not yet given back.
  static std::size_t ChunksHeld() noexcept;

  // Gives back the references of `count` nodes; the last reference frees the arena.
  void ReleaseNodes(long count) noexcept;
  // Gives back the caller's reference.
  void ReleaseOwner() noexcept { ReleaseNodes(1); }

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
  // Hands out the chunk's memory from now on.
  void UseChunk(std::uintptr_t aligned, std::size_t size);
  // Makes the pages from end_ on resident, to at least `needed`; false when the
  // chunk ends before it.
  bool Populate(char* needed) noexcept;
  std::atomic<long> references_{1};
  ChunkHeader* lastChunk_ = nullptr;
  LargeHeader* largeBlocks_ = nullptr;
  char* next_ = nullptr;
  char* end_ = nullptr;  // the end of the chunk's memory made resident so far
  char* chunkEnd_ = nullptr;
  std::size_t nextChunkSize_ = 64 * 1024;
};
