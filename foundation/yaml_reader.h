#pragma once
// A YAML document: the root YamlNode and the program's own line reader that fills
// it. The reader knows the block-style dialect that YamlStringList writes, plus
// double-quoted scalars, "|" blocks and skipped "---" lines. It is not a general
// YAML parser: no flow forms, comments, anchors, tags or escapes. Indentation is
// resolved with two tables, one entry per level of two blanks.
//
// A document is filled by one thread at a time. The nodes it makes, with their
// lists and map entries, take their memory from an arena of the document, which
// lives until the document and the last of those nodes are gone. The entries of a
// map and the items of a list are gathered while they are read and given to their
// node in one block of the exact size when the map or list closes (at the latest
// when the call that feeds lines ends). A closed map keeps the texts of its scalar
// children in place of their nodes (yaml_node.h), and the reader makes its next
// nodes in the memory of those it so let go: a document then takes little more
// memory than its maps, lists and longer texts, most of a drawing's nodes being
// scalars. The node that a line may still write to (the last one opened, on the
// node stack) stays a node.
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "foundation/yaml_arena.h"
#include "foundation/yaml_node.h"
#include "foundation/yaml_writer.h"
#include "platform/ansi_string.h"

class Yaml {
 public:
  static constexpr int kLevels = 100;

  // An empty document.
  Yaml();
  // A document parsed from the lines of a writer list.
  explicit Yaml(const pYamlStringList& lines);
  ~Yaml();
  Yaml(const Yaml&) = delete;
  Yaml& operator=(const Yaml&) = delete;

  // A new empty scalar root and fresh reading state.
  void Reset();
  // Feeds every line of the file (LF or CR LF line ends, any length; a last line
  // without a line break too) to the document as it stands. False when the file
  // cannot be opened or read: the document is unchanged when nothing could be read,
  // and keeps the lines read before a failing read otherwise.
  bool LoadFile(const AnsiString& path);
  // Feeds every line of the text that ends with a line feed; a last piece
  // without one is not read.
  void ParseText(std::string_view text);
  // Writes DocumentText to the file through a temporary file in the same folder,
  // creating the folder when missing. False when the file could not be written;
  // errno then holds the system's reason when it gave one (0 when it did not).
  bool SaveFile(const AnsiString& path) const;
  // "---\n" followed by the root's YAML text.
  AnsiString DocumentText() const;

  pYamlNode& Child(std::string_view key) { return root_->Child(key); }
  pYamlNode& Item(int n) { return root_->Item(n); }
  pYamlNode& Root() { return root_; }
  const pYamlNode& Root() const { return root_; }

  // One line of text, without its line end.
  void FeedLine(std::string_view line);

 private:
  // A text being parsed: `indent` blanks followed by `rest`.
  struct LineText {
    std::size_t indent = 0;
    std::string_view rest;
  };
  // Gives the open maps and lists to their nodes and pins the node stack when a
  // call that feeds lines ends, however it ends.
  struct Feeding {
    Yaml& document;
    ~Feeding() { document.EndFeeding(); }
  };
  // A map or list being read: its entries or items are gathered in entries_ or
  // items_ from `start` on, and given to the node as one block when it closes.
  struct Open {
    YamlNode* node;
    std::size_t depth;
    bool map;
    std::size_t start;
    // The keys of a large map, to find a repeated one.
    std::unique_ptr<std::unordered_set<std::uint64_t>> keys;
    // The keys so far are the first keys of the last map closed at this depth, in
    // its order (orders_[depth]): a key that is the next of those repeats none.
    bool asKnown = false;
  };
  // An entry being gathered: its key's word (YamlText) and its node, held.
  struct Gathered {
    std::uint64_t key;
    YamlNode* node;
  };
  // The last map closed at a depth: its keys as they came, their collation order
  // and the keys in that order, stored in the arena for every map with the same
  // keys (the maps of a drawing come with the same keys again and again).
  struct KeyOrder {
    std::vector<std::uint64_t> keys;
    std::vector<std::uint32_t> order;
    const YamlText* sorted = nullptr;
  };

