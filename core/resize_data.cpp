/*
 * Scales, mirrors and reorders selected drawing objects, and splits a curve for Add Vertex.
 * ResizeToCursor (from the cursor) or AskScaleFactors then ApplyScaleFactors (from a dialog) set
 * ScaleX and ScaleY. TransformAll then passes those factors through TransformObject to
 * ScaleObject, once for the rubber-band box and once for each live/copy pair of the command's
 * first-selection snapshot. Every point is rewritten from its saved copy, so the factors always
 * describe the whole change since the snapshot. Reference must be set before anything is scaled;
 * without it the box and the pairs stay as they are.
 */
#include "core/resize_data.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/backup_type.h"
#include "core/dialog_abs.h"
#include "core/select_type.h"
#include "core/system_abstract.h"
#include "model/current_drawing.h"
#include "model/drawing.h"
#include "model/font_type.h"
#include "model/graphics.h"
#include "model/object.h"
#include "model/tolerance.h"
#include "model/xarc.h"

namespace {

// Worked example: R = (1, 1), copy = (3, 2), sx = 2, sy = -1 gives live = (1 + 2·2, 1 - 1·1) = (5,
// 0).
void ScalePoint(PointClass& live, const PointClass& copy, const PointClass& r, double sx, double sy) {
  live.x = r.x + sx * (copy.x - r.x);
  live.y = r.y + sy * (copy.y - r.y);
}

// Arrow offsets keep their size; only their direction follows a mirror.
void MirrorArrow(PointClass& live, const PointClass& copy, double sx, double sy) {
  ArrowPointClass* arrow = live.Arrow();
  const ArrowPointClass* saved = copy.Arrow();
  if (!arrow || !saved) return;
  for (int size = 0; size < kGradingSizes; ++size) {
    // Only sizes with a break point carry an offset. The sign is taken from the saved offset, not
    // the live one, so repeated moves never toggle it back and forth.
    if (!arrow->HasBreakPoint(size)) continue;
    const double dx = saved->GetDx(size);
    const double dy = saved->GetDy(size);
    arrow->SetDx(sx < 0 ? -dx : dx, size);
    arrow->SetDy(sy < 0 ? -dy : dy, size);
  }
}

// Drawing in XOR twice restores the screen, so callers erase before a transform and redraw after
// it.
void XorDraw(ObjectClass* object) {
  if (AbstractGraphics* screen = GetScreenGraphics(); screen && object) screen->DrawObjectXor(object);
}

// Nothing goes to the log when there is no system object, no recorder or no reference point.
void RecordFactors(double sx, double sy, const PointClass* reference) {
  if (!SystemObject || !SystemObject->Recorder || !reference) return;
  SystemObject->Recorder->AddResizeData(sx, sy, reference->x, reference->y);
}

}  // namespace

void FuncResizeData::TransformObject(ObjectClass* live, const ObjectClass* copy, const PointClass& reference,
                                     double sx, double sy) {
  ScaleObject(live, copy, reference, sx, sy, Proportional ? kScaleProportional : kScaleFree);
}

void FuncResizeData::ScaleObject(ObjectClass* live, const ObjectClass* copy, const PointClass& reference,
                                 double sx, double sy, int mode) {
  // Null objects or an unknown mode leave the live object untouched.
  if (!live || !copy || (mode != kScaleProportional && mode != kScaleFree)) return;
  // True only when exactly one factor is negative: sx = 2, sy = -2 gives -4, a mirror; sx = sy =
  // -2 gives 4, a half-turn.
  const bool mirrored = sx * sy < 0;
  // Exact comparisons on purpose: a pure mirror (sy = -sx) stays a mirror.
  if (mode == kScaleProportional && sx != sy && sx != -sy) sy = sx;

  const PointClass* savedPlaid = copy->PlaidPoints().First();
  // Live and saved lists advance together and stop at the shorter one. Live points beyond the
  // copy's count keep their old positions.
  for (PointClass* plaid = live->PlaidPoints().First(); plaid && savedPlaid;
       plaid = plaid->Next(), savedPlaid = savedPlaid->Next()) {
    ScalePoint(*plaid, *savedPlaid, reference, sx, sy);
  }
  const PointClass* saved = copy->FirstPoint();
  for (PointClass* p = live->FirstPoint(); p && saved; p = p->Next(), saved = saved->Next()) {
    ScalePoint(*p, *saved, reference, sx, sy);
    MirrorArrow(*p, *saved, sx, sy);
    // The side is derived from the saved side each time, so it flips only while the current
    // factors mirror.
    if (saved->GetNotch() != 0) p->NotchDir = mirrored ? !saved->NotchDir : saved->NotchDir;
  }

  // Only objects of type 'I' and 'T' carry a size and width. A negative factor makes these values
  // negative.
  if (live->type != 'I' && live->type != 'T') return;
  live->size = copy->size * sy;
  live->width = copy->width * sx;
  if (mode != kScaleProportional) return;
  live->SetAngle(copy->angle);
  // The anchor was just reset from the copy by the point loop above, so this shift never
  // accumulates across moves. std::fabs is needed because a mirrored width is negative.
  if (live->type == 'T' && mirrored && TextMetrics && live->FirstPoint()) {
    PointClass* anchor = live->FirstPoint();
    const double width = TextMetrics->TextWidth(live->text, std::fabs(live->width), live->font);
    PolarPointFrom(*anchor, -width, live->angle, *anchor);
  }
}

