/*
 * Draws a command's working object in XOR on the screen renderer in three forms, and wraps a
 * change of its points between two draws of the same form: the first draw erases the old image,
 * and the second shows the new one.
 */
#include "commands/rubber_band.h"

#include "model/draw_color.h"
#include "model/graphics.h"
#include "model/object.h"

namespace {

DrawColor LayerColour() { return ColorFromName("USELAYERCOLOR"); }

}  // namespace

void DrawTailXor(ObjectClass* object, bool marks) {
  AbstractGraphics* screen = GetScreenGraphics();
  if (!screen || !object || object->PointCount() == 0) return;
  // The tail is drawn from the vertex before the last point; the early return keeps objects with
  // no points from reaching here.
  PointClass* vertex = object->PrevVertex(object->LastPoint());
  screen->DrawObject(object, LayerColour(), 1, vertex, 0, 0);
  if (!marks) return;
  screen->DrawPointMarks(vertex, object, 0);
  screen->DrawPointMarks(object->NextPoint(vertex), object, 0);
}

void DrawWholeXor(ObjectClass* object) {
  AbstractGraphics* screen = GetScreenGraphics();
  if (!screen || !object) return;
  screen->DrawObject(object, LayerColour(), 1, nullptr, 0, 0);
}

void DrawOwnColourXor(ObjectClass* object) {
  AbstractGraphics* screen = GetScreenGraphics();
  if (!screen || !object) return;
  screen->DrawObjectXor(object);
}

void RedrawTail(ObjectClass* object, bool marks, const std::function<void()>& change) {
  // This draw erases the old image only if the previous draw used the same form and the same marks
  // flag.
  DrawTailXor(object, marks);
  change();
  DrawTailXor(object, marks);
}

void RedrawWhole(ObjectClass* object, const std::function<void()>& change) {
  DrawWholeXor(object);
  change();
  DrawWholeXor(object);
}

void RedrawOwnColour(ObjectClass* object, const std::function<void()>& change) {
  DrawOwnColourXor(object);
  change();
  DrawOwnColourXor(object);
}
