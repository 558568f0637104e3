/*
 * Writes objects, points, arrows and symbol libraries into YAML string lists, and reads them back
 * from a parsed YAML node tree. Writers build one key list per object, with type-dependent keys, a
 * nested list per point and a list of break points per arrow. Readers fetch the same keys through
 * the Yaml*Value helpers, which throw ConversionError or YamlKindError, and every sequence loop
 * rethrows through RethrowYamlErrorIn so the message names the failing item. Readers gather each
 * group of values before storing any of it, remove a point whose reading failed, and read all
 * symbols whole before any library symbol is replaced.
 */
#include "model/object_yaml.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/number_text.h"
#include "foundation/text_helpers.h"
#include "model/current_drawing.h"
#include "model/draw_color.h"
#include "model/drawing.h"
#include "model/object.h"
#include "model/point.h"
#include "model/symbol.h"
#include "platform/text_conversion.h"

namespace {

// Wraps a key in double quotes for error messages.
AnsiString Quoted(std::string_view key) {
  AnsiString out = "\"";
  out.append(key);
  out.push_back('"');
  return out;
}

// The item number is counted from 1, so index 0 reads as "Points item 1".
AnsiString ItemPlace(const char* sequence, std::size_t index) {
  return AnsiString(sequence) + " item " + std::to_string(index + 1);
}

AnsiString IntText(int value) { return std::to_string(value); }
AnsiString NumberText(double value) { return GeneralNumberText(value); }

// The node under the key, null when the key is absent (or only a placeholder);
// never creates the key.
const YamlNode* NodeAt(const YamlNode& map, std::string_view key) {
  if (map.Kind() != YamlNode::Map) return nullptr;
  const pYamlNode* holder = map.Children().Find(key);
  if (!holder || !*holder || (*holder)->Kind() == YamlNode::Unset) return nullptr;
  return holder->get();
}

// The text of a value, or null when there is none. The text is read where the
// document keeps it: no node is made for it, so reading a drawing does not grow
// its document back to a node per value.
const YamlText* ScalarTextAt(const YamlNode& map, std::string_view key) {
  if (map.Kind() != YamlNode::Map) return nullptr;
  // FindValue reports whether the key exists and, separately, whether its value is plain text.
  const YamlNodeMap::Value value = map.Children().FindValue(key);
  if (!value.present) return nullptr;
  // A key that is present but holds a nested node rather than text is a kind error; an absent key
  // just gives null.
  if (!value.text) throw YamlKindError(Quoted(key) + " is not a text");
  return value.text;
}

// The trimmed text of a value that must be there.
std::string_view RequiredValueText(const YamlNode& map, std::string_view key) {
  // A missing key throws ConversionError naming the key; a present one comes back trimmed.
  const YamlText* text = ScalarTextAt(map, key);
  if (!text) throw ConversionError(Quoted(key) + " is missing");
  return TrimmedView(*text);
}

// One shared static empty sequence, so functions returning a reference have something to return
// when a key is absent.
const YamlNodeVector& NoItems() {
  static const YamlNodeVector empty;
  return empty;
}

// The "Type" word of objects.
const char* TypeWord(ObjectType type) {
  switch (type) {
    case 'P':
    case 'm':
      return "Poly";
    case 'T':
      return "Text";
    case 'D':
      return "Dim";
    case 'I':
      return "Symbol";
    default:
      // Other types get no word, so ObjectAttributesToYaml writes no "Type" key for them.
      return nullptr;
  }
}

const char* PointTypeWord(PointType type) {
  switch (type) {
    case 'O':
      return "Open";
    case 'L':
      return "Closed";
    case 'X':
      return "Xarc";
    case 'C':
      return "Corner";
    default:
      return nullptr;  // 'I' and untyped points carry no word
  }
}

// "Insertion" is accepted here although PointTypeWord never writes it; an unknown or empty word
// gives 0, an untyped point.
PointType PointTypeFromWord(std::string_view word) {
  if (word == "Open") return 'O';
  if (word == "Closed") return 'L';
  if (word == "Xarc") return 'X';
  if (word == "Corner") return 'C';
  if (word == "Insertion") return 'I';
  return 0;
}

bool IsPiece(ObjectType type) { return type == 'P' || type == 'm'; }

// One symbol of the library, read whole before it is handed out.
std::unique_ptr<SymbolClass> SymbolFromYaml(YamlNode& map) {
  auto symbol = std::make_unique<SymbolClass>(YamlTextValue(map, "Name"));
  const YamlNodeVector items = YamlSequenceItems(map, "Objects");
  for (std::size_t i = 0; i < items.size(); ++i) {
    const AnsiString where = ItemPlace("Objects", i);
    YamlNode& item = YamlRequireMap(items[i], where);
    try {
      // The part is added to the symbol before it is read; if reading throws, the unique_ptr
      // discards the whole half-read symbol.
      ObjectFromYaml(symbol->AddObject(YamlObjectTypeLetter(item)), item);
    } catch (...) {
      RethrowYamlErrorIn(where);
    }
  }
  return symbol;
}

}  // namespace

