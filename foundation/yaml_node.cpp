/*
 * Implements YAML nodes and their two containers. A node's text_ word holds either its text or, by
 * its tag, the address of a list, a map, or a Body carrying text, map and list together, so a node
 * keeps containers from earlier kinds; a bare tag holds only a kind. YamlNodeMap is either packed,
 * with keys and holders laid out after it, or slotted, with an array of Slot pointers that is
 * loose or in collation order; changing a packed map first gives it slots. Containers of an arena
 * node take that arena's memory and find it from their own address.
 */
#include "foundation/yaml_node.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "foundation/text_helpers.h"
#include "foundation/yaml_arena.h"

namespace {

// Text, Items and Children return these by reference when a node has no text, list or map of its
// own.
const YamlText kNoText;
const YamlNodeVector kNoItems;
const YamlNodeMap kNoChildren;

}  // namespace

// ---- YamlNodeVector ----

std::pmr::memory_resource* YamlNodeVector::Memory() const noexcept {
  if (inArena_) return &YamlArena::Of(this);
  return std::pmr::new_delete_resource();
}

// The copy always takes its array from the new/delete resource, whatever memory the source used,
// with capacity equal to size. An empty source allocates nothing.
YamlNodeVector::YamlNodeVector(const YamlNodeVector& other) {
  if (other.size_ == 0) return;
  data_ = static_cast<pYamlNode*>(
      std::pmr::new_delete_resource()->allocate(other.size_ * sizeof(pYamlNode), alignof(pYamlNode)));
  for (std::uint32_t i = 0; i < other.size_; ++i) new (data_ + i) pYamlNode(other.data_[i]);
  size_ = other.size_;
  capacity_ = other.size_;
}

YamlNodeVector& YamlNodeVector::operator=(const YamlNodeVector& other) {
  if (this == &other) return *this;
  // The copy is made before anything here changes, so a failed allocation leaves this list as it
  // was.
  YamlNodeVector copy(other);
  ReleaseHolders();
  // The old array goes back through Memory() while inArena_ still says where it came from. An
  // array lying inside another block was never allocated on its own.
  if (data_ && !dataInBlock_) Memory()->deallocate(data_, capacity_ * sizeof(pYamlNode), alignof(pYamlNode));
  // The copy's holders are on the heap, and so are this list's from now on.
  data_ = std::exchange(copy.data_, nullptr);
  size_ = std::exchange(copy.size_, 0);
  capacity_ = copy.capacity_;
  inArena_ = 0;
  dataInBlock_ = 0;
  return *this;
}

YamlNodeVector::~YamlNodeVector() {
  ReleaseHolders();
  if (data_ && !dataInBlock_) Memory()->deallocate(data_, capacity_ * sizeof(pYamlNode), alignof(pYamlNode));
}

void YamlNodeVector::ReleaseHolders() noexcept {
  // Destroys each holder, giving back its node, but keeps the array, so the list can be refilled
  // or deallocated afterwards.
  for (std::uint32_t i = 0; i < size_; ++i) data_[i].~pYamlNode();
  size_ = 0;
}

void YamlNodeVector::push_back(pYamlNode node) {
  if (size_ == capacity_) Grow();
  new (data_ + size_) pYamlNode(std::move(node));
  ++size_;
}

void YamlNodeVector::Grow() {
  if (capacity_ >= (std::uint32_t(1) << 28)) throw std::length_error("YAML list too long");
  // Capacity goes 0, 4, 8, 16, and so on. The check above stops growth at 2^28 entries.
  const std::uint32_t capacity = capacity_ ? 2 * capacity_ : 4;
  std::pmr::memory_resource* memory = Memory();
  auto* fresh = static_cast<pYamlNode*>(memory->allocate(capacity * sizeof(pYamlNode), alignof(pYamlNode)));
  // A holder is its node's address alone: it moves as bytes.
  if (size_) std::memcpy(static_cast<void*>(fresh), static_cast<const void*>(data_), size_ * sizeof(pYamlNode));
  // For an arena list this gives back only arrays above kLargeBlock to the heap; smaller ones stay
  // until the arena goes.
  if (data_ && !dataInBlock_) memory->deallocate(data_, capacity_ * sizeof(pYamlNode), alignof(pYamlNode));
  data_ = fresh;
  capacity_ = capacity;
  dataInBlock_ = 0;
}

