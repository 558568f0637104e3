/*
 * Finds where straight segments, circles and three-point curves (start, control, end) cross. Each
 * straight line is solved in the form a*x + b*y = c, and the on-segment test allows rounding in
 * proportion to the size of the products involved. Curves are approximated by chords built from
 * the shared sample table, and bounding-box tests skip chord pairs that cannot meet. The
 * object-level functions start from a point in an object's ring and read the points after it. They
 * choose a routine by that point's type, write the crossings into the caller's points and return
 * how many were found.
 */
#include "model/intersections.h"

#include <algorithm>
#include <cmath>

#include "model/object.h"
#include "model/outline_walk.h"
#include "model/point.h"
#include "model/tolerance.h"
#include "model/xarc.h"

namespace {

// Half a turn; IntersectCircles adds or subtracts half of it to turn the centre-line direction a
// quarter turn either way.
constexpr double kPi = 3.141592653589793;

// Boxes of a segment and of a curve's control triangle (which holds the whole curve),
// widened a little beyond the tolerance of the comparisons, so that the box test only
// skips chords that could not be hit anyway.
struct Box {
  // Fields in the order left, right, bottom, top; every brace initialiser below relies on this
  // order.
  double left, right, bottom, top;
};

Box SegmentBox(double x1, double y1, double x2, double y2) {
  return {std::min(x1, x2), std::max(x1, x2), std::min(y1, y2), std::max(y1, y2)};
}

Box TriangleBox(double xx, double xy, double cx, double cy, double ex, double ey) {
  return {std::min({xx, cx, ex}), std::max({xx, cx, ex}), std::min({xy, cy, ey}), std::max({xy, cy, ey})};
}

// Boxes that only touch still meet. The slack grows with the largest coordinate of either box,
// about 1e-6 for coordinates near 1000, and the 1e-12 keeps it above zero for boxes at the origin.
bool BoxesMeet(const Box& a, const Box& b) {
  const double scale =
      std::max({std::fabs(a.left), std::fabs(a.right), std::fabs(a.bottom), std::fabs(a.top), std::fabs(b.left),
                std::fabs(b.right), std::fabs(b.bottom), std::fabs(b.top)});
  const double slack = 1e-9 * scale + 1e-12;
  return a.left <= b.right + slack && b.left <= a.right + slack && a.bottom <= b.top + slack &&
         b.bottom <= a.top + slack;
}

// Each caller checks the points returned here against null before reading them.
const PointClass* Next(const ObjectClass* object, const PointClass* point) { return NextInRing(object, point); }

// Only x and y are written; the point's other fields keep their values.
void Store(PointClass& out, double x, double y) {
  out.x = x;
  out.y = y;
}

}  // namespace

// Each line is written as a*x + b*y = c from its two points, and the pair is solved by Cramer's
// rule. For (0,0)-(2,2) and (0,2)-(2,0): a1 = -2, b1 = 2, c1 = 0, a2 = 2, b2 = 2, c2 = 4 and det =
// -8, giving (1, 1). A zero determinant (parallel lines, or two equal points) returns false and
// leaves x and y as they were.
bool IntersectInfiniteLines(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                            double y4, double& x, double& y) {
  const double a1 = y1 - y2;
  const double b1 = x2 - x1;
  const double c1 = a1 * x1 + b1 * y1;
  const double a2 = y3 - y4;
  const double b2 = x4 - x3;
  const double c2 = a2 * x3 + b2 * y3;
  const double det = a1 * b2 - a2 * b1;
  if (det == 0) return false;
  x = (b2 * c1 - b1 * c2) / det;
  y = (a1 * c2 - a2 * c1) / det;
  return true;
}

bool IntersectInfiniteLinesPt(const PointClass& p1, const PointClass& p2, const PointClass& p3,
                              const PointClass& p4, PointClass& out) {
  return IntersectInfiniteLines(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, p4.x, p4.y, out.x, out.y);
}

// With segments set, the crossing must also lie in the bounding boxes of both segments, ends
// included. When it does not, x and y are reset to 0 before false is returned.
bool IntersectLines(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                    bool segments, double& x, double& y) {
  if (!IntersectInfiniteLines(x1, y1, x2, y2, x3, y3, x4, y4, x, y)) return false;
  if (!segments) return true;
  if (WithinSegmentBox(x, y, x1, y1, x2, y2, true) && WithinSegmentBox(x, y, x3, y3, x4, y4, true)) return true;
  x = 0;
  y = 0;
  return false;
}

