/*
 * Tests the colour and line-style helpers: the sixteen-entry palette converted between index, name
 * and DrawColor, the packed integer form of a colour, line-style names and indexes, and writing
 * and reading a colour as YAML. The palette table below is the expected data for the lookup tests.
 * The YAML tests write a colour under a "color" key, parse the text back and read the child node,
 * so each direction is checked against the other.
 */
#include "model/draw_color.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "foundation/yaml_reader.h"
#include "platform/text_conversion.h"

namespace {

// Expected spelling and colour for one palette entry.
struct NamedColor {
  const char* name;
  DrawColor color;
};

// Listed in index order, so entry i is what ColorFromIndex(i) must return; entry 0 is the
// use-layer flag with all components zero.
const NamedColor kTable[] = {
    {"USELAYERCOLOR", {true, 0, 0, 0}},      {"BLUE", {false, 0, 0, 192}},
    {"GREEN", {false, 0, 192, 0}},           {"CYAN", {false, 0, 192, 192}},
    {"RED", {false, 192, 0, 0}},             {"MAGENTA", {false, 192, 0, 192}},
    {"BROWN", {false, 128, 128, 0}},         {"LIGHTGRAY", {false, 192, 192, 192}},
    {"DARKGRAY", {false, 128, 128, 128}},    {"LIGHTBLUE", {false, 0, 0, 255}},
    {"LIGHTGREEN", {false, 0, 255, 0}},      {"LIGHTCYAN", {false, 0, 255, 255}},
    {"LIGHTRED", {false, 255, 0, 0}},        {"LIGHTMAGENTA", {false, 255, 0, 255}},
    {"YELLOW", {false, 255, 255, 0}},        {"WHITE", {false, 255, 255, 255}},
};

// Each entry must go index to colour, name to colour and colour back to its name; the fallback
// name must never be returned for these.
TEST(DrawColorTest, TableByIndexAndByNameAndBack) {
  for (int i = 0; i < 16; ++i) {
    const NamedColor& entry = kTable[i];
    EXPECT_EQ(ColorFromIndex(i), entry.color) << i;
    EXPECT_EQ(ColorFromName(entry.name), entry.color) << entry.name;
    EXPECT_EQ(ColorToName(entry.color, "fallback"), entry.name) << entry.name;
  }
}

// Out-of-range indexes, negative or past 15, give the default-constructed colour.
TEST(DrawColorTest, IndexesOutsideTheTableGiveBlack) {
  for (int index : {-1, 16, 1000}) EXPECT_EQ(ColorFromIndex(index), DrawColor{}) << index;
}

// Name matching is exact: case, trailing spaces and the empty string all miss. "BLACK" is accepted
// although it is not in the table.
TEST(DrawColorTest, NamesAreExactAndUnknownNamesGiveBlack) {
  EXPECT_EQ(ColorFromName("BLACK"), (DrawColor{false, 0, 0, 0}));
  for (const char* name : {"black", "blue", "Blue", "", "BLUE ", "uselayercolor", "PURPLE"}) {
    EXPECT_EQ(ColorFromName(name), DrawColor{}) << '"' << name << '"';
  }
}

TEST(DrawColorTest, ColorToNameFallsBackForColoursOutsideTheTable) {
  EXPECT_EQ(ColorToName({false, 0, 0, 0}, "none"), "none");  // black has no index
  EXPECT_EQ(ColorToName({false, 255, 255, 254}, "none"), "none");
  EXPECT_EQ(ColorToName({false, 255, 255, 255}, "none"), "WHITE");
  // Any use-layer colour is named by its flag.
  EXPECT_EQ(ColorToName({true, 1, 2, 3}, "none"), "USELAYERCOLOR");
  EXPECT_TRUE(IsLayerColor(ColorFromName("USELAYERCOLOR")));
  EXPECT_FALSE(IsLayerColor(ColorFromName("RED")));
}

TEST(DrawColorTest, PackedForm) {
  struct Case {
    DrawColor color;
    int packed;
  };
  // Red fills the low byte, green the next, blue the third: {1, 2, 3} packs to 1 + 512 + 196608 =
  // 197121. A use-layer colour packs as the negative of that value. Use-layer black would negate
  // to 0, the same as plain black, so it packs as 16777216 instead.
  const Case cases[] = {
      {{false, 0, 0, 0}, 0},
      {{true, 0, 0, 0}, 16777216},
      {{true, 1, 0, 0}, -1},
      {{true, 0, 0, 1}, -65536},
      {{false, 192, 0, 0}, 192},
      {{false, 0, 0, 192}, 192 * 65536},
      {{false, 255, 255, 255}, 0xFFFFFF},
      {{false, 1, 2, 3}, 1 + 2 * 256 + 3 * 65536},
      {{true, 10, 20, 30}, -(10 + 20 * 256 + 30 * 65536)},
  };
  // Each case is checked in both directions, so packing and unpacking must agree.
  for (const auto& c : cases) {
    EXPECT_EQ(ColorToInt(c.color), c.packed) << c.packed;
    EXPECT_EQ(ColorFromInt(c.packed), c.color) << c.packed;
  }
  EXPECT_EQ(RgbToColor(1, 2, 3), 1 + 2 * 256 + 3 * 65536);
}

// 0x1000001 is 16777217: red takes the low byte 1, and blue takes everything above bit 16, here
// 256. Both 16777216 and -16777216 read back as use-layer black. INT_MIN has no positive
// counterpart in int, and only its flag is checked.
TEST(DrawColorTest, UnpackingOddValues) {
  // Blue is not masked: values beyond 24 bits keep their high part in blue.
  EXPECT_EQ(ColorFromInt(0x1000001), (DrawColor{false, 1, 0, 256}));
  EXPECT_EQ(ColorFromInt(-16777216), (DrawColor{true, 0, 0, 0}));
  const DrawColor lowest = ColorFromInt(INT_MIN);  // must not overflow
  EXPECT_TRUE(lowest.UseLayer);
}

// Out-of-range styles are named SOLID_LINE, and unknown or lower-case names give index 0.
TEST(LineStyleTest, NamesAndIndexes) {
  const char* names[] = {"SOLID_LINE", "DOTTED_LINE", "CENTER_LINE", "DASHED_LINE",
                         "USERBIT_LINE"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(LineStyleToName(i), names[i]);
    EXPECT_EQ(LineStyleFromName(names[i]), i);
  }
  for (int style : {-1, 5, 99}) EXPECT_EQ(LineStyleToName(style), "SOLID_LINE") << style;
  for (const char* name : {"dashed_line", "", "DASHED"}) EXPECT_EQ(LineStyleFromName(name), 0) << name;
}

}  // namespace

