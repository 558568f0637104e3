#include "macro/macro_scanner.h"

#include <locale.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <cstdlib>
#include <new>
#include <string_view>

#include "foundation/number_text.h"
#include "macro/macro_scan_state.h"
#include "macro/macro_scanner_lex.h"
#include "macro/plain_statement.h"

thread_local constinit int ScanLine = 1;
thread_local constinit int ScanColumn = 0;

namespace {

// The "C" locale, made once, so that constants read with '.' in every locale.
locale_t ClassicLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

}  // namespace

void CountMacroLexeme(const char* text, int length) {
  for (int i = 0; i < length; ++i) {
    if (text[i] == '\n') {
      ++ScanLine;
      ScanColumn = 0;
    } else {
      ++ScanColumn;
    }
  }
}

void CountMacroLineEnd() {
  ++ScanLine;
  ScanColumn = 0;
}

double MacroConstantValue(const char* text) {
  // Most constants are short decimals such as 1.25, read exactly without the
  // library. The lexeme is NUL-terminated inside the scanner's action; anything
  // else after the digits is a suffix letter, which strtod ignores as well, or an
  // exponent.
  const std::string_view lexeme(text);
  double value = 0;
  std::size_t used = 0;
  if (ReadShortDecimal(lexeme, value, used) &&
      (used == lexeme.size() || (lexeme[used] != 'e' && lexeme[used] != 'E')))
    return value;
  // Overflow gives infinity and underflow 0, as strtod does.
  return strtod_l(text, nullptr, ClassicLocale());
}

int ReadMacroText(MacroScanner::State* state, char* buffer, std::size_t size) {
  const std::size_t count = std::min(size, state->remaining);
  if (count > 0) std::memcpy(buffer, state->input, count);
  state->input += count;
  state->remaining -= count;
  return static_cast<int>(count);
}

MacroScanner::MacroScanner(const AnsiString& text) : state_(std::make_unique<State>()) {
  state_->copy = text;
  Start(state_->copy);
}

MacroScanner::MacroScanner(Borrowed text) : state_(std::make_unique<State>()) { Start(text.text); }

void MacroScanner::Start(std::string_view text) {
  yyscan_t scanner = nullptr;
  if (macroscan_lex_init_extra(state_.get(), &scanner) != 0) throw std::bad_alloc();
  state_->scanner = scanner;
  // The scan ends at the first NUL character.
  const std::size_t nul = text.find('\0');
  const std::size_t length = nul == std::string_view::npos ? text.size() : nul;
  if (length > static_cast<std::size_t>(INT_MAX) - 2) {
    state_->failed = true;
    state_->error = "macro text too large";
    return;
  }
  state_->input = text.data();
  state_->remaining = length;
}

MacroScanner::~MacroScanner() {
  if (state_->scanner != nullptr) macroscan_lex_destroy(static_cast<yyscan_t>(state_->scanner));
}

int MacroScanner::Next() {
  State& state = *state_;
  if (state.finished) return 0;
  if (state.failed) {
    state.finished = true;
    return kScanError;
  }
  int code = 0;
  try {
    code = macroscan_lex(static_cast<yyscan_t>(state.scanner));
  } catch (const MacroScanFailure& failure) {
    state.failed = true;
    state.error = failure.message;
    code = kScanError;
  }
  if (code == 0 || code == kScanError) state.finished = true;
  state.statementFirstEnd = -1;
  switch (code) {
    case '{':
      ++state.braces;
      break;
    case '}':
      --state.braces;
      break;
    case '(':
    case '[':
      ++state.parentheses;
      break;
    case ')':
    case ']':
      --state.parentheses;
      break;
    default:
      break;
  }
  state.last = code;
  return code;
}

MacroAstNode* MacroScanner::PlainStatement() {
  State& state = *state_;
  if (state.finished || state.failed || state.braces <= 0 || state.parentheses != 0) return nullptr;
  if (state.last != ';' && state.last != '{' && state.last != '}') return nullptr;
  // Where a literal or a constant cannot begin, the scanner cuts the text
  // otherwise than the statement reader would.
  if (state.consumed < state.stringFreeUntil || state.consumed < state.charFreeUntil) return nullptr;
  std::size_t length = 0;
  int firstEnd = 0;
  MacroAstNode* statement = ReadPlainStatement(MacroScanAhead(state.scanner), length, &firstEnd);
  if (statement == nullptr) return nullptr;
  MacroScanSkip(state.scanner, length);
  // The statement ends with its ';': another may follow at once.
  state.last = ';';
  state.statementFirstEnd = firstEnd;
  return statement;
}

void MacroScanner::StandAfterStatementStart() {
  // The statement stands on one line, the one ScanLine already names.
  if (state_->statementFirstEnd >= 0) ScanColumn = state_->statementFirstEnd;
}

double MacroScanner::Number() const { return state_->number; }

std::string_view MacroScanner::Text() const {
  if (state_->text == nullptr) return {};
  return {state_->text, static_cast<std::size_t>(state_->length)};
}

const AnsiString& MacroScanner::ErrorMessage() const { return state_->error; }
