// Copy, Mirror, Reflect, FlipHorz and FlipVert of the second palette: commands that
// duplicate or mirror the selected objects. Copy and Mirror take the selection's
// snapshot in its copying form: a copy of each selected object joins the drawing
// where the object was (grouped copies in new groups of the old names) and stays
// behind, while the selected object itself is recomputed from its saved copy on
// each pointer move and ends at the new place. Reflect mirrors the objects in place.
// A cancel puts the drawing back from the undo copy, which removes the copies.
#include <cmath>
#include <numbers>

#include "commands/command_families.h"
#include "core/backup_type.h"
#include "core/command_palette.h"
#include "core/resize_data.h"
#include "core/select_type.h"
#include "core/system_abstract.h"
#include "model/areas.h"
#include "model/draw_color.h"
#include "model/drawing.h"
#include "model/font_type.h"
#include "model/graphics.h"
#include "model/object.h"
#include "model/tolerance.h"

namespace {

DrawingData* Drawing() { return SystemAbstract::CurrentDrawing(); }

void DrawXor(ObjectClass* object) {
  if (AbstractGraphics* screen = GetScreenGraphics()) screen->DrawObjectXor(object);
}

void ClearPointHighlights(ObjectClass* object) {
  for (PointClass* p : object->Points()) p->ClearHighlight();
}

void SetPointHighlights(ObjectClass* object, int mode) {
  for (PointClass* p : object->Points()) p->SetHighlight(mode);
}

// A fresh snapshot of the selection; with copies, each copy is a new object.
void TakeSnapshot(SelBackup& selection, bool addCopies) {
  delete selection.Backup;
  selection.Backup = new BackupType(selection.Tool, addCopies);
}

// The two-point rubber line kept in the command's temporary slot.
ObjectClass* MakeLine(TFunction* sender, double x1, double y1, double x2, double y2) {
  ObjectClass* line = Drawing()->AddHelperObject("MoveLine");
  line->AddPoint(x1, y1, 'L');
  line->AddPoint(x2, y2, 'O');
  sender->Obj[1] = line;
  return line;
}

void SetLineEnd(TFunction* sender, double x, double y) {
  ObjectClass* line = sender->Obj[1];
  if (line == nullptr || line->LastPoint() == nullptr) return;
  line->LastPoint()->x = x;
  line->LastPoint()->y = y;
}

// ---- Copy -----------------------------------------------------------------------------

void CopyInputOne(TFunction* sender, double& x, double& y, SelBackup& selOne, SelBackup&, SelBackup&, bool&) {
  DrawXor(MakeLine(sender, x, y, x, y));
  sender->X[0] = x;
  sender->Y[0] = y;
  TakeSnapshot(selOne, true);
  for (const TwoObjectPointers& pair : selOne.Backup->Pairs()) {
    if (pair.Object == nullptr || pair.ObjectCopy == nullptr) continue;
    // What stays behind shows plainly; what moves is highlighted and is not
    // something to snap to while it moves.
    ClearPointHighlights(pair.ObjectCopy);
    SetPointHighlights(pair.Object, 0);
    pair.Object->flags |= ObjectClass::kConstructionFlag;
  }
}

// Every moving object becomes its saved copy moved by the way from the base point.
void MoveCopies(TFunction* sender, SelBackup& selOne, double x, double y, bool draw) {
  if (selOne.Backup == nullptr) return;
  for (const TwoObjectPointers& pair : selOne.Backup->Pairs()) {
    if (pair.Object == nullptr || pair.ObjectCopy == nullptr) continue;
    if (draw) DrawXor(pair.Object);
    CopyPointsOffset(pair.Object, pair.ObjectCopy, x - sender->X[0], y - sender->Y[0]);
    if (draw) DrawXor(pair.Object);
  }
}

void CopyMovingTwo(TFunction* sender, double& x, double& y, SelBackup& selOne, SelBackup&, SelBackup&, bool&) {
  DrawXor(sender->Obj[1]);
  SetLineEnd(sender, x, y);
  DrawXor(sender->Obj[1]);
  MoveCopies(sender, selOne, x, y, true);
}

void CopyInputTwo(TFunction* sender, double& x, double& y, SelBackup& selOne, SelBackup&, SelBackup&, bool&) {
  SetLineEnd(sender, x, y);
  MoveCopies(sender, selOne, x, y, false);
  if (selOne.Backup == nullptr) return;
  for (const TwoObjectPointers& pair : selOne.Backup->Pairs()) {
    if (pair.Object == nullptr) continue;
    ClearPointHighlights(pair.Object);
    pair.Object->flags &= ~ObjectClass::kConstructionFlag;
  }
}

// ---- Mirror and Reflect ----------------------------------------------------------------

// The reflection line through A reaches the view's borders and shows in the layer's
// colour.
void DrawMirrorLine(TFunction* sender) {
  ObjectClass* line = sender->Obj[1];
  if (line == nullptr) return;
  if (AbstractGraphics* screen = GetScreenGraphics())
    screen->ExtendLineToView(line->FirstPoint(), line->LastPoint());
  DrawXor(line);
}

void SetMirrorLine(TFunction* sender, double x, double y) {
  ObjectClass* line = sender->Obj[1];
  if (line == nullptr) return;
  line->FirstPoint()->x = sender->X[0];
  line->FirstPoint()->y = sender->Y[0];
  SetLineEnd(sender, x, y);
}

void MirrorInputOne(TFunction* sender, double& x, double& y, SelBackup&, SelBackup&, SelBackup&, bool&) {
  ObjectClass* line = MakeLine(sender, x, y, x, y - 1);
  line->color = ColorFromName("USELAYERCOLOR");
  sender->X[0] = x;
  sender->Y[0] = y;
  DrawMirrorLine(sender);
}

void MirrorMovingTwo(TFunction* sender, double& x, double& y, SelBackup&, SelBackup&, SelBackup&, bool&) {
  DrawXor(sender->Obj[1]);
  SetMirrorLine(sender, x, y);
  DrawMirrorLine(sender);
}

// Each live object becomes its saved copy mirrored across the line from A to Q: a
// reflection across the vertical through A, then a turn about A by 2c - pi, c being
// the direction from Q to A.
void MirrorAcross(TFunction* sender, double x, double y, SelBackup& selOne, bool addCopies) {
  TakeSnapshot(selOne, addCopies);
  DrawXor(sender->Obj[1]);
  SetMirrorLine(sender, x, y);
  const PointClass a(sender->X[0], sender->Y[0], 'L');
  const PointClass q(x, y, 'L');
  const double c = PointAngle(q, a);
  DrawingData* drawing = Drawing();
  for (const TwoObjectPointers& pair : selOne.Backup->Pairs()) {
    if (pair.Object == nullptr || pair.ObjectCopy == nullptr) continue;
    ObjectClass* image = pair.Object;
    FuncResizeData::ScaleObject(image, pair.ObjectCopy, a, -1, 1, kScaleProportional);
    drawing->RotateObject(image, image, 2 * c - std::numbers::pi, a.x, a.y);
    // A text keeps its reading direction.
    if (image->type == 'T' && image->FirstPoint() != nullptr) {
      const double s = std::sin(image->angle);
      const double width = TextMetrics ? TextMetrics->TextWidth(image->text, image->size, image->font) : 0.0;
      image->FirstPoint()->x += s * image->size * 0.75;
      image->FirstPoint()->y += s * width;
    }
  }
}

void MirrorInputTwo(TFunction* sender, double& x, double& y, SelBackup& selOne, SelBackup&, SelBackup&, bool&) {
  MirrorAcross(sender, x, y, selOne, true);
}

// The objects give way to their mirror images: nothing is left behind.
void ReflectInputTwo(TFunction* sender, double& x, double& y, SelBackup& selOne, SelBackup&, SelBackup&, bool&) {
  MirrorAcross(sender, x, y, selOne, false);
}

// ---- FlipHorz and FlipVert -------------------------------------------------------------

void Flip(SelBackup& selOne, double sx, double sy) {
  if (selOne.Tool == nullptr) return;
  TakeSnapshot(selOne, false);
  PointClass centre(0, 0, 'L');
  if (!ExtentCentrePt(selOne.Tool->SelectedObjects(), centre)) return;
  for (const TwoObjectPointers& pair : selOne.Backup->Pairs())
    if (pair.Object != nullptr && pair.ObjectCopy != nullptr)
      FuncResizeData::ScaleObject(pair.Object, pair.ObjectCopy, centre, sx, sy, kScaleProportional);
}

void FlipHorzSelOne(TFunction*, SelBackup& selOne, bool&) { Flip(selOne, -1, 1); }
void FlipVertSelOne(TFunction*, SelBackup& selOne, bool&) { Flip(selOne, 1, -1); }

}  // namespace

