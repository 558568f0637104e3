/*
 * Backs the grading-arrow edit table: it formats each grading size's two values, moves between the
 * display modes (Polar, XY, Scaled, Relative) and units, and writes typed or stepped values back
 * into the arrow. Mode and unit live on the system object and are shared with whatever else reads
 * them; the constructor and Keep record them, and RestoreKept puts the recorded pair back. Texts
 * come from the arrow formatting functions through ArrowValueView. Polar and XY edits write a
 * break at the edited size. Scaled and Relative edits go through Shift, which moves one size and
 * puts its neighbours back, and EditExit pins the base size first.
 */
#include "production/grading/arrow_edit_logic.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/system_abstract.h"
#include "foundation/text_helpers.h"
#include "model/arrow_point.h"
#include "model/current_drawing.h"
#include "model/drawing.h"
#include "model/graphics.h"
#include "model/tolerance.h"

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
constexpr int kPolar = 0;
constexpr int kXY = 1;
constexpr int kScaled = 2;
constexpr int kRelative = 3;
// Units 6 and 7 lie past the inch unit values 0..5 that UnitItems lists, so a metric unit never
// shares a value with an inch one.
constexpr int kMillimetres = 6;
constexpr int kCentimetres = 7;

// A renderer that draws nothing and answers the arrow formatting's questions from
// the system object.
class ArrowValueView : public AbstractGraphics {
 public:
  explicit ArrowValueView(const SystemAbstract& system) : system_(system) {}

  // Each call reads the system at that moment, so a change made by SelectMode or SelectUnit shows
  // in the next text without rebuilding the view.
  int ArrowUnitIndex() const override { return system_.ArrowValueUnit; }
  int ArrowDisplayMode() const override { return system_.ArrowValueMode; }
  double InchesToDisplay(double value) const override { return system_.ToDisplayUnits(value, false); }
  double DisplayToInches(double value) const override { return system_.ToInternalUnits(value, false); }

  // The drawing overrides do nothing and return zeros or the given colour; the view is only handed
  // to the formatting and parsing functions.
  void DrawLine(double, double, double, double) override {}
  DrawColor SetPixel(double, double, const DrawColor& color) override { return color; }
  DrawColor GetPixel(double, double) const override { return DrawColor(); }
  void DrawPolygon(std::span<const WorldPoint>) override {}
  void DrawDot(const PointClass&) override {}
  double MeasureText(double, double, double, double, double, int, const FontTypeClass&,
                     const AnsiString&) override {
    return 0.0;
  }
  void DrawXMark(double, double, int) override {}
  void WorldToDevice(double, double, int& deviceX, int& deviceY) const override {
    deviceX = deviceY = 0;
  }
  void DeviceToWorld(int, int, double& x, double& y) const override { x = y = 0.0; }
  double PageWidth() const override { return 0.0; }
  double PageHeight() const override { return 0.0; }
  bool PrinterAvailable() const override { return false; }
  void DrawPlusMark(double, double, int, int) override {}

 private:
  const SystemAbstract& system_;
};

// The length and direction (radians) of a value; direction 0 for the zero value.
void ToPolar(double dx, double dy, double& length, double& direction) {
  length = std::hypot(dx, dy);
  direction = NearlyEqual(dx, 0.0, 0) && NearlyEqual(dy, 0.0, 0) ? 0.0 : std::atan2(dy, dx);
}

}  // namespace

// The mode and unit in force when editing begins become the kept pair, so RestoreKept can undo
// choices made while editing. view_ is built once and lives as long as this object.
ArrowEditLogic::ArrowEditLogic(ArrowPointClass& arrow, SystemAbstract& system)
    : KeptMode(system.ArrowValueMode),
      KeptUnit(system.ArrowValueUnit),
      arrow_(arrow),
      system_(system),
      view_(std::make_unique<ArrowValueView>(system)) {}

ArrowEditLogic::~ArrowEditLogic() = default;

// ---- Mode and unit ----------------------------------------------------------------------------

int ArrowEditLogic::Mode() const { return system_.ArrowValueMode; }
int ArrowEditLogic::Unit() const { return system_.ArrowValueUnit; }

int ArrowEditLogic::ModeOfItem(int itemIndex) {
  // Items 0..3 are the modes themselves; any other index, such as -1, falls back to Polar.
  return itemIndex >= kPolar && itemIndex <= kRelative ? itemIndex : kPolar;
}

void ArrowEditLogic::SelectMode(int itemIndex) { system_.ArrowValueMode = ModeOfItem(itemIndex); }

std::vector<AnsiString> ArrowEditLogic::UnitItems() const {
  if (system_.IsMetric()) return {"mm", "cm"};
  return {system_.Translate("Decimal"), "1/2\"", "1/4\"", "1/8\"", "1/16\"", "1/32\""};
}

