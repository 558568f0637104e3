// The vertex and segment commands of the second palette: DelVertex, MoveVertex,
// RotateVertex, AlignX, AlignY, AddVertex, CornerVertex, RoundVertex, DivideSegment
// and DeleteSegment. Each edits the points of an outline in place and must leave it
// well formed: every curve start 'X' followed by its corner 'C', and an open end
// 'O' only where the outline really stops. A refusal sets the error flag, and the
// cancel puts the whole drawing back from the undo copy taken at Start. A point is
// deleted only once no tool holds it: unpicking touches the point and draws its
// look, so DelVertex's tool unpicks each point before it deletes it, and
// DeleteSegment frees its tool before it edits the outline.
//
// MoveVertex works like Move on points: the selected points are recomputed from the
// selection's snapshot on every pointer move, so the preview never accumulates
// error. RotateVertex runs Rotate's own handlers, which turn points (and their
// grading-arrow offsets) when the selection holds points.
#include <cmath>
#include <memory>

#include "commands/command_families.h"
#include "commands/transform_commands.h"
#include "core/backup_type.h"
#include "core/command_palette.h"
#include "core/dialog_abs.h"
#include "core/resize_data.h"
#include "core/select_type.h"
#include "core/system_abstract.h"
#include "model/drawing.h"
#include "model/tolerance.h"
#include "model/graphics.h"
#include "model/object.h"

