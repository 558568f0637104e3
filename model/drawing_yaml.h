#pragma once
// A whole drawing as one YAML map: "Symbols" (the symbol library), "Objects" (one
// object map per object in drawing order, optionally with its rendered lines
// under "DrawingLines") and "Layers" (the 24 layer maps). The reader puts such a
// map back into a drawing; its errors are those of object_yaml.h.
#include "foundation/yaml_node.h"
#include "foundation/yaml_writer.h"
#include "model/layer.h"

class DrawingData;

// "color", "cutratio", "layer", "locked", "name", "layerOn".
pYamlStringList LayerToYaml(const layerlist& layer);
// A sequence of the drawing's 24 layer maps, layer 0 first.
pYamlStringList LayersToYaml(const DrawingData* drawing);
// Fills the layer from a layer map; nothing changes when a value is bad.
void LayerFromYaml(layerlist& layer, YamlNode& map);
// Fills layer i from item i of a sequence while items remain; items past the 24th
// are ignored.
void LayersFromYaml(DrawingData* drawing, YamlNode& node);

// The drawing map. With `withDrawingLines` each object's map ends with
// "DrawingLines": what the YAML export renderer records of that object.
pYamlStringList DrawingToYaml(const DrawingData* drawing, bool withDrawingLines);

// Reads a drawing map into the drawing: layer values, symbols, then the objects,
// appended in order. Group ids of the file only tie objects together: each one
// gets a new group of the drawing (the lowest free id, in order of first
// appearance), named from its "Group". An absent "Objects" or "Layers" holds
// nothing; a map that holds either in the wrong form changes nothing. A bad value
// stops the load: the layers and objects read before it stay, the object it was
// in does not.
void DrawingFromYaml(DrawingData* drawing, YamlNode& map);
