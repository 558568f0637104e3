#include "macro/plain_statement.h"

#include <array>
#include <cstddef>
#include <string_view>

#include "foundation/number_text.h"
#include "macro/macro_ast.h"
#include "macro/macro_scanner.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The words the scanner takes as keywords, spelt as it matches them.
constexpr std::array<std::string_view, 22> kKeywords = {
    "break",  "case",   "continue",  "default", "do",       "else",        "for",    "goto",
    "if",     "return", "struct",    "switch",  "union",    "while",       "double", "object",
    "selection", "point", "string", "colortype", "linetype", "patterntype",
};

bool IsKeyword(std::string_view word) {
  for (const std::string_view keyword : kKeywords) {
    if (keyword == word) return true;
  }
  return false;
}

// An argument as the scanner would cut it: a number (after a minus sign with
// `negative`), a text literal with its quotes, or a variable's name.
struct Argument {
  enum Kind : unsigned char { kNumber, kText, kName } kind = kNumber;
  bool negative = false;
  double number = 0;
  std::string_view text;
};

// More arguments than this are left to the parser.
constexpr std::size_t kMostArguments = 32;

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  std::size_t At() const { return at_; }
  char Peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }
  bool Take(char c) {
    if (Peek() != c) return false;
    ++at_;
    return true;
  }
  void Blanks() {
    while (IsBlank(Peek())) ++at_;
  }

  // Blanks and line ends before the statement, counted as the scanner counts
  // them into `line` and `column`; false at a character they do not take (a
  // carriage return without its line feed, which the scanner skips uncounted).
  bool Lead(int& line, int& column) {
    for (;;) {
      const char c = Peek();
      if (IsBlank(c)) {
        ++at_;
        ++column;
      } else if (c == '\n' || (c == '\r' && at_ + 1 < text_.size() && text_[at_ + 1] == '\n')) {
        // The blanks that indent the next line count from its start.
        at_ += c == '\r' ? 2 : 1;
        ++line;
        column = 0;
      } else {
        return c != '\r';
      }
    }
  }

  // An identifier that is no keyword.
  bool Name(std::string_view& name) {
    const std::size_t start = at_;
    if (!IsLetter(Peek())) return false;
    while (IsLetter(Peek()) || IsDigit(Peek())) ++at_;
    name = text_.substr(start, at_ - start);
    return name.size() < static_cast<std::size_t>(kMacroTokenLimit) && !IsKeyword(name);
  }

  // A plain decimal (digits with at most one point) that reads exactly. What
  // follows it is left to the caller: only a blank, a comma or a parenthesis
  // may, where the scanner ends the constant too.
  bool Number(double& value) {
    const std::size_t start = at_;
    while (IsDigit(Peek())) ++at_;
    if (Take('.')) {
      while (IsDigit(Peek())) ++at_;
    }
    const std::string_view lexeme = text_.substr(start, at_ - start);
    std::size_t used = 0;
    return lexeme.size() < static_cast<std::size_t>(kMacroTokenLimit) && ReadShortDecimal(lexeme, value, used) &&
           used == lexeme.size();
  }

  // A text literal on this line without escapes, with its quotes.
  bool Literal(std::string_view& literal) {
    const std::size_t start = at_;
    if (!Take('"')) return false;
    for (;;) {
      const char c = Peek();
      if (c == '"') break;
      if (c == '\0' || c == '\\' || c == '\n' || c == '\r') return false;
      ++at_;
    }
    ++at_;
    literal = text_.substr(start, at_ - start);
    return literal.size() < static_cast<std::size_t>(kMacroTokenLimit);
  }

  bool ReadArgument(Argument& argument) {
    const char c = Peek();
    if (c == '"') {
      argument.kind = Argument::kText;
      return Literal(argument.text);
    }
    if (IsLetter(c)) {
      argument.kind = Argument::kName;
      return Name(argument.text);
    }
    argument.kind = Argument::kNumber;
    argument.negative = Take('-');
    return Number(argument.number);
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

MacroAstNode* NameNode(std::string_view name) { return MakeTextNode(name, astIdentifier, nullptr, nullptr); }

// What the grammar makes of a variable's name as an operand.
MacroAstNode* VariableNode(std::string_view name) {
  MacroAstNode* id = NameNode(name);
  return id != nullptr ? MakeAstNode(astVar, id, nullptr) : nullptr;
}

MacroAstNode* ArgumentNode(const Argument& argument) {
  switch (argument.kind) {
    case Argument::kText:
      return MakeTextNode(argument.text, astString, nullptr, nullptr);
    case Argument::kName:
      return VariableNode(argument.text);
    case Argument::kNumber:
      break;
  }
  MacroAstNode* constant = MakeConstantNode(argument.number, astConstant, nullptr, nullptr);
  if (constant == nullptr || !argument.negative) return constant;
  return MakeAstNode(astUnaryMinus, constant, nullptr);
}

// The nodes of `target = name(arguments);` (without `target` when empty), as
// the grammar makes them: the arguments a list nesting to the left.
MacroAstNode* StatementNodes(std::string_view target, std::string_view name, const Argument* arguments,
                             std::size_t count) {
  MacroAstNode* list = nullptr;
  for (std::size_t i = 0; i < count; ++i) {
    MacroAstNode* argument = ArgumentNode(arguments[i]);
    if (argument == nullptr) {
      FreeAst(list);
      return nullptr;
    }
    list = list == nullptr ? argument : MakeAstNode(astOpList, list, argument);
    if (list == nullptr) return nullptr;
  }
  MacroAstNode* id = NameNode(name);
  if (id == nullptr) {
    FreeAst(list);
    return nullptr;
  }
  MacroAstNode* expression = MakeAstNode(astFunctionCall, id, list);
  if (expression == nullptr) return nullptr;
  if (!target.empty()) {
    MacroAstNode* variable = VariableNode(target);
    if (variable == nullptr) {
      FreeAst(expression);
      return nullptr;
    }
    expression = MakeAstNode(astAssign, variable, expression);
    if (expression == nullptr) return nullptr;
  }
  return MakeAstNode(astExpressionStatement, expression, nullptr);
}

}  // namespace

