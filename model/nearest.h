#pragma once
// Nearest points: of a segment, of an Xarc curve and of a whole outline to a given
// point (the nearest-point snap, picking a segment, dividing and adding vertices).
// An 'L' point starts a straight edge to the next point, an 'X' point a curve X-C-E;
// 'C' and 'O' points start nothing.

class ObjectClass;
class PointClass;

// Distance from P to the segment AB; (nx, ny) receives the nearest point: the foot of
// the perpendicular when it falls strictly inside the segment, else the nearer end
// (B on a tie).
double DistanceToSegment(double px, double py, double ax, double ay, double bx, double by, double& nx,
                         double& ny);
double DistanceToSegmentPt(const PointClass& p, const PointClass& a, const PointClass& b, PointClass& nearest);

// Distance from P to the segment AB by projection (used for curve chords); the
// nearest point goes to (nx, ny). A segment whose ends are the same point is that point.
double ProjectOntoSegment(double px, double py, double ax, double ay, double bx, double by, double& nx,
                          double& ny);
// `nearest` may be null when only the distance is wanted.
double ProjectOntoSegmentPt(const PointClass& p, const PointClass& a, const PointClass& b, PointClass* nearest);

// (B - A) . (P - B): positive when P lies beyond B as seen from A.
double SegmentEndDot(double ax, double ay, double bx, double by, double px, double py);

// Replaces (x, y) by the nearest point of the curve's sampled chords.
void NearestOnXarcChords(double xx, double xy, double cx, double cy, double ex, double ey, double& x, double& y);
void NearestOnXarcChordsPt(const PointClass& x, const PointClass& c, const PointClass& e, PointClass& point);

// Distance from P to the curve of the object that starts at X, and the nearest point.
double NearestPointOnXarc(const ObjectClass* object, const PointClass* x, const PointClass& p,
                          PointClass& nearest);

// Distance from (px, py) to the object's outline (1e13 when the object has no edge or
// point to measure to), the nearest point, and in `edgePoint` (when given) the first
// point of the edge where it lies (null when nothing was measured).
double NearestPointOnObject(double px, double py, const ObjectClass* object, double& nx, double& ny,
                            PointClass** edgePoint);
// The same; `point` holds P and receives the nearest point.
double NearestPointOnObjectPt(PointClass& point, const ObjectClass* object, PointClass** edgePoint);

// The first point of the object that is SamePoint with (x, y), else null.
PointClass* FindPointAt(const ObjectClass* object, double x, double y);
