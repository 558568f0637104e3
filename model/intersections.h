#pragma once
// Intersections of lines, segments, circles and Xarc curves, and of the edges that
// start at given points of two objects. Curves are intersected chord by chord over
// their XarcPieces samples, so a hit on a curve is exact only up to the sampling.
//
// Coordinates are passed as doubles (x1, y1, x2, y2, ...); the *Pt forms take points.
// "ends included" decides whether a hit at an end point shared by both segments counts.

class ObjectClass;
class PointClass;

// The lines P1P2 and P3P4 by Cramer's rule. False, outputs untouched, only when the
// determinant is exactly 0 (exactly parallel); nearly parallel lines meet far away.
bool IntersectInfiniteLines(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                            double y4, double& x, double& y);
bool IntersectInfiniteLinesPt(const PointClass& p1, const PointClass& p2, const PointClass& p3,
                              const PointClass& p4, PointClass& out);

// As IntersectInfiniteLines; with `segments` the point must also lie within both
// segments' boxes (ends included), else the outputs become (0, 0) and the result false.
bool IntersectLines(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                    bool segments, double& x, double& y);

// The point, known to lie on the line of P1P2, lies within the segment. Inclusive:
// within the box on both axes, ends counting. Exclusive: strictly inside, on y alone for
// a vertical segment and on x alone for a horizontal one.
bool WithinSegmentBox(double x, double y, double x1, double y1, double x2, double y2, bool inclusive);

// P3 lies on the segment P1P2 (on its line within the comparison tolerance, and within
// its box, ends included).
bool IsOnSegment(double x1, double y1, double x2, double y2, double x3, double y3);
bool IsOnSegmentPt(const PointClass& p1, const PointClass& p2, const PointClass& p3);

// The intersection point of the segments AB and CD.
bool IntersectSegments(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy,
                       double& x, double& y, bool endsIncluded);
bool IntersectSegmentsPt(const PointClass& a, const PointClass& b, const PointClass& c, const PointClass& d,
                         PointClass& out, bool endsIncluded);
bool SegmentsIntersect(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy,
                       bool endsIncluded);

// The two crossing points P and Q of two circles: 2, or 0 with both set to (0, 0).
// Touching circles give the touching point twice, also when rounding puts them a hair
// apart or a hair into each other; circles about the same centre never cross.
int IntersectCircles(double x1, double y1, double r1, double x2, double y2, double r2, double& px, double& py,
                     double& qx, double& qy);

// Hits of the segment S1S2 with the chords of the curve X-C-E, in chord order: the
// first goes to (x1, y1), every later one to (x2, y2). Returns the number of hits (more
// than 2 when a hit falls on a chord end shared by two chords).
int IntersectSegmentXarc(double xx, double xy, double cx, double cy, double ex, double ey, double s1x,
                         double s1y, double s2x, double s2y, double& x1, double& y1, double& x2, double& y2,
                         bool endsIncluded);
// The curve of the object that starts at X.
int IntersectSegmentWithXarcAt(const ObjectClass* object, const PointClass* x, const PointClass* segmentStart,
                               const PointClass* segmentEnd, PointClass& first, PointClass& second,
                               bool endsIncluded);
// The segment is the edge from `segmentPoint` to the next point of its object.
int IntersectSegmentWithXarc(const ObjectClass* curveObject, const PointClass* x,
                             const ObjectClass* segmentObject, const PointClass* segmentPoint, PointClass& first,
                             PointClass& second, bool endsIncluded);

// Hits of two curves, found chord by chord along curve 2; at most four are stored (in
// hx, hy), but every hit is counted.
int IntersectXarcs(double x1x, double x1y, double c1x, double c1y, double e1x, double e1y, double x2x,
                   double x2y, double c2x, double c2y, double e2x, double e2y, double (&hx)[4], double (&hy)[4],
                   bool endsIncluded);
int IntersectXarcsOfObjects(const ObjectClass* a, const PointClass* x1, const ObjectClass* b,
                            const PointClass* x2, PointClass& p1, PointClass& p2, PointClass& p3, PointClass& p4,
                            bool endsIncluded);

// Hits between the edge that starts at pA in A and the edge that starts at pB in B, by
// their point types ('L' straight, 'X' curve; others start no edge). Up to four points
// are written to p1 .. p4 in order; the count is returned.
int IntersectObjectSegments(const ObjectClass* a, const PointClass* pA, const ObjectClass* b,
                            const PointClass* pB, PointClass& p1, PointClass& p2, PointClass& p3, PointClass& p4,
                            bool endsIncluded);
