#include "model/nearest.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

#include "model/areas.h"
#include "model/intersections.h"
#include "model/object.h"
#include "model/outline_walk.h"
#include "model/point.h"
#include "model/tolerance.h"
#include "model/xarc.h"

namespace {

constexpr double kNothingMeasured = 1e13;

// Plain strict betweenness, either order.
bool StrictlyInside(double a, double b, double x) { return (a < x && x < b) || (b < x && x < a); }

}  // namespace

double DistanceToSegment(double px, double py, double ax, double ay, double bx, double by, double& nx,
                         double& ny) {
  if (px == ax && py == ay) {
    nx = px;
    ny = py;
    return 0;
  }
  if (NearlyEqual(ax, bx, 0)) {
    if (StrictlyInside(ay, by, py)) {
      nx = ax;
      ny = py;
      return std::fabs(px - ax);
    }
  } else if (NearlyEqual(ay, by, 0)) {
    if (StrictlyInside(ax, bx, px)) {
      nx = px;
      ny = ay;
      return std::fabs(py - ay);
    }
  } else {
    // The foot of the perpendicular as a fraction t of the way from A to B. The
    // slope-intercept form loses the foot on nearly level or nearly upright
    // segments (1/s or s overflows the sum); this form is accurate at every slope.
    // With both extents non-zero, 0 < t < 1 is the foot lying strictly between A
    // and B on both axes.
    const double dx = bx - ax;
    const double dy = by - ay;
    const double t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy);
    if (t > 0 && t < 1) {
      nx = ax + t * dx;
      ny = ay + t * dy;
      return Distance(px, py, nx, ny);
    }
  }
  const double da = Distance(px, py, ax, ay);
  const double db = Distance(px, py, bx, by);
  if (da < db) {
    nx = ax;
    ny = ay;
    return da;
  }
  nx = bx;
  ny = by;
  return db;
}

double DistanceToSegmentPt(const PointClass& p, const PointClass& a, const PointClass& b, PointClass& nearest) {
  return DistanceToSegment(p.x, p.y, a.x, a.y, b.x, b.y, nearest.x, nearest.y);
}

double SegmentEndDot(double ax, double ay, double bx, double by, double px, double py) {
  return (bx - ax) * (px - bx) + (by - ay) * (py - by);
}

double ProjectOntoSegment(double px, double py, double ax, double ay, double bx, double by, double& nx,
                          double& ny) {
  if (SamePoint(ax, ay, bx, by)) {
    nx = ax;
    ny = ay;
  } else if (SegmentEndDot(ax, ay, bx, by, px, py) > 0) {
    nx = bx;
    ny = by;
  } else if (SegmentEndDot(bx, by, ax, ay, px, py) > 0) {
    nx = ax;
    ny = ay;
  } else {
    const double dx = -(by - ay);
    const double dy = bx - ax;
    if (!IntersectLines(ax, ay, bx, by, px, py, px + dx, py + dy, false, nx, ny)) {
      nx = ax;
      ny = ay;
    }
  }
  return Distance(px, py, nx, ny);
}

double ProjectOntoSegmentPt(const PointClass& p, const PointClass& a, const PointClass& b, PointClass* nearest) {
  double nx = 0;
  double ny = 0;
  const double d = ProjectOntoSegment(p.x, p.y, a.x, a.y, b.x, b.y, nx, ny);
  if (nearest != nullptr) {
    nearest->x = nx;
    nearest->y = ny;
  }
  return d;
}

void NearestOnXarcChords(double xx, double xy, double cx, double cy, double ex, double ey, double& x, double& y) {
  const int pieces = CurrentXarcSampleTable()->pieces;
  double best = 0;
  double bestX = x;
  double bestY = y;
  double ax = xx;
  double ay = xy;
  // The last chord is E to E, as the chords have always been walked.
  for (int i = 0; i < pieces; ++i) {
    double bx = 0;
    double by = 0;
    XarcSamplePoint(bx, by, xx, xy, cx, cy, ex, ey, i + 1);
    double nx = 0;
    double ny = 0;
    const double d = ProjectOntoSegment(x, y, ax, ay, bx, by, nx, ny);
    if (i == 0 || d < best) {
      best = d;
      bestX = nx;
      bestY = ny;
    }
    ax = bx;
    ay = by;
  }
  x = bestX;
  y = bestY;
}

void NearestOnXarcChordsPt(const PointClass& x, const PointClass& c, const PointClass& e, PointClass& point) {
  NearestOnXarcChords(x.x, x.y, c.x, c.y, e.x, e.y, point.x, point.y);
}

