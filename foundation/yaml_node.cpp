#include "foundation/yaml_node.h"

#include <cstring>
#include <new>

#include "foundation/text_helpers.h"
#include "foundation/yaml_arena.h"

namespace {

void WriteNode(const YamlNode& node, YamlStringList& out);

// A child or item as a list of its own, for nesting under a key or a dash.
pYamlStringList NestedLines(const YamlNode& node) {
  auto lines = NewYamlStringList();
  WriteNode(node, *lines);
  return lines;
}

void WriteNode(const YamlNode& node, YamlStringList& out) {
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
    case YamlNode::Map:
      // The map is ordered by the collation already.
      for (const auto& [key, child] : node.Children()) {
        if (child && child->Kind() == YamlNode::Scalar)
          out.AddKeyValue(key, child->Text());
        else
          out.AddKeyList(key, child ? NestedLines(*child) : NewYamlStringList());
      }
      break;
    case YamlNode::Scalar:
      out.AddLine(node.Text().str());
      break;
    default:
      break;  // Unset (and the reader's level marks) write nothing
  }
}

}  // namespace

// ---- YamlNodeMap ----

YamlNodeMap::~YamlNodeMap() {
  for (std::uint32_t i = 0; i < size_; ++i) {
    slots_[i]->~value_type();
    memory_->deallocate(slots_[i], sizeof(value_type), alignof(value_type));
  }
  if (slots_) memory_->deallocate(slots_, capacity_ * sizeof(value_type*), alignof(value_type*));
}

std::uint32_t YamlNodeMap::LowerBound(std::string_view key) const {
  std::uint32_t low = 0;
  std::uint32_t high = size_;
  while (low < high) {
    const std::uint32_t middle = low + (high - low) / 2;
    if (CollateCompare(slots_[middle]->first, key) < 0)
      low = middle + 1;
    else
      high = middle;
  }
  return low;
}

std::uint32_t YamlNodeMap::IndexOf(std::string_view key) const {
  if (loose_) {
    for (std::uint32_t i = 0; i < size_; ++i)
      if (SameKey(*slots_[i], key)) return i;
    return size_;
  }
  const std::uint32_t at = LowerBound(key);
  return at < size_ && CollateEqual(slots_[at]->first, key) ? at : size_;
}

const pYamlNode* YamlNodeMap::Find(std::string_view key) const {
  const std::uint32_t at = IndexOf(key);
  return at < size_ ? &slots_[at]->second : nullptr;
}

pYamlNode* YamlNodeMap::Find(std::string_view key) {
  return const_cast<pYamlNode*>(static_cast<const YamlNodeMap*>(this)->Find(key));
}

void YamlNodeMap::PutInOrder() const {
  // Few entries: an insertion sort.
  for (std::uint32_t i = 1; i < size_; ++i) {
    value_type* entry = slots_[i];
    std::uint32_t at = i;
    while (at > 0 && CollateCompare(slots_[at - 1]->first, entry->first) > 0) {
      slots_[at] = slots_[at - 1];
      --at;
    }
    slots_[at] = entry;
  }
  loose_ = 0;
}

void YamlNodeMap::Grow(YamlArena* arena) {
  if (capacity_ >= (std::uint32_t(1) << 29)) throw std::length_error("YAML map too large");
  const std::uint32_t capacity = capacity_ ? 2 * capacity_ : 4;  // most maps are small
  const std::size_t bytes = capacity * sizeof(value_type*);
  void* memory = arena && arena == memory_ ? arena->TakeArray(bytes, alignof(value_type*))
                                            : memory_->allocate(bytes, alignof(value_type*));
  auto** slots = static_cast<value_type**>(memory);
  if (size_) std::memcpy(slots, slots_, size_ * sizeof(value_type*));
  if (slots_) memory_->deallocate(slots_, capacity_ * sizeof(value_type*), alignof(value_type*));
  slots_ = slots;
  capacity_ = capacity;
}

