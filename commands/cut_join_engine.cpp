#include "commands/cut_join_engine.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <unordered_set>

#include "commands/cut_join_crossings.h"
#include "commands/cut_join_nearest_cache.h"
#include "model/intersections.h"
#include "model/tolerance.h"

IntersectionReportList IntersectionReports;

std::uint32_t IntersectionReportList::AddSegment(const CutPoint& start, const CutPoint& end) {
  // The reports of one pair come one after the other: they share its segments.
  if (!segments_.empty()) {
    const Segment& last = segments_.back();
    if (last.start.X == start.X && last.start.Y == start.Y && last.end.X == end.X && last.end.Y == end.Y)
      return static_cast<std::uint32_t>(segments_.size() - 1);
  }
  segments_.push_back({start, end});
  return static_cast<std::uint32_t>(segments_.size() - 1);
}

void IntersectionReportList::Add(const IntersectionReport& report) {
  const std::uint32_t first = AddSegment(report.FirstStart, report.FirstEnd);
  const std::uint32_t second = AddSegment(report.SecondStart, report.SecondEnd);
  Add(report.Point, report.Kind, first, second);
}

IntersectionReport IntersectionReportList::At(std::size_t i) const {
  const Item& item = items_[i];
  const Segment& first = segments_[item.first];
  const Segment& second = segments_[item.second];
  return {item.point, kinds_[i], first.start, first.end, second.start, second.end};
}

std::vector<IntersectionReport> IntersectionReportList::Items() const {
  std::vector<IntersectionReport> items;
  items.reserve(items_.size());
  for (std::size_t i = 0; i < items_.size(); ++i) items.push_back(At(i));
  return items;
}

std::vector<CutPoint> IntersectionReportList::Crossings() const {
  std::vector<CutPoint> crossings;
  crossings.reserve(crossingCount_);
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (kinds_[i] == IntersectionReport::kCrossing) crossings.push_back(items_[i].point);
  return crossings;
}

const std::vector<CutPoint>& IntersectionReportList::CrossingsByX() const {
  if (sorted_ == items_.size()) return byX_;
  const auto byX = [](const CutPoint& a, const CutPoint& b) { return a.X < b.X; };
  const std::size_t before = byX_.size();
  for (; sorted_ < items_.size(); ++sorted_)
    if (kinds_[sorted_] == IntersectionReport::kCrossing) byX_.push_back(items_[sorted_].point);
  const auto middle = byX_.begin() + static_cast<std::ptrdiff_t>(before);
  std::sort(middle, byX_.end(), byX);
  std::inplace_merge(byX_.begin(), middle, byX_.end(), byX);
  return byX_;
}

bool IntersectionReportList::HasCrossingAt(double x, double y) const {
  if (crossingCount_ == 0) return false;
  const std::vector<CutPoint>& byX = CrossingsByX();
  // Equal coordinates lie within a relative 1e-13 of each other (or both within
  // 1e-13 of 0): well inside this reach.
  const double reach = std::max(std::fabs(x), 1.0) * 4e-13;
  auto it = std::lower_bound(byX.begin(), byX.end(), x - reach, [](const CutPoint& p, double v) { return p.X < v; });
  for (; it != byX.end() && it->X <= x + reach; ++it)
    if (NearlyEqual(it->X, x, 0) && NearlyEqual(it->Y, y, 0)) return true;
  return false;
}

void IntersectionReportList::Clear() {
  std::vector<Item>().swap(items_);
  std::vector<std::uint8_t>().swap(kinds_);
  std::vector<Segment>().swap(segments_);
  crossingCount_ = 0;
  std::vector<CutPoint>().swap(byX_);
  sorted_ = 0;
}

void IntersectionReportList::Truncate(std::size_t size) {
  if (size >= items_.size()) return;
  items_.resize(size);
  kinds_.resize(size);
  std::uint32_t segments = 0;
  crossingCount_ = 0;
  for (std::size_t i = 0; i < size; ++i) {
    segments = std::max({segments, items_[i].first + 1, items_[i].second + 1});
    if (kinds_[i] == IntersectionReport::kCrossing) ++crossingCount_;
  }
  segments_.resize(segments);
  byX_.clear();
  sorted_ = 0;
}

void RequireUsablePoints(const CutObject* contour) {
  if (!contour) return;
  for (const CutPoint& p : contour->Points)
    if (!(std::fabs(p.X) <= kCutCoordinateLimit && std::fabs(p.Y) <= kCutCoordinateLimit))
      throw CutEngineError(kOutlineOutOfRange);
}

bool IsAtCrossing(double x, double y) { return IntersectionReports.HasCrossingAt(x, y); }

// ---- Nodes ----

