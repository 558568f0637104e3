#pragma once
// The cut-and-join engine: two outlines become a planar arrangement of straight
// segments, every pair of segments that meets is split until segments meet only at
// shared nodes, the segments are linked counter-clockwise around each node, and the
// faces of the arrangement are traced back into closed contours. Which faces a cut or
// a join keeps is decided by the side flags each face collected: bit value 1 marks
// the region of the first input, 2 that of the second.
//
// Coordinates are inches, x to the right, y up. Nodes are shared by identity; two
// positions are one node when x and y are each NearlyEqual with 0 digits.
//
// Every search the operations describe as a walk over a list is answered from an
// index (nodes by position, cut_join_nodes.h; segments by their boxes,
// cut_join_segment_index.h, both over the one broad phase of cut_join_broad_phase.h;
// the segments around a node by one pass), so the work grows with the number of
// segments that actually meet, not with the square of all of them; the order in
// which pairs are split and faces traced is the list order all the same. The
// arrangement is cut_join_arrangement.cpp, the outline repair that makes each input
// simple first cut_join_outline.cpp, the operations cut_join_engine.cpp.
//
// Threads: one engine is used by one thread; the report list is global and is meant
// for the user-interface thread only.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "commands/cut_join_nodes.h"
#include "model/tolerance.h"

// A contour: points in outline order; a closed contour repeats its first point last.
class CutObject {
 public:
  // Points within this distance on both axes of the point kept before them are
  // dropped when a contour is made from a drawing object.
  static constexpr double kTolerance = 0.001;

  CutObject() = default;

  double Tolerance = kTolerance;
  std::vector<CutPoint> Points;
  // The OR of the side flags of every segment side the face used (0 for contours
  // made from drawing objects, 1 for the pieces of a cut open polyline).
  std::uint8_t SideFlags = 0;
  // The points but the last are known to be pairwise apart (no two SameCutPoint)
  // and the last is the first again: a fresh node list needs no search for them.
  bool DistinctPoints = false;
  // Moreover, the split scan of this contour alone, its edges in this order, splits
  // no pair of them.
  bool SplitsNowhere = false;

  void AddPoint(double x, double y) { Points.push_back({x, y}); }
  // First point equal to last point (a one-point contour is closed).
  bool IsClosed() const;
  // Sum over the points q of (q.x - p.x)(p.y + q.y)/2, p the point before q and the
  // last point before the first: positive for a clockwise contour (y up).
  double SignedArea() const;
  // Some point of this contour equals some point of the other.
  bool SharesPoint(const CutObject& other) const;
};

class CutSegment;

// A link to the next or previous segment around a node.
struct CutLink {
  CutSegment* Segment = nullptr;
  std::int32_t First = 0;
  std::int32_t Second = 0;
};

// An edge of the arrangement.
class CutSegment {
 public:
  // Side sets: [0] lies to the right when walking start to end, [1] to the right when
  // walking end to start. With `clockwise` the value goes into [0], else into [1].
  CutSegment(CutPoint* start, CutPoint* end, bool clockwise, std::uint8_t value);
  // A copy of another segment: side sets, end nodes and links.
  explicit CutSegment(const CutSegment& other) = default;
  CutSegment& operator=(const CutSegment&) = delete;

  std::uint8_t Sides[2] = {0, 0};
  CutPoint* Start = nullptr;
  CutPoint* End = nullptr;
  CutLink PrevAtEnd;
  CutLink NextAtEnd;
  CutLink NextAtStart;
  CutLink PrevAtStart;

  // Which inputs this segment came from (bit 1 first input, bit 2 second); merged
  // pieces carry both. Not a side flag: it only tells whether the inputs met.
  std::uint8_t Origin = 0;

  CutSegment* NextInList() const { return next_; }
  CutSegment* PrevInList() const { return prev_; }

 private:
  friend class CutSegmentList;
  friend class SegmentGrid;
  CutSegment* next_ = nullptr;
  CutSegment* prev_ = nullptr;
  std::int64_t order_ = 0;      // increases along the list
  std::uint64_t stamp_ = 0;     // grid query marker
  // The number of the contour this is an edge of, as the split scan's check of that
  // contour alone saw it, nodes and order unchanged; 0 for any other segment. Two
  // edges of one such contour are known not to split each other.
  std::uint32_t checkedContour_ = 0;
  bool visited_[2] = {false, false};
  bool inBlocks_ = false;  // made by a list in its blocks, else a heap block of its own
  friend class CutClass;
};