// ---- YamlNodeMap ----

std::pmr::memory_resource* YamlNodeMap::Memory() const noexcept {
  if (inArena_) return &YamlArena::Of(this);
  return std::pmr::new_delete_resource();
}

// Allocates the map with one Slot** right after it and starts it loose, meaning its keys are
// unsorted. A null arena puts the map on the heap.
YamlNodeMap* YamlNodeMap::NewSlotted(YamlArena* arena) {
  constexpr std::size_t kBytes = sizeof(YamlNodeMap) + sizeof(Slot**);
  // Taken from a chunk (never a block given back), so that the map finds its arena.
  void* place = arena ? arena->Take(kBytes, alignof(YamlNodeMap))
                      : std::pmr::new_delete_resource()->allocate(kBytes, alignof(YamlNodeMap));
  auto* map = new (place) YamlNodeMap;
  map->slotted_ = 1;
  map->loose_ = 1;
  map->inArena_ = arena != nullptr;
  map->Slots() = nullptr;
  return map;
}

// Packed maps live only in an arena: the holders follow the head, and the keys stay where the
// caller keeps them.
YamlNodeMap* YamlNodeMap::NewPacked(YamlArena& arena, std::uint32_t count, const YamlText* keys) {
  if (count >= (std::uint32_t(1) << 27)) throw std::length_error("YAML map too large");
  void* place = arena.Take(kPackedHead + count * sizeof(pYamlNode), alignof(YamlNodeMap));
  auto* map = new (place) YamlNodeMap;
  map->size_ = count;
  map->inArena_ = 1;
  map->Keys() = keys;
  return map;
}

// Turns the in-place text of entry i into a node of the map's arena. The node takes an arena
// reference through TakeNode. The text word is read before anything new is built.
pYamlNode& YamlNodeMap::MakeNodeAt(std::uint32_t i) const {
  // The node takes the text as it is: its characters lie in the same arena.
  const std::uint64_t word = InPlaceText(i).Word();
  void* place = YamlArena::Of(this).TakeNode(sizeof(YamlNode), alignof(YamlNode));
  auto* node = new (place) YamlNode;
  node->text_.SetWord(word);
  capacity_ &= ~(1u << i);
  return *new (Holders() + i) pYamlNode(YamlNode::Hold(node, true));
}

// The slotted map points at this map's holders rather than moving them. The packed map stays in
// the arena and keeps owning the nodes. For 2 entries the slot array gets 4 places; for 10 entries
// it gets 10, and Grow doubles it on the next insert.
YamlNodeMap* YamlNodeMap::WithSlots(YamlArena& arena) const {
  // Slots point at holders: every entry gets its node first.
  for (std::uint32_t i = 0; i < size_; ++i)
    if (InPlaceAt(i)) MakeNodeAt(i);
  YamlNodeMap* map = NewSlotted(&arena);
  const std::uint32_t capacity = std::max<std::uint32_t>(size_, 4);
  auto** slots = static_cast<Slot**>(arena.allocate(capacity * sizeof(Slot*), alignof(Slot*)));
  for (std::uint32_t i = 0; i < size_; ++i) {
    auto* slot = new (arena.Take(sizeof(Slot), alignof(Slot))) Slot;
    // The keys lie in the same arena: the copy may share their characters.
    slot->key.SetWord(Keys()[i].Word());
    slot->holder = Holders() + i;
    slots[i] = slot;
  }
  map->Slots() = slots;
  map->size_ = size_;
  map->capacity_ = capacity;
  map->loose_ = 0;  // a packed map is in collation order
  return map;
}

