// SeamAllowance of the second palette: an allowance outline beside a run of a
// piece's outline, built run by run, each run with its own allowance, and closed
// round the piece with a distance of its own for the rest of the way.
//
// The command's work record is SeamData: the first run (the dialog, the new outline
// in Obj[0], the offset corners of the run and an optional closing walk) is the
// record's own. The later runs live here: each starts where the one before ended,
// walks the same way round, and recomputes the outline's open end with the old
// allowance before the corner and the new one after it. The runs work on the
// straightened copy of the piece that the first selection makes; the second
// selection shares that copy with the first.
//
// A cancel at any dialog cancels the command, and the undo copy taken at Start
// takes the allowance outline away again.
#include <algorithm>
#include <vector>

#include "commands/command_families.h"
#include "core/backup_type.h"
#include "core/command_palette.h"
#include "core/dialog_abs.h"
#include "core/seam_data.h"
#include "core/select_points.h"
#include "core/system_abstract.h"
#include "model/drawing.h"
#include "model/graphics.h"
#include "model/object.h"

namespace {

SeamData& Seam() {
  static SeamData seam;
  return seam;
}

DrawingData* Drawing() { return SystemAbstract::CurrentDrawing(); }

void DrawXor(ObjectClass* object) {
  if (AbstractGraphics* screen = GetScreenGraphics()) screen->DrawObjectXor(object);
}

bool Contains(const std::vector<PointClass*>& points, const PointClass* p) {
  return std::find(points.begin(), points.end(), p) != points.end();
}

// A run of a segment tool as the allowance walks it: the outline it walks (the
// straightened copy when there is one), its start and end there, and the points
// that start its segments.
struct Run {
  ObjectClass* source = nullptr;
  PointClass* start = nullptr;
  PointClass* end = nullptr;
  std::vector<PointClass*> picked;
};

bool ReadRun(SelectSegment* tool, Run& run) {
  if (tool == nullptr || tool->Items.empty()) return false;
  run.source = tool->Items.front().object;
  if (run.source == nullptr) return false;
  if (const DecurvedObject* copy = tool->CopyOf(run.source)) run.source = copy->Copy.get();
  run.start = tool->StartPoint();
  run.end = tool->EndPoint();
  if (run.start == nullptr || run.end == nullptr || !run.source->HasPoint(run.start) ||
      !run.source->HasPoint(run.end))
    return false;
  run.picked.clear();
  ObjectClass* object = nullptr;
  PointClass* point = nullptr;
  tool->ResetIteration();
  while (tool->Next(object, point, false))
    if (object == run.source && point != nullptr) run.picked.push_back(point);
  tool->ResetIteration();
  return true;
}

// The point after `end` is the first run's start, directly or past one curve
// corner: the allowance then reaches round the whole piece.
bool ReachesRound(const SeamData& seam, const ObjectClass* source, const PointClass* end) {
  const PointClass* after = seam.WalkDirection(source, end);
  if (after == seam.StartPoint) return true;
  return after != nullptr && after->type == 'C' && seam.WalkDirection(source, after) == seam.StartPoint;
}

void DropTrailingCorner(ObjectClass* piece) {
  if (piece->LastPoint() != nullptr && piece->LastPoint()->type == 'C') piece->DeletePoint(piece->LastPoint());
}

// Asks the closing allowance ("Offset last segment") offering `inches`; false when
// cancelled.
bool AskClosingAllowance(double inches, double& closing) {
  double shown = SystemObject->ToDisplayUnits(inches, false);
  DialogService->DialogBegin("Offset last segment");
  DialogService->DialogAddDouble("Offset Distance :", shown);
  if (!DialogService->DialogRun()) return false;
  closing = SystemObject->ToInternalUnits(shown, false);
  return true;
}

// Closes the allowance from the run's end round to the first run's start at the
// closing allowance; `inForce` is the allowance before the run's end.
void CloseRound(SeamData& seam, ObjectClass* source, PointClass* end, double inForce, double closing) {
  ObjectClass* piece = seam.Piece();
  DropTrailingCorner(piece);
  if (piece->LastPoint() != nullptr) piece->DeletePoint(piece->LastPoint());
  PointClass* p = end;
  for (int steps = 0; p != nullptr && p != seam.StartPoint && steps <= source->PointCount(); ++steps) {
    if (p->type != 'C') {
      seam.OffsetVertex(source, p, inForce, closing);
      inForce = closing;
    }
    p = seam.WalkDirection(source, p);
  }
  // The first run's start is offset again between the closing allowance and the
  // first run's own, in its place at the end of the ring.
  if (PointClass* first = piece->FirstPoint()) {
    piece->DeletePoint(first);
    if (piece->FirstPoint() != nullptr && piece->FirstPoint()->type == 'C') piece->DeletePoint(piece->FirstPoint());
  }
  seam.OffsetVertex(source, seam.StartPoint, closing, seam.FirstDistance);
  if (piece->LastPoint() != nullptr && piece->LastPoint()->type == 'O') piece->LastPoint()->type = 'L';
}

// Takes the second tool out of the command. Its straightened copies are the first
// tool's, so they are let go of before the tool goes.
void FreeSecondTool(SelBackup& selTwo) {
  if (selTwo.Tool == nullptr) return;
  if (SystemObject->ActiveSelectionTool == selTwo.Tool) SystemObject->ActiveSelectionTool = nullptr;
  selTwo.Tool->DecurvedCopies.reset();
  selTwo.Tool->UnselectAll(true, true);
  selTwo.Tool = nullptr;
  delete selTwo.Backup;
  selTwo.Backup = nullptr;
}

void SeamAllowanceStart(TFunction* sender, bool& error) {
  DrawingData* drawing = Drawing();
  if (!drawing->IsLayerOn(drawing->CurrentLayer)) {
    DialogService->ReportError("Turn the current layer on");
    error = true;
    return;
  }
  SeamData& seam = Seam();
  seam.Command = sender;
  seam.OffsetDistance = drawing->OffsetDistance;
  sender->Obj[0] = nullptr;
}

void SeamAllowanceSelOne(TFunction* sender, SelBackup& selOne, bool& error) {
  if (selOne.Tool == nullptr) {
    error = true;
    return;
  }
  selOne.Tool->MakeDecurvedCopies();
  SeamData& seam = Seam();
  seam.Command = sender;
  seam.SeamAllowance(error);
  if (error) return;
  // A run that reaches round to its own start leaves only the closing edge, whose
  // ends are already the offset corners of its two ends: the allowance closes at
  // the run's allowance.
  Run run;
  ObjectClass* piece = seam.Piece();
  if (piece != nullptr && piece->LastPoint() != nullptr && piece->LastPoint()->type == 'O' &&
      ReadRun(dynamic_cast<SelectSegment*>(selOne.Tool), run) && ReachesRound(seam, run.source, run.end)) {
    DrawXor(piece);
    piece->LastPoint()->type = 'L';
    DrawXor(piece);
  }
}

void SeamAllowanceSelTwo(TFunction* sender, SelBackup& selOne, SelBackup& selTwo, bool& error) {
  SeamData& seam = Seam();
  auto* first = dynamic_cast<SelectSegment*>(selOne.Tool);
  auto* second = dynamic_cast<SelectSegment*>(selTwo.Tool);
  ObjectClass* piece = seam.Piece();
  Run run;
  if (first == nullptr || piece == nullptr || !ReadRun(second, run)) {
    error = true;
    return;
  }
  // The points walked in this run, to hand to the first selection afterwards.
  std::vector<Select> walked;
  {
    ObjectClass* object = nullptr;
    PointClass* point = nullptr;
    second->ResetIteration();
    while (second->Next(object, point, true))
      if (object != nullptr && point != nullptr) walked.push_back({object, point});
    second->ResetIteration();
  }
  PointClass* endOnPiece = second->EndVertex;

  const double previous = seam.OffsetDistance;
  double allowance = previous;
  int mode = DialogService->AskSeamAllowance(allowance, true);
  if (mode == 0) {
    error = true;
    return;
  }
  if (mode == 1 && ReachesRound(seam, run.source, run.end))
    mode = DialogService->AskYesNo("Close the object?") ? 2 : 0;

  // The open end is recomputed with the allowances on both sides of it.
  DrawXor(piece);
  if (piece->LastPoint() != nullptr) piece->DeletePoint(piece->LastPoint());
  double inForce = previous;
  const auto offset = [&](PointClass* p) {
    seam.OffsetVertex(run.source, p, inForce, allowance);
    inForce = allowance;
  };
  const bool startPicked = Contains(run.picked, run.start);
  if (!startPicked) offset(run.start);
  PointClass* p = run.start;
  for (int steps = 0; p != nullptr && steps <= run.source->PointCount(); ++steps) {
    if (Contains(run.picked, p)) offset(p);
    if (p == run.end) break;
    p = seam.WalkDirection(run.source, p);
  }
  if (startPicked) offset(run.end);
  seam.OffsetDistance = allowance;

  FreeSecondTool(selTwo);
  // The first selection holds every point walked so far.
  for (const Select& item : walked) {
    if (item.point->type == 'C') continue;
    const bool held = std::any_of(first->Items.begin(), first->Items.end(), [&](const Select& known) {
      return known.object == item.object && known.point == item.point;
    });
    if (!held) first->Select(item.object, true, item.point, 0);
  }

  if (mode == 2) {
    double closing = 0.0;
    if (!AskClosingAllowance(allowance, closing)) {
      error = true;
      return;
    }
    CloseRound(seam, run.source, run.end, allowance, closing);
  } else {
    DropTrailingCorner(piece);
    if (piece->LastPoint() != nullptr) piece->LastPoint()->type = 'O';
  }
  if (mode == 1) {
    // The same step again, with a tool that goes on from this run's end.
    --sender->FlowIndex;
    selTwo.Tool = SystemObject->CreateSelectionTool(fSelectSegment, sender->Option);
    SelectType::LinkTools(first, selTwo.Tool, nullptr);
    seam.ContinueSegmentSelection(endOnPiece);
  }
  DrawXor(piece);
}

void SeamAllowanceDone(TFunction*, SelBackup& selOne, SelBackup& selTwo, SelBackup&, bool&) {
  Drawing()->OffsetDistance = Seam().OffsetDistance;
  if (selOne.Tool != nullptr) {
    ObjectClass* object = nullptr;
    PointClass* point = nullptr;
    selOne.Tool->ResetIteration();
    while (selOne.Tool->Next(object, point, true))
      if (object != nullptr) object->SetType('P');
    selOne.Tool->ResetIteration();
  }
  FreeSecondTool(selTwo);
}

void SeamAllowanceError(TFunction*, SelBackup&, SelBackup& selTwo, SelBackup&, bool&) {
  if (selTwo.Tool != nullptr) selTwo.Tool->DecurvedCopies.reset();
}

}  // namespace

void AddSeamCommands(CommandPalette& palette) {
  TFunction& seam = palette.Add({.name = "SeamAllowance",
                                 .flow = rSelSel,
                                 .option = {fHideNoObj, fHideNoPoly, fSelNoXarcCorner},
                                 .selOne = fSelectSegment,
                                 .selTwo = fSelectSegment,
                                 .selThree = fSelectSegment,
                                 .selOnePrompt = "Please select first point :",
                                 .selTwoPrompt = "Select point to offset to :",
                                 .help = 52090,
                                 .repeat = true,
                                 .refreshWhenDone = true,
                                 .changedWhenDone = true});
  seam.OnStart = SeamAllowanceStart;
  seam.OnSelOne = SeamAllowanceSelOne;
  seam.OnSelTwo = SeamAllowanceSelTwo;
  seam.OnDone = SeamAllowanceDone;
  seam.OnError = SeamAllowanceError;
}