// Detail keeps the text without the "Type Error: " prefix, so RethrowYamlErrorIn can put the place
// in front without doubling the prefix.
YamlKindError::YamlKindError(AnsiString detail)
    : detail_(std::move(detail)), message_("Type Error: " + detail_) {}

// ---- Writing ----

pYamlStringList ObjectAttributesToYaml(const ObjectClass* object, const DrawingData* drawing) {
  // A null object gives an empty list.
  pYamlStringList list = NewYamlStringList();
  if (!object) return list;
  const ObjectType type = object->type;
  list->AddKeyValue("Name", object->Name());
  list->AddKeyValue("Layer", IntText(object->layer));
  list->AddKeyList("Color", ColorToYaml(object->color));
  // Group keys are written only for a positive id; the name comes from the given drawing, else the
  // current one, and is omitted when empty.
  if (object->groupId > 0) {
    list->AddKeyValue("GroupId", IntText(object->groupId));
    const DrawingData* groups = drawing ? drawing : CurrentDrawing();
    const AnsiString groupName = groups ? groups->GroupName(object->groupId) : AnsiString();
    if (!groupName.empty()) list->AddKeyValue("Group", groupName);
  }
  // Both 'P' and 'm' are written as "Poly", which YamlTypeLetter reads back as 'P'.
  if (const char* word = TypeWord(type)) list->AddKeyValue("Type", word);
  if (IsPiece(type)) {
    list->AddKeyValue("Pattern", object->pattern.Name());
    list->AddKeyValue("LineWidth", IntText(object->GetLineWidth()));
    list->AddKeyValue("LineStyle", LineStyleToName(object->GetLineStyle()));
  }
  if (type == 'T') {
    list->AddKeyValue("Size", NumberText(object->size));
    list->AddKeyValue("Angle", NumberText(object->angle));
    list->AddKeyValue("Text", object->text);
    list->AddKeyValue("Font", object->font.Name);
  }
  // DimType is written as the integer code of its letter and read back with YamlIntValue.
  if (type == 'D') list->AddKeyValue("DimType", IntText(object->DimType));
  return list;
}

pYamlStringList ObjectToYaml(const ObjectClass* object, const DrawingData* drawing) {
  pYamlStringList list = ObjectAttributesToYaml(object, drawing);
  if (!object) return list;
  // These positions, and the point keys PointToYaml adds, are written but not read by
  // ObjectFromYaml or PointFromYaml.
  list->AddKeyValue("StartPos", IntText(object->StartPos));
  list->AddKeyValue("EndPos", IntText(object->EndPos));
  // A text is measured at its own width; without it the text would come back at
  // width 1 and change its look.
  if (object->type == 'T') list->AddKeyValue("Width", NumberText(object->width));
  if (object->type == 'I') {
    // An insert's size goes under "Height", and ObjectFromYaml reads it from there.
    list->AddKeyValue("Height", NumberText(object->size));
    list->AddKeyValue("Width", NumberText(object->width));
    list->AddKeyValue("Angle", NumberText(object->angle));
    list->AddKeyValue("SymbolName", object->symbolName);
  }
  pYamlStringList points = NewYamlStringList();
  // Each point's list also repeats the object's positions and layer.
  for (const PointClass* point : object->Points()) points->AddSequenceList(PointToYaml(point, object));
  list->AddKeyList("Points", points);
  return list;
}

pYamlStringList PointAttributesToYaml(const PointClass* point) {
  pYamlStringList list = NewYamlStringList();
  if (!point) return list;
  list->AddKeyValue("Name", point->Name());
  list->AddKeyValue("X", NumberText(point->x));
  list->AddKeyValue("Y", NumberText(point->y));
  // NotchDir is written as "1" or "0" and read back as an integer compared with 0.
  list->AddKeyValue("NotchDir", point->NotchDir ? "1" : "0");
  list->AddKeyValue("Notch", IntText(point->GetNotch()));
  if (point->HasArrow()) list->AddKeyList("Arrow", ArrowToYaml(point->Arrow()));
  if (const char* word = PointTypeWord(point->type)) list->AddKeyValue("PointType", word);
  return list;
}

