#pragma once
// The snap modes that find something to snap to: grid nodes, vertices, the nearest
// outline point, the horizontal or vertical through the last point, segment
// midpoints, intersections, corners of offset outlines and points at a set distance
// along an outline. SnapTypeOff (snap_type.h) is the mode that never snaps.
//
// What snapping looks at: the objects of the current drawing that are visible, on
// a shown layer and not construction objects (a command marks the objects it drags
// that way), and of those only the points without the dragged highlight bit
// (DrawFlags::kDragged), so the pointer never snaps onto the geometry that follows
// it. Candidates are found in inches; SnapType::Snap accepts one within 50 device
// pixels of the pointer.
//
// Each mode's log record (ToYaml) names the points it snapped to with their whole
// point maps; the command log writes it beside the clicked position.
//
// Modes keep raw pointers into the current drawing only until the next Snap; only
// the Measured Distance mode keeps its reference between calls, and it checks that
// the reference is still in the drawing before it uses it.
#include "core/snap_type.h"
#include "model/point.h"

class DrawingData;

// Whether snapping looks at the object: visible, on a shown layer, not a
// construction object.
bool TakesPartInSnap(const DrawingData& drawing, const ObjectClass* object);

// Grid nodes of the drawing's grid spacing (display units, converted to inches).
// Creating the mode turns the grid display on when it is off.
class SnapTypeGrid : public SnapType {
 public:
  SnapTypeGrid();
  bool FindCandidate(const PointClass& p, PointClass& out) override;
  int Id() override { return 2; }
  AnsiString Name() override { return "Grid"; }
};

// The nearest vertex. Among vertices at one place the object on the lowest layer
// number wins; on equal distances the first point found.
class SnapTypeEnd : public SnapType {
 public:
  pYamlStringList ToYaml() override;
  bool FindCandidate(const PointClass& p, PointClass& out) override;
  int Id() override { return 3; }
  AnsiString Name() override { return "EndPoint"; }
  // The nearest vertex of the objects that take part into out, its point type into
  // outType; sets SnappedObject and SnappedPoint. Objects whose points all lie at
  // one place (but more than one point) are passed over.
  virtual bool FindNearestVertex(const PointClass& p, PointClass& out, int& outType);
};

// The nearest point of any outline.
class SnapTypeNearest : public SnapType {
 public:
  pYamlStringList ToYaml() override;
  bool FindCandidate(const PointClass& p, PointClass& out) override;
  int Id() override { return 4; }
  AnsiString Name() override { return "Nearest"; }
};

// The horizontal or vertical through the system's last point, whichever the
// pointer is nearer to; accepted within the tolerance of that line near the point.
class SnapTypeOrtho : public SnapType {
 public:
  bool FindCandidate(const PointClass& p, PointClass& out) override;
  int Id() override { return 5; }
  AnsiString Name() override { return "Ortho"; }
  bool IsWithinTolerance(const PointClass& p, const PointClass& out) override;
};

// The nearest midpoint of a straight edge or of a curve of a piece.
class SnapTypeMidPoint : public SnapType {
 public:
  pYamlStringList ToYaml() override;
  bool FindCandidate(const PointClass& p, PointClass& out) override;
  int Id() override { return 6; }
  AnsiString Name() override { return "MidPoint"; }

  bool FirstCandidate = true;
  double BestDistance = 0.0;  // squared
  double CandidateX = 0.0;
  double CandidateY = 0.0;
};

// The nearest crossing of two objects near the pointer, or a vertex that is nearer.
class SnapTypeInter : public SnapTypeEnd {
 public:
  pYamlStringList ToYaml() override;
  bool FindCandidate(const PointClass& p, PointClass& out) override;
  int Id() override { return 7; }
  AnsiString Name() override { return "Intersection"; }

  bool IsIntersection = false;  // the candidate is a crossing, not a vertex
  ObjectClass* FirstObject = nullptr;
  ObjectClass* SecondObject = nullptr;
  PointClass* FirstPoint = nullptr;   // starts the crossing edge of FirstObject
  PointClass* SecondPoint = nullptr;  // starts the crossing edge of SecondObject
  PointClass WorkPoint;
  PointClass Hits[4];
};

// Corners of the outlines offset by the system's two snap offsets, either way round.
class SnapTypeOffset : public SnapType {
 public:
  // With ask, the dialog "Snap to Offset" edits the two offsets first (Accepted
  // tells whether it was accepted; the values are taken back either way).
  explicit SnapTypeOffset(bool ask);
  bool FindCandidate(const PointClass& p, PointClass& out) override;
  int Id() override { return 8; }
  AnsiString Name() override { return "Offset"; }

  PointClass WorkPoint;
};

// Points at the system's snap distance along an outline from a reference vertex.
// The first click on a vertex only chooses the reference; the next click passes
// the snapped point on and forgets the reference.
class SnapTypeMeasuredDist : public SnapTypeEnd {
 public:
  // With ask, the dialog "Snap to Measured Distance" edits the distance first.
  explicit SnapTypeMeasuredDist(bool ask);
  bool FindCandidate(const PointClass& p, PointClass& out) override;
  int Id() override { return 9; }
  AnsiString Name() override { return "Measured Distance"; }
  void Reset() override;
  bool Click() override;
  // Not used for the candidate search: finds nothing.
  bool FindNearestVertex(const PointClass& p, PointClass& out, int& outType) override;

  bool ReferenceChosen = false;
  PointClass Reference;  // position of the reference vertex
};