// Example: ScaleX = -0.5, ScaleY = 2 gives m = 2, so ScaleX = -2 and ScaleY = 2.
void FuncResizeData::MakeUniform() {
  if (!Proportional) return;
  MagnitudeX = std::fabs(ScaleX);
  MagnitudeY = std::fabs(ScaleY);
  SignX = ScaleX < 0 ? -1.0 : 1.0;
  SignY = ScaleY < 0 ? -1.0 : 1.0;
  const double m = std::max(MagnitudeX, MagnitudeY);
  ScaleX = m * SignX;
  ScaleY = m * SignY;
}

void FuncResizeData::TransformAll(bool draw, bool box) {
  // The box is transformed only when asked for and when the box, its copy and the reference all
  // exist.
  if (box && Box && BoxCopy && Reference) {
    if (draw) XorDraw(Box);
    TransformObject(Box, BoxCopy, *Reference, ScaleX, ScaleY);
    if (draw) XorDraw(Box);
  }
  if (!Command || !Command->SelectionOne.Backup || !Reference) return;
  int index = 0;
  // NextObjectPair fills the PairCopy and PairLive members and advances index. Pairs with a null
  // member are skipped.
  while (Command->SelectionOne.Backup->NextObjectPair(PairCopy, PairLive, index)) {
    if (!PairLive || !PairCopy) continue;
    if (draw) XorDraw(PairLive);
    TransformObject(PairLive, PairCopy, *Reference, ScaleX, ScaleY);
    if (draw) XorDraw(PairLive);
  }
}

void FuncResizeData::ResizeToCursor(bool record) {
  if (!Reference) return;
  // A box with no width would make the divisor zero, so that axis keeps factor 1. Example:
  // reference x = 0, MinX = 0, MaxX = 4, cursor 6 gives corner 4 and ScaleX 1.5. With the
  // reference at MaxX = 4 and cursor 2, the corner is MinX = 0 and ScaleX = (2-4)/(0-4) = 0.5.
  if (NearlyEqual(BoxWidth, 0.0, 0)) {
    ScaleX = 1.0;
  } else {
    // The corner away from the reference: the maximum, or the minimum when the
    // reference is on the right.
    const double corner = MaxX == Reference->x ? MinX : MaxX;
    ScaleX = (CursorX - Reference->x) / (corner - Reference->x);
  }
  if (NearlyEqual(BoxHeight, 0.0, 0)) {
    ScaleY = 1.0;
  } else {
    const double corner = MaxY == Reference->y ? MinY : MaxY;
    ScaleY = (CursorY - Reference->y) / (corner - Reference->y);
  }
  // MakeUniform runs before recording, so the log holds the factors that are actually applied.
  MakeUniform();
  if (record) RecordFactors(ScaleX, ScaleY, Reference);
  TransformAll(true, true);
}

bool FuncResizeData::AskScaleFactors() {
  if (!DialogService || !SystemObject) return false;
  if (Proportional) {
    SystemObject->PrintLine("Enter the factor to expand by :");
    DialogService->DialogBegin("Enter Scaling Factor ");
    DialogService->DialogAddDouble("Factor", FactorX);
    if (!DialogService->DialogRun()) return false;
    // A zero is replaced by 1 here. ApplyScaleFactors' own zero check therefore never fails after
    // this dialog.
    if (FactorX == 0.0) {
      DialogService->Inform("Scaling factor can not be equal to 0", "Vestrel");
      FactorX = 1.0;
    }
  } else {
    SystemObject->PrintLine("Enter the factors to expand by in X and Y directions :");
    DialogService->DialogBegin("Scaling Factors");
    DialogService->DialogAddDouble("X Factor", FactorX);
    DialogService->DialogAddDouble("Y Factor", FactorY);
    if (!DialogService->DialogRun()) return false;
    if (FactorX == 0.0 || FactorY == 0.0) {
      DialogService->Inform("Scaling factors can not be equal to 0", "Vestrel");
      FactorX = 1.0;
      FactorY = 1.0;
    }
  }
  if (Command) Command->FlowIndex = 2;
  return ApplyScaleFactors();
}

