// Rect, Dot, CloseObj, Circle, Compass, RightAngle and Continue (Home palette). All
// but Compass and CloseObj start with the drawing-start check and build their result
// in the command's working object; previews are XOR rubber bands.
#include "commands/shape_commands.h"

#include <cmath>
#include <numbers>

#include "commands/command_families.h"
#include "commands/palettes.h"
#include "commands/poly_command.h"
#include "commands/rubber_band.h"
#include "core/command_palette.h"
#include "core/select_type.h"
#include "core/system_abstract.h"
#include "model/draw_color.h"
#include "model/drawing.h"
#include "model/graphics.h"
#include "model/intersections.h"
#include "model/nearest.h"
#include "model/object.h"
#include "model/tolerance.h"
#include "model/xarc.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kHalfPi = std::numbers::pi / 2;

// Angular step between the points of a compass arc, radians.
constexpr double kCompassStep = 0.1;
// A typed compass angle beyond this many turns only retraces the circle; refusing it
// keeps the arc's point count bounded (about 630 points at most).
constexpr double kCompassTurnsMax = 10.0;
// The largest typed compass angle accepted, in degrees: 360 × 10 = 3600, the bound that the
// refusal message quotes.
constexpr double kCompassDegreesMax = 360.0 * kCompassTurnsMax;

// Scratch slot (in TFunction::Y) that says a direction was computed for the picked
// segment in this run; a typed length is refused until then.
constexpr int kDirectionKnownSlot = 9;

// Half-size in device pixels of the start-point mark of RightAngle.
constexpr int kStartMarkHalfSize = 5;

// RightAngle and Continue use this when a length is typed before any direction exists. The message
// is printed only when the command is not Nested, and the step is repeated either way.
void RefuseValue(TFunction* command) {
  if (!command->Nested) SystemObject->PrintLine("Sorry, didn't understand that.");
  // The same step again, as for any value a step cannot use.
  --command->FlowIndex;
}

// The segment the command's first selection picked: its object and start point.
bool PickedSegment(TFunction* command, ObjectClass*& object, PointClass*& start) {
  // Each mouse move calls this, so the same first item must come back every time.
  SelectType* tool = command->SelectionOne.Tool;
  if (!tool) return false;
  // Both outputs are cleared before Next, so a failed lookup leaves them null.
  object = nullptr;
  start = nullptr;
  const bool found = tool->Next(object, start, true);
  // The iteration is reset so that the next call starts again from the first selected item.
  tool->ResetIteration();
  // A start point that its object no longer holds counts as no pick. Callers then ignore the
  // event.
  return found && object && start && object->HasPoint(start);
}

// ---- Rect and Dot --------------------------------------------------------------------

void RectInputOne(TFunction* sender, double& x, double& y, SelBackup&, SelBackup&, SelBackup&,
                  bool&) {
  // The first corner stays in X[0], Y[0] as the fixed anchor. RectMovingTwo later spreads the four
  // points added here, all at the click, to the corners.
  sender->X[0] = x;
  sender->Y[0] = y;
  AddWorkPoints(sender, 4, 'P', x, y);
  DrawWholeXor(sender->Obj[0]);
}

// This also serves as OnInputTwo, so the final click places the corners exactly as the last move
// did. Example: anchor (0,0) and cursor (4,3) give (4,0), (4,3), (0,3), (0,0) in point order.
void RectMovingTwo(TFunction* sender, double& x, double& y, SelBackup&, SelBackup&, SelBackup&,
                   bool&) {
  ObjectClass* rect = sender->Obj[0];
  // A working object of fewer than four points is left alone.
  if (!rect || rect->PointCount() < 4) return;
  const double x0 = sender->X[0];
  const double y0 = sender->Y[0];
  RedrawWhole(rect, [&] {
    const double corners[4][2] = {{x, y0}, {x, y}, {x0, y}, {x0, y0}};
    int i = 0;
    for (PointClass* p : rect->Points()) {
      // Only the first four points move; any later ones keep their place.
      if (i == 4) break;
      p->x = corners[i][0];
      p->y = corners[i][1];
      ++i;
    }
  });
}

