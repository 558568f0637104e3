/*
 * Keeps each primitive call of the renderer as a RecordedPrimitive that holds the pen state of
 * that moment, so tests can read back what was drawn and how. Every drawing method goes through
 * Record, which takes a copy of the pen. SetPixel also stores the color by device pixel, and
 * GetPixel reads it back from there. XorResidue builds a key from each XOR primitive's kind, pen
 * and shape, and keeps those drawn an odd number of times. The file also holds a stroke font built
 * for tests, a guard that swaps the global font and metrics, and a line assertion.
 */
#include "tests/support/recording_graphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace testsupport {

namespace {

// "%a" writes the exact hexadecimal form, so two coordinates share a key only when their bits
// match; 0.5 becomes "0x1p-1,".
void AppendNumber(std::string& key, double value) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%a,", value);
  key += buffer;
}

// The comma closes each field, so 1 then 23 ("1,23,") never matches 12 then 3 ("12,3,").
void AppendInt(std::string& key, long long value) {
  key += std::to_string(value);
  key += ',';
}

}  // namespace

RecordingGraphics::RecordingGraphics(int deviceWidth, int deviceHeight)
    : DeviceWidth(deviceWidth) {
  // DeviceHeight is not declared in this class, so it is inherited and cannot go in the
  // initializer list.
  DeviceHeight = deviceHeight;
}

std::vector<RecordedPrimitive> RecordingGraphics::OfKind(PrimitiveKind kind) const {
  std::vector<RecordedPrimitive> found;
  for (const RecordedPrimitive& p : Primitives) {
    if (p.Kind == kind) found.push_back(p);
  }
  return found;
}

// A map entry keeps only the index of the last drawing for its key. The map iterates in key order,
// so the indices are sorted afterwards to get back drawing order.
std::vector<RecordedPrimitive> RecordingGraphics::XorResidue() const {
  // key -> (times drawn, index of the last drawing)
  std::map<std::string, std::pair<int, std::size_t>> drawn;
  for (std::size_t i = 0; i < Primitives.size(); ++i) {
    const RecordedPrimitive& p = Primitives[i];
    // Primitives not drawn in XOR never erase themselves, so they never count.
    if (!p.Pen.Xor) continue;
    std::string key;
    AppendInt(key, static_cast<int>(p.Kind));
    AppendInt(key, ColorToInt(p.Pen.Color));
    AppendInt(key, p.Pen.Style);
    AppendInt(key, p.Pen.Width);
    if (p.Kind == PrimitiveKind::XMark || p.Kind == PrimitiveKind::PlusMark ||
        p.Kind == PrimitiveKind::Pixel) {
      int dx = 0, dy = 0;
      // Record gives these kinds exactly one point. Keying by device pixel lets two world points
      // that round to the same pixel cancel each other.
      WorldToDevice(p.Points.front().X, p.Points.front().Y, dx, dy);
      AppendInt(key, dx);
      AppendInt(key, dy);
      AppendInt(key, p.HalfSize);
    } else {
      std::vector<WorldPoint> points = p.Points;
      // The pair comparison is lexicographic: (2,0)-(1,5) is swapped to (1,5)-(2,0), so both
      // directions give the same key.
      if (p.Kind == PrimitiveKind::Line && points.size() == 2 &&
          std::pair(points[1].X, points[1].Y) < std::pair(points[0].X, points[0].Y)) {
        std::swap(points[0], points[1]);
      }
      if (p.Kind == PrimitiveKind::Polygon) key += p.Pen.Fill + ",";
      for (const WorldPoint& q : points) {
        AppendNumber(key, q.X);
        AppendNumber(key, q.Y);
      }
    }
    // operator[] starts a new key at (0, 0).
    auto& entry = drawn[key];
    entry.first += 1;
    entry.second = i;
  }
  std::vector<std::size_t> left;
  for (const auto& [key, entry] : drawn) {
    // A shape drawn three times stays on the screen; one drawn twice has erased itself.
    if (entry.first % 2 == 1) left.push_back(entry.second);
  }
  std::sort(left.begin(), left.end());
  std::vector<RecordedPrimitive> residue;
  for (const std::size_t i : left) residue.push_back(Primitives[i]);
  return residue;
}

// Clears only the records and the pixel map; the answers and the pen state stay as they are.
void RecordingGraphics::Clear() {
  Primitives.clear();
  Texts.clear();
  MaterialReports.clear();
  Messages.clear();
  BackgroundChanges.clear();
  pixels_.clear();
}

double RecordingGraphics::ViewLeft() const {
  double x = 0.0, y = 0.0;
  // Device (0, 0) is the top-left corner, so ViewLeft and ViewTop both convert it and each keeps
  // one coordinate.
  DeviceToWorld(0, 0, x, y);
  return x;
}

double RecordingGraphics::ViewTop() const {
  double x = 0.0, y = 0.0;
  DeviceToWorld(0, 0, x, y);
  return y;
}

double RecordingGraphics::ViewRight() const {
  double x = 0.0, y = 0.0;
  DeviceToWorld(DeviceWidth, static_cast<int>(DeviceHeight), x, y);
  return x;
}

double RecordingGraphics::ViewBottom() const {
  double x = 0.0, y = 0.0;
  DeviceToWorld(DeviceWidth, static_cast<int>(DeviceHeight), x, y);
  return y;
}

// Pen.Fill is the fill pattern's name.
RecordedPrimitive RecordingGraphics::Record(PrimitiveKind kind,
                                            std::vector<WorldPoint> points) const {
  RecordedPrimitive p;
  p.Kind = kind;
  p.Points = std::move(points);
  p.Pen = {PenColor, LineStyle, LineWidth, XorMode, FillPattern.Name()};
  return p;
}

