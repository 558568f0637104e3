#include "foundation/yaml_reader.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "foundation/atomic_file.h"
#include "foundation/file_helpers.h"

// Lines are classified by hand rather than by regular expressions, for speed; each
// test gives exactly the result of the documented pattern named beside it (" *"
// matches blanks only, "[^:]*" stops at the first colon, '$' is the end of the line).

namespace {

bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= 32; }

std::size_t LeadingBlanks(std::string_view text) {
  std::size_t n = 0;
  while (n < text.size() && text[n] == ' ') ++n;
  return n;
}

std::size_t LeadingBlanksOrControls(std::string_view text) {
  std::size_t n = 0;
  while (n < text.size() && IsBlankOrControl(text[n])) ++n;
  return n;
}

std::string_view Trimmed(std::string_view text) {
  text.remove_prefix(LeadingBlanksOrControls(text));
  while (!text.empty() && IsBlankOrControl(text.back())) text.remove_suffix(1);
  return text;
}

// Drops the carriage return of a CR LF line end.
std::string_view WithoutLineEnd(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

}  // namespace

Yaml::Yaml() { Reset(); }

Yaml::Yaml(const pYamlStringList& lines) {
  Reset();
  if (lines) ParseText(lines->JoinLines());
}

Yaml::~Yaml() {
  nodeStack_.clear();
  blockNode_.reset();
  root_.reset();
  if (arena_) arena_->ReleaseOwner();
}

pYamlNode Yaml::NewNode() {
  return std::allocate_shared<YamlNode>(YamlNodeAllocator<YamlNode>(arena_), YamlNode::Scalar);
}

void Yaml::Reset() {
  if (arena_) arena_->ReleaseOwner();
  arena_ = YamlArena::Create();
  root_ = NewNode();
  nodeStack_.assign(1, root_);
  depthTable_.fill(0);
  kindTable_.fill(YamlNode::NoLevel);
  baseDepth_ = 0;
  constructCount_ = -1;
  blockMode_ = false;
  blockIndent_ = 0;
  blockStarted_ = false;
  blockNode_.reset();
}

bool Yaml::LoadFile(const AnsiString& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) return false;
  AnsiString text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return false;
  std::string_view rest = text;
  while (!rest.empty()) {
    const auto end = rest.find('\n');
    if (end == std::string_view::npos) {
      FeedLine(WithoutLineEnd(rest));  // a last line without a line break
      break;
    }
    FeedLine(WithoutLineEnd(rest.substr(0, end)));
    rest.remove_prefix(end + 1);
  }
  return true;
}

void Yaml::ParseText(std::string_view text) {
  std::size_t start = 0;
  while (true) {
    const auto end = text.find('\n', start);
    if (end == std::string_view::npos) break;  // a piece without a line feed is not read
    FeedLine(WithoutLineEnd(text.substr(start, end - start)));
    start = end + 1;
  }
}

bool Yaml::SaveFile(const AnsiString& path) const {
  const AnsiString folder = FolderPart(path);
  if (!folder.empty() && !ForceFolder(folder)) return false;
  return WriteFileAtomically(path, DocumentText());
}

AnsiString Yaml::DocumentText() const { return root_->DocumentText(); }

void Yaml::FeedLine(std::string_view line) {
  const bool blockLine = blockMode_ && line.size() >= blockIndent_ &&
                         LeadingBlanks(line.substr(0, blockIndent_)) == blockIndent_;
  // "---" separates documents; inside an indented block it is the block's text.
  if (Trimmed(line) == "---" && !(blockLine && blockIndent_ > 0)) return;
  if (blockMode_) {
    if (blockLine) {
      if (blockNode_) {
        AnsiString& text = blockNode_->text_;
        if (blockStarted_) text.push_back('\n');
        text.append(line.substr(blockIndent_));
      }
      blockStarted_ = true;
      return;
    }
    blockMode_ = false;
    blockNode_.reset();
  }
  constructCount_ = -1;
  ParseLine(LineText{0, line});
}

