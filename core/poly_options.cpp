/*
 * Carries out the POLY option menu on the outline held as the running command's Obj[0]. Each
 * option first turns a pending curve into a line through EndArc, then sets Option and prints a
 * status text. Point changes are wrapped in DrawSegment calls before and after, so the XOR draw
 * first erases the old segment and then shows the new one. GoToStep and FinishAt steer the command
 * by writing its FlowIndex and State. PolyOutlineInProgress and PolyPointsAside share
 * OutlineInProgress to decide how many trailing points are not yet the user's.
 */
#include "core/poly_options.h"

#include <cmath>

#include "core/system_abstract.h"
#include "core/t_function.h"
#include "model/drawing.h"
#include "model/graphics.h"
#include "model/object.h"
#include "model/xarc.h"

// The free functions below test it for null before reading it.
FuncPolyData* PolyOptions = nullptr;

namespace {

// Flow entries of the POLY command (fMoveMoveMove).
constexpr int kMovingTwoEntry = 1;
// GoToStep reads the command's state from FlowSteps at these indices; FinishAt always uses the
// Done entry.
constexpr int kMovingThreeEntry = 2;
constexpr int kDoneEntry = 3;

// Options 4 and 6 take two clicks; option 5 is tested on its own by callers.
bool IsArcByClicks(int option) { return option == poTwoClickArc || option == poArcThrough; }

}  // namespace

FuncPolyData::FuncPolyData() : WorkPoint(std::make_unique<PointClass>()) {}

FuncPolyData::~FuncPolyData() = default;

// Null whenever no POLY command is running.
ObjectClass* FuncPolyData::Outline() const { return Command ? Command->Obj[0] : nullptr; }

void FuncPolyData::DrawSegment(PointClass* point) {
  AbstractGraphics* screen = GetScreenGraphics();
  ObjectClass* outline = Outline();
  // Nothing is drawn without a screen renderer, an outline and a point.
  if (!screen || !outline || !point) return;
  screen->DrawObject(outline, DrawColor{true, 0, 0, 0}, 1, point, 0, 0);
}

void FuncPolyData::GoToStep(int n) {
  if (!Command) return;
  Command->FlowIndex = n;
  // The state comes from the command's own FlowSteps table, so n must be a valid index into it.
  Command->State = static_cast<CommandState>(Command->FlowSteps[static_cast<std::size_t>(n)]);
}

void FuncPolyData::FinishAt(int state) {
  if (!Command) return;
  // The state is the one given, not the one stored at the Done entry.
  Command->FlowIndex = kDoneEntry;
  Command->State = static_cast<CommandState>(state);
}

void FuncPolyData::EndArc() {
  // Only a curve waiting for its second click, or an automatic curve, is pending.
  if (ArcPhase != 2 && Option != poAutoArc) return;
  ObjectClass* outline = Outline();
  // The pending curve needs its start and corner before the rubber-band point.
  if (outline && outline->PointCount() >= 3) {
    // With points [..., q, p, moving], p's segment is erased and p removed, then q becomes a line
    // point and its new segment is drawn, so the curve shrinks to a straight segment.
    PointClass* p = outline->PrevPoint(outline->LastPoint());
    PointClass* q = outline->PrevPoint(p);
    DrawSegment(p);
    outline->DeletePoint(p);
    q->type = 'L';
    DrawSegment(q);
  }
  // The command returns to Moving Two even when the outline was too short to shorten.
  ArcPhase = 1;
  GoToStep(kMovingTwoEntry);
}

void FuncPolyData::Line() {
  EndArc();
  Option = poLine;
  SystemObject->PrintStatus(" Option : Line");
}

void FuncPolyData::Tangent() {
  EndArc();
  const ObjectClass* outline = Outline();
  // With fewer than three points, moving point included, the option falls back to a line.
  Option = outline && outline->PointCount() >= 3 ? poTangent : poLine;
  SystemObject->PrintStatus(" Option : Tangent line");
}

void FuncPolyData::Perpendicular() {
  EndArc();
  const ObjectClass* outline = Outline();
  Option = outline && outline->PointCount() >= 3 ? poPerpendicular : poLine;
  SystemObject->PrintStatus(" Option : Perpendicular Line");
}

void FuncPolyData::Xarc() {
  EndArc();
  Option = poTwoClickArc;
  SystemObject->PrintStatus(" Option : Arc (X)");
}

