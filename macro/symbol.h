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
// to 16 bytes: the children hang on a chain of next-sibling links whose last
// link leads back to the parent, the kind name and the text of a keyword or
// punctuation token come from the kind, and only a text of its own (a name, a
// literal) or a column other than 0 is stored, after the node (a text on column
// 0 with its length in two bytes).
//
// A tree made under MakeSymbolTree lives in an address range of its own that
// its root owns: its links are 32-bit distances within that range, a terminal
// there keeps no child link (its text starts in its place), and the whole range
// goes with the root without visiting a node. A node made any other way (by
// MakeSymbol and below it) is a heap block of its own whose links are pointers
// kept in front of it.
class Symbol {
 public:
  // A stand-alone node without parent, kind name, text or children; it lists no
  // child added to it, as a terminal does not.
  explicit Symbol(bool terminal) : Terminal(terminal) {}
  // Deletes the whole subtree along the sibling links, however deep it is.
  ~Symbol();
  Symbol(const Symbol&) = delete;
  Symbol& operator=(const Symbol&) = delete;

  // A node and what is stored with it are one allocation. Deleting a node of a
  // tree made under MakeSymbolTree frees nothing unless it is the root, which
  // frees the whole tree's range.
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
  // For the root of a tree made under MakeSymbolTree: drops every node below it
  // and gives their memory to the nodes made next, which so take no fresh
  // memory while they need no more than those before them. The root keeps its
  // kind, text and line, and has no children.
  void ClearTree();

  // The token text of a terminal; "" for a construct.
  AnsiString GetText() const;
  // The name of the node's kind (SymbolKindName); "" for a stand-alone node.
  const char* KindName() const { return (flags_ & kNamed) != 0 ? SymbolKindName(Kind) : ""; }
  unsigned Column() const;
  // Number of children; 0 for a terminal.
  int ChildCount() const {
    if (Terminal) return 0;
    const Symbol* child = First();
    if (child == nullptr) return 0;
    if (childCount_ < 255) return childCount_;
    int count = 1;
    for (; (child->flags_ & kLast) == 0; child = child->Next()) ++count;
    return count;
  }
  // Child at `index` from 0; null for a terminal or an index past the last child.
  Symbol* GetChild(std::uint32_t index) const {
    if (Terminal || index >= static_cast<std::uint32_t>(ChildCount())) return nullptr;
    Symbol* child = First();
    for (; child != nullptr && index > 0; --index) child = child->NextSibling();
    return child;
  }
  // The first child (GetChild(0)) and the one after this node (null after the
  // last), for walking all of a node's children in one pass.
  Symbol* FirstChild() const { return Terminal ? nullptr : First(); }
  Symbol* NextSibling() const { return (flags_ & kLast) != 0 ? nullptr : Next(); }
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

  // The links of a heap node, in front of it in its block.
  struct HeapLinks {
    Symbol* next;
    Symbol* first;
  };
  // The range of a tree made under MakeSymbolTree: up to kArenaBytes of
  // addresses (less where the process may not take so many), starting at a
  // multiple of kArenaBytes with the Pool, so that any node finds where to make
  // its children from its own address. Its memory is made usable as the tree
  // grows and released with the root.
  static constexpr std::size_t kArenaBytes = std::size_t(1) << 32;
  struct Pool {
    unsigned char* cursor = nullptr;  // the free part of the usable memory
    unsigned char* end = nullptr;     // the end of the usable memory
    std::size_t range = 0;            // the bytes of the range
    // Makes the usable memory end at least `size` bytes after the cursor; throws
    // std::bad_alloc past the range.
    void Reserve(std::size_t size);
    // `size` bytes (a multiple of 4) at the cursor.
    void* Take(std::size_t size) {
      if (size > static_cast<std::size_t>(end - cursor)) Reserve(size);
      void* memory = cursor;
      cursor += size;
      return memory;
    }
  };
  static Pool* PoolOf(const Symbol* node) {
    const auto address = reinterpret_cast<std::uintptr_t>(node);
    return reinterpret_cast<Pool*>(address - address % kArenaBytes);
  }

