// Statements: each handler pushes the continuations of its parts, which then
// run in the order pushed. Loop bodies, branches and the parts of a for loop are
// all evaluated into the one value that the condition is evaluated into.
#include "macro/continuations.h"
#include "macro/parse_macro.h"

namespace {

// Shorthand for PushContinuation; the pack defaults to null for parts that share no state.
void Push(ParseMacro& macro, ContinuationHandler handler, Symbol* symbol, const pGenericVar& result,
          const pParamType& pack = nullptr) {
  PushContinuation(macro, handler, symbol, result, pack);
}

}  // namespace

// Only the first child of kind symBlock is run; the header children are skipped, and a body with
// no block pushes nothing.
void FunctionBodyContinuation(ParseMacro& macro, Symbol* node, const pGenericVar& result, const pParamType&) {
  for (int i = 0; i < node->ChildCount(); ++i) {
    Symbol* child = node->GetChild(static_cast<std::uint32_t>(i));
    if (child->Kind == symBlock) {
      Push(macro, &BlockContinuation, child, result);
      return;
    }
  }
}

// The scope is entered at once, but LeaveScopeContinuation is pushed after the statement list, so
// the scope is left only after every statement of the list has run.
void BlockContinuation(ParseMacro& macro, Symbol* node, const pGenericVar& result, const pParamType&) {
  macro.EnterScope();
  Push(macro, &StatementListContinuation, macro.SymbolChild(node, 1), result);
  Push(macro, &LeaveScopeContinuation, nullptr, result);
}

// A symStmList is a head statement (child 0) and a tail list (child 1): the head is handed to
// RunContinuationNow and the tail is pushed, so a list of three statements unrolls one level per
// call until an empty list with no children ends it. Any other node is a single statement, in its
// child 0.
void StatementListContinuation(ParseMacro& macro, Symbol* node, const pGenericVar& result, const pParamType&) {
  if (node->Kind == symStmList) {
    if (node->ChildCount() == 0) return;
    RunContinuationNow(macro, &StatementContinuation, macro.SymbolChild(node, 0), result, nullptr);
    Push(macro, &StatementListContinuation, macro.SymbolChild(node, 1), result);
    return;
  }
  RunContinuationNow(macro, &StatementContinuation, macro.SymbolChild(node, 0), result, nullptr);
}

void StatementContinuation(ParseMacro& macro, Symbol* node, const pGenericVar& result, const pParamType&) {
  // The kind is read through a symStm wrapper, but each handler below is given the node as it
  // came.
  Symbol* d = node->Kind == symStm ? macro.SymbolChild(node, 0) : node;
  switch (d->Kind) {
    case symBlock:
      RunContinuationNow(macro, &BlockContinuation, node, result, nullptr);
      return;
    case symNormalStm:
      RunContinuationNow(macro, &NormalStatementContinuation, node, result, nullptr);
      return;
    case symVarDecl:
      RunContinuationNow(macro, &VarDeclContinuation, node, result, nullptr);
      return;
    // Children are if, '(', test, ')', then-part and, when there are more than five, else and
    // else-part at 6. The test is evaluated into c first; the then and else parts share c and the
    // pack.
    case symIf: {
      const pGenericVar c = MakeGenericVar(GenericVarType::kDouble);
      const pParamType branch = MakeParamType();  // keeps what the test found for the else
      PushExpression(macro, macro.SymbolChild(node, 2), c);
      Push(macro, &ThenContinuation, macro.SymbolChild(node, 4), c, branch);
      if (node->ChildCount() > 5) Push(macro, &ElseContinuation, macro.SymbolChild(node, 6), c, branch);
      return;
    }
    case symWhile: {
      // The condition node is kept in the pack so that WhileTestContinuation can reach it again.
      const pParamType pack = MakeParamType();
      pack->Condition = macro.SymbolChild(node, 2);
      const pGenericVar c = MakeGenericVar(GenericVarType::kDouble);
      PushExpression(macro, pack->Condition, c);
      Push(macro, &WhileTestContinuation, macro.SymbolChild(node, 4), c, pack);
      return;
    }
    // Children 2, 4, 6 and 8 are the initialiser, condition, step and body. The initialiser and
    // then the condition are evaluated into c; the pack carries the condition and step on to
    // ForTestContinuation with the body.
    case symFor: {
      const pGenericVar c = MakeGenericVar(GenericVarType::kDouble);
      const pParamType pack = MakeParamType();
      pack->Condition = macro.SymbolChild(node, 4);
      pack->Step = macro.SymbolChild(node, 6);
      Push(macro, &ForPartContinuation, macro.SymbolChild(node, 2), c);
      Push(macro, &ForPartContinuation, pack->Condition, c);
      Push(macro, &ForTestContinuation, macro.SymbolChild(node, 8), c, pack);
      return;
    }
    default:
      return;
  }
}

void ForPartContinuation(ParseMacro& macro, Symbol* node, const pGenericVar& result, const pParamType&) {
  // An empty part, as each of the three in for(;;), evaluates nothing and leaves result as it is.
  if (node->Kind == symArg && node->ChildCount() == 0) return;
  PushExpression(macro, node, result);
}

