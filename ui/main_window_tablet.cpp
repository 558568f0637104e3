// The main window's tablet: the component on the window system's tablet events,
// and its moves and buttons passed on.
#include "core/system_abstract.h"
#include "core/win_tab.h"
#include "ui/config_digitizer.h"
#include "ui/draw_area.h"
#include "ui/main_window.h"
#include "ui/qt_tablet_library.h"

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