  static Symbol* Make(int kind, std::string_view text, unsigned line, unsigned column);
  // The memory for a new child of this node with `size` bytes of its own
  // (PartSize): from the tree's range when this node lives in it, else a heap
  // block of its own with its links in front.
  void* Allocate(std::size_t size);
  // Frees the range of the tree whose root is `root`.
  static void FreeTree(Symbol* root);
  // The bytes a node takes with what is stored after it; a multiple of 4.
  static std::size_t PartSize(const SymbolPart& part);
  // The bytes the node takes with what is stored after it: its PartSize.
  std::size_t PlacedSize() const;
  // Makes the node at `memory`, which holds PartSize(part) bytes.
  static Symbol* Place(void* memory, const SymbolPart& part);

  // Links. A node of a tree's range links by distance from itself in 4-byte
  // steps (0: none; no node links to itself), a heap node by the pointers in
  // front of it, a stand-alone node not at all.
  bool HasHeapLinks() const { return (flags_ & (kNamed | kPooled)) == kNamed; }
  HeapLinks* Links() const { return reinterpret_cast<HeapLinks*>(const_cast<Symbol*>(this)) - 1; }
  Symbol* At(std::int32_t distance) const {
    if (distance == 0) return nullptr;
    return reinterpret_cast<Symbol*>(const_cast<char*>(reinterpret_cast<const char*>(this)) +
                                     static_cast<std::ptrdiff_t>(distance) * 4);
  }
  std::int32_t DistanceTo(const Symbol* node) const {
    if (node == nullptr) return 0;
    return static_cast<std::int32_t>((reinterpret_cast<const char*>(node) - reinterpret_cast<const char*>(this)) / 4);
  }
  Symbol* Next() const {
    if ((flags_ & kPooled) != 0) return At(next_);
    return HasHeapLinks() ? Links()->next : nullptr;
  }
  void SetNext(Symbol* node) {
    if ((flags_ & kPooled) != 0)
      next_ = DistanceTo(node);
    else if (HasHeapLinks())
      Links()->next = node;
  }
  // The first child; none for a node that keeps no child link.
  Symbol* First() const {
    if ((flags_ & kCompact) != 0) return Terminal || childCount_ == 0 ? nullptr : AfterHead();
    if ((flags_ & kPooled) != 0) return At(first_);
    return HasHeapLinks() ? Links()->first : nullptr;
  }
  // Sets the first child of a node that lists children. A compact construct's
  // first child is always the leaf made after its head (or none): only that
  // one is ever its first again.
  void SetFirst(Symbol* node) {
    if ((flags_ & kCompact) != 0) return;
    if ((flags_ & kPooled) != 0)
      first_ = DistanceTo(node);
    else
      Links()->first = node;
  }
  Symbol* AfterHead() const {
    return reinterpret_cast<Symbol*>(const_cast<char*>(reinterpret_cast<const char*>(this)) + kHead);
  }
  // Whether the node keeps a list of children at all.
  bool Lists() const {
    if ((flags_ & kCompact) != 0) return !Terminal;
    return (flags_ & kPooled) != 0 || HasHeapLinks();
  }

  void Append(Symbol* child) {
    child->flags_ = static_cast<std::uint8_t>(child->flags_ | (flags_ & kPooled));
    child->SetNext(this);
    // A terminal whose text takes the place of its child link keeps no child:
    // one added to it knows its parent, as any child of a terminal, and it
    // lives and dies with the tree, but the terminal does not list it. So does
    // a stand-alone node.
    if (!Lists()) return;
    Symbol* last = First();
    if (childCount_ < 255) ++childCount_;
    if (last == nullptr) {
      SetFirst(child);
      return;
    }
    while ((last->flags_ & kLast) == 0) last = last->Next();
    last->flags_ = static_cast<std::uint8_t>(last->flags_ & ~kLast);
    last->SetNext(child);
  }
  // What follows a node with kExtra set: its column, then its own text, if any.
  struct Extra {
    std::uint32_t column;
    std::uint32_t textLength;  // 0: the text, if a terminal, is the kind's name
  };
  const Extra* GetExtra() const { return (flags_ & kExtra) != 0 ? reinterpret_cast<const Extra*>(this + 1) : nullptr; }

