#pragma once
// The segment index of the cut-and-join engine: the segments the split scan of the
// arrangement (cut_join_arrangement.cpp) may pair, filed in the broad phase
// (cut_join_broad_phase.h) by their boxes, and the tests of a node against a
// segment that the arrangement and the outline repair (cut_join_outline.cpp) share.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "commands/cut_join_broad_phase.h"
#include "commands/cut_join_engine.h"
#include "model/intersections.h"

// The node lies on the segment (within IsOnSegment's tolerance) and is neither of
// its ends.
template <class Segment>
inline bool PointInsideSegment(const CutPoint* p, const Segment* g) {
  if (p == g->Start || p == g->End) return false;
  return IsOnSegment(g->Start->X, g->Start->Y, g->End->X, g->End->Y, p->X, p->Y);
}

// An edge of a contour by its two nodes, for the outline repair's checks that build
// nothing.
struct CutEdge {
  CutPoint* Start;
  CutPoint* End;
};

// The segments the split scan may pair: those after a segment in the list whose
// boxes meet its box, found in the broad phase, which takes the pieces a split adds
// and forgets the pair it replaces.
//
// The list's leading run of edges of one checked contour is not filed: pieces only
// ever join the list at its tail, so no segment lies before such an edge but those of
// its own contour, which never ask for it.
class SegmentGrid {
 public:
  explicit SegmentGrid(const CutSegmentList& segments) {
    // Few segments keep their ranges from fitting in a small block; for many,
    // working them out again costs less than the fresh memory to hold them.
    constexpr std::size_t kKeptRanges = 1024;
    std::vector<Range> ranges;
    const bool keep = segments.Count() <= kKeptRanges;
    grid_.Fit(
        segments.Count(),
        [&](auto visit) {
          for (CutSegment* s = segments.Head(); s; s = s->NextInList()) visit(s->Start, s->End);
        },
        keep ? &ranges : nullptr);
    std::size_t lead = 0;
    CutSegment* from = segments.Head();
    if (from && from->checkedContour_ != 0) {
      const std::uint32_t contour = from->checkedContour_;
      for (; from && from->checkedContour_ == contour; from = from->NextInList()) ++lead;
    }
    grid_.File([&](auto file) {
      std::size_t e = lead;
      for (CutSegment* s = from; s; s = s->NextInList()) file(s, keep ? ranges[e++] : RangeOf(s));
    });
  }

  void Insert(CutSegment* s) { grid_.Add(RangeOf(s), s); }
  void Erase(CutSegment* s) { grid_.Erase(RangeOf(s), s, nullptr); }

  // The segments after `s` in the list whose boxes meet its box, in list order.
  void Candidates(CutSegment* s, std::vector<CutSegment*>& out) {
    out.clear();
    ++stamp_;
    grid_.ForEachIn(RangeOf(s), [&](CutSegment* t) {
      if (!t || t->stamp_ == stamp_) return false;
      t->stamp_ = stamp_;
      if (t->checkedContour_ != 0 && t->checkedContour_ == s->checkedContour_) return false;
      if (CutSegmentList::IsAfter(t, s) && SegmentBoxesMeet(s, t)) out.push_back(t);
      return false;
    });
    if (out.size() > 1)
      std::sort(out.begin(), out.end(),
                [](const CutSegment* a, const CutSegment* b) { return a->order_ < b->order_; });
  }

 private:
  using Range = CutBoxGrid<CutSegment*>::Range;
  Range RangeOf(const CutSegment* s) const { return grid_.RangeOf(s->Start, s->End); }

  CutBoxGrid<CutSegment*> grid_;
  std::uint64_t stamp_ = 0;
};