void Yaml::ParseLine(LineText text) {
  // A sequence item hands the rest of its line back here; the loop takes the place
  // of that recursion so that a line of many dashes needs no deep stack.
  while (true) {
    ++constructCount_;
    if (text.indent == 0 && text.rest.empty()) return;

    // "^( *)- (.*)$": a sequence item.
    const std::size_t blanks = LeadingBlanks(text.rest);
    if (text.rest.size() >= blanks + 2 && text.rest[blanks] == '-' && text.rest[blanks + 1] == ' ') {
      const std::size_t indentation = text.indent + blanks + 2;
      const int depth = ResolveDepth(indentation, YamlNode::Sequence);
      if (constructCount_ == 0) baseDepth_ = depth;
      LineText next;
      OpenSequenceItem(depth, indentation, text.rest.substr(blanks + 2), next);
      text = next;
      continue;
    }

    // "^([ ]*[^:]*): (.*)$" and "^([ ]*[^:]*):$": a key, with or without a value.
    const auto colon = text.rest.find(':');
    if (colon != std::string_view::npos &&
        (colon + 1 == text.rest.size() || text.rest[colon + 1] == ' ')) {
      const std::string_view rawKey = text.rest.substr(0, colon);
      const std::string_view key = Trimmed(rawKey);
      // The indentation counts everything that trimming took from the key text.
      const std::size_t indentation = text.indent + rawKey.size() - key.size();
      const std::string_view value =
          colon + 1 == text.rest.size() ? std::string_view() : text.rest.substr(colon + 2);
      const int depth = ResolveDepth(indentation, YamlNode::Map);
      if (constructCount_ == 0) baseDepth_ = depth;
      OpenMapEntry(depth, indentation, key, value);
      if (!value.empty()) {
        ++constructCount_;
        // A block under the key needs two blanks more than the key's own column.
        blockIndent_ = text.indent + LeadingBlanksOrControls(rawKey) + 2;
        ParseScalar(LineText{indentation, value}, true);
      }
      return;
    }

    ParseScalar(text, false);
    return;
  }
}

void Yaml::ParseScalar(LineText text, bool keyValue) {
  // "^([ ]*)[|]$": a block starts.
  const std::size_t blanks = LeadingBlanks(text.rest);
  if (text.rest.size() == blanks + 1 && text.rest[blanks] == '|') {
    blockMode_ = true;
    if (constructCount_ == 0) {
      // A line that is only "|": everything after it is the root's text.
      blockNode_ = nodeStack_.front();
      blockIndent_ = 0;
    } else {
      // The node that opened the block: the one a scalar here would fill.
      const std::size_t entry = static_cast<std::size_t>(baseDepth_ + constructCount_);
      blockNode_ = entry < nodeStack_.size() ? nodeStack_[entry] : nullptr;
      if (!keyValue) blockIndent_ = text.indent + blanks;
    }
    blockStarted_ = blockNode_ && !blockNode_->text_.empty();
    return;
  }

  std::string_view value = Trimmed(text.rest);
  const std::size_t indentation = text.indent + LeadingBlanksOrControls(text.rest);
  // "^\"(.*)\"$": one pair of double quotes is removed, nothing inside is unescaped.
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
    value = value.substr(1, value.size() - 2);
  if (constructCount_ == 0) baseDepth_ = ResolveDepth(indentation, YamlNode::Scalar);
  const std::size_t entry = static_cast<std::size_t>(baseDepth_ + constructCount_);
  if (entry < nodeStack_.size()) nodeStack_[entry]->text_.assign(value);
}

void Yaml::OpenSequenceItem(int depth, std::size_t indentation, std::string_view rest, LineText& next) {
  EnsureDepth(depth);
  const std::size_t d = static_cast<std::size_t>(depth);
  YamlNode& sequence = *nodeStack_[d];
  sequence.kind_ = YamlNode::Sequence;
  pYamlNode item = NewNode();
  nodeStack_[d + 1] = item;
  YamlNodeVector& items = sequence.Own(arena_).items;
  if (items.capacity() == 0) items.reserve(4);
  items.push_back(std::move(item));
  next = LineText{indentation, rest};
}

void Yaml::OpenMapEntry(int depth, std::size_t /*indentation*/, std::string_view key,
                        std::string_view /*value*/) {
  EnsureDepth(depth);
  const std::size_t d = static_cast<std::size_t>(depth);
  YamlNode& map = *nodeStack_[d];
  map.kind_ = YamlNode::Map;
  pYamlNode entry = NewNode();
  nodeStack_[d + 1] = entry;
  // A repeated key keeps its first child; the new node stays open but in no tree.
  map.Own(arena_).children.Emplace(key, std::move(entry));
}

void Yaml::EnsureDepth(int depth) {
  const std::size_t wanted = static_cast<std::size_t>(depth) + 2;
  while (nodeStack_.size() < wanted) nodeStack_.push_back(NewNode());
}

int Yaml::ResolveDepth(std::size_t indentation, YamlNode::NodeType kind) {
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

pYamlNode& YamlTopValue(Yaml& document, std::string_view key) { return document.Child(key); }

bool YamlHasTopKey(const Yaml& document, std::string_view key) {
  return document.Root() && document.Root()->HasKey(key);
}
