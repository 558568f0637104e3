// Pleat and HalfPleat of the Home palette: they open a piece for a pleat.
//
// Pleat cuts the piece along a line between two points of its outline and spreads
// it: the staying part S moves away from the folding part F by twice the depth d,
// and the opening is filled with the folded pleat, two layers U and W of width d
// each (U is F's mirror image in the pleat line, clipped at the line moved by d;
// W is U mirrored in that moved line). The layers are merged into the piece and what
// is left of U, F and W are the three fold lines, in line style "CENTER_LINE".
//
// HalfPleat adds a one-sided extension of depth d along one segment: the piece's
// mirror image in the segment, cut by the cut-and-join engine at the line d outside
// the segment; the strip next to the piece is merged into it and leaves the
// segment as the fold line.
//
// The remembered depths are inches, shown in the display unit of the moment, so
// they keep their length whichever unit is shown.
#include <cmath>
#include <exception>
#include <memory>
#include <numbers>
#include <vector>

#include "commands/command_families.h"
#include "commands/cut_join_engine.h"
#include "commands/cut_join_entry.h"
#include "core/command_palette.h"
#include "core/dialog_abs.h"
#include "core/select_type.h"
#include "core/system_abstract.h"
#include "model/areas.h"
#include "model/constructions.h"
#include "model/drawing.h"
#include "model/graphics.h"
#include "model/nearest.h"
#include "model/object.h"
#include "model/tolerance.h"

