#include "model/constructions.h"

#include <cmath>
#include <memory>
#include <vector>

#include "model/intersections.h"
#include "model/nearest.h"
#include "model/object.h"
#include "model/object_extent.h"
#include "model/outline_walk.h"
#include "model/point.h"
#include "model/tolerance.h"
#include "model/xarc.h"

namespace {

constexpr double kPi = 3.141592653589793;

// Direction of (dx, dy); 0 for a vanishing difference.
double DirectionOf(double dx, double dy) {
  if (NearlyEqual(dx, 0, 0) && NearlyEqual(dy, 0, 0)) return 0;
  return std::atan2(dy, dx);
}

}  // namespace

// ---- Points placed relative to others -------------------------------------------

void PerpendicularPoint(double& x, double& y, double x1, double y1, double x2, double y2, double x3, double y3) {
  double m = DirectionOf(x1 - x2, y1 - y2);
  if (IsLeftOf(x1, y1, x2, y2, x3, y3)) m += kPi;
  const double r = Distance(x2, y2, x3, y3);
  x = x2 - r * std::sin(m);
  y = y2 + r * std::cos(m);
}

void PerpendicularPointPt(PointClass& out, const PointClass& p1, const PointClass& p2, const PointClass& p3) {
  PerpendicularPoint(out.x, out.y, p1.x, p1.y, p2.x, p2.y, p3.x, p3.y);
}

void PointBeyond(double x1, double y1, double x2, double y2, double x3, double y3, double& x, double& y) {
  PolarPoint(x2, y2, Distance(x2, y2, x3, y3), AngleOf(x1, y1, x2, y2), x, y);
}

void OffsetCorner(const PointClass& p0, const PointClass& p1, const PointClass& p2, double d1, double d2, int side,
                  PointClass& out) {
  const double h = NormalizeAngle(PointAngle(p1, p0));
  const double l = NormalizeAngle(PointAngle(p1, p2));
  double o = h > l ? (h + l) / 2 : (h + l) / 2 + kPi;
  if (side > 0) o += kPi;
  const double t = std::fabs(std::sin(h - o));
  double x = 0;
  double y = 0;
  if (t < 0.1) {
    // Legs (nearly) in line: straight out along the bisector.
    PolarPoint(p1.x, p1.y, d1, o, x, y);
  } else {
    PolarPoint(p1.x, p1.y, d1 / t, o, x, y);
    const double spread = std::sin(l - h);
    if (std::fabs(spread) >= 0.1) {
      // Unequal distances: slide along the first leg until the second is d2 away.
      PolarPoint(x, y, (d2 - d1) / spread, side == 0 ? h + kPi : h, x, y);
    }
  }
  out.x = x;
  out.y = y;
}

bool PointAlongSegment(const ObjectClass* object, const PointClass* point, double s, PointClass& out) {
  if (object == nullptr || point == nullptr) return false;
  if (point->type == 'C' || point->type == 'O') return false;
  const PointClass* next = NextInRing(object, point);
  if (next == nullptr) return false;
  if (point->type == 'L') {
    PolarPoint(point->x, point->y, s, PointAngle(*point, *next), out.x, out.y);
    return IsOnSegmentPt(*point, *next, out);
  }
  // A point before the curve's start is not on it.
  if (s < 0) return false;
  const PointClass* end = NextInRing(object, next);
  const int pieces = CurrentXarcSampleTable()->pieces;
  double before = 0;
  double ax = point->x;
  double ay = point->y;
  for (int i = 1; i < pieces; ++i) {
    double bx = 0;
    double by = 0;
    XarcPoint(bx, by, *point, *next, *end, i);
    const double chord = Distance(ax, ay, bx, by);
    if (before + chord >= s) {
      PolarPoint(ax, ay, s - before, AngleOf(ax, ay, bx, by), out.x, out.y);
      return true;
    }
    before += chord;
    ax = bx;
    ay = by;
  }
  return false;
}

