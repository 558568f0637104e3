#pragma once
// The syntax tree that the macro interpreter walks: one Symbol per token or
// construct, children in source order. Trees of long macros are very deep (lists
// nest to the right), so nothing here recurses over a tree.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

#include "platform/ansi_string.h"

// Kinds of Symbol nodes. 0-52 are token kinds, 53-82 construct kinds. The kinds of
// the eight type words double as the type codes of macro values, and symVariant is
// the code of an untyped value.
enum SymbolKind : int {
  symEOF = 0,
  symError = 1,
  symWhitespace = 2,
  symCommentEnd = 3,
  symCommentLine = 4,
  symCommentStart = 5,
  symMinus = 6,
  symMinusMinus = 7,
  symNot = 8,
  symNotEqual = 9,
  symPercent = 10,
  symAndAnd = 11,
  symLeftParen = 12,
  symRightParen = 13,
  symTimes = 14,
  symTimesAssign = 15,
  symComma = 16,
  symDivide = 17,
  symDivideAssign = 18,
  symSemicolon = 19,
  symLeftBracket = 20,
  symRightBracket = 21,
  symLeftBrace = 22,
  symOrOr = 23,
  symRightBrace = 24,
  symPlus = 25,
  symPlusPlus = 26,
  symPlusAssign = 27,
  symLess = 28,
  symLessEqual = 29,
  symAssign = 30,
  symMinusAssign = 31,
  symEqualEqual = 32,
  symGreater = 33,
  symGreaterEqual = 34,
  symColortype = 35,
  symDecLiteral = 36,
  symDo = 37,
  symDouble = 38,
  symElse = 39,
  symFloatLiteral = 40,
  symFor = 41,
  symId = 42,
  symIf = 43,
  symLinetype = 44,
  symObject = 45,
  symPatterntype = 46,
  symPoint = 47,
  symReturn = 48,
  symSelection = 49,
  symString = 50,
  symStringLiteral = 51,
  symWhile = 52,
  symArg = 53,
  symArray = 54,
  symBlock = 55,
  symDecl = 56,
  symDecls = 57,
  symExpr = 58,
  symFuncDecl = 59,
  symFuncId = 60,
  symNormalStm = 61,
  symOpAdd = 62,
  symOpAnd = 63,
  symOpArray = 64,
  symOpAssign = 65,
  symOpCompare = 66,
  symOpEquate = 67,
  symOpMult = 68,
  symOpOr = 69,
  symOpUnary = 70,
  symParam = 71,
  symParamList = 72,
  symStm = 73,
  symStmList = 74,
  symThenStm = 75,
  symType = 76,
  symValue = 77,
  symVar = 78,
  symVarDecl = 79,
  symVarList = 80,
  symUnnamed = 81,
  symVariant = 82,
};

// The name of a kind; "Unknown" for 81 and for every number outside 0-82.
const char* SymbolKindName(int kind);

// With their lengths, so that telling a token's own text from its kind's name
// does not measure the name.
inline constexpr std::array<std::string_view, 83> kSymbolKindNames = {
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
    "Var",       "Var Decl",    "Var List",   "",            "Variant",
};

// SymbolKindName as a view.
constexpr std::string_view SymbolKindText(int kind) {
  if (kind < 0 || kind >= static_cast<int>(kSymbolKindNames.size()) || kSymbolKindNames[kind].empty())
    return "Unknown";
  return kSymbolKindNames[kind];
}

// The kind, text and position of a node to make, as MakeSymbol takes them.
struct SymbolPart {
  int kind = 0;
  std::string_view text;
  unsigned line = 0;
  unsigned column = 0;
};

// One node of the tree. A long macro makes millions of them, so a node is kept
// to two links and a few bytes: the children hang on a chain of next-sibling
// links whose last link leads back to the parent, the kind name and the text of
// a keyword or punctuation token come from the kind, and only a text of its own
// (a name, a literal) or a column other than 0 is stored, after the node in the
// node's own allocation (a text on column 0 with its length in two bytes). A
// tree made under MakeSymbolTree keeps its nodes in pages that its root owns
// instead, and releases them with the root without visiting a node.
class Symbol {
 public:
  // A stand-alone node without parent, kind name, text or children.
  explicit Symbol(bool terminal) : Terminal(terminal) {}
  // Deletes the whole subtree along the sibling links, however deep it is.
  ~Symbol();
  Symbol(const Symbol&) = delete;
  Symbol& operator=(const Symbol&) = delete;

  // A node and what is stored after it are one allocation. Deleting a node of a
  // tree made under MakeSymbolTree frees nothing unless it is the root, which
  // frees the whole tree's pages.
  static void* operator new(std::size_t size);
  static void operator delete(void* memory);
  static void operator delete(Symbol* node, std::destroying_delete_t);

