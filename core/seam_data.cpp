#include "core/seam_data.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/dialog_abs.h"
#include "core/system_abstract.h"
#include "core/t_function.h"
#include "model/areas.h"
#include "model/constructions.h"
#include "model/current_drawing.h"
#include "model/drawing.h"
#include "model/graphics.h"
#include "model/intersections.h"
#include "model/nearest.h"
#include "model/object.h"
#include "model/tolerance.h"

namespace {

// The sine of the angle below which two lines count as parallel.
constexpr double kParallelSine = 1e-9;

bool Contains(const std::vector<PointClass*>& points, const PointClass* p) {
  return std::find(points.begin(), points.end(), p) != points.end();
}

PointClass Midpoint(const PointClass& a, const PointClass& b) {
  return PointClass((a.x + b.x) / 2, (a.y + b.y) / 2, 0);
}

// The point before `point` in the piece's chain, or null for the first.
PointClass* ChainPrevious(const ObjectClass* piece, const PointClass* point) {
  PointClass* prev = nullptr;
  for (PointClass* p : piece->Points()) {
    if (p == point) return prev;
    prev = p;
  }
  return nullptr;
}

// The dialog value of a stored width: 1 display unit while nothing is stored.
double ShownWidth(double inches, bool stored) {
  return stored ? SystemObject->ToDisplayUnits(inches, false) : 1.0;
}

// The other end of the edge a-b on the source curve whose corner is `corner`: a
// becomes the start of a curve of its own, with a new corner after it placed on
// the part of the source curve between a and b.
void GiveEndItsCorner(ObjectClass* piece, PointClass* a, const PointClass& b, const ObjectClass* source,
                      const PointClass* corner) {
  const PointClass* x = source->PrevPoint(corner);
  const PointClass* e = source->NextPoint(corner);
  if (!a || !x || !e) return;
  a->type = 'X';
  PointClass* c = piece->InsertPointAfter(a);
  if (!c) return;
  c->type = 'C';
  if (!SubcurveCornerPt(*x, *corner, *e, *a, b, *c)) {
    c->x = (a->x + b.x) / 2;
    c->y = (a->y + b.y) / 2;
  }
}

}  // namespace

bool DirectionsDiffer(const PointClass& p, const PointClass& q, const PointClass& r, const PointClass& s) {
  const double a = std::fabs(PointAngle(p, q));
  const double b = std::fabs(PointAngle(r, s));
  return std::fabs(std::sin(a - b)) >= std::sin(std::numbers::pi / 4);
}

ObjectClass* SeamData::Piece() const { return Command ? Command->Obj[0] : nullptr; }

PointClass* SeamData::StepBack(const ObjectClass* source, const PointClass* point) const {
  return WalkingForwards() ? StepToPreviousPoint(source, point) : StepToNextPoint(source, point);
}

void SeamData::OffsetVertex(ObjectClass* source, PointClass* v, double d1, double d2) {
  ObjectClass* piece = Piece();
  if (!piece || !source || !v) return;
  PointClass* next = WalkDirection(source, v);
  PointClass* before = StepBack(source, v);
  if (!next || !before) return;
  const bool startsCurve = next->type == 'C';

  // The source curve that ends at V, when the piece's last point is an offset corner.
  PointClass* last = piece->LastPoint();
  const PointClass* curveCorner = nullptr;
  const PointClass* curveStart = nullptr;
  if (last && last->type == 'C') {
    curveCorner = before;
    curveStart = StepBack(source, before);
  }
  if (last && last->type == 'O') last->type = 'L';

  const int side = (WalkingForwards() ? SideFlag : !SideFlag) ? 1 : 0;
  PointClass* copy = piece->InsertPointAfter(nullptr);
  copy->CopyFrom(*v);
  copy->type = startsCurve ? 'X' : 'L';
  OffsetCorner(*before, *v, *next, d1, d2, side, *copy);
  if (startsCurve) {
    PointClass* corner = piece->InsertPointAfter(nullptr);
    corner->CopyFrom(*next);
    corner->type = 'C';
    OffsetCorner(*v, *next, *WalkDirection(source, next), d1, d2, side, *corner);
  }
  if (curveCorner && curveStart) {
    PointClass* offsetCorner = ChainPrevious(piece, copy);
    PointClass* offsetStart = offsetCorner ? ChainPrevious(piece, offsetCorner) : nullptr;
    if (offsetStart) MatchXarcCorner(*curveStart, *curveCorner, *v, *offsetStart, *offsetCorner, *copy);
  }
  if (piece->LastPoint()->type == 'L') piece->LastPoint()->type = 'O';
}