// The owned segments of an arrangement in list order.
class CutSegmentList {
 public:
  CutSegmentList() = default;
  ~CutSegmentList() { Clear(); }
  CutSegmentList(const CutSegmentList&) = delete;
  CutSegmentList& operator=(const CutSegmentList&) = delete;

  CutSegment* Head() const { return head_; }
  CutSegment* Tail() const { return tail_; }
  std::size_t Count() const { return count_; }
  bool IsEmpty() const { return head_ == nullptr; }
  void Append(CutSegment* segment);
  void AddHead(CutSegment* segment);
  // Takes the segment out; the caller owns it.
  void Detach(CutSegment* segment);
  void Remove(CutSegment* segment) {
    Detach(segment);
    if (!segment->inBlocks_) delete segment;
  }
  void Clear();
  // A new segment in this list's blocks (not yet listed): the list frees it, also
  // when it is removed.
  template <class... Args>
  CutSegment* Make(Args&&... args) {
    if (!blocks_) blocks_ = std::make_shared<CutBlocks<CutSegment>>();
    CutSegment* segment = blocks_->Make(std::forward<Args>(args)...);
    segment->inBlocks_ = true;
    return segment;
  }
  // Makes new segments in the same blocks as the other list, so that segments can
  // pass between the two; call before either has made one.
  void ShareBlocksWith(CutSegmentList& other) {
    if (!other.blocks_) other.blocks_ = std::make_shared<CutBlocks<CutSegment>>();
    blocks_ = other.blocks_;
  }
  // Later in the list than the other segment.
  static bool IsAfter(const CutSegment* a, const CutSegment* b) { return a->order_ > b->order_; }

 private:
  CutSegment* head_ = nullptr;
  CutSegment* tail_ = nullptr;
  std::size_t count_ = 0;
  std::int64_t headOrder_ = 0;
  std::int64_t tailOrder_ = 0;
  std::shared_ptr<CutBlocks<CutSegment>> blocks_;
};

// One meeting of two segments, kept for the whole operation.
struct IntersectionReport {
  // 1 coincident, 3 overlap from a shared node, 4 overlap without one, 5 crossing,
  // 6 an end touches the inside of the other.
  static constexpr int kCoincident = 1;
  static constexpr int kSharedOverlap = 3;
  static constexpr int kOverlap = 4;
  static constexpr int kCrossing = 5;
  static constexpr int kTouch = 6;

  CutPoint Point;
  std::int32_t Kind = 0;
  CutPoint FirstStart;
  CutPoint FirstEnd;
  CutPoint SecondStart;
  CutPoint SecondEnd;
};

// The reports of every engine since the top-level engine began; emptied when that
// engine is destroyed (on every way out of an operation). A self-crossing outline
// can give millions of reports, so each is held in 25 bytes: its point, its kind,
// and the places of its two segments in a list of segment ends that the reports of
// the same segment share.
class IntersectionReportList {
 public:
  void Add(const IntersectionReport& report);
  // Keeps a segment's two ends for the reports added with the place answered.
  std::uint32_t AddSegment(const CutPoint& start, const CutPoint& end);
  // A report of two segments kept by AddSegment.
  void Add(const CutPoint& point, std::int32_t kind, std::uint32_t first, std::uint32_t second) {
    items_.push_back({point, first, second});
    kinds_.push_back(static_cast<std::uint8_t>(kind));
    if (kind == IntersectionReport::kCrossing) ++crossingCount_;
  }
  // Makes room for this many more reports, and for a few more beyond them (those of
  // the arrangement that usually follows), so that these do not move them all.
  void Reserve(std::size_t more) {
    const std::size_t room = items_.size() + more + more / 16 + 64;
    items_.reserve(room);
    kinds_.reserve(room);
  }
  void Clear();
  std::size_t Size() const { return items_.size(); }
  // Drops the reports made after the list had `size` of them.
  void Truncate(std::size_t size);
  // Report i, 0-based, in the order they were added.
  IntersectionReport At(std::size_t i) const;
  // Copies of every report, in order.
  std::vector<IntersectionReport> Items() const;
  // The points of the reports of kind 5, in order: the only ones ever consulted.
  std::vector<CutPoint> Crossings() const;
  std::size_t CrossingCount() const { return crossingCount_; }
  // The points of the reports of kind 5 in order of x (16 bytes each), taking in the
  // crossings reported since the last question.
  const std::vector<CutPoint>& CrossingsByX() const;
  // Some kind-5 report lies at the point (x and y NearlyEqual, 0 digits), answered
  // from the crossings in order of x.
  bool HasCrossingAt(double x, double y) const;

