#pragma once
// A YAML document in memory: a tree of YamlNode objects shared through pYamlNode.
// Map keys are ordered and compared by the program's one collation (collation.h).
//
// A tree is used by one thread at a time, for reading too: the first listing of a
// small map puts its keys in order. The nodes of a document that the reader filled
// share that document's memory (yaml_arena.h), so two threads must not change
// nodes of the same document at the same time either. Holders may be copied and
// let go on any thread, as with std::shared_ptr.
//
// A drawing's document holds millions of nodes, so a node is kept to 24 bytes: its
// count of holders, its text (yaml_text.h) and one word for its containers and kind.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory_resource>
#include <new>
#include <stdexcept>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "foundation/collation.h"
#include "foundation/yaml_arena.h"
#include "foundation/yaml_text.h"
#include "foundation/yaml_writer.h"
#include "platform/ansi_string.h"

class YamlNode;
class Yaml;

// A shared, reference-counted pointer to a node: the count lives in the node.
class YamlNodePointer {
 public:
  constexpr YamlNodePointer() noexcept = default;
  constexpr YamlNodePointer(std::nullptr_t) noexcept {}
  YamlNodePointer(const YamlNodePointer& other) noexcept;
  YamlNodePointer(YamlNodePointer&& other) noexcept : node_(std::exchange(other.node_, nullptr)) {}
  ~YamlNodePointer();
  YamlNodePointer& operator=(const YamlNodePointer& other) noexcept;
  YamlNodePointer& operator=(YamlNodePointer&& other) noexcept;
  YamlNodePointer& operator=(std::nullptr_t) noexcept {
    reset();
    return *this;
  }

  YamlNode* get() const noexcept { return node_; }
  YamlNode& operator*() const noexcept { return *node_; }
  YamlNode* operator->() const noexcept { return node_; }
  explicit operator bool() const noexcept { return node_ != nullptr; }
  void reset() noexcept;
  void swap(YamlNodePointer& other) noexcept { std::swap(node_, other.node_); }
  long use_count() const noexcept;

  friend bool operator==(const YamlNodePointer& a, const YamlNodePointer& b) noexcept {
    return a.node_ == b.node_;
  }
  friend bool operator==(const YamlNodePointer& a, std::nullptr_t) noexcept { return !a.node_; }


 private:
  friend class YamlNode;
  friend class Yaml;

  // Takes over the one reference that a newly made node starts with.
  static YamlNodePointer Adopt(YamlNode* node) noexcept {
    YamlNodePointer pointer;
    pointer.node_ = node;
    return pointer;
  }
  // A further holder of a node that is held already.
  static YamlNodePointer Share(YamlNode* node) noexcept;

  YamlNode* node_ = nullptr;
};

using pYamlNode = YamlNodePointer;
// Lists and maps of nodes that the reader made take their memory from the
// document's arena; those of nodes made by hand from the heap.
using YamlNodeVector = std::pmr::vector<pYamlNode>;

// The children of a map: key and holder pairs, listed in collation order. Each
// pair has a place of its own, so a holder stays where it is while other keys come
// and go (YamlNode::Child hands out the holder itself); the order is kept in an
// array of pointers.
//
// A small map keeps its keys in the order they came and finds them by their bytes
// (keys are one key only when they are the same bytes); it is put in collation
// order when it is first listed or grows beyond kLooseKeys, and stays so. The maps
// of a drawing are small and their keys come in the writer's own order, so reading
// them needs no collation at all.
class YamlNodeMap {
 public:
  using value_type = std::pair<const YamlText, pYamlNode>;
  static constexpr std::uint32_t kLooseKeys = 16;

  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = YamlNodeMap::value_type;
    using difference_type = std::ptrdiff_t;
    using pointer = const value_type*;
    using reference = const value_type&;

    const_iterator() = default;
    reference operator*() const { return **at_; }
    pointer operator->() const { return *at_; }
    const_iterator& operator++() {
      ++at_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator old = *this;
      ++at_;
      return old;
    }
    bool operator==(const const_iterator& other) const { return at_ == other.at_; }

