// POLY: the outline grows by one point per click, each placed by the segment option
// (line, tangent, perpendicular, three kinds of curve); the POLY menu, opened by Esc
// or the right button through the command's error event, changes the option and
// finishes the outline. Also the working-object helper and the drawing-start check
// that the drawing commands share.
#include "commands/poly_command.h"

#include "commands/command_families.h"
#include "commands/line_commands.h"
#include "commands/palettes.h"
#include "commands/rubber_band.h"
#include "core/command_palette.h"
#include "core/dialog_abs.h"
#include "core/mouse_guard.h"
#include "core/poly_options.h"
#include "core/system_abstract.h"
#include "model/constructions.h"
#include "model/drawing.h"
#include "model/graphics.h"
#include "model/object.h"
#include "model/xarc.h"

void AddWorkPoints(TFunction* command, int count, int type, double x, double y) {
  DrawingData* drawing = SystemAbstract::CurrentDrawing();
  if (!command->Obj[0]) {
    if (!drawing) return;
    command->Obj[0] = drawing->AddObject(type);
    command->Obj[0]->flags |= ObjectClass::kConstructionFlag;
  }
  for (int i = 0; i < count; ++i) command->Obj[0]->AddPoint(x, y, 'L');
}

void THomeFunctions::RectStart(TFunction* /*sender*/, bool& error) {
  const DrawingData* drawing = SystemAbstract::CurrentDrawing();
  if (drawing && !drawing->IsLayerOn(drawing->CurrentLayer)) {
    DialogService->ReportError("Turn the current layer on");
    error = true;
  } else if (SystemObject->MarkerMode) {
    DialogService->ReportError("Use draw mode to draw new objects");
    error = true;
  }
}

