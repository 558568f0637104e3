#pragma once
// The broad phase of the cut-and-join engine: which segments' boxes meet. The
// arrangement's split scan asks it, segment by segment, for the later segments
// whose boxes meet (SegmentGrid, which also takes the pieces a split adds and drops
// the pair it replaces); the outline repair asks it once for every pair of a
// contour's edges whose boxes meet (ForEachPairWhoseBoxesMeet). Boxes count as
// meeting when they miss each other by no more than a hair (BoxSlack), so that no
// pair the exact tests would split is left out.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "commands/cut_join_engine.h"
#include "model/intersections.h"

template <class Segment>
inline bool PointInsideSegment(const CutPoint* p, const Segment* g) {
  if (p == g->Start || p == g->End) return false;
  return IsOnSegment(g->Start->X, g->Start->Y, g->End->X, g->End->Y, p->X, p->Y);
}

// An edge of a contour by its two nodes, for the checks below that build nothing.
struct CutEdge {
  CutPoint* Start;
  CutPoint* End;
};

// The hair by which two boxes may miss each other and still count as meeting.
inline double BoxSlack(double a, double b) { return (std::fabs(a) + std::fabs(b)) * 1e-12 + 1e-12; }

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

// Calls visit(e, o) (e < o, places in `edges`) once for every pair of edges whose
// boxes meet, in order of e, until visit answers true. Answered from a grid over the
// edges' boxes.
template <class Visit>
void ForEachPairWhoseBoxesMeet(const std::vector<CutEdge>& edges, Visit visit) {
  if (edges.empty()) return;
  CutHashedCells cells;
  using Range = CutHashedCells::Range;
  std::vector<Range> ranges;
  cells.Fit(
      edges.size(),
      [&](auto each) {
        for (const CutEdge& e : edges) each(e.Start, e.End);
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
bool SweepPairsWhoseBoxesMeet(const std::vector<CutEdge>& edges, Visit visit) {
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
  for (const CutEdge& g : edges) {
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
