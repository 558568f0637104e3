#pragma once
// A YAML document in memory: a tree of YamlNode objects shared through pYamlNode.
// Map keys are ordered and compared by the program's one collation (collation.h).
//
// A tree is used by one thread at a time. The nodes of a document that the reader
// filled share that document's memory (yaml_arena.h), so two threads must not
// change nodes of the same document at the same time either.
#include <cstddef>
#include <iterator>
#include <memory>
#include <memory_resource>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/collation.h"
#include "foundation/yaml_writer.h"
#include "platform/ansi_string.h"

class YamlNode;
class Yaml;
using pYamlNode = std::shared_ptr<YamlNode>;
// Lists and maps of nodes that the reader made take their memory from the
// document's arena; those of nodes made by hand from the heap.
using YamlNodeVector = std::pmr::vector<pYamlNode>;

// The children of a map: key and holder pairs in collation order. Each pair has a
// place of its own, so a holder stays where it is while other keys come and go
// (YamlNode::Child hands out the holder itself); the order is kept in an array of
// pointers. Keys that arrive in order, as every file the program writes has them,
// are appended at the end.
class YamlNodeMap {
 public:
  using value_type = std::pair<const AnsiString, pYamlNode>;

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
    using Base = std::pmr::vector<value_type*>::const_iterator;
    explicit const_iterator(Base at) : at_(at) {}
    Base at_;
  };

  YamlNodeMap() : YamlNodeMap(std::pmr::new_delete_resource()) {}
  explicit YamlNodeMap(std::pmr::memory_resource* memory) : entries_(memory) {}
  ~YamlNodeMap();
  YamlNodeMap(const YamlNodeMap&) = delete;
  YamlNodeMap& operator=(const YamlNodeMap&) = delete;

  // The holder under the key, or null when the key is absent.
  pYamlNode* Find(std::string_view key);
  const pYamlNode* Find(std::string_view key) const;
  // Puts the node under the key when the key is absent. Returns the holder under
  // the key and whether the node was put there.
  std::pair<pYamlNode*, bool> Emplace(std::string_view key, pYamlNode node);
  // Removes the key; true when it was there.
  bool Erase(std::string_view key);

  const_iterator begin() const { return const_iterator(entries_.begin()); }
  const_iterator end() const { return const_iterator(entries_.end()); }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

 private:
  using Entries = std::pmr::vector<value_type*>;
  void Destroy(value_type* entry);
  Entries::const_iterator LowerBound(std::string_view key) const;

  Entries entries_;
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
  YamlNode() = default;
  explicit YamlNode(NodeType kind) : kind_(kind) {}
  ~YamlNode();
  YamlNode(const YamlNode&) = delete;
  YamlNode& operator=(const YamlNode&) = delete;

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
  const YamlNodeVector& Items() const;
  const YamlNodeMap& Children() const;

 private:
  friend class Yaml;  // the reader sets kinds and texts directly while it fills a tree

  // Most nodes of a document are scalars: the containers are made when first used.
  struct Containers {
    explicit Containers(std::pmr::memory_resource* memory) : items(memory), children(memory) {}
    YamlNodeVector items;
    YamlNodeMap children;
  };
  // The containers, made from `memory` when the node has none yet (the reader
  // passes its document's arena; nodes changed later take the heap).
  Containers& Own(std::pmr::memory_resource* memory = std::pmr::new_delete_resource());

  NodeType kind_ = Scalar;
  AnsiString text_;
  Containers* containers_ = nullptr;
};

inline pYamlNode NewYamlNode(YamlNode::NodeType kind = YamlNode::Scalar) {
  return std::make_shared<YamlNode>(kind);
}

// YamlNode::Child of the node the holder points to (an empty holder first gets an Unset node).
pYamlNode& YamlChild(pYamlNode& holder, std::string_view key);
// ToText of the node with the characters of code 32 and below removed from both
// ends: a scalar's value. "" for an empty holder.
AnsiString YamlTrimmedText(const pYamlNode& node);
