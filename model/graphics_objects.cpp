// Drawing of objects: outlines with curves and notches, inserts, point marks and
// grading arrows.
#include "model/graphics.h"

void AbstractGraphics::DrawObject(ObjectClass* /*object*/, DrawColor /*color*/, int /*highlight*/,
                                  PointClass* /*point*/, int /*skipText*/,
                                  int /*skipVisibility*/) {}

void AbstractGraphics::DrawObjectXor(ObjectClass* object) {
  if (object == nullptr) return;
  DrawObject(object, object->color, 1, nullptr, 0, 0);
}
