// Built-ins that ask about the program and the macro's own data: whether a
// built-in exists, the version, the display units, the language, loading the
// measurement table, a debugging line and a line for the command log. Those that
// need the program go through the macro's host interfaces.
#include "builtins/builtin_handlers.h"
#include "foundation/text_helpers.h"
#include "macro/macro_hosts.h"
#include "macro/parse_macro.h"

void BuiltinIsFunction(ParseMacro& macro, Symbol*, const pGenericVar& result, const pParamType& pack) {
  result->SetDouble(macro.IsBuiltinFunction(LowerCaseText(pack->GetArgText(0))) ? 1 : 0);
}

void BuiltinVersion(ParseMacro&, Symbol*, const pGenericVar& result, const pParamType&) { result->SetDouble(7.5); }

void BuiltinUnitMode(ParseMacro& macro, Symbol*, const pGenericVar& result, const pParamType&) {
  result->SetDouble(macro.System().GetUnitMode() ? 1 : 0);
}

void BuiltinGetLanguage(ParseMacro& macro, Symbol*, const pGenericVar& result, const pParamType&) {
  result->SetDouble(macro.System().GetLanguageIndex());
}

void BuiltinMeasureTable(ParseMacro& macro, Symbol*, const pGenericVar& result, const pParamType& pack) {
  result->SetDouble(macro.System().LoadMeasurementTable(macro, pack->GetArgText(0)) ? 1 : 0);
}

// Shows the argument as written, " = " and its value: debug(a+b) shows "a+b = 3".
void BuiltinDebug(ParseMacro& macro, Symbol* call, const pGenericVar&, const pParamType& pack) {
  const AnsiString source = SymbolTerminalText(macro, call);
  // The call's name and "(" before the argument, ")" after it.
  AnsiString argument = source.size() > 7 ? source.substr(6, source.size() - 7) : AnsiString();
  if (argument.size() >= 2 && argument.front() == '"' && argument.back() == '"')
    argument = argument.substr(1, argument.size() - 2);
  macro.Graphics().ShowText(argument + " = " + pack->GetArgText(0));
}

void BuiltinPlovisWrite(ParseMacro& macro, Symbol*, const pGenericVar&, const pParamType& pack) {
  macro.System().WritePlovis(pack->GetArgText(0));
}
