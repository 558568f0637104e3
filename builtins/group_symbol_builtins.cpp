// Group, symbol and marker-piece built-ins: naming a group through one of its
// objects, asking whether a symbol exists, turning objects into marker pieces, and
// the built-ins that act on the objects of a selection (grouping them, making a
// symbol of them, erasing them, pushing overlapping marker pieces apart).
#include <algorithm>
#include <cmath>
#include <vector>

#include "builtins/builtin_args.h"
#include "builtins/builtin_handlers.h"
#include "builtins/macro_selections.h"
#include "core/command_enums.h"
#include "core/select_type.h"
#include "macro/macro_hosts.h"

using namespace builtinargs;

// An empty object, or one in no group, names nothing.
void BuiltinNameGroup(ParseMacro&, Symbol*, const pGenericVar&, const pParamType& pack) {
  const ObjectClass* object = pack->Values[0]->GetObject();
  if (object != nullptr && object->groupId != 0) Drawing().SetGroupName(object->groupId, Text(pack, 1));
}

void BuiltinGetGroupName(ParseMacro& macro, Symbol* call, const pGenericVar& result, const pParamType& pack) {
  if (ObjectClass* object = Object(macro, call, pack, 0)) result->AssignText(Drawing().GroupName(object->groupId));
}

// Names are compared byte for byte: a name that differs only in case is another symbol.
void BuiltinBlockLoaded(ParseMacro&, Symbol*, const pGenericVar& result, const pParamType& pack) {
  result->SetDouble(Drawing().FindSymbol(Text(pack, 0)) != nullptr ? 1 : 0);
}

void BuiltinMarkerPiece(ParseMacro& macro, Symbol* call, const pGenericVar& result, const pParamType& pack) {
  ObjectClass* object = Object(macro, call, pack, 0);
  if (object == nullptr) return;
  object->type = 'm';
  object->copyNumber = Whole(pack, 1);
  result->SetObject(object);
}

void BuiltinSetMarker(ParseMacro& macro, Symbol* call, const pGenericVar&, const pParamType& pack) {
  if (ObjectClass* object = Object(macro, call, pack, 0)) object->type = Number(pack, 1) != 0 ? 'm' : 'P';
}

// ---- Built-ins that act on the items of a selection ----

namespace {

// The objects a selection yields, in walk order; an object that several items
// name (a point selection) is given once. An empty or released selection gives
// none.
std::vector<ObjectClass*> SelectedObjects(ParseMacro& macro, const GenericVarType& value) {
  std::vector<ObjectClass*> objects;
  SelectType* tool = LiveSelection(macro, value);
  if (tool == nullptr) return objects;
  ObjectClass* object = nullptr;
  PointClass* point = nullptr;
  while (tool->Next(object, point, false))
    if (std::find(objects.begin(), objects.end(), object) == objects.end()) objects.push_back(object);
  return objects;
}

// A box side difference this small counts as none.
constexpr double kOverlapZero = 1e-13;
// Passes of the overlap check beyond the first.
constexpr int kOverlapCountdown = 20;
// From this countdown on, every vertical move of the overlap check goes upward.
constexpr int kUpwardOnlyCountdown = 5;

// One marker piece of an overlap pass and its box.
struct ObjectSortType {
  ObjectClass* object = nullptr;
  double left = 0.0, right = 0.0, top = 0.0, bottom = 0.0;

  void Refresh() {
    ComputeObjectExtent(object->extent, object);
    left = object->extent.left;
    right = object->extent.right;
    top = object->extent.top;
    bottom = object->extent.bottom;
  }
};

// Moves the object, or every member of its group, by (dx, dy).
void MoveWithGroup(DrawingData& drawing, ObjectClass* object, double dx, double dy) {
  if (object->groupId == 0) {
    CopyPointsOffset(object, object, dx, dy);
    return;
  }
  for (int n = 1; ObjectClass* member = drawing.GroupMember(object->groupId, n); ++n)
    CopyPointsOffset(member, member, dx, dy);
}

}  // namespace

// A released or empty selection still makes a new, empty group.
void BuiltinGroup(ParseMacro& macro, Symbol*, const pGenericVar&, const pParamType& pack) {
  const int id = Drawing().NewGroup();
  for (ObjectClass* object : SelectedObjects(macro, *pack->Values[0])) object->groupId = id;
}

// The parts run in the reverse of the order in which the objects were selected. The
// selection tools yield their items newest first, so that is the walk order itself:
// a pattern file selects a symbol's parts from the last to the first and gets them
// back in their own order.
void BuiltinSymbol(ParseMacro& macro, Symbol*, const pGenericVar&, const pParamType& pack) {
  const std::vector<ObjectClass*> parts = SelectedObjects(macro, *pack->Values[0]);
  Drawing().DefineSymbol(parts, Text(pack, 1), Number(pack, 2), Number(pack, 3));
}

// The selection is used up: it reads as empty afterwards. Each item is deleted
// once, however often the selection holds it; none of what a waiting command
// holds (the selection may have taken it before that command began to wait).
void BuiltinErase(ParseMacro& macro, Symbol*, const pGenericVar&, const pParamType& pack) {
  MacroSelectionList& selections = macro.RunCommand().Selections;
  SelectType* tool = LiveSelection(macro, *pack->Values[0]);
  if (tool == nullptr) return;
  selections.ForgetMissingItems();
  // The items are deleted by another tool of the kind, so that the macro's tool
  // keeps its address until the run ends.
  const SelectItems items = tool->Items;
  const auto kind = static_cast<FuncSelEnum>(selections.KindOf(tool));
  selections.Retire(tool);
  DeleteItems(macro, kind, items);
}

// Pushes overlapping marker pieces of the selection apart, the later one (by left
// side) moving right or vertically by the smaller distance, for at most 21 passes.
void BuiltinCheckOverlap(ParseMacro& macro, Symbol*, const pGenericVar&, const pParamType& pack) {
  DrawingData& drawing = Drawing();
  drawing.RecomputeExtents();
  for (int countdown = kOverlapCountdown;; --countdown) {
    bool moved = false;
    std::vector<ObjectSortType> pieces;
    for (ObjectClass* object : SelectedObjects(macro, *pack->Values[0])) {
      if (object->type != 'm') continue;
      ObjectSortType record;
      record.object = object;
      record.Refresh();
      const auto after = std::find_if(pieces.begin(), pieces.end(),
                                      [&](const ObjectSortType& other) { return other.left > record.left; });
      pieces.insert(after, record);
    }
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      for (std::size_t j = i + 1; j < pieces.size(); ++j) {
        const ObjectSortType& p = pieces[i];
        ObjectSortType& q = pieces[j];
        if (p.bottom > q.top || q.bottom > p.top || p.left > q.right || q.left > p.right) continue;
        const double dx = p.right - q.left;
        const double up = p.top - q.bottom;
        const double down = q.top - p.bottom;
        double dy = up < down ? up : -down;
        if (countdown <= kUpwardOnlyCountdown) dy = up;
        const double moveX = std::fabs(dy) > dx ? dx : 0.0;
        const double moveY = std::fabs(dy) > dx ? 0.0 : dy;
        if (std::fabs(moveX) < kOverlapZero && std::fabs(moveY) < kOverlapZero) continue;
        MoveWithGroup(drawing, q.object, moveX, moveY);
        q.Refresh();
        moved = true;
      }
    }
    if (countdown <= 0 || !moved) break;
  }
}
