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

#include "commands/cut_join_broad_phase.h"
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
  // A node with its place in the list; the node comes first, so a node's address is
  // its record's.
  struct Record {
    CutPoint point;
    std::size_t order = 0;
  };
  // A cell of the index: floor(x * 1e6), floor(y * 1e6).
  using Cell = CutBoxGrid<Record*>::Range;
  static Record* RecordOf(const CutPoint* node) { return reinterpret_cast<Record*>(const_cast<CutPoint*>(node)); }
  static Cell CellOf(double x, double y);
  // FindEqual, looking only at the nodes from place `from` on.
  CutPoint* FindEqual(double x, double y, std::size_t from) const;
  // The first listed node equal to (x, y) among those of the cell.
  Record* FirstInCell(double x, double y, const Cell& cell) const;
  CutPoint* AddNew(double x, double y, const Cell& cell);
  void IndexNode(Record* record) { cells_.Add(CellOf(record->point.X, record->point.Y), record); }
  void UnindexNode(Record* record) { cells_.Erase(CellOf(record->point.X, record->point.Y), record, nullptr); }
  void Renumber();
  // Keeps the blocks of the source's nodes alive as long as this list.
  void KeepBlocksOf(const CutPointList& source);

  std::vector<Record*> nodes_;
  // The nodes by their cells, in the broad phase (a node taken out leaves a blank).
  CutBoxGrid<Record*> cells_;
  std::shared_ptr<CutBlocks<Record>> blocks_;
  // The blocks of nodes taken from other lists.
  std::vector<std::shared_ptr<CutBlocks<Record>>> kept_;
};

// The cells of the node index: a node lies in the cell of floor(x * 1e6) and
// floor(y * 1e6). Equal nodes lie in the same or neighbouring cells up to
// kNodeCellReach from the origin; farther out a node is looked for by a walk.
inline constexpr double kNodeCellReach = 1e7;
std::int64_t CutNodeCell(double v);
