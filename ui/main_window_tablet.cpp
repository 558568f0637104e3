// The main window's tablet: the component on the window system's tablet events,
// and its moves and buttons passed on.
#include <QApplication>
#include <QTabletEvent>

#include "core/system_abstract.h"
#include "core/win_tab.h"
#include "ui/config_digitizer.h"
#include "ui/draw_area.h"
#include "ui/main_window.h"
#include "ui/qt_tablet_library.h"

namespace {

// Hands the tablet every pen event that the window system gives one of the
// program's windows, before any widget sees it: a digitizer takes the pen wherever
// it is, over the drawing area, a pane or a form, the modal digitizer-button form
// included. Events the tablet does not take (the system context) go on to the
// widgets, and the window system makes mouse events of them. Watching the windows
// rather than the widgets sees each event once, however far it propagates.
class TabletWindowFilter : public QObject {
 public:
  explicit TabletWindowFilter(TForm1* form) : QObject(form), form_(form) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::TabletMove && type != QEvent::TabletPress &&
        type != QEvent::TabletRelease)
      return false;
    // Form1 is cleared first when the main window is taken down, before its tablet.
    if (!watched->isWindowType() || Form1 != form_ || !form_->TabletLibrary) return false;
    auto* tablet = static_cast<QTabletEvent*>(event);
    if (!form_->TabletLibrary->Feed(*tablet)) return false;
    tablet->accept();
    return true;
  }

 private:
  TForm1* form_;
};

}  // namespace

void TForm1::BuildTablet() {
  auto library = std::make_unique<QtTabletLibrary>();
  TabletLibrary = library.get();
  WinTab = std::make_unique<TWinTab>(std::move(library));
  WinTab->Handle = reinterpret_cast<TabletWindowHandle>(this);
  WinTab->OnDigitizerMove = [this](TWinTab*, double x, double y) { WinTabDigitizerMove(x, y); };
  WinTab->OnDigitizerButtonUp = [this](TWinTab*, int button) { WinTabDigitizerButtonUp(button); };
  TabletLibrary->OnPacketMessage = [this](TabletWindowHandle, const TabletMessage& message) {
    if (WinTab) WinTab->Dispatch(message);
  };
  // A tablet plugged in after start-up is opened at its first event, so that the
  // Digitizer page and the digitizer commands are offered from then on.
  TabletLibrary->OnTabletArrived = [this] {
    if (!WinTab || WinTab->Present()) return;
    WinTab->OpenDigitizer();
    if (QWidget* digitPanel = findChild<QWidget*>("DigitPanel")) {
      digitPanel->setEnabled(true);
      digitPanel->show();
    }
    if (SystemObject) SystemObject->RefreshToolbar(false);
  };
  DrawFrame->OnTablet = [this](const QTabletEvent& event) {
    return TabletLibrary && TabletLibrary->Feed(event);
  };
  qApp->installEventFilter(new TabletWindowFilter(this));
}

void TForm1::WinTabDigitizerMove(double x, double y) {
  if (ConfigDigitizer) {
    ConfigDigitizer->ShowTabletCoordinates(x, y);
    return;
  }
  if (SystemObject) SystemObject->OnDigitizerMove(x, y);
}

void TForm1::WinTabDigitizerButtonUp(int button) {
  if (ConfigDigitizer) {
    ConfigDigitizer->WinTabDigitizerButtonDown(button);
    return;
  }
  if (SystemObject) SystemObject->OnDigitizerButton(button);
}
