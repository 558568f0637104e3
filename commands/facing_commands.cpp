// Facing, CurvedFacing and ButtonLine of the Home palette. The two facings draw the
// inner band that finishes an edge along a picked run of a piece's outline; all the
// geometry and the width dialogs are the seam-allowance record's, which the
// facing routines also use to skip the second selection step. ButtonLine places a
// column of buttonholes straight down from a click.
//
// Remembered values (facing widths, button number and distance) live as long as the
// commands, that is for the program's run; the distance is kept in inches and shown in the display unit of the moment, so it
// keeps its length whichever unit is shown.
#include <cmath>
#include <memory>

#include "commands/command_families.h"
#include "core/command_palette.h"
#include "core/dialog_abs.h"
#include "core/seam_data.h"
#include "core/system_abstract.h"
#include "model/drawing.h"
#include "model/object.h"

namespace {

constexpr NotchType kButtonholeNotch = 5;
// More buttons than any garment has would only exhaust memory.
constexpr double kMostButtons = 1000;
constexpr const char* kButtonNumber = "The number of buttons must be from 1 to 1000";

// ButtonLine's remembered number and distance (inches); the first run shows the
// distance as 1 in the display unit. It lives as long as the command does.
struct ButtonMemory {
  double Number = 3.0;
  double Distance = 1.0;
  bool DistanceShown = false;
};

void FacingStart(SeamData& seam, TFunction* sender, bool& error) {
  DrawingData* drawing = SystemAbstract::CurrentDrawing();
  if (drawing == nullptr) {
    error = true;
    return;
  }
  if (!drawing->IsLayerOn(drawing->CurrentLayer)) {
    DialogService->ReportError("Turn the current layer on");
    error = true;
    return;
  }
  seam.Command = sender;
  seam.OffsetDistance = drawing->OffsetDistance;
  sender->Obj[0] = nullptr;
}

void ButtonLineInputOne(ButtonMemory& memory, TFunction* sender, double x, double y, bool& error) {
  DrawingData* drawing = SystemAbstract::CurrentDrawing();
  if (drawing == nullptr) {
    error = true;
    return;
  }
  double number = memory.Number;
  double distance = memory.DistanceShown ? SystemObject->ToDisplayUnits(memory.Distance, false) : 1.0;
  DialogService->DialogBegin("Button Line");
  DialogService->DialogAddDouble("Number", number);
  DialogService->DialogAddDouble("Distance", distance);
  if (!DialogService->DialogRun()) {
    error = true;
    return;
  }
  // Fewer than one button leaves nothing to place (and one button no step to
  // divide by): such a number is refused rather than making an empty object or
  // points at infinity.
  if (!(number >= 1.0 && number <= kMostButtons)) {
    DialogService->ReportError(kButtonNumber);
    error = true;
    return;
  }
  if (!std::isfinite(distance)) {
    error = true;
    return;
  }
  memory.Number = number;
  memory.Distance = SystemObject->ToInternalUnits(distance, false);
  memory.DistanceShown = true;
  // The distance runs from the first button to the last.
  const double step = number > 1.0 ? memory.Distance / (number - 1.0) : 0.0;

  ObjectClass* line = drawing->AddObject('P');
  // Shown as a preview while the command runs; the slot's flag is cleared at Done,
  // so that the snap modes find the buttons afterwards.
  line->flags |= ObjectClass::kConstructionFlag;
  sender->Obj[0] = line;
  for (int i = 0; i < number; ++i) {
    PointClass* button = line->AddPoint(x, y - i * step, 'L');
    button->SetNotch(kButtonholeNotch);
  }
  line->LastPoint()->type = 'O';
}

}  // namespace

void AddFacingCommands(CommandPalette& palette) {
  // The facings' work record, with the widths they remember, lives as long as the
  // commands.
  auto seam = std::make_shared<SeamData>();
  TFunction& facing = palette.Add({.name = "Facing",
                                   .flow = rSelSel,
                                   .option = {fHideNoObj, fHideNoPoly, fSelNoXarcCorner},
                                   .selOne = fSelectSegment,
                                   .selTwo = fSelectSegment,
                                   .selThree = fSelectSegment,
                                   .selOnePrompt = "Select first point of segment ",
                                   .help = 52160,
                                   .repeat = true,
                                   .refreshWhenDone = true,
                                   .changedWhenDone = true});
  facing.OnStart = [seam](TFunction* sender, bool& error) { FacingStart(*seam, sender, error); };
  facing.OnSelOne = [seam](TFunction*, SelBackup&, bool& error) { seam->StraightFacing(error); };

  TFunction& curved = palette.Add({.name = "CurvedFacing",
                                   .flow = rSelSel,
                                   .option = {fHideNoObj, fHideNoPoly, fSelNoXarcCorner},
                                   .selOne = fSelectSegment,
                                   .selTwo = fSelectSegment,
                                   .selThree = fSelectSegment,
                                   .movingOnePrompt = "Select first point of facing :",
                                   .movingTwoPrompt = "Select end of facing : ",
                                   .help = 52170,
                                   .repeat = true,
                                   .refreshWhenDone = true,
                                   .changedWhenDone = true});
  curved.OnStart = [seam](TFunction* sender, bool& error) { FacingStart(*seam, sender, error); };
  curved.OnSelOne = [seam](TFunction*, SelBackup&, bool& error) { seam->CurvedFacing(error); };

  auto buttons = std::make_shared<ButtonMemory>();
  palette
      .Add({.name = "ButtonLine",
            .flow = fMove,
            .movingOnePrompt = "Select first button :",
            .prompts = {kButtonNumber},
            .help = 52140,
            .refreshWhenDone = true,
            .changedWhenDone = true})
      .OnInputOne = [buttons](TFunction* sender, double& x, double& y, SelBackup&, SelBackup&, SelBackup&,
                              bool& error) { ButtonLineInputOne(*buttons, sender, x, y, error); };
}