 private:
  struct Item {
    CutPoint point;
    std::uint32_t first;  // places in segments_
    std::uint32_t second;
  };
  struct Segment {
    CutPoint start;
    CutPoint end;
  };
  std::vector<Item> items_;
  std::vector<std::uint8_t> kinds_;  // IntersectionReport::Kind of each item
  std::vector<Segment> segments_;
  std::size_t crossingCount_ = 0;
  mutable std::vector<CutPoint> byX_;
  mutable std::size_t sorted_ = 0;  // reports taken into byX_
};
extern IntersectionReportList IntersectionReports;

// Some kind-5 report lies at the point (x and y NearlyEqual, 0 digits).
bool IsAtCrossing(double x, double y);

// The engine's failure: a segment in a node's angular list that does not touch the
// node (an invariant of the arrangement broke).
class CutEngineError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The farthest a contour point may lie from the origin on either axis: the geometry
// multiplies coordinates, and beyond this the products would overflow.
inline constexpr double kCutCoordinateLimit = 1e100;
// The text of the failure for a contour with a point that is not a number or lies
// beyond kCutCoordinateLimit (a drawing read from a file can hold one): nothing is
// built from it.
inline constexpr const char* kOutlineOutOfRange = "An outline has a point that is not a number or lies too far out";

// Fails with kOutlineOutOfRange when a point of the contour (none for null) is not a
// number or lies too far out.
void RequireUsablePoints(const CutObject* contour);

// The text of the failure when splitting never settles: the outlines meet at points
// too close together to be told apart.
inline constexpr const char* kSplitsDoNotSettle = "The outlines meet at points too close together to tell apart";

class ObjectClass;
class PointClass;
class CutJoinLog;
struct CutIntersectType;
struct CutCorner;
using CutCornerList = std::vector<std::unique_ptr<CutCorner>>;

// The crossing and edge entries of one operation, the head first. An operation makes
// one edge entry per straight edge and curve of either source, hundreds of them, so
// the entries are made in blocks rather than a heap block each; an entry keeps its
// address for the life of the list.
class CutIntersectList {
 public:
  CutIntersectList();
  ~CutIntersectList();
  CutIntersectList(const CutIntersectList&) = delete;
  CutIntersectList& operator=(const CutIntersectList&) = delete;

  // A new, empty entry at the head.
  CutIntersectType* PushFront();
  // Takes away the head entry, which must be the last one PushFront made.
  void PopFront();
  void clear();
  std::size_t size() const { return order_.size(); }
  bool empty() const { return order_.empty(); }
  // Entry i, 0-based from the head.
  CutIntersectType* operator[](std::size_t i) const { return order_[i]; }
  std::deque<CutIntersectType*>::const_iterator begin() const { return order_.begin(); }
  std::deque<CutIntersectType*>::const_iterator end() const { return order_.end(); }

 private:
  static constexpr std::size_t kBlock = 32;
  std::deque<CutIntersectType*> order_;
  std::vector<std::unique_ptr<CutIntersectType[]>> blocks_;
  std::size_t used_ = kBlock;  // entries made in the last block
};

// One run of the engine.
class CutClass {
 public:
  // Answers of the overlap analysis and the crossing test.
  enum Answer : int {
    kNothing = 0,
    kCoincident = 1,
    kSharedNode = 2,
    kSharedOverlap = 3,
    kOverlap = 4,
    kCrossing = 5,
    kTouch = 6,
  };

  explicit CutClass(bool ownsReports = false);
  ~CutClass();
  CutClass(const CutClass&) = delete;
  CutClass& operator=(const CutClass&) = delete;

  std::int32_t Counter = 0;
  // Crossings and vertex entries of the two source objects; the front is the head.
  CutIntersectList Intersections;
  CutPointList Nodes;
  bool OwnsReports = false;
  std::unique_ptr<CutObject> ObjectOne;
  std::unique_ptr<CutObject> ObjectTwo;
  // The traced faces; the front is the head (new faces are added there).
  std::deque<std::unique_ptr<CutObject>> Results;
  CutSegmentList Segments;
  // The command log's hooks; none: nothing is numbered or recorded.
  CutJoinLog* Log = nullptr;

  // Makes nodes and segments in the other engine's blocks, so that they can pass to
  // it; call before this engine holds any.
  void ShareBlocksWith(CutClass& other);

