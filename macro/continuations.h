#pragma once
// The continuation handlers of the interpreter. Each takes the interpreter, the
// Symbol it works on, the value that receives its result and its argument pack,
// pushes the work that follows (PushContinuation) and returns.
#include "macro/func_list.h"

// Calls and scopes.
void EnterFunctionContinuation(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void ReturnContinuation(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void LeaveScopeContinuation(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void CallFunctionContinuation(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);

// Statements.
void FunctionBodyContinuation(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BlockContinuation(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void StatementListContinuation(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void StatementContinuation(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void NormalStatementContinuation(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void VarDeclContinuation(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void VarListContinuation(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void DeclareVariableContinuation(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void ArrayPartContinuation(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void AddArrayVariableContinuation(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void InitVariableContinuation(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void ForPartContinuation(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void SetReturnValueContinuation(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void ReturnPendingContinuation(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);

// Expressions.
// Pushes the evaluation of `node` into `result`: what pushing
// EvalExpressionContinuation does, without the steps of the levels the node
// only passes through.
void PushExpression(ParseMacro& macro, Symbol* node, const pGenericVar& result);
// PushExpression for an argument of a call, whose value is its own and is read
// by no continuation before the call's: a constant (a literal, or a minus
// before a number literal) is evaluated into it at once, as nothing it does
// depends on when it runs. True when a continuation was pushed.
bool PushArgument(ParseMacro& macro, Symbol* node, const pGenericVar& value);
void EvalExpressionContinuation(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void AssignLevelContinuation(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void AssignOperatorContinuation(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BindElementContinuation(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void OrLevelContinuation(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void AndLevelContinuation(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void EquateLevelContinuation(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void CompareLevelContinuation(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void AddLevelContinuation(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void MultLevelContinuation(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void UnaryLevelContinuation(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void ArrayLevelContinuation(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void ReadElementContinuation(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void ValueContinuation(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);

// Tests of branches and loops.
void ThenContinuation(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void ElseContinuation(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void WhileTestContinuation(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void DoTestContinuation(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void ForTestContinuation(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);

// Operator steps.
void EqualContinuation(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void NotEqualContinuation(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void AssignContinuation(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void NotContinuation(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void NegateContinuation(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void AndContinuation(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void OrContinuation(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void LessContinuation(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void LessOrEqualContinuation(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void GreaterContinuation(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void GreaterOrEqualContinuation(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void AddContinuation(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void SubtractContinuation(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void MultiplyContinuation(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void DivideContinuation(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void ModuloContinuation(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