void DotInputOne(TFunction* sender, double& x, double& y, SelBackup&, SelBackup&, SelBackup&,
                 bool&) {
  // Dot has a single moving step and no preview, so the one point is added at the click.
  AddWorkPoints(sender, 1, 'P', x, y);
}

// ---- CloseObj -------------------------------------------------------------------------

void CloseObjSelOne(TFunction*, SelBackup& one, bool&) {
  // Every point of type 'O' in each selected object becomes 'L'. Points of other types are
  // untouched, and without a selection tool nothing changes.
  if (!one.Tool) return;
  ObjectClass* object = nullptr;
  PointClass* point = nullptr;
  while (one.Tool->Next(object, point, true))
    for (PointClass* p : object->Points())
      if (p->type == 'O') p->type = 'L';
}

// ---- Circle ---------------------------------------------------------------------------

void CircleInputOne(TFunction* sender, double& x, double& y, SelBackup&, SelBackup&,
                    SelBackup&, bool&) {
  // The centre stays in X[0], Y[0]. The eight points added here all start at the centre, and
  // CircleToRim spreads them out later.
  sender->X[0] = x;
  sender->Y[0] = y;
  AddWorkPoints(sender, 8, 'P', x, y);
  if (!sender->Obj[0]) return;
  int i = 0;
  // Point types alternate X, C, X, C… from the first point. The first point is 'X'.
  for (PointClass* p : sender->Obj[0]->Points()) p->type = i++ % 2 == 0 ? 'X' : 'C';
  DrawWholeXor(sender->Obj[0]);
}

// The mouse move, the click and the typed radius all end here, so the three inputs shape the
// circle the same way.
void CircleToRim(TFunction* sender, double rimX, double rimY) {
  ObjectClass* circle = sender->Obj[0];
  if (!circle) return;
  RedrawWhole(circle, [&] { SetCirclePoints(circle, sender->X[0], sender->Y[0], rimX, rimY); });
}

void CircleMovingTwo(TFunction* sender, double& x, double& y, SelBackup&, SelBackup&,
                     SelBackup&, bool&) {
  // This is also OnInputTwo, so the click fixes the circle where the last move left it.
  CircleToRim(sender, x, y);
}

void CircleSingleInputTwo(TFunction* sender, double& value, SelBackup&, SelBackup&, SelBackup&,
                          bool&) {
  // A typed radius becomes a rim point due east of the centre. Example: centre (10,5) and 3 give
  // rim (13,5), so r = 3. A value of -5 gives rim (5,5), so r is still 5, because SetCirclePoints
  // uses the distance.
  CircleToRim(sender, sender->X[0] + value, sender->Y[0]);
}

// ---- Compass --------------------------------------------------------------------------
// Obj[1] is the construction line "CompassLine": Pt[0] the arc's start (first the
// cursor), Pt[1] the centre, Pt[2] the end direction. Obj[2] is the arc. X[0], Y[0]
// the centre, X[1] a typed radius, X[2] a typed angle (radians); 0 means none.

void CompassStart(TFunction* sender, bool&) {
  // Zero in X[1] and X[2] means nothing was typed. A null Obj[2] keeps BuildCompassArc idle until
  // step three creates the arc.
  sender->Pt = {};
  sender->X[0] = sender->Y[0] = 0.0;
  sender->X[1] = 0.0;
  sender->X[2] = 0.0;
  sender->Obj[2] = nullptr;
}

void CompassInputOne(TFunction* sender, double& x, double& y, SelBackup&, SelBackup&,
                     SelBackup&, bool&) {
  DrawingData* drawing = SystemAbstract::CurrentDrawing();
  if (!drawing) return;
  sender->X[0] = x;
  sender->Y[0] = y;
  // Any radius typed during an earlier run is dropped when a new centre is clicked.
  sender->X[1] = 0.0;
  // The line starts with two points at the centre: Pt[0] ('L') follows the cursor and Pt[1] ('O')
  // stays as the centre.
  ObjectClass* line = drawing->AddHelperObject("CompassLine");
  sender->Obj[1] = line;
  sender->Pt[0] = line->AddPoint(x, y, 'L');
  sender->Pt[1] = line->AddPoint(x, y, 'O');
  line->flags |= ObjectClass::kConstructionFlag;
  DrawOwnColourXor(line);
}

