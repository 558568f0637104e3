#include "macro/macro_ast.h"

#include <cstring>
#include <new>
#include <vector>

#include "macro/macro_scanner.h"
#include "macro/symbol.h"

namespace {

thread_local MacroAstNode* chainHead = nullptr;
thread_local MacroAstNode* chainTail = nullptr;

constexpr const char* kAstKindNames[] = {
    "Constant",  "String",    "Function Call", "ID",       "Array",        "!",
    "Unary -",   "Unary +",   "*",             "/",        "%",            "+",
    "-",         "++",        "Post ++",       "Pre --",   "--",           "<",
    ">",         "<=",        ">=",            "==",       "!=",           "&&",
    "||",        "=",         "+=",            "-=",       "*=",           "/=",
    "%=",        "Identifier", "Function",     "Param Type", "Param",      "Double",
    "Var Double", "Var Object", "Var Selection", "Var Point", "Var String", "Var Color",
    "Var Line",  "Var Pattern", "NULL",        "Return",   "Statement",    "Var ",
    "Var List",  "Return Type", "Op List",     "Do",       "If",           "While",
    "For",       "Statement List", "Global Function", "Global Variable", "Local Variable",
};

void FreeChildren(MacroAstNode* a, MacroAstNode* b, MacroAstNode* c, MacroAstNode* d) {
  FreeAst(a);
  FreeAst(b);
  FreeAst(c);
  FreeAst(d);
}

}  // namespace

const char* AstKindName(int kind) {
  constexpr int count = static_cast<int>(sizeof kAstKindNames / sizeof kAstKindNames[0]);
  if (kind < 0 || kind >= count) return "Unknown";
  return kAstKindNames[kind];
}

MacroAstNode* NewAstNode(int kind) {
  auto* node = new (std::nothrow) MacroAstNode;
  if (node == nullptr) return nullptr;
  node->kind = kind;
  node->line = ScanLine;
  return node;
}

MacroAstNode* MakeAstNode4(int kind, MacroAstNode* first, MacroAstNode* second, MacroAstNode* third,
                           MacroAstNode* fourth) {
  MacroAstNode* node = NewAstNode(kind);
  if (node == nullptr) {
    FreeChildren(first, second, third, fourth);
    return nullptr;
  }
  node->first = first;
  node->second = second;
  node->third = third;
  node->fourth = fourth;
  return node;
}

MacroAstNode* MakeAstNode(int kind, MacroAstNode* first, MacroAstNode* second) {
  return MakeAstNode4(kind, first, second, nullptr, nullptr);
}

MacroAstNode* MakeTextNode(const char* text, int kind, MacroAstNode* first, MacroAstNode* second) {
  const std::size_t length = text == nullptr ? 0 : std::strlen(text);
  char* copy = new (std::nothrow) char[length + 1];
  if (copy == nullptr) {
    FreeChildren(first, second, nullptr, nullptr);
    return nullptr;
  }
  if (length > 0) std::memcpy(copy, text, length);
  copy[length] = '\0';
  MacroAstNode* node = MakeAstNode(kind, first, second);
  if (node == nullptr) {
    delete[] copy;
    return nullptr;
  }
  node->text = copy;
  return node;
}

MacroAstNode* MakeConstantNode(double number, int kind, MacroAstNode* first, MacroAstNode* second) {
  MacroAstNode* node = MakeAstNode(kind, first, second);
  if (node != nullptr) node->number = number;
  return node;
}

MacroAstNode* MakeFunctionNode(MacroAstNode* head, MacroAstNode* parameters, MacroAstNode* body) {
  MacroAstNode* node = MakeAstNode4(astFunction, head, parameters, body, nullptr);
  if (node != nullptr) AppendDefinition(node);
  return node;
}

MacroAstNode* MakeGlobalVariableNode(MacroAstNode* declaration) {
  MacroAstNode* node = MakeAstNode(astGlobalVariable, declaration, nullptr);
  if (node != nullptr) AppendDefinition(node);
  return node;
}

void AppendDefinition(MacroAstNode* node) {
  if (chainHead == nullptr)
    chainHead = node;
  else
    chainTail->fourth = node;
  chainTail = node;
}

MacroAstNode* AstDefinitions() { return chainHead; }

void SetAstDefinitions(MacroAstNode* node) {
  chainHead = node;
  chainTail = node;
  while (chainTail != nullptr && chainTail->fourth != nullptr) chainTail = chainTail->fourth;
}

void FreeAst(MacroAstNode* node) {
  if (node == nullptr) return;
  std::vector<MacroAstNode*> work{node};
  while (!work.empty()) {
    MacroAstNode* top = work.back();
    work.pop_back();
    if (top == nullptr) continue;
    work.push_back(top->fourth);
    work.push_back(top->third);
    work.push_back(top->second);
    work.push_back(top->first);
    delete[] top->text;
    delete top;
  }
}

void ReportSyntaxError(const char* message) {
  SetSyntaxError(true);
  SetSyntaxErrorMessage(message == nullptr ? "" : message);
}
