#pragma once
// A YAML document in memory: a tree of YamlNode objects shared through pYamlNode.
// Map keys are ordered and compared by the program's one collation (collation.h).
//
// A tree is used by one thread at a time, for reading too: the first listing of a
// small map puts its keys in order, and the first use of a read scalar's holder
// makes its node. The nodes of a document that the reader filled share that
// document's memory (yaml_arena.h), so two threads must not use (even read) nodes
// of the same document at the same time either. Holders may be copied and
// let go on any thread, as with std::shared_ptr.
//
// A drawing's document holds millions of nodes, so a node is kept to 12 bytes: its
// count of holders and its text (yaml_text.h), whose word holds the kind and the
// containers of a node that is not a scalar.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

// The items of a sequence: a list of holders. A node's own list lives in its
// node's memory (the document's arena for nodes the reader made, else the heap);
// a copy is a list of its own on the heap.
class YamlNodeVector {
 public:
  using value_type = pYamlNode;
  using size_type = std::size_t;
  using const_iterator = const pYamlNode*;
  using iterator = pYamlNode*;
  using const_reverse_iterator = std::reverse_iterator<const pYamlNode*>;

  YamlNodeVector() noexcept = default;
  YamlNodeVector(const YamlNodeVector& other);
  YamlNodeVector& operator=(const YamlNodeVector& other);
  ~YamlNodeVector();

  std::size_t size() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }
  const pYamlNode& operator[](std::size_t i) const noexcept { return data_[i]; }
  pYamlNode& operator[](std::size_t i) noexcept { return data_[i]; }
  const pYamlNode& front() const noexcept { return data_[0]; }
  const pYamlNode& back() const noexcept { return data_[size_ - 1]; }
  const pYamlNode* data() const noexcept { return data_; }
  const pYamlNode* begin() const noexcept { return data_; }
  const pYamlNode* end() const noexcept { return data_ + size_; }
  pYamlNode* begin() noexcept { return data_; }
  pYamlNode* end() noexcept { return data_ + size_; }
  const_reverse_iterator rbegin() const noexcept { return const_reverse_iterator(end()); }
  const_reverse_iterator rend() const noexcept { return const_reverse_iterator(begin()); }

  void push_back(pYamlNode node);

 private:
  // Lets every holder go; the memory stays.
  void ReleaseHolders() noexcept;
  friend class YamlNode;
  friend class Yaml;

  // An empty list whose memory is the arena the list itself lies in.
  struct InArenaTag {};
  explicit YamlNodeVector(InArenaTag) noexcept : inArena_(1) {}
  std::pmr::memory_resource* Memory() const noexcept;
  void Grow();

  pYamlNode* data_ = nullptr;
  std::uint32_t size_ = 0;
  std::uint32_t capacity_ : 30 = 0;
  std::uint32_t inArena_ : 1 = 0;     // the list and its holders take the arena's memory
  std::uint32_t dataInBlock_ : 1 = 0;  // the holders lie right after the list, in its block
};

// The children of a map: keys and the holders under them, listed in collation
// order. Each holder keeps its place, so it stays where it is while other keys come
// and go (YamlNode::Child hands out the holder itself).
//
// A map the reader filled is packed: its holders lie right after it in collation
// order, and its keys in an array that every map of the document with the same
// keys shares (the maps of a drawing's points all have the same few keys). Most
// children of such a map are scalars that nothing else holds; the map keeps their
// texts in their holders' places instead of a node for each (a node of its own
// would be the larger part of a drawing's document). The first use of such an
// entry's holder (Find, a listing, YamlNode::Child) makes its node there, so a
// reader of the map sees holders as always; the writer and lookups of keys alone
// make none. A map
// that is changed later, or made by hand, keeps an array of pointers to its
// entries, each with its key and the place of its holder (the holders of a packed
// map stay where they were). A small such map keeps its keys in the order they
// came and finds them by their bytes (keys are one key only when they are the same
// bytes); it is put in collation order when it is first listed or grows beyond
// kLooseKeys, and stays so.
//
// Maps live only in nodes: a node makes, changes and ends its map. As keys are put
// in order on a first listing, so a scalar's node is made on first use: a map is
// read by one thread at a time.
class alignas(8) YamlNodeMap {
 public:
  // An entry as listed: the key and the holder under it.
  using value_type = std::pair<const YamlText&, pYamlNode&>;
  static constexpr std::uint32_t kLooseKeys = 16;

  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = YamlNodeMap::value_type;
    using difference_type = std::ptrdiff_t;
    using reference = value_type;
    struct pointer {
      value_type entry;
      const value_type* operator->() const { return &entry; }
    };

