/*
 * Picks vertices, plaid points and segments of drawing objects; each item holds both the object
 * and the point, and the point's highlight bits record the holding tool. SelectPoint's HitTest
 * finds the nearest vertex, either on the bound object alone or over all objects with a chooser
 * for equally near ones, and Click toggles it, while SelectOnePoint replaces the held item
 * instead. SelectSegment picks in two phases through two inner SelectOnePoint tools, the start and
 * then the end on the same object. It then chooses a walking direction and toggles each point of
 * the run. When decurved copies are set, its Next reports points of the copies in place of the
 * curve points.
 */
#include "core/select_points.h"

#include <utility>
#include <vector>

#include "core/select_interface.h"
#include "model/current_drawing.h"
#include "model/drawing.h"
#include "model/nearest.h"
#include "model/object.h"
#include "model/tolerance.h"

namespace {

// Highlight bits the redraw of point items keeps on points while it runs: the
// segment next to the point has been drawn in this pass, and the segment-shown mark
// of the outline drawing.
constexpr unsigned kRedrawnMark = 0x100;
constexpr unsigned kSegmentShownMark = 0x200;

bool WithinPickTolerance(double distance) {
  const double scale = SelectionService ? SelectionService->ViewScale() : 1.0;
  // The distance times the view scale is compared with the pixel tolerance; with scale 2 a
  // distance of 3 counts as 6.
  return distance * scale < kPickTolerancePixels;
}

// The vertex of the object nearest to (x, y); the last in outline order among
// equally near ones.
PointClass* LastNearestVertex(const ObjectClass* object, double x, double y, double& distance) {
  PointClass* best = nullptr;
  for (PointClass* p : object->Points()) {
    const double d = Distance(x, y, p->x, p->y);
    // distance is only read after it was written, since the first vertex takes the !best branch;
    // an object with no points returns null and leaves distance as it was.
    if (!best || d <= distance) {
      best = p;
      distance = d;
    }
  }
  return best;
}

// Steps around the ring never run longer than the outline has points.
int StepLimit(const ObjectClass* object) { return object->PointCount() + 1; }

}  // namespace

PointClass* StepToNextPoint(const ObjectClass* object, const PointClass* point) {
  // Plain functions, so that Direction can hold either one and be compared with them.
  return object->NextPoint(point);
}

PointClass* StepToPreviousPoint(const ObjectClass* object, const PointClass* point) {
  return object->PrevPoint(point);
}

// ---- SelectPoint ------------------------------------------------------------------------

SelectPoint::SelectPoint(FuncOptions filter) : SelectType(filter) {}

bool SelectPoint::Admits(ObjectClass* object, PointClass* point) {
  if (!object || !point) return false;
  // A bound object restricts picks to itself, and the excluded point is refused; the segment tools
  // set both.
  if (BoundObject && object != BoundObject) return false;
  if (ExcludedPoint && point == ExcludedPoint) return false;
  if (Filter.Contains(fHideNoArrow) && !point->HasArrow()) return false;
  if (Filter.Contains(fHideNoNotch) && point->GetNotch() == 0) return false;
  if (Filter.Contains(fSelNoXarcCorner) && point->type == 'C') return false;
  if (Filter.Contains(fHideArrow) && point->HasArrow()) return false;
  return AdmitsObjectKind(object, Filter);
}

// 0x10 under fHideNoArrow; SelectOneSegment adds 0x20, which DrawLook reads to draw the
// highlighted segment instead of point marks.
int SelectPoint::HighlightStyle() { return Filter.Contains(fHideNoArrow) ? 0x10 : 0; }

void SelectPoint::DrawLook(ObjectClass* object, PointClass* point) {
  if (!SelectionService) return;
  if (HighlightStyle() & 0x20)
    SelectionService->DrawHighlighted(object, point, 0);
  else
    SelectionService->DrawPointMarks(point, object);
}

