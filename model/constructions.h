#pragma once
// The geometric steps behind the drafting commands, shared by commands, snaps and
// macro built-ins: points placed relative to others, the corner of a part of a curve,
// re-aligned curve corners, offset copies of points, and the outline surgery of the
// pleat, dart and quick-cut commands.

class ObjectClass;
class PointClass;

// The point at distance |P2 P3| from P2 on the perpendicular to P1P2 at P2, on P3's side.
void PerpendicularPoint(double& x, double& y, double x1, double y1, double x2, double y2, double x3, double y3);
void PerpendicularPointPt(PointClass& out, const PointClass& p1, const PointClass& p2, const PointClass& p3);

// The point beyond P2 on the ray P1 -> P2 at distance |P2 P3|.
void PointBeyond(double x1, double y1, double x2, double y2, double x3, double y3, double& x, double& y);

// The offset of the corner P1 between the legs P1P0 and P1P2: at distance d1 from the
// first leg and d2 from the second. `side` > 0 takes the other side of the corner.
void OffsetCorner(const PointClass& p0, const PointClass& p1, const PointClass& p2, double d1, double d2, int side,
                  PointClass& out);

// The point at distance s along the edge that starts at `point`. False for 'C' and 'O'
// points, for a distance beyond the edge (for a straight edge `out` is still set) and
// for a negative distance along a curve.
bool PointAlongSegment(const ObjectClass* object, const PointClass* point, double s, PointClass& out);

// The point at `distance` along the outline from its vertex nearest P, forward or
// backward, whichever lands nearer the cursor (city-block distance). Without an object
// `out` takes the cursor and the result is false; false too when neither way gives a
// point (an infinite distance gives none).
bool PointAtDistanceFrom(const ObjectClass* object, const PointClass& p, double distance,
                         const PointClass& cursor, PointClass& out);

// The corner of the part of the curve X-C-E between its points P1 and P2: where the
// curve's tangents there meet; the midpoint of P1 and P2 when X, C and E are collinear.
// When the two tangents do not meet (P1 and P2 coincide): false, outputs untouched.
bool SubcurveCorner(double xx, double xy, double cx, double cy, double ex, double ey, double p1x, double p1y,
                    double p2x, double p2y, double& x, double& y);
bool SubcurveCornerPt(const PointClass& x, const PointClass& c, const PointClass& e, const PointClass& p1,
                      const PointClass& p2, PointClass& out);

// Moves C2 so that curve 2's legs run parallel to curve 1's (C2 stays when the lines
// through X2 and E2 do not meet).
void MatchXarcCorner(const PointClass& x1, const PointClass& c1, const PointClass& e1, const PointClass& x2,
                     PointClass& c2, const PointClass& e2);
// For every pair of coinciding corners of A and B whose curves share exactly one end,
// realigns B's curve to A's.
void MatchSharedXarcCorners(const ObjectClass* a, ObjectClass* b);

// A's plaid points, then its outline points, set to B's moved by (dx, dy), pairwise
// while both lists last.
void CopyPointsOffset(ObjectClass* a, const ObjectClass* b, double dx, double dy);

// Moves B's points into A's outline at their common edge, or else at their closest
// points. B keeps the two end points of the run (its caller deletes it).
void MergeObjects(ObjectClass* a, ObjectClass* b);

// Cuts `source` along the two-point `line`: both cut points go into the outline (curves
// split there), and the part from the line's end round to its start moves to `result`,
// which takes the source's attributes. Both end up holding both cut points.
void SplitObjectByLine(ObjectClass* result, ObjectClass* source, const ObjectClass* line);

// Replaces the run P .. Q of A (in A's order, wrapping) by copies of the chain that
// starts at `chain` (the last copy taking Q's type), and puts copies of the removed run
// into B in place of B's points (B's last point taking R's type).
void ReplacePointRun(ObjectClass* a, PointClass* p, PointClass* q, ObjectClass* b, const PointClass* chain,
                     const PointClass* r);

// Stretches the two-point line across the object and ends it on the outline (the first
// two edge hits), or at the object's extent when it meets fewer than two edges.
void ClipLineToObject(ObjectClass* object, ObjectClass* line);
