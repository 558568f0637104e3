// The node index (cut_join_nodes.h): the list of nodes, and their search by cells
// filed in the broad phase (cut_join_broad_phase.h).
#include "commands/cut_join_nodes.h"

#include <algorithm>
#include <cmath>

#include "model/tolerance.h"

// Farther out than kNodeCellReach the tolerance spans many cells: a node there is
// looked for by a walk over the list instead (no drawing of a garment comes near it).

namespace {
// Equal nodes lie within a relative 1e-13 of each other, far less than a cell up to
// coordinates of ten million inches, so an equal node is always in a neighbouring cell.
constexpr double kNodeCellsPerInch = 1e6;
// Cell numbers stay within this, so that far positions still have a cell.
constexpr double kNodeCellLimit = 4e18;

}  // namespace

std::int64_t CutNodeCell(double v) {
  // The floor by a cast where the cell number is a whole number a double holds
  // exactly (every position within kNodeCellReach), which costs less than a call.
  const double scaled = v * kNodeCellsPerInch;
  if (std::fabs(scaled) < 4e15) {
    const auto i = static_cast<std::int64_t>(scaled);
    return scaled < static_cast<double>(i) ? i - 1 : i;
  }
  const double cell = std::floor(scaled);
  if (!(cell > -kNodeCellLimit)) return static_cast<std::int64_t>(-kNodeCellLimit);
  if (!(cell < kNodeCellLimit)) return static_cast<std::int64_t>(kNodeCellLimit);
  return static_cast<std::int64_t>(cell);
}

namespace {
// The cells from that of v - slack to that of v + slack (v and the slack within
// kNodeCellReach), and v's own: for a v well inside its cell, found from v's cell
// alone. The rounding of the three products differs by far less than the margin of
// 0.02 of a cell kept from the borders.
void CellSpan(double v, double slack, std::int64_t& cell, std::int64_t& low, std::int64_t& high) {
  cell = CutNodeCell(v);
  const double offset = v * kNodeCellsPerInch - static_cast<double>(cell);
  const double reach = slack * kNodeCellsPerInch;
  low = offset - reach > 0.02 ? cell : CutNodeCell(v - slack);
  high = offset + reach < 0.98 ? cell : CutNodeCell(v + slack);
}

// Whether CellSpan finds v's own cell alone, which `cell` takes (v within
// kNodeCellReach).
inline bool WellInsideCell(double v, double slack, std::int64_t& cell) {
  const double scaled = v * kNodeCellsPerInch;
  auto i = static_cast<std::int64_t>(scaled);
  if (scaled < static_cast<double>(i)) --i;
  cell = i;
  const double offset = scaled - static_cast<double>(i);
  const double reach = slack * kNodeCellsPerInch;
  return offset - reach > 0.02 && offset + reach < 0.98;
}
}  // namespace

CutPointList::Cell CutPointList::CellOf(double x, double y) {
  const std::int64_t i = CutNodeCell(x);
  const std::int64_t j = CutNodeCell(y);
  return {i, i, j, j};
}

void CutPointList::Reserve(std::size_t more) {
  nodes_.reserve(nodes_.size() + more);
  cells_.Reserve(nodes_.size() + more);
}

void CutPointList::ShareBlocksWith(CutPointList& other) {
  if (!other.blocks_) other.blocks_ = std::make_shared<CutBlocks<Record>>();
  if (blocks_ && blocks_ != other.blocks_) kept_.push_back(blocks_);
  blocks_ = other.blocks_;
}

void CutPointList::KeepBlocksOf(const CutPointList& source) {
  auto keep = [this](const std::shared_ptr<CutBlocks<Record>>& blocks) {
    if (blocks && blocks != blocks_ && std::find(kept_.begin(), kept_.end(), blocks) == kept_.end())
      kept_.push_back(blocks);
  };
  keep(source.blocks_);
  for (const auto& blocks : source.kept_) keep(blocks);
}

void CutPointList::Renumber() {
  for (std::size_t i = 0; i < nodes_.size(); ++i) nodes_[i]->order = i;
}

CutPoint* CutPointList::FindEqual(double x, double y) const { return FindEqual(x, y, 0); }

CutPoint* CutPointList::FindEqualFrom(double x, double y, std::size_t from) const { return FindEqual(x, y, from); }

CutPointList::Record* CutPointList::FirstInCell(double x, double y, const Cell& cell) const {
  Record* best = nullptr;
  cells_.ForEachAddedInCell(cell.x0, cell.y0, [&](Record* record) {
    // Several equal nodes (the tolerance is not transitive): the first listed.
    if (record && NearlyEqual(record->point.X, x, 0) && NearlyEqual(record->point.Y, y, 0) &&
        (!best || record->order < best->order))
      best = record;
    return false;
  });
  return best;
}

