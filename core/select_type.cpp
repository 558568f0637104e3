/*
 * The base selection tool's shared behaviour: do-nothing defaults that each kind overrides, the
 * input state machine, item bookkeeping, iteration and decurved working copies. OnInput takes
 * every pointer move, click or key; in WindowState 0 a click goes to the kind's Click, while 'W'
 * walks states 1 to 3, adding a rubber band to the drawing, reshaping it on each move and, on the
 * closing click, handing every point inside to WindowHit. Toggle reads the Tools array so that an
 * item stays with one cooperating tool. Next walks Items through iteration_, which RemoveItemAt
 * keeps in step, and maps items into the copies that MakeDecurvedCopies builds.
 */
#include "core/select_type.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "core/select_interface.h"
#include "model/current_drawing.h"
#include "model/drawing.h"
#include "model/nearest.h"
#include "model/object.h"
#include "model/object_yaml.h"
#include "model/xarc.h"

// ---- Working copies -----------------------------------------------------------------

DecurvedObject::DecurvedObject(ObjectClass* source)
    : Source(source), Copy(std::make_unique<ObjectClass>(source->type)) {
  // The copy takes the source's points first and only then loses its curves, so the source in the
  // drawing keeps its curves.
  Copy->CopyFrom(*source);
  DecurveObject(Copy.get());
}

DecurvedObject::~DecurvedObject() = default;

// ---- Construction -------------------------------------------------------------------

SelectType::SelectType(FuncOptions filter) : Filter(filter), Tools{this, nullptr, nullptr} {}

SelectType::~SelectType() {
  // A window left open still has its rubber band in the drawing.
  if (band_) {
    if (DrawingData* drawing = CurrentDrawing(); drawing && drawing->HasObject(band_))
      drawing->DeleteObject(band_);
    else
      delete band_;
    band_ = nullptr;
  }
  // The service would otherwise go on pointing at a tool that is being destroyed.
  if (SelectionService && SelectionService->ActiveSelection() == this)
    SelectionService->SetActiveSelection(nullptr);
}

bool SelectType::Withholds(const ObjectClass* object) const {
  // binary_search needs Withheld sorted by address, and std::less<> gives pointers a total order;
  // a null Withheld withholds nothing.
  return Withheld && std::binary_search(Withheld->begin(), Withheld->end(), object, std::less<>());
}

bool SelectType::Pickable(const ObjectClass* object, bool groupTest) const {
  return object->IsSelectable(groupTest) && !Withholds(object);
}

// With three tools the second holds {first, second, null}, so Toggle in the second looks at the
// first tool and at itself but never at the third.
void SelectType::LinkTools(SelectType* first, SelectType* second, SelectType* third) {
  if (first) first->Tools = {first, nullptr, nullptr};
  if (second) second->Tools = {first, second, nullptr};
  if (third) third->Tools = {first, second, third};
}

// Also 0 when this tool is not listed at all.
int SelectType::ToolIndex() const {
  for (int i = 0; i < static_cast<int>(Tools.size()); ++i)
    if (Tools[i] == this) return i;
  return 0;
}

// ---- Base behaviour of the virtual operations ------------------------------------------

void SelectType::SelectAll() {}
void SelectType::SelectObjectOnce(ObjectClass* /*object*/, bool /*redraw*/) {}
int SelectType::Unselect(ObjectClass* /*object*/, bool /*redraw*/, PointClass* /*point*/,
                         int /*groupMarker*/) {
  return 0;
}
ObjectClass* SelectType::HitTest(double /*x*/, double /*y*/, PointClass*& point) {
  // Cleared so that a caller never reads a stale point from an earlier hit test.
  point = nullptr;
  return nullptr;
}

void SelectType::Done() {
  if (!SelectionService) return;
  SelectionService->SetActiveSelection(nullptr);
  SelectionService->ShowStatus(" *OK* ");
  SelectionService->RefreshCursor();
}

