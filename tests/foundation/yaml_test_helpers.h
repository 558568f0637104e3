#pragma once
// Small builders and a one-line dump of YAML trees for the YAML tests.
#include <initializer_list>
#include <string>
#include <utility>

#include "foundation/yaml_node.h"

namespace yamltest {

inline pYamlNode S(const std::string& text) {
  auto node = NewYamlNode();
  node->SetText(text);
  return node;
}

inline pYamlNode M(std::initializer_list<std::pair<std::string, pYamlNode>> entries) {
  auto node = NewYamlNode(YamlNode::Map);
  for (const auto& [key, child] : entries) node->Insert(key, child);
  return node;
}

inline pYamlNode L(std::initializer_list<pYamlNode> items) {
  auto node = NewYamlNode(YamlNode::Sequence);
  for (const auto& item : items) node->Append(item);
  return node;
}

inline std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else if (c == '\t')
      out += "\\t";
    else
      out += c;
  }
  return out;
}

// Scalars as 'text', maps as {key: value, ...} in key order, sequences as [a, b],
// Unset nodes as ~. Only the container that the kind names is shown.
inline std::string Dump(const pYamlNode& node) {
  if (!node) return "null";
  std::string out;
  switch (node->Kind()) {
    case YamlNode::Scalar:
      return "'" + Escaped(node->Text()) + "'";
    case YamlNode::Map: {
      out = "{";
      bool first = true;
      for (const auto& [key, child] : node->Children()) {
        if (!first) out += ", ";
        first = false;
        out += Escaped(key) + ": " + Dump(child);
      }
      return out + "}";
    }
    case YamlNode::Sequence: {
      out = "[";
      bool first = true;
      for (const auto& item : node->Items()) {
        if (!first) out += ", ";
        first = false;
        out += Dump(item);
      }
      return out + "]";
    }
    case YamlNode::Unset:
      return "~";
    default:
      return "?";
  }
}

}  // namespace yamltest