// The inclusive test checks the point against the segment's box on both axes. The strict test
// checks only y for a vertical segment and only x for a horizontal one, because a strict test
// between two equal values could never pass.
bool WithinSegmentBox(double x, double y, double x1, double y1, double x2, double y2, bool inclusive) {
  if (inclusive) return IsBetween(y1, y2, y) && IsBetween(x1, x2, x);
  if (NearlyEqual(x1, x2, 0)) return IsStrictlyBetween(y1, y2, y);
  if (NearlyEqual(y1, y2, 0)) return IsStrictlyBetween(x1, x2, x);
  return IsStrictlyBetween(y1, y2, y) && IsStrictlyBetween(x1, x2, x);
}

// The point is on the line when its line constant c3 matches the segment's c1. It must then also
// lie within the segment's box, ends included.
bool IsOnSegment(double x1, double y1, double x2, double y2, double x3, double y3) {
  const double a = y1 - y2;
  const double b = x2 - x1;
  const double c1 = a * x1 + b * y1;
  const double c3 = a * x3 + b * y3;
  // The line constants are differences of products that grow with the segment's
  // extent and distance from the origin; near the origin they nearly cancel, and a
  // tolerance relative to the constants alone misses points that lie on the line.
  // So the rounding allowed is relative to the products.
  const double products = std::fabs(a * x1) + std::fabs(b * y1) + std::fabs(a * x3) + std::fabs(b * y3);
  if (!NearlyEqual(c1, c3, 0) && std::fabs(c1 - c3) > products * 1e-13) return false;
  return IsBetween(x1, x2, x3) && IsBetween(y1, y2, y3);
}

bool IsOnSegmentPt(const PointClass& p1, const PointClass& p2, const PointClass& p3) {
  return IsOnSegment(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y);
}

// Both hit tests use IsOnSegment, so a crossing that rounding puts slightly off either segment
// still counts. x and y are written as soon as the point is on both segments, so they still hold
// that point when a shared end is turned down below.
bool IntersectSegments(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy,
                       double& x, double& y, bool endsIncluded) {
  double px = 0;
  double py = 0;
  if (!IntersectInfiniteLines(ax, ay, bx, by, cx, cy, dx, dy, px, py)) return false;
  if (!IsOnSegment(ax, ay, bx, by, px, py) || !IsOnSegment(cx, cy, dx, dy, px, py)) return false;
  x = px;
  y = py;
  // A crossing at an end of one segment that lies inside the other segment is still reported, as
  // in a T-junction.
  if (endsIncluded) return true;
  // A hit at an end that both segments share is where they meet, not a crossing.
  if (SamePoint(px, py, ax, ay) && (SamePoint(ax, ay, cx, cy) || SamePoint(ax, ay, dx, dy))) return false;
  if (SamePoint(px, py, bx, by) && (SamePoint(bx, by, cx, cy) || SamePoint(bx, by, dx, dy))) return false;
  return true;
}

bool IntersectSegmentsPt(const PointClass& a, const PointClass& b, const PointClass& c, const PointClass& d,
                         PointClass& out, bool endsIncluded) {
  return IntersectSegments(a.x, a.y, b.x, b.y, c.x, c.y, d.x, d.y, out.x, out.y, endsIncluded);
}

// Keeps only the yes or no answer of IntersectSegments and discards the point.
bool SegmentsIntersect(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy,
                       bool endsIncluded) {
  double x = 0;
  double y = 0;
  return IntersectSegments(ax, ay, bx, by, cx, cy, dx, dy, x, y, endsIncluded);
}

// Returns 0 or 2. All outputs are zeroed first, so a result of 0 leaves (0, 0) in both points.
// Circles too far apart, or one lying inside the other, have no crossing.
int IntersectCircles(double x1, double y1, double r1, double x2, double y2, double r2, double& px, double& py,
                     double& qx, double& qy) {
  px = py = qx = qy = 0;
  const double d = Distance(x1, y1, x2, y2);
  if (r1 + r2 < d || r1 + d < r2 || r1 > r2 + d) return 0;
  // Circles about one centre are either apart or the same circle: no crossing point.
  if (NearlyEqual(d, 0, 0)) return 0;
  const double m = AngleOf(x1, y1, x2, y2);
  // o is the distance from the first centre, along the centre line, to the chord between the
  // crossings: (r1² - r2² + d²) / (2d). For radii 5 and 5 with centres 8 apart, o = 4 and h = 3.
  const double o = (r1 * r1 - r2 * r2) / (2 * d) + d / 2;
  double mx = 0;
  double my = 0;
  PolarPoint(x1, y1, o, m, mx, my);
  // Touching circles can round to a slightly negative square: that is the touching point.
  const double h = std::sqrt(std::max(0.0, r1 * r1 - o * o));
  // The two points lie h to either side of the centre line; touching circles give h = 0 and two
  // equal points.
  PolarPoint(mx, my, h, m + kPi / 2, px, py);
  PolarPoint(mx, my, h, m - kPi / 2, qx, qy);
  return 2;
}

