#include "macro/symbol.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

namespace {

thread_local bool syntaxError = false;
thread_local AnsiString syntaxErrorMessage;

}  // namespace

// Every name is a literal, so its view ends before a NUL.
const char* SymbolKindName(int kind) { return SymbolKindText(kind).data(); }

// Two links and the line, kind and flags in one word.
static_assert(sizeof(Symbol) <= 24);

// The subtree's nodes wait on one chain through their next links: a node taken
// from it has its children spliced in before it is deleted, so the node is
// childless by then and its destructor does not descend. Children made in
// their parent's block, always its first ones, go with it; their own children
// (never made so) are spliced in in their place.
Symbol::~Symbol() {
  // A tree's pages go with its root, all at once.
  if ((flags_ & kPooled) != 0) return;
  Symbol* pending = nullptr;
  auto splice = [&pending](Symbol* first) {
    Symbol* last = first;
    while ((last->flags_ & kLast) == 0) last = last->next_;
    last->next_ = pending;
    last->flags_ = static_cast<std::uint8_t>(last->flags_ & ~kLast);
    pending = first;
  };
  auto release = [&splice](Symbol* node) {
    Symbol* child = node->first_;
    node->first_ = nullptr;
    while (child != nullptr && (child->flags_ & kEmbedded) != 0) {
      if (child->first_ != nullptr) splice(child->first_);
      child->first_ = nullptr;
      child = (child->flags_ & kLast) != 0 ? nullptr : child->next_;
    }
    if (child != nullptr) splice(child);
  };
  release(this);
  while (pending != nullptr) {
    Symbol* node = pending;
    pending = node->next_;
    release(node);
    delete node;
  }
}

void* Symbol::operator new(std::size_t size) { return ::operator new(size); }

void Symbol::operator delete(void* memory) { ::operator delete(memory); }

void Symbol::operator delete(Symbol* node, std::destroying_delete_t) {
  const std::uint8_t flags = node->flags_;
  node->~Symbol();
  if ((flags & kOwner) != 0) {
    FreeTree(node);
  } else if ((flags & kPooled) == 0) {
    ::operator delete(node);
  }
}

namespace {

// Pages are cut from slabs of kSlab bytes taken from the heap, small enough to
// come from its reusable space. A node too large for a page gets a slab of its
// own and starts in the first page of it.
constexpr std::size_t kPage = 4096;
constexpr std::size_t kSlab = 16 * kPage;

unsigned char* PageStart(unsigned char* memory) {
  const auto address = reinterpret_cast<std::uintptr_t>(memory);
  return memory + ((kPage - address % kPage) % kPage);
}

}  // namespace

void Symbol::Pool::StartPage(unsigned char* page, std::size_t bytes) {
  ::new (page) Page{this};
  cursor = page + sizeof(Page);
  end = page + bytes;
}

unsigned char* Symbol::Pool::NewSlab(std::size_t bytes) {
  slabs.push_back(nullptr);
  slabs.back() = ::operator new(bytes);
  return static_cast<unsigned char*>(slabs.back());
}

void Symbol::Pool::Reserve(std::size_t size) {
  static_assert(kPage == kPageBytes);
  if (size > kPage - sizeof(Page)) {
    StartPage(PageStart(NewSlab(size + kPage)), sizeof(Page) + size);
    return;
  }
  if (slabEnd - nextPage < static_cast<std::ptrdiff_t>(kPage)) {
    unsigned char* slab = NewSlab(kSlab);
    nextPage = PageStart(slab);
    slabEnd = slab + kSlab;
  }
  StartPage(nextPage, kPage);
  nextPage += kPage;
}

void* Symbol::Allocate(std::size_t size) {
  if ((flags_ & kPooled) == 0) return ::operator new(size);
  return PoolOf(this)->Take(size);
}

void Symbol::FreeTree(Symbol* root) {
  Pool* pool = PoolOf(root);
  const std::vector<void*> slabs = std::move(pool->slabs);
  pool->~Pool();
  for (void* slab : slabs) ::operator delete(slab);
}

