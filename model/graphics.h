#pragma once
// The device-independent renderer. It turns the drawing into a few primitives
// (line, polygon, dot, X mark, plus mark, pixel) that an implementation provides,
// and it owns the views, the pen state and the snap marker. The window-system
// renderer paints the screen and the printer; export renderers record the same
// primitives into a file format; tests record them.
//
// Only the user-interface thread uses renderers.
#include <array>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "model/draw_color.h"
#include "model/font_type.h"
#include "model/graphics_view.h"
#include "model/object.h"
#include "model/pattern_type.h"
#include "platform/ansi_string.h"

// A point in world coordinates (inches, y up).
struct WorldPoint {
  double X = 0.0;
  double Y = 0.0;
  friend bool operator==(const WorldPoint&, const WorldPoint&) = default;
};

// An entry of the program's picture library: one name.
class PictureLibraryType {
 public:
  explicit PictureLibraryType(const AnsiString& name) : Name(name) {}
  virtual ~PictureLibraryType() = default;
  AnsiString Name;
};

// Text drawing modes.
inline constexpr int kTextModeNormal = 0;
inline constexpr int kTextModeHighlighted = 1;  // any mode but 0 and 3 draws only the box
inline constexpr int kTextModeXor = 3;

// Line style 5 is never stored: it asks for a solid line in the selected line width.
inline constexpr int kLineStyleSelected = 5;

class AbstractGraphics {
 public:
  AbstractGraphics();
  virtual ~AbstractGraphics();

  AbstractGraphics(const AbstractGraphics&) = delete;
  AbstractGraphics& operator=(const AbstractGraphics&) = delete;

  // --- Drawing of text and dimensions ---------------------------------------------

  // The text of a 'T' object at its first point in its font, angle, size and width.
  // Nothing for an empty text or a size or width of 0. The text is drawn as it
  // stands.
  virtual void DrawTextObject(const ObjectClass& object, int mode);
  // A dimension between P1 and P2 whose dimension line passes through P3: two
  // extension lines, arrows and the text (the measured length when `text` is empty).
  // Kind 'H' horizontal, 'V' vertical, any other letter aligned.
  virtual void DrawDimension(double x1, double y1, double x2, double y2, double x3, double y3,
                             const AnsiString& text, int kind, int mode);
  // A new picture-library entry for the name; the caller owns it.
  virtual std::unique_ptr<PictureLibraryType> CreatePictureEntry(const AnsiString& name);

  // --- Messages and display questions (the base answers are documented defaults) --

  virtual void ReportMaterialUse(double percent);            // nothing
  virtual void ShowMessage(const AnsiString& text);          // nothing
  virtual void BackgroundChanged(bool white);                // nothing
  virtual int ArrowUnitIndex() const;                        // 0, decimal
  virtual double DisplayToInches(double value) const;        // unchanged
  virtual double InchesToDisplay(double value) const;        // unchanged
  virtual int ArrowDisplayMode() const;                      // 1, X-Y values
  virtual bool ShowArrows() const;                           // true
  virtual bool ShowArrowNames() const;                       // true
  virtual bool ShowArrowValues() const;                      // true
  virtual double ViewLeft() const;                           // 0
  virtual double ViewRight() const;                          // 1
  virtual double ViewTop() const;                            // 1
  virtual double ViewBottom() const;                         // 0
  virtual double GridSpacing() const;                        // 1.0 inch
  virtual int LengthFormat() const;                          // 0, plain number
  virtual bool SnapIsOff() const;                            // true, no snap marker
  virtual bool DrawingSuppressed() const;                    // false

  // Stroked text at (x, y), the left end of its baseline, turned by `angle`
  // (radians); `height` is the height of a capital and `width` the horizontal scale
  // of the glyphs. Mode 0 draws the glyphs, mode 3 draws them in XOR, any other mode
  // only the text's box in XOR with the selected line style. Any length of text is
  // drawn whole.
  virtual void DrawText(double x, double y, double angle, double height, double width, int mode,
                        const FontTypeClass& font, const AnsiString& text);
  // The corners of the text's box as offsets from the text origin: top left, top
  // right, bottom right, bottom left (the origin). The box is as high as `width`.
  // Without a text-metrics service the corners are left as they were.
  virtual void TextCorners(const AnsiString& text, double angle, double height, double width,
                           const FontTypeClass& font, std::array<WorldPoint, 4>& corners) const;

