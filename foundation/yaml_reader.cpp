// How a line becomes a node. FeedLines cuts the text at line feeds (dropping a
// CR), and FeedOne sends a line either to a "|" block in progress or a "---"
// separator, or to ParseLine. ParseLine takes the line apart from the left: each
// "- " opens an item of the sequence at its depth, a "key:" opens an entry of the
// map at its depth, and what is left is a scalar whose text goes to the node the
// line's last item or key opened. ResolveDepth turns a column into a depth with
// the two level tables; the depth picks the parent on the node stack, and the new
// node takes the place below it there.
//
// Which containers hold what:
// - depthTable_, kindTable_: for each level of two blanks, its depth and its kind.
// - nodeStack_: the node open at each depth (plain addresses while lines are fed);
//   pins_ holds them between calls, and held_ holds, until the call ends, nodes in
//   no tree (placeholders of skipped depths, the node of a repeated key).
// - open_: the maps and lists being gathered, the deepest last. Their entries
//   (key word and node) lie in entries_ and their items in items_, each one's from
//   its `start` on; a map or list closes, into one block of the exact size, when
//   a line leaves it or the call ends.
// - orders_: for each depth, the keys of the last map closed there, their
//   collation order and the keys in that order. The maps of a drawing come with
//   the same keys again and again: the next map with them takes the order and
//   shares the sorted keys, and repeats no key while its keys come as predicted.
// - keys_: the keys too long for a text in place, each stored once.
// - spareNodes_: nodes whose texts went into their maps' holders (yaml_node.h),
//   whose memory the next nodes take.
//
// Each of these pays for itself, measured by taking it out (repeated and first
// reads of a drawing's dump of 10^4 to 10^6 points).

#include "foundation/yaml_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "foundation/atomic_file.h"
#include "foundation/file_helpers.h"
#include "foundation/text_helpers.h"

// Lines are classified by hand rather than by regular expressions, for speed; each
// test gives exactly the result of the documented pattern named beside it (" *"
// matches blanks only, "[^:]*" stops at the first colon, '$' is the end of the line).