int SelectPoint::Select(ObjectClass* object, bool redraw, PointClass* point, int /*groupMarker*/) {
  // No duplicate check is made here: the callers that add directly test FindItem first.
  if (!object || !point || Withholds(object)) return 0;
  Items.push_front({object, point});
  if (redraw && Verbose) ReportSelected();
  // Unselect runs these drawing steps in the reverse order, undoing them one by one.
  if (redraw) DrawLook(object, point);
  // The stored highlight is style plus tool index: with fHideNoArrow and tool index 3 it is 0x13.
  point->SetHighlight(HighlightStyle() + ToolIndex());
  if (redraw && SelectionService) SelectionService->DrawPointMarks(point, object);
  return 1;
}

int SelectPoint::Unselect(ObjectClass* /*object*/, bool redraw, PointClass* point,
                          int /*groupMarker*/) {
  if (!point) return 0;
  // The item is found by its point alone; the object argument is ignored.
  const int index = FindItem(nullptr, point);
  if (index < 0) return 0;
  // Drawn with the object the point was picked with, so that the XOR drawing of the
  // pick is undone exactly.
  ObjectClass* object = Items[static_cast<std::size_t>(index)].object;
  if (redraw && Verbose) ReportUnselected();
  if (redraw && SelectionService) SelectionService->DrawPointMarks(point, object);
  point->ClearHighlight();
  if (redraw) DrawLook(object, point);
  RemoveItemAt(index);
  return 1;
}

void SelectPoint::ReportSelected() { Status(" Point selected -"); }
void SelectPoint::ReportUnselected() { Status(" Point unselected -"); }
void SelectPoint::ShowPrompt() { Prompt("Select Point(s) : "); }
AnsiString SelectPoint::LongPrompt() { return "Select point (selection done is RightMouse) :"; }

void SelectPoint::ActivatePicking() {
  if (SelectionService) SelectionService->SetSelectionIconPage(1);
}

ObjectClass* SelectPoint::HitTest(double x, double y, PointClass*& point) {
  return BoundObject ? NearestVertexOfBoundObject(x, y, point)
                     : NearestVertexWithChooser(x, y, point);
}

ObjectClass* SelectPoint::NearestVertexWithChooser(double x, double y, PointClass*& point) {
  point = nullptr;
  DrawingData* drawing = CurrentDrawing();
  if (!drawing) return nullptr;
  SelectList candidates;
  double best = 0.0;
  const bool groupTest = GroupLockTest();
  for (ObjectClass* object : drawing->Objects()) {
    if (!Pickable(object, groupTest)) continue;
    double distance = 0.0;
    PointClass* vertex = LastNearestVertex(object, x, y, distance);
    if (!vertex) continue;
    // A distance clearly below the best restarts the list, a nearly equal one joins it at the
    // front, and a larger one is dropped; distances 5, 3 and 3 from objects A, B and C give [C,
    // B].
    if (candidates.empty() || (distance < best && !NearlyEqual(distance, best, 0))) {
      best = distance;
      candidates.assign(1, {object, vertex});
    } else if (NearlyEqual(distance, best, 0)) {
      candidates.insert(candidates.begin(), {object, vertex});
    }
  }
  // Tested before the chooser: a choice outside the tolerance would pick nothing.
  if (candidates.empty() || !WithinPickTolerance(best)) return nullptr;
  if (candidates.size() == 1) {
    point = candidates.front().point;
    return candidates.front().object;
  }
  ObjectClass* chosen = nullptr;
  PointClass* chosenPoint = nullptr;
  // CandidateList points at the local list only while the chooser runs, and is cleared before the
  // list goes out of scope.
  CandidateList = &candidates;
  const bool ok = SelectionService &&
                  SelectionService->ChooseObject(this, candidates, chosen, chosenPoint);
  CandidateList = nullptr;
  // With no service, or a choice that fails, nothing is picked.
  if (!ok) return nullptr;
  point = chosenPoint;
  return chosen;
}

