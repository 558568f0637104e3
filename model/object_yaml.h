#pragma once
// Objects, points, grading arrows and the symbol library as YAML maps. The writers
// give lines in a fixed key order that outside tools and stored command logs rely
// on; the readers fill model elements from a tree made by the program's YAML
// reader (Yaml) and report bad input by exceptions, never by a half-read element.
//
// Errors raised by the readers:
// - ConversionError (platform/text_conversion.h): a missing or malformed int or
//   number; the message names the key.
// - YamlKindError, a "Type Error": a map or sequence where a text is needed, or
//   the other way round.
// - YamlReadError: a map without a key the reader cannot do without.
// Readers that walk sequences put the item's place in front of the message
// ("Points item 3: ...").
#include <stdexcept>
#include <string_view>

#include "foundation/yaml_node.h"
#include "foundation/yaml_writer.h"
#include "model/arrow_point.h"
#include "model/draw_color.h"
#include "platform/ansi_string.h"

class DrawingData;
class ObjectClass;
class PointClass;

// A node of the wrong kind. Caught as YamlTypeError too; the message is
// "Type Error: " followed by the detail.
class YamlKindError : public YamlTypeError {
 public:
  explicit YamlKindError(AnsiString detail);
  const char* what() const noexcept override { return message_.c_str(); }
  const AnsiString& Detail() const { return detail_; }

 private:
  AnsiString detail_;
  AnsiString message_;
};

// A map without a key that the reader needs.
class YamlReadError : public std::runtime_error {
 public:
  explicit YamlReadError(const AnsiString& message) : std::runtime_error(message) {}
};

// ---- Writing ----

// The object's map: "Name", "Layer", "Color", "GroupId" and "Group" when grouped,
// "Type", the keys of its kind, "StartPos", "EndPos", the insert's values and
// "Points". The group's name comes from `drawing`'s group table (the current
// drawing when none is given).
pYamlStringList ObjectToYaml(const ObjectClass* object, const DrawingData* drawing = nullptr);
// The first part of the object's map: "Name" to "DimType".
pYamlStringList ObjectAttributesToYaml(const ObjectClass* object,
                                       const DrawingData* drawing = nullptr);
// The point's map; with an object also the positions and the object's layer.
pYamlStringList PointToYaml(const PointClass* point, const ObjectClass* object);
// "Name", "X", "Y", "NotchDir", "Notch", "Arrow" when it has one, "PointType" for
// 'O', 'L', 'X' and 'C'.
pYamlStringList PointAttributesToYaml(const PointClass* point);
// One sequence item per break point, in size order. The arrow's name is not written.
pYamlStringList ArrowToYaml(const ArrowPointClass* arrow);
// "Layer" (the size), "X" and "Y".
pYamlStringList ArrowBreakPointToYaml(const ArrowBreakPoint& breakPoint);
// The symbol library in library order: a sequence with one map per symbol, its
// "Name" and "Objects" (the object maps of its parts, in order).
pYamlStringList SymbolsToYaml(const DrawingData* drawing);

// ---- Reading ----

// The object letter of a "Type" word: 'I' for a word beginning with 'S', else the
// word's first character; 0 for an empty word.
int YamlTypeLetter(std::string_view typeWord);
// The object letter of an item's "Type" for making the object: YamlReadError "no
// \"Type\"" when the word is missing or empty, and "unknown \"Type\" 'word'" when
// it names no object kind (such an object could not be written back).
int YamlObjectTypeLetter(const YamlNode& item);
// Fills an object already made with its type letter: name, layer, colour, the keys
// of the kind its "Type" names, then one appended point per item of "Points".
// "GroupId", "Group" and the positions are not read here.
void ObjectFromYaml(ObjectClass* object, YamlNode& map);
// Fills a point: name, position, notch side and kind, type, and its arrow when the
// map has "Arrow". Nothing changes when a value is bad.
void PointFromYaml(PointClass* point, YamlNode& map);
// Adds the break points of an "Arrow" node: a sequence of break-point maps, or a
// map holding them under "BreakPoint".
void ArrowFromYaml(ArrowPointClass* arrow, YamlNode& node);
// Reads the symbols of a "Symbols" node (the sequence SymbolsToYaml writes, or a
// single map of "Name" and "Objects") into the drawing's library, in the file's
// order and in front of the symbols it had; a symbol it had under a name that
// the file brings is replaced. A symbol is added only once it is read whole.
void SymbolsFromYaml(DrawingData* drawing, YamlNode& node);

// ---- Values of a map, as the readers above take them ----

// The text under the key as the YAML reader gave it (plain values come trimmed,
// quoted values keep their blanks); "" when the key is absent.
AnsiString YamlTextValue(const YamlNode& map, std::string_view key);
// The trimmed text under the key as a decimal int.
int YamlIntValue(const YamlNode& map, std::string_view key);
// The trimmed text under the key as a finite number with '.' as the separator.
double YamlNumberValue(const YamlNode& map, std::string_view key);
// The colour map under the key (ColorFromYaml).
DrawColor YamlColorValue(YamlNode& map, std::string_view key);
// The items of the sequence under the key; none when the key is absent or holds an
// empty text (a key written without items).
const YamlNodeVector& YamlSequenceItems(const YamlNode& map, std::string_view key);
// The items of a node read as a sequence, as YamlSequenceItems; `what` names the
// node in the error.
const YamlNodeVector& YamlItemsOf(const YamlNode& node, const AnsiString& what);
// Throws YamlKindError unless the node is a map; `what` names it in the message.
YamlNode& YamlRequireMap(const pYamlNode& node, const AnsiString& what);
// Inside a catch block: raises the caught reader error again with `where` put in
// front of its message (other exceptions pass unchanged).
[[noreturn]] void RethrowYamlErrorIn(const AnsiString& where);
