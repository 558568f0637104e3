#include "commands/cut_join_crossings.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "commands/cut_join_engine.h"
#include "commands/cut_join_nearest_cache.h"
#include "model/areas.h"
#include "model/intersections.h"
#include "model/nearest.h"
#include "model/object.h"
#include "model/object_yaml.h"
#include "model/tolerance.h"

CutIntersectList::CutIntersectList() = default;
CutIntersectList::~CutIntersectList() = default;

CutIntersectType* CutIntersectList::PushFront() {
  if (used_ == kBlock) {
    blocks_.push_back(std::make_unique<CutIntersectType[]>(kBlock));
    used_ = 0;
  }
  CutIntersectType* entry = &blocks_.back()[used_++];
  order_.push_front(entry);
  return entry;
}

void CutIntersectList::PopFront() {
  CutIntersectType* entry = order_.front();
  order_.pop_front();
  // The slot is made afresh for the next entry.
  std::destroy_at(entry);
  std::construct_at(entry);
  --used_;
}

void CutIntersectList::clear() {
  order_.clear();
  blocks_.clear();
  used_ = kBlock;
}

PointClass& CutIntersectType::IntersectionPoint(int k) {
  switch (k) {
    case 1:
      return PointOne;
    case 2:
      return PointTwo;
    case 3:
      return PointThree;
    default:
      return PointFour;
  }
}

const PointClass& CutIntersectType::IntersectionPoint(int k) const {
  return const_cast<CutIntersectType*>(this)->IntersectionPoint(k);
}

double CutIntersectType::MeasureDistance(double x, double y) {
  double least = std::numeric_limits<double>::max();
  if (Count > 0) {
    for (int k = 1; k <= Count && k <= 4; ++k) {
      const PointClass& p = IntersectionPoint(k);
      least = std::min(least, ::Distance(x, y, p.x, p.y));
    }
  } else {
    for (const PointClass* p : {SegmentOneStart, SegmentOneEnd, SegmentTwoStart, SegmentTwoEnd})
      if (p) least = std::min(least, ::Distance(x, y, p->x, p->y));
  }
  Distance = least;
  return least;
}

void CutCorner::AddSegmentOne() {
  if (!Record) Record = NewYamlStringList();
  Record->AddKeyList("SegmentOneStart", PointToYaml(ArcStart, SourceObject));
  if (ArcCorner) Record->AddKeyList("SegmentOneCorner", PointToYaml(ArcCorner, SourceObject));
  Record->AddKeyList("SegmentOneEnd", PointToYaml(ArcEnd, SourceObject));
}

void CutCorner::AddSegmentTwo() {
  if (!Record) Record = NewYamlStringList();
  if (RunStart) Record->AddKeyList("SegmentTwoStart", PointToYaml(RunStart, Result));
  if (NewCorner) Record->AddKeyList("SegmentTwoCorner", PointToYaml(NewCorner, Result));
  if (RunEnd) Record->AddKeyList("SegmentTwoEnd", PointToYaml(RunEnd, Result));
}

