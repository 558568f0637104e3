// Curve refit after a cut: the engine knows only straight segments, so every curve
// of a source object comes back as a run of points on its samples. Each such run of
// a result is turned back into one curve fitted to the part of the source curve it
// covers.
//
// The result's points are taken out of the object while the runs are found and
// refitted and linked back in order at the end, so that finding the point near a
// sample, stepping to a neighbour and deleting a run cost no walk along the outline.
// A curve is sampled only when some point of the result lies by its box, and a
// sample searches the ring again only when a refit may have changed its answer.
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "commands/cut_join_crossings.h"
#include "commands/cut_join_engine.h"
#include "model/constructions.h"
#include "model/intersections.h"
#include "model/object.h"
#include "model/tolerance.h"
#include "model/xarc.h"

namespace {

// A result point lies on a sample when it is within this distance on both axes.
constexpr double kOnSample = 0.001;

// The result's points as a ring with a grid for the points near a place.
class PointRing {
 public:
  explicit PointRing(ObjectClass* object) : object_(object) {
    std::vector<PointClass*> taken;
    taken.reserve(static_cast<std::size_t>(object->PointCount()));
    while (PointClass* p = object->FirstPoint()) {
      object->UnlinkPoint(p);
      taken.push_back(p);
    }
    // Room for a cell per point and the corners refits add, so that the table is
    // made once.
    std::size_t slots = 64;
    while (slots < 2 * (taken.size() + taken.size() / 4 + 1)) slots *= 2;
    slots_.assign(slots, -1);
    deleted_.reserve(taken.size());
    items_.reserve(taken.size() + taken.size() / 4);
    const int n = static_cast<int>(taken.size());
    for (PointClass* p : taken) {
      const int k = Add(p, static_cast<double>(items_.size()));
      items_[k].next = k + 1 < n ? k + 1 : 0;
      items_[k].prev = k > 0 ? k - 1 : n - 1;
      left_ = std::min(left_, p->x);
      right_ = std::max(right_, p->x);
      bottom_ = std::min(bottom_, p->y);
      top_ = std::max(top_, p->y);
    }
    MarkAreas();
  }

  // Links the live points back into the object in order of their numbers; deletes
  // the others. The numbers rise along the ring from the least (a corner takes a
  // number between its neighbours', or after the last), so the ring is walked from
  // there; numbers that do not rise (halved too often to differ) are sorted.
  ~PointRing() {
    std::vector<int> live;
    live.reserve(items_.size());
    int start = -1;
    std::size_t alive = 0;
    for (int i = 0; i < Count(); ++i) {
      if (!items_[i].alive) {
        delete items_[i].point;
        continue;
      }
      ++alive;
      if (start < 0 || items_[i].key < items_[start].key) start = i;
    }
    if (start >= 0) {
      bool rising = true;
      int k = start;
      do {
        if (!live.empty() && !(items_[live.back()].key < items_[k].key)) rising = false;
        live.push_back(k);
        k = items_[k].next;
      } while (k != start && live.size() <= alive);
      if (!rising || live.size() != alive) {
        live.clear();
        for (int i = 0; i < Count(); ++i)
          if (items_[i].alive) live.push_back(i);
        std::sort(live.begin(), live.end(), [this](int u, int v) { return items_[u].key < items_[v].key; });
      }
    }
    for (int i : live) object_->LinkPointBefore(items_[i].point, nullptr);
  }
  PointRing(const PointRing&) = delete;
  PointRing& operator=(const PointRing&) = delete;

