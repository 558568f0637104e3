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

// NearlyEqual and IsBetween of the tolerance unit for the digit counts used here, with
// the power of ten worked out once: these run for every pair of edges of two outlines.
template <int Digits>
inline bool Near(double a, double b) {
  constexpr double d = Digits == 0 ? 1e13 : (Digits == 3 ? 1e3 : 1e5);
  static_assert(Digits == 0 || Digits == 3 || Digits == 5);
  const double m = std::max(std::fabs(a), std::fabs(b));
  if (m < 1.0 / d && (a == 0.0 || b == 0.0)) return true;
  return std::fabs(a - b) <= m / d;
}

inline bool Between(double a, double b, double x) {
  const bool nearA = Near<0>(a, x);
  const bool nearB = Near<0>(x, b);
  return ((a >= x || nearA) && (x >= b || nearB)) || ((a <= x || nearA) && (x <= b || nearB));
}

// EdgeHitDistance with the ray's line through P already known.
bool HitAlongRay(const VirtualPoint& e, const VirtualPoint& m, const LineOfPoints& ray, double a, double b,
                 double& distance) {
  const double px = m.startX;
  const double py = m.startY;
  double hx = 0.0;
  double hy = 0.0;
  if (ray.vertical && e.vertical) {
    if (!Near<5>(e.startX, px)) return false;
    hx = e.startX;
    hy = std::fabs(e.startY - py) < std::fabs(e.endY - py) ? e.startY : e.endY;
  } else if (ray.vertical) {
    hx = px;
    hy = e.slope * hx + e.intercept;
  } else if (e.vertical) {
    hx = e.startX;
    hy = ray.slope * hx + ray.intercept;
  } else if (!Near<5>(ray.slope, e.slope)) {
    hx = (ray.intercept - e.intercept) / (e.slope - ray.slope);
    hy = e.slope * hx + e.intercept;
  } else {
    if (!Near<5>(ray.intercept, e.intercept)) return false;
    // Both on one line: the end of e nearer to P.
    if (Distance(e.startX, e.startY, px, py) < Distance(e.endX, e.endY, px, py)) {
      hx = e.startX;
      hy = e.startY;
    } else {
      hx = e.endX;
      hy = e.endY;
    }
  }
  if (!Between(e.startX, e.endX, hx) || !Between(e.startY, e.endY, hy)) return false;
  if ((Near<3>(hx, px) && Near<5>(hy, py)) ||
      (Between(m.startX, m.endX, hx) && Between(m.startY, m.endY, hy))) {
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

namespace {

// Where the edges lie across a direction (a, b): a * y - b * x at each end. A vertex's
// ray along (a, b) can only meet an edge whose ends do not both lie clearly to one side
// of it.
struct Across {
  double start;
  double end;
};

std::vector<Across> AcrossOf(const std::vector<VirtualPoint>& edges, double a, double b) {
  std::vector<Across> across;
  across.reserve(edges.size());
  for (const VirtualPoint& e : edges) across.push_back({a * e.startY - b * e.startX, a * e.endY - b * e.endX});
  return across;
}

double LargestCoordinate(const std::vector<VirtualPoint>& edges) {
  double largest = 0.0;
  for (const VirtualPoint& e : edges)
    largest = std::max({largest, std::fabs(e.startX), std::fabs(e.startY), std::fabs(e.endX), std::fabs(e.endY)});
  return largest;
}

}  // namespace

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
  // An edge whose ends both lie farther to one side of a vertex's ray than this cannot
  // be met by it, whatever the line tests' tolerances (5 digits of the lines' slopes
  // and intercepts) make of nearly parallel lines; skipping it changes no result.
  const double reach = 1e-4 * (1.0 + std::max(LargestCoordinate(a.edges_), LargestCoordinate(b.edges_))) *
                       std::sqrt(dirX * dirX + dirY * dirY);
  const std::vector<Across> acrossA = AcrossOf(a.edges_, dirX, dirY);
  const std::vector<Across> acrossB = AcrossOf(b.edges_, dirX, dirY);
  const auto apart = [reach](const Across& edge, double vertex) {
    return (edge.start - vertex > reach && edge.end - vertex > reach) ||
           (vertex - edge.start > reach && vertex - edge.end > reach);
  };
  // The ray of each moving vertex depends only on the vertex: work it out once.
  std::vector<LineOfPoints> raysOfB;
  raysOfB.reserve(b.edges_.size());
  for (const VirtualPoint& eb : b.edges_) raysOfB.push_back(RayThrough(eb, -dirX, -dirY));
  for (std::size_t i = 0; i < a.edges_.size(); ++i) {
    const VirtualPoint& ea = a.edges_[i];
    const LineOfPoints rayOfA = RayThrough(ea, dirX, dirY);
    for (std::size_t j = 0; j < b.edges_.size(); ++j) {
      const VirtualPoint& eb = b.edges_[j];
      double d = 0.0;
      if (!apart(acrossA[i], acrossB[j].start) && HitAlongRay(ea, eb, raysOfB[j], -dirX, -dirY, d)) take(d);
      if (!apart(acrossB[j], acrossA[i].start) && HitAlongRay(eb, ea, rayOfA, dirX, dirY, d)) take(d);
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
  double left, right, bottom, top;  // the segment's box grown by kContact
  double length;

  Segment(const VirtualPoint& edge, double dx, double dy)
      : x1(edge.startX + dx), y1(edge.startY + dy), x2(edge.endX + dx), y2(edge.endY + dy) {
    left = std::min(x1, x2) - kContact;
    right = std::max(x1, x2) + kContact;
    bottom = std::min(y1, y2) - kContact;
    top = std::max(y1, y2) + kContact;
    length = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
  }
  bool Near(double x, double y) const { return x >= left && x <= right && y >= bottom && y <= top; }
  bool BoxMeets(const Segment& o) const {
    return left <= o.right && o.left <= right && bottom <= o.top && o.bottom <= top;
  }
  // -1, 0 or 1: (x, y) lies right of, on (within kContact) or left of the line.
  int Side(double x, double y) const {
    const double cross = (x2 - x1) * (y - y1) - (y2 - y1) * (x - x1);
    if (cross > kContact * length) return 1;
    if (cross < -kContact * length) return -1;
    return 0;
  }
  // Parameter in [0, 1] of the point nearest to (x, y), and whether that is within
  // kContact of it.
  double Project(double x, double y, bool& touching) const {
    const double vx = x2 - x1;
    const double vy = y2 - y1;
    const double len2 = vx * vx + vy * vy;
    double t = len2 > 0.0 ? ((x - x1) * vx + (y - y1) * vy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = x1 + t * vx - x;
    const double ey = y1 + t * vy - y;
    touching = ex * ex + ey * ey <= kContact * kContact;
    return t;
  }
};

std::vector<Segment> Segments(const VirtualObj& ring, double dx, double dy) {
  std::vector<Segment> segments;
  segments.reserve(ring.Edges().size());
  for (const VirtualPoint& edge : ring.Edges()) segments.emplace_back(edge, dx, dy);
  return segments;
}

bool ProperlyCross(const Segment& p, const Segment& q) {
  return p.BoxMeets(q) && p.Side(q.x1, q.y1) * p.Side(q.x2, q.y2) < 0 && q.Side(p.x1, p.y1) * q.Side(p.x2, p.y2) < 0;
}

enum class Where { Outside, OnBoundary, Inside };

Where Locate(double x, double y, const std::vector<Segment>& ring) {
  bool inside = false;
  for (const Segment& s : ring) {
    if (s.Near(x, y)) {
      bool touching = false;
      s.Project(x, y, touching);
      if (touching) return Where::OnBoundary;
    }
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
Where RingAgainst(const std::vector<Segment>& ring, const std::vector<Segment>& other) {
  bool allOnBoundary = true;
  std::vector<double> cuts;
  for (const Segment& s : ring) {
    cuts.assign({0.0, 1.0});
    for (const Segment& o : other) {
      if (!s.Near(o.x1, o.y1)) continue;
      bool touching = false;
      const double t = s.Project(o.x1, o.y1, touching);
      if (touching) cuts.push_back(t);
    }
    std::sort(cuts.begin(), cuts.end());
    for (std::size_t i = 1; i < cuts.size(); ++i) {
      if (cuts[i] - cuts[i - 1] <= 0.0) continue;
      const double t = (cuts[i] + cuts[i - 1]) / 2;
      const Where where = Locate(s.x1 + t * (s.x2 - s.x1), s.y1 + t * (s.y2 - s.y1), other);
      if (where == Where::Inside) return Where::Inside;
      if (where == Where::Outside) allOnBoundary = false;
    }
  }
  return allOnBoundary ? Where::OnBoundary : Where::Outside;
}

}  // namespace

bool OutlinesOverlap(const VirtualObj& a, const VirtualObj& b, double dx, double dy) {
  if (a.Edges().size() < 2 || b.Edges().size() < 2) return false;
  const std::vector<Segment> sa = Segments(a, dx, dy);
  const std::vector<Segment> sb = Segments(b, 0.0, 0.0);
  for (const Segment& p : sa)
    for (const Segment& q : sb)
      if (ProperlyCross(p, q)) return true;
  const Where aInB = RingAgainst(sa, sb);
  if (aInB == Where::Inside) return true;
  if (RingAgainst(sb, sa) == Where::Inside) return true;
  // Every piece of A lies on B's boundary: the rings coincide, and so do their
  // interiors when they enclose any area.
  if (aInB == Where::OnBoundary) {
    double area = 0.0;
    for (const Segment& s : sa) area += (s.x2 - s.x1) * (s.y2 + s.y1);
    return std::fabs(area) / 2 > kContact;
  }
  return false;
}