   private:
    friend class YamlNodeMap;
    explicit const_iterator(value_type* const* at) : at_(at) {}
    value_type* const* at_ = nullptr;
  };

  YamlNodeMap() : YamlNodeMap(std::pmr::new_delete_resource()) {}
  explicit YamlNodeMap(std::pmr::memory_resource* memory) : memory_(memory) {}
  ~YamlNodeMap();
  YamlNodeMap(const YamlNodeMap&) = delete;
  YamlNodeMap& operator=(const YamlNodeMap&) = delete;

  // The holder under the key, or null when the key is absent.
  pYamlNode* Find(std::string_view key);
  const pYamlNode* Find(std::string_view key) const;
  // Puts the node under the key when the key is absent. Returns the holder under
  // the key and whether the node was put there.
  std::pair<pYamlNode*, bool> Emplace(std::string_view key, pYamlNode node);
  // As Emplace, but the node is moved only when it is put there; otherwise the
  // caller keeps it.
  std::pair<pYamlNode*, bool> TryEmplace(std::string_view key, pYamlNode& node) {
    return TryEmplaceIn(key, node, nullptr);
  }
  // Removes the key; true when it was there.
  bool Erase(std::string_view key);

  // The entries in collation order (a small map is put in order here, once).
  const_iterator begin() const {
    if (loose_) PutInOrder();
    return const_iterator(slots_);
  }
  const_iterator end() const { return const_iterator(slots_ + size_); }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  std::pmr::memory_resource* Memory() const { return memory_; }

 private:
  friend class Yaml;  // the reader passes its arena for the entries' memory

  // TryEmplace, with the memory of the new entry taken from `arena` directly when
  // it is the map's own memory; `place`, when given, is memory of that arena the
  // entry may take (unused when it goes elsewhere).
  std::pair<pYamlNode*, bool> TryEmplaceIn(std::string_view key, pYamlNode& node, YamlArena* arena,
                                           void* place = nullptr) {
    if (loose_) {
      for (std::uint32_t i = 0; i < size_; ++i)
        if (SameKey(*slots_[i], key)) return {&slots_[i]->second, false};
      if (size_ < kLooseKeys) {
        if (size_ == capacity_) Grow(arena);
        value_type* entry = NewEntry(key, node, arena, place);
        slots_[size_++] = entry;
        return {&entry->second, true};
      }
    }
    return Place(key, node);
  }
  static bool SameKey(const value_type& entry, std::string_view key) {
    const YamlText& text = entry.first;
    return text.size() == key.size() && (key.empty() || (text[0] == key[0] && text.view() == key));
  }
  // The place of the key, or size_ when it is absent.
  std::uint32_t IndexOf(std::string_view key) const;
  // The first place whose key does not sort before `key` (in collation order).
  std::uint32_t LowerBound(std::string_view key) const;
  std::pair<pYamlNode*, bool> Place(std::string_view key, pYamlNode& node);
  value_type* NewEntry(std::string_view key, pYamlNode& node, YamlArena* arena = nullptr,
                       void* place = nullptr) {
    const bool fromArena = arena && arena == memory_;
    if (!fromArena || !place)
      place = fromArena ? arena->Take(sizeof(value_type), alignof(value_type))
                        : memory_->allocate(sizeof(value_type), alignof(value_type));
    try {
      return new (place) value_type(std::piecewise_construct, std::forward_as_tuple(key),
                                    std::forward_as_tuple(std::move(node)));
    } catch (...) {
      memory_->deallocate(place, sizeof(value_type), alignof(value_type));
      throw;
    }
  }
  [[gnu::noinline]] void Grow(YamlArena* arena = nullptr);
  // Sorts the entries by the collation; the order does not change what a
  // reader of the map sees, so a listing may do it.
  void PutInOrder() const;

  mutable value_type** slots_ = nullptr;
  std::uint32_t size_ = 0;
  std::uint32_t capacity_ : 31 = 0;
  mutable std::uint32_t loose_ : 1 = 1;  // in arrival order, not yet in collation order
  std::pmr::memory_resource* memory_;
};

// Raised when a value is stored into a node of a kind that cannot take it.
class YamlTypeError : public std::runtime_error {
 public:
  YamlTypeError() : std::runtime_error("Type Error") {}
};

class YamlNode {
 public:
  // The kind of a node. NoLevel and ItemMap only mark levels in the reader's tables.
  enum NodeType { Sequence = 0, Map = 1, Scalar = 2, NoLevel = 3, ItemMap = 4, Unset = 5 };

  // An empty scalar.
  YamlNode() noexcept = default;
  explicit YamlNode(NodeType kind) noexcept : state_(static_cast<std::uintptr_t>(kind)) {}
  ~YamlNode();
  YamlNode(const YamlNode&) = delete;
  YamlNode& operator=(const YamlNode&) = delete;

  NodeType Kind() const { return static_cast<NodeType>(state_ & kKindBits); }
  // The scalar text (kept whatever the kind).
  const YamlText& Text() const { return text_; }

  // The holder of the child under the key. The node becomes a map whatever it was;
  // an absent key gets a new Unset node first.
  pYamlNode& Child(std::string_view key);
  // The holder of item n (from 0). The node becomes a sequence whatever it was;
  // Unset items are appended until item n exists. Throws std::out_of_range for n < 0.
  pYamlNode& Item(int n);
  // The node is a map and has the key. Never changes the node.
  bool HasKey(std::string_view key) const;
  // Number of items when the node is a sequence, else 0.
  int SequenceSize() const;
  // Number of items whatever the kind.
  int ItemCount() const;
  // Keys of a map in collation order; empty for any other kind.
  std::vector<AnsiString> SortedKeys() const;

  // The node as YAML lines; ToText joins them with "\n" after each line, and
  // DocumentText puts "---\n" before that.
  pYamlStringList ToLines() const;
  AnsiString ToText() const;
  AnsiString DocumentText() const;