pYamlStringList PointToYaml(const PointClass* point, const ObjectClass* object) {
  pYamlStringList list = PointAttributesToYaml(point);
  if (!point || !object) return list;
  list->AddKeyValue("StartPos", IntText(point->StartPos));
  list->AddKeyValue("EndPos", IntText(point->EndPos));
  list->AddKeyValue("StartObjPos", IntText(object->StartPos));
  list->AddKeyValue("EndObjPos", IntText(object->EndPos));
  list->AddKeyValue("Layer", IntText(object->layer));
  return list;
}

pYamlStringList ArrowBreakPointToYaml(const ArrowBreakPoint& breakPoint) {
  pYamlStringList list = NewYamlStringList();
  // The break point's size is written under "Layer", and ArrowFromYaml reads it under the same
  // key.
  list->AddKeyValue("Layer", IntText(breakPoint.size));
  list->AddKeyValue("X", NumberText(breakPoint.dx));
  list->AddKeyValue("Y", NumberText(breakPoint.dy));
  return list;
}

pYamlStringList ArrowToYaml(const ArrowPointClass* arrow) {
  pYamlStringList list = NewYamlStringList();
  if (!arrow) return list;
  // The arrow is written as a bare sequence; ArrowFromYaml accepts this form as well as a map
  // holding "BreakPoint".
  for (const ArrowBreakPoint& breakPoint : arrow->BreakPoints())
    list->AddSequenceList(ArrowBreakPointToYaml(breakPoint));
  return list;
}

pYamlStringList SymbolsToYaml(const DrawingData* drawing) {
  pYamlStringList list = NewYamlStringList();
  if (!drawing) return list;
  for (const SymbolClass* symbol : drawing->Symbols) {
    pYamlStringList map = NewYamlStringList();
    map->AddKeyValue("Name", symbol->Name());
    pYamlStringList parts = NewYamlStringList();
    // Symbol parts are written with ObjectToYaml, just like top-level objects.
    for (const ObjectClass* part : symbol->Parts()) parts->AddSequenceList(ObjectToYaml(part, drawing));
    map->AddKeyList("Objects", parts);
    list->AddSequenceList(map);
  }
  return list;
}

// ---- Reading ----

int YamlTypeLetter(std::string_view typeWord) {
  // Only the first letter counts: "Poly" gives 'P', "Text" gives 'T', "Dim" gives 'D', and any
  // word starting with 'S' gives 'I'.
  if (typeWord.empty()) return 0;
  if (typeWord.front() == 'S') return 'I';
  // The unsigned char cast keeps letters above 127 non-negative.
  return static_cast<unsigned char>(typeWord.front());
}

int YamlObjectTypeLetter(const YamlNode& item) {
  const AnsiString word = YamlTextValue(item, "Type");
  const int letter = YamlTypeLetter(word);
  // A missing or empty "Type" is rejected here, while ObjectFromYaml itself only skips the
  // type-specific values.
  if (letter == 0) throw YamlReadError("no \"Type\"");
  if (!IsPiece(letter) && letter != 'T' && letter != 'D' && letter != 'I')
    throw YamlReadError("unknown \"Type\" '" + word + "'");
  return letter;
}