std::pair<pYamlNode*, bool> YamlNodeMap::Place(std::string_view key, pYamlNode& node) {
  if (loose_) {
    // The key is absent (TryEmplace looked). A loose map that is full takes its
    // order before it grows beyond kLooseKeys.
    if (size_ < kLooseKeys) {
      if (size_ == capacity_) Grow();
      value_type* entry = NewEntry(key, node);
      slots_[size_++] = entry;
      return {&entry->second, true};
    }
    PutInOrder();
  }
  std::uint32_t at = size_;
  if (size_ > 0 && CollateCompare(slots_[size_ - 1]->first, key) >= 0) {
    at = LowerBound(key);
    if (CollateEqual(slots_[at]->first, key)) return {&slots_[at]->second, false};
  }
  if (size_ == capacity_) Grow();
  value_type* entry = NewEntry(key, node);
  if (at < size_) std::memmove(slots_ + at + 1, slots_ + at, (size_ - at) * sizeof(value_type*));
  slots_[at] = entry;
  ++size_;
  return {&entry->second, true};
}

std::pair<pYamlNode*, bool> YamlNodeMap::Emplace(std::string_view key, pYamlNode node) {
  return TryEmplace(key, node);
}

bool YamlNodeMap::Erase(std::string_view key) {
  const std::uint32_t at = IndexOf(key);
  if (at == size_) return false;
  value_type* entry = slots_[at];
  std::memmove(slots_ + at, slots_ + at + 1, (size_ - at - 1) * sizeof(value_type*));
  --size_;
  entry->~value_type();
  memory_->deallocate(entry, sizeof(value_type), alignof(value_type));
  return true;
}

// ---- YamlNode ----

YamlNode::Containers::~Containers() {
  if (items) {
    std::pmr::memory_resource* memory = children.Memory();
    items->~YamlNodeVector();
    memory->deallocate(items, sizeof(YamlNodeVector), alignof(YamlNodeVector));
  }
}

YamlNode::~YamlNode() { DestroyContainers(); }

void YamlNode::DestroyContainers() noexcept {
  Containers* containers = OwnContainers();
  if (!containers) return;
  state_ &= ~kContainerBits;
  std::pmr::memory_resource* memory = containers->children.Memory();
  containers->~Containers();
  memory->deallocate(containers, sizeof(Containers), alignof(Containers));
}

void YamlNode::Free(YamlNode* node) noexcept {
  // A node freed while another is being freed (its child, its child's child...)
  // joins a queue that the outermost call works through, so a deeply nested tree
  // needs no deep stack. The queue runs through the texts of the queued nodes.
  thread_local YamlNode* queued = nullptr;
  thread_local bool freeing = false;
  node->text_.SetLink(queued);
  queued = node;
  if (freeing) return;
  freeing = true;
  // Nodes of one arena give their references back together.
  YamlArena* arena = nullptr;
  long arenaNodes = 0;
  while (queued) {
    YamlNode* next = queued;
    queued = static_cast<YamlNode*>(next->text_.Link());
    const bool inArena = (next->state_ & kInArena) != 0;
    YamlArena* home = inArena ? &YamlArena::Of(next) : nullptr;
    next->~YamlNode();
    if (!inArena) {
      ::operator delete(next);
      continue;
    }
    if (home != arena) {
      if (arena) arena->ReleaseNodes(arenaNodes);
      arena = home;
      arenaNodes = 0;
    }
    ++arenaNodes;
  }
  if (arena) arena->ReleaseNodes(arenaNodes);
  freeing = false;
}

YamlNode::Containers& YamlNode::MakeContainers(std::pmr::memory_resource* memory) {
  void* place = memory->allocate(sizeof(Containers), alignof(Containers));
  auto* containers = new (place) Containers(memory);
  state_ |= reinterpret_cast<std::uintptr_t>(containers);
  return *containers;
}

