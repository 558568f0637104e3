/*
 * Implements the drawing object: the constructor takes its style from the current drawing, and the
 * point chain is walked as a ring in which an 'X' starts a curve, the 'C' after it is the curve's
 * corner and the point after that is its end. Plaid points keep a designated main point, and the
 * arrow queries search the ring for points that carry grading arrows. The repair passes
 * (NormalizePointTypes, RemoveDuplicatePoints, SplitAtOpenPoints) may move pieces into the current
 * drawing and delete this object, and a false result then means `this` is gone. Bulk point
 * creation and release happen under PointClass::PoolHold.
 */
#include "model/object.h"

#include "model/current_drawing.h"
#include "model/drawing.h"
#include "model/drawing_interface.h"
#include "model/tolerance.h"

// Without a current drawing, only the colour is set; every other style field keeps its declared
// default.
ObjectClass::ObjectClass(ObjectType objectType) : type(objectType) {
  if (const DrawingData* drawing = CurrentDrawing()) {
    fillPicture.name = drawing->FillPicture;
    color = drawing->Color;
    pattern = drawing->FillPattern;
    layer = drawing->CurrentLayer;
    lineStyle_ = drawing->LineStyle;
    lineWidth_ = drawing->LineWidth;
    font = drawing->TextFont;
  } else {
    color = ColorFromIndex(0);
  }
}

ObjectClass::~ObjectClass() {
  // The outline's points go back to their pools under one hold of the locks.
  PointClass::PoolHold hold;
  points_.Clear();
  plaids_.Clear();
}

void ObjectClass::SetAngle(double radians) { angle = NormalizeAngle(radians); }

FontTypeClass ObjectClass::SetFont(const AnsiString& fontName) {
  font = FontTypeClass(fontName);
  return font;
}

void ObjectClass::MakeSelectionBox() {
  flags |= kConstructionFlag;
  lineStyle_ = 0;
  lineWidth_ = 1;
  layer = -1;
  color = ColorFromName("CYAN");
}

// ---- Point chain ----

int ObjectClass::PointIndex(const PointClass* point) const { return points_.IndexOf(point) + 1; }

// A single skip is enough as long as no two 'C' points follow each other, which
// NormalizePointTypes enforces.
PointClass* ObjectClass::NextVertex(const PointClass* point) const {
  PointClass* next = NextPoint(point);
  if (next && next->type == 'C') next = NextPoint(next);
  return next;
}

PointClass* ObjectClass::PrevVertex(const PointClass* point) const {
  PointClass* prev = PrevPoint(point);
  if (prev && prev->type == 'C') prev = PrevPoint(prev);
  return prev;
}

PointClass* ObjectClass::InsertPointAfter(PointClass* after) {
  // On an empty chain the new point is appended even when `after` belongs to another chain.
  if (!after || points_.IsEmpty()) {
    auto* point = new PointClass;
    points_.Append(point);
    return point;
  }
  if (!points_.Holds(after)) return nullptr;
  auto* point = new PointClass;
  points_.LinkAfter(after, point);
  return point;
}

PointClass* ObjectClass::AddPoint(double x, double y, PointType pointType, PointClass* after) {
  // With no `after` on an empty chain, Last() is null, so the new point becomes the only point.
  PointClass* point = InsertPointAfter(after ? after : points_.Last());
  if (point) {
    point->x = x;
    point->y = y;
    point->type = pointType;
  }
  return point;
}

void ObjectClass::LinkPointBefore(PointClass* p, PointClass* q) {
  if (!p) return;
  points_.LinkBefore(q, p);
}

// Example: unlinking A from A,B,C returns B (the new first), and unlinking B returns A; unlinking
// the only point returns null.
PointClass* ObjectClass::UnlinkPoint(PointClass* point) {
  if (!points_.Holds(point)) return nullptr;
  PointClass* prev = points_.Previous(point);
  points_.Unlink(point);
  return prev ? prev : points_.First();
}

void ObjectClass::DeletePoint(PointClass* point) {
  // A point of another chain is left alone: deleting it would break its owner.
  if (!points_.Holds(point)) return;
  point->type = 0;
  points_.Delete(point);
}

void ObjectClass::DeleteAllPoints() { points_.Clear(); }

