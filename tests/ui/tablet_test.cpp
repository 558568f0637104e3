// The main window's tablet on the window system's tablet events: synthetic pen
// events sent to the drawing area find the tablet, move the tablet cursor in
// inches and press the digitizer buttons; pen events handed to the window system
// reach the digitizer over every window of the program.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPointingDevice>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTabletEvent>
#include <qpa/qwindowsysteminterface.h>
#include <functional>
#include <string>
#include <vector>

#include "core/system_abstract.h"
#include "core/win_tab.h"
#include "tests/ui/modal_driver.h"
#include "tests/ui/ui_session.h"
#include "tests/ui/ui_test_app.h"
#include "ui/config_digitizer.h"
#include "ui/configure_form.h"
#include "ui/draw_area.h"
#include "ui/main_window.h"
#include "ui/qt_tablet_library.h"

namespace {

using testsupport::Answer;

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

// A pen as a tablet driver reports it: each event handed to the window system for
// the window under the pen, which routes it on as it routes a real one.
class WindowSystemPen {
 public:
  // Moves the pen to that point of the widget with those buttons held; a change of
  // the buttons is a press or a release.
  void To(QWidget& over, QPoint at, Qt::MouseButtons buttons = {}) {
    QWidget* window = over.window();
    const QPointF global = over.mapToGlobal(QPointF(at));
    QWindowSystemInterface::handleTabletEvent(window->windowHandle(), &pen_,
                                              window->mapFromGlobal(global), global, buttons,
                                              buttons ? 0.5 : 0.0, 0, 0, 0, 0, 0);
    QWindowSystemInterface::flushWindowSystemEvents();
  }
  void Click(QWidget& over, QPoint at, Qt::MouseButton button) {
    To(over, at, button);
    To(over, at);
  }

 private:
  QPointingDevice pen_{"Puck",
                       4712,
                       QInputDevice::DeviceType::Puck,
                       QPointingDevice::PointerType::Cursor,
                       QInputDevice::Capability::Position,
                       1,
                       16};
};

// Counts the mouse events that reach the program while it lives.
struct MouseEventCounter : QObject {
  MouseEventCounter() { qApp->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
        type == QEvent::MouseMove)
      ++count;
    return false;
  }
  int count = 0;
};

// One inch of the screen, in its pixels.
int Inch() { return static_cast<int>(QGuiApplication::primaryScreen()->logicalDotsPerInchX()); }

