// Geometry that makes new geometry from an object: explosion into single segments,
// the offset copy and rotation with grading arrows.
#include <cmath>
#include <memory>

#include "model/areas.h"
#include "model/constructions.h"
#include "model/current_drawing.h"
#include "model/drawing.h"
#include "model/outline_walk.h"
#include "model/tolerance.h"

namespace {

// (x, y) turned counter-clockwise by g about the origin, by the angle measured from
// the +y axis toward +x.
void TurnOffset(double& x, double& y, double g) {
  const double r = std::hypot(x, y);
  const double a = (x == 0 && y == 0) ? 0 : std::atan2(x, y);
  x = r * std::sin(a - g);
  y = r * std::cos(a - g);
}

}  // namespace

bool ObjectClass::ExplodeSegments() {
  DrawingData* drawing = CurrentDrawing();
  if (drawing == nullptr) return true;
  ObjectClass* following = Next();
  for (PointClass* p = FirstPoint(); p != nullptr; p = p->Next()) {
    int count = 0;
    if (p->type == 'L') count = 2;
    if (p->type == 'X') count = 3;
    if (count == 0) continue;
    auto segment = std::make_unique<ObjectClass>(type);
    segment->CopyAttributes(*this);
    const PointClass* source = p;
    for (int i = 0; i < count; ++i) {
      PointClass* copy = segment->InsertPointAfter(nullptr);
      copy->CopyFrom(*source);
      if (i == count - 1) copy->type = 'O';
      source = NextInRing(this, source);
    }
    drawing->MoveObjectBefore(segment.release(), following);
  }
  return true;
}

ObjectClass* DrawingData::AddOffsetCopy(const ObjectClass* object) {
  if (object == nullptr) return nullptr;
  ObjectClass* copy = AddObject(object->type);
  copy->CopyFrom(*object);
  const int side = SignedArea(object) < 0 ? 1 : 0;
  const double d = OffsetDistance;
  PointClass* q = copy->FirstPoint();
  const PointClass* previous = object->LastPoint();
  for (const PointClass* p = object->FirstPoint(); p != nullptr && q != nullptr; p = p->Next(), q = q->Next()) {
    OffsetCorner(*previous, *p, *NextInRing(object, p), d, d, side, *q);
    previous = p;
  }
  return copy;
}

void DrawingData::RotatePoint(ObjectClass* target, PointClass* targetPoint, const ObjectClass* source,
                              const PointClass* sourcePoint, double angle, double centreX, double centreY) {
  if (targetPoint == nullptr || sourcePoint == nullptr) return;
  double dx = sourcePoint->x - centreX;
  double dy = sourcePoint->y - centreY;
  TurnOffset(dx, dy, angle);
  // Arrows: read every offset of the source before the target (maybe the same point)
  // changes.
  if (targetPoint->HasArrow() && sourcePoint->HasArrow()) {
    ArrowPointClass* to = targetPoint->Arrow();
    const ArrowPointClass* from = sourcePoint->Arrow();
    for (int size = 0; size < kGradingSizes; ++size) {
      if (!to->HasBreakPoint(size)) continue;
      double ox = from->GetDx(size);
      double oy = from->GetDy(size);
      TurnOffset(ox, oy, angle);
      to->SetDx(ox, size);
      to->SetDy(oy, size);
    }
  }
  targetPoint->x = centreX + dx;
  targetPoint->y = centreY + dy;
  if (target != nullptr && source != nullptr && (target->type == 'T' || target->type == 'I')) {
    target->SetAngle(source->angle + angle);
  }
}

void DrawingData::RotateObject(ObjectClass* target, const ObjectClass* source, double angle, double centreX,
                               double centreY) {
  if (target == nullptr || source == nullptr) return;
  // The angle is taken from the source once: when target and source are one object,
  // setting it per point would turn a text once for every point.
  const double sourceAngle = source->angle;
  bool turned = false;
  PointClass* q = target->FirstPoint();
  for (const PointClass* p = source->FirstPoint(); p != nullptr && q != nullptr; p = p->Next(), q = q->Next()) {
    RotatePoint(nullptr, q, nullptr, p, angle, centreX, centreY);
    turned = true;
  }
  PointClass* tq = target->PlaidPoints().First();
  for (const PointClass* p = source->PlaidPoints().First(); p != nullptr && tq != nullptr;
       p = p->Next(), tq = tq->Next()) {
    RotatePoint(nullptr, tq, nullptr, p, angle, centreX, centreY);
    turned = true;
  }
  if (turned && (target->type == 'T' || target->type == 'I')) target->SetAngle(sourceAngle + angle);
}