void ObjectClass::AppendPoints(ObjectClass* other) {
  if (!other || other == this) return;
  // Example: this A,B,O and other P,Q give A,B,P,Q; this object's last point is lost even when the
  // other chain is empty.
  if (PointClass* last = points_.Last()) points_.Delete(last);
  points_.Splice(other->points_);
}

void ObjectClass::Reverse() {
  if (points_.IsEmpty()) return;
  // Read before the walk below, which retypes every point.
  const bool wasOpen = points_.Last()->type == 'O';
  points_.Reverse();
  PointClass* prev = points_.Last();
  // Trace: A(L) X(X) C(C) E(L) reverses to E,C,X,A; at C the walk makes E 'X' and X 'L', so the
  // curve now runs E-C-X. Every point that is not a 'C' becomes 'L', which clears old 'X' and 'O'
  // letters.
  for (PointClass* p = points_.First(); p; prev = p, p = p->Next()) {
    if (p->type == 'C') {
      prev->type = 'X';
      (p->Next() ? p->Next() : points_.First())->type = 'L';
    } else {
      p->type = 'L';
    }
  }
  // A curve whose corner is now the first point starts at the last point; the
  // walk above reached that point after the corner had typed it.
  PointClass* first = points_.First();
  if (first->type == 'C' && points_.Last() != first) points_.Last()->type = 'X';
  // The open mark moves to the new last point, which was the old first.
  if (wasOpen) points_.Last()->type = 'O';
}

PointClass* ObjectClass::FindPointNear(double x, double y, double r) const {
  PointClass* best = nullptr;
  double bestDistance = 0.0;
  for (PointClass* p : points_) {
    // The test is a square, so a corner hit may lie up to r times the square root of 2 away; the
    // strict < below keeps the earlier point on a tie.
    if (!IsBetween(x - r, x + r, p->x) || !IsBetween(y - r, y + r, p->y)) continue;
    const double d = Distance(x, y, p->x, p->y);
    if (!best || d < bestDistance) {
      best = p;
      bestDistance = d;
    }
  }
  return best;
}

// No radius limit: any point of a non-empty object is a candidate.
PointClass* NearestVertex(const ObjectClass* object, double x, double y, double& distance) {
  PointClass* best = nullptr;
  distance = 0.0;
  if (!object) return nullptr;
  for (PointClass* p : object->Points()) {
    const double d = Distance(x, y, p->x, p->y);
    if (!best || d < distance) {
      best = p;
      distance = d;
    }
  }
  return best;
}

PointClass* NearestVertex(const ObjectClass* object, const PointClass& point, double& distance) {
  return NearestVertex(object, point.x, point.y, distance);
}

// ---- Plaid points ----

PointClass* ObjectClass::AddPlaidPoint(double x, double y) {
  auto* point = new PointClass(x, y, 0);
  plaids_.Append(point);
  return point;
}

bool ObjectClass::DeletePlaidPoint(PointClass* point) {
  if (!point || !plaids_.Contains(point)) return false;
  // Cleared first so that the main pointer never refers to a deleted point.
  if (mainPlaid_ == point) mainPlaid_ = nullptr;
  plaids_.Delete(point);
  return true;
}

void ObjectClass::SetMainPlaidPoint(PointClass* point) {
  mainPlaid_ = nullptr;
  // A point that is not listed leaves no main point, so MainPlaidPoint falls back to the first
  // plaid point.
  if (point && plaids_.Contains(point)) mainPlaid_ = point;
}

PointClass* ObjectClass::MainPlaidPoint() const {
  if (mainPlaid_ && plaids_.Contains(mainPlaid_)) return mainPlaid_;
  return plaids_.First();
}

// ---- Grading arrows ----

int ObjectClass::ArrowCount() const {
  int count = 0;
  for (PointClass* p : points_)
    if (p->HasArrow()) ++count;
  return count;
}