namespace {

// The keys are written in the order red, blue, green, name, useLayer; the test compares the whole
// list, so that order is required.
TEST(ColorYamlTest, WritesFiveLinesInOrder) {
  EXPECT_EQ(ColorToYaml({false, 0, 0, 192})->Lines(),
            (std::vector<AnsiString>{"red: 0", "blue: 192", "green: 0", "name: BLUE",
                                     "useLayer: 0"}));
  // Black is in no table entry, so it is written with the use-layer name.
  EXPECT_EQ(ColorToYaml({false, 0, 0, 0})->Line(3), "name: USELAYERCOLOR");
  EXPECT_EQ(ColorToYaml({true, 0, 0, 0})->Line(4), "useLayer: 1");
}

TEST(ColorYamlTest, RoundTripKeepsFlagAndComponents) {
  const DrawColor colors[] = {
      {false, 0, 0, 0}, {true, 0, 0, 0}, {false, 255, 255, 255}, {false, 1, 2, 3}, {true, 10, 20, 30},
  };
  for (const DrawColor& color : colors) {
    pYamlStringList lines = NewYamlStringList();
    lines->AddKeyList("color", ColorToYaml(color));
    Yaml document;
    document.ParseText(lines->JoinLines());
    // Starting from a use-layer colour means a flag that is not read back would show as a
    // mismatch.
    DrawColor read = ColorFromName("USELAYERCOLOR");
    ColorFromYaml(read, *document.Child("color"));
    EXPECT_EQ(read, color) << lines->JoinLines();
  }
}

TEST(ColorYamlTest, MissingOrBadValuesThrowAndLeaveTheColour) {
  struct Case {
    const char* what;
    const char* text;
  };
  // Each case lacks a required field or has a value that is not an integer.
  const Case cases[] = {
      {"missing blue", "color:\n  red: 1\n  green: 2\n  useLayer: 0\n"},
      {"missing useLayer", "color:\n  red: 1\n  green: 2\n  blue: 3\n"},
      {"not an integer", "color:\n  red: 1.5\n  green: 2\n  blue: 3\n  useLayer: 0\n"},
      {"a word", "color:\n  red: RED\n  green: 2\n  blue: 3\n  useLayer: 0\n"},
  };
  for (const auto& c : cases) {
    Yaml document;
    document.ParseText(c.text);
    DrawColor color{false, 9, 9, 9};
    // The colour must keep its earlier value after the throw, so no field may be stored before all
    // of them are read.
    EXPECT_THROW(ColorFromYaml(color, *document.Child("color")), ConversionError) << c.what;
    EXPECT_EQ(color, (DrawColor{false, 9, 9, 9})) << c.what;
  }
  // The name is not read; any non-zero useLayer sets the flag.
  Yaml document;
  document.ParseText("color:\n  red: 4\n  green: 5\n  blue: 6\n  useLayer: 2\n  name: WHITE\n");
  DrawColor color;
  ColorFromYaml(color, *document.Child("color"));
  EXPECT_EQ(color, (DrawColor{true, 4, 5, 6}));
}

}  // namespace
