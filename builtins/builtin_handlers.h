#pragma once
// The handlers of the built-in functions, each a ContinuationHandler run by the
// interpreter as one step (a variadic one in several). A fixed-arity handler finds
// its arguments evaluated in the pack's Values, argument i in Values[i] with the
// type of declared parameter i; it writes its result into the result value or
// leaves it alone, and reports a failure only through ReportRuntimeError.
#include "macro/func_list.h"

// Every built-in whose subsystem is not there yet: stops the run with
// "Function " + name + " is not available yet".
void BuiltinNotAvailable(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);

// ---- Arithmetic and geometry ----
void BuiltinSqrt(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinInteger(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinSin(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinCos(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinAtan(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinAsin(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinAcos(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinPolar(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinGetResultX(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinGetResultY(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinIntersect(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinArcLineIntersect(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinArcArcIntersect(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinInterceptLine(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinDistance(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinNormalizeAngle(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinAngle(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinPlaceCorner(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinCirclesIntersect(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);

// ---- Program queries ----
void BuiltinIsFunction(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinVersion(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinUnitMode(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinGetLanguage(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinMeasureTable(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinDebug(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
void BuiltinPlovisWrite(ParseMacro&, Symbol*, const pGenericVar&, const pParamType&);
