// Dimensions: extension lines, arrows and the measured length as text.
#include <charconv>
#include <cmath>
#include <numbers>
#include <utility>

#include "foundation/feet_inches.h"
#include "model/graphics.h"
#include "model/tolerance.h"

namespace {

constexpr double kPi = std::numbers::pi;
// Lengths are taken as inches: 39.37 is shown as 1.000 m or 100.00 cm.
constexpr double kInchesPerMetre = 39.37;

// printf's "%<width>.<decimals>f" with '.' whatever the locale.
AnsiString PaddedFixed(double value, int width, int decimals) {
  char buffer[400];  // room for the fixed form of the largest double
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  AnsiString text(buffer, result.ptr);
  // Pads on the left to the width and never cuts: 3.14159 with 3 decimals and width 6 gives "
  // 3.142".
  if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), ' ');
  return text;
}

WorldPoint Polar(double x, double y, double r, double a) {
  WorldPoint p;
  PolarPoint(x, y, r, a, p.X, p.Y);
  return p;
}

}  // namespace

void AbstractGraphics::DrawArrowLine(double x1, double y1, double x2, double y2, double head,
                                     int heads) {
  // A zero-length line has no direction for its heads.
  if (x1 == x2 && y1 == y2) return;
  DrawLine(x1, y1, x2, y2);
  const double a = AngleOf(x1, y1, x2, y2);
  if (heads == 2) {
    // heads == 2 adds a head at P1; every other value gives only the head at P2, whose two strokes
    // of length head leave it at 30 degrees to each side of the line's way back.
    for (const double side : {kPi / 6.0, -kPi / 6.0}) {
      const WorldPoint p = Polar(x1, y1, head, a + side);
      DrawLine(x1, y1, p.X, p.Y);
    }
  }
  for (const double side : {kPi / 6.0, -kPi / 6.0}) {
    const WorldPoint p = Polar(x2, y2, head, a + kPi + side);
    DrawLine(x2, y2, p.X, p.Y);
  }
}

AnsiString AbstractGraphics::FormatLength(double length) const {
  // Unknown formats give empty text.
  switch (LengthFormat()) {
    case 0:
      return PaddedFixed(length, 6, 3);
    case 1:
      return PaddedFixed(length, 6, 3) + "\"";
    case 2: {
      int feet = 0, inches = 0, numerator = 0, denominator = 1;
      SplitFeetInches(length, feet, inches, numerator, denominator, 32);
      return FeetInchesText(feet, inches, numerator, denominator, false);
    }
    case 3:
      return PaddedFixed(length / kInchesPerMetre, 6, 3) + " m";
    case 4:
      return PaddedFixed(length * 100.0 / kInchesPerMetre, 6, 2) + " cm";
    default:
      return AnsiString();
  }
}

