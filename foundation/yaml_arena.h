#pragma once
// Memory for one YAML document that the reader fills: taken from the system in
// large chunks and handed out in order, given back all at once when the last node
// made in it (and the document's own reference) is let go. A document holds
// millions of small nodes, entries and lists; one chunk for many of them costs far
// less than a heap block for each.
//
// Only nodes hold references: the lists and map entries of a node live in its
// node's arena and are gone before their node is, so they take memory without one.
// Memory given back before the arena goes is not reused.
#include <atomic>
#include <cstddef>
#include <memory_resource>
#include <vector>

class YamlArena : public std::pmr::memory_resource {
 public:
  // A new arena holding one reference, the caller's.
  static YamlArena* Create() { return new YamlArena; }
  YamlArena(const YamlArena&) = delete;
  YamlArena& operator=(const YamlArena&) = delete;

  // Memory for a node, holding a reference until ReleaseNode.
  void* TakeNode(std::size_t bytes, std::size_t alignment);
  void ReleaseNode() { Release(); }
  // Gives back a node's or the caller's reference; the last one frees the arena.
  // Any thread may give back; only the thread that owns the document takes memory.
  void Release();
  // Gives back the caller's reference with the node references it took ahead.
  void ReleaseOwner();

 private:
  YamlArena() = default;
  ~YamlArena() override;

  void* do_allocate(std::size_t bytes, std::size_t alignment) override;
  void do_deallocate(void*, std::size_t, std::size_t) override {}
  bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
    return this == &other;
  }
  void NewChunk(std::size_t atLeast);

  struct Chunk {
    char* data;
    std::size_t size;
    bool mapped;
  };
  std::atomic<long> references_{1};
  // References taken ahead for nodes still to come, so that making a node needs no
  // atomic step; they belong to the owner's reference and go with it.
  long reserved_ = 0;
  std::vector<Chunk> chunks_;
  char* next_ = nullptr;
  char* end_ = nullptr;
  std::size_t nextChunkSize_ = 8 * 1024;
};

// The allocator of nodes made in an arena (std::allocate_shared).
template <typename T>
struct YamlNodeAllocator {
  using value_type = T;
  explicit YamlNodeAllocator(YamlArena* a) : arena(a) {}
  template <typename U>
  YamlNodeAllocator(const YamlNodeAllocator<U>& other) : arena(other.arena) {}
  T* allocate(std::size_t n) { return static_cast<T*>(arena->TakeNode(n * sizeof(T), alignof(T))); }
  void deallocate(T*, std::size_t) { arena->ReleaseNode(); }
  template <typename U>
  bool operator==(const YamlNodeAllocator<U>& other) const { return arena == other.arena; }

  YamlArena* arena;
};