  // Makes a node as MakeSymbol does, appends it as the last child and returns it.
  Symbol* AddChild(int kind, std::string_view text, unsigned line, unsigned column);
  // Appends a node made from `construct` and returns it, with `leaves` made as
  // its first children, all in one allocation; more children may follow. The
  // leaves live and die with the node.
  Symbol* AddChildWithLeaves(const SymbolPart& construct, std::initializer_list<SymbolPart> leaves);
  // Moves the children, in order, to the end of `workList` and returns true;
  // false (list untouched) when there are none. Leaves made with this node
  // (AddChildWithLeaves) are not moved: they stay its children. Children of a
  // tree made under MakeSymbolTree still live and die with its root.
  bool TakeChildren(std::vector<Symbol*>& workList);

  // The token text of a terminal; "" for a construct.
  AnsiString GetText() const;
  // The name of the node's kind (SymbolKindName); "" for a stand-alone node.
  const char* KindName() const { return (flags_ & kNamed) != 0 ? SymbolKindName(Kind) : ""; }
  unsigned Column() const;
  // Number of children; 0 for a terminal.
  int ChildCount() const;
  // Child at `index` from 0; null for a terminal or an index past the last child.
  Symbol* GetChild(std::uint32_t index) const;
  // Walks the siblings after this node to the last, whose link leads to the parent.
  Symbol* GetParent() const;

  unsigned Line = 0;
  // 0-82, see SymbolKind.
  std::uint8_t Kind = 0;
  bool Terminal;

 private:
  friend std::unique_ptr<Symbol> MakeSymbol(int kind, std::string_view text, unsigned line, unsigned column);
  friend std::unique_ptr<Symbol> MakeSymbolTree(int kind, std::string_view text, unsigned line, unsigned column);

  friend class SymbolMaker;
  static Symbol* Make(int kind, std::string_view text, unsigned line, unsigned column);
  // Where the nodes of a tree made under MakeSymbolTree are made: pages of
  // kPageBytes, each starting at a multiple of kPageBytes with a Page that leads
  // to the tree's Pool, so that any node finds where to make its children from
  // its own address.
  static constexpr std::size_t kPageBytes = 4096;
  struct Pool;
  struct Page {
    Pool* pool;
  };
  struct Pool {
    unsigned char* cursor = nullptr;  // the free part of the page being filled
    unsigned char* end = nullptr;
    unsigned char* nextPage = nullptr;  // the pages of the slab being cut
    unsigned char* slabEnd = nullptr;
    std::vector<void*> slabs;  // every slab of the tree

    // Starts a page at `page` of `bytes` (at least sizeof(Page)).
    void StartPage(unsigned char* page, std::size_t bytes);
    // Memory of `bytes` from the heap, freed with the tree.
    unsigned char* NewSlab(std::size_t bytes);
    // Makes the page being filled one with `size` bytes free.
    void Reserve(std::size_t size);
    // `size` bytes of the page being filled.
    void* Take(std::size_t size) {
      if (size > static_cast<std::size_t>(end - cursor)) Reserve(size);
      void* memory = cursor;
      cursor += size;
      return memory;
    }
  };
  static Pool* PoolOf(const Symbol* node) {
    const auto address = reinterpret_cast<std::uintptr_t>(node);
    return reinterpret_cast<const Page*>(address - address % kPageBytes)->pool;
  }
  // The memory for a new child of this node: from the tree's pages when this
  // node lives in them, else a heap allocation of its own.
  void* Allocate(std::size_t size);
  // Frees the pages of the tree whose root is `root`.
  static void FreeTree(Symbol* root);
  // The bytes a node takes with what is stored after it; a multiple of 8.
  static std::size_t PartSize(const SymbolPart& part);
  // The bytes the node takes with what is stored after it: its PartSize.
  std::size_t PlacedSize() const;
  // Makes the node at `memory`, which holds PartSize(part) bytes.
  static Symbol* Place(void* memory, const SymbolPart& part);
  void Append(Symbol* child) {
    child->flags_ = static_cast<std::uint8_t>(child->flags_ | (flags_ & kPooled));
    child->next_ = this;
    // A terminal whose text takes the place of its child link keeps no child:
    // one added to it knows its parent, as any child of a terminal, and it
    // lives and dies with the tree, but the terminal does not list it.
    if ((flags_ & kCompact) != 0) return;
    if (childCount_ < 255) ++childCount_;
    if (first_ == nullptr) {
      first_ = child;
      return;
    }
    Symbol* last = first_;
    while ((last->flags_ & kLast) == 0) last = last->next_;
    last->flags_ = static_cast<std::uint8_t>(last->flags_ & ~kLast);
    last->next_ = child;
  }
  // What follows a node with kExtra set: its column, then its own text, if any.
  struct Extra {
    std::uint32_t column;
    std::uint32_t textLength;  // 0: the text, if a terminal, is the kind's name
  };
  const Extra* GetExtra() const { return (flags_ & kExtra) != 0 ? reinterpret_cast<const Extra*>(this + 1) : nullptr; }

