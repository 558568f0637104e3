/*
 * Each snap mode turns the pointer position into a nearby point to snap to: a grid node, the
 * nearest vertex, the nearest point on an outline, a point lined up with the last point, an edge's
 * middle, a crossing of two outlines, an offset corner, or a point at a measured distance. Every
 * search walks the same list of visible, non-construction objects on layers that are on, and skips
 * any vertex or edge being dragged. FindCandidate records the object and edge it settled on in
 * SnappedObject and SnappedPoint, and ToYaml reads them back, so ToYaml describes the most recent
 * search. The intersection and measured-distance modes reuse the end-point vertex search. The
 * measured-distance mode needs a Click that picks a reference vertex before it measures.
 */
#include "core/snap_modes.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/dialog_abs.h"
#include "core/system_abstract.h"
#include "model/constructions.h"
#include "model/drawing.h"
#include "model/graphics.h"
#include "model/intersections.h"
#include "model/nearest.h"
#include "model/object_yaml.h"
#include "model/outline_walk.h"
#include "model/tolerance.h"
#include "model/xarc.h"

namespace {

// A dragged point follows the pointer, so snapping to it would snap the pointer onto itself; a
// null point counts as not dragged.
bool Dragged(const PointClass* point) {
  return point != nullptr && (point->HighlightFlags & DrawFlags::kDragged) != 0;
}

// The edge that starts at the point moves with the pointer when either of its ends
// is being dragged.
bool EdgeDragged(const ObjectClass* object, const PointClass* point) {
  return Dragged(point) || Dragged(NextInRing(object, point));
}

// Squared, because the distances are only compared with each other and squaring keeps their order
// without a square root: (3,4) against (0,0) gives 25.
double SquaredDistance(double x1, double y1, double x2, double y2) {
  const double dx = x1 - x2;
  const double dy = y1 - y2;
  return dx * dx + dy * dy;
}

// The objects snapping looks at, in drawing order.
std::vector<ObjectClass*> SnapObjects() {
  std::vector<ObjectClass*> objects;
  const DrawingData* drawing = SystemAbstract::CurrentDrawing();
  // With no drawing the list is empty, so every mode finds nothing.
  if (drawing == nullptr) return objects;
  for (ObjectClass* object : drawing->Objects()) {
    if (TakesPartInSnap(*drawing, object)) objects.push_back(object);
  }
  return objects;
}

// A one-point object, or one whose points do not all lie at its first point.
bool HasExtent(const ObjectClass* object) {
  // An object with no points has no place to snap to.
  const PointClass* first = object->FirstPoint();
  if (first == nullptr) return false;
  if (first->Next() == nullptr) return true;
  // The farthest distance only grows, and once it is not nearly nothing it stays so:
  // the first point that tells settles it.
  double farthest = 0.0;
  for (const PointClass* q : object->Points()) {
    farthest = std::max(farthest, PointDistance(*first, *q));
    // Points (0,0), (0,0), (2,0): farthest stays 0 for the first two and becomes 2 at the third,
    // so the loop returns true there.
    if (!NearlyEqual(farthest, 0.0, 0)) return true;
  }
  return false;
}

void AddPoint(YamlStringList& record, const char* key, const PointClass* point,
              const ObjectClass* object) {
  // The point is written as a nested list under the key, through PointToYaml with its object.
  record.AddKeyList(key, PointToYaml(point, object));
}

// "LineStyle" and the points of the edge that starts at the point: a curve's three
// points, or a straight edge's two.
void AddEdge(YamlStringList& record, const ObjectClass* object, const PointClass* point) {
  const PointClass* next = NextInRing(object, point);
  // A point of type 'X' starts a curve made of it, the next point (the corner) and the point after
  // that.
  if (point != nullptr && point->type == 'X') {
    record.AddKeyValue("LineStyle", "Arc");
    AddPoint(record, "Start", point, object);
    AddPoint(record, "Corner", next, object);
    AddPoint(record, "End", NextInRing(object, next), object);
  } else {
    record.AddKeyValue("LineStyle", "Line");
    AddPoint(record, "Start", point, object);
    AddPoint(record, "End", next, object);
  }
}

// One record type for the Nearest and MidPoint modes, which differ only in the "Type" text.
pYamlStringList EdgeRecord(const char* type, const ObjectClass* object, const PointClass* point) {
  pYamlStringList record = NewYamlStringList();
  record->AddKeyValue("Type", type);
  AddEdge(*record, object, point);
  return record;
}

double AngleFromCentre(double dx, double dy) {
  // A point at, or nearly at, the centre has no direction; 0 is given so the mean below stays
  // defined.
  if (NearlyEqual(dx, 0.0, 0) && NearlyEqual(dy, 0.0, 0)) return 0.0;
  return std::atan2(dy, dx);
}

// The point of the curve X-C-E halfway round it: the chord point nearest the unit
// step from the curve's centre along the mean of the angles of its two ends.
void CurveMidPoint(const PointClass& x, const PointClass& c, const PointClass& e, PointClass& out) {
  PointClass centre(0.0, 0.0, 0);
  XarcMapPoint(centre, x, c, e);
  double a1 = AngleFromCentre(x.x - centre.x, x.y - centre.y);
  double a2 = AngleFromCentre(e.x - centre.x, e.y - centre.y);
  constexpr double pi = std::numbers::pi;
  // Both ends on the negative x axis side: take the same branch for both, so that
  // the mean lies between them.
  if (a1 == pi || a1 == -pi) a1 = a2 < 0 ? -pi : pi;
  if (a2 == pi || a2 == -pi) a2 = a1 < 0 ? -pi : pi;
  const double m = (a1 + a2) / 2.0;
  // Only the direction matters here: the unit step is pulled onto the curve's chords by the next
  // call, so the curve's radius need not be known.
  out.x = centre.x + std::cos(m);
  out.y = centre.y + std::sin(m);
  NearestOnXarcChordsPt(x, c, e, out);
}

}  // namespace

