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
// its points and each size. All the copies of one grading are moved together,
// point by point: each arrow's values and each point's displacement at each size
// are found once, and each copy takes the running sum of the displacements, which
// adds them in the same order as summing each copy's sizes afresh and so gives the
// same numbers to the last bit.
#include <span>
#include <vector>

#include "model/point.h"

class ObjectClass;

class PieceGrading {
 public:
  // A point-for-point copy of the source and how many sizes of the size list it
  // is moved by (its first `sizes` ones).
  struct Copy {
    ObjectClass* object;
    int sizes;
  };

  // The source keeps its points and arrows while this lives.
  explicit PieceGrading(const ObjectClass& source);

  // Whether the piece has an arrow at all (without one it does not move).
  bool HasArrows() const { return !neighbours_.empty(); }
  // Moves each point of every copy to its place: by the sum of its displacements at
  // the copy's sizes of `sizeList` (each 0 to kGradingSizes - 1), negated when
  // `down`. The copies come in order of their number of sizes, fewest first.
  void Move(std::span<const Copy> copies, std::span<const int> sizeList, bool down) const;

 private:
  struct Neighbours {
    const PointClass* before;  // the arrowed point at or before the point
    const PointClass* after;   // the arrowed point at or after it
    int beforeArrow;           // their places in arrows_
    int afterArrow;
    PointClass::SegmentPlace place;  // where the point lies between them
  };
  const ObjectClass& source_;
  std::vector<const PointClass*> arrows_;  // the arrowed points, in order
  std::vector<Neighbours> neighbours_;  // one a source point, in order; empty without arrows
  bool rigid_ = false;
};
