#include "foundation/yaml_node.h"

#include <algorithm>

namespace {

bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= 32; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlankOrControl(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlankOrControl(text.back())) text.remove_suffix(1);
  return text;
}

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
      out.AddLine(node.Text());
      break;
    default:
      break;  // Unset (and the reader's level marks) write nothing
  }
}

}  // namespace

YamlNodeMap::~YamlNodeMap() {
  for (value_type* entry : entries_) Destroy(entry);
}

void YamlNodeMap::Destroy(value_type* entry) {
  std::pmr::polymorphic_allocator<value_type>(entries_.get_allocator()).delete_object(entry);
}

YamlNodeMap::Entries::const_iterator YamlNodeMap::LowerBound(std::string_view key) const {
  return std::lower_bound(entries_.begin(), entries_.end(), key,
                          [](const value_type* entry, std::string_view k) {
                            return CollateCompare(entry->first, k) < 0;
                          });
}

const pYamlNode* YamlNodeMap::Find(std::string_view key) const {
  const auto found = LowerBound(key);
  return found != entries_.end() && CollateEqual((*found)->first, key) ? &(*found)->second : nullptr;
}

pYamlNode* YamlNodeMap::Find(std::string_view key) {
  return const_cast<pYamlNode*>(static_cast<const YamlNodeMap*>(this)->Find(key));
}

std::pair<pYamlNode*, bool> YamlNodeMap::Emplace(std::string_view key, pYamlNode node) {
  std::size_t at = entries_.size();
  if (!entries_.empty() && CollateCompare(entries_.back()->first, key) >= 0) {
    const auto found = LowerBound(key);
    if (CollateEqual((*found)->first, key)) return {&(*found)->second, false};
    at = static_cast<std::size_t>(found - entries_.cbegin());
  }
  if (entries_.capacity() == 0) entries_.reserve(8);  // most maps are small
  value_type* entry = std::pmr::polymorphic_allocator<value_type>(entries_.get_allocator())
                          .new_object<value_type>(AnsiString(key), std::move(node));
  try {
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at), entry);
  } catch (...) {
    Destroy(entry);
    throw;
  }
  return {&entry->second, true};
}

bool YamlNodeMap::Erase(std::string_view key) {
  const auto found = LowerBound(key);
  if (found == entries_.end() || !CollateEqual((*found)->first, key)) return false;
  value_type* entry = *found;
  entries_.erase(found);
  Destroy(entry);
  return true;
}

YamlNode::~YamlNode() {
  if (containers_) {
    std::pmr::polymorphic_allocator<Containers> allocator(containers_->items.get_allocator());
    allocator.delete_object(containers_);
  }
}

YamlNode::Containers& YamlNode::Own(std::pmr::memory_resource* memory) {
  if (!containers_)
    containers_ = std::pmr::polymorphic_allocator<Containers>(memory).new_object<Containers>(memory);
  return *containers_;
}

const YamlNodeVector& YamlNode::Items() const {
  static const YamlNodeVector kNone;
  return containers_ ? containers_->items : kNone;
}

const YamlNodeMap& YamlNode::Children() const {
  static const YamlNodeMap kNone;
  return containers_ ? containers_->children : kNone;
}

pYamlNode& YamlNode::Child(std::string_view key) {
  kind_ = Map;
  YamlNodeMap& children = Own().children;
  if (pYamlNode* found = children.Find(key)) return *found;
  return *children.Emplace(key, NewYamlNode(Unset)).first;
}

pYamlNode& YamlNode::Item(int n) {
  if (n < 0) throw std::out_of_range("YAML item index below 0");
  kind_ = Sequence;
  YamlNodeVector& items = Own().items;
  while (items.size() <= static_cast<std::size_t>(n)) items.push_back(NewYamlNode(Unset));
  return items[static_cast<std::size_t>(n)];
}

bool YamlNode::HasKey(std::string_view key) const {
  return kind_ == Map && Children().Find(key) != nullptr;
}

int YamlNode::SequenceSize() const { return kind_ == Sequence ? ItemCount() : 0; }

int YamlNode::ItemCount() const { return static_cast<int>(Items().size()); }

std::vector<AnsiString> YamlNode::SortedKeys() const {
  std::vector<AnsiString> keys;
  if (kind_ != Map) return keys;
  keys.reserve(Children().size());
  for (const auto& entry : Children()) keys.push_back(entry.first);
  return keys;
}

pYamlStringList YamlNode::ToLines() const { return NestedLines(*this); }

AnsiString YamlNode::ToText() const {
  YamlStringList lines;
  WriteNode(*this, lines);
  return lines.JoinLines();
}

AnsiString YamlNode::DocumentText() const { return "---\n" + ToText(); }

void YamlNode::SetText(AnsiString text) {
  if (kind_ != Unset && kind_ != Scalar) throw YamlTypeError();
  kind_ = Scalar;
  text_ = std::move(text);
}

void YamlNode::Insert(std::string_view key, pYamlNode node) {
  if (kind_ == Sequence) throw YamlTypeError();
  if (kind_ != Map && kind_ != Unset && kind_ != Scalar) throw YamlTypeError();
  kind_ = Map;
  Own().children.Emplace(key, std::move(node));
}

void YamlNode::Append(pYamlNode node) {
  if (kind_ != Sequence && kind_ != Unset && kind_ != Scalar) throw YamlTypeError();
  kind_ = Sequence;
  Own().items.push_back(std::move(node));
}

bool YamlNode::RemoveKey(std::string_view key) {
  if (kind_ != Map) return false;
  return containers_ && containers_->children.Erase(key);
}

pYamlNode& YamlChild(pYamlNode& holder, std::string_view key) {
  if (!holder) holder = NewYamlNode(YamlNode::Unset);
  return holder->Child(key);
}

AnsiString YamlTrimmedText(const pYamlNode& node) {
  if (!node) return AnsiString();
  if (node->Kind() == YamlNode::Scalar) return AnsiString(Trimmed(node->Text()));
  return AnsiString(Trimmed(node->ToText()));
}
