#include "model/areas.h"

#include <algorithm>

#include "model/intersections.h"
#include "model/object.h"
#include "model/object_extent.h"
#include "model/outline_walk.h"
#include "model/point.h"
#include "model/xarc.h"

double SignedArea(const ObjectClass* object) {
  if (object == nullptr) return 0;
  const auto table = CurrentXarcSampleTable();
  double sum = 0;
  ForEachChord(object, *table,
               [&](double x1, double y1, double x2, double y2) { sum += (x2 - x1) * (y2 + y1) / 2; });
  return sum;
}

void PointSums::Add(const ObjectClass* object) {
  for (const PointClass* p = FirstPointOf(object); p != nullptr; p = p->Next()) {
    sumX += p->x;
    sumY += p->y;
    ++count;
  }
}

void PointBox::Add(const ObjectClass* object) {
  for (const PointClass* p = FirstPointOf(object); p != nullptr; p = p->Next()) Add(p->x, p->y);
}

bool PointBoxCentre(const PointBox& box, PointClass& out) {
  if (!box.any) return false;
  out.x = (box.left + box.right) / 2;
  out.y = (box.bottom + box.top) / 2;
  return true;
}

bool ObjectCentroid(const ObjectClass* object, double& x, double& y) {
  PointSums sums;
  sums.Add(object);
  if (sums.count == 0) return false;
  x = sums.sumX / static_cast<double>(sums.count);
  y = sums.sumY / static_cast<double>(sums.count);
  return true;
}

bool ObjectCentroidPt(const ObjectClass* object, PointClass& out) { return ObjectCentroid(object, out.x, out.y); }

int CountCrossings(const ObjectClass* object, double x1, double y1, double x2, double y2) {
  if (object == nullptr) return 0;
  int total = 0;
  for (const PointClass* p = FirstPointOf(object); p != nullptr; p = p->Next()) {
    const PointClass* next = NextInRing(object, p);
    if (p->type == 'L') {
      if (SegmentsIntersect(p->x, p->y, next->x, next->y, x1, y1, x2, y2, false)) ++total;
    } else if (p->type == 'X') {
      const PointClass* e = NextInRing(object, next);
      double hx1 = 0, hy1 = 0, hx2 = 0, hy2 = 0;
      total += IntersectSegmentXarc(p->x, p->y, next->x, next->y, e->x, e->y, x1, y1, x2, y2, hx1, hy1, hx2, hy2,
                                    false);
    }
  }
  return total;
}

bool PointInObject(ObjectClass* object, double x, double y) {
  if (object == nullptr || FirstPointOf(object) == nullptr) return false;
  ComputeObjectExtent(object->extent, object);
  const ObjectExtent& box = object->extent;
  if (x < box.left || x > box.right || y < box.bottom || y > box.top) return false;
  // Even-odd rule along the ray from the point to one inch beyond the top-left corner
  // of the box. An edge counts when its ends lie on different sides of the ray's line,
  // an end on the line counting as being on its left: where the ray passes exactly
  // through a vertex, the two edges meeting there count once together when the
  // outline crosses the ray and not at all when it only touches it (counting each
  // edge by itself would count a crossing there twice).
  const double dx = box.left - 1 - x;
  const double dy = box.top + 1 - y;
  const double length2 = dx * dx + dy * dy;
  const auto table = CurrentXarcSampleTable();
  bool inside = false;
  ForEachChord(object, *table, [&](double x1, double y1, double x2, double y2) {
    const double s1 = dx * (y1 - y) - dy * (x1 - x);
    const double s2 = dx * (y2 - y) - dy * (x2 - x);
    if ((s1 >= 0) == (s2 >= 0)) return;
    // Where the edge meets the ray's line, as a fraction of the ray; a point on the
    // edge itself (0) counts.
    const double f = s1 / (s1 - s2);
    const double cx = x1 + f * (x2 - x1);
    const double cy = y1 + f * (y2 - y1);
    const double t = ((cx - x) * dx + (cy - y) * dy) / length2;
    if (t >= -1e-12 && t <= 1) inside = !inside;
  });
  return inside;
}
