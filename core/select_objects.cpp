/*
 * Picks whole drawing objects for the object tools. A click runs HitTest to find the nearest
 * pickable object within the pick tolerance and hands it to SelectItem. Depending on the kind,
 * SelectItem toggles the object, replaces the held item, or takes the object without its group.
 * Select and Unselect change Items and highlights; with any group marker but kObjectAlone they
 * call themselves once per group member, passing kObjectAlone. Items keeps the newest pick at the
 * front and never carries a point. ReplaceItem and DeleteSelected empty Items by repeated toggling
 * or unpicking, and pop the front themselves when a call left it there.
 */
#include "core/select_objects.h"

#include <algorithm>

#include "core/select_interface.h"
#include "model/current_drawing.h"
#include "model/drawing.h"
#include "model/nearest.h"
#include "model/object.h"

namespace {

// The members of the object's group in list order; empty for an ungrouped object or
// a group the drawing does not know.
std::vector<ObjectClass*> GroupMembers(const ObjectClass* object) {
  // Members are fetched by position from 1 until the drawing returns null, so a three-member group
  // takes four calls.
  std::vector<ObjectClass*> members;
  const DrawingData* drawing = CurrentDrawing();
  // A group id of 0 counts as ungrouped here; both this case and a missing drawing give an empty
  // list, which callers treat as picking the object alone.
  if (!drawing || object->groupId == 0) return members;
  for (int n = 1;; ++n) {
    ObjectClass* member = drawing->GroupMember(object->groupId, n);
    if (!member) break;
    members.push_back(member);
  }
  return members;
}

}  // namespace

bool SelectObj::Admits(ObjectClass* object, PointClass* /*point*/) {
  return object && AdmitsObjectKind(object, Filter);
}

int SelectObj::Select(ObjectClass* object, bool redraw, PointClass* /*point*/, int groupMarker) {
  if (!object) return 0;
  // Any marker but kObjectAlone asks for the whole group; the nested calls pass kObjectAlone so
  // each adds just its member.
  if (groupMarker != kObjectAlone) {
    const std::vector<ObjectClass*> members = GroupMembers(object);
    if (!members.empty()) {
      // Members are not tested against the filter. A member this tool holds already
      // (picked alone before) is not added twice: a double item would be moved twice
      // by a command and its XOR highlight would cancel itself.
      bool all = true;
      for (ObjectClass* member : members) {
        // A withheld member stays out of it: the rest of the group is picked.
        if (FindItem(member, nullptr) >= 0 || Withholds(member)) continue;
        if (Select(member, redraw, nullptr, kObjectAlone) != 1) all = false;
      }
      // Skipped members do not count as failures, so a group whose members are all held or
      // withheld returns 1.
      return all ? 1 : 0;
    }
  }
  if (Withholds(object)) return 0;
  // The object is drawn with flag 1 before its highlight changes and with flag 0 after; Unselect
  // uses 0 then 1 around ClearHighlight.
  if (redraw && SelectionService) SelectionService->DrawHighlighted(object, nullptr, 1);
  // The newest pick goes to the front, so SelectedObjects walks Items backwards to give pick
  // order.
  Items.push_front({object, nullptr});
  object->SetHighlight(ToolIndex());
  if (redraw && Verbose) ReportSelected();
  if (redraw && SelectionService) SelectionService->DrawHighlighted(object, nullptr, 0);
  return 1;
}

int SelectObj::Unselect(ObjectClass* object, bool redraw, PointClass* /*point*/, int groupMarker) {
  if (!object) return 0;
  if (groupMarker != kObjectAlone) {
    const std::vector<ObjectClass*> members = GroupMembers(object);
    if (!members.empty()) {
      bool all = true;
      // Every member is unpicked; a member that was not held makes the result 0.
      for (ObjectClass* member : members)
        if (Unselect(member, redraw, nullptr, kObjectAlone) != 1) all = false;
      return all ? 1 : 0;
    }
  }
  // Only a held object can be unpicked; a missing one returns 0 without drawing.
  const int index = FindItem(object, nullptr);
  if (index < 0) return 0;
  if (redraw && SelectionService) SelectionService->DrawHighlighted(object, nullptr, 0);
  object->ClearHighlight();
  if (redraw && SelectionService) SelectionService->DrawHighlighted(object, nullptr, 1);
  RemoveItemAt(index);
  if (redraw && Verbose) ReportUnselected();
  return 1;
}

ObjectClass* SelectObj::HitTest(double x, double y, PointClass*& point) {
  point = nullptr;
  DrawingData* drawing = CurrentDrawing();
  if (!drawing) return nullptr;
  ObjectClass* hit = nullptr;
  double best = 0.0;
  for (ObjectClass* object : drawing->Objects()) {
    // Whole groups: an object whose group has a member on a locked layer is never hit.
    if (!Pickable(object, true)) continue;
    double nx = 0.0, ny = 0.0;
    PointClass* edge = nullptr;
    const double d = NearestPointOnObject(x, y, object, nx, ny, &edge);
    // Objects for which no nearest edge is found cannot be hit.
    if (!edge) continue;
    // With <= a tie goes to the later object, so of two objects both 2.0 away the one listed
    // second is hit.
    if (!hit || d <= best) {
      hit = object;
      best = d;
    }
  }
  const double scale = SelectionService ? SelectionService->ViewScale() : 1.0;
  // The distance is scaled before the compare, so with scale 4 a distance of 2.5 counts as 10
  // against kPickTolerancePixels; the negated form also rejects a NaN distance.
  if (!hit || !(best * scale < kPickTolerancePixels)) return nullptr;
  return hit;
}