  int Count() const { return static_cast<int>(items_.size()); }
  // Some point the ring began with may lie within kOnSample of the box on both axes.
  // (Points added later are curve corners, which no run takes.)
  bool MayHoldNear(double left, double right, double bottom, double top) const {
    if (!(left - kOnSample <= right_ && left_ <= right + kOnSample && bottom - kOnSample <= top_ &&
          bottom_ <= top + kOnSample))
      return false;
    if (areas_.empty()) return true;
    const int c0 = AreaColumn(left), c1 = AreaColumn(right);
    const int r0 = AreaRow(bottom), r1 = AreaRow(top);
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c)
        if (areas_[static_cast<std::size_t>(r) * areaColumns_ + c]) return true;
    return false;
  }
  bool Alive(int i) const { return items_[i].alive != 0; }
  // Some point added after the first `count` is alive and within kOnSample of (x, y)
  // on both axes.
  bool AddedNear(int count, double x, double y) const {
    for (int k = count; k < Count(); ++k)
      if (items_[k].alive && std::fabs(items_[k].point->x - x) <= kOnSample &&
          std::fabs(items_[k].point->y - y) <= kOnSample)
        return true;
    return false;
  }
  PointClass* At(int i) const { return items_[i].point; }
  int Next(int i) const { return items_[i].next; }
  int Prev(int i) const { return items_[i].prev; }

  // The live point within kOnSample of (x, y) on both axes, the nearest, the earlier
  // in outline order on equal distances; -1 when none. `alone`, when given, tells
  // whether it was the only live point that near.
  int FindNear(double x, double y, bool* alone = nullptr) const {
    int best = -1;
    double least = 0.0;
    bool measured = false;  // `least` is best's distance; a lone candidate needs none
    long c0 = 0, c1 = 0, r0 = 0, r1 = 0;
    Span(x, c0, c1);
    Span(y, r0, r1);
    for (long i = c0; i <= c1; ++i) {
      for (long j = r0; j <= r1; ++j) {
        const std::uint64_t key = Key(i, j);
        for (int k = HeadOf(key); k >= 0; k = items_[k].nextInCell) {
          const Item& item = items_[k];
          if (!item.alive) continue;
          const PointClass* p = item.point;
          if (std::fabs(p->x - x) > kOnSample || std::fabs(p->y - y) > kOnSample) continue;
          if (best < 0) {
            best = k;
            continue;
          }
          if (!measured) {
            least = Distance(items_[best].point->x, items_[best].point->y, x, y);
            measured = true;
          }
          const double d = Distance(p->x, p->y, x, y);
          if (d < least || (d == least && item.key < items_[best].key)) {
            best = k;
            least = d;
          }
        }
      }
    }
    if (alone) *alone = !measured;
    return best;
  }

  // Numbers the live points 0, 1, ... along the ring from the live point numbered
  // least, as a ring made afresh from the object they are linked back into would.
  void Renumber() {
    int start = -1;
    for (int i = 0; i < Count(); ++i)
      if (items_[i].alive && (start < 0 || items_[i].key < items_[start].key)) start = i;
    if (start < 0) return;
    double key = 0.0;
    int k = start;
    do {
      items_[k].key = key;
      key += 1.0;
      k = items_[k].next;
    } while (k != start);
  }

  // Deletes the live points strictly between u and v (ring order).
  void DeleteBetween(int u, int v) {
    for (int k = items_[u].next; k != v && k != u; k = items_[u].next) {
      items_[k].alive = 0;
      deleted_.push_back(items_[k].point);
      items_[u].next = items_[k].next;
      items_[items_[k].next].prev = u;
    }
  }

  // The points deleted so far (freed with the ring).
  const std::vector<const PointClass*>& Deleted() const { return deleted_; }

  // A new point after u.
  int InsertAfter(int u, double x, double y, PointType type) {
    const int after = items_[u].next;
    const double key =
        items_[after].key > items_[u].key ? (items_[u].key + items_[after].key) / 2 : items_[u].key + 1.0;
    auto* p = new PointClass(x, y, type);
    const int k = Add(p, key);
    items_[k].next = after;
    items_[k].prev = u;
    items_[u].next = k;
    items_[after].prev = k;
    return k;
  }

