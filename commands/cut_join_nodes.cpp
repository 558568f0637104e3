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

CutPointList::CellKey CutPointList::KeyOf(double x, double y) { return {CutNodeCell(x), CutNodeCell(y)}; }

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

void CutPointList::CellTable::Resize(std::size_t size) {
  std::vector<Record*> old = std::move(slots_);
  slots_.assign(size, nullptr);
  used_ = 0;
  for (Record* slot : old) {
    if (!slot || slot == Gone()) continue;
    std::size_t i = Home(slot->cell);
    while (slots_[i]) i = (i + 1) & (slots_.size() - 1);
    slots_[i] = slot;
    ++used_;
  }
}

void CutPointList::CellTable::Reserve(std::size_t keys) {
  std::size_t size = std::max<std::size_t>(16, slots_.size());
  while (2 * (keys + 1) > size) size *= 2;
  if (size > slots_.size()) Resize(size);
}

void CutPointList::CellTable::Add(Record* record) { Add(record, KeyOf(record->point.X, record->point.Y)); }

CutPointList::Record** CutPointList::CellTable::SlotFor(const CellKey& key) {
  if (2 * (used_ + 1) > slots_.size()) Resize(std::max<std::size_t>(16, 2 * slots_.size()));
  std::size_t free = slots_.size();
  std::size_t i = Home(key);
  for (;; i = (i + 1) & (slots_.size() - 1)) {
    Record* slot = slots_[i];
    if (!slot) break;
    if (slot == Gone()) {
      if (free == slots_.size()) free = i;
    } else if (slot->cell == key) {
      return &slots_[i];
    }
  }
  return &slots_[free == slots_.size() ? i : free];
}

void CutPointList::CellTable::Add(Record* record, const CellKey& key) { AddIn(SlotFor(key), record, key); }

void CutPointList::CellTable::AddIn(Record** slot, Record* record, const CellKey& key) {
  record->cell = key;
  if (HeadIn(slot, key)) {
    record->nextInCell = *slot;
  } else {
    record->nextInCell = nullptr;
    if (!*slot) ++used_;
  }
  *slot = record;
}

void CutPointList::CellTable::Remove(Record* record) {
  if (slots_.empty()) return;
  const CellKey key = record->cell;
  for (std::size_t i = Home(key);; i = (i + 1) & (slots_.size() - 1)) {
    Record* slot = slots_[i];
    if (!slot) return;
    if (slot == Gone() || !(slot->cell == key)) continue;
    if (slot == record) {
      slots_[i] = record->nextInCell ? record->nextInCell : Gone();
    } else {
      for (Record* r = slot; r->nextInCell; r = r->nextInCell) {
        if (r->nextInCell == record) {
          r->nextInCell = record->nextInCell;
          break;
        }
      }
    }
    record->nextInCell = nullptr;
    return;
  }
}

void CutPointList::IndexNode(Record* record) { cells_.Add(record); }

void CutPointList::UnindexNode(Record* record) { cells_.Remove(record); }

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

CutPoint* CutPointList::FindEqual(double x, double y) const { return FindEqual(x, y, nullptr); }

CutPoint* CutPointList::FindEqualFrom(double x, double y, std::size_t from) const {
  return FindEqual(x, y, nullptr, from);
}

CutPoint* CutPointList::FindEqual(double x, double y, CellKey* cell, std::size_t from) const {
  if (!(std::fabs(x) <= kNodeCellReach && std::fabs(y) <= kNodeCellReach)) {
    if (cell) *cell = KeyOf(x, y);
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
  CellKey own{0, 0};
  CellKey low{0, 0};
  CellKey high{0, 0};
  CellSpan(x, slackX, own.x, low.x, high.x);
  CellSpan(y, slackY, own.y, low.y, high.y);
  if (cell) *cell = own;
  Record* best = nullptr;
  for (std::int64_t i = low.x; i <= high.x; ++i) {
    for (std::int64_t j = low.y; j <= high.y; ++j) {
      for (Record* record = cells_.Head({i, j}); record; record = record->nextInCell) {
        if (!NearlyEqual(record->point.X, x, 0) || !NearlyEqual(record->point.Y, y, 0)) continue;
        if (from != 0 && record->order < from) [[unlikely]]
          continue;
        // Several equal nodes (the tolerance is not transitive): the first listed.
        if (!best || record->order < best->order) best = record;
      }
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
    CellKey own{0, 0};
    if (WellInsideCell(x, std::max(ax, 1.0) * 4e-13, own.x) && WellInsideCell(y, std::max(ay, 1.0) * 4e-13, own.y)) {
      // Every equal node is in this one cell: one search of the table finds them, or
      // the place of the new node.
      Record** slot = cells_.SlotFor(own);
      Record* best = nullptr;
      for (Record* record = cells_.HeadIn(slot, own); record; record = record->nextInCell) {
        if (!NearlyEqual(record->point.X, x, 0) || !NearlyEqual(record->point.Y, y, 0)) continue;
        if (!best || record->order < best->order) best = record;
      }
      if (best) return &best->point;
      added = true;
      if (!blocks_) blocks_ = std::make_shared<CutBlocks<Record>>();
      Record* record = blocks_->Make();
      nodes_.push_back(record);
      record->point = {x, y};
      record->order = nodes_.size() - 1;
      cells_.AddIn(slot, record, own);
      return &record->point;
    }
  }
  CellKey cell{0, 0};
  if (CutPoint* node = FindEqual(x, y, &cell)) return node;
  added = true;
  return AddNew(x, y, &cell);
}

CutPoint* CutPointList::AddNew(double x, double y) { return AddNew(x, y, nullptr); }

CutPoint* CutPointList::AddNew(double x, double y, const CellKey* cell) {
  if (!blocks_) blocks_ = std::make_shared<CutBlocks<Record>>();
  Record* record = blocks_->Make();
  nodes_.push_back(record);
  record->point = {x, y};
  record->order = nodes_.size() - 1;
  if (cell)
    cells_.Add(record, *cell);
  else
    IndexNode(record);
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
    source.cells_.Clear();
    return;
  }
  Reserve(source.nodes_.size());
  for (Record* record : source.nodes_) {
    nodes_.push_back(record);
    record->order = nodes_.size() - 1;
    record->nextInCell = nullptr;
    IndexNode(record);
  }
  source.nodes_.clear();
  source.cells_.Clear();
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