// Returns the list position of the stored unit and repairs the stored unit to suit the current
// system. In metric, centimetres stay as item 1 and anything else becomes millimetres, item 0. In
// inches, a value outside 0..5, such as 6 left over from metric, becomes 0 (Decimal).
int ArrowEditLogic::PrepareUnit() {
  int& unit = system_.ArrowValueUnit;
  if (system_.IsMetric()) {
    if (unit == kCentimetres) return 1;
    unit = kMillimetres;
    return 0;
  }
  if (unit < 0 || unit > 5) unit = 0;
  return unit;
}

int ArrowEditLogic::UnitOfItem(int itemIndex) const {
  if (system_.IsMetric()) {
    if (itemIndex == 0) return kMillimetres;
    if (itemIndex == 1) return kCentimetres;
    return 0;
  }
  // In inches an item's position is its unit value; anything out of range gives Decimal.
  return itemIndex >= 1 && itemIndex <= 5 ? itemIndex : 0;
}

void ArrowEditLogic::SelectUnit(int itemIndex) { system_.ArrowValueUnit = UnitOfItem(itemIndex); }

AnsiString ArrowEditLogic::XHeading(int mode) { return mode == kPolar ? "Distance" : "dX"; }
AnsiString ArrowEditLogic::YHeading(int mode) { return mode == kPolar ? "Angle" : "dY"; }

// Later calls to RestoreKept return to this point rather than to the values at opening.
void ArrowEditLogic::Keep() {
  KeptMode = system_.ArrowValueMode;
  KeptUnit = system_.ArrowValueUnit;
}

void ArrowEditLogic::RestoreKept() {
  system_.ArrowValueMode = KeptMode;
  system_.ArrowValueUnit = KeptUnit;
}

// ---- Base size ----------------------------------------------------------------------------------

int ArrowEditLogic::BaseSize() const {
  const DrawingData* drawing = CurrentDrawing();
  // The stored value is clamped into 0..kGradingSizes-1, and is 0 with no drawing, so callers can
  // use it as a size index. SetBaseSize stores its argument unclamped.
  return std::clamp(drawing ? drawing->ArrowAboutLayer : 0, 0, kGradingSizes - 1);
}

void ArrowEditLogic::SetBaseSize(int size) {
  if (DrawingData* drawing = CurrentDrawing()) drawing->ArrowAboutLayer = size;
}

bool ArrowEditLogic::IsMarkedBase(int size) const {
  // The base is marked only in Scaled and Relative, the two modes whose edits run through Shift
  // around it.
  return size == BaseSize() && (Mode() == kScaled || Mode() == kRelative);
}

// ---- Texts ----------------------------------------------------------------------------------------

AnsiString ArrowEditLogic::XText(int size) const {
  return ArrowFirstValueText(*view_, arrow_, size, false);
}

AnsiString ArrowEditLogic::YText(int size) const {
  return ArrowSecondValueText(*view_, arrow_, size, false);
}

AnsiString ArrowEditLogic::BreakText(int size) const {
  return arrow_.HasBreakPoint(size) ? "B" : " ";
}

// ---- Edits ------------------------------------------------------------------------------------------

void ArrowEditLogic::ToggleBreak(int size) {
  // Setting a break at the size's own current dx and dy fixes that size there without changing its
  // value.
  if (arrow_.HasBreakPoint(size))
    arrow_.RemoveBreakPoint(size);
  else
    arrow_.SetBreak(arrow_.GetDx(size), arrow_.GetDy(size), size);
}

double ArrowEditLogic::StepValue(bool up) const {
  // Steps by one unit of the display fraction: a denominator of 16 gives ±0.0625 display units.
  return (up ? 1.0 : -1.0) / ArrowFractionDenominator(*view_);
}

void ArrowEditLogic::StepUp(int size, bool xColumn) {
  // Scaled and Relative turn the step into inches and shift it, so the neighbouring sizes are put
  // back.
  if (Mode() == kPolar || Mode() == kXY)
    StepPolarOrXY(size, xColumn, true);
  else
    Shift(size, system_.ToInternalUnits(StepValue(true), false), xColumn);
}

void ArrowEditLogic::StepDown(int size, bool xColumn) {
  if (Mode() == kPolar || Mode() == kXY)
    StepPolarOrXY(size, xColumn, false);
  else
    Shift(size, system_.ToInternalUnits(StepValue(false), false), xColumn);
}

void ArrowEditLogic::StepPolarOrXY(int size, bool xColumn, bool up) {
  double dx = system_.ToDisplayUnits(arrow_.GetDx(size), false);
  double dy = system_.ToDisplayUnits(arrow_.GetDy(size), false);
  if (Mode() == kPolar) {
    double length = 0.0, direction = 0.0;
    ToPolar(dx, dy, length, direction);
    // Polar: the x column changes the length and keeps the direction, while the y column turns by
    // one degree and keeps the length. For example, dx 3 and dy 4 give length 5; a step of 0.0625
    // makes the length 5.0625, dx 3.0375 and dy 4.05.
    if (xColumn)
      length += StepValue(up);
    else
      direction += up ? kDegree : -kDegree;
    dx = length * std::cos(direction);
    dy = length * std::sin(direction);
  } else if (xColumn) {
    dx += StepValue(up);
  } else {
    dy += StepValue(up);
  }
  arrow_.SetBreak(system_.ToInternalUnits(dx, false), system_.ToInternalUnits(dy, false), size);
}

