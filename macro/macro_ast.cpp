#include "macro/macro_ast.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

#include "macro/macro_scanner.h"
#include "macro/symbol.h"

// Under AddressSanitizer a released node is marked unusable, as a node of its own
// allocation would be, so that a use after release is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define VESTREL_MARK_RELEASED_NODES 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VESTREL_MARK_RELEASED_NODES 1
#endif
#endif
#ifdef VESTREL_MARK_RELEASED_NODES
#include <sanitizer/asan_interface.h>
#endif

namespace {

constexpr std::uint8_t kStoredText = 1;
constexpr std::uint8_t kStoredNumber = 2;
constexpr std::uint8_t kStoredThird = 3;

thread_local MacroAstNode* chainHead = nullptr;
thread_local MacroAstNode* chainTail = nullptr;
thread_local AstDefinitionReceiver* definitionReceiver = nullptr;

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

// Parser nodes are carved in turn from large blocks of the heap: one allocation
// per block instead of one per node, and no allocator header or size rounding
// per node. A block counts the nodes it still holds and goes back to the heap
// with its last one, so that a parse that converts and releases each statement
// as soon as it is read carves the next statement's nodes from the same few
// blocks.
//
// A node finds its block through the page it starts on: every page of a block
// begins with a pointer to the block. Nodes are carved within a page; one longer
// than a page (a long literal) has a block of its own.
constexpr std::size_t kBlockBytes = 32 * 1024;
constexpr std::uintptr_t kPageBytes = 4096;
constexpr std::size_t kNodeAlign = alignof(MacroAstNode);

struct NodeBlock {
  std::size_t live;  // nodes not yet released, plus one while nodes are carved from it
};

constexpr std::size_t RoundUp(std::size_t bytes, std::size_t unit) { return (bytes + unit - 1) / unit * unit; }
constexpr std::size_t kPageHeader = RoundUp(sizeof(NodeBlock*), kNodeAlign);
constexpr std::size_t kLargestCarved = kPageBytes - kPageHeader;

char* PageAfter(const void* address) {
  return reinterpret_cast<char*>(RoundUp(reinterpret_cast<std::uintptr_t>(address), kPageBytes));
}

NodeBlock* BlockOf(const MacroAstNode* node) {
  const std::uintptr_t page = reinterpret_cast<std::uintptr_t>(node) & ~(kPageBytes - 1);
  NodeBlock* block = nullptr;
  std::memcpy(&block, reinterpret_cast<const void*>(page), sizeof block);
  return block;
}

// Starts a page of `block` at `page` (a page boundary); returns where its nodes begin.
char* StartPage(NodeBlock* block, char* page) {
  std::memcpy(page, &block, sizeof block);
  return page + kPageHeader;
}

NodeBlock* NewBlock(std::size_t bytes) {
  void* memory = ::operator new(bytes, std::nothrow);
  if (memory == nullptr) return nullptr;
  auto* block = ::new (memory) NodeBlock;
  block->live = 1;
  return block;
}

void ReleaseBlock(NodeBlock* block) {
  if (--block->live == 0) ::operator delete(block);
}

void ReleaseNode(MacroAstNode* node) {
  NodeBlock* block = BlockOf(node);
#ifdef VESTREL_MARK_RELEASED_NODES
  std::size_t bytes = sizeof(MacroAstNode);
  if (node->stored == kStoredText) bytes += sizeof(std::uint32_t) + AstTextView(node).size() + 1;
  if (node->stored == kStoredNumber) bytes += sizeof(double);
  if (node->stored == kStoredThird) bytes += sizeof(MacroAstNode*);
  ASAN_POISON_MEMORY_REGION(node, RoundUp(bytes, kNodeAlign));
#endif
  ReleaseBlock(block);
}

// Where this thread carves its nodes; it holds on to its block until it is used up.
class NodeCarver {
 public:
  NodeCarver() = default;
  NodeCarver(const NodeCarver&) = delete;
  NodeCarver& operator=(const NodeCarver&) = delete;
  ~NodeCarver() {
    if (block_ != nullptr) ReleaseBlock(block_);
  }

  void* Allocate(std::size_t bytes) {
    bytes = RoundUp(bytes, kNodeAlign);
    if (bytes > kLargestCarved) return AllocateAlone(bytes);
    while (static_cast<std::size_t>(pageEnd_ - next_) < bytes) {
      if (!NextPage()) return nullptr;
    }
    void* memory = next_;
    next_ += bytes;
    ++block_->live;
    return memory;
  }

