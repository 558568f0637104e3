#pragma once
// A renderer for tests: it keeps every primitive call with the pen state it was
// drawn with, answers the view questions as the screen does (from a drawing area of
// DeviceWidth x DeviceHeight pixels), and returns configurable answers to the
// display questions. It can tell which XOR drawing is still "on the screen": a
// primitive drawn twice in XOR with the same pen erases itself.
#include <map>
#include <string>
#include <vector>

#include "tests/support/chr_font_builder.h"

#include "model/borland_font.h"
#include "model/font_type.h"
#include "model/graphics.h"

namespace testsupport {

// The pen state at the moment of a primitive call.
struct PenState {
  DrawColor Color;
  int Style = 0;
  int Width = 1;
  bool Xor = false;
  AnsiString Fill;
  friend bool operator==(const PenState&, const PenState&) = default;
};

enum class PrimitiveKind { Line, Polygon, Dot, XMark, PlusMark, Pixel };

struct RecordedPrimitive {
  PrimitiveKind Kind = PrimitiveKind::Line;
  // Line: start and end; polygon: its points; dot, marks and pixel: the point.
  std::vector<WorldPoint> Points;
  int HalfSize = 0;   // marks
  int MarkStyle = 0;  // the line style asked of a plus mark
  DrawColor PixelColor;
  PenState Pen;
};

// One call of DrawText (its glyph strokes are recorded as lines too).
struct RecordedText {
  double X = 0.0;
  double Y = 0.0;
  double Angle = 0.0;
  double Height = 0.0;
  double Width = 0.0;
  int Mode = 0;
  AnsiString Font;
  AnsiString Text;
};

class RecordingGraphics : public AbstractGraphics {
 public:
  // A drawing area of the given size in device pixels.
  explicit RecordingGraphics(int deviceWidth = 1000, int deviceHeight = 500);

  // --- What was drawn --------------------------------------------------------------
  std::vector<RecordedPrimitive> Primitives;
  std::vector<RecordedText> Texts;
  std::vector<double> MaterialReports;  // ReportMaterialUse
  std::vector<AnsiString> Messages;     // ShowMessage
  std::vector<bool> BackgroundChanges;  // BackgroundChanged

  std::vector<RecordedPrimitive> OfKind(PrimitiveKind kind) const;
  std::vector<RecordedPrimitive> Lines() const { return OfKind(PrimitiveKind::Line); }
  // The primitives drawn in XOR an odd number of times, in the order of their last
  // drawing: what XOR drawing has left on the screen. Lines count as the same
  // whichever end comes first; marks by their device position.
  std::vector<RecordedPrimitive> XorResidue() const;
  void Clear();

  // --- Answers -------------------------------------------------------------------------
  int DeviceWidth;
  bool SnapOff = true;
  bool Suppressed = false;
  int LengthFormatAnswer = 0;
  int ArrowUnitAnswer = 0;
  int ArrowDisplayAnswer = 1;
  bool ShowArrowsAnswer = true;
  bool ShowArrowNamesAnswer = true;
  bool ShowArrowValuesAnswer = true;
  double GridSpacingAnswer = 1.0;
  double DisplayFactor = 1.0;  // display units per inch
  double PaperWidth = 8.0;     // printable page in inches before the print scale
  double PaperHeight = 10.5;
  bool HasPrinter = false;

  // --- The renderer's operations ---------------------------------------------------
  void ReportMaterialUse(double percent) override { MaterialReports.push_back(percent); }
  void ShowMessage(const AnsiString& text) override { Messages.push_back(text); }
  void BackgroundChanged(bool white) override { BackgroundChanges.push_back(white); }
  int ArrowUnitIndex() const override { return ArrowUnitAnswer; }
  double DisplayToInches(double value) const override { return value / DisplayFactor; }
  double InchesToDisplay(double value) const override { return value * DisplayFactor; }
  int ArrowDisplayMode() const override { return ArrowDisplayAnswer; }
  bool ShowArrows() const override { return ShowArrowsAnswer; }
  bool ShowArrowNames() const override { return ShowArrowNamesAnswer; }
  bool ShowArrowValues() const override { return ShowArrowValuesAnswer; }
  // The world position of device (0, 0) and of (DeviceWidth, DeviceHeight).
  double ViewLeft() const override;
  double ViewRight() const override;
  double ViewTop() const override;
  double ViewBottom() const override;
  double GridSpacing() const override { return GridSpacingAnswer; }
  int LengthFormat() const override { return LengthFormatAnswer; }
  bool SnapIsOff() const override { return SnapOff; }
  bool DrawingSuppressed() const override { return Suppressed; }

  void DrawText(double x, double y, double angle, double height, double width, int mode,
                const FontTypeClass& font, const AnsiString& text) override;
  void DrawLine(double x1, double y1, double x2, double y2) override;
  DrawColor SetPixel(double x, double y, const DrawColor& color) override;
  DrawColor GetPixel(double x, double y) const override;
  void DrawPolygon(std::span<const WorldPoint> points) override;
  void DrawDot(const PointClass& point) override;
  double MeasureText(double x, double y, double angle, double height, double width, int mode,
                     const FontTypeClass& font, const AnsiString& text) override;
  void DrawXMark(double x, double y, int halfSize) override;
  void WorldToDevice(double x, double y, int& deviceX, int& deviceY) const override;
  void DeviceToWorld(int deviceX, int deviceY, double& x, double& y) const override;
  double PageWidth() const override { return PaperWidth * PrintScale; }
  double PageHeight() const override { return PaperHeight * PrintScale; }
  bool PrinterAvailable() const override { return HasPrinter; }
  void DrawPlusMark(double x, double y, int halfSize, int lineStyle) override;

 private:
  RecordedPrimitive Record(PrimitiveKind kind, std::vector<WorldPoint> points) const;
  std::map<std::pair<int, int>, DrawColor> pixels_;
};

// A stroked font for drawing tests: glyphs for the codes 32 .. 32 + count - 1,
// capital height 28, each one line from its origin to (TestGlyphWidth(code), 10),
// except the codes given in `special`.
int TestGlyphWidth(int code);
BorlandFont MakeTestStrokeFont(int count = 223, const std::map<int, ChrGlyph>& special = {});

// Installs a stroke font and a text-metrics service (either may be null) for the
// life of the guard and puts the previous ones back.
class ScopedTextServices {
 public:
  ScopedTextServices(BorlandFont* font, FontSizeClass* metrics);
  ~ScopedTextServices();
  ScopedTextServices(const ScopedTextServices&) = delete;
  ScopedTextServices& operator=(const ScopedTextServices&) = delete;

 private:
  BorlandFont* oldFont_;
  FontSizeClass* oldMetrics_;
};

// Expects a recorded primitive to be the line (x1, y1)-(x2, y2), within `tolerance`.
void ExpectLine(const RecordedPrimitive& line, double x1, double y1, double x2, double y2,
                const std::string& what, double tolerance = 1e-9);

}  // namespace testsupport