void ObjectFromYaml(ObjectClass* object, YamlNode& map) {
  if (!object) return;
  if (map.Kind() != YamlNode::Map) throw YamlKindError("the object is not a map");

  // Each group of values is read whole before any of it is stored.
  const AnsiString name = YamlTextValue(map, "Name");
  const int layer = YamlIntValue(map, "Layer");
  const DrawColor color = YamlColorValue(map, "Color");
  // Name, layer and color are stored only after all three have been read.
  object->SetName(name);
  object->layer = layer;
  object->color = color;

  // The object's own type is set by the caller; this switch only chooses which extra keys to read,
  // and an unknown letter reads none.
  switch (YamlTypeLetter(YamlTextValue(map, "Type"))) {
    case 'P':
    case 'm': {
      const PatternType pattern(YamlTextValue(map, "Pattern"));
      const int lineStyle = LineStyleFromName(YamlTextValue(map, "LineStyle"));
      const int lineWidth = YamlIntValue(map, "LineWidth");
      object->SetPattern(pattern);
      object->SetLineStyle(lineStyle);
      object->SetLineWidth(lineWidth);
      break;
    }
    case 'T': {
      const double size = YamlNumberValue(map, "Size");
      const double angle = YamlNumberValue(map, "Angle");
      const AnsiString text = YamlTextValue(map, "Text");
      const AnsiString font = YamlTextValue(map, "Font");
      // Files written before texts kept their width have none: width 1.
      const double width = NodeAt(map, "Width") ? YamlNumberValue(map, "Width") : 1.0;
      object->size = size;
      object->SetAngle(angle);
      object->SetText(text);
      object->SetFont(font);
      object->width = width;
      break;
    }
    case 'I': {
      // "Height" holds the insert's size, matching what ObjectToYaml writes.
      const double size = YamlNumberValue(map, "Height");
      const double width = YamlNumberValue(map, "Width");
      const double angle = YamlNumberValue(map, "Angle");
      const AnsiString symbolName = YamlTextValue(map, "SymbolName");
      object->size = size;
      object->width = width;
      object->SetAngle(angle);
      object->SetSymbolName(symbolName);
      break;
    }
    case 'D':
      object->DimType = YamlIntValue(map, "DimType");
      break;
    default:
      break;
  }

  const YamlNodeVector items = YamlSequenceItems(map, "Points");
  for (std::size_t i = 0; i < items.size(); ++i) {
    const AnsiString where = ItemPlace("Points", i);
    YamlNode& item = YamlRequireMap(items[i], where);
    // The point is added with zeros first so it has its place in the object, and it is deleted
    // again if reading it fails.
    PointClass* point = object->AddPoint(0.0, 0.0, 0);
    try {
      PointFromYaml(point, item);
    } catch (...) {
      object->DeletePoint(point);
      RethrowYamlErrorIn(where);
    }
  }
}

void PointFromYaml(PointClass* point, YamlNode& map) {
  if (!point) return;
  if (map.Kind() != YamlNode::Map) throw YamlKindError("the point is not a map");
  const AnsiString name = YamlTextValue(map, "Name");
  const double x = YamlNumberValue(map, "X");
  const double y = YamlNumberValue(map, "Y");
  const bool notchDir = YamlIntValue(map, "NotchDir") != 0;
  const NotchType notch = YamlIntValue(map, "Notch");
  // A missing "PointType" reads as empty text and so gives an untyped point.
  const PointType type = PointTypeFromWord(YamlTextValue(map, "PointType"));
  std::unique_ptr<ArrowPointClass> arrow;
  // A key that is present but empty still gives the arrow with only its base record.
  if (map.HasKey("Arrow")) {
    // The base record a new arrow has; the file's size-0 record replaces it.
    arrow = std::make_unique<ArrowPointClass>();
    arrow->SetBreakPoint(0, 0.0, 0.0);
    if (const pYamlNode& node = map.Child("Arrow")) ArrowFromYaml(arrow.get(), *node);
  }

  point->SetName(name);
  point->x = x;
  point->y = y;
  point->NotchDir = notchDir;
  // The notch is stored while the point is untyped, so a corner keeps the value
  // (and shows none).
  point->type = 0;
  point->SetNotch(notch);
  point->type = type;
  if (arrow) point->SetArrow(*arrow);
}

void ArrowFromYaml(ArrowPointClass* arrow, YamlNode& node) {
  if (!arrow) return;
  // A map carries its items under "BreakPoint"; anything else must itself be the sequence.
  const YamlNodeVector items = node.Kind() == YamlNode::Map ? YamlSequenceItems(node, "BreakPoint")
                                                            : YamlItemsOf(node, "\"Arrow\"");
  std::vector<ArrowBreakPoint> breakPoints;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const AnsiString where = ItemPlace("Arrow", i);
    const YamlNode& item = YamlRequireMap(items[i], where);
    try {
      ArrowBreakPoint breakPoint;
      breakPoint.size = YamlIntValue(item, "Layer");
      breakPoint.dx = YamlNumberValue(item, "X");
      breakPoint.dy = YamlNumberValue(item, "Y");
      breakPoints.push_back(breakPoint);
    } catch (...) {
      RethrowYamlErrorIn(where);
    }
  }
  // Break points are stored only after every item has been read, so a bad item leaves the arrow
  // unchanged.
  for (const ArrowBreakPoint& b : breakPoints) arrow->SetBreakPoint(b.size, b.dx, b.dy);
}

