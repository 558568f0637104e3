#include "foundation/yaml_reader.h"

#include <fcntl.h>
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
  nodeStack_.clear();
  pins_.clear();
  held_.clear();
  blockNode_.reset();
  root_.reset();
  if (arena_) arena_->ReleaseOwner();
}

void Yaml::Reset() {
  YamlArena* fresh = YamlArena::Create();
  nodeStack_.clear();
  pins_.clear();
  spare_.clear();
  held_.clear();
  blockNode_.reset();
  root_.reset();
  if (arena_) arena_->ReleaseOwner();
  arena_ = fresh;
  root_ = NewNode();
  nodeStack_.assign(1, root_.get());
  pins_.assign(1, root_);
  spare_.reserve(1);
  depthTable_.fill(0);
  kindTable_.fill(YamlNode::NoLevel);
  baseDepth_ = 0;
  constructCount_ = -1;
  blockMode_ = false;
  blockIndent_ = 0;
  blockStarted_ = false;
}

bool Yaml::LoadFile(const AnsiString& path) {
  const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) return false;
  struct Closer {
    int file;
    ~Closer() { ::close(file); }
  } closer{file};
  Feeding feeding{*this};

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
      return false;
    }
    if (got == 0) break;
    const char* start = buffer.get();
    const char* const end = start + kept + got;
    while (const void* lineFeed = std::memchr(start, '\n', static_cast<std::size_t>(end - start))) {
      const char* const at = static_cast<const char*>(lineFeed);
      FeedOne(WithoutLineEnd(std::string_view(start, static_cast<std::size_t>(at - start))));
      start = at + 1;
    }
    kept = static_cast<std::size_t>(end - start);
    std::memmove(buffer.get(), start, kept);
  }
  // A last line without a line break.
  if (kept > 0) FeedOne(WithoutLineEnd(std::string_view(buffer.get(), kept)));
  return true;
}

void Yaml::ParseText(std::string_view text) {
  Feeding feeding{*this};
  const char* start = text.data();
  const char* const end = start + text.size();
  while (const void* lineFeed = std::memchr(start, '\n', static_cast<std::size_t>(end - start))) {
    // A piece without a line feed at the end is not read.
    const char* const at = static_cast<const char*>(lineFeed);
    FeedOne(WithoutLineEnd(std::string_view(start, static_cast<std::size_t>(at - start))));
    start = at + 1;
  }
}

bool Yaml::SaveFile(const AnsiString& path) const {
  const AnsiString folder = FolderPart(path);
  if (!folder.empty() && !ForceFolder(folder)) return false;
  return WriteFileAtomically(path, DocumentText());
}

AnsiString Yaml::DocumentText() const { return root_->DocumentText(); }

void Yaml::FeedLine(std::string_view line) {
  Feeding feeding{*this};
  FeedOne(line);
}

void Yaml::PinStack() noexcept {
  // Every node of the stack gets its holder before any holder of the last call
  // goes, since a node may live only through one that is about to be let go.
  // Both lists have room for the whole stack (DeepenStack), so nothing here fails.
  for (std::size_t i = 0; i < nodeStack_.size(); ++i) {
    if (i < pins_.size() && pins_[i].get() == nodeStack_[i])
      spare_.push_back(std::move(pins_[i]));
    else
      spare_.push_back(pYamlNode::Share(nodeStack_[i]));
  }
  pins_.swap(spare_);
  spare_.clear();
  held_.clear();
}

// ---- The steps of reading a line, in the order a line meets them ----

[[gnu::always_inline]] inline pYamlNode Yaml::NewNode() {
  return NewNodeAt(arena_->TakeNode(sizeof(YamlNode), alignof(YamlNode)));
}

[[gnu::always_inline]] inline pYamlNode Yaml::NewNodeAt(void* place) {
  auto* node = new (place) YamlNode(YamlNode::Scalar);
  node->state_ |= YamlNode::kInArena;
  return YamlNode::Hold(node);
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
  for (int l = level + 1; l < kLevels && K[l] != YamlNode::NoLevel; ++l) K[l] = YamlNode::NoLevel;
  return depth;
}

[[gnu::always_inline]] inline void Yaml::OpenSequenceItem(int depth, std::size_t indentation,
                                                          std::string_view rest, LineText& next) {
  EnsureDepth(depth);
  const std::size_t d = static_cast<std::size_t>(depth);
  YamlNode& sequence = *nodeStack_[d];
  sequence.SetKind(YamlNode::Sequence);
  pYamlNode item = NewNode();
  YamlNode* const opened = item.get();
  sequence.OwnItems(arena_).push_back(std::move(item));
  nodeStack_[d + 1] = opened;
  next = LineText{indentation, rest};
}

[[gnu::always_inline]] inline void Yaml::OpenMapEntry(int depth, std::size_t /*indentation*/,
                                                      std::string_view key, std::string_view /*value*/) {
  EnsureDepth(depth);
  const std::size_t d = static_cast<std::size_t>(depth);
  YamlNode& map = *nodeStack_[d];
  map.SetKind(YamlNode::Map);
  // The entry and its node in one block: they are made and read together.
  using Entry = YamlNodeMap::value_type;
  static_assert(sizeof(Entry) % alignof(YamlNode) == 0);
  char* const block = static_cast<char*>(arena_->TakeNode(sizeof(Entry) + sizeof(YamlNode), alignof(Entry)));
  pYamlNode entry = NewNodeAt(block + sizeof(Entry));
  YamlNode* const opened = entry.get();
  // A repeated key keeps its first child; the new node stays open but in no tree.
  if (!map.Own(arena_).children.TryEmplaceIn(key, entry, arena_, block).second) held_.push_back(std::move(entry));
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
    blockStarted_ = blockNode_ && !blockNode_->text_.empty();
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
  if (entry < nodeStack_.size()) nodeStack_[entry]->text_.AssignIn(value, *arena_);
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
      OpenMapEntry(depth, indentation, key, value);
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

void Yaml::FeedOne(std::string_view line) {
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
      YamlText& text = blockNode_->text_;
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
  // Room for the whole stack in both pin lists first, so that pinning cannot fail;
  // growing by half again keeps a line of many dashes linear.
  if (entries > nodeStack_.capacity()) {
    const std::size_t room = std::max(entries, nodeStack_.capacity() + nodeStack_.capacity() / 2);
    nodeStack_.reserve(room);
  }
  pins_.reserve(nodeStack_.capacity());
  spare_.reserve(nodeStack_.capacity());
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
