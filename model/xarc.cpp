/*
 * Samples and transforms xarc curves. Each curve is given by a start X, a corner C and an end E,
 * and is the image of the unit circle's arc from angle -pi/2 to -pi under the affine map (u, v) ->
 * a*u + b*v + O. One shared table of cosines and sines at `pieces` evenly spaced angles is rebuilt
 * under a mutex when the count changes. Each thread picks up the new table through a generation
 * counter, and sampling, length and flattening all read that table. Map and unmap convert between
 * curve and drawing coordinates. Tangents, corner placement and splitting work in curve
 * coordinates, where the curve is circular.
 */
#include "model/xarc.h"

#include <atomic>
#include <cstdint>
#include <cmath>
#include <mutex>
#include <vector>

#include "model/intersections.h"
#include "model/nearest.h"
#include "model/object.h"
#include "model/outline_walk.h"
#include "model/point.h"
#include "model/tolerance.h"

// Converting to int reads the piece count of the thread's current table; assigning calls
// SetXarcPieces.
XarcPiecesCount XarcPieces;

namespace {

constexpr double kPi = 3.141592653589793;

// The table in force and its generation. Writers build a complete table, then swap it
// in under the mutex and bump the generation; readers keep a per-thread copy of the
// pointer and look at the shared one only when the generation moved, so sampling a
// curve costs one atomic load.
std::mutex g_tableMutex;
std::shared_ptr<const XarcSampleTable> g_table;
// The count used when the table is rebuilt lazily; it survives ReleaseXarcSampleTable.
int g_pieces = kXarcPiecesAtStart;
std::atomic<unsigned> g_generation{0};

struct ThreadTable {
  unsigned generation = 0;
  std::shared_ptr<const XarcSampleTable> table;
};
thread_local ThreadTable t_table;

std::shared_ptr<const XarcSampleTable> MakeTable(int pieces) {
  auto table = std::make_shared<XarcSampleTable>();
  table->pieces = pieces;
  table->cosines.resize(static_cast<std::size_t>(pieces));
  table->sines.resize(static_cast<std::size_t>(pieces));
  // t is stepped by repeated addition, as the drawing has always sampled its curves.
  const double step = (-kPi - (-kPi / 2)) / (pieces - 1);
  double t = -kPi / 2;
  for (int i = 0; i < pieces; ++i) {
    table->cosines[static_cast<std::size_t>(i)] = std::cos(t);
    table->sines[static_cast<std::size_t>(i)] = std::sin(t);
    t += step;
  }
  return table;
}

// Installs a table for `pieces`; the caller holds the mutex.
void InstallLocked(int pieces) {
  // The table is built completely before it is published, and any thread still holding the old one
  // keeps it alive through its shared_ptr.
  auto table = MakeTable(pieces);
  g_pieces = pieces;
  g_table = std::move(table);
  // This release pairs with the acquire load in ThreadTableRef, so a reader that sees the new
  // generation also sees the new table.
  g_generation.fetch_add(1, std::memory_order_release);
}

const XarcSampleTable& ThreadTableRef() {
  ThreadTable& local = t_table;
  const unsigned generation = g_generation.load(std::memory_order_acquire);
  // A refresh happens when nothing was ever installed (generation 0), when a writer moved the
  // generation, or when this thread's copy was released. A released shared table is rebuilt from
  // g_pieces.
  if (generation == 0 || local.generation != generation || !local.table) {
    std::lock_guard<std::mutex> lock(g_tableMutex);
    if (!g_table) InstallLocked(g_pieces);
    local.table = g_table;
    // The generation is read under the same mutex that every writer holds while bumping it, so it
    // matches the table just copied.
    local.generation = g_generation.load(std::memory_order_relaxed);
  }
  // The reference stays valid only until this thread's next refresh. Callers that sample across
  // refreshes hold CurrentXarcSampleTable's pointer instead, as DecurveObject does.
  return *local.table;
}

// The affine frame of a curve: a = X - C, b = E - C, O = C + a + b.
struct Frame {
  double ax, ay, bx, by, ox, oy;
};

Frame MakeFrame(double xx, double xy, double cx, double cy, double ex, double ey) {
  Frame f;
  f.ax = xx - cx;
  f.ay = xy - cy;
  f.bx = ex - cx;
  f.by = ey - cy;
  // With this origin, (0, -1) maps to C + a = X and (-1, 0) maps to C + b = E.
  f.ox = cx + f.ax + f.bx;
  f.oy = cy + f.ay + f.by;
  return f;
}

// The last curve mapped on this thread.
struct MapCache {
  bool valid = false;
  double xx = 0, xy = 0, cx = 0, cy = 0, ex = 0, ey = 0;
  Frame frame{};
};
thread_local MapCache t_mapCache;

const Frame& CachedFrame(double xx, double xy, double cx, double cy, double ex, double ey) {
  MapCache& cache = t_mapCache;
  // The inputs are compared exactly; each thread has its own cache, so no lock is needed.
  if (!(cache.valid && cache.xx == xx && cache.xy == xy && cache.cx == cx && cache.cy == cy && cache.ex == ex &&
        cache.ey == ey)) {
    cache.xx = xx;
    cache.xy = xy;
    cache.cx = cx;
    cache.cy = cy;
    cache.ex = ex;
    cache.ey = ey;
    cache.frame = MakeFrame(xx, xy, cx, cy, ex, ey);
    cache.valid = true;
  }
  return cache.frame;
}

const PointClass* PointAfter(const ObjectClass* object, const PointClass* point) {
  return NextInRing(object, point);
}

}  // namespace