bool FuncResizeData::ApplyScaleFactors() {
  if (Proportional) {
    // Scale draws the box and pairs in XOR. Resize applies its factors without drawing and without
    // touching the box.
    ScaleX = ScaleY = FactorX;
    if (ScaleX == 0.0) return false;
    TransformAll(true, true);
  } else {
    ScaleX = FactorX;
    ScaleY = FactorY;
    if (ScaleX == 0.0 || ScaleY == 0.0) return false;
    TransformAll(false, false);
  }
  // Factors are logged only after they have been applied; a zero factor returns before this line.
  RecordFactors(ScaleX, ScaleY, Reference);
  return true;
}

bool FuncResizeData::AskNewDistance(double x, double y) {
  if (!DialogService || !SystemObject) return false;
  const bool horizontal = Axis == 'X';
  // Only the chosen axis counts, as an absolute distance in internal units.
  const double inches = horizontal ? std::fabs(MeasureX - x) : std::fabs(MeasureY - y);
  double shown = SystemObject->ToDisplayUnits(inches, false);
  SystemObject->PrintLine(horizontal ? "Enter new horizontal distance :" : "Enter new vertical distance :");
  // The number goes in place of the translated text's "%f"; the translation is
  // never used as a format of its own.
  char number[64];
  // Formatting with a literal format keeps text from the translation from ever reaching snprintf
  // as a format.
  std::snprintf(number, sizeof number, "%f", shown);
  AnsiString caption = SystemObject->Translate("Original measurement is %f");
  if (const auto at = caption.find("%f"); at != AnsiString::npos) caption.replace(at, 2, number);
  DialogService->DialogBegin(caption);
  DialogService->DialogAddDouble("New measurement :", shown);
  if (!DialogService->DialogRun()) return false;
  NewDistance = SystemObject->ToInternalUnits(shown, false);
  return true;
}

void MoveObjectsInDrawOrder(DrawingData& drawing, const std::vector<ObjectClass*>& objects, bool toBack) {
  std::vector<ObjectClass*> moving;
  // The drawing is walked rather than the list, so the objects keep their drawing order and a
  // duplicate in the list is moved only once.
  for (ObjectClass* object = drawing.FirstObject(); object; object = object->Next()) {
    if (std::find(objects.begin(), objects.end(), object) != objects.end()) moving.push_back(object);
  }
  if (moving.empty()) return;
  // In drawing order, each in front of the first object that stays (to the back)
  // or after the last one (to the front).
  ObjectClass* before = nullptr;
  if (toBack) {
    for (ObjectClass* object = drawing.FirstObject(); object; object = object->Next()) {
      if (std::find(moving.begin(), moving.end(), object) == moving.end()) {
        before = object;
        break;
      }
    }
  }
  for (ObjectClass* object : moving) drawing.MoveObjectBefore(object, before);
}

void FuncResizeData::ChangeDrawOrder(SelectType* tool, bool toBack) {
  DrawingData* drawing = CurrentDrawing();
  if (!tool || !drawing) return;
  std::vector<ObjectClass*> objects;
  ObjectClass* object = nullptr;
  PointClass* point = nullptr;
  tool->ResetIteration();
  // A tool yields an object once for each selected point, so the same object is added only once.
  while (tool->Next(object, point, true)) {
    if (std::find(objects.begin(), objects.end(), object) == objects.end()) objects.push_back(object);
  }
  MoveObjectsInDrawOrder(*drawing, objects, toBack);
}

// The scratch object is created at construction and owned for the record's lifetime.
FuncAddVertexData::FuncAddVertexData() : Scratch(std::make_unique<ObjectClass>('P')) {}
FuncAddVertexData::~FuncAddVertexData() = default;

void FuncAddVertexData::MoveVertex(double x, double y) {
  // The split is skipped until every point of the curve, the vertex and both corners are set.
  if (!Scratch || !X || !C || !E || !S || !Corner1 || !Corner2) return;
  SplitXarc(Scratch.get(), X, C, E, Corner1, S, Corner2, x, y);
}