bool TakesPartInSnap(const DrawingData& drawing, const ObjectClass* object) {
  // Null objects, hidden objects, construction objects and objects on layers that are off take no
  // part in any snap search.
  return object != nullptr && object->IsVisible() &&
         (object->flags & ObjectClass::kConstructionFlag) == 0 && drawing.IsObjectLayerOn(object);
}

// ---- Grid ----------------------------------------------------------------------------

SnapTypeGrid::SnapTypeGrid() {
  DrawingData* drawing = SystemAbstract::CurrentDrawing();
  // Choosing grid snap turns the grid on and draws it when it is not shown, so the nodes being
  // snapped to are visible.
  if (drawing == nullptr || drawing->GridShown()) return;
  drawing->ToggleGrid();
  if (AbstractGraphics* screen = GetScreenGraphics()) screen->DrawGrid();
}

bool SnapTypeGrid::FindCandidate(const PointClass& p, PointClass& out) {
  const DrawingData* drawing = SystemAbstract::CurrentDrawing();
  if (drawing == nullptr) return false;
  double s = drawing->GridSpacing;
  // Without a system object the spacing is used as stored.
  if (SystemObject != nullptr) s = SystemObject->ToInternalUnits(s, false);
  // A grid without spacing has no nodes (dividing by it would make no point at all).
  if (s == 0.0 || !std::isfinite(s)) return false;
  // Rounds to the nearest multiple of the spacing: s = 0.5 and p.x = 1.3 give floor(3.1) = 3, so
  // out.x = 1.5; a value exactly halfway rounds up, so -0.5 with s = 1 gives 0.
  out.x = s * std::floor(p.x / s + 0.5);
  out.y = s * std::floor(p.y / s + 0.5);
  return true;
}

// ---- End point ---------------------------------------------------------------------