// Resetting the holder gives back the node, whether the holder is the slot's own or one in a
// packed map. The memory of an arena slot stays with the arena.
void YamlNodeMap::EndSlot(Slot* slot) noexcept {
  slot->holder->reset();
  slot->~Slot();
  if (!inArena_) Memory()->deallocate(slot, sizeof(Slot), alignof(Slot));
}

// An arena map's memory stays with its arena. Only a heap map gives back its slot array and its
// own block, sized as NewSlotted allocated it.
void YamlNodeMap::Destroy(YamlNodeMap* map) noexcept {
  if (!map->slotted_) {
    // Texts kept in place lie in the arena or in the word itself: nothing to end.
    for (std::uint32_t i = 0; i < map->size_; ++i)
      if (!map->InPlaceAt(i)) map->Holders()[i].~pYamlNode();
    return;
  }
  Slot** slots = map->Slots();
  for (std::uint32_t i = 0; i < map->size_; ++i) map->EndSlot(slots[i]);
  if (map->inArena_) return;
  std::pmr::memory_resource* memory = map->Memory();
  if (slots) memory->deallocate(slots, map->capacity_ * sizeof(Slot*), alignof(Slot*));
  map->~YamlNodeMap();
  memory->deallocate(map, sizeof(YamlNodeMap) + sizeof(Slot**), alignof(YamlNodeMap));
}

// Returns the first index whose key does not sort before key, and needs the keys in collation
// order. With keys a, c, e, key d gives 2 and key f gives 3, which is size_.
std::uint32_t YamlNodeMap::LowerBound(std::string_view key) const {
  std::uint32_t low = 0;
  std::uint32_t high = size_;
  while (low < high) {
    const std::uint32_t middle = low + (high - low) / 2;
    if (CollateCompare(KeyAt(middle), key) < 0)
      low = middle + 1;
    else
      high = middle;
  }
  return low;
}

std::uint32_t YamlNodeMap::IndexOf(std::string_view key) const {
  // Loose maps and maps of at most kLooseKeys entries are searched linearly. Either way an absent
  // key gives size_.
  if (loose_ || size_ <= kLooseKeys) {
    for (std::uint32_t i = 0; i < size_; ++i)
      if (SameKey(KeyAt(i), key)) return i;
    return size_;
  }
  const std::uint32_t at = LowerBound(key);
  return at < size_ && CollateEqual(KeyAt(at), key) ? at : size_;
}

const pYamlNode* YamlNodeMap::Find(std::string_view key) const {
  const std::uint32_t at = IndexOf(key);
  return at < size_ ? &HolderAt(at) : nullptr;
}

// Returns nothing found for an absent key, a null holder or an Unset node. A scalar or in-place
// entry gives its text; a list or map node is found but gives no text.
YamlNodeMap::Value YamlNodeMap::FindValue(std::string_view key) const {
  const std::uint32_t at = IndexOf(key);
  if (at >= size_) return {};
  if (InPlaceAt(at)) return {true, &InPlaceText(at)};
  const pYamlNode& holder = slotted_ ? *Slots()[at]->holder : Holders()[at];
  if (!holder || holder->Kind() == YamlNode::Unset) return {};
  return {true, holder->Kind() == YamlNode::Scalar ? &holder->Text() : nullptr};
}

pYamlNode* YamlNodeMap::Find(std::string_view key) {
  return const_cast<pYamlNode*>(static_cast<const YamlNodeMap*>(this)->Find(key));
}

// Const because sorting changes only the slot order, not the entries. The insertion sort is
// stable: keys b, a, c become a, b, c.
void YamlNodeMap::PutInOrder() const {
  // Few entries: an insertion sort.
  Slot** slots = Slots();
  for (std::uint32_t i = 1; i < size_; ++i) {
    Slot* slot = slots[i];
    std::uint32_t at = i;
    while (at > 0 && CollateCompare(slots[at - 1]->key, slot->key) > 0) {
      slots[at] = slots[at - 1];
      --at;
    }
    slots[at] = slot;
  }
  loose_ = 0;
}

