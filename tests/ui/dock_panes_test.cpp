// The main window's dock panes: the drop rule of the side panes, panes that the
// program hides taking their docks with them, and pictures of docked and floating
// panes.
#include <gtest/gtest.h>

#include <QDockWidget>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTest>

#include "core/system_abstract.h"
#include "tests/ui/ui_session.h"
#include "tests/ui/ui_test_app.h"
#include "ui/components.h"
#include "ui/main_window.h"
#include "ui/ves_button_widget.h"

namespace {

// The starting layout: each pane sits in its own dock area. The icon pane's widget width and the
// width it reports both equal two tool buttons.
TEST(DockPanes, SidePanesStartDockedAtTheirSidesAndPromptPanesAboveAndBelow) {
  testsupport::UiSession session;
  TForm1& form = session.Form();
  EXPECT_EQ(form.PaneArea(form.IconPane), Qt::LeftDockWidgetArea);
  EXPECT_EQ(form.PaneArea(form.IDPanelAndClose), Qt::RightDockWidgetArea);
  EXPECT_EQ(form.PaneArea(form.PromptPaneTop), Qt::TopDockWidgetArea);
  EXPECT_EQ(form.PaneArea(form.PromptPaneBottom), Qt::BottomDockWidgetArea);
  // The status bar heads the window, above the prompt pane.
  EXPECT_LT(form.StatusPanel->mapTo(&form, QPoint(0, 0)).y(),
            form.PromptPaneTop->mapTo(&form, QPoint(0, 0)).y());
  // The icon pane is as wide as the layout asked (two buttons).
  EXPECT_EQ(form.IconPane->width(), 2 * kToolButtonSize);
  EXPECT_EQ(form.IconPane->PanelWidth(), 2 * kToolButtonSize);
}

// Lets each side pane go at four x positions: both window edges and the pixels on either side of
// the middle. For a window 1000 wide, half is 500, so x 0 and 499 expect the left area and x 500
// and 999 the right.
TEST(DockPanes, ASidePaneLetGoOverTheWindowDocksOnTheSideOfItsHalf) {
  testsupport::UiSession session;
  TForm1& form = session.Form();
  // The inspector pane is shown first, because every drop below expects the pane to be visible
  // afterwards.
  SystemObject->ShowIdPanel(true);
  // This is integer division, so for a width of 801, half is 400 and x 400 already falls in the
  // right half.
  const int half = form.width() / 2;
  const struct {
    int x;
    Qt::DockWidgetArea area;
  } drops[] = {{0, Qt::LeftDockWidgetArea},
               {half - 1, Qt::LeftDockWidgetArea},
               {half, Qt::RightDockWidgetArea},
               {form.width() - 1, Qt::RightDockWidgetArea}};
  // The casts give the initializer list a single element type; the two panes have different types.
  for (QWidget* pane : {static_cast<QWidget*>(form.IconPane), static_cast<QWidget*>(form.IDPanelAndClose)}) {
    QDockWidget* dock = form.DockOf(pane);
    ASSERT_NE(dock, nullptr);
    for (const auto& drop : drops) {
      // Each drop starts from a floating dock. A floating pane reports NoDockWidgetArea, so the
      // next check shows that the drop starts undocked.
      dock->setFloating(true);
      EXPECT_EQ(form.PaneArea(pane), Qt::NoDockWidgetArea);
      // y is the window's vertical middle, so only x can decide the side.
      form.FormDockDrop(dock, QPoint(drop.x, form.height() / 2));
      EXPECT_EQ(form.PaneArea(pane), drop.area) << pane->objectName().toStdString() << " at " << drop.x;
      EXPECT_TRUE(pane->isVisible());
    }
  }
  // A prompt pane is left where the window system put it.
  QDockWidget* prompt = form.DockOf(form.PromptPaneTop);
  // Even at the left corner, the prompt pane keeps the top area.
  form.FormDockDrop(prompt, QPoint(0, 0));
  EXPECT_EQ(form.PaneArea(form.PromptPaneTop), Qt::TopDockWidgetArea);
}

// Docking through a real mouse release rather than a FormDockDrop call. A release at three
// quarters of the width docks right, one at a quarter docks left, and one 200 pixels past the
// frame's corner leaves the pane floating.
TEST(DockPanes, AFloatingPaneReleasedOverTheWindowIsDockedAndElsewhereFloats) {
  testsupport::UiSession session;
  TForm1& form = session.Form();
  QDockWidget* dock = form.DockOf(form.IconPane);
  // Floats the dock, then sends it a left-button release at a global point. The point is also
  // mapped into the dock's own coordinates for the event position.
  const auto release = [&](QPoint global) {
    dock->setFloating(true);
    // Pending events run before the release and again after it, so any docking the release starts
    // is finished before PaneArea is read.
    QCoreApplication::processEvents();
    QMouseEvent event(QEvent::MouseButtonRelease, dock->mapFromGlobal(global), global, Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(dock, &event);
    QCoreApplication::processEvents();
  };
  release(form.mapToGlobal(QPoint(form.width() * 3 / 4, form.height() / 2)));
  EXPECT_EQ(form.PaneArea(form.IconPane), Qt::RightDockWidgetArea);
  release(form.mapToGlobal(QPoint(form.width() / 4, form.height() / 2)));
  EXPECT_EQ(form.PaneArea(form.IconPane), Qt::LeftDockWidgetArea);
  // frameGeometry includes the window frame, so this point lies outside the window altogether.
  release(form.frameGeometry().bottomRight() + QPoint(200, 200));
  EXPECT_EQ(form.PaneArea(form.IconPane), Qt::NoDockWidgetArea);
}

// Hiding a pane through SystemObject must hide its dock too, both when it is docked and when it is
// floating. The prompt setting then shows exactly one of the two prompt docks.
TEST(DockPanes, APaneTheProgramHidesTakesItsDockAlongDockedOrFloating) {
  testsupport::UiSession session;
  TForm1& form = session.Form();
  QDockWidget* inspector = form.DockOf(form.IDPanelAndClose);
  for (const bool floating : {false, true}) {
    inspector->setFloating(floating);
    SystemObject->ShowIdPanel(false);
    EXPECT_FALSE(inspector->isVisible()) << floating;
    // The toggle after the hide brings back both the dock and the pane inside it.
    SystemObject->ToggleIdPanel();
    EXPECT_TRUE(inspector->isVisible()) << floating;
    EXPECT_TRUE(form.IDPanelAndClose->isVisible()) << floating;
  }
  SystemObject->SetPromptPaneOnTop(false);
  EXPECT_FALSE(form.DockOf(form.PromptPaneTop)->isVisible());
  EXPECT_TRUE(form.DockOf(form.PromptPaneBottom)->isVisible());
  SystemObject->SetPromptPaneOnTop(true);
  EXPECT_TRUE(form.DockOf(form.PromptPaneTop)->isVisible());
  EXPECT_FALSE(form.DockOf(form.PromptPaneBottom)->isVisible());
}

TEST(DockPanes, DockedAndFloatingPanesArePhotographed) {
  testsupport::UiSession session;
  TForm1& form = session.Form();
  SystemObject->ShowIdPanel(true);
  // The short wait lets layout and paint events run before the grab.
  QTest::qWait(50);
  EXPECT_TRUE(form.grab().save(QString::fromStdString(TestOutputPath("dock_panes_docked.png"))));

  QDockWidget* icons = form.DockOf(form.IconPane);
  QDockWidget* inspector = form.DockOf(form.IDPanelAndClose);
  icons->setFloating(true);
  inspector->setFloating(true);
  // Floating docks are top-level windows, so they are moved in global coordinates.
  icons->move(form.mapToGlobal(QPoint(200, 150)));
  inspector->move(form.mapToGlobal(QPoint(600, 150)));
  QTest::qWait(50);
  // The window with the floating panes drawn where they float over it.
  QImage picture = form.grab().toImage();
  QPainter painter(&picture);
  for (QDockWidget* dock : {icons, inspector}) {
    const QPoint at = form.mapFromGlobal(dock->mapToGlobal(QPoint(0, 0)));
    painter.drawPixmap(at, dock->grab());
    painter.setPen(QPen(Qt::darkGray, 1));
    // adjusted(0,0,-1,-1) keeps the one-pixel outline inside the dock. A 100x50 dock gets a
    // rectangle from (0,0) to (99,49).
    painter.drawRect(QRect(at, dock->size()).adjusted(0, 0, -1, -1));
  }
  painter.end();
  EXPECT_TRUE(picture.save(QString::fromStdString(TestOutputPath("dock_panes_floating.png"))));
  // Moving and grabbing leave the icon pane floating.
  EXPECT_EQ(form.PaneArea(form.IconPane), Qt::NoDockWidgetArea);
}

}  // namespace
