#include "production/marker_outline.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "model/object.h"
#include "model/point.h"
#include "model/tolerance.h"
#include "model/xarc.h"

void VirtualPoint::ComputeLine() {
  vertical = 0;
  const double d = startX - endX;
  if (NearlyEqual(d, 0.0, 0)) {
    vertical = 1;
    return;
  }
  slope = (startY - endY) / d;
  intercept = startY - slope * startX;
}

LineOfPoints LineThroughPoints(double x1, double y1, double x2, double y2) {
  LineOfPoints line;
  const double d = x1 - x2;
  if (NearlyEqual(d, 0.0, 0)) {
    line.vertical = 1;
    return line;
  }
  line.slope = (y1 - y2) / d;
  line.intercept = y1 - line.slope * x1;
  return line;
}

namespace {

// EdgeHitDistance with the ray's line through P already known.
bool HitAlongRay(const VirtualPoint& e, const VirtualPoint& m, const LineOfPoints& ray, double a, double b,
                 double& distance) {
  const double px = m.startX;
  const double py = m.startY;
  double hx = 0.0;
  double hy = 0.0;
  if (ray.vertical && e.vertical) {
    if (!NearlyEqual(e.startX, px, 5)) return false;
    hx = e.startX;
    hy = std::fabs(e.startY - py) < std::fabs(e.endY - py) ? e.startY : e.endY;
  } else if (ray.vertical) {
    hx = px;
    hy = e.slope * hx + e.intercept;
  } else if (e.vertical) {
    hx = e.startX;
    hy = ray.slope * hx + ray.intercept;
  } else if (!NearlyEqual(ray.slope, e.slope, 5)) {
    hx = (ray.intercept - e.intercept) / (e.slope - ray.slope);
    hy = e.slope * hx + e.intercept;
  } else {
    if (!NearlyEqual(ray.intercept, e.intercept, 5)) return false;
    // Both on one line: the end of e nearer to P.
    if (Distance(e.startX, e.startY, px, py) < Distance(e.endX, e.endY, px, py)) {
      hx = e.startX;
      hy = e.startY;
    } else {
      hx = e.endX;
      hy = e.endY;
    }
  }
  if (!IsBetween(e.startX, e.endX, hx) || !IsBetween(e.startY, e.endY, hy)) return false;
  if ((NearlyEqual(hx, px, 3) && NearlyEqual(hy, py, 5)) ||
      (IsBetween(m.startX, m.endX, hx) && IsBetween(m.startY, m.endY, hy))) {
    distance = 0.0;
    return true;
  }
  if (a * (hx - px) + b * (hy - py) > 0.0) {
    distance = Distance(hx, hy, px, py);
    return true;
  }
  return false;
}

LineOfPoints RayThrough(const VirtualPoint& m, double a, double b) {
  return LineThroughPoints(m.startX, m.startY, m.startX - a, m.startY - b);
}

}  // namespace

bool EdgeHitDistance(const VirtualPoint& e, const VirtualPoint& m, double a, double b, double& distance) {
  return HitAlongRay(e, m, RayThrough(m, a, b), a, b, distance);
}

VirtualObj::VirtualObj(const ObjectClass* object) { Build(object); }

void VirtualObj::AddVertex(double x, double y) {
  VirtualPoint edge;
  edge.startX = x;
  edge.startY = y;
  edges_.push_back(edge);
}

void VirtualObj::Build(const ObjectClass* object) {
  edges_.clear();
  if (object == nullptr) return;
  const int pieces = XarcPieces;
  const PointClass* previous = object->LastPoint();
  for (const PointClass* p : object->Points()) {
    if (p->type == 'L' || p->type == 'O') {
      AddVertex(p->x, p->y);
    } else if (p->type == 'C') {
      // The curve X, C, E: X before the corner and E after it, around the ring.
      const PointClass* next = p->Next() != nullptr ? p->Next() : object->FirstPoint();
      for (int i = 0; i < pieces; ++i) {
        double x = 0.0;
        double y = 0.0;
        XarcPoint(x, y, *previous, *p, *next, i);
        AddVertex(x, y);
      }
    }
    previous = p;
  }
  LinkEdges();
}

