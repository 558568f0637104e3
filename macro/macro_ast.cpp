#include "macro/macro_ast.h"

#include <cstring>
#include <new>

#include "macro/macro_scanner.h"
#include "macro/symbol.h"

namespace {

constexpr std::uint8_t kStoredText = 1;
constexpr std::uint8_t kStoredNumber = 2;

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

// Every node is one block from here, of the node and `extra` bytes after it, and
// goes back through FreeAst.
MacroAstNode* AllocateNode(int kind, std::size_t extra) {
  void* memory = ::operator new(sizeof(MacroAstNode) + extra, std::nothrow);
  if (memory == nullptr) return nullptr;
  auto* node = ::new (memory) MacroAstNode;
  node->kind = static_cast<std::int8_t>(kind);
  node->line = ScanLine;
  return node;
}

void FreeChildren(MacroAstNode* a, MacroAstNode* b, MacroAstNode* c, MacroAstNode* d) {
  FreeAst(a);
  FreeAst(b);
  FreeAst(c);
  FreeAst(d);
}

MacroAstNode* FillNode(MacroAstNode* node, MacroAstNode* first, MacroAstNode* second, MacroAstNode* third,
                       MacroAstNode* fourth) {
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

}  // namespace

const char* AstKindName(int kind) {
  constexpr int count = static_cast<int>(sizeof kAstKindNames / sizeof kAstKindNames[0]);
  if (kind < 0 || kind >= count) return "Unknown";
  return kAstKindNames[kind];
}

MacroAstNode* NewAstNode(int kind) { return AllocateNode(kind, 0); }

MacroAstNode* MakeAstNode4(int kind, MacroAstNode* first, MacroAstNode* second, MacroAstNode* third,
                           MacroAstNode* fourth) {
  return FillNode(NewAstNode(kind), first, second, third, fourth);
}

MacroAstNode* MakeAstNode(int kind, MacroAstNode* first, MacroAstNode* second) {
  return MakeAstNode4(kind, first, second, nullptr, nullptr);
}

MacroAstNode* MakeTextNode(const char* text, int kind, MacroAstNode* first, MacroAstNode* second) {
  const std::size_t length = text == nullptr ? 0 : std::strlen(text);
  MacroAstNode* node = FillNode(AllocateNode(kind, length + 1), first, second, nullptr, nullptr);
  if (node == nullptr) return nullptr;
  char* copy = reinterpret_cast<char*>(node + 1);
  if (length > 0) std::memcpy(copy, text, length);
  copy[length] = '\0';
  node->stored = kStoredText;
  return node;
}

MacroAstNode* MakeConstantNode(double number, int kind, MacroAstNode* first, MacroAstNode* second) {
  MacroAstNode* node = FillNode(AllocateNode(kind, sizeof number), first, second, nullptr, nullptr);
  if (node == nullptr) return nullptr;
  std::memcpy(reinterpret_cast<unsigned char*>(node + 1), &number, sizeof number);
  node->stored = kStoredNumber;
  return node;
}

const char* AstText(const MacroAstNode* node) {
  return node != nullptr && node->stored == kStoredText ? reinterpret_cast<const char*>(node + 1) : nullptr;
}

double AstNumber(const MacroAstNode* node) {
  double number = 0;
  if (node != nullptr && node->stored == kStoredNumber)
    std::memcpy(&number, reinterpret_cast<const unsigned char*>(node + 1), sizeof number);
  return number;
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

// The tree is taken apart by rotation: while the node at hand has a child other
// than its fourth, that child takes its place and the node hangs on as the
// child's fourth, handing the child's old fourth over as its own first. A node
// without such children is released and its fourth is next. Each node rises
// to the place in hand at most once, so the walk is linear.
void FreeAst(MacroAstNode* node) {
  while (node != nullptr) {
    MacroAstNode** slot = node->first != nullptr    ? &node->first
                          : node->second != nullptr ? &node->second
                          : node->third != nullptr  ? &node->third
                                                    : nullptr;
    if (slot == nullptr) {
      MacroAstNode* next = node->fourth;
      ::operator delete(node);
      node = next;
      continue;
    }
    MacroAstNode* child = *slot;
    *slot = nullptr;
    node->first = child->fourth;
    child->fourth = node;
    node = child;
  }
}

void ReportSyntaxError(const char* message) {
  SetSyntaxError(true);
  SetSyntaxErrorMessage(message == nullptr ? "" : message);
}