    const_iterator() = default;
    reference operator*() const { return map_->At(at_); }
    pointer operator->() const { return pointer{map_->At(at_)}; }
    const_iterator& operator++() {
      ++at_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator old = *this;
      ++at_;
      return old;
    }
    bool operator==(const const_iterator& other) const { return at_ == other.at_ && map_ == other.map_; }

   private:
    friend class YamlNodeMap;
    const_iterator(const YamlNodeMap* map, std::uint32_t at) : map_(map), at_(at) {}
    const YamlNodeMap* map_ = nullptr;
    std::uint32_t at_ = 0;
  };

  // An empty map (what a node without a map shows).
  constexpr YamlNodeMap() noexcept = default;
  ~YamlNodeMap() = default;
  YamlNodeMap(const YamlNodeMap&) = delete;
  YamlNodeMap& operator=(const YamlNodeMap&) = delete;

  // The holder under the key, or null when the key is absent.
  pYamlNode* Find(std::string_view key);
  const pYamlNode* Find(std::string_view key) const;

  // The value under the key as a reader of values needs it, making no node for a
  // scalar kept in place: whether there is a value (an empty or Unset holder is
  // none) and, when the value is a scalar, its text.
  struct Value {
    bool present = false;
    const YamlText* text = nullptr;
  };
  Value FindValue(std::string_view key) const;

  // The entries in collation order (a small map is put in order here, once).
  const_iterator begin() const {
    if (loose_) PutInOrder();
    return const_iterator(this, 0);
  }
  const_iterator end() const { return const_iterator(this, size_); }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

 private:
  friend class YamlNode;
  friend class Yaml;

  // An entry of a map with a pointer array: the key and where its holder is.
  struct Slot {
    YamlText key;
    pYamlNode* holder;  // `own`, or a holder in the packed map this map was made from
    pYamlNode own;
  };

  // A packed map: the shared keys, then the holders.
  const YamlText*& Keys() const { return *reinterpret_cast<const YamlText**>(const_cast<YamlNodeMap*>(this) + 1); }
  pYamlNode* Holders() const {
    return reinterpret_cast<pYamlNode*>(reinterpret_cast<char*>(const_cast<YamlNodeMap*>(this)) + kPackedHead);
  }
  // A map with a pointer array.
  Slot**& Slots() const { return *reinterpret_cast<Slot***>(const_cast<YamlNodeMap*>(this) + 1); }
  const YamlText& KeyAt(std::uint32_t i) const { return slotted_ ? Slots()[i]->key : Keys()[i]; }
  pYamlNode& HolderAt(std::uint32_t i) const {
    if (slotted_) return *Slots()[i]->holder;
    return InPlaceAt(i) ? MakeNodeAt(i) : Holders()[i];
  }
  // A packed map's entry i keeps its scalar's text in the holder's place.
  bool InPlaceAt(std::uint32_t i) const { return !slotted_ && i < kInPlaceEntries && ((capacity_ >> i) & 1u); }
  const YamlText& InPlaceText(std::uint32_t i) const { return *reinterpret_cast<const YamlText*>(Holders() + i); }
  // Puts a text in place of entry i's holder, which holds nothing (yet or any more).
  void PutInPlace(std::uint32_t i, std::uint64_t textWord) const {
    std::memcpy(static_cast<void*>(Holders() + i), &textWord, sizeof textWord);
    capacity_ |= 1u << i;
  }
  // Makes the node of the scalar kept in place of entry i, and its holder there.
  [[gnu::noinline]] pYamlNode& MakeNodeAt(std::uint32_t i) const;
  value_type At(std::uint32_t i) const { return value_type(KeyAt(i), HolderAt(i)); }
  std::pmr::memory_resource* Memory() const noexcept;

  static constexpr std::size_t kPackedHead = 16;  // the map and its keys' address
  // Entries of a packed map that may keep a scalar in place: one bit each in capacity_.
  static constexpr std::uint32_t kInPlaceEntries = 28;
  // A new empty map with a pointer array, in the arena (a node's) or on the heap.
  static YamlNodeMap* NewSlotted(YamlArena* arena);
  // A packed map of `count` holders with the given keys (in collation order), in
  // `arena`; the caller constructs the holders in order.
  static YamlNodeMap* NewPacked(YamlArena& arena, std::uint32_t count, const YamlText* keys);
  // A map with a pointer array whose entries keep this packed map's holders where they are.
  YamlNodeMap* WithSlots(YamlArena& arena) const;
  // Ends the entries (letting their nodes go), and gives back the memory of a map
  // on the heap; an arena's memory goes with the arena.
  static void Destroy(YamlNodeMap* map) noexcept;

  // For a map with a pointer array: puts the node under the key when the key is
  // absent (the node is moved only then). Returns the holder under the key and
  // whether the node was put there.
  std::pair<pYamlNode*, bool> TryEmplace(std::string_view key, pYamlNode& node);
  // For a map with a pointer array: removes the key; true when it was there.
  bool Erase(std::string_view key);

  static bool SameKey(const YamlText& text, std::string_view key) {
    return text.size() == key.size() && (key.empty() || (text[0] == key[0] && text.view() == key));
  }
  // The place of the key, or size_ when it is absent.
  std::uint32_t IndexOf(std::string_view key) const;
  // The first place whose key does not sort before `key` (in collation order).
  std::uint32_t LowerBound(std::string_view key) const;
  Slot* NewSlot(std::string_view key, pYamlNode& node);
  void EndSlot(Slot* slot) noexcept;
  void Grow();
  // Sorts the pointers by the collation; the order does not change what a reader
  // of the map sees, so a listing may do it.
  void PutInOrder() const;

  std::uint32_t size_ = 0;
  // With a pointer array, its capacity; packed, bit i says that entry i keeps its
  // scalar's text in place of a holder.
  mutable std::uint32_t capacity_ : 28 = 0;
  std::uint32_t slotted_ : 1 = 0;      // a pointer array follows, else the keys' address and the holders
  mutable std::uint32_t loose_ : 1 = 0;  // slots in arrival order, not yet in collation order
  std::uint32_t inArena_ : 1 = 0;      // the map takes the memory of the arena it lies in
};