void SymbolsFromYaml(DrawingData* drawing, YamlNode& node) {
  if (!drawing) return;
  std::vector<std::unique_ptr<SymbolClass>> loaded;
  // The file may hold a single symbol as a map instead of a sequence.
  if (node.Kind() == YamlNode::Map) {
    // One symbol as a map of its own.
    try {
      loaded.push_back(SymbolFromYaml(node));
    } catch (...) {
      RethrowYamlErrorIn("Symbols");
    }
  } else {
    const YamlNodeVector items = YamlItemsOf(node, "\"Symbols\"");
    for (std::size_t i = 0; i < items.size(); ++i) {
      const AnsiString where = ItemPlace("Symbols", i);
      YamlNode& item = YamlRequireMap(items[i], where);
      try {
        loaded.push_back(SymbolFromYaml(item));
      } catch (...) {
        RethrowYamlErrorIn(where);
      }
    }
  }
  // A symbol the file brings replaces the library's symbol of that name, as
  // defining it again would.
  for (const auto& symbol : loaded) {
    while (SymbolClass* old = drawing->FindSymbol(symbol->Name())) drawing->RemoveSymbol(old);
  }
  // All same-named old symbols are removed before any loaded symbol is added, so two loaded
  // symbols sharing a name are both added rather than one removing the other.
  for (auto it = loaded.rbegin(); it != loaded.rend(); ++it) drawing->AddSymbol(std::move(*it));
}

// ---- Values ----

AnsiString YamlTextValue(const YamlNode& map, std::string_view key) {
  const YamlText* text = ScalarTextAt(map, key);
  // A missing text value is an empty text, not an error, unlike integers and numbers.
  return text ? text->str() : AnsiString();
}

int YamlIntValue(const YamlNode& map, std::string_view key) {
  const std::string_view text = RequiredValueText(map, key);
  try {
    // Conversion errors are rethrown with the key in front.
    return StrictTextToInt(text);
  } catch (const ConversionError& e) {
    throw ConversionError(Quoted(key) + ": " + e.what());
  }
}

double YamlNumberValue(const YamlNode& map, std::string_view key) {
  const std::string_view text = RequiredValueText(map, key);
  double value = 0.0;
  // A text that ParseNumber rejects throws ConversionError with the key and the text.
  if (!ParseNumber(text, value))
    throw ConversionError(Quoted(key) + ": '" + AnsiString(text) + "' is not a valid floating point value");
  // Coordinates beyond the range of a double would break every later computation.
  if (!std::isfinite(value))
    throw ConversionError(Quoted(key) + ": '" + AnsiString(text) + "' is out of range");
  return value;
}

DrawColor YamlColorValue(YamlNode& map, std::string_view key) {
  // A missing color is an error, and a color that is present but not a map is a kind error.
  if (!NodeAt(map, key)) throw ConversionError(Quoted(key) + " is missing");
  YamlNode& node = YamlRequireMap(map.Child(key), Quoted(key));
  // These are the starting values that ColorFromYaml receives.
  DrawColor color{true, 0, 0, 0};
  try {
    ColorFromYaml(color, node);
  } catch (const ConversionError& e) {
    throw ConversionError(Quoted(key) + ": " + e.what());
  }
  return color;
}

// An unset node means no items, a blank text means none, and any other kind, a map among them, is
// a kind error.
const YamlNodeVector& YamlItemsOf(const YamlNode& node, const AnsiString& what) {
  switch (node.Kind()) {
    case YamlNode::Sequence:
      return node.Items();
    case YamlNode::Unset:
      return NoItems();
    case YamlNode::Scalar:
      // A key written without items reads back as an empty text.
      if (TrimmedView(node.Text()).empty()) return NoItems();
      break;
    default:
      break;
  }
  throw YamlKindError(what + " is not a sequence");
}

const YamlNodeVector& YamlSequenceItems(const YamlNode& map, std::string_view key) {
  const YamlNode* node = NodeAt(map, key);
  return node ? YamlItemsOf(*node, Quoted(key)) : NoItems();
}

// A null node counts as not a map.
YamlNode& YamlRequireMap(const pYamlNode& node, const AnsiString& what) {
  if (!node || node->Kind() != YamlNode::Map) throw YamlKindError(what + " is not a map");
  return *node;
}

// Must be called inside a catch handler, since the bare throw rethrows the current exception. The
// three known kinds get the place in front, for example "Points item 2: \"X\" is missing"; any
// other exception passes on unchanged.
void RethrowYamlErrorIn(const AnsiString& where) {
  try {
    throw;
  } catch (const YamlKindError& e) {
    throw YamlKindError(where + ": " + e.Detail());
  } catch (const YamlReadError& e) {
    throw YamlReadError(where + ": " + e.what());
  } catch (const ConversionError& e) {
    throw ConversionError(where + ": " + e.what());
  }
}