void CompassMovingTwo(TFunction* sender, double& x, double& y, SelBackup&, SelBackup&,
                      SelBackup&, bool&) {
  // Steps two and three both use this handler. It moves only Pt[0], the future arc start, and
  // leaves the centre in place.
  PointClass* start = sender->Pt[0];
  if (!sender->Obj[1] || !start) return;
  RedrawOwnColour(sender->Obj[1], [&] {
    start->x = x;
    start->y = y;
  });
}

void CompassSingleInputTwo(TFunction* sender, double& value, SelBackup&, SelBackup&,
                           SelBackup&, bool&) {
  // Only the value is stored; nothing is redrawn. BuildCompassArc prefers a nonzero X[1] to the
  // centre-to-start distance.
  sender->X[1] = value;
}

// The click fixes the arc start at Pt[0]. The centre turns from end point into middle point, and a
// new 'O' point Pt[2] at the centre gives the chain start, centre, end direction.
void CompassInputThree(TFunction* sender, double& x, double& y, SelBackup&, SelBackup&,
                       SelBackup&, bool&) {
  ObjectClass* line = sender->Obj[1];
  DrawingData* drawing = SystemAbstract::CurrentDrawing();
  if (!line || !sender->Pt[0] || !sender->Pt[1] || !drawing) return;
  RedrawOwnColour(line, [&] {
    sender->Pt[0]->x = x;
    sender->Pt[0]->y = y;
    sender->Pt[1]->type = 'L';
    sender->Pt[2] = line->AddPoint(sender->X[0], sender->Y[0], 'O');
  });
  // The arc object is created only after all three construction points exist, so step four can
  // always build it.
  sender->Obj[2] = drawing->AddObject('P');
}

void CompassInputTwo(TFunction* sender, double& x, double& y, SelBackup& one, SelBackup& two,
                     SelBackup& three, bool& error) {
  // A click at step two does all of step three's work, so the radius comes from the clicked start
  // point.
  CompassInputThree(sender, x, y, one, two, three, error);
  // The click gave the arc's start, and with it the radius: the angle step is next.
  ++sender->FlowIndex;
}

// This is also OnInputFour: the click moves the end direction a last time and rebuilds the arc.
void CompassMovingFour(TFunction* sender, double& x, double& y, SelBackup&, SelBackup&,
                       SelBackup&, bool&) {
  PointClass* end = sender->Pt[2];
  if (!sender->Obj[1] || !end) return;
  RedrawOwnColour(sender->Obj[1], [&] {
    end->x = x;
    end->y = y;
  });
  BuildCompassArc(sender);
}

void CompassSingleInputFour(TFunction* sender, double& value, SelBackup&, SelBackup&,
                            SelBackup&, bool&) {
  // The core converted the typed number as a length; an angle is degrees in every
  // unit mode.
  const double degrees = SystemObject->ToDisplayUnits(value, false);
  // The negated test also refuses a NaN, and the step is then repeated.
  if (!(std::fabs(degrees) <= kCompassDegreesMax)) {
    SystemObject->PrintLine("The arc angle must be between -3600 and 3600 degrees");
    --sender->FlowIndex;
    return;
  }
  // Example: 90 gives π/2 ≈ 1.5708. A typed 0 leaves X[2] at "none", so the arc then ends at
  // Pt[2]'s direction.
  sender->X[2] = degrees * kPi / 180.0;
  BuildCompassArc(sender);
}

// ---- RightAngle -----------------------------------------------------------------------
// X[0], Y[0] the start point on the segment; X[1] first the flag that its mark is
// shown, then the direction of the line.

void RightAngleSelOne(TFunction* sender, SelBackup&, bool&) {
  // Each new segment pick forgets the old start point, the mark and the direction. A length typed
  // afterwards is then refused until the cursor moves at step two.
  sender->X[0] = sender->Y[0] = 0.0;
  sender->X[1] = 0.0;
  sender->Y[kDirectionKnownSlot] = 0.0;
}

