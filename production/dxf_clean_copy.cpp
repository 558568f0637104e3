#include "production/dxf_clean_copy.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <utility>

namespace {

// Longest text value passed on; the library reads lines into a fixed buffer.
constexpr std::size_t kMaxTextLength = 1000;
// Longest number passed on as written; the library reads the digits of a number
// into a fixed buffer, so longer ones are rewritten.
constexpr std::size_t kMaxNumberLength = 40;
// Largest magnitude of a number: the library keeps numbers as floats.
constexpr double kMaxMagnitude = 1e30;
// Kept blocks are named "B" and this many digits: one width for all, so that an
// insert's name can be written before its block is known and filled in later.
constexpr int kBlockNameDigits = 7;
constexpr long kMaxBlocks = 9999999;
constexpr std::size_t kBlockNameLength = 1 + kBlockNameDigits;

struct Group {
  int code = 0;
  std::string_view value;
  long line = 0;  // of the code, from 1
};

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::string_view WithoutPlus(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  return text;
}

bool ParseInt(std::string_view text, long& value) {
  text = WithoutPlus(text);
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// True for a plain decimal of at most 30 digits before its point, which is always
// a finite number of float range: the form nearly every coordinate takes, checked
// without converting it.
bool IsPlainDecimal(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && text[i] == '-') ++i;
  std::size_t whole = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++whole;
  std::size_t fraction = 0;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++fraction;
  }
  return i == text.size() && whole + fraction > 0 && whole <= 30;
}

bool ParseReal(std::string_view text, double& value) {
  text = WithoutPlus(text);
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

// A set of group codes below 128.
class Codes {
 public:
  constexpr Codes(std::initializer_list<int> codes) {
    for (int c : codes) bits_[c / 64] |= std::uint64_t{1} << (c % 64);
  }
  constexpr bool Has(int code) const {
    return code >= 0 && code < 128 && (bits_[code / 64] >> (code % 64) & 1) != 0;
  }

 private:
  std::array<std::uint64_t, 2> bits_{};
};

// Heights (z) are left out where the import takes no notice of them: the vertices
// and lines that make up most of a file.
constexpr Codes kVertexCodes{10, 20};
constexpr Codes kBlockCodes{10, 20, 30};
constexpr Codes kLineCodes{62, 10, 20, 11, 21};
constexpr Codes kCircleCodes{62, 10, 20, 30, 40};
constexpr Codes kArcCodes{62, 10, 20, 30, 40, 50, 51};
constexpr Codes kTextCodes{62, 1, 10, 20, 30, 40, 50};
constexpr Codes kInsertCodes{62, 10, 20, 30, 41, 42, 43, 44, 45, 50, 70, 71};
constexpr Codes kPolylineCodes{62, 10, 20, 30};

// The copy being written. With a map it also notes, for every group written, the
// line of the copy it starts on (from 0) and the line of the file it came from.
class Writer {
 public:
  using Map = std::vector<std::pair<long, long>>;

  explicit Writer(Map* map) : map_(map) {}

  void Code(int code, std::string_view value, long source) {
    if (map_ != nullptr) map_->emplace_back(lines_, source);
    lines_ += 2;
    char buffer[8];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, code);
    text_.append(buffer, result.ptr);
    text_ += '\n';
    text_ += value;
    text_ += '\n';
  }
  void Int(int code, long value, long source) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    Code(code, std::string_view(buffer, result.ptr - buffer), source);
  }
  void Real(int code, double value, long source) {
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::general, 9);
    Code(code, std::string_view(buffer, result.ptr - buffer), source);
  }
  // An entity's name. No layer: every entity is on the library's default layer,
  // which the import does not read.
  void Entity(std::string_view name, long source) { Code(0, name, source); }
  std::string& Text() { return text_; }

 private:
  Map* map_;
  std::string text_;
  long lines_ = 0;
};

struct Entity {
  std::string_view name;
  long line = 0;
  const std::vector<Group>* groups = nullptr;
};

// An INSERT written with a blank name, to be named once every block is known.
struct PendingInsert {
  std::size_t start = 0;   // of its entity in the copy
  std::size_t end = 0;     // past its entity
  std::size_t nameAt = 0;  // of its name in the copy
  std::string_view name;   // as the file gives it
  long occurrence = 0;     // inserts of that name before it
  long scope = -1;         // the kept block it lies in; -1 in the ENTITIES section
};