void AddCopyCommands(CommandPalette& palette) {
  TFunction& copy = palette.Add({.name = "Copy",
                                 .flow = rSelMoveMove,
                                 .option = {fHideNoObj},
                                 .selOne = fSelectObj,
                                 .movingOnePrompt = "Base point? :",
                                 .movingTwoPrompt = "Destination? :",
                                 .help = 53040,
                                 .repeat = true,
                                 .refreshWhenDone = true,
                                 .changedWhenDone = true});
  copy.OnInputOne = CopyInputOne;
  copy.OnMovingTwo = CopyMovingTwo;
  copy.OnInputTwo = CopyInputTwo;

  for (const char* name : {"Mirror", "Reflect"}) {
    const bool reflect = AnsiString(name) == "Reflect";
    TFunction& mirror = palette.Add({.name = name,
                                     .flow = rSelMoveMove,
                                     .option = {fHideNoObj},
                                     .selOne = fSelectObj,
                                     .movingOnePrompt = "Start of line to reflect across :",
                                     .movingTwoPrompt = "Second point of reflection line :",
                                     .help = reflect ? 53060 : 53050,
                                     .repeat = true,
                                     .refreshWhenDone = true,
                                     .changedWhenDone = true});
    mirror.OnInputOne = MirrorInputOne;
    mirror.OnMovingTwo = MirrorMovingTwo;
    mirror.OnInputTwo = reflect ? TMyMouseEvent(ReflectInputTwo) : TMyMouseEvent(MirrorInputTwo);
  }

  // A flip moves points as any other command that moves them: it changes the
  // drawing, so that the close asks about it and a log-out keeps it.
  palette
      .Add({.name = "FlipHorz", .flow = fSel, .option = {fHideNoObj}, .selOne = fSelectObj, .help = 53170,
            .repeat = true, .refreshWhenDone = true, .changedWhenDone = true})
      .OnSelOne = FlipHorzSelOne;
  palette
      .Add({.name = "FlipVert", .flow = fSel, .option = {fHideNoObj}, .selOne = fSelectObj, .help = 53180,
            .repeat = true, .refreshWhenDone = true, .changedWhenDone = true})
      .OnSelOne = FlipVertSelOne;
}