namespace {

constexpr int kCenterLine = 2;  // line style "CENTER_LINE"
constexpr const char* kRightObject = "Is this the right object to fold?";
constexpr const char* kNoTwoParts = "The pleat line does not divide the piece in two";

// The remembered depths (inches), living as long as the commands. The pleat's first
// run shows 1 in the display unit and keeps what was shown.
struct PleatMemory {
  double PleatDepth = 1.0;
  bool PleatDepthShown = false;
  double HalfPleatDepth = 1.0;
};

DrawingData* Drawing() { return SystemAbstract::CurrentDrawing(); }

void DrawXor(ObjectClass* object) {
  if (AbstractGraphics* screen = GetScreenGraphics(); screen && object) screen->DrawObjectXor(object);
}

void SetHighlight(ObjectClass* object, bool on) {
  DrawXor(object);
  for (PointClass* p : object->Points()) {
    if (on)
      p->SetHighlight(0);
    else
      p->ClearHighlight();
  }
  DrawXor(object);
}

// A position in the plane (points of objects cannot be copied).
struct Spot {
  double x = 0.0;
  double y = 0.0;
};

Spot Centroid(const ObjectClass* object) {
  Spot c;
  ObjectCentroid(object, c.x, c.y);
  return c;
}

// Every point mirrored in the line P1-P2; the types stay.
void MirrorObject(ObjectClass* object, const PointClass& p1, const PointClass& p2) {
  for (PointClass* p : object->Points()) MirrorPoint(*p, p1, p2, *p);
}

std::unique_ptr<ObjectClass> TwoPointLine(double x1, double y1, double x2, double y2) {
  auto line = std::make_unique<ObjectClass>('P');
  line->AddPoint(x1, y1, 'L');
  line->AddPoint(x2, y2, 'O');
  return line;
}

// ---- Pleat ----------------------------------------------------------------------------

// The pleat line is the command's temporary object; Obj[2] is the picked object.
ObjectClass* PleatLine(TFunction* sender) { return sender->Obj[1]; }

void PleatSelOne(TFunction* sender, SelBackup& selOne, bool& error) {
  sender->Obj[2] = nullptr;
  if (selOne.Tool != nullptr) {
    const std::vector<ObjectClass*> picked = selOne.Tool->SelectedObjects();
    if (!picked.empty()) sender->Obj[2] = picked.front();
  }
  DrawingData* drawing = Drawing();
  if (drawing == nullptr || sender->Obj[2] == nullptr) {
    error = true;
    return;
  }
  ObjectClass* line = drawing->AddHelperObject("Line");
  PointClass* first = line->AddPoint(0, 0, 'O');
  first->SetHighlight(0);
  line->flags |= ObjectClass::kConstructionFlag;
  sender->Obj[1] = line;
  DrawXor(line);
}

// The line's first point to the outline point nearest the cursor.
void FollowCursor(TFunction* sender, double x, double y) {
  ObjectClass* line = PleatLine(sender);
  ObjectClass* object = sender->Obj[2];
  if (line == nullptr || object == nullptr || line->FirstPoint() == nullptr) return;
  DrawXor(line);
  double nx = x;
  double ny = y;
  NearestPointOnObject(x, y, object, nx, ny, nullptr);
  line->FirstPoint()->x = nx;
  line->FirstPoint()->y = ny;
  DrawXor(line);
}

void PleatMoving(TFunction* sender, double& x, double& y, SelBackup&, SelBackup&, SelBackup&, bool&) {
  FollowCursor(sender, x, y);
}

void PleatInputOne(TFunction* sender, double& x, double& y, SelBackup&, SelBackup&, SelBackup&, bool&) {
  FollowCursor(sender, x, y);
  ObjectClass* line = PleatLine(sender);
  if (line == nullptr || line->FirstPoint() == nullptr) return;
  DrawXor(line);
  PointClass* first = line->FirstPoint();
  first->type = 'L';
  line->AddPoint(first->x, first->y, 'O');
  DrawXor(line);
}

// Offers the two parts in turn until one is accepted as the folding part; null when
// the question is cancelled (or its answers run out in a replay or macro).
ObjectClass* AskFoldingPart(ObjectClass* first, ObjectClass* second) {
  for (ObjectClass* offered = first;; offered = offered == first ? second : first) {
    SetHighlight(offered, true);
    const int answer = DialogService->AskYesNoCancel(kRightObject);
    SetHighlight(offered, false);
    if (answer == 1) return offered;
    if (answer != 0) return nullptr;
  }
}

void PleatInputTwo(PleatMemory& memory, TFunction* sender, double x, double y, SelBackup& selOne, bool& error) {
  FollowCursor(sender, x, y);
  DrawingData* drawing = Drawing();
  ObjectClass* line = PleatLine(sender);
  ObjectClass* p = sender->Obj[2];
  if (drawing == nullptr || line == nullptr || p == nullptr || line->PointCount() < 2) {
    error = true;
    return;
  }
  double shown = memory.PleatDepthShown ? SystemObject->ToDisplayUnits(memory.PleatDepth, false) : 1.0;
  const bool accepted = DialogService->AskPleat(shown);
  memory.PleatDepth = SystemObject->ToInternalUnits(shown, false);
  memory.PleatDepthShown = true;
  if (!accepted) {
    error = true;
    return;
  }
  const double d = memory.PleatDepth;

  if (selOne.Tool != nullptr) selOne.Tool->UnselectAll(true, false);
  if (p->groupId == 0) p->SetGroupId(drawing->NewGroup());
  const int g = p->groupId;

  ObjectClass* n = drawing->AddObject(p->type == 'm' ? 'P' : p->type);
  SplitObjectByLine(n, p, line);
  // A line whose ends meet (or miss the outline) leaves no two parts to spread.
  if (n->PointCount() < 3 || p->PointCount() < 3) {
    DialogService->ReportError(kNoTwoParts);
    error = true;
    return;
  }

  ObjectClass* f = AskFoldingPart(n, p);
  if (f == nullptr) {
    error = true;
    return;
  }
  ObjectClass* s = f == n ? p : n;

  // V: 2d across the pleat line, away from the folding part.
  PointClass* l1 = line->FirstPoint();
  PointClass* l2 = l1->Next();
  const double across = PointAngle(*l1, *l2) + std::numbers::pi / 2;
  double vx = 2 * d * std::cos(across);
  double vy = 2 * d * std::sin(across);
  const Spot fc = Centroid(f);
  const Spot sc = Centroid(s);
  if (Distance(sc.x + vx, sc.y + vy, fc.x, fc.y) < PointDistance(sc, fc)) {
    vx = -vx;
    vy = -vy;
  }

  // The piece's other group members on the staying side go with it.
  const double lineAngle = PointAngle(*l1, *l2);
  const auto side = [&](const Spot& c) {
    const double sine = std::sin(PointAngle(*l1, c) - lineAngle);
    return (sine > 0) - (sine < 0);
  };
  const int foldSide = side(fc);
  std::vector<ObjectClass*> moving;
  for (int i = 1;; ++i) {
    ObjectClass* member = drawing->GroupMember(g, i);
    if (member == nullptr) break;
    if (member == p) continue;
    const int memberSide = side(Centroid(member));
    if (memberSide == 0 || memberSide != foldSide) moving.push_back(member);
  }
  for (ObjectClass* member : moving) CopyPointsOffset(member, member, vx, vy);
  n->SetGroupId(g);

  // The first layer: F's image in the pleat line, up to the line moved by d.
  auto m1 = std::make_unique<ObjectClass>('P');
  m1->CopyFrom(*f);
  MirrorObject(m1.get(), *l1, *l2);
  CopyPointsOffset(line, line, vx / 2, vy / 2);
  std::unique_ptr<ObjectClass> cut = TwoPointLine(l1->x, l1->y, l2->x, l2->y);
  ClipLineToObject(m1.get(), cut.get());
  auto other = std::make_unique<ObjectClass>('P');
  SplitObjectByLine(other.get(), m1.get(), cut.get());
  std::unique_ptr<ObjectClass> u =
      PointDistance(Centroid(m1.get()), fc) <= PointDistance(Centroid(other.get()), fc) ? std::move(m1)
                                                                                       : std::move(other);
  // The second layer: the first folded back over the moved line.
  auto w = std::make_unique<ObjectClass>('P');
  w->CopyFrom(*u);
  MirrorObject(w.get(), *l1, *l2);

  CopyPointsOffset(s, s, vx, vy);
  MergeObjects(u.get(), w.get());
  MergeObjects(s, u.get());
  MergeObjects(f, u.get());
  MergeObjects(s, f);

  ObjectClass* uPlaced = u.release();
  ObjectClass* wPlaced = w.release();
  drawing->MoveObjectBefore(uPlaced, f);
  drawing->MoveObjectBefore(wPlaced, f);
  for (ObjectClass* fold : {uPlaced, f, wPlaced}) {
    fold->SetLineStyle(kCenterLine);
    fold->SetGroupId(g);
  }
}

// ---- Half Pleat -----------------------------------------------------------------------

void HalfPleatSelOne(PleatMemory& memory, SelBackup& selOne, bool& error) {
  DrawingData* drawing = Drawing();
  ObjectClass* p = nullptr;
  PointClass* a = nullptr;
  if (selOne.Tool != nullptr) {
    selOne.Tool->ResetIteration();
    ObjectClass* object = nullptr;
    PointClass* point = nullptr;
    if (selOne.Tool->Next(object, point, true)) {
      p = object;
      a = point;
    }
    selOne.Tool->ResetIteration();
  }
  PointClass* b = p && a ? p->NextPoint(a) : nullptr;
  if (drawing == nullptr || b == nullptr || b == a) {
    error = true;
    return;
  }

  auto c = std::make_unique<ObjectClass>('P');
  c->CopyFrom(*p);
  MirrorObject(c.get(), *a, *b);

  double shown = SystemObject->ToDisplayUnits(memory.HalfPleatDepth, false);
  DialogService->DialogBegin("Pleat depth");
  DialogService->DialogAddDouble("Width", shown);
  const bool accepted = DialogService->DialogRun();
  memory.HalfPleatDepth = SystemObject->ToInternalUnits(shown, false);
  if (!accepted) {
    error = true;
    return;
  }
  const double d = memory.HalfPleatDepth;

  // The depth line, d outside the segment.
  const double along = PointAngle(*a, *b);
  const double vx = d * std::cos(along + std::numbers::pi / 2);
  const double vy = d * std::sin(along + std::numbers::pi / 2);
  const Spot pc = Centroid(p);
  Spot q{a->x + vx, a->y + vy};
  if (PointDistance(q, pc) < PointDistance(*a, pc)) {
    q.x = a->x - vx;
    q.y = a->y - vy;
  }
  // Every point of the mirror image lies within the piece's box diagonal of A, so a
  // line reaching that far (and a little more) each way from Q crosses the whole
  // image; the larger side of the box alone falls short along a slanting segment
  // longer than the piece is wide or high, and the cut would then leave the image
  // whole.
  ComputeObjectExtent(p->extent, p);
  const double e = std::hypot(p->extent.right - p->extent.left, p->extent.top - p->extent.bottom) + d;
  const double ux = std::cos(along);
  const double uy = std::sin(along);
  std::unique_ptr<ObjectClass> line = TwoPointLine(q.x - e * ux, q.y - e * uy, q.x + e * ux, q.y + e * uy);

  // The mirror image cut at the depth line; the part next to the piece is the strip.
  std::unique_ptr<ObjectClass> kept;
  double keptDistance = 0;
  try {
    CutClass engine(true);
    engine.ObjectOne = ContourOfObject(*c);
    engine.ObjectTwo = ContourOfObject(*line);
    engine.Cut();
    engine.FindIntersections(c.get(), line.get());
    for (const auto& contour : engine.Results) {
      std::unique_ptr<ObjectClass> result = ObjectOfContour(*contour);
      if (result->PointCount() == 0) continue;
      result->CopyAttributes(*c);
      CutClass::RefitArcs(result.get(), c.get(), nullptr);
      CutClass::RefitArcs(result.get(), line.get(), nullptr);
      engine.CopyPointAttributes(result.get(), c.get(), line.get());
      const double distance = PointDistance(Centroid(result.get()), pc);
      if (!kept || distance < keptDistance) {
        kept = std::move(result);
        keptDistance = distance;
      }
    }
  } catch (const std::exception& failure) {
    DialogService->ReportError(failure.what());
    error = true;
    return;
  }
  if (!kept) {
    error = true;
    return;
  }
  if (p->groupId == 0) p->SetGroupId(drawing->NewGroup());
  kept->SetGroupId(p->groupId);
  MergeObjects(p, kept.get());
  kept->SetLineStyle(kCenterLine);
  drawing->MoveObjectBefore(kept.release(), p);
}

}  // namespace