std::shared_ptr<const XarcSampleTable> CurrentXarcSampleTable() {
  // The thread copy is refreshed first, so the returned pointer is the current table, built on
  // demand if needed.
  ThreadTableRef();
  return t_table.table;
}

bool SetXarcPieces(int pieces) {
  // An out-of-range count is rejected and leaves the table and g_pieces unchanged.
  if (pieces < kXarcPiecesMin || pieces > kXarcPiecesMax) return false;
  std::lock_guard<std::mutex> lock(g_tableMutex);
  InstallLocked(pieces);
  return true;
}

void BuildXarcTable() {
  std::lock_guard<std::mutex> lock(g_tableMutex);
  // Rebuilding at the current count bumps the generation, so every thread reloads.
  InstallLocked(g_pieces);
}

void ReleaseXarcSampleTable() {
  {
    std::lock_guard<std::mutex> lock(g_tableMutex);
    g_table.reset();
    // The bump makes the other threads drop their copies at their next use; their old tables live
    // until then.
    g_generation.fetch_add(1, std::memory_order_release);
  }
  // This thread's copy is freed at once instead of at its next refresh.
  t_table.table.reset();
}

XarcPiecesCount::operator int() const { return ThreadTableRef().pieces; }

XarcPiecesCount& XarcPiecesCount::operator=(int pieces) {
  SetXarcPieces(pieces);
  return *this;
}

// --- Map and unmap ---------------------------------------------------------------

void XarcMap(double& u, double& v, double xx, double xy, double cx, double cy, double ex, double ey) {
  const Frame& f = CachedFrame(xx, xy, cx, cy, ex, ey);
  // For example, X(1,0), C(0,0), E(0,1) give a=(1,0), b=(0,1), O=(1,1). The sample at -3pi/4,
  // about (-0.707, -0.707), maps to about (0.293, 0.293), on the quarter circle centred at (1,1).
  const double x = f.ax * u + f.bx * v + f.ox;
  const double y = f.ay * u + f.by * v + f.oy;
  u = x;
  v = y;
}

void XarcMapPts(double& u, double& v, const PointClass& x, const PointClass& c, const PointClass& e) {
  XarcMap(u, v, x.x, x.y, c.x, c.y, e.x, e.y);
}

void XarcMapAt(double& u, double& v, const ObjectClass* object, const PointClass* x, const PointClass* c) {
  const PointClass* e = PointAfter(object, c);
  // Without a following point the corner also serves as E, so b is zero.
  if (e == nullptr) e = c;
  XarcMapPts(u, v, *x, *c, *e);
}

void XarcMapAtPt(PointClass& uv, const ObjectClass* object, const PointClass* x, const PointClass* c) {
  XarcMapAt(uv.x, uv.y, object, x, c);
}

void XarcMapPoint(PointClass& uv, const PointClass& x, const PointClass& c, const PointClass& e) {
  XarcMapPts(uv.x, uv.y, x, c, e);
}

bool XarcUnmap(double& x, double& y, double xx, double xy, double cx, double cy, double ex, double ey) {
  // All three points coincide when every difference is below 1e-13. The output is then C, and the
  // result is false.
  if (NearlyEqual(cx - xx, 0, 0) && NearlyEqual(cy - xy, 0, 0) && NearlyEqual(cx - ex, 0, 0) &&
      NearlyEqual(cy - ey, 0, 0)) {
    x = cx;
    y = cy;
    return false;
  }
  const Frame f = MakeFrame(xx, xy, cx, cy, ex, ey);
  const double det = f.ax * f.by - f.bx * f.ay;
  // A near-zero determinant means a and b are nearly parallel; the result is false and x, y are
  // left as passed in.
  if (std::fabs(det) < 1e-7) return false;
  const double p = x - f.ox;
  const double q = y - f.oy;
  // This applies the inverse of the 2x2 matrix [ax bx; ay by] to the offset from O.
  x = (f.by * p - f.bx * q) / det;
  y = (-f.ay * p + f.ax * q) / det;
  return true;
}

