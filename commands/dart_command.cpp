// Dart of the Home palette: closes a dart drafted in a piece's outline the way it is
// sewn. The outline runs from one dart end P1 (on the seam) in to the apex A and out
// to the other end P2. Folding P1 onto P2 about the dart's centre line (A to the
// midpoint M of P1 and P2) folds the seam next to P1 over the leg A-P1; where that
// folded seam meets the centre line is the cap point K. The run P1 ... A ... P2 is
// replaced by the cap P1, K, P2 (a curve from P1 to K when the seam next to P1 is a
// curve), and the removed legs become an object of their own in the piece's group.
//
// The outline is walked vertex by vertex (curve corners are skipped), so a dart end
// picked on a curve corner is never met: the walk is bounded and such a pick ends
// the command with a message.
#include <cmath>
#include <memory>

#include "commands/command_families.h"
#include "core/command_palette.h"
#include "core/dialog_abs.h"
#include "core/select_type.h"
#include "core/system_abstract.h"
#include "model/constructions.h"
#include "model/drawing.h"
#include "model/intersections.h"
#include "model/object.h"
#include "model/tolerance.h"

namespace {

constexpr const char* kNotSameObject = "Points aren't on the same object";
constexpr const char* kNotOnOutline = "The dart's points must be vertices of the outline, not curve corners";
constexpr const char* kCapMissesCentre = "The folded seam does not meet the dart's centre line";
// Half the length of the centre line searched for the cap point on a curved seam.
constexpr double kCentreLineReach = 100.0;

// The picked point and its object, after which the tool is released: its marks
// cleared, its items unpicked, the tool deleted and the slot emptied, so that the
// core's clean-up finds nothing of it.
void TakePoint(SelBackup& selection, ObjectClass*& object, PointClass*& point) {
  object = nullptr;
  point = nullptr;
  SelectType* tool = selection.Tool;
  if (tool == nullptr) return;
  ObjectClass* o = nullptr;
  PointClass* p = nullptr;
  tool->ResetIteration();
  if (tool->Next(o, p, true)) {
    object = o;
    point = p;
  }
  tool->ResetIteration();
  if (SystemObject && SystemObject->ActiveSelectionTool == tool) SystemObject->ActiveSelectionTool = nullptr;
  tool->UnselectAll(true, true);
  selection.Tool = nullptr;
}

enum class Met { kP1, kP2, kNeither };

// Walks from A by vertices (forwards or backwards) to the first of P1 and P2; a
// walk that comes round to A again (or runs past every point) meets neither.
Met Walk(const ObjectClass* piece, const PointClass* a, const PointClass* p1, const PointClass* p2,
         bool forwards) {
  const PointClass* p = a;
  for (int steps = 0; steps <= piece->PointCount(); ++steps) {
    p = forwards ? piece->NextVertex(p) : piece->PrevVertex(p);
    if (p == nullptr || p == a) return Met::kNeither;
    if (p == p1) return Met::kP1;
    if (p == p2) return Met::kP2;
  }
  return Met::kNeither;
}

PointClass* AddCopy(ObjectClass* object, const PointClass& from, PointType type) {
  PointClass* copy = object->InsertPointAfter(nullptr);
  copy->CopyFrom(from);
  copy->type = type;
  return copy;
}

void DartSelThree(TFunction*, SelBackup& selOne, SelBackup& selTwo, SelBackup& selThree, bool& error) {
  ObjectClass* o1 = nullptr;
  ObjectClass* o2 = nullptr;
  ObjectClass* o3 = nullptr;
  PointClass* p1 = nullptr;
  PointClass* p2 = nullptr;
  PointClass* a = nullptr;
  TakePoint(selOne, o1, p1);
  TakePoint(selTwo, o2, p2);
  TakePoint(selThree, o3, a);
  DrawingData* drawing = SystemAbstract::CurrentDrawing();
  if (drawing == nullptr || !p1 || !p2 || !a) {
    error = true;
    return;
  }
  if (o1 != o2 || o2 != o3) {
    DialogService->ReportError(kNotSameObject);
    error = true;
    return;
  }
  ObjectClass* piece = o1;

  // Which way the outline runs through the dart, and the seam next to P1.
  const Met forwards = Walk(piece, a, p1, p2, true);
  const Met backwards = Walk(piece, a, p1, p2, false);
  if (forwards == Met::kNeither || backwards == Met::kNeither || forwards == backwards) {
    DialogService->ReportError(kNotOnOutline);
    error = true;
    return;
  }
  // The outline runs P2 ... A ... P1 in its own order.
  const bool reversed = forwards == Met::kP1;
  PointClass* o = nullptr;
  // The seam curve next to P1 as X, C, E; X null when the seam is straight.
  PointClass* cx = nullptr;
  PointClass* cc = nullptr;
  PointClass* ce = nullptr;
  if (reversed) {
    o = piece->NextVertex(p1);
    if (p1->type == 'X') {
      cx = p1;
      cc = piece->NextPoint(p1);
      ce = piece->NextPoint(cc);
    }
  } else {
    o = piece->PrevVertex(p1);
    if (o && o->type == 'X') {
      cx = o;
      cc = piece->NextPoint(o);
      ce = p1;
    }
  }
  if (o == nullptr) {
    error = true;
    return;
  }
  const PointClass m((p1->x + p2->x) / 2, (p1->y + p2->y) / 2, 'L');

  ObjectClass* cap = nullptr;
  if (cx == nullptr) {
    // Straight seam: O folded over the leg gives the seam's direction from P1.
    PointClass folded;
    MirrorPoint(folded, *a, *p1, *o);
    PointClass k;
    if (!IntersectInfiniteLinesPt(*a, m, *p1, folded, k)) {
      error = true;
      return;
    }
    cap = drawing->AddObject('P');
    AddCopy(cap, *p1, 'L');
    cap->AddPoint(k.x, k.y, 'L');
    AddCopy(cap, *p2, 'O');
  } else {
    // Curved seam: the curve folded over the leg, running from P1 outwards.
    const bool fromP1 = cx == p1;
    const PointClass* ends[3] = {fromP1 ? cx : ce, cc, fromP1 ? ce : cx};
    ObjectClass mirrored('P');
    const PointType types[3] = {'X', 'C', 'O'};
    for (int i = 0; i < 3; ++i) {
      PointClass image;
      MirrorPoint(image, *p1, *a, *ends[i]);
      mirrored.AddPoint(image.x, image.y, types[i]);
    }
    const double toM = PointAngle(*a, m);
    PointClass lineStart;
    PointClass lineEnd;
    PolarPointFrom(m, kCentreLineReach, toM, lineStart);
    PolarPointFrom(m, -kCentreLineReach, toM, lineEnd);
    PointClass first;
    PointClass second;
    const int hits =
        IntersectSegmentWithXarcAt(&mirrored, mirrored.FirstPoint(), &lineStart, &lineEnd, first, second, true);
    if (hits == 0) {
      // Nothing can be closed; saying so beats a "done" that changed nothing.
      DialogService->ReportError(kCapMissesCentre);
      error = true;
      return;
    }
    const PointClass& k = hits == 1 || PointDistance(first, *p1) <= PointDistance(second, *p1) ? first : second;
    cap = drawing->AddObject('P');
    PointClass* start = AddCopy(cap, *p1, 'X');
    PointClass* corner = cap->AddPoint(k.x, k.y, 'C');
    PointClass* end = cap->AddPoint(k.x, k.y, 'L');
    AddCopy(cap, *p2, 'O');
    const PointClass* mx = mirrored.FirstPoint();
    const PointClass* mc = mx->Next();
    MatchXarcCorner(*mx, *mc, *mc->Next(), *start, *corner, *end);
  }

  // The cap takes the dart's place; its object receives the removed legs.
  if (reversed) {
    cap->Reverse();
    ReplacePointRun(piece, p2, p1, cap, cap->FirstPoint(), cap->LastPoint());
  } else {
    ReplacePointRun(piece, p1, p2, cap, cap->FirstPoint(), cap->LastPoint());
  }
  if (cap->LastPoint()) cap->LastPoint()->type = 'O';

  if (piece->groupId == 0) piece->SetGroupId(drawing->NewGroup());
  cap->SetGroupId(piece->groupId);
}

}  // namespace

void AddDartCommands(CommandPalette& palette) {
  palette
      .Add({.name = "Dart",
            .flow = rSelSelSel,
            .option = {fHideNoPoly},
            .selOne = fSelectOnePoint,
            .selTwo = fSelectOnePoint,
            .selThree = fSelectOnePoint,
            .selOnePrompt = "Enter Point to Fold :",
            .selTwoPrompt = "Enter Point To Fold To :",
            .selThreePrompt = "Enter Dart Apex :",
            .prompts = {kNotOnOutline, kCapMissesCentre},
            .help = 52130,
            .repeat = true,
            .refreshWhenDone = true,
            .changedWhenDone = true})
      .OnSelThree = DartSelThree;
}
