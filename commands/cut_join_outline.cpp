// The outline repair (cut_join_outline.h): the checks that recognise a simple
// contour, the walk round the outside of a contour that meets itself many times,
// and the merging of faces that touch.
#include "commands/cut_join_outline.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <tuple>

#include "commands/cut_join_segment_index.h"
#include "model/intersections.h"
#include "model/tolerance.h"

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

// PointInsideSegment, answered at once for a point that lies off the edge's box by
// more than the tolerance IsOnSegment allows at its ends (most points the check asks
// about are the far ends of neighbouring edges).
bool InsideEdge(const CutPoint* p, const CutEdge* g) {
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
int OverlapClass(const CutEdge* f, const CutEdge* s) {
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
  auto chained = [](const CutEdge* a, const CutEdge* b) {
    return a->End == b->Start || InsideEdge(b->Start, a) || InsideEdge(a->End, b) ? kSplits : CutClass::kSharedNode;
  };
  if (f->Start == s->End) return chained(f, s);
  if (s->Start == f->End) return chained(s, f);
  auto inside = [](const CutEdge* first, const CutEdge* second) {
    return InsideEdge(second->Start, first) || (InsideEdge(second->End, first) && !InsideEdge(first->Start, second));
  };
  if (inside(f, s) || inside(s, f)) return kSplits;
  return CutClass::kNothing;
}

// Whether the crossing test splits the pair, given the nodes listed so far from
// place `from` on (those of the edges' contour).
bool CrossingSplits(const CutEdge* f, const CutEdge* s, const CutPointList& nodes, std::size_t from) {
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

// How many pairs of the edges the split scan would replace, counted up to `limit`:
// with no split along the way it tries each pair whose boxes meet once, and the count
// does not depend on the order of the pairs. The edges' nodes are those of `nodes`
// from place `from` on.
std::size_t CountPairSplits(const std::vector<CutEdge>& edges, const CutPointList& nodes, std::size_t from,
                            std::size_t limit) {
  std::size_t count = 0;
  auto visit = [&](std::uint32_t e, std::uint32_t o) {
    const int answer = OverlapClass(&edges[e], &edges[o]);
    if (answer < 0 || (answer == CutClass::kNothing && CrossingSplits(&edges[e], &edges[o], nodes, from))) ++count;
    return count >= limit;
  };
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
bool BuildContourEdges(const CutObject& contour, CutPointList& nodes, std::vector<CutEdge>& edges,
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
  std::vector<CutEdge> edges;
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
    const std::int64_t cx = CutNodeCell(p.X);
    const std::int64_t cy = CutNodeCell(p.Y);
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
    return blockOf(CutNodeCell(points[first + h].X), CutNodeCell(points[first + h].Y));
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
      cells.push_back({CutNodeCell(p.X), CutNodeCell(p.Y), order[i]});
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
      const std::int64_t x0 = CutNodeCell(p.X - slackX), x1 = CutNodeCell(p.X + slackX);
      const std::int64_t y0 = CutNodeCell(p.Y - slackY), y1 = CutNodeCell(p.Y + slackY);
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
  std::vector<CutEdge> edges;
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
    const CutEdge& f = edges[e];
    const CutEdge& s = edges[o];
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

// SplitIntoSimpleContours; when the contour is recognised as simple, `kept` takes the
// nodes of its outline, At(i) being its point i, in a list with room for `room`.
// With `after`, a contour recognised as simple whose points equal none of the nodes
// that list holds leaves the nodes of its outline there, after those, in the same
// way (`inAfter` tells so), instead of in a list of its own that the caller would
// search again.
std::vector<std::unique_ptr<CutObject>> SplitKeepingNodes(const CutObject& contour, bool recognise,
                                                          std::unique_ptr<CutPointList>* kept, std::size_t room,
                                                          CutPointList* after, bool* inAfter) {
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

std::vector<std::unique_ptr<CutObject>> SplitIntoSimpleContours(const CutObject& contour, bool recognise) {
  return SplitKeepingNodes(contour, recognise, nullptr, 0);
}