void YamlNodeMap::Grow() {
  if (capacity_ >= (std::uint32_t(1) << 26)) throw std::length_error("YAML map too large");
  // Capacity goes 0, 4, 8, and so on, up to the 2^26 limit above. In an arena, small old arrays
  // stay until the arena goes.
  const std::uint32_t capacity = capacity_ ? 2 * capacity_ : 4;  // most maps are small
  std::pmr::memory_resource* memory = Memory();
  auto** slots = static_cast<Slot**>(memory->allocate(capacity * sizeof(Slot*), alignof(Slot*)));
  if (size_) std::memcpy(slots, Slots(), size_ * sizeof(Slot*));
  if (Slots()) memory->deallocate(Slots(), capacity_ * sizeof(Slot*), alignof(Slot*));
  Slots() = slots;
  capacity_ = capacity;
}

// The braces fill key, holder and own in that order. If building the key text throws, the caller's
// node has not yet been moved, and the memory is given back.
YamlNodeMap::Slot* YamlNodeMap::NewSlot(std::string_view key, pYamlNode& node) {
  std::pmr::memory_resource* memory = Memory();
  void* place = memory->allocate(sizeof(Slot), alignof(Slot));
  try {
    auto* slot = new (place) Slot{YamlText(key), nullptr, std::move(node)};
    slot->holder = &slot->own;
    return slot;
  } catch (...) {
    memory->deallocate(place, sizeof(Slot), alignof(Slot));
    throw;
  }
}

// Returns the present key's holder with false and leaves node untouched. Otherwise it moves node
// into a new slot and returns its holder with true. A loose map appends until it has kLooseKeys
// entries; after that it sorts once and keeps collation order.
std::pair<pYamlNode*, bool> YamlNodeMap::TryEmplace(std::string_view key, pYamlNode& node) {
  if (loose_) {
    for (std::uint32_t i = 0; i < size_; ++i)
      if (SameKey(Slots()[i]->key, key)) return {Slots()[i]->holder, false};
    if (size_ < kLooseKeys) {
      if (size_ == capacity_) Grow();
      Slot* slot = NewSlot(key, node);
      Slots()[size_++] = slot;
      return {slot->holder, true};
    }
    // A loose map that is full takes its order before it grows beyond kLooseKeys.
    PutInOrder();
  }
  std::uint32_t at = size_;
  // A key sorting after the last key is appended without a search; for example, last key m and new
  // key z append at size_. Otherwise, since the last key is not below key, LowerBound returns an
  // index below size_.
  if (size_ > 0 && CollateCompare(Slots()[size_ - 1]->key, key) >= 0) {
    at = LowerBound(key);
    if (CollateEqual(Slots()[at]->key, key)) return {Slots()[at]->holder, false};
  }
  // Growing before NewSlot means a throwing NewSlot leaves only a larger capacity behind.
  if (size_ == capacity_) Grow();
  Slot* slot = NewSlot(key, node);
  Slot** slots = Slots();
  if (at < size_) std::memmove(slots + at + 1, slots + at, (size_ - at) * sizeof(Slot*));
  slots[at] = slot;
  ++size_;
  return {slot->holder, true};
}

bool YamlNodeMap::Erase(std::string_view key) {
  const std::uint32_t at = IndexOf(key);
  if (at == size_) return false;
  Slot** slots = Slots();
  Slot* slot = slots[at];
  // memmove keeps the remaining entries in order, which a sorted map needs. The slot is ended only
  // after it leaves the array.
  std::memmove(slots + at, slots + at + 1, (size_ - at - 1) * sizeof(Slot*));
  --size_;
  EndSlot(slot);
  return true;
}

// ---- YamlNode ----

YamlNode::~YamlNode() = default;

pYamlStringList YamlNode::NestedLines(const YamlNode& node) {
  auto lines = NewYamlStringList();
  WriteLines(node, *lines);
  return lines;
}