// What the user is told of one block's entities, or of the ENTITIES section's.
struct ScopeNotes {
  std::map<std::string, long> unread;
  long straightened = 0;
  long tooLong = 0;
};

// True when the bulge (group 42) gives a curved segment.
bool IsBulge(const Group& g) {
  double bulge = 0.0;
  return ParseReal(g.value, bulge) && bulge != 0.0;
}

void WriteBlockName(char* at, long index) {
  at[0] = 'B';
  for (int i = kBlockNameDigits; i >= 1; --i) {
    at[i] = static_cast<char>('0' + index % 10);
    index /= 10;
  }
}

class Cleaner {
 public:
  explicit Cleaner(Writer& out) : out_(out) {}

  // False, with the reason, when a number of a kept entity is not a number.
  bool Add(const Entity& e) {
    // Entities of other sections (objects, table entries, a section of an unknown
    // name) are no part of the drawing the import reads.
    if (!Kept()) return true;
    if (e.name == "SEQEND") {
      ClosePolyline(e.line);
      return true;
    }
    if (e.name == "VERTEX") {
      if (inPolyline_ && !skipping_) {
        Emit(e, kVertexCodes);
        AddVertex(e);
      }
      return reason_.empty();
    }
    ClosePolyline(e.line);
    if (section_ == "BLOCKS") {
      if (e.name == "BLOCK") {
        AddBlock(e);
        return reason_.empty();
      }
      if (e.name == "ENDBLK") {
        CloseBlock(e.line);
        return true;
      }
      if (!inBlock_ || skipping_) return true;
    } else if (e.name == "BLOCK" || e.name == "ENDBLK") {
      return true;
    }
    if (e.name == "LINE") {
      Emit(e, kLineCodes);
    } else if (e.name == "CIRCLE") {
      Emit(e, kCircleCodes);
    } else if (e.name == "ARC") {
      Emit(e, kArcCodes);
    } else if (e.name == "TEXT") {
      Emit(e, kTextCodes);
    } else if (e.name == "INSERT") {
      EmitInsert(e);
    } else if (e.name == "POLYLINE") {
      EmitPolyline(e);
    } else if (e.name == "SPLINE") {
      EmitSpline(e);
    } else if (e.name == "LWPOLYLINE") {
      EmitLwPolyline(e);
    } else if (Draws(e.name)) {
      ++Notes().unread[std::string(e.name)];
    }
    return reason_.empty();
  }

  void OpenSection(std::string_view name, long line) {
    CloseSection(line);
    section_ = name;
    if (Kept()) {
      out_.Code(0, "SECTION", line);
      out_.Code(2, section_, line);
    }
  }

  void CloseSection(long line) {
    ClosePolyline(line);
    CloseBlock(line);
    if (Kept()) out_.Code(0, "ENDSEC", line);
    section_ = {};
  }

  bool InSection() const { return !section_.empty(); }
  const AnsiString& Reason() const { return reason_; }