void SelectType::ReportUnselected() {}
void SelectType::ReportSelected() {}
bool SelectType::WindowHit(ObjectClass* /*object*/, PointClass* /*point*/) { return true; }
bool SelectType::Admits(ObjectClass* /*object*/, PointClass* /*point*/) { return false; }
const InternalList<PointClass>& SelectType::PickablePoints(ObjectClass* object) {
  return object->Points();
}
std::vector<ObjectClass*> SelectType::SelectedObjects() { return {}; }
void SelectType::Click(double /*x*/, double /*y*/) {}
void SelectType::SelectItem(ObjectClass* /*object*/, PointClass* /*point*/) {}
bool SelectType::GroupLockTest() { return false; }
void SelectType::ShowPrompt() {}
AnsiString SelectType::LongPrompt() { return AnsiString(); }
void SelectType::ActivatePicking() {}
int SelectType::Select(ObjectClass* /*object*/, bool /*redraw*/, PointClass* /*point*/,
                       int /*groupMarker*/) {
  return 0;
}
void SelectType::DeleteSelected() {}
bool SelectType::IsPointTool() { return false; }
void SelectType::RedrawHighlights() {}

void SelectType::Finish() {
  if (!SelectionService) return;
  SelectionService->SetActiveSelection(nullptr);
  SelectionService->SetSelectionIconPage(2);
}

void SelectType::Status(const char* text) {
  if (SelectionService) SelectionService->ShowStatus(text);
}

void SelectType::Prompt(const char* text) {
  if (SelectionService) SelectionService->ShowPrompt(text);
}

// ---- Cooperation of a command's tools ---------------------------------------------------

bool SelectType::HoldsItem(const SelectType* tool, ObjectClass* object, PointClass* point) {
  for (const ::Select& item : tool->Items) {
    // A point item is matched by its point alone and an object item by its object, so an object
    // tool passes a null point.
    if (point ? item.point == point : item.object == object) return true;
  }
  return false;
}

int SelectType::FindItem(ObjectClass* object, PointClass* point) const {
  for (std::size_t i = 0; i < Items.size(); ++i) {
    if (point ? Items[i].point == point : Items[i].object == object) return static_cast<int>(i);
  }
  return -1;
}

void SelectType::RemoveItemAt(int index) {
  if (index < 0 || index >= static_cast<int>(Items.size())) return;
  Items.erase(Items.begin() + index);
  // Keeps Next on the same next item: with iteration_ at 3, removing item 1 leaves it at 2, so the
  // item formerly at 4, now at 3, comes next. Removing the current item itself steps back one so
  // that nothing is skipped, and while no iteration runs (-1) index 0 leaves it alone.
  if (index <= iteration_) --iteration_;
}

int SelectType::Toggle(ObjectClass* object, bool redraw, PointClass* point, int groupMarker,
                       bool quiet) {
  // The scan stops at the first null entry, so a tool sees only the tools listed up to itself.
  for (SelectType* tool : Tools) {
    if (!tool) break;
    if (!HoldsItem(tool, object, point)) continue;
    // An object leaves together with its group.
    if (tool == this) return Unselect(object, redraw, point, point ? groupMarker : 0);
    // An item belongs to one tool of the command at a time.
    if (!quiet) return 1;
  }
  // Reached when no tool held the item, or when quiet skipped past the others; Select itself does
  // not test, so the withholding and the filter are checked here.
  if (!Withholds(object) && Admits(object, point))
    return Select(object, redraw, point, groupMarker);
  return 0;
}

// ---- The tool's input state machine -----------------------------------------------------

void SelectType::OnInput(double x, double y, char key) {
  // 'A' and 'W' act only on a click or key (InputState 1), and they return before this tool
  // becomes the active one.
  if (InputState == 1 && (key == 'A' || key == 'a')) {
    InputState = 2;
    SelectAll();
    return;
  }
  if (InputState == 1 && (key == 'W' || key == 'w')) {
    InputState = 2;
    WindowState = 1;
    if (SelectionService) SelectionService->SetSelectionIconPage(2);
    return;
  }
  // Any other input makes this tool the one that the service and OnRightButton act on.
  if (SelectionService) SelectionService->SetActiveSelection(this);
  switch (WindowState) {
    case 0:
      // A key other than the four letters arrives as a click at the point given.
      if (InputState == 0) {
        InputState = 2;
      } else if (InputState == 1) {
        Click(x, y);
        InputState = 2;
      } else if (InputState == 3) {
        Done();
      }
      break;
    case 1:
      // Any input in state 1, even a pointer move, shows this prompt; only a click in state 2 then
      // places the first corner.
      Prompt("First point of selection window :");
      WindowState = 2;
      break;
    case 2:
      if (InputState != 1) break;
      InputState = 2;
      if (DrawingData* drawing = CurrentDrawing()) {
        // The band is a 'P' object whose four 'L' points all start at the first corner;
        // WindowInput spreads them into a rectangle as the pointer moves.
        band_ = drawing->AddObject('P');
        band_->MakeSelectionBox();
        for (int i = 0; i < 4; ++i) {
          PointClass* p = band_->AddPoint(x, y, 'L');
          if (i == 1) bandSecond_ = p;
          if (i == 2) bandThird_ = p;
        }
      }
      firstX_ = x;
      firstY_ = y;
      WindowState = 3;
      Prompt("Second point of selection window :");
      break;
    case 3:
      WindowInput(x, y);
      break;
    case 4:
      // OnRightButton sets state 4 and sends an empty input to get here.
      EndRubberBand();
      WindowState = 0;
      ActivatePicking();
      InputState = 0;
      Prompt("Selection window cancelled ");
      break;
    default:
      break;
  }
}