// True only when there is at least one arrow and every arrow point shares the previous arrow
// point's position and its first dx and dy; a single arrow gives true.
bool ObjectClass::ArrowsCoincide() const {
  const PointClass* previous = nullptr;
  for (PointClass* p : points_) {
    if (!p->HasArrow()) continue;
    if (previous) {
      if (!SamePointPt(*previous, *p)) return false;
      if (!NearlyEqual(previous->Arrow()->GetDx(0), p->Arrow()->GetDx(0), 0) ||
          !NearlyEqual(previous->Arrow()->GetDy(0), p->Arrow()->GetDy(0), 0))
        return false;
    }
    previous = p;
  }
  return previous != nullptr;
}

namespace {

// The first point with an arrow met walking the ring from `point` itself, in the
// given direction; the point itself when the object has no arrows; null when the
// point is not in the chain.
PointClass* WalkToArrow(const ObjectClass& object, PointClass* point, bool forward) {
  // For a point outside the chain, the result is null when the object has any arrow; otherwise the
  // point itself comes back.
  if (object.NextPoint(point) == nullptr) {
    for (PointClass* p : object.Points())
      if (p->HasArrow()) return nullptr;
    return point;
  }
  PointClass* p = point;
  // Example: ring A,B,C with an arrow on A; NextArrowPoint(B) visits B, C, A and returns A, and
  // PrevArrowPoint(B) visits B, A.
  do {
    if (p->HasArrow()) return p;
    p = forward ? object.NextPoint(p) : object.PrevPoint(p);
  } while (p != point);
  return point;
}

}  // namespace

PointClass* ObjectClass::PrevArrowPoint(PointClass* point) const {
  return WalkToArrow(*this, point, false);
}

PointClass* ObjectClass::NextArrowPoint(PointClass* point) const {
  return WalkToArrow(*this, point, true);
}

// ---- Repair and split ----

bool ObjectClass::RemoveFromCurrentDrawing() {
  DrawingData* drawing = CurrentDrawing();
  // An object that the current drawing does not hold belongs to someone else,
  // who keeps it: deleting it here would leave its owner with a dangling link.
  if (!drawing || !drawing->UnlinkObject(this)) return false;
  // From here the object no longer exists; callers return the negated result and stop.
  delete this;
  return true;
}

bool ObjectClass::NormalizePointTypes(bool wasOpen) {
  // Each change can delete or retype a neighbour, so the scan restarts from the first point after
  // every change until a full pass changes nothing.
  for (;;) {
    bool restart = true;
    while (restart) {
      restart = false;
      for (PointClass* p = points_.First(); p; p = p->Next()) {
        PointClass* successor = p->Next() ? p->Next() : points_.First();
        if (p->type == 'X' && successor->type != 'C') {
          p->type = 'L';
          restart = true;
          break;
        }
        if (p->type == 'C' && successor->type == 'C') {
          DeletePoint(successor);
          restart = true;
          break;
        }
        if (p->type == 'O' && p != points_.Last()) {
          // A false result means this object was deleted, so nothing more may run on it.
          if (!SplitAtOpenPoints()) return false;
          restart = true;
          break;
        }
      }
    }
    // True only when the drawing did not hold the now empty object, which then stays.
    if (points_.IsEmpty()) return !RemoveFromCurrentDrawing();
    if (!wasOpen) return true;
    PointClass* last = points_.Last();
    if (last->type == 'O') return true;
    // Trace for an open A(L) X(X) C(C): C is last, so it is deleted below and the loop repeats; X
    // then lacks its 'C' and becomes 'L', and as the last point it becomes 'O'.
    if (last->type == 'L' || last->type == 'X') last->type = 'O';
    if (last->type != 'C') {
      // One point left makes no outline, so the object is removed.
      if (points_.First() == last) return !RemoveFromCurrentDrawing();
      return true;
    }
    DeletePoint(last);
  }
}

