// The renderer base: construction, the documented default answers, the pen state,
// the snap marker and the module state.
#include "model/graphics.h"

namespace {

// Colour index 0 is the use-layer colour, the pen's and the shown marker's colour at construction.
DrawColor UseLayerColor() { return ColorFromIndex(0); }

// Compares only red, green and blue, so a use-layer flag is ignored; VisibleColor uses full
// equality for black where the flag must count.
bool SameRgb(const DrawColor& a, const DrawColor& b) {
  return a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue;
}

// A function-local static, so the slot exists on first use, whatever the order of static
// initialisation.
std::unique_ptr<AbstractGraphics>& ScreenGraphicsSlot() {
  static std::unique_ptr<AbstractGraphics> screen;
  return screen;
}

// Read by SetLineStyle for style 5; changed through SetSelectedLineWidth without a range check.
int selectedLineWidth = 2;

}  // namespace

// Views(1) gives View() a first view to fall back on; View() needs Views never to become empty.
AbstractGraphics::AbstractGraphics()
    : Views(1), ShownSnapMarkerColor(UseLayerColor()), PenColor(UseLayerColor()) {}

AbstractGraphics::~AbstractGraphics() = default;

std::unique_ptr<PictureLibraryType> AbstractGraphics::CreatePictureEntry(const AnsiString& name) {
  return std::make_unique<PictureLibraryType>(name);
}

void AbstractGraphics::ReportMaterialUse(double /*percent*/) {}
void AbstractGraphics::ShowMessage(const AnsiString& /*text*/) {}
void AbstractGraphics::BackgroundChanged(bool /*white*/) {}
int AbstractGraphics::ArrowUnitIndex() const { return 0; }
double AbstractGraphics::DisplayToInches(double value) const { return value; }
double AbstractGraphics::InchesToDisplay(double value) const { return value; }
int AbstractGraphics::ArrowDisplayMode() const { return 1; }
bool AbstractGraphics::ShowArrows() const { return true; }
bool AbstractGraphics::ShowArrowNames() const { return true; }
bool AbstractGraphics::ShowArrowValues() const { return true; }
double AbstractGraphics::ViewLeft() const { return 0.0; }
double AbstractGraphics::ViewRight() const { return 1.0; }
double AbstractGraphics::ViewTop() const { return 1.0; }
double AbstractGraphics::ViewBottom() const { return 0.0; }
double AbstractGraphics::GridSpacing() const { return 1.0; }
int AbstractGraphics::LengthFormat() const { return 0; }
bool AbstractGraphics::SnapIsOff() const { return true; }
bool AbstractGraphics::DrawingSuppressed() const { return false; }

GraphicsTabData& AbstractGraphics::View() {
  // A negative CurrentView or one past the end falls back to the first view: CurrentView 3 with
  // one view gives Views[0].
  if (CurrentView < 0 || static_cast<std::size_t>(CurrentView) >= Views.size()) {
    return Views.front();
  }
  return Views[static_cast<std::size_t>(CurrentView)];
}

const GraphicsTabData& AbstractGraphics::View() const {
  // Shares the fallback rule by calling the non-const overload, which only reads.
  return const_cast<AbstractGraphics*>(this)->View();
}

// Goes through the virtual edges, so the base defaults give 1 - 0 = 1.
double AbstractGraphics::ViewWidth() const { return ViewRight() - ViewLeft(); }
double AbstractGraphics::ViewHeight() const { return ViewTop() - ViewBottom(); }

void AbstractGraphics::SetXorMode(int mode) {
  if (mode == 1) XorMode = true;
  if (mode == 0) XorMode = false;
}

void AbstractGraphics::SetLineStyle(int style) {
  // Style 5 also sets the width, and other styles leave the width alone, so it stays at the
  // selected width until something sets it again.
  if (style == kLineStyleSelected) {
    LineStyle = 0;
    LineWidth = selectedLineWidth;
  } else {
    LineStyle = style;
  }
}

bool AbstractGraphics::IsColorWhite() const { return SameRgb(PenColor, ColorFromName("WHITE")); }

DrawColor AbstractGraphics::ForegroundColor() const {
  // Looked up once: every object drawn in the layer colour asks.
  static const DrawColor black = ColorFromName("BLACK");
  static const DrawColor white = ColorFromName("WHITE");
  return BackgroundWhite ? black : white;
}

DrawColor AbstractGraphics::SnapMarkerColor() const {
  // Looked up on each call, unlike ForegroundColor.
  return ColorFromName(BackgroundWhite ? "BROWN" : "YELLOW");
}

DrawColor AbstractGraphics::GuideColor() const { return ColorFromName("GREEN"); }