  static constexpr std::uint8_t kNamed = 1;  // made by MakeSymbol: has a kind name
  static constexpr std::uint8_t kLast = 2;   // the next link leads to the parent (none for a root)
  static constexpr std::uint8_t kExtra = 4;  // an Extra follows the node
  static constexpr std::uint8_t kEmbedded = 8;  // lives in its parent's allocation
  static constexpr std::uint8_t kPooled = 16;   // lives in a tree's range
  static constexpr std::uint8_t kOwner = 32;    // the root that owns its tree's range
  static constexpr std::uint8_t kShortText = 64;  // its own text follows the node, after its length
  // A node of a tree's range without a child link. A terminal has no children
  // to link: with kShortText its text starts in its place, without it the node
  // ends before it. A construct made with its leaf (a value and its name or
  // literal) has that leaf right after its head, in its place.
  static constexpr std::uint8_t kCompact = 128;
  // The bytes of a node without its child link.
  static constexpr std::size_t kHead = 12;
  // Where the length and text of a node with kShortText set start.
  const unsigned char* ShortTextStart() const {
    return reinterpret_cast<const unsigned char*>(this) + ((flags_ & kCompact) != 0 ? kHead : sizeof(Symbol));
  }
  // The length of the text of a node with kShortText set.
  std::uint16_t ShortTextLength() const;

  std::uint8_t flags_ = kLast;
  // The number of children while below 255, so that asking for it reads no
  // child; from 255 on they are counted along the chain.
  std::uint8_t childCount_ = 0;
  std::int32_t next_ = 0;
  // The first child. Last, so that a compact terminal's text goes on after the
  // node's head in its place.
  std::int32_t first_ = 0;
};

// A new parentless node: a terminal holding `text` when the text is not empty,
// else a construct; its kind name is SymbolKindName(kind).
std::unique_ptr<Symbol> MakeSymbol(int kind, std::string_view text, unsigned line, unsigned column);
// A node as MakeSymbol makes it, whose descendants are all made in an address
// range that it owns: making one costs a few bytes of it, and the whole tree is
// released with the root at once. For trees of many nodes that die together.
std::unique_ptr<Symbol> MakeSymbolTree(int kind, std::string_view text, unsigned line, unsigned column);

// Makes nodes as AddChild and AddChildWithLeaves make them, for a caller that
// knows what it makes (a construct, a keyword, a node with a text of its own),
// so that nothing is worked out twice; a tree's nodes are made in its range.
class SymbolMaker {
 public:
  // AddChild(kind, "", line, column): a construct.
  static Symbol* Construct(Symbol* parent, int kind, unsigned line, unsigned column) {
    if (column != 0 || (parent->flags_ & Symbol::kPooled) == 0) return parent->AddChild(kind, "", line, column);
    return Plain(parent, kind, line, false, 0);
  }
  // AddChild(kind, SymbolKindName(kind), line, column): a terminal whose text is
  // its kind's name, which must not be empty.
  static Symbol* Keyword(Symbol* parent, int kind, unsigned line, unsigned column) {
    if (column != 0 || (parent->flags_ & Symbol::kPooled) == 0)
      return parent->AddChild(kind, SymbolKindName(kind), line, column);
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
    // A tree's range holds every node apart and is released together: the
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
    // The construct's head, its leaf in place of its child link.
    const std::size_t leafSize = CompactSize(text.size());
    auto* memory = static_cast<unsigned char*>(pool->Take(Symbol::kHead + leafSize));
    auto* node = ::new (memory) Symbol(false);
    node->flags_ = static_cast<std::uint8_t>(Symbol::kNamed | Symbol::kLast | Symbol::kPooled | Symbol::kCompact);
    node->Kind = static_cast<std::uint8_t>(kind);
    node->Line = line;
    Symbol* leaf = Compact(memory + Symbol::kHead, leafKind, text, line, Symbol::kEmbedded | Symbol::kPooled);
    leaf->next_ = leaf->DistanceTo(node);
    node->childCount_ = 1;
    parent->Append(node);
    return node;
  }

