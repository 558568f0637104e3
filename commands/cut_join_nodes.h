#pragma once
// The node index of the cut-and-join engine: the nodes of one arrangement in the
// order they were made, each found again by its position. Two positions are one node
// when x and y are each NearlyEqual with 0 digits (a relative 1e-13), so a search
// looks only at the nodes in the few cells of a fine square grid that such a
// position can reach, and answers the first listed of them. The arrangement
// (cut_join_arrangement.cpp) makes its nodes here, and so do the checks of the outline
// repair (cut_join_outline.cpp), which then hand their lists on to the arrangement.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "model/tolerance.h"

// A node of the arrangement, or a point of a contour.
struct CutPoint {
  double X = 0.0;
  double Y = 0.0;
};

// x and y each NearlyEqual with 0 digits (relative 1e-13).
inline bool SameCutPoint(const CutPoint& a, const CutPoint& b) {
  return NearlyEqual(a.X, b.X, 0) && NearlyEqual(a.Y, b.Y, 0);
}

// The blocks that hold the nodes or the segments of an operation, so that each does
// not take a heap block of its own; all is given back at once when the last list
// that uses them ends. What they hold needs no destructor.
template <class T>
class CutBlocks {
 public:
  static_assert(std::is_trivially_destructible_v<T>);
  CutBlocks() = default;
  CutBlocks(const CutBlocks&) = delete;
  CutBlocks& operator=(const CutBlocks&) = delete;
  ~CutBlocks() {
    for (auto [block, size] : blocks_) std::allocator<T>().deallocate(block, size);
  }
  template <class... Args>
  T* Make(Args&&... args) {
    if (used_ == size_) [[unlikely]]
      Grow();
    return ::new (static_cast<void*>(next_ + used_++)) T(std::forward<Args>(args)...);
  }

 private:
  void Grow() {
    size_ = blocks_.empty() ? 64 : std::min<std::size_t>(2 * size_, 1024);
    blocks_.push_back({std::allocator<T>().allocate(size_), size_});
    next_ = blocks_.back().first;
    used_ = 0;
  }

  std::vector<std::pair<T*, std::size_t>> blocks_;
  T* next_ = nullptr;  // the block in use
  std::size_t used_ = 0;
  std::size_t size_ = 0;
};

// The nodes of one arrangement, in the order they were added; a node keeps its
// address for the life of the list.
class CutPointList {
 public:
  CutPointList() = default;
  CutPointList(const CutPointList&) = delete;
  CutPointList& operator=(const CutPointList&) = delete;

  // The first listed node equal to (x, y), else null.
  CutPoint* FindEqual(double x, double y) const;
  // The same among the nodes from place `from` on: what a list holding only those
  // would answer.
  CutPoint* FindEqualFrom(double x, double y, std::size_t from) const;
  // The equal node, or a new node with these coordinates appended at the tail
  // (`added` tells which).
  CutPoint* FindOrAdd(double x, double y);
  CutPoint* FindOrAdd(double x, double y, bool& added);
  // A new node appended at the tail, for a position known to equal no listed node.
  CutPoint* AddNew(double x, double y);
  // Appends every node of the source in order; with `remove` the source is left
  // empty, else it keeps copies of nothing (its nodes move) but stays usable.
  void MoveFrom(CutPointList& source, bool remove = true);
  // Appends the given nodes of another list in order, taking them out of it (each
  // keeps its address); nodes the source does not hold are skipped.
  void Adopt(CutPointList& source, const std::vector<CutPoint*>& nodes);
  void Reverse();
  // Reverses the order of the nodes from place `from` on.
  void ReverseFrom(std::size_t from);
  // Takes the nodes from place `from` on out of the list (their blocks stay).
  void DropFrom(std::size_t from);

  // Makes room for this many more nodes without growing the index on the way.
  void Reserve(std::size_t more);

  // Makes new nodes in the same blocks as the other list, so that nodes can pass
  // between the two; call before either holds a node.
  void ShareBlocksWith(CutPointList& other);