void FuncPolyData::Yarc() {
  ObjectClass* outline = Outline();
  if (!outline || outline->PointCount() == 0) {
    SystemObject->PrintLine("Place a point before selecting automatic arcs");
    return;
  }
  EndArc();
  Option = poAutoArc;
  PointClass* last = outline->LastPoint();
  AbstractGraphics* screen = GetScreenGraphics();
  // Called once before and once after the change, so the XOR erases the old last segment and its
  // point marks and then draws the new ones.
  auto redraw = [&] {
    DrawSegment(outline->PrevVertex(outline->LastPoint()));
    if (screen) screen->DrawPointMarks(outline->LastPoint(), outline, 0);
  };
  redraw();
  PointClass* start = outline->PrevPoint(last);
  // A point before the last becomes the automatic curve's start, marked 'X'; a one-point outline
  // has none.
  if (start && start != last) {
    AutoArcStart = start;
    start->type = 'X';
  }
  // The old last point becomes the curve's corner and a new open point at 0,0 is appended as the
  // next moving point, so the outline grows by one.
  last->type = 'C';
  outline->AddPoint(0.0, 0.0, 'O');
  redraw();
  SystemObject->PrintStatus(" Option : Automatic arc (Y)");
}

void FuncPolyData::Zarc() {
  EndArc();
  Option = poArcThrough;
  SystemObject->PrintStatus(" Option : Arc through point (Z)");
}

void FuncPolyData::Done(bool closed) {
  ObjectClass* outline = Outline();
  if (!outline || outline->PointCount() == 0) {
    EndArc();
    CancelAtDone = true;
    FinishAt(csDone);
    return;
  }
  // The rubber-band point goes, and with it the unfinished part of a pending curve.
  int remove = 1;
  // Example: an open outline waiting for a curve's second click loses two points, the moving point
  // and the unfinished curve point; closed, it loses only the moving point and the pending corner
  // closes the outline.
  if (Option == poAutoArc || (IsArcByClicks(Option) && ArcPhase == 2 && !closed)) remove = 2;
  // The count test stops the loop on an outline shorter than remove.
  for (int i = 0; i < remove && outline->PointCount() > 0; ++i)
    outline->DeletePoint(outline->LastPoint());
  if (PointClass* last = outline->LastPoint()) {
    if (last->type != 'C') {
      // A plain last point closes the outline with a line ('L') or stays an open end ('O').
      last->type = closed ? 'L' : 'O';
    } else if (Option == poArcThrough && closed) {
      // The closing curve runs from the point before the corner to the first point
      // through the work point.
      const PointClass* before = outline->PrevPoint(last);
      const PointClass* first = outline->FirstPoint();
      XarcCornerFromMidpoint(before->x, before->y, WorkPoint->x, WorkPoint->y, last->x, last->y,
                             first->x, first->y);
    }
  }
  SystemObject->PrintStatus(" Done");
  // Notch directions are worked out once the final point set is known.
  outline->UpdateNotchDirections();
  FinishAt(csDone);
  // Cleared so that POLY's Done handler keeps the outline instead of cancelling it.
  CancelAtDone = false;
}

void FuncPolyData::Cancel() {
  EndArc();
  if (!Command) return;
  // The error flag makes the command end as cancelled rather than finished.
  Command->ErrorFlag = true;
  FinishAt(csDone);
}

void FuncPolyData::UndoLastPoint() {
  ObjectClass* outline = Outline();
  PointClass* v = nullptr;
  // UndoFlag is set whenever a point exists, even if the command is cancelled below; v is taken
  // before any point is deleted.
  if (outline && outline->PointCount() > 0) {
    UndoFlag = true;
    v = outline->PrevVertex(outline->LastPoint());
  }
  // An outline of one placed point plus the moving point would be left empty, so the command is
  // cancelled; the pointer input at the snapped cursor (0,0 without a screen) drives the step
  // machine on to Done at once.
  if (!outline || outline->PointCount() < 3) {
    Cancel();
    const AbstractGraphics* screen = GetScreenGraphics();
    SystemObject->HandleInput(ikPointer, screen ? screen->SnapCursorX : 0.0,
                              screen ? screen->SnapCursorY : 0.0);
    return;
  }
  // The segment at v is erased while it is still on screen, before the moving point is removed.
  DrawSegment(v);
  outline->DeletePoint(outline->LastPoint());
  // Evaluated on each call, since the last point changes between uses.
  auto beforeLast = [&] { return outline->PrevPoint(outline->LastPoint()); };
  // Line options: when v ended a curve, v and the point after it go back to line points and the
  // new last segment is drawn.
  if (Option >= poLine && Option <= poPerpendicular) {
    if (v->type != 'L') {
      v->type = 'L';
      if (PointClass* after = outline->NextPoint(v)) after->type = 'L';
      outline->LastPoint()->type = 'O';
      DrawSegment(beforeLast());
    }
  } else if (Option == poAutoArc) {
    // The automatic curve's start moves back two points; if that leaves no 'X' point the automatic
    // run is over and the option becomes a line.
    if (AutoArcStart && outline->HasPoint(AutoArcStart)) {
      AutoArcStart = outline->PrevPoint(outline->PrevPoint(AutoArcStart));
      if (!AutoArcStart || AutoArcStart->type != 'X') Option = poLine;
    } else {
      Option = poLine;
    }
    // The automatic curve has an extra point per step, so a second point goes, as long as one
    // remains.
    if (outline->PointCount() > 1) outline->DeletePoint(outline->LastPoint());
  } else if (ArcPhase == 2) {
    v->type = 'L';
    ArcPhase = 1;
    GoToStep(kMovingTwoEntry);
    outline->LastPoint()->type = 'O';
    DrawSegment(beforeLast());
  } else {
    // Otherwise the command goes back to waiting for a second click, with T the last point, E the
    // corner and N the start; an E that is no corner means no curve, and the option falls back to
    // a line.
    ArcPhase = 2;
    GoToStep(kMovingThreeEntry);
    const PointClass* t = outline->LastPoint();
    const PointClass* e = outline->PrevPoint(t);
    const PointClass* n = outline->PrevPoint(e);
    if (e->type != 'C') Option = poLine;
    if (Option == poArcThrough) {
      // The middle of the curve from N to T with corner E.
      const double k = -std::sqrt(2.0) / 2.0;
      // k is about -0.7071, so the work point is 0.2929·(N+T) + 0.4142·E; for N=(0,0), E=(1,0),
      // T=(1,1) it is (0.7071, 0.2929), the 45-degree point of the unit circle centred at (0,1).
      WorkPoint->x = (1 + k) * (n->x + t->x) - (1 + 2 * k) * e->x;
      WorkPoint->y = (1 + k) * (n->y + t->y) - (1 + 2 * k) * e->y;
    }
  }
  // Whatever branch ran, the last point is the open moving end.
  outline->LastPoint()->type = 'O';
  SystemObject->PrintStatus(" Undo last point");
}

