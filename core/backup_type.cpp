#include "core/backup_type.h"

#include <map>

#include "core/select_points.h"
#include "core/select_type.h"
#include "model/current_drawing.h"
#include "model/drawing.h"
#include "model/object.h"

BackupType::BackupType(SelectType* tool, bool addCopies)
    : copiesAdded_(addCopies && CurrentDrawing() != nullptr) {
  if (!tool) return;
  DrawingData* drawing = CurrentDrawing();
  addCopies = copiesAdded_;
  // Items of the point tools always carry a point; one whose decurved copy has no
  // point at its place has nothing to save.
  const bool pointItems = dynamic_cast<SelectPoint*>(tool) != nullptr;
  tool->ResetIteration();
  ObjectClass* object = nullptr;
  PointClass* point = nullptr;
  while (tool->Next(object, point, false)) {
    TwoObjectPointers pair;
    if (point) {
      auto copy = std::make_unique<PointClass>();
      copy->x = point->x;
      copy->y = point->y;
      copy->CopyAttributes(*point);
      pair.Point = point;
      pair.PointCopy = copy.release();
    } else if (!pointItems && object) {
      auto copy = std::make_unique<ObjectClass>(object->type);
      ObjectClass* raw = copy.get();
      // Placed before its original so that it keeps the original's place in the
      // drawing order; the drawing owns it from then on.
      if (addCopies && drawing) drawing->MoveObjectBefore(copy.release(), object);
      raw->CopyFrom(*object);
      pair.Object = object;
      pair.ObjectCopy = copy ? copy.release() : raw;
    } else {
      continue;
    }
    pairs_.insert(pairs_.begin(), pair);
  }
  if (!addCopies || !drawing) return;
  // Copies of objects that shared a group share one new group of the same name; no
  // copy stays in an original's group.
  std::map<int, int> newIds;
  for (const TwoObjectPointers& pair : pairs_) {
    if (!pair.Object || pair.Object->groupId == 0) continue;
    const int old = pair.Object->groupId;
    auto found = newIds.find(old);
    if (found == newIds.end()) {
      const int id = drawing->NewGroup();
      drawing->SetGroupName(id, drawing->GroupName(old));
      found = newIds.emplace(old, id).first;
    }
    pair.ObjectCopy->groupId = found->second;
  }
}

BackupType::~BackupType() { Clear(); }

void BackupType::Clear() {
  for (TwoObjectPointers& pair : pairs_) {
    delete pair.PointCopy;
    if (!copiesAdded_) delete pair.ObjectCopy;
  }
  pairs_.clear();
}

bool BackupType::NextObjectPair(ObjectClass*& copy, ObjectClass*& live, int& index) const {
  if (pairs_.empty() || index < 0 || index >= static_cast<int>(pairs_.size())) return false;
  const TwoObjectPointers& pair = pairs_[static_cast<std::size_t>(index)];
  copy = pair.ObjectCopy;
  live = pair.Object;
  ++index;
  return true;
}

bool BackupType::NextPointPair(PointClass*& copy, PointClass*& live, int& index) const {
  if (pairs_.empty() || index < 0 || index >= static_cast<int>(pairs_.size())) return false;
  const TwoObjectPointers& pair = pairs_[static_cast<std::size_t>(index)];
  copy = pair.PointCopy;
  live = pair.Point;
  ++index;
  return true;
}
