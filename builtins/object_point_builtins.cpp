// Object and point built-ins: newobject and addpoint build the objects of the
// current drawing point by point (every pattern file is a chain of these calls),
// the others walk an outline, edit it and read its points back.
//
// newobject and addpoint are variadic: they evaluate their own arguments in
// phases and re-enter themselves. A call with fewer arguments than they always
// read stops the run with "Wrong number of parameters"; an empty object or point
// argument with "Function expecting type", except where an empty point has a
// meaning of its own (next_point, prev_point, insert_point).
#include <array>
#include <string_view>

#include "builtins/builtin_args.h"
#include "builtins/builtin_handlers.h"
#include "builtins/macro_selections.h"
#include "foundation/text_helpers.h"
#include "macro/continuations.h"

using namespace builtinargs;

namespace {

enum Phase { kReadFirst = 0, kReadRest = 1, kAct = 2 };

// The next phase: pushed after the arguments' evaluations, or run at once
// when there were none to push (all constants), as it would run next.
void Reenter(ParseMacro& macro, BuiltinHandler self, Symbol* call, const pGenericVar& result,
             const pParamType& pack, bool pushed) {
  ++pack->Phase;
  if (pushed) {
    PushContinuation(macro, self, call, result, pack);
  } else {
    RunContinuationNow(macro, self, call, result, pack);
  }
}

// The last phase's one continuation, so it runs at once.
void Leave(ParseMacro& macro, Symbol* call, const pGenericVar& result, const pParamType& pack) {
  RunContinuationNow(macro, &LeaveScopeContinuation, call, result, pack);
}

// The object kinds of newobject and the types of their arguments from
// position 1 on. Each is read only when the call reaches it, so a text takes
// its layer only from a tenth argument and a symbol from a ninth.
struct ObjectKind {
  std::string_view word;
  ObjectType type;
  std::array<int, 9> argumentTypes;  // positions 1-9; -1 past the kind's last
};

constexpr int kNone = -1;
constexpr ObjectKind kKinds[] = {
    {"poly", 'P',
     {GenericVarType::kColor, GenericVarType::kString, GenericVarType::kString, GenericVarType::kDouble,
      GenericVarType::kDouble, kNone, kNone, kNone, kNone}},
    {"text", 'T',
     {GenericVarType::kString, GenericVarType::kDouble, GenericVarType::kDouble, GenericVarType::kDouble,
      GenericVarType::kString, GenericVarType::kColor, GenericVarType::kString, GenericVarType::kString,
      GenericVarType::kDouble}},
    {"symbol", 'I',
     {GenericVarType::kString, GenericVarType::kDouble, GenericVarType::kDouble, GenericVarType::kDouble,
      GenericVarType::kColor, GenericVarType::kString, GenericVarType::kString, GenericVarType::kDouble, kNone}},
    {"dim", 'D',
     {GenericVarType::kColor, GenericVarType::kString, GenericVarType::kString, GenericVarType::kDouble, kNone,
      kNone, kNone, kNone, kNone}},
};

const ObjectKind* FindKind(const AnsiString& word) {
  const AnsiString lower = LowerCaseText(word);
  for (const ObjectKind& kind : kKinds)
    if (lower == kind.word) return &kind;
  return nullptr;
}

// How many arguments after the kind word are read: those the call gives, up to
// the last the kind knows.
std::size_t ArgumentsRead(const ObjectKind& kind, std::size_t given) {
  std::size_t known = 0;
  while (known < kind.argumentTypes.size() && kind.argumentTypes[known] != kNone) ++known;
  const std::size_t count = given > 0 ? given - 1 : 0;
  return count < known ? count : known;
}

// Applies argument `i` (position i, counted with the kind word) to the object.
void ApplyArgument(ObjectClass* object, ObjectType type, const pParamType& pack, std::size_t i) {
  const GenericVarType& value = *pack->Values[i];
  switch (type) {
    case 'P':
      switch (i) {
        case 1: object->color = value.ToColor(); break;
        case 2: object->SetPattern(PatternType(value.ToText())); break;
        case 3: object->SetLineStyle(LineStyleFromName(value.ToText())); break;
        case 4: object->layer = TruncateToInt(value.ToNumber()); break;
        case 5: object->SetLineWidth(TruncateToInt(value.ToNumber())); break;
      }
      break;
    case 'T':
      switch (i) {
        case 1: object->SetText(value.ToText()); break;
        case 2: object->SetAngle(value.ToNumber()); break;
        case 3: object->size = value.ToNumber(); break;
        case 4: object->width = value.ToNumber(); break;
        case 5: object->SetFont(value.ToText()); break;
        case 6: object->color = value.ToColor(); break;
        case 7: object->SetPattern(PatternType(value.ToText())); break;
        case 8: object->SetLineStyle(LineStyleFromName(value.ToText())); break;
        case 9: object->layer = TruncateToInt(value.ToNumber()); break;
      }
      break;
    case 'I':
      switch (i) {
        case 1: object->SetSymbolName(value.ToText()); break;
        case 2: object->SetAngle(value.ToNumber()); break;
        case 3: object->size = value.ToNumber(); break;
        case 4: object->width = value.ToNumber(); break;
        case 5: object->color = value.ToColor(); break;
        case 6: object->SetPattern(PatternType(value.ToText())); break;
        case 7: object->SetLineStyle(LineStyleFromName(value.ToText())); break;
        case 8: object->layer = TruncateToInt(value.ToNumber()); break;
      }
      break;
    case 'D':
      switch (i) {
        case 1: object->color = value.ToColor(); break;
        case 2: {
          // The dimension kind letter that saved drawings carry; anything else
          // keeps the aligned default.
          const AnsiString letter = UpperCaseText(value.ToText());
          if (letter == "A" || letter == "H" || letter == "V") object->DimType = letter[0];
          break;
        }
        case 3: object->SetLineStyle(LineStyleFromName(value.ToText())); break;
        case 4: object->layer = TruncateToInt(value.ToNumber()); break;
      }
      break;
  }
}

// The point-type words and their letters. "NO_TYPE" (where accepted) is taken as
// a straight edge, as macros and older files rely on; only insert_point makes an
// untyped point.
bool PointTypeOfWord(const AnsiString& word, bool acceptNoType, PointType& type) {
  if (SameUpperCaseText(word, "OPEN")) type = 'O';
  else if (SameUpperCaseText(word, "LINE")) type = 'L';
  else if (SameUpperCaseText(word, "XARC_START")) type = 'X';
  else if (SameUpperCaseText(word, "XARC_CORNER")) type = 'C';
  else if (acceptNoType && SameUpperCaseText(word, "NO_TYPE")) type = 'L';
  else return false;
  return true;
}

AnsiString WordOfPointType(PointType type) {
  switch (type) {
    case 'O': return "OPEN";
    case 'L': return "LINE";
    case 'X': return "XARC_START";
    case 'C': return "XARC_CORNER";
    default: return "NO_TYPE";
  }
}

void SetTypeLetter(ParseMacro& macro, Symbol* call, const pParamType& pack, PointType type) {
  if (PointClass* point = Point(macro, call, pack, 0)) point->type = type;
}

void TestTypeLetter(ParseMacro& macro, Symbol* call, const pGenericVar& result, const pParamType& pack,
                    PointType type) {
  if (PointClass* point = Point(macro, call, pack, 0)) result->SetDouble(point->type == type ? 1 : 0);
}

}  // namespace

