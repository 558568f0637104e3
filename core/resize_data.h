#pragma once
// The shared work of the editing commands that scale, mirror, add vertices and
// change the drawing order: Resize (free factors in x and y), Scale (one factor),
// Mirror, Flip Horizontal and Flip Vertical, Add Vertex, To Front and To Back.
//
// Interactive transforms recompute every live object from its saved copy (the
// selection snapshot, BackupType) on each pointer move, so repeated moves never
// accumulate drift:  p = R + (sx (copy.x - R.x), sy (copy.y - R.y)).
// A mirror (sx sy < 0) also flips notch sides and the signs of grading-arrow
// offsets on the mirrored axis; arrow offsets keep their size.
//
// One instance of each record serves the commands; user-interface thread only.
#include <memory>
#include <vector>

#include "platform/ansi_string.h"

class DrawingData;
class ObjectClass;
class PointClass;
class SelectType;
class TFunction;

// ScaleObject modes: 0 proportional (one factor, or a pure mirror), 1 free factors;
// any other mode changes nothing.
inline constexpr int kScaleProportional = 0;
inline constexpr int kScaleFree = 1;

class FuncResizeData {
 public:
  FuncResizeData() = default;
  virtual ~FuncResizeData() = default;
  FuncResizeData(const FuncResizeData&) = delete;
  FuncResizeData& operator=(const FuncResizeData&) = delete;

  // ScaleObject in mode 0 when proportional, else in mode 1.
  virtual void TransformObject(ObjectClass* live, const ObjectClass* copy, const PointClass& reference,
                               double sx, double sy);

  double ScaleX = 1.0;  // the factors in force
  double ScaleY = 1.0;
  ObjectClass* BoxCopy = nullptr;  // "BOUNDARY-BOX": the saved rubber-band box
  ObjectClass* Box = nullptr;      // "BOUNDARY-BOX-1": the live one
  PointClass* Reference = nullptr; // the fixed point of the scaling
  double BoxWidth = 0.0;
  double BoxHeight = 0.0;
  double CursorX = 0.0;  // the cursor of the last move
  double CursorY = 0.0;
  double MeasureX = 0.0;  // the first point of an X/Y measurement
  double MeasureY = 0.0;
  char Axis = 'X';        // 'X' horizontal measurement, anything else vertical
  double NewDistance = 0.0;  // inches
  double FactorX = 1.0;      // entered factors
  double FactorY = 1.0;
  double MinX = 0.0, MinY = 0.0, MaxX = 0.0, MaxY = 0.0;  // the box corners
  bool Proportional = false;  // Scale rather than Resize
  TFunction* Command = nullptr;  // its first selection's snapshot is transformed
  double MagnitudeX = 0.0, MagnitudeY = 0.0, SignX = 1.0, SignY = 1.0;  // MakeUniform's work
  ObjectClass* PairLive = nullptr;  // the pair being processed
  ObjectClass* PairCopy = nullptr;

  // Sets the live object from its copy, scaled about the reference (see the unit
  // comment). Mode 0: unless sy is sx or -sx, sy becomes sx, so a pure mirror
  // survives. Texts and inserts take their size times sy and width times sx; in
  // mode 0 they also take the copy's angle, and a mirrored text moves its anchor
  // back by its measured width along that angle.
  static void ScaleObject(ObjectClass* live, const ObjectClass* copy, const PointClass& reference,
                          double sx, double sy, int mode);
  // Proportional only: both factors take the larger magnitude, each its own sign.
  void MakeUniform();
  // The factors from the cursor against the box corner away from the reference (1
  // on an axis where the box has no size), MakeUniform, then the box and every
  // snapshot pair are erased, transformed and drawn again. With record the factors
  // go to the command log (a click, not a move).
  void ResizeToCursor(bool record);
  // The factor dialog of the F accelerator; a factor of 0 is refused with a message
  // and taken as 1. False when cancelled; else the command goes on at step 2 and
  // the result is ApplyScaleFactors'.
  bool AskScaleFactors();
  // Applies the entered factors to every snapshot pair and records them; false,
  // nothing changed, when a factor is 0.
  bool ApplyScaleFactors();
  // Asks for the new length of the measurement from the measure point to (x, y),
  // shown in display units; true and NewDistance in inches when accepted.
  bool AskNewDistance(double x, double y);
  // Moves the tool's objects to the start of the drawing order (toBack: drawn
  // first, under everything) or to its end (on top), keeping their order.
  static void ChangeDrawOrder(SelectType* tool, bool toBack);

 private:
  // The factors in force applied to the box and to every snapshot pair; with draw,
  // each is erased before and drawn after in XOR.
  void TransformAll(bool draw, bool box);
};

// Moves the listed objects of the drawing to the start (toBack) or the end of its
// object list, keeping their order in the drawing; objects not in the drawing are
// passed over.
void MoveObjectsInDrawOrder(DrawingData& drawing, const std::vector<ObjectClass*>& objects, bool toBack);

// The add-vertex command's split: a scratch object (owned) and the points of the
// curve being split, X-C-E, the new vertex S and the two new corners.
class FuncAddVertexData {
 public:
  FuncAddVertexData();
  ~FuncAddVertexData();
  FuncAddVertexData(const FuncAddVertexData&) = delete;
  FuncAddVertexData& operator=(const FuncAddVertexData&) = delete;

  std::unique_ptr<ObjectClass> Scratch;
  PointClass* X = nullptr;
  PointClass* C = nullptr;
  PointClass* E = nullptr;
  PointClass* S = nullptr;
  PointClass* Corner1 = nullptr;
  PointClass* Corner2 = nullptr;

  // Places S at (x, y) on the curve X-C-E and the two corners so that both halves
  // lie on it.
  void MoveVertex(double x, double y);
};

// The work record of the commands that insert or load a grading table: the chosen
// grading-table file, a second text, and the table's rows.
struct FuncReadTableData {
  AnsiString Text;
  AnsiString FileName;
  std::vector<AnsiString> Rows;
};
