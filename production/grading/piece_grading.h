#pragma once
// The grading of one piece into further sizes, as the Grade command does it.
//
// From base size L the copy of size L + n (n > 0) moves each arrowed point by the
// sum of its steps at sizes L .. L + n - 1, and the copy of size L - n by minus the
// sum of its steps at L - 1 .. L - n. A point without an arrow keeps its place
// relative to the segment between the arrowed points before and after it (walking
// the ring) as they move; a piece with one arrow, or whose arrows all stand at one
// place with one offset, moves rigidly.
//
// Each point's arrowed neighbours, and its place between them, are found once, in
// two sweeps of the ring, and serve every size the piece is graded to: looking for
// them point by point would walk the stretch between two arrows once for each of
// its points and each size.
#include <vector>

#include "model/point.h"

class ObjectClass;

class PieceGrading {
 public:
  // The source keeps its points and arrows while this lives.
  explicit PieceGrading(const ObjectClass& source);

  // Whether the piece has an arrow at all (without one it does not move).
  bool HasArrows() const { return !neighbours_.empty(); }
  // Moves each point of `copy`, a point-for-point copy of the source, to its place
  // in the sizes listed: by the summed displacement, negated when `down`.
  void Move(ObjectClass& copy, const int* sizes, int count, bool down) const;

 private:
  struct Neighbours {
    const PointClass* before;  // the arrowed point at or before the point
    const PointClass* after;   // the arrowed point at or after it
    PointClass::SegmentPlace place;  // where the point lies between them
  };
  const ObjectClass& source_;
  std::vector<Neighbours> neighbours_;  // one a source point, in order; empty without arrows
  bool rigid_ = false;
};