 private:
  friend class Symbol;

  // The bytes of a compact terminal holding `length` characters: never fewer
  // than a whole node, so that making it in place writes only its own bytes.
  static constexpr std::size_t CompactSize(std::size_t length) {
    return (Symbol::kHead + sizeof(std::uint16_t) + length + 3) / 4 * 4 < sizeof(Symbol)
               ? sizeof(Symbol)
               : (Symbol::kHead + sizeof(std::uint16_t) + length + 3) / 4 * 4;
  }
  // A node of a parent in a tree's range: a construct, or a terminal whose
  // text is its kind's name (a keyword or a punctuation mark, most of a parsed
  // macro's terminals), which takes no child link.
  static Symbol* Plain(Symbol* parent, int kind, unsigned line, bool terminal, std::uint8_t flags) {
    Symbol::Pool* pool = Symbol::PoolOf(parent);
    // A keyword is made whole and its child link given back at once.
    auto* memory = static_cast<unsigned char*>(pool->Take(sizeof(Symbol)));
    auto* node = ::new (memory) Symbol(terminal);
    if (terminal) pool->cursor = memory + Symbol::kHead;
    node->flags_ = static_cast<std::uint8_t>(Symbol::kNamed | Symbol::kLast | Symbol::kPooled |
                                             (terminal ? Symbol::kCompact : 0) | flags);
    node->Kind = static_cast<std::uint8_t>(kind);
    node->Line = line;
    parent->Append(node);
    return node;
  }
  // A terminal holding `text` (1 to 65535 characters, not its kind's name) at
  // `memory` (CompactSize bytes of a tree's range), its text in place of its
  // child link, without parent.
  static Symbol* Compact(unsigned char* memory, int kind, std::string_view text, unsigned line, std::uint8_t flags) {
    const auto length = static_cast<std::uint16_t>(text.size());
    auto* node = ::new (memory) Symbol(true);
    node->flags_ =
        static_cast<std::uint8_t>(Symbol::kNamed | Symbol::kLast | Symbol::kShortText | Symbol::kCompact | flags);
    node->Kind = static_cast<std::uint8_t>(kind);
    node->Line = line;
    std::memcpy(memory + Symbol::kHead, &length, sizeof length);
    std::memcpy(memory + Symbol::kHead + sizeof length, text.data(), length);
    return node;
  }
  // For a parent in a tree's range: the node as Place makes it, the usual forms
  // (no column, no text, the kind's name or a short text of its own) made here.
  static Symbol* Placed(Symbol* parent, const SymbolPart& part, std::uint8_t flags) {
    Symbol::Pool* pool = Symbol::PoolOf(parent);
    if (part.column == 0) {
      if (part.text.empty()) return Plain(parent, part.kind, part.line, false, flags);
      if (part.text == SymbolKindText(part.kind)) return Plain(parent, part.kind, part.line, true, flags);
      if (part.text.size() <= 0xFFFF) {
        auto* memory = static_cast<unsigned char*>(pool->Take(CompactSize(part.text.size())));
        Symbol* node = Compact(memory, part.kind, part.text, part.line, flags | Symbol::kPooled);
        parent->Append(node);
        return node;
      }
    }
    Symbol* node = Symbol::Place(pool->Take(Symbol::PartSize(part)), part);
    node->flags_ = static_cast<std::uint8_t>(node->flags_ | flags | Symbol::kPooled);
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