namespace {

constexpr const char* kCurveToLine = "Xarc curve converted to line ";
constexpr const char* kCanNotAlter = "Can not alter vertex ";
constexpr const char* kLineToArc = "Line converted to arc ";
constexpr const char* kNoCurve = "This point can not be turned into a curve!";
constexpr const char* kOnlyLines = "Only lines can be divided";
constexpr const char* kTwoOrMore = "You must divide into two or more segments";

// More parts than this would bury the segment under points no one can pick apart;
// a number beyond it is refused like one below two.
constexpr double kMostDivisions = 10000.0;

DrawingData* Drawing() { return SystemAbstract::CurrentDrawing(); }

void DrawXor(ObjectClass* object) {
  if (AbstractGraphics* screen = GetScreenGraphics()) screen->DrawObjectXor(object);
}

void TakeSnapshot(SelBackup& selection) {
  delete selection.Backup;
  selection.Backup = new BackupType(selection.Tool, false);
}

void RedrawHighlights(SelBackup& selection) {
  if (selection.Tool != nullptr) selection.Tool->RedrawHighlights();
}

// The first item of a tool (for the one-item kinds, the only one).
bool FirstItem(SelectType* tool, ObjectClass*& object, PointClass*& point) {
  object = nullptr;
  point = nullptr;
  if (tool == nullptr) return false;
  tool->ResetIteration();
  const bool found = tool->Next(object, point, true);
  tool->ResetIteration();
  return found && object != nullptr;
}

// Unpicks and deletes a command's selection tool that the command made itself.
void FreeTool(SelBackup& selection) {
  if (selection.Tool == nullptr) return;
  if (SystemObject && SystemObject->ActiveSelectionTool == selection.Tool)
    SystemObject->ActiveSelectionTool = nullptr;
  selection.Tool->UnselectAll(true, true);
  selection.Tool = nullptr;
}

// A new selection tool of the kind in the command's second slot.
SelectType* MakeSecondTool(TFunction* sender, SelBackup& selTwo, FuncSelEnum kind) {
  FreeTool(selTwo);
  selTwo.Tool = SystemObject->CreateSelectionTool(kind, FuncOptions{});
  SelectType::LinkTools(sender->SelectionOne.Tool, selTwo.Tool, nullptr);
  return selTwo.Tool;
}

bool IsPiece(const ObjectClass* object) { return object->type == 'P' || object->type == 'm'; }

// ---- DelVertex -------------------------------------------------------------------------

void DelVertexSelOne(TFunction*, SelBackup& selOne, bool&) {
  if (selOne.Tool == nullptr) return;
  // The tool deletes itself with the points.
  selOne.Tool->DeleteSelected();
  selOne.Tool = nullptr;
}

// ---- MoveVertex ------------------------------------------------------------------------

void MoveVertexInputOne(TFunction* sender, double& x, double& y, SelBackup& selOne, SelBackup&, SelBackup&,
                        bool&) {
  ObjectClass* line = Drawing()->AddHelperObject("MoveLine");
  line->AddPoint(x, y, 'L');
  line->AddPoint(x, y, 'O');
  sender->Obj[1] = line;
  DrawXor(line);
  sender->X[0] = x;
  sender->Y[0] = y;
  if (selOne.Tool != nullptr) selOne.Tool->MarkSelectedObjects(false);
  TakeSnapshot(selOne);
}

// Every selected point becomes its saved position moved by the way from the base.
void MovePointsTo(TFunction* sender, SelBackup& selOne, double x, double y) {
  if (selOne.Backup == nullptr) return;
  const double dx = x - sender->X[0];
  const double dy = y - sender->Y[0];
  for (const TwoObjectPointers& pair : selOne.Backup->Pairs()) {
    if (pair.Point == nullptr || pair.PointCopy == nullptr) continue;
    pair.Point->x = pair.PointCopy->x + dx;
    pair.Point->y = pair.PointCopy->y + dy;
  }
}

void MoveLineEnd(TFunction* sender, double x, double y) {
  ObjectClass* line = sender->Obj[1];
  if (line == nullptr || line->LastPoint() == nullptr) return;
  DrawXor(line);
  line->LastPoint()->x = x;
  line->LastPoint()->y = y;
  DrawXor(line);
}

void MoveVertexMovingTwo(TFunction* sender, double& x, double& y, SelBackup& selOne, SelBackup&, SelBackup&,
                         bool&) {
  MoveLineEnd(sender, x, y);
  RedrawHighlights(selOne);
  MovePointsTo(sender, selOne, x, y);
  RedrawHighlights(selOne);
}

void MoveVertexInputTwo(TFunction* sender, double& x, double& y, SelBackup& selOne, SelBackup&, SelBackup&,
                        bool&) {
  RedrawHighlights(selOne);
  MovePointsTo(sender, selOne, x, y);
}

// ---- AlignX and AlignY -------------------------------------------------------------------

void Align(SelBackup& selOne, SelBackup& selTwo, bool onX, bool& error) {
  ObjectClass* object = nullptr;
  PointClass* reference = nullptr;
  if (!FirstItem(selOne.Tool, object, reference) || reference == nullptr || selTwo.Tool == nullptr) {
    error = true;
    return;
  }
  const double x = reference->x;
  const double y = reference->y;
  PointClass* point = nullptr;
  selTwo.Tool->ResetIteration();
  while (selTwo.Tool->Next(object, point, true)) {
    if (point == nullptr) continue;
    if (onX)
      point->x = x;
    else
      point->y = y;
  }
}

void AlignXSelTwo(TFunction*, SelBackup& selOne, SelBackup& selTwo, bool& error) {
  Align(selOne, selTwo, true, error);
}
void AlignYSelTwo(TFunction*, SelBackup& selOne, SelBackup& selTwo, bool& error) {
  Align(selOne, selTwo, false, error);
}

// ---- AddVertex ---------------------------------------------------------------------------
//
// Scratch: Obj[2] the segment's object, Pt[0] its start S, Pt[1] the construction
// line's moving point (a straight segment); Obj[1] the construction line "AddLine".
// On a curve the split lives in the add-vertex record: copies of the curve's X, C
// and E in its work object, and the first corner, new vertex and second corner as
// points of the construction line.

FuncAddVertexData& AddVertexWork() {
  static FuncAddVertexData work;
  return work;
}

bool OnCurve(const TFunction* sender) { return sender->Pt[0] != nullptr && sender->Pt[0]->type == 'X'; }

void AddVertexSelOne(TFunction* sender, SelBackup& selOne, SelBackup& selTwo, bool& error) {
  ObjectClass* object = nullptr;
  PointClass* start = nullptr;
  if (!FirstItem(selOne.Tool, object, start) || start == nullptr) {
    error = true;
    return;
  }
  PointClass* next = object->NextPoint(start);
  AbstractGraphics* screen = GetScreenGraphics();
  const double cx = screen ? screen->SnapCursorX : start->x;
  const double cy = screen ? screen->SnapCursorY : start->y;
  ObjectClass* line = nullptr;
  if (start->type == 'L' && next != nullptr) {
    line = Drawing()->AddHelperObject("AddLine");
    line->AddPoint(start->x, start->y, 'L');
    sender->Pt[1] = line->AddPoint(cx, cy, 'O');
    line->AddPoint(next->x, next->y, 'O');
    sender->Pt[1]->HighlightFlags |= DrawFlags::kDragged;
  } else if (start->type == 'X' && next != nullptr && next->type == 'C' && object->NextPoint(next) != nullptr) {
    const PointClass* end = object->NextPoint(next);
    FuncAddVertexData& work = AddVertexWork();
    work.Scratch = std::make_unique<ObjectClass>('P');
    work.X = work.Scratch->AddPoint(start->x, start->y, 'X');
    work.C = work.Scratch->AddPoint(next->x, next->y, 'C');
    work.E = work.Scratch->AddPoint(end->x, end->y, 'O');
    line = Drawing()->AddHelperObject("AddLine");
    if (screen) line->color = screen->GuideColor();
    line->AddPoint(start->x, start->y, 'X');
    work.Corner1 = line->AddPoint(next->x, next->y, 'C');
    work.S = line->AddPoint(cx, cy, 'X');
    work.Corner2 = line->AddPoint(next->x, next->y, 'C');
    line->AddPoint(end->x, end->y, 'O');
    work.MoveVertex(cx, cy);
  } else {
    error = true;
    return;
  }
  sender->Obj[1] = line;
  sender->Obj[2] = object;
  sender->Pt[0] = start;
  // The line shows highlighted through a selection of its own.
  SelectType* tool = MakeSecondTool(sender, selTwo, fSelectObj);
  tool->Select(line, true, nullptr, kObjectAlone);
}

void AddVertexMovingOne(TFunction* sender, double& x, double& y, SelBackup&, SelBackup& selTwo,
                        SelBackup&, bool&) {
  RedrawHighlights(selTwo);
  if (OnCurve(sender)) {
    AddVertexWork().MoveVertex(x, y);
  } else if (sender->Pt[1] != nullptr) {
    sender->Pt[1]->x = x;
    sender->Pt[1]->y = y;
  }
  RedrawHighlights(selTwo);
}

void AddVertexInputOne(TFunction* sender, double& x, double& y, SelBackup& selOne, SelBackup& selTwo,
                       SelBackup& selThree, bool& error) {
  AddVertexMovingOne(sender, x, y, selOne, selTwo, selThree, error);
  ObjectClass* object = sender->Obj[2];
  PointClass* start = sender->Pt[0];
  if (object == nullptr || start == nullptr || !object->HasPoint(start)) {
    error = true;
    return;
  }
  if (!OnCurve(sender)) {
    object->AddPoint(x, y, 'L', start);
    if (sender->Pt[1] != nullptr) sender->Pt[1]->HighlightFlags &= ~DrawFlags::kDragged;
    return;
  }
  FuncAddVertexData& work = AddVertexWork();
  PointClass* corner = object->NextPoint(start);
  if (corner == nullptr || work.S == nullptr || work.Corner1 == nullptr || work.Corner2 == nullptr) {
    error = true;
    return;
  }
  corner->x = work.Corner2->x;
  corner->y = work.Corner2->y;
  object->AddPoint(work.S->x, work.S->y, 'X', start);
  object->AddPoint(work.Corner1->x, work.Corner1->y, 'C', start);
}

// The construction line goes with the command's clean-up: nothing may point into it.
void AddVertexEnd(TFunction* sender, SelBackup&, SelBackup& selTwo, SelBackup&, bool&) {
  FreeTool(selTwo);
  FuncAddVertexData& work = AddVertexWork();
  work.Corner1 = work.S = work.Corner2 = nullptr;
  sender->Pt[0] = sender->Pt[1] = nullptr;
  sender->Obj[2] = nullptr;
}

// ---- CornerVertex and RoundVertex ------------------------------------------------------------

// Every selected point with its object; an item without a point stands for every
// point of its object.
template <class Visit>
void ForEachSelectedPoint(SelectType* tool, Visit visit) {
  if (tool == nullptr) return;
  ObjectClass* object = nullptr;
  PointClass* point = nullptr;
  tool->ResetIteration();
  while (tool->Next(object, point, true)) {
    if (object == nullptr) continue;
    if (point != nullptr) {
      if (!visit(object, point)) break;
      continue;
    }
    bool goOn = true;
    for (PointClass* p : object->Points())
      if (!(goOn = visit(object, p))) break;
    if (!goOn) break;
  }
  tool->ResetIteration();
}

void CornerVertexSelOne(TFunction* sender, SelBackup& selOne, bool&) {
  SelectType* shown = MakeSecondTool(sender, sender->SelectionTwo, fSelectPoint);
  const auto straightens = [](const ObjectClass* object, const PointClass* point) {
    if (!IsPiece(object) || object->PointCount() <= 2 || point->type != 'C') return false;
    const PointClass* before = object->PrevPoint(point);
    return before != nullptr && before->type == 'X';
  };
  // The curves that change show highlighted by their start points.
  ForEachSelectedPoint(selOne.Tool, [&](ObjectClass* object, PointClass* point) {
    if (straightens(object, point)) shown->Select(object, true, object->PrevPoint(point), 0);
    return true;
  });
  ForEachSelectedPoint(selOne.Tool, [&](ObjectClass* object, PointClass* point) {
    if (!straightens(object, point)) return true;
    object->PrevPoint(point)->type = 'L';
    point->type = 'L';
    SystemObject->PrintCommandText(sender, kCurveToLine);
    return true;
  });
}

void RoundVertexSelOne(TFunction* sender, SelBackup& selOne, bool& error) {
  TakeSnapshot(selOne);
  SelectType* shown = MakeSecondTool(sender, sender->SelectionTwo, fSelectPoint);
  ForEachSelectedPoint(selOne.Tool, [&](ObjectClass* object, PointClass* point) {
    PointClass* before = object->PrevPoint(point);
    // A point whose previous point is the corner of an earlier curve would turn that
    // corner into a curve start and break the earlier curve.
    if (!IsPiece(object) || object->PointCount() < 3 || point->type == 'X' || point->type == 'C' ||
        before == nullptr || before->type == 'C') {
      SystemObject->PrintCommandText(sender, kNoCurve);
      error = true;
      return false;
    }
    shown->Select(object, true, before, 0);
    before->type = 'X';
    point->type = 'C';
    SystemObject->PrintCommandText(sender, kLineToArc);
    return true;
  });
}

// ---- DivideSegment and DeleteSegment -----------------------------------------------------------

// The number of parts of the last division, for the program's run.
double& LastDivision() {
  static double parts = 2;
  return parts;
}

void DivideSegmentSelOne(TFunction*, SelBackup& selOne, bool& error) {
  ObjectClass* object = nullptr;
  PointClass* start = nullptr;
  if (!FirstItem(selOne.Tool, object, start) || start == nullptr) {
    error = true;
    return;
  }
  if (start->type != 'L') {
    DialogService->ReportError(kOnlyLines);
    error = true;
    return;
  }
  double typed = LastDivision();
  DialogService->DialogBegin("Divide Segment");
  DialogService->DialogAddDouble("Number of segments", typed);
  if (!DialogService->DialogRun()) {
    error = true;
    return;
  }
  // A number the count cannot hold (or none at all) is refused before it is kept.
  if (!(std::fabs(typed) < kMostDivisions + 1)) {
    DialogService->ReportError(kTwoOrMore);
    error = true;
    return;
  }
  const int n = static_cast<int>(std::trunc(typed));
  LastDivision() = n;
  if (n < 2 || n > kMostDivisions) {
    DialogService->ReportError(kTwoOrMore);
    error = true;
    return;
  }
  const PointClass* end = object->NextPoint(start);
  if (end == nullptr) {
    error = true;
    return;
  }
  const double length = Distance(start->x, start->y, end->x, end->y);
  const double angle = AngleOf(start->x, start->y, end->x, end->y);
  // Each new point goes directly after S, the farthest first, so they read in order.
  for (int k = n - 1; k >= 1; --k) {
    double x = 0.0, y = 0.0;
    PolarPoint(start->x, start->y, k * length / n, angle, x, y);
    object->AddPoint(x, y, 'L', start);
  }
}

void DeleteSegmentSelOne(TFunction*, SelBackup& selOne, bool& error) {
  ObjectClass* object = nullptr;
  PointClass* start = nullptr;
  if (!FirstItem(selOne.Tool, object, start) || start == nullptr) {
    error = true;
    return;
  }
  // The tool lets go of the point while the outline is as it was picked: unpicking
  // clears the point's highlight and draws its look away, which would touch a
  // deleted corner and leave the look of a changed segment on the screen.
  FreeTool(selOne);
  if (start->type == 'C') {
    if (PointClass* before = object->PrevPoint(start)) before->type = 'O';
    object->DeletePoint(start);
  } else if (start->type == 'X') {
    if (PointClass* corner = object->NextPoint(start); corner != nullptr && corner->type == 'C')
      object->DeletePoint(corner);
    start->type = 'O';
  } else {
    start->type = 'O';
  }
  object->SplitAtOpenPoints();
}

}  // namespace

