#pragma once
// Colours and line styles as objects, layers, settings, pattern files and dialogs
// name them, with the conversions between names, table indexes and packed integers.
#include "foundation/yaml_node.h"
#include "foundation/yaml_writer.h"
#include "platform/ansi_string.h"

// A drawing colour. With UseLayer set the colour stands for the colour of the
// object's layer, and red, green and blue are 0.
struct DrawColor {
  bool UseLayer = false;
  int Red = 0;
  int Green = 0;
  int Blue = 0;

  friend bool operator==(const DrawColor&, const DrawColor&) = default;
};

// Entry 0-15 of the colour table (0 the use-layer colour, 1 "BLUE" .. 15 "WHITE");
// any other index gives black.
DrawColor ColorFromIndex(int index);

// "USELAYERCOLOR", the fifteen other table names and "BLACK", compared exactly;
// any other text gives black.
DrawColor ColorFromName(const AnsiString& name);

// "USELAYERCOLOR" for a use-layer colour, else the name of the table entry 1-15 of
// exactly that red, green and blue, else `fallback` (so black gives the fallback).
AnsiString ColorToName(const DrawColor& color, const AnsiString& fallback);

bool IsLayerColor(const DrawColor& color);

// red + 256 green + 65536 blue: the platform's colour value.
int RgbToColor(int red, int green, int blue);

// The packed form: the platform value, negated for a use-layer colour, and 16777216
// for the use-layer colour with red = green = blue = 0 (0 itself is black).
int ColorToInt(const DrawColor& color);
DrawColor ColorFromInt(int value);

// The colour as the YAML lines "red", "blue", "green", "name" and "useLayer", in
// that order, for the caller to nest under its own key. A colour outside the table
// (black included) is named "USELAYERCOLOR" whatever its flag; the flag itself is
// written as "1" or "0".
pYamlStringList ColorToYaml(const DrawColor& color);

// Reads "red", "green", "blue" and "useLayer" of a map node as decimal integers
// ("name" is not read); a non-zero "useLayer" sets the flag. Missing keys are
// created empty, as the node's child lookup does. A missing key or a text that is
// no integer throws ConversionError and leaves the colour unchanged.
void ColorFromYaml(DrawColor& color, YamlNode& node);

// Line styles 0-4: "SOLID_LINE", "DOTTED_LINE", "CENTER_LINE", "DASHED_LINE",
// "USERBIT_LINE". An unknown name gives 0, an unknown index "SOLID_LINE".
int LineStyleFromName(const AnsiString& name);
AnsiString LineStyleToName(int style);
