#include "production/dxf_clean_copy.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

// Longest text value passed on; the library reads lines into a fixed buffer.
constexpr std::size_t kMaxTextLength = 1000;
// Largest magnitude of a number: the library keeps numbers as floats.
constexpr double kMaxMagnitude = 1e30;

struct Group {
  int code = 0;
  std::string_view value;
};

std::string_view Trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t");
  return s.substr(first, last - first + 1);
}

bool ParseInt(std::string_view text, long& value) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

bool ParseReal(std::string_view text, double& value) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value,
                                            std::chars_format::general);
  return !text.empty() && error == std::errc() && end == text.data() + text.size() &&
         std::isfinite(value) && std::fabs(value) <= kMaxMagnitude;
}

enum class Kind { Real, Int, Text };

// The kind of value a group code carries, by the ranges of the format.
Kind KindOf(int code) {
  if ((code >= 10 && code <= 59) || (code >= 110 && code <= 149) ||
      (code >= 210 && code <= 239) || (code >= 1010 && code <= 1059)) {
    return Kind::Real;
  }
  if ((code >= 60 && code <= 99) || (code >= 160 && code <= 179) ||
      (code >= 270 && code <= 289) || (code >= 370 && code <= 389) ||
      (code >= 400 && code <= 409) || (code >= 1060 && code <= 1071)) {
    return Kind::Int;
  }
  return Kind::Text;
}

class Writer {
 public:
  void Code(int code, std::string_view value) {
    text_ += std::to_string(code);
    text_ += '\n';
    text_ += value;
    text_ += '\n';
  }
  void Int(int code, long value) { Code(code, std::to_string(value)); }
  void Real(int code, double value) {
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::general, 9);
    Code(code, std::string_view(buffer, result.ptr - buffer));
  }
  void Entity(std::string_view name) { Code(0, name); }
  std::string& Text() { return text_; }

 private:
  std::string text_;
};

struct Entity {
  std::string_view name;
  std::vector<Group> groups;
};

class Cleaner {
 public:
  explicit Cleaner(Writer& out) : out_(out) {}

  // False when a number of a kept entity is not a number.
  bool Add(const Entity& e) {
    valid_ = true;
    if (e.name == "SEQEND") {
      ClosePolyline();
      return true;
    }
    if (e.name == "VERTEX") {
      if (inPolyline_ && !skipping_) Emit(e, {10, 20, 30});
      return valid_;
    }
    ClosePolyline();
    if (section_ == "BLOCKS") {
      if (e.name == "BLOCK") {
        CloseBlock();
        std::string_view name;
        for (const Group& g : e.groups) {
          if (g.code == 2) name = Trim(g.value);
        }
        skipping_ = name.empty() || !blockNames_.insert(std::string(name)).second;
        if (!skipping_) {
          Emit(e, {2, 10, 20, 30});
          inBlock_ = true;
        }
        return valid_;
      }
      if (e.name == "ENDBLK") {
        CloseBlock();
        return true;
      }
      if (!inBlock_ || skipping_) return true;
    } else if (e.name == "BLOCK" || e.name == "ENDBLK") {
      return true;
    }
    if (e.name == "LINE") {
      Emit(e, {62, 10, 20, 30, 11, 21, 31});
    } else if (e.name == "CIRCLE") {
      Emit(e, {62, 10, 20, 30, 40});
    } else if (e.name == "ARC") {
      Emit(e, {62, 10, 20, 30, 40, 50, 51});
    } else if (e.name == "TEXT") {
      Emit(e, {62, 1, 10, 20, 30, 40, 50});
    } else if (e.name == "INSERT") {
      Emit(e, {62, 2, 10, 20, 30, 41, 42, 43, 44, 45, 50, 70, 71});
    } else if (e.name == "POLYLINE") {
      EmitPolyline(e);
    } else if (e.name == "SPLINE") {
      EmitSpline(e);
    }
    return valid_;
  }

  void OpenSection(std::string_view name) {
    CloseSection();
    section_ = name;
    if (Kept()) {
      out_.Entity("SECTION");
      out_.Code(2, section_);
    }
  }

  void CloseSection() {
    ClosePolyline();
    CloseBlock();
    if (Kept()) out_.Entity("ENDSEC");
    section_.clear();
  }

  bool InSection() const { return !section_.empty(); }

 private:
  bool Kept() const { return section_ == "BLOCKS" || section_ == "ENTITIES"; }

  void ClosePolyline() {
    if (inPolyline_) out_.Entity("SEQEND");
    inPolyline_ = false;
  }

  void CloseBlock() {
    if (inBlock_) {
      out_.Entity("ENDBLK");
      out_.Code(8, "0");
    }
    inBlock_ = false;
    skipping_ = false;
  }

  // The entity with the listed groups, in file order; numbers rewritten.
  void Emit(const Entity& e, std::initializer_list<int> codes) {
    out_.Entity(e.name);
    out_.Code(8, "0");
    for (const Group& g : e.groups) {
      if (std::find(codes.begin(), codes.end(), g.code) == codes.end()) continue;
      EmitGroup(g);
    }
  }

  void EmitGroup(const Group& g) {
    switch (KindOf(g.code)) {
      case Kind::Real: {
        double value = 0.0;
        if (!ParseReal(g.value, value)) {
          valid_ = false;
          return;
        }
        out_.Real(g.code, value);
        return;
      }
      case Kind::Int: {
        long value = 0;
        if (!ParseInt(g.value, value) || value < INT16_MIN || value > INT16_MAX) {
          valid_ = false;
          return;
        }
        out_.Int(g.code, value);
        return;
      }
      case Kind::Text:
        out_.Code(g.code, g.value.substr(0, kMaxTextLength));
        return;
    }
  }