bool SnapTypeEnd::FindNearestVertex(const PointClass& p, PointClass& out, int& outType) {
  // Cleared first, so a search that finds nothing leaves no stale vertex for ToYaml or for callers
  // reading SnappedPoint.
  SnappedObject = nullptr;
  SnappedPoint = nullptr;
  outType = 0;
  // best only counts once SnappedPoint is set; the null test below stands in for an infinite
  // start.
  double best = 0.0;
  for (ObjectClass* object : SnapObjects()) {
    if (!HasExtent(object)) continue;
    for (PointClass* point : object->Points()) {
      if (Dragged(point)) continue;
      const double d = SquaredDistance(point->x, point->y, p.x, p.y);
      // A vertex at the same place as the current best, on a lower layer, takes over the name,
      // while out, best and outType keep their values; among equal distances otherwise the first
      // found wins, since the test is strict.
      if (SnappedPoint != nullptr && object->layer < SnappedObject->layer &&
          point->SamePosition(*SnappedPoint)) {
        // One place, several vertices: the lowest layer names it.
        SnappedObject = object;
        SnappedPoint = point;
      } else if (SnappedPoint == nullptr || d < best) {
        SnappedObject = object;
        SnappedPoint = point;
        best = d;
        out.x = point->x;
        out.y = point->y;
        outType = point->type;
      }
    }
  }
  return SnappedPoint != nullptr;
}

bool SnapTypeEnd::FindCandidate(const PointClass& p, PointClass& out) {
  // Only the position is wanted here; the vertex type is dropped.
  int type = 0;
  return FindNearestVertex(p, out, type);
}

pYamlStringList SnapTypeEnd::ToYaml() {
  pYamlStringList record = NewYamlStringList();
  record->AddKeyValue("Type", "EndPoint");
  AddPoint(*record, "End", SnappedPoint, SnappedObject);
  return record;
}

// ---- Nearest ---------------------------------------------------------------------

bool SnapTypeNearest::FindCandidate(const PointClass& p, PointClass& out) {
  bool found = false;
  double best = 0.0;
  for (ObjectClass* object : SnapObjects()) {
    PointClass nearest(p.x, p.y, 0);
    PointClass* edgeStart = nullptr;
    // The call returns the distance and moves nearest onto the object; edgeStart names the edge it
    // landed on, and an object that yields none is skipped.
    const double d = NearestPointOnObjectPt(nearest, object, &edgeStart);
    if (edgeStart == nullptr || EdgeDragged(object, edgeStart)) continue;
    // Strict comparison: on equal distances the object earlier in drawing order is kept.
    if (!found || d < best) {
      found = true;
      best = d;
      out.x = nearest.x;
      out.y = nearest.y;
      SnappedObject = object;
      SnappedPoint = edgeStart;
    }
  }
  return found;
}

pYamlStringList SnapTypeNearest::ToYaml() { return EdgeRecord("Nearest", SnappedObject, SnappedPoint); }

// ---- Ortho --------------------------------------------------------------------------

bool SnapTypeOrtho::FindCandidate(const PointClass& p, PointClass& out) {
  if (SystemObject == nullptr) return false;
  const PointClass& last = SystemObject->LastPoint;
  // The axis the pointer has moved farther along is kept and the other is locked to the last
  // point: last (0,0) and p (5,2) give (5,0), p (1,3) gives (0,3); equal moves give the horizontal
  // line.
  if (std::fabs(p.x - last.x) < std::fabs(p.y - last.y)) {
    out.x = last.x;
    out.y = p.y;
  } else {
    out.x = p.x;
    out.y = last.y;
  }
  return true;
}

bool SnapTypeOrtho::IsWithinTolerance(const PointClass& p, const PointClass& out) {
  // Snaps only when the pointer already lies within Tolerance of the horizontal or vertical line
  // through the last point; the coordinate that FindCandidate copied from the pointer matches it
  // exactly.
  return (NearlyEqual(out.x, p.x, 0) && std::fabs(out.y - p.y) < Tolerance) ||
         (NearlyEqual(out.y, p.y, 0) && std::fabs(out.x - p.x) < Tolerance);
}

// ---- Mid point ----------------------------------------------------------------------

