// Expressions: one handler per level of precedence. Each level pushes its left
// operand, its right operand and its operator step, in that order, so both
// operands are always evaluated (&& and || included) and the left one first.
// A two-operand operator evaluates its left operand straight into the value it
// was given and its right operand into a new value in its pack.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "foundation/text_helpers.h"
#include "macro/continuations.h"
#include "macro/expression_forms.h"
#include "macro/parse_macro.h"

namespace {

void Push(ParseMacro& macro, ContinuationHandler handler, Symbol* symbol, const pGenericVar& result,
          const pParamType& pack = nullptr) {
  PushContinuation(macro, handler, symbol, result, pack);
}


// The handler that evaluates `node` when it reaches level `from`. A level whose
// operator the node is not would only hand it on to the next, so the node goes
// straight to the level of its own operator, or to Value when that level lies
// above `from` or there is none: the same work without a step per level.
ContinuationHandler LevelHandler(Level from, const Symbol* node) {
  static constexpr ContinuationHandler kHandlers[] = {
      &AssignLevelContinuation, &OrLevelContinuation,   &AndLevelContinuation,
      &EquateLevelContinuation, &CompareLevelContinuation, &AddLevelContinuation,
      &MultLevelContinuation,   &UnaryLevelContinuation, &ArrayLevelContinuation,
      &ValueContinuation};
  const Level level = LevelOfKind(node->Kind);
  return kHandlers[level >= from ? level : kValueLevel];
}

void PushLevel(ParseMacro& macro, Level from, Symbol* node, const pGenericVar& r) {
  Push(macro, LevelHandler(from, node), node, r);
}

// A level handed a node that is not its operator's: the level that takes the
// node runs at once, as the one continuation it would push would run next.
void HandOn(ParseMacro& macro, Level from, Symbol* node, const pGenericVar& r) {
  RunContinuationNow(macro, LevelHandler(from, node), node, r, nullptr);
}

// The variable an assignment target names: a "Value" holding a name, or an
// "Op Array" whose first child is one.
AnsiString TargetName(ParseMacro& macro, Symbol* target) {
  if (target->Kind == symValue) return macro.SymbolChild(target, 0)->GetText();
  return macro.SymbolChild(target, 0, 0)->GetText();
}

// An index as an element position; false (the run stopped) for one that is
// negative, not finite or not below the cap.
bool ElementIndex(ParseMacro& macro, Symbol* node, const GenericVarType& index, int& n) {
  const double x = index.ToNumber();
  if (!std::isfinite(x) || x <= -1.0 || x >= ParseMacro::kMaxArrayElements) {
    ReportRuntimeError(macro, node, "Array index " + MacroNumberText(x) + " out of range");
    return false;
  }
  n = TruncateToInt(x);
  return true;
}


// Assigns the literal `first` (the first child of a Value) into r; false, and r
// untouched, when it is no number or text literal.
bool AssignLiteral(const Symbol& first, GenericVarType& r) {
  switch (first.Kind) {
    case symDecLiteral:
    case symFloatLiteral: {
      double x = 0;
      MacroTextToNumber(first.GetText(), x);
      r.AssignNumber(x);
      return true;
    }
    case symStringLiteral:
      r.AssignText(LiteralText(first.GetText()));
      return true;
    default:
      return false;
  }
}

// Evaluates a constant argument (a literal, or a minus before a number literal)
// into r as its continuations would; false, and r untouched, for anything else.
bool EvaluateConstant(const Symbol& node, GenericVarType& r, const Symbol** valueFirst = nullptr) {
  const Symbol* value = &node;
  bool negate = false;
  if (node.Kind == symOpUnary) {
    const Symbol* sign = node.GetChild(0);
    value = node.GetChild(1);
    if (sign == nullptr || sign->Kind != symMinus || value == nullptr) return false;
    negate = true;
  }
  if (value->Kind != symValue) return false;
  const Symbol* first = value->GetChild(0);
  if (first == nullptr) return false;
  if (!negate && valueFirst != nullptr) *valueFirst = first;
  if (negate && first->Kind != symDecLiteral && first->Kind != symFloatLiteral) return false;
  if (!AssignLiteral(*first, r)) return false;
  if (negate) r.Negate();
  return true;
}

// Pushes one binary level: left into r, right into a new value of r's type.
void PushBinary(ParseMacro& macro, Symbol* node, const pGenericVar& r, Level self, Level next,
                ContinuationHandler step) {
  const pParamType q = MakeParamType();
  const pGenericVar right = q->AddValue(r->Type);
  PushLevel(macro, self, macro.SymbolChild(node, 0), r);
  PushLevel(macro, next, macro.SymbolChild(node, 2), right);
  Push(macro, step, nullptr, r, q);
}

// PushArgument; with `readNow`, a variable read whose continuation would run
// next (nothing pushed in this step yet) is done at once instead: a value
// read by a continuation that runs next sees what it sees now.
bool PushArgumentAt(ParseMacro& macro, Symbol* node, const pGenericVar& value, bool readNow) {
  const Symbol* first = nullptr;  // of a Value node
  if (!macro.Stopped() && EvaluateConstant(*node, *value, &first)) return false;
  // A Value that reads a variable by its name and does nothing else.
  const bool variableRead = first != nullptr && first->Kind == symId && node->ChildCount() < 3;
  if (readNow && variableRead && macro.NothingPushed()) {
    RunContinuationNow(macro, &ValueContinuation, node, value, nullptr);
    return false;
  }
  PushExpression(macro, node, value);
  return true;
}

// The call `node`, whose first child `id` names the function.
void CallExpression(ParseMacro& macro, Symbol* node, const Symbol* id, const pGenericVar& r) {
  const AnsiString name = id->GetText();
  const FuncListItem* f = macro.FindFunction(name, node);
  if (f == nullptr) return;
  pParamType q = macro.NewPack();
  q->Function = f;
  if (node->ChildCount() == 4) {
    // The arguments, last first as the comma list nests them, gathered into
    // the pack's list; a variadic call keeps them there.
    std::vector<Symbol*>& arguments = q->ArgumentSymbols;
    bool complete = true;
    Symbol* current = macro.SymbolChild(node, 2);
    while (complete) {
      Symbol* argument = current;
      if (current->Kind == symExpr) {
        argument = macro.SymbolChild(current, 2);
        current = macro.SymbolChild(current, 0);
      }
      if (macro.Stopped()) {
        complete = false;
      } else {
        arguments.push_back(argument);
        if (argument == current) break;
      }
    }
    std::size_t unused = f->Params.size();
    // A call with too many arguments stops when it reaches the first one too
    // many; nothing may run before that.
    const bool readNow = complete && (!f->FixedArity || arguments.size() <= unused);
    if (f->FixedArity) {
      q->ReserveValues(unused);
      for (Symbol* argument : arguments) {
        if (unused == 0) {
          ReportRuntimeError(macro, node, "To few parameters for function " + name);
          return;
        }
        --unused;
        PushArgumentAt(macro, argument, q->NewValue(f->Params[unused].Type), readNow);
      }
      arguments.clear();
    } else {
      q->ReserveValues(arguments.size());
    }
    if (!complete) return;
  }
  if (!f->FixedArity) {
    std::reverse(q->ArgumentSymbols.begin(), q->ArgumentSymbols.end());
  } else if (f->Handler != nullptr) {
    std::reverse(q->Values.begin(), q->Values.end());
  }
  if (f->Declaration == nullptr) {
    // With every argument evaluated at once the call is the first continuation pushed.
    ContinueWith(macro, &CallFunctionContinuation, node, r, q);
    macro.ReleasePack(std::move(q));
    return;
  }
  if (macro.CallDepth >= ParseMacro::kMaxCallDepth) {
    ReportRuntimeError(macro, node, "Macro nesting too deep");
    return;
  }
  const pParamType d = MakeParamType();
  d->AddValue(GenericVarType::kDouble)->Number = macro.BlockDepth;
  Push(macro, &EnterFunctionContinuation, nullptr, std::make_shared<GenericVarType>(name));
  Push(macro, &CallFunctionContinuation, node, r, q);
  Push(macro, &ReturnContinuation, nullptr, r, d);
}

}  // namespace