namespace {

// The point after p in the object's ring; p must be one of its points.
PointClass* RingNext(const ObjectClass* object, const PointClass* p) {
  return p->Next() ? p->Next() : object->FirstPoint();
}

// The edge that starts at p: its end and, for a curve, its corner.
void EdgeFrom(const ObjectClass* object, PointClass* p, PointClass*& end, PointClass*& corner) {
  PointClass* next = RingNext(object, p);
  corner = nullptr;
  end = next;
  if (next && next->type == 'C') {
    corner = next;
    end = RingNext(object, next);
  }
}

struct Box {
  double left, right, bottom, top;
};

// The box of the edge that starts at p; a curve lies within the triangle of its
// three points, so their box holds it.
Box EdgeBox(const ObjectClass* object, PointClass* p) {
  PointClass* end = nullptr;
  PointClass* corner = nullptr;
  EdgeFrom(object, p, end, corner);
  Box box{p->x, p->x, p->y, p->y};
  for (const PointClass* q : {end, corner}) {
    if (!q) continue;
    box.left = std::min(box.left, q->x);
    box.right = std::max(box.right, q->x);
    box.bottom = std::min(box.bottom, q->y);
    box.top = std::max(box.top, q->y);
  }
  const double slack = (std::fabs(box.left) + std::fabs(box.right) + std::fabs(box.bottom) + std::fabs(box.top)) *
                           1e-9 +
                       1e-9;
  box.left -= slack;
  box.right += slack;
  box.bottom -= slack;
  box.top += slack;
  return box;
}

bool BoxesMeet(const Box& a, const Box& b) {
  return a.left <= b.right && b.left <= a.right && a.bottom <= b.top && b.bottom <= a.top;
}

bool StartsEdge(const PointClass* p) { return p->type != 'O' && p->type != 'C'; }

// The crossings of the arrangement by x, so that the crossings in an edge's box are
// looked for only among those in its range of x.
class CrossingsByX {
 public:
  CrossingsByX() : sorted_(IntersectionReports.CrossingsByX()) {}
  bool Empty() const { return sorted_.empty(); }
  // Some crossing lies in the box: only such an edge can give an intersection point
  // at a crossing.
  bool AnyIn(const Box& box) const {
    auto it = std::lower_bound(sorted_.begin(), sorted_.end(), box.left,
                               [](const CutPoint& p, double x) { return p.X < x; });
    for (; it != sorted_.end() && it->X <= box.right; ++it)
      if (it->Y >= box.bottom && it->Y <= box.top) return true;
    return false;
  }

 private:
  // No crossing is reported while the entries are made.
  const std::vector<CutPoint>& sorted_;
};

}  // namespace

void CutClass::FindIntersections(ObjectClass* a, ObjectClass* b) {
  if (Log) Log->NumberStartPositions();
  if (!a || !b) return;
  // Crossing entries. An entry is kept only when one of its points lies at a
  // crossing, so only edges whose boxes hold a crossing and meet each other can give
  // one; the others would make entries that are dropped at once.
  std::vector<std::pair<PointClass*, Box>> edgesOfB;
  const CrossingsByX crossings;
  if (!crossings.Empty()) {
    for (PointClass* q : b->Points()) {
      if (!StartsEdge(q) || RingNext(b, q) == q) continue;
      const Box box = EdgeBox(b, q);
      if (crossings.AnyIn(box)) edgesOfB.push_back({q, box});
    }
  }
  if (!edgesOfB.empty()) {
    for (PointClass* p : a->Points()) {
      if (!StartsEdge(p) || RingNext(a, p) == p) continue;
      const Box boxOfP = EdgeBox(a, p);
      if (!crossings.AnyIn(boxOfP)) continue;
      for (const auto& [q, boxOfQ] : edgesOfB) {
        if (!BoxesMeet(boxOfP, boxOfQ)) continue;
        CutIntersectType* entry = Intersections.PushFront();
        entry->ObjectOne = a;
        entry->SegmentOneStart = p;
        EdgeFrom(a, p, entry->SegmentOneEnd, entry->SegmentOneCorner);
        entry->ObjectTwo = b;
        entry->SegmentTwoStart = q;
        EdgeFrom(b, q, entry->SegmentTwoEnd, entry->SegmentTwoCorner);
        entry->Count = IntersectObjectSegments(a, p, b, q, entry->PointOne, entry->PointTwo, entry->PointThree,
                                               entry->PointFour, true);
        bool atCrossing = false;
        for (int k = 1; k <= std::min(entry->Count, 4) && !atCrossing; ++k) {
          const PointClass& hit = entry->IntersectionPoint(k);
          atCrossing = IsAtCrossing(hit.x, hit.y);
        }
        if (!atCrossing) Intersections.PopFront();
      }
    }
  }
  // Edge entries: an 'L' point gives its straight edge, an 'X' point its curve, whose
  // corner stands as the segment's end and its end as the corner.
  for (ObjectClass* object : {a, b}) {
    for (PointClass* p : object->Points()) {
      if (p->type != 'L' && p->type != 'X') continue;
      CutIntersectType* entry = Intersections.PushFront();
      entry->ObjectOne = object;
      entry->SegmentOneStart = p;
      entry->SegmentOneEnd = RingNext(object, p);
      if (p->type == 'X') entry->SegmentOneCorner = RingNext(object, entry->SegmentOneEnd);
    }
  }
}