ObjectClass* SelectPoint::NearestVertexOfBoundObject(double x, double y, PointClass*& point) {
  point = nullptr;
  DrawingData* drawing = CurrentDrawing();
  if (!drawing) return nullptr;
  ObjectClass* hit = nullptr;
  double best = 0.0;
  const bool groupTest = GroupLockTest();
  for (ObjectClass* object : drawing->Objects()) {
    if (object != BoundObject || !Pickable(object, groupTest)) continue;
    // Beyond Pickable, the bound object is refused when its layer is -1 or locked.
    if (object->layer == -1 || drawing->Layer(object->layer).locked) continue;
    for (PointClass* p : object->Points()) {
      const double d = Distance(x, y, p->x, p->y);
      // Ties go to the last vertex in outline order.
      if (!hit || d <= best) {
        hit = object;
        point = p;
        best = d;
      }
    }
  }
  if (!hit || !WithinPickTolerance(best)) {
    // point is cleared too, so a miss never leaves a vertex in the out-parameter.
    point = nullptr;
    return nullptr;
  }
  return hit;
}

void SelectPoint::Click(double x, double y) {
  PointClass* point = nullptr;
  if (ObjectClass* object = HitTest(x, y, point)) Toggle(object, true, point, 0, false);
}

void SelectPoint::SelectItem(ObjectClass* object, PointClass* point) {
  if (object) Toggle(object, true, point, 0, false);
}

void SelectPoint::ReplaceItem(ObjectClass* object, PointClass* point) {
  if (!object) return;
  bool wasPicked = false;
  for (const ::Select& item : Items)
    wasPicked = wasPicked || (item.object == object && (!point || item.point == point));
  while (!Items.empty()) {
    const ::Select front = Items.front();
    Toggle(front.object, true, front.point, kObjectAlone, false);
    // If the toggle left the front item in place it is popped here, so the loop always ends.
    if (!Items.empty() && Items.front() == front) Items.pop_front();
  }
  // Picking the held point again leaves the tool empty; any other point replaces it.
  if (!wasPicked) Toggle(object, true, point, kObjectAlone, false);
}

void SelectPoint::SelectAll() {
  DrawingData* drawing = CurrentDrawing();
  if (!drawing) return;
  for (ObjectClass* object : drawing->Objects()) {
    if (Withholds(object)) continue;
    // PickablePoints is virtual, so plaid tools pick plaid points here; Select is called directly
    // and draws each pick.
    for (PointClass* p : PickablePoints(object)) {
      if (Admits(object, p) && FindItem(object, p) < 0) Select(object, true, p, 0);
    }
  }
}

bool SelectPoint::WindowHit(ObjectClass* object, PointClass* point) {
  if (FindItem(object, point) < 0) Toggle(object, true, point, 0, false);
  // Returns false in every case, where the object tools return true.
  return false;
}

void SelectPoint::Preselect(const SelectItems& items) {
  if (items.empty() || !Items.empty()) return;
  for (const ::Select& item : items) {
    if (!item.object) continue;
    if (item.point) {
      if (FindItem(item.object, item.point) < 0) Toggle(item.object, false, item.point, 0, false);
      continue;
    }
    // An item without a point brings every point of its object, not only its pickable points.
    for (PointClass* p : item.object->Points()) {
      if (FindItem(item.object, p) < 0) Toggle(item.object, false, p, 0, false);
    }
  }
}

void SelectPoint::AddHeldObjects(std::vector<const ObjectClass*>& objects) const {
  SelectType::AddHeldObjects(objects);
  // The bound object counts as held even when no point of it is picked.
  if (BoundObject) objects.push_back(BoundObject);
}