void SeamData::ContinueSegmentSelection(PointClass* point) {
  if (!Command || !point) return;
  auto* first = dynamic_cast<SelectSegment*>(Command->SelectionOne.Tool);
  auto* second = dynamic_cast<SelectSegment*>(Command->SelectionTwo.Tool);
  if (!first || !second) return;
  // The second tool starts on the source outline, not on a working copy.
  if (!first->Items.empty()) {
    const ObjectClass* source = first->Items.front().object;
    if (source && !source->HasPoint(point)) {
      if (PointClass* onSource = FindPointAt(source, point->x, point->y)) point = onSource;
    }
  }
  second->ContinueFrom(*first, point);
}

bool SeamData::ReadRun(ObjectClass*& source, PointClass*& start, PointClass*& end,
                       std::vector<PointClass*>& picked) {
  if (!Command) return false;
  auto* tool = dynamic_cast<SelectSegment*>(Command->SelectionOne.Tool);
  if (!tool || tool->Items.empty()) return false;
  source = tool->Items.front().object;
  if (const DecurvedObject* copy = tool->CopyOf(source)) source = copy->Copy.get();
  start = tool->StartPoint();
  end = tool->EndPoint();
  if (!source || !start || !end || !source->HasPoint(start) || !source->HasPoint(end)) return false;
  WalkDirection = tool->Direction;
  StartPoint = start;
  picked.clear();
  ObjectClass* object = nullptr;
  PointClass* point = nullptr;
  tool->ResetIteration();
  while (tool->Next(object, point, false)) {
    if (object == source && point) picked.push_back(point);
  }
  return true;
}

bool SeamData::MakePiece(ObjectClass* source, bool copyAttributes) {
  DrawingData* drawing = CurrentDrawing();
  if (!drawing || !Command || !source) return false;
  ObjectClass* piece = drawing->AddObject(source->type);
  if (!piece) return false;
  if (copyAttributes) piece->CopyAttributes(*source);
  Command->Obj[0] = piece;
  SideFlag = SignedArea(source) < 0;
  return true;
}

void SeamData::DropPiece() {
  if (ObjectClass* piece = Piece()) {
    if (DrawingData* drawing = CurrentDrawing()) drawing->DeleteObject(piece);
    Command->Obj[0] = nullptr;
  }
}

void SeamData::OffsetRun(ObjectClass* source, PointClass* start, PointClass* end,
                         const std::vector<PointClass*>& picked, double first, double later) {
  bool any = false;
  const auto offset = [&](PointClass* p) {
    const double d = any ? later : first;
    OffsetVertex(source, p, d, d);
    any = true;
  };
  const bool startPicked = Contains(picked, start);
  if (!startPicked) offset(start);
  PointClass* p = start;
  for (int steps = 0; p && steps <= source->PointCount(); ++steps) {
    if (Contains(picked, p)) offset(p);
    if (p == end) break;
    p = WalkDirection(source, p);
  }
  if (startPicked) offset(end);
}