bool PointAtDistanceFrom(const ObjectClass* object, const PointClass& p, double distance,
                         const PointClass& cursor, PointClass& out) {
  if (object == nullptr) {
    out.x = cursor.x;
    out.y = cursor.y;
    return false;
  }
  // No point lies an infinite way round; walking it would never end when the
  // outline's length does not reduce it (an outline too long for a double).
  if (std::isinf(distance)) return false;
  double nearestDistance = 0;
  PointClass* start = NearestVertex(object, p.x, p.y, nearestDistance);
  if (start == nullptr) {
    out.x = cursor.x;
    out.y = cursor.y;
    return false;
  }
  // A distance that runs round the whole outline more than once lands where its
  // remainder does; walking it edge by edge could take arbitrarily long.
  double perimeter = 0;
  bool zeroEdge = false;
  for (const PointClass* q = object->FirstPoint(); q != nullptr; q = q->Next()) {
    if (q->type == 'C') continue;
    const double length = SegmentLength(object, q);
    if (NearlyEqual(length, 0, 0)) zeroEdge = true;
    perimeter += length;
  }
  double wanted = distance;
  if (!zeroEdge && perimeter > 0 && wanted > perimeter) wanted = std::fmod(wanted, perimeter);

  // Forward.
  PointClass forward;
  const PointClass* current = start;
  double remaining = wanted;
  for (;;) {
    const double length = SegmentLength(object, current);
    if (!(length < remaining) || NearlyEqual(length, 0, 0)) break;
    remaining -= length;
    current = object->NextVertex(current);
  }
  const bool forwardPlaced = PointAlongSegment(object, current, remaining, forward);

  // Backward.
  PointClass backward;
  current = object->PrevVertex(start);
  remaining = wanted;
  double length = SegmentLength(object, current);
  while (length < remaining && !NearlyEqual(length, 0, 0)) {
    remaining -= length;
    current = object->PrevVertex(current);
    length = SegmentLength(object, current);
  }
  const bool backwardPlaced = PointAlongSegment(object, current, length - remaining, backward);

  const auto cityBlock = [&](const PointClass& q) { return std::fabs(q.x - cursor.x) + std::fabs(q.y - cursor.y); };
  if ((forwardPlaced && (!backwardPlaced || cityBlock(forward) < cityBlock(backward)))) {
    out.x = forward.x;
    out.y = forward.y;
  } else if (backwardPlaced) {
    out.x = backward.x;
    out.y = backward.y;
  }
  return forwardPlaced || backwardPlaced;
}

// ---- Curve corners ---------------------------------------------------------------

bool SubcurveCorner(double xx, double xy, double cx, double cy, double ex, double ey, double p1x, double p1y,
                    double p2x, double p2y, double& x, double& y) {
  if (IsOnSegment(xx, xy, ex, ey, cx, cy) || IsOnSegment(ex, ey, cx, cy, xx, xy) ||
      IsOnSegment(xx, xy, cx, cy, ex, ey)) {
    x = (p1x + p2x) / 2;
    y = (p1y + p2y) / 2;
    return true;
  }
  double t1x = 0, t1y = 0, t2x = 0, t2y = 0;
  XarcTangentPoint(xx, xy, cx, cy, ex, ey, p1x, p1y, t1x, t1y);
  XarcTangentPoint(xx, xy, cx, cy, ex, ey, p2x, p2y, t2x, t2y);
  // One point twice: its tangent does not meet itself, and the outputs stay as they
  // were (callers keep what they held).
  return IntersectInfiniteLines(p1x, p1y, t1x, t1y, p2x, p2y, t2x, t2y, x, y);
}

bool SubcurveCornerPt(const PointClass& x, const PointClass& c, const PointClass& e, const PointClass& p1,
                      const PointClass& p2, PointClass& out) {
  return SubcurveCorner(x.x, x.y, c.x, c.y, e.x, e.y, p1.x, p1.y, p2.x, p2.y, out.x, out.y);
}