bool SnapTypeMidPoint::FindCandidate(const PointClass& p, PointClass& out) {
  SnappedObject = nullptr;
  SnappedPoint = nullptr;
  // FirstCandidate marks that no middle has been found yet, so BestDistance needs no starting
  // value.
  FirstCandidate = true;
  for (ObjectClass* object : SnapObjects()) {
    if (!IsPieceType(object->type)) continue;
    for (PointClass* point : object->Points()) {
      // Only edges that start at an 'L' or 'X' point have a middle here; other point types are
      // passed over.
      if (point->type != 'L' && point->type != 'X') continue;
      if (EdgeDragged(object, point)) continue;
      const PointClass* next = NextInRing(object, point);
      PointClass middle;
      if (point->type == 'L') {
        // A straight edge's middle is the average of its ends: (0,0) to (4,2) gives (2,1).
        middle.x = (point->x + next->x) / 2.0;
        middle.y = (point->y + next->y) / 2.0;
      } else {
        // A curve passes its start, its corner and the point after the corner.
        CurveMidPoint(*point, *next, *NextInRing(object, next), middle);
      }
      const double d = SquaredDistance(middle.x, middle.y, p.x, p.y);
      if (FirstCandidate || d < BestDistance) {
        FirstCandidate = false;
        BestDistance = d;
        CandidateX = middle.x;
        CandidateY = middle.y;
        SnappedObject = object;
        SnappedPoint = point;
      }
    }
  }
  // No piece had a qualifying edge; out is left untouched.
  if (FirstCandidate) return false;
  out.x = CandidateX;
  out.y = CandidateY;
  return true;
}

// The middle of an edge is written with the type "Center".
pYamlStringList SnapTypeMidPoint::ToYaml() { return EdgeRecord("Center", SnappedObject, SnappedPoint); }

// ---- Intersection ----------------------------------------------------------------

bool SnapTypeInter::FindCandidate(const PointClass& p, PointClass& out) {
  IsIntersection = false;
  FirstObject = SecondObject = nullptr;
  FirstPoint = SecondPoint = nullptr;
  double best = 0.0;

  // Only objects whose outline passes near the pointer can cross near it.
  std::vector<ObjectClass*> near;
  // Only objects that come within Tolerance of the pointer are kept, which bounds the pair loop
  // below.
  for (ObjectClass* object : SnapObjects()) {
    double nx = 0.0, ny = 0.0;
    if (NearestPointOnObject(p.x, p.y, object, nx, ny, nullptr) < Tolerance) near.push_back(object);
  }
  // Each pair of distinct objects is tested once (j starts after i); an object is not tested
  // against itself.
  for (std::size_t i = 0; i < near.size(); ++i) {
    ObjectClass* a = near[i];
    for (std::size_t j = i + 1; j < near.size(); ++j) {
      ObjectClass* b = near[j];
      for (PointClass* pa : a->Points()) {
        if (EdgeDragged(a, pa)) continue;
        for (PointClass* pb : b->Points()) {
          if (EdgeDragged(b, pb)) continue;
          // The crossings are written into the member array Hits, and the call returns how many it
          // found.
          int hits = IntersectObjectSegments(a, pa, b, pb, Hits[0], Hits[1], Hits[2], Hits[3], true);
          // Only curve against curve stores four hits; a straight edge and a curve store two.
          hits = std::min(hits, pa->type == 'X' && pb->type == 'X' ? 4 : 2);
          for (int k = 0; k < hits; ++k) {
            const double d = SquaredDistance(Hits[k].x, Hits[k].y, p.x, p.y);
            if (!IsIntersection || d < best) {
              IsIntersection = true;
              best = d;
              WorkPoint.x = Hits[k].x;
              WorkPoint.y = Hits[k].y;
              FirstObject = a;
              SecondObject = b;
              FirstPoint = pa;
              SecondPoint = pb;
            }
          }
        }
      }
    }
  }

  PointClass vertex;
  int type = 0;
  // A vertex closer than every crossing wins, and so does any vertex when nothing crosses; the
  // vertex search also sets SnappedObject and SnappedPoint. On equal distances the crossing is
  // kept, since the test is strict.
  const bool vertexFound = FindNearestVertex(p, vertex, type);
  if (vertexFound &&
      (!IsIntersection || SquaredDistance(vertex.x, vertex.y, p.x, p.y) < best)) {
    // Cleared so ToYaml writes an end-point record for the vertex.
    IsIntersection = false;
    out.x = vertex.x;
    out.y = vertex.y;
    return true;
  }
  if (!IsIntersection) return false;
  // The vertex search above already changed these, so they are set again to the first edge of the
  // winning crossing.
  SnappedObject = FirstObject;
  SnappedPoint = FirstPoint;
  out.x = WorkPoint.x;
  out.y = WorkPoint.y;
  return true;
}