// Null sequence items are skipped. A null map child writes its key with an empty list. Sorting a
// loose map here changes only its slot order.
void YamlNode::WriteLines(const YamlNode& node, YamlStringList& out) {
  switch (node.Kind()) {
    case YamlNode::Sequence:
      for (const pYamlNode& item : node.Items()) {
        if (!item) continue;
        if (item->Kind() == YamlNode::Scalar)
          out.AddSequenceItem(item->Text());
        else
          out.AddSequenceList(NestedLines(*item));
      }
      break;
    case YamlNode::Map: {
      // In collation order; scalars kept in place are written without a node.
      const YamlNodeMap& map = node.Children();
      if (map.loose_) map.PutInOrder();
      for (std::uint32_t i = 0; i < map.size_; ++i) {
        const YamlText& key = map.KeyAt(i);
        if (map.InPlaceAt(i)) {
          out.AddKeyValue(key, map.InPlaceText(i));
          continue;
        }
        const pYamlNode& child = map.HolderAt(i);
        if (child && child->Kind() == YamlNode::Scalar)
          out.AddKeyValue(key, child->Text());
        else
          out.AddKeyList(key, child ? NestedLines(*child) : NewYamlStringList());
      }
      break;
    }
    case YamlNode::Scalar:
      out.AddLine(node.Text().str());
      break;
    default:
      break;  // Unset (and the reader's level marks) write nothing
  }
}

std::pmr::memory_resource* YamlNode::Memory() const {
  if (InArena()) return &YamlArena::Of(this);
  return std::pmr::new_delete_resource();
}

YamlArena* YamlNode::Arena() const { return InArena() ? &YamlArena::Of(this) : nullptr; }

// An arena node's memory comes from Take, so anything placed there can find the arena from its own
// address.
void* YamlNode::TakeMemory(std::size_t bytes, std::size_t alignment) const {
  // From a chunk of the arena (never a block given back), so that what is made
  // there finds its arena from its own address.
  if (YamlArena* arena = Arena()) return arena->Take(bytes, alignment);
  return std::pmr::new_delete_resource()->allocate(bytes, alignment);
}

// A tag below kListBody means the word is the text itself. A list, map or bare node has no text
// and gets kNoText.
const YamlText& YamlNode::Text() const {
  if (Tag() < kListBody) return text_;
  if (const Body* body = FullBody()) return body->text;
  return kNoText;
}

const YamlNodeVector& YamlNode::Items() const {
  const YamlNodeVector* items = ListOf();
  return items ? *items : kNoItems;
}

const YamlNodeMap& YamlNode::Children() const {
  const YamlNodeMap* map = MapOf();
  return map ? *map : kNoChildren;
}

// The map, list and text are read before SetAddress overwrites the word. The tag kFullBody|kind
// keeps the node's kind.
YamlNode::Body& YamlNode::OwnBody() {
  if (Body* body = FullBody()) return *body;
  const NodeType kind = Kind();
  YamlNodeMap* map = MapOf();
  YamlNodeVector* items = ListOf();
  void* place = TakeMemory(sizeof(Body), alignof(Body));
  auto* body = new (place) Body;
  if (Tag() < kListBody) body->text = std::move(text_);
  body->map = map;
  body->items = items;
  SetAddress(body, static_cast<unsigned char>(kFullBody | kind));
  return *body;
}

// A bare node or one with empty text keeps only the kind; an empty scalar is just the cleared
// word. Otherwise the kind moves into a Body, so text and containers survive a change of kind.
void YamlNode::SetKind(NodeType kind) {
  if (Kind() == kind) return;
  const unsigned char tag = Tag();
  if (tag >= kBare || (tag < kListBody && text_.empty())) {
    // Nothing but the kind to keep.
    text_.Clear();
    if (kind != Scalar) SetTag(static_cast<unsigned char>(kBare | kind));
    return;
  }
  Body& body = OwnBody();
  SetAddress(&body, static_cast<unsigned char>(kFullBody | kind));
}

// Nothing but a kind, or an empty text: the word may take a container.
#define YAML_WORD_IS_FREE(tag) ((tag) >= kBare || ((tag) < kListBody && text_.empty()))

