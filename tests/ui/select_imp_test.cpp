#include "ui/select_imp.h"

#include <gtest/gtest.h>

#include <QImage>

#include "core/select_interface.h"
#include "core/system_abstract.h"
#include "model/drawing.h"
#include "model/graphics.h"
#include "model/object.h"
#include "tests/ui/ui_session.h"
#include "ui/draw_area.h"
#include "ui/main_window.h"

namespace {

// The marks of a picked point look the same whatever pen the last drawing left:
// they are drawn in XOR, so a second drawing must take exactly the first away.
TEST(SelectImp, PointMarksTakeTheirOwnPen) {
  testsupport::UiSession session;
  DrawingData& drawing = *SystemAbstract::CurrentDrawing();
  drawing.VerticesOn = true;
  ObjectClass* piece = drawing.AddObject('P');
  for (const auto& [x, y] : {std::pair{1.0, 1.0}, {4.0, 1.0}, {4.0, 3.0}}) piece->AddPoint(x, y, 'L');
  PointClass* picked = piece->FirstPoint();
  AbstractGraphics* screen = GetScreenGraphics();
  ASSERT_NE(screen, nullptr);
  const QImage& canvas = session.Form().DrawFrame->Image();

  const QImage blank = canvas.copy();
  screen->SetLineStyle(0);
  screen->SetLineWidth(1);
  SelectionService->DrawPointMarks(picked, piece);
  const QImage clean = canvas.copy();
  ASSERT_NE(clean, blank) << "the mark shows";
  SelectionService->DrawPointMarks(picked, piece);
  ASSERT_EQ(canvas, blank);

  screen->SetLineStyle(2);  // a dashed, wide outline was drawn last
  screen->SetLineWidth(5);
  SelectionService->DrawPointMarks(picked, piece);
  EXPECT_EQ(canvas, clean);
  SelectionService->DrawPointMarks(picked, piece);
  EXPECT_EQ(canvas, blank);
}

}  // namespace