Level LevelOfKind(int kind) {
  switch (kind) {
    case symOpAssign: return kAssignLevel;
    case symOpOr: return kOrLevel;
    case symOpAnd: return kAndLevel;
    case symOpEquate: return kEquateLevel;
    case symOpCompare: return kCompareLevel;
    case symOpAdd: return kAddLevel;
    case symOpMult: return kMultLevel;
    case symOpUnary: return kUnaryLevel;
    case symOpArray: return kArrayLevel;
    default: return kValueLevel;
  }
}

AnsiString LiteralText(const AnsiString& literal) {
  std::string_view body = literal;
  if (body.size() >= 2 && body.front() == '"' && body.back() == '"') body = body.substr(1, body.size() - 2);
  if (std::none_of(body.begin(), body.end(), [](char c) { return c == '\\' || c == '\r'; })) return AnsiString(body);
  AnsiString out;
  out.reserve(body.size());
  for (std::size_t i = 0; i < body.size(); ++i) {
    if (body[i] == '\\' && i + 1 < body.size() && (body[i + 1] == '"' || body[i + 1] == '\\')) {
      out += body[++i];
    } else if (body[i] == '\r' && i + 1 < body.size() && body[i + 1] == '\n') {
      continue;
    } else {
      out += body[i];
    }
  }
  return out;
}

