#include "builtins/save_file.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "core/dialog_abs.h"
#include "foundation/atomic_file.h"
#include "model/current_drawing.h"
#include "model/drawing.h"
#include "model/pattern_type.h"

namespace {

// The file version of this build, as the program's version block states it.
constexpr char kProgramFileVersion[] = "7.5.2.3";

// The point-type word of addpoint; empty for a point without one of the four
// letters, which addpoint cannot make ("NO_TYPE" reads back as a straight edge).
std::string_view PointTypeWord(int type) {
  switch (type) {
    case 'L': return "LINE";
    case 'O': return "OPEN";
    case 'X': return "XARC_START";
    case 'C': return "XARC_CORNER";
    default: return "";
  }
}

std::string_view NotchWord(int kind) {
  switch (kind) {
    case 1: return "NOTCH";
    case 2: return "DBL_NOTCH";
    case 3: return "TAB";
    case 4: return "DBL_TAB";
    case 5: return "BTN";
    default: return "";
  }
}

// The dimension kind letter; any other value (a byte the file cannot carry
// safely, a NUL ends the macro text) is written as the aligned default.
char DimensionLetter(int kind) { return kind == 'H' || kind == 'V' ? static_cast<char>(kind) : 'A'; }

AnsiString Quoted(const AnsiString& text) { return "\"" + SaveFile::EscapeText(text) + "\""; }

AnsiString Number(int value) { return std::to_string(value); }

// Room for the longest number text ("-1.79769e+308").
constexpr std::size_t kNumberRoom = 32;

// 10^0 to 10^9, each exact in a double.
constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
// 10^-4 to 10^5, the nearest doubles.
constexpr double kLeadingPowers[] = {1e-4, 1e-3, 1e-2, 1e-1, 1e0, 1e1, 1e2, 1e3, 1e4, 1e5};

// The six-digit text of a value from 0.0001 to below 1000000 in magnitude, the
// range written in fixed notation, which holds nearly every coordinate of a
// drawing. The value scaled to six integer digits takes one exact power of ten
// and one rounding, far below the half unit that decides the last digit; a
// value that comes too close to a half unit, or that rounds up to 1000000, is
// left to the general formatter (null).
char* FixedSixDigitChars(char* buffer, double value) {
  const double magnitude = std::fabs(value);
  if (!(magnitude >= 1e-4 && magnitude < 1e6)) return nullptr;
  // The power of ten of the leading digit: -4 to 5.
  int exponent = 5;
  while (magnitude < kLeadingPowers[exponent + 4]) --exponent;
  const double scaled = magnitude * kPowersOfTen[5 - exponent];
  auto digits = static_cast<std::int64_t>(scaled);
  const double fraction = scaled - static_cast<double>(digits);
  if (std::fabs(fraction - 0.5) < 1e-6) return nullptr;
  digits += fraction > 0.5;
  if (digits >= 1000000) {
    digits /= 10;
    if (++exponent > 5) return nullptr;
  }
  if (digits < 100000) return nullptr;
  char six[6];
  for (int i = 5; i >= 0; --i) {
    six[i] = static_cast<char>('0' + digits % 10);
    digits /= 10;
  }
  int last = 5;  // the last digit written: trailing zeros of the fraction go
  while (last > 0 && last > exponent && six[last] == '0') --last;
  char* out = buffer;
  if (value < 0) *out++ = '-';
  if (exponent >= 0) {
    for (int i = 0; i <= exponent; ++i) *out++ = six[i];
    if (last > exponent) {
      *out++ = '.';
      for (int i = exponent + 1; i <= last; ++i) *out++ = six[i];
    }
  } else {
    *out++ = '0';
    *out++ = '.';
    for (int i = -1; i > exponent; --i) *out++ = '0';
    for (int i = 0; i <= last; ++i) *out++ = six[i];
  }
  return out;
}

// The text of PatternNumberText, written at `buffer`; returns its end.
char* NumberChars(char* buffer, double value) {
  // Nothing to write for a value that is no number; and no "-0".
  if (!std::isfinite(value) || value == 0) {
    *buffer = '0';
    return buffer + 1;
  }
  if (char* end = FixedSixDigitChars(buffer, value)) return end;
  return std::to_chars(buffer, buffer + kNumberRoom, value, std::chars_format::general, 6).ptr;
}

bool ZeroByRule(double value) { return value > -0.001 && value < 0.001; }

// The object and point lines are built straight in the file's bytes, piece by
// piece, rather than from joined temporary texts. Only texts of the drawing can
// hold a line feed: they go through AppendQuoted, which writes it as CR LF.
void AppendNumber(FileBytes& out, double value) {
  out.Extend(NumberChars(out.Room(kNumberRoom), value));
}

void AppendZeroRule(FileBytes& out, double value) {
  if (ZeroByRule(value)) out += '0';
  else AppendNumber(out, value);
}

void AppendInt(FileBytes& out, int value) {
  constexpr std::size_t kIntRoom = 12;
  char* at = out.Room(kIntRoom);
  out.Extend(std::to_chars(at, at + kIntRoom, value).ptr);
}

// The text escaped between double quotes, each line feed as CR LF.
void AppendQuoted(FileBytes& out, const AnsiString& text) {
  out += '"';
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    else if (c == '\n') out += '\r';
    out += c;
  }
  out += '"';
}

}  // namespace