pYamlStringList SnapTypeInter::ToYaml() {
  // When a vertex won, the record is the end-point record of that vertex.
  if (!IsIntersection) return SnapTypeEnd::ToYaml();
  pYamlStringList record = NewYamlStringList();
  record->AddKeyValue("Type", "Intersect");
  // The first edge's keys end in 1 and the second's in 2; each edge is written as a curve (three
  // points) or a straight edge (two), as in AddEdge.
  const PointClass* next1 = NextInRing(FirstObject, FirstPoint);
  if (FirstPoint != nullptr && FirstPoint->type == 'X') {
    AddPoint(*record, "Start1", FirstPoint, FirstObject);
    AddPoint(*record, "Corner1", next1, FirstObject);
    AddPoint(*record, "End1", NextInRing(FirstObject, next1), FirstObject);
    record->AddKeyValue("LineStyle1", "Arc");
  } else {
    record->AddKeyValue("LineStyle1", "Line");
    AddPoint(*record, "Start1", FirstPoint, FirstObject);
    AddPoint(*record, "End1", next1, FirstObject);
  }
  const PointClass* next2 = NextInRing(SecondObject, SecondPoint);
  if (SecondPoint != nullptr && SecondPoint->type == 'X') {
    record->AddKeyValue("LineStyle2", "Arc");
    AddPoint(*record, "Start2", SecondPoint, SecondObject);
    AddPoint(*record, "Corner2", next2, SecondObject);
    AddPoint(*record, "End2", NextInRing(SecondObject, next2), SecondObject);
  } else {
    record->AddKeyValue("LineStyle2", "Line");
    AddPoint(*record, "Start2", SecondPoint, SecondObject);
    AddPoint(*record, "End2", next2, SecondObject);
  }
  return record;
}

// ---- Offset -------------------------------------------------------------------------

SnapTypeOffset::SnapTypeOffset(bool ask) {
  // The dialog is shown only when asked for; without it the stored offsets are used as they are.
  if (!ask || SystemObject == nullptr || DialogService == nullptr) return;
  // The dialog shows and edits the offsets in display units; they are stored back in internal
  // units.
  double first = SystemObject->ToDisplayUnits(SystemObject->SnapOffset1, false);
  double second = SystemObject->ToDisplayUnits(SystemObject->SnapOffset2, false);
  DialogService->DialogBegin("Snap to Offset");
  DialogService->DialogAddDouble("Distance :", first);
  DialogService->DialogAddDouble("Distance :", second);
  Accepted = DialogService->DialogRun();
  // Written back whether or not the dialog was accepted.
  SystemObject->SnapOffset1 = SystemObject->ToInternalUnits(first, false);
  SystemObject->SnapOffset2 = SystemObject->ToInternalUnits(second, false);
}

bool SnapTypeOffset::FindCandidate(const PointClass& p, PointClass& out) {
  if (SystemObject == nullptr) return false;
  const double d1 = SystemObject->SnapOffset1;
  const double d2 = SystemObject->SnapOffset2;
  // Only corners within four times the larger offset are tried, but never closer than Tolerance:
  // offsets 0.5 and 1 give 4; two zero offsets give Tolerance.
  const double radius = std::max(4.0 * std::max(d1, d2), Tolerance);
  struct Pass {
    double first, second;
  };
  std::vector<Pass> passes{{d1, d2}};
  // Both orders of the two distances are tried unless they are nearly equal; with both sides that
  // is up to four points per corner.
  if (!NearlyEqual(d1, d2, 0)) passes.push_back({d2, d1});

  bool found = false;
  double best = 0.0;
  for (ObjectClass* object : SnapObjects()) {
    if (!IsPieceType(object->type) || object->PointCount() < 2) continue;
    for (const Pass& pass : passes) {
      for (int side = 0; side <= 1; ++side) {
        // Starting from the last point makes the first corner's previous point wrap round the
        // ring.
        const PointClass* previous = object->LastPoint();
        for (const PointClass* corner : object->Points()) {
          const PointClass* following = NextInRing(object, corner);
          const PointClass* before = previous;
          previous = corner;
          // A corner is skipped when it or either neighbour is being dragged, since the offset
          // point depends on all three.
          if (Dragged(before) || Dragged(corner) || Dragged(following)) continue;
          if (PointDistance(*corner, p) > radius) continue;
          OffsetCorner(*before, *corner, *following, pass.first, pass.second, side, WorkPoint);
          const double d = SquaredDistance(WorkPoint.x, WorkPoint.y, p.x, p.y);
          if (!found || d < best) {
            found = true;
            best = d;
            out.x = WorkPoint.x;
            out.y = WorkPoint.y;
          }
        }
      }
    }
  }
  return found;
}