void SelectPoint::RedrawHighlights() {
  SelectIterface* service = SelectionService;
  if (!service) return;
  // Every segment next to a picked point is drawn exactly once: the drawing is XOR.
  for (const ::Select& item : Items) {
    ObjectClass* object = item.object;
    PointClass* p = item.point;
    if (!object || !p) continue;
    // A point marked by an earlier item already had its segment drawn in this pass and is not
    // drawn again.
    if ((p->HighlightFlags & kRedrawnMark) == 0) {
      // An 'O' point gets only its marks; any other point draws the segment starting at it.
      if (p->type == 'O')
        service->DrawPointMarks(p, object);
      else
        service->DrawHighlighted(object, p, 0);
    }
    p->HighlightFlags |= kRedrawnMark;
    // An 'X' point marks the next point and a 'C' point its previous one, so the curve between
    // them is drawn once, whichever end is picked.
    if (p->type == 'X') {
      if (PointClass* next = object->NextPoint(p)) next->HighlightFlags |= kRedrawnMark;
    } else if (p->type == 'C') {
      if (PointClass* prev = object->PrevPoint(p)) prev->HighlightFlags |= kRedrawnMark;
    }
    const bool dimension = object->type == 'D';
    // Dimension objects and 'C' points stop here; other points also draw the segment ending at
    // them, from the previous point, unless that point is marked or is an 'O' point.
    if (dimension || p->type == 'C') continue;
    PointClass* prev = object->PrevPoint(p);
    if (!prev || (prev->HighlightFlags & kRedrawnMark) != 0 || prev->type == 'O') continue;
    service->DrawHighlighted(object, prev, 0);
    prev->HighlightFlags |= kRedrawnMark;
    // When that previous point is a 'C' point, the curve start before it is marked as well.
    if (prev->type == 'C') {
      if (PointClass* curveStart = object->PrevPoint(prev))
        curveStart->HighlightFlags |= kRedrawnMark;
    }
  }
  // The marks go again. The segment-shown mark goes too, on every point whose segment
  // this pass may have drawn (a curve ending at the point is drawn from its start), so
  // that the next redraw draws the same lines and two redraws restore the screen.
  const unsigned marks = kRedrawnMark | kSegmentShownMark;
  for (const ::Select& item : Items) {
    ObjectClass* object = item.object;
    PointClass* p = item.point;
    if (!object || !p) continue;
    // Marks are cleared on the point, its previous point and its next vertex; the curve start
    // before a 'C' previous point loses only the segment-shown mark.
    p->HighlightFlags &= ~marks;
    if (PointClass* prev = object->PrevPoint(p)) {
      prev->HighlightFlags &= ~marks;
      if (prev->type == 'C') {
        if (PointClass* curveStart = object->PrevPoint(prev))
          curveStart->HighlightFlags &= ~kSegmentShownMark;
      }
    }
    if (PointClass* next = object->NextVertex(p)) next->HighlightFlags &= ~marks;
  }
}

void SelectPoint::DeleteSelected() {
  // Which objects lose points, and whether each was an open outline.
  std::vector<std::pair<ObjectClass*, bool>> touched;
  // Each object is recorded once, with its open flag read before any point is deleted, because
  // deleting can change which point is last.
  for (const ::Select& item : Items) {
    bool known = false;
    for (const auto& entry : touched) known = known || entry.first == item.object;
    if (!known && item.object) {
      const PointClass* last = item.object->LastPoint();
      touched.emplace_back(item.object, last && last->type == 'O');
    }
  }
  while (!Items.empty()) {
    const ::Select front = Items.front();
    // The point is unpicked without drawing, and only then deleted from its object.
    Unselect(front.object, false, front.point, 0);
    if (!Items.empty() && Items.front() == front) Items.pop_front();
    if (front.object && front.point) front.object->DeletePoint(front.point);
  }
  // Each touched object is normalized once, with the open flag it had before the deletions.
  for (const auto& [object, wasOpen] : touched) object->NormalizePointTypes(wasOpen);
  // The tool destroys itself; the caller must not use it after this call.
  delete this;
}

// ---- SelectOnePoint ---------------------------------------------------------------------

