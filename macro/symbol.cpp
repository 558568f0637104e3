#include "macro/symbol.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

#include <sys/mman.h>

namespace {

thread_local bool syntaxError = false;
thread_local AnsiString syntaxErrorMessage;

}  // namespace

// Every name is a literal, so its view ends before a NUL.
const char* SymbolKindName(int kind) { return SymbolKindText(kind).data(); }

// The line, kind and flags in one word, then two 32-bit links.
static_assert(sizeof(Symbol) == 16 && alignof(Symbol) == 4);

// The subtree's nodes wait on one chain through their next links: a node taken
// from it has its children spliced in before it is deleted, so the node is
// childless by then and its destructor does not descend. Children made in
// their parent's block, always its first ones, go with it; their own children
// (never made so) are spliced in in their place. Only heap nodes get here with
// children: a tree's range goes with its root, all at once.
Symbol::~Symbol() {
  if (!HasHeapLinks()) return;
  Symbol* pending = nullptr;
  auto splice = [&pending](Symbol* first) {
    Symbol* last = first;
    while ((last->flags_ & kLast) == 0) last = last->Next();
    last->SetNext(pending);
    last->flags_ = static_cast<std::uint8_t>(last->flags_ & ~kLast);
    pending = first;
  };
  auto release = [&splice](Symbol* node) {
    Symbol* child = node->First();
    node->SetFirst(nullptr);
    while (child != nullptr && (child->flags_ & kEmbedded) != 0) {
      if (Symbol* first = child->First()) splice(first);
      child->SetFirst(nullptr);
      child = (child->flags_ & kLast) != 0 ? nullptr : child->Next();
    }
    if (child != nullptr) splice(child);
  };
  release(this);
  while (pending != nullptr) {
    Symbol* node = pending;
    pending = node->Next();
    release(node);
    delete node;
  }
}

void* Symbol::operator new(std::size_t size) { return ::operator new(size); }

void Symbol::operator delete(void* memory) { ::operator delete(memory); }

void Symbol::operator delete(Symbol* node, std::destroying_delete_t) {
  const std::uint8_t flags = node->flags_;
  const bool heapLinks = node->HasHeapLinks();
  HeapLinks* block = node->Links();
  node->~Symbol();
  if ((flags & kOwner) != 0) {
    FreeTree(node);
  } else if (heapLinks) {
    ::operator delete(block);
  } else if ((flags & kPooled) == 0) {
    ::operator delete(node);
  }
}