// ---- Creating objects and points ----

void BuiltinNewObject(ParseMacro& macro, Symbol* call, const pGenericVar& result, const pParamType& pack) {
  switch (pack->Phase) {
    case kReadFirst:
      if (!HasArguments(macro, call, pack, 1)) return;
      Reenter(macro, &BuiltinNewObject, call, result, pack,
              EvaluateArgument(macro, pack, 0, GenericVarType::kString));
      return;
    case kReadRest: {
      const ObjectKind* kind = FindKind(Text(pack, 0));
      bool pushed = false;
      if (kind != nullptr) {
        // A text needs its text and a symbol its name.
        if ((kind->type == 'T' || kind->type == 'I') && !HasArguments(macro, call, pack, 2)) return;
        const std::size_t count = ArgumentsRead(*kind, pack->ArgumentSymbols.size());
        for (std::size_t i = 0; i < count; ++i)
          if (EvaluateArgument(macro, pack, i + 1, kind->argumentTypes[i])) pushed = true;
      }
      Reenter(macro, &BuiltinNewObject, call, result, pack, pushed);
      return;
    }
    case kAct: {
      if (const ObjectKind* kind = FindKind(Text(pack, 0))) {
        ObjectClass* object = Drawing().AddObject(kind->type);
        result->SetObject(object);
        for (std::size_t i = 1; i < pack->Values.size(); ++i) ApplyArgument(object, kind->type, pack, i);
      }
      Leave(macro, call, result, pack);
      return;
    }
    default:
      return;
  }
}