bool XarcUnmapPts(double& x, double& y, const PointClass& x0, const PointClass& c, const PointClass& e) {
  return XarcUnmap(x, y, x0.x, x0.y, c.x, c.y, e.x, e.y);
}

bool XarcUnmapAt(double& x, double& y, const ObjectClass* object, const PointClass* x0, const PointClass* c) {
  const PointClass* e = PointAfter(object, c);
  if (e == nullptr) e = c;
  return XarcUnmapPts(x, y, *x0, *c, *e);
}

// --- Samples ---------------------------------------------------------------------

void XarcSamplePoint(double& x, double& y, double xx, double xy, double cx, double cy, double ex, double ey,
                     int i) {
  const XarcSampleTable& table = ThreadTableRef();
  // The end indices give X and E exactly rather than through the table's drifted angles.
  if (i <= 0) {
    x = xx;
    y = xy;
  } else if (i >= table.pieces - 1) {
    x = ex;
    y = ey;
  } else {
    double u = table.cosines[static_cast<std::size_t>(i)];
    double v = table.sines[static_cast<std::size_t>(i)];
    XarcMap(u, v, xx, xy, cx, cy, ex, ey);
    x = u;
    y = v;
  }
}

void XarcSamplePoints(std::pair<double, double>* out, double xx, double xy, double cx, double cy, double ex,
                      double ey, int first, int count) {
  const XarcSampleTable& table = ThreadTableRef();
  // The frame is built once per call, skipping the per-thread cache.
  const Frame f = MakeFrame(xx, xy, cx, cy, ex, ey);
  for (int k = 0; k < count; ++k) {
    const int i = first + k;
    if (i <= 0) {
      out[k] = {xx, xy};
    } else if (i >= table.pieces - 1) {
      out[k] = {ex, ey};
    } else {
      const double u = table.cosines[static_cast<std::size_t>(i)];
      const double v = table.sines[static_cast<std::size_t>(i)];
      out[k] = {f.ax * u + f.bx * v + f.ox, f.ay * u + f.by * v + f.oy};
    }
  }
}

void XarcPoint(double& x, double& y, const PointClass& x0, const PointClass& c, const PointClass& e, int i) {
  XarcSamplePoint(x, y, x0.x, x0.y, c.x, c.y, e.x, e.y, i);
}

void XarcPointPt(PointClass& out, const PointClass& x, const PointClass& c, const PointClass& e, int i) {
  XarcPoint(out.x, out.y, x, c, e, i);
}

double XarcStartAngle(const PointClass& point) {
  // X's type gives the table's first angle and 'C' its last; any other type gives 0.
  if (point.type == 'X') return -kPi / 2;
  if (point.type == 'C') return -kPi;
  return 0;
}

// --- Tangents and corners --------------------------------------------------------

bool XarcTangentPoint(double xx, double xy, double cx, double cy, double ex, double ey, double x, double y,
                      double& tx, double& ty) {
  double u = x;
  double v = y;
  // If unmapping fails, S is taken as (-1, 0), which is E in curve coordinates.
  if (!XarcUnmap(u, v, xx, xy, cx, cy, ex, ey)) {
    u = -1;
    v = 0;
  }
  if (NearlyEqual(v, 0, 0)) {
    tx = -1;
    ty = -1;
    // At v = 0 the tangent point falls back to (-1, -1), which maps to C + (-a - b) + a + b = C.
    XarcMap(tx, ty, xx, xy, cx, cy, ex, ey);
    return false;
  }
  tx = u + 1;
  // On the unit circle the tangent at (u, v) has direction (1, -u/v), so this is a point on it. An
  // affine map keeps tangency, so after mapping the point lies on the curve's tangent.
  ty = v - u / v;
  XarcMap(tx, ty, xx, xy, cx, cy, ex, ey);
  return true;
}

bool XarcTangentPoint(const ObjectClass* object, const PointClass* x0, const PointClass* c, double x, double y,
                      double& tx, double& ty) {
  const PointClass* e = PointAfter(object, c);
  if (e == nullptr) e = c;
  return XarcTangentPoint(x0->x, x0->y, c->x, c->y, e->x, e->y, x, y, tx, ty);
}

