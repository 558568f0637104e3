/*
 * Turns the drawing's symbols, objects and 24 layers into YAML string lists and reads them back
 * from parsed YAML nodes. Writing puts "Symbols" first, then "Objects" (each optionally with its
 * rendered lines), then "Layers". Reading checks the form of every present key before changing
 * anything. It then reads layers, then symbols, then objects in file order. A failure inside one
 * item is rethrown with that item's place, such as "Objects item 3".
 */
#include "model/drawing_yaml.h"

#include <algorithm>
#include <map>
#include <string>

#include "model/draw_color.h"
#include "model/drawing.h"
#include "model/object.h"
#include "model/object_yaml.h"
#include "model/save_graphics.h"

namespace {

AnsiString ItemPlace(const char* sequence, std::size_t index) {
  // The place is counted from 1, so index 0 gives "Layers item 1".
  return AnsiString(sequence) + " item " + std::to_string(index + 1);
}

// The rendered lines of one object, as the YAML export renderer records them.
pYamlStringList DrawingLinesOf(ObjectClass* object) {
  pYamlStringList lines = NewYamlStringList();
  YamlGraphics recorder(lines);
  // Whatever the recorder draws for the object ends up in the returned list.
  recorder.DrawObjectXor(object);
  return lines;
}

// The node under a key the map is known to hold.
YamlNode& PresentChild(YamlNode& map, const char* key) {
  pYamlNode& holder = map.Child(key);
  // A key that is present but holds no node gets an Unset node, so callers always receive a
  // reference.
  if (!holder) holder = NewYamlNode(YamlNode::Unset);
  return *holder;
}

}  // namespace

pYamlStringList LayerToYaml(const layerlist& layer) {
  pYamlStringList list = NewYamlStringList();
  list->AddKeyList("color", ColorToYaml(layer.color));
  list->AddKeyValue("cutratio", std::to_string(layer.cutratio));
  list->AddKeyValue("layer", std::to_string(layer.number));
  list->AddKeyValue("locked", layer.locked ? "1" : "0");
  list->AddKeyValue("name", layer.name);
  list->AddKeyValue("layerOn", std::to_string(layer.layerOn));
  return list;
}

pYamlStringList LayersToYaml(const DrawingData* drawing) {
  pYamlStringList list = NewYamlStringList();
  if (!drawing) return list;
  for (int i = 0; i < kLayerCount; ++i) list->AddSequenceList(LayerToYaml(drawing->Layer(i)));
  return list;
}

void LayerFromYaml(layerlist& layer, YamlNode& map) {
  if (map.Kind() != YamlNode::Map) throw YamlKindError("the layer is not a map");
  // Fields are read into a copy and assigned only at the end, so a read that throws leaves the
  // layer unchanged.
  layerlist read = layer;
  read.cutratio = YamlIntValue(map, "cutratio");
  read.number = YamlIntValue(map, "layer");
  read.locked = YamlIntValue(map, "locked") != 0;
  read.name = YamlTextValue(map, "name");
  read.layerOn = YamlIntValue(map, "layerOn");
  read.color = YamlColorValue(map, "color");
  layer = read;
}

void LayersFromYaml(DrawingData* drawing, YamlNode& node) {
  if (!drawing) return;
  const YamlNodeVector items = YamlItemsOf(node, "\"Layers\"");
  // Items past the 24th are ignored; with fewer items, the remaining layers keep their current
  // values.
  const std::size_t count = std::min(items.size(), static_cast<std::size_t>(kLayerCount));
  for (std::size_t i = 0; i < count; ++i) {
    const AnsiString where = ItemPlace("Layers", i);
    YamlNode& item = YamlRequireMap(items[i], where);
    try {
      LayerFromYaml(drawing->Layer(static_cast<int>(i)), item);
    } catch (...) {
      RethrowYamlErrorIn(where);
    }
  }
}

pYamlStringList DrawingToYaml(const DrawingData* drawing, bool withDrawingLines) {
  pYamlStringList list = NewYamlStringList();
  if (!drawing) return list;
  list->AddKeyList("Symbols", SymbolsToYaml(drawing));
  pYamlStringList objects = NewYamlStringList();
  for (ObjectClass* object : drawing->Objects()) {
    pYamlStringList map = ObjectToYaml(object, drawing);
    // The rendered lines are extra output for export and are not read back by DrawingFromYaml.
    if (withDrawingLines) map->AddKeyList("DrawingLines", DrawingLinesOf(object));
    objects->AddSequenceList(map);
  }
  list->AddKeyList("Objects", objects);
  list->AddKeyList("Layers", LayersToYaml(drawing));
  return list;
}

void DrawingFromYaml(DrawingData* drawing, YamlNode& map) {
  if (!drawing) return;
  if (map.Kind() != YamlNode::Map) throw YamlKindError("the drawing is not a map");
  // An absent "Objects" or "Layers" holds nothing: a map of layers alone changes
  // only the layers, one of objects alone only adds objects. A key of the wrong
  // form is found before anything is taken.
  const YamlNodeVector objects = YamlSequenceItems(map, "Objects");
  const bool hasLayers = map.HasKey("Layers");
  // Called only for its check, which throws when "Layers" is not a sequence; the result is
  // discarded.
  if (hasLayers) YamlSequenceItems(map, "Layers");
  const bool hasSymbols = map.HasKey("Symbols");
  // "Symbols" may be a map; any other form must pass the sequence check or throw.
  if (hasSymbols && PresentChild(map, "Symbols").Kind() != YamlNode::Map) YamlSequenceItems(map, "Symbols");

  if (hasLayers) LayersFromYaml(drawing, PresentChild(map, "Layers"));
  if (hasSymbols) SymbolsFromYaml(drawing, PresentChild(map, "Symbols"));

  // Group ids of the file mapped to the new groups made for them.
  std::map<int, int> groupIds;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const AnsiString where = ItemPlace("Objects", i);
    YamlNode& item = YamlRequireMap(objects[i], where);
    int letter = 0;
    try {
      letter = YamlObjectTypeLetter(item);
    } catch (...) {
      RethrowYamlErrorIn(where);
    }

    // The object is appended before its fields are read, so the failure path must delete it again.
    ObjectClass* object = drawing->AddObject(letter);
    try {
      ObjectFromYaml(object, item);
      // A group without a name is written without "Group"; its id alone keeps
      // its objects together.
      const int fileGroup = item.HasKey("GroupId") ? YamlIntValue(item, "GroupId") : 0;
      // A file group id of 0, or no "GroupId" key, leaves the object ungrouped.
      if (fileGroup != 0) {
        auto found = groupIds.find(fileGroup);
        // The first object of each file id makes a new group named from its "Group" text, and
        // later objects with that id join it. For example, file ids 7, 7 and 3 make two groups,
        // the first holding both objects with id 7.
        if (found == groupIds.end()) {
          const AnsiString name = YamlTextValue(item, "Group");
          const int id = drawing->NewGroup();
          drawing->SetGroupName(id, name);
          found = groupIds.emplace(fileGroup, id).first;
        }
        object->SetGroupId(found->second);
      }
    } catch (...) {
      // Only the failing object is removed; objects and groups read before it stay in the drawing.
      drawing->DeleteObject(object);
      RethrowYamlErrorIn(where);
    }
  }
}