void BuiltinAddPoint(ParseMacro& macro, Symbol* call, const pGenericVar& result, const pParamType& pack) {
  if (pack->Phase == 0) {
    if (!HasArguments(macro, call, pack, 3)) return;
    bool pushed = EvaluateArgument(macro, pack, 0, GenericVarType::kDouble);
    pushed = EvaluateArgument(macro, pack, 1, GenericVarType::kDouble) || pushed;
    pushed = EvaluateArgument(macro, pack, 2, GenericVarType::kString) || pushed;
    if (pack->ArgumentSymbols.size() > 3) pushed = EvaluateArgument(macro, pack, 3, GenericVarType::kObject) || pushed;
    Reenter(macro, &BuiltinAddPoint, call, result, pack, pushed);
    return;
  }
  if (pack->Phase != 1) return;
  ObjectClass* object = nullptr;
  if (pack->Values.size() > 3) {
    object = Object(macro, call, pack, 3);
  } else {
    object = Drawing().LastObject();
    if (object == nullptr) ReportRuntimeError(macro, call, kExpectingType);
  }
  if (object == nullptr) return;
  PointClass* point = object->InsertPointAfter(nullptr);
  point->x = Number(pack, 0);
  point->y = Number(pack, 1);
  PointType type = 0;
  if (!PointTypeOfWord(Text(pack, 2), true, type)) {
    ReportRuntimeError(macro, call, "Unknown Type");
    return;
  }
  point->type = type;
  result->SetPoint(point);
  Leave(macro, call, result, pack);
}

// ---- Walking an outline ----

void BuiltinFirstPoint(ParseMacro& macro, Symbol* call, const pGenericVar& result, const pParamType& pack) {
  if (ObjectClass* object = Object(macro, call, pack, 0)) result->SetPoint(object->FirstPoint());
}

void BuiltinLastPoint(ParseMacro& macro, Symbol* call, const pGenericVar& result, const pParamType& pack) {
  if (ObjectClass* object = Object(macro, call, pack, 0)) result->SetPoint(object->LastPoint());
}

// No wrap-around: after the last point comes an empty point, which ends a walk.
void BuiltinNextPoint(ParseMacro& macro, Symbol* call, const pGenericVar& result, const pParamType& pack) {
  ObjectClass* object = Object(macro, call, pack, 0);
  if (object == nullptr) return;
  PointClass* point = pack->Values[1]->Point;
  if (point == nullptr || point == object->LastPoint() || !object->HasPoint(point)) {
    result->SetPoint(nullptr);
    return;
  }
  result->SetPoint(point->Next());
}

// Wraps around: the first point's predecessor is the last point, and so is that
// of an empty point.
void BuiltinPrevPoint(ParseMacro& macro, Symbol* call, const pGenericVar& result, const pParamType& pack) {
  if (ObjectClass* object = Object(macro, call, pack, 0)) {
    // The variable may hold a point removed since: it is no point of the object.
    PointClass* point = pack->Values[1]->Point;
    result->SetPoint(point == nullptr || object->HasPoint(point) ? object->PrevPoint(point) : nullptr);
  }
}

// ---- Editing an outline ----

