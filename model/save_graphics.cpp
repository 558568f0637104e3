// Export renderers: the forwarding base and the YAML recorder.
#include "model/save_graphics.h"

#include <utility>

#include "foundation/number_text.h"

namespace {

// Built on first call, so SetArrowDisplaySource and CurrentArrowDisplay reach one shared source
// whichever of them runs first, even during static initialisation.
ArrowDisplaySource& ArrowDisplaySlot() {
  static ArrowDisplaySource source;
  return source;
}

}  // namespace

// ---- SaveGraphics -----------------------------------------------------------------

SaveGraphics::~SaveGraphics() = default;

// Nothing is painted, so the colour asked for is handed back unchanged.
DrawColor SaveGraphics::SetPixel(double /*x*/, double /*y*/, const DrawColor& color) {
  return color;
}

// ColorFromInt(0) is the black noted in the header: there is no surface to read.
DrawColor SaveGraphics::GetPixel(double /*x*/, double /*y*/) const { return ColorFromInt(0); }

void SaveGraphics::DrawDot(const PointClass& /*point*/) {}

double SaveGraphics::MeasureText(double x, double y, double angle, double height, double width,
                                 int mode, const FontTypeClass& font, const AnsiString& text) {
  AbstractGraphics* screen = GetScreenGraphics();
  // The check against this stops a renderer that is itself the screen renderer from calling itself
  // without end; text then measures 0.
  if (screen == nullptr || screen == this) return 0.0;
  return screen->MeasureText(x, y, angle, height, width, mode, font, text);
}

void SaveGraphics::DrawXMark(double x, double y, int halfSize) {
  AbstractGraphics* screen = GetScreenGraphics();
  if (screen != nullptr && screen != this) screen->DrawXMark(x, y, halfSize);
}

void SaveGraphics::WorldToDevice(double x, double y, int& deviceX, int& deviceY) const {
  const AbstractGraphics* screen = GetScreenGraphics();
  if (screen != nullptr && screen != this) {
    screen->WorldToDevice(x, y, deviceX, deviceY);
    return;
  }
  // With no other screen renderer, this renderer's own view and DeviceHeight do the conversion,
  // through the same helper as the inverse below.
  ViewWorldToDevice(View(), DeviceHeight, x, y, deviceX, deviceY);
}

void SaveGraphics::DeviceToWorld(int deviceX, int deviceY, double& x, double& y) const {
  const AbstractGraphics* screen = GetScreenGraphics();
  if (screen != nullptr && screen != this) {
    screen->DeviceToWorld(deviceX, deviceY, x, y);
    return;
  }
  ViewDeviceToWorld(View(), DeviceHeight, deviceX, deviceY, x, y);
}

double SaveGraphics::PageWidth() const {
  const AbstractGraphics* screen = GetScreenGraphics();
  return screen != nullptr && screen != this ? screen->PageWidth() : 0.0;
}

double SaveGraphics::PageHeight() const {
  const AbstractGraphics* screen = GetScreenGraphics();
  return screen != nullptr && screen != this ? screen->PageHeight() : 0.0;
}

bool SaveGraphics::PrinterAvailable() const {
  const AbstractGraphics* screen = GetScreenGraphics();
  // The && chain makes the answer false before the screen renderer is ever asked, when there is
  // none or it is this one.
  return screen != nullptr && screen != this && screen->PrinterAvailable();
}

void SaveGraphics::DrawPlusMark(double x, double y, int halfSize, int lineStyle) {
  AbstractGraphics* screen = GetScreenGraphics();
  if (screen != nullptr && screen != this) screen->DrawPlusMark(x, y, halfSize, lineStyle);
}

double SaveGraphics::ViewHeight() const {
  const AbstractGraphics* screen = GetScreenGraphics();
  return screen != nullptr && screen != this ? screen->ViewHeight() : 0.0;
}

double SaveGraphics::ViewWidth() const {
  const AbstractGraphics* screen = GetScreenGraphics();
  return screen != nullptr && screen != this ? screen->ViewWidth() : 0.0;
}

// ---- YamlGraphics -----------------------------------------------------------------

YamlGraphics::YamlGraphics(pYamlStringList lines) : lines_(std::move(lines)) {}

YamlGraphics::~YamlGraphics() { lines_.reset(); }

// Only bit 1 of the display bits counts: a value of 6 (names and values, no arrows) gives 6 & 1 =
// 0, so no arrows are recorded.
bool YamlGraphics::ShowArrows() const { return (CurrentArrowDisplay() & 1) != 0; }
bool YamlGraphics::ShowArrowNames() const { return false; }
bool YamlGraphics::ShowArrowValues() const { return false; }

void YamlGraphics::DrawLine(double x1, double y1, double x2, double y2) {
  // Two ends in a small array, so a line goes through the same Record path as polygons.
  const WorldPoint points[2] = {{x1, y1}, {x2, y2}};
  Record("Line", points, false);
}

void YamlGraphics::DrawPolygon(std::span<const WorldPoint> points) {
  // An empty polygon records nothing at all, rather than an entry with an empty Points list.
  if (points.empty()) return;
  Record("Polygone", points, true);
}

void YamlGraphics::DrawDot(const PointClass& point) {
  const WorldPoint at[1] = {{point.x, point.y}};
  Record("Dot", at, false);
}

void YamlGraphics::DrawObjectXor(ObjectClass* object) {
  if (object == nullptr) return;
  // DrawObject draws in the object's stored colour, so the recording matches ordinary drawing and
  // not the XOR form.
  DrawObject(object, object->color, 0, nullptr, 0, 0);
}

void YamlGraphics::Record(const char* type, std::span<const WorldPoint> points,
                          bool repeatFirst) {
  // Without a list, drawing still runs but nothing is kept.
  if (!lines_) return;
  pYamlStringList pointList = NewYamlStringList();
  auto addPoint = [&pointList](const WorldPoint& p) {
    pYamlStringList item = NewYamlStringList();
    item->AddKeyValue("X", GeneralNumberText(p.X));
    item->AddKeyValue("Y", GeneralNumberText(p.Y));
    pointList->AddSequenceList(item);
  };
  for (const WorldPoint& p : points) addPoint(p);
  // The polygon is closed by repeating its first point: a triangle of 3 points records 4, the last
  // equal to the first. The empty check keeps front() off an empty span.
  if (repeatFirst && !points.empty()) addPoint(points.front());
  pYamlStringList entry = NewYamlStringList();
  entry->AddKeyValue("Type", type);
  entry->AddKeyList("Points", pointList);
  // One sequence item per primitive, appended in the order the drawing code calls.
  lines_->AddSequenceList(entry);
}

// ---- Module state -----------------------------------------------------------------

void SetArrowDisplaySource(ArrowDisplaySource source) { ArrowDisplaySlot() = std::move(source); }

int CurrentArrowDisplay() {
  const ArrowDisplaySource& source = ArrowDisplaySlot();
  // An empty std::function tests false, so 1 is returned until a real source is installed.
  return source ? source() : 1;
}

// Function-local static: the list is created on first use and lives until program exit.
PictureLibraryListType& PictureLibraryList() {
  static PictureLibraryListType list;
  return list;
}
