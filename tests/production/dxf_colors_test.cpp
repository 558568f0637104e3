#include "production/dxf_colors.h"

#include <gtest/gtest.h>

namespace {

struct Entry {
  int index;
  int red, green, blue;
};

TEST(AciColorTableTest, EntriesFollowTheNamedHueAndGreyRules) {
  const Entry cases[] = {
      {0, 255, 255, 255}, {1, 255, 0, 0},     {3, 0, 255, 255},   {6, 0, 0, 0},
      {7, 128, 128, 128}, {8, 192, 192, 192},
      // Hue 15 degrees at brightness 0.65, full and half saturation.
      {21, 165, 41, 0},   {22, 165, 103, 82},
      // The full-brightness primaries hold 1 where the rule gives 0.
      {9, 255, 1, 1},     {49, 255, 255, 1},  {89, 1, 255, 1},    {129, 1, 255, 255},
      {169, 1, 1, 255},   {209, 255, 1, 255},
      // Half saturation of red, and the darkest step of hue 345.
      {10, 255, 127, 127}, {247, 38, 0, 9},
      {249, 84, 84, 84},  {254, 252, 252, 252}, {255, 0, 0, 0},
  };
  for (const Entry& e : cases) {
    const AciRgb& rgb = AciColorTable()[e.index];
    EXPECT_EQ(rgb.Red, e.red) << e.index;
    EXPECT_EQ(rgb.Green, e.green) << e.index;
    EXPECT_EQ(rgb.Blue, e.blue) << e.index;
  }
}

TEST(AciColorTableTest, NearestNumberKeepsTheLowerIndexOnTies) {
  const std::pair<DrawColor, int> cases[] = {
      {{false, 255, 0, 0}, 1},     {{false, 0, 255, 0}, 89}, {{false, 0, 0, 255}, 4},
      {{false, 255, 255, 255}, 0}, {{false, 0, 0, 0}, 6},
      // The use-layer flag is not consulted: its channels are black.
      {ColorFromIndex(0), 6},
  };
  for (const auto& [color, number] : cases) {
    EXPECT_EQ(NearestAciColor(color), number) << color.Red << "," << color.Green << "," << color.Blue;
  }
}

TEST(AciColorTableTest, NumbersOutsideOneTo255GiveTheLayerColour) {
  EXPECT_EQ(AciToColor(1), (DrawColor{false, 255, 0, 0}));
  EXPECT_EQ(AciToColor(255), (DrawColor{false, 0, 0, 0}));
  for (int n : {0, 256, -1, 32767}) EXPECT_EQ(AciToColor(n), (DrawColor{true, 255, 255, 255})) << n;
  // Every colour of the table reads back as its own number, or the lower of equals.
  for (int n = 1; n < 256; ++n) {
    const int back = NearestAciColor(AciToColor(n));
    EXPECT_EQ(AciToColor(back), AciToColor(n)) << n;
  }
}

}  // namespace
