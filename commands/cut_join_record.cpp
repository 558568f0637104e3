/*
 * Writes a cut-and-join result as YAML records, labelling each outline point by what it lies
 * nearest to and listing the numbered crossings and the corner records. CutRecordSearch builds its
 * nearest-place searches once: over both source contours' points, the points of each numbered
 * crossing, and each corner record's new corner. PointsToYaml then labels every point of a result
 * against those searches. Crossings are numbered by counting only the numbered ones, in engine
 * order, both here and in IntersectionsToYaml, so a label's Position names the crossing record
 * with that Index.
 */
#include "commands/cut_join_record.h"

#include <cmath>
#include <limits>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "commands/cut_join_nearest.h"
#include "foundation/number_text.h"
#include "model/object.h"
#include "model/object_yaml.h"
#include "model/tolerance.h"

namespace {

// Placement names for a crossing's points 1 to 4, indexed by the point number minus one.
const char* const kPlacement[] = {"One", "Two", "Three", "Four"};

std::string IntText(long value) { return std::to_string(value); }

// Numbered places with the nearest of them found as a walk over them in number
// order that keeps the first of equals would find it, distances measured by
// Distance: the grid proposes, the walk's own measure decides among the places that
// could be as near.
class NearestByWalk {
 public:
  void Add(double x, double y) {
    places_.push_back({x, y});
    grid_.Add(x, y, static_cast<int>(places_.size() - 1));
  }
  void Build() { grid_.Build(); }
  // The place's number, -1 when there is none; its distance in `distance`.
  int Nearest(double x, double y, double& distance) const {
    double rough = 0.0;
    // When the grid finds no place, -1 is returned and `distance` is left as the caller set it.
    if (grid_.Nearest(x, y, rough) < 0) return -1;
    // The radius is widened slightly past the grid's distance so that places Distance puts at or
    // near that distance are still collected; the 1e-300 keeps the radius above zero when the
    // place sits exactly at the point.
    grid_.Within(x, y, rough * (1 + 1e-12) + std::fabs(rough) * 4e-13 + 1e-300, near_);
    int best = -1;
    for (int id : near_) {
      const auto [px, py] = places_[static_cast<std::size_t>(id)];
      const double d = Distance(x, y, px, py);
      // The incoming distance is ignored, because the first candidate always sets it. Later
      // candidates replace it only when strictly nearer, so among equal distances the one met
      // first in near_ wins.
      if (best < 0 || d < distance) {
        best = id;
        distance = d;
      }
    }
    return best;
  }

 private:
  std::vector<std::pair<double, double>> places_;
  NearestPlaceGrid grid_;
  // Scratch list refilled by each Nearest call, hence mutable inside the const method.
  mutable std::vector<int> near_;
};

}  // namespace

struct CutRecordSearch::Index {
  // Each source's points by their place in the outline.
  const ObjectClass* first = nullptr;
  const ObjectClass* second = nullptr;
  std::vector<const PointClass*> firstPoints;
  std::vector<const PointClass*> secondPoints;
  NearestByWalk firstSearch;
  NearestByWalk secondSearch;
  // The numbered crossings' points, numbered crossing by crossing and point by
  // point within one, with the crossing's place among the numbered ones.
  struct CrossingPoint {
    int position;
    int point;  // 1-4
  };
  std::vector<CrossingPoint> crossingPoints;
  NearestByWalk crossingSearch;
  // The corner records' new corners, with the record's index.
  std::vector<int> cornerRecords;
  NearestByWalk cornerSearch;
};

CutRecordSearch::CutRecordSearch(const CutClass& engine, const ObjectClass* second, const ObjectClass* first,
                                 const CutCornerList& corners)
    : index_(std::make_unique<Index>()) {
  Index& index = *index_;
  index.first = first;
  index.second = second;
  // First, then second. A missing source leaves its list and search empty, and PointsToYaml checks
  // the pointer before searching it.
  for (auto [object, points, search] : {std::tuple{first, &index.firstPoints, &index.firstSearch},
                                        std::tuple{second, &index.secondPoints, &index.secondSearch}}) {
    if (!object) continue;
    for (const PointClass* q : object->Points()) {
      points->push_back(q);
      search->Add(q->x, q->y);
    }
    search->Build();
  }
  int position = 0;
  for (const auto& entry : engine.Intersections) {
    // position counts numbered crossings only, so the third numbered crossing is position 2
    // whatever unnumbered ones lie between; this matches IntersectionsToYaml's Index.
    if (!entry->Numbered) continue;
    // At most four points per crossing are kept, one for each placement name.
    for (int k = 1; k <= entry->Count && k <= 4; ++k) {
      index.crossingPoints.push_back({position, k});
      index.crossingSearch.Add(entry->IntersectionPoint(k).x, entry->IntersectionPoint(k).y);
    }
    ++position;
  }
  index.crossingSearch.Build();
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const PointClass* c = corners[i]->NewCorner;
    if (!c) continue;
    // The search numbers corners densely, and cornerRecords maps that number back to the index in
    // `corners`. For example, if corner 1 has no new corner, search number 1 is record 2.
    index.cornerRecords.push_back(static_cast<int>(i));
    index.cornerSearch.Add(c->x, c->y);
  }
  index.cornerSearch.Build();
}