// ---- Measured distance -------------------------------------------------------------

SnapTypeMeasuredDist::SnapTypeMeasuredDist(bool ask) {
  // Only a run of the dialog that is accepted changes SnapDistance; a cancel returns before the
  // status prompt.
  if (!ask || SystemObject == nullptr || DialogService == nullptr) return;
  double distance = SystemObject->ToDisplayUnits(SystemObject->SnapDistance, false);
  DialogService->DialogBegin("Snap to Measured Distance");
  DialogService->DialogAddDouble("Distance :", distance);
  Accepted = DialogService->DialogRun();
  if (!Accepted) return;
  SystemObject->PrintStatus(" *Select reference point* ");
  SystemObject->SnapDistance = SystemObject->ToInternalUnits(distance, false);
}

// Returns false, so a vertex search made through this mode finds nothing; FindCandidate below
// calls the end-point search by its full name instead.
bool SnapTypeMeasuredDist::FindNearestVertex(const PointClass& /*p*/, PointClass& /*out*/,
                                             int& /*outType*/) {
  return false;
}

bool SnapTypeMeasuredDist::FindCandidate(const PointClass& p, PointClass& out) {
  if (ReferenceChosen) {
    // The reference's object may have gone with an undo or a delete since it was
    // chosen; then there is nothing to measure along.
    const DrawingData* drawing = SystemAbstract::CurrentDrawing();
    // The object must still be in the drawing and still hold the reference vertex.
    if (drawing != nullptr && drawing->HasObject(SnappedObject) &&
        SnappedObject->HasPoint(SnappedPoint)) {
      // Without a system object the distance is 0.
      const double distance = SystemObject != nullptr ? SystemObject->SnapDistance : 0.0;
      return PointAtDistanceFrom(SnappedObject, Reference, distance, p, out);
    }
    // A reference that has gone is dropped, and the search goes on as if none were chosen.
    Reset();
  }
  int type = 0;
  if (!SnapTypeEnd::FindNearestVertex(p, out, type)) return false;
  // Before a reference is chosen, only vertices of type 'L', 'O' or 'X' are offered; out has
  // already been written even when this returns false.
  return type == 'L' || type == 'O' || type == 'X';
}

void SnapTypeMeasuredDist::Reset() { ReferenceChosen = false; }

bool SnapTypeMeasuredDist::Click() {
  // A click while a reference is held drops it and asks for a new one.
  if (ReferenceChosen) {
    if (SystemObject != nullptr) SystemObject->PrintStatus("*Select reference point*");
    ReferenceChosen = false;
    return true;
  }
  const AbstractGraphics* screen = GetScreenGraphics();
  if (screen == nullptr) return true;
  // The raw cursor is snapped, so the reference is always a vertex found by the search and not the
  // bare pointer position.
  PointClass raw(screen->RawCursorX, screen->RawCursorY, 0);
  PointClass snapped;
  if (!Snap(raw, snapped) || SnappedPoint == nullptr) return true;
  // The vertex's coordinates are copied at click time, while SnappedObject and SnappedPoint stay
  // named so FindCandidate can check that they still exist.
  Reference.x = SnappedPoint->x;
  Reference.y = SnappedPoint->y;
  ReferenceChosen = true;
  if (SystemObject != nullptr) SystemObject->PrintStatus("*Reference point selected*");
  // False only when a reference has just been chosen; every other path returns true.
  return false;
}
