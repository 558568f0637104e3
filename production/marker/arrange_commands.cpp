// The arranging commands: Arrange and AutoArrange drag one marker piece with its
// group to a destination, turning and mirroring it with keys on the way, and pack it
// with keys; PackLeft, PackDown and PackUp pack one picked piece; SelectArrange lays
// the selected pieces behind the used length and settles them.
//
// Arrange's steps: pick a piece; base point (keys turn, mirror or pack); destination
// (the selection follows the cursor; keys turn, mirror, or drop and pack); pack keys
// until Esc or a click, which finish the command as done. Esc before any drop or
// pack cancels the command, and its undo copy puts the drawing back.
#include <cctype>
#include <numbers>
#include <vector>

#include "core/backup_type.h"
#include "core/resize_data.h"
#include "core/select_type.h"
#include "core/step_selection.h"
#include "core/system_abstract.h"
#include "model/current_drawing.h"
#include "model/drawing.h"
#include "model/graphics.h"
#include "model/object.h"
#include "production/marker/arrange_state.h"
#include "production/marker/marker_functions.h"
#include "production/marker_moves.h"

ArrangeState ArrangeData;

namespace {

constexpr double kOneDegree = std::numbers::pi / 180.0;
// 'C' and 'X' turn by 45 degrees.
constexpr double kEighthTurn = std::numbers::pi / 4.0;
constexpr const char* kMoveLineName = "MoveLine";

SelectType* SelectionTool() {
  return ArrangeData.command ? ArrangeData.command->SelectionOne.Tool : nullptr;
}

BackupType* Snapshot() {
  return ArrangeData.command ? ArrangeData.command->SelectionOne.Backup : nullptr;
}

// The selected objects in the tool's order (newest first).
std::vector<ObjectClass*> SelectedObjects() {
  std::vector<ObjectClass*> objects;
  if (SelectType* tool = SelectionTool())
    for (const Select& item : tool->Items)
      if (item.object) objects.push_back(item.object);
  return objects;
}

std::vector<MarkerRect*> RecordsOf(const ObjectClass* object) {
  std::vector<MarkerRect*> found;
  for (MarkerRect* record : ArrangeData.records)
    if (record->object == object) found.push_back(record);
  return found;
}

// Moves the selected objects that are not marker pieces (a piece's texts and lines)
// by the displacement of the piece.
void MoveFollowers(const MoveResult& move) {
  for (ObjectClass* object : SelectedObjects())
    if (object->type != 'm') CopyPointsOffset(object, object, move.dx, move.dy);
}

void RedrawHighlights() {
  if (SelectType* tool = SelectionTool()) tool->RedrawHighlights();
}

void XorDraw(ObjectClass* object) {
  if (AbstractGraphics* screen = GetScreenGraphics(); screen && object) screen->DrawObjectXor(object);
}

// Makes the step machine wait in the given step next.
void WaitIn(TFunction* command, CommandState step) {
  for (int i = 0; i < kFlowStepCount; ++i)
    if (command->FlowSteps[static_cast<std::size_t>(i)] == step) {
      command->FlowIndex = i;
      return;
    }
}

char KeyOf(char key) { return static_cast<char>(std::toupper(static_cast<unsigned char>(key))); }

bool IsPackKey(char key) { return key == 'D' || key == 'L' || key == 'U'; }

bool IsTransformKey(char key) {
  return key == '1' || key == '2' || key == 'C' || key == 'X' || key == '-' || key == '+';
}

// The marker pieces of the snapshot that have a plaid point, as live objects.
std::vector<ObjectClass*> PlaidPieces() {
  std::vector<ObjectClass*> pieces;
  if (BackupType* snapshot = Snapshot())
    for (const TwoObjectPointers& pair : snapshot->Pairs())
      if (pair.Object && pair.Object->type == 'm' && pair.Object->MainPlaidPoint())
        pieces.push_back(pair.Object);
  return pieces;
}

void TakeSnapshot(SelBackup& selection) {
  step_selection::DeleteSnapshot(selection.Backup);
  selection.Backup = new BackupType(selection.Tool, false);
}

void StartArrange(TFunction* sender, int mode) {
  ArrangeData.mode = mode;
  double unused = 0.0;
  bool error = false;
  TMarkerFunctions::ArrangeSingleInputFour(sender, unused, sender->SelectionOne,
                                           sender->SelectionTwo, sender->SelectionThree, error);
}

// The drop at p: the selection goes back to its saved place (turned and mirrored as
// chosen) and slides from there along the move line's vector to p, stopping before
// the first piece in its way; with nestling on it is then settled.
void Drop(TFunction* sender, double x, double y) {
  if (SystemObject) SystemObject->SetIconPage(fLastMarkerMoveIcon);
  RedrawHighlights();
  ArrangeData.packed = true;
  ObjectClass* line = sender->Obj[1];
  const PointClass* base = line ? line->FirstPoint() : nullptr;
  const double vx = base ? x - base->x : 0.0;
  const double vy = base ? y - base->y : 0.0;
  ArrangeData.moveDx = 0.0;
  ArrangeData.moveDy = 0.0;
  ApplySelectionTransform(false);
  for (MarkerRect* record : ArrangeData.records) {
    record->placed = true;
    record->Recompute();
  }
  DrawingData* drawing = CurrentDrawing();
  const bool nestle = drawing && drawing->MarkerArea.nestle;
  MoveResult moved;
  MoveResult settled;
  for (ObjectClass* object : SelectedObjects())
    for (MarkerRect* record : RecordsOf(object)) {
      moved = MoveResult{};
      MoveAlong(ArrangeData.records, *record, vx, vy, &moved);
      const double fx = object->FirstPoint() ? object->FirstPoint()->x : 0.0;
      const double fy = object->FirstPoint() ? object->FirstPoint()->y : 0.0;
      if (nestle) SettlePiece(ArrangeData.records, *record);
      settled.dx = object->FirstPoint() ? object->FirstPoint()->x - fx : 0.0;
      settled.dy = object->FirstPoint() ? object->FirstPoint()->y - fy : 0.0;
    }
  MoveFollowers({moved.dx + settled.dx, moved.dy + settled.dy});
  RedrawHighlights();
  if (line) {
    XorDraw(line);
    if (drawing) drawing->UnlinkObject(line);
    delete line;
    sender->Obj[1] = nullptr;
  }
}

}  // namespace

