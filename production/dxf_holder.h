#pragma once
// The DXF exchange object and the DXF export renderer.
//
// A DXFHolder owns one DIME model for one export or import. Built, it holds the
// export model of the current drawing: a TABLES section whose LAYER table names
// the apparel layers (AAMA/ASTM numbers 1-15 and 80-84, the gaps filled with
// "LAYER<n>"), then empty HEADER, ENTITIES (filled) and empty BLOCKS. The
// entities come from drawing every visible object through the device-independent
// renderer into a DXFgraphic, so the file holds what the screen shows: closed
// outlines as closed POLYLINEs, every other drawn line as a two-vertex POLYLINE,
// text objects as TEXT (one per line), all in the renderer's pen colour. Lengths are multiplied by the scale (DXF units per inch);
// DIME writes reals to six significant digits.
//
// While a holder lives the drawing's vertex display is off and the screen
// renderer's background white; its destructor puts both back.
//
// User-interface thread only.
#include <memory>
#include <span>

#include "model/save_graphics.h"
#include "platform/ansi_string.h"

class dimeModel;
class dimeTable;
class dimeTablesSection;
class dimeEntitiesSection;
class dimeText;

// A DXF unit scale is usable when it is finite and above 0; the writer and the
// reader refuse any other with this message.
bool IsValidDxfScale(double scale);
inline constexpr const char* kDxfUnitsRefused = "DXF units must be a positive number";

// The distance between the baselines of a text's lines, in text heights.
inline constexpr double kDxfLineSpacing = 5.0 / 3.0;

class DXFHolder {
 public:
  // Builds the export model of the current drawing with `scale` DXF units per
  // inch. With an unusable scale the model gets its sections but no entities
  // (WriteDxf and ReadDxf refuse such a holder).
  explicit DXFHolder(double scale);
  ~DXFHolder();
  DXFHolder(const DXFHolder&) = delete;
  DXFHolder& operator=(const DXFHolder&) = delete;

  double Scale() const { return scale_; }
  dimeModel* Model() const { return model_.get(); }
  // The model's ENTITIES section; null when it has none.
  dimeEntitiesSection* Entities() const;
  // Drops the model and starts an empty one (reading a file starts afresh).
  void ResetModel();
  // Replaces the TABLES section and its LAYER table by new empty ones.
  void CreateTables();
  dimeTable* LayerTable() const { return layerTable_; }

 private:
  void FreeUnownedArrays();

  double scale_;
  int savedVertexDisplay_ = 0;
  bool savedBackground_ = true;
  std::unique_ptr<dimeModel> model_;
  dimeTablesSection* tables_ = nullptr;  // owned by the model
  dimeTable* layerTable_ = nullptr;      // owned by the tables section
};

// Appends LAYER entries until the entry at position `layerNumber` exists: that
// one named `name` with the given colour number and flags, the ones before it
// (from the current layer count) "LAYER<p>" with colour 16 and flags 64. Every
// entry has line type "CONTINUOUS".
void AddDxfLayer(DXFHolder& holder, const AnsiString& name, int layerNumber, int colorNumber,
                 int flags);

// One open POLYLINE of all points of the object in point order, added to the
// ENTITIES section in the colour nearest to the object's colour; returns that
// colour number.
int ExportDxfPolyline(DXFHolder& holder, const ObjectClass& object);

// Writes the holder's model to the file: the whole text goes to a temporary file
// beside the target, which replaces the target only when every byte was written.
// False, with a message for the user and the target untouched, when the scale is
// unusable or the file cannot be written.
bool WriteDxf(DXFHolder& holder, const AnsiString& fileName, AnsiString& message);

// The export renderer: closed outlines, lines and texts become DXF entities of
// the holder's model; dots and point marks produce nothing; grading arrows, their
// names and values are not drawn.
class DXFgraphic : public SaveGraphics {
 public:
  explicit DXFgraphic(DXFHolder& holder);
  ~DXFgraphic() override;

  // One TEXT per line of the text (a line feed, a carriage return or both end a
  // line): origin, text, height (size x scale), rotation (degrees) of the object,
  // in the pen colour; each line kDxfLineSpacing heights below the one before,
  // across the baseline.
  void DrawTextObject(const ObjectClass& object, int mode) override;
  bool ShowArrows() const override;       // false
  bool ShowArrowNames() const override;   // false
  bool ShowArrowValues() const override;  // false
  // The screen renderer's answer (0 without one).
  int LengthFormat() const override;
  // A two-vertex POLYLINE in the pen colour.
  void DrawLine(double x1, double y1, double x2, double y2) override;
  // A closed POLYLINE of the points and the first point again, in the pen colour.
  void DrawPolygon(std::span<const WorldPoint> points) override;
  // A line between two device points, converted to world points.
  void DrawDeviceLine(int x1, int y1, int x2, int y2);

 private:
  DXFHolder& holder_;
};