  static constexpr std::uint8_t kNamed = 1;  // made by MakeSymbol: has a kind name
  static constexpr std::uint8_t kLast = 2;   // next_ leads to the parent (null for a root)
  static constexpr std::uint8_t kExtra = 4;  // an Extra follows the node
  static constexpr std::uint8_t kEmbedded = 8;  // lives in its parent's allocation
  static constexpr std::uint8_t kPooled = 16;   // lives in a tree's pages
  static constexpr std::uint8_t kOwner = 32;    // the root that owns its tree's pages
  static constexpr std::uint8_t kShortText = 64;  // its own text follows the node, after its length
  // A terminal of a tree's pages without a child link (a terminal has no
  // children to link): with kShortText its text starts in its place, without
  // it the node ends before it.
  static constexpr std::uint8_t kCompact = 128;
  // Where the length and text of a node with kShortText set start.
  const unsigned char* ShortTextStart() const {
    return (flags_ & kCompact) != 0 ? reinterpret_cast<const unsigned char*>(&first_)
                                    : reinterpret_cast<const unsigned char*>(this + 1);
  }
  // The length of the text of a node with kShortText set.
  std::uint16_t ShortTextLength() const;

  std::uint8_t flags_ = kLast;
  // The number of children while below 255, so that asking for it reads no
  // child; from 255 on they are counted along the chain.
  std::uint8_t childCount_ = 0;
  Symbol* next_ = nullptr;
  // The first child; owned with its siblings. Last, so that a compact terminal's
  // text goes on after the node.
  Symbol* first_ = nullptr;
};

// A new parentless node: a terminal holding `text` when the text is not empty,
// else a construct; its kind name is SymbolKindName(kind).
std::unique_ptr<Symbol> MakeSymbol(int kind, std::string_view text, unsigned line, unsigned column);
// A node as MakeSymbol makes it, whose descendants are all made in pages
// that it owns: making one costs a few bytes of a page, and the whole tree is
// released with the root at once. For trees of many nodes that die together.
std::unique_ptr<Symbol> MakeSymbolTree(int kind, std::string_view text, unsigned line, unsigned column);

// Makes nodes as AddChild and AddChildWithLeaves make them, for a caller that
// knows what it makes (a construct, a keyword, a node with a text of its own),
// so that nothing is worked out twice; a tree's nodes are made in its pages.
class SymbolMaker {
 public:
  // AddChild(kind, "", line, column): a construct.
  static Symbol* Construct(Symbol* parent, int kind, unsigned line, unsigned column) {
    if (column != 0) return parent->AddChild(kind, "", line, column);
    return Plain(parent, kind, line, false, 0);
  }
  // AddChild(kind, SymbolKindName(kind), line, column): a terminal whose text is
  // its kind's name, which must not be empty.
  static Symbol* Keyword(Symbol* parent, int kind, unsigned line, unsigned column) {
    if (column != 0) return parent->AddChild(kind, SymbolKindName(kind), line, column);
    return Plain(parent, kind, line, true, 0);
  }
  // AddChild(kind, text, line, column).
  static Symbol* Node(Symbol* parent, int kind, std::string_view text, unsigned line, unsigned column) {
    if ((parent->flags_ & Symbol::kPooled) == 0) return parent->AddChild(kind, text, line, column);
    return Placed(parent, {kind, text, line, column}, 0);
  }
  // AddChildWithLeaves(construct, leaves).
  static Symbol* WithLeaves(Symbol* parent, const SymbolPart& construct, std::initializer_list<SymbolPart> leaves) {
    if ((parent->flags_ & Symbol::kPooled) == 0) return parent->AddChildWithLeaves(construct, leaves);
    // A tree's pages hold every node apart and are released together: the
    // leaves need not share their parent's memory, only its mark.
    Symbol* node = Placed(parent, construct, 0);
    for (const SymbolPart& leaf : leaves) Placed(node, leaf, Symbol::kEmbedded);
    return node;
  }
  // WithLeaves(parent, {kind, "", line, 0}, {{leafKind, text, line, 0}}): a
  // construct with one terminal holding a text of its own, the most common
  // pair of a parsed macro (a value and its literal or name).
  static Symbol* WithTextLeaf(Symbol* parent, int kind, int leafKind, std::string_view text, unsigned line) {
    if ((parent->flags_ & Symbol::kPooled) == 0 || text.empty() || text.size() > 0xFFFF ||
        text == SymbolKindText(leafKind))
      return WithLeaves(parent, {kind, "", line, 0}, {{leafKind, text, line, 0}});
    Symbol::Pool* pool = Symbol::PoolOf(parent);
    auto* node = ::new (pool->Take(sizeof(Symbol))) Symbol(false);
    node->flags_ = static_cast<std::uint8_t>(Symbol::kNamed | Symbol::kLast);
    node->Kind = static_cast<std::uint8_t>(kind);
    node->Line = line;
    Symbol* leaf = Compact(pool, leafKind, text, line, Symbol::kEmbedded | Symbol::kPooled);
    leaf->next_ = node;
    node->first_ = leaf;
    node->childCount_ = 1;
    parent->Append(node);
    return node;
  }

