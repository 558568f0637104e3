// Dist and AddMeasureVertex of the home palette: lengths along an outline.
//
// Dist shows the length of one straight segment, or sets the length of a section
// (several segments, or a curve) to a typed length. The section's ends stay; every
// inner point P goes to M + (1 + s)(P - M), M the midpoint of the ends, for the
// stretch s that gives the length. The stretch is found by a coarse search from
// 1000 down by 1 for the first s whose length falls below the target, then by
// bisection between it and s + 1. Lengths along curves are the sums of their
// sampled chords, as everywhere in the model.
//
// StretchSection places the points for one trial through the grading machinery: a
// reference point D at distance 1 from M carries s (D - M) as its arrow offset, and
// each inner point takes the offset that keeps its place between M and D as they
// move. The saved copies take those trial arrows; the live points' own grading
// arrows are never touched.
//
// AddMeasureVertex inserts a vertex at a typed distance from either end of a
// segment: the end nearer the pointer.
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <memory>
#include <system_error>
#include <vector>

#include "commands/command_families.h"
#include "core/backup_type.h"
#include "core/command_palette.h"
#include "core/dialog_abs.h"
#include "core/prompt_format.h"
#include "core/select_points.h"
#include "core/system_abstract.h"
#include "model/constructions.h"
#include "model/draw_color.h"
#include "model/graphics.h"
#include "model/object.h"
#include "model/tolerance.h"
#include "model/xarc.h"

