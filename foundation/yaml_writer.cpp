#include "foundation/yaml_writer.h"

#include "foundation/text_helpers.h"

namespace {

// How a value must be written so that the reader gives it back unchanged.
enum class ValueForm { Plain, Quoted, Block };

// The reader trims a value, removes one pair of surrounding double quotes and
// takes a lone "|" as the start of a block; a value that none of these changes
// can stand as it is.
bool NeedsQuotes(std::string_view value) {
  if (value.empty()) return false;
  if (IsBlankOrControl(value.front()) || IsBlankOrControl(value.back())) return true;
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') return true;
  return value == "|";
}

// A sequence item's text is read like a line of its own: a first colon followed by
// a blank or ending the text makes it a key, whatever quotes stand around it.
bool ReadsAsKey(std::string_view value) {
  const auto colon = value.find(':');
  if (colon == std::string_view::npos) return false;
  return colon + 1 == value.size() || value[colon + 1] == ' ';
}

ValueForm KeyValueForm(std::string_view value) {
  if (value.find('\n') != std::string_view::npos) return ValueForm::Block;
  return NeedsQuotes(value) ? ValueForm::Quoted : ValueForm::Plain;
}

ValueForm ItemForm(std::string_view value) {
  if (value.find('\n') != std::string_view::npos || ReadsAsKey(value)) return ValueForm::Block;
  // "- x" as an item's text would open a nested sequence.
  if (NeedsQuotes(value) || value.substr(0, 2) == "- ") return ValueForm::Quoted;
  return ValueForm::Plain;
}

AnsiString Joined(std::string_view a, std::string_view b) {
  AnsiString out;
  out.reserve(a.size() + b.size());
  out.append(a);
  out.append(b);
  return out;
}

AnsiString Quoted(std::string_view prefix, std::string_view value) {
  AnsiString out;
  out.reserve(prefix.size() + value.size() + 2);
  out.append(prefix);
  out.push_back('"');
  out.append(value);
  out.push_back('"');
  return out;
}

}  // namespace

void YamlStringList::AddLine(AnsiString text) { lines_.push_back(std::move(text)); }

void YamlStringList::AddKeyValue(std::string_view key, std::string_view value) {
  AnsiString head = Joined(key, ": ");
  switch (KeyValueForm(value)) {
    case ValueForm::Plain:
      head.append(value);
      AddLine(std::move(head));
      break;
    case ValueForm::Quoted:
      AddLine(Quoted(head, value));
      break;
    case ValueForm::Block:
      head.push_back('|');
      AddLine(std::move(head));
      AddBlockLines(value);
      break;
  }
}

void YamlStringList::AddSequenceItem(std::string_view value) {
  switch (ItemForm(value)) {
    case ValueForm::Plain:
      AddLine(Joined("- ", value));
      break;
    case ValueForm::Quoted:
      AddLine(Quoted("- ", value));
      break;
    case ValueForm::Block:
      AddLine("- |");
      AddBlockLines(value);
      break;
  }
}

void YamlStringList::AddKeyList(std::string_view key, const pYamlStringList& child) {
  AddLine(Joined(key, ": "));
  if (!child || child->Empty()) return;
  // A sequence stays at its key's column; anything else goes two blanks deeper. A
  // sequence's first line is an item, "- " or "-" alone: a map whose first key
  // merely begins with '-' ("-x: 1") must be indented, or it reads back as keys of
  // the outer map.
  std::string_view first = child->lines_.front();
  while (!first.empty() && IsBlankOrControl(first.front())) first.remove_prefix(1);
  const bool sequence = first.substr(0, 2) == "- " || TrimmedView(first) == "-";
  for (const AnsiString& line : child->lines_) lines_.push_back(sequence ? line : Joined("  ", line));
  BlockStyle = BlockStyle || child->BlockStyle;
}

void YamlStringList::AddSequenceList(const pYamlStringList& child) {
  if (!child || child->Empty()) return;
  bool first = true;
  for (const AnsiString& line : child->lines_) {
    lines_.push_back(Joined(first ? "- " : "  ", line));
    first = false;
  }
  BlockStyle = BlockStyle || child->BlockStyle;
}

void YamlStringList::AddBlockLines(std::string_view value) {
  BlockStyle = true;
  std::size_t start = 0;
  while (true) {
    const auto end = value.find('\n', start);
    std::string_view piece = value.substr(start, end == std::string_view::npos ? value.npos : end - start);
    AnsiString line = Joined("  ", piece);
    // The reader takes a carriage return before the line feed as part of the line
    // end; a piece that ends with one keeps it through a second.
    if (!piece.empty() && piece.back() == '\r') line.push_back('\r');
    AddLine(std::move(line));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
}

AnsiString YamlStringList::JoinLines() const {
  std::size_t size = 0;
  for (const AnsiString& line : lines_) size += line.size() + 1;
  AnsiString out;
  out.reserve(size);
  for (const AnsiString& line : lines_) {
    out.append(line);
    out.push_back('\n');
  }
  return out;
}