// ---- Shared operations ----------------------------------------------------------------

void ApplySelectionTransform(bool redraw) {
  BackupType* snapshot = Snapshot();
  DrawingData* drawing = CurrentDrawing();
  if (!snapshot || !drawing) return;
  if (redraw) RedrawHighlights();
  for (const TwoObjectPointers& pair : snapshot->Pairs()) {
    ObjectClass* live = pair.Object;
    ObjectClass* copy = pair.ObjectCopy;
    if (!live || !copy) continue;
    // A turn or a mirror also changes a text's angle, height and width.
    live->angle = copy->angle;
    live->size = copy->size;
    live->width = copy->width;
    CopyPointsOffset(live, copy, 0.0, 0.0);
    // Each object turns and mirrors about the centre of its own box at the saved place.
    ObjectExtent box;
    ComputeObjectExtent(box, copy);
    const PointClass centre((box.left + box.right) / 2.0, (box.top + box.bottom) / 2.0, 0);
    // Skipped rather than applied as identities, so that undoing a turn or a mirror
    // gives back the saved points exactly.
    if (ArrangeData.angle != 0.0)
      drawing->RotateObject(live, live, ArrangeData.angle, centre.x, centre.y);
    if (ArrangeData.mirrorX) FuncResizeData::ScaleObject(live, live, centre, -1.0, 1.0, 0);
    if (ArrangeData.mirrorY) FuncResizeData::ScaleObject(live, live, centre, 1.0, -1.0, 0);
    if (ArrangeData.moveDx != 0.0 || ArrangeData.moveDy != 0.0)
      CopyPointsOffset(live, live, ArrangeData.moveDx, ArrangeData.moveDy);
  }
  if (redraw) RedrawHighlights();
}

bool ArrangeTransformKey(char key) {
  const char* message = nullptr;
  switch (key) {
    case '1':
      message = "Rotating 1 degree to the left (counterclockwise)";
      ArrangeData.angle += kOneDegree;
      break;
    case '2':
      message = "Rotating 1 degree to the right (clockwise)";
      ArrangeData.angle -= kOneDegree;
      break;
    case 'C':
      message = "Rotating to the right (clockwise)";
      ArrangeData.angle -= kEighthTurn;
      break;
    case 'X':
      message = "Rotating to the left (counterclockwise)";
      ArrangeData.angle += kEighthTurn;
      break;
    case '-':
      message = "Flipping Vertically";
      ArrangeData.mirrorX = !ArrangeData.mirrorX;
      break;
    case '+':
      message = "Flipping Horizontally";
      ArrangeData.mirrorY = !ArrangeData.mirrorY;
      break;
    default:
      return PackSelectionByKey(key);
  }
  if (SystemObject) SystemObject->PrintLine(message);
  ApplySelectionTransform(true);
  for (ObjectClass* object : SelectedObjects())
    for (MarkerRect* record : RecordsOf(object)) record->Recompute();
  return true;
}

