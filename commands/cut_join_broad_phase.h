#pragma once
// The broad phase of the cut-and-join engine, the one way it finds which boxes
// meet: a grid of square cells hashed into buckets (CutBoxGrid). The node index
// (cut_join_nodes.h) files each node in its cell and searches the few cells an equal
// position can reach; the split scan of the arrangement (SegmentGrid,
// cut_join_segment_index.h) files the segments by their boxes and asks for those
// that meet a segment's box; the outline repair (cut_join_outline.cpp) asks for every
// pair of a contour's edges whose boxes meet (ForEachPairWhoseBoxesMeet). Boxes count
// as meeting when they miss each other by no more than a hair (BoxSlack), so that no
// pair the exact tests would split is left out.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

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

// The one broad phase: square cells, known by a hash of their column and row into
// a power of two of buckets; a bucket lists the items of all its cells. An item is
// listed in every cell its box (with a hair of slack) covers, so any two items whose
// boxes meet share a cell, and the items of the cells a box covers include every
// item whose box meets it (and some others, some more than once).
//
// Items are listed either all at once in order (File), which keeps each bucket's
// items in one run, or one by one (Add), each bucket's later items in a chain;
// Erase blanks an item where it is listed. Fit sizes the cells to a set of segments;
// Cells sets them for items that are points.
template <class Item>
class CutBoxGrid {
 public:
  struct Range {
    std::int64_t x0, x1, y0, y1;
  };