void SeamData::SeamAllowance(bool& error) {
  if (!DialogService || !SystemObject) {
    error = true;
    return;
  }
  double distance = OffsetDistance;
  int mode = DialogService->AskSeamAllowance(distance, true);
  FirstDistance = distance;
  OffsetDistance = distance;
  if (mode == 0) {
    error = true;
    return;
  }
  ObjectClass* source = nullptr;
  PointClass* start = nullptr;
  PointClass* end = nullptr;
  std::vector<PointClass*> picked;
  if (!ReadRun(source, start, end, picked) || !MakePiece(source, true)) {
    error = true;
    return;
  }
  ContinueSegmentSelection(end);
  ObjectClass* piece = Piece();
  OffsetRun(source, start, end, picked, distance, distance);
  if (piece->LastPoint() && piece->LastPoint()->type == 'C') {
    piece->DeletePoint(piece->LastPoint());
    if (piece->LastPoint()) piece->LastPoint()->type = 'O';
  }

  if (mode == 2) {
    double shown = SystemObject->ToDisplayUnits(OffsetDistance, false);
    DialogService->DialogBegin("Offset last segment");
    DialogService->DialogAddDouble("Offset Distance :", shown);
    if (!DialogService->DialogRun()) {
      error = true;
      return;
    }
    const double rest = SystemObject->ToInternalUnits(shown, false);
    if (PointClass* last = piece->LastPoint()) {
      const bool corner = last->type == 'C';
      piece->DeletePoint(last);
      if (corner && piece->LastPoint()) piece->DeletePoint(piece->LastPoint());
    }
    PointClass* p = end;
    for (int steps = 0; p && p != start && steps <= source->PointCount(); ++steps) {
      if (p->type != 'C') {
        OffsetVertex(source, p, OffsetDistance, rest);
        OffsetDistance = rest;
      }
      p = WalkDirection(source, p);
    }
    if (PointClass* first = piece->FirstPoint()) {
      piece->DeletePoint(first);
      if (piece->FirstPoint() && piece->FirstPoint()->type == 'C') piece->DeletePoint(piece->FirstPoint());
    }
    OffsetVertex(source, start, rest, FirstDistance);
    if (piece->LastPoint() && piece->LastPoint()->type == 'O') piece->LastPoint()->type = 'L';
  }

  // A run that ends one segment (or one curve) before its start closes the piece.
  PointClass* afterEnd = WalkDirection(source, end);
  if (afterEnd == start || (afterEnd && afterEnd->type == 'C' && WalkDirection(source, afterEnd) == start)) {
    mode = 2;
  }
  if (mode == 2 || mode == 3) ++Command->FlowIndex;
  if (AbstractGraphics* screen = GetScreenGraphics()) screen->DrawObjectXor(piece);
}

ObjectClass* SeamData::OffsetFacingRun(ObjectClass*& source, PointClass*& start, PointClass*& end, double first,
                                       double later, int lastType) {
  std::vector<PointClass*> picked;
  if (!ReadRun(source, start, end, picked) || !MakePiece(source, false)) return nullptr;
  ContinueSegmentSelection(end);
  ObjectClass* piece = Piece();
  OffsetRun(source, start, end, picked, first, later);
  ++Command->FlowIndex;
  if (piece->LastPoint() && piece->LastPoint()->type == 'C') {
    piece->DeletePoint(piece->LastPoint());
    if (piece->LastPoint()) piece->LastPoint()->type = lastType;
  }
  if (piece->PointCount() < 2) {
    DropPiece();
    return nullptr;
  }
  return piece;
}

