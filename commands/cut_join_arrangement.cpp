// The arrangement of the cut-and-join engine: the segments of the contours, split
// pair by pair wherever two meet until segments meet only at shared nodes
// (SplitSegments, with the overlap analysis and the crossing test), linked
// counter-clockwise around each node (JoinSegments), and traced face by face into
// closed contours (TraceFaces). Nodes come from the engine's node list
// (cut_join_nodes.h); the pairs the split scan tries come from the broad phase
// (cut_join_broad_phase.h). Which contours go in, and which faces a cut or a join keeps,
// is the engine's (cut_join_engine.cpp).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "commands/cut_join_engine.h"
#include "commands/cut_join_segment_index.h"
#include "model/intersections.h"
#include "model/tolerance.h"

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
