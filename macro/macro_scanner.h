#pragma once
// The scanner of the macro language: cuts a macro text into tokens for the parser
// and keeps the scan position shown with a syntax error.
#include <memory>
#include <string_view>

#include "platform/ansi_string.h"

// The scan position: the line the scanner stands on (1 for the first line) and
// the characters counted so far on it. They belong to the thread that scans, so
// parses on two threads keep their own positions.
extern thread_local constinit int ScanLine;
extern thread_local constinit int ScanColumn;

struct MacroAstNode;

// A lexeme must be shorter than this many characters.
constexpr int kMacroTokenLimit = 8192;

class MacroScanner {
 public:
  // The token code that reports a failed scan (an over-long token); the parser
  // takes it as the end of the parse with the scanner's message.
  static constexpr int kScanError = 256;

  // Starts on a private copy of `text`, up to its first NUL character.
  explicit MacroScanner(const AnsiString& text);
  // Starts on `text` itself, up to its first NUL character, without a copy: the
  // caller keeps the text alive and unchanged while the scanner lives.
  struct Borrowed {
    std::string_view text;
  };
  explicit MacroScanner(Borrowed text);
  // Releases the copy and every buffer; a new scanner starts afresh.
  ~MacroScanner();
  MacroScanner(const MacroScanner&) = delete;
  MacroScanner& operator=(const MacroScanner&) = delete;

  // The next token code: a character's own code for a one-character token, 258
  // and above for the others, 0 at the end of the text (also inside an unclosed
  // comment), kScanError once when the scan fails, 0 after that.
  int Next();
  // The value of the last CONSTANT.
  double Number() const;
  // The lexeme of the last IDENTIFIER or STRING_LITERAL; valid until Next().
  std::string_view Text() const;
  // Why the scan failed ("token too large, exceeds YYLMAX"); "" while it has not.
  const AnsiString& ErrorMessage() const;
  // Where a statement may begin inside a function's body (after a ';', '{' or
  // '}' token, no parenthesis or bracket open), reads a call statement with
  // plain arguments whole and returns its parser nodes (ReadPlainStatement);
  // null, having read nothing, anywhere else or for any other text.
  MacroAstNode* PlainStatement();
  // When the last token was a statement read whole, moves ScanColumn back to
  // the end of the statement's first token: a syntax error on that token then
  // stands where token-by-token reading puts it. Nothing after any other token.
  void StandAfterStatementStart();

  struct State;

 private:
  // Sets the scan on `text`, which stays where it is while the scanner reads it.
  void Start(std::string_view text);

  std::unique_ptr<State> state_;
};