namespace {

constexpr std::size_t kPage = 4096;
// A tree's range is made usable in steps that double from kFirstStep up to
// kLargeStep, so that a small macro's tree takes a few pages. Each step's pages
// are asked for in one call as it is made usable: taking them one fault at a
// time costs several times as long (most of all in a virtual machine), and a
// large tree is mostly fresh pages. They are small pages: where free memory is
// fragmented, or a virtual machine has handed its free memory back, a huge page
// waits for the system to make or fetch 2 MB in one piece, which made a large
// file's first open slower and its time less even.
constexpr std::size_t kFirstStep = 16 * kPage;
constexpr std::size_t kLargeStep = std::size_t(2) << 20;

constexpr std::size_t RoundUp(std::size_t bytes, std::size_t unit) { return (bytes + unit - 1) / unit * unit; }

// Reserves `bytes` of addresses, none of them usable yet, starting at a
// multiple of `alignment` (at least `bytes`); null when the system has none to
// give.
unsigned char* ReserveAligned(std::size_t bytes, std::size_t alignment) {
  constexpr int kFlags = MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE;
  // Reserve twice the alignment and keep the aligned part.
  if (void* area = ::mmap(nullptr, bytes + alignment, PROT_NONE, kFlags, -1, 0); area != MAP_FAILED) {
    const auto start = reinterpret_cast<std::uintptr_t>(area);
    const std::uintptr_t aligned = RoundUp(start, alignment);
    if (aligned > start) ::munmap(area, aligned - start);
    const std::size_t after = start + bytes + alignment - (aligned + bytes);
    if (after > 0) ::munmap(reinterpret_cast<void*>(aligned + bytes), after);
    return reinterpret_cast<unsigned char*>(aligned);
  }
  // A process whose addresses are limited may not reserve so many: ask for
  // just `bytes` at aligned places below where the system puts new mappings.
  void* probe = ::mmap(nullptr, bytes, PROT_NONE, kFlags, -1, 0);
  if (probe == MAP_FAILED) return nullptr;
  ::munmap(probe, bytes);
  std::uintptr_t place = reinterpret_cast<std::uintptr_t>(probe) / alignment * alignment;
  for (int attempt = 0; attempt < 8 && place >= alignment; ++attempt, place -= alignment) {
    auto* wanted = reinterpret_cast<void*>(place);
#ifdef MAP_FIXED_NOREPLACE
    void* area = ::mmap(wanted, bytes, PROT_NONE, kFlags | MAP_FIXED_NOREPLACE, -1, 0);
#else
    void* area = ::mmap(wanted, bytes, PROT_NONE, kFlags, -1, 0);
#endif
    if (area == wanted) return static_cast<unsigned char*>(area);
    // An older system takes the place as a hint only.
    if (area != MAP_FAILED) ::munmap(area, bytes);
  }
  return nullptr;
}

// A tree's range at a multiple of `most`: `most` bytes of addresses, or fewer
// where the process may not take so many (down to 16 MB); `bytes` says how many.
unsigned char* ReserveRange(std::size_t most, std::size_t& bytes) {
  for (bytes = most; bytes >= (std::size_t(16) << 20); bytes /= 4) {
    if (unsigned char* base = ReserveAligned(bytes, most)) return base;
  }
  return nullptr;
}

// Makes `bytes` at `from` (page-aligned) readable and writable and asks for
// their pages; false when the system has no memory to give.
bool MakeUsable(unsigned char* from, std::size_t bytes) {
  if (::mprotect(from, bytes, PROT_READ | PROT_WRITE) != 0) return false;
#ifdef MADV_POPULATE_WRITE
  // Where the system cannot, the pages come one fault at a time as they are used.
  ::madvise(from, bytes, MADV_POPULATE_WRITE);
#endif
  return true;
}

}  // namespace

void Symbol::Pool::Reserve(std::size_t size) {
  auto* const base = reinterpret_cast<unsigned char*>(this);
  const auto used = static_cast<std::size_t>(end - base);
  const std::size_t needed = static_cast<std::size_t>(cursor - base) + size;
  const std::size_t step = std::min(std::max(used, kFirstStep), kLargeStep);
  const std::size_t target = RoundUp(std::max(needed, used + step), kPage);
  if (target > range || needed > range) throw std::bad_alloc();
  if (!MakeUsable(end, target - used)) throw std::bad_alloc();
  end = base + target;
}

void* Symbol::Allocate(std::size_t size) {
  if ((flags_ & kPooled) != 0) return PoolOf(this)->Take(size);
  auto* links = static_cast<HeapLinks*>(::operator new(sizeof(HeapLinks) + size));
  *links = HeapLinks{nullptr, nullptr};
  return links + 1;
}

void Symbol::ClearTree() {
  assert((flags_ & kOwner) != 0);
  // The root was the range's first node; its nodes hold nothing to release.
  PoolOf(this)->cursor = reinterpret_cast<unsigned char*>(this) + PlacedSize();
  first_ = 0;
  childCount_ = 0;
}

void Symbol::FreeTree(Symbol* root) {
  Pool* pool = PoolOf(root);
  ::munmap(pool, pool->range);
}

namespace {

bool OwnText(const SymbolPart& part) { return !part.text.empty() && part.text != SymbolKindText(part.kind); }

constexpr std::size_t RoundUp4(std::size_t bytes) { return (bytes + 3) / 4 * 4; }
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
  if (ShortText(part, ownText)) return sizeof(Symbol) + RoundUp4(sizeof(std::uint16_t) + part.text.size());
  const std::size_t extra = sizeof(Extra) + (ownText ? part.text.size() : 0);
  return sizeof(Symbol) + RoundUp4(extra);
}

std::size_t Symbol::PlacedSize() const {
  if ((flags_ & kShortText) != 0) {
    const auto* start = reinterpret_cast<const unsigned char*>(this);
    return RoundUp4(static_cast<std::size_t>(ShortTextStart() - start) + sizeof(std::uint16_t) + ShortTextLength());
  }
  const Extra* extra = GetExtra();
  return extra == nullptr ? sizeof(Symbol) : sizeof(Symbol) + RoundUp4(sizeof(Extra) + extra->textLength);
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
  auto* links = static_cast<HeapLinks*>(::operator new(sizeof(HeapLinks) + PartSize(part)));
  *links = HeapLinks{nullptr, nullptr};
  return Place(links + 1, part);
}

