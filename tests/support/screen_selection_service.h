#pragma once
// A selection service that draws as the program's does: a tool's point marks and
// highlights go to the screen renderer (GetScreenGraphics) at the moment the tool
// asks, in XOR. It also counts the marks asked for a point that no object of the
// current drawing holds any more: the program would draw them from a deleted point.
// Such a point is counted, not drawn. It takes the place of the services' fake while
// it lives.
#include "model/current_drawing.h"
#include "model/draw_color.h"
#include "model/drawing.h"
#include "model/graphics.h"
#include "model/object.h"
#include "tests/support/fake_selection_service.h"

namespace testsupport {

class ScreenSelectionService : public FakeSelectionService {
 public:
  ScreenSelectionService() : previous_(SelectionService) { SelectionService = this; }
  ~ScreenSelectionService() override { SelectionService = previous_; }
  ScreenSelectionService(const ScreenSelectionService&) = delete;
  ScreenSelectionService& operator=(const ScreenSelectionService&) = delete;

  void DrawPointMarks(PointClass* point, ObjectClass* object) override {
    FakeSelectionService::DrawPointMarks(point, object);
    if (!InDrawing(point)) {
      ++goneDrawn;
      return;
    }
    if (AbstractGraphics* screen = GetScreenGraphics()) {
      screen->SetLineStyle(0);
      screen->SetLineWidth(1);
      screen->DrawPointMarks(point, object, 0);
    }
  }
  void DrawHighlighted(ObjectClass* object, PointClass* point, int mode) override {
    FakeSelectionService::DrawHighlighted(object, point, mode);
    if (point != nullptr && !InDrawing(point)) {
      ++goneDrawn;
      return;
    }
    if (AbstractGraphics* screen = GetScreenGraphics())
      screen->DrawObject(object, ColorFromName("WHITE"), 1, point, mode, 0);
  }

  // Marks and looks asked for points that were no longer in the drawing.
  int goneDrawn = 0;

 private:
  // Compares addresses only, so that a deleted point is never read.
  static bool InDrawing(const PointClass* point) {
    const DrawingData* drawing = CurrentDrawing();
    if (drawing == nullptr) return false;
    for (const ObjectClass* object : drawing->Objects())
      if (object->HasPoint(point)) return true;
    return false;
  }

  SelectIterface* previous_;
};

}  // namespace testsupport
