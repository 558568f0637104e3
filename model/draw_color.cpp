/*
 * Converts drawing colours and line styles between table indexes, names, packed integers and YAML.
 * A sixteen-entry table drives most of it: its position is the colour number, its names are
 * matched with CollateEqual, and entry 0 stands for the layer's colour rather than black. The
 * packed integer carries the use-layer flag in its sign, with one reserved value for the use-layer
 * colour whose components are all zero. Line styles have their own five-name table.
 */
#include "model/draw_color.h"

#include <array>
#include <limits>
#include <string>

#include "foundation/collation.h"
#include "platform/text_conversion.h"

namespace {

struct ColorEntry {
  const char* name;
  int red;
  int green;
  int blue;
};

// The classic 16-colour palette order, with black replaced by the use-layer colour.
constexpr std::array<ColorEntry, 16> kColorTable{{
    {"USELAYERCOLOR", 0, 0, 0},
    {"BLUE", 0, 0, 192},
    {"GREEN", 0, 192, 0},
    {"CYAN", 0, 192, 192},
    {"RED", 192, 0, 0},
    {"MAGENTA", 192, 0, 192},
    {"BROWN", 128, 128, 0},
    {"LIGHTGRAY", 192, 192, 192},
    {"DARKGRAY", 128, 128, 128},
    {"LIGHTBLUE", 0, 0, 255},
    {"LIGHTGREEN", 0, 255, 0},
    {"LIGHTCYAN", 0, 255, 255},
    {"LIGHTRED", 255, 0, 0},
    {"LIGHTMAGENTA", 255, 0, 255},
    {"YELLOW", 255, 255, 0},
    {"WHITE", 255, 255, 255},
}};

// One past the largest packed colour (255 + 256·255 + 65536·255 = 16777215), so it never collides
// with a real colour.
constexpr int kUseLayerBlack = 0x1000000;

constexpr std::array<const char*, 5> kLineStyleNames{
    "SOLID_LINE", "DOTTED_LINE", "CENTER_LINE", "DASHED_LINE", "USERBIT_LINE"};

}  // namespace

DrawColor ColorFromIndex(int index) {
  if (index < 0 || index >= static_cast<int>(kColorTable.size())) return DrawColor{};
  const ColorEntry& entry = kColorTable[static_cast<std::size_t>(index)];
  // Only index 0 sets the flag, and its table components are zero, so a use-layer colour carries
  // no red, green or blue.
  return DrawColor{index == 0, entry.red, entry.green, entry.blue};
}

DrawColor ColorFromName(const AnsiString& name) {
  for (std::size_t i = 0; i < kColorTable.size(); ++i) {
    if (CollateEqual(name, kColorTable[i].name)) return ColorFromIndex(static_cast<int>(i));
  }
  return DrawColor{};  // "BLACK" and every unknown name
}

AnsiString ColorToName(const DrawColor& color, const AnsiString& fallback) {
  if (color.UseLayer) return kColorTable[0].name;
  const int packed = ColorToInt(color);
  // Starts at 1 so that plain black, which has entry 0's components, gets the fallback instead of
  // the use-layer name.
  for (std::size_t i = 1; i < kColorTable.size(); ++i) {
    const ColorEntry& entry = kColorTable[i];
    if (RgbToColor(entry.red, entry.green, entry.blue) == packed) return entry.name;
  }
  return fallback;
}

bool IsLayerColor(const DrawColor& color) { return color.UseLayer; }

// E.g. 192, 0, 0 gives 192; 0, 0, 255 gives 16711680.
int RgbToColor(int red, int green, int blue) { return red + 256 * green + 65536 * blue; }

int ColorToInt(const DrawColor& color) {
  const int value = RgbToColor(color.Red, color.Green, color.Blue);
  if (!color.UseLayer) return value;
  // Zero has no negative, so the all-zero use-layer colour takes the reserved value. E.g.
  // use-layer with blue 192 packs to -12582912, which ColorFromInt turns back into blue 192 with
  // the flag set.
  return value == 0 ? kUseLayerBlack : -value;
}

DrawColor ColorFromInt(int value) {
  DrawColor color;
  if (value < 0) {
    color.UseLayer = true;
    // The most negative int has no positive twin; it is no colour the program makes.
    value = value == std::numeric_limits<int>::min() ? 0 : -value;
  }
  if (value == kUseLayerBlack) {
    color.UseLayer = true;
    value = 0;
  }
  // Components come back as base-256 digits: 16711680 gives red 0, green 0, blue 255.
  color.Red = value % 256;
  color.Green = (value / 256) % 256;
  color.Blue = value / 65536;
  return color;
}

pYamlStringList ColorToYaml(const DrawColor& color) {
  pYamlStringList list = NewYamlStringList();
  list->AddKeyValue("red", std::to_string(color.Red));
  list->AddKeyValue("blue", std::to_string(color.Blue));
  list->AddKeyValue("green", std::to_string(color.Green));
  list->AddKeyValue("name", ColorToName(color, kColorTable[0].name));
  list->AddKeyValue("useLayer", color.UseLayer ? "1" : "0");
  return list;
}

void ColorFromYaml(DrawColor& color, YamlNode& node) {
  // Results go into a local colour that is assigned only at the end, so a throw on any key leaves
  // `color` as it was.
  auto read = [&node](std::string_view key) { return StrictTextToInt(YamlTrimmedText(node.Child(key))); };
  DrawColor result;
  result.Red = read("red");
  result.Green = read("green");
  result.Blue = read("blue");
  result.UseLayer = read("useLayer") != 0;
  color = result;
}

int LineStyleFromName(const AnsiString& name) {
  for (std::size_t i = 0; i < kLineStyleNames.size(); ++i) {
    if (CollateEqual(name, kLineStyleNames[i])) return static_cast<int>(i);
  }
  return 0;
}

AnsiString LineStyleToName(int style) {
  if (style < 0 || style >= static_cast<int>(kLineStyleNames.size())) return kLineStyleNames[0];
  return kLineStyleNames[static_cast<std::size_t>(style)];
}
