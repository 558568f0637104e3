#pragma once
// Small DXF texts for the exchange tests, and a reader of the group pairs of a
// written file.
#include <string>
#include <utility>
#include <vector>

namespace dxftest {

struct Pair {
  int code = 0;
  std::string value;
};

// The lines of a DXF text, each without its line end; a last line with no end is left out.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else if (c != '\r') {
      line += c;
    }
  }
  return lines;
}

// The group pairs of a DXF text: code lines and value lines, both trimmed.
inline std::vector<Pair> ReadPairs(const std::string& text) {
  const std::vector<std::string> lines = Lines(text);
  auto trim = [](std::string s) {
    const auto first = s.find_first_not_of(' ');
    const auto last = s.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
  };
  std::vector<Pair> pairs;
  for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
    pairs.push_back({std::stoi(trim(lines[i])), trim(lines[i + 1])});
  }
  return pairs;
}

// One entity: its name line and its groups.
inline std::string Entity(const std::string& name,
                          const std::vector<std::pair<int, std::string>>& groups) {
  std::string text = "  0\n" + name + "\n  8\n0\n";
  for (const auto& [code, value] : groups) text += std::to_string(code) + "\n" + value + "\n";
  return text;
}

inline std::string Line(double x1, double y1, double x2, double y2) {
  return Entity("LINE", {{10, std::to_string(x1)},
                         {20, std::to_string(y1)},
                         {11, std::to_string(x2)},
                         {21, std::to_string(y2)}});
}

// A POLYLINE with its VERTEX entities and SEQEND; `flags` is group 70.
inline std::string Polyline(const std::vector<std::pair<double, double>>& vertices, int flags = 0) {
  std::string text = Entity("POLYLINE", {{66, "1"}, {70, std::to_string(flags)}});
  for (const auto& [x, y] : vertices) {
    text += Entity("VERTEX", {{10, std::to_string(x)}, {20, std::to_string(y)}});
  }
  return text + "  0\nSEQEND\n";
}

// A file of the given BLOCKS and ENTITIES contents.
inline std::string File(const std::string& entities, const std::string& blocks = "") {
  std::string text;
  if (!blocks.empty()) text += "  0\nSECTION\n  2\nBLOCKS\n" + blocks + "  0\nENDSEC\n";
  text += "  0\nSECTION\n  2\nENTITIES\n" + entities + "  0\nENDSEC\n  0\nEOF\n";
  return text;
}

inline std::string Block(const std::string& name, const std::string& entities) {
  return Entity("BLOCK", {{2, name}, {70, "0"}, {10, "0"}, {20, "0"}, {30, "0"}}) + entities +
         "  0\nENDBLK\n  8\n0\n";
}

}  // namespace dxftest
