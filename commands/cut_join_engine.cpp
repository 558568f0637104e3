// The cut-and-join engine's operations: the report list every engine adds to, the
// contours, and Cut and Join themselves. A closed input is first made simple by the
// outline repair (cut_join_outline.cpp), its contours are loaded into one
// arrangement (cut_join_arrangement.cpp) over one node list (cut_join_nodes.cpp),
// and the faces the operation keeps by their side flags become the results. Open
// inputs are cut piece by piece or joined end to end here.
#include "commands/cut_join_engine.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <unordered_set>
#include <vector>

#include "commands/cut_join_crossings.h"
#include "commands/cut_join_nearest_cache.h"
#include "commands/cut_join_outline.h"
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
