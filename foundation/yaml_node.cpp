#include "foundation/yaml_node.h"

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

pYamlNode& YamlNode::Child(std::string_view key) {
  kind_ = Map;
  auto found = children_.find(key);
  if (found == children_.end())
    found = children_.emplace(AnsiString(key), NewYamlNode(Unset)).first;
  return found->second;
}

pYamlNode& YamlNode::Item(int n) {
  if (n < 0) throw std::out_of_range("YAML item index below 0");
  kind_ = Sequence;
  while (items_.size() <= static_cast<std::size_t>(n)) items_.push_back(NewYamlNode(Unset));
  return items_[static_cast<std::size_t>(n)];
}

bool YamlNode::HasKey(std::string_view key) const {
  return kind_ == Map && children_.find(key) != children_.end();
}

int YamlNode::SequenceSize() const { return kind_ == Sequence ? ItemCount() : 0; }

int YamlNode::ItemCount() const { return static_cast<int>(items_.size()); }

std::vector<AnsiString> YamlNode::SortedKeys() const {
  std::vector<AnsiString> keys;
  if (kind_ != Map) return keys;
  keys.reserve(children_.size());
  for (const auto& entry : children_) keys.push_back(entry.first);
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
  if (children_.find(key) == children_.end()) children_.emplace(AnsiString(key), std::move(node));
}

void YamlNode::Append(pYamlNode node) {
  if (kind_ != Sequence && kind_ != Unset && kind_ != Scalar) throw YamlTypeError();
  kind_ = Sequence;
  items_.push_back(std::move(node));
}

bool YamlNode::RemoveKey(std::string_view key) {
  if (kind_ != Map) return false;
  const auto found = children_.find(key);
  if (found == children_.end()) return false;
  children_.erase(found);
  return true;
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
