#pragma once
// YAML text built line by line, block style only: "key: value", "- item", nested
// lists indented by two blanks, a sequence at the column of its key. Every YAML text
// the program writes comes out of this list, and Yaml (yaml_reader.h) reads it back.
//
// Values are written as they are whenever the reader gives them back unchanged.
// A value that it would not (one with a line break, surrounding blanks or double
// quotes, a lone "|", or as a sequence item one that would read as a key or a
// nested item) is written in a form the reader gives back byte for byte: a "|"
// block for line breaks and for items that look like keys, double quotes otherwise.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/ansi_string.h"

class YamlStringList;
using pYamlStringList = std::shared_ptr<YamlStringList>;

class YamlStringList {
 public:
  YamlStringList() = default;

  // Appends one line as it is (no line break inside).
  void AddLine(AnsiString text);
  // key + ": " + value (an empty value leaves the trailing blank).
  void AddKeyValue(std::string_view key, std::string_view value);
  // "- " + value.
  void AddSequenceItem(std::string_view value);
  // The line key + ": ", then the child's lines two blanks deeper, or at the key's
  // column when the child is a sequence (its first line begins with "-").
  void AddKeyList(std::string_view key, const pYamlStringList& child);
  // The child's lines as one sequence item: "- " before the first line and two
  // blanks before the others. An empty child adds nothing.
  void AddSequenceList(const pYamlStringList& child);
  // Every line of the value (split at each line feed; an empty piece is a line too)
  // with two blanks before it.
  void AddBlockLines(std::string_view value);

  // All lines, each followed by "\n".
  AnsiString JoinLines() const;

  std::size_t Count() const { return lines_.size(); }
  bool Empty() const { return lines_.empty(); }
  const AnsiString& Line(std::size_t i) const { return lines_[i]; }
  const std::vector<AnsiString>& Lines() const { return lines_; }

  // Set once the list holds a value written as a "|" block.
  bool BlockStyle = false;

 private:
  std::vector<AnsiString> lines_;
};

inline pYamlStringList NewYamlStringList() { return std::make_shared<YamlStringList>(); }