void SeamData::StraightFacing(bool& error) {
  if (!DialogService || !SystemObject) {
    error = true;
    return;
  }
  double shown = ShownWidth(FacingWidth, FacingWidth != 0.0);
  DialogService->DialogBegin("Width of Facing");
  DialogService->DialogAddDouble("Width", shown);
  if (!DialogService->DialogRun()) {
    error = true;
    return;
  }
  const double width = SystemObject->ToInternalUnits(shown, false);
  FacingWidth = width;

  ObjectClass* source = nullptr;
  PointClass* start = nullptr;
  PointClass* end = nullptr;
  ObjectClass* piece = OffsetFacingRun(source, start, end, -width, -width, 'L');
  if (!piece) {
    error = true;
    return;
  }

  // Where the outline turns away at an end, the facing ends on the outline at its
  // width from the run's end instead of at the offset corner.
  PointClass* before = StepBack(source, start);
  PointClass* h = piece->FirstPoint();
  bool startMoved = false;
  bool endMoved = false;
  if (DirectionsDiffer(*start, *before, *h, *h->Next())) {
    PointClass found;
    if (PointAtDistanceFrom(source, *start, width, Midpoint(*start, *before), found)) {
      h->x = found.x;
      h->y = found.y;
      startMoved = true;
    }
  }
  PointClass* after = WalkDirection(source, end);
  PointClass* t = piece->LastPoint();
  if (PointClass* tPrev = ChainPrevious(piece, t); tPrev && DirectionsDiffer(*end, *after, *t, *tPrev)) {
    PointClass found;
    if (PointAtDistanceFrom(source, *end, width, Midpoint(*end, *after), found)) {
      t->x = found.x;
      t->y = found.y;
      endMoved = true;
    }
  }
  CloseFacing(source, start, end, startMoved, endMoved);
}

void SeamData::CloseFacing(ObjectClass* source, PointClass* start, PointClass* end, bool startOnOutline,
                           bool endOnOutline) {
  ObjectClass* piece = Piece();
  PointClass* startOffset = piece->FirstPoint();
  PointClass* endOffset = piece->LastPoint();
  PointClass* lastOffset = nullptr;
  PointClass* startCopy = nullptr;
  PointClass* endCopy = nullptr;
  const auto append = [&](PointClass* p) {
    PointClass* copy = piece->InsertPointAfter(nullptr);
    copy->CopyFrom(*p);
    if (p == start) startCopy = copy;
    if (p == end) endCopy = copy;
  };
  // The source run in its own order: S to E walking forwards, E to S backwards.
  PointClass* from = WalkingForwards() ? start : end;
  PointClass* to = WalkingForwards() ? end : start;
  if (WalkingForwards()) piece->Reverse();
  lastOffset = piece->LastPoint();
  PointClass* p = from;
  for (int steps = 0; p && steps <= source->PointCount(); ++steps) {
    append(p);
    if (p == to) break;
    p = source->NextPoint(p);
  }
  if (lastOffset->type == 'O') lastOffset->type = 'L';
  if (piece->LastPoint()->type == 'X') piece->LastPoint()->type = 'L';

  // An end on a curve of the source: the edge between the offset end and the run's
  // end runs along that curve, so it gets a corner of its own.
  PointClass* before = StepBack(source, start);
  PointClass* after = WalkDirection(source, end);
  const auto cornerAt = [&](PointClass* offsetEnd, PointClass* sourceCopy, const PointClass* corner) {
    // In the closed ring the edge runs from the point that comes first.
    if (piece->NextPoint(offsetEnd) == sourceCopy) {
      GiveEndItsCorner(piece, offsetEnd, *sourceCopy, source, corner);
    } else {
      GiveEndItsCorner(piece, sourceCopy, *offsetEnd, source, corner);
    }
  };
  if (startOnOutline && before && before->type == 'C' && startCopy) cornerAt(startOffset, startCopy, before);
  if (endOnOutline && after && after->type == 'C' && endCopy) cornerAt(endOffset, endCopy, after);
  for (PointClass* q : piece->Points()) {
    if (q->type == 'O') q->type = 'L';
  }
}

