#pragma once
// SeamData: the shared work record of the seam-allowance and facing commands. Each
// draws a new piece along a run of an existing outline picked with a segment tool:
//   - a seam allowance is an offset outline outside the piece, at one distance
//     along the run (and, closed, at a second distance round the rest);
//   - a straight facing is a strip inside the piece, bounded by the run and an
//     offset line at the facing's width;
//   - a curved facing is a strip whose inner edge is one curve from a width at the
//     start to a width at the end.
//
// The side: the source's signed area says which way it turns, so one side flag
// puts a positive distance outside the piece on both turning directions and both
// walk directions. Every offset vertex is OffsetCorner of the vertex between its
// neighbours in walk order; a curve of the run gives an offset curve whose ends
// are offset corners and whose corner is then placed so that its legs run parallel
// to the source curve's (MatchXarcCorner).
//
// The new piece is the running command's Obj[0]. When it cannot be made (no
// command, no selected run, no drawing) the operation sets the error flag and
// draws nothing. User-interface thread only.
#include "core/select_points.h"

class ObjectClass;
class PointClass;
class TFunction;

class SeamData {
 public:
  // The source outline's signed area is negative; picks the offset side.
  bool SideFlag = false;
  // Inches: the distance of the next offset vertex; the commands' start sets it to
  // the drawing's offset distance.
  double OffsetDistance = 0.0;
  // Inches: the distance the run started with (seam allowance).
  double FirstDistance = 0.0;
  // The running command: Obj[0] holds the new piece; FlowIndex may be advanced.
  TFunction* Command = nullptr;
  // The way round the source from the first tool.
  OutlineStep WalkDirection = StepToNextPoint;
  // The first point of the first selected segment.
  PointClass* StartPoint = nullptr;

  // Kept in inches from one run of a command to the next; 0 at start, when the
  // dialogs offer 1 display unit instead.
  double FacingWidth = 0.0;
  double EndOneWidth = 0.0;
  double EndTwoWidth = 0.0;

  // Appends V's offset point (and its corner's, when V starts a curve in walk
  // order) to the new piece, d1 from the leg before V and d2 from the leg after.
  void OffsetVertex(ObjectClass* source, PointClass* v, double d1, double d2);
  // The second segment tool starts at the point on the first tool's object,
  // walking the first tool's way, and picks only the run's end.
  void ContinueSegmentSelection(PointClass* point);
  // The seam allowance along the first segment; its dialog's mode decides whether
  // the piece stays open, is closed round the outline, or waits for a second run.
  void SeamAllowance(bool& error);
  void StraightFacing(bool& error);
  void CurvedFacing(bool& error);

  // The new piece (the command's Obj[0]), or null.
  ObjectClass* Piece() const;

 private:
  // The run of the first tool: its object (or decurved copy), start and end, and
  // the points it picked. False when there is none.
  bool ReadRun(ObjectClass*& source, PointClass*& start, PointClass*& end, std::vector<PointClass*>& picked);
  // Makes the new piece of the source's type; false (nothing made) without a
  // drawing or a command.
  bool MakePiece(ObjectClass* source, bool copyAttributes);
  // Offsets S, the picked points from S to E in walk order, and E, as the run asks:
  // the first offset vertex at `first`, every later one at `later`.
  void OffsetRun(ObjectClass* source, PointClass* start, PointClass* end, const std::vector<PointClass*>& picked,
                 double first, double later);
  // Closes a facing with the source run itself. A facing end that lies on a curve
  // of the source (startOnOutline, endOnOutline) gets a corner of its own, so that
  // the edge from it to the run's end follows that curve.
  void CloseFacing(ObjectClass* source, PointClass* start, PointClass* end, bool startOnOutline,
                   bool endOnOutline);
  // The facings' common start: reads the run, makes the piece, offsets the run at
  // `first` then `later`, and drops a trailing curve corner (the point before it
  // takes `lastType`). Null, with nothing left in the drawing, when no piece of at
  // least two points can be made.
  ObjectClass* OffsetFacingRun(ObjectClass*& source, PointClass*& start, PointClass*& end, double first,
                               double later, int lastType);
  // Takes a half-made piece out of the drawing again.
  void DropPiece();
  PointClass* StepBack(const ObjectClass* source, const PointClass* point) const;
  bool WalkingForwards() const { return WalkDirection == StepToNextPoint; }
};

// The directions P->Q and R->S differ by between 45 and 135 degrees:
// |sin(|angle(P->Q)| - |angle(R->S)|)| >= sin(pi/4).
bool DirectionsDiffer(const PointClass& p, const PointClass& q, const PointClass& r, const PointClass& s);
