#pragma once
// The searches an engine keeps for all the results of one operation: the places of
// its crossing entries and the points of the two source objects.
#include <vector>

#include "commands/cut_join_crossings.h"
#include "commands/cut_join_engine.h"
#include "commands/cut_join_nearest.h"
#include "model/object.h"

struct CutClass::NearestCache {
  // The crossing entries' places, for as many entries as there were when it was made.
  NearestPlaceGrid entries;
  std::size_t entryCount = static_cast<std::size_t>(-1);
  // The intersection points of the crossing entries (their first Count points), for
  // as many entries as there were when it was made.
  NearestPlaceGrid crossingPoints;
  std::vector<const PointClass*> crossingPointList;
  std::size_t crossingEntryCount = static_cast<std::size_t>(-1);
  // Each source's points by their place in the outline, for the sources (and their
  // point counts) it was made for.
  struct Source {
    const ObjectClass* object = nullptr;
    int pointCount = -1;
    std::vector<const PointClass*> points;
    NearestPlaceGrid grid;
    void Make(const ObjectClass* source) {
      if (source == object && (!source || source->PointCount() == pointCount)) return;
      object = source;
      pointCount = source ? source->PointCount() : -1;
      points.clear();
      grid = NearestPlaceGrid();
      if (!source) return;
      points.reserve(static_cast<std::size_t>(pointCount));
      grid.Reserve(static_cast<std::size_t>(pointCount));
      for (const PointClass* q : source->Points()) {
        grid.Add(q->x, q->y, static_cast<int>(points.size()));
        points.push_back(q);
      }
      grid.Build();
    }
  };
  Source first;
  Source second;
};