namespace {
// Equal nodes lie within a relative 1e-13 of each other, far less than a cell up to
// coordinates of ten million inches, so an equal node is always in a neighbouring cell.
constexpr double kNodeCellsPerInch = 1e6;
// Farther out the tolerance spans many cells: a node there is looked for by a walk
// over the list instead (no drawing of a garment comes near it).
constexpr double kNodeCellReach = 1e7;
// Cell numbers stay within this, so that far positions still have a cell.
constexpr double kNodeCellLimit = 4e18;

std::int64_t CellOf(double v) {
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
}  // namespace

CutPointList::CellKey CutPointList::KeyOf(double x, double y) { return {CellOf(x), CellOf(y)}; }

namespace {
// The cells from that of v - slack to that of v + slack (v and the slack within
// kNodeCellReach), and v's own: for a v well inside its cell, found from v's cell
// alone. The rounding of the three products differs by far less than the margin of
// 0.02 of a cell kept from the borders.
void CellSpan(double v, double slack, std::int64_t& cell, std::int64_t& low, std::int64_t& high) {
  cell = CellOf(v);
  const double offset = v * kNodeCellsPerInch - static_cast<double>(cell);
  const double reach = slack * kNodeCellsPerInch;
  low = offset - reach > 0.02 ? cell : CellOf(v - slack);
  high = offset + reach < 0.98 ? cell : CellOf(v + slack);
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

// ---- Contours ----

bool CutObject::IsClosed() const {
  if (Points.empty()) return false;
  return SameCutPoint(Points.front(), Points.back());
}

double CutObject::SignedArea() const {
  double area = 0.0;
  const std::size_t n = Points.size();
  for (std::size_t i = 0; i < n; ++i) {
    const CutPoint& q = Points[i];
    const CutPoint& p = Points[i == 0 ? n - 1 : i - 1];
    area += (q.X - p.X) * (p.Y + q.Y) / 2.0;
  }
  return area;
}

namespace {
struct ExactPointHash {
  std::size_t operator()(const std::pair<double, double>& p) const {
    return std::hash<double>()(p.first) * 31 + std::hash<double>()(p.second);
  }
};
}  // namespace

bool CutObject::SharesPoint(const CutObject& other) const {
  // Points of one arrangement are copies of its nodes, so equal points have the same
  // coordinates; anything else is checked with the tolerance.
  std::unordered_set<std::pair<double, double>, ExactPointHash> mine;
  for (const CutPoint& p : Points) mine.insert({p.X, p.Y});
  for (const CutPoint& q : other.Points)
    if (mine.count({q.X, q.Y})) return true;
  if (Points.size() * other.Points.size() > 4096) return false;
  for (const CutPoint& p : Points)
    for (const CutPoint& q : other.Points)
      if (SameCutPoint(p, q)) return true;
  return false;
}

// ---- Segments ----

CutSegment::CutSegment(CutPoint* start, CutPoint* end, bool clockwise, std::uint8_t value)
    : Start(start), End(end), Origin(value) {
  if (clockwise)
    Sides[0] = value;
  else
    Sides[1] = value;
}

void CutSegmentList::Append(CutSegment* segment) {
  segment->next_ = nullptr;
  segment->prev_ = tail_;
  segment->order_ = ++tailOrder_;
  if (tail_)
    tail_->next_ = segment;
  else
    head_ = segment;
  tail_ = segment;
  ++count_;
}

void CutSegmentList::AddHead(CutSegment* segment) {
  segment->prev_ = nullptr;
  segment->next_ = head_;
  segment->order_ = --headOrder_;
  if (head_)
    head_->prev_ = segment;
  else
    tail_ = segment;
  head_ = segment;
  ++count_;
}

void CutSegmentList::Detach(CutSegment* segment) {
  if (segment->prev_)
    segment->prev_->next_ = segment->next_;
  else
    head_ = segment->next_;
  if (segment->next_)
    segment->next_->prev_ = segment->prev_;
  else
    tail_ = segment->prev_;
  segment->next_ = segment->prev_ = nullptr;
  --count_;
}

void CutSegmentList::Clear() {
  while (head_) {
    CutSegment* s = head_;
    head_ = s->next_;
    if (!s->inBlocks_) delete s;
  }
  tail_ = nullptr;
  count_ = 0;
}

// ---- The grid over segment boxes used by the split scan ----

namespace {
// The hair by which two boxes may miss each other and still count as meeting.
double BoxSlack(double a, double b) { return (std::fabs(a) + std::fabs(b)) * 1e-12 + 1e-12; }

// The boxes of the two segments (anything with Start and End nodes) meet.
template <class Segment>
bool SegmentBoxesMeet(const Segment* s, const Segment* t) {
  const double sl = std::min(s->Start->X, s->End->X), sr = std::max(s->Start->X, s->End->X);
  const double sb = std::min(s->Start->Y, s->End->Y), st = std::max(s->Start->Y, s->End->Y);
  const double tl = std::min(t->Start->X, t->End->X), tr = std::max(t->Start->X, t->End->X);
  const double tb = std::min(t->Start->Y, t->End->Y), tt = std::max(t->Start->Y, t->End->Y);
  return tl <= sr + BoxSlack(sr, tl) && sl <= tr + BoxSlack(sl, tr) && tb <= st + BoxSlack(st, tb) &&
         sb <= tt + BoxSlack(sb, tt);
}
}  // namespace

// Square cells about twice as wide as the edges are long on average, so that an
// edge shares its cells with few others (made wider while the edges would cover more
// than eight cells each on average), known by a hash of their column and row into
// twice as many buckets as there are edges; a bucket files the edges of all its
// cells. Any two edges whose boxes meet share a cell.
class CutHashedCells {
 public:
  struct Range {
    std::int64_t x0, x1, y0, y1;
  };

  // `each(visit)` calls visit(start, end) for every edge; `ranges`, unless null,
  // takes RangeOf of each edge in that order.
  template <class Each>
  void Fit(std::size_t count, Each each, std::vector<Range>* ranges) {
    bool any = false;
    double extent = 0.0;
    double span = 0.0;
    each([&](const CutPoint* a, const CutPoint* b) {
      if (!any) {
        left_ = a->X;
        bottom_ = a->Y;
        any = true;
      }
      extent += std::max(std::fabs(b->X - a->X), std::fabs(b->Y - a->Y));
      span = std::max({span, std::fabs(a->X - left_), std::fabs(a->Y - bottom_), std::fabs(b->X - left_),
                       std::fabs(b->Y - bottom_)});
    });
    const double n = static_cast<double>(std::max<std::size_t>(count, 1));
    cell_ = std::max({2 * extent / n, span * 1e-9, 1e-9});
    perCell_ = 1.0 / cell_;
    for (;;) {
      double covered = 0.0;
      if (ranges) {
        ranges->clear();
        ranges->reserve(count);
      }
      each([&](const CutPoint* a, const CutPoint* b) {
        // The cells the edge's range takes, its slack included: far from the origin
        // the slack of a short edge spans more cells than the edge itself.
        const Range r = RangeOf(a, b);
        if (ranges) ranges->push_back(r);
        const double taken = (static_cast<double>(r.x1 - r.x0) + 1) * (static_cast<double>(r.y1 - r.y0) + 1);
        covered += std::max(taken, (std::fabs(b->X - a->X) * perCell_ + 2) * (std::fabs(b->Y - a->Y) * perCell_ + 2));
      });
      if (covered <= 8.0 * n) break;
      cell_ *= 2;
      perCell_ = 1.0 / cell_;
    }
    buckets_ = 16;
    while (static_cast<double>(buckets_) < 2 * n) buckets_ *= 2;
  }

  // The cells the box of the edge (with a hair of slack) covers.
  Range RangeOf(const CutPoint* a, const CutPoint* b) const {
    const double l = std::min(a->X, b->X), r = std::max(a->X, b->X);
    const double lo = std::min(a->Y, b->Y), hi = std::max(a->Y, b->Y);
    const double sx = BoxSlack(l, r), sy = BoxSlack(lo, hi);
    return {Index(l - sx, left_), Index(r + sx, left_), Index(lo - sy, bottom_), Index(hi + sy, bottom_)};
  }
  std::size_t Bucket(std::int64_t i, std::int64_t j) const {
    const std::uint64_t h = static_cast<std::uint64_t>(i) * 0x9E3779B97F4A7C15ULL ^
                            static_cast<std::uint64_t>(j) * 0xC2B2AE3D27D4EB4FULL;
    return static_cast<std::size_t>(h >> 32) & (buckets_ - 1);
  }
  std::size_t Buckets() const { return buckets_; }

 private:
  std::int64_t Index(double v, double origin) const {
    // Far beyond the edges filed (a piece made later): the outermost index still
    // orders it correctly.
    // A product rather than a quotient: it grows with v all the same, which is all
    // that filing and searching by the same index need.
    const double k = std::clamp((v - origin) * perCell_, -4.0e15, 4.0e15);
    const auto i = static_cast<std::int64_t>(k);  // toward zero: one less below zero
    return k < static_cast<double>(i) ? i - 1 : i;
  }
  double left_ = 0.0;
  double bottom_ = 0.0;
  double cell_ = 1.0;
  double perCell_ = 1.0;
  std::size_t buckets_ = 16;
};

// The segments the split scan may pair, found by their boxes. Few segments are kept
// in as many columns by their boxes' left sides, which a query searches from its own
// left side less the widest box to its right side, and the pieces added since in a
// short list of their own; many, or few whose queries look at too many entries
// (boxes lying above one another over a long stretch, or many pieces), are filed in
// a grid of cells instead.
//
// The list's leading run of edges of one checked contour is not filed: pieces only
// ever join the list at its tail, so no segment lies before such an edge but those of
// its own contour, which never ask for it.
class SegmentGrid {
 public:
  explicit SegmentGrid(const CutSegmentList& segments) : segments_(segments) {
    if (segments.Count() <= kSortedSegments) {
      FileInColumns();
      return;
    }
    FileInCells();
  }

  void Insert(CutSegment* s) {
    if (sorted_) {
      const Entry entry = EntryOf(s);
      reach_ = std::max({reach_, std::fabs(entry.left), std::fabs(entry.right), std::fabs(entry.bottom),
                         std::fabs(entry.top)});
      pieces_.push_back(entry);
      piecesBox_.left = std::min(piecesBox_.left, entry.left);
      piecesBox_.right = std::max(piecesBox_.right, entry.right);
      piecesBox_.bottom = std::min(piecesBox_.bottom, entry.bottom);
      piecesBox_.top = std::max(piecesBox_.top, entry.top);
      ++work_;
      return;
    }
    const Range r = RangeOf(s);
    for (std::int64_t i = r.x0; i <= r.x1; ++i)
      for (std::int64_t j = r.y0; j <= r.y1; ++j) {
        std::int32_t& head = addedHead_[Index(i, j)];
        added_.push_back({s, head});
        head = static_cast<std::int32_t>(added_.size() - 1);
      }
  }

  void Erase(CutSegment* s) {
    if (sorted_) {
      if (leadContour_ != 0 && s->checkedContour_ == leadContour_ && s->order_ <= leadEnd_) return;  // not filed
      work_ += pieces_.size() + 1;
      for (Entry& e : pieces_) {
        if (e.segment != s) continue;
        e = pieces_.back();
        pieces_.pop_back();
        return;
      }
      const std::size_t k = Column(EntryOf(s).left);
      work_ += columnStart_[k + 1] - columnStart_[k];
      for (std::uint32_t i = columnStart_[k]; i < columnStart_[k + 1]; ++i) {
        if (entries_[i].segment != s) continue;
        entries_[i].segment = nullptr;
        return;
      }
      // Not where its box files it: never leave an entry behind for a segment that
      // goes.
      work_ += entries_.size();
      for (Entry& e : entries_)
        if (e.segment == s) e.segment = nullptr;
      return;
    }
    const Range r = RangeOf(s);
    for (std::int64_t i = r.x0; i <= r.x1; ++i) {
      for (std::int64_t j = r.y0; j <= r.y1; ++j) {
        const std::size_t k = Index(i, j);
        for (std::uint32_t f = start_[k]; f < start_[k + 1]; ++f)
          if (filed_[f] == s) filed_[f] = nullptr;
        for (std::int32_t a = addedHead_[k]; a >= 0; a = added_[static_cast<std::size_t>(a)].next)
          if (added_[static_cast<std::size_t>(a)].segment == s) added_[static_cast<std::size_t>(a)].segment = nullptr;
      }
    }
  }

  // The segments after `s` in the list whose boxes meet its box, in list order.
  void Candidates(CutSegment* s, std::vector<CutSegment*>& out) {
    out.clear();
    auto consider = [&](CutSegment* t) {
      if (t->checkedContour_ != 0 && t->checkedContour_ == s->checkedContour_) return;
      if (CutSegmentList::IsAfter(t, s) && BoxesMeet(s, t)) out.push_back(t);
    };
    if (sorted_ && work_ > budget_) {
      // Too many entries looked at: the cells answer the rest of the scan.
      sorted_ = false;
      entries_ = {};
      pieces_ = {};
      FileInCells();
    }
    if (sorted_) {
      // The slack bounds the hair by which this box and any entry's may miss and
      // still meet, and a box whose left side lies below `from` ends before this one
      // begins.
      const Entry box = EntryOf(s);
      const double reach = std::max({reach_, std::fabs(box.left), std::fabs(box.right), std::fabs(box.bottom),
                                     std::fabs(box.top)});
      const double slack = 4 * reach * 1e-12 + 2e-12;
      auto meets = [&](const Entry& e) {
        return e.left <= box.right + slack && e.right + slack >= box.left && e.bottom <= box.top + slack &&
               e.top + slack >= box.bottom;
      };
      auto take = [&](const Entry& e) {
        if (meets(e)) consider(e.segment);
      };
      // The columns hold only edges of the contour `filedContour_` (when not 0), of
      // which a query from that contour takes none, and only boxes within their
      // common box.
      if ((filedContour_ == 0 || s->checkedContour_ != filedContour_) && meets(filedBox_)) {
        const double from = box.left - 2 * slack - width_ * (1 + 1e-9);
        const std::size_t c1 = Column(box.right + slack);
        const std::uint32_t first = columnStart_[Column(from)];
        const std::uint32_t last = columnStart_[c1 + 1];
        work_ += last - first;
        for (std::uint32_t i = first; i < last; ++i)
          if (entries_[i].segment) take(entries_[i]);
      }
      // The pieces lie within the box of all pieces added so far.
      if (!pieces_.empty() && meets(piecesBox_)) {
        work_ += pieces_.size();
        for (const Entry& e : pieces_) take(e);
      }
      ++work_;
    } else {
      ++stamp_;
      const Range r = RangeOf(s);
      auto once = [&](CutSegment* t) {
        if (!t || t->stamp_ == stamp_) return;
        t->stamp_ = stamp_;
        consider(t);
      };
      for (std::int64_t i = r.x0; i <= r.x1; ++i) {
        for (std::int64_t j = r.y0; j <= r.y1; ++j) {
          const std::size_t k = Index(i, j);
          for (std::uint32_t f = start_[k]; f < start_[k + 1]; ++f) once(filed_[f]);
          for (std::int32_t a = addedHead_[k]; a >= 0; a = added_[static_cast<std::size_t>(a)].next)
            once(added_[static_cast<std::size_t>(a)].segment);
        }
      }
    }
    if (out.size() > 1)
      std::sort(out.begin(), out.end(),
                [](const CutSegment* a, const CutSegment* b) { return a->order_ < b->order_; });
  }

 private:
  using Range = CutHashedCells::Range;
  // Up to this many segments the columns cost less to make than the cells.
  static constexpr std::size_t kSortedSegments = 1024;

  struct Entry {
    double left, right, bottom, top;
    CutSegment* segment;
  };
  static Entry EntryOf(const CutSegment* s) {
    return {std::min(s->Start->X, s->End->X), std::max(s->Start->X, s->End->X), std::min(s->Start->Y, s->End->Y),
            std::max(s->Start->Y, s->End->Y), const_cast<CutSegment*>(s)};
  }
  // The first segment after the list's leading run of edges of one checked contour
  // (`lead` takes the run's length).
  static CutSegment* FiledFrom(const CutSegmentList& segments, std::size_t* lead) {
    CutSegment* from = segments.Head();
    std::size_t count = 0;
    if (from && from->checkedContour_ != 0) {
      const std::uint32_t contour = from->checkedContour_;
      while (from && from->checkedContour_ == contour) {
        from = from->NextInList();
        ++count;
      }
    }
    if (lead) *lead = count;
    return from;
  }

  // The column of a left side: never decreasing with it, clamped to the columns.
  std::size_t Column(double left) const {
    if (!(columnWidth_ > 0)) return 0;
    const double c = (left - low_) * perColumn_;
    if (!(c >= 0)) return 0;
    return c >= static_cast<double>(columns_ - 1) ? columns_ - 1 : static_cast<std::size_t>(c);
  }

  // Files the segments of the list now by the left sides of their boxes.
  void FileInColumns() {
    sorted_ = true;
    budget_ = 16 * segments_.Count() + 1024;
    CutSegment* from = FiledFrom(segments_, nullptr);
    if (from != segments_.Head()) {
      leadContour_ = segments_.Head()->checkedContour_;
      leadEnd_ = (from ? from->PrevInList() : segments_.Tail())->order_;
    }
    std::vector<Entry> boxes;
    boxes.reserve(segments_.Count());
    filedContour_ = from ? from->checkedContour_ : 0;
    double high = 0.0;
    for (CutSegment* s = from; s; s = s->NextInList()) {
      boxes.push_back(EntryOf(s));
      const Entry& e = boxes.back();
      filedBox_.left = std::min(filedBox_.left, e.left);
      filedBox_.right = std::max(filedBox_.right, e.right);
      filedBox_.bottom = std::min(filedBox_.bottom, e.bottom);
      filedBox_.top = std::max(filedBox_.top, e.top);
      width_ = std::max(width_, e.right - e.left);
      reach_ = std::max({reach_, std::fabs(e.left), std::fabs(e.right), std::fabs(e.bottom), std::fabs(e.top)});
      if (s->checkedContour_ != filedContour_) filedContour_ = 0;
      low_ = boxes.size() == 1 ? boxes.back().left : std::min(low_, boxes.back().left);
      high = boxes.size() == 1 ? boxes.back().left : std::max(high, boxes.back().left);
    }
    columns_ = std::max<std::size_t>(boxes.size(), 1);
    columnWidth_ = (high - low_) / static_cast<double>(columns_);
    perColumn_ = columnWidth_ > 0 ? 1.0 / columnWidth_ : 0.0;
    columnStart_.assign(columns_ + 1, 0);
    for (const Entry& e : boxes) ++columnStart_[Column(e.left) + 1];
    for (std::size_t k = 1; k <= columns_; ++k) columnStart_[k] += columnStart_[k - 1];
    entries_.resize(boxes.size());
    std::vector<std::uint32_t> fill(columnStart_.begin(), columnStart_.end() - 1);
    for (const Entry& e : boxes) entries_[fill[Column(e.left)]++] = e;
  }

  // Files the segments of the list now in cells, pieces added later in chains per
  // bucket.
  void FileInCells() {
    const CutSegmentList& segments = segments_;
    // Few segments keep their ranges from fitting in a small block; for many,
    // working them out again costs less than the fresh memory to hold them.
    constexpr std::size_t kKeptRanges = 1024;
    std::vector<Range> ranges;
    const bool keep = segments.Count() <= kKeptRanges;
    cells_.Fit(
        segments.Count(),
        [&](auto visit) {
          for (CutSegment* s = segments.Head(); s; s = s->NextInList()) visit(s->Start, s->End);
        },
        keep ? &ranges : nullptr);
    const std::size_t buckets = cells_.Buckets();
    start_.assign(buckets + 1, 0);
    std::size_t lead = 0;
    CutSegment* filedFrom = FiledFrom(segments, &lead);
    std::size_t e = lead;
    for (CutSegment* s = filedFrom; s; s = s->NextInList()) {
      const Range r = keep ? ranges[e++] : RangeOf(s);
      for (std::int64_t i = r.x0; i <= r.x1; ++i)
        for (std::int64_t j = r.y0; j <= r.y1; ++j) ++start_[Index(i, j) + 1];
    }
    for (std::size_t k = 1; k <= buckets; ++k) start_[k] += start_[k - 1];
    filed_.assign(start_[buckets], nullptr);
    std::vector<std::uint32_t> fill(start_.begin(), start_.end() - 1);
    e = lead;
    for (CutSegment* s = filedFrom; s; s = s->NextInList()) {
      const Range r = keep ? ranges[e++] : RangeOf(s);
      for (std::int64_t i = r.x0; i <= r.x1; ++i)
        for (std::int64_t j = r.y0; j <= r.y1; ++j) filed_[fill[Index(i, j)]++] = s;
    }
    addedHead_.assign(buckets, -1);
    added_.clear();
  }

  static bool BoxesMeet(const CutSegment* s, const CutSegment* t) { return SegmentBoxesMeet(s, t); }
  Range RangeOf(const CutSegment* s) const { return cells_.RangeOf(s->Start, s->End); }
  std::size_t Index(std::int64_t i, std::int64_t j) const { return cells_.Bucket(i, j); }

  const CutSegmentList& segments_;
  bool sorted_ = false;
  // The columns: entries by column (an erased one left empty), the columns' bounds,
  // the contour all their edges belong to (0 when not one), the widest box filed and
  // the largest coordinate of any entry so far; the pieces added since; the
  // entries looked at so far against what the columns may take before the cells
  // are made.
  std::vector<Entry> entries_;
  std::vector<std::uint32_t> columnStart_;
  std::size_t columns_ = 1;
  double low_ = 0.0;
  double columnWidth_ = 0.0;
  double perColumn_ = 0.0;  // 1 / columnWidth_: a product grows with the side all the same
  std::uint32_t filedContour_ = 0;
  double width_ = 0.0;
  double reach_ = 0.0;
  // The box of every box filed in the columns, and that of every piece added since.
  Entry filedBox_{std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                  std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(), nullptr};
  std::vector<Entry> pieces_;
  Entry piecesBox_{std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                   std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(), nullptr};
  std::size_t work_ = 0;
  std::size_t budget_ = 0;
  // The leading run left out of the array: its contour and the place of its last.
  std::uint32_t leadContour_ = 0;
  std::int64_t leadEnd_ = 0;

  CutHashedCells cells_;
  std::uint64_t stamp_ = 0;
  std::vector<std::uint32_t> start_;
  std::vector<CutSegment*> filed_;
  // Pieces added since: a chain per cell through one array; a piece erased from the
  // grid leaves its items empty.
  struct Added {
    CutSegment* segment;
    std::int32_t next;
  };
  std::vector<std::int32_t> addedHead_;
  std::vector<Added> added_;
};

// ---- The engine ----

CutClass::CutClass(bool ownsReports) : OwnsReports(ownsReports) {}

void CutClass::ShareBlocksWith(CutClass& other) {
  Nodes.ShareBlocksWith(other.Nodes);
  Segments.ShareBlocksWith(other.Segments);
}

CutClass::~CutClass() {
  Results.clear();
  Segments.Clear();
  Intersections.clear();
  if (OwnsReports) IntersectionReports.Clear();
}

void CutClass::BuildSegments() {
  RequireUsablePoints(ObjectOne.get());
  RequireUsablePoints(ObjectTwo.get());
  for (auto [contour, value] : {std::pair{ObjectTwo.get(), std::uint8_t{2}}, std::pair{ObjectOne.get(), std::uint8_t{1}}}) {
    if (!contour || contour->Points.empty()) continue;
    const bool clockwise = contour->SignedArea() > 0;
    Nodes.Reserve(contour->Points.size());
    const std::vector<CutPoint>& points = contour->Points;
    if (contour->DistinctPoints && Nodes.Count() == 0 && points.size() >= 2 &&
        points.front().X == points.back().X && points.front().Y == points.back().Y) {
      // Each point but the last is a new node, the last the first node again: what
      // the searches would find.
      CutPoint* first = Nodes.AddNew(points[0].X, points[0].Y);
      CutPoint* previous = first;
      for (std::size_t i = 1; i < points.size(); ++i) {
        CutPoint* node = i + 1 < points.size() ? Nodes.AddNew(points[i].X, points[i].Y) : first;
        Segments.Append(Segments.Make(previous, node, clockwise, value));
        previous = node;
      }
      continue;
    }
    CutPoint* previous = Nodes.FindOrAdd(contour->Points[0].X, contour->Points[0].Y);
    for (std::size_t i = 1; i < contour->Points.size(); ++i) {
      CutPoint* node = Nodes.FindOrAdd(contour->Points[i].X, contour->Points[i].Y);
      if (node == previous) continue;
      Segments.Append(Segments.Make(previous, node, clockwise, value));
      previous = node;
    }
  }
}

CutSegment* CutClass::AppendCopy(const CutSegment& from, CutPoint* start, CutPoint* end) {
  CutSegment* copy = Segments.Make(from);
  copy->Start = start;
  copy->End = end;
  copy->checkedContour_ = 0;  // a piece: no longer an edge as checked
  Segments.Append(copy);
  return copy;
}

void CutClass::AppendPiece(const CutSegment& from, CutPoint* start, CutPoint* end) {
  if (start != end) AppendCopy(from, start, end);
}

namespace {

template <class Segment>
bool PointInsideSegment(const CutPoint* p, const Segment* g) {
  if (p == g->Start || p == g->End) return false;
  return IsOnSegment(g->Start->X, g->Start->Y, g->End->X, g->End->Y, p->X, p->Y);
}

void MergeSame(CutSegment* copy, const CutSegment* other) {
  copy->Sides[0] |= other->Sides[0];
  copy->Sides[1] |= other->Sides[1];
  copy->Origin |= other->Origin;
}

void MergeCrosswise(CutSegment* copy, const CutSegment* other) {
  copy->Sides[0] |= other->Sides[1];
  copy->Sides[1] |= other->Sides[0];
  copy->Origin |= other->Origin;
}

void ClearCommonBits(CutSegment* copy) {
  const std::uint8_t common = copy->Sides[0] & copy->Sides[1];
  copy->Sides[0] &= static_cast<std::uint8_t>(~common);
  copy->Sides[1] &= static_cast<std::uint8_t>(~common);
}

bool SameDirection(const CutSegment* a, const CutSegment* b) {
  auto vertical = [](const CutSegment* s) { return NearlyEqual(s->Start->X, s->End->X, 0); };
  auto horizontal = [](const CutSegment* s) { return NearlyEqual(s->Start->Y, s->End->Y, 0); };
  auto downward = [](const CutSegment* s) { return s->Start->Y > s->End->Y; };
  auto leftward = [](const CutSegment* s) { return s->Start->X > s->End->X; };
  if (vertical(a)) return vertical(b) && downward(a) == downward(b);
  if (vertical(b)) return downward(a) == downward(b);
  if (horizontal(a)) return horizontal(b) && leftward(a) == leftward(b);
  return leftward(a) == leftward(b);
}

void Report(int kind, const CutPoint* at, const CutSegment* f, const CutSegment* s) {
  IntersectionReports.Add({*at, kind, *f->Start, *f->End, *s->Start, *s->End});
}

}  // namespace

int CutClass::OverlapSegments(CutSegment* f, CutSegment* s) {
  constexpr int kShared = IntersectionReport::kSharedOverlap;
  // 1. Same start node.
  if (f->Start == s->Start) {
    if (f->End == s->End) {
      CutSegment* c = AppendCopy(*f, f->Start, f->End);
      MergeSame(c, s);
      ClearCommonBits(c);
      Report(IntersectionReport::kCoincident, f->End, f, s);
      Report(IntersectionReport::kCoincident, f->Start, f, s);
      return kCoincident;
    }
    if (PointInsideSegment(s->End, f)) {
      MergeSame(AppendCopy(*f, f->Start, s->End), s);
      AppendCopy(*f, s->End, f->End);
      Report(kShared, s->End, f, s);
      return kSharedOverlap;
    }
    if (PointInsideSegment(f->End, s)) {
      MergeSame(AppendCopy(*s, s->Start, f->End), f);
      AppendCopy(*s, f->End, s->End);
      Report(kShared, f->End, f, s);
      Report(kShared, f->Start, f, s);
      return kSharedOverlap;
    }
    return kSharedNode;
  }
  // 2. Same end node.
  if (f->End == s->End) {
    if (PointInsideSegment(s->Start, f)) {
      AppendCopy(*f, f->Start, s->Start);
      MergeSame(AppendCopy(*f, s->Start, f->End), s);
      Report(kShared, s->Start, f, s);
      Report(kShared, f->End, f, s);
      return kSharedOverlap;
    }
    if (PointInsideSegment(f->Start, s)) {
      AppendCopy(*s, s->Start, f->Start);
      MergeSame(AppendCopy(*s, f->Start, s->End), f);
      Report(kShared, f->Start, f, s);
      Report(kShared, f->End, f, s);
      return kSharedOverlap;
    }
    return kSharedNode;
  }
  // 3. The start of one is the end of the other.
  for (auto [a, b] : {std::pair{f, s}, std::pair{s, f}}) {
    if (a->Start != b->End) continue;
    if (a->End == b->Start) {
      CutSegment* c = AppendCopy(*a, a->Start, a->End);
      MergeCrosswise(c, b);
      ClearCommonBits(c);
      Report(IntersectionReport::kCoincident, a->End, f, s);
      Report(IntersectionReport::kCoincident, a->Start, f, s);
      return kCoincident;
    }
    if (PointInsideSegment(b->Start, a)) {
      MergeCrosswise(AppendCopy(*a, a->Start, b->Start), b);
      AppendCopy(*a, b->Start, a->End);
      Report(kShared, b->Start, f, s);
      Report(kShared, a->Start, f, s);
      return kSharedOverlap;
    }
    if (PointInsideSegment(a->End, b)) {
      AppendCopy(*b, b->Start, a->End);
      MergeCrosswise(AppendCopy(*b, a->End, b->End), a);
      Report(kShared, a->End, f, s);
      Report(kShared, a->Start, f, s);
      return kSharedOverlap;
    }
    return kSharedNode;
  }
  // 4. No shared node.
  CutSegment* a = nullptr;
  CutSegment* b = nullptr;
  for (auto [first, second] : {std::pair{f, s}, std::pair{s, f}}) {
    if (PointInsideSegment(second->Start, first)) {
      a = first;
      b = second;
      break;
    }
    if (PointInsideSegment(second->End, first) && !PointInsideSegment(first->Start, second)) {
      if (PointInsideSegment(first->End, second)) {
        // Along A: A.start, B.end, A.end; B runs the other way.
        AppendCopy(*first, first->Start, second->End);
        MergeCrosswise(AppendCopy(*first, second->End, first->End), second);
        AppendCopy(*second, second->Start, first->End);
        Report(IntersectionReport::kOverlap, second->End, f, s);
        Report(IntersectionReport::kOverlap, first->End, f, s);
        return kOverlap;
      }
      // B's end touches A's inside.
      AppendCopy(*second, second->Start, second->End);
      AppendCopy(*first, second->End, first->End);
      AppendCopy(*first, first->Start, second->End);
      Report(IntersectionReport::kTouch, second->End, f, s);
      return kTouch;
    }
  }
  if (!a) return kNothing;
  // 5. B's start lies inside A.
  if (!PointInsideSegment(b->End, a)) {
    if (PointInsideSegment(a->Start, b)) {
      // Along A: A.start, B.start, A.end; B's end lies before A's start.
      AppendCopy(*a, b->Start, a->End);
      MergeCrosswise(AppendCopy(*a, a->Start, b->Start), b);
      AppendCopy(*b, a->Start, b->End);
      Report(IntersectionReport::kOverlap, a->Start, f, s);
      Report(IntersectionReport::kOverlap, b->Start, f, s);
      return kOverlap;
    }
    if (!PointInsideSegment(a->End, b)) {
      AppendCopy(*a, a->Start, b->Start);
      AppendCopy(*a, b->Start, a->End);
      AppendCopy(*b, b->Start, b->End);
      Report(IntersectionReport::kTouch, b->Start, f, s);
      return kTouch;
    }
    // Along A: A.start, B.start, A.end, B.end.
    AppendCopy(*a, a->Start, b->Start);
    MergeSame(AppendCopy(*a, b->Start, a->End), b);
    AppendCopy(*b, a->End, b->End);
    Report(IntersectionReport::kOverlap, b->Start, f, s);
    Report(IntersectionReport::kOverlap, a->End, f, s);
    return kOverlap;
  }
  // Both ends of B inside A.
  if (SameDirection(a, b)) {
    AppendCopy(*a, a->Start, b->Start);
    MergeSame(AppendCopy(*b, b->Start, b->End), a);
    AppendCopy(*a, b->End, a->End);
  } else {
    AppendCopy(*a, a->Start, b->End);
    MergeCrosswise(AppendCopy(*a, b->End, b->Start), b);
    AppendCopy(*a, b->Start, a->End);
  }
  Report(kShared, b->Start, f, s);
  Report(kShared, b->End, f, s);
  return kSharedOverlap;
}

int CutClass::CrossSegments(CutSegment* f, CutSegment* s) {
  double x = 0;
  double y = 0;
  if (!IntersectSegments(f->Start->X, f->Start->Y, f->End->X, f->End->Y, s->Start->X, s->Start->Y, s->End->X,
                         s->End->Y, x, y, false))
    return kNothing;
  CutPoint* node = Nodes.FindOrAdd(x, y);
  // A hit that rounds onto an end node of one segment splits only the other; a hit
  // on an end of both is where they already meet. The other is split only where the
  // node lies on it: two nodes a rounding error apart (sines of whole turns) can put
  // the node just beyond the other's end, and the pieces would run back over it,
  // overlap it and be split back into the same segments without end.
  const bool endOfF = node == f->Start || node == f->End;
  const bool endOfS = node == s->Start || node == s->End;
  if (endOfF && endOfS) return kNothing;
  if ((endOfF && !PointInsideSegment(node, s)) || (endOfS && !PointInsideSegment(node, f))) return kNothing;
  AppendPiece(*f, f->Start, node);
  AppendPiece(*f, node, f->End);
  AppendPiece(*s, s->Start, node);
  AppendPiece(*s, node, s->End);
  Report(IntersectionReport::kCrossing, node, f, s);
  return kCrossing;
}

void CutClass::SplitSegments() {
  SegmentGrid grid(Segments);
  std::vector<CutSegment*> candidates;
  // Every split replaces a pair by its pieces at a node, so the splits an arrangement
  // needs are bounded by the pairs it can come to hold. Nodes a hair apart that the
  // tolerance tells apart from each other but not from the edges between them (near
  // 0, where it is no longer relative) can split each other's pieces back into the
  // same pairs without end; past this bound the scan gives up.
  const double n = static_cast<double>(Segments.Count());
  const double budget = 4.0 * n * n + 1024.0;
  double steps = 0.0;
  // Such nodes split the same pair of segments again and again: a pair met that
  // often again gives up at once.
  constexpr int kPairRepeats = 8;
  struct PairKey {
    const CutPoint* nodes[4];
    bool operator==(const PairKey&) const = default;
  };
  struct PairHash {
    std::size_t operator()(const PairKey& k) const {
      std::size_t h = 0;
      for (const CutPoint* p : k.nodes) h = h * 0x9E3779B97F4A7C15ULL ^ std::hash<const CutPoint*>()(p);
      return h;
    }
  };
  std::unordered_map<PairKey, int, PairHash> splitPairs;
  CutSegment* first = Segments.Head();
  while (first) {
    grid.Candidates(first, candidates);
    bool changed = false;
    for (CutSegment* second : candidates) {
      CutSegment* oldTail = Segments.Tail();
      int answer = OverlapSegments(first, second);
      if (answer == kNothing) answer = CrossSegments(first, second);
      if (answer == kNothing || answer == kSharedNode) continue;
      if (++steps > budget || ++splitPairs[{{first->Start, first->End, second->Start, second->End}}] > kPairRepeats)
        throw CutEngineError(kSplitsDoNotSettle);
      for (CutSegment* added = oldTail->NextInList(); added; added = added->NextInList()) grid.Insert(added);
      ++splits_;
      CutSegment* restart = first->PrevInList();
      grid.Erase(second);
      Segments.Remove(second);
      grid.Erase(first);
      Segments.Remove(first);
      first = restart ? restart : Segments.Head();
      changed = true;
      break;
    }
    if (!changed) first = first->NextInList();
  }
}

namespace {
double DirectionAt(const CutPoint* node, const CutSegment* s) {
  const CutPoint* other = s->Start == node ? s->End : s->Start;
  if (other->X == node->X && other->Y == node->Y) return 0.0;
  return std::atan2(other->Y - node->Y, other->X - node->X);
}

void SortByDirection(const CutPoint* node, std::vector<CutSegment*>& list) {
  std::vector<std::pair<double, CutSegment*>> keyed;
  keyed.reserve(list.size());
  for (CutSegment* s : list) keyed.push_back({DirectionAt(node, s), s});
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < list.size(); ++i) list[i] = keyed[i].second;
}
}  // namespace

std::vector<CutSegment*> CutClass::SegmentsAt(const CutPoint* node) const {
  std::vector<CutSegment*> list;
  for (CutSegment* s = Segments.Head(); s; s = s->NextInList())
    if (s->Start == node || s->End == node) list.push_back(s);
  SortByDirection(node, list);
  return list;
}

void CutClass::JoinSegments() {
  // The segments around each node in list order, found in one pass over the list.
  // Most nodes have two, which are kept in the node's own entry; a node with more (a
  // crossing) chains the others back from its last.
  const std::size_t nodeCount = Nodes.Count();
  constexpr std::uint32_t kNone = ~std::uint32_t{0};
  struct Around {
    CutSegment* first[2];
    std::uint32_t count;  // segments at the node
    std::uint32_t last;   // its last segment beyond the first two in `more`, or kNone
  };
  struct More {
    CutSegment* segment;
    std::uint32_t before;  // the node's segment before it in `more`, or kNone
  };
  std::vector<Around> around(nodeCount, Around{{nullptr, nullptr}, 0, kNone});
  std::vector<More> more;
  auto placeOf = [&](const CutPoint* node) -> long { return Nodes.PlaceOf(node); };
  auto note = [&](long place, CutSegment* s) {
    Around& at = around[static_cast<std::size_t>(place)];
    if (at.count < 2) {
      at.first[at.count] = s;
    } else {
      more.push_back({s, at.last});
      // Far fewer than 2^32 segment ends fit in memory.
      at.last = static_cast<std::uint32_t>(more.size() - 1);
    }
    ++at.count;
  };
  for (CutSegment* s = Segments.Head(); s; s = s->NextInList()) {
    const long a = placeOf(s->Start);
    const long b = placeOf(s->End);
    if (a >= 0) note(a, s);
    if (b >= 0 && b != a) note(b, s);
  }
  std::vector<CutSegment*> list;
  for (std::size_t n = 0; n < nodeCount; ++n) {
    const CutPoint* node = Nodes.At(n);
    const Around& at = around[n];
    if (at.count == 0) continue;
    // One or two segments link to each other the same way in either order, so they
    // are taken where they were gathered; more are put in list order and sorted by
    // direction first.
    const std::size_t count = at.count;
    CutSegment* const* items = at.first;
    if (count > 2) {
      list.resize(count);
      list[0] = at.first[0];
      list[1] = at.first[1];
      std::size_t k = count;
      for (std::uint32_t m = at.last; m != kNone; m = more[m].before) list[--k] = more[m].segment;
      SortByDirection(node, list);
      items = list.data();
    }
    std::uint8_t origins = 0;
    for (std::size_t i = 0; i < count; ++i) {
      CutSegment* p = items[i];
      CutSegment* b = items[i + 1 < count ? i + 1 : 0];
      origins |= p->Origin;
      if (p->Start == node) {
        if (b->Start == node) {
          p->NextAtStart = {b, 0, 1};
          b->PrevAtStart = {p, 1, 1};
        } else if (b->End == node) {
          p->NextAtStart = {b, 1, 0};
          b->PrevAtEnd = {p, 1, 1};
        } else {
          throw CutEngineError("loose next segment in CutClass::JoinSegments()");
        }
      } else if (p->End == node) {
        if (b->Start == node) {
          p->NextAtEnd = {b, 0, 1};
          b->PrevAtStart = {p, 0, 0};
        } else if (b->End == node) {
          p->NextAtEnd = {b, 1, 0};
          b->PrevAtEnd = {p, 0, 0};
        } else {
          throw CutEngineError("loose next segment (2) in CutClass::JoinSegments()");
        }
      } else {
        throw CutEngineError("loose this segment in CutClass::JoinSegments()");
      }
    }
    if ((origins & 3) == 3) inputsMeet_ = true;
  }
}

void CutClass::TraceFaces() { TraceFaces(nullptr); }

void CutClass::TraceFaces(bool (*keep)(std::uint8_t sides)) {
  for (CutSegment* s = Segments.Head(); s; s = s->NextInList()) s->visited_[0] = s->visited_[1] = false;
  const std::size_t limit = 2 * Segments.Count() + 2;
  // Few segments gather a face's points in one list kept for every face and copy
  // them at their final size, which spares the face's list its growing; many trace
  // straight into the face, where a second list as long would cost fresh pages.
  constexpr std::size_t kGatheredSegments = 4096;
  const bool gather = Segments.Count() <= kGatheredSegments;
  std::vector<CutPoint> trace;
  // A face passes each segment at most once each way.
  if (gather) trace.reserve(2 * Segments.Count());
  for (CutSegment* s = Segments.Head(); s; s = s->NextInList()) {
    for (int startDirection = 1; startDirection >= 0; --startDirection) {
      if (s->visited_[startDirection]) continue;
      // A gathered face is made only once it is known to be kept.
      std::unique_ptr<CutObject> face = gather ? nullptr : std::make_unique<CutObject>();
      std::vector<CutPoint>& points = gather ? trace : face->Points;
      points.clear();
      std::uint8_t sides = 0;
      CutSegment* segment = s;
      int direction = startDirection;
      for (std::size_t steps = 0; steps < limit; ++steps) {
        const CutPoint* arrival = direction == 1 ? segment->Start : segment->End;
        points.push_back({arrival->X, arrival->Y});
        sides |= segment->Sides[direction == 0 ? 0 : 1];
        segment->visited_[direction] = true;
        const CutLink& link = direction == 1 ? segment->NextAtStart : segment->NextAtEnd;
        if (!link.Segment) throw CutEngineError("loose this segment in CutClass::JoinSegments()");
        segment = link.Segment;
        direction = link.First;
        if (segment == s && direction == startDirection) break;
      }
      if (keep && !keep(sides)) continue;
      if (gather) {
        face = std::make_unique<CutObject>();
        face->Points.reserve(trace.size() + 1);
        face->Points.assign(trace.begin(), trace.end());
      }
      face->SideFlags = sides;
      face->AddPoint(face->Points.front().X, face->Points.front().Y);
      Results.push_front(std::move(face));
    }
  }
}

// ---- Self-crossing contours ----

namespace {
void BuildSplitLinkTrace(CutClass& engine) {
  engine.BuildSegments();
  engine.SplitSegments();
  engine.JoinSegments();
  engine.TraceFaces();
}
}  // namespace

void MergeTouchingContours(std::vector<std::unique_ptr<CutObject>>& contours) {
  // A merge that gives back as many faces as it took can give faces that touch
  // again in the same way, for ever: after as many such merges as could ever be
  // of use the contours are left as they are.
  std::size_t idleMergesLeft = 4 * contours.size() + 16;
  for (;;) {
    std::size_t ia = contours.size();
    std::size_t ib = contours.size();
    for (std::size_t i = 0; i < contours.size() && ia == contours.size(); ++i) {
      for (std::size_t j = i + 1; j < contours.size(); ++j) {
        if (contours[i]->SharesPoint(*contours[j])) {
          ia = i;
          ib = j;
          break;
        }
      }
    }
    if (ia == contours.size()) return;
    CutClass nested;
    nested.ObjectOne = std::move(contours[ia]);
    nested.ObjectTwo = std::move(contours[ib]);
    contours.erase(contours.begin() + static_cast<std::ptrdiff_t>(ib));
    contours.erase(contours.begin() + static_cast<std::ptrdiff_t>(ia));
    BuildSplitLinkTrace(nested);
    // The faces come out head first, which is the reverse of tracing order.
    const std::size_t before = contours.size();
    for (auto& face : nested.Results)
      if (face->SideFlags == 0) contours.push_back(std::move(face));
    if (contours.size() - before >= 2 && idleMergesLeft-- == 0) return;
  }
}

namespace {

// An edge of a contour by its two nodes, for the checks below that build nothing.
struct Edge {
  CutPoint* Start;
  CutPoint* End;
};

// PointInsideSegment, answered at once for a point that lies off the edge's box by
// more than the tolerance IsOnSegment allows at its ends (most points the check asks
// about are the far ends of neighbouring edges).
bool InsideEdge(const CutPoint* p, const Edge* g) {
  auto off = [](double v, double a, double b) {
    const double reach = (std::fabs(v) + std::fabs(a) + std::fabs(b)) * 1e-13 + 1e-12;
    return v < std::min(a, b) - reach || v > std::max(a, b) + reach;
  };
  if (off(p->X, g->Start->X, g->End->X) || off(p->Y, g->Start->Y, g->End->Y)) return false;
  return PointInsideSegment(p, g);
}

// What the overlap analysis answers for the pair (f listed before s), followed branch
// by branch without making pieces: 0 nothing, 2 a shared node only, -1 any answer
// that replaces the pair by pieces.
int OverlapClass(const Edge* f, const Edge* s) {
  constexpr int kSplits = -1;
  if (f->Start == s->Start) {
    if (f->End == s->End || InsideEdge(s->End, f) || InsideEdge(f->End, s)) return kSplits;
    return CutClass::kSharedNode;
  }
  if (f->End == s->End) {
    if (InsideEdge(s->Start, f) || InsideEdge(f->Start, s)) return kSplits;
    return CutClass::kSharedNode;
  }
  // The pair both ways round, f first (written out: a list of the two pairs would be
  // made afresh for every pair the check asks about).
  auto chained = [](const Edge* a, const Edge* b) {
    return a->End == b->Start || InsideEdge(b->Start, a) || InsideEdge(a->End, b) ? kSplits : CutClass::kSharedNode;
  };
  if (f->Start == s->End) return chained(f, s);
  if (s->Start == f->End) return chained(s, f);
  auto inside = [](const Edge* first, const Edge* second) {
    return InsideEdge(second->Start, first) || (InsideEdge(second->End, first) && !InsideEdge(first->Start, second));
  };
  if (inside(f, s) || inside(s, f)) return kSplits;
  return CutClass::kNothing;
}

// Whether the crossing test splits the pair, given the nodes listed so far from
// place `from` on (those of the edges' contour).
bool CrossingSplits(const Edge* f, const Edge* s, const CutPointList& nodes, std::size_t from) {
  double x = 0;
  double y = 0;
  if (!IntersectSegments(f->Start->X, f->Start->Y, f->End->X, f->End->Y, s->Start->X, s->Start->Y, s->End->X,
                         s->End->Y, x, y, false))
    return false;
  const CutPoint* node = nodes.FindEqualFrom(x, y, from);
  if (!node) return true;  // a new node, an end of neither
  const bool endOfF = node == f->Start || node == f->End;
  const bool endOfS = node == s->Start || node == s->End;
  if (endOfF && endOfS) return false;
  if (endOfF) return PointInsideSegment(node, s);
  if (endOfS) return PointInsideSegment(node, f);
  return true;
}

// Calls visit(e, o) (e < o, places in `edges`) once for every pair of edges whose
// boxes meet, in order of e, until visit answers true. Answered from a grid over the
// edges' boxes.
template <class Visit>
void ForEachPairWhoseBoxesMeet(const std::vector<Edge>& edges, Visit visit) {
  if (edges.empty()) return;
  CutHashedCells cells;
  using Range = CutHashedCells::Range;
  std::vector<Range> ranges;
  cells.Fit(
      edges.size(),
      [&](auto each) {
        for (const Edge& e : edges) each(e.Start, e.End);
      },
      &ranges);
  const std::size_t buckets = cells.Buckets();
  std::vector<std::uint32_t> start(buckets + 1, 0);
  for (const Range& r : ranges)
    for (std::int64_t j = r.y0; j <= r.y1; ++j)
      for (std::int64_t i = r.x0; i <= r.x1; ++i) ++start[cells.Bucket(i, j) + 1];
  for (std::size_t k = 1; k <= buckets; ++k) start[k] += start[k - 1];
  std::vector<std::uint32_t> filed(start[buckets]);
  {
    std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
    for (std::uint32_t e = 0; e < edges.size(); ++e) {
      const Range& r = ranges[e];
      for (std::int64_t j = r.y0; j <= r.y1; ++j)
        for (std::int64_t i = r.x0; i <= r.x1; ++i) filed[fill[cells.Bucket(i, j)]++] = e;
    }
  }
  // Every pair whose boxes meet shares a cell, so it is met at least once.
  std::vector<std::uint32_t> seen(edges.size(), static_cast<std::uint32_t>(-1));
  for (std::uint32_t e = 0; e < edges.size(); ++e) {
    const Range& r = ranges[e];
    for (std::int64_t j = r.y0; j <= r.y1; ++j) {
      for (std::int64_t i = r.x0; i <= r.x1; ++i) {
        const std::size_t k = cells.Bucket(i, j);
        for (std::uint32_t f = start[k]; f < start[k + 1]; ++f) {
          const std::uint32_t o = filed[f];
          if (o <= e || seen[o] == e) continue;
          seen[o] = e;
          if (!SegmentBoxesMeet(&edges[e], &edges[o])) continue;
          if (visit(e, o)) return;
        }
      }
    }
  }
}

// The same as ForEachPairWhoseBoxesMeet (pairs in another order) from the edges'
// boxes filed in as many columns by their left sides, each box looking right only as
// far as its own right side: cheaper than the grid where few edges lie above one
// another, as along most outlines. Gives up, answering false, after looking at more
// pairs than the grid would (edges that mostly lie above one another); else true.
template <class Visit>
bool SweepPairsWhoseBoxesMeet(const std::vector<Edge>& edges, Visit visit) {
  struct Box {
    double left, right, bottom, top;
  };
  const std::size_t n = edges.size();
  if (n == 0) return true;
  std::vector<Box> boxes;
  boxes.reserve(n);
  double low = std::numeric_limits<double>::infinity();
  double high = -low;
  double farthest = 0.0;
  for (const Edge& g : edges) {
    const Box box{std::min(g.Start->X, g.End->X), std::max(g.Start->X, g.End->X), std::min(g.Start->Y, g.End->Y),
                  std::max(g.Start->Y, g.End->Y)};
    low = std::min(low, box.left);
    high = std::max(high, box.left);
    farthest = std::max({farthest, std::fabs(box.left), std::fabs(box.right), std::fabs(box.bottom), std::fabs(box.top)});
    boxes.push_back(box);
  }
  // At least the hair BoxSlack allows between any two of these boxes.
  const double slack = 2 * farthest * 1e-12 + 1e-12;
  // A column never decreases with the left side, so a box in a later column lies
  // farther right than every box in an earlier one.
  const double width = (high - low) / static_cast<double>(n);
  const double perWidth = width > 0 ? 1.0 / width : 0.0;
  auto column = [&](double left) -> std::size_t {
    if (!(width > 0)) return 0;
    const double c = (left - low) * perWidth;
    if (!(c >= 0)) return 0;  // 0 times an infinite 1 / width
    return c >= static_cast<double>(n - 1) ? n - 1 : static_cast<std::size_t>(c);
  };
  std::vector<std::uint32_t> columnOf(n);
  std::vector<std::uint32_t> start(n + 1, 0);
  for (std::size_t e = 0; e < n; ++e) {
    columnOf[e] = static_cast<std::uint32_t>(column(boxes[e].left));
    ++start[columnOf[e] + 1];
  }
  for (std::size_t k = 1; k <= n; ++k) start[k] += start[k - 1];
  // The edges and their boxes in column order, and for each place the left side
  // farthest left in its column.
  std::vector<std::uint32_t> filed(n);
  std::vector<Box> filedBoxes(n);
  std::vector<double> leftmost(n, std::numeric_limits<double>::infinity());
  {
    std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
    for (std::uint32_t e = 0; e < n; ++e) {
      const std::uint32_t k = columnOf[e];
      const std::uint32_t place = fill[k]++;
      filed[place] = e;
      filedBoxes[place] = boxes[e];
      leftmost[k] = std::min(leftmost[k], boxes[e].left);
    }
  }
  std::vector<double> columnLeft(n);
  for (std::size_t k = 0; k < n; ++k)
    for (std::uint32_t q = start[k]; q < start[k + 1]; ++q) columnLeft[q] = leftmost[k];
  std::size_t budget = 16 * n + 64;
  auto meet = [&](std::uint32_t p, std::uint32_t q, bool& stop) {
    const Box& a = filedBoxes[p];
    const Box& b = filedBoxes[q];
    if (b.left > a.right + slack || a.left > b.right + slack || b.bottom > a.top + slack || a.bottom > b.top + slack)
      return;
    const std::uint32_t e = std::min(filed[p], filed[q]);
    const std::uint32_t o = std::max(filed[p], filed[q]);
    // Boxes that meet without the slack meet with it too.
    const bool inside = b.left <= a.right && a.left <= b.right && b.bottom <= a.top && a.bottom <= b.top;
    stop = (inside || SegmentBoxesMeet(&edges[e], &edges[o])) && visit(e, o);
  };
  bool stop = false;
  for (std::size_t k = 0; k < n; ++k) {
    const std::uint32_t end = start[k + 1];
    for (std::uint32_t p = start[k]; p < end; ++p) {
      const double right = filedBoxes[p].right + slack;
      for (std::uint32_t q = p + 1; q < end; ++q) {
        if (budget-- == 0) return false;
        meet(p, q, stop);
        if (stop) return true;
      }
      // The columns to the right, in order, as far as the first whose boxes all
      // begin beyond this one.
      for (std::uint32_t q = end; q < n && columnLeft[q] <= right; ++q) {
        if (budget-- == 0) return false;
        meet(p, q, stop);
        if (stop) return true;
      }
    }
  }
  return true;
}

// Up to this many edges the sweep costs less than the grid. Beyond, an outline's
// flanks, where many edges lie above one another over a long stretch, give the sweep
// pairs that grow faster than the grid's.
constexpr std::size_t kSweepEdges = 4096;

// How many pairs of the edges the split scan would replace, counted up to `limit`:
// with no split along the way it tries each pair whose boxes meet once, and the count
// does not depend on the order of the pairs. The edges' nodes are those of `nodes`
// from place `from` on.
std::size_t CountPairSplits(const std::vector<Edge>& edges, const CutPointList& nodes, std::size_t from,
                            std::size_t limit) {
  std::size_t count = 0;
  auto visit = [&](std::uint32_t e, std::uint32_t o) {
    const int answer = OverlapClass(&edges[e], &edges[o]);
    if (answer < 0 || (answer == CutClass::kNothing && CrossingSplits(&edges[e], &edges[o], nodes, from))) ++count;
    return count >= limit;
  };
  if (edges.size() <= kSweepEdges && SweepPairsWhoseBoxesMeet(edges, visit)) return count;
  count = 0;
  ForEachPairWhoseBoxesMeet(edges, visit);
  return count;
}

// A contour whose own edges meet more often than this is given its outline by one
// arrangement of its edges cut at every meeting (OuterOutline); fewer meetings go
// the way of the merged faces, whose cost grows with the faces times the points.
constexpr std::size_t kFewSelfMeetings = 8;

// The nodes and edges the arrangement of a contour alone would have, its nodes made
// in `nodes` after the `from` it holds. Answers false, at the first point that equals
// one of those (the contour alone would have a node of its own there), without
// making the rest.
bool BuildContourEdges(const CutObject& contour, CutPointList& nodes, std::vector<Edge>& edges,
                       std::size_t from = 0) {
  nodes.Reserve(contour.Points.size());
  edges.reserve(contour.Points.size());
  auto node = [&](const CutPoint& p) -> CutPoint* {
    bool added = false;
    CutPoint* found = nodes.FindOrAdd(p.X, p.Y, added);
    return added || from == 0 || nodes.PlaceOf(found) >= static_cast<long>(from) ? found : nullptr;
  };
  CutPoint* previous = node(contour.Points[0]);
  if (!previous) return false;
  for (std::size_t i = 1; i < contour.Points.size(); ++i) {
    CutPoint* next = node(contour.Points[i]);
    if (!next) return false;
    if (next == previous) continue;
    edges.push_back({previous, next});
    previous = next;
  }
  return true;
}

// SimpleOutline, its nodes made in `nodes` after those it holds, which they stay
// after (in outline order) when it answers an outline; else, with `restore`, they
// are taken out again (without, the list is the caller's scratch). When a point of
// the contour equals one of the nodes held before (`taken`), the answer would not be
// the contour's alone: null, checking nothing.
std::unique_ptr<CutObject> SimpleOutlineAfter(const CutObject& contour, bool& many, CutPointList& nodes,
                                              bool& taken, bool restore = true) {
  many = false;
  taken = false;
  if (contour.Points.size() < 4) return nullptr;
  const std::size_t from = nodes.Count();
  std::vector<Edge> edges;
  auto none = [&]() -> std::unique_ptr<CutObject> {
    if (restore) nodes.DropFrom(from);
    return nullptr;
  };
  if (!BuildContourEdges(contour, nodes, edges, from)) {
    taken = true;
    return none();
  }
  const std::size_t meetings = CountPairSplits(edges, nodes, from, kFewSelfMeetings + 1);
  many = meetings > kFewSelfMeetings;
  if (meetings > 0 || !contour.IsClosed()) return none();
  const double area = contour.SignedArea();
  if (area == 0) return none();
  const std::size_t n = nodes.Count() - from;
  if (edges.size() < 3 || n != edges.size()) return none();
  // The nodes in outline order: a counter-clockwise contour keeps them from its first
  // point, a clockwise one is walked backwards from its last.
  auto outline = std::make_unique<CutObject>();
  outline->DistinctPoints = true;
  // A counter-clockwise contour keeps its order, so the check holds for the outline.
  outline->SplitsNowhere = area < 0;
  outline->Points.reserve(n + 1);
  for (std::size_t i = 0; i <= n; ++i) {
    // i % n and (2n - 1 - i) % n for i from 0 to n.
    const CutPoint* node =
        area < 0 ? nodes.At(from + (i < n ? i : 0)) : nodes.At(from + (i == 0 || i == n ? n - 1 : n - 1 - i));
    outline->AddPoint(node->X, node->Y);
  }
  if (area > 0) nodes.ReverseFrom(from);
  return outline;
}

// The outline the arrangement traces for a closed contour that meets itself only
// where consecutive edges share their node; null for any other contour. `many` tells
// whether the contour's edges meet each other more than kFewSelfMeetings times. With
// an outline, `kept` (when given) takes the list of its nodes in outline order, made
// with room for `room` nodes.
std::unique_ptr<CutObject> SimpleOutline(const CutObject& contour, bool& many,
                                         std::unique_ptr<CutPointList>* kept = nullptr, std::size_t room = 0) {
  auto list = std::make_unique<CutPointList>();
  if (kept && contour.Points.size() >= 4) list->Reserve(room);
  bool taken = false;
  std::unique_ptr<CutObject> outline = SimpleOutlineAfter(contour, many, *list, taken, false);
  if (outline && kept) *kept = std::move(list);
  return outline;
}

// Which of the points from `first` on (the crossings of a contour) have another of
// them in their cell of the node index or within their reach of it: only those can
// equal each other. Found block by block: the points are sorted by cell within
// square blocks of cells holding a few thousand points each, so that the work on
// one block stays in the cache. A point whose reach leaves its block, or lies too
// far out for cells, counts as crowded (it only costs it the full search).
std::vector<bool> CrowdedCrossings(const std::vector<CutPoint>& points, std::size_t first) {
  const std::size_t count = points.size() - first;
  std::vector<bool> crowded(count, false);
  auto near = [](const CutPoint& p) { return std::fabs(p.X) <= kNodeCellReach && std::fabs(p.Y) <= kNodeCellReach; };
  std::int64_t left = 0, right = -1, bottom = 0, top = -1;
  for (std::size_t h = 0; h < count; ++h) {
    const CutPoint& p = points[first + h];
    if (!near(p)) {
      crowded[h] = true;
      continue;
    }
    const std::int64_t cx = CellOf(p.X);
    const std::int64_t cy = CellOf(p.Y);
    if (right < left) {
      left = right = cx;
      bottom = top = cy;
    }
    left = std::min(left, cx);
    right = std::max(right, cx);
    bottom = std::min(bottom, cy);
    top = std::max(top, cy);
  }
  if (right < left) return crowded;
  constexpr double kPerBlock = 4096;
  const auto side = static_cast<std::int64_t>(std::max(1.0, std::sqrt(static_cast<double>(count) / kPerBlock)));
  const std::int64_t width = (right - left) / side + 1;
  const std::int64_t height = (top - bottom) / side + 1;
  auto blockOf = [&](std::int64_t cx, std::int64_t cy) {
    return static_cast<std::size_t>(((cx - left) / width) * side + (cy - bottom) / height);
  };
  const auto blocks = static_cast<std::size_t>(side * side);
  std::vector<std::uint32_t> start(blocks + 1, 0);
  auto blockOfPoint = [&](std::size_t h) {
    return blockOf(CellOf(points[first + h].X), CellOf(points[first + h].Y));
  };
  for (std::size_t h = 0; h < count; ++h)
    if (!crowded[h]) ++start[blockOfPoint(h) + 1];
  for (std::size_t b = 0; b < blocks; ++b) start[b + 1] += start[b];
  std::vector<std::uint32_t> order(start[blocks]);
  {
    std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
    for (std::size_t h = 0; h < count; ++h)
      if (!crowded[h]) order[fill[blockOfPoint(h)]++] = static_cast<std::uint32_t>(h);
  }
  struct Cell {
    std::int64_t x;
    std::int64_t y;
    std::uint32_t point;
    bool operator<(const Cell& other) const { return x < other.x || (x == other.x && y < other.y); }
  };
  std::vector<Cell> cells;
  for (std::size_t b = 0; b < blocks; ++b) {
    cells.clear();
    for (std::uint32_t i = start[b]; i < start[b + 1]; ++i) {
      const CutPoint& p = points[first + order[i]];
      cells.push_back({CellOf(p.X), CellOf(p.Y), order[i]});
    }
    std::sort(cells.begin(), cells.end());
    auto held = [&](std::int64_t x, std::int64_t y) {
      return std::binary_search(cells.begin(), cells.end(), Cell{x, y, 0});
    };
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const Cell& c = cells[i];
      const bool shared = (i > 0 && !(cells[i - 1] < c)) || (i + 1 < cells.size() && !(c < cells[i + 1]));
      if (shared) {
        crowded[c.point] = true;
        continue;
      }
      const CutPoint& p = points[first + c.point];
      const double slackX = std::max(std::fabs(p.X), 1.0) * 4e-13;
      const double slackY = std::max(std::fabs(p.Y), 1.0) * 4e-13;
      const std::int64_t x0 = CellOf(p.X - slackX), x1 = CellOf(p.X + slackX);
      const std::int64_t y0 = CellOf(p.Y - slackY), y1 = CellOf(p.Y + slackY);
      if (x0 == x1 && y0 == y1) continue;
      if (x0 < left || x1 > right || y0 < bottom || y1 > top || blockOf(x0, y0) != b || blockOf(x1, y1) != b) {
        crowded[c.point] = true;
        continue;
      }
      for (std::int64_t x = x0; x <= x1 && !crowded[c.point]; ++x)
        for (std::int64_t y = y0; y <= y1 && !crowded[c.point]; ++y)
          crowded[c.point] = (x != c.x || y != c.y) && held(x, y);
    }
  }
  return crowded;
}

// The outline of everything a contour that meets itself many times encloses: the
// walk round the outside of the arrangement of its edges, counter-clockwise, which
// touches itself only where the contour crossed itself. Every edge is cut at each
// point where another meets it (a crossing, or an end of another on its inside),
// found pair by pair from a grid over the edges' boxes; the walk then starts at the
// leftmost node and at every node turns to the next piece counter-clockwise from the
// one it came along, as the face tracing does, without linking or tracing the
// inside. The work grows with the edges and their meetings.
//
// A random outline of n points meets itself about n^2 / 10 times, so what each
// meeting costs is what counts: nodes are numbers into one array of positions, a
// meeting is two numbers, and a crossing is looked for among the nodes (the full
// search by position) only when another crossing falls in or beside its cell, or
// to find an end of an edge it may round onto.
std::unique_ptr<CutObject> OuterOutline(const CutObject& contour) {
  CutPointList nodes;
  std::vector<Edge> edges;
  BuildContourEdges(contour, nodes, edges);
  if (edges.empty()) return nullptr;
  // Node numbers: the contour's nodes by their place in `nodes`, then the crossings
  // in the order they are met. A crossing that makes a new node keeps its number for
  // it; one that equals a node made before leaves its number unused. Numbers thus
  // follow the order in which the nodes were made.
  using Id = std::uint32_t;
  const auto vertexCount = static_cast<Id>(nodes.Count());
  std::vector<CutPoint> at;
  at.reserve(vertexCount);
  for (Id i = 0; i < vertexCount; ++i) at.push_back(*nodes.At(i));
  std::vector<Id> startOf(edges.size());
  std::vector<Id> endOf(edges.size());
  for (std::size_t e = 0; e < edges.size(); ++e) {
    startOf[e] = static_cast<Id>(nodes.PlaceOf(edges[e].Start));
    endOf[e] = static_cast<Id>(nodes.PlaceOf(edges[e].End));
  }
  // The meetings in the order the pairs are met: an end of an edge on the inside of
  // another (the edge and the end's node), or a crossing of two edges (the first
  // edge marked, and the second), placed on its edges once its node is known.
  constexpr Id kCrossingMark = 0x80000000u;
  struct Meeting {
    Id edge;
    Id node;  // or the second edge of a crossing
  };
  std::vector<Meeting> meetings;
  ForEachPairWhoseBoxesMeet(edges, [&](std::uint32_t e, std::uint32_t o) {
    const Edge& f = edges[e];
    const Edge& s = edges[o];
    bool touches = false;
    for (auto [a, b, place] : {std::tuple{&f, &s, e}, std::tuple{&s, &f, o}}) {
      for (CutPoint* end : {b->Start, b->End}) {
        if (PointInsideSegment(end, a)) {
          meetings.push_back({place, static_cast<Id>(nodes.PlaceOf(end))});
          touches = true;
        }
      }
    }
    if (touches || f.Start == s.Start || f.Start == s.End || f.End == s.Start || f.End == s.End) return false;
    double x = 0;
    double y = 0;
    if (!IntersectSegments(f.Start->X, f.Start->Y, f.End->X, f.End->Y, s.Start->X, s.Start->Y, s.End->X, s.End->Y,
                           x, y, false))
      return false;
    meetings.push_back({e | kCrossingMark, o});
    at.push_back({x, y});
    return false;
  });
  const std::size_t crossings = at.size() - vertexCount;
  if (at.size() >= kCrossingMark) throw CutEngineError(kSplitsDoNotSettle);
  // A crossing can equal only a node whose cell lies within its reach (the search by
  // position looks no farther), so one with no other crossing there can equal at
  // most an end of an edge: only the others (crowded) join the search by position.
  std::vector<bool> crowded = CrowdedCrossings(at, vertexCount);
  // The nodes of the crossings, in the order the pairs were met, as the search by
  // position would give them: a crowded crossing joins `nodes` (its number kept by
  // its place there), any other is new unless it equals an end of an edge. Each
  // crossing is reported as the split scan reports the crossings it splits at; the
  // meetings are counted per edge.
  std::vector<Id> idOfPlace;  // for places in `nodes` past the contour's nodes
  std::vector<Id> nodeOf(crossings);
  std::vector<Id> reportedEdge(edges.size(), static_cast<Id>(-1));
  auto reportedSegment = [&](Id e) {
    if (reportedEdge[e] == static_cast<Id>(-1))
      reportedEdge[e] = IntersectionReports.AddSegment(at[startOf[e]], at[endOf[e]]);
    return reportedEdge[e];
  };
  std::vector<std::size_t> meetingsStart(edges.size() + 1, 0);
  IntersectionReports.Reserve(crossings);
  std::size_t h = 0;
  for (const Meeting& m : meetings) {
    if (!(m.edge & kCrossingMark)) {
      ++meetingsStart[m.edge + 1];
      continue;
    }
    const Id e = m.edge & ~kCrossingMark;
    const Id o = m.node;
    const auto own = static_cast<Id>(vertexCount + h);
    const CutPoint p = at[own];
    Id node = own;
    const bool search = crowded[h];
    crowded[h] = false;  // from here on: whether a later crossing found this one's node
    if (search) {
      const std::size_t before = nodes.Count();
      const CutPoint* found = nodes.FindOrAdd(p.X, p.Y);
      const auto place = static_cast<std::size_t>(nodes.PlaceOf(found));
      if (nodes.Count() > before) idOfPlace.push_back(own);
      node = place < vertexCount ? static_cast<Id>(place) : idOfPlace[place - vertexCount];
    } else if (const CutPoint* found = nodes.FindEqual(p.X, p.Y)) {
      const auto place = static_cast<std::size_t>(nodes.PlaceOf(found));
      node = place < vertexCount ? static_cast<Id>(place) : idOfPlace[place - vertexCount];
    }
    if (node >= vertexCount && node != own) crowded[node - vertexCount] = true;
    nodeOf[h++] = node;
    const bool onF = node != startOf[e] && node != endOf[e];
    const bool onS = node != startOf[o] && node != endOf[o];
    if (onF) ++meetingsStart[e + 1];
    if (onS) ++meetingsStart[o + 1];
    if (onF || onS)
      IntersectionReports.Add(at[node], IntersectionReport::kCrossing, reportedSegment(e), reportedSegment(o));
  }
  // A crossing that made a node of its own which no other crossing found stands in
  // the chains of its two edges only: the walk finds it there. Every other node is
  // marked in the chains, and its places are listed.
  constexpr Id kListed = 0x80000000u;
  const std::vector<bool>& foundAgain = crowded;
  auto plain = [&](std::size_t crossing) {
    return !foundAgain[crossing] && nodeOf[crossing] == vertexCount + crossing;
  };
  // Each edge as the chain of its nodes from start to end: its meetings in the order
  // met, sorted along the edge, between its two ends.
  for (std::size_t e = 0; e < edges.size(); ++e) meetingsStart[e + 1] += meetingsStart[e];
  std::vector<Id> onEdges(meetingsStart[edges.size()]);
  // The first crossing whose first edge is e (the pairs are met in order of it).
  std::vector<std::size_t> firstCrossing(edges.size() + 1, 0);
  {
    std::vector<std::size_t> fill(meetingsStart.begin(), meetingsStart.end() - 1);
    h = 0;
    for (const Meeting& m : meetings) {
      if (!(m.edge & kCrossingMark)) {
        onEdges[fill[m.edge]++] = m.node | kListed;
        continue;
      }
      const Id e = m.edge & ~kCrossingMark;
      const Id o = m.node;
      const bool own = plain(h);
      const Id node = nodeOf[h] | (own ? 0 : kListed);
      if ((node & ~kListed) != startOf[e] && (node & ~kListed) != endOf[e]) onEdges[fill[e]++] = node;
      if ((node & ~kListed) != startOf[o] && (node & ~kListed) != endOf[o]) onEdges[fill[o]++] = node;
      // From here on a crossing's place in `nodeOf` holds its second edge, marked
      // unless the crossing is plain; its first edge is found by its number.
      nodeOf[h++] = o | (own ? 0 : kListed);
      ++firstCrossing[e + 1];
    }
  }
  for (std::size_t e = 0; e < edges.size(); ++e) firstCrossing[e + 1] += firstCrossing[e];
  std::vector<Meeting>().swap(meetings);
  std::vector<bool>().swap(crowded);
  std::vector<Id>& secondEdge = nodeOf;
  std::vector<std::uint32_t> chainStart(edges.size() + 1, 0);
  std::vector<Id> chains;
  chains.reserve(onEdges.size() + edges.size() + 1);
  std::vector<std::pair<double, Id>> along;
  for (std::size_t e = 0; e < edges.size(); ++e) {
    const CutPoint& s = at[startOf[e]];
    const CutPoint& t = at[endOf[e]];
    const double dx = t.X - s.X;
    const double dy = t.Y - s.Y;
    along.clear();
    for (std::size_t k = meetingsStart[e]; k < meetingsStart[e + 1]; ++k) {
      const CutPoint& p = at[onEdges[k] & ~kListed];
      along.push_back({(p.X - s.X) * dx + (p.Y - s.Y) * dy, onEdges[k]});
    }
    std::sort(along.begin(), along.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    chains.push_back(startOf[e] | kListed);
    along.push_back({0.0, endOf[e] | kListed});
    for (const auto& [distance, node] : along)
      if (node != chains.back()) chains.push_back(node);
    chainStart[e + 1] = static_cast<std::uint32_t>(chains.size());
  }
  std::vector<Id>().swap(onEdges);
  // The listed nodes' places in the chains, by node.
  std::vector<std::pair<Id, std::uint32_t>> listed;
  for (std::uint32_t k = 0; k < chains.size(); ++k)
    if (chains[k] & kListed) listed.push_back({chains[k] & ~kListed, k});
  std::sort(listed.begin(), listed.end());
  // The edge whose chain holds place k.
  auto edgeOf = [&](std::uint32_t k) {
    const auto after = std::upper_bound(chainStart.begin(), chainStart.end(), k);
    return static_cast<std::uint32_t>(after - chainStart.begin() - 1);
  };
  auto nodeAt = [&](std::uint32_t k) { return chains[k] & ~kListed; };
  // The nodes next to a node along the pieces, by the direction to them (atan2, 0
  // for a node at the same place; equal directions in the order the nodes were
  // made), each once.
  std::vector<std::pair<double, Id>> around;
  auto aroundPlace = [&](Id node, std::uint32_t k, std::uint32_t e) {
    const CutPoint& p = at[node];
    for (std::uint32_t m : {k - 1, k + 1}) {
      if (m < chainStart[e] || m >= chainStart[e + 1]) continue;
      const CutPoint& q = at[nodeAt(m)];
      const double angle = q.X == p.X && q.Y == p.Y ? 0.0 : std::atan2(q.Y - p.Y, q.X - p.X);
      around.push_back({angle, nodeAt(m)});
    }
  };
  auto neighbours = [&](Id node) {
    around.clear();
    const std::size_t crossing = node - vertexCount;
    if (node >= vertexCount && !(secondEdge[crossing] & kListed)) {
      const auto firstEdge = static_cast<Id>(
          std::upper_bound(firstCrossing.begin(), firstCrossing.end(), crossing) - firstCrossing.begin() - 1);
      for (const Id e : {firstEdge, secondEdge[crossing]})
        for (std::uint32_t k = chainStart[e]; k < chainStart[e + 1]; ++k)
          if (chains[k] == node) aroundPlace(node, k, e);
    } else {
      auto it = std::lower_bound(listed.begin(), listed.end(), std::pair<Id, std::uint32_t>{node, 0});
      for (; it != listed.end() && it->first == node; ++it) aroundPlace(node, it->second, edgeOf(it->second));
    }
    std::sort(around.begin(), around.end());
    around.erase(std::unique(around.begin(), around.end(),
                             [](const auto& a, const auto& b) { return a.second == b.second; }),
                 around.end());
  };
  Id first = nodeAt(0);
  for (std::uint32_t k = 0; k < chains.size(); ++k) {
    const Id node = nodeAt(k);
    if (at[node].X < at[first].X || (at[node].X == at[first].X && at[node].Y < at[first].Y)) first = node;
  }
  // Leaving the leftmost node on its lowest piece keeps the outside on the right.
  neighbours(first);
  if (around.empty()) return nullptr;
  const Id second = around.front().second;
  auto outline = std::make_unique<CutObject>();
  outline->AddPoint(at[first].X, at[first].Y);
  Id from = first;
  Id to = second;
  for (std::size_t steps = 0;; ++steps) {
    if (steps > 2 * chains.size()) throw CutEngineError(kSplitsDoNotSettle);
    if (from == first && to == second && steps > 0) break;
    outline->AddPoint(at[to].X, at[to].Y);
    neighbours(to);
    std::size_t back = 0;
    while (back < around.size() && around[back].second != from) ++back;
    const Id next = around[(back + 1) % around.size()].second;
    from = to;
    to = next;
  }
  // The last point added is the first again.
  return outline;
}

}  // namespace

namespace {

// SplitIntoSimpleContours; when the contour is recognised as simple, `kept` takes the
// nodes of its outline, At(i) being its point i, in a list with room for `room`.
// With `after`, a contour recognised as simple whose points equal none of the nodes
// that list holds leaves the nodes of its outline there, after those, in the same
// way (`inAfter` tells so), instead of in a list of its own that the caller would
// search again.
std::vector<std::unique_ptr<CutObject>> SplitKeepingNodes(const CutObject& contour, bool recognise,
                                                          std::unique_ptr<CutPointList>* kept, std::size_t room,
                                                          CutPointList* after = nullptr, bool* inAfter = nullptr) {
  RequireUsablePoints(&contour);
  if (recognise) {
    bool many = false;
    bool taken = true;
    std::unique_ptr<CutObject> outline;
    if (after) {
      outline = SimpleOutlineAfter(contour, many, *after, taken);
      *inAfter = outline != nullptr;
    }
    if (taken) outline = SimpleOutline(contour, many, kept, room);
    if (!outline && many) outline = OuterOutline(contour);
    if (outline) {
      std::vector<std::unique_ptr<CutObject>> contours;
      contours.push_back(std::move(outline));
      return contours;
    }
  }
  CutClass nested;
  nested.ObjectOne = std::make_unique<CutObject>(contour);
  nested.ObjectTwo = std::make_unique<CutObject>(contour);
  BuildSplitLinkTrace(nested);
  std::vector<std::unique_ptr<CutObject>> contours;
  for (auto& face : nested.Results) contours.push_back(std::move(face));
  MergeTouchingContours(contours);
  return contours;
}

}  // namespace

std::vector<std::unique_ptr<CutObject>> SplitIntoSimpleContours(const CutObject& contour, bool recognise) {
  return SplitKeepingNodes(contour, recognise, nullptr, 0);
}

// ---- Cut and join ----

void CutClass::LoadContours(bool (*keep)(std::uint8_t sides)) {
  std::vector<std::unique_ptr<CutObject>> first;
  std::vector<std::unique_ptr<CutObject>> second;
  // The nodes of a recognised outline, which the check that recognised it has made.
  std::unique_ptr<CutPointList> firstNodes;
  // Room in it for the nodes of both, so that its index is made once.
  const std::size_t room = (ObjectOne ? ObjectOne->Points.size() : 0) + (ObjectTwo ? ObjectTwo->Points.size() : 0);
  if (ObjectOne) first = SplitKeepingNodes(*ObjectOne, true, &firstNodes, room);
  auto knownApart = [](const CutObject& contour) {
    const std::vector<CutPoint>& points = contour.Points;
    return contour.DistinctPoints && points.size() >= 2 && points.front().X == points.back().X &&
           points.front().Y == points.back().Y;
  };
  // The first contour's outline is built straight on the nodes its check made.
  const bool firstOnNodes = firstNodes && first.size() == 1 && Nodes.Count() == 0 && Segments.IsEmpty() &&
                            firstNodes->Count() + 1 == first.front()->Points.size() && knownApart(*first.front());
  const std::size_t firstCount = firstOnNodes ? firstNodes->Count() : 0;
  // A simple second contour that meets none of those nodes then checks itself on the
  // same list, so that its nodes are made once.
  bool secondOnNodes = false;
  if (ObjectTwo)
    second = firstOnNodes ? SplitKeepingNodes(*ObjectTwo, true, nullptr, 0, firstNodes.get(), &secondOnNodes)
                          : SplitIntoSimpleContours(*ObjectTwo);
  // Room in the node index for every point at once, which the first contour's list
  // brings along when it becomes this engine's list.
  std::size_t points = 0;
  for (const auto* list : {&first, &second})
    for (const auto& contour : *list) points += contour->Points.size();
  // A contour known to split nowhere by itself numbers its edges, which the split
  // scan then does not try against each other while nodes and order are unchanged.
  std::uint32_t contours = 0;
  // Each contour of a list alone makes its nodes and edges (BuildSegments of an
  // engine of its own), and takes the nodes of those before it that equal its own.
  // A contour whose points are known apart is built here directly, as that would
  // build it: its points in order are its nodes, and its edges join each to the next.
  auto distinctEdges = [this](const CutObject& contour, const std::vector<CutPoint*>& nodes, std::uint8_t value,
                              std::uint32_t checked, const std::vector<char>* taken) {
    const bool clockwise = contour.SignedArea() > 0;
    const std::size_t m = nodes.size();
    for (std::size_t i = 0; i < m; ++i) {
      const std::size_t j = i + 1 < m ? i + 1 : 0;
      CutSegment* s = Segments.Make(nodes[i], nodes[j], clockwise, value);
      s->checkedContour_ = taken && ((*taken)[i] || (*taken)[j]) ? 0 : checked;
      Segments.Append(s);
    }
  };
  if (firstOnNodes) {
    Nodes.MoveFrom(*firstNodes);
    Nodes.Reserve(points - Nodes.Count());
    std::vector<CutPoint*> nodes(firstCount);
    for (std::size_t i = 0; i < nodes.size(); ++i) nodes[i] = Nodes.At(i);
    const std::uint32_t checked = first.front()->SplitsNowhere ? ++contours : 0;
    distinctEdges(*first.front(), nodes, 1, checked, nullptr);
    first.clear();
  }
  for (auto& contour : first) {
    CutClass nested;
    nested.ShareBlocksWith(*this);
    if (Nodes.Count() == 0) nested.Nodes.Reserve(points);
    const std::uint32_t checked = contour->SplitsNowhere ? ++contours : 0;
    nested.ObjectOne = std::move(contour);
    nested.BuildSegments();
    while (CutSegment* s = nested.Segments.Head()) {
      nested.Segments.Detach(s);
      s->checkedContour_ = checked;
      Segments.Append(s);
    }
    Nodes.MoveFrom(nested.Nodes);
  }
  if (secondOnNodes) {
    // Its nodes follow the first contour's, in the order of its points, and none
    // equals one of those.
    const CutObject& contour = *second.front();
    std::vector<CutPoint*> nodes(Nodes.Count() - firstCount);
    for (std::size_t i = 0; i < nodes.size(); ++i) nodes[i] = Nodes.At(firstCount + i);
    distinctEdges(contour, nodes, 2, contour.SplitsNowhere ? ++contours : 0, nullptr);
    second.clear();
  }
  for (auto& contour : second) {
    if (knownApart(*contour)) {
      // No two of its points are equal, so a node equal to one of them can only be
      // one that was there before it.
      const std::size_t m = contour->Points.size() - 1;
      std::vector<CutPoint*> nodes(m);
      std::vector<char> taken(m, 0);
      for (std::size_t i = 0; i < m; ++i) {
        const CutPoint& p = contour->Points[i];
        bool added = false;
        nodes[i] = Nodes.FindOrAdd(p.X, p.Y, added);
        if (!added) {
          inputsMeet_ = true;
          taken[i] = 1;
        }
      }
      // An edge that took a node of the first contours is no longer as checked.
      distinctEdges(*contour, nodes, 2, contour->SplitsNowhere ? ++contours : 0, &taken);
      continue;
    }
    CutClass nested;
    nested.ShareBlocksWith(*this);
    const std::uint32_t checked = contour->SplitsNowhere ? ++contours : 0;
    nested.ObjectTwo = std::move(contour);
    nested.BuildSegments();
    // The contours of one list never share a point, so a node of this contour can
    // only be equal to a node that was there before it.
    std::vector<CutPoint*> mapped(nested.Nodes.Count(), nullptr);  // by place in the contour's list
    std::vector<CutPoint*> adopted;
    auto place = [&](CutPoint* node) -> CutPoint* {
      CutPoint*& known = mapped[static_cast<std::size_t>(nested.Nodes.PlaceOf(node))];
      if (known) return known;
      CutPoint* equal = Nodes.FindEqual(node->X, node->Y);
      if (equal) {
        inputsMeet_ = true;
      } else {
        adopted.push_back(node);
        equal = node;
      }
      known = equal;
      return equal;
    };
    while (CutSegment* s = nested.Segments.Head()) {
      nested.Segments.Detach(s);
      CutPoint* start = place(s->Start);
      CutPoint* end = place(s->End);
      // An edge that took a node of the first contours is no longer as checked.
      s->checkedContour_ = start == s->Start && end == s->End ? checked : 0;
      s->Start = start;
      s->End = end;
      Segments.Append(s);
    }
    Nodes.Adopt(nested.Nodes, adopted);
  }
  SplitSegments();
  JoinSegments();
  TraceFaces(keep);
}

void CutClass::Cut() {
  RequireUsablePoints(ObjectOne.get());
  RequireUsablePoints(ObjectTwo.get());
  if (ObjectOne && ObjectOne->IsClosed()) {
    // The faces of the first input's region.
    LoadContours([](std::uint8_t sides) { return (sides & 1) != 0; });
    return;
  }
  CutOpen();
}

void CutClass::CutOpen() {
  if (!ObjectOne) return;
  const std::vector<CutPoint>& points = ObjectOne->Points;
  CutObject* current = nullptr;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    CutClass nested;
    nested.ObjectTwo = std::move(ObjectTwo);
    nested.BuildSegments();
    ObjectTwo = std::move(nested.ObjectTwo);
    const CutPoint a = points[i];
    const CutPoint b = points[i + 1];
    bool newPiece = i == 0 || nested.Nodes.FindEqual(a.X, a.Y) != nullptr;
    CutPoint* na = nested.Nodes.FindOrAdd(a.X, a.Y);
    CutPoint* nb = nested.Nodes.FindOrAdd(b.X, b.Y);
    if (na != nb) {
      CutSegment* piece = nested.Segments.Make(na, nb, true, 1);
      nested.Segments.AddHead(piece);
    }
    nested.SplitSegments();
    for (CutSegment* s = nested.Segments.Head(); s;) {
      CutSegment* next = s->NextInList();
      if (!((s->Sides[0] | s->Sides[1]) & 1)) nested.Segments.Remove(s);
      s = next;
    }
    if (newPiece || !current) {
      auto piece = std::make_unique<CutObject>();
      piece->SideFlags = 1;
      current = piece.get();
      Results.push_front(std::move(piece));
    }
    current->AddPoint(na->X, na->Y);
    if (na == nb) continue;
    std::vector<CutSegment*> list = nested.SegmentsAt(na);
    if (list.empty()) continue;
    CutSegment* walked = list.front();
    CutPoint* at = na;
    for (std::size_t guard = 0; guard <= nested.Segments.Count(); ++guard) {
      CutPoint* e = walked->Start == at ? walked->End : walked->Start;
      std::vector<CutSegment*> around = nested.SegmentsAt(e);
      CutSegment* next = nullptr;
      if (!around.empty()) next = around[0] != walked ? around[0] : (around.size() > 1 ? around[1] : nullptr);
      current->AddPoint(e->X, e->Y);
      if (!next) break;
      if (next != walked) {
        inputsMeet_ = true;
        auto piece = std::make_unique<CutObject>();
        piece->SideFlags = 1;
        current = piece.get();
        Results.push_front(std::move(piece));
        current->AddPoint(e->X, e->Y);
      }
      walked = next;
      at = e;
    }
  }
}

void CutClass::Join() {
  RequireUsablePoints(ObjectOne.get());
  RequireUsablePoints(ObjectTwo.get());
  const bool oneClosed = ObjectOne && ObjectOne->IsClosed();
  const bool twoClosed = ObjectTwo && ObjectTwo->IsClosed();
  if (oneClosed || twoClosed) {
    // The faces outside both inputs: the outline of their union (and its holes).
    LoadContours([](std::uint8_t sides) { return sides == 0; });
    return;
  }
  JoinOpen();
}

void CutClass::JoinOpen() {
  if (!ObjectOne || !ObjectTwo || ObjectOne->Points.empty() || ObjectTwo->Points.empty()) return;
  std::vector<CutPoint>& one = ObjectOne->Points;
  std::vector<CutPoint>& two = ObjectTwo->Points;
  auto distance = [](const CutPoint& p, const CutPoint& q) {
    return static_cast<float>(std::hypot(p.X - q.X, p.Y - q.Y));
  };
  const float d1 = distance(two.front(), one.front());
  const float d2 = distance(two.front(), one.back());
  const float d3 = distance(two.back(), one.front());
  const float d4 = distance(two.back(), one.back());
  constexpr float kReach = 24.0f;  // inches: ends farther apart are not joined
  if (d1 > kReach && d2 > kReach && d3 > kReach && d4 > kReach) {
    Results.push_front(std::move(ObjectOne));
    Results.push_front(std::move(ObjectTwo));
    return;
  }
  inputsMeet_ = true;
  auto joined = std::make_unique<CutObject>();
  auto append = [&](std::vector<CutPoint>& from, bool reversed) {
    if (reversed) std::reverse(from.begin(), from.end());
    joined->Points.insert(joined->Points.end(), from.begin(), from.end());
    from.clear();
  };
  if (d1 < d2 && d1 < d3 && d1 < d4) {
    append(one, true);
    append(two, false);
  } else if (d2 <= d3 && d2 <= d4) {
    append(one, false);
    append(two, false);
  } else if (d3 <= d1 && d3 <= d2 && d3 <= d4) {
    append(two, false);
    append(one, false);
  } else {
    append(one, false);
    append(two, true);
  }
  Results.push_front(std::move(joined));
}