namespace {

// Flow entries of POLY (fMoveMoveMove).
constexpr int kMovingTwoEntry = 1;
constexpr int kMovingThreeEntry = 2;

FuncPolyData& Options() { return *PolyOptions; }

bool IsArcByClicks(int option) { return option == poTwoClickArc || option == poArcThrough; }

// The last placed point and the one before it (the tail's predecessors; with a single
// placed point the one before is the tail itself, the outline being a ring).
void LastTwoPlaced(ObjectClass* outline, PointClass*& l0, PointClass*& l1) {
  l1 = outline->PrevPoint(outline->LastPoint());
  l0 = outline->PrevPoint(l1);
}

// The corner of the pending automatic curve ending at (x, y): on the ray from the point
// before the curve's start through the start, so that the curve leaves the outline
// without a kink.
void PlaceAutoCorner(ObjectClass* outline, double x, double y) {
  PointClass* start = Options().ArcStart;
  PointClass* corner = outline->PrevPoint(outline->LastPoint());
  if (!start || !corner || !outline->HasPoint(start)) return;
  const PointClass* before = outline->PrevPoint(start);
  corner->x = x;
  corner->y = y;
  TangentCornerPt(before->x, before->y, start->x, start->y, *corner);
}

// The notch of a newly placed point, on the side the outline turns to.
void SetPlacedNotch(ObjectClass* outline, PointClass* point, int notch) {
  point->NotchDir = SignedArea(outline) < 0;
  point->SetNotch(notch);
}

void PolyStart(TFunction* sender, bool& error) {
  THomeFunctions::RectStart(sender, error);
  FuncPolyData& options = Options();
  if (error) {
    options.Finished = true;
    return;
  }
  options.Finished = false;
  options.Command = sender;
  options.UndoFlag = false;
  options.NextNotch = 0;
  options.SegmentOption = poLine;
}

void PolyInputOne(TFunction* sender, double& x, double& y, SelBackup&, SelBackup&, SelBackup&,
                  bool&) {
  LineInputOne(sender, x, y);
  // The outline shows in XOR, drawn by its rubber band, until Done. Marked as a
  // tool's pick, a repaint (after a command started inside POLY, say) draws it in
  // XOR too, in the band's style, so that the band's next move erases its image.
  if (sender->Obj[0]) sender->Obj[0]->HighlightFlags |= DrawFlags::kFirstTool;
}

void PolyMovingTwo(TFunction* sender, double& x, double& y, SelBackup&, SelBackup&, SelBackup&,
                   bool&) {
  ObjectClass* outline = sender->Obj[0];
  if (!outline || outline->PointCount() < 2) return;
  const int option = Options().SegmentOption;
  RedrawTail(outline, option != poAutoArc, [&] {
    PointClass* tail = outline->LastPoint();
    PointClass* l0 = nullptr;
    PointClass* l1 = nullptr;
    LastTwoPlaced(outline, l0, l1);
    switch (option) {
      case poTangent:
        PointBeyond(l0->x, l0->y, l1->x, l1->y, x, y, tail->x, tail->y);
        break;
      case poPerpendicular:
        PerpendicularPoint(tail->x, tail->y, l0->x, l0->y, l1->x, l1->y, x, y);
        break;
      case poAutoArc:
        tail->x = x;
        tail->y = y;
        PlaceAutoCorner(outline, x, y);
        break;
      default:
        tail->x = x;
        tail->y = y;
        break;
    }
  });
}

void PolyInputTwo(TFunction* sender, double& x, double& y, SelBackup&, SelBackup&, SelBackup&,
                  bool&) {
  ObjectClass* outline = sender->Obj[0];
  if (!outline || outline->PointCount() < 2) return;
  FuncPolyData& options = Options();
  const int notch = options.NextNotch;
  options.NextNotch = 0;
  options.UndoFlag = false;
  options.WorkPoint->x = x;
  options.WorkPoint->y = y;

  // A tangent or perpendicular option serves one point.
  PointClass* l0 = nullptr;
  PointClass* l1 = nullptr;
  LastTwoPlaced(outline, l0, l1);
  if (options.SegmentOption == poTangent) {
    PointBeyond(l0->x, l0->y, l1->x, l1->y, x, y, x, y);
    options.SegmentOption = poLine;
  } else if (options.SegmentOption == poPerpendicular) {
    PerpendicularPoint(x, y, l0->x, l0->y, l1->x, l1->y, x, y);
    options.SegmentOption = poLine;
  }
  const int option = options.SegmentOption;
  RedrawTail(outline, option != poAutoArc, [&] {
    if (option == poAutoArc) PlaceAutoCorner(outline, x, y);
    outline->LastPoint()->x = x;
    outline->LastPoint()->y = y;
  });

  PointClass* placed = outline->LastPoint();
  placed->type = 'L';
  PointClass* moving = outline->AddPoint(x, y, 'L');
  sender->FlowIndex = kMovingTwoEntry;
  if (option == poAutoArc) {
    // The placed point ends this curve and starts the next one.
    placed->type = 'X';
    options.ArcStart = placed;
    moving->type = 'C';
    outline->AddPoint(x, y, 'O');
  } else if (IsArcByClicks(option)) {
    // The curve starts at the last vertex; this click gave its corner (or, for a
    // curve through a point, a provisional one) and the moving point is its end.
    outline->PrevPoint(placed)->type = 'X';
    placed->type = 'C';
    sender->FlowIndex = kMovingThreeEntry;
  }
  SetPlacedNotch(outline, placed, notch);
  // The moving point is the outline's open end, as it is after the first click and
  // after a curve, so that a repaint while POLY runs (after a command started
  // inside it, say) shows the outline as the rubber band does, with no edge back
  // to the first point that the band's next move would leave behind. Its area
  // above, for the notch side, is still that of the closed outline.
  if (moving->type == 'L') moving->type = 'O';
}

void PolyMovingThree(TFunction* sender, double& x, double& y, SelBackup&, SelBackup&,
                     SelBackup&, bool&) {
  ObjectClass* outline = sender->Obj[0];
  if (!outline || outline->PointCount() < 3) return;
  if (Options().SegmentOption != poArcThrough) {
    LineMovingTwo(sender, x, y);
    return;
  }
  RedrawTail(outline, true, [&] {
    PointClass* end = outline->LastPoint();
    PointClass* corner = outline->PrevPoint(end);
    const PointClass* start = outline->PrevPoint(corner);
    const PointClass& through = *Options().WorkPoint;
    end->x = x;
    end->y = y;
    XarcCornerFromMidpoint(start->x, start->y, through.x, through.y, corner->x, corner->y, x, y);
  });
}

void PolyInputThree(TFunction* sender, double& x, double& y, SelBackup& one, SelBackup& two,
                    SelBackup& three, bool& error) {
  ObjectClass* outline = sender->Obj[0];
  if (!outline || outline->PointCount() < 3) return;
  FuncPolyData& options = Options();
  const int notch = options.NextNotch;
  options.NextNotch = 0;
  options.UndoFlag = false;
  // A typed end never passed through the moving step: the curve through the point
  // gets its corner for this end here.
  if (options.SegmentOption == poArcThrough) PolyMovingThree(sender, x, y, one, two, three, error);
  LineInputTwo(sender, x, y);
  PointClass* end = outline->LastPoint();
  end->type = 'L';
  SetPlacedNotch(outline, end, notch);
  AddWorkPoints(sender, 1, 'P', x, y);
  outline->LastPoint()->type = 'O';
  sender->FlowIndex = kMovingTwoEntry;
}

void PolyError(TFunction* sender, SelBackup&, SelBackup&, SelBackup&, bool& error) {
  const DrawingData* drawing = SystemAbstract::CurrentDrawing();
  if ((drawing && !drawing->IsLayerOn(drawing->CurrentLayer)) || SystemObject->MarkerMode) {
    error = true;
    sender->ErrorAction = eaCancel;
    return;
  }
  {
    StopMouseEvent guard;
    // The menu is placed with the pointer, which a tablet in relative mode does not
    // give.
    const bool relativeTablet =
        SystemObject->DigitizerPresent() && SystemObject->DigitizerRelative();
    if (relativeTablet) SystemObject->ToggleDigitizerMode();
    int deviceX = 0;
    int deviceY = 0;
    if (const AbstractGraphics* screen = GetScreenGraphics())
      screen->WorldToDevice(screen->SnapCursorX, screen->SnapCursorY, deviceX, deviceY);
    DialogService->PopupPolyMenu(deviceX, deviceY);
    if (relativeTablet) SystemObject->ToggleDigitizerMode();
  }
  --sender->FlowIndex;
  FuncPolyData& options = Options();
  if (!options.UndoFlag) options.ArcPhase = sender->FlowIndex;
  sender->ErrorAction = eaGoOn;
}

void PolyDone(TFunction* sender, SelBackup&, SelBackup&, SelBackup&, bool& error) {
  if (Options().Finished) error = true;
  // A piece of the drawing from now on, painted plainly.
  if (sender->Obj[0]) sender->Obj[0]->ClearHighlight();
}

}  // namespace

void AddPolyCommands(CommandPalette& palette) {
  TFunction& poly = palette.Add({.name = "Poly",
                                 .flow = fMoveMoveMove,
                                 .movingOnePrompt = "Enter first point (R.Mouse for menu) :",
                                 .movingTwoPrompt = "Enter point (R.Mouse for menu) :",
                                 .movingThreePrompt = "Enter point (R.Mouse for menu) :",
                                 .help = 52030,
                                 .repeat = true,
                                 .refreshWhenDone = true,
                                 .changedWhenDone = true});
  poly.OnStart = PolyStart;
  poly.OnInputOne = PolyInputOne;
  poly.OnMovingTwo = PolyMovingTwo;
  poly.OnInputTwo = PolyInputTwo;
  poly.OnMovingThree = PolyMovingThree;
  poly.OnInputThree = PolyInputThree;
  poly.OnDone = PolyDone;
  poly.OnError = PolyError;
}
