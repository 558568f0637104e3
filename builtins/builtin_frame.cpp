// The handler of every built-in whose subsystem has not joined the program yet.
// Its row is in the table from the start, so names, arity and lookups are right;
// a call stops the run with a message that names it.
#include "builtins/builtin_handlers.h"
#include "macro/parse_macro.h"

void BuiltinNotAvailable(ParseMacro& macro, Symbol* call, const pGenericVar&, const pParamType& pack) {
  const AnsiString name = pack && pack->Function ? pack->Function->Name : AnsiString("?");
  ReportRuntimeError(macro, call, "Function " + name + " is not available yet");
}