namespace {

bool OwnText(const SymbolPart& part) { return !part.text.empty() && part.text != SymbolKindText(part.kind); }

constexpr std::size_t RoundUp8(std::size_t bytes) { return (bytes + 7) / 8 * 8; }

// A text of its own on column 0 (a name or literal of a parsed macro) follows the
// node as its length in two bytes and its characters; any other text or column
// comes as an Extra.
bool ShortText(const SymbolPart& part, bool ownText) {
  return ownText && part.column == 0 && part.text.size() <= 0xFFFF;
}

}  // namespace

std::size_t Symbol::PartSize(const SymbolPart& part) {
  const bool ownText = OwnText(part);
  if (!ownText && part.column == 0) return sizeof(Symbol);
  if (ShortText(part, ownText)) return sizeof(Symbol) + RoundUp8(sizeof(std::uint16_t) + part.text.size());
  const std::size_t extra = sizeof(Extra) + (ownText ? part.text.size() : 0);
  return sizeof(Symbol) + RoundUp8(extra);
}

std::size_t Symbol::PlacedSize() const {
  if ((flags_ & kShortText) != 0) {
    const auto* start = reinterpret_cast<const unsigned char*>(this);
    return RoundUp8(static_cast<std::size_t>(ShortTextStart() - start) + sizeof(std::uint16_t) + ShortTextLength());
  }
  const Extra* extra = GetExtra();
  return extra == nullptr ? sizeof(Symbol) : sizeof(Symbol) + RoundUp8(sizeof(Extra) + extra->textLength);
}

std::uint16_t Symbol::ShortTextLength() const {
  std::uint16_t length = 0;
  std::memcpy(&length, ShortTextStart(), sizeof length);
  return length;
}

Symbol* Symbol::Place(void* memory, const SymbolPart& part) {
  const bool terminal = !part.text.empty();
  const bool ownText = OwnText(part);
  const bool shortText = ShortText(part, ownText);
  const bool extra = !shortText && (ownText || part.column != 0);
  auto* node = ::new (memory) Symbol(terminal);
  node->flags_ = static_cast<std::uint8_t>(kNamed | kLast | (extra ? kExtra : 0) | (shortText ? kShortText : 0));
  node->Kind = static_cast<std::uint8_t>(part.kind);
  node->Line = part.line;
  if (shortText) {
    const auto length = static_cast<std::uint16_t>(part.text.size());
    auto* stored = reinterpret_cast<char*>(node + 1);
    std::memcpy(stored, &length, sizeof length);
    std::memcpy(stored + sizeof length, part.text.data(), part.text.size());
  } else if (extra) {
    const auto length = ownText ? static_cast<std::uint32_t>(part.text.size()) : 0;
    auto* stored = ::new (node + 1) Extra{part.column, length};
    if (ownText) std::memcpy(reinterpret_cast<char*>(stored + 1), part.text.data(), part.text.size());
  }
  return node;
}

Symbol* Symbol::Make(int kind, std::string_view text, unsigned line, unsigned column) {
  const SymbolPart part{kind, text, line, column};
  return Place(::operator new(PartSize(part)), part);
}

Symbol* Symbol::AddChild(int kind, std::string_view text, unsigned line, unsigned column) {
  const SymbolPart part{kind, text, line, column};
  Symbol* child = Place(Allocate(PartSize(part)), part);
  Append(child);
  return child;
}

Symbol* Symbol::AddChildWithLeaves(const SymbolPart& construct, std::initializer_list<SymbolPart> leaves) {
  std::size_t size = PartSize(construct);
  for (const SymbolPart& leaf : leaves) size += PartSize(leaf);
  auto* memory = static_cast<unsigned char*>(Allocate(size));
  Symbol* node = Place(memory, construct);
  memory += node->PlacedSize();
  Append(node);
  for (const SymbolPart& leaf : leaves) {
    Symbol* child = Place(memory, leaf);
    memory += child->PlacedSize();
    child->flags_ = static_cast<std::uint8_t>(child->flags_ | kEmbedded);
    node->Append(child);
  }
  return node;
}

