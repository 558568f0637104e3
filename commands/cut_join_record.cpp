#include "commands/cut_join_record.h"

#include <limits>
#include <string>

#include "foundation/number_text.h"
#include "model/object.h"
#include "model/object_yaml.h"
#include "model/tolerance.h"

namespace {

const char* const kPlacement[] = {"One", "Two", "Three", "Four"};

std::string IntText(long value) { return std::to_string(value); }

struct NearestCrossing {
  const CutIntersectType* crossing = nullptr;
  int position = -1;  // among the numbered crossings
  int point = 0;      // 1-4
  double distance = 0.0;
};

NearestCrossing NearestCrossingPoint(const CutClass& engine, double x, double y) {
  NearestCrossing best;
  int position = 0;
  for (const auto& entry : engine.Intersections) {
    if (!entry->Numbered) continue;
    for (int k = 1; k <= entry->Count && k <= 4; ++k) {
      const PointClass& p = entry->IntersectionPoint(k);
      const double d = Distance(x, y, p.x, p.y);
      if (!best.crossing || d < best.distance) best = {entry.get(), position, k, d};
    }
    ++position;
  }
  return best;
}

// The nearest new corner among the records and the index of its record; -1 when none.
int NearestCorner(const CutCornerList& corners, double x, double y, double& distance) {
  int best = -1;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const PointClass* c = corners[i]->NewCorner;
    if (!c) continue;
    const double d = Distance(x, y, c->x, c->y);
    if (best < 0 || d < distance) {
      best = static_cast<int>(i);
      distance = d;
    }
  }
  return best;
}

}  // namespace

pYamlStringList CrossingToYaml(const CutIntersectType& crossing, int index) {
  auto map = NewYamlStringList();
  map->AddKeyValue("Index", IntText(index));
  for (int k = std::min(crossing.Count, 4); k >= 1; --k)
    map->AddKeyList("Intersection" + std::to_string(k), PointToYaml(&crossing.IntersectionPoint(k), nullptr));
  if (crossing.SegmentOneCorner) {
    map->AddKeyValue("SegmentOneType", "Arc");
    map->AddKeyList("SegmentOneCorner", PointToYaml(crossing.SegmentOneCorner, crossing.ObjectOne));
  } else {
    map->AddKeyValue("SegmentOneType", "Line");
  }
  if (crossing.SegmentTwoCorner) {
    map->AddKeyValue("SegmentTwoType", "Arc");
    map->AddKeyList("SegmentTwoCorner", PointToYaml(crossing.SegmentTwoCorner, crossing.ObjectTwo));
  } else {
    map->AddKeyValue("SegmentTwoType", "Line");
  }
  // The keys of the edge ends are spelled so in every record written so far.
  if (crossing.SegmentOneStart)
    map->AddKeyList("SegementOneStart", PointToYaml(crossing.SegmentOneStart, crossing.ObjectOne));
  if (crossing.SegmentOneEnd) map->AddKeyList("SegementOneEnd", PointToYaml(crossing.SegmentOneEnd, crossing.ObjectOne));
  if (crossing.SegmentTwoStart)
    map->AddKeyList("SegementTwoStart", PointToYaml(crossing.SegmentTwoStart, crossing.ObjectTwo));
  if (crossing.SegmentTwoEnd) map->AddKeyList("SegementTwoEnd", PointToYaml(crossing.SegmentTwoEnd, crossing.ObjectTwo));
  return map;
}

pYamlStringList IntersectionsToYaml(const std::deque<std::unique_ptr<CutIntersectType>>& crossings) {
  auto sequence = NewYamlStringList();
  int index = 0;
  for (const auto& entry : crossings)
    if (entry->Numbered) sequence->AddSequenceList(CrossingToYaml(*entry, index++));
  return sequence;
}

pYamlStringList CutPointsToYaml(const CutClass& engine, const ObjectClass* result, const ObjectClass* second,
                                const ObjectClass* first, const CutCornerList& corners) {
  auto points = NewYamlStringList();
  for (const PointClass* p : result->Points()) {
    double d2 = std::numeric_limits<double>::max();
    double d1 = std::numeric_limits<double>::max();
    const PointClass* v2 = second ? NearestVertex(second, *p, d2) : nullptr;
    const PointClass* v1 = first ? NearestVertex(first, *p, d1) : nullptr;
    if (!v2) d2 = std::numeric_limits<double>::max();
    if (!v1) d1 = std::numeric_limits<double>::max();
    const NearestCrossing crossing = NearestCrossingPoint(engine, p->x, p->y);
    const double dx = crossing.crossing ? crossing.distance : 0.0;
    double dc = 0.0;
    const int corner = NearestCorner(corners, p->x, p->y, dc);

    auto item = NewYamlStringList();
    item->AddKeyValue("X", GeneralNumberText(p->x, 15));
    item->AddKeyValue("Y", GeneralNumberText(p->y, 15));
    if (p->type == 'C' && corner >= 0 && LessOrNearlyEqual(dc, d2, 0) && LessOrNearlyEqual(dc, d1, 0) &&
        LessOrNearlyEqual(dc, dx, 0)) {
      item->AddKeyValue("Type", "Corner");
      item->AddKeyValue("Position", IntText(corner));
    } else if (crossing.crossing && dx < d2 && dx < d1) {
      item->AddKeyValue("Type", "Intersection");
      item->AddKeyValue("Position", IntText(crossing.position));
      item->AddKeyValue("Placement", kPlacement[crossing.point - 1]);
    } else if (d2 < d1) {
      item->AddKeyValue("Type", "With Object");
      item->AddKeyValue("Position", IntText(second->PointIndex(v2) - 1));
    } else {
      item->AddKeyValue("Type", "Cut Object");
      item->AddKeyValue("Position", IntText(first && v1 ? first->PointIndex(v1) - 1 : -1));
    }
    points->AddSequenceList(item);
  }
  return points;
}

pYamlStringList CornersToYaml(CutCornerList& corners) {
  auto sequence = NewYamlStringList();
  for (auto& corner : corners) {
    corner->AddSegmentTwo();
    sequence->AddSequenceList(corner->Record);
  }
  return sequence;
}