void AddPleatCommands(CommandPalette& palette) {
  auto memory = std::make_shared<PleatMemory>();
  TFunction& pleat = palette.Add({.name = "Pleat",
                                  .flow = rSelMoveMove,
                                  .option = {fHideNoObj},
                                  .selOne = fSelectOneObj,
                                  .movingOnePrompt = "Select first point of pleat :",
                                  .movingTwoPrompt = "Select second point of pleat :",
                                  .prompts = {kRightObject, kNoTwoParts},
                                  .help = 52150,
                                  .repeat = true,
                                  .refreshWhenDone = true,
                                  .changedWhenDone = true});
  pleat.OnSelOne = PleatSelOne;
  pleat.OnMovingOne = PleatMoving;
  pleat.OnInputOne = PleatInputOne;
  pleat.OnMovingTwo = PleatMoving;
  pleat.OnInputTwo = [memory](TFunction* sender, double& x, double& y, SelBackup& selOne, SelBackup&, SelBackup&,
                              bool& error) { PleatInputTwo(*memory, sender, x, y, selOne, error); };

  palette
      .Add({.name = "HalfPleat",
            .flow = fSel,
            .option = {fHideNoObj},
            .selOne = fSelectOneSegment,
            .selOnePrompt = "Select segment for pleat :",
            .help = 52150,
            .repeat = true,
            .refreshWhenDone = true,
            .changedWhenDone = true})
      .OnSelOne = [memory](TFunction*, SelBackup& selOne, bool& error) { HalfPleatSelOne(*memory, selOne, error); };
}