  // ---- The arrangement ----
  // Segments of ObjectTwo (value 2), then ObjectOne (value 1).
  void BuildSegments();
  // Splits every pair of segments that meets until none cross or overlap; fails
  // with kSplitsDoNotSettle when the splits never settle (nodes a hair apart).
  void SplitSegments();
  // The overlap analysis of one pair (F before S in the list): 0-4 or 6; new pieces
  // are appended, F and S are left to the caller.
  int OverlapSegments(CutSegment* f, CutSegment* s);
  // A proper crossing of the pair: 5 with four pieces appended, else 0.
  int CrossSegments(CutSegment* f, CutSegment* s);
  // The segments that touch the node, by the direction to their other end (atan2),
  // equal directions in list order.
  std::vector<CutSegment*> SegmentsAt(const CutPoint* node) const;
  // Sets every segment's links around both its nodes.
  void JoinSegments();
  // Every face as a closed contour added at the head of Results.
  void TraceFaces();

  // ---- The operations ----
  // Splits the first contour along the second. Cut and Join fail with
  // kOutlineOutOfRange, building nothing, when a point of either contour is not a
  // number or lies too far out.
  void Cut();
  // Combines the two contours into one outline.
  void Join();
  // After Cut or Join: whether the two inputs touched, crossed or overlapped at all
  // (for two open polylines: whether their ends were near enough to join).
  bool InputsMeet() const { return inputsMeet_; }
  // How many pairs SplitSegments has replaced by their pieces.
  std::size_t SplitCount() const { return splits_; }

  // ---- Crossing records and point attributes (cut_join_crossings.cpp) ----
  void FindIntersections(ObjectClass* a, ObjectClass* b);
  void NamePointsFromIntersections(ObjectClass* object);
  void CopyPointAttributes(ObjectClass* object, const ObjectClass* a, const ObjectClass* b);
  void GradeCrossingPoints(ObjectClass* object, ObjectClass* a);

  // ---- Curve refit (cut_join_refit.cpp) ----
  // Turns runs of the object's points that lie on a curve of the source back into
  // curves. `corners` may be null: nothing is then recorded.
  static void RefitArcs(ObjectClass* object, const ObjectClass* source, CutCornerList* corners,
                        bool writeRecords = true);
  // The same for several sources in turn (null ones skipped), the object's points
  // taken out once for all of them.
  static void RefitArcs(ObjectClass* object, std::initializer_list<const ObjectClass*> sources,
                        CutCornerList* corners, bool writeRecords = true);

 private:
  // Builds the arrangement of both contours and traces the faces `keep` takes by
  // their side flags into Results.
  void LoadContours(bool (*keep)(std::uint8_t sides));
  // TraceFaces, leaving out the faces `keep` (unless null) does not take; they are
  // traced all the same, so that their segments count as visited.
  void TraceFaces(bool (*keep)(std::uint8_t sides));
  void AppendPiece(const CutSegment& from, CutPoint* start, CutPoint* end);
  CutSegment* AppendCopy(const CutSegment& from, CutPoint* start, CutPoint* end);
  void NoteMeeting();
  void CutOpen();
  void JoinOpen();

  bool inputsMeet_ = false;
  std::size_t splits_ = 0;
  // The searches over the crossing entries and the source points, made once for
  // all the results of an operation (cut_join_crossings.cpp).
  struct NearestCache;
  std::unique_ptr<NearestCache> nearest_;
  NearestCache& Nearest();
};

// A self-crossing contour becomes the outline of everything it encloses, a simple
// contour its own outline, both traced counter-clockwise. A closed contour that
// neither touches nor crosses itself is recognised first and given the outline the
// arrangement would trace for it (its points counter-clockwise, a clockwise one from
// its last point backwards) without building it twice. A contour whose edges meet
// each other more than a few times is given the walk round the outside of its
// edges cut at every meeting (its crossings reported), in time that grows with the
// edges and the meetings rather than with the faces times the points; it fails with
// kSplitsDoNotSettle should the walk not close. `recognise` false always builds the
// arrangement and merges its faces. A contour with a point that is not a number or
// lies too far out fails with kOutlineOutOfRange.
std::vector<std::unique_ptr<CutObject>> SplitIntoSimpleContours(const CutObject& contour, bool recognise = true);
// Merges contours of the list that share a point until none do (faces outside both).
// Faces that keep touching after every merge are left as they are once merging has
// stopped making fewer of them.
void MergeTouchingContours(std::vector<std::unique_ptr<CutObject>>& contours);
