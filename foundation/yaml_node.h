#pragma once
// A YAML document in memory: a tree of YamlNode objects shared through pYamlNode.
// Map keys are ordered and compared by the program's one collation (collation.h).
#include <map>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "foundation/collation.h"
#include "foundation/yaml_writer.h"
#include "platform/ansi_string.h"

class YamlNode;
class Yaml;
using pYamlNode = std::shared_ptr<YamlNode>;
using YamlNodeVector = std::vector<pYamlNode>;
using YamlNodeMap = std::map<AnsiString, pYamlNode, CollateLess>;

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
  YamlNode() = default;
  explicit YamlNode(NodeType kind) : kind_(kind) {}

  NodeType Kind() const { return kind_; }
  // The scalar text (kept whatever the kind).
  const AnsiString& Text() const { return text_; }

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
  void SetText(AnsiString text);
  // Unset or scalar becomes a map; a map takes the entry (a present key keeps its
  // child, the new node is dropped); a sequence fails.
  void Insert(std::string_view key, pYamlNode node);
  // Unset or scalar becomes a sequence; a sequence takes the item at its end; a map fails.
  void Append(pYamlNode node);
  // Removes the key from a map; true when it was there. Other kinds are left alone.
  bool RemoveKey(std::string_view key);

  // The containers, whatever the kind (the kind says which one counts).
  const YamlNodeVector& Items() const { return items_; }
  const YamlNodeMap& Children() const { return children_; }

 private:
  friend class Yaml;  // the reader sets kinds and texts directly while it fills a tree

  NodeType kind_ = Scalar;
  YamlNodeVector items_;
  YamlNodeMap children_;
  AnsiString text_;
};

inline pYamlNode NewYamlNode(YamlNode::NodeType kind = YamlNode::Scalar) {
  return std::make_shared<YamlNode>(kind);
}

// YamlNode::Child of the node the holder points to (an empty holder first gets an Unset node).
pYamlNode& YamlChild(pYamlNode& holder, std::string_view key);
// ToText of the node with the characters of code 32 and below removed from both
// ends: a scalar's value. "" for an empty holder.
AnsiString YamlTrimmedText(const pYamlNode& node);
