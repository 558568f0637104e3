#include "ui/select_imp.h"

#include <gtest/gtest.h>

#include <QImage>

#include "core/select_interface.h"
#include "core/system_abstract.h"
#include "model/drawing.h"
#include "model/graphics.h"
#include "model/object.h"
#include "tests/support/model_builders.h"
#include "tests/ui/ui_session.h"
#include "tests/ui/ui_test_app.h"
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

// What the drawing area shows once it has painted itself, as the user sees it.
QImage Shown(TForm1& form) {
  form.DrawFrame->repaint();
  return form.DrawFrame->Image().copy();
}

// The pixels of the device rectangle round the world box (x1, y1)-(x2, y2).
QImage Around(const QImage& image, double x1, double y1, double x2, double y2) {
  const AbstractGraphics* screen = GetScreenGraphics();
  int ax = 0, ay = 0, bx = 0, by = 0;
  screen->WorldToDevice(x1, y1, ax, ay);
  screen->WorldToDevice(x2, y2, bx, by);
  return image.copy(QRect(QPoint(ax, ay), QPoint(bx, by)).normalized().adjusted(-3, -3, 3, 3));
}

// A piece picked with Erase is drawn in the selected style on the drawing area
// itself, and picking it again (which unpicks it) gives the picture back; the piece
// beside it never changes.
TEST(SelectImp, APickedPieceShowsOnTheDrawingAreaUntilItIsUnpicked) {
  testsupport::UiSession session;
  TForm1& form = session.Form();
  DrawingData& drawing = *SystemAbstract::CurrentDrawing();
  ObjectClass* front =
      testsupport::AddOutline(drawing, "LLLL", {{0, 0}, {10, 0}, {10, 14}, {0, 14}});
  front->pattern = PatternType("LINE");
  testsupport::AddOutline(drawing, "LLLL", {{14, 0}, {24, 0}, {24, 14}, {14, 14}});
  SystemObject->ZoomAll();
  const QImage before = Shown(form);

  SystemObject->RunCommand("Erase", false);
  const auto pickFront = [] {
    SystemObject->OnMouseMove(10.0, 7.0);
    SystemObject->OnMouseClick();
  };
  pickFront();
  ASSERT_NE(front->HighlightFlags & DrawFlags::kFirstTool, 0u) << "the click picked the piece";
  const QImage picked = Shown(form);
  EXPECT_NE(Around(picked, 0, 0, 10, 14), Around(before, 0, 0, 10, 14));
  EXPECT_EQ(Around(picked, 14, 0, 24, 14), Around(before, 14, 0, 24, 14));
  EXPECT_TRUE(picked.save(QString::fromStdString(TestOutputPath("selected_piece.png"))));

  pickFront();
  ASSERT_EQ(front->HighlightFlags & DrawFlags::kFirstTool, 0u) << "the second click unpicked it";
  EXPECT_EQ(Shown(form), before);
  SystemObject->CancelSelecting();
}

}  // namespace