  // Names every insert by its block, or leaves it out, and gives in `result`
  // what is told of the parts that would have been drawn: the ENTITIES section
  // and the blocks it inserts, directly or through other blocks. A block that is
  // never inserted (the paper space, a block left unused) draws nothing, so what
  // it holds is not named.
  void NameInserts(DxfCopyResult& result) {
    std::string& text = out_.Text();
    std::vector<std::pair<std::size_t, std::size_t>> dropped;
    // For each insert, the block it names; -1 when none, -2 when its name's
    // blocks were used up.
    std::vector<long> named(inserts_.size(), -1);
    std::unordered_map<long, std::vector<long>> inserted;  // by the scope holding them
    for (std::size_t i = 0; i < inserts_.size(); ++i) {
      const PendingInsert& insert = inserts_[i];
      const auto found = blocks_.find(insert.name);
      long block = -1;
      if (found != blocks_.end()) {
        const std::vector<long>& same = found->second;
        if (same.size() == 1) {
          block = same.front();
        } else if (insert.occurrence < static_cast<long>(same.size())) {
          block = same[static_cast<std::size_t>(insert.occurrence)];
        } else {
          named[i] = -2;
        }
      }
      if (block < 0) {
        dropped.emplace_back(insert.start, insert.end);
      } else {
        named[i] = block;
        inserted[insert.scope].push_back(block);
        WriteBlockName(text.data() + insert.nameAt, block);
      }
    }
    // The scopes that draw: the ENTITIES section and every block reached from it.
    std::set<long> drawn{-1};
    std::vector<long> pending{-1};
    while (!pending.empty()) {
      const long scope = pending.back();
      pending.pop_back();
      const auto inner = inserted.find(scope);
      if (inner == inserted.end()) continue;
      for (long block : inner->second) {
        if (drawn.insert(block).second) pending.push_back(block);
      }
    }
    for (std::size_t i = 0; i < inserts_.size(); ++i) {
      if (named[i] == -2 && drawn.count(inserts_[i].scope) != 0) ++result.leftOutInserts;
    }
    for (long scope : drawn) {
      const auto notes = notes_.find(scope);
      if (notes == notes_.end()) continue;
      for (const auto& [kind, count] : notes->second.unread) result.unreadEntities[kind] += count;
      result.straightenedBulges += notes->second.straightened;
      result.tooLongPolylines += notes->second.tooLong;
    }
    if (!dropped.empty()) {
      std::string kept;
      kept.reserve(text.size());
      std::size_t from = 0;
      for (const auto& [start, end] : dropped) {
        kept.append(text, from, start - from);
        from = end;
      }
      kept.append(text, from, std::string::npos);
      text = std::move(kept);
    }
  }

 private:
  bool Kept() const { return section_ == "BLOCKS" || section_ == "ENTITIES"; }

  // The kept block being read, or -1 in the ENTITIES section.
  long Scope() const { return inBlock_ && !skipping_ ? blockCount_ - 1 : -1; }
  ScopeNotes& Notes() { return notes_[Scope()]; }

  // Two vertices' coordinates (as the file writes them) at one place; read as
  // numbers only here, where a bulge makes it matter.
  static bool SamePlace(std::string_view x1, std::string_view y1, std::string_view x2,
                        std::string_view y2) {
    double a[4] = {};
    const std::string_view texts[4] = {x1, y1, x2, y2};
    for (int i = 0; i < 4; ++i) {
      if (!ParseReal(texts[i], a[i])) a[i] = 0.0;
    }
    return a[0] == a[2] && a[1] == a[3];
  }

  // A POLYLINE's vertex: a bulge on the one before it made a curved segment that
  // comes in as its chord. A segment whose ends lie on one place draws nothing.
  void AddVertex(const Entity& e) {
    std::string_view x;
    std::string_view y;
    bool bulge = false;
    for (const Group& g : *e.groups) {
      if (g.code == 10) x = g.value;
      if (g.code == 20) y = g.value;
      if (g.code == 42) bulge = IsBulge(g);
    }
    if (vertex_.count > 0 && vertex_.bulge && !SamePlace(vertex_.x, vertex_.y, x, y)) {
      ++Notes().straightened;
    }
    if (vertex_.count == 0) {
      vertex_.firstX = x;
      vertex_.firstY = y;
    }
    ++vertex_.count;
    vertex_.x = x;
    vertex_.y = y;
    vertex_.bulge = bulge;
  }
  void Fail(const Group& g, const char* what) {
    if (reason_.empty()) reason_ = "Line " + std::to_string(g.line + 1) + ": " + what;
  }

  // An entity's colour (group 62): a whole number in the 16 bits the library keeps.
  bool ReadColor(const Group& g, long& color) {
    if (ParseInt(g.value, color) && color >= INT16_MIN && color <= INT16_MAX) return true;
    Fail(g, "a value is not a whole number of the range it needs");
    return false;
  }

  void ClosePolyline(long line) {
    if (inPolyline_) {
      out_.Code(0, "SEQEND", line);
      // The closing segment, from the last vertex back to the first.
      if (vertex_.closed && vertex_.count > 1 && vertex_.bulge &&
          !SamePlace(vertex_.x, vertex_.y, vertex_.firstX, vertex_.firstY)) {
        ++Notes().straightened;
      }
    }
    inPolyline_ = false;
  }

  void CloseBlock(long line) {
    if (inBlock_) out_.Entity("ENDBLK", line);
    inBlock_ = false;
    skipping_ = false;
  }