bool ObjectClass::RemoveDuplicatePoints() {
  for (;;) {
    PointClass* p = nullptr;
    PointClass* q = nullptr;
    // Adjacent pairs include last-and-first; an empty or one-point chain skips the search.
    if (points_.First() != points_.Last()) {
      for (PointClass* candidate = points_.First(); candidate; candidate = candidate->Next()) {
        PointClass* successor = candidate->Next() ? candidate->Next() : points_.First();
        if (candidate->SamePosition(*successor)) {
          p = candidate;
          q = successor;
          break;
        }
      }
    }
    if (!p) {
      const int count = PointCount();
      // A three-point curve whose corner and end lie within 0.1 of its start is reported as
      // unusable even though no two points share a position.
      if (count == 3) {
        PointClass* first = points_.First();
        PointClass* second = first->Next();
        PointClass* third = second->Next();
        if (first->type == 'X' && Distance(first->x, first->y, second->x, second->y) < 0.1 &&
            Distance(first->x, first->y, third->x, third->y) < 0.1)
          return false;
      }
      return count > 1;
    }
    // q is deleted and p takes a letter that keeps the ring consistent: a repeated 'C' turns p's
    // curve into a straight edge, and a repeated 'O' keeps the open end.
    switch (q->type) {
      case 'L':
      case 'C':
        p->type = 'L';
        break;
      case 'X': {
        p->type = 'L';
        PointClass* corner = q->Next() ? q->Next() : points_.First();
        // The guard stops the corner from being p or q itself when the ring wraps around in a very
        // short chain.
        if (corner != p && corner != q) DeletePoint(corner);
        break;
      }
      case 'O':
        p->type = 'O';
        break;
      default:
        break;
    }
    DeletePoint(q);
  }
}

bool ObjectClass::SplitAtOpenPoints() {
  if (PointCount() < 2) return true;

  // One walk: count the open points, dropping an open point that follows another.
  int count = 0;
  for (PointClass* p = points_.First(); p; p = p->Next()) {
    if (p->type != 'O') continue;
    ++count;
    PointClass* successor = p->Next() ? p->Next() : points_.First();
    // Example: O1,A,O2 counts O1 and then O2; O2's successor O1 is the first point, which was
    // already counted, so the count drops back to 1 and O1 is deleted.
    if (successor != p && successor->type == 'O') {
      if (successor == points_.First()) --count;
      DeletePoint(successor);
    }
  }

  if (count >= 1) {
    // Rotate the ring so that it ends with its last open point.
    PointClass* lastOpen = nullptr;
    for (PointClass* p = points_.First(); p; p = p->Next())
      if (p->type == 'O') lastOpen = p;
    // Example: A,O1,B,O2,C becomes C,A,O1,B,O2.
    if (lastOpen && lastOpen != points_.Last()) points_.RotateToFront(lastOpen->Next());
  }

  if (PointCount() < 2) return !RemoveFromCurrentDrawing();
  // With a single open point, now last, the object is already one open polyline.
  if (count <= 1) return true;

  DrawingData* drawing = CurrentDrawing();
  // Each piece takes points from the front up to and including the next 'O'; C,A,O1,B,O2 gives
  // [C,A,O1] and [B,O2]. Without a drawing the pieces are deleted, and this emptied object stays
  // with result true.
  while (!points_.IsEmpty()) {
    auto* piece = new ObjectClass(type);
    piece->CopyAttributes(*this);
    for (;;) {
      // TakeFirst hands over ownership; release passes it to the piece's list.
      std::unique_ptr<PointClass> point = points_.TakeFirst();
      const bool open = point->type == 'O';
      piece->points_.Append(point.release());
      if (open || points_.IsEmpty()) break;
    }
    if (drawing)
      drawing->MoveObjectBefore(piece, this);
    else
      delete piece;
  }
  return !RemoveFromCurrentDrawing();
}

// ---- Copy and compare ----

void ObjectClass::CopyAttributes(const ObjectClass& other) {
  // Group, fill picture, symbol name and extent are left untouched.
  if (&other == this) return;
  type = other.type;
  color = other.color;
  SetPattern(other.pattern);
  lineStyle_ = other.lineStyle_;
  lineWidth_ = other.lineWidth_;
  layer = other.layer;
  flags = other.flags;
  DimType = other.DimType;
  copyNumber = other.copyNumber;
  SetName(other.Name());
  text = other.text;
  font = other.font;
  angle = other.angle;
  size = other.size;
  width = other.width;
}

