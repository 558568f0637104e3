// Selection and command built-ins: selections made, filled and walked by a macro
// without the mouse, and the program's commands driven with queued inputs.
//
// A selection value holds a plain pointer to a selection tool that the run's
// command host owns (MacroSelectionList). Every handler asks the host for the
// live tool first: a value that refers to no tool, or to one released by
// `deselect` or used up by `erase`, reads as an empty selection.
//
// The handlers reach the program only through the host interfaces; whether a
// command runs at once (headless) or on the user-interface thread while this
// thread waits is the host's business. A command may delete or replace objects,
// so after it has run every reference of the macro into the drawing is checked:
// selection items, the walk cursor and variables that point at objects or points
// no longer in the drawing are emptied, never followed. A macro run inside a
// waiting command (a file merged while POLY waits) makes selections that withhold
// what that command holds, as a command started inside it does.
#include <algorithm>
#include <functional>
#include <memory>

#include "builtins/builtin_args.h"
#include "builtins/builtin_handlers.h"
#include "builtins/macro_selections.h"
#include "core/command_enums.h"
#include "core/select_type.h"
#include "core/step_selection.h"
#include "core/system_abstract.h"
#include "foundation/text_helpers.h"
#include "macro/continuations.h"
#include "macro/macro_hosts.h"
#include "model/object.h"

using namespace builtinargs;

namespace {

struct SelectionKindWord {
  const char* word;  // upper case
  FuncSelEnum kind;
};

// The kind words in the order they are tried.
constexpr SelectionKindWord kKindWords[] = {
    {"OBJECT", fSelectObj},         {"POINT", fSelectPoint},
    {"ONEPOINT", fSelectOnePoint},  {"PLAID", fSelectPlaid},
    {"ONEPLAID", fSelectOnePlaid},  {"SEGMENT", fSelectSegment},
    {"ONESEGMENT", fSelectOneSegment}, {"ONEOBJECT", fSelectOneObj},
    {"ONEGROUP", fSelectOneGroup},  {"ONEMARKER", fSelectOneMarkerPiece},
};

}  // namespace

HeldObjects HeldUnderMacro() { return SystemObject ? SystemObject->WorkUnderMacro() : nullptr; }

bool IsHeld(const HeldObjects& held, const ObjectClass* object) {
  return held && std::binary_search(held->begin(), held->end(), object, std::less<>());
}

void DeleteItems(ParseMacro& macro, FuncSelEnum kind, const SelectItems& items) {
  // A tool's deletion ends by discarding the tool: a tool of the kind made for it
  // does that.
  std::unique_ptr<SelectType> deleting(step_selection::CreateTool(kind, FuncOptions{}));
  if (!deleting) return;
  const HeldObjects held = HeldUnderMacro();
  for (const Select& item : items) {
    if (IsHeld(held, item.object)) continue;
    const bool known = std::any_of(deleting->Items.begin(), deleting->Items.end(), [&](const Select& other) {
      return item.point != nullptr ? other.point == item.point : other.object == item.object;
    });
    if (!known) deleting->Items.push_back(item);
  }
  deleting.release()->DeleteSelected();
  ForgetMissingDrawingReferences(macro);
}

void DeleteOutlinePoint(ParseMacro& macro, ObjectClass* object, PointClass* point) {
  if (object == nullptr || point == nullptr || !object->HasPoint(point) || IsHeld(HeldUnderMacro(), object)) return;
  object->DeletePoint(point);
  ForgetMissingDrawingReferences(macro);
}

SelectType* LiveSelection(ParseMacro& macro, const GenericVarType& value) {
  return macro.RunCommand().Selections.Live(value.Selection);
}

void ForgetMissingDrawingReferences(ParseMacro& macro) {
  macro.RunCommand().Selections.ForgetMissingItems();
  const DrawingMembership drawing;
  if (!drawing.HasObject(macro.SelectionObject)) macro.SelectionObject = nullptr;
  if (macro.SelectionPoint != nullptr && !drawing.HasPoint(macro.SelectionPoint)) macro.SelectionPoint = nullptr;
  for (const pVarListItem& variable : macro.Variables()) {
    for (const pGenericVar& element : variable->Elements) {
      if (!element) continue;
      if (element->Object != nullptr && !drawing.HasObject(element->Object)) element->Object = nullptr;
      if (element->Point != nullptr && !drawing.HasPoint(element->Point)) element->Point = nullptr;
    }
  }
}

void BuiltinNewSelection(ParseMacro& macro, Symbol* call, const pGenericVar& result, const pParamType& pack) {
  const AnsiString word = UpperCaseText(Text(pack, 0));
  for (const SelectionKindWord& entry : kKindWords) {
    if (word != entry.word) continue;
    std::unique_ptr<SelectType> tool(step_selection::CreateTool(entry.kind, FuncOptions{}));
    step_selection::Withhold(tool.get(), HeldUnderMacro());
    result->SetSelection(macro.RunCommand().Selections.Add(std::move(tool), entry.kind));
    return;
  }
  ReportRuntimeError(macro, call, "Unknown type");
  result->SetSelection(nullptr);
}