void MatchXarcCorner(const PointClass& x1, const PointClass& c1, const PointClass& e1, const PointClass& x2,
                     PointClass& c2, const PointClass& e2) {
  const double a = DirectionOf(x1.x - c1.x, x1.y - c1.y);
  const double b = DirectionOf(c1.x - e1.x, c1.y - e1.y);
  // Parallel legs never meet; rounding in sin and cos would otherwise put the corner
  // some 1e16 inches away.
  if (std::fabs(std::sin(a - b)) < 1e-12) return;
  double x = 0;
  double y = 0;
  if (IntersectInfiniteLines(x2.x, x2.y, x2.x + std::cos(a), x2.y + std::sin(a), e2.x, e2.y, e2.x + std::cos(b),
                             e2.y + std::sin(b), x, y)) {
    c2.x = x;
    c2.y = y;
  }
}

void MatchSharedXarcCorners(const ObjectClass* a, ObjectClass* b) {
  if (a == nullptr || b == nullptr) return;
  for (const PointClass* p = a->FirstPoint(); p != nullptr; p = p->Next()) {
    if (p->type != 'C') continue;
    for (PointClass* q = b->FirstPoint(); q != nullptr; q = q->Next()) {
      if (q->type != 'C' || !SamePointPt(*p, *q)) continue;
      const PointClass& pm = *a->PrevPoint(p);
      const PointClass& pp = *a->NextPoint(p);
      const PointClass& qm = *b->PrevPoint(q);
      const PointClass& qp = *b->NextPoint(q);
      const bool shareOne = (SamePointPt(pm, qm) && !SamePointPt(pp, qp)) ||
                            (SamePointPt(pm, qp) && !SamePointPt(pp, qm)) ||
                            (SamePointPt(pp, qm) && !SamePointPt(pm, qp)) ||
                            (SamePointPt(pp, qp) && !SamePointPt(pm, qm));
      if (shareOne) MatchXarcCorner(pm, *p, pp, qm, *q, qp);
    }
  }
}

// ---- Copies and outline surgery -------------------------------------------------

void CopyPointsOffset(ObjectClass* a, const ObjectClass* b, double dx, double dy) {
  if (a == nullptr || b == nullptr) return;
  PointClass* to = a->PlaidPoints().First();
  for (const PointClass* from = b->PlaidPoints().First(); from != nullptr && to != nullptr;
       from = from->Next(), to = to->Next()) {
    to->x = from->x + dx;
    to->y = from->y + dy;
  }
  to = a->FirstPoint();
  for (const PointClass* from = b->FirstPoint(); from != nullptr && to != nullptr;
       from = from->Next(), to = to->Next()) {
    to->x = from->x + dx;
    to->y = from->y + dy;
  }
}