void VirtualObj::LinkEdges() {
  // Drop every vertex that repeats the one before it around the ring: its edge would
  // have no length. What is left is the closed ring through the distinct vertices.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < edges_.size(); ++i) {
    if (kept > 0 && edges_[i].startX == edges_[kept - 1].startX && edges_[i].startY == edges_[kept - 1].startY)
      continue;
    edges_[kept++] = edges_[i];
  }
  while (kept > 1 && edges_[kept - 1].startX == edges_[0].startX && edges_[kept - 1].startY == edges_[0].startY)
    --kept;
  if (kept < 2) kept = 0;  // one vertex: its edge ends where it starts
  edges_.resize(kept);
  for (std::size_t i = 0; i < kept; ++i) {
    const VirtualPoint& before = edges_[i == 0 ? kept - 1 : i - 1];
    edges_[i].endX = before.startX;
    edges_[i].endY = before.startY;
    edges_[i].ComputeLine();
  }
}

void VirtualObj::Offset(double dx, double dy) {
  for (VirtualPoint& edge : edges_) {
    edge.startX += dx;
    edge.startY += dy;
    edge.endX += dx;
    edge.endY += dy;
    edge.ComputeLine();
  }
}

bool VirtualObj::DistanceAlong(const VirtualObj& a, const VirtualObj& b, double dirX, double dirY,
                               double& distance) {
  bool found = false;
  double best = 0.0;
  const auto take = [&](double d) {
    if (!found || d < best) {
      best = d;
      found = true;
    }
  };
  // The ray of each moving vertex depends only on the vertex: work it out once.
  std::vector<LineOfPoints> raysOfB;
  raysOfB.reserve(b.edges_.size());
  for (const VirtualPoint& eb : b.edges_) raysOfB.push_back(RayThrough(eb, -dirX, -dirY));
  for (const VirtualPoint& ea : a.edges_) {
    const LineOfPoints rayOfA = RayThrough(ea, dirX, dirY);
    for (std::size_t j = 0; j < b.edges_.size(); ++j) {
      const VirtualPoint& eb = b.edges_[j];
      double d = 0.0;
      if (HitAlongRay(ea, eb, raysOfB[j], -dirX, -dirY, d)) take(d);
      if (HitAlongRay(eb, ea, rayOfA, dirX, dirY, d)) take(d);
    }
  }
  if (found) distance = best;
  return found;
}

// ---- Overlap ----------------------------------------------------------------------