Symbol* Symbol::AddChild(int kind, std::string_view text, unsigned line, unsigned column) {
  if ((flags_ & kPooled) != 0) return SymbolMaker::Placed(this, {kind, text, line, column}, 0);
  const SymbolPart part{kind, text, line, column};
  Symbol* child = Place(Allocate(PartSize(part)), part);
  Append(child);
  return child;
}

Symbol* Symbol::AddChildWithLeaves(const SymbolPart& construct, std::initializer_list<SymbolPart> leaves) {
  if ((flags_ & kPooled) != 0) return SymbolMaker::WithLeaves(this, construct, leaves);
  // One block: the construct, then each leaf, each after its links.
  std::size_t size = RoundUp8(PartSize(construct));
  for (const SymbolPart& leaf : leaves) size += sizeof(HeapLinks) + RoundUp8(PartSize(leaf));
  auto* memory = static_cast<unsigned char*>(Allocate(size));
  Symbol* node = Place(memory, construct);
  memory += RoundUp8(node->PlacedSize());
  Append(node);
  for (const SymbolPart& leaf : leaves) {
    ::new (memory) HeapLinks{nullptr, nullptr};
    memory += sizeof(HeapLinks);
    Symbol* child = Place(memory, leaf);
    memory += RoundUp8(child->PlacedSize());
    child->flags_ = static_cast<std::uint8_t>(child->flags_ | kEmbedded);
    node->Append(child);
  }
  return node;
}

bool Symbol::TakeChildren(std::vector<Symbol*>& workList) {
  if (!Lists()) return false;
  Symbol* child = First();
  SetFirst(nullptr);
  childCount_ = 0;
  bool taken = false;
  while (child != nullptr) {
    Symbol* next = (child->flags_ & kLast) != 0 ? nullptr : child->Next();
    child->flags_ = static_cast<std::uint8_t>(child->flags_ | kLast);
    if ((child->flags_ & kEmbedded) != 0) {
      Append(child);
    } else {
      child->SetNext(nullptr);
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

Symbol* Symbol::GetParent() const {
  const Symbol* node = this;
  while ((node->flags_ & kLast) == 0) node = node->Next();
  return node->Next();
}

std::unique_ptr<Symbol> MakeSymbol(int kind, std::string_view text, unsigned line, unsigned column) {
  return std::unique_ptr<Symbol>(Symbol::Make(kind, text, line, column));
}

std::unique_ptr<Symbol> MakeSymbolTree(int kind, std::string_view text, unsigned line, unsigned column) {
  // The range starts with the Pool, then the root.
  std::size_t range = 0;
  unsigned char* base = ReserveRange(Symbol::kArenaBytes, range);
  if (base == nullptr) throw std::bad_alloc();
  const SymbolPart part{kind, text, line, column};
  const std::size_t size = Symbol::PartSize(part);
  const std::size_t head = RoundUp(sizeof(Symbol::Pool), alignof(Symbol)) + size;
  const std::size_t usable = RoundUp(std::max(head, kFirstStep), kPage);
  if (usable > range || !MakeUsable(base, usable)) {
    ::munmap(base, range);
    throw std::bad_alloc();
  }
  auto* pool = ::new (base) Symbol::Pool();
  pool->cursor = base + RoundUp(sizeof(Symbol::Pool), alignof(Symbol));
  pool->end = base + usable;
  pool->range = range;
  Symbol* root = Symbol::Place(pool->Take(RoundUp(size, 4)), part);
  root->flags_ = static_cast<std::uint8_t>(root->flags_ | Symbol::kPooled | Symbol::kOwner);
  return std::unique_ptr<Symbol>(root);
}

void SetSyntaxError(bool flag) { syntaxError = flag; }

bool HasSyntaxError() { return syntaxError; }

void SetSyntaxErrorMessage(const AnsiString& message) { syntaxErrorMessage = message; }

const AnsiString& SyntaxErrorMessage() { return syntaxErrorMessage; }