void SelectType::EndRubberBand() {
  if (!band_) return;
  // Drawing the XOR band once more erases it from the screen before it leaves the drawing.
  if (SelectionService) SelectionService->DrawHighlighted(band_, nullptr, 0);
  if (DrawingData* drawing = CurrentDrawing(); drawing && drawing->HasObject(band_))
    drawing->DeleteObject(band_);
  else
    delete band_;
  band_ = nullptr;
  bandSecond_ = bandThird_ = nullptr;
}

void SelectType::WindowInput(double x, double y) {
  if (band_) {
    // Drawing the old rectangle again erases it, so the moved corners can be drawn fresh.
    if (SelectionService) SelectionService->DrawHighlighted(band_, nullptr, 0);
    // Corners go round in order: a first corner (1,1) with the pointer at (3,2) gives (1,1),
    // (3,1), (3,2), (1,2).
    const double corners[4][2] = {{firstX_, firstY_}, {x, firstY_}, {x, y}, {firstX_, y}};
    int i = 0;
    for (PointClass* p : band_->Points()) {
      if (i >= 4) break;
      p->x = corners[i][0];
      p->y = corners[i][1];
      ++i;
    }
    if (SelectionService) SelectionService->DrawHighlighted(band_, nullptr, 0);
  }
  // Pointer moves only reshape the band; a click closes the window.
  if (InputState != 1) return;
  EndRubberBand();
  WindowState = 0;
  ActivatePicking();
  InputState = 2;
  secondX_ = x;
  secondY_ = y;
  PickInWindow();
}

void SelectType::PickInWindow() {
  // Normalised so the window may be dragged either way: corners (3,2) and (1,1) give x 1..3 and y
  // 1..2.
  const double x1 = std::min(firstX_, secondX_), x2 = std::max(firstX_, secondX_);
  const double y1 = std::min(firstY_, secondY_), y2 = std::max(firstY_, secondY_);
  DrawingData* drawing = CurrentDrawing();
  if (!drawing) return;
  const bool groupTest = GroupLockTest();
  for (ObjectClass* object : drawing->Objects()) {
    if (!Pickable(object, groupTest)) continue;
    for (PointClass* p : PickablePoints(object)) {
      // Strictly inside: a point on the border is outside, and a window of no width
      // or height holds nothing.
      if (x1 < p->x && p->x < x2 && y1 < p->y && p->y < y2) {
        // An object tool that takes the whole object on its first point inside can stop scanning
        // that object here.
        if (WindowHit(object, p)) break;
      }
    }
  }
}

void SelectType::OnRightButton(bool quickMenu) {
  // The active tool may be a tool other than this one, and its window takes the cancel first.
  SelectType* active = SelectionService ? SelectionService->ActiveSelection() : nullptr;
  if (!active) active = this;
  if (active->WindowState != 0) {
    active->WindowState = 4;
    active->OnInput(0.0, 0.0, 0);
  } else if (!quickMenu) {
    Finish();
  } else if (SelectionService) {
    SelectionService->PopupSelectMenu();
  }
}

// ---- Unpicking, iteration, copies -------------------------------------------------------

void SelectType::MarkSelectedObjects(bool clear) {
  for (const ::Select& item : Items) {
    if (!item.object) continue;
    if (clear)
      item.object->flags &= ~ObjectClass::kConstructionFlag;
    else
      item.object->flags |= ObjectClass::kConstructionFlag;
  }
}