namespace {

// Distances below this count as contact: far below the marker's clearance of 0.005
// and far above the rounding of coordinates of a few thousand inches.
constexpr double kContact = 1e-9;

struct Segment {
  double x1, y1, x2, y2;
};

Segment EdgeSegment(const VirtualPoint& edge, double dx, double dy) {
  return {edge.startX + dx, edge.startY + dy, edge.endX + dx, edge.endY + dy};
}

// Signed distance of (x, y) from the line of s (positive to the left); 0 for a
// segment without length.
double SideOf(const Segment& s, double x, double y) {
  const double len = Distance(s.x1, s.y1, s.x2, s.y2);
  if (len == 0.0) return 0.0;
  return ((s.x2 - s.x1) * (y - s.y1) - (s.y2 - s.y1) * (x - s.x1)) / len;
}

int Sign(double side) { return side > kContact ? 1 : (side < -kContact ? -1 : 0); }

bool ProperlyCross(const Segment& p, const Segment& q) {
  return Sign(SideOf(p, q.x1, q.y1)) * Sign(SideOf(p, q.x2, q.y2)) < 0 &&
         Sign(SideOf(q, p.x1, p.y1)) * Sign(SideOf(q, p.x2, p.y2)) < 0;
}

// Parameter of the point of s nearest to (x, y), in [0, 1], and its distance.
double Project(const Segment& s, double x, double y, double& distance) {
  const double vx = s.x2 - s.x1;
  const double vy = s.y2 - s.y1;
  const double len2 = vx * vx + vy * vy;
  double t = len2 > 0.0 ? ((x - s.x1) * vx + (y - s.y1) * vy) / len2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  distance = Distance(s.x1 + t * vx, s.y1 + t * vy, x, y);
  return t;
}

enum class Where { Outside, OnBoundary, Inside };

Where Locate(double x, double y, const VirtualObj& ring, double dx, double dy) {
  bool inside = false;
  for (const VirtualPoint& edge : ring.Edges()) {
    const Segment s = EdgeSegment(edge, dx, dy);
    double d = 0.0;
    Project(s, x, y, d);
    if (d <= kContact) return Where::OnBoundary;
    if ((s.y1 > y) != (s.y2 > y)) {
      const double cx = s.x1 + (y - s.y1) * (s.x2 - s.x1) / (s.y2 - s.y1);
      if (cx > x) inside = !inside;
    }
  }
  return inside ? Where::Inside : Where::Outside;
}

// Splits every edge of `ring` at the vertices of `other` that lie on it; then each
// piece of the edge lies wholly inside, outside or on the boundary of `other` (there
// are no proper crossings), and its midpoint tells which. Inside when some piece is;
// OnBoundary when every piece lies on the boundary (the rings coincide).
Where RingAgainst(const VirtualObj& ring, double rdx, double rdy, const VirtualObj& other, double odx,
                  double ody) {
  bool allOnBoundary = true;
  std::vector<double> cuts;
  for (const VirtualPoint& edge : ring.Edges()) {
    const Segment s = EdgeSegment(edge, rdx, rdy);
    cuts.assign({0.0, 1.0});
    for (const VirtualPoint& o : other.Edges()) {
      double d = 0.0;
      const double t = Project(s, o.startX + odx, o.startY + ody, d);
      if (d <= kContact) cuts.push_back(t);
    }
    std::sort(cuts.begin(), cuts.end());
    for (std::size_t i = 1; i < cuts.size(); ++i) {
      if (cuts[i] - cuts[i - 1] <= 0.0) continue;
      const double t = (cuts[i] + cuts[i - 1]) / 2;
      const Where where = Locate(s.x1 + t * (s.x2 - s.x1), s.y1 + t * (s.y2 - s.y1), other, odx, ody);
      if (where == Where::Inside) return Where::Inside;
      if (where == Where::Outside) allOnBoundary = false;
    }
  }
  return allOnBoundary ? Where::OnBoundary : Where::Outside;
}

}  // namespace

bool OutlinesOverlap(const VirtualObj& a, const VirtualObj& b, double dx, double dy) {
  if (a.Edges().size() < 2 || b.Edges().size() < 2) return false;
  for (const VirtualPoint& ea : a.Edges()) {
    const Segment sa = EdgeSegment(ea, dx, dy);
    for (const VirtualPoint& eb : b.Edges())
      if (ProperlyCross(sa, EdgeSegment(eb, 0.0, 0.0))) return true;
  }
  const Where aInB = RingAgainst(a, dx, dy, b, 0.0, 0.0);
  if (aInB == Where::Inside) return true;
  if (RingAgainst(b, 0.0, 0.0, a, dx, dy) == Where::Inside) return true;
  // Every piece of A lies on B's boundary: the rings coincide, and so do their
  // interiors when they enclose any area.
  if (aInB == Where::OnBoundary) {
    double area = 0.0;
    for (const VirtualPoint& e : a.Edges()) area += (e.endX - e.startX) * (e.endY + e.startY);
    return std::fabs(area) / 2 > kContact;
  }
  return false;
}