void BuiltinInsertPoint(ParseMacro& macro, Symbol* call, const pGenericVar& result, const pParamType& pack) {
  ObjectClass* object = Object(macro, call, pack, 0);
  if (object == nullptr) return;
  auto* point = new PointClass();
  // In front of the given point; at the end when it is none or not of this object.
  object->LinkPointBefore(point, pack->Values[1]->Point);
  result->SetPoint(point);
}

void BuiltinRemovePoint(ParseMacro& macro, Symbol* call, const pGenericVar&, const pParamType& pack) {
  ObjectClass* object = Object(macro, call, pack, 0);
  if (object == nullptr) return;
  // A point of another outline is left alone, and so is the outline a waiting
  // command works on.
  DeleteOutlinePoint(macro, object, Point(macro, call, pack, 1));
}

void BuiltinSetX(ParseMacro& macro, Symbol* call, const pGenericVar&, const pParamType& pack) {
  if (PointClass* point = Point(macro, call, pack, 0)) point->x = Number(pack, 1);
}

void BuiltinSetY(ParseMacro& macro, Symbol* call, const pGenericVar&, const pParamType& pack) {
  if (PointClass* point = Point(macro, call, pack, 0)) point->y = Number(pack, 1);
}

// An unknown word, "NO_TYPE" among them, leaves the type as it is.
void BuiltinSetPointType(ParseMacro& macro, Symbol* call, const pGenericVar&, const pParamType& pack) {
  PointClass* point = Point(macro, call, pack, 0);
  PointType type = 0;
  if (point != nullptr && PointTypeOfWord(Text(pack, 1), false, type)) point->type = type;
}

void BuiltinSetOpen(ParseMacro& macro, Symbol* call, const pGenericVar&, const pParamType& pack) {
  SetTypeLetter(macro, call, pack, 'O');
}
void BuiltinSetXarc(ParseMacro& macro, Symbol* call, const pGenericVar&, const pParamType& pack) {
  SetTypeLetter(macro, call, pack, 'X');
}
void BuiltinSetCorner(ParseMacro& macro, Symbol* call, const pGenericVar&, const pParamType& pack) {
  SetTypeLetter(macro, call, pack, 'C');
}
void BuiltinSetLine(ParseMacro& macro, Symbol* call, const pGenericVar&, const pParamType& pack) {
  SetTypeLetter(macro, call, pack, 'L');
}

void BuiltinNamePoint(ParseMacro& macro, Symbol* call, const pGenericVar&, const pParamType& pack) {
  if (PointClass* point = Point(macro, call, pack, 0)) point->SetName(Text(pack, 1));
}

// ---- Querying points ----

void BuiltinPointX(ParseMacro& macro, Symbol* call, const pGenericVar& result, const pParamType& pack) {
  if (PointClass* point = Point(macro, call, pack, 0)) result->SetDouble(point->x);
}

void BuiltinPointY(ParseMacro& macro, Symbol* call, const pGenericVar& result, const pParamType& pack) {
  if (PointClass* point = Point(macro, call, pack, 0)) result->SetDouble(point->y);
}

void BuiltinIsLine(ParseMacro& macro, Symbol* call, const pGenericVar& result, const pParamType& pack) {
  TestTypeLetter(macro, call, result, pack, 'L');
}
void BuiltinIsOpen(ParseMacro& macro, Symbol* call, const pGenericVar& result, const pParamType& pack) {
  TestTypeLetter(macro, call, result, pack, 'O');
}
void BuiltinIsCorner(ParseMacro& macro, Symbol* call, const pGenericVar& result, const pParamType& pack) {
  TestTypeLetter(macro, call, result, pack, 'C');
}
void BuiltinIsXarc(ParseMacro& macro, Symbol* call, const pGenericVar& result, const pParamType& pack) {
  TestTypeLetter(macro, call, result, pack, 'X');
}

void BuiltinGetPointType(ParseMacro& macro, Symbol* call, const pGenericVar& result, const pParamType& pack) {
  if (PointClass* point = Point(macro, call, pack, 0)) result->AssignText(WordOfPointType(point->type));
}

void BuiltinGetPointName(ParseMacro& macro, Symbol* call, const pGenericVar& result, const pParamType& pack) {
  if (PointClass* point = Point(macro, call, pack, 0)) result->AssignText(point->Name());
}