  // --- Primitives every implementation provides --------------------------------

  virtual void DrawLine(double x1, double y1, double x2, double y2) = 0;
  virtual DrawColor SetPixel(double x, double y, const DrawColor& color) = 0;
  virtual DrawColor GetPixel(double x, double y) const = 0;
  // A closed polygon through the points, outlined with the pen and filled with the
  // current fill pattern.
  virtual void DrawPolygon(std::span<const WorldPoint> points) = 0;
  // A dot of the dot width at the point of a one-point object.
  virtual void DrawDot(const PointClass& point) = 0;
  virtual double MeasureText(double x, double y, double angle, double height, double width,
                             int mode, const FontTypeClass& font, const AnsiString& text) = 0;
  // An X of two diagonal strokes centred on the point, `halfSize` device pixels,
  // drawn solid; the pen's style and width stay as they were.
  virtual void DrawXMark(double x, double y, int halfSize) = 0;
  // The view transform (ViewWorldToDevice) and its inverse, with the current view.
  virtual void WorldToDevice(double x, double y, int& deviceX, int& deviceY) const = 0;
  virtual void DeviceToWorld(int deviceX, int deviceY, double& x, double& y) const = 0;
  // Printable size of a printer page in inches, and whether a printer exists.
  virtual double PageWidth() const = 0;
  virtual double PageHeight() const = 0;
  virtual bool PrinterAvailable() const = 0;
  // A '+' of a vertical and a horizontal stroke centred on the point in the given
  // line style; the pen's width stays as it was.
  virtual void DrawPlusMark(double x, double y, int halfSize, int lineStyle) = 0;

  // --- View ------------------------------------------------------------------------

  // The current view (the first one when CurrentView is out of range).
  GraphicsTabData& View();
  const GraphicsTabData& View() const;
  // Width and height of the view in world inches. Virtual: an export renderer
  // answers with the screen's view wherever it is reached from.
  virtual double ViewWidth() const;
  virtual double ViewHeight() const;

  // --- Pen state -------------------------------------------------------------------

  void SetFillPattern(const PatternType& pattern) { FillPattern = pattern; }
  void SetLineWidth(int width) { LineWidth = width; }
  // 1 turns XOR drawing on, 0 off; any other value is ignored.
  void SetXorMode(int mode);
  // 0-4 are stored; 5 is style 0 in the selected line width.
  void SetLineStyle(int style);
  // The pen colour's red, green and blue are those of "WHITE".
  bool IsColorWhite() const;
  // "BLACK" on a white background, else "WHITE".
  DrawColor ForegroundColor() const;
  // "BROWN" on a white background, else "YELLOW".
  DrawColor SnapMarkerColor() const;
  // "GREEN": temporary guide objects of commands.
  DrawColor GuideColor() const;
  // White shows as black on a white background, black as white on a black one.
  DrawColor VisibleColor(const DrawColor& color) const;
  // Stores the flag and, when it changed, tells BackgroundChanged.
  void SetBackgroundWhite(bool white);
  // Copies the cursor and snap marker positions, sizes, pen state, background and
  // print scale of another renderer (a printer renderer is prepared from the screen
  // one). Views, the snap marker's shown flag and colour and the device height stay.
  void CopySettingsFrom(const AbstractGraphics& other);

  // --- Snap marker (drawn in XOR: drawing it twice erases it) ---------------------

  void DrawSnapMark(double x, double y);
  void ShowSnapMarker();
  void HideSnapMarker();
  void RepaintSnapMarker();
  // The area was cleared: the marker is no longer on it.
  void ForgetSnapMarker();

  // === Drawing of objects, grading arrows and backgrounds =========================
  // (graphics_objects.cpp and graphics_background.cpp)