static_assert(sizeof(YamlNodeMap) == 8, "a YAML map's head takes eight bytes");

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
  explicit YamlNode(NodeType kind) noexcept {
    if (kind != Scalar) SetTag(static_cast<unsigned char>(kBare | kind));
  }
  ~YamlNode();
  YamlNode(const YamlNode&) = delete;
  YamlNode& operator=(const YamlNode&) = delete;

  NodeType Kind() const {
    const unsigned char tag = Tag();
    if (tag < kListBody) return Scalar;
    if (tag == kListBody) return Sequence;
    if (tag == kMapBody) return Map;
    return static_cast<NodeType>(tag & kKindBits);
  }
  // The scalar text (kept whatever the kind).
  const YamlText& Text() const;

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
  friend class YamlNodeMap;  // makes the nodes of scalars it kept in place
  friend class Yaml;  // the reader makes nodes in its arena and fills them directly
  friend pYamlNode NewYamlNode(NodeType kind);

  // Appends the node's YAML lines.
  static void WriteLines(const YamlNode& node, YamlStringList& out);
  static pYamlStringList NestedLines(const YamlNode& node);

  // A node is its count of holders and one text-sized word. Most nodes of a
  // document are scalars, whose word is their text. The word of any other node
  // holds its kind in the tag and, when it has any, the address of its
  // containers: its map alone, its list alone, or (rarely: a container node with
  // a text, or with both containers) a Body with all three.
  struct alignas(8) Body {
    YamlText text;
    YamlNodeMap* map = nullptr;
    YamlNodeVector* items = nullptr;
  };
  // Tags of the word beyond those of texts.
  static constexpr unsigned char kListBody = 0xE0;  // a list, kind Sequence
  static constexpr unsigned char kMapBody = 0xE1;   // a map, kind Map
  static constexpr unsigned char kFullBody = 0xE8;  // | kind: a Body
  static constexpr unsigned char kBare = 0xF0;      // | kind: no text, no containers
  static constexpr unsigned char kKindBits = 7;

  // The count of holders takes the low bits; the top bit says the node was made
  // in an arena.
  static constexpr std::uint32_t kInArena = 0x80000000u;
  static constexpr std::uint32_t kCountBits = 0x7fffffffu;

  unsigned char Tag() const { return text_.Tag(); }
  void SetTag(unsigned char tag) { text_.SetWord(tag); }
  void* Address() const { return const_cast<void*>(text_.Far()); }
  void SetAddress(const void* address, unsigned char tag) { text_.SetFar(address, tag); }
  bool InArena() const { return (references_.load(std::memory_order_relaxed) & kInArena) != 0; }
  // The memory of this node's containers: its arena, or the heap.
  std::pmr::memory_resource* Memory() const;
  YamlArena* Arena() const;
  // Memory for a container or Body of this node.
  void* TakeMemory(std::size_t bytes, std::size_t alignment) const;

  Body* FullBody() const { return Tag() >= kFullBody && Tag() < kBare ? static_cast<Body*>(Address()) : nullptr; }
  YamlNodeMap* MapOf() const {
    if (Tag() == kMapBody) return static_cast<YamlNodeMap*>(Address());
    const Body* body = FullBody();
    return body ? body->map : nullptr;
  }
  YamlNodeVector* ListOf() const {
    if (Tag() == kListBody) return static_cast<YamlNodeVector*>(Address());
    const Body* body = FullBody();
    return body ? body->items : nullptr;
  }
  // The node as a Body holding its text, containers and kind.
  Body& OwnBody();
  void SetKind(NodeType kind);
  // The map, made when missing, with a pointer array (so that keys can come and go).
  YamlNodeMap& OwnMap();
  // The list, made when missing.
  YamlNodeVector& OwnItems();
  // The text, whatever the kind, to be changed in place.
  YamlText& OwnText();
  // Gives a map or list that the reader filled to the node, with the given kind.
  void TakeMap(YamlNodeMap* map);
  void TakeItems(YamlNodeVector* items);

  // The first holder of a node just made.
  static pYamlNode Hold(YamlNode* made, bool inArena = false) noexcept {
    made->references_.store(inArena ? 1 | kInArena : 1, std::memory_order_relaxed);
    return YamlNodePointer::Adopt(made);
  }
  void AddReference() noexcept { references_.fetch_add(1, std::memory_order_relaxed); }
  void DropReference() noexcept {
    if ((references_.fetch_sub(1, std::memory_order_acq_rel) & kCountBits) == 1) Free(this);
  }
  // Frees a node whose last holder went, and the nodes that go with it.
  static void Free(YamlNode* node) noexcept;
  // Ends the node's text and containers (letting its children go).
  void Dismantle() noexcept;
  struct Freeing;
  // Gives back the memory of a dismantled node (an arena's nodes in batches).
  static void Release(Freeing& freeing, YamlNode* node) noexcept;

  std::atomic<std::uint32_t> references_{0};
  YamlText text_;  // the text, or the kind and the containers' address
};

static_assert(sizeof(YamlNode) == 12, "a YAML node takes twelve bytes");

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
  return node_ ? static_cast<long>(node_->references_.load(std::memory_order_relaxed) & YamlNode::kCountBits) : 0;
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