namespace {

// Where and how B's run goes into A.
struct MergePlan {
  PointClass* insertBefore = nullptr;  // B's points are linked in front of this point of A
  PointClass* first = nullptr;         // B's run, from `first` to `last` (both stay in B)
  PointClass* last = nullptr;
  bool forward = false;                // walk B forward (else backward) from first to last
};

// The type of an edge walked the other way, from the type of the point it leaves
// in the original direction: a curve's corner stays its corner, and the curve now
// starts where it ended.
PointType ReversedEdgeType(PointType type) {
  if (type == 'C') return 'X';
  if (type == 'X') return 'C';
  return type;
}

// Makes a curve start without its corner after it, or a corner without its start
// before it, a straight edge.
void DropBrokenCurves(ObjectClass* object) {
  for (PointClass* p = object->FirstPoint(); p != nullptr; p = p->Next()) {
    if (p->type == 'X' && NextInRing(object, p)->type != 'C') p->type = 'L';
  }
  for (PointClass* p = object->FirstPoint(); p != nullptr; p = p->Next()) {
    const PointClass* prev = object->PrevPoint(p);
    if (p->type == 'C' && (prev == p || prev->type != 'X')) p->type = 'L';
  }
}

// The four ways a common edge (or the closest neighbours) of a and b can run.
enum class Fit { NextNext, NextPrev, PrevNext, PrevPrev };

MergePlan PlanFor(Fit fit, ObjectClass* a, PointClass* pa, ObjectClass* b, PointClass* pb) {
  MergePlan plan;
  switch (fit) {
    case Fit::NextNext:  // same way, edge pa -> next(pa)
      plan = {a->NextPoint(pa), pb, b->NextPoint(pb), false};
      break;
    case Fit::NextPrev:  // opposite, edge pa -> next(pa)
      plan = {a->NextPoint(pa), pb, b->PrevPoint(pb), true};
      break;
    case Fit::PrevNext:  // opposite, edge prev(pa) -> pa
      plan = {pa, b->NextPoint(pb), pb, true};
      break;
    case Fit::PrevPrev:  // same way, edge prev(pa) -> pa
      plan = {pa, b->PrevPoint(pb), pb, false};
      break;
  }
  return plan;
}

}  // namespace

void MergeObjects(ObjectClass* a, ObjectClass* b) {
  if (a == nullptr || b == nullptr || a->FirstPoint() == nullptr || b->FirstPoint() == nullptr) return;
  MergePlan plan;
  bool haveEdge = false;
  bool haveEqual = false;
  PointClass* pairA = nullptr;
  PointClass* pairB = nullptr;
  double closest = 0;
  for (PointClass* pa = a->FirstPoint(); pa != nullptr; pa = pa->Next()) {
    for (PointClass* pb = b->FirstPoint(); pb != nullptr; pb = pb->Next()) {
      if (!SamePointPt(*pa, *pb)) {
        if (!haveEqual) {
          const double d = PointDistance(*pa, *pb);
          if (pairA == nullptr || d < closest) {
            closest = d;
            pairA = pa;
            pairB = pb;
          }
        }
        continue;
      }
      haveEqual = true;
      pairA = pa;
      pairB = pb;
      const PointClass* na = a->NextPoint(pa);
      const PointClass* pva = a->PrevPoint(pa);
      const PointClass* nb = b->NextPoint(pb);
      const PointClass* pvb = b->PrevPoint(pb);
      const Fit fits[4] = {Fit::NextNext, Fit::NextPrev, Fit::PrevNext, Fit::PrevPrev};
      const bool match[4] = {SamePointPt(*na, *nb), SamePointPt(*na, *pvb), SamePointPt(*pva, *nb),
                             SamePointPt(*pva, *pvb)};
      for (int i = 0; i < 4; ++i) {
        if (!match[i]) continue;
        plan = PlanFor(fits[i], a, pa, b, pb);
        haveEdge = true;
      }
    }
  }
  if (!haveEdge) {
    // No common edge: join at the remembered pair, by its nearest neighbours.
    const PointClass* na = a->NextPoint(pairA);
    const PointClass* pva = a->PrevPoint(pairA);
    const PointClass* nb = b->NextPoint(pairB);
    const PointClass* pvb = b->PrevPoint(pairB);
    const double d[4] = {PointDistance(*na, *nb), PointDistance(*na, *pvb), PointDistance(*pva, *nb),
                         PointDistance(*pva, *pvb)};
    const Fit fits[4] = {Fit::NextNext, Fit::NextPrev, Fit::PrevNext, Fit::PrevPrev};
    int best = 0;
    for (int i = 1; i < 4; ++i) {
      if (d[i] < d[best]) best = i;
    }
    plan = PlanFor(fits[best], a, pairA, b, pairB);
  }
  // The run in walking order, first and last included, and the type each edge of
  // the walk takes in A. Walked forward, an edge keeps the type of the point it
  // leaves; walked backward, it is B's edge the other way round, so a curve X, C, E
  // of B arrives as E, C, X and must start at E.
  std::vector<PointClass*> walk{plan.first};
  for (PointClass* m = plan.forward ? b->NextPoint(plan.first) : b->PrevPoint(plan.first);
       m != nullptr && m != plan.last && m != plan.first; m = plan.forward ? b->NextPoint(m) : b->PrevPoint(m)) {
    walk.push_back(m);
  }
  walk.push_back(plan.last);
  std::vector<PointType> edgeType(walk.size() - 1);
  for (std::size_t i = 0; i + 1 < walk.size(); ++i) {
    edgeType[i] = plan.forward ? walk[i]->type : ReversedEdgeType(walk[i + 1]->type);
  }
  // The point of A in front of the run now leads into B's first edge.
  PointClass* before = a->PrevPoint(plan.insertBefore);
  // Move every point strictly between first and last out of B, in walking order.
  for (std::size_t i = 1; i + 1 < walk.size(); ++i) {
    b->UnlinkPoint(walk[i]);
    a->LinkPointBefore(walk[i], plan.insertBefore);
  }
  if (walk.size() > 2) {
    if (before != nullptr && before->type != 'O') before->type = edgeType[0];
    for (std::size_t i = 1; i + 1 < walk.size(); ++i) walk[i]->type = edgeType[i];
  }
  // What B keeps is the run's two ends: a straight line, whatever curve it held.
  DropBrokenCurves(b);
}