YamlNodeVector& YamlNode::MakeItems(Containers& containers) {
  std::pmr::memory_resource* memory = containers.children.Memory();
  void* place = memory->allocate(sizeof(YamlNodeVector), alignof(YamlNodeVector));
  containers.items = new (place) YamlNodeVector(memory);
  return *containers.items;
}

const YamlNodeVector& YamlNode::Items() const {
  static const YamlNodeVector kNone;
  const Containers* containers = OwnContainers();
  return containers && containers->items ? *containers->items : kNone;
}

const YamlNodeMap& YamlNode::Children() const {
  static const YamlNodeMap kNone;
  const Containers* containers = OwnContainers();
  return containers ? containers->children : kNone;
}

pYamlNode& YamlNode::Child(std::string_view key) {
  SetKind(Map);
  YamlNodeMap& children = Own().children;
  if (pYamlNode* found = children.Find(key)) return *found;
  return *children.Emplace(key, NewYamlNode(Unset)).first;
}

pYamlNode& YamlNode::Item(int n) {
  if (n < 0) throw std::out_of_range("YAML item index below 0");
  SetKind(Sequence);
  YamlNodeVector& items = OwnItems();
  while (items.size() <= static_cast<std::size_t>(n)) items.push_back(NewYamlNode(Unset));
  return items[static_cast<std::size_t>(n)];
}

bool YamlNode::HasKey(std::string_view key) const {
  return Kind() == Map && Children().Find(key) != nullptr;
}

int YamlNode::SequenceSize() const { return Kind() == Sequence ? ItemCount() : 0; }

int YamlNode::ItemCount() const { return static_cast<int>(Items().size()); }

std::vector<AnsiString> YamlNode::SortedKeys() const {
  std::vector<AnsiString> keys;
  if (Kind() != Map) return keys;
  keys.reserve(Children().size());
  for (const auto& entry : Children()) keys.emplace_back(entry.first.view());
  return keys;
}

pYamlStringList YamlNode::ToLines() const { return NestedLines(*this); }

AnsiString YamlNode::ToText() const {
  YamlStringList lines;
  WriteNode(*this, lines);
  return lines.JoinLines();
}

AnsiString YamlNode::DocumentText() const { return "---\n" + ToText(); }

void YamlNode::SetText(std::string_view text) {
  if (Kind() != Unset && Kind() != Scalar) throw YamlTypeError();
  text_.Assign(text);
  SetKind(Scalar);
}

void YamlNode::Insert(std::string_view key, pYamlNode node) {
  if (Kind() == Sequence) throw YamlTypeError();
  if (Kind() != Map && Kind() != Unset && Kind() != Scalar) throw YamlTypeError();
  YamlNodeMap& children = Own().children;
  SetKind(Map);
  children.Emplace(key, std::move(node));
}

void YamlNode::Append(pYamlNode node) {
  if (Kind() != Sequence && Kind() != Unset && Kind() != Scalar) throw YamlTypeError();
  YamlNodeVector& items = OwnItems();
  SetKind(Sequence);
  items.push_back(std::move(node));
}

bool YamlNode::RemoveKey(std::string_view key) {
  if (Kind() != Map) return false;
  Containers* containers = OwnContainers();
  return containers && containers->children.Erase(key);
}

pYamlNode NewYamlNode(YamlNode::NodeType kind) { return YamlNode::Hold(new YamlNode(kind)); }

pYamlNode& YamlChild(pYamlNode& holder, std::string_view key) {
  if (!holder) holder = NewYamlNode(YamlNode::Unset);
  return holder->Child(key);
}

AnsiString YamlTrimmedText(const pYamlNode& node) {
  if (!node) return AnsiString();
  if (node->Kind() == YamlNode::Scalar) return AnsiString(TrimmedView(node->Text()));
  return AnsiString(TrimmedView(node->ToText()));
}