void SelectType::UnselectAll(bool redraw, bool destroy) {
  // The flags are cleared while Items still lists their objects; the unpicks that follow empty the
  // list.
  MarkSelectedObjects(true);
  while (!Items.empty()) {
    const ::Select front = Items.front();
    const std::size_t before = Items.size();
    Unselect(front.object, redraw, front.point, 0);
    // An item that its own kind cannot find again must not hold up the loop.
    if (Items.size() == before && !Items.empty() && Items.front() == front) Items.pop_front();
  }
  // Last step, so the caller must not touch its pointer after a destroying call.
  if (destroy) delete this;
}

bool SelectType::NextItem(::Select& item) {
  if (Items.empty()) {
    iteration_ = -1;
    return false;
  }
  // Starting from -1, the first call yields index 0.
  ++iteration_;
  if (iteration_ >= static_cast<int>(Items.size())) {
    // Back at -1, so the following call starts again at the front.
    iteration_ = -1;
    return false;
  }
  item = Items[static_cast<std::size_t>(iteration_)];
  return true;
}

DecurvedObject* SelectType::CopyOf(const ObjectClass* source) const {
  if (!DecurvedCopies) return nullptr;
  for (const auto& copy : *DecurvedCopies)
    if (copy->Source == source) return copy.get();
  return nullptr;
}

void SelectType::MapToCopy(ObjectClass*& object, PointClass*& point) const {
  const DecurvedObject* copy = CopyOf(object);
  if (!copy) return;
  object = copy->Copy.get();
  // Matched by position, because the copy holds new point objects whose curves are sampled into
  // straight points.
  if (point) point = FindPointAt(object, point->x, point->y);
}

bool SelectType::Next(ObjectClass*& object, PointClass*& point, bool raw) {
  ::Select item;
  if (!NextItem(item)) return false;
  object = item.object;
  point = item.point;
  if (!raw) MapToCopy(object, point);
  return true;
}

void SelectType::ResetIteration() { iteration_ = -1; }

void SelectType::MakeDecurvedCopies() {
  // Built fresh and then swapped in; tools sharing the former list through the shared pointer keep
  // it alive. Items on A, B, A give copies of A and B only, in the order of Items.
  auto copies = std::make_shared<DecurvedList>();
  for (const ::Select& item : Items) {
    if (!item.object) continue;
    const bool known = std::any_of(copies->begin(), copies->end(),
                                   [&](const auto& c) { return c->Source == item.object; });
    if (!known) copies->push_back(std::make_unique<DecurvedObject>(item.object));
  }
  DecurvedCopies = std::move(copies);
}

// ---- Picking without the pointer --------------------------------------------------------

bool SelectType::SelectByName(const AnsiString& objectName, const AnsiString& pointName) {
  DrawingData* drawing = CurrentDrawing();
  if (!drawing) return false;
  for (ObjectClass* object : drawing->Objects()) {
    // An object of the right name but without the named point does not end the search; a later
    // object of that name may still match.
    if (object->Name() != objectName) continue;
    // An empty point name picks the object itself.
    if (pointName.empty()) {
      SelectItem(object, nullptr);
      return true;
    }
    for (PointClass* p : object->Points()) {
      if (p->Name() == pointName) {
        SelectItem(object, p);
        return true;
      }
    }
  }
  return false;
}

bool SelectType::SelectByStartPosition(int objectNumber, int pointNumber) {
  DrawingData* drawing = CurrentDrawing();
  if (!drawing) return false;
  for (ObjectClass* object : drawing->Objects()) {
    if (object->StartPos != objectNumber) continue;
    // -1 picks the object itself, as an empty point name does in SelectByName.
    if (pointNumber == -1) {
      SelectItem(object, nullptr);
      return true;
    }
    for (PointClass* p : object->Points()) {
      if (p->StartPos == pointNumber) {
        SelectItem(object, p);
        return true;
      }
    }
  }
  return false;
}

void SelectType::Preselect(const SelectItems& /*items*/) {}

void SelectType::AddHeldObjects(std::vector<const ObjectClass*>& objects) const {
  for (const ::Select& item : Items)
    if (item.object) objects.push_back(item.object);
  if (DecurvedCopies)
    for (const auto& copy : *DecurvedCopies) objects.push_back(copy->Source);
}