// In digitizer mode the digitizer takes the pen wherever it is over the program:
// the drawing area, the icon pane, and the modal digitizer-button form. Positions
// are inches of the tablet from its lower left corner, the same unit across and
// up; none of the pen's events becomes a mouse event.
TEST(Tablet, TheDigitizerTakesThePenOverEveryWindowOfTheProgram) {
  testsupport::UiSession session;
  TForm1& form = session.Form();
  WindowSystemPen pen;
  pen.To(*form.DrawFrame, {40, 40});
  ASSERT_TRUE(SystemObject->DigitizerPresent()) << "the first event finds the tablet";
  SystemObject->ToggleDigitizerMode();
  ASSERT_TRUE(SystemObject->DigitizerRelative());
  double x = 0.0, y = 0.0;
  int ups = -1;
  form.WinTab->OnDigitizerMove = [&](TWinTab*, double px, double py) { x = px, y = py; };
  form.WinTab->OnDigitizerButtonUp = [&](TWinTab*, int button) { ups = button; };
  MouseEventCounter mouse;

  const int inch = Inch();
  for (QWidget* over : {static_cast<QWidget*>(form.DrawFrame), static_cast<QWidget*>(form.IconPane)}) {
    SCOPED_TRACE(over->objectName().toStdString());
    ASSERT_TRUE(over->isVisible());
    ASSERT_GT(over->height(), inch + 10);
    const QPoint start(over->width() / 2, over->height() - 5);
    pen.To(*over, start);
    const double x0 = x, y0 = y;
    // From the lower left corner of the screen the tablet covers.
    const QPoint global = over->mapToGlobal(start);
    const QRect screen = QGuiApplication::primaryScreen()->virtualGeometry();
    EXPECT_NEAR(x0, (global.x() - screen.left()) / static_cast<double>(inch), 0.01);
    EXPECT_NEAR(y0, (screen.bottom() + 1 - global.y()) / static_cast<double>(inch), 0.01);
    pen.To(*over, start + QPoint(0, -inch));
    EXPECT_NEAR(x - x0, 0.0, 0.002);
    EXPECT_NEAR(y - y0, 1.0, 0.002) << "up is up, an inch is an inch";
    pen.To(*over, start + QPoint(inch / 4, 0));
    EXPECT_NEAR(x - x0, 0.25, 0.002);
    EXPECT_NEAR(y - y0, 0.0, 0.002);
    ups = -1;
    pen.Click(*over, start, Qt::LeftButton);
    EXPECT_EQ(ups, 0);
  }

  Answer<TConfigDigitizer>([&](TConfigDigitizer& digitizer) {
    const auto coordinates = [] {
      return "Digitizer Coordinates " +
             SystemObject->FormatCursorPosition(Form1->WinTab->GetDigitAbsX(),
                                                Form1->WinTab->GetDigitAbsY());
    };
    const struct {
      QWidget* over;
      Qt::MouseButton button;
      int number;
    } places[] = {{&digitizer, Qt::RightButton, 2}, {form.DrawFrame, Qt::MiddleButton, 1}};
    for (const auto& place : places) {
      SCOPED_TRACE(place.over->objectName().toStdString());
      const QPoint at(place.over->width() / 3, place.over->height() / 2);
      pen.To(*place.over, at);
      const double x0 = Form1->WinTab->GetDigitAbsX();
      pen.To(*place.over, at + QPoint(inch / 2, 0));
      EXPECT_NEAR(Form1->WinTab->GetDigitAbsX() - x0, 0.5, 0.002);
      EXPECT_EQ(digitizer.CoordLabel->text().toStdString(), coordinates());
      pen.Click(*place.over, at, place.button);
      EXPECT_EQ(digitizer.SelectedButton(), place.number);
    }
    testsupport::SavePicture(digitizer, "config_digitizer_pen.png");
    digitizer.Cancel->click();
  });
  RunConfigDigitizer(&form, false);
  EXPECT_EQ(mouse.count, 0);
}

// The pen's and the puck's buttons as the window system names them, each a button
// of the digitizer: the tip, the two barrel buttons, then the puck's in order.
TEST(Tablet, EachPenAndPuckButtonIsItsOwnDigitizerButton) {
  testsupport::UiSession session;
  TForm1& form = session.Form();
  WindowSystemPen pen;
  pen.To(*form.DrawFrame, {40, 40});
  SystemObject->ToggleDigitizerMode();
  ASSERT_TRUE(SystemObject->DigitizerRelative());
  std::vector<int> downs;
  std::vector<int> ups;
  form.WinTab->OnDigitizerButtonDown = [&](TWinTab*, int button) { downs.push_back(button); };
  form.WinTab->OnDigitizerButtonUp = [&](TWinTab*, int button) { ups.push_back(button); };
  const struct {
    Qt::MouseButton button;
    int number;
  } buttons[] = {{Qt::LeftButton, 0},     {Qt::MiddleButton, 1},   {Qt::RightButton, 2},
                 {Qt::BackButton, 3},     {Qt::ForwardButton, 4},  {Qt::TaskButton, 5},
                 {Qt::ExtraButton4, 6},   {Qt::ExtraButton5, 7},   {Qt::ExtraButton6, 8},
                 {Qt::ExtraButton7, 9},   {Qt::ExtraButton8, 10},  {Qt::ExtraButton9, 11},
                 {Qt::ExtraButton10, 12}, {Qt::ExtraButton11, 13}, {Qt::ExtraButton12, 14},
                 {Qt::ExtraButton13, 15}};
  for (const auto& b : buttons) {
    downs.clear();
    ups.clear();
    pen.Click(*form.DrawFrame, {60, 60}, b.button);
    EXPECT_EQ(downs, std::vector<int>{b.number}) << b.number;
    EXPECT_EQ(ups, std::vector<int>{b.number}) << b.number;
  }
}

}  // namespace