void SelectObj::SelectObjectOnce(ObjectClass* object, bool redraw) {
  // A held object is left alone, because toggling it would unpick it.
  if (!object || FindItem(object, nullptr) >= 0) return;
  Toggle(object, redraw, nullptr, 0, false);
}

void SelectObj::SelectAll() {
  DrawingData* drawing = CurrentDrawing();
  if (!drawing) return;
  // GroupLockTest is false for SelectObj and true for SelectOneObj, its subclasses and
  // SelectObjectWithoutGroup.
  const bool groupTest = GroupLockTest();
  for (ObjectClass* object : drawing->Objects()) {
    if (Pickable(object, groupTest) && Admits(object, nullptr))
      SelectObjectOnce(object, true);
  }
}

bool SelectObj::WindowHit(ObjectClass* object, PointClass* /*point*/) {
  SelectObjectOnce(object, true);
  return true;
}

std::vector<ObjectClass*> SelectObj::SelectedObjects() {
  std::vector<ObjectClass*> objects;
  objects.reserve(Items.size());
  for (auto it = Items.rbegin(); it != Items.rend(); ++it) objects.push_back(it->object);
  return objects;
}

void SelectObj::Click(double x, double y) {
  PointClass* point = nullptr;
  ObjectClass* object = HitTest(x, y, point);
  SelectItem(object, point);
}

void SelectObj::SelectItem(ObjectClass* object, PointClass* /*point*/) {
  if (object) Toggle(object, true, nullptr, 0, false);
}

void SelectObj::ReplaceItem(ObjectClass* object, PointClass* point, int groupMarker) {
  if (!object) return;
  // Membership is tested before Items is emptied; a null point matches the object with any point.
  const bool wasPicked = std::any_of(Items.begin(), Items.end(), [&](const ::Select& item) {
    return item.object == object && (!point || item.point == point);
  });
  while (!Items.empty()) {
    const ::Select front = Items.front();
    Toggle(front.object, true, front.point, kObjectAlone, false);
    // If the toggle left the front item in place it is popped here, so the loop always ends.
    if (!Items.empty() && Items.front() == front) Items.pop_front();
  }
  // Picking the held item again leaves the tool empty; any other item replaces it.
  if (!wasPicked) Toggle(object, true, point, groupMarker, false);
}

void SelectObj::ReportSelected() { Status(" Object selected -"); }
void SelectObj::ReportUnselected() { Status(" Object unselected -"); }
void SelectObj::ShowPrompt() { Prompt("Select Object(s) :"); }
AnsiString SelectObj::LongPrompt() { return "Select object (selection done is RightMouse) :"; }

void SelectObj::ActivatePicking() {
  if (SelectionService) SelectionService->SetSelectionIconPage(0);
}

void SelectObj::RedrawHighlights() {
  if (!SelectionService) return;
  for (const ::Select& item : Items)
    if (item.object) SelectionService->DrawHighlighted(item.object, nullptr, 0);
}

void SelectObj::DeleteSelected() {
  DrawingData* drawing = CurrentDrawing();
  while (!Items.empty()) {
    const ::Select front = Items.front();
    // The item is taken out of Items before its object is deleted, so Items never holds a deleted
    // object.
    Unselect(front.object, false, nullptr, kObjectAlone);
    if (!Items.empty() && Items.front() == front) Items.pop_front();
    // Only objects of the drawing are deleted; groups left empty go when the command
    // ends.
    if (drawing && front.object) drawing->DeleteObject(front.object);
  }
  // The tool destroys itself; the caller must not use it after this call.
  delete this;
}

void SelectObj::Preselect(const SelectItems& items) {
  // Preselection only fills an empty tool, toggling without drawing and skipping objects already
  // held.
  if (items.empty() || !Items.empty()) return;
  for (const ::Select& item : items) {
    if (item.object && FindItem(item.object, nullptr) < 0)
      Toggle(item.object, false, nullptr, 0, false);
  }
}

// ---- The one-item kinds and the kind without groups -----------------------------------

void SelectOneObj::SelectItem(ObjectClass* object, PointClass* point) {
  // kObjectAlone keeps the group out, so only the clicked object is held.
  ReplaceItem(object, point, kObjectAlone);
}
void SelectOneObj::ShowPrompt() { Prompt("Select an Object :"); }
void SelectOneObj::ActivatePicking() {
  if (SelectionService) SelectionService->SetSelectionIconPage(2);
}

void SelectOneGroup::SelectItem(ObjectClass* object, PointClass* point) {
  // Marker 0 lets Select bring in the whole group of the clicked object.
  ReplaceItem(object, point, 0);
}
void SelectOneGroup::ShowPrompt() { Prompt("Select a Group :"); }

void SelectOneMarkerPiece::ShowPrompt() { Prompt("Select a Piece :"); }

void SelectObjectWithoutGroup::SelectItem(ObjectClass* object, PointClass* /*point*/) {
  // A click passes kObjectAlone so only the clicked object is added, not its group.
  if (object) Toggle(object, true, nullptr, kObjectAlone, false);
}
