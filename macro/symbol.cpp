#include "macro/symbol.h"

#include <array>

namespace {

constexpr std::array<const char*, 83> kKindNames = {
    "EOF",       "Error",       "Whitespace", "Comment End", "Comment Line", "Comment Start",
    "-",         "--",          "!",          "!=",          "%",            "&&",
    "(",         ")",           "*",          "*=",          ",",            "/",
    "/=",        ";",           "[",          "]",           "{",            "||",
    "}",         "+",           "++",         "+=",          "<",            "<=",
    "=",         "-=",          "==",         ">",           ">=",           "colortype",
    "DecLiteral", "do",         "double",     "else",        "FloatLiteral", "for",
    "Id",        "if",          "linetype",   "object",      "patterntype",  "point",
    "return",    "selection",   "string",     "StringLiteral", "while",      "Arg",
    "Array",     "Block",       "Decl",       "Decls",       "Expr",         "Func Decl",
    "Func ID",   "Normal Stm",  "Op Add",     "Op And",      "Op Array",     "Op Assign",
    "Op Compare", "Op Equate",  "Op Mult",    "Op Or",       "Op Unary",     "Param",
    "Param",     "Stm",         "Stm List",   "Then Stm",    "Type",         "Value",
    "Var",       "Var Decl",    "Var List",   nullptr,       "Variant",
};

const AnsiString kNoText;

thread_local bool syntaxError = false;
thread_local AnsiString syntaxErrorMessage;

}  // namespace

const char* SymbolKindName(int kind) {
  if (kind < 0 || kind >= static_cast<int>(kKindNames.size()) || kKindNames[kind] == nullptr)
    return "Unknown";
  return kKindNames[kind];
}

Symbol::Symbol(bool terminal) : Terminal(terminal) {}

Symbol::~Symbol() {
  std::vector<Symbol*> work;
  if (!TakeChildren(work)) return;
  while (!work.empty()) {
    Symbol* node = work.back();
    work.pop_back();
    node->TakeChildren(work);
    delete node;  // childless by now: its destructor does not descend
  }
}

Symbol* Symbol::AddChild(int kind, const AnsiString& text, unsigned line, unsigned column) {
  std::unique_ptr<Symbol> child = MakeSymbol(kind, text, line, column);
  child->parent_ = this;
  children_.push_back(child.get());
  return child.release();
}

bool Symbol::TakeChildren(std::vector<Symbol*>& workList) {
  if (children_.empty()) return false;
  workList.insert(workList.end(), children_.begin(), children_.end());
  children_.clear();
  children_.shrink_to_fit();
  return true;
}

const AnsiString& Symbol::GetText() const { return Terminal ? Text : kNoText; }

int Symbol::ChildCount() const { return Terminal ? 0 : static_cast<int>(children_.size()); }

Symbol* Symbol::GetChild(std::uint32_t index) const {
  if (Terminal || index >= children_.size()) return nullptr;
  return children_[index];
}

std::unique_ptr<Symbol> MakeSymbol(int kind, const AnsiString& text, unsigned line, unsigned column) {
  auto node = std::make_unique<Symbol>(!text.empty());
  node->KindName = SymbolKindName(kind);
  node->Kind = kind;
  node->Line = line;
  node->Column = column;
  if (node->Terminal) node->Text = text;
  return node;
}

void SetSyntaxError(bool flag) { syntaxError = flag; }

bool HasSyntaxError() { return syntaxError; }

void SetSyntaxErrorMessage(const AnsiString& message) { syntaxErrorMessage = message; }

const AnsiString& SyntaxErrorMessage() { return syntaxErrorMessage; }