bool Symbol::TakeChildren(std::vector<Symbol*>& workList) {
  if ((flags_ & kCompact) != 0) return false;
  Symbol* child = first_;
  first_ = nullptr;
  childCount_ = 0;
  bool taken = false;
  while (child != nullptr) {
    Symbol* next = (child->flags_ & kLast) != 0 ? nullptr : child->next_;
    child->flags_ = static_cast<std::uint8_t>(child->flags_ | kLast);
    if ((child->flags_ & kEmbedded) != 0) {
      Append(child);
    } else {
      child->next_ = nullptr;
      workList.push_back(child);
      taken = true;
    }
    child = next;
  }
  return taken;
}

AnsiString Symbol::GetText() const {
  if (!Terminal) return AnsiString();
  if ((flags_ & kShortText) != 0)
    return AnsiString(reinterpret_cast<const char*>(ShortTextStart()) + sizeof(std::uint16_t), ShortTextLength());
  const Extra* extra = GetExtra();
  if (extra != nullptr && extra->textLength > 0)
    return AnsiString(reinterpret_cast<const char*>(extra + 1), extra->textLength);
  return KindName();
}

unsigned Symbol::Column() const {
  const Extra* extra = GetExtra();
  return extra != nullptr ? extra->column : 0;
}

int Symbol::ChildCount() const {
  if (Terminal || first_ == nullptr) return 0;
  if (childCount_ < 255) return childCount_;
  int count = 1;
  for (const Symbol* child = first_; (child->flags_ & kLast) == 0; child = child->next_) ++count;
  return count;
}

Symbol* Symbol::GetChild(std::uint32_t index) const {
  if (Terminal || index >= static_cast<std::uint32_t>(ChildCount())) return nullptr;
  Symbol* child = first_;
  for (; child != nullptr && index > 0; --index) child = (child->flags_ & kLast) != 0 ? nullptr : child->next_;
  return child;
}

Symbol* Symbol::GetParent() const {
  const Symbol* node = this;
  while ((node->flags_ & kLast) == 0) node = node->next_;
  return node->next_;
}

std::unique_ptr<Symbol> MakeSymbol(int kind, std::string_view text, unsigned line, unsigned column) {
  return std::unique_ptr<Symbol>(Symbol::Make(kind, text, line, column));
}

std::unique_ptr<Symbol> MakeSymbolTree(int kind, std::string_view text, unsigned line, unsigned column) {
  // The first page holds the Pool, then the root.
  const SymbolPart part{kind, text, line, column};
  const std::size_t size = Symbol::PartSize(part);
  const std::size_t head = sizeof(Symbol::Page) + sizeof(Symbol::Pool) + size;
  const std::size_t bytes = std::max(kSlab, head + kPage);
  auto* slab = static_cast<unsigned char*>(::operator new(bytes));
  unsigned char* page = PageStart(slab);
  Symbol::Pool* pool = nullptr;
  try {
    pool = ::new (page + sizeof(Symbol::Page)) Symbol::Pool();
    pool->slabs.push_back(slab);
  } catch (...) {
    ::operator delete(slab);
    throw;
  }
  pool->StartPage(page, head <= kPage ? kPage : head);
  pool->cursor = reinterpret_cast<unsigned char*>(pool + 1);
  if (head <= kPage) {
    pool->nextPage = page + kPage;
    pool->slabEnd = slab + bytes;
  }
  Symbol* root = Symbol::Place(pool->cursor, part);
  pool->cursor += size;
  root->flags_ = static_cast<std::uint8_t>(root->flags_ | Symbol::kPooled | Symbol::kOwner);
  return std::unique_ptr<Symbol>(root);
}

void SetSyntaxError(bool flag) { syntaxError = flag; }

bool HasSyntaxError() { return syntaxError; }

void SetSyntaxErrorMessage(const AnsiString& message) { syntaxErrorMessage = message; }

const AnsiString& SyntaxErrorMessage() { return syntaxErrorMessage; }
