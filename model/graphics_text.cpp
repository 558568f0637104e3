// Stroked text: glyphs, whole texts and the box of a highlighted text.
#include <cmath>
#include <numbers>

#include "model/borland_font.h"
#include "model/graphics.h"
#include "model/tolerance.h"

double DrawGlyph(AbstractGraphics& renderer, unsigned char character, double x, double y,
                 double angle, double height, double width, const FontTypeClass& /*font*/,
                 double scale) {
  if (StrokeFont == nullptr) return 0.0;
  // Glyphs are always those of the stroke font, in its code page 437 layout.
  const BorlandGlyph* glyph = StrokeFont->Glyph(FontCodeOfAnsi(character));
  if (glyph == nullptr) return 0.0;

  const double cosA = std::cos(angle);
  const double sinA = std::sin(angle);
  const double w = std::fabs(width);
  const double h = std::fabs(height);
  // Every glyph of the font begins with a move; should one not, its first stroke
  // starts at the glyph's own origin.
  double penX = x;
  double penY = y;
  const std::vector<std::uint8_t>& strokes = glyph->Strokes;
  for (std::size_t i = 0; i + 1 < strokes.size(); i += 2) {
    const StrokePair pair = DecodeStrokePair(strokes[i], strokes[i + 1]);
    if (pair.Operation == StrokeOperation::End) break;
    if (pair.Operation == StrokeOperation::Skip) continue;
    const double fx = pair.X * w;
    const double fy = pair.Y * h;
    const double px = x + scale * (fx * cosA - fy * sinA);
    const double py = y + scale * (fy * cosA + fx * sinA);
    if (pair.Operation == StrokeOperation::Draw) {
      renderer.SetLineWidth(renderer.TextLineWidth);
      renderer.DrawLine(penX, penY, px, py);
    }
    penX = px;
    penY = py;
  }
  return glyph->Width * scale * w;
}

void AbstractGraphics::DrawTextObject(const ObjectClass& object, int mode) {
  const PointClass* origin = object.FirstPoint();
  if (origin == nullptr || object.text.empty() || object.size == 0.0 || object.width == 0.0) return;
  // The object's text is passed as the text itself: a percent sign in it is drawn.
  DrawText(origin->x, origin->y, object.angle, object.size, object.width, mode, object.font,
           object.text);
}

void AbstractGraphics::DrawText(double x, double y, double angle, double height, double width,
                                int mode, const FontTypeClass& font, const AnsiString& text) {
  // The text arrives as it is to be drawn, so no format buffer limits or cuts it.
  if (text.empty()) return;

  if (mode == kTextModeNormal || mode == kTextModeXor) {
    if (StrokeFont == nullptr || StrokeFont->CapitalHeight() <= 0) return;
    SetXorMode(mode == kTextModeXor ? 1 : 0);
    SetLineStyle(0);
    const double scale = 1.0 / StrokeFont->CapitalHeight();
    const double cosA = std::cos(angle);
    const double sinA = std::sin(angle);
    double pos = 0.0;
    for (const char c : text) {
      pos += DrawGlyph(*this, static_cast<unsigned char>(c), x + pos * cosA, y + pos * sinA, angle,
                       height, width, font, scale);
    }
    return;
  }

  // Highlighted: only the box, drawn so that drawing it again erases it.
  if (TextMetrics == nullptr) return;
  std::array<WorldPoint, 4> c{};
  TextCorners(text, angle, height, width, font, c);
  SetXorMode(1);
  SetLineStyle(kLineStyleSelected);
  const auto line = [&](const WorldPoint& a, const WorldPoint& b) {
    DrawLine(x + a.X, y + a.Y, x + b.X, y + b.Y);
  };
  line(c[2], c[1]);
  line(c[1], c[0]);
  line(c[0], c[3]);
  line(c[3], c[2]);
}

void AbstractGraphics::TextCorners(const AnsiString& text, double angle, double /*height*/,
                                   double width, const FontTypeClass& font,
                                   std::array<WorldPoint, 4>& corners) const {
  if (TextMetrics == nullptr) return;
  const double size = std::fabs(width);
  double w = 0.0;
  for (const char c : text) w += TextMetrics->CharWidth(static_cast<unsigned char>(c), size, font);
  // The box takes its height from the width argument.
  const double h = TextMetrics->CharHeight('W', size, font);
  const double d = std::hypot(w, h);
  const double b = (NearlyEqual(w, 0.0, 0) && NearlyEqual(h, 0.0, 0)) ? 0.0 : std::atan2(h, w);
  const double up = angle + std::numbers::pi / 2.0;
  corners[0] = {h * std::cos(up), h * std::sin(up)};
  corners[1] = {d * std::cos(angle + b), d * std::sin(angle + b)};
  corners[2] = {w * std::cos(angle), w * std::sin(angle)};
  corners[3] = {0.0, 0.0};
}