// The mark is drawn in XOR, so a second call at the same X[0], Y[0] erases it. X[1] records
// whether it is currently on screen.
void DrawStartMark(TFunction* sender) {
  AbstractGraphics* screen = GetScreenGraphics();
  if (!screen) return;
  screen->SetXorMode(1);
  screen->PenColor = ColorFromName("LIGHTRED");
  screen->DrawXMark(sender->X[0], sender->Y[0], kStartMarkHalfSize);
}

void RightAngleMovingOne(TFunction* sender, double& x, double& y, SelBackup&, SelBackup&,
                         SelBackup&, bool&) {
  ObjectClass* object = nullptr;
  PointClass* a = nullptr;
  if (!PickedSegment(sender, object, a)) return;
  // The old mark is erased at its old place before X[0], Y[0] are overwritten.
  if (sender->X[1] != 0.0) {
    DrawStartMark(sender);
    sender->X[1] = 0.0;
  }
  double fx = 0.0;
  double fy = 0.0;
  bool found = false;
  if (a->type != 'X') {
    // The foot of the perpendicular on the segment's line, also beyond its ends.
    const PointClass* b = object->NextPoint(a);
    // across is the segment's angle turned back a quarter turn. The line through the cursor in
    // that direction is therefore square to a→b.
    const double across = PointAngle(*a, *b) - kHalfPi;
    found = IntersectLines(a->x, a->y, b->x, b->y, x, y, x + std::cos(across),
                           y + std::sin(across), false, fx, fy);
  } else {
    // Where the line from the cursor to the curve's centre crosses the curve.
    const PointClass* c = object->NextPoint(a);
    const PointClass* e = object->NextPoint(c);
    // o is a + e − c, the fourth corner of the parallelogram on a, c, e. Example: a(0,0), c(1,1),
    // e(2,0) give o(1,-1).
    const double ox = e->x + a->x - c->x;
    const double oy = e->y + a->y - c->y;
    double x2 = 0.0;
    double y2 = 0.0;
    // Only the first crossing (fx, fy) is kept; the second, (x2, y2), is discarded.
    found = IntersectSegmentXarc(a->x, a->y, c->x, c->y, e->x, e->y, x, y, ox, oy, fx, fy, x2, y2,
                                 true) > 0;
  }
  // Without a foot, the old mark is already erased and X[1] stays 0, so no mark is shown.
  if (!found) return;
  sender->X[0] = fx;
  sender->Y[0] = fy;
  sender->X[1] = 1.0;
  DrawStartMark(sender);
}

void RightAngleInputOne(TFunction* sender, double& x, double& y, SelBackup& one, SelBackup& two,
                        SelBackup& three, bool& error) {
  RightAngleMovingOne(sender, x, y, one, two, three, error);
  // The line takes over from the mark.
  if (sender->X[1] != 0.0) DrawStartMark(sender);
  // The two points both start at the foot. The last one becomes the open end, and
  // RightAngleSingleInputTwo later moves only the first.
  AddWorkPoints(sender, 2, 'P', sender->X[0], sender->Y[0]);
  if (!sender->Obj[0]) return;
  sender->Obj[0]->LastPoint()->type = 'O';
  DrawOwnColourXor(sender->Obj[0]);
}

void RightAngleSingleInputTwo(TFunction* sender, double& value, SelBackup&, SelBackup&,
                              SelBackup&, bool&) {
  ObjectClass* line = sender->Obj[0];
  if (!line) return;
  // Y[9] is set only by RightAngleMovingTwo, so a length typed before the first move at step two
  // is refused.
  if (sender->Y[kDirectionKnownSlot] == 0.0) {
    RefuseValue(sender);
    return;
  }
  RedrawOwnColour(line, [&] {
    // The first point goes `value` along direction X[1] from the start point; the open end stays
    // at the start.
    PolarPointTo(sender->X[0], sender->Y[0], value, sender->X[1], *line->FirstPoint());
  });
}

