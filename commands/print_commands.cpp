// The printing commands of the basic palette: Print, PrintSetup, PrintSelect and
// PrintRegion. They only choose what to print; the print form behind the dialog
// service does the preview, the tiling and the printing.
//
// The print form takes a mode and four coordinates: mode 0 with four zeros prints
// what the form itself chooses; mode 2 prints a region given as left, right, top and
// bottom, in that order, in drawing units (inches).
//
// PrintRegion shows its rectangle as the temporary object "MoveLine" (Obj[1]) with
// four 'L' points, drawn and erased in XOR; it takes the rectangle away itself at
// the second corner, and the core takes it away when the command is cancelled.
#include <algorithm>

#include "commands/command_families.h"
#include "core/command_palette.h"
#include "core/dialog_abs.h"
#include "core/select_type.h"
#include "core/system_abstract.h"
#include "model/drawing.h"
#include "model/graphics.h"
#include "model/object.h"

namespace {

constexpr int kWholeDrawingMode = 0;
constexpr int kRegionMode = 2;

DrawingData* Drawing() { return SystemAbstract::CurrentDrawing(); }

void ShowRegion(double left, double right, double top, double bottom) {
  if (DialogService != nullptr) DialogService->ShowPrint(kRegionMode, left, right, top, bottom);
}

void DrawXor(ObjectClass* object) {
  if (AbstractGraphics* screen = GetScreenGraphics()) screen->DrawObjectXor(object);
}

// ---- Print and PrintSetup --------------------------------------------------------------

void PrintStart(TFunction*, bool&) {
  if (DialogService != nullptr) DialogService->ShowPrint(kWholeDrawingMode, 0, 0, 0, 0);
}

void PrintSetupStart(TFunction*, bool&) {
  if (DialogService != nullptr) DialogService->ShowPrinterSetup();
}

// ---- PrintSelect -------------------------------------------------------------------------

void PrintSelectSelOne(TFunction*, SelBackup& selOne, bool& error) {
  SelectType* tool = selOne.Tool;
  if (tool == nullptr) {
    error = true;
    return;
  }
  double top = 0, bottom = 0, right = 0, left = 0;
  bool any = false;
  ObjectClass* object = nullptr;
  PointClass* point = nullptr;
  while (tool->Next(object, point, true)) {
    if (object == nullptr) continue;
    // The stored extent is only a cache, which nothing refreshes when points move
    // (an object drawn in this run may never have had one): the box is taken fresh.
    ComputeObjectExtent(object->extent, object);
    const ObjectExtent& e = object->extent;
    top = any ? std::max(top, e.top) : e.top;
    bottom = any ? std::min(bottom, e.bottom) : e.bottom;
    right = any ? std::max(right, e.right) : e.right;
    left = any ? std::min(left, e.left) : e.left;
    any = true;
  }
  // The print form is modal: the selection goes first, so that nothing stays
  // highlighted behind it and the core has nothing left to clean up.
  tool->UnselectAll(true, true);
  selOne.Tool = nullptr;
  if (!any) {
    error = true;
    return;
  }
  ShowRegion(left, right, top, bottom);
}

// ---- PrintRegion ---------------------------------------------------------------------------

// Erases the rectangle, spans it from the first corner to (x, y), draws it again.
void SpanRegion(TFunction* sender, double x, double y) {
  ObjectClass* box = sender->Obj[1];
  if (box == nullptr) return;
  DrawXor(box);
  const double firstX = sender->X[0];
  const double firstY = sender->Y[0];
  const double corners[4][2] = {{firstX, firstY}, {x, firstY}, {x, y}, {firstX, y}};
  int i = 0;
  for (PointClass* point = box->FirstPoint(); point != nullptr && i < 4;
       point = box->NextPoint(point), ++i) {
    point->x = corners[i][0];
    point->y = corners[i][1];
  }
  DrawXor(box);
}

void PrintRegionInputOne(TFunction* sender, double& x, double& y, SelBackup&, SelBackup&,
                         SelBackup&, bool&) {
  sender->X[0] = x;
  sender->Y[0] = y;
  ObjectClass* box = Drawing()->AddHelperObject("MoveLine");
  for (int i = 0; i < 4; ++i) box->AddPoint(x, y, 'L');
  box->flags |= ObjectClass::kConstructionFlag;
  sender->Obj[1] = box;
  // Drawn at once, so that the first move's erase takes it away again.
  DrawXor(box);
}

void PrintRegionMovingTwo(TFunction* sender, double& x, double& y, SelBackup&, SelBackup&,
                          SelBackup&, bool&) {
  SpanRegion(sender, x, y);
}

void PrintRegionInputTwo(TFunction* sender, double& x, double& y, SelBackup&, SelBackup&,
                         SelBackup&, bool&) {
  if (ObjectClass* box = sender->Obj[1]) {
    DrawXor(box);
    Drawing()->UnlinkObject(box);
    delete box;
    sender->Obj[1] = nullptr;
  }
  const double firstX = sender->X[0];
  const double firstY = sender->Y[0];
  ShowRegion(std::min(firstX, x), std::max(firstX, x), std::max(firstY, y), std::min(firstY, y));
}

}  // namespace

void AddPrintCommands(CommandPalette& palette) {
  palette.Add({.name = "Print", .option = {fHideNoObj}, .help = 51070, .refreshWhenDone = true})
      .OnStart = PrintStart;
  palette.Add({.name = "PrintSetup", .help = 51120, .refreshWhenDone = true}).OnStart =
      PrintSetupStart;
  palette
      .Add({.name = "PrintSelect",
            .flow = fSel,
            .option = {fHideNoObj},
            .selOne = fSelectObj,
            .help = 51080,
            .repeat = true,
            .refreshWhenDone = true})
      .OnSelOne = PrintSelectSelOne;
  TFunction& region = palette.Add({.name = "PrintRegion",
                                   .flow = fMoveMove,
                                   .option = {fHideNoObj},
                                   .help = 51090,
                                   .repeat = true,
                                   .refreshWhenDone = true});
  region.OnInputOne = PrintRegionInputOne;
  region.OnMovingTwo = PrintRegionMovingTwo;
  region.OnInputTwo = PrintRegionInputTwo;
}