void ObjectClass::CopyFrom(const ObjectClass& other) {
  if (&other == this) return;
  CopyAttributes(other);
  PointClass::PoolHold hold;  // the copy's points are made in one go
  // The main plaid point is remembered only while it is listed, so that its copy can be found by
  // position in the loop below.
  PointClass* otherMain = other.mainPlaid_ && other.plaids_.Contains(other.mainPlaid_)
                              ? other.mainPlaid_
                              : nullptr;
  PointClass* newMain = nullptr;
  // A copy has exactly the other's plaid points, also when this object had some.
  plaids_.Clear();
  for (PointClass* p : other.plaids_) {
    auto* copy = new PointClass;
    copy->CopyFrom(*p);
    plaids_.Append(copy);
    if (p == otherMain) newMain = copy;
  }
  mainPlaid_ = newMain;
  points_.Clear();
  for (PointClass* p : other.points_) {
    auto* copy = new PointClass;
    copy->CopyFrom(*p);
    points_.Append(copy);
  }
  symbolName = other.symbolName;
}

// Colour compares only red, green and blue; fill and font compare by name; angle, size and width
// compare exactly. Group, fill picture and extent are not compared.
bool ObjectClass::IsSameAs(const ObjectClass& other) const {
  if (type != other.type) return false;
  if (color.Red != other.color.Red || color.Green != other.color.Green ||
      color.Blue != other.color.Blue)
    return false;
  if (pattern.Name() != other.pattern.Name()) return false;
  if (lineStyle_ != other.lineStyle_ || lineWidth_ != other.lineWidth_) return false;
  if (layer != other.layer || flags != other.flags || DimType != other.DimType) return false;
  if (copyNumber != other.copyNumber) return false;
  if (Name() != other.Name() || text != other.text || font.Name != other.font.Name) return false;
  if (angle != other.angle || size != other.size || width != other.width) return false;
  if (PointCount() != other.PointCount()) return false;
  for (PointClass *p = points_.First(), *q = other.points_.First(); p && q;
       p = p->Next(), q = q->Next())
    if (!p->Equals(*q)) return false;
  if (symbolName != other.symbolName) return false;
  if (plaids_.Count() != other.plaids_.Count()) return false;
  const PointClass* main = MainPlaidPoint();
  const PointClass* otherMain = other.MainPlaidPoint();
  for (PointClass *p = plaids_.First(), *q = other.plaids_.First(); p && q;
       p = p->Next(), q = q->Next()) {
    // The fallback counts: two objects with no main point set both treat their first plaid point
    // as main.
    if ((p == main) != (q == otherMain)) return false;
    if (!p->Equals(*q)) return false;
  }
  return true;
}

void ObjectClass::SetPointNotch(PointClass* point, int kind) {
  if (!point) return;
  // Set for every kind, including kinds outside 1-6 that change no notch.
  point->NotchDir = SignedArea(this) < 0;
  if (kind >= 1 && kind <= 5)
    point->SetNotch(kind);
  else if (kind == 6)
    point->SetNotch(0);
}

void ObjectClass::UpdateNotchDirections() {
  // An empty or open outline has no orientation, so the directions are left as they are.
  if (points_.IsEmpty() || points_.Last()->type == 'O') return;
  const bool counterClockwise = SignedArea(this) < 0;
  for (PointClass* p : points_) p->NotchDir = counterClockwise;
}

// ---- Visibility ----

bool ObjectClass::IsVisible() const {
  // With no notifier, every object counts as visible.
  return DrawingNotifier ? DrawingNotifier->IsObjectVisible(this) : true;
}

bool ObjectClass::IsSelectable(bool groupTest) const {
  if (!IsVisible()) return false;
  const DrawingData* drawing = CurrentDrawing();
  if (!drawing) return true;
  if (groupTest && groupId != 0) {
    // Members are fetched from index 1 until null; one member on a locked layer makes the whole
    // group unselectable.
    for (int n = 1;; ++n) {
      const ObjectClass* member = drawing->GroupMember(groupId, n);
      if (!member) return true;
      if (drawing->Layer(member->layer).locked) return false;
    }
  }
  return !drawing->Layer(layer).locked;
}

bool ObjectClass::GroupHasOtherMarkerPiece() const {
  if (groupId == 0) return false;
  const DrawingData* drawing = CurrentDrawing();
  if (!drawing) return false;
  // True only when some member other than this one is a marker piece ('m').
  for (int n = 1;; ++n) {
    const ObjectClass* member = drawing->GroupMember(groupId, n);
    if (!member) return false;
    if (member != this && member->type == 'm') return true;
  }
}