// This is also OnInputTwo. It sets the direction square to the segment, or to the curve's tangent
// at the start point, and a length equal to the cursor's distance. Both then go through the
// typed-length path.
void RightAngleMovingTwo(TFunction* sender, double& x, double& y, SelBackup& one,
                         SelBackup& two, SelBackup& three, bool& error) {
  ObjectClass* object = nullptr;
  PointClass* a = nullptr;
  if (!sender->Obj[0] || !PickedSegment(sender, object, a)) return;
  double ax = a->x, ay = a->y, bx = 0.0, by = 0.0;
  if (a->type != 'X') {
    const PointClass* b = object->NextPoint(a);
    bx = b->x;
    by = b->y;
  } else {
    // The tangent of the curve at the start point.
    ax = sender->X[0];
    ay = sender->Y[0];
    XarcTangentPoint(object, a, object->NextPoint(a), ax, ay, bx, by);
  }
  // The sign of the quarter turn follows IsLeftOf for the cursor against a→b, so moving the cursor
  // across the segment flips the line.
  const double side = IsLeftOf(ax, ay, bx, by, x, y) ? kHalfPi : -kHalfPi;
  sender->X[1] = AngleOf(ax, ay, bx, by) + side;
  // From now on, typed lengths are accepted.
  sender->Y[kDirectionKnownSlot] = 1.0;
  double nx = 0.0;
  double ny = 0.0;
  double length = DistanceToSegment(x, y, ax, ay, bx, by, nx, ny);
  // A start on the straight segment's extension measures from the segment's line,
  // so that the line still reaches the cursor.
  if (a->type != 'X' && PerpendicularFoot(ax, ay, bx, by, x, y, nx, ny))
    length = Distance(x, y, nx, ny);
  RightAngleSingleInputTwo(sender, length, one, two, three, error);
}

// ---- Continue -------------------------------------------------------------------------
// Pt[0] the base point (the picked segment's end nearer the cursor), X[0] the line's
// direction.

void ContinueSelOne(TFunction* sender, SelBackup&, bool&) {
  // The direction is unknown until the first move. Both work points start at the origin, and
  // ContinueSingleInputOne moves them.
  sender->Y[kDirectionKnownSlot] = 0.0;
  AddWorkPoints(sender, 2, 'P', 0.0, 0.0);
  if (!sender->Obj[0]) return;
  sender->Obj[0]->LastPoint()->type = 'O';
  DrawOwnColourXor(sender->Obj[0]);
}

void ContinueSingleInputOne(TFunction* sender, double& value, SelBackup&, SelBackup&,
                            SelBackup&, bool&) {
  ObjectClass* line = sender->Obj[0];
  const PointClass* base = sender->Pt[0];
  // A line of fewer than two points is left as it is.
  if (!line || line->PointCount() < 2) return;
  // A length is refused until ContinueMovingOne has chosen a base point and a direction.
  if (sender->Y[kDirectionKnownSlot] == 0.0 || !base) {
    RefuseValue(sender);
    return;
  }
  RedrawOwnColour(line, [&] {
    line->FirstPoint()->x = base->x;
    line->FirstPoint()->y = base->y;
    // The line always starts on the base point. Only its open end depends on the length and on
    // direction X[0].
    PolarPointFrom(*base, value, sender->X[0], *line->LastPoint());
  });
}

// This also serves as OnInputOne, so the click fixes the line from the cursor as the last move
// did.
void ContinueMovingOne(TFunction* sender, double& x, double& y, SelBackup& one, SelBackup& two,
                       SelBackup& three, bool& error) {
  ObjectClass* object = nullptr;
  PointClass* start = nullptr;
  if (!sender->Obj[0] || !PickedSegment(sender, object, start)) return;
  PointClass* end = object->NextVertex(start);
  PointClass* base = end;
  PointClass* other = object->PrevPoint(end);
  // The base point is the end nearer the cursor; a tie picks the far end. Example: start (0,0),
  // end (10,0), cursor (12,1) give distances about 12.04 and 2.24, so the base is the end and
  // `other` is its previous point.
  if (Distance(x, y, start->x, start->y) < Distance(x, y, end->x, end->y)) {
    base = start;
    other = object->NextPoint(start);
  }
  sender->Pt[0] = base;
  double direction = PointAngle(*base, *other);
  // (ux, uy) lies one unit from the base, a quarter turn off the segment's angle. The side test
  // below measures against that short perpendicular.
  const double ux = base->x + std::cos(direction + kHalfPi);
  const double uy = base->y + std::sin(direction + kHalfPi);
  // A cursor beyond the base point prolongs the segment; otherwise the line runs back
  // along it.
  if (IsLeftOf(base->x, base->y, ux, uy, x, y)) direction += kPi;
  sender->X[0] = direction;
  sender->Y[kDirectionKnownSlot] = 1.0;
  double nx = 0.0;
  double ny = 0.0;
  // The length is the cursor's distance to the one-unit segment from the base to (ux, uy).
  double length = DistanceToSegment(x, y, base->x, base->y, ux, uy, nx, ny);
  // A length from a move goes through the same path as a typed one.
  ContinueSingleInputOne(sender, length, one, two, three, error);
}

}  // namespace