DrawColor AbstractGraphics::VisibleColor(const DrawColor& color) const {
  if (BackgroundWhite && SameRgb(color, ColorFromName("WHITE"))) return ColorFromName("BLACK");
  // Black is black with the flag clear: the use-layer colour, also (0, 0, 0), stays.
  if (!BackgroundWhite && color == ColorFromName("BLACK")) return ColorFromName("WHITE");
  return color;
}

void AbstractGraphics::SetBackgroundWhite(bool white) {
  // An unchanged flag returns early, so BackgroundChanged hears only real changes.
  if (white == BackgroundWhite) return;
  BackgroundWhite = white;
  BackgroundChanged(white);
}

// XorMode, TextLineWidth, CurrentView, ObjectFilter and FillPicture are not copied either.
void AbstractGraphics::CopySettingsFrom(const AbstractGraphics& other) {
  SnapMarkerX = other.SnapMarkerX;
  SnapMarkerY = other.SnapMarkerY;
  RawCursorX = other.RawCursorX;
  RawCursorY = other.RawCursorY;
  SnapCursorX = other.SnapCursorX;
  SnapCursorY = other.SnapCursorY;
  DotWidth = other.DotWidth;
  FillPattern = other.FillPattern;
  LineStyle = other.LineStyle;
  LineWidth = other.LineWidth;
  PenColor = other.PenColor;
  DimTextSize = other.DimTextSize;
  DimAway = other.DimAway;
  DimExtensionFactor = other.DimExtensionFactor;
  DimArrowSize = other.DimArrowSize;
  BackgroundWhite = other.BackgroundWhite;
  PrintScale = other.PrintScale;
}

void AbstractGraphics::DrawSnapMark(double x, double y) {
  // XOR mode and width 1 stay set on the pen after the mark is drawn.
  if (SnapIsOff()) return;
  SetXorMode(1);
  SetLineWidth(1);
  DrawXMark(x, y, 5);
}

void AbstractGraphics::ShowSnapMarker() {
  if (SnapIsOff()) return;
  // The colour is recorded so that HideSnapMarker draws with the same colour, and the XOR erases
  // the mark even if the background has changed since.
  SnapMarkerX = SnapCursorX;
  SnapMarkerY = SnapCursorY;
  SnapMarkerShown = true;
  ShownSnapMarkerColor = SnapMarkerColor();
  PenColor = ShownSnapMarkerColor;
  DrawSnapMark(SnapMarkerX, SnapMarkerY);
}

void AbstractGraphics::HideSnapMarker() {
  // With snap off nothing is drawn and the shown flag is kept.
  if (!SnapMarkerShown || SnapIsOff()) return;
  PenColor = ShownSnapMarkerColor;
  DrawSnapMark(SnapMarkerX, SnapMarkerY);
  SnapMarkerShown = false;
}

void AbstractGraphics::RepaintSnapMarker() {
  // Draws once more and keeps the flag: this restores the mark on an area repainted without it.
  if (!SnapMarkerShown || SnapIsOff()) return;
  PenColor = ShownSnapMarkerColor;
  DrawSnapMark(SnapMarkerX, SnapMarkerY);
}

void AbstractGraphics::ForgetSnapMarker() { SnapMarkerShown = false; }

AbstractGraphics* GetScreenGraphics() { return ScreenGraphicsSlot().get(); }

void SetScreenGraphics(std::unique_ptr<AbstractGraphics> renderer) {
  // The old renderer goes first, so that nothing sees two screen renderers.
  ScreenGraphicsSlot().reset();
  ScreenGraphicsSlot() = std::move(renderer);
}

int SelectedLineWidth() { return selectedLineWidth; }
// No range check.
void SetSelectedLineWidth(int width) { selectedLineWidth = width; }

// Each use defines an accessor that looks the colour up by name on its first call and then returns
// the same stored value.
#define VESTREL_NAMED_COLOR(function, name)            \
  const DrawColor& function() {                        \
    static const DrawColor color = ColorFromName(name); \
    return color;                                      \
  }

VESTREL_NAMED_COLOR(PlaidPointColor, "YELLOW")
VESTREL_NAMED_COLOR(MainPlaidPointColor, "RED")
VESTREL_NAMED_COLOR(PageGridColor, "BLUE")
VESTREL_NAMED_COLOR(MarkerFrameFirstColor, "DARKGRAY")
VESTREL_NAMED_COLOR(MarkerFrameColor, "LIGHTRED")
VESTREL_NAMED_COLOR(MarkerAreaThirdColor, "GREEN")
VESTREL_NAMED_COLOR(CurveCornerColor, "GREEN")
VESTREL_NAMED_COLOR(FirstSelectionColor, "LIGHTRED")
VESTREL_NAMED_COLOR(SecondSelectionColor, "LIGHTGREEN")
VESTREL_NAMED_COLOR(OtherSelectionColor, "LIGHTCYAN")

#undef VESTREL_NAMED_COLOR
