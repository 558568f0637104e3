// The snap commands of the system object: one switch per mode, the chooser of the
// nine modes and the factory that the chooser and the settings reader share. The
// system object always holds a mode: where the factory makes none, Off stands in.
#include <array>

#include "core/dialog_abs.h"
#include "core/snap_modes.h"
#include "core/system_abstract.h"

namespace {

// The chooser's lines; line n is the mode of id n.
constexpr std::array<const char*, 9> kSnapChoices = {
    "SNAP OFF", "GRID",   "END-POINT",         "NEAREST", "ORTHO", "MID-POINT",
    "INTERSECTION", "OFFSET", "MEASURED DISTANCE"};

}  // namespace

std::unique_ptr<SnapType> SystemAbstract::CreateSnap(int id, bool ask) {
  switch (id) {
    case 1: return std::make_unique<SnapTypeOff>();
    case 2: return std::make_unique<SnapTypeGrid>();
    case 3: return std::make_unique<SnapTypeEnd>();
    case 4: return std::make_unique<SnapTypeNearest>();
    case 5: return std::make_unique<SnapTypeOrtho>();
    case 6: return std::make_unique<SnapTypeMidPoint>();
    case 7: return std::make_unique<SnapTypeInter>();
    case 8: return std::make_unique<SnapTypeOffset>(ask);
    case 9: return std::make_unique<SnapTypeMeasuredDist>(ask);
    default: return nullptr;
  }
}

namespace {

// Deletes the active mode (its destructor erases the snap marker) and installs the
// new one, or Off when there is none.
void Install(SystemAbstract& system, std::unique_ptr<SnapType> mode) {
  system.Snap.reset();
  system.Snap = mode ? std::move(mode) : std::make_unique<SnapTypeOff>();
}

}  // namespace

// Each switch replaces the mode, says so on the status line and repaints. (The
// status texts stay literal formats: they are translated before printing.)
void SystemAbstract::SnapOff() {
  Install(*this, CreateSnap(1, false));
  PrintStatus(" *Snap OFF* -");
  InvalidateDrawing();
}

void SystemAbstract::SnapToGrid() {
  Install(*this, CreateSnap(2, false));
  PrintStatus(" *Snap to Grid* -");
  InvalidateDrawing();
}

void SystemAbstract::SnapToEndPoint() {
  Install(*this, CreateSnap(3, false));
  PrintStatus(" *Snap to EndPoint* -");
  InvalidateDrawing();
}

void SystemAbstract::SnapToNearest() {
  Install(*this, CreateSnap(4, false));
  PrintStatus(" *Snap to Nearest* -");
  InvalidateDrawing();
}

void SystemAbstract::SnapToOrtho() {
  Install(*this, CreateSnap(5, false));
  PrintStatus(" *Snap to Ortho* -");
  InvalidateDrawing();
}

void SystemAbstract::SnapToMidPoint() {
  Install(*this, CreateSnap(6, false));
  PrintStatus(" *Snap to MidPoint* -");
  InvalidateDrawing();
}

void SystemAbstract::SnapToIntersection() {
  Install(*this, CreateSnap(7, false));
  PrintStatus(" *Snap to Intersection* -");
  InvalidateDrawing();
}

void SystemAbstract::SnapToOffset() {
  // The mode is taken whatever the dialog's answer.
  Install(*this, CreateSnap(8, true));
  PrintStatus(" *Snap to Offset* -");
  InvalidateDrawing();
}

void SystemAbstract::SnapToMeasuredDistance() {
  std::unique_ptr<SnapType> mode = CreateSnap(9, true);
  if (mode->Accepted) Install(*this, std::move(mode));
  PrintStatus(" *Snap to Measured Distance* -");
  InvalidateDrawing();
}

void SystemAbstract::AskSnapMode() {
  if (DialogService == nullptr) return;
  DialogService->ListBegin("Snap");
  for (const char* choice : kSnapChoices) DialogService->ListAdd(choice);
  DialogService->ListSetIndex(Snap ? Snap->Id() - 1 : 0);
  const int chosen = DialogService->ListRun();
  if (chosen == 0) return;
  Snap.reset();  // the old mode (and its marker) go before the new mode's dialog
  Install(*this, CreateSnap(chosen, true));
  InvalidateDrawing();
}

void SystemAbstract::ChangeSnapMode() {
  AskSnapMode();
  if (Snap && Snap->IsActive()) {
    PrintStatus(" *Snap to %s* -", Translate(Snap->Name()).c_str());
  } else {
    PrintStatus(" *Snap OFF* -");
  }
}