void SetCirclePoints(ObjectClass* object, double cx, double cy, double rimX, double rimY) {
  if (!object || object->PointCount() < 8) return;
  // Example: centre (0,0) and rim (3,4) give r = 5, so the first point is (5,0) and the second is
  // (5,5).
  const double r = Distance(cx, cy, rimX, rimY);
  const double at[8][2] = {{cx + r, cy},     {cx + r, cy + r}, {cx, cy + r}, {cx - r, cy + r},
                           {cx - r, cy},     {cx - r, cy - r}, {cx, cy - r}, {cx + r, cy - r}};
  int i = 0;
  for (PointClass* p : object->Points()) {
    // Points after the eighth keep their place.
    if (i == 8) break;
    p->x = at[i][0];
    p->y = at[i][1];
    ++i;
  }
}

void BuildCompassArc(TFunction* command) {
  ObjectClass* arc = command->Obj[2];
  const PointClass* start = command->Pt[0];
  const PointClass* centre = command->Pt[1];
  const PointClass* end = command->Pt[2];
  if (!arc || !start || !centre || !end) return;
  const double a1 = PointAngle(*centre, *start);
  double a2 = PointAngle(*centre, *end);
  double radius = PointDistance(*start, *centre);
  // A typed radius replaces the distance from the centre to the start point.
  if (command->X[1] != 0.0) radius = command->X[1];
  // A typed angle is counted from the start's direction, not from Pt[2]'s.
  if (command->X[2] != 0.0) a2 = a1 + command->X[2];
  // Arcs run counterclockwise from the start.
  while (a2 < a1) a2 += 2 * kPi;
  RedrawWhole(arc, [&] {
    // The arc is rebuilt from nothing on every call, so repeated moves never pile up points.
    arc->DeleteAllPoints();
    for (int i = 0;; ++i) {
      const double t = a1 + kCompassStep * i;
      // The strict test means the loop adds no point at a2 itself. Example: a1 = 0 and a2 = π/2
      // give 16 'L' points (0 to 1.5) plus the 'O' at 1.5708. When a2 equals a1, the arc is only
      // the end point.
      if (!(t < a2)) break;
      PointClass* p = arc->AddPoint(0.0, 0.0, 'L');
      // Every point lies on the circle about X[0], Y[0], the first click, which Pt[1] also holds.
      PolarPointTo(command->X[0], command->Y[0], radius, t, *p);
    }
    PointClass* last = arc->AddPoint(0.0, 0.0, 'O');
    PolarPointTo(command->X[0], command->Y[0], radius, a2, *last);
  });
}

void ConvertCurveToLine(ObjectClass* object, PointClass* point) {
  if (!object || !point || (object->type != 'P' && object->type != 'm')) return;
  if (object->PointCount() <= 2 || point->type != 'C') return;
  PointClass* start = object->PrevPoint(point);
  // The corner must follow an 'X' point. A 'C' without one is left as it is, and nothing is
  // printed.
  if (!start || start->type != 'X') return;
  start->type = 'L';
  point->type = 'L';
  SystemObject->PrintLine("Xarc curve converted to line ");
}