  std::size_t Count() const { return nodes_.size(); }
  CutPoint* At(std::size_t i) const { return &nodes_[i]->point; }
  // 0-based position, -1 when absent.
  long IndexOf(const CutPoint* node) const;
  // The same for a node known to come from some node list, answered without a walk.
  long PlaceOf(const CutPoint* node) const {
    const Record* record = RecordOf(node);
    return record->order < nodes_.size() && nodes_[record->order] == record ? static_cast<long>(record->order) : -1;
  }

 private:
  struct CellKey {
    std::int64_t x;
    std::int64_t y;
    bool operator==(const CellKey&) const = default;
  };
  struct CellHash {
    std::size_t operator()(const CellKey& k) const {
      return static_cast<std::size_t>(k.x * 0x9E3779B97F4A7C15ULL ^ (k.y + 0x632BE59BD9B4E019ULL));
    }
  };
  // A node with its place in the list, its cell (nodes never move) and the next node
  // of its cell; the node comes first, so a node's address is its record's.
  struct Record {
    CutPoint point;
    std::size_t order = 0;
    Record* nextInCell = nullptr;
    CellKey cell{0, 0};
  };
  static Record* RecordOf(const CutPoint* node) { return reinterpret_cast<Record*>(const_cast<CutPoint*>(node)); }
  static CellKey KeyOf(double x, double y);
  // FindEqual and AddNew; `cell` takes, or gives, the cell of (x, y). FindEqual
  // looks only at the nodes from place `from` on.
  CutPoint* FindEqual(double x, double y, CellKey* cell, std::size_t from = 0) const;
  CutPoint* AddNew(double x, double y, const CellKey* cell);
  void IndexNode(Record* record);
  void UnindexNode(Record* record);
  void Renumber();
  // Keeps the blocks of the source's nodes alive as long as this list.
  void KeepBlocksOf(const CutPointList& source);

  // The first node of each cell, the cell known by its first node's position: open
  // addressing over one pointer a slot, doubled when half full. A cell whose nodes
  // all left is marked gone, which a search steps over and a new cell may take.
  class CellTable {
   public:
    // The first node of the cell, null when it has none.
    Record* Head(const CellKey& key) const {
      if (slots_.empty()) return nullptr;
      for (std::size_t i = Home(key);; i = (i + 1) & (slots_.size() - 1)) {
        Record* slot = slots_[i];
        if (!slot) return nullptr;
        if (slot != Gone() && slot->cell == key) return slot;
      }
    }
    // Puts the node first in its cell (which it notes).
    void Add(Record* record);
    void Add(Record* record, const CellKey& cell);
    // The slot holding the cell's first node, else the slot a node of a new cell
    // would take (room made first): one search for looking up and adding alike.
    // Inline in the node search, its one caller besides Add (both in the engine's
    // source, where it is defined).
    inline Record** SlotFor(const CellKey& cell);
    // The first node of the cell in a slot SlotFor gave, null when it has none.
    Record* HeadIn(Record** slot, const CellKey& cell) const {
      return *slot && *slot != Gone() && (*slot)->cell == cell ? *slot : nullptr;
    }
    // Puts the node first in its cell through the slot SlotFor gave for that cell.
    void AddIn(Record** slot, Record* record, const CellKey& cell);
    // Takes the node out of its cell.
    void Remove(Record* record);
    // Room for this many cells in all before the table grows.
    void Reserve(std::size_t keys);
    void Clear() {
      slots_.clear();
      used_ = 0;
    }

   private:
    static Record* Gone() {
      static Record gone;
      return &gone;
    }
    void Resize(std::size_t size);
    std::size_t Home(const CellKey& key) const { return CellHash()(key) & (slots_.size() - 1); }
    std::vector<Record*> slots_;
    std::size_t used_ = 0;  // slots that are not empty (gone ones included)
  };

  std::vector<Record*> nodes_;
  CellTable cells_;
  std::shared_ptr<CutBlocks<Record>> blocks_;
  // The blocks of nodes taken from other lists.
  std::vector<std::shared_ptr<CutBlocks<Record>>> kept_;
};

// The cells of the node index: a node lies in the cell of floor(x * 1e6) and
// floor(y * 1e6). Equal nodes lie in the same or neighbouring cells up to
// kNodeCellReach from the origin; farther out a node is looked for by a walk.
inline constexpr double kNodeCellReach = 1e7;
std::int64_t CutNodeCell(double v);
