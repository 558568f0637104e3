#pragma once
// BackupType: a snapshot of what a selection tool holds, taken when an interactive
// transform (move, rotate, copy, resize, mirror ...) begins. Each picked object gets
// a saved copy and each picked point a saved copy of the point; while the pointer
// moves, a command recomputes the live geometry from the saved copies, so repeated
// moves never accumulate drift. For copy commands the object copies are put into
// the drawing (just before their originals, regrouped into new groups of the same
// names) where they stay behind as the new objects while the originals move.
//
// The pairs run newest first, the reverse of the tool's item order. A command keeps
// its snapshot in its SelBackup; the step machine destroys it at the clean-up.
#include <memory>
#include <vector>

class ObjectClass;
class PointClass;
class SelectType;

// One saved item: an object pair (Point and PointCopy null) or a point pair
// (Object and ObjectCopy null).
struct TwoObjectPointers {
  ObjectClass* Object = nullptr;      // live, in the drawing
  ObjectClass* ObjectCopy = nullptr;  // owned by the snapshot unless added to the drawing
  PointClass* Point = nullptr;        // live
  PointClass* PointCopy = nullptr;    // owned by the snapshot
};

class BackupType {
 public:
  // Takes the snapshot of the tool's items (decurved copies stand in for their
  // sources). With addCopies the object copies join the current drawing.
  BackupType(SelectType* tool, bool addCopies);
  ~BackupType();
  BackupType(const BackupType&) = delete;
  BackupType& operator=(const BackupType&) = delete;

  // The pair at index (from 0): its object copy and live object (both null for a
  // point pair); index + 1. False when there are no pairs or the index is negative
  // or past the end.
  bool NextObjectPair(ObjectClass*& copy, ObjectClass*& live, int& index) const;
  // The same for the point fields.
  bool NextPointPair(PointClass*& copy, PointClass*& live, int& index) const;
  // Removes every pair, destroying the saved copies except object copies that were
  // added to the drawing (the drawing owns those).
  void Clear();

  bool CopiesAdded() const { return copiesAdded_; }
  const std::vector<TwoObjectPointers>& Pairs() const { return pairs_; }

 private:
  bool copiesAdded_;
  std::vector<TwoObjectPointers> pairs_;  // newest first
};