namespace {

std::size_t LeadingBlanks(std::string_view text) {
  // Most texts that reach here (values, top-level items) start with no blank.
  if (text.empty() || text[0] != ' ') return 0;
  std::size_t n = 0;
  if constexpr (std::endian::native == std::endian::little) {
    // Eight characters at a time: the first one that is not a blank ends the count.
    constexpr std::uint64_t kBlanks = 0x2020202020202020u;
    while (n + 8 <= text.size()) {
      std::uint64_t word;
      std::memcpy(&word, text.data() + n, 8);
      if (const std::uint64_t other = word ^ kBlanks) return n + std::countr_zero(other) / 8;
      n += 8;
    }
  }
  while (n < text.size() && text[n] == ' ') ++n;
  return n;
}

std::size_t LeadingBlanksOrControls(std::string_view text) {
  std::size_t n = 0;
  while (n < text.size() && IsBlankOrControl(text[n])) ++n;
  return n;
}

// The first colon from `from` on, or the size of the text when there is none.
std::size_t FindColon(std::string_view text, std::size_t from) {
  std::size_t n = from;
  if constexpr (std::endian::native == std::endian::little) {
    // Eight characters at a time: a byte of the word XOR colons is zero at a
    // colon, and the lowest byte the test marks is the first zero byte.
    constexpr std::uint64_t kColons = 0x3a3a3a3a3a3a3a3au;
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kHighBits = 0x8080808080808080u;
    while (n + 8 <= text.size()) {
      std::uint64_t word;
      std::memcpy(&word, text.data() + n, 8);
      const std::uint64_t x = word ^ kColons;
      if (const std::uint64_t zero = (x - kOnes) & ~x & kHighBits) return n + std::countr_zero(zero) / 8;
      n += 8;
    }
  }
  while (n < text.size() && text[n] != ':') ++n;
  return n;
}

// Drops the carriage return of a CR LF line end.
std::string_view WithoutLineEnd(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// Separates documents: "---" with nothing but blanks and control characters around.
bool IsSeparator(std::string_view line) {
  const std::size_t at = LeadingBlanksOrControls(line);
  if (line.size() < at + 3 || line.compare(at, 3, "---") != 0) return false;
  return LeadingBlanksOrControls(line.substr(at + 3)) == line.size() - at - 3;
}

// Blocks read from a file at a time; a longer line grows the buffer.
constexpr std::size_t kReadBlock = 64 * 1024;

}  // namespace

Yaml::Yaml() { Reset(); }

Yaml::Yaml(const pYamlStringList& lines) {
  Reset();
  if (lines) ParseText(lines->JoinLines());
}

Yaml::~Yaml() {
  DropGathered();
  DropSpareNodes();
  nodeStack_.clear();
  pins_.clear();
  held_.clear();
  blockNode_.reset();
  root_.reset();
  if (arena_) arena_->ReleaseOwner();
}

void Yaml::Reset() {
  YamlArena* fresh = YamlArena::Create();
  DropGathered();
  DropSpareNodes();
  keys_.clear();
  orders_.clear();
  nodeStack_.clear();
  pins_.clear();
  held_.clear();
  blockNode_.reset();
  root_.reset();
  if (arena_) arena_->ReleaseOwner();
  arena_ = fresh;
  root_ = NewNode();
  nodeStack_.assign(1, root_.get());
  pins_.assign(1, root_);
  depthTable_.fill(0);
  kindTable_.fill(YamlNode::NoLevel);
  baseDepth_ = 0;
  constructCount_ = -1;
  blockMode_ = false;
  blockIndent_ = 0;
  blockStarted_ = false;
}

bool Yaml::LoadFile(const AnsiString& path) {
  const int file = ::open(SystemPath(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) return false;
  struct Closer {
    int file;
    ~Closer() { ::close(file); }
  } closer{file};
  Feeding feeding{*this};
  // A drawing's document takes about four thirds of its file's size.
  struct stat status;
  if (::fstat(file, &status) == 0 && status.st_size > 0)
    arena_->Expect(static_cast<std::size_t>(status.st_size) / 3 * 4);

  std::size_t capacity = kReadBlock;
  std::unique_ptr<char[]> buffer(new char[capacity]);
  std::size_t kept = 0;  // the start of a line whose end is still to come
  while (true) {
    if (kept == capacity) {
      // A line longer than the buffer.
      std::unique_ptr<char[]> larger(new char[2 * capacity]);
      std::memcpy(larger.get(), buffer.get(), kept);
      buffer = std::move(larger);
      capacity *= 2;
    }
    const ssize_t got = ::read(file, buffer.get() + kept, capacity - kept);
    if (got < 0) {
      if (errno == EINTR) continue;
      CloseAll();
      return false;
    }
    if (got == 0) break;
    const char* const end = buffer.get() + kept + got;
    const char* const start = FeedLines(buffer.get(), end);
    kept = static_cast<std::size_t>(end - start);
    std::memmove(buffer.get(), start, kept);
  }
  // A last line without a line break.
  if (kept > 0) FeedSingle(WithoutLineEnd(std::string_view(buffer.get(), kept)));
  CloseAll();
  return true;
}

void Yaml::ParseText(std::string_view text) {
  Feeding feeding{*this};
  arena_->Expect(text.size() / 3 * 4);
  // A piece without a line feed at the end is not read.
  FeedLines(text.data(), text.data() + text.size());
  CloseAll();
}

bool Yaml::SaveFile(const AnsiString& path) const {
  const AnsiString folder = FolderPart(path);
  if (!folder.empty() && !ForceFolder(folder)) return false;
  // Making the folder leaves EEXIST behind for every part that was there already.
  errno = 0;
  return WriteFileAtomically(path, DocumentText());
}

AnsiString Yaml::DocumentText() const { return root_->DocumentText(); }

void Yaml::FeedLine(std::string_view line) {
  Feeding feeding{*this};
  FeedSingle(line);
  CloseAll();
}

void Yaml::PinStack() noexcept {
  // Every node of the stack gets its holder before any holder of the last call
  // goes, since a node may live only through one that is about to be let go.
  // The pins have room for the whole stack (DeepenStack), so nothing here fails.
  for (YamlNode* node : nodeStack_) node->AddReference();
  pins_.clear();
  for (YamlNode* node : nodeStack_) pins_.push_back(YamlNodePointer::Adopt(node));
  held_.clear();
}

void Yaml::EndFeeding() noexcept {
  // After a failure: what was gathered goes to its nodes if it can.
  if (!open_.empty()) {
    try {
      CloseAll();
    } catch (...) {
      DropGathered();
      // The nodes above the root may have gone with what was gathered.
      nodeStack_.resize(1);
    }
  }
  PinStack();
}

void Yaml::DropSpareNodes() noexcept {
  if (!spareNodes_.empty()) arena_->ReleaseNodes(static_cast<long>(spareNodes_.size()));
  spareNodes_.clear();
}

// ---- Gathering maps and lists ----

[[gnu::always_inline]] inline void Yaml::StoreText(YamlText& text, std::string_view value) {
  if (value.size() <= YamlText::kInPlace && text.Tag() != YamlText::kOwned) {
    text.SetWord(YamlText::InPlaceWord(value));
    return;
  }
  if (value.size() > YamlText::kInPlace && value.size() < YamlText::kBorrowed && text.Tag() != YamlText::kOwned) {
    // The characters alone; the tag holds the length.
    char* bytes = static_cast<char*>(arena_->Take(value.size(), 1));
    std::memcpy(bytes, value.data(), value.size());
    text.SetFar(bytes, static_cast<unsigned char>(value.size()));
    return;
  }
  text.AssignIn(value, *arena_);
}

std::uint64_t Yaml::KeyWord(std::string_view key) {
  if (key.size() <= YamlText::kInPlace) return YamlText::InPlaceWord(key);
  auto found = keys_.find(key);
  if (found == keys_.end()) {
    YamlText stored;
    StoreText(stored, key);
    found = keys_.emplace(stored.view(), stored.Word()).first;
  }
  return found->second;
}

Yaml::Open* Yaml::OpenAnew(YamlNode* node, std::size_t depth, bool map) {
  while (!open_.empty() && open_.back().depth > depth) CloseTop();
  if (!open_.empty() && open_.back().depth == depth) {
    Open& top = open_.back();
    if (top.node == node && top.map == map) return &top;
    CloseTop();
  }
  // Only a node that is still a plain scalar (as every node the reader made is
  // until its first entry or item) gathers; any other takes entries one by one.
  if (node->Tag() >= YamlNode::kListBody) return nullptr;
  const bool asKnown = map && depth < orders_.size() && orders_[depth].sorted;
  open_.push_back(Open{node, depth, map, map ? entries_.size() : items_.size(), nullptr, asKnown});
  return &open_.back();
}

bool Yaml::HasKeySlowly(Open& open, std::uint64_t key) {
  // Words are equal exactly when keys are (yaml_text.h).
  constexpr std::size_t kScanned = 32;
  const std::size_t count = entries_.size() - open.start;
  if (!open.keys) {
    const Gathered* entries = entries_.data() + open.start;
    for (std::size_t i = 0; i < count; ++i)
      if (entries[i].key == key) return true;
    if (count < kScanned) return false;
    // A large map: its keys go into a set from now on.
    open.keys = std::make_unique<std::unordered_set<std::uint64_t>>();
    for (std::size_t i = 0; i < count; ++i) open.keys->insert(entries[i].key);
  }
  return !open.keys->insert(key).second;
}

const Yaml::KeyOrder& Yaml::OrderOf(const Open& open, const Gathered* entries, std::size_t count) {
  const std::size_t depth = open.depth;
  if (orders_.size() <= depth) orders_.resize(depth + 1);
  KeyOrder& known = orders_[depth];
  // Keys that came as the known ones did, all of them, need no comparing again.
  if (open.asKnown && known.keys.size() == count) return known;
  bool same = known.sorted && known.keys.size() == count;
  for (std::size_t i = 0; same && i < count; ++i) same = known.keys[i] == entries[i].key;
  if (same) return known;
  known.sorted = nullptr;
  known.keys.resize(count);
  known.order.resize(count);
  auto* sorted = static_cast<YamlText*>(arena_->Take(count * sizeof(YamlText), alignof(YamlText)));
  for (std::size_t i = 0; i < count; ++i) {
    known.keys[i] = entries[i].key;
    new (sorted + i) YamlText;
    sorted[i].SetWord(entries[i].key);
  }
  // An insertion sort: maps are small, and their keys often come in order.
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t at = i;
    while (at > 0 && CollateCompare(sorted[known.order[at - 1]], sorted[i]) > 0) {
      known.order[at] = known.order[at - 1];
      --at;
    }
    known.order[at] = i;
  }
  for (std::size_t i = 0; i < count; ++i) sorted[i].SetWord(entries[known.order[i]].key);
  known.sorted = sorted;
  return known;
}

void Yaml::CloseTop() {
  Open& open = open_.back();
  YamlNode* const node = open.node;
  if (open.map) {
    const std::size_t count = entries_.size() - open.start;
    const Gathered* entries = entries_.data() + open.start;
    const KeyOrder& keys = OrderOf(open, entries, count);
    YamlNodeMap* map = YamlNodeMap::NewPacked(*arena_, static_cast<std::uint32_t>(count), keys.sorted);
    pYamlNode* holders = map->Holders();
    // Scalars that only the map holds leave their texts in their holders' places
    // and their memory for the next nodes; the last entry opened may still take a
    // line's text (it is on the node stack), so it stays a node.
    const bool inPlace = count <= YamlNodeMap::kInPlaceEntries;
    if (inPlace && spareNodes_.capacity() - spareNodes_.size() < count)
      spareNodes_.reserve(std::max(2 * spareNodes_.capacity(), spareNodes_.size() + count));
    YamlNode* const last = nodeStack_[open.depth + 1];
    for (std::size_t i = 0; i < count; ++i) {
      YamlNode* const child = entries[keys.order[i]].node;
      if (inPlace && child != last && KeptInPlace(child)) {
        map->PutInPlace(static_cast<std::uint32_t>(i), child->text_.Word());
        spareNodes_.push_back(child);
        continue;
      }
      new (holders + i) pYamlNode(YamlNodePointer::Adopt(child));
    }
    entries_.resize(open.start);
    open_.pop_back();
    try {
      node->TakeMap(map);
    } catch (...) {
      YamlNodeMap::Destroy(map);
      throw;
    }
    return;
  }
  const std::size_t count = items_.size() - open.start;
  if (count >= (std::size_t(1) << 28)) throw std::length_error("YAML list too long");
  const std::size_t bytes = count * sizeof(pYamlNode);
  YamlNodeVector* list;
  if (sizeof(YamlNodeVector) + bytes <= YamlArena::kLargeBlock) {
    void* place = arena_->Take(sizeof(YamlNodeVector) + bytes, alignof(YamlNodeVector));
    list = new (place) YamlNodeVector(YamlNodeVector::InArenaTag{});
    list->data_ = reinterpret_cast<pYamlNode*>(list + 1);
    list->dataInBlock_ = 1;
  } else {
    void* data = arena_->Take(bytes, alignof(pYamlNode));
    void* place = arena_->Take(sizeof(YamlNodeVector), alignof(YamlNodeVector));
    list = new (place) YamlNodeVector(YamlNodeVector::InArenaTag{});
    list->data_ = static_cast<pYamlNode*>(data);
  }
  list->capacity_ = static_cast<std::uint32_t>(count);
  const YamlNode* const* items = items_.data() + open.start;
  for (std::size_t i = 0; i < count; ++i)
    new (list->data_ + i) pYamlNode(YamlNodePointer::Adopt(const_cast<YamlNode*>(items[i])));
  list->size_ = static_cast<std::uint32_t>(count);
  items_.resize(open.start);
  open_.pop_back();
  try {
    node->TakeItems(list);
  } catch (...) {
    list->ReleaseHolders();
    throw;
  }
}

void Yaml::CloseAll() {
  while (!open_.empty()) CloseTop();
}

void Yaml::DropGathered() noexcept {
  for (const Gathered& entry : entries_) YamlNodePointer::Adopt(entry.node);
  for (YamlNode* item : items_) YamlNodePointer::Adopt(item);
  entries_.clear();
  items_.clear();
  open_.clear();
}

// ---- The steps of reading a line, in the order a line meets them ----

[[gnu::always_inline]] inline pYamlNode Yaml::NewNode() {
  void* place;
  if (!spareNodes_.empty()) {
    place = spareNodes_.back();
    spareNodes_.pop_back();
  } else {
    place = arena_->TakeNode(sizeof(YamlNode), alignof(YamlNode));
  }
  return YamlNode::Hold(new (place) YamlNode, true);
}

[[gnu::always_inline]] inline int Yaml::ResolveDepth(std::size_t indentation, YamlNode::NodeType kind) {
  // Indentation beyond the tables counts as their last level.
  const int level = static_cast<int>(std::min<std::size_t>(indentation / 2, kLevels - 1));
  auto& K = kindTable_;
  auto& D = depthTable_;
  int depth = 0;
  if (level == 0 && kind == YamlNode::Map) {
    K[0] = YamlNode::Map;
    D[0] = 0;
  } else if (level == 1 && K[0] == YamlNode::NoLevel && kind == YamlNode::Sequence) {
    // A sequence at the top of the document.
    K[1] = YamlNode::Sequence;
    D[1] = 0;
  } else if (kind == YamlNode::Map && K[level] == YamlNode::Sequence) {
    // The first key of a map opened on the line of a sequence item.
    depth = D[level] + 1;
    K[level] = YamlNode::ItemMap;
    D[level] = depth;
  } else if (K[level] == YamlNode::ItemMap) {
    if (kind == YamlNode::Sequence) {
      // The next item of that sequence: the level holds the sequence again, so that
      // an item that is itself a sequence ("- - x") nests one level below it.
      depth = D[level] - 1;
      K[level] = YamlNode::Sequence;
      D[level] = depth;
    } else {
      depth = D[level];  // the next key of the item's map
    }
  } else if (level == 0) {
    // A scalar line at the top level (a comment, "key:value"): it belongs to the
    // root and leaves the tables alone, so the structure around it reads on.
    return 0;
  } else {
    depth = D[level - 1] + 1;
    K[level] = kind;
    D[level] = depth;
  }
  for (int l = level + 1; K[l] != YamlNode::NoLevel; ++l) K[l] = YamlNode::NoLevel;
  return depth;
}

[[gnu::always_inline]] inline void Yaml::OpenSequenceItem(int depth, std::size_t indentation,
                                                          std::string_view rest, LineText& next) {
  EnsureDepth(depth);
  const std::size_t d = static_cast<std::size_t>(depth);
  YamlNode* const sequence = nodeStack_[d];
  pYamlNode item = NewNode();
  YamlNode* const opened = item.get();
  if (OpenFor(sequence, d, false)) {
    items_.push_back(opened);
    item.node_ = nullptr;  // the gathered item holds it now
  } else {
    YamlNodeVector& items = sequence->OwnItems();
    sequence->SetKind(YamlNode::Sequence);
    items.push_back(std::move(item));
  }
  nodeStack_[d + 1] = opened;
  next = LineText{indentation, rest};
}

[[gnu::always_inline]] inline void Yaml::OpenMapEntry(int depth, std::string_view key) {
  EnsureDepth(depth);
  const std::size_t d = static_cast<std::size_t>(depth);
  YamlNode* const map = nodeStack_[d];
  pYamlNode entry = NewNode();
  YamlNode* const opened = entry.get();
  // A repeated key keeps its first child; the new node stays open but in no tree.
  if (Open* open = OpenFor(map, d, true)) {
    const std::uint64_t key_word = key.size() <= YamlText::kInPlace ? YamlText::InPlaceWord(key) : KeyWord(key);
    if (HasKey(*open, key_word)) {
      held_.push_back(std::move(entry));
    } else {
      entries_.push_back(Gathered{key_word, opened});
      entry.node_ = nullptr;  // the gathered entry holds it now
    }
  } else {
    YamlNodeMap& children = map->OwnMap();
    map->SetKind(YamlNode::Map);
    if (!children.TryEmplace(key, entry).second) held_.push_back(std::move(entry));
  }
  nodeStack_[d + 1] = opened;
}

[[gnu::always_inline]] inline void Yaml::ParseScalar(LineText text, bool keyValue) {
  const std::string_view rest = text.rest;
  // "^([ ]*)[|]$": a block starts.
  const std::size_t blanks = LeadingBlanks(rest);
  if (rest.size() == blanks + 1 && rest[blanks] == '|') {
    blockMode_ = true;
    if (constructCount_ == 0) {
      // A line that is only "|": everything after it is the root's text.
      blockNode_ = pYamlNode::Share(nodeStack_.front());
      blockIndent_ = 0;
    } else {
      // The node that opened the block: the one a scalar here would fill.
      const std::size_t entry = static_cast<std::size_t>(baseDepth_ + constructCount_);
      blockNode_ = entry < nodeStack_.size() ? pYamlNode::Share(nodeStack_[entry]) : nullptr;
      if (!keyValue) blockIndent_ = text.indent + blanks;
    }
    blockStarted_ = blockNode_ && !blockNode_->Text().empty();
    return;
  }

  // The value is the text trimmed.
  std::size_t start = blanks;
  while (start < rest.size() && IsBlankOrControl(rest[start])) ++start;
  std::size_t end = rest.size();
  while (end > start && IsBlankOrControl(rest[end - 1])) --end;
  std::string_view value = rest.substr(start, end - start);
  // Trimming counts as indentation at both ends: a scalar line's trailing blanks
  // move it deeper, as blanks between a key and its colon do.
  const std::size_t indentation = text.indent + start + (rest.size() - end);
  // "^\"(.*)\"$": one pair of double quotes is removed, nothing inside is unescaped.
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
    value = value.substr(1, value.size() - 2);
  if (constructCount_ == 0) baseDepth_ = ResolveDepth(indentation, YamlNode::Scalar);
  const std::size_t entry = static_cast<std::size_t>(baseDepth_ + constructCount_);
  // Every node of the stack was made in this document's arena: its text may live there.
  if (entry < nodeStack_.size()) {
    YamlNode* const node = nodeStack_[entry];
    StoreText(node->Tag() < YamlNode::kListBody ? node->text_ : node->OwnText(), value);
  }
}

[[gnu::always_inline]] inline void Yaml::ParseLine(LineText text, std::size_t blanks) {
  // A sequence item hands the rest of its line back here; the loop takes the place
  // of that recursion so that a line of many dashes needs no deep stack. `blanks`
  // counts the blanks that begin the rest.
  while (true) {
    ++constructCount_;
    const std::string_view rest = text.rest;
    if (text.indent == 0 && rest.empty()) return;

    // "^( *)- (.*)$": a sequence item.
    if (rest.size() >= blanks + 2 && rest[blanks] == '-' && rest[blanks + 1] == ' ') {
      const std::size_t indentation = text.indent + blanks + 2;
      const int depth = ResolveDepth(indentation, YamlNode::Sequence);
      if (constructCount_ == 0) baseDepth_ = depth;
      LineText next;
      OpenSequenceItem(depth, indentation, rest.substr(blanks + 2), next);
      text = next;
      blanks = LeadingBlanks(text.rest);
      continue;
    }

    // "^([ ]*[^:]*): (.*)$" and "^([ ]*[^:]*):$": a key, with or without a value.
    const std::size_t colon = FindColon(rest, blanks);
    if (colon < rest.size() && (colon + 1 == rest.size() || rest[colon + 1] == ' ')) {
      // The key is the text before the colon trimmed; the indentation counts
      // everything that trimming took from it.
      std::size_t keyStart = blanks;
      while (keyStart < colon && IsBlankOrControl(rest[keyStart])) ++keyStart;
      std::size_t keyEnd = colon;
      while (keyEnd > keyStart && IsBlankOrControl(rest[keyEnd - 1])) --keyEnd;
      const std::string_view key = rest.substr(keyStart, keyEnd - keyStart);
      const std::size_t indentation = text.indent + colon - key.size();
      const std::string_view value = colon + 1 == rest.size() ? std::string_view() : rest.substr(colon + 2);
      const int depth = ResolveDepth(indentation, YamlNode::Map);
      if (constructCount_ == 0) baseDepth_ = depth;
      OpenMapEntry(depth, key);
      if (!value.empty()) {
        ++constructCount_;
        // A block under the key needs two blanks more than the key's own column.
        blockIndent_ = text.indent + keyStart + 2;
        ParseScalar(LineText{indentation, value}, true);
      }
      return;
    }

    ParseScalar(text, false);
    return;
  }
}

const char* Yaml::FeedLines(const char* start, const char* end) {
  while (const void* lineFeed = std::memchr(start, '\n', static_cast<std::size_t>(end - start))) {
    const char* const at = static_cast<const char*>(lineFeed);
    FeedOne(WithoutLineEnd(std::string_view(start, static_cast<std::size_t>(at - start))));
    start = at + 1;
  }
  return start;
}

void Yaml::FeedSingle(std::string_view line) { FeedOne(line); }

inline void Yaml::FeedOne(std::string_view line) {
  const std::size_t blanks = LeadingBlanks(line);
  // "---" needs a '-' as its first character above code 32, followed by another.
  const bool maybeSeparator = blanks == line.size() || IsBlankOrControl(line[blanks]) ||
                              (line[blanks] == '-' && blanks + 1 < line.size() && line[blanks + 1] == '-');
  if ((blockMode_ || maybeSeparator) && FeedBlockOrSeparator(line, blanks, maybeSeparator)) return;
  constructCount_ = -1;
  ParseLine(LineText{0, line}, blanks);
}

bool Yaml::FeedBlockOrSeparator(std::string_view line, std::size_t blanks, bool maybeSeparator) {
  const bool blockLine = blockMode_ && blanks >= blockIndent_;
  // "---" separates documents; inside an indented block it is the block's text.
  if (maybeSeparator && IsSeparator(line) && !(blockLine && blockIndent_ > 0)) return true;
  if (!blockMode_) return false;
  if (blockLine) {
    if (blockNode_) {
      YamlText& text = blockNode_->OwnText();
      if (blockStarted_) text.Append("\n");
      text.Append(line.substr(blockIndent_));
    }
    blockStarted_ = true;
    return true;
  }
  blockMode_ = false;
  blockNode_.reset();
  return false;
}


void Yaml::DeepenStack(std::size_t entries) {
  // Room for the whole stack in the pins first, so that pinning cannot fail;
  // growing by half again keeps a line of many dashes linear.
  if (entries > nodeStack_.capacity()) {
    const std::size_t room = std::max(entries, nodeStack_.capacity() + nodeStack_.capacity() / 2);
    nodeStack_.reserve(room);
  }
  pins_.reserve(nodeStack_.capacity());
  while (nodeStack_.size() < entries) {
    pYamlNode placeholder = NewNode();
    YamlNode* const node = placeholder.get();
    held_.push_back(std::move(placeholder));
    nodeStack_.push_back(node);
  }
}

pYamlNode& YamlTopValue(Yaml& document, std::string_view key) { return document.Child(key); }

bool YamlHasTopKey(const Yaml& document, std::string_view key) {
  return document.Root() && document.Root()->HasKey(key);
}