// The curve is walked as pieces - 1 chords, and each chord the segment crosses adds one hit. Only
// the first two hits are written out, but the return value counts all of them. The outputs are
// left as they were when there are no hits.
int IntersectSegmentXarc(double xx, double xy, double cx, double cy, double ex, double ey, double s1x,
                         double s1y, double s2x, double s2y, double& x1, double& y1, double& x2, double& y2,
                         bool endsIncluded) {
  // The control triangle's box holds the whole curve, so when it misses the segment no chord can
  // be hit.
  if (!BoxesMeet(SegmentBox(s1x, s1y, s2x, s2y), TriangleBox(xx, xy, cx, cy, ex, ey))) return 0;
  const auto table = CurrentXarcSampleTable();
  int hits = 0;
  double ax = xx;
  double ay = xy;
  const Box segment = SegmentBox(s1x, s1y, s2x, s2y);
  for (int i = 1; i < table->pieces; ++i) {
    double bx = 0;
    double by = 0;
    // The last chord ends exactly on the curve's end point. The inner points are the table's
    // cosine and sine, mapped onto this curve by XarcMap.
    if (i == table->pieces - 1) {
      bx = ex;
      by = ey;
    } else {
      bx = table->cosines[static_cast<std::size_t>(i)];
      by = table->sines[static_cast<std::size_t>(i)];
      XarcMap(bx, by, xx, xy, cx, cy, ex, ey);
    }
    if (BoxesMeet(segment, SegmentBox(ax, ay, bx, by)) &&
        SegmentsIntersect(s1x, s1y, s2x, s2y, ax, ay, bx, by, endsIncluded)) {
      double x = 0;
      double y = 0;
      // The crossing is already confirmed, so only its point is taken from the lines'
      // intersection.
      IntersectLines(s1x, s1y, s2x, s2y, ax, ay, bx, by, endsIncluded, x, y);
      if (hits == 0) {
        x1 = x;
        y1 = y;
      } else {
        x2 = x;
        y2 = y;
      }
      ++hits;
    }
    // Each chord starts where the previous one ended.
    ax = bx;
    ay = by;
  }
  return hits;
}

// x is the curve's start point, and the next two points of the ring are its control and end
// points. Outputs are written only for the hits that exist, at most the first two.
int IntersectSegmentWithXarcAt(const ObjectClass* object, const PointClass* x, const PointClass* segmentStart,
                               const PointClass* segmentEnd, PointClass& first, PointClass& second,
                               bool endsIncluded) {
  const PointClass* c = Next(object, x);
  const PointClass* e = Next(object, c);
  if (c == nullptr || e == nullptr || segmentStart == nullptr || segmentEnd == nullptr) return 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  const int hits = IntersectSegmentXarc(x->x, x->y, c->x, c->y, e->x, e->y, segmentStart->x, segmentStart->y,
                                        segmentEnd->x, segmentEnd->y, x1, y1, x2, y2, endsIncluded);
  if (hits >= 1) Store(first, x1, y1);
  if (hits >= 2) Store(second, x2, y2);
  return hits;
}

// The segment runs from segmentPoint to the point after it in segmentObject's ring.
int IntersectSegmentWithXarc(const ObjectClass* curveObject, const PointClass* x,
                             const ObjectClass* segmentObject, const PointClass* segmentPoint, PointClass& first,
                             PointClass& second, bool endsIncluded) {
  return IntersectSegmentWithXarcAt(curveObject, x, segmentPoint, Next(segmentObject, segmentPoint), first,
                                    second, endsIncluded);
}