namespace {

// Every place an entry measures to, numbered by the entry's place in the list.
void AddEntryPlaces(const CutIntersectList& entries, NearestPlaceGrid& places) {
  std::size_t count = 0;
  for (const auto& entry : entries) {
    if (entry->Count > 0)
      count += static_cast<std::size_t>(std::min(entry->Count, 4));
    else
      for (const PointClass* q : {entry->SegmentOneStart, entry->SegmentOneEnd, entry->SegmentTwoStart, entry->SegmentTwoEnd})
        count += q != nullptr;
  }
  places.Reserve(count);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const CutIntersectType& entry = *entries[i];
    const int id = static_cast<int>(i);
    if (entry.Count > 0) {
      for (int k = 1; k <= std::min(entry.Count, 4); ++k)
        places.Add(entry.IntersectionPoint(k).x, entry.IntersectionPoint(k).y, id);
    } else {
      for (const PointClass* q : {entry.SegmentOneStart, entry.SegmentOneEnd, entry.SegmentTwoStart, entry.SegmentTwoEnd})
        if (q) places.Add(q->x, q->y, id);
    }
  }
  places.Build();
}

}  // namespace

CutClass::NearestCache& CutClass::Nearest() {
  if (!nearest_) nearest_ = std::make_unique<NearestCache>();
  return *nearest_;
}

void CutClass::NamePointsFromIntersections(ObjectClass* object) {
  if (Intersections.empty()) return;
  // An entry's distance is the least over the points it measures to, so the nearest
  // entry is the one owning the nearest of all those points (the first entry in list
  // order among equals).
  NearestCache& cache = Nearest();
  if (cache.entryCount != Intersections.size()) {
    cache.entries = NearestPlaceGrid();
    cache.entryCount = Intersections.size();
    AddEntryPlaces(Intersections, cache.entries);
  }
  const NearestPlaceGrid& places = cache.entries;
  for (PointClass* p : object->Points()) {
    if (p->type == 'C') continue;
    double distance = 0.0;
    const int nearest = places.Nearest(p->x, p->y, distance);
    if (nearest < 0) continue;
    CutIntersectType* entry = Intersections[static_cast<std::size_t>(nearest)];
    entry->Distance = distance;
    if (entry->Count == 0) continue;
    p->SetName(entry->IntersectionPoint(std::min(entry->Count, 4)).Name());
    if (!entry->Numbered) {
      entry->Number = Counter++;
      entry->Numbered = true;
    }
  }
}

namespace {
bool SameSign(double u, double v) { return (u < 0 && v < 0) || (u > 0 && v > 0); }
}  // namespace