bool PushArgument(ParseMacro& macro, Symbol* node, const pGenericVar& value) {
  return PushArgumentAt(macro, node, value, true);
}

void EvalExpressionContinuation(ParseMacro& macro, Symbol* node, const pGenericVar& r, const pParamType&) {
  if (node->Kind == symExpr) return;
  HandOn(macro, kAssignLevel, node, r);
}

void PushExpression(ParseMacro& macro, Symbol* node, const pGenericVar& r) {
  // A comma list evaluates to nothing.
  if (node->Kind == symExpr) return;
  PushLevel(macro, kAssignLevel, node, r);
}

void AssignLevelContinuation(ParseMacro& macro, Symbol* node, const pGenericVar& r, const pParamType&) {
  if (node->Kind != symOpAssign) {
    HandOn(macro, kOrLevel, node, r);
    return;
  }
  Symbol* target = macro.SymbolChild(node, 0);
  const AnsiString name = TargetName(macro, target);
  const pVarListItem variable = macro.FindVariable(name);
  if (!variable) {
    ReportRuntimeError(macro, target, "Variable " + name + " not found");
    return;
  }
  const int type = variable->Elements.empty() ? variable->Type : variable->Elements[0]->Type;
  pParamType q = macro.NewPack();
  q->ReserveValues(1);
  // The right side runs first: at once, as the first continuation pushed;
  // unless it is an assignment itself, so that a chain of them does not nest.
  Symbol* source = macro.SymbolChild(node, 2);
  if (source->Kind == symOpAssign) {
    PushLevel(macro, kAssignLevel, source, q->NewValue(type));
  } else {
    HandOn(macro, kAssignLevel, source, q->NewValue(type));
  }
  ContinueWith(macro, &AssignOperatorContinuation, node, r, q);
  macro.ReleasePack(std::move(q));
}