bool PackSelectionByKey(char key) {
  if (!IsPackKey(key)) return false;
  RedrawHighlights();
  MoveResult moved;
  for (ObjectClass* object : SelectedObjects())
    for (MarkerRect* record : RecordsOf(object)) {
      if (key == 'D')
        PackPieceDown(ArrangeData.records, *record, false, &moved);
      else if (key == 'L')
        PackPieceLeft(ArrangeData.records, *record, false, &moved);
      else
        PackPieceUp(ArrangeData.records, *record, false, &moved);
    }
  ArrangeData.packed = true;
  MoveFollowers(moved);
  RedrawHighlights();
  return true;
}

// ---- Start ------------------------------------------------------------------------------

void TMarkerFunctions::ArrangeStart(TFunction* sender, bool&) { StartArrange(sender, amArrange); }
void TMarkerFunctions::AutoArrangeStart(TFunction* sender, bool&) {
  StartArrange(sender, amAutoArrange);
}
void TMarkerFunctions::SelectArrangeStart(TFunction* sender, bool&) {
  StartArrange(sender, amAutoArrange);
}
void TMarkerFunctions::PackLeftStart(TFunction* sender, bool&) { StartArrange(sender, amPackLeft); }
void TMarkerFunctions::PackDownStart(TFunction* sender, bool&) { StartArrange(sender, amPackDown); }
void TMarkerFunctions::PackUpStart(TFunction* sender, bool&) { StartArrange(sender, amPackUp); }

void TMarkerFunctions::ArrangeSingleInputFour(TFunction* sender, double& /*value*/,
                                              SelBackup& /*selOne*/, SelBackup& /*selTwo*/,
                                              SelBackup& /*selThree*/, bool& /*error*/) {
  ArrangeData.moveDx = 0.0;
  ArrangeData.moveDy = 0.0;
  ArrangeData.angle = 0.0;
  ArrangeData.mirrorX = false;
  ArrangeData.mirrorY = false;
  ArrangeData.command = sender;
  // Empty already after the previous command's clean-up; emptied again all the same.
  ArrangeData.records.Flush(true);
  if (const DrawingData* drawing = CurrentDrawing()) AddMarkerRects(ArrangeData.records, *drawing);
}

// ---- Selection ----------------------------------------------------------------------------

void TMarkerFunctions::ArrangeSelOne(TFunction* /*sender*/, SelBackup& selOne, bool& /*error*/) {
  if (!selOne.Tool) return;
  TakeSnapshot(selOne);
  ArrangeData.packed = false;
  MoveResult moved;
  for (MarkerRect* record : ArrangeData.records) record->placed = true;
  const int mode = ArrangeData.mode;
  for (ObjectClass* object : SelectedObjects())
    for (MarkerRect* record : RecordsOf(object)) {
      if (mode == amPackUp)
        PackPieceUp(ArrangeData.records, *record, false, &moved);
      else if (mode == amPackDown)
        PackPieceDown(ArrangeData.records, *record, false, &moved);
      else if (mode == amPackLeft)
        PackPieceLeft(ArrangeData.records, *record, false, &moved);
    }
  if ((mode == amArrange || mode == amAutoArrange) && SystemObject)
    SystemObject->SetIconPage(fMarkerMoveIcon);
  MoveFollowers(moved);
}

void TMarkerFunctions::SelectArrangeSelOne(TFunction* /*sender*/, SelBackup& selOne,
                                           bool& /*error*/) {
  if (!selOne.Tool) return;
  TakeSnapshot(selOne);
  std::vector<const ObjectClass*> selection;
  for (ObjectClass* object : SelectedObjects()) selection.push_back(object);
  ArrangeSelectedPieces(ArrangeData.records, selection);
  DrawingData* drawing = CurrentDrawing();
  if (!drawing) return;
  // The pieces' grouped objects follow them, whether selected or not.
  for (const TwoObjectPointers& pair : selOne.Backup->Pairs()) {
    ObjectClass* live = pair.Object;
    if (!live || !pair.ObjectCopy || live->type != 'm' || live->groupId == 0) continue;
    const PointClass* now = live->FirstPoint();
    const PointClass* was = pair.ObjectCopy->FirstPoint();
    if (!now || !was) continue;
    const double dx = now->x - was->x;
    const double dy = now->y - was->y;
    for (int n = 1;; ++n) {
      ObjectClass* member = drawing->GroupMember(live->groupId, n);
      if (!member) break;
      if (member->type != 'm') CopyPointsOffset(member, member, dx, dy);
    }
  }
}

// ---- Point steps --------------------------------------------------------------------------