CutPoint* CutPointList::FindEqual(double x, double y, std::size_t from) const {
  if (!(std::fabs(x) <= kNodeCellReach && std::fabs(y) <= kNodeCellReach)) {
    for (std::size_t i = from; i < nodes_.size(); ++i) {
      Record* record = nodes_[i];
      if (NearlyEqual(record->point.X, x, 0) && NearlyEqual(record->point.Y, y, 0)) return &record->point;
    }
    return nullptr;
  }
  // Equal positions lie within a relative 1e-13 of each other: look into the
  // neighbouring cells only when the position is that close to a cell's border.
  const double slackX = std::max(std::fabs(x), 1.0) * 4e-13;
  const double slackY = std::max(std::fabs(y), 1.0) * 4e-13;
  Cell own{0, 0, 0, 0};
  Cell span{0, 0, 0, 0};
  CellSpan(x, slackX, own.x0, span.x0, span.x1);
  CellSpan(y, slackY, own.y0, span.y0, span.y1);
  Record* best = nullptr;
  for (std::int64_t i = span.x0; i <= span.x1; ++i) {
    for (std::int64_t j = span.y0; j <= span.y1; ++j) {
      cells_.ForEachAddedInCell(i, j, [&](Record* record) {
        if (!record || !NearlyEqual(record->point.X, x, 0) || !NearlyEqual(record->point.Y, y, 0)) return false;
        if (from != 0 && record->order < from) [[unlikely]]
          return false;
        // Several equal nodes (the tolerance is not transitive): the first listed.
        if (!best || record->order < best->order) best = record;
        return false;
      });
    }
  }
  return best ? &best->point : nullptr;
}

CutPoint* CutPointList::FindOrAdd(double x, double y) {
  bool added = false;
  return FindOrAdd(x, y, added);
}

CutPoint* CutPointList::FindOrAdd(double x, double y, bool& added) {
  added = false;
  const double ax = std::fabs(x);
  const double ay = std::fabs(y);
  if (ax <= kNodeCellReach && ay <= kNodeCellReach) {
    Cell own{0, 0, 0, 0};
    if (WellInsideCell(x, std::max(ax, 1.0) * 4e-13, own.x0) && WellInsideCell(y, std::max(ay, 1.0) * 4e-13, own.y0)) {
      // Every equal node is in this one cell.
      own.x1 = own.x0;
      own.y1 = own.y0;
      if (Record* best = FirstInCell(x, y, own)) return &best->point;
      added = true;
      return AddNew(x, y, own);
    }
  }
  if (CutPoint* node = FindEqual(x, y, 0)) return node;
  added = true;
  return AddNew(x, y, CellOf(x, y));
}

CutPoint* CutPointList::AddNew(double x, double y) { return AddNew(x, y, CellOf(x, y)); }

CutPoint* CutPointList::AddNew(double x, double y, const Cell& cell) {
  if (!blocks_) blocks_ = std::make_shared<CutBlocks<Record>>();
  Record* record = blocks_->Make();
  nodes_.push_back(record);
  record->point = {x, y};
  record->order = nodes_.size() - 1;
  cells_.Add(cell, record);
  return &record->point;
}

void CutPointList::MoveFrom(CutPointList& source, bool remove) {
  (void)remove;  // the nodes move in any case: a node has one owner
  KeepBlocksOf(source);
  if (nodes_.empty()) {
    // The nodes keep their places and cells: the source's index serves as it is.
    std::swap(nodes_, source.nodes_);
    std::swap(cells_, source.cells_);
    source.nodes_.clear();
    source.cells_ = {};
    return;
  }
  Reserve(source.nodes_.size());
  for (Record* record : source.nodes_) {
    nodes_.push_back(record);
    record->order = nodes_.size() - 1;
    IndexNode(record);
  }
  source.nodes_.clear();
  source.cells_ = {};
}

void CutPointList::Adopt(CutPointList& source, const std::vector<CutPoint*>& nodes) {
  KeepBlocksOf(source);
  Reserve(nodes.size());
  for (CutPoint* node : nodes) {
    Record* record = RecordOf(node);
    if (record->order >= source.nodes_.size() || source.nodes_[record->order] != record) continue;
    source.UnindexNode(record);
    source.nodes_[record->order] = nullptr;
    nodes_.push_back(record);
    record->order = nodes_.size() - 1;
    IndexNode(record);
  }
  std::erase_if(source.nodes_, [](const Record* p) { return p == nullptr; });
  source.Renumber();
}

void CutPointList::Reverse() {
  std::reverse(nodes_.begin(), nodes_.end());
  Renumber();
}

void CutPointList::ReverseFrom(std::size_t from) {
  std::reverse(nodes_.begin() + static_cast<std::ptrdiff_t>(from), nodes_.end());
  for (std::size_t i = from; i < nodes_.size(); ++i) nodes_[i]->order = i;
}

void CutPointList::DropFrom(std::size_t from) {
  while (nodes_.size() > from) {
    UnindexNode(nodes_.back());
    nodes_.pop_back();
  }
}

long CutPointList::IndexOf(const CutPoint* node) const {
  for (std::size_t i = 0; i < nodes_.size(); ++i)
    if (&nodes_[i]->point == node) return static_cast<long>(i);
  return -1;
}