// Returns a slotted map in every case. A packed map in the word is replaced by a slotted map
// pointing at its holders. A free word takes a fresh map. Otherwise the map goes into the Body,
// converted or new.
YamlNodeMap& YamlNode::OwnMap() {
  YamlNodeMap* map = MapOf();
  if (map && map->slotted_) return *map;
  const unsigned char tag = Tag();
  // A packed map changes to one with a pointer array; its pairs stay where they are.
  if (tag == kMapBody) {
    YamlNodeMap* slotted = map->WithSlots(YamlArena::Of(this));
    SetAddress(slotted, kMapBody);
    return *slotted;
  }
  if (!map && YAML_WORD_IS_FREE(tag)) {
    YamlNodeMap* fresh = YamlNodeMap::NewSlotted(Arena());
    text_.Clear();
    SetAddress(fresh, kMapBody);
    return *fresh;
  }
  Body& body = OwnBody();
  body.map = map ? map->WithSlots(YamlArena::Of(this)) : YamlNodeMap::NewSlotted(Arena());
  return *body.map;
}

// A free word takes the list directly; otherwise the list goes into the Body. An arena node's list
// is marked InArenaTag, so its arrays come from the arena.
YamlNodeVector& YamlNode::OwnItems() {
  if (YamlNodeVector* items = ListOf()) return *items;
  const unsigned char tag = Tag();
  const bool free = YAML_WORD_IS_FREE(tag);
  Body* body = free ? nullptr : &OwnBody();
  void* place = TakeMemory(sizeof(YamlNodeVector), alignof(YamlNodeVector));
  auto* items = InArena() ? new (place) YamlNodeVector(YamlNodeVector::InArenaTag{}) : new (place) YamlNodeVector;
  if (body) {
    body->items = items;
  } else {
    text_.Clear();
    SetAddress(items, kListBody);
  }
  return *items;
}

#undef YAML_WORD_IS_FREE

YamlText& YamlNode::OwnText() {
  if (Tag() < kListBody) return text_;
  return OwnBody().text;
}

void YamlNode::TakeMap(YamlNodeMap* map) {
  if (Tag() < kListBody && text_.empty()) {
    text_.Clear();
    SetAddress(map, kMapBody);
    return;
  }
  OwnBody().map = map;
  SetKind(Map);
}

void YamlNode::TakeItems(YamlNodeVector* items) {
  if (Tag() < kListBody && text_.empty()) {
    text_.Clear();
    SetAddress(items, kListBody);
    return;
  }
  OwnBody().items = items;
  SetKind(Sequence);
}

// Leaves the node with tag 0, an empty text word, so a later destruction finds nothing to end. For
// an arena list only the holders are destroyed; its arrays stay with the arena.
void YamlNode::Dismantle() noexcept {
  const unsigned char tag = Tag();
  if (tag < kListBody) {
    text_.Clear();
    return;
  }
  // A node of an arena leaves its containers' memory to the arena, which goes as a
  // whole: freeing touches nothing of it but the nodes' counts.
  const bool inArena = InArena();
  auto endList = [&](YamlNodeVector* items) {
    if (inArena) {
      items->ReleaseHolders();
      return;
    }
    items->~YamlNodeVector();
    std::pmr::new_delete_resource()->deallocate(items, sizeof(YamlNodeVector), alignof(YamlNodeVector));
  };
  if (tag == kMapBody) {
    YamlNodeMap::Destroy(static_cast<YamlNodeMap*>(Address()));
  } else if (tag == kListBody) {
    endList(static_cast<YamlNodeVector*>(Address()));
  } else if (Body* body = FullBody()) {
    if (body->map) YamlNodeMap::Destroy(body->map);
    if (body->items) endList(body->items);
    body->~Body();
    if (!inArena) std::pmr::new_delete_resource()->deallocate(body, sizeof(Body), alignof(Body));
  }
  SetTag(0);
}

