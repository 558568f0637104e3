#pragma once
// Export renderers: they run the whole drawing logic of AbstractGraphics (outlines,
// curves, notches, text strokes, dimensions) and record the line and polygon
// primitives in a file format instead of painting them.
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "foundation/yaml_writer.h"
#include "model/graphics.h"

// The common base of the export renderers. It records nothing itself; device and
// view questions go to the screen renderer (GetScreenGraphics), and marks drawn
// while exporting (X marks, plus marks) appear on the screen, not in the export.
// Without a screen renderer the forwarded answers are neutral (0, false, the world
// point itself) and the marks are dropped.
class SaveGraphics : public AbstractGraphics {
 public:
  SaveGraphics() = default;
  ~SaveGraphics() override;

  DrawColor SetPixel(double x, double y, const DrawColor& color) override;  // records nothing
  DrawColor GetPixel(double x, double y) const override;                    // black
  void DrawDot(const PointClass& point) override;                           // nothing
  double MeasureText(double x, double y, double angle, double height, double width, int mode,
                     const FontTypeClass& font, const AnsiString& text) override;
  void DrawXMark(double x, double y, int halfSize) override;
  void WorldToDevice(double x, double y, int& deviceX, int& deviceY) const override;
  void DeviceToWorld(int deviceX, int deviceY, double& x, double& y) const override;
  double PageWidth() const override;
  double PageHeight() const override;
  bool PrinterAvailable() const override;
  void DrawPlusMark(double x, double y, int halfSize, int lineStyle) override;

  // The height and width of the screen renderer's view in world inches (0 without
  // a screen renderer).
  double ViewHeight() const override;
  double ViewWidth() const override;
};

// Records each primitive as one item of a YAML sequence in a shared line list:
//
//   - Type: Line            (or Polygone, Dot)
//     Points:
//     - X: 1
//       Y: 2
//
// A line has its two ends, a polygon its points followed by its first point again, a
// dot its one point. Numbers are the general number text ('.' always). Colours,
// styles, widths and fills are not recorded. Grading arrows are recorded as the
// screen shows them; their names and values are not.
class YamlGraphics : public SaveGraphics {
 public:
  // The creator keeps its own reference to `lines` and reads it after drawing.
  explicit YamlGraphics(pYamlStringList lines);
  ~YamlGraphics() override;

  bool ShowArrows() const override;
  bool ShowArrowNames() const override;   // false
  bool ShowArrowValues() const override;  // false
  void DrawLine(double x1, double y1, double x2, double y2) override;
  void DrawPolygon(std::span<const WorldPoint> points) override;
  void DrawDot(const PointClass& point) override;
  // Plain drawing in the object's own colour: no XOR, nothing highlighted.
  void DrawObjectXor(ObjectClass* object) override;

  const pYamlStringList& Lines() const { return lines_; }

 private:
  void Record(const char* type, std::span<const WorldPoint> points, bool repeatFirst);

  pYamlStringList lines_;
};

// The grading-arrow display bits of the system (1 arrows, 2 names, 4 values) as the
// YAML recorder reads them to decide whether arrows are recorded. The system installs
// its own source when it starts; until then, and after an empty source is installed,
// the bits are 1 (arrows shown), the system's own value at start.
using ArrowDisplaySource = std::function<int()>;
void SetArrowDisplaySource(ArrowDisplaySource source);
int CurrentArrowDisplay();

// The program's picture-library entries; the list owns them, and emptying or
// destroying it deletes them.
using PictureLibraryListType = std::vector<std::unique_ptr<PictureLibraryType>>;
PictureLibraryListType& PictureLibraryList();