 private:
  // Cells about as wide as the samples of a curve lie apart, known by their
  // coordinates through a table of the cells that hold points (open addressing over
  // each cell's last point, whose position gives the cell; doubled when half full).
  static constexpr double kCell = 0.01;
  // Positions farther out than a cell number holds share the outermost cell; it is
  // only slower to search.
  static long Cell(double v) {
    constexpr double kLimit = 4e18;
    // The floor by a cast where the cell number is a whole number a double holds
    // exactly, which costs less than a call.
    const double scaled = v * (1.0 / kCell);
    if (std::fabs(scaled) < 4e15) {
      const long i = static_cast<long>(scaled);
      return scaled < static_cast<double>(i) ? i - 1 : i;
    }
    const double cell = std::floor(scaled);
    if (!(cell > -kLimit)) return static_cast<long>(-kLimit);
    if (!(cell < kLimit)) return static_cast<long>(kLimit);
    return static_cast<long>(cell);
  }
  // The cells from that of v - kOnSample to that of v + kOnSample: for a v well
  // inside its cell (the products round alike to far less than the 0.02 of a cell
  // kept from its borders), v's own cell alone.
  static void Span(double v, long& low, long& high) {
    if (std::fabs(v) < 1e9) {
      const long cell = Cell(v);
      const double offset = v * (1.0 / kCell) - static_cast<double>(cell);
      constexpr double reach = kOnSample / kCell;
      low = offset - reach > 0.02 ? cell : Cell(v - kOnSample);
      high = offset + reach < 0.98 ? cell : Cell(v + kOnSample);
      return;
    }
    low = Cell(v - kOnSample);
    high = Cell(v + kOnSample);
  }
  static std::uint64_t Key(long i, long j) {
    return (static_cast<std::uint64_t>(i) << 32) ^ (static_cast<std::uint64_t>(j) & 0xFFFFFFFFULL);
  }
  std::size_t Home(std::uint64_t key) const {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> 40) & (slots_.size() - 1);
  }
  // The cell of a point that is in the table.
  std::uint64_t KeyOf(int k) const { return items_[static_cast<std::size_t>(k)].cell; }
  // The last point added to the cell, -1 when none.
  int HeadOf(std::uint64_t key) const {
    if (slots_.empty()) return -1;
    for (std::size_t i = Home(key);; i = (i + 1) & (slots_.size() - 1)) {
      const int head = slots_[i];
      if (head < 0 || KeyOf(head) == key) return head;
    }
  }
  // The holder of the cell's last point, made when the cell is new.
  int& HeadFor(std::uint64_t key) {
    if (2 * (used_ + 1) > slots_.size()) {
      std::vector<int> old = std::move(slots_);
      slots_.assign(std::max<std::size_t>(64, 2 * old.size()), -1);
      for (const int head : old) {
        if (head < 0) continue;
        std::size_t i = Home(KeyOf(head));
        while (slots_[i] >= 0) i = (i + 1) & (slots_.size() - 1);
        slots_[i] = head;
      }
    }
    std::size_t i = Home(key);
    while (slots_[i] >= 0 && KeyOf(slots_[i]) != key) i = (i + 1) & (slots_.size() - 1);
    if (slots_[i] < 0) ++used_;
    return slots_[i];
  }

  // A new live point linked to itself (the caller links it into the ring).
  int Add(PointClass* p, double key) {
    const int k = Count();
    const std::uint64_t cell = Key(Cell(p->x), Cell(p->y));
    items_.push_back({p, key, cell, k, k, -1, 1});
    int& head = HeadFor(cell);
    items_[k].nextInCell = head;
    head = k;
    return k;
  }

  // A coarse map of the ring's box, about four areas a point, that marks every area
  // within kOnSample of a point the ring began with: a curve whose box covers no
  // marked area has no sample that can find one.
  void MarkAreas() {
    const double w = right_ - left_, h = top_ - bottom_;
    if (items_.empty() || !(w >= 0 && h >= 0) || !std::isfinite(w) || !std::isfinite(h)) return;
    const double n = static_cast<double>(items_.size());
    area_ = std::max({std::sqrt(w * h / (4 * n)), std::max(w, h) / (4 * n), 4 * kOnSample});
    perArea_ = 1.0 / area_;
    areaColumns_ = static_cast<int>(std::min(w / area_, 4096.0)) + 1;
    areaRows_ = static_cast<int>(std::min(h / area_, 4096.0)) + 1;
    areas_.assign(static_cast<std::size_t>(areaColumns_) * areaRows_, 0);
    for (const Item& item : items_) {
      const PointClass* p = item.point;
      const int c0 = AreaColumn(p->x - kOnSample), c1 = AreaColumn(p->x + kOnSample);
      const int r0 = AreaRow(p->y - kOnSample), r1 = AreaRow(p->y + kOnSample);
      for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) areas_[static_cast<std::size_t>(r) * areaColumns_ + c] = 1;
    }
  }
  // Areas beyond the box are clamped to its edge, which only widens a search.
  int AreaColumn(double x) const { return Clamped((x - left_) * perArea_, areaColumns_); }
  int AreaRow(double y) const { return Clamped((y - bottom_) * perArea_, areaRows_); }
  // The whole part of q clamped to 0 .. count - 1.
  static int Clamped(double q, int count) {
    if (!(q >= 0)) return 0;
    if (!(q < count - 1)) return count - 1;
    return static_cast<int>(q);
  }

  ObjectClass* object_;
  std::vector<char> areas_;
  double area_ = 1.0;
  double perArea_ = 1.0;  // 1 / area_: a product grows with the position all the same
  int areaColumns_ = 0;
  int areaRows_ = 0;
  double left_ = std::numeric_limits<double>::infinity();
  double right_ = -std::numeric_limits<double>::infinity();
  double bottom_ = std::numeric_limits<double>::infinity();
  double top_ = -std::numeric_limits<double>::infinity();
  // A point of the ring: its number (which orders the ring), its cell, its
  // neighbours, the point added to its cell before it (-1 at the end), and whether
  // it is still alive; kept together so that adding a point grows one list.
  struct Item {
    PointClass* point;
    double key;
    std::uint64_t cell;
    int next;
    int prev;
    int nextInCell;
    char alive;
  };
  std::vector<Item> items_;
  std::vector<int> slots_;  // -1: an empty slot
  std::size_t used_ = 0;
  std::vector<const PointClass*> deleted_;
};

