// Display switches of the system object (grading arrows, plaid points, point
// names), the dialogs for three drawing settings (fabric width, dimension line
// sizes, notch type) and the menu-caption text helper. Marker mode, which also
// switches the icon pages, is in marker_mode.cpp.
#include "core/dialog_abs.h"
#include "core/system_abstract.h"
#include "model/drawing.h"
#include "model/graphics.h"

namespace {

constexpr int kArrowsShown = 1;
constexpr int kArrowNamesShown = 2;
constexpr int kArrowValuesShown = 4;

}  // namespace

void SystemAbstract::SetArrowDisplay(bool on) {
  ArrowDisplay = on ? (ArrowDisplay | kArrowsShown) : (ArrowDisplay & ~kArrowsShown & 7);
  UpdateArrowMenuChecks();
  InvalidateDrawing();
}

void SystemAbstract::SetArrowNameDisplay(bool on) {
  ArrowDisplay = on ? (ArrowDisplay | kArrowNamesShown) : (ArrowDisplay & ~kArrowNamesShown & 7);
  UpdateArrowMenuChecks();
  InvalidateDrawing();
}

void SystemAbstract::SetArrowValueDisplay(bool on) {
  ArrowDisplay =
      on ? (ArrowDisplay | kArrowValuesShown) : (ArrowDisplay & ~kArrowValuesShown & 7);
  UpdateArrowMenuChecks();
  InvalidateDrawing();
}

void SystemAbstract::EnsureArrowsShown() {
  if ((ArrowDisplay & kArrowsShown) != 0) return;
  SetArrowDisplay(true);
  InvalidateDrawing();
}

void SystemAbstract::ToggleArrows() {
  if ((ArrowDisplay & kArrowsShown) == 0) {
    // Names and values come back as they were.
    SetArrowDisplay(true);
    return;
  }
  SetArrowDisplay(false);
  SetArrowNameDisplay(false);
  SetArrowValueDisplay(false);
}

void SystemAbstract::SetPlaidDisplay(bool on) {
  CheckPlaidPointsMenu(on);
  InvalidateDrawing();
}

void SystemAbstract::SetPointNameDisplay(bool on) {
  CheckPointNamesMenu(on);
  InvalidateDrawing();
}

bool SystemAbstract::AskFabricWidth() {
  DrawingData* drawing = CurrentDrawing();
  if (drawing == nullptr || DialogService == nullptr) return false;
  double value = ToDisplayUnits(drawing->YardageUnit, false);
  DialogService->DialogBegin("Set Fabric Width");
  DialogService->DialogAddDouble("Fabric Width", value);
  if (!DialogService->DialogRun()) return false;
  // The yardage is counted in units of this width: a width of 0 or less would make
  // the count meaningless, so it keeps the width it had, as the dimension sizes do.
  if (value > 0.0) drawing->YardageUnit = ToInternalUnits(value, false);
  ShowYardage();
  InvalidateDrawing();
  return true;
}

bool SystemAbstract::AskDimensionSettings() {
  AbstractGraphics* screen = GetScreenGraphics();
  if (screen == nullptr || DialogService == nullptr) return false;
  double textSize = ToDisplayUnits(screen->DimTextSize, false);
  double away = ToDisplayUnits(screen->DimAway, false);
  double arrowSize = ToDisplayUnits(screen->DimArrowSize, false);
  DialogService->DialogBegin("Dimension line settings");
  DialogService->DialogAddDouble("Text Size:", textSize);
  DialogService->DialogAddDouble("Line Offset:", away);
  DialogService->DialogAddDouble("Arrow Size:", arrowSize);
  if (!DialogService->DialogRun()) return false;
  // A size of 0 or less keeps the size it had.
  if (textSize > 0.0) screen->DimTextSize = ToInternalUnits(textSize, false);
  if (away > 0.0) screen->DimAway = ToInternalUnits(away, false);
  if (arrowSize > 0.0) screen->DimArrowSize = ToInternalUnits(arrowSize, false);
  PrintFormatted("Text size %g Line Offset %g Arrow Size %g", screen->DimTextSize, screen->DimAway,
                 screen->DimArrowSize);
  return true;
}

int SystemAbstract::AskNotchType() {
  if (DialogService == nullptr) return 0;
  DialogService->ListBegin("Notch Type");
  for (const char* item : {"Notch", "Double Notch", "Tab", "Wide Tab", "Buttonhole", "None"})
    DialogService->ListAdd(item);
  return DialogService->ListRun();
}

AnsiString StripMenuCaption(const AnsiString& caption) {
  AnsiString text = caption;
  if (const std::size_t amp = text.find('&'); amp != AnsiString::npos) text.erase(amp, 1);
  if (const std::size_t dots = text.find("..."); dots != AnsiString::npos) text.erase(dots, 3);
  return text;
}