void RecordingGraphics::DrawText(double x, double y, double angle, double height, double width,
                                 int mode, const FontTypeClass& font, const AnsiString& text) {
  Texts.push_back({x, y, angle, height, width, mode, font.Name, text});
  // The base call draws the text, and its glyph strokes come back as DrawLine records after the
  // RecordedText.
  AbstractGraphics::DrawText(x, y, angle, height, width, mode, font, text);
}

void RecordingGraphics::DrawLine(double x1, double y1, double x2, double y2) {
  Primitives.push_back(Record(PrimitiveKind::Line, {{x1, y1}, {x2, y2}}));
}

DrawColor RecordingGraphics::SetPixel(double x, double y, const DrawColor& color) {
  // The pixel is recorded as a primitive and in the map. Later writes to the same device pixel
  // replace the color.
  RecordedPrimitive p = Record(PrimitiveKind::Pixel, {{x, y}});
  p.PixelColor = color;
  Primitives.push_back(p);
  int dx = 0, dy = 0;
  WorldToDevice(x, y, dx, dy);
  pixels_[{dx, dy}] = color;
  return color;
}

DrawColor RecordingGraphics::GetPixel(double x, double y) const {
  int dx = 0, dy = 0;
  WorldToDevice(x, y, dx, dy);
  const auto found = pixels_.find({dx, dy});
  // A pixel that was never set reads as a default DrawColor.
  return found == pixels_.end() ? DrawColor{} : found->second;
}

void RecordingGraphics::DrawPolygon(std::span<const WorldPoint> points) {
  Primitives.push_back(
      Record(PrimitiveKind::Polygon, std::vector<WorldPoint>(points.begin(), points.end())));
}

void RecordingGraphics::DrawDot(const PointClass& point) {
  Primitives.push_back(Record(PrimitiveKind::Dot, {{point.x, point.y}}));
}

double RecordingGraphics::MeasureText(double, double, double, double, double, int,
                                      const FontTypeClass&, const AnsiString&) {
  // Every text measures 1.0, whatever the arguments are.
  return 1.0;
}

void RecordingGraphics::DrawXMark(double x, double y, int halfSize) {
  // Drawn solid; the pen's style and width stay as they were.
  const int style = LineStyle;
  const int width = LineWidth;
  SetLineStyle(0);
  // Record runs after SetLineStyle(0), so the recorded Pen.Style is 0 whatever the caller had set.
  RecordedPrimitive p = Record(PrimitiveKind::XMark, {{x, y}});
  p.HalfSize = halfSize;
  Primitives.push_back(p);
  LineStyle = style;
  LineWidth = width;
}

void RecordingGraphics::DrawPlusMark(double x, double y, int halfSize, int lineStyle) {
  // The style stays as set; the width comes back.
  const int width = LineWidth;
  SetLineStyle(lineStyle);
  RecordedPrimitive p = Record(PrimitiveKind::PlusMark, {{x, y}});
  p.HalfSize = halfSize;
  // Pen.Style and MarkStyle both hold the style that was asked for; the width is reset afterwards,
  // the style is not.
  p.MarkStyle = lineStyle;
  Primitives.push_back(p);
  LineWidth = width;
}

void RecordingGraphics::WorldToDevice(double x, double y, int& deviceX, int& deviceY) const {
  // Both directions use View() and DeviceHeight, so the view bounds and the XOR keys agree with
  // each other.
  ViewWorldToDevice(View(), DeviceHeight, x, y, deviceX, deviceY);
}

void RecordingGraphics::DeviceToWorld(int deviceX, int deviceY, double& x, double& y) const {
  ViewDeviceToWorld(View(), DeviceHeight, deviceX, deviceY, x, y);
}

// The width falls in 5..54; code 65 gives 5 + 455 % 50 = 10.
int TestGlyphWidth(int code) { return 5 + (code * 7) % 50; }

BorlandFont MakeTestStrokeFont(int count, const std::map<int, ChrGlyph>& special) {
  ChrFont chr;
  for (int code = 32; code < 32 + count; ++code) {
    const auto found = special.find(code);
    // The `special` glyphs replace the default ones for their codes; count 0 gives a font with no
    // glyphs.
    chr.glyphs.push_back(found != special.end() ? found->second : SimpleGlyph(TestGlyphWidth(code)));
  }
  BorlandFont font;
  // The font is serialized and then loaded through LoadFromBytes, so tests use the real loading
  // path.
  font.LoadFromBytes(chr.Bytes());
  return font;
}

ScopedTextServices::ScopedTextServices(BorlandFont* font, FontSizeClass* metrics)
    : oldFont_(StrokeFont), oldMetrics_(TextMetrics) {
  StrokeFont = font;
  TextMetrics = metrics;
}

ScopedTextServices::~ScopedTextServices() {
  StrokeFont = oldFont_;
  TextMetrics = oldMetrics_;
}

void ExpectLine(const RecordedPrimitive& line, double x1, double y1, double x2, double y2,
                const std::string& what, double tolerance) {
  // When the size is wrong, ASSERT_EQ returns from this helper before Points[1] is read; the
  // calling test goes on. The ends are compared in order, without the swap XorResidue applies.
  ASSERT_EQ(line.Points.size(), 2u) << what;
  EXPECT_NEAR(line.Points[0].X, x1, tolerance) << what;
  EXPECT_NEAR(line.Points[0].Y, y1, tolerance) << what;
  EXPECT_NEAR(line.Points[1].X, x2, tolerance) << what;
  EXPECT_NEAR(line.Points[1].Y, y2, tolerance) << what;
}

}  // namespace testsupport