// Thread-local state of Free: the nodes still to be taken apart, and the batch of arena references
// still to be given back.
struct YamlNode::Freeing {
  bool active = false;
  // Nodes whose containers or texts are still to be ended: a stack, in `inPlace`
  // while it fits and on the heap beyond (given back when the outermost call ends).
  // Nothing here needs ending, so the list serves until the thread's very end.
  static constexpr std::size_t kInPlace = 64;
  YamlNode* inPlace[kInPlace];
  YamlNode** pending = inPlace;
  std::size_t count = 0;
  std::size_t capacity = kInPlace;
  // The arena whose nodes were let go last, and how many of them.
  YamlArena* arena = nullptr;
  long arenaNodes = 0;

  // False when there is no memory for more.
  bool Push(YamlNode* node) noexcept {
    // Capacity doubles from 64 to 128 and on. malloc failing gives false rather than throwing,
    // because Free is noexcept.
    if (count == capacity) {
      const std::size_t larger = 2 * capacity;
      auto** grown = static_cast<YamlNode**>(std::malloc(larger * sizeof(YamlNode*)));
      if (!grown) return false;
      std::memcpy(grown, pending, count * sizeof(YamlNode*));
      if (pending != inPlace) std::free(pending);
      pending = grown;
      capacity = larger;
    }
    pending[count++] = node;
    return true;
  }
  void GiveBackList() noexcept {
    if (pending != inPlace) std::free(pending);
    pending = inPlace;
    capacity = kInPlace;
  }
};

// A heap node is deleted. For arena nodes, references are counted in batches per arena and given
// back when a node of another arena comes. With nodes from A, A, B, A gets ReleaseNodes(2) when B
// arrives, and B's one reference goes when the outermost Free ends.
void YamlNode::Release(Freeing& freeing, YamlNode* node) noexcept {
  if (!node->InArena()) {
    delete node;
    return;
  }
  YamlArena* home = &YamlArena::Of(node);
  if (home != freeing.arena) {
    if (freeing.arena) freeing.arena->ReleaseNodes(freeing.arenaNodes);
    freeing.arena = home;
    freeing.arenaNodes = 0;
  }
  ++freeing.arenaNodes;
}

void YamlNode::Free(YamlNode* node) noexcept {
  // A node freed while another is being freed (its child, its child's child...)
  // waits in a list that the outermost call works through, so a deeply nested tree
  // needs no deep stack. A scalar with nothing of its own goes at once.
  thread_local Freeing freeing;
  if (freeing.active) {
    // A text node whose text is not owned needs no ending, so it goes at once. Every other node
    // waits on the list.
    if (node->Tag() < kListBody && node->Tag() != YamlText::kOwned) {
      Release(freeing, node);
    } else if (!freeing.Push(node)) {
      // No memory for the list: this node goes now, deeper in the call stack.
      node->Dismantle();
      Release(freeing, node);
    }
    return;
  }
  freeing.active = true;
  // Nodes are taken from the end of the list, so children pushed while their parent is dismantled
  // are handled next.
  for (YamlNode* next = node;;) {
    next->Dismantle();
    Release(freeing, next);
    if (freeing.count == 0) break;
    next = freeing.pending[--freeing.count];
  }
  // The last batch is given back only after the loop, and the state is reset so the thread's next
  // outermost call starts clean.
  if (freeing.arena) freeing.arena->ReleaseNodes(freeing.arenaNodes);
  freeing.arena = nullptr;
  freeing.arenaNodes = 0;
  freeing.GiveBackList();
  freeing.active = false;
}

// A found key turns the node into a map even if it had another kind. A missing key gets a new
// Unset node.
pYamlNode& YamlNode::Child(std::string_view key) {
  if (YamlNodeMap* map = MapOf()) {
    if (pYamlNode* found = map->Find(key)) {
      SetKind(Map);
      return *found;
    }
  }
  pYamlNode fresh = NewYamlNode(Unset);
  YamlNodeMap& map = OwnMap();
  SetKind(Map);
  return *map.TryEmplace(key, fresh).first;
}