void SelectOnePoint::Click(double x, double y) {
  PointClass* point = nullptr;
  ObjectClass* object = HitTest(x, y, point);
  // Goes through SelectItem, so the hit replaces the held point rather than adding to it.
  SelectItem(object, point);
}

void SelectOnePoint::SelectItem(ObjectClass* object, PointClass* point) {
  ReplaceItem(object, point);
}

void SelectOnePoint::ShowPrompt() { Prompt("Select a Point : "); }

void SelectOnePoint::ActivatePicking() {
  // Page 2, as for SelectOneObj; the multi-point kinds use page 1.
  if (SelectionService) SelectionService->SetSelectionIconPage(2);
}

// ---- Plaid kinds ---------------------------------------------------------------------------

ObjectClass* SelectOnePlaid::HitTest(double x, double y, PointClass*& point) {
  point = nullptr;
  DrawingData* drawing = CurrentDrawing();
  if (!drawing) return nullptr;
  ObjectClass* hit = nullptr;
  double best = 0.0;
  const bool groupTest = GroupLockTest();
  for (ObjectClass* object : drawing->Objects()) {
    if (!Pickable(object, groupTest)) continue;
    // Only plaid points are tested; the last of equally near points wins.
    for (PointClass* p : object->PlaidPoints()) {
      const double d = Distance(x, y, p->x, p->y);
      if (!hit || d <= best) {
        hit = object;
        point = p;
        best = d;
      }
    }
  }
  if (!hit || !WithinPickTolerance(best)) {
    point = nullptr;
    return nullptr;
  }
  return hit;
}

const InternalList<PointClass>& SelectOnePlaid::PickablePoints(ObjectClass* object) {
  // SelectAll goes through this, so it picks plaid points instead of vertices.
  return object->PlaidPoints();
}

void SelectOnePlaid::RedrawHighlights() {
  if (!SelectionService) return;
  for (const ::Select& item : Items) {
    // Only point marks are drawn; no segment is drawn for plaid items.
    if (item.object && item.point) SelectionService->DrawPointMarks(item.point, item.object);
  }
}

void SelectOnePlaid::DeleteSelected() {
  while (!Items.empty()) {
    const ::Select front = Items.front();
    Unselect(front.object, false, front.point, 0);
    if (!Items.empty() && Items.front() == front) Items.pop_front();
    // Plaid points are removed with DeletePlaidPoint, and no NormalizePointTypes pass follows.
    if (front.object && front.point) front.object->DeletePlaidPoint(front.point);
  }
  delete this;
}

// SelectPoint's Click toggles, so any number of plaid points can be held.
void SelectPlaid::Click(double x, double y) { SelectPoint::Click(x, y); }
void SelectPlaid::SelectItem(ObjectClass* object, PointClass* point) {
  SelectPoint::SelectItem(object, point);
}
void SelectPlaid::ShowPrompt() { Prompt("Select Point(s) : "); }
void SelectPlaid::ActivatePicking() {
  if (SelectionService) SelectionService->SetSelectionIconPage(1);
}

// ---- SelectOneSegment -----------------------------------------------------------------

ObjectClass* SelectOneSegment::HitTest(double x, double y, PointClass*& point) {
  point = nullptr;
  DrawingData* drawing = CurrentDrawing();
  if (!drawing) return nullptr;
  ObjectClass* hit = nullptr;
  PointClass* edge = nullptr;
  double best = 0.0;
  for (ObjectClass* object : drawing->Objects()) {
    // Group locks are always tested here, whatever GroupLockTest returns.
    if (!Pickable(object, true)) continue;
    double nx = 0.0, ny = 0.0;
    PointClass* start = nullptr;
    const double d = NearestPointOnObject(x, y, object, nx, ny, &start);
    if (!start) continue;
    // Ties go to the later object in drawing order.
    if (!hit || d <= best) {
      hit = object;
      edge = start;
      best = d;
    }
  }
  if (!hit || !WithinPickTolerance(best)) return nullptr;
  // A curve is named by its 'X' point.
  if (edge->type == 'C') edge = hit->PrevPoint(edge);
  point = edge;
  return hit;
}