void CutClass::CopyPointAttributes(ObjectClass* object, const ObjectClass* a, const ObjectClass* b) {
  const double areaOfObject = SignedArea(object);
  const bool aDiffers = a && !SameSign(areaOfObject, SignedArea(a));
  const bool bDiffers = b && !SameSign(areaOfObject, SignedArea(b));
  // The points of each source by their place in the outline, and the crossings'
  // intersection points.
  NearestCache& cache = Nearest();
  if (cache.crossingEntryCount != Intersections.size()) {
    cache.crossingEntryCount = Intersections.size();
    cache.crossingPoints = NearestPlaceGrid();
    cache.crossingPointList.clear();
    for (const auto& entry : Intersections) {
      if (entry->Count < 1 || entry->Count > 4) continue;
      for (int k = 1; k <= entry->Count; ++k) {
        const PointClass& q = entry->IntersectionPoint(k);
        cache.crossingPoints.Add(q.x, q.y, static_cast<int>(cache.crossingPointList.size()));
        cache.crossingPointList.push_back(&q);
      }
    }
    cache.crossingPoints.Build();
  }
  cache.first.Make(a);
  cache.second.Make(b);
  const std::vector<const PointClass*>& pointsOfA = cache.first.points;
  const std::vector<const PointClass*>& pointsOfB = cache.second.points;
  const NearestPlaceGrid& gridOfA = cache.first.grid;
  const NearestPlaceGrid& gridOfB = cache.second.grid;
  // A distance a little beyond d: a source point farther than this from a result
  // point loses to any point d away, whatever the rounding of either distance.
  auto beyond = [](double d) { return d * (1 + 1e-12) + 1e-299; };
  std::vector<int> near;
  for (PointClass* p : object->Points()) {
    const PointClass* chosen = nullptr;
    double least = std::numeric_limits<double>::max();
    bool differs = false;
    // The point lies on the second object, on the first, or apart: the search of
    // the other object then needs to look only as far as a point could still win.
    double distanceOfB = 0.0;
    int nearestOfB = gridOfB.Nearest(p->x, p->y, distanceOfB, 0.0);
    double distance = 0.0;
    const int nearestOfA =
        gridOfA.Nearest(p->x, p->y, distance,
                        nearestOfB >= 0 ? beyond(distanceOfB) : std::numeric_limits<double>::infinity());
    if (nearestOfA >= 0) {
      chosen = pointsOfA[static_cast<std::size_t>(nearestOfA)];
      least = distance;
      differs = aDiffers;
    }
    if (nearestOfB < 0)
      nearestOfB = gridOfB.Nearest(p->x, p->y, distanceOfB,
                                   chosen ? beyond(least) : std::numeric_limits<double>::infinity());
    distance = distanceOfB;
    // The second object's points are taken in outline order: one replaces the choice
    // when it is strictly nearer, or as near and carrying an arrow. Only points about
    // as near as the nearest of them can be the last to do so. (A point of the first
    // object left unsearched lies farther than all of these.)
    if (nearestOfB >= 0) {
      const double reach = std::min(least, distance);
      gridOfB.Within(p->x, p->y, reach + std::fabs(reach) * 4e-13 + 1e-300, near);
      for (int id : near) {
        const PointClass* q = pointsOfB[static_cast<std::size_t>(id)];
        const double d = PointDistance(*p, *q);
        if (!chosen || d < least || (NearlyEqual(d, least, 0) && q->HasArrow())) {
          chosen = q;
          least = d;
          differs = bDiffers;
        }
      }
    }
    if (!chosen) continue;
    // Some intersection point lies nearer than the chosen point: only one about as
    // near as that can.
    bool crossingNearer = false;
    double crossingDistance = 0.0;
    if (cache.crossingPoints.Nearest(p->x, p->y, crossingDistance, beyond(least)) >= 0) {
      cache.crossingPoints.Within(p->x, p->y, beyond(least), near);
      for (int id : near)
        crossingNearer = crossingNearer || PointDistance(*p, *cache.crossingPointList[static_cast<std::size_t>(id)]) < least;
    }
    if (crossingNearer) continue;
    const PointType ownType = p->type;
    p->CopyAttributes(*chosen);
    p->type = ownType;
    if (differs) p->NotchDir = !p->NotchDir;
  }
}

void CutClass::GradeCrossingPoints(ObjectClass* object, ObjectClass* a) {
  if (!a || a->Points().IsEmpty()) return;
  for (PointClass* p : object->Points()) {
    if (!IsAtCrossing(p->x, p->y)) continue;
    PointClass place(p->x, p->y, 0);
    PointClass* segmentStart = nullptr;
    NearestPointOnObjectPt(place, a, &segmentStart);
    if (!segmentStart) continue;
    PointClass* before = segmentStart->HasArrow() ? segmentStart : a->PrevArrowPoint(segmentStart);
    PointClass* after = a->NextArrowPoint(a->NextPoint(segmentStart));
    p->GradeBetween(before, after);
  }
}