struct Curve {
  const ObjectClass* source;
  const PointClass* x;
  const PointClass* c;
  const PointClass* e;
  int pieces;
  // The curve's samples 0 .. pieces - 1, taken once.
  std::vector<std::pair<double, double>> samples;
  void Take() {
    samples.resize(static_cast<std::size_t>(pieces));
    XarcSamplePoints(samples.data(), x->x, x->y, c->x, c->y, e->x, e->y, 0, pieces);
  }
  void Sample(int i, double& sx, double& sy) const {
    sx = samples[static_cast<std::size_t>(i)].first;
    sy = samples[static_cast<std::size_t>(i)].second;
  }
};

void RefitRun(PointRing& ring, ObjectClass* object, const Curve& curve, int r1, int r2, CutCornerList* corners,
              bool writeRecords) {
  int b1 = ring.Prev(r1);
  int b2 = ring.Next(r2);
  if (ring.At(r2)->type == 'O') b2 = -1;
  if (b1 >= 0 && ring.At(b1)->type == 'O') b1 = -1;
  // Take in a cut point that lies on the curve between the run's end sample and the
  // next one: at most one point at each end.
  auto near = [&](int k, double sx, double sy) {
    const PointClass* p = ring.At(k);
    return std::fabs(p->x - sx) <= kOnSample && std::fabs(p->y - sy) <= kOnSample;
  };
  for (int i = 0; i < curve.pieces; ++i) {
    double sx = 0, sy = 0;
    curve.Sample(i, sx, sy);
    // Only a sample by one of the run's ends can find that end.
    if (!near(r1, sx, sy) && !near(r2, sx, sy)) continue;
    const int found = ring.FindNear(sx, sy);
    if (found < 0) continue;
    for (auto [end, beyond] : {std::pair{&r1, &b1}, std::pair{&r2, &b2}}) {
      if (found != *end || *beyond < 0) continue;
      const PointClass* b = ring.At(*beyond);
      const PointClass* r = ring.At(*end);
      bool take = false;
      for (int j : {i - 1, i + 1}) {
        if (j < 0 || j >= curve.pieces || take) continue;
        double nx = 0, ny = 0;
        curve.Sample(j, nx, ny);
        take = WithinSegmentBox(b->x, b->y, nx, ny, r->x, r->y, true);
      }
      if (take) {
        *end = *beyond;
        *beyond = -1;
      }
    }
  }
  PointClass* start = ring.At(r1);
  PointClass* end = ring.At(r2);
  double cx = 0, cy = 0;
  if (!SubcurveCorner(curve.x->x, curve.x->y, curve.c->x, curve.c->y, curve.e->x, curve.e->y, start->x, start->y,
                      end->x, end->y, cx, cy))
    return;
  ring.DeleteBetween(r1, r2);
  const int k = ring.InsertAfter(r1, cx, cy, 'C');
  start->type = 'X';
  PointClass* corner = ring.At(k);
  if (corners) {
    auto record = std::make_unique<CutCorner>();
    record->SourceObject = curve.source;
    record->Result = object;
    record->ArcStart = curve.x;
    record->ArcCorner = curve.c;
    record->ArcEnd = curve.e;
    record->RunStart = start;
    record->NewCorner = corner;
    record->RunEnd = end;
    if (writeRecords) record->AddSegmentOne();
    corners->push_back(std::move(record));
  }
  if (!NearlyEqual(cx, curve.c->x, 0) && !NearlyEqual(cy, curve.c->y, 0)) {
    const PointType type = corner->type;
    corner->CopyAttributes(*curve.c);
    corner->type = type;
  }
}