bool SelectOneSegment::Admits(ObjectClass* object, PointClass* point) {
  // An object with fewer than two points has no segment to pick.
  if (!object || object->PointCount() < 2) return false;
  return SelectPoint::Admits(object, point);
}

int SelectOneSegment::HighlightStyle() { return SelectPoint::HighlightStyle() | 0x20; }
void SelectOneSegment::ReportSelected() { Status(" Segment selected -"); }
void SelectOneSegment::ReportUnselected() { Status(" Segment unselected -"); }
void SelectOneSegment::ShowPrompt() { Prompt("Select start of segment :"); }
AnsiString SelectOneSegment::LongPrompt() { return "Select first point of a segment :"; }

// ---- SelectSegment ----------------------------------------------------------------------

SelectSegment::SelectSegment(FuncOptions filter)
    : SelectOneSegment(filter),
      startTool_(std::make_unique<SelectOnePoint>(filter)),
      endTool_(std::make_unique<SelectOnePoint>(filter)) {}

SelectSegment::~SelectSegment() {
  // Nothing is drawn while the tool goes; the command's clean-up repaints.
  for (auto* tool : {&startTool_, &endTool_}) {
    if (!*tool) continue;
    (*tool)->DecurvedCopies.reset();
    (*tool)->UnselectAll(false, false);
    tool->reset();
  }
}

void SelectSegment::DropInner(std::unique_ptr<SelectOnePoint>& tool) {
  if (!tool) return;
  // The copies are released before UnselectAll, which here draws the highlights away.
  tool->DecurvedCopies.reset();
  tool->UnselectAll(true, false);
  tool.reset();
}

void SelectSegment::Click(double x, double y) { SelectPoint::Click(x, y); }
void SelectSegment::SelectItem(ObjectClass* object, PointClass* point) {
  SelectPoint::SelectItem(object, point);
}

void SelectSegment::OnInput(double x, double y, char /*key*/) {
  SelectOnePoint* inner = InnerTool();
  if (!inner) return;
  // The inner tool gets this tool's list with this tool replaced by itself, plus the copies,
  // withheld objects and input state; the state comes back afterwards so the next input continues
  // from it.
  inner->Tools = Tools;
  for (SelectType*& tool : inner->Tools)
    if (tool == this) tool = inner;
  inner->DecurvedCopies = DecurvedCopies;
  inner->Withheld = Withheld;
  inner->InputState = InputState;
  // 'A' and 'W' do nothing in a segment tool.
  inner->OnInput(x, y, 0);
  InputState = inner->InputState;
  if (SelectionService) SelectionService->SetActiveSelection(this);
}

void SelectSegment::OnRightButton(bool quickMenu) {
  if (quickMenu && SelectionService) {
    // The quick menu follows the phase: the segment menu while the start is picked, the select
    // menu for the end.
    if (PickingStart)
      SelectionService->PopupSegmentMenu();
    else
      SelectionService->PopupSelectMenu();
    return;
  }
  Finish();
}

