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
  for (const PointClass* p = FirstPointOf(object); p != nullptr; p = p->Next()) {
    if (!any) {
      left = right = p->x;
      bottom = top = p->y;
      any = true;
      continue;
    }
    left = std::min(left, p->x);
    right = std::max(right, p->x);
    bottom = std::min(bottom, p->y);
    top = std::max(top, p->y);
  }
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
  // Even-odd rule with a ray from the point toward -x. An edge counts when its ends lie
  // on different sides of the line y = const, one end counting as above when it lies
  // exactly on the line: a vertex on the ray is then counted once where the outline
  // crosses the ray and not at all where it only touches it.
  const auto table = CurrentXarcSampleTable();
  bool inside = false;
  ForEachChord(object, *table, [&](double x1, double y1, double x2, double y2) {
    const bool above1 = y1 >= y;
    const bool above2 = y2 >= y;
    if (above1 == above2) return;
    const double crossX = x1 + (y - y1) * (x2 - x1) / (y2 - y1);
    if (crossX < x) inside = !inside;
  });
  return inside;
}
