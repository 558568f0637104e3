// The call of a function, the tests of branches and loops, and the operator
// steps that apply an operation of GenericVarType to the values of a pack.
#include "macro/continuations.h"
#include "macro/parse_macro.h"

namespace {

void Push(ParseMacro& macro, ContinuationHandler handler, Symbol* symbol, const pGenericVar& result,
          const pParamType& pack = nullptr) {
  PushContinuation(macro, handler, symbol, result, pack);
}

void SetTruth(const pGenericVar& r, bool truth) { r->SetDouble(truth ? 1.0 : 0.0); }

// The value an arithmetic step changes: the left operand (in the result) of a
// two-operand operator, or the target element of a compound assignment.
GenericVarType* Destination(const pGenericVar& r, const pParamType& p) {
  return r ? r.get() : p->Target.get();
}

}  // namespace

void CallFunctionContinuation(ParseMacro& macro, Symbol* call, const pGenericVar& result, const pParamType& pack) {
  macro.EnterScope();
  const FuncListItem& f = *pack->Function;
  // The first continuation this pushes runs at once (RunContinuationNow).
  if (!f.FixedArity) {
    pack->Phase = 0;
    RunContinuationNow(macro, f.Handler, call, result, pack);
    return;
  }
  const std::size_t n = pack->Values.size();
  if (f.Params.size() != n) {
    ReportRuntimeError(macro, call, "Wrong number of parameters");
    return;
  }
  if (n > 0) {
    Symbol* parent = call != nullptr ? call->GetParent() : nullptr;
    Symbol* declaring = parent != nullptr ? parent->GetParent() : nullptr;
    // The handler reads the arguments from the pack, and a user function's
    // body only through its parameters, so each parameter takes its value over.
    for (std::size_t i = 0; i < n; ++i)
      macro.AddVariable(f.Params[i].Type, declaring, f.Params[i].Name, pack->Values[n - 1 - i]);
  }
  if (f.Declaration != nullptr) {
    if (!macro.CallStack.empty()) macro.CallStack.back().Result = result.get();
    bool first = true;
    for (int i = 0; i < f.Declaration->ChildCount(); ++i) {
      Symbol* child = f.Declaration->GetChild(static_cast<std::uint32_t>(i));
      if (child->Kind != symBlock) continue;
      if (first) {
        RunContinuationNow(macro, &BlockContinuation, child, result, nullptr);
        first = false;
      } else {
        Push(macro, &BlockContinuation, child, result);
      }
    }
  } else {
    RunContinuationNow(macro, f.Handler, call, result, pack);
    // A handler that pushed nothing is done: leaving the scope runs next.
    ContinueWith(macro, &LeaveScopeContinuation, nullptr, result, nullptr);
    return;
  }
  Push(macro, &LeaveScopeContinuation, nullptr, result);
}

// ---- Tests ----
// An if's Then and Else share a pack whose Phase keeps what Then found, since
// the then-branch may write into the condition value before Else runs.

void ThenContinuation(ParseMacro& macro, Symbol* s, const pGenericVar& c, const pParamType& p) {
  const bool truth = c->IsTrue();
  if (p) p->Phase = truth ? 1 : 0;
  if (truth) Push(macro, &StatementContinuation, s, c);
}

void ElseContinuation(ParseMacro& macro, Symbol* s, const pGenericVar& c, const pParamType& p) {
  if (p && p->Phase == 0) Push(macro, &StatementContinuation, s, c);
}

void WhileTestContinuation(ParseMacro& macro, Symbol* s, const pGenericVar& c, const pParamType& p) {
  if (!c->IsTrue()) return;
  Push(macro, &StatementContinuation, s, c);
  PushExpression(macro, p->Condition, c);
  Push(macro, &WhileTestContinuation, s, c, p);
}

void DoTestContinuation(ParseMacro& macro, Symbol* s, const pGenericVar& c, const pParamType& p) {
  WhileTestContinuation(macro, s, c, p);
}

void ForTestContinuation(ParseMacro& macro, Symbol* s, const pGenericVar& c, const pParamType& p) {
  if (!c->IsTrue()) return;
  Push(macro, &StatementContinuation, s, c);
  Push(macro, &ForPartContinuation, p->Step, c);
  Push(macro, &ForPartContinuation, p->Condition, c);
  Push(macro, &ForTestContinuation, s, c, p);
}

// ---- Operator steps ----

void EqualContinuation(ParseMacro&, Symbol*, const pGenericVar& r, const pParamType& p) {
  SetTruth(r, p->Values[0]->Equals(*p->Values[1]));
}

void NotEqualContinuation(ParseMacro&, Symbol*, const pGenericVar& r, const pParamType& p) {
  SetTruth(r, p->Values[0]->NotEquals(*p->Values[1]));
}

void AssignContinuation(ParseMacro&, Symbol*, const pGenericVar&, const pParamType& p) {
  if (p->Target) p->Target->Assign(*p->Values[0]);
}

void NotContinuation(ParseMacro&, Symbol*, const pGenericVar& r, const pParamType&) { r->Not(); }

void NegateContinuation(ParseMacro&, Symbol*, const pGenericVar& r, const pParamType&) { r->Negate(); }

void AndContinuation(ParseMacro&, Symbol*, const pGenericVar& r, const pParamType& p) {
  SetTruth(r, GenericVarType::And(*r, *p->Values[0]));
}

void OrContinuation(ParseMacro&, Symbol*, const pGenericVar& r, const pParamType& p) {
  SetTruth(r, GenericVarType::Or(*r, *p->Values[0]));
}

void LessContinuation(ParseMacro&, Symbol*, const pGenericVar& r, const pParamType& p) {
  SetTruth(r, r->Less(*p->Values[0]));
}

void LessOrEqualContinuation(ParseMacro&, Symbol*, const pGenericVar& r, const pParamType& p) {
  SetTruth(r, r->LessOrEqual(*p->Values[0]));
}

void GreaterContinuation(ParseMacro&, Symbol*, const pGenericVar& r, const pParamType& p) {
  SetTruth(r, r->Greater(*p->Values[0]));
}

void GreaterOrEqualContinuation(ParseMacro&, Symbol*, const pGenericVar& r, const pParamType& p) {
  SetTruth(r, r->GreaterOrEqual(*p->Values[0]));
}

void AddContinuation(ParseMacro&, Symbol*, const pGenericVar& r, const pParamType& p) {
  if (GenericVarType* d = Destination(r, p)) d->Add(*p->Values[0]);
}

void SubtractContinuation(ParseMacro&, Symbol*, const pGenericVar& r, const pParamType& p) {
  if (GenericVarType* d = Destination(r, p)) d->Subtract(*p->Values[0]);
}

void MultiplyContinuation(ParseMacro&, Symbol*, const pGenericVar& r, const pParamType& p) {
  if (GenericVarType* d = Destination(r, p)) d->Multiply(*p->Values[0]);
}

void DivideContinuation(ParseMacro&, Symbol*, const pGenericVar& r, const pParamType& p) {
  if (GenericVarType* d = Destination(r, p)) d->Divide(*p->Values[0]);
}

void ModuloContinuation(ParseMacro&, Symbol*, const pGenericVar& r, const pParamType& p) {
  if (GenericVarType* d = Destination(r, p)) d->Modulo(*p->Values[0]);
}