AnsiString PatternNumberText(double value) {
  char buffer[kNumberRoom];
  return AnsiString(buffer, NumberChars(buffer, value));
}

AnsiString PatternZeroRuleText(double value) {
  return ZeroByRule(value) ? AnsiString("0") : PatternNumberText(value);
}

FileBytes::~FileBytes() { std::free(data_); }

void FileBytes::Release() {
  std::free(data_);
  data_ = nullptr;
  size_ = capacity_ = 0;
}

void FileBytes::Grow(std::size_t count) {
  const std::size_t capacity = std::max({2 * capacity_, size_ + count, std::size_t{4096}});
  void* data = std::realloc(data_, capacity);
  if (data == nullptr) throw std::bad_alloc();
  data_ = static_cast<char*>(data);
  capacity_ = capacity;
}

SaveFile::SaveFile(const AnsiString& path) : path_(path) {}

SaveFile::~SaveFile() = default;

AnsiString SaveFile::EscapeText(const AnsiString& text) {
  AnsiString escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    if (c == '"' || c == '\\') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

AnsiString SaveFile::ProgramVersionText() { return kProgramFileVersion; }

void SaveFile::WriteText(const AnsiString& text) {
  // As a text-mode stream does: every line feed given becomes CR LF.
  std::size_t start = 0;
  for (std::size_t lf = text.find('\n'); lf != AnsiString::npos; lf = text.find('\n', start)) {
    bytes_.Append(text.data() + start, lf - start);
    bytes_ += "\r\n";
    start = lf + 1;
  }
  bytes_.Append(text.data() + start, text.size() - start);
}

void SaveFile::WriteLine(const AnsiString& text) {
  WriteText(text);
  bytes_ += "\r\n";
}

const DrawingData& SaveFile::Drawing() const { return drawing_ != nullptr ? *drawing_ : *CurrentDrawing(); }

bool SaveFile::IsGrouped(const ObjectClass& object) const {
  return groupIndex_.count(&object) != 0;
}

int SaveFile::GroupedObjectIndex(const ObjectClass& object) const {
  const auto found = groupIndex_.find(&object);
  return found != groupIndex_.end() ? found->second : 0;
}

void SaveFile::IndexGroupedObjects() {
  groupIndex_.clear();
  // Group by group in table order, each group's members in list order: one pass
  // over the objects collects the members, one over the table numbers them.
  std::unordered_map<int, std::vector<const ObjectClass*>> members;
  for (const ObjectClass* object : Drawing().Objects())
    if (object->groupId != 0) members[object->groupId].push_back(object);
  int position = 0;
  for (const pGroupClass& group : Drawing().Groups) {
    const auto found = members.find(group->id);
    if (found == members.end()) continue;
    for (const ObjectClass* object : found->second) groupIndex_[object] = position++;
    // A group id listed twice in the table numbers its members once.
    members.erase(found);
  }
  writtenGroups_.clear();
  for (int id = Drawing().FirstGroupId(); id != 0; id = Drawing().NextGroupId(id)) {
    // An id listed twice in the table would lead the walk back to its first place.
    if (std::find(writtenGroups_.begin(), writtenGroups_.end(), id) != writtenGroups_.end()) break;
    if (Drawing().GroupMember(id, 1) != nullptr) writtenGroups_.push_back(id);
  }
}

AnsiString SaveFile::GroupFunctionName(int id) const {
  // Numbered by the order in which the file makes the groups, not by their ids:
  // a reopened drawing numbers its groups afresh, and its file must not change.
  const auto found = std::find(writtenGroups_.begin(), writtenGroups_.end(), id);
  const auto number = writtenGroups_.end() - found;
  return "LoadGroup" + Number(static_cast<int>(number)) + "()";
}

bool SaveFile::WriteDrawing(double originX, double originY, double scale) {
  message_.clear();
  missingSymbols_.clear();
  bytes_.Release();
  drawing_ = CurrentDrawing();
  if (drawing_ == nullptr) {
    message_ = "There is no drawing to save";
    return false;
  }
  IndexGroupedObjects();

  WriteLine("");
  WriteLine("// Created by Version " + ProgramVersionText());
  WriteLine("");
  WriteLine("object current_object;");
  WriteLine("point current_point;");
  WriteLine("selection current_selection;");
  WriteLine("");
  if (!groupIndex_.empty()) WriteLine("object group_obj[" + Number(static_cast<int>(groupIndex_.size())) + "];");
  WriteGroupedObjectFunctions();
  WriteGroupFunctions();
  WriteNamedObjectFunctions();
  WriteSymbolFunctions();
  WriteMain(originX, originY, scale);

  drawing_ = nullptr;
  const bool written = WriteFileAtomically(path_, bytes_.View());
  const int failure = errno;
  bytes_.Release();
  if (!written) message_ = CannotWriteMessage(path_, failure);
  return written;
}

void SaveFile::WriteGroupedObjectFunctions() {
  int k = 0;
  int j = 0;
  for (const ObjectClass* object : Drawing().Objects()) {
    if (IsGrouped(*object)) {
      WriteLine("");
      WriteLine("GroupObject" + Number(j++) + "()");
      WriteLine("{");
      if (object->HasName()) {
        WriteLine("  LoadObject" + Number(k) + "();");
      } else {
        WriteObject(*object);
        WriteLine("");
      }
      WriteLine("  group_obj[" + Number(GroupedObjectIndex(*object)) + "]=current_object;");
      WriteLine("}");
      WriteLine("");
    }
    ++k;
  }
}

void SaveFile::WriteGroupFunctions() {
  for (const int id : writtenGroups_) {
    const ObjectClass* first = Drawing().GroupMember(id, 1);
    WriteLine("  " + GroupFunctionName(id));
    WriteLine("{");
    WriteGroupFunctionBody(*first);
    WriteLine("  }");
    WriteLine("");
  }
}

void SaveFile::WriteGroupFunctionBody(const ObjectClass& firstMember) {
  const int id = firstMember.groupId;
  if (id == 0 || Drawing().GroupMember(id, 1) != &firstMember) return;
  WriteLine("  current_selection=newselection(\"OBJECT\");");
  for (int n = 1;; ++n) {
    const ObjectClass* member = Drawing().GroupMember(id, n);
    if (member == nullptr) break;
    WriteLine("  select(current_selection,group_obj[" + Number(GroupedObjectIndex(*member)) + "]);");
  }
  WriteLine("group(current_selection);");
  WriteLine("  deselect(current_selection);");
  WriteLine("  name_group(group_obj[" + Number(GroupedObjectIndex(firstMember)) + "]," +
            Quoted(Drawing().GroupName(id)) + ");");
}

void SaveFile::WriteNamedObjectFunctions() {
  int k = 0;
  for (const ObjectClass* object : Drawing().Objects()) {
    if (object->HasName()) {
      WriteLine("");
      WriteLine("LoadObject" + Number(k) + "()");
      WriteLine("{");
      WriteObject(*object);
      WriteLine("}");
      WriteLine("");
    }
    ++k;
  }
}

void SaveFile::WriteSymbolFunctions() {
  int n = 0;
  for (const SymbolClass* symbol : Drawing().Symbols) {
    const int count = symbol->PartCount();
    WriteLine("");
    WriteLine("LoadSymbol" + Number(++n) + "()");
    WriteLine("{");
    WriteLine("  object symbols[" + Number(count) + "];");
    WriteLine("");
    int i = 0;
    for (const ObjectClass* part : symbol->Parts()) {
      WriteObject(*part);
      WriteLine("  symbols[" + Number(i++) + "]=current_object;");
      WriteLine("");
    }
    WriteLine("  current_selection=newselection(\"OBJECT\");");
    for (int p = count - 1; p >= 0; --p) WriteLine("  select(current_selection,symbols[" + Number(p) + "]);");
    WriteLine("  symbol(current_selection," + Quoted(symbol->Name()) + ",0,0);");
    WriteLine("  erase(current_selection);");
    WriteLine("}");
    WriteLine("");
  }
}

void SaveFile::WriteSymbolCalls() {
  // Each symbol that the file defines goes to the front of the library, so the
  // last one is defined first and the library reads back in its own order.
  int count = 0;
  for ([[maybe_unused]] const SymbolClass* symbol : Drawing().Symbols) ++count;
  for (int n = count; n >= 1; --n) WriteLine("  LoadSymbol" + Number(n) + "();");
}

AnsiString SaveFile::SymbolFunctionName(const SymbolClass* symbol) const {
  if (symbol != nullptr && drawing_ != nullptr) {
    int n = 0;
    for (const SymbolClass* candidate : Drawing().Symbols) {
      ++n;
      if (candidate == symbol) return "LoadSymbol" + Number(n) + "()";
    }
  }
  return "LoadSymbolNotFound()";
}

void SaveFile::WriteColour(const DrawColor& colour, bool asName) {
  if (asName) {
    bytes_ += '"';
    // Black has no entry of its own in the colour table, but its name reads back
    // as black; only a use-layer colour may become the use-layer colour.
    const bool black = !colour.UseLayer && ColorToInt(colour) == 0;
    WriteText(black ? AnsiString("BLACK") : ColorToName(colour, "USELAYERCOLOR"));
    bytes_ += '"';
  } else {
    AppendInt(bytes_, ColorToInt(colour));
  }
}

void SaveFile::WriteVersionBranch(int part) {
  switch (part) {
    case 0:
      bytes_ += "  if (is_function(\"version\") == 1)\r\n    {\r\n";
      break;
    case 1:
      bytes_ += "    }\r\n  else\r\n    {\r\n";
      break;
    case 2:
      bytes_ += "    }\r\n";
      break;
    default:
      break;
  }
}

void SaveFile::WriteObject(const ObjectClass& object) {
  switch (object.type) {
    case 'P': case 'm': case 'T': case 'D': case 'I': break;
    // The model makes no other kinds; writing nothing keeps the file runnable.
    default: return;
  }
  if (object.type == 'I') {
    const SymbolClass* symbol = Drawing().SymbolOfInsert(&object);
    if (symbol != nullptr) {
      WriteLine("  if (!block_loaded(" + Quoted(object.symbolName) + "))");
      WriteLine("    " + SymbolFunctionName(symbol) + ";");
    } else {
      // No function could load it: the insert keeps its symbol name and the
      // file still runs; the save names the symbol.
      bool known = false;
      for (const AnsiString& name : missingSymbols_) known = known || name == object.symbolName;
      if (!known) missingSymbols_.push_back(object.symbolName);
    }
  }
  for (int variant = 0; variant < 2; ++variant) {
    WriteVersionBranch(variant);
    WriteNewObjectLine(object, variant);
  }
  WriteVersionBranch(2);
  FileBytes& out = bytes_;
  if (object.type == 'm') {
    out += "  current_object=marker_piece(current_object,";
    AppendInt(out, object.copyNumber);
    out += ");\r\n";
  }
  WritePoints(object);

  const PointClass* mainPlaid = object.MainPlaidPoint();
  for (const PointClass* plaid : object.PlaidPoints()) {
    out += "  plaid_point(current_object,";
    AppendZeroRule(out, plaid->x);
    out += ',';
    AppendZeroRule(out, plaid->y);
    out += plaid == mainPlaid ? ",1);\r\n" : ",0);\r\n";
  }
  if (object.HasName()) {
    out += "  name_object(current_object,";
    AppendQuoted(out, object.Name());
    out += ");\r\n";
  }
  const PictureObjectData& picture = object.fillPicture;
  if (!picture.name.empty()) {
    out += "  fill_picture(current_object,";
    AppendQuoted(out, picture.name);
    for (const bool flag : {picture.flag1, picture.flag2, picture.flag3}) out += flag ? ",1" : ",0";
    out += ',';
    AppendNumber(out, picture.value1);
    out += ',';
    AppendNumber(out, picture.value2);
    out += ");\r\n";
  }
}

void SaveFile::WriteNewObjectLine(const ObjectClass& object, int variant) {
  const bool asName = variant == 1;
  FileBytes& out = bytes_;
  const auto writePattern = [&] {
    out += ',';
    AppendQuoted(out, object.pattern.Name());
  };
  const auto writeStyle = [&] {
    out += ',';
    AppendQuoted(out, LineStyleToName(object.GetLineStyle()));
  };
  const auto writeLayer = [&] {
    out += ',';
    AppendInt(out, object.layer);
  };
  // Angle, size and width, each after a comma.
  const auto writeShape = [&] {
    for (const double value : {object.angle, object.size, object.width}) {
      out += ',';
      AppendZeroRule(out, value);
    }
  };

  out += "   current_object=newobject(";
  switch (object.type) {
    case 'P':
    case 'm':
      // The polyline writer ends the statement itself (a derived writer adds
      // statements of its own after it).
      WritePolyArgs(object, variant);
      return;
    case 'T':
      out += "\"TEXT\",";
      AppendQuoted(out, object.text);
      writeShape();
      out += ',';
      AppendQuoted(out, object.font.Name);
      out += ',';
      if (WritesLayers()) {
        WriteColour(object.color, asName);
        writePattern();
        writeStyle();
        writeLayer();
      } else {
        WriteColour(object.color, asName);
      }
      break;
    case 'D':
      out += "\"DIM\", ";
      WriteColour(object.color, asName);
      out += ",\"";
      out += DimensionLetter(object.DimType);
      out += '"';
      writeStyle();
      if (WritesLayers()) writeLayer();
      break;
    case 'I':
      out += "\"SYMBOL\",";
      AppendQuoted(out, object.symbolName);
      writeShape();
      out += ',';
      WriteColour(object.color, asName);
      writePattern();
      writeStyle();
      if (WritesLayers()) writeLayer();
      break;
  }
  out += ");\r\n";
}

void SaveFile::WritePolyArgs(const ObjectClass& object, int variant) {
  FileBytes& out = bytes_;
  out += "\"POLY\", ";
  WriteColour(object.color, variant == 1);
  out += ',';
  AppendQuoted(out, object.pattern.Name());
  out += ',';
  AppendQuoted(out, LineStyleToName(object.GetLineStyle()));
  out += ',';
  AppendInt(out, object.layer);
  out += ',';
  AppendZeroRule(out, object.GetLineWidth());
  out += ");\r\n";
}

void SaveFile::WritePoints(const ObjectClass& object) {
  FileBytes& out = bytes_;
  for (const PointClass* point : object.Points()) {
    const ArrowPointClass* arrow = WritesArrows() ? point->Arrow() : nullptr;
    // notch_type knows no word for a kind outside 1-5, and such a kind draws no
    // notch: it is written as none, so that the file runs to its end.
    const int kind = point->GetNotch();
    const int notch = kind >= 1 && kind <= 5 ? kind : 0;
    const std::string_view word = PointTypeWord(point->type);
    if (word.empty()) {
      // An untyped point: insert_point makes one (0 stands for no point before
      // it, so it goes at the end), and the setters place it.
      out += "  current_point=insert_point(current_object,0);\r\n  set_x(current_point,";
      AppendZeroRule(out, point->x);
      out += ");\r\n  set_y(current_point,";
      AppendZeroRule(out, point->y);
      out += ");\r\n";
    } else {
      const bool keep = point->HasArrow() || point->HasName() || notch != 0;
      out += keep ? "  current_point=addpoint(" : "  addpoint(";
      AppendZeroRule(out, point->x);
      out += ',';
      AppendZeroRule(out, point->y);
      out += ",\"";
      out += word;
      out += "\");\r\n";
    }
    if (arrow != nullptr) {
      out += "  addarrow(current_point,current_object,";
      AppendZeroRule(out, arrow->GetDx(-1));
      out += ',';
      AppendZeroRule(out, arrow->GetDy(-1));
      out += ',';
      if (arrow->HasName()) AppendQuoted(out, arrow->Name());
      else out += "\" \"";
      out += ");\r\n";
      // The break points are sorted by size, one at most per size.
      for (const ArrowBreakPoint& breakPoint : arrow->BreakPoints()) {
        if (breakPoint.size < 1 || breakPoint.size >= kGradingSizes) continue;
        out += "  arrow_break(current_point,";
        AppendInt(out, breakPoint.size);
        out += ',';
        AppendZeroRule(out, breakPoint.dx);
        out += ',';
        AppendZeroRule(out, breakPoint.dy);
        out += ");\r\n";
      }
    }
    if (point->HasName()) {
      out += "  name_point(current_point,";
      AppendQuoted(out, point->Name());
      out += ");\r\n";
    }
    if (notch != 0) {
      out += "  notch_type(current_point,\"";
      out += NotchWord(notch);
      out += point->NotchDir ? "\",1);\r\n" : "\",0);\r\n";
    }
  }
}

void SaveFile::WriteLayer(int layer, bool colourAsName) {
  const layerlist& record = Drawing().Layer(layer);
  WriteText("    set_layer(" + Number(layer) + ",\"" + (record.layerOn == 1 ? "ON" : "OFF") + "\"," +
            Quoted(record.name) + ",");
  WriteColour(record.color, colourAsName);
  WriteLine(");");
  const int cutRatio = Drawing().LayerCutRatio(layer);
  if (cutRatio != 1) {
    WriteLine("  set_layer_cutratio(" + Number(layer) + "," + PatternZeroRuleText(cutRatio) + ");");
  }
  // The three-argument lock (read by programs that know "version") locks this
  // layer alone; the older form spreads along the groups made before it.
  if (record.locked) WriteLine("  lock_layer(" + Number(layer) + (colourAsName ? ");" : ",1,0);"));
}

void SaveFile::WriteMain(double originX, double originY, double scale) {
  const DrawingData& drawing = Drawing();
  WriteLine("main()");
  WriteLine("{");
  WriteSymbolCalls();

  int k = 0;
  int j = 0;
  for (const ObjectClass* object : drawing.Objects()) {
    if (IsGrouped(*object)) {
      WriteLine("  GroupObject" + Number(j++) + "();");
    } else if (object->HasName()) {
      WriteLine("  LoadObject" + Number(k) + "();");
    } else {
      WriteObject(*object);
      WriteLine("");
    }
    ++k;
  }
  // Each group the file makes goes to the front of the group table: the last
  // one is made first, so the table, and the file, read back as they were.
  for (auto id = writtenGroups_.rbegin(); id != writtenGroups_.rend(); ++id)
    WriteLine("  " + GroupFunctionName(*id) + ";");

  for (int variant = 0; variant < 2; ++variant) {
    WriteVersionBranch(variant);
    for (int layer = 0; layer < kLayerCount; ++layer) WriteLayer(layer, variant == 1);
    WriteText("   color(");
    WriteColour(drawing.Color, variant == 1);
    WriteLine(");");
  }
  WriteVersionBranch(2);

  WriteLine("");
  WriteLine("  pattern(\"" + EscapeText(drawing.FillPattern.Name()) + "\");");
  WriteLine("\t line(\"" + EscapeText(LineStyleToName(drawing.LineStyle)) + "\");");
  WriteLine(AnsiString("  grid(\"") + (drawing.GridShown() ? "ON" : "OFF") + "\");");
  WriteLine("  origin(" + PatternZeroRuleText(originX) + "," + PatternZeroRuleText(originY) + ");");
  WriteLine("  scale(" + PatternZeroRuleText(scale) + ");");
  WriteLine(AnsiString("  marker_area(\"") + (drawing.MarkerAreaShown() ? "ON" : "OFF") + "\");");
  WriteLine("  marker_origin(0,0);");
  WriteLine("  marker_width(" + PatternZeroRuleText(drawing.MarkerArea.width) + ");");
  WriteLine("  marker_fabric(" + Quoted(drawing.MarkerArea.fabricName) + ");");
  WriteLine("  marker_style(" + Quoted(drawing.MarkerArea.styleName) + ");");
  for (int n = 0; n < 3; ++n) {
    WriteLine("  marker_notes(" + Number(n) + ", " + Quoted(drawing.MarkerArea.notes[static_cast<std::size_t>(n)]) +
              ");");
  }
  WriteLine("}");
}

bool WritePatternFile(const AnsiString& path, double viewOriginX, double viewOriginY, double viewScale,
                      AnsiString& message) {
  SaveFile writer(path);
  if (!writer.WriteDrawing(viewOriginX, viewOriginY, viewScale)) {
    message = writer.Message();
    return false;
  }
  if (!writer.MissingSymbols().empty() && DialogService != nullptr) {
    AnsiString names;
    for (const AnsiString& name : writer.MissingSymbols()) names += (names.empty() ? "" : ", ") + name;
    DialogService->Inform("Saved without the missing symbols: " + names, "Vestrel");
  }
  return true;
}