bool FuncPolyData::ApplyMenuWord(const AnsiString& word) {
  static constexpr const char* kNotchWords[] = {"No Notch", "Notch",    "Double Notch",
                                                "Tab Notch", "Wide Tab", "Buttonhole"};
  // Notch words are checked first; a match sets only the next point's notch, its index 0-5, and
  // leaves the outline alone.
  for (int kind = 0; kind < 6; ++kind)
    if (word == kNotchWords[kind]) {
      Notch = kind;
      return true;
    }
  // "Done" closes the outline and "Open" leaves it open.
  if (word == "Done") Done(true);
  else if (word == "Open") Done(false);
  else if (word == "Line") Line();
  else if (word == "Tangent") Tangent();
  else if (word == "Perpendicular") Perpendicular();
  else if (word == "Xarc") Xarc();
  else if (word == "Yarc") Yarc();
  else if (word == "Zarc") Zarc();
  else if (word == "Cancel") Cancel();
  else if (word == "Undo") UndoLastPoint();
  else return false;
  return true;
}

namespace {

// The outline of a POLY in progress, with in `remove` how many of its last points
// are not yet the user's (what Done takes away for an open outline: the moving
// point, and the unfinished part of a curve that waits for its second click); null
// when no outline is in progress.
ObjectClass* OutlineInProgress(int& remove) {
  const TFunction* command = PolyOptions ? PolyOptions->Command : nullptr;
  ObjectClass* outline = command ? command->Obj[0] : nullptr;
  const DrawingData* drawing = SystemAbstract::CurrentDrawing();
  // An outline no longer in the current drawing counts as no outline in progress.
  if (!outline || !drawing || !drawing->HasObject(outline)) return nullptr;
  const int option = PolyOptions->Option;
  const bool secondClick = command->State == csMovingThree || command->State == csInputThree;
  // Example: option 6 in Moving Three gives 2, option 1 gives 1, and option 5 gives 2 in any
  // state.
  remove = option == poAutoArc || (IsArcByClicks(option) && secondClick) ? 2 : 1;
  return outline;
}

}  // namespace

bool PolyOutlineInProgress() {
  int remove = 0;
  const ObjectClass* outline = OutlineInProgress(remove);
  // Strictly more points than remove means at least one was placed by the user.
  return outline != nullptr && outline->PointCount() > remove;
}

PolyPointsAside::PolyPointsAside() {
  int remove = 0;
  ObjectClass* outline = OutlineInProgress(remove);
  // With no user point left to keep, nothing is changed and the destructor does nothing.
  if (!outline || outline->PointCount() <= remove) return;
  outline_ = outline;
  for (int i = 0; i < remove; ++i) {
    PointClass* last = outline->LastPoint();
    outline->UnlinkPoint(last);
    // Points are taken from the end, so inserting each at the front keeps aside_ in outline order.
    aside_.insert(aside_.begin(), last);
  }
  PointClass* last = outline->LastPoint();
  // The remaining last point's type is saved; it is shown as an open end unless it is a curve
  // corner.
  lastType_ = last->type;
  if (last->type != 'C') last->type = 'O';
}

PolyPointsAside::~PolyPointsAside() {
  if (!outline_) return;
  // The saved type goes back on the point that was left last before the aside points are linked
  // back in order.
  outline_->LastPoint()->type = lastType_;
  for (PointClass* point : aside_) outline_->LinkPointBefore(point, nullptr);
}