namespace {

// Inserts the cut point for `target` (an end of the cutting line) into the source's
// outline and returns it; null when the source has no edge to cut.
PointClass* InsertCutPoint(ObjectClass* source, const PointClass& target, const PointClass& lineStart,
                           const PointClass& lineEnd) {
  double nx = 0;
  double ny = 0;
  PointClass* edge = nullptr;
  NearestPointOnObject(target.x, target.y, source, nx, ny, &edge);
  if (edge == nullptr) return nullptr;
  if (edge->type == 'L') return source->AddPoint(target.x, target.y, 'L', edge);
  if (edge->type != 'X') return edge;
  PointClass* c = NextInRing(source, edge);
  PointClass* e = NextInRing(source, c);
  if (SamePointPt(*e, lineStart) || SamePointPt(*e, lineEnd)) return e;
  // Split the curve at the nearest point: X, C, S, C2, E, the two halves on the old
  // curve (SplitXarc reads X, C and E before it moves C).
  PointClass* s = source->AddPoint(nx, ny, 'X', c);
  PointClass* c2 = source->AddPoint(nx, ny, 'C', s);
  SplitXarc(nullptr, edge, c, e, c, s, c2, nx, ny);
  return s;
}

std::unique_ptr<PointClass> CopyOf(const PointClass& point) {
  auto copy = std::make_unique<PointClass>();
  copy->CopyFrom(point);
  return copy;
}

void AppendCopy(ObjectClass* object, const PointClass& point) {
  object->InsertPointAfter(nullptr)->CopyFrom(point);
}

}  // namespace

void SplitObjectByLine(ObjectClass* result, ObjectClass* source, const ObjectClass* line) {
  if (result == nullptr || source == nullptr || line == nullptr || line->PointCount() < 2) return;
  const PointClass& lineStart = *line->FirstPoint();
  const PointClass& lineEnd = *line->FirstPoint()->Next();
  PointClass* endCut = InsertCutPoint(source, lineEnd, lineStart, lineEnd);
  if (endCut == nullptr) return;
  PointClass* startCut = InsertCutPoint(source, lineStart, lineStart, lineEnd);
  if (startCut == nullptr) return;
  result->CopyAttributes(*source);
  AppendCopy(result, *endCut);
  if (endCut->type == 'X') endCut->type = 'L';
  // The run from the end cut round to the start cut leaves the source.
  PointClass* p = NextInRing(source, endCut);
  while (p != nullptr && p != startCut && p != endCut) {
    PointClass* following = NextInRing(source, p);
    AppendCopy(result, *p);
    source->DeletePoint(p);
    p = following;
  }
  AppendCopy(result, *startCut);
  if (result->LastPoint()->type == 'X') result->LastPoint()->type = 'L';
}

