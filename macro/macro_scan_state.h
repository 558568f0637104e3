#pragma once
// What the generated scanner shares with MacroScanner: the value of the token
// just scanned and the helpers its rules call. Only the scanner's own files
// include this.
#include <cstddef>
#include <string_view>

#include "macro/macro_scanner.h"

struct MacroScanner::State {
  void* scanner = nullptr;  // the generated scanner's handle
  AnsiString copy;          // the text, when the scanner keeps its own copy
  // What is left to read of the text (up to its first NUL): the scanner reads it
  // in pieces into a small buffer of its own that it reuses.
  const char* input = nullptr;
  std::size_t remaining = 0;
  double number = 0;
  const char* text = nullptr;
  int length = 0;
  AnsiString error;
  // Offset in the text of the next lexeme; before stringFreeUntil no string
  // literal can begin, before charFreeUntil no character constant; with
  // lineCommentFree set no line comment in the rest of the text.
  std::size_t consumed = 0;
  std::size_t stringFreeUntil = 0;
  std::size_t charFreeUntil = 0;
  bool lineCommentFree = false;
  bool failed = false;    // the scan cannot go on
  bool finished = false;  // the end or the failure has been reported
  // Where the tokens so far leave the scan: the last token's code and the
  // braces and the parentheses or brackets open, so that a statement read
  // whole (ReadPlainStatement) is tried only where one may begin.
  int last = 0;
  // With the last token a statement read whole: the column after its first
  // token; -1 after any other token.
  int statementFirstEnd = -1;
  int braces = 0;
  int parentheses = 0;
};

// Copies up to `size` characters of what is left of the text to `buffer`;
// returns how many (0 at the end).
int ReadMacroText(MacroScanner::State* state, char* buffer, std::size_t size);

// The text the generated scanner holds read but not yet scanned, from where
// the next token begins; empty before the first token. It stays valid until
// the scanner reads on.
std::string_view MacroScanAhead(void* scanner);
// Moves the generated scanner past the first `count` characters of
// MacroScanAhead, as if it had scanned them.
void MacroScanSkip(void* scanner, std::size_t count);

// Thrown by the generated scanner for a failure it cannot go on from.
struct MacroScanFailure {
  const char* message;
};

// Advances the scan position over a counted lexeme: each character adds one to
// the column, each line end starts a new line.
void CountMacroLexeme(const char* text, int length);
// A line end outside a lexeme: next line, column 0.
void CountMacroLineEnd();
// The number spelt by the longest numeric prefix of a constant's lexeme, read with
// '.' whatever the locale; suffix letters are ignored, 0 when there is none. The
// lexeme must end with a NUL character, as it does inside a rule's action.
double MacroConstantValue(const char* text);