  // The last name of the entity (group 2), trimmed.
  static std::string_view NameOf(const Entity& e) {
    std::string_view name;
    for (const Group& g : *e.groups) {
      if (g.code == 2) name = Trim(g.value);
    }
    return name;
  }

  void AddBlock(const Entity& e) {
    CloseBlock(e.line);
    const std::string_view name = NameOf(e);
    skipping_ = name.empty() || blockCount_ >= kMaxBlocks;
    if (skipping_) return;
    blocks_[name].push_back(blockCount_);
    char blockName[kBlockNameLength];
    WriteBlockName(blockName, blockCount_++);
    out_.Entity("BLOCK", e.line);
    out_.Code(2, std::string_view(blockName, kBlockNameLength), e.line);
    EmitGroups(e, kBlockCodes);
    inBlock_ = true;
  }

  // The entity with the listed groups, in file order.
  void Emit(const Entity& e, const Codes& codes) {
    out_.Entity(e.name, e.line);
    EmitGroups(e, codes);
  }

  void EmitGroups(const Entity& e, const Codes& codes) {
    for (const Group& g : *e.groups) {
      if (codes.Has(g.code)) EmitGroup(g);
    }
  }

  void EmitGroup(const Group& g) {
    switch (KindOf(g.code)) {
      case Kind::Real: {
        const std::string_view text = WithoutPlus(g.value);
        if (text.size() <= kMaxNumberLength && IsPlainDecimal(text)) {
          out_.Code(g.code, text, g.line);
          return;
        }
        double value = 0.0;
        if (!ParseReal(text, value)) {
          Fail(g, "a coordinate is not a number");
          return;
        }
        if (text.size() <= kMaxNumberLength) {
          out_.Code(g.code, text, g.line);
        } else {
          out_.Real(g.code, value, g.line);
        }
        return;
      }
      case Kind::Int: {
        long value = 0;
        if (!ParseInt(g.value, value) || value < INT16_MIN || value > INT16_MAX) {
          Fail(g, "a value is not a whole number of the range it needs");
          return;
        }
        out_.Int(g.code, value, g.line);
        return;
      }
      case Kind::Text:
        out_.Code(g.code, g.value.substr(0, kMaxTextLength), g.line);
        return;
    }
  }

  void EmitInsert(const Entity& e) {
    const std::string_view name = NameOf(e);
    if (name.empty()) return;  // inserts nothing
    PendingInsert insert;
    insert.start = out_.Text().size();
    out_.Entity("INSERT", e.line);
    insert.nameAt = out_.Text().size() + 2;  // after "2\n"
    out_.Code(2, std::string_view("B0000000", kBlockNameLength), e.line);
    EmitGroups(e, kInsertCodes);
    insert.end = out_.Text().size();
    insert.name = name;
    insert.occurrence = insertCounts_[name]++;
    insert.scope = Scope();
    inserts_.push_back(insert);
  }

  void EmitPolyline(const Entity& e) {
    out_.Entity("POLYLINE", e.line);
    out_.Int(66, 1, e.line);
    long flags = 0;
    for (const Group& g : *e.groups) {
      if (kPolylineCodes.Has(g.code)) EmitGroup(g);
      if (g.code == 70 && !ParseInt(g.value, flags)) Fail(g, "the flags are not a number");
    }
    // Only the closed bit: the mesh kinds make the library read vertices as faces.
    out_.Int(70, flags & 1, e.line);
    inPolyline_ = true;
    vertex_ = {};
    vertex_.closed = (flags & 1) != 0;
  }

  // Kinds that draw nothing in the drawing's space: viewports of the paper
  // space, and attribute definitions (an insert's attributes draw its values).
  static bool Draws(std::string_view name) {
    return name != "VIEWPORT" && name != "ATTDEF" && !name.empty();
  }