bool XarcTangentPointPt(const ObjectClass* object, const PointClass* x0, const PointClass* c,
                        const PointClass& point, PointClass& out) {
  return XarcTangentPoint(object, x0, c, point.x, point.y, out.x, out.y);
}

void XarcCornerFromMidpoint(double xx, double xy, double mx, double my, double& cx, double& cy, double ex,
                            double ey) {
  // The midpoint sample at -3pi/4 is (k, k) with k = -sqrt(2)/2, giving M = (1+k)(X+E) - (1+2k)C.
  // The next two lines solve this for C.
  const double k = -std::sqrt(2.0) / 2;
  cx = ((1 + k) * (xx + ex) - mx) / (1 + 2 * k);
  cy = ((1 + k) * (xy + ey) - my) / (1 + 2 * k);
}

void TangentCorner(double x1, double y1, double x2, double y2, double& x3, double& y3) {
  // P3 is moved onto the ray beyond P2 in direction P1->P2, at 0.6 of its old distance from P2,
  // which makes the join at P2 smooth.
  PolarPoint(x2, y2, 0.6 * Distance(x2, y2, x3, y3), AngleOf(x1, y1, x2, y2), x3, y3);
}

void TangentCornerPt(double x1, double y1, double x2, double y2, PointClass& p3) {
  TangentCorner(x1, y1, x2, y2, p3.x, p3.y);
}

// --- Lengths and flattening ------------------------------------------------------

double SegmentLength(const ObjectClass* object, const PointClass* point) {
  if (object == nullptr || point == nullptr) return 0;
  // 'C' and 'O' points start no segment of their own.
  if (point->type == 'C' || point->type == 'O') return 0;
  const PointClass* next = PointAfter(object, point);
  if (next == nullptr) return 0;
  // Any point not typed 'L' is measured as a curve start, with the next point as its corner and
  // the one after as its end.
  if (point->type == 'L') return Distance(point->x, point->y, next->x, next->y);
  const PointClass* end = PointAfter(object, next);
  if (end == nullptr) return 0;
  const XarcSampleTable& table = ThreadTableRef();
  double length = 0;
  double px = point->x;
  double py = point->y;
  // The length is the sum of pieces - 1 chords between samples, so it grows slightly with more
  // pieces.
  for (int i = 1; i < table.pieces; ++i) {
    double x = 0;
    double y = 0;
    XarcPoint(x, y, *point, *next, *end, i);
    length += Distance(px, py, x, y);
    px = x;
    py = y;
  }
  return length;
}

void DecurveObject(ObjectClass* object) {
  if (object == nullptr || object->FirstPoint() == nullptr) return;
  const auto table = CurrentXarcSampleTable();
  const int pieces = table->pieces;
  // Plan the new chain first: every point in order, each curve's inner samples
  // 2 .. pieces - 2 right after its corner; then relink it in one pass (inserting
  // point by point would search the chain for every new point).
  std::vector<PointClass*> points;
  for (PointClass* p = object->FirstPoint(); p != nullptr; p = p->Next()) points.push_back(p);
  const std::size_t n = points.size();
  struct Curve {
    double xx, xy, cx, cy, ex, ey;
  };
  std::vector<Curve> curves;
  // A point claimed as a corner cannot also begin a curve, and it cannot be claimed twice. The
  // modulo indices let a curve wrap across the end of the ring.
  std::vector<char> cornerTaken(n, 0);
  std::vector<std::size_t> curveOfCorner(n, SIZE_MAX);
  for (std::size_t i = 0; i < n; ++i) {
    const PointClass* x = points[i];
    // With fewer than two points no curve is recorded, and the chain is left in place.
    if (x->type != 'X' || cornerTaken[i] || n < 2) continue;
    const std::size_t c = (i + 1) % n;
    const std::size_t e = (i + 2) % n;
    if (cornerTaken[c]) continue;
    cornerTaken[c] = 1;
    curveOfCorner[c] = curves.size();
    curves.push_back({x->x, x->y, points[c]->x, points[c]->y, points[e]->x, points[e]->y});
  }
  if (!curves.empty()) {
    while (PointClass* first = object->FirstPoint()) object->UnlinkPoint(first);
    for (std::size_t i = 0; i < n; ++i) {
      PointClass* p = points[i];
      // The sample inserts rely on the chain being relinked in order, so each corner's samples
      // follow it directly.
      object->LinkPointBefore(p, nullptr);
      if (curveOfCorner[i] == SIZE_MAX) continue;
      const Curve& curve = curves[curveOfCorner[i]];
      for (int k = 2; k <= pieces - 2; ++k) {
        PointClass* sample = object->InsertPointAfter(nullptr);
        XarcSamplePoint(sample->x, sample->y, curve.xx, curve.xy, curve.cx, curve.cy, curve.ex, curve.ey, k);
        sample->type = 'L';
      }
      // The corner itself becomes sample 1. For pieces 5 the chain runs X, corner (sample 1),
      // samples 2 and 3, then E (sample 4).
      XarcSamplePoint(p->x, p->y, curve.xx, curve.xy, curve.cx, curve.cy, curve.ex, curve.ey, 1);
      p->type = 'L';
    }
  }
  // No curve is left: every start becomes straight.
  for (PointClass* p : points) {
    // This also straightens starts whose corner was already claimed by another curve.
    if (p->type == 'X') p->type = 'L';
  }
}