void SelectSegment::Finish() {
  // First phase: the held start's object becomes the bound object of this tool and of the end
  // tool, so the end must lie on the same object.
  if (PickingStart) {
    PickingStart = false;
    // With no start held, the selection ends at once.
    if (!startTool_ || !startTool_->HasSelection()) {
      if (SelectionService) SelectionService->SetActiveSelection(nullptr);
      return;
    }
    BoundObject = startTool_->Items.front().object;
    if (endTool_) endTool_->BoundObject = BoundObject;
    Prompt("Select end of segment :");
    return;
  }
  // Second phase with no end held: the start tool is dropped and the selection ends.
  if (!endTool_ || !endTool_->HasSelection()) {
    DropInner(startTool_);
    if (SelectionService) SelectionService->SetActiveSelection(nullptr);
    return;
  }
  // Only the first pass takes the start from the start tool and silences reports; a continued tool
  // got StartVertex from ContinueFrom.
  if (firstPass_) {
    // A tool that continues another run was given its start already.
    if (startTool_ && startTool_->HasSelection()) {
      StartVertex = startTool_->Items.front().point;
      BoundObject = startTool_->Items.front().object;
    }
    savedStart_ = StartVertex;
    Verbose = false;
    if (startTool_) startTool_->Verbose = false;
    endTool_->Verbose = false;
    DropInner(startTool_);
  }
  EndVertex = endTool_->Items.front().point;
  if (!BoundObject) BoundObject = endTool_->Items.front().object;
  DropInner(endTool_);
  // Asked only on a first pass that may confirm; a continued tool keeps the direction it copied.
  if (firstPass_ && !NoConfirm) ChooseDirection();
  BuildRun();
  // An end on a 'C' point moves one step along Direction: to the curve's end going forward, to its
  // 'X' point going backward.
  if (EndVertex && EndVertex->type == 'C' && BoundObject)
    EndVertex = Direction(BoundObject, EndVertex);
  firstPass_ = false;
  StartVertex = savedStart_;
  if (SelectionService) SelectionService->SetActiveSelection(nullptr);
}

void SelectSegment::ChooseDirection() {
  ObjectClass* object = BoundObject;
  if (!object || !StartVertex || !EndVertex) return;
  // Length and open-end crossing of the walk from `from` to `to` along the outline.
  const auto walk = [object](PointClass* from, PointClass* to, double& length) {
    bool crossesOpen = false;
    length = 0.0;
    PointClass* p = from;
    // The walk always goes forward; the backward length is the walk from end to start, the other
    // arc of the ring; the start point is tested for 'O', the target is not.
    for (int steps = StepLimit(object); p && p != to && steps > 0; --steps) {
      if (p->type == 'O') crossesOpen = true;
      PointClass* q = StepToNextPoint(object, p);
      if (!q) break;
      length += PointDistance(*p, *q);
      p = q;
    }
    return crossesOpen;
  };
  double forward = 0.0, backward = 0.0;
  forwardCrossesOpen_ = walk(StartVertex, EndVertex, forward);
  backwardCrossesOpen_ = walk(EndVertex, StartVertex, backward);
  // An arc that passes an 'O' point is avoided; otherwise the shorter arc wins and a tie goes
  // forward; forward 10 and backward 4 give StepToPreviousPoint.
  if (forwardCrossesOpen_)
    Direction = StepToPreviousPoint;
  else if (backwardCrossesOpen_)
    Direction = StepToNextPoint;
  else
    Direction = backward < forward ? StepToPreviousPoint : StepToNextPoint;
}

void SelectSegment::BuildRun() {
  ObjectClass* object = BoundObject;
  if (!object || !StartVertex || !EndVertex) return;
  for (;;) {
    PointClass* b = EndVertex;
    // An end on a 'C' point is moved one step, so the curve ending there is held through its 'X'
    // point.
    if (b->type == 'C') b = Direction(object, b);
    PointClass* p = StartVertex;
    // A run that ends where it starts is its start vertex alone, not the whole ring.
    for (int steps = p == b ? 0 : StepLimit(object); steps > 0; --steps) {
      p = Direction(object, p);
      if (!p || p == b) break;
      // 'C' points are skipped; a curve is held by its 'X' point.
      if (p->type != 'C') Toggle(object, true, p, 0, true);
    }
    // Going forward the start is added and b left out; going backward b is added and the start
    // left out, so each segment of the run is held by the point it starts from in outline order.
    Toggle(object, true, Direction == StepToNextPoint ? StartVertex : b, 0, true);
    if (forwardCrossesOpen_ || backwardCrossesOpen_ || NoConfirm) return;
    // Only an explicit "no" turns the run round: a question that cannot be answered
    // must not ask for ever.
    if (ConfirmSelection() != 0) return;
    // A "no" unpicks the run with drawing, and the loop builds it again in the other direction.
    UnselectAll(true, false);
    Direction = Direction == StepToNextPoint ? StepToPreviousPoint : StepToNextPoint;
  }
}