void TMarkerFunctions::ArrangeInputOne(TFunction* sender, double& x, double& y,
                                       SelBackup& selOne, SelBackup& /*selTwo*/,
                                       SelBackup& /*selThree*/, bool& /*error*/) {
  DrawingData* drawing = CurrentDrawing();
  if (!drawing) return;
  double baseX = x;
  double baseY = y;
  // A piece with a plaid point is dragged by it, wherever it was picked.
  for (ObjectClass* piece : PlaidPieces()) {
    baseX = piece->MainPlaidPoint()->x;
    baseY = piece->MainPlaidPoint()->y;
  }
  ObjectClass* line = drawing->AddHelperObject(kMoveLineName);
  line->AddPoint(baseX, baseY, 'L');
  line->AddPoint(baseX, baseY, 'O');
  line->flags |= ObjectClass::kConstructionFlag;
  // The temporary slot: the clean-up deletes a line that no drop took away.
  sender->Obj[1] = line;
  // Drawn once here so that every later XOR drawing erases what the one before drew.
  XorDraw(line);
  if (selOne.Tool) selOne.Tool->MarkSelectedObjects(false);
}

void TMarkerFunctions::ArrangeMovingTwo(TFunction* sender, double& x, double& y,
                                        SelBackup& /*selOne*/, SelBackup& /*selTwo*/,
                                        SelBackup& /*selThree*/, bool& /*error*/) {
  ObjectClass* line = sender->Obj[1];
  if (!line || !line->FirstPoint() || !line->LastPoint()) return;
  double cx = x;
  double cy = y;
  for (std::size_t n = PlaidPieces().size(); n > 0; --n) SnapToStripes(cx, cy);
  XorDraw(line);
  line->LastPoint()->x = cx;
  line->LastPoint()->y = cy;
  XorDraw(line);
  ArrangeData.moveDx = cx - line->FirstPoint()->x;
  ArrangeData.moveDy = cy - line->FirstPoint()->y;
  ApplySelectionTransform(true);
}

void TMarkerFunctions::ArrangeInputTwo(TFunction* sender, double& x, double& y,
                                       SelBackup& /*selOne*/, SelBackup& /*selTwo*/,
                                       SelBackup& /*selThree*/, bool& /*error*/) {
  Drop(sender, x, y);
}

// ---- Keys -----------------------------------------------------------------------------------

void TMarkerFunctions::ArrangeAccelOne(TFunction* sender, char& key, bool& processed,
                                       bool& /*error*/) {
  const char k = KeyOf(key);
  if (IsPackKey(k)) {
    PackSelectionByKey(k);
    WaitIn(sender, csMovingThree);
    processed = true;
  } else if (IsTransformKey(k)) {
    ArrangeTransformKey(k);
    WaitIn(sender, csMovingOne);
    processed = true;
  }
}

void TMarkerFunctions::ArrangeAccelTwo(TFunction* sender, char& key, bool& processed,
                                       bool& /*error*/) {
  const char k = KeyOf(key);
  if (IsPackKey(k)) {
    // Dropped where the cursor's snap marker stands, then packed.
    const AbstractGraphics* screen = GetScreenGraphics();
    Drop(sender, screen ? screen->SnapCursorX : 0.0, screen ? screen->SnapCursorY : 0.0);
    PackSelectionByKey(k);
    WaitIn(sender, csMovingThree);
    processed = true;
  } else if (IsTransformKey(k)) {
    ArrangeTransformKey(k);
    WaitIn(sender, csMovingTwo);
    processed = true;
  }
}

void TMarkerFunctions::ArrangeAccelThree(TFunction* sender, char& key, bool& processed,
                                         bool& /*error*/) {
  const char k = KeyOf(key);
  if (!IsPackKey(k)) return;
  PackSelectionByKey(k);
  WaitIn(sender, csMovingThree);
  processed = true;
}

// ---- Endings ----------------------------------------------------------------------------------

void TMarkerFunctions::ArrangeError(TFunction* sender, SelBackup& /*selOne*/,
                                    SelBackup& /*selTwo*/, SelBackup& /*selThree*/,
                                    bool& /*error*/) {
  // What a pack or a drop did is kept.
  if (ArrangeData.packed) sender->ErrorAction = eaFinishDone;
}

void TMarkerFunctions::ArrangeCleanUp(TFunction* sender, bool& /*error*/) {
  // A cancelled command's drawing is put back after this clean-up; the selection is
  // put back at its saved place first, so that the report below tells of the
  // drawing the user gets back rather than of the abandoned drag.
  const bool cancelled = sender->State != csDone && sender->ErrorAction == eaCancel;
  if (cancelled && ArrangeData.command == sender && Snapshot()) {
    ArrangeData.moveDx = 0.0;
    ArrangeData.moveDy = 0.0;
    ArrangeData.angle = 0.0;
    ArrangeData.mirrorX = false;
    ArrangeData.mirrorY = false;
    ApplySelectionTransform(false);
  }
  ArrangeData.records.Flush(true);
  ArrangeData.command = nullptr;
  if (AbstractGraphics* screen = GetScreenGraphics())
    screen->CheckMarker(true, nullptr, nullptr, nullptr, nullptr);
}
