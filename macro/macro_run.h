#pragma once
// Running a parsed macro to its end, as the macro thread does: the interpreter
// is started in the mode its options chose, and an exception that leaves it (an
// operation's "Typing Error", a failed number conversion, a host's
// ParserException) ends the run with the exception's text as the error text.
#include "macro/parse_macro.h"

// True when the run ended without an error (a run stopped by a missing tree node
// has no error text and counts as ended). `error` receives the text to show.
bool RunToEnd(ParseMacro& macro, AnsiString& error);