int SelectSegment::ConfirmSelection() {
  // Without a service the answer is -1, which BuildRun takes as accepting the run.
  return SelectionService ? SelectionService->AskYesNo("Is this the correct selection?") : -1;
}

PointClass* SelectSegment::MapPoint(PointClass* point) const {
  // Copies are searched in turn by coordinates; the first copy with a point at the same place
  // wins, otherwise the original point is returned.
  if (!point || !DecurvedCopies) return point;
  for (const auto& copy : *DecurvedCopies) {
    if (PointClass* q = FindPointAt(copy->Copy.get(), point->x, point->y)) return q;
  }
  return point;
}

PointClass* SelectSegment::StartPoint() const { return MapPoint(StartVertex); }
PointClass* SelectSegment::EndPoint() const { return MapPoint(EndVertex); }

void SelectSegment::ResetIteration() {
  walking_ = false;
  // The walk is dropped, so a new iteration starts from the first item.
  SelectOneSegment::ResetIteration();
}

bool SelectSegment::Next(ObjectClass*& object, PointClass*& point, bool raw) {
  if (raw || !DecurvedCopies) return SelectOneSegment::Next(object, point, raw);
  // While walking, each call returns the next point of the copy after the curve's 'X' point,
  // stopping before the point at the curve end's place.
  if (walking_) {
    walkPoint_ = walkObject_->NextPoint(walkPoint_);
    if (walkPoint_ && walkPoint_ != curveEnd_) {
      object = walkObject_;
      point = walkPoint_;
      return true;
    }
    walking_ = false;
  }
  ::Select item;
  if (!NextItem(item)) return false;
  object = item.object;
  point = item.point;
  MapToCopy(object, point);
  // Only an item on an 'X' point can start a walk; every other item is returned as mapped.
  if (!item.point || item.point->type != 'X') return true;
  // The straight pieces that replace the curve follow its 'X' point, up to the point
  // at the place of the curve's end.
  const DecurvedObject* copy = CopyOf(item.object);
  const PointClass* corner = item.object->NextPoint(item.point);
  const PointClass* end = corner ? item.object->NextPoint(corner) : nullptr;
  if (copy && point && end) {
    walkObject_ = copy->Copy.get();
    walkPoint_ = point;
    curveEnd_ = FindPointAt(walkObject_, end->x, end->y);
    // No walk starts when the copy has no point at the curve end's place.
    walking_ = curveEnd_ != nullptr;
  }
  return true;
}

void SelectSegment::AddHeldObjects(std::vector<const ObjectClass*>& objects) const {
  SelectOneSegment::AddHeldObjects(objects);
  // Points held by the inner tools count as held too.
  for (const auto* tool : {&startTool_, &endTool_})
    if (*tool) (*tool)->AddHeldObjects(objects);
}

// Makes this tool continue the run of first from point: it shares first's copies and withheld
// objects with itself and its inner tools, keeps first's direction and bound object, and skips the
// start phase. It also bars the end tool from the start point and sets NoConfirm, so no direction
// question is asked.
void SelectSegment::ContinueFrom(SelectSegment& first, PointClass* point) {
  DecurvedCopies = first.DecurvedCopies;
  Withheld = first.Withheld;
  if (startTool_) startTool_->DecurvedCopies = DecurvedCopies;
  if (endTool_) endTool_->DecurvedCopies = DecurvedCopies;
  Direction = first.Direction;
  BoundObject = first.BoundObject;
  StartVertex = point;
  savedStart_ = point;
  if (endTool_) {
    endTool_->BoundObject = BoundObject;
    endTool_->ExcludedPoint = point;
  }
  PickingStart = false;
  NoConfirm = true;
}