void AddShapeCommands(CommandPalette& palette) {
  // Every command of the family repeats, repaints and marks the drawing changed.
  auto row = [](CommandRow r) {
    // The command rows are taken by value, so only the copy given to palette.Add gets the three
    // flags.
    r.repeat = r.refreshWhenDone = r.changedWhenDone = true;
    return r;
  };

  TFunction& rect = palette.Add(row({.name = "Rect",
                                     .flow = fMoveMove,
                                     .movingOnePrompt = "Select first point :",
                                     .movingTwoPrompt = "Select diagonal corner :",
                                     .help = 52040}));
  rect.OnStart = THomeFunctions::RectStart;
  rect.OnInputOne = RectInputOne;
  rect.OnMovingTwo = RectMovingTwo;
  // Rect and Circle give the click the same handler as the move, so the final shape matches the
  // last preview.
  rect.OnInputTwo = RectMovingTwo;

  TFunction& dot = palette.Add(
      row({.name = "Dot", .flow = fMove, .movingOnePrompt = "Select a point :", .help = 52070}));
  dot.OnStart = THomeFunctions::RectStart;
  dot.OnInputOne = DotInputOne;

  // CloseObj has no OnStart; all its work happens on the selection.
  TFunction& close = palette.Add(
      row({.name = "CloseObj",
           .flow = fSel,
           .option = {fHideNoObj, fHideNoPoly},
           .selOne = fSelectOneObj,
           .selOnePrompt = "Select open polygons to be converted to closed :",
           .help = 53140}));
  close.OnSelOne = CloseObjSelOne;

  TFunction& circle = palette.Add(row({.name = "Circle",
                                       .flow = fMoveMove,
                                       .movingOnePrompt = "Select the centerpoint :",
                                       .movingTwoPrompt = "Type radius of circle or select point :",
                                       .help = 52060}));
  circle.OnStart = THomeFunctions::RectStart;
  circle.OnInputOne = CircleInputOne;
  circle.OnMovingTwo = CircleMovingTwo;
  circle.OnInputTwo = CircleMovingTwo;
  circle.OnSingleInputTwo = CircleSingleInputTwo;

  TFunction& compass = palette.Add(row({.name = "Compass",
                                        .flow = fMoveMoveMoveMove,
                                        .movingOnePrompt = "Enter a center point :",
                                        .movingTwoPrompt = "Enter distance :",
                                        .movingThreePrompt = "Click for arc start point :",
                                        .movingFourPrompt = "Enter arc angle (CCW) :",
                                        .help = 52100}));
  compass.OnStart = CompassStart;
  compass.OnInputOne = CompassInputOne;
  compass.OnMovingTwo = CompassMovingTwo;
  compass.OnInputTwo = CompassInputTwo;
  compass.OnSingleInputTwo = CompassSingleInputTwo;
  // Step three reuses the step-two drag, so the cursor keeps moving the arc start until the click.
  compass.OnMovingThree = CompassMovingTwo;
  compass.OnInputThree = CompassInputThree;
  compass.OnMovingFour = CompassMovingFour;
  // Steps two and three accept a typed radius only at step two, and step four accepts a typed
  // angle.
  compass.OnInputFour = CompassMovingFour;
  compass.OnSingleInputFour = CompassSingleInputFour;

  TFunction& right = palette.Add(
      row({.name = "RightAngle",
           .flow = rSelMoveMove,
           .selOne = fSelectOneSegment,
           .movingOnePrompt = "Click for start point :",
           .movingTwoPrompt = "Draw direction and enter segment length :",
           .selOnePrompt = "Select segment ",
           .help = 52110}));
  right.OnStart = THomeFunctions::RectStart;
  right.OnSelOne = RightAngleSelOne;
  right.OnMovingOne = RightAngleMovingOne;
  right.OnInputOne = RightAngleInputOne;
  right.OnMovingTwo = RightAngleMovingTwo;
  right.OnInputTwo = RightAngleMovingTwo;
  right.OnSingleInputTwo = RightAngleSingleInputTwo;

  TFunction& prolong = palette.Add(
      row({.name = "Continue",
           .flow = fSelMove,
           .selOne = fSelectOneSegment,
           .movingOnePrompt = "Draw direction and enter segment length :",
           .selOnePrompt = "Select segment : ",
           .help = 52120}));
  prolong.OnStart = THomeFunctions::RectStart;
  prolong.OnSelOne = ContinueSelOne;
  prolong.OnMovingOne = ContinueMovingOne;
  prolong.OnInputOne = ContinueMovingOne;
  prolong.OnSingleInputOne = ContinueSingleInputOne;
}