// select(S, O [, P]): object tools take O (with its group), point tools O with P.
void BuiltinSelect(ParseMacro& macro, Symbol* call, const pGenericVar& result, const pParamType& pack) {
  const std::size_t count = pack->ArgumentSymbols.size();
  if (pack->Phase == 0) {
    if (!HasArguments(macro, call, pack, 2)) return;
    // The object is evaluated last, so that no other argument (a call that
    // deletes) can run between reading it and using it; the point is then
    // checked against it.
    EvaluateArgument(macro, pack, 0, GenericVarType::kSelection);
    if (count > 2) EvaluateArgument(macro, pack, 2, GenericVarType::kPoint);
    EvaluateArgument(macro, pack, 1, GenericVarType::kObject);
    ++pack->Phase;
    PushContinuation(macro, &BuiltinSelect, call, result, pack);
    return;
  }
  if (pack->Phase != 1) return;
  // Values: selection, [point,] object.
  SelectType* tool = LiveSelection(macro, *pack->Values[0]);
  ObjectClass* object = pack->Values.back()->GetObject();
  PointClass* point = count > 2 ? pack->Values[1]->Point : nullptr;
  // A point that is not the object's own (one removed meanwhile among them) is
  // never handed on: the items of a selection are an object and one of its points.
  const bool pointFits =
      point == nullptr || (object != nullptr && (object->HasPoint(point) || object->PlaidPoints().Contains(point)));
  if (tool != nullptr && object != nullptr && pointFits) tool->Select(object, false, point, 0);
  PushContinuation(macro, &LeaveScopeContinuation, call, result, pack);
}

void BuiltinDeselect(ParseMacro& macro, Symbol*, const pGenericVar&, const pParamType& pack) {
  if (SelectType* tool = LiveSelection(macro, *pack->Values[0])) macro.RunCommand().Selections.Release(tool);
}

void BuiltinLoopSel(ParseMacro& macro, Symbol*, const pGenericVar& result, const pParamType& pack) {
  SelectType* tool = LiveSelection(macro, *pack->Values[0]);
  ObjectClass* object = nullptr;
  PointClass* point = nullptr;
  if (tool == nullptr || !tool->Next(object, point, false)) {
    result->SetDouble(0);
    return;
  }
  macro.SelectionObject = object;
  macro.SelectionPoint = point;
  result->SetDouble(1);
}

void BuiltinGetSelObj(ParseMacro& macro, Symbol*, const pGenericVar& result, const pParamType&) {
  result->SetObject(macro.SelectionObject);
}

void BuiltinGetSelPoint(ParseMacro& macro, Symbol*, const pGenericVar& result, const pParamType&) {
  result->SetPoint(macro.SelectionPoint);
}

// Only outline points decide where the origin goes; plaid points move along.
void BuiltinOriginArrange(ParseMacro& macro, Symbol*, const pGenericVar&, const pParamType& pack) {
  SelectType* tool = LiveSelection(macro, *pack->Values[0]);
  if (tool == nullptr) return;
  bool found = false;
  double minX = 0.0, minY = 0.0;
  ObjectClass* object = nullptr;
  PointClass* point = nullptr;
  while (tool->Next(object, point, false)) {
    for (const PointClass* p : object->Points()) {
      if (!found || p->x < minX) minX = p->x;
      if (!found || p->y < minY) minY = p->y;
      found = true;
    }
  }
  if (!found) return;
  while (tool->Next(object, point, false)) CopyPointsOffset(object, object, -minX, -minY);
}

void BuiltinGetUserSelection(ParseMacro& macro, Symbol*, const pGenericVar&, const pParamType& pack) {
  if (SelectType* tool = LiveSelection(macro, *pack->Values[0])) macro.System().GetUserSelection(tool);
}

// var_push(v) queues a value, var_push(x, y, ...) the point (x, y).
void BuiltinVarPush(ParseMacro& macro, Symbol* call, const pGenericVar& result, const pParamType& pack) {
  const std::size_t count = pack->ArgumentSymbols.size();
  if (pack->Phase == 0) {
    if (!HasArguments(macro, call, pack, 1)) return;
    EvaluateArgument(macro, pack, 0, GenericVarType::kDouble);
    if (count > 1) EvaluateArgument(macro, pack, 1, GenericVarType::kDouble);
    ++pack->Phase;
    PushContinuation(macro, &BuiltinVarPush, call, result, pack);
    return;
  }
  if (pack->Phase != 1) return;
  if (count == 1)
    macro.RunCommand().PushValue(Number(pack, 0));
  else
    macro.RunCommand().PushPoint(Number(pack, 0), Number(pack, 1));
  PushContinuation(macro, &LeaveScopeContinuation, call, result, pack);
}

// A released selection is queued as an empty one, so that the entries after it
// still meet the steps they were meant for.
void BuiltinSelPush(ParseMacro& macro, Symbol*, const pGenericVar&, const pParamType& pack) {
  macro.RunCommand().PushSelection(LiveSelection(macro, *pack->Values[0]));
}

void BuiltinUserInput(ParseMacro& macro, Symbol*, const pGenericVar&, const pParamType&) {
  macro.RunCommand().PushUserInput();
}

void BuiltinRunCommand(ParseMacro& macro, Symbol*, const pGenericVar&, const pParamType& pack) {
  macro.RunCommand().RunNamedCommand(Text(pack, 0));
  ForgetMissingDrawingReferences(macro);
}

void BuiltinGetResultSelection(ParseMacro& macro, Symbol*, const pGenericVar&, const pParamType& pack) {
  if (SelectType* tool = LiveSelection(macro, *pack->Values[0])) macro.RunCommand().GetResultSelection(tool);
}

void BuiltinRefreshDrawing(ParseMacro& macro, Symbol*, const pGenericVar&, const pParamType&) {
  macro.RunCommand().RefreshDrawing();
}