void AbstractGraphics::DrawDimension(double x1, double y1, double x2, double y2, double x3,
                                     double y3, const AnsiString& text, int kind, int mode) {
  const double t = DimTextSize;
  const double w = DimAway;
  const double e = DimExtensionFactor;
  // Ordered by x, so that for 'H' the dimension line, and the text along it, runs left to right.
  if (x2 < x1) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }

  WorldPoint ext1From, ext1To, ext2From, ext2To, d1, d2;
  if (kind == 'H') {
    // Each extension line leaves its point toward P3's side, beginning t * w from the point and
    // ending t * e past the dimension line at y3.
    const double dir1 = y3 < y1 ? -kPi / 2.0 : kPi / 2.0;
    const double dir2 = y3 < y2 ? -kPi / 2.0 : kPi / 2.0;
    ext1From = Polar(x1, y1, t * w, dir1);
    ext1To = Polar(x1, y3, t * e, dir1);
    ext2From = Polar(x2, y2, t * w, dir2);
    ext2To = Polar(x2, y3, t * e, dir2);
    d1 = {x1, y3};
    d2 = {x2, y3};
  } else if (kind == 'V') {
    const double dir1 = x3 < x1 ? kPi : 0.0;
    const double dir2 = x3 < x2 ? kPi : 0.0;
    ext1From = Polar(x1, y1, t * w, dir1);
    ext1To = Polar(x3, y1, t * e, dir1);
    ext2From = Polar(x2, y2, t * w, dir2);
    ext2To = Polar(x3, y2, t * e, dir2);
    d1 = {x3, y1};
    d2 = {x3, y2};
  } else {
    const double phi = AngleOf(x1, y1, x2, y2);
    double d = phi - kPi / 2.0;
    // d is the perpendicular on P3's side of the line P1P2.
    if (IsLeftOf(x1, y1, x2, y2, x3, y3)) d += kPi;
    // Distance of P3 from the line P1P2.
    const double o = std::fabs(Distance(x1, y1, x3, y3) * std::sin(AngleOf(x1, y1, x3, y3) - phi));
    if (t * e > o) {
      // P3 (nearly) on the line: short ticks across P1 and P2.
      ext1From = Polar(x1, y1, -t * e, d);
      ext1To = Polar(x1, y1, t * e, d);
      ext2From = Polar(x2, y2, -t * e, d);
      ext2To = Polar(x2, y2, t * e, d);
    } else {
      ext1From = Polar(x1, y1, t * w, d);
      ext1To = Polar(x1, y1, t * e + o, d);
      ext2From = Polar(x2, y2, t * w, d);
      ext2To = Polar(x2, y2, t * e + o, d);
    }
    d1 = Polar(x1, y1, o, d);
    d2 = Polar(x2, y2, o, d);
  }

  AnsiString shown = text;
  if (shown.empty()) {
    const double length = DimensionLength(x1, y1, x2, y2, kind);
    // A zero measured length leaves the text empty.
    if (!NearlyEqual(length, 0.0, 0)) shown = FormatLength(length);
  }

  DrawLine(ext1From.X, ext1From.Y, ext1To.X, ext1To.Y);
  DrawLine(ext2From.X, ext2From.Y, ext2To.X, ext2To.Y);
  DrawDimensionText(*this, d1.X, d1.Y, d2.X, d2.Y, shown, mode);
}

void DrawDimensionText(AbstractGraphics& renderer, double d1x, double d1y, double d2x,
                       double d2y, const AnsiString& text, int mode) {
  // Without text metrics nothing is drawn, not even arrows.
  if (TextMetrics == nullptr) return;
  const double t = renderer.DimTextSize;
  const double phi = AngleOf(d1x, d1y, d2x, d2y);
  const double length = Distance(d1x, d1y, d2x, d2y);
  const double head = renderer.DimArrowSize * t;
  // The text's width plus one text size of room.
  const double w = t + TextMetrics->TextWidth(text, t, DefaultFontType());
  // How far the text's baseline lies below the dimension line.
  const double drop = -0.47619047619047616 * t;

  WorldPoint textAt;
  // With t = 0.2 and a text width of 1.0, w = 1.2, so the inside layout needs a length above 1.6.
  if (2.0 * t + w > length) {
    // Text and arrows do not fit between the extension lines: the arrows point in
    // from outside and the text goes beyond D2.
    const WorldPoint o1 = Polar(d2x, d2y, 2.0 * t, phi);
    renderer.DrawArrowLine(o1.X, o1.Y, d2x, d2y, head, 1);
    const WorldPoint o2 = Polar(d1x, d1y, 2.0 * t, phi + kPi);
    renderer.DrawArrowLine(o2.X, o2.Y, d1x, d1y, head, 1);
    const WorldPoint below = Polar(o1.X, o1.Y, drop, phi + kPi / 2.0);
    textAt = Polar(below.X, below.Y, t / 2.0, phi);
  } else {
    // Each arrow line covers half of what the text leaves: a length of 3 with w = 1.2 gives 0.9
    // from each end, leaving the middle gap of w for the text.
    const double arrow = (length - w) / 2.0;
    const WorldPoint g1 = Polar(d2x, d2y, arrow, phi + kPi);
    renderer.DrawArrowLine(d2x, d2y, g1.X, g1.Y, head, 1);
    const WorldPoint g2 = Polar(d1x, d1y, arrow, phi);
    renderer.DrawArrowLine(d1x, d1y, g2.X, g2.Y, head, 1);
    const WorldPoint below = Polar(g2.X, g2.Y, drop, phi + kPi / 2.0);
    textAt = Polar(below.X, below.Y, t / 2.0, phi);
  }
  // Drawn along the dimension line's direction, with height and width t.
  renderer.DrawText(textAt.X, textAt.Y, phi, t, t, mode, DefaultFontType(), text);
}