namespace {

// The nearest point of the curve X-C-E to P: on its chords when P lies in the curve's
// sector, else the nearer end.
double NearestOnCurve(const PointClass& x, const PointClass& c, const PointClass& e, double px, double py,
                      double& nx, double& ny) {
  double u = px;
  double v = py;
  if (!XarcUnmapPts(u, v, x, c, e)) return DistanceToSegment(px, py, x.x, x.y, c.x, c.y, nx, ny);
  const double a = (NearlyEqual(u, 0, 0) && NearlyEqual(v, 0, 0)) ? 0 : NormalizeAngle(std::atan2(v, u));
  if (NormalizeAngle(XarcStartAngle(x)) > a && NormalizeAngle(XarcStartAngle(c)) < a) {
    nx = px;
    ny = py;
    NearestOnXarcChords(x.x, x.y, c.x, c.y, e.x, e.y, nx, ny);
    return Distance(px, py, nx, ny);
  }
  const double de = Distance(e.x, e.y, px, py);
  const double dx = Distance(x.x, x.y, px, py);
  if (de < dx) {
    nx = e.x;
    ny = e.y;
    return de;
  }
  nx = x.x;
  ny = x.y;
  return dx;
}

}  // namespace

double NearestPointOnXarc(const ObjectClass* object, const PointClass* x, const PointClass& p,
                          PointClass& nearest) {
  const PointClass* c = NextInRing(object, x);
  const PointClass* e = NextInRing(object, c);
  if (c == nullptr || e == nullptr) return kNothingMeasured;
  return NearestOnCurve(*x, *c, *e, p.x, p.y, nearest.x, nearest.y);
}

double NearestPointOnObject(double px, double py, const ObjectClass* object, double& nx, double& ny,
                            PointClass** edgePoint) {
  double best = kNothingMeasured;
  nx = 0;
  ny = 0;
  if (edgePoint != nullptr) *edgePoint = nullptr;
  if (object == nullptr) return best;
  const bool piece = IsPieceType(object->type);
  // A straight edge measures no farther than its own start, so the nearest start of
  // one bounds the answer before any edge is measured.
  double bound = kNothingMeasured;
  {
    double least = std::numeric_limits<double>::infinity();
    for (const PointClass* p = FirstPointOf(object); p != nullptr; p = p->Next()) {
      if (p->type != 'L') continue;
      const double dx = p->x - px;
      const double dy = p->y - py;
      least = std::min(least, dx * dx + dy * dy);
    }
    if (least < std::numeric_limits<double>::infinity()) bound = std::min(bound, std::sqrt(least));
  }
  // An edge whose box (a curve lies within the triangle of its three points) lies
  // farther than that bound or the nearest point so far, by more than any rounding of
  // a measure, cannot come nearer: it is passed over without measuring.
  auto beyondBest = [&](std::initializer_list<const PointClass*> corners) {
    const double limit = std::min(best, bound);
    if (limit >= kNothingMeasured) return false;
    PointBox box;
    for (const PointClass* q : corners) box.Add(q->x, q->y);
    const double l = box.left, r = box.right, b = box.bottom, t = box.top;
    const double dx = px < l ? l - px : (px > r ? px - r : 0.0);
    const double dy = py < b ? b - py : (py > t ? py - t : 0.0);
    const double reach =
        limit + (limit + std::fabs(px) + std::fabs(py) + std::fabs(l) + std::fabs(r) + std::fabs(b) + std::fabs(t)) * 1e-9 +
        1e-12;
    return dx * dx + dy * dy > reach * reach;
  };
  for (PointClass* p = FirstPointOf(object); p != nullptr; p = p->Next()) {
    double d = kNothingMeasured;
    double cx = 0;
    double cy = 0;
    bool measured = false;
    switch (p->type) {
      case 'C':
      case 'O':
        break;
      case 'L': {
        const PointClass* next = NextInRing(object, p);
        if (beyondBest({p, next})) break;
        d = DistanceToSegment(px, py, p->x, p->y, next->x, next->y, cx, cy);
        measured = true;
        break;
      }
      case 'X': {
        if (piece) {
          const PointClass* c = NextInRing(object, p);
          const PointClass* e = NextInRing(object, c);
          if (beyondBest({p, c, e})) break;
          d = NearestOnCurve(*p, *c, *e, px, py, cx, cy);
          measured = true;
        }
        break;
      }
      default:
        d = Distance(px, py, p->x, p->y);
        cx = p->x;
        cy = p->y;
        measured = true;
        break;
    }
    if (measured && d < best) {
      best = d;
      nx = cx;
      ny = cy;
      if (edgePoint != nullptr) *edgePoint = p;
    }
  }
  return best;
}

double NearestPointOnObjectPt(PointClass& point, const ObjectClass* object, PointClass** edgePoint) {
  double nx = 0;
  double ny = 0;
  const double d = NearestPointOnObject(point.x, point.y, object, nx, ny, edgePoint);
  point.x = nx;
  point.y = ny;
  return d;
}

PointClass* FindPointAt(const ObjectClass* object, double x, double y) {
  if (object == nullptr) return nullptr;
  for (PointClass* p = FirstPointOf(object); p != nullptr; p = p->Next()) {
    if (SamePoint(p->x, p->y, x, y)) return p;
  }
  return nullptr;
}