  // Each throws YamlTypeError, leaving the node unchanged, when the kind cannot take the value.
  // Unset or scalar becomes a scalar holding the text; a map or sequence fails.
  void SetText(std::string_view text);
  // Unset or scalar becomes a map; a map takes the entry (a present key keeps its
  // child, the new node is dropped); a sequence fails.
  void Insert(std::string_view key, pYamlNode node);
  // Unset or scalar becomes a sequence; a sequence takes the item at its end; a map fails.
  void Append(pYamlNode node);
  // Removes the key from a map; true when it was there. Other kinds are left alone.
  bool RemoveKey(std::string_view key);

  // The containers, whatever the kind (the kind says which one counts).
  const YamlNodeVector& Items() const;
  const YamlNodeMap& Children() const;

 private:
  friend class YamlNodePointer;
  friend class Yaml;  // the reader makes nodes in its arena and fills them directly
  friend pYamlNode NewYamlNode(NodeType kind);

  // Most nodes of a document are scalars: the containers are made when first used,
  // and the item list only for a node that gets items.
  struct alignas(16) Containers {
    explicit Containers(std::pmr::memory_resource* memory) : children(memory) {}
    ~Containers();
    YamlNodeMap children;
    YamlNodeVector* items = nullptr;
  };

  // state_: the address of the containers (aligned to 16), the kind in the low
  // three bits and, in the fourth, whether the node was made in an arena.
  static constexpr std::uintptr_t kKindBits = 7;
  static constexpr std::uintptr_t kInArena = 8;
  static constexpr std::uintptr_t kContainerBits = ~std::uintptr_t(15);

  Containers* OwnContainers() const {
    return reinterpret_cast<Containers*>(state_ & kContainerBits);
  }
  void SetKind(NodeType kind) { state_ = (state_ & ~kKindBits) | static_cast<std::uintptr_t>(kind); }
  // The containers, made from `memory` when the node has none yet (the reader
  // passes its document's arena; nodes changed later take the heap).
  Containers& Own(std::pmr::memory_resource* memory = std::pmr::new_delete_resource()) {
    Containers* containers = OwnContainers();
    return containers ? *containers : MakeContainers(memory);
  }
  YamlNodeVector& OwnItems(std::pmr::memory_resource* memory = std::pmr::new_delete_resource()) {
    Containers& containers = Own(memory);
    return containers.items ? *containers.items : MakeItems(containers);
  }
  Containers& MakeContainers(std::pmr::memory_resource* memory);
  static YamlNodeVector& MakeItems(Containers& containers);
  void DestroyContainers() noexcept;

  // The first holder of a node just made.
  static pYamlNode Hold(YamlNode* made) noexcept {
    made->references_.store(1, std::memory_order_relaxed);
    return YamlNodePointer::Adopt(made);
  }
  void AddReference() noexcept { references_.fetch_add(1, std::memory_order_relaxed); }
  void DropReference() noexcept {
    if (references_.fetch_sub(1, std::memory_order_acq_rel) == 1) Free(this);
  }
  // Frees a node whose last holder went, and the nodes that go with it.
  static void Free(YamlNode* node) noexcept;

  std::atomic<std::uint32_t> references_{0};
  YamlText text_;
  std::uintptr_t state_ = Scalar;
};

static_assert(sizeof(YamlNode) == 24, "a YAML node takes 24 bytes");

inline YamlNodePointer::YamlNodePointer(const YamlNodePointer& other) noexcept : node_(other.node_) {
  if (node_) node_->AddReference();
}

inline YamlNodePointer::~YamlNodePointer() {
  if (node_) node_->DropReference();
}

inline YamlNodePointer& YamlNodePointer::operator=(const YamlNodePointer& other) noexcept {
  YamlNodePointer(other).swap(*this);
  return *this;
}

inline YamlNodePointer& YamlNodePointer::operator=(YamlNodePointer&& other) noexcept {
  YamlNodePointer(std::move(other)).swap(*this);
  return *this;
}

inline void YamlNodePointer::reset() noexcept { YamlNodePointer().swap(*this); }

inline long YamlNodePointer::use_count() const noexcept {
  return node_ ? static_cast<long>(node_->references_.load(std::memory_order_relaxed)) : 0;
}

inline YamlNodePointer YamlNodePointer::Share(YamlNode* node) noexcept {
  if (node) node->AddReference();
  return Adopt(node);
}

// A new node of the given kind, made on the heap.
pYamlNode NewYamlNode(YamlNode::NodeType kind = YamlNode::Scalar);

// YamlNode::Child of the node the holder points to (an empty holder first gets an Unset node).
pYamlNode& YamlChild(pYamlNode& holder, std::string_view key);
// ToText of the node with the characters of code 32 and below removed from both
// ends: a scalar's value. "" for an empty holder.
AnsiString YamlTrimmedText(const pYamlNode& node);
