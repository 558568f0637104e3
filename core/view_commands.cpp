// Display units and the view commands of the system object. Lengths are inches
// everywhere inside; the units only change what the user sees and types (the
// conversions are inline in system_abstract.h). The view commands move the current
// view of the screen renderer, then tell the window and repaint; without a screen
// renderer there is no view and they do nothing.
#include <array>

#include "core/dialog_abs.h"
#include "core/system_abstract.h"
#include "model/drawing.h"
#include "model/graphics.h"

namespace {

// Indexed by DisplayUnits.
constexpr std::array<const char*, 5> kUnitNames = {
    "Inches, no fractions", "Inches (recommended)", "Feet & Inches", "Meters", "Centimeters"};

constexpr double kZoomStep = 1.2;
constexpr double kZoomOutStep = 0.8333333333333334;  // 1 / 1.2

}  // namespace

bool SystemAbstract::AskUnits() {
  if (DialogService == nullptr) return false;
  DialogService->ListBegin("Dimension Units");
  for (const char* name : kUnitNames) DialogService->ListAdd(Translate(name));
  DialogService->ListSetIndex(GetUnits());
  const int chosen = DialogService->ListRun();
  if (chosen < 1 || chosen > static_cast<int>(kUnitNames.size())) return false;
  const AnsiString name = Translate(kUnitNames[static_cast<std::size_t>(chosen - 1)]);
  PrintFormatted("Selected units = %s ", name.c_str());
  Units = chosen - 1;
  InvalidateDrawing();
  MarkDrawingChanged();
  ShowYardage();
  return true;
}

void SystemAbstract::Pan(int direction) {
  static constexpr std::array<std::array<double, 2>, 4> kSteps = {
      {{0.0, -1.0}, {0.0, 1.0}, {-1.0, 0.0}, {1.0, 0.0}}};
  AbstractGraphics* screen = GetScreenGraphics();
  if (screen == nullptr || direction < 0 || direction >= static_cast<int>(kSteps.size())) return;
  const auto& step = kSteps[static_cast<std::size_t>(direction)];
  screen->View().Pan(*screen, step[0], step[1]);
  ViewChanged();
  InvalidateDrawing();
}

void SystemAbstract::PanDown() {
  Pan(0);
  PrintStatus(" Pan Down -");
}

void SystemAbstract::PanUp() {
  Pan(1);
  PrintStatus(" Pan Up -");
}

void SystemAbstract::PanLeft() {
  Pan(2);
  PrintStatus(" Pan Left -");
}

void SystemAbstract::PanRight() {
  Pan(3);
  PrintStatus(" Pan Right -");
}

void SystemAbstract::ZoomBy(double factor) {
  AbstractGraphics* screen = GetScreenGraphics();
  if (screen == nullptr) return;
  screen->View().ZoomAboutCentre(*screen, factor);
  ViewChanged();
  InvalidateDrawing();
}

void SystemAbstract::ZoomIn() {
  PrintStatus(" Zoom In -");
  ZoomBy(kZoomStep);
}

void SystemAbstract::ZoomOut() {
  PrintStatus(" Zoom Out -");
  ZoomBy(kZoomOutStep);
}

void SystemAbstract::SetZoomScale(double zoom) {
  AbstractGraphics* screen = GetScreenGraphics();
  if (screen == nullptr) return;
  screen->View().SetZoom(*screen, zoom);
  ViewChanged();
  InvalidateDrawing();
}

void SystemAbstract::ZoomCenter(double factor) {
  AbstractGraphics* screen = GetScreenGraphics();
  if (screen == nullptr) return;
  screen->View().ZoomAboutPoint(factor, screen->SnapCursorX, screen->SnapCursorY);
  ViewChanged();
  InvalidateDrawing();
}

void SystemAbstract::ZoomTo(double factor, double x, double y) {
  AbstractGraphics* screen = GetScreenGraphics();
  if (screen == nullptr) return;
  screen->View().ZoomCentred(*screen, factor, x, y);
  ViewChanged();
  InvalidateDrawing();
}

void SystemAbstract::ZoomAll() {
  AbstractGraphics* screen = GetScreenGraphics();
  if (screen == nullptr) return;
  const DrawingData* drawing = CurrentDrawing();
  if (drawing != nullptr && drawing->MarkerAreaShown()) {
    // The marker view always takes in the fabric from its start at x = 0.
    const int currentView = screen->CurrentView;
    screen->CurrentView = 0;
    ZoomToObjects(screen->View(), *screen, CollectVisibleObjects(*screen, 0), 0.0, 0.0,
                  drawing->MarkerArea.width, 0.0);
    screen->CurrentView = currentView;
  } else {
    ZoomToObjects(screen->View(), *screen, CollectVisibleObjects(*screen, screen->CurrentView),
                  0.0, 0.0, 0.0, 0.0);
  }
  ViewChanged();
  InvalidateDrawing();
}
