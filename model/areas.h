#pragma once
// Areas, centres and containment of outlines. Curves count as their sampled chords.
#include <algorithm>

class ObjectClass;
class PointClass;

// Sum over the outline's straight edges and curve chords of (x_next - x)(y_next + y)/2:
// positive for a clockwise outline (y up), negative for a counterclockwise one. 'C',
// 'O' and untyped points add nothing.
double SignedArea(const ObjectClass* object);

// Mean of the coordinates of every point (curve corners included, curves not sampled).
// False, outputs untouched, when there is no point to average.
bool ObjectCentroid(const ObjectClass* object, double& x, double& y);
bool ObjectCentroidPt(const ObjectClass* object, PointClass& out);

// Running sums behind the list forms below, which take any range of ObjectClass
// pointers (a std::vector, a selection's list, ...).
struct PointSums {
  double sumX = 0;
  double sumY = 0;
  long count = 0;
  void Add(const ObjectClass* object);
};
struct PointBox {
  double left = 0, right = 0, bottom = 0, top = 0;
  bool any = false;
  void Add(double x, double y) {
    if (!any) {
      left = right = x;
      bottom = top = y;
      any = true;
      return;
    }
    left = std::min(left, x);
    right = std::max(right, x);
    bottom = std::min(bottom, y);
    top = std::max(top, y);
  }
  void Add(const ObjectClass* object);
};

// Mean of the coordinates of every point of every object of the list. False, outputs
// untouched, when the list holds no point.
template <class Objects>
bool VertexCentroid(const Objects& objects, double& x, double& y) {
  PointSums sums;
  for (const ObjectClass* object : objects) sums.Add(object);
  if (sums.count == 0) return false;
  x = sums.sumX / static_cast<double>(sums.count);
  y = sums.sumY / static_cast<double>(sums.count);
  return true;
}

// Centre of the box around every point of every object of the list (corners count,
// curve samples do not). False, outputs untouched, when the list holds no point.
template <class Objects>
bool ExtentCentre(const Objects& objects, double& x, double& y) {
  PointBox box;
  for (const ObjectClass* object : objects) box.Add(object);
  if (!box.any) return false;
  x = (box.left + box.right) / 2;
  y = (box.bottom + box.top) / 2;
  return true;
}
bool PointBoxCentre(const PointBox& box, PointClass& out);
template <class Objects>
bool ExtentCentrePt(const Objects& objects, PointClass& out) {
  PointBox box;
  for (const ObjectClass* object : objects) box.Add(object);
  return PointBoxCentre(box, out);
}

// Number of crossings of the object's edges with the segment (x1, y1)-(x2, y2), ends
// excluded (a hit at an end shared with an edge does not count).
int CountCrossings(const ObjectClass* object, double x1, double y1, double x2, double y2);

// The point lies inside the outline: the crossings of its straight edges and curve
// chords with the ray from the point to one inch beyond the top-left corner of its
// extent are odd. Refreshes the object's cached extent first; a point outside it is
// outside, a point on an edge counts that edge. Where the ray passes exactly through
// a vertex, the two edges meeting there are counted by a half-open rule, so the vertex
// counts once when the outline crosses the ray there and not at all when it only
// touches it.
bool PointInObject(ObjectClass* object, double x, double y);

inline bool IsEven(int value) { return value % 2 == 0; }