// --- Splitting a curve -----------------------------------------------------------

void SplitXarc(ObjectClass* /*scratch*/, PointClass* x, PointClass* c, PointClass* e, PointClass* corner1,
               PointClass* s, PointClass* corner2, double px, double py) {
  const double xx = x->x, xy = x->y, cx = c->x, cy = c->y, ex = e->x, ey = e->y;
  double tx = 0;
  double ty = 0;
  if (XarcTangentPoint(xx, xy, cx, cy, ex, ey, px, py, tx, ty)) {
    double su = px;
    double sv = py;
    // XarcTangentPoint returned true only after its own unmap of the same inputs succeeded, so
    // these unmaps succeed as well.
    XarcUnmap(su, sv, xx, xy, cx, cy, ex, ey);
    XarcUnmap(tx, ty, xx, xy, cx, cy, ex, ey);
    // S on the arc has u < 0 and v < 0, so a lies in (pi, 1.5pi). For example, S at (-0.707,
    // -0.707) gives a = 5pi/4, with bisectors 11pi/8 for the X side and 9pi/8 for the E side.
    const double a = NearlyEqual(su, 0, 0) ? 1.5 * kPi : std::atan(sv / su) + kPi;
    // The corner of each part lies where the bisector of its arc (in curve
    // coordinates, where the curve is a circular arc) meets the tangent at S.
    auto cornerFor = [&](double bisector, double& kx, double& ky) {
      double dx = 1;
      double dy = std::tan(bisector);
      if (NearlyEqual(bisector, 0.5 * kPi, 0) || NearlyEqual(bisector, 1.5 * kPi, 0)) {
        dx = 0;
        dy = 1;
      }
      const bool met = IntersectInfiniteLines(0, 0, dx, dy, su, sv, tx, ty, kx, ky);
      // If the lines are parallel, or meet more than three times S's radius away, the corner falls
      // back to S plus the bisector step.
      if (!met || Distance(0, 0, kx, ky) > 3 * Distance(0, 0, su, sv)) {
        kx = su + dx;
        ky = sv + dy;
      }
    };
    double k1x = 0, k1y = 0, k2x = 0, k2y = 0;
    cornerFor((1.5 * kPi + a) / 2, k1x, k1y);
    cornerFor((kPi + a) / 2, k2x, k2y);
    // For S in the first quadrant the two corners are exchanged.
    if (su > 0 && sv > 0) {
      std::swap(k1x, k2x);
      std::swap(k1y, k2y);
    }
    XarcMap(k1x, k1y, xx, xy, cx, cy, ex, ey);
    XarcMap(k2x, k2y, xx, xy, cx, cy, ex, ey);
    XarcMap(su, sv, xx, xy, cx, cy, ex, ey);
    corner1->x = k1x;
    corner1->y = k1y;
    corner2->x = k2x;
    corner2->y = k2y;
    s->x = su;
    s->y = sv;
    return;
  }
  // No tangent at S (S is E, or the curve is degenerate): make both parts straight-ish
  // by pushing the corners off the chord X-E by S's distance from it.
  s->x = px;
  s->y = py;
  double fx = 0;
  double fy = 0;
  const double d = ProjectOntoSegment(px, py, xx, xy, ex, ey, fx, fy);
  const double g = AngleOf(fx, fy, px, py);
  // Both corners are offset from X and E by the returned distance d, in the direction from the
  // projection to S.
  PolarPoint(xx, xy, d, g, corner1->x, corner1->y);
  PolarPoint(ex, ey, d, g, corner2->x, corner2->y);
}