  // One line; inlined in the loop over a text's lines, so that the line's many
  // registers are saved once per text rather than once per line.
  [[gnu::always_inline]] inline void FeedOne(std::string_view line);
  // FeedOne for a single line (the last of a file without a line break, FeedLine).
  [[gnu::noinline]] void FeedSingle(std::string_view line);
  // Feeds every line of [start, end) that ends with a line feed; returns where
  // the rest (a line without its line feed yet) starts.
  const char* FeedLines(const char* start, const char* end);
  [[gnu::noinline]] bool FeedBlockOrSeparator(std::string_view line, std::size_t blanks, bool maybeSeparator);
  void ParseLine(LineText text, std::size_t blanks);
  void ParseScalar(LineText text, bool keyValue);
  void OpenSequenceItem(int depth, std::size_t indentation, std::string_view rest, LineText& next);
  void OpenMapEntry(int depth, std::string_view key);
  void EnsureDepth(int depth) {
    const std::size_t entries = static_cast<std::size_t>(depth) + 2;
    if (nodeStack_.size() < entries) DeepenStack(entries);
  }
  [[gnu::noinline]] void DeepenStack(std::size_t entries);
  int ResolveDepth(std::size_t indentation, YamlNode::NodeType kind);
  pYamlNode NewNode();
  // A scalar that only its map holds, with nothing of its own: its text may stand
  // in its map for it.
  static bool KeptInPlace(const YamlNode* node) noexcept {
    return node->references_.load(std::memory_order_relaxed) == (1u | YamlNode::kInArena) &&
           node->Tag() < YamlNode::kListBody && node->Tag() != YamlText::kOwned;
  }
  // Gives back the arena references of the nodes let go for reuse.
  void DropSpareNodes() noexcept;
  void PinStack() noexcept;
  void EndFeeding() noexcept;
  // The text becomes `value`, stored in the document's memory.
  void StoreText(YamlText& text, std::string_view value);
  // The word of a key: in place, or stored once for the document.
  std::uint64_t KeyWord(std::string_view key);

  // The open map or list of `node` at `depth`, opened when needed, after closing
  // those deeper and any other at that depth; null when the node has a container
  // or a kind of its own already (the entry then goes to it directly).
  Open* OpenFor(YamlNode* node, std::size_t depth, bool map) {
    // Most entries and items go to the map or list that took the last one.
    if (!open_.empty()) {
      Open& top = open_.back();
      if (top.depth == depth && top.node == node && top.map == map) return &top;
    }
    return OpenAnew(node, depth, map);
  }
  [[gnu::noinline]] Open* OpenAnew(YamlNode* node, std::size_t depth, bool map);
  // The key is in the open map already.
  bool HasKey(Open& open, std::uint64_t key) {
    if (open.asKnown) {
      const std::vector<std::uint64_t>& known = orders_[open.depth].keys;
      const std::size_t count = entries_.size() - open.start;
      if (count < known.size() && known[count] == key) return false;
      open.asKnown = false;
    }
    return HasKeySlowly(open, key);
  }
  bool HasKeySlowly(Open& open, std::uint64_t key);
  void CloseTop();
  void CloseAll();
  // Lets go of everything gathered (after a failure).
  void DropGathered() noexcept;
  const KeyOrder& OrderOf(const Open& open, const Gathered* entries, std::size_t count);

  YamlArena* arena_ = nullptr;  // where the reader makes its nodes, their lists and texts
  pYamlNode root_;
  // The node stack. While lines are fed it holds plain addresses: every node on it
  // stays alive through the call, being in the tree below a node that does, or
  // held in held_. Between calls pins_ holds each of them, since the caller may
  // change the tree.
  std::vector<YamlNode*> nodeStack_;
  std::vector<pYamlNode> pins_;
  // Nodes that only the reader holds (placeholders, the node of a repeated key),
  // kept until the call ends.
  std::vector<pYamlNode> held_;
  std::vector<Open> open_;
  std::vector<Gathered> entries_;
  std::vector<YamlNode*> items_;
  std::vector<KeyOrder> orders_;
  // Nodes whose texts went to their maps: memory for the next nodes, each still
  // holding its arena reference.
  std::vector<YamlNode*> spareNodes_;
  // Keys longer than a text holds in place, each stored once in the arena.
  std::unordered_map<std::string_view, std::uint64_t> keys_;
  std::array<int, kLevels> depthTable_{};
  // One more than the levels: the last stays NoLevel, and ends every scan upwards.
  std::array<YamlNode::NodeType, kLevels + 1> kindTable_{};
  int baseDepth_ = 0;
  int constructCount_ = -1;

  // A "|" block in progress: its lines need `blockIndent_` leading blanks and
  // their text goes to `blockNode_`.
  bool blockMode_ = false;
  std::size_t blockIndent_ = 0;
  bool blockStarted_ = false;
  pYamlNode blockNode_;
};

// The document root's child under the key (made as YamlNode::Child makes it).
pYamlNode& YamlTopValue(Yaml& document, std::string_view key);
// The document root is a map holding the key.
bool YamlHasTopKey(const Yaml& document, std::string_view key);
