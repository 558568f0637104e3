#pragma once
// The one entry of the macro front end: text in, Symbol tree out.
#include <memory>

#include "macro/symbol.h"
#include "platform/ansi_string.h"

// Scans, parses and (with `convert` set) converts a macro text into a Symbol tree
// under a root "Decls" and releases the parser's tree. A syntax error does not
// fail it: the root then holds the definitions completed before the error, and
// HasSyntaxError, SyntaxErrorMessage, ScanLine and ScanColumn (all of the calling
// thread) tell what and where. The text ends at its first NUL character.
std::unique_ptr<Symbol> ParseSource(const AnsiString& text, bool convert);
// The same, also writing the syntax-error flag to `syntaxError`.
std::unique_ptr<Symbol> ParseSource(const AnsiString& text, bool convert, bool& syntaxError);