void ReplacePointRun(ObjectClass* a, PointClass* p, PointClass* q, ObjectClass* b, const PointClass* chain,
                     const PointClass* r) {
  if (a == nullptr || p == nullptr || q == nullptr || !a->HasPoint(p) || !a->HasPoint(q)) return;
  const int qType = q->type;
  const bool haveR = r != nullptr;
  const int rType = haveR ? r->type : 0;
  // The run P .. Q in A's order, wrapping at the end.
  std::vector<PointClass*> run;
  for (PointClass* m = p;; m = NextInRing(a, m)) {
    run.push_back(m);
    if (m == q || NextInRing(a, m) == p) break;
  }
  std::vector<std::unique_ptr<PointClass>> removed;
  removed.reserve(run.size());
  for (const PointClass* m : run) removed.push_back(CopyOf(*m));
  PointClass* before = a->PrevPoint(p);
  for (PointClass* m : run) {
    if (m == before) before = nullptr;
    a->DeletePoint(m);
  }
  // The chain's copies go where the run was (at the end when nothing is left before it).
  PointClass* after = before;
  PointClass* lastCopy = nullptr;
  for (const PointClass* c = chain; c != nullptr; c = c->Next()) {
    PointClass* copy = after == nullptr ? a->InsertPointAfter(nullptr) : a->InsertPointAfter(after);
    copy->CopyFrom(*c);
    after = copy;
    lastCopy = copy;
  }
  if (lastCopy != nullptr) lastCopy->type = qType;
  if (b == nullptr) return;
  b->DeleteAllPoints();
  for (const auto& m : removed) AppendCopy(b, *m);
  if (haveR && b->LastPoint() != nullptr) b->LastPoint()->type = rType;
}

void ClipLineToObject(ObjectClass* object, ObjectClass* line) {
  if (object == nullptr || line == nullptr || line->PointCount() < 2) return;
  PointClass* l1 = line->FirstPoint();
  PointClass* l2 = l1->Next();
  ComputeObjectExtent(object->extent, object);
  const ObjectExtent& box = object->extent;
  double tx = 0, ty = 0, bx = 0, by = 0;
  if (IntersectInfiniteLines(l1->x, l1->y, l2->x, l2->y, box.left, box.top, box.right, box.top, tx, ty) &&
      IntersectInfiniteLines(l1->x, l1->y, l2->x, l2->y, box.left, box.bottom, box.right, box.bottom, bx, by)) {
    l1->x = tx;
    l1->y = ty;
    l2->x = bx;
    l2->y = by;
  } else if (IntersectInfiniteLines(l1->x, l1->y, l2->x, l2->y, box.left, box.bottom, box.left, box.top, tx, ty) &&
             IntersectInfiniteLines(l1->x, l1->y, l2->x, l2->y, box.right, box.bottom, box.right, box.top, bx,
                                    by)) {
    l1->x = tx;
    l1->y = ty;
    l2->x = bx;
    l2->y = by;
  }
  bool haveFirst = false;
  double fx = 0, fy = 0;
  for (const PointClass* p = object->FirstPoint(); p != nullptr; p = p->Next()) {
    // The edge against the line's own edge (from its first point), by both point types.
    PointClass h1, h2, h3, h4;
    if (IntersectObjectSegments(object, p, line, l1, h1, h2, h3, h4, true) == 0) continue;
    const double hx = h1.x;
    const double hy = h1.y;
    if (!haveFirst) {
      haveFirst = true;
      fx = hx;
      fy = hy;
      continue;
    }
    l1->x = fx;
    l1->y = fy;
    l2->x = hx;
    l2->y = hy;
    return;
  }
}