  // An LWPOLYLINE as the library writes it: its count of vertices first, then
  // each vertex's x and y. Widths and bulges are left out, as they are for the
  // VERTEX entities of a POLYLINE; the curved segments the bulges make are
  // counted, since they come in as their chords.
  void EmitLwPolyline(const Entity& e) {
    struct P {
      double x = 0.0, y = 0.0;
      bool bulge = false;  // the segment to the next vertex is curved
    };
    std::vector<P> vertices;
    long flags = 0;
    bool haveColor = false;
    long color = 0;
    for (const Group& g : *e.groups) {
      double r = 0.0;
      switch (g.code) {
        case 62:
          haveColor = ReadColor(g, color);
          break;
        case 70:
          if (!ParseInt(g.value, flags)) Fail(g, "the flags are not a number");
          break;
        case 10:
        case 20:
          if (!ParseReal(g.value, r)) {
            Fail(g, "a coordinate is not a number");
          } else if (g.code == 10) {
            vertices.push_back({r, 0.0});
          } else if (!vertices.empty()) {
            vertices.back().y = r;
          }
          break;
        case 42:
          if (!vertices.empty()) vertices.back().bulge = IsBulge(g);
          break;
        default:
          break;
      }
    }
    if (!reason_.empty()) return;
    // The library counts the vertices it reads in a 16-bit number.
    if (vertices.size() > static_cast<std::size_t>(INT16_MAX)) {
      ++Notes().tooLong;
      return;
    }
    const std::size_t n = vertices.size();
    for (std::size_t i = 0; i < n; ++i) {
      if (!vertices[i].bulge || (i + 1 == n && ((flags & 1) == 0 || n < 2))) continue;
      const P& next = vertices[(i + 1) % n];
      if (next.x != vertices[i].x || next.y != vertices[i].y) ++Notes().straightened;
    }
    const long at = e.line;
    out_.Entity("LWPOLYLINE", at);
    if (haveColor) out_.Int(62, color, at);
    out_.Int(90, static_cast<long>(vertices.size()), at);
    out_.Int(70, flags & 1, at);
    for (const P& p : vertices) {
      out_.Real(10, p.x, at);
      out_.Real(20, p.y, at);
    }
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
    for (const Group& g : *e.groups) {
      long i = 0;
      double r = 0.0;
      switch (g.code) {
        case 62:
          haveColor = ReadColor(g, color);
          break;
        case 70:
          if (ParseInt(g.value, i)) flags = i; else Fail(g, "the flags are not a number");
          break;
        case 71:
          if (ParseInt(g.value, i)) degree = i; else Fail(g, "the degree is not a number");
          break;
        case 40: case 41: case 10: case 20: case 30: case 11: case 21: case 31:
          if (!ParseReal(g.value, r)) {
            Fail(g, "a coordinate is not a number");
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
    if (!reason_.empty() || degree < 1 || degree > 25 || knots.size() > limit ||
        control.size() > limit || fit.size() > limit) {
      return;
    }
    if (weights.size() != control.size()) {
      weights.clear();
      flags &= ~4L;  // not rational
    }
    const long at = e.line;
    out_.Entity("SPLINE", at);
    if (haveColor) out_.Int(62, color, at);
    out_.Int(70, flags & 0x1f, at);
    out_.Int(71, degree, at);
    out_.Int(72, static_cast<long>(knots.size()), at);
    out_.Int(73, static_cast<long>(control.size()), at);
    out_.Int(74, static_cast<long>(fit.size()), at);
    for (double k : knots) out_.Real(40, k, at);
    for (double w : weights) out_.Real(41, w, at);
    for (const P& p : control) {
      out_.Real(10, p.x, at);
      out_.Real(20, p.y, at);
      out_.Real(30, p.z, at);
    }
    for (const P& p : fit) {
      out_.Real(11, p.x, at);
      out_.Real(21, p.y, at);
      out_.Real(31, p.z, at);
    }
  }

  Writer& out_;
  std::string_view section_;
  // The numbers of the kept blocks of each name, in file order.
  std::unordered_map<std::string_view, std::vector<long>> blocks_;
  std::unordered_map<std::string_view, long> insertCounts_;
  std::vector<PendingInsert> inserts_;
  long blockCount_ = 0;
  bool inPolyline_ = false;
  bool inBlock_ = false;
  bool skipping_ = false;
  // The POLYLINE being read: its closed flag, its vertices so far, the
  // coordinates of the first and the last of them, and whether the last has a
  // bulge.
  struct {
    bool closed = false;
    long count = 0;
    std::string_view firstX, firstY, x, y;
    bool bulge = false;
  } vertex_;
  std::map<long, ScopeNotes> notes_;  // by scope (see Scope)
  AnsiString reason_;
};

// The group pairs of an ASCII DXF text, one at a time.
class GroupReader {
 public:
  explicit GroupReader(std::string_view text) : text_(text) {}

  // False at the end of the text (a code line without its value line included).
  bool Next(Group& g) {
    std::string_view code;
    std::string_view value;
    g.line = line_ + 1;
    if (!Line(code) || !Line(value)) return false;
    long number = 0;
    g.value = value;
    g.code = ParseInt(code, number) && number >= 0 && number <= 1071 ? static_cast<int>(number)
                                                                     : -1;
    return true;
  }

 private:
  // Lines end as the library ends them: at a line feed, or at a run of carriage
  // returns with the line feed after it, if any. So a carriage return inside a
  // value ends the value here exactly as it would for the library.
  bool Line(std::string_view& line) {
    if (at_ >= text_.size()) return false;
    std::size_t end = at_;
    while (end < text_.size() && text_[end] != '\n' && text_[end] != '\r') ++end;
    line = text_.substr(at_, end - at_);
    at_ = end;
    if (at_ < text_.size() && text_[at_] == '\r') {
      while (at_ < text_.size() && text_[at_] == '\r') ++at_;
      if (at_ < text_.size() && text_[at_] == '\n') ++at_;
    } else {
      ++at_;
    }
    ++line_;
    return true;
  }

  std::string_view text_;
  std::size_t at_ = 0;
  long line_ = 0;
};

DxfCopyResult MakeCopy(std::string_view file, AnsiString& copy, Writer::Map* map) {
  copy.clear();
  DxfCopyResult result;
  auto refuse = [&](const std::string& why) {
    result.reason = why;
    return result;
  };
  const std::string notDxf = "It is not a DXF file: ";
  Writer out(map);
  out.Text().reserve(file.size() + file.size() / 4);
  Cleaner cleaner(out);
  std::vector<Group> groups;  // of the entity being read; reused
  GroupReader reader(file);
  Group g;
  bool have = reader.Next(g);
  bool ended = false;
  while (have) {
    if (g.code < 0) return refuse(notDxf + "line " + std::to_string(g.line) + " holds no group code");
    if (g.code != 0) {
      // A group outside any entity (a section's own groups) or a comment.
      if (!cleaner.InSection() && g.code != 999) {
        return refuse(notDxf + "line " + std::to_string(g.line) + " lies outside any section");
      }
      have = reader.Next(g);
      continue;
    }
    const std::string_view name = Trim(g.value);
    if (name == "EOF") {
      ended = true;
      break;
    }
    const long line = g.line;
    if (name == "SECTION") {
      have = reader.Next(g);
      std::string_view section;
      if (have && g.code == 2) {
        section = Trim(g.value);
        if (!section.empty()) have = reader.Next(g);
      }
      cleaner.OpenSection(section.empty() ? std::string_view("?") : section, line);
      continue;
    }
    if (name == "ENDSEC") {
      cleaner.CloseSection(line);
      have = reader.Next(g);
      continue;
    }
    if (!cleaner.InSection()) {
      return refuse(notDxf + "line " + std::to_string(line) + " lies outside any section");
    }
    groups.clear();
    while ((have = reader.Next(g)) && g.code > 0) groups.push_back(g);
    if (!cleaner.Add({name, line, &groups})) return refuse(cleaner.Reason());
  }
  if (!ended) return refuse(notDxf + "it ends before its end-of-file marker");
  cleaner.CloseSection(g.line);
  out.Code(0, "EOF", g.line);
  cleaner.NameInserts(result);
  copy = std::move(out.Text());
  return result;
}

}  // namespace

DxfCopyResult CleanDxfCopy(const AnsiString& file, AnsiString& copy) {
  return MakeCopy(file, copy, nullptr);
}

long DxfSourceLine(const AnsiString& file, long copyLine) {
  Writer::Map map;
  AnsiString copy;
  if (!MakeCopy(file, copy, &map).reason.empty() || copyLine < 1) return 0;
  const long line = copyLine - 1;  // from 0
  auto after = std::upper_bound(map.begin(), map.end(), line,
                                [](long l, const std::pair<long, long>& e) { return l < e.first; });
  if (after == map.begin()) return 0;
  --after;
  if (line - after->first > 1) return 0;  // past the copy's end
  return after->second + (line - after->first);
}