  void EmitPolyline(const Entity& e) {
    out_.Entity("POLYLINE");
    out_.Code(8, "0");
    out_.Int(66, 1);
    long flags = 0;
    for (const Group& g : e.groups) {
      if (g.code == 62 || g.code == 10 || g.code == 20 || g.code == 30) EmitGroup(g);
      if (g.code == 70 && !ParseInt(g.value, flags)) valid_ = false;
    }
    // Only the closed bit: the mesh kinds make the library read vertices as faces.
    out_.Int(70, flags & 1);
    inPolyline_ = true;
  }

  void EmitSpline(const Entity& e) {
    struct P {
      double x = 0.0, y = 0.0, z = 0.0;
    };
    std::vector<double> knots;
    std::vector<double> weights;
    std::vector<P> control;
    std::vector<P> fit;
    long flags = 0;
    long degree = 3;
    bool haveColor = false;
    long color = 0;
    for (const Group& g : e.groups) {
      long i = 0;
      double r = 0.0;
      switch (g.code) {
        case 62:
          haveColor = ParseInt(g.value, color) && color >= INT16_MIN && color <= INT16_MAX;
          if (!haveColor) valid_ = false;
          break;
        case 70:
          if (ParseInt(g.value, i)) flags = i; else valid_ = false;
          break;
        case 71:
          if (ParseInt(g.value, i)) degree = i; else valid_ = false;
          break;
        case 40: case 41: case 10: case 20: case 30: case 11: case 21: case 31:
          if (!ParseReal(g.value, r)) {
            valid_ = false;
            break;
          }
          if (g.code == 40) knots.push_back(r);
          if (g.code == 41) weights.push_back(r);
          if (g.code == 10) control.push_back({r, 0.0, 0.0});
          if (g.code == 11) fit.push_back({r, 0.0, 0.0});
          if (g.code == 20 && !control.empty()) control.back().y = r;
          if (g.code == 30 && !control.empty()) control.back().z = r;
          if (g.code == 21 && !fit.empty()) fit.back().y = r;
          if (g.code == 31 && !fit.empty()) fit.back().z = r;
          break;
        default:
          break;
      }
    }
    const std::size_t limit = INT16_MAX;
    if (!valid_ || degree < 1 || degree > 25 || knots.size() > limit || control.size() > limit ||
        fit.size() > limit) {
      return;
    }
    if (weights.size() != control.size()) {
      weights.clear();
      flags &= ~4L;  // not rational
    }
    out_.Entity("SPLINE");
    out_.Code(8, "0");
    if (haveColor) out_.Int(62, color);
    out_.Int(70, flags & 0x1f);
    out_.Int(71, degree);
    out_.Int(72, static_cast<long>(knots.size()));
    out_.Int(73, static_cast<long>(control.size()));
    out_.Int(74, static_cast<long>(fit.size()));
    for (double k : knots) out_.Real(40, k);
    for (double w : weights) out_.Real(41, w);
    for (const P& p : control) {
      out_.Real(10, p.x);
      out_.Real(20, p.y);
      out_.Real(30, p.z);
    }
    for (const P& p : fit) {
      out_.Real(11, p.x);
      out_.Real(21, p.y);
      out_.Real(31, p.z);
    }
  }

  Writer& out_;
  std::string section_;
  std::set<std::string> blockNames_;
  bool inPolyline_ = false;
  bool inBlock_ = false;
  bool skipping_ = false;
  bool valid_ = true;
};

// The group pairs of an ASCII DXF text; false when a code is not an integer.
bool ReadGroups(std::string_view file, std::vector<Group>& groups) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < file.size()) {
    std::size_t end = file.find('\n', start);
    if (end == std::string_view::npos) end = file.size();
    std::string_view line = file.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
    long code = 0;
    if (!ParseInt(lines[i], code) || code < 0 || code > 1071) return false;
    groups.push_back({static_cast<int>(code), lines[i + 1]});
  }
  return true;
}

}  // namespace

bool CleanDxfCopy(const AnsiString& file, AnsiString& copy) {
  copy.clear();
  std::vector<Group> groups;
  if (!ReadGroups(file, groups)) return false;
  Writer out;
  Cleaner cleaner(out);
  std::size_t i = 0;
  bool ended = false;
  while (i < groups.size() && !ended) {
    const Group& g = groups[i];
    if (g.code != 0) {
      if (!cleaner.InSection() && g.code != 999) return false;
      ++i;  // a group outside any entity (a section's own groups)
      continue;
    }
    const std::string_view name = Trim(g.value);
    if (name == "EOF") {
      ended = true;
      break;
    }
    if (name == "SECTION") {
      const std::string_view section =
          i + 1 < groups.size() && groups[i + 1].code == 2 ? Trim(groups[i + 1].value) : "";
      cleaner.OpenSection(section.empty() ? std::string_view("?") : section);
      i += section.empty() ? 1 : 2;
      continue;
    }
    if (name == "ENDSEC") {
      cleaner.CloseSection();
      ++i;
      continue;
    }
    if (!cleaner.InSection()) return false;
    Entity entity{name, {}};
    for (++i; i < groups.size() && groups[i].code != 0; ++i) entity.groups.push_back(groups[i]);
    if (!cleaner.Add(entity)) return false;
  }
  if (!ended) return false;
  cleaner.CloseSection();
  out.Entity("EOF");
  copy = std::move(out.Text());
  return true;
}