void AddVertexCommands(CommandPalette& palette) {
  palette
      .Add({.name = "DelVertex",
            .flow = fSel,
            .option = {fHideNoObj, fHideNoPoly},
            .selOne = fSelectPoint,
            .help = 54020,
            .repeat = true,
            .refreshWhenDone = true,
            .changedWhenDone = true})
      .OnSelOne = DelVertexSelOne;

  TFunction& move = palette.Add({.name = "MoveVertex",
                                 .flow = rSelMoveMove,
                                 .option = {fHideNoObj},
                                 .selOne = fSelectPoint,
                                 .movingOnePrompt = "Base point? :",
                                 .movingTwoPrompt = "Destination (ESC to quit) :",
                                 .help = 54030,
                                 .repeat = true,
                                 .refreshWhenDone = true,
                                 .changedWhenDone = true});
  move.OnInputOne = MoveVertexInputOne;
  move.OnMovingTwo = MoveVertexMovingTwo;
  move.OnInputTwo = MoveVertexInputTwo;

  TFunction& rotate = palette.Add({.name = "RotateVertex",
                                   .flow = rSelMoveMoveMove,
                                   .option = {fHideNoObj},
                                   .selOne = fSelectPoint,
                                   .movingOnePrompt = "Rotate about what point? :",
                                   .movingTwoPrompt = "Rotation (angle or base point of rotation) :",
                                   .movingThreePrompt = "Distance or end point of rotation :",
                                   .prompts = {"The angle is %f degrees", "Can not rotate that far! "},
                                   .help = 54040,
                                   .repeat = true,
                                   .refreshWhenDone = true,
                                   .changedWhenDone = true});
  SetRotateHandlers(rotate);
  // A number typed for the centre is not understood here.
  rotate.OnSingleInputOne = nullptr;

  for (const bool onX : {true, false}) {
    TFunction& align = palette.Add({.name = onX ? "AlignX" : "AlignY",
                                    .flow = rSelSel,
                                    .option = {fHideNoObj},
                                    .selOne = fSelectOnePoint,
                                    .selTwo = fSelectPoint,
                                    .selThree = fSelectPoint,
                                    .selOnePrompt = onX ? "Align on vertical line with what point? :"
                                                        : "Align on horizontal line with what point? :",
                                    .selTwoPrompt = "Select points to align :",
                                    .help = onX ? 54090 : 54100,
                                    .repeat = true,
                                    .refreshWhenDone = true,
                                    .changedWhenDone = true});
    align.OnSelTwo = onX ? TSelTwoEvent(AlignXSelTwo) : TSelTwoEvent(AlignYSelTwo);
  }

  TFunction& add = palette.Add({.name = "AddVertex",
                                .flow = fSelMove,
                                .option = {fHideNoObj, fHideNoPoly},
                                .selOne = fSelectOneSegment,
                                .movingOnePrompt = "Location for new vertex :",
                                .selOnePrompt = "Select segment to add vertex to :",
                                .help = 54010,
                                .repeat = true,
                                .refreshWhenDone = true,
                                .changedWhenDone = true});
  add.OnSelOne = [](TFunction* sender, SelBackup& selOne, bool& error) {
    AddVertexSelOne(sender, selOne, sender->SelectionTwo, error);
  };
  add.OnMovingOne = AddVertexMovingOne;
  add.OnInputOne = AddVertexInputOne;
  add.OnDone = AddVertexEnd;
  add.OnError = AddVertexEnd;

  palette
      .Add({.name = "CornerVertex",
            .flow = fSel,
            .option = {fHideNoObj, fHideNoPoly},
            .selOne = fSelectPoint,
            .selOnePrompt = "Select arc corner point(s) to straighten :",
            .prompts = {kCurveToLine, kCanNotAlter},
            .help = 54070,
            .repeat = true,
            .refreshWhenDone = true,
            .changedWhenDone = true})
      .OnSelOne = CornerVertexSelOne;

  palette
      .Add({.name = "RoundVertex",
            .flow = fSel,
            .option = {fHideNoObj, fHideNoPoly},
            .selOne = fSelectPoint,
            .selOnePrompt = "Select corner(s) to be converted to curves :",
            .prompts = {kLineToArc, kNoCurve, kNoCurve},
            .help = 54080,
            .repeat = true,
            .refreshWhenDone = true,
            .changedWhenDone = true})
      .OnSelOne = RoundVertexSelOne;

  palette
      .Add({.name = "DivideSegment",
            .flow = fSel,
            .option = {fHideNoPoly, fSelNoXarcCorner},
            .selOne = fSelectOneSegment,
            .selOnePrompt = "Segment to Divide :",
            .help = 54060,
            .repeat = true,
            .refreshWhenDone = true,
            .changedWhenDone = true})
      .OnSelOne = DivideSegmentSelOne;

  palette
      .Add({.name = "DeleteSegment",
            .flow = fSel,
            .option = {fHideNoObj, fHideNoPoly, fSelNoDot},
            .selOne = fSelectOneSegment,
            .selOnePrompt = "Select segment to delete :",
            .help = 54050,
            .repeat = true,
            .refreshWhenDone = true,
            .changedWhenDone = true})
      .OnSelOne = DeleteSegmentSelOne;
}