// The second curve is cut into chords by XarcSamplePoint, and each chord is intersected with the
// first curve as a segment. The first four points go into hx and hy, while the count keeps growing
// past four.
int IntersectXarcs(double x1x, double x1y, double c1x, double c1y, double e1x, double e1y, double x2x,
                   double x2y, double c2x, double c2y, double e2x, double e2y, double (&hx)[4], double (&hy)[4],
                   bool endsIncluded) {
  if (!BoxesMeet(TriangleBox(x1x, x1y, c1x, c1y, e1x, e1y), TriangleBox(x2x, x2y, c2x, c2y, e2x, e2y))) return 0;
  const auto table = CurrentXarcSampleTable();
  int count = 0;
  int stored = 0;
  auto store = [&](double x, double y) {
    if (stored < 4) {
      hx[stored] = x;
      hy[stored] = y;
      ++stored;
    }
  };
  double ax = x2x;
  double ay = x2y;
  for (int i = 1; i < table->pieces; ++i) {
    double bx = 0;
    double by = 0;
    XarcSamplePoint(bx, by, x2x, x2y, c2x, c2y, e2x, e2y, i);
    double p1x = 0, p1y = 0, p2x = 0, p2y = 0;
    const int hits =
        IntersectSegmentXarc(x1x, x1y, c1x, c1y, e1x, e1y, ax, ay, bx, by, p1x, p1y, p2x, p2y, endsIncluded);
    // A chord with exactly two hits adds both. Any other positive count adds only its first point
    // and one to the count.
    if (hits == 2) {
      store(p1x, p1y);
      store(p2x, p2y);
      count += 2;
    } else if (hits > 0) {
      store(p1x, p1y);
      count += 1;
    }
    ax = bx;
    ay = by;
  }
  return count;
}

// Finds each curve's control and end points as the two points after its start in its own object's
// ring. It then copies out at most four points, though the returned count can exceed four.
int IntersectXarcsOfObjects(const ObjectClass* a, const PointClass* x1, const ObjectClass* b,
                            const PointClass* x2, PointClass& p1, PointClass& p2, PointClass& p3, PointClass& p4,
                            bool endsIncluded) {
  const PointClass* c1 = Next(a, x1);
  const PointClass* e1 = Next(a, c1);
  const PointClass* c2 = Next(b, x2);
  const PointClass* e2 = Next(b, c2);
  if (c1 == nullptr || e1 == nullptr || c2 == nullptr || e2 == nullptr) return 0;
  double hx[4] = {0, 0, 0, 0};
  double hy[4] = {0, 0, 0, 0};
  const int count = IntersectXarcs(x1->x, x1->y, c1->x, c1->y, e1->x, e1->y, x2->x, x2->y, c2->x, c2->y, e2->x,
                                   e2->y, hx, hy, endsIncluded);
  PointClass* outs[4] = {&p1, &p2, &p3, &p4};
  for (int i = 0; i < std::min(count, 4); ++i) Store(*outs[i], hx[i], hy[i]);
  return count;
}

// Chooses by the type of each segment's starting point: 'L' starts a straight segment to the next
// point, and 'X' starts a curve through the next two. Two lines give at most one point, in p1. A
// line and a curve fill p1 and p2, and two curves fill up to p4. Any other type gives 0.
int IntersectObjectSegments(const ObjectClass* a, const PointClass* pA, const ObjectClass* b,
                            const PointClass* pB, PointClass& p1, PointClass& p2, PointClass& p3, PointClass& p4,
                            bool endsIncluded) {
  if (pA == nullptr || pB == nullptr) return 0;
  const int typeA = pA->type;
  const int typeB = pB->type;
  if (typeA == 'L' && typeB == 'L') {
    const PointClass* nA = Next(a, pA);
    const PointClass* nB = Next(b, pB);
    if (nA == nullptr || nB == nullptr) return 0;
    double x = 0;
    double y = 0;
    if (!IntersectSegments(pA->x, pA->y, nA->x, nA->y, pB->x, pB->y, nB->x, nB->y, x, y, endsIncluded)) return 0;
    Store(p1, x, y);
    return 1;
  }
  // The curve's object and point are passed first whichever argument holds them, so the two mixed
  // cases give the same result.
  if (typeA == 'L' && typeB == 'X') return IntersectSegmentWithXarc(b, pB, a, pA, p1, p2, endsIncluded);
  if (typeA == 'X' && typeB == 'L') return IntersectSegmentWithXarc(a, pA, b, pB, p1, p2, endsIncluded);
  if (typeA == 'X' && typeB == 'X') return IntersectXarcsOfObjects(a, pA, b, pB, p1, p2, p3, p4, endsIncluded);
  return 0;
}