namespace {

constexpr const char* kSectionLength = "Section Length=%f";
constexpr const char* kTooShort = "Can not make the length that short!";
constexpr const char* kTooLong = "Distance greater than segment";
// A typed length this close to the present one (inches) changes nothing.
constexpr double kSameLength = 0.001;
// The coarse search of the stretch: from kFirstStretch down by 1 while above
// -kFirstStretch; the bisection stops within kLengthTolerance or after kMostTrials.
constexpr double kFirstStretch = 1000.0;
constexpr double kLengthTolerance = 1e-8;
constexpr int kMostTrials = 1000;
// The candidate mark of AddMeasureVertex: device pixels either side of its centre.
constexpr int kMarkHalfSize = 5;

AnsiString FormatText(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const AnsiString text = FormatPromptText(format, args);
  va_end(args);
  return text;
}

// The value rounded to two decimals through its fixed-point text.
double RoundedToCents(double value) {
  char text[64];
  const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
  if (written.ec != std::errc()) return value;
  double rounded = value;
  std::from_chars(text, written.ptr, rounded);
  return rounded;
}

// ---- Dist --------------------------------------------------------------------------------

// The sum of the lengths of the segments that start at the points.
double SectionLength(const ObjectClass* object, const std::vector<PointClass*>& starts) {
  double length = 0.0;
  for (const PointClass* p : starts) length += SegmentLength(object, p);
  return length;
}

// One trial of stretch s: every saved point but the ends is put back, then moved to
// its place between M and D with D moved by s (D - M).
void StretchSection(const BackupType& saved, const PointClass* start, const PointClass* end, PointClass& m,
                    PointClass& d, double s) {
  d.Arrow()->SetDx(s * (d.x - m.x), -1);
  d.Arrow()->SetDy(s * (d.y - m.y), -1);
  PointClass* copy = nullptr;
  PointClass* live = nullptr;
  int index = 0;
  while (saved.NextPointPair(copy, live, index)) {
    if (copy == nullptr || live == nullptr || live == start || live == end) continue;
    live->x = copy->x;
    live->y = copy->y;
    if (!copy->GradeBetween(&m, &d)) continue;
    live->x = copy->x + copy->Arrow()->GetDx(-1);
    live->y = copy->y + copy->Arrow()->GetDy(-1);
  }
}

void DistSelOne(TFunction*, SelBackup& selOne, bool& error) {
  auto* tool = dynamic_cast<SelectSegment*>(selOne.Tool);
  if (tool == nullptr || tool->Items.empty() || tool->StartVertex == nullptr || tool->EndVertex == nullptr) {
    error = true;
    return;
  }
  ObjectClass* object = tool->Items.front().object;
  PointClass* start = tool->StartVertex;
  PointClass* end = tool->EndVertex;
  std::vector<PointClass*> starts;
  bool curve = false;
  {
    ObjectClass* o = nullptr;
    PointClass* p = nullptr;
    tool->ResetIteration();
    while (tool->Next(o, p, true)) {
      if (o != object || p == nullptr) continue;
      starts.push_back(p);
      curve = curve || p->type == 'X';
    }
    tool->ResetIteration();
  }
  if (object == nullptr || !object->HasPoint(start) || !object->HasPoint(end) || starts.empty()) {
    error = true;
    return;
  }
  const double length = SectionLength(object, starts);
  const double shown = RoundedToCents(SystemObject->ToDisplayUnits(length, false));

  if (starts.size() == 1 && !curve) {
    const AnsiString format = ChooseFormat(kSectionLength, SystemObject->Translate(kSectionLength));
    DialogService->Inform(FormatText(format.c_str(), shown), "Vestrel");
    return;
  }

  double typed = shown;
  DialogService->DialogBegin("Section Length");
  DialogService->DialogAddDouble("Length", typed);
  if (!DialogService->DialogRun()) {
    error = true;
    return;
  }
  const double target = SystemObject->ToInternalUnits(typed, false);
  if (std::fabs(length - target) <= kSameLength) {
    error = true;
    return;
  }
  if (Distance(start->x, start->y, end->x, end->y) > target) {
    DialogService->Inform(kTooShort, "Vestrel");
    error = true;
    return;
  }

  // Every point from S up to E, in the section's direction; their saved places stay
  // with the command's first selection, which the clean-up frees.
  {
    SelectPoint points{FuncOptions{}};
    PointClass* p = start;
    for (int steps = 0; p != nullptr && p != end && steps < object->PointCount(); ++steps) {
      points.Select(object, false, p, 0);
      p = tool->Direction(object, p);
    }
    delete selOne.Backup;
    selOne.Backup = new BackupType(&points, false);
    points.UnselectAll(false, false);
  }
  const BackupType& saved = *selOne.Backup;

  PointClass m((start->x + end->x) / 2, (start->y + end->y) / 2, 'L');
  PointClass d(m.x + 1.0, m.y, 'L');
  m.NewArrow(0.0, 0.0, "");
  d.NewArrow(0.0, 0.0, "");
  const auto trial = [&](double s) {
    StretchSection(saved, start, end, m, d, s);
    return SectionLength(object, starts);
  };

  double low = 0.0;
  double high = 0.0;
  for (double s = kFirstStretch; s > -kFirstStretch; s -= 1.0) {
    if (trial(s) < target) {
      low = s;
      high = s + 1.0;
      break;
    }
  }
  for (int trials = 0; trials < kMostTrials; ++trials) {
    const double middle = (low + high) / 2;
    const double reached = trial(middle);
    if (std::fabs(reached - target) <= kLengthTolerance) break;
    if (reached > target)
      high = middle;
    else
      low = middle;
  }
}

// ---- AddMeasureVertex ------------------------------------------------------------------------
//
// Scratch: X[0] the distance (inches), X[1] and Y[1] the candidate, Y[0] 1 while its
// mark is shown; Obj[2] and Pt[0] the segment's object and start.

// The distance as last typed, in display units, for the program's run.
double& RememberedDistance() {
  static double distance = 1.0;
  return distance;
}

void ToggleMark(TFunction* sender) {
  AbstractGraphics* screen = GetScreenGraphics();
  if (screen == nullptr) return;
  screen->SetXorMode(1);
  screen->PenColor = ColorFromName("LIGHTGREEN");
  screen->DrawXMark(sender->X[1], sender->Y[1], kMarkHalfSize);
}

void AddMeasureVertexSelOne(TFunction* sender, SelBackup& selOne, bool& error) {
  sender->Obj[2] = nullptr;
  sender->Pt[0] = nullptr;
  ObjectClass* object = nullptr;
  PointClass* start = nullptr;
  if (selOne.Tool != nullptr) {
    selOne.Tool->ResetIteration();
    selOne.Tool->Next(object, start, true);
    selOne.Tool->ResetIteration();
  }
  if (object == nullptr || start == nullptr) {
    error = true;
    return;
  }
  double typed = RememberedDistance();
  DialogService->DialogBegin("Snap to Measured Distance");
  DialogService->DialogAddDouble("Distance :", typed);
  if (!DialogService->DialogRun()) {
    error = true;
    return;
  }
  RememberedDistance() = typed;
  // No distance, or one that points away from the segment, places nothing on it.
  if (!(typed > 0.0)) {
    error = true;
    return;
  }
  sender->X[0] = SystemObject->ToInternalUnits(typed, false);
  sender->Y[0] = 0.0;
  if (SegmentLength(object, start) < sender->X[0]) {
    DialogService->ReportError(kTooLong);
    error = true;
    return;
  }
  sender->Obj[2] = object;
  sender->Pt[0] = start;
}

void AddMeasureVertexMovingOne(TFunction* sender, double& x, double& y, SelBackup&, SelBackup&, SelBackup&,
                               bool&) {
  if (sender->Y[0] != 0.0) ToggleMark(sender);
  const ObjectClass* object = sender->Obj[2];
  const PointClass* start = sender->Pt[0];
  if (object == nullptr || start == nullptr) return;
  const double distance = sender->X[0];
  PointClass fromStart;
  PointClass fromEnd;
  PointAlongSegment(object, start, distance, fromStart);
  PointAlongSegment(object, start, SegmentLength(object, start) - distance, fromEnd);
  // Equally near: the one measured from the end.
  const bool nearStart = Distance(fromStart.x, fromStart.y, x, y) < Distance(fromEnd.x, fromEnd.y, x, y);
  const PointClass& chosen = nearStart ? fromStart : fromEnd;
  sender->X[1] = chosen.x;
  sender->Y[1] = chosen.y;
  ToggleMark(sender);
  sender->Y[0] = 1.0;
}

void AddMeasureVertexInputOne(TFunction* sender, double& x, double& y, SelBackup& selOne, SelBackup& selTwo,
                              SelBackup& selThree, bool& error) {
  AddMeasureVertexMovingOne(sender, x, y, selOne, selTwo, selThree, error);
  ObjectClass* object = sender->Obj[2];
  PointClass* start = sender->Pt[0];
  if (object == nullptr || start == nullptr || !object->HasPoint(start)) {
    error = true;
    return;
  }
  const PointClass n(sender->X[1], sender->Y[1], 'X');
  if (start->type != 'X') {
    object->AddPoint(n.x, n.y, 'L', start);
    return;
  }
  PointClass* corner = object->NextPoint(start);
  const PointClass* end = corner ? object->NextPoint(corner) : nullptr;
  if (corner == nullptr || end == nullptr) {
    error = true;
    return;
  }
  // Both corners from the whole curve, before it is split. Where the new vertex
  // falls on an end of the curve, that part has no length and keeps a corner on it.
  PointClass first(corner->x, corner->y, 'C');
  PointClass second((n.x + end->x) / 2, (n.y + end->y) / 2, 'C');
  SubcurveCornerPt(*start, *corner, *end, *start, n, first);
  SubcurveCornerPt(*start, *corner, *end, n, *end, second);
  PointClass* added = object->AddPoint(n.x, n.y, 'X', corner);
  object->AddPoint(second.x, second.y, 'C', added);
  corner->x = first.x;
  corner->y = first.y;
}

}  // namespace

void AddSectionCommands(CommandPalette& palette) {
  palette
      .Add({.name = "Dist",
            .flow = fSel,
            .option = {fHideNoObj, fSelNoDot},
            .selOne = fSelectSegment,
            .help = 54110,
            .repeat = true,
            .refreshWhenDone = true,
            .changedWhenDone = true})
      .OnSelOne = DistSelOne;

  TFunction& measured = palette.Add({.name = "AddMeasureVertex",
                                     .flow = fSelMove,
                                     .option = {fHideNoObj, fHideNoPoly},
                                     .selOne = fSelectOneSegment,
                                     .movingOnePrompt = "Location for new vertex :",
                                     .selOnePrompt = "Select segment to add vertex to :",
                                     .help = 54010,
                                     .repeat = true,
                                     .refreshWhenDone = true,
                                     .changedWhenDone = true});
  measured.OnSelOne = AddMeasureVertexSelOne;
  measured.OnMovingOne = AddMeasureVertexMovingOne;
  measured.OnInputOne = AddMeasureVertexInputOne;
}