pYamlNode& YamlNode::Item(int n) {
  if (n < 0) throw std::out_of_range("YAML item index below 0");
  YamlNodeVector& items = OwnItems();
  SetKind(Sequence);
  while (items.size() <= static_cast<std::size_t>(n)) items.push_back(NewYamlNode(Unset));
  return items[static_cast<std::size_t>(n)];
}

bool YamlNode::HasKey(std::string_view key) const {
  if (Kind() != Map) return false;
  const YamlNodeMap& map = Children();
  // A node keeping a map from an earlier kind answers false, because only Map kind is searched.
  return map.IndexOf(key) < map.size_;
}

int YamlNode::SequenceSize() const { return Kind() == Sequence ? ItemCount() : 0; }

int YamlNode::ItemCount() const { return static_cast<int>(Items().size()); }

std::vector<AnsiString> YamlNode::SortedKeys() const {
  std::vector<AnsiString> keys;
  if (Kind() != Map) return keys;
  const YamlNodeMap& map = Children();
  if (map.loose_) map.PutInOrder();
  keys.reserve(map.size_);
  for (std::uint32_t i = 0; i < map.size_; ++i) keys.emplace_back(map.KeyAt(i).view());
  return keys;
}

pYamlStringList YamlNode::ToLines() const { return NestedLines(*this); }

AnsiString YamlNode::ToText() const {
  YamlStringList lines;
  WriteLines(*this, lines);
  return lines.JoinLines();
}

AnsiString YamlNode::DocumentText() const { return "---\n" + ToText(); }

// The new text is built before the node changes, so a throw leaves the node as it was. A bare
// Unset node becomes a text word.
void YamlNode::SetText(std::string_view text) {
  if (Kind() != Unset && Kind() != Scalar) throw YamlTypeError();
  YamlText fresh(text);
  if (Tag() >= kBare) SetTag(0);  // an Unset node becomes an empty scalar
  if (Tag() < kListBody) {
    text_ = std::move(fresh);
    return;
  }
  // A node that kept a container from an earlier kind.
  OwnBody().text = std::move(fresh);
  SetKind(Scalar);
}

void YamlNode::Insert(std::string_view key, pYamlNode node) {
  if (Kind() != Map && Kind() != Unset && Kind() != Scalar) throw YamlTypeError();
  // Looking the key up first leaves a packed map unconverted when the key is present. In that case
  // the given node is dropped and the present child kept.
  if (const YamlNodeMap* map = MapOf(); map && map->IndexOf(key) < map->size_) {
    SetKind(Map);  // a present key keeps its child
    return;
  }
  YamlNodeMap& map = OwnMap();
  SetKind(Map);
  map.TryEmplace(key, node);
}

void YamlNode::Append(pYamlNode node) {
  if (Kind() != Sequence && Kind() != Unset && Kind() != Scalar) throw YamlTypeError();
  YamlNodeVector& items = OwnItems();
  SetKind(Sequence);
  items.push_back(std::move(node));
}

bool YamlNode::RemoveKey(std::string_view key) {
  if (Kind() != Map) return false;
  const YamlNodeMap* map = MapOf();
  // An absent key returns false before OwnMap would give a packed map slots.
  if (!map || map->IndexOf(key) == map->size_) return false;
  return OwnMap().Erase(key);
}

// Nodes made here are on the heap, not in an arena.
pYamlNode NewYamlNode(YamlNode::NodeType kind) { return YamlNode::Hold(new YamlNode(kind)); }

pYamlNode& YamlChild(pYamlNode& holder, std::string_view key) {
  if (!holder) holder = NewYamlNode(YamlNode::Unset);
  return holder->Child(key);
}

// A null holder gives an empty string. A node that is not a scalar gives its trimmed YAML text.
AnsiString YamlTrimmedText(const pYamlNode& node) {
  if (!node) return AnsiString();
  if (node->Kind() == YamlNode::Scalar) return AnsiString(TrimmedView(node->Text()));
  return AnsiString(TrimmedView(node->ToText()));
}