void AssignOperatorContinuation(ParseMacro& macro, Symbol* node, const pGenericVar& r, const pParamType& q) {
  Symbol* target = macro.SymbolChild(node, 0);
  const AnsiString name = TargetName(macro, target);
  q->TargetVariable = macro.FindVariable(name);
  if (!q->TargetVariable) {
    ReportRuntimeError(macro, target, "Variable " + name + " not found");
    return;
  }
  if (target->Kind == symValue) {
    if (q->TargetVariable->Elements.empty()) return;  // an array without elements takes nothing
    q->Target = q->TargetVariable->Elements[0];
  } else {
    const pGenericVar index = MakeGenericVar(GenericVarType::kDouble);
    PushExpression(macro, macro.SymbolChild(target, 2), index);
    Push(macro, &BindElementContinuation, target, index, q);
  }
  Symbol* op = macro.SymbolChild(node, 1);
  // With a plain variable as target the operator step is the first continuation
  // pushed, and runs at once.
  const auto push = target->Kind == symValue ? &RunContinuationNow : &PushContinuation;
  switch (op->Kind) {
    case symAssign:
      push(macro, &AssignContinuation, nullptr, r, q);
      return;
    case symPlusAssign:
      // "%=" shares the kind of "+=" and is told by its text; it computes the
      // remainder, as its name says.
      push(macro, op->GetText() == "%=" ? &ModuloContinuation : &AddContinuation, nullptr, nullptr, q);
      return;
    case symMinusAssign:
      push(macro, &SubtractContinuation, nullptr, nullptr, q);
      return;
    case symTimesAssign:
      push(macro, &MultiplyContinuation, nullptr, nullptr, q);
      return;
    case symDivideAssign:
      push(macro, &DivideContinuation, nullptr, nullptr, q);
      return;
    default:
      return;
  }
}

void BindElementContinuation(ParseMacro& macro, Symbol* target, const pGenericVar& index, const pParamType& q) {
  int n = 0;
  if (!ElementIndex(macro, target, *index, n)) return;
  auto& elements = q->TargetVariable->Elements;
  const int type = elements.empty() ? q->TargetVariable->Type : elements[0]->Type;
  while (elements.size() <= static_cast<std::size_t>(n)) elements.push_back(MakeGenericVar(type));
  q->Target = elements[static_cast<std::size_t>(n)];
}

void OrLevelContinuation(ParseMacro& macro, Symbol* node, const pGenericVar& r, const pParamType&) {
  if (node->Kind != symOpOr) {
    HandOn(macro, kAndLevel, node, r);
    return;
  }
  PushBinary(macro, node, r, kOrLevel, kAndLevel, &OrContinuation);
}

void AndLevelContinuation(ParseMacro& macro, Symbol* node, const pGenericVar& r, const pParamType&) {
  if (node->Kind != symOpAnd) {
    HandOn(macro, kEquateLevel, node, r);
    return;
  }
  PushBinary(macro, node, r, kAndLevel, kEquateLevel, &AndContinuation);
}

void EquateLevelContinuation(ParseMacro& macro, Symbol* node, const pGenericVar& r, const pParamType&) {
  if (node->Kind != symOpEquate) {
    HandOn(macro, kCompareLevel, node, r);
    return;
  }
  const pParamType q = MakeParamType();
  const pGenericVar a = q->AddValue(GenericVarType::kUntyped);
  const pGenericVar b = q->AddValue(GenericVarType::kUntyped);
  PushLevel(macro, kEquateLevel, macro.SymbolChild(node, 0), a);
  PushLevel(macro, kCompareLevel, macro.SymbolChild(node, 2), b);
  const bool equal = macro.SymbolChild(node, 1)->Kind == symEqualEqual;
  Push(macro, equal ? &EqualContinuation : &NotEqualContinuation, nullptr, r, q);
}

void CompareLevelContinuation(ParseMacro& macro, Symbol* node, const pGenericVar& r, const pParamType&) {
  if (node->Kind != symOpCompare) {
    HandOn(macro, kAddLevel, node, r);
    return;
  }
  ContinuationHandler step = &LessContinuation;
  switch (macro.SymbolChild(node, 1)->Kind) {
    case symLessEqual:
      step = &LessOrEqualContinuation;
      break;
    case symGreater:
      step = &GreaterContinuation;
      break;
    case symGreaterEqual:
      step = &GreaterOrEqualContinuation;
      break;
    default:
      break;
  }
  PushBinary(macro, node, r, kCompareLevel, kAddLevel, step);
}

void AddLevelContinuation(ParseMacro& macro, Symbol* node, const pGenericVar& r, const pParamType&) {
  if (node->Kind != symOpAdd) {
    HandOn(macro, kMultLevel, node, r);
    return;
  }
  const bool plus = macro.SymbolChild(node, 1)->Kind == symPlus;
  PushBinary(macro, node, r, kAddLevel, kMultLevel, plus ? &AddContinuation : &SubtractContinuation);
}