MacroAstNode* ReadPlainStatement(std::string_view text, std::size_t& length, int* firstEnd) {
  Reader in(text);
  int line = ScanLine;
  int column = ScanColumn;
  if (!in.Lead(line, column)) return nullptr;
  const std::size_t start = in.At();

  std::string_view target;
  std::string_view name;
  if (!in.Name(name)) return nullptr;
  const std::size_t nameEnd = in.At();
  in.Blanks();
  // "==" and the other operators beginning with '=' are no assignment.
  if (in.Peek() == '=' && in.At() + 1 < text.size() && text[in.At() + 1] != '=') {
    in.Take('=');
    in.Blanks();
    target = name;
    if (!in.Name(name)) return nullptr;
    in.Blanks();
  }
  if (!in.Take('(')) return nullptr;
  in.Blanks();
  std::array<Argument, kMostArguments> arguments;
  std::size_t count = 0;
  if (!in.Take(')')) {
    for (;;) {
      if (count == arguments.size() || !in.ReadArgument(arguments[count++])) return nullptr;
      in.Blanks();
      if (in.Take(')')) break;
      if (!in.Take(',')) return nullptr;
      in.Blanks();
    }
  }
  in.Blanks();
  if (!in.Take(';')) return nullptr;

  // Every node stands on the statement's line, where the parser would make it.
  const int savedLine = ScanLine;
  const int savedColumn = ScanColumn;
  ScanLine = line;
  ScanColumn = column + static_cast<int>(in.At() - start);
  MacroAstNode* statement = StatementNodes(target, name, arguments.data(), count);
  if (statement == nullptr) {
    ScanLine = savedLine;
    ScanColumn = savedColumn;
    return nullptr;
  }
  length = in.At();
  if (firstEnd != nullptr) *firstEnd = column + static_cast<int>(nameEnd - start);
  return statement;
}
