#pragma once
// The one entry of the macro front end: text in, Symbol tree out.
#include <cstddef>
#include <functional>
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

// What ParseSourceLeavingOutMain tells of the `main` it left out.
struct LeftOutMain {
  bool leftOut = false;
  int definitions = 0;  // `main` is the last of this many definitions
  unsigned bodyLine = 0;  // the line of its closing brace
  unsigned functionLine = 0;  // where the parser stood when it was complete
};

// ParseSource with conversion, except for a program whose last definition is a
// function `main` whose outermost statements declare nothing and return
// nothing, and which nothing in the program calls: its statements are then
// only checked, its body in the tree is empty and `main.leftOut` is set, so
// that ReadMain can read them again to run them as they are read. A syntax
// error, and any other program, give ParseSource's tree and state.
std::unique_ptr<Symbol> ParseSourceLeavingOutMain(const AnsiString& text, bool& syntaxError, LeftOutMain& main);

// Reads `text` again, which ParseSourceLeavingOutMain parsed and left `main`
// out of, and hands main's statements to `run` in order, up to `statements`
// at a time, each time as the "Func Decl" of a `main` whose body holds only
// them, made as ParseSource would make it. The tree lives only during the call;
// a false return ends the reading. What `run` throws comes out of ReadMain. The
// syntax-error state and ScanLine and ScanColumn are left as they were.
void ReadMain(const AnsiString& text, const LeftOutMain& main, std::size_t statements,
              const std::function<bool(Symbol*)>& run);