void MultLevelContinuation(ParseMacro& macro, Symbol* node, const pGenericVar& r, const pParamType&) {
  if (node->Kind != symOpMult) {
    HandOn(macro, kUnaryLevel, node, r);
    return;
  }
  ContinuationHandler step = &MultiplyContinuation;
  const int op = macro.SymbolChild(node, 1)->Kind;
  if (op == symDivide) step = &DivideContinuation;
  if (op == symPercent) step = &ModuloContinuation;
  PushBinary(macro, node, r, kMultLevel, kUnaryLevel, step);
}

void UnaryLevelContinuation(ParseMacro& macro, Symbol* node, const pGenericVar& r, const pParamType&) {
  if (node->Kind != symOpUnary) {
    HandOn(macro, kArrayLevel, node, r);
    return;
  }
  Symbol* first = macro.SymbolChild(node, 0);
  switch (first->Kind) {
    case symMinus:
      PushLevel(macro, kUnaryLevel, macro.SymbolChild(node, 1), r);
      Push(macro, &NegateContinuation, nullptr, r);
      return;
    case symNot:
      PushLevel(macro, kUnaryLevel, macro.SymbolChild(node, 1), r);
      Push(macro, &NotContinuation, nullptr, r);
      return;
    case symPlus:
      PushLevel(macro, kUnaryLevel, macro.SymbolChild(node, 1), r);
      return;
    case symPlusPlus:
    case symMinusMinus: {
      const AnsiString name = macro.SymbolChild(node, 1, 0)->GetText();
      const pGenericVar e = macro.GetVariableElement(name, 0, node);
      if (!e) return;
      e->Number = SumOf(e->Number, first->Kind == symPlusPlus ? 1 : -1);
      r->Assign(*e);
      return;
    }
    case symValue: {
      const AnsiString name = macro.SymbolChild(first, 0)->GetText();
      const pGenericVar e = macro.GetVariableElement(name, 0, node);
      if (!e) return;
      r->Assign(*e);
      e->Number = SumOf(e->Number, macro.SymbolChild(node, 1)->Kind == symMinusMinus ? -1 : 1);
      return;
    }
    default:
      return;
  }
}

void ArrayLevelContinuation(ParseMacro& macro, Symbol* node, const pGenericVar& r, const pParamType&) {
  if (node->Kind != symOpArray) {
    HandOn(macro, kValueLevel, node, r);
    return;
  }
  const pParamType q = MakeParamType();
  const pGenericVar i = q->AddValue(GenericVarType::kDouble);
  PushExpression(macro, macro.SymbolChild(node, 2), i);
  Push(macro, &ReadElementContinuation, node, r, q);
}

void ReadElementContinuation(ParseMacro& macro, Symbol* node, const pGenericVar& r, const pParamType& q) {
  const AnsiString name = macro.SymbolChild(node, 0, 0)->GetText();
  int n = 0;
  if (!ElementIndex(macro, node, *q->Values[0], n)) return;
  const pGenericVar e = macro.GetVariableElement(name, n, node);
  if (e) r->Assign(*e);
}

void ValueContinuation(ParseMacro& macro, Symbol* node, const pGenericVar& r, const pParamType&) {
  Symbol* first = macro.SymbolChild(node, 0);
  switch (first->Kind) {
    case symDecLiteral:
    case symFloatLiteral:
    case symStringLiteral:
      AssignLiteral(*first, *r);
      return;
    case symLeftParen:
      PushExpression(macro, macro.SymbolChild(node, 1), r);
      return;
    case symId:
      if (node->ChildCount() >= 3) {
        CallExpression(macro, node, first, r);
        return;
      }
      [[fallthrough]];
    default: {
      const pGenericVar e = macro.GetVariableElement(first->GetText(), 0, node);
      if (e) r->Assign(*e);
      return;
    }
  }
}