 private:
  static Symbol* Plain(Symbol* parent, int kind, unsigned line, bool terminal, std::uint8_t flags) {
    if (terminal && (parent->flags_ & Symbol::kPooled) != 0) return PlainKeyword(parent, kind, line, flags);
    void* memory = (parent->flags_ & Symbol::kPooled) != 0 ? Symbol::PoolOf(parent)->Take(sizeof(Symbol))
                                                           : ::operator new(sizeof(Symbol));
    auto* node = ::new (memory) Symbol(terminal);
    node->flags_ = static_cast<std::uint8_t>(Symbol::kNamed | Symbol::kLast | flags);
    node->Kind = static_cast<std::uint8_t>(kind);
    node->Line = line;
    parent->Append(node);
    return node;
  }
  // A terminal of a tree's pages whose text is its kind's name (a keyword or a
  // punctuation mark, most of a parsed macro's terminals): without the child
  // link, which a terminal does not use, it takes two thirds of a node.
  static Symbol* PlainKeyword(Symbol* parent, int kind, unsigned line, std::uint8_t flags) {
    constexpr std::size_t kHead = sizeof(Symbol) - sizeof(Symbol*);
    Symbol::Pool* pool = Symbol::PoolOf(parent);
    // The node is made whole and its child link given back to the page at once.
    auto* memory = static_cast<unsigned char*>(pool->Take(sizeof(Symbol)));
    auto* node = ::new (memory) Symbol(true);
    pool->cursor = memory + kHead;
    node->flags_ = static_cast<std::uint8_t>(Symbol::kNamed | Symbol::kLast | Symbol::kCompact | Symbol::kPooled |
                                             flags);
    node->Kind = static_cast<std::uint8_t>(kind);
    node->Line = line;
    parent->Append(node);
    return node;
  }
  // A terminal holding `text` (1 to 65535 characters, not its kind's name) in
  // `pool`, its text in place of its child link, without parent.
  static Symbol* Compact(Symbol::Pool* pool, int kind, std::string_view text, unsigned line, std::uint8_t flags) {
    const auto length = static_cast<std::uint16_t>(text.size());
    constexpr std::size_t kHead = sizeof(Symbol) - sizeof(Symbol*);
    static_assert(kHead + sizeof length + 1 <= sizeof(Symbol));
    auto* memory = static_cast<unsigned char*>(pool->Take((kHead + sizeof length + length + 7) / 8 * 8));
    auto* node = ::new (memory) Symbol(true);
    node->flags_ =
        static_cast<std::uint8_t>(Symbol::kNamed | Symbol::kLast | Symbol::kShortText | Symbol::kCompact | flags);
    node->Kind = static_cast<std::uint8_t>(kind);
    node->Line = line;
    std::memcpy(memory + kHead, &length, sizeof length);
    std::memcpy(memory + kHead + sizeof length, text.data(), length);
    return node;
  }
  // For a parent in a tree's pages: the node as Place makes it, the usual forms
  // (no column, no text, the kind's name or a short text of its own) made here.
  static Symbol* Placed(Symbol* parent, const SymbolPart& part, std::uint8_t flags) {
    if (part.column == 0) {
      if (part.text.empty()) return Plain(parent, part.kind, part.line, false, flags);
      if (part.text == SymbolKindText(part.kind)) return Plain(parent, part.kind, part.line, true, flags);
      if (part.text.size() <= 0xFFFF) {
        Symbol* node = Compact(Symbol::PoolOf(parent), part.kind, part.text, part.line, flags);
        parent->Append(node);
        return node;
      }
    }
    Symbol* node = Symbol::Place(Symbol::PoolOf(parent)->Take(Symbol::PartSize(part)), part);
    node->flags_ = static_cast<std::uint8_t>(node->flags_ | flags);
    parent->Append(node);
    return node;
  }
};

// The front end's syntax-error state. It belongs to the thread that parses: the
// macro thread parses and then reads it, and parses on other threads (tests, a
// second macro) never see each other's errors.
void SetSyntaxError(bool flag);
bool HasSyntaxError();
void SetSyntaxErrorMessage(const AnsiString& message);
const AnsiString& SyntaxErrorMessage();