void ArrowEditLogic::ShiftDx(int size, double inches) { Shift(size, inches, true); }
void ArrowEditLogic::ShiftDy(int size, double inches) { Shift(size, inches, false); }

void ArrowEditLogic::Shift(int s, double d, bool xColumn) {
  const int b = BaseSize();
  // The base size is never shifted, and neither is a size out of range.
  if (s == b || s < 0 || s >= kGradingSizes) return;
  const auto get = [&](int size) { return xColumn ? arrow_.GetDx(size) : arrow_.GetDy(size); };
  const auto set = [&](int size, double value) {
    if (xColumn)
      arrow_.SetDx(value, size);
    else
      arrow_.SetDy(value, size);
  };
  const bool relative = Mode() == kRelative;
  // The neighbours are read before set(s) and written after it, so they end with the values read.
  // Example for Relative with base 2, s 3, d 0.1, size 4 at 1.0 and size 5 at 2.0: size 3 gains
  // 0.1, size 4 becomes 0.9 and size 5 stays 2.0.
  if (s > b) {
    const bool next = s + 1 < kGradingSizes;
    const bool second = s + 2 < kGradingSizes;
    const double atNext = next ? get(s + 1) : 0.0;
    // Scaled keeps the next size's value; Relative keeps its sum, so the next step
    // gives the shift back.
    const double atSecond = relative && second ? get(s + 2) : 0.0;
    set(s, get(s) + d);
    if (next) set(s + 1, relative ? atNext - d : atNext);
    if (relative && second) set(s + 2, atSecond);
  } else {
    // Here s is below the base, so s+1 is at most the base and is always a valid size.
    const double below = s >= 1 ? get(s - 1) : 0.0;
    const double above = get(s + 1);
    set(s, get(s) + d);
    if (s >= 1) set(s - 1, relative ? below - d : below);
    set(s + 1, above);
  }
}

void ArrowEditLogic::PinBaseSize(int size) {
  const int b = BaseSize();
  // Acts only in Scaled, for a size below the base, when no break lies at the base or between the
  // two. It then fixes the base's present dx and dy as a break.
  if (Mode() != kScaled || size >= b || arrow_.HasBreakPoint(b)) return;
  for (int between = size + 1; between < b; ++between)
    if (arrow_.HasBreakPoint(between)) return;
  arrow_.SetBreak(arrow_.GetDx(b), arrow_.GetDy(b), b);
}

void ArrowEditLogic::ApplyRowEdit(int size, const AnsiString& xText, const AnsiString& yText) {
  // When neither text differs from the present formatting, nothing is written, so leaving an
  // unedited row does not write back the rounded displayed values.
  const bool xChanged = xText != ArrowFirstValueText(*view_, arrow_, size, false);
  const bool yChanged = yText != ArrowSecondValueText(*view_, arrow_, size, false);
  if (!xChanged && !yChanged) return;
  const int mode = Mode();
  if (mode == kScaled || mode == kRelative) {
    if (xChanged) {
      // The delta is the typed value minus the size's value formatted with the flag true, both
      // parsed in display units. Shown 0.5 and typed 0.75 give 0.25, which is converted to inches
      // and shifted.
      const double delta = ParseArrowValue(*view_, xText) -
                           ParseArrowValue(*view_, ArrowFirstValueText(*view_, arrow_, size, true));
      ShiftDx(size, system_.ToInternalUnits(delta, false));
    }
    if (yChanged) {
      const double delta = ParseArrowValue(*view_, yText) -
                           ParseArrowValue(*view_, ArrowSecondValueText(*view_, arrow_, size, true));
      ShiftDy(size, system_.ToInternalUnits(delta, false));
    }
    return;
  }
  double dx = system_.ToDisplayUnits(arrow_.GetDx(size), false);
  double dy = system_.ToDisplayUnits(arrow_.GetDy(size), false);
  // Millimetres are typed in the millimetre unit; the display unit is the centimetre.
  const double typedScale = Unit() == kMillimetres ? 0.1 : 1.0;
  const double x = TextToNumber(xText) * typedScale;
  if (mode == kPolar) {
    double length = 0.0, direction = 0.0;
    ToPolar(dx, dy, length, direction);
    if (xChanged) length = x;
    // The angle is typed in degrees and is never unit-scaled.
    if (yChanged) direction = TextToNumber(yText) * kDegree;
    dx = length * std::cos(direction);
    dy = length * std::sin(direction);
  } else {
    if (xChanged) dx = x;
    if (yChanged) dy = TextToNumber(yText) * typedScale;
  }
  arrow_.SetBreak(system_.ToInternalUnits(dx, false), system_.ToInternalUnits(dy, false), size);
}

void ArrowEditLogic::EditExit(int size, const AnsiString& xText, const AnsiString& yText) {
  // The pin comes first, so it reads the base's values before the row edit shifts any size.
  PinBaseSize(size);
  ApplyRowEdit(size, xText, yText);
}