void SeamData::CurvedFacing(bool& error) {
  if (!DialogService || !SystemObject) {
    error = true;
    return;
  }
  const bool stored = EndOneWidth != 0.0;
  double shownOne = ShownWidth(EndOneWidth, stored);
  double shownTwo = ShownWidth(EndTwoWidth, stored);
  DialogService->DialogBegin("Width of Facing");
  DialogService->DialogAddDouble("End One", shownOne);
  DialogService->DialogAddDouble("End Two", shownTwo);
  if (!DialogService->DialogRun()) {
    error = true;
    return;
  }
  const double w1 = SystemObject->ToInternalUnits(shownOne, false);
  const double w2 = SystemObject->ToInternalUnits(shownTwo, false);
  EndOneWidth = w1;
  EndTwoWidth = w2;

  ObjectClass* source = nullptr;
  PointClass* start = nullptr;
  PointClass* end = nullptr;
  ObjectClass* piece = OffsetFacingRun(source, start, end, -w1, -w2, 'O');
  if (!piece) {
    error = true;
    return;
  }

  // The line across the facing's start: through c, at w1 along the outline from S,
  // perpendicular to the outline there.
  PointClass* before = StepBack(source, start);
  PointClass c;
  const bool startOnOutline = PointAtDistanceFrom(source, *start, w1, Midpoint(*start, *before), c);
  PointClass cAcross;
  PolarPointTo(c.x, c.y, 1.0, PointAngle(*start, *before) + std::numbers::pi / 2, cAcross);

  // The line across its end, past any source edges that run parallel to the last
  // offset edge.
  PointClass* originalEnd = end;
  PointClass* after = WalkDirection(source, end);
  bool extended = false;
  {
    const PointClass* t = piece->LastPoint();
    const PointClass* tPrev = ChainPrevious(piece, t);
    // Parallel to rounding: offset points carry the rounding of their construction.
    for (int steps = 0; tPrev && steps < source->PointCount(); ++steps) {
      if (std::fabs(std::sin(PointAngle(*end, *after) - PointAngle(*tPrev, *t))) >= kParallelSine) break;
      end = after;
      after = WalkDirection(source, after);
      extended = true;
    }
  }
  PointClass e;
  bool endOnOutline = PointAtDistanceFrom(source, *end, w2, Midpoint(*end, *after), e);
  PointClass eAcross;
  PolarPointTo(e.x, e.y, 1.0, PointAngle(*end, *after) + std::numbers::pi / 2, eAcross);

  while (piece->PointCount() > 2) piece->DeletePoint(piece->FirstPoint()->Next());

  // The inner edge: one curve from c with its corner where the two lines meet. Lines
  // that never meet leave no corner to build the curve on.
  // Lines whose directions agree to rounding are parallel: they would "meet" at a
  // point far off in the drawing.
  PointClass k;
  const double across = std::sin(PointAngle(c, cAcross) - PointAngle(e, eAcross));
  if (std::fabs(across) < kParallelSine || !IntersectInfiniteLinesPt(c, cAcross, e, eAcross, k)) {
    SystemObject->PrintLine("Facing ends are parallel: no corner for the facing's curve");
    DropPiece();
    error = true;
    return;
  }
  if (!PointInObject(source, k.x, k.y)) {
    SystemObject->Beep();
    SystemObject->PrintLine("Facing corner point should be moved :");
  }
  PointClass* first = piece->FirstPoint();
  PointClass* corner = piece->InsertPointAfter(first);
  corner->x = k.x;
  corner->y = k.y;
  corner->type = 'C';
  first->type = 'X';
  first->x = c.x;
  first->y = c.y;

  if (extended) {
    if (DialogService->AskYesNo("Do you want to extend this facing?")) {
      piece->AddPoint(e.x, e.y, 'L');
    } else {
      end = originalEnd;
      endOnOutline = false;
    }
  } else {
    piece->LastPoint()->x = e.x;
    piece->LastPoint()->y = e.y;
  }
  CloseFacing(source, start, end, startOnOutline, endOnOutline);
  MatchSharedXarcCorners(source, piece);
}