// ---- The chooser's highlight -----------------------------------------------------------

void SelectType::HighlightCandidate(int n) {
  // Any earlier candidate gets its flags back first, so only one candidate is ever highlighted.
  ClearCandidateHighlight();
  if (!CandidateList || n < 1 || n > static_cast<int>(CandidateList->size())) return;
  // n counts from 1: n = 2 highlights the entry at index 1.
  ObjectClass* object = (*CandidateList)[static_cast<std::size_t>(n - 1)].object;
  if (!object) return;
  if (SelectionService) SelectionService->DrawHighlighted(object, nullptr, 0);
  // Kept so that ClearCandidateHighlight can restore the flags exactly, between its own two XOR
  // draws.
  savedCandidateFlags_ = object->HighlightFlags;
  object->SetHighlight(0);
  if (SelectionService) SelectionService->DrawHighlighted(object, nullptr, 0);
  candidate_ = object;
}

void SelectType::ClearCandidateHighlight() {
  if (!candidate_) return;
  if (SelectionService) SelectionService->DrawHighlighted(candidate_, nullptr, 0);
  candidate_->HighlightFlags = savedCandidateFlags_;
  if (SelectionService) SelectionService->DrawHighlighted(candidate_, nullptr, 0);
  candidate_ = nullptr;
}

// ---- Free functions -------------------------------------------------------------------

namespace {
bool HasOnePoint(const ObjectClass* object) { return object->FirstPoint() == object->LastPoint(); }
bool IsPieceType(int type) { return type == 'P' || type == 'm'; }
}  // namespace

bool AdmitsObjectKind(const ObjectClass* object, FuncOptions filter) {
  // One-point objects are refused before any kind bit is read.
  if (filter.Contains(fSelNoDot) && HasOnePoint(object)) return false;
  // Each kind bit set admits its kind; with several set, any one of them admits.
  bool pending = false;
  // A set bit that does not match only marks the test pending, so a later set bit can still admit
  // the object. With fHideNoText and fHideNoPoly set, a 'T' object is admitted at the text test,
  // an 'I' object matches neither, ends pending and is refused, and with no kind bit set anything
  // is admitted.
  const auto test = [&](EFuncOptions bit, bool matches) {
    if (!filter.Contains(bit)) return false;
    if (matches) return true;
    pending = true;
    return false;
  };
  const int type = object->type;
  if (test(fHideNoMarker, type == 'm')) return true;
  if (test(fHideNoPolyOrSymbol, IsPieceType(type) || type == 'I')) return true;
  if (test(fHideNoSymbol, type == 'I')) return true;
  if (test(fHideNoGroup, object->groupId != 0)) return true;
  if (test(fHideNoText, type == 'T')) return true;
  if (test(fHideNoPoly, IsPieceType(type))) return true;
  // When set, the one-point test alone decides, whatever earlier bits left pending.
  if (filter.Contains(fHideNoDot)) return HasOnePoint(object);
  return !pending;
}

AnsiString SelectionKindName(int kind) {
  static constexpr const char* kNames[] = {
      "None",           "Point",      "One Point",  "One Plaid", "Plaid",
      "One Segment",    "Segment",    "Object",     "One Object", "One Group",
      "One Marker Piece", "Object Without Group"};
  // The names follow FuncSelEnum, with 0 for "None".
  if (kind < 0 || kind >= static_cast<int>(std::size(kNames))) return AnsiString();
  return kNames[kind];
}

pYamlStringList SelectionToYaml(SelectType* tool) {
  pYamlStringList sequence = NewYamlStringList();
  if (!tool) return sequence;
  const bool points = tool->IsPointTool();
  // Resetting first makes the log start at the front even after an interrupted iteration.
  tool->ResetIteration();
  ObjectClass* object = nullptr;
  PointClass* point = nullptr;
  // Not raw, so items of decurved objects are written as their copies.
  while (tool->Next(object, point, false)) {
    if (!points) {
      sequence->AddSequenceList(ObjectToYaml(object));
    } else if (point) {
      // A point whose decurved copy has nothing at its place is left out.
      sequence->AddSequenceList(PointToYaml(point, object));
    }
  }
  return sequence;
}