 private:
  // Moves on to the next page of the block, or to the first of a new block.
  bool NextPage() {
    char* page = PageAfter(next_);
    const auto pageAt = reinterpret_cast<std::uintptr_t>(page);
    if (block_ == nullptr || pageAt + kPageHeader >= reinterpret_cast<std::uintptr_t>(blockEnd_)) {
      NodeBlock* block = NewBlock(kBlockBytes);
      if (block == nullptr) return false;
      if (block_ != nullptr) ReleaseBlock(block_);
      block_ = block;
      blockEnd_ = reinterpret_cast<char*>(block) + kBlockBytes;
      page = PageAfter(block + 1);
    }
    next_ = StartPage(block_, page);
    pageEnd_ = std::min(page + kPageBytes, blockEnd_);
    return true;
  }

  // A block for one node, released with it.
  static void* AllocateAlone(std::size_t bytes) {
    NodeBlock* block = NewBlock(sizeof(NodeBlock) + kPageBytes + kPageHeader + bytes);
    if (block == nullptr) return nullptr;
    return StartPage(block, PageAfter(block + 1));
  }

  NodeBlock* block_ = nullptr;
  char* next_ = nullptr;
  char* pageEnd_ = nullptr;
  char* blockEnd_ = nullptr;
};

thread_local NodeCarver carver;

// Every node comes from here, with `extra` bytes after it, and goes back through
// FreeAst.
MacroAstNode* AllocateNode(int kind, std::size_t extra) {
  void* memory = carver.Allocate(sizeof(MacroAstNode) + extra);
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

// Where the third child of a node made by MakeAstNode4 is kept; null for others.
MacroAstNode** ThirdSlot(MacroAstNode* node) {
  return node->stored == kStoredThird ? reinterpret_cast<MacroAstNode**>(node + 1) : nullptr;
}

MacroAstNode* FillNode(MacroAstNode* node, MacroAstNode* first, MacroAstNode* second, MacroAstNode* third,
                       MacroAstNode* fourth) {
  if (node == nullptr) {
    FreeChildren(first, second, third, fourth);
    return nullptr;
  }
  node->first = first;
  node->second = second;
  node->fourth = fourth;
  if (MacroAstNode** slot = ThirdSlot(node)) *slot = third;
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
  MacroAstNode* node = AllocateNode(kind, sizeof(MacroAstNode*));
  if (node != nullptr) node->stored = kStoredThird;
  return FillNode(node, first, second, third, fourth);
}

MacroAstNode* MakeAstNode(int kind, MacroAstNode* first, MacroAstNode* second) {
  return FillNode(NewAstNode(kind), first, second, nullptr, nullptr);
}

MacroAstNode* AstThird(const MacroAstNode* node) {
  if (node == nullptr || node->stored != kStoredThird) return nullptr;
  MacroAstNode* third = nullptr;
  std::memcpy(&third, reinterpret_cast<const unsigned char*>(node + 1), sizeof third);
  return third;
}

MacroAstNode* MakeTextNode(const char* text, int kind, MacroAstNode* first, MacroAstNode* second) {
  return MakeTextNode(std::string_view(text == nullptr ? "" : text), kind, first, second);
}

// The text follows the node as its length, then its characters and a NUL.
MacroAstNode* MakeTextNode(std::string_view text, int kind, MacroAstNode* first, MacroAstNode* second) {
  const auto length = static_cast<std::uint32_t>(text.size());
  MacroAstNode* node = FillNode(AllocateNode(kind, sizeof length + length + 1), first, second, nullptr, nullptr);
  if (node == nullptr) return nullptr;
  auto* stored = reinterpret_cast<char*>(node + 1);
  std::memcpy(stored, &length, sizeof length);
  if (length > 0) std::memcpy(stored + sizeof length, text.data(), length);
  stored[sizeof length + length] = '\0';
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
  return node != nullptr && node->stored == kStoredText ? AstTextView(node).data() : nullptr;
}

std::string_view AstTextView(const MacroAstNode* node) {
  if (node == nullptr || node->stored != kStoredText) return {};
  const auto* stored = reinterpret_cast<const char*>(node + 1);
  std::uint32_t length = 0;
  std::memcpy(&length, stored, sizeof length);
  return {stored + sizeof length, length};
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

void SetAstDefinitionReceiver(AstDefinitionReceiver* receiver) { definitionReceiver = receiver; }

AstDefinitionReceiver* DefinitionReceiver() { return definitionReceiver; }

bool AddDefinition(MacroAstNode* node) {
  if (definitionReceiver != nullptr) return definitionReceiver->Declaration(node);
  AppendDefinition(node);
  return true;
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
    MacroAstNode** third = ThirdSlot(node);
    MacroAstNode** slot = node->first != nullptr                 ? &node->first
                          : node->second != nullptr              ? &node->second
                          : third != nullptr && *third != nullptr ? third
                                                                 : nullptr;
    if (slot == nullptr) {
      MacroAstNode* next = node->fourth;
      ReleaseNode(node);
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