void NormalStatementContinuation(ParseMacro& macro, Symbol* node, const pGenericVar& result, const pParamType&) {
  Symbol* first = macro.SymbolChild(node, 0);
  switch (first->Kind) {
    // An error node or a lone ';' does nothing.
    case symError:
    case symSemicolon:
      return;
    // The body (child 1) is pushed before the condition (child 4), so it runs once before the
    // first test.
    case symDo: {
      const pParamType pack = MakeParamType();
      pack->Condition = macro.SymbolChild(node, 4);
      const pGenericVar c = MakeGenericVar(GenericVarType::kDouble);
      Push(macro, &StatementContinuation, macro.SymbolChild(node, 1), c);
      PushExpression(macro, pack->Condition, c);
      Push(macro, &DoTestContinuation, macro.SymbolChild(node, 1), c, pack);
      return;
    }
    case symReturn: {
      // Cleared first so that a bare return leaves no value from an earlier return.
      macro.ReturnValue.reset();
      // More than two children means an expression between return and ';'.
      if (node->ChildCount() > 2) {
        // In a branch or a loop body the value given is the condition's, a
        // double that would turn a returned text into a number: the value
        // returned from there is one of its own, which takes the type of
        // what is evaluated into it.
        const FunctionStackType* call = macro.CallStack.empty() ? nullptr : &macro.CallStack.back();
        // The value goes straight into result when no call is on the stack, the call has no result
        // holder, or result is that holder itself.
        const bool own = call == nullptr || call->Result == nullptr || call->Result == result.get();
        const pGenericVar value = own ? result : MakeGenericVar(GenericVarType::kUntyped);
        PushExpression(macro, macro.SymbolChild(node, 1), value);
        // Pushed after the expression so the value is stored only once it is evaluated; the
        // pending flag is set last.
        Push(macro, &SetReturnValueContinuation, node, value);
      }
      Push(macro, &ReturnPendingContinuation, nullptr, result);
      return;
    }
    case symBlock:
      RunContinuationNow(macro, &BlockContinuation, first, result, nullptr);
      return;
    case symExpr:
      return;  // a comma list evaluates to nothing
    default:
      // Two children are an expression and its ';'.
      if (node->ChildCount() == 2) {
        RunContinuationNow(macro, &EvalExpressionContinuation, first, result, nullptr);
      } else {
        RunContinuationNow(macro, &BlockContinuation, first, result, nullptr);
      }
      return;
  }
}

void SetReturnValueContinuation(ParseMacro& macro, Symbol*, const pGenericVar& result, const pParamType&) {
  macro.ReturnValue = result;
}

void ReturnPendingContinuation(ParseMacro& macro, Symbol*, const pGenericVar&, const pParamType&) {
  macro.ReturnPending = true;
}

void VarDeclContinuation(ParseMacro& macro, Symbol* node, const pGenericVar& result, const pParamType&) {
  const pParamType pack = MakeParamType();
  // The declared kind is the type node's first child; one pack is shared by every declarator of
  // the list.
  pack->DeclType = macro.SymbolChild(node, 0, 0)->Kind;
  Push(macro, &DeclareVariableContinuation, macro.SymbolChild(node, 1), result, pack);
  Push(macro, &VarListContinuation, macro.SymbolChild(node, 2), result, pack);
}

void VarListContinuation(ParseMacro& macro, Symbol* node, const pGenericVar& result, const pParamType& pack) {
  // A tail with children is ',' (0), a declarator (1) and the rest of the list (2); no children
  // ends it.
  if (node->ChildCount() == 0) return;
  Push(macro, &DeclareVariableContinuation, macro.SymbolChild(node, 1), result, pack);
  Push(macro, &VarListContinuation, macro.SymbolChild(node, 2), result, pack);
}

void DeclareVariableContinuation(ParseMacro& macro, Symbol* node, const pGenericVar& result,
                                 const pParamType& pack) {
  pack->DeclName = macro.SymbolChild(node, 0)->GetText();
  Push(macro, &ArrayPartContinuation, macro.SymbolChild(node, 1), result, pack);
  if (node->ChildCount() > 2) Push(macro, &InitVariableContinuation, macro.SymbolChild(node, 3), result, pack);
}

void ArrayPartContinuation(ParseMacro& macro, Symbol* node, const pGenericVar&, const pParamType& pack) {
  // A bracket part is '[' (0), the size expression (1) and ']'. Without brackets the variable is
  // added at once with one element, and the node is passed to AddVariable.
  if (node->ChildCount() > 0) {
    const pGenericVar size = MakeGenericVar(GenericVarType::kDouble);
    PushExpression(macro, macro.SymbolChild(node, 1), size);
    // The bracket part names the offending code if the size is refused.
    Push(macro, &AddArrayVariableContinuation, node, size, pack);
    return;
  }
  macro.AddVariable(pack->DeclType, node, pack->DeclName, 1);
}

void AddArrayVariableContinuation(ParseMacro& macro, Symbol* node, const pGenericVar& result,
                                  const pParamType& pack) {
  const double size = result->ToNumber();
  // The negated test also refuses NaN. Any size below kMaxArrayElements + 1 passes, so
  // kMaxArrayElements + 0.5 is accepted and handed to TruncateToInt.
  if (!(size < ParseMacro::kMaxArrayElements + 1.0)) {
    ReportRuntimeError(macro, node, "Array size " + MacroNumberText(size) + " out of range");
    return;
  }
  macro.AddVariable(pack->DeclType, nullptr, pack->DeclName, TruncateToInt(size));
}

void InitVariableContinuation(ParseMacro& macro, Symbol* node, const pGenericVar&, const pParamType& pack) {
  // The initial value is evaluated straight into element 0 of the variable just declared.
  const pGenericVar element = macro.GetVariableElement(pack->DeclName, 0, node);
  // An array declared with no elements has nothing to take the initial value.
  if (!element) return;
  PushExpression(macro, node, element);
}