  // One object. `color` with the use-layer flag takes the object's colour, and that
  // one, when it has the flag too, the colour of the object's layer. Highlight 1
  // draws in XOR with the selected line style. A point restricts an outline to the
  // segments next to it. skipText 1 leaves 'T' objects out unless skipVisibility is
  // 1; skipVisibility 1 draws objects the drawing interface hides.
  virtual void DrawObject(ObjectClass* object, DrawColor color, int highlight,
                          PointClass* point, int skipText, int skipVisibility);
  // The object in its own colour in XOR: drawing it twice erases it.
  virtual void DrawObjectXor(ObjectClass* object);
  // Every visible object of the current drawing in order, in its layer colour.
  void RedrawAll();
  // The outline of a 'P' or 'm' object: closed and filled unless a point is 'O';
  // with a point, only the segments next to it.
  void DrawPolyline(ObjectClass* object, PointClass* point, DrawColor color, int highlight);
  // A symbol insert, part by part.
  void DrawInsert(ObjectClass* insert, DrawColor color, int highlight, int skipText);
  // The marks of one point: vertex X mark, name, grading arrow with its name and
  // values. Mode -1: this point only (no neighbouring segments), 0 normal, 1
  // highlighted.
  void DrawPointMarks(PointClass* point, ObjectClass* object, int mode);
  // A grading arrow from (x, y) by (dx, dy). Kind 1 an arrow with one head of
  // length `head`; kind 2 (also for an arrow shorter than 0.0001) a stem with a
  // crossed square: the mark of a zero arrow.
  void DrawGradingArrow(double x, double y, double dx, double dy, double head, int kind);

  // Snap-grid dots over the view when the drawing's grid is on.
  void DrawGrid();
  // Printer page boundaries over the view when a printer exists.
  void DrawPageGrid();
  // Fabric edges, start line and used-length line of the marker area.
  void DrawMarkerArea();
  // The yardage frame around the pieces with a tick per length unit, shifted by
  // (dx, dy).
  void DrawYardageGrid(double dx, double dy);
  // Checks the marker pieces against the fabric and stores the used length in the
  // drawing. Any output may be null. With `report`, the material use is reported or,
  // when a piece lies partly off the fabric, "Piece partially out of marker area" is
  // shown. True when no visible marker piece lies partly off the fabric.
  bool CheckMarker(bool report, double* materialUse, int* countInside, int* countOutside,
                   double* usedLength);
  // Moves the two points of a line onto the borders of the view.
  void ExtendLineToView(PointClass* p1, PointClass* p2);
  // === end of drawing of objects, grading arrows and backgrounds ===================

 private:
  // DrawPointMarks for a point of an object already known to be visible, with the
  // current drawing.
  void DrawMarksOfPoint(PointClass* point, ObjectClass* object, int mode,
                        const DrawingData* drawing);
  // Room for an outline's records, kept from one outline to the next.
  std::vector<WorldPoint> outlineBuffer_;

 public:

  // --- Helpers of the drawing of text and dimensions ------------------------------

  // A line from P1 to P2 with an arrow head of length `head` at P2, and at P1 too
  // when `heads` is 2; the sides of a head lie at 30 degrees to the line. Nothing
  // when the two points are equal.
  void DrawArrowLine(double x1, double y1, double x2, double y2, double head, int heads);
  // A length in inches as text by LengthFormat: 0 "%6.3f", 1 the same with an inch
  // mark, 2 feet and inches to 1/32, 3 metres, 4 centimetres, other values "".
  AnsiString FormatLength(double length) const;

  // --- State -------------------------------------------------------------------------

  std::vector<GraphicsTabData> Views;  // the constructor makes exactly one
  double DotWidth = 0.1;               // inches; setting "DotWidth"
  double SnapMarkerX = 0.0;            // where the snap marker was last drawn
  double SnapMarkerY = 0.0;
  bool SnapMarkerShown = false;
  DrawColor ShownSnapMarkerColor;      // the colour the marker was drawn with
  int TextLineWidth = 1;               // line width of the strokes of stroked text
  int CurrentView = 0;
  // Which objects a full repaint draws (object, view index); when empty the
  // drawing's own visibility rule decides.
  std::function<bool(const ObjectClass*, int)> ObjectFilter;
  double DimExtensionFactor = 1.0;
  PictureObjectData FillPicture;       // of the object being drawn
  PatternType FillPattern;             // "NONE"
  int LineStyle = 0;
  int LineWidth = 1;                   // device pixels
  DrawColor PenColor;
  bool XorMode = false;
  bool BackgroundWhite = true;
  double PrintScale = 1.0;             // multiplies the page size the printer reports
  double DeviceHeight = 0.0;           // drawing-area height in device pixels
  double RawCursorX = 0.0;             // last pointer position, world
  double RawCursorY = 0.0;
  double SnapCursorX = 0.0;            // last snapped pointer position, world
  double SnapCursorY = 0.0;
  double DimAway = 0.5;                // setting "DimAway"
  double DimTextSize = 0.5;            // setting "DimSize"
  double DimArrowSize = 0.7;           // setting "DimArrowSize"
};

