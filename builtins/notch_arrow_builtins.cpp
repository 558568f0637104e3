// Notch, grading-arrow and plaid-point built-ins: they give the points of an
// outline their notches and grading arrows, give objects their plaid points, and
// read them back. addarrow is variadic.
//
// A point without a grading arrow answers the arrow queries as an unnamed arrow
// with zero offsets that has no break point at any size; arrow_break first gives
// such a point that arrow.
#include <array>

#include "builtins/builtin_args.h"
#include "builtins/builtin_handlers.h"
#include "foundation/text_helpers.h"
#include "macro/continuations.h"

using namespace builtinargs;

namespace {

constexpr std::array<const char*, 6> kNotchWords = {"NONE", "NOTCH", "DBL_NOTCH", "TAB", "DBL_TAB", "BTN"};

}  // namespace

// ---- Notches ----

// The direction is set whatever the word, and before an unknown word stops the run.
void BuiltinNotchType(ParseMacro& macro, Symbol* call, const pGenericVar&, const pParamType& pack) {
  PointClass* point = Point(macro, call, pack, 0);
  if (point == nullptr) return;
  const AnsiString word = Text(pack, 1);
  int kind = -1;
  for (std::size_t i = 0; i < kNotchWords.size() && kind < 0; ++i)
    if (SameUpperCaseText(word, kNotchWords[i])) kind = static_cast<int>(i);
  if (kind >= 0) point->SetNotch(kind);  // a curve's corner keeps none
  point->NotchDir = Whole(pack, 2) != 0;
  if (kind < 0) ReportRuntimeError(macro, call, "Unknown notch type");
}

void BuiltinGetNotchType(ParseMacro& macro, Symbol* call, const pGenericVar& result, const pParamType& pack) {
  PointClass* point = Point(macro, call, pack, 0);
  if (point == nullptr) return;
  const int kind = point->GetNotch();
  if (kind >= 0 && kind < static_cast<int>(kNotchWords.size()))
    result->AssignText(kNotchWords[static_cast<std::size_t>(kind)]);
}

void BuiltinGetNotchDir(ParseMacro& macro, Symbol* call, const pGenericVar& result, const pParamType& pack) {
  if (PointClass* point = Point(macro, call, pack, 0)) result->SetDouble(point->NotchDir ? 1 : 0);
}

// ---- Grading arrows ----

// addarrow(point, object, dx, dy [, name]): a new arrow with the one break point
// of size 0; the object is read and not used.
void BuiltinAddArrow(ParseMacro& macro, Symbol* call, const pGenericVar& result, const pParamType& pack) {
  if (pack->Phase == 0) {
    if (!HasArguments(macro, call, pack, 4)) return;
    // The point is evaluated last, so that no other argument (a call that removes
    // points) can run between reading it and using it.
    EvaluateArgument(macro, pack, 1, GenericVarType::kObject);
    EvaluateArgument(macro, pack, 2, GenericVarType::kDouble);
    EvaluateArgument(macro, pack, 3, GenericVarType::kDouble);
    if (pack->ArgumentSymbols.size() > 4) EvaluateArgument(macro, pack, 4, GenericVarType::kString);
    EvaluateArgument(macro, pack, 0, GenericVarType::kPoint);
    ++pack->Phase;
    // Run at once when the arguments were all evaluated at once.
    ContinueWith(macro, &BuiltinAddArrow, call, result, pack);
    return;
  }
  if (pack->Phase != 1) return;
  // Values: object, dx, dy, [name,] point.
  const std::size_t last = pack->Values.size() - 1;
  PointClass* point = Point(macro, call, pack, last);
  if (point == nullptr) return;
  const AnsiString name = last > 3 ? Text(pack, 3) : AnsiString();
  point->NewArrow(Number(pack, 1), Number(pack, 2), name);
  ContinueWith(macro, &LeaveScopeContinuation, call, result, pack);
}

void BuiltinArrowBreak(ParseMacro& macro, Symbol* call, const pGenericVar&, const pParamType& pack) {
  PointClass* point = Point(macro, call, pack, 0);
  if (point == nullptr) return;
  if (!point->HasArrow()) point->NewArrow(0, 0, AnsiString());
  const int size = Whole(pack, 1);
  point->Arrow()->SetDx(Number(pack, 2), size);
  point->Arrow()->SetDy(Number(pack, 3), size);
}

void BuiltinArrowX(ParseMacro& macro, Symbol* call, const pGenericVar& result, const pParamType& pack) {
  if (PointClass* point = Point(macro, call, pack, 0))
    result->SetDouble(point->HasArrow() ? point->Arrow()->GetDx(Whole(pack, 1)) : 0.0);
}

void BuiltinArrowY(ParseMacro& macro, Symbol* call, const pGenericVar& result, const pParamType& pack) {
  if (PointClass* point = Point(macro, call, pack, 0))
    result->SetDouble(point->HasArrow() ? point->Arrow()->GetDy(Whole(pack, 1)) : 0.0);
}

void BuiltinIsBreak(ParseMacro& macro, Symbol* call, const pGenericVar& result, const pParamType& pack) {
  if (PointClass* point = Point(macro, call, pack, 0))
    result->SetDouble(point->HasArrow() && point->Arrow()->HasBreakPoint(Whole(pack, 1)) ? 1 : 0);
}

void BuiltinGetArrowName(ParseMacro& macro, Symbol* call, const pGenericVar& result, const pParamType& pack) {
  if (PointClass* point = Point(macro, call, pack, 0))
    result->AssignText(point->HasArrow() ? point->Arrow()->Name() : AnsiString());
}

// ---- Plaid points and the marker piece number ----

void BuiltinPlaidPoint(ParseMacro& macro, Symbol* call, const pGenericVar&, const pParamType& pack) {
  ObjectClass* object = Object(macro, call, pack, 0);
  if (object == nullptr) return;
  PointClass* plaid = object->AddPlaidPoint(Number(pack, 1), Number(pack, 2));
  if (Number(pack, 3) != 0) object->SetMainPlaidPoint(plaid);
}

// 1 and the main plaid point in the result registers; 0 and the registers
// untouched for an object without plaid points.
void BuiltinGetPlaidPoint(ParseMacro& macro, Symbol* call, const pGenericVar& result, const pParamType& pack) {
  ObjectClass* object = Object(macro, call, pack, 0);
  if (object == nullptr) return;
  const PointClass* plaid = object->MainPlaidPoint();
  if (plaid != nullptr) {
    macro.ResultX = plaid->x;
    macro.ResultY = plaid->y;
  }
  result->SetDouble(plaid != nullptr ? 1 : 0);
}

void BuiltinGetBundle(ParseMacro& macro, Symbol* call, const pGenericVar& result, const pParamType& pack) {
  if (ObjectClass* object = Object(macro, call, pack, 0)) result->SetDouble(object->copyNumber);
}