void RefitFrom(PointRing& ring, ObjectClass* object, const ObjectClass* source, int pieces, CutCornerList* corners,
               bool writeRecords);

}  // namespace

void CutClass::RefitArcs(ObjectClass* object, const ObjectClass* source, CutCornerList* corners,
                         bool writeRecords) {
  RefitArcs(object, {source}, corners, writeRecords);
}

void CutClass::RefitArcs(ObjectClass* object, std::initializer_list<const ObjectClass*> sources,
                         CutCornerList* corners, bool writeRecords) {
  if (!object || object->Points().IsEmpty()) return;
  bool any = false;
  for (const ObjectClass* source : sources) any = any || source;
  if (!any) return;
  const int pieces = XarcPieces;
  // One ring serves every source: between two sources its points are numbered
  // afresh from the first, as the object they would be linked back into lists them.
  PointRing ring(object);
  bool first = true;
  for (const ObjectClass* source : sources) {
    if (!source) continue;
    if (!first) ring.Renumber();
    first = false;
    RefitFrom(ring, object, source, pieces, corners, writeRecords);
  }
}

namespace {

void RefitFrom(PointRing& ring, ObjectClass* object, const ObjectClass* source, int pieces, CutCornerList* corners,
               bool writeRecords) {
  // Runs refitted earlier may lose their end points to a later run of another
  // curve: their records then forget those points.
  struct ForgetDeleted {
    PointRing& ring;
    CutCornerList* corners;
    const ObjectClass* object;
    ~ForgetDeleted() {
      if (!corners) return;
      // The points the records hold, in a small table by address (open addressing),
      // each marked when it is found among the deleted ones.
      std::size_t watched = 0;
      for (const auto& corner : *corners)
        if (corner->Result == object) watched += 3;
      if (watched == 0) return;
      std::size_t size = 16;
      while (size < 4 * watched) size *= 2;
      std::vector<std::pair<const PointClass*, bool>> table(size, {nullptr, false});
      auto slot = [&](const PointClass* p) -> std::pair<const PointClass*, bool>& {
        std::size_t i = (reinterpret_cast<std::uintptr_t>(p) * 0x9E3779B97F4A7C15ULL >> 32) & (size - 1);
        while (table[i].first && table[i].first != p) i = (i + 1) & (size - 1);
        return table[i];
      };
      for (const auto& corner : *corners)
        if (corner->Result == object)
          for (const PointClass* p : {corner->RunStart, corner->RunEnd, corner->NewCorner})
            if (p) slot(p).first = p;
      for (const PointClass* p : ring.Deleted()) {
        auto& entry = slot(p);
        if (entry.first) entry.second = true;
      }
      auto gone = [&](const PointClass* p) { return p && slot(p).second; };
      for (auto& corner : *corners) {
        if (corner->Result != object) continue;
        if (gone(corner->RunStart)) corner->RunStart = nullptr;
        if (gone(corner->RunEnd)) corner->RunEnd = nullptr;
        if (gone(corner->NewCorner)) corner->NewCorner = nullptr;
      }
    }
  } forget{ring, corners, object};

  Curve curve{source, nullptr, nullptr, nullptr, pieces, {}};
  // What each sample found on the upward walk and how many points the ring had
  // then. A refit only deletes points and adds corners, so the downward walk finds
  // the same as long as that point is alive and no corner added since lies by the
  // sample.
  std::vector<int> foundUpward(static_cast<std::size_t>(pieces), -1);
  std::vector<int> countUpward(static_cast<std::size_t>(pieces), 0);
  // Whether that point was the only one near the sample: once it is deleted, only a
  // corner added since can be found there.
  std::vector<char> aloneUpward(static_cast<std::size_t>(pieces), 0);
  for (const PointClass* x : source->Points()) {
    if (x->type != 'X') continue;
    // The points of the source's ring after X: its corner and its end.
    const PointClass* c = x->Next() ? x->Next() : source->FirstPoint();
    const PointClass* e = c->Next() ? c->Next() : source->FirstPoint();
    if (c == x || e == x) continue;
    curve.source = source;
    curve.x = x;
    curve.c = c;
    curve.e = e;
    // The curve lies within the triangle of its three points: when no point of the
    // result lies by that triangle's box, no sample finds one but a corner added by
    // a refit, which starts no run, and the curve is passed over as its walk would.
    const double slack = (std::fabs(x->x) + std::fabs(x->y) + std::fabs(c->x) + std::fabs(c->y) +
                          std::fabs(e->x) + std::fabs(e->y)) * 1e-9 + 1e-9;
    if (!ring.MayHoldNear(std::min({x->x, c->x, e->x}) - slack, std::max({x->x, c->x, e->x}) + slack,
                          std::min({x->y, c->y, e->y}) - slack, std::max({x->y, c->y, e->y}) + slack))
      continue;
    curve.Take();
    bool refitted = false;
    for (bool upward : {true, false}) {
      int first = -1;
      int last = -1;
      // A run of two or more points is refitted and emptied; one point stays a run.
      auto refit = [&] {
        if (first < 0 || first == last) return;
        RefitRun(ring, object, curve, first, last, corners, writeRecords);
        refitted = true;
        first = last = -1;
      };
      for (int step = 0; step < pieces; ++step) {
        const int i = upward ? step : pieces - 1 - step;
        double sx = 0, sy = 0;
        curve.Sample(i, sx, sy);
        int& known = foundUpward[static_cast<std::size_t>(i)];
        int& count = countUpward[static_cast<std::size_t>(i)];
        char& alone = aloneUpward[static_cast<std::size_t>(i)];
        int found = -1;
        if (upward) {
          bool only = false;
          found = ring.FindNear(sx, sy, &only);
          known = found;
          count = ring.Count();
          alone = only;
        } else if (!refitted) {
          found = known;
        } else if (ring.AddedNear(count, sx, sy)) {
          found = ring.FindNear(sx, sy);
        } else if (known < 0 || ring.Alive(known)) {
          found = known;
        } else if (!alone) {
          found = ring.FindNear(sx, sy);
        }
        if (found < 0 || ring.At(found)->type == 'X' || ring.At(found)->type == 'C') {
          refit();
        } else if (first < 0) {
          first = last = found;
        } else if (found == ring.Next(last) && found != first) {
          last = found;
        } else if (ring.Next(found) == first && found != last) {
          first = found;
        } else {
          refit();
        }
      }
      refit();
    }
  }
}

}  // namespace
