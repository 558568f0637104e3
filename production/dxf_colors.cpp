#include "production/dxf_colors.h"

namespace {

// One channel of the hue group k (15k degrees) at full saturation and value, in
// quarters: the hues come in 15-degree steps, so every channel is 0, 1/4 .. 1.
std::array<int, 3> HueQuarters(int k) {
  const int sector = k / 4;  // 60 degrees each
  const int f = k % 4;       // position inside the sector, quarters
  switch (sector) {
    case 0: return {4, f, 0};
    case 1: return {4 - f, 4, 0};
    case 2: return {0, 4, f};
    case 3: return {0, 4 - f, 4};
    case 4: return {f, 0, 4};
    default: return {4, 0, 4 - f};
  }
}

std::array<AciRgb, 256> BuildTable() {
  std::array<AciRgb, 256> table{};
  const AciRgb named[9] = {{255, 255, 255}, {255, 0, 0},   {255, 255, 0},
                           {0, 255, 255},   {0, 0, 255},   {255, 0, 255},
                           {0, 0, 0},       {128, 128, 128}, {192, 192, 192}};
  for (int i = 0; i < 9; ++i) table[i] = named[i];

  // Brightness in hundredths; integer arithmetic keeps floor() exact.
  const int brightness[5] = {100, 65, 50, 30, 15};
  for (int k = 0; k < 24; ++k) {
    const std::array<int, 3> c = HueQuarters(k);
    for (int m = 0; m < 5; ++m) {
      const int l = brightness[m];
      std::array<int, 3> full{};
      std::array<int, 3> half{};
      for (int ch = 0; ch < 3; ++ch) {
        full[ch] = 255 * l * c[ch] / 400;        // 255 * L * c
        half[ch] = 255 * l * (4 + c[ch]) / 800;  // 255 * L * (c + (1 - c) / 2)
      }
      const int index = 9 + 10 * k + 2 * m;
      table[index] = {full[0], full[1], full[2]};
      table[index + 1] = {half[0], half[1], half[2]};
    }
  }
  // The full-brightness entries of the six primary and secondary hues hold 1
  // where the rule gives 0.
  for (int index : {9, 49, 89, 129, 169, 209}) {
    AciRgb& e = table[index];
    if (e.Red == 0) e.Red = 1;
    if (e.Green == 0) e.Green = 1;
    if (e.Blue == 0) e.Blue = 1;
  }
  const int greys[6] = {84, 118, 152, 186, 220, 252};
  for (int i = 0; i < 6; ++i) table[249 + i] = {greys[i], greys[i], greys[i]};
  table[255] = {0, 0, 0};
  return table;
}

}  // namespace

const std::array<AciRgb, 256>& AciColorTable() {
  static const std::array<AciRgb, 256> table = BuildTable();
  return table;
}

int NearestAciColor(const DrawColor& color) {
  const auto& table = AciColorTable();
  double best = 262144.0;
  int bestIndex = 0;
  for (int i = 0; i < 256; ++i) {
    const double dr = static_cast<double>(color.Red - table[i].Red);
    const double dg = static_cast<double>(color.Green - table[i].Green);
    const double db = static_cast<double>(color.Blue - table[i].Blue);
    const double d = dr * dr + dg * dg + db * db;
    if (d < best) {
      best = d;
      bestIndex = i;
    }
  }
  return bestIndex;
}

DrawColor AciToColor(int colorNumber) {
  if (colorNumber < 1 || colorNumber > 255) return DrawColor{true, 255, 255, 255};
  const AciRgb& e = AciColorTable()[colorNumber];
  return DrawColor{false, e.Red, e.Green, e.Blue};
}