// One character of stroked text with its baseline origin at (x, y); `scale` is 1 /
// the stroke font's capital height. Returns the advance along the baseline.
double DrawGlyph(AbstractGraphics& renderer, unsigned char character, double x, double y,
                 double angle, double height, double width, const FontTypeClass& font,
                 double scale);

// The arrows and the text of a dimension line from D1 to D2.
void DrawDimensionText(AbstractGraphics& renderer, double d1x, double d1y, double d2x,
                       double d2y, const AnsiString& text, int mode);

// === Drawing of objects: free functions (graphics_objects.cpp) =====================

// The objects a full repaint of view `viewIndex` draws, in drawing order: the
// renderer's object filter decides when it has one, else the drawing interface.
std::vector<ObjectClass*> CollectVisibleObjects(const AbstractGraphics& renderer, int viewIndex);

// Grading-arrow values at size `size` in the renderer's display mode and unit, as
// shown beside an arrow and in the arrow editor. With `keep` clear a value the size
// does not set itself is left blank.
AnsiString ArrowFirstValueText(const AbstractGraphics& renderer, const ArrowPointClass& arrow,
                               int size, bool keep);
AnsiString ArrowSecondValueText(const AbstractGraphics& renderer, const ArrowPointClass& arrow,
                                int size, bool keep);
// A display value as text in the renderer's arrow unit.
AnsiString FormatArrowValue(const AbstractGraphics& renderer, double value);
// The fraction denominator of the renderer's arrow unit.
int ArrowFractionDenominator(const AbstractGraphics& renderer);
// A typed arrow value (fractions allowed) back in display units of the renderer's
// arrow unit (millimetres read as centimetres).
double ParseArrowValue(const AbstractGraphics& renderer, const AnsiString& text);
// The arrow's offsets summed from the base size to `size`, and their step from the
// neighbouring size toward the base, in display units.
double ArrowCumulativeX(const AbstractGraphics& renderer, const ArrowPointClass& arrow, int size);
double ArrowCumulativeY(const AbstractGraphics& renderer, const ArrowPointClass& arrow, int size);
double ArrowStepX(const AbstractGraphics& renderer, const ArrowPointClass& arrow, int size);
double ArrowStepY(const AbstractGraphics& renderer, const ArrowPointClass& arrow, int size);

// === end of drawing of objects: free functions =====================================

// --- Module state ------------------------------------------------------------------

// The renderer of the main window; null before the window makes it.
AbstractGraphics* GetScreenGraphics();
// Installs the screen renderer, which the module then owns; the one installed
// before is deleted. Null deletes the current one.
void SetScreenGraphics(std::unique_ptr<AbstractGraphics> renderer);

// Line width of "selected" drawing (line style 5); 2 at start. Drawing an object
// sets it for that object.
int SelectedLineWidth();
void SetSelectedLineWidth(int width);

// Highlight colours.
const DrawColor& PlaidPointColor();          // "YELLOW"
const DrawColor& MainPlaidPointColor();      // "RED"
const DrawColor& PageGridColor();            // "BLUE"
const DrawColor& MarkerFrameFirstColor();    // "DARKGRAY"
const DrawColor& MarkerFrameColor();         // "LIGHTRED", also the yardage grid
const DrawColor& MarkerAreaThirdColor();     // "GREEN"
const DrawColor& CurveCornerColor();         // "GREEN"
const DrawColor& FirstSelectionColor();      // "LIGHTRED"
const DrawColor& SecondSelectionColor();     // "LIGHTGREEN"
const DrawColor& OtherSelectionColor();      // "LIGHTCYAN"