CutRecordSearch::~CutRecordSearch() = default;

pYamlStringList CutRecordSearch::PointsToYaml(const ObjectClass* result) const {
  const Index& index = *index_;
  auto points = NewYamlStringList();
  for (const PointClass* p : result->Points()) {
    double d2 = std::numeric_limits<double>::max();
    double d1 = std::numeric_limits<double>::max();
    const int v2 = index.second ? index.secondSearch.Nearest(p->x, p->y, d2) : -1;
    const int v1 = index.first ? index.firstSearch.Nearest(p->x, p->y, d1) : -1;
    // A missing or empty source counts as infinitely far, so it never wins a comparison below.
    if (v2 < 0) d2 = std::numeric_limits<double>::max();
    if (v1 < 0) d1 = std::numeric_limits<double>::max();
    double dx = 0.0;
    const int crossing = index.crossingSearch.Nearest(p->x, p->y, dx);
    if (crossing < 0) dx = 0.0;
    double dc = 0.0;
    int corner = index.cornerSearch.Nearest(p->x, p->y, dc);
    if (corner >= 0) corner = index.cornerRecords[static_cast<std::size_t>(corner)];

    auto item = NewYamlStringList();
    item->AddKeyValue("X", GeneralNumberText(p->x, 15));
    item->AddKeyValue("Y", GeneralNumberText(p->y, 15));
    // Precedence works as follows. A 'C' point takes its corner record when that is no farther
    // than every other candidate. A crossing must be strictly nearer than both sources. Otherwise
    // the nearer source wins, and ties go to the cut object: a point at distance 0 from both a
    // crossing and a cut-object point is labelled Cut Object.
    if (p->type == 'C' && corner >= 0 && LessOrNearlyEqual(dc, d2, 0) && LessOrNearlyEqual(dc, d1, 0) &&
        LessOrNearlyEqual(dc, dx, 0)) {
      item->AddKeyValue("Type", "Corner");
      item->AddKeyValue("Position", IntText(corner));
    } else if (crossing >= 0 && dx < d2 && dx < d1) {
      const Index::CrossingPoint& at = index.crossingPoints[static_cast<std::size_t>(crossing)];
      item->AddKeyValue("Type", "Intersection");
      item->AddKeyValue("Position", IntText(at.position));
      item->AddKeyValue("Placement", kPlacement[at.point - 1]);
    } else if (d2 < d1) {
      item->AddKeyValue("Type", "With Object");
      item->AddKeyValue("Position", IntText(v2));
    } else {
      // This branch is also reached when both sources are absent and nothing else matched, in
      // which case Position is written as -1.
      item->AddKeyValue("Type", "Cut Object");
      item->AddKeyValue("Position", IntText(v1));
    }
    points->AddSequenceList(item);
  }
  return points;
}

namespace {

}  // namespace

pYamlStringList CrossingToYaml(const CutIntersectType& crossing, int index) {
  auto map = NewYamlStringList();
  map->AddKeyValue("Index", IntText(index));
  // Crossing points are written from the highest number down to 1, with the count capped at four.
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

pYamlStringList IntersectionsToYaml(const CutIntersectList& crossings) {
  auto sequence = NewYamlStringList();
  int index = 0;
  for (const auto& entry : crossings)
    if (entry->Numbered) sequence->AddSequenceList(CrossingToYaml(*entry, index++));
  return sequence;
}

pYamlStringList CutPointsToYaml(const CutClass& engine, const ObjectClass* result, const ObjectClass* second,
                                const ObjectClass* first, const CutCornerList& corners) {
  // The searches are built afresh on every call; a kept CutRecordSearch avoids that cost when
  // several results share the same sources and corners.
  return CutRecordSearch(engine, second, first, corners).PointsToYaml(result);
}

pYamlStringList CornersToYaml(CutCornerList& corners) {
  auto sequence = NewYamlStringList();
  for (auto& corner : corners) {
    // Each corner's second segment is added to its record before the record is appended, which is
    // why the list is taken non-const; calling this again repeats that step.
    corner->AddSegmentTwo();
    sequence->AddSequenceList(corner->Record);
  }
  return sequence;
}
