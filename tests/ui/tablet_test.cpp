// The main window's tablet on the window system's tablet events: synthetic pen
// events sent to the drawing area find the tablet, move the tablet cursor in
// inches and press the digitizer buttons.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPointingDevice>
#include <QScreen>
#include <QTabWidget>
#include <QTabletEvent>

#include "core/system_abstract.h"
#include "core/win_tab.h"
#include "tests/ui/ui_session.h"
#include "tests/ui/ui_test_app.h"
#include "ui/configure_form.h"
#include "ui/draw_area.h"
#include "ui/main_window.h"
#include "ui/qt_tablet_library.h"

namespace {

class TabletEvents {
 public:
  explicit TabletEvents(TForm1& form) : form_(form) {}

  // Sends a pen event at that point of the drawing area; whether it was taken.
  bool Send(QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::NoButton) {
    if (type == QEvent::TabletPress) buttons_ |= button;
    if (type == QEvent::TabletRelease) buttons_ &= ~Qt::MouseButtons(button);
    const QPointF global = form_.DrawFrame->mapToGlobal(QPointF(at));
    QTabletEvent event(type, &pen_, QPointF(at), global, 0.5, 0, 0, 0, 0, 0, Qt::NoModifier, button,
                       buttons_);
    event.setAccepted(false);
    QCoreApplication::sendEvent(form_.DrawFrame, &event);
    return event.isAccepted();
  }

 private:
  TForm1& form_;
  QPointingDevice pen_{"Test pen",
                       4711,
                       QInputDevice::DeviceType::Stylus,
                       QPointingDevice::PointerType::Pen,
                       QInputDevice::Capability::Position | QInputDevice::Capability::Pressure,
                       1,
                       3};
  Qt::MouseButtons buttons_;
};

bool DigitizerPageShown() {
  TConfigureForm form(Form1, false);
  return form.Pages->isTabVisible(form.Pages->indexOf(form.DigitizerSheet));
}

TEST(Tablet, APenFoundByItsFirstEventMovesTheTabletCursorInInchesAndPressesButtons) {
  testsupport::UiSession session;
  TForm1& form = session.Form();
  TabletEvents pen(form);
  // No tablet: as with no tablet library at all.
  ASSERT_FALSE(SystemObject->DigitizerPresent());
  EXPECT_FALSE(DigitizerPageShown());

  // The first event finds the tablet; in the system context it stays a mouse event.
  EXPECT_FALSE(pen.Send(QEvent::TabletMove, {100, 100}));
  EXPECT_TRUE(SystemObject->DigitizerPresent());
  EXPECT_FALSE(SystemObject->DigitizerRelative());
  EXPECT_TRUE(DigitizerPageShown());

  // Digitizing: the tablet's packets reach the core as inches of the screen.
  SystemObject->ToggleDigitizerMode();
  ASSERT_TRUE(SystemObject->DigitizerRelative());
  const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchX();
  EXPECT_TRUE(pen.Send(QEvent::TabletMove, {100, 200}));
  const double x0 = SystemObject->TabletX;
  const double y0 = SystemObject->TabletY;
  EXPECT_TRUE(SystemObject->TabletCursorShown);
  EXPECT_NEAR(SystemObject->DigitizerAbsX(), x0, 1e-9);
  const struct {
    QPoint at;
    double dx, dy;  // inches from the first point; y grows upwards
  } moves[] = {{{100 + static_cast<int>(dpi), 200}, 1.0, 0.0},
               {{100, 200 - static_cast<int>(dpi) / 2}, 0.0, 0.5},
               {{100, 200}, 0.0, 0.0}};
  for (const auto& move : moves) {
    EXPECT_TRUE(pen.Send(QEvent::TabletMove, move.at));
    EXPECT_NEAR(SystemObject->TabletX - x0, move.dx, 0.002) << move.at.x() << "," << move.at.y();
    EXPECT_NEAR(SystemObject->TabletY - y0, move.dy, 0.002) << move.at.x() << "," << move.at.y();
  }
  // The calibration applies: an origin moves every position by it.
  SystemObject->SetDigitizerOriginX(2.0);
  EXPECT_TRUE(pen.Send(QEvent::TabletMove, {100, 200}));
  EXPECT_NEAR(SystemObject->TabletX, x0 + 2.0, 1e-9);
  SystemObject->SetDigitizerOriginX(0.0);

  // A released tip is digitizer button 0, bound here to a command.
  SystemObject->DigitButtons[0] = {"TESTCMD", dbCommand};
  EXPECT_TRUE(pen.Send(QEvent::TabletPress, {100, 200}, Qt::LeftButton));
  EXPECT_EQ(session.TestCommandStarts, 0);
  EXPECT_TRUE(pen.Send(QEvent::TabletRelease, {100, 200}, Qt::LeftButton));
  EXPECT_EQ(session.TestCommandStarts, 1);

  // Back to the system context: the pen is a mouse again.
  SystemObject->ToggleDigitizerMode();
  EXPECT_FALSE(pen.Send(QEvent::TabletMove, {150, 150}));
}

TEST(Tablet, WithoutATabletNoContextOpensAndEventsStayTheMouses) {
  QtTabletLibrary library(QRect(0, 0, 960, 480), 96.0);
  TWinTab tablet(std::make_unique<QtTabletLibrary>(QRect(0, 0, 960, 480), 96.0));
  tablet.OpenDigitizer();
  EXPECT_FALSE(tablet.Present());
  EXPECT_EQ(tablet.Context(), 0u);
  EXPECT_EQ(tablet.ErrorString(), "");
  // Tablet units: thousandths of an inch from the screen's lower left corner.
  EXPECT_EQ(library.TabletUnits({96.0, 480.0}), QPoint(1000, 0));
  EXPECT_EQ(library.TabletUnits({0.0, 0.0}), QPoint(0, 5000));
}

}  // namespace
