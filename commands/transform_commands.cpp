// The transform commands of the basic palette. The interactive ones (Rotate, Move,
// MoveTexture) take a snapshot of the selection when it is complete and set every
// live item from its saved copy on each pointer move and on the final input; a
// cancel puts the whole drawing back from the undo copy taken at Start.
#include "commands/transform_commands.h"

#include <cmath>
#include <cstdarg>
#include <numbers>
#include <set>

#include "commands/command_families.h"
#include "core/backup_type.h"
#include "core/command_palette.h"
#include "core/dialog_abs.h"
#include "core/prompt_format.h"
#include "core/select_type.h"
#include "core/system_abstract.h"
#include "model/drawing.h"
#include "model/graphics.h"
#include "model/object.h"
#include "model/tolerance.h"
#include "model/undo_store.h"

namespace {

constexpr const char* kAngleMessage = "The angle is %f degrees";
constexpr const char* kTooFar = "Can not rotate that far! ";

SystemAbstract& System() { return *SystemObject; }
DrawingData* Drawing() { return SystemAbstract::CurrentDrawing(); }

void DrawXor(ObjectClass* object) {
  if (AbstractGraphics* screen = GetScreenGraphics()) screen->DrawObjectXor(object);
}

// A fresh snapshot of the selection's items.
void TakeSnapshot(SelBackup& selection) {
  delete selection.Backup;
  selection.Backup = new BackupType(selection.Tool, false);
}

bool HasSnapshot(const SelBackup& selection) { return selection.Backup != nullptr; }

void RedrawHighlights(SelBackup& selection) {
  if (selection.Tool != nullptr) selection.Tool->RedrawHighlights();
}

// Moves a point of the rubber line: erased, moved, drawn again.
void MoveLinePoint(TFunction* sender, PointClass* point, double x, double y) {
  ObjectClass* line = sender->Obj[1];
  if (line == nullptr || point == nullptr) return;
  DrawXor(line);
  point->x = x;
  point->y = y;
  DrawXor(line);
}

// Ends the command with its Done step, wherever that sits in its step list.
void EndAtDone(TFunction* sender) {
  for (int i = sender->FlowIndex; i < kFlowStepCount; ++i)
    if (sender->FlowSteps[static_cast<std::size_t>(i)] == csDone) {
      sender->FlowIndex = i;
      return;
    }
}

// ---- Offset ----------------------------------------------------------------------------

void OffsetStart(TFunction*, bool& error) {
  DrawingData* drawing = Drawing();
  if (drawing->IsLayerOn(drawing->CurrentLayer)) return;
  if (DialogService != nullptr) DialogService->ReportError("Turn the current layer on");
  error = true;
}

void OffsetSelOne(TFunction*, SelBackup& selOne, bool& error) {
  SystemAbstract& system = System();
  DrawingData* drawing = Drawing();
  TakeSnapshot(selOne);
  if (DialogService == nullptr || selOne.Tool == nullptr) {
    error = true;
    return;
  }
  double distance = system.ToDisplayUnits(drawing->OffsetDistance, false);
  DialogService->DialogBegin("Offset");
  DialogService->DialogAddDouble("Offset distance", distance);
  if (!DialogService->DialogRun()) {
    error = true;
    return;
  }
  drawing->OffsetDistance = system.ToInternalUnits(distance, false);
  // Offset on the straightened outline: every curve sampled into straight points.
  if (drawing->OffsetLines()) selOne.Tool->MakeDecurvedCopies();
  ObjectClass* object = nullptr;
  PointClass* point = nullptr;
  while (selOne.Tool->Next(object, point, false)) {
    if (object == nullptr || object->FirstPoint() == object->LastPoint()) continue;
    ObjectClass* copy = drawing->AddOffsetCopy(object);
    // The copy is a new object: the current colour, style, layer and font, no name.
    const ObjectClass fresh(copy->type);
    copy->CopyAttributes(fresh);
  }
}

void OffsetDone(TFunction* sender, SelBackup&, SelBackup&, SelBackup&, bool&) {
  SelectType* tool = sender->SelectionOne.Tool;
  if (tool == nullptr) return;
  ObjectClass* object = nullptr;
  PointClass* point = nullptr;
  // A marker piece that was offset is an ordinary piece again.
  while (tool->Next(object, point, true))
    if (object != nullptr) object->SetType('P');
}

// ---- Move and MoveTexture --------------------------------------------------------------

void MoveInputOne(TFunction* sender, double& x, double& y, SelBackup& selOne, SelBackup&,
                  SelBackup&, bool&) {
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

// Every selected object becomes its saved copy moved by the pointer's way from the
// base point.
void MoveObjectsTo(TFunction* sender, SelBackup& selOne, double x, double y) {
  if (!HasSnapshot(selOne)) return;
  const double dx = x - sender->X[0];
  const double dy = y - sender->Y[0];
  RedrawHighlights(selOne);
  for (const TwoObjectPointers& pair : selOne.Backup->Pairs())
    if (pair.Object != nullptr && pair.ObjectCopy != nullptr)
      CopyPointsOffset(pair.Object, pair.ObjectCopy, dx, dy);
  RedrawHighlights(selOne);
}

void MoveLineEnd(TFunction* sender, double x, double y) {
  if (sender->Obj[1] != nullptr) MoveLinePoint(sender, sender->Obj[1]->LastPoint(), x, y);
}

void MoveMovingTwo(TFunction* sender, double& x, double& y, SelBackup& selOne, SelBackup&,
                   SelBackup&, bool&) {
  MoveLineEnd(sender, x, y);
  MoveObjectsTo(sender, selOne, x, y);
}

void MoveTextureMovingTwo(TFunction* sender, double& x, double& y, SelBackup&, SelBackup&,
                          SelBackup&, bool&) {
  MoveLineEnd(sender, x, y);
}

void MoveInputTwo(TFunction* sender, double& x, double& y, SelBackup& selOne, SelBackup&,
                  SelBackup&, bool&) {
  MoveLineEnd(sender, x, y);
  MoveObjectsTo(sender, selOne, x, y);
}

// ---- Erase, Undo, Redo ---------------------------------------------------------------------

void EraseSelOne(TFunction*, SelBackup& selOne, bool&) {
  if (selOne.Tool == nullptr) return;
  // The tool deletes itself with the objects.
  selOne.Tool->DeleteSelected();
  selOne.Tool = nullptr;
}

void EraseDone(TFunction* sender, SelBackup&, SelBackup&, SelBackup&, bool&) {
  // The undo copy is committed; the rest of the clean-up would unpick objects that
  // no longer exist.
  sender->ErrorAction = eaEnd;
}

void UndoStart(TFunction*, bool& error) {
  if (!UndoStore.CanUndo()) {
    error = true;
    return;
  }
  UndoStore.UndoStep();
}

void RedoStart(TFunction*, bool& error) {
  if (!UndoStore.CanRedo()) {
    error = true;
    return;
  }
  UndoStore.RedoStep();
}

// ---- Rotate helpers ------------------------------------------------------------------------

double CentreX(const TFunction* sender) { return sender->Pt[1] ? sender->Pt[1]->x : 0.0; }
double CentreY(const TFunction* sender) { return sender->Pt[1] ? sender->Pt[1]->y : 0.0; }

// Sets every item from its saved copy turned counterclockwise by the angle about the
// centre.
void RotateItems(TFunction* sender, SelBackup& selOne, double angle) {
  if (!HasSnapshot(selOne)) return;
  DrawingData* drawing = Drawing();
  const double cx = CentreX(sender);
  const double cy = CentreY(sender);
  for (const TwoObjectPointers& pair : selOne.Backup->Pairs()) {
    if (pair.Object != nullptr && pair.ObjectCopy != nullptr)
      drawing->RotateObject(pair.Object, pair.ObjectCopy, angle, cx, cy);
    else if (pair.Point != nullptr && pair.PointCopy != nullptr)
      drawing->RotatePoint(nullptr, pair.Point, nullptr, pair.PointCopy, angle, cx, cy);
  }
}

// The rubber line with its three points at the centre.
void MakeRotateLine(TFunction* sender, double x, double y) {
  ObjectClass* line = Drawing()->AddObject('P');
  line->flags |= ObjectClass::kConstructionFlag;
  sender->Pt[0] = line->AddPoint(x, y, 'L');
  sender->Pt[1] = line->AddPoint(x, y, 'L');
  sender->Pt[2] = line->AddPoint(x, y, 'O');
  sender->Obj[1] = line;
  for (int i = 0; i < 4; ++i) sender->X[static_cast<std::size_t>(i)] = 0.0;
  DrawXor(line);
}

// The typed angle (degrees in every unit mode) applied at once; the command ends.
void RotateByTypedAngle(TFunction* sender, SelBackup& selOne, double value) {
  // The core converted the number as a length; it was typed as degrees.
  const double degrees = System().ToDisplayUnits(value, false);
  sender->X[1] = std::numbers::pi * degrees / 180.0;
  RotateItems(sender, selOne, sender->X[1]);
  EndAtDone(sender);
}

AnsiString FormatText(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const AnsiString text = FormatPromptText(format, args);
  va_end(args);
  return text;
}

// The command's first message line, translated, with the angle in degrees.
AnsiString AngleMessage(const TFunction& sender, double degrees) {
  const AnsiString original = sender.Prompts.empty() ? AnsiString(kAngleMessage) : sender.Prompts[0];
  return FormatText(ChooseFormat(original, CommandPairedText(sender, original)).c_str(), degrees);
}

}  // namespace

// ---- Rotate ------------------------------------------------------------------------------------

void RotateSelOne(TFunction*, SelBackup& selOne, bool&) { TakeSnapshot(selOne); }

void RotateInputOne(TFunction* sender, double& x, double& y, SelBackup&, SelBackup&, SelBackup&,
                    bool&) {
  MakeRotateLine(sender, x, y);
}

void RotateSingleInputOne(TFunction* sender, double& value, SelBackup& selOne, SelBackup&,
                          SelBackup&, bool&) {
  // About the mean of every point of the selected objects.
  double sumX = 0.0, sumY = 0.0;
  int count = 0;
  if (SelectType* tool = selOne.Tool) {
    std::set<const ObjectClass*> seen;
    ObjectClass* object = nullptr;
    PointClass* point = nullptr;
    while (tool->Next(object, point, true)) {
      if (object == nullptr || !seen.insert(object).second) continue;
      for (const PointClass* p : object->Points()) {
        sumX += p->x;
        sumY += p->y;
        ++count;
      }
    }
  }
  MakeRotateLine(sender, count > 0 ? sumX / count : 0.0, count > 0 ? sumY / count : 0.0);
  RotateByTypedAngle(sender, selOne, value);
}

void RotateMovingTwo(TFunction* sender, double& x, double& y, SelBackup&, SelBackup&, SelBackup&,
                     bool&) {
  MoveLinePoint(sender, sender->Pt[2], x, y);
}

void RotateInputTwo(TFunction* sender, double& x, double& y, SelBackup& selOne, SelBackup&,
                    SelBackup&, bool&) {
  MoveLinePoint(sender, sender->Pt[0], x, y);
  sender->X[0] = AngleOf(CentreX(sender), CentreY(sender), x, y);
  if (selOne.Tool != nullptr) selOne.Tool->MarkSelectedObjects(false);
}

void RotateSingleInputTwo(TFunction* sender, double& value, SelBackup& selOne, SelBackup&,
                          SelBackup&, bool&) {
  RotateByTypedAngle(sender, selOne, value);
}

void RotateMovingThree(TFunction* sender, double& x, double& y, SelBackup& selOne, SelBackup&,
                       SelBackup&, bool&) {
  const double cx = CentreX(sender);
  const double cy = CentreY(sender);
  sender->X[3] = AngleOf(cx, cy, x, y);
  sender->X[1] = sender->X[3] - sender->X[0];
  if (sender->Pt[0] != nullptr)
    sender->X[2] = std::hypot(sender->Pt[0]->x - cx, sender->Pt[0]->y - cy);
  // The end point runs on the circle through the base point.
  MoveLinePoint(sender, sender->Pt[2], cx + sender->X[2] * std::cos(sender->X[3]),
                cy + sender->X[2] * std::sin(sender->X[3]));
  if (!HasSnapshot(selOne)) return;
  RedrawHighlights(selOne);
  RotateItems(sender, selOne, sender->X[1]);
  RedrawHighlights(selOne);
}

void RotateInputThree(TFunction* sender, double& x, double& y, SelBackup& selOne, SelBackup&,
                      SelBackup&, bool&) {
  MoveLinePoint(sender, sender->Pt[2], x, y);
  sender->X[1] = AngleOf(CentreX(sender), CentreY(sender), x, y) - sender->X[0];
  if (HasSnapshot(selOne)) {
    RotateItems(sender, selOne, sender->X[1]);
    return;
  }
  // Nothing to turn: the command measures the angle.
  const double degrees = NormalizeAngle(sender->X[1]) * 180.0 / std::numbers::pi;
  if (DialogService != nullptr)
    DialogService->Inform(AngleMessage(*sender, degrees), "Vestrel");
}

void RotateSingleInputThree(TFunction* sender, double& value, SelBackup& selOne, SelBackup&,
                            SelBackup&, bool& error) {
  SystemAbstract& system = System();
  double distance = value;
  // In test mode the core leaves typed numbers as they were typed.
  if (!system.IsMetric() && system.UnitsAreMetric()) distance = system.ToInternalUnits(value, true);
  const double radius = sender->X[2];
  // The typed distance is the chord from the base point to the end point; before the
  // pointer has moved in this step there is no circle to measure it on.
  if (!(radius > 0.0) || std::fabs(distance) > 2.0 * radius) {
    system.PrintCommandText(sender, kTooFar);
    error = true;
    return;
  }
  sender->X[1] = 2.0 * std::asin(distance / (2.0 * radius));
  RotateItems(sender, selOne, sender->X[1]);
}

void SetRotateHandlers(TFunction& command) {
  command.OnSelOne = RotateSelOne;
  command.OnInputOne = RotateInputOne;
  command.OnSingleInputOne = RotateSingleInputOne;
  command.OnMovingTwo = RotateMovingTwo;
  command.OnInputTwo = RotateInputTwo;
  command.OnSingleInputTwo = RotateSingleInputTwo;
  command.OnMovingThree = RotateMovingThree;
  command.OnInputThree = RotateInputThree;
  command.OnSingleInputThree = RotateSingleInputThree;
}

void AddTransformCommands(CommandPalette& palette) {
  TFunction& offset = palette.Add({.name = "Offset",
                                   .flow = fSel,
                                   .option = {fHideNoObj, fHideNoPoly},
                                   .selOne = fSelectOneObj,
                                   .selOnePrompt = "Select object to offset : ",
                                   .help = 52080,
                                   .repeat = true,
                                   .refreshWhenDone = true,
                                   .changedWhenDone = true});
  offset.OnStart = OffsetStart;
  offset.OnSelOne = OffsetSelOne;
  offset.OnDone = OffsetDone;

  TFunction& rotate = palette.Add({.name = "Rotate",
                                   .flow = rSelMoveMoveMove,
                                   .option = {fHideNoObj},
                                   .selOne = fSelectObj,
                                   .movingOnePrompt = "Rotate about what point? :",
                                   .movingTwoPrompt = "Rotation (angle or base point of rotation) :",
                                   .movingThreePrompt = "Distance or end point of rotation :",
                                   .prompts = {kAngleMessage, kTooFar},
                                   .help = 53070,
                                   .repeat = true,
                                   .refreshWhenDone = true,
                                   .changedWhenDone = true});
  SetRotateHandlers(rotate);

  for (const char* name : {"Move", "MoveTexture"}) {
    TFunction& move = palette.Add({.name = name,
                                   .flow = rSelMoveMove,
                                   .option = {fHideNoObj},
                                   .selOne = fSelectObj,
                                   .movingOnePrompt = "Base point? :",
                                   .movingTwoPrompt = "Destination (ESC to quit) :",
                                   .help = 53030,
                                   .repeat = true,
                                   .refreshWhenDone = true,
                                   .changedWhenDone = true});
    move.OnInputOne = MoveInputOne;
    move.OnMovingTwo = AnsiString(name) == "Move" ? TMyMouseEvent(MoveMovingTwo)
                                                  : TMyMouseEvent(MoveTextureMovingTwo);
    move.OnInputTwo = MoveInputTwo;
  }

  TFunction& erase = palette.Add({.name = "Erase",
                                  .flow = fSel,
                                  .option = {fHideNoObj},
                                  .selOne = fSelectObj,
                                  .donePrompt = " - Erased - ",
                                  .help = 53130,
                                  .repeat = true,
                                  .refreshWhenDone = true,
                                  .changedWhenDone = true});
  erase.OnSelOne = EraseSelOne;
  erase.OnDone = EraseDone;

  palette
      .Add({.name = "Undo",
            .option = {fHideNoUndo},
            .help = 53010,
            .refreshWhenDone = true,
            .changedWhenDone = true})
      .OnStart = UndoStart;
  palette
      .Add({.name = "Redo",
            .option = {fHideNoRedo},
            .help = 53020,
            .refreshWhenDone = true,
            .changedWhenDone = true})
      .OnStart = RedoStart;
}
