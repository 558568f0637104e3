#pragma once
// The command log's record of one cut or join ("CutData"): the crossings of the two
// source objects that result points refer to, each result's points with where each
// came from (a vertex of either source, a crossing or a refitted curve corner), and
// every curve fitted back. Numbers are written with '.' whatever the locale.
#include <memory>

#include "commands/cut_join_crossings.h"
#include "commands/cut_join_engine.h"
#include "foundation/yaml_writer.h"

class ObjectClass;

// One "Intersections" item: the crossing's index among the numbered ones, its points
// (the last first), the kinds and ends of the two edges.
pYamlStringList CrossingToYaml(const CutIntersectType& crossing, int index);
// The "Intersections" sequence: the numbered crossings in list order.
pYamlStringList IntersectionsToYaml(const CutIntersectList& crossings);
// The searches the "Points" sequences make for every result point (the nearest
// vertex of either source, numbered crossing point and new corner), made once for
// all the results of an operation from the state they all see: the sources still
// in their places, every result refitted and named.
class CutRecordSearch {
 public:
  CutRecordSearch(const CutClass& engine, const ObjectClass* second, const ObjectClass* first,
                  const CutCornerList& corners);
  ~CutRecordSearch();
  CutRecordSearch(const CutRecordSearch&) = delete;
  CutRecordSearch& operator=(const CutRecordSearch&) = delete;

  // The "Points" sequence of one result object.
  pYamlStringList PointsToYaml(const ObjectClass* result) const;

 private:
  struct Index;
  std::unique_ptr<Index> index_;
};

// The "Points" sequence of one result object, each point with its origin. The
// source objects must still be in their places.
pYamlStringList CutPointsToYaml(const CutClass& engine, const ObjectClass* result, const ObjectClass* second,
                                const ObjectClass* first, const CutCornerList& corners);
// Completes every corner record with the refitted run and returns the "Corners"
// sequence.
pYamlStringList CornersToYaml(CutCornerList& corners);