  // Cells about twice as wide as the segments are long on average, so that a segment
  // shares its cells with few others, made wider while the segments would cover more
  // than eight cells each on average; twice as many buckets as segments.
  // `each(visit)` calls visit(start, end) for every segment; `ranges`, unless null,
  // takes RangeOf of each segment in that order.
  template <class Each>
  void Fit(std::size_t count, Each each, std::vector<Range>* ranges) {
    bool any = false;
    double extent = 0.0;
    double span = 0.0;
    each([&](const auto* a, const auto* b) {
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
      each([&](const auto* a, const auto* b) {
        // The cells the segment's range takes, its slack included: far from the
        // origin the slack of a short segment spans more cells than the segment.
        const Range r = RangeOf(a, b);
        if (ranges) ranges->push_back(r);
        const double taken = (static_cast<double>(r.x1 - r.x0) + 1) * (static_cast<double>(r.y1 - r.y0) + 1);
        covered += std::max(taken, (std::fabs(b->X - a->X) * perCell_ + 2) * (std::fabs(b->Y - a->Y) * perCell_ + 2));
      });
      if (covered <= 8.0 * n) break;
      cell_ *= 2;
      perCell_ = 1.0 / cell_;
    }
    Clear(2 * n);
  }

  // Empty, for items that are points in cells their owner numbers (a range of one
  // cell each, added one by one); the buckets grow with the items.
  void ForPoints() { Clear(0); }

  // The cells the box of the segment (with a hair of slack) covers.
  template <class Point>
  Range RangeOf(const Point* a, const Point* b) const {
    const double l = std::min(a->X, b->X), r = std::max(a->X, b->X);
    const double lo = std::min(a->Y, b->Y), hi = std::max(a->Y, b->Y);
    const double sx = BoxSlack(l, r), sy = BoxSlack(lo, hi);
    return {Index(l - sx, left_), Index(r + sx, left_), Index(lo - sy, bottom_), Index(hi + sy, bottom_)};
  }
  // Lists items all at once, in order, before any is added: `each(file)` calls
  // file(item, range) for each.
  template <class Each>
  void File(Each each) {
    start_.assign(buckets_ + 1, 0);
    each([&](Item, const Range& r) {
      for (std::int64_t j = r.y0; j <= r.y1; ++j)
        for (std::int64_t i = r.x0; i <= r.x1; ++i) ++start_[Bucket(i, j) + 1];
    });
    for (std::size_t k = 1; k <= buckets_; ++k) start_[k] += start_[k - 1];
    filed_.resize(start_[buckets_]);
    std::vector<std::uint32_t> fill(start_.begin(), start_.end() - 1);
    each([&](Item item, const Range& r) {
      for (std::int64_t j = r.y0; j <= r.y1; ++j)
        for (std::int64_t i = r.x0; i <= r.x1; ++i) filed_[fill[Bucket(i, j)]++] = item;
    });
  }

  // Lists the item in the cells of the range, first among their items.
  void Add(const Range& r, Item item) {
    if (addedHead_.empty()) addedHead_.assign(buckets_, -1);
    for (std::int64_t j = r.y0; j <= r.y1; ++j) {
      for (std::int64_t i = r.x0; i <= r.x1; ++i) {
        if (start_.empty() && added_.size() >= buckets_) Grow();
        std::int32_t& head = addedHead_[Bucket(i, j)];
        added_.push_back({item, head, i, j});
        head = static_cast<std::int32_t>(added_.size() - 1);
      }
    }
  }

  // Blanks the item (to `blank`) wherever it is listed in the cells of the range.
  void Erase(const Range& r, Item item, Item blank) {
    for (std::int64_t j = r.y0; j <= r.y1; ++j) {
      for (std::int64_t i = r.x0; i <= r.x1; ++i) {
        const std::size_t k = Bucket(i, j);
        if (!start_.empty())
          for (std::uint32_t f = start_[k]; f < start_[k + 1]; ++f)
            if (filed_[f] == item) filed_[f] = blank;
        for (std::int32_t a = Head(k); a >= 0; a = added_[static_cast<std::size_t>(a)].next)
          if (added_[static_cast<std::size_t>(a)].item == item) added_[static_cast<std::size_t>(a)].item = blank;
      }
    }
  }

  // Calls visit(item) for every item listed in a bucket of the cells of the range
  // (blanks included, some items more than once), the listed ones of each bucket in
  // their order, then the added ones, the last added first, until visit answers true.
  template <class Visit>
  bool ForEachIn(const Range& r, Visit visit) const {
    for (std::int64_t j = r.y0; j <= r.y1; ++j) {
      for (std::int64_t i = r.x0; i <= r.x1; ++i) {
        const std::size_t k = Bucket(i, j);
        if (!start_.empty())
          for (std::uint32_t f = start_[k]; f < start_[k + 1]; ++f)
            if (visit(filed_[f])) return true;
        for (std::int32_t a = Head(k); a >= 0; a = added_[static_cast<std::size_t>(a)].next)
          if (visit(added_[static_cast<std::size_t>(a)].item)) return true;
      }
    }
    return false;
  }

  // The same for the items added to the cell itself, which points need: a bucket
  // holds the items of other cells too.
  template <class Visit>
  bool ForEachAddedInCell(std::int64_t i, std::int64_t j, Visit visit) const {
    for (std::int32_t a = Head(Bucket(i, j)); a >= 0; a = added_[static_cast<std::size_t>(a)].next) {
      const Added& added = added_[static_cast<std::size_t>(a)];
      if (added.i == i && added.j == j && visit(added.item)) return true;
    }
    return false;
  }

  // Makes room for this many items added in all before the buckets grow.
  void Reserve(std::size_t items) {
    added_.reserve(items);
    if (start_.empty() && buckets_ < items) Rebucket(items);
  }

 private:
  struct Added {
    Item item;
    std::int32_t next;  // the bucket's item added before, or -1
    std::int64_t i, j;  // its cell
  };

  std::int64_t Index(double v, double origin) const {
    // Far beyond the items filed (a piece made later): the outermost index still
    // orders it correctly. A product rather than a quotient: it grows with v all the
    // same, which is all that filing and searching by the same index need.
    const double k = std::clamp((v - origin) * perCell_, -4.0e15, 4.0e15);
    const auto i = static_cast<std::int64_t>(k);  // toward zero: one less below zero
    return k < static_cast<double>(i) ? i - 1 : i;
  }
  // The last item added to bucket k, -1 when none.
  std::int32_t Head(std::size_t k) const { return addedHead_.empty() ? -1 : addedHead_[k]; }
  std::size_t Bucket(std::int64_t i, std::int64_t j) const {
    const std::uint64_t h = static_cast<std::uint64_t>(i) * 0x9E3779B97F4A7C15ULL ^
                            static_cast<std::uint64_t>(j) * 0xC2B2AE3D27D4EB4FULL;
    return static_cast<std::size_t>(h >> 32) & (buckets_ - 1);
  }
  // Empty, with at least 16 buckets and at least as many as `items`.
  void Clear(double items) {
    buckets_ = 16;
    while (static_cast<double>(buckets_) < items) buckets_ *= 2;
    start_.clear();
    filed_.clear();
    addedHead_.clear();
    added_.clear();
  }
  void Grow() { Rebucket(4 * buckets_); }
  // At least as many buckets as `items`, the added items relinked in the order added.
  void Rebucket(std::size_t items) {
    while (buckets_ < items) buckets_ *= 2;
    addedHead_.assign(buckets_, -1);
    for (std::size_t a = 0; a < added_.size(); ++a) {
      std::int32_t& head = addedHead_[Bucket(added_[a].i, added_[a].j)];
      added_[a].next = head;
      head = static_cast<std::int32_t>(a);
    }
  }

  double left_ = 0.0;
  double bottom_ = 0.0;
  double cell_ = 1.0;
  double perCell_ = 1.0;  // 1 / cell_
  std::size_t buckets_ = 16;
  // The items filed at once: those of bucket k at [start_[k], start_[k + 1]).
  std::vector<std::uint32_t> start_;
  std::vector<Item> filed_;
  // The items added since: a chain per bucket through one array (the heads made
  // with the first).
  std::vector<std::int32_t> addedHead_;
  std::vector<Added> added_;
};

// Calls visit(e, o) (e < o, places in `edges`, anything with Start and End nodes)
// once for every pair of edges whose boxes meet, in order of e, until visit answers
// true. The order of the o of one e is the grid's: callers whose results depend on
// it depend on this grid as it is.
template <class Edge, class Visit>
void ForEachPairWhoseBoxesMeet(const std::vector<Edge>& edges, Visit visit) {
  if (edges.empty()) return;
  CutBoxGrid<std::uint32_t> grid;
  std::vector<CutBoxGrid<std::uint32_t>::Range> ranges;
  grid.Fit(
      edges.size(),
      [&](auto each) {
        for (const Edge& e : edges) each(e.Start, e.End);
      },
      &ranges);
  grid.File([&](auto file) {
    for (std::uint32_t e = 0; e < edges.size(); ++e) file(e, ranges[e]);
  });
  // Every pair whose boxes meet shares a cell, so it is met at least once.
  std::vector<std::uint32_t> seen(edges.size(), static_cast<std::uint32_t>(-1));
  for (std::uint32_t e = 0; e < edges.size(); ++e) {
    const bool stop = grid.ForEachIn(ranges[e], [&](std::uint32_t o) {
      if (o <= e || seen[o] == e) return false;
      seen[o] = e;
      return SegmentBoxesMeet(&edges[e], &edges[o]) && visit(e, o);
    });
    if (stop) return;
  }
}
