#include "model/point.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "model/graded_offset.h"
#include "model/point_pool.h"
#include "model/tolerance.h"

void DrawFlags::SetHighlight(int mode) {
  ClearHighlight();
  if (mode & 0x02)
    HighlightFlags |= kThirdTool;
  else if (mode & 0x01)
    HighlightFlags |= kSecondTool;
  else
    HighlightFlags |= kFirstTool;
  if (mode & 0x10) HighlightFlags |= kExtraMark;
  if (mode & 0x20)
    HighlightFlags |= kSegmentStyle;
  else
    HighlightFlags |= kPointStyle;
}

static_assert(sizeof(void*) != 8 || sizeof(PointClass) == 64,
              "a point's fields no longer fill one cache line");

namespace {

// Points sit on cache-line boundaries, so that a walk reads one line a point.
constexpr std::size_t kPointAlign = sizeof(PointClass) == 64 ? 64 : alignof(PointClass);

// The lock that the pools of points and of their extra fields share, so that a
// hold of both is one lock, and a holder that lets waiting threads by never keeps
// one pool while it waits for the other. Made on first use and never destroyed,
// as the pools are.
PoolLock& PointPoolsLock() {
  static PoolLock* const lock = new PoolLock;
  return *lock;
}

// A block of `size` bytes from the pool, whose blocks hold `blockBytes`; other
// sizes (a derived class) and builds with AddressSanitizer go to the general
// allocator.
void* Allocate(PointPool& (*pool)(), std::size_t blockBytes, std::size_t size) {
  if (!kPooledPoints || size != blockBytes) return ::operator new(size);
  return pool().Allocate();
}

void Free(PointPool& (*pool)(), std::size_t blockBytes, void* block, std::size_t size) noexcept {
  if (!kPooledPoints || size != blockBytes) {
    ::operator delete(block);
    return;
  }
  pool().Free(block);
}

}  // namespace

// Each pool is made on first use and never destroyed: points held by other
// long-lived objects may be freed after this unit's statics are gone.
PointPool& PointClass::Pool() {
  static PointPool* const pool = new PointPool(sizeof(PointClass), kPointAlign, &PointPoolsLock());
  return *pool;
}

PointPool& PointClass::Extra::Pool() {
  static PointPool* const pool = new PointPool(sizeof(Extra), alignof(Extra), &PointPoolsLock());
  return *pool;
}

void* PointClass::operator new(std::size_t size) { return Allocate(Pool, sizeof(PointClass), size); }

void PointClass::operator delete(void* block, std::size_t size) noexcept {
  Free(Pool, sizeof(PointClass), block, size);
}

void* PointClass::Extra::operator new(std::size_t size) { return Allocate(Pool, sizeof(Extra), size); }

void PointClass::Extra::operator delete(void* block, std::size_t size) noexcept {
  Free(Pool, sizeof(Extra), block, size);
}

PointClass::PoolHold::PoolHold() noexcept {
  if (kPooledPoints) held_ = PointPoolsLock().Hold();
}

PointClass::PoolHold::~PoolHold() {
  if (held_) PointPoolsLock().Release();
}

bool PointClass::SparesToKeep(std::size_t copies, std::size_t points, SparesKept& kept) {
  kept = SparesKept{};
  if (!kPooledPoints) return false;
  PointPool& pointPool = Pool();
  PointPool& extraPool = Extra::Pool();
  const std::size_t pointSpares = pointPool.SpareSlabCount();
  const std::size_t extraSpares = extraPool.SpareSlabCount();
  const std::size_t pointsUsed = pointPool.SlabCount() - pointSpares;
  const std::size_t extrasUsed = extraPool.SlabCount() - extraSpares;
  // A copy fills its slabs in a row, and starts at most one slab more. The extra
  // fields of its points are reckoned to be as many as beside the points in use.
  const std::size_t perSlab = pointPool.BlocksPerSlab();
  const std::size_t current = (points + perSlab - 1) / perSlab + 1;
  const std::size_t others = pointsUsed > current ? pointsUsed - current : 0;
  kept.points = copies * current + others;
  kept.extras = pointsUsed > 0 ? (kept.points * extrasUsed + pointsUsed - 1) / pointsUsed : 0;
  const std::size_t excess = (pointSpares > kept.points ? pointSpares - kept.points : 0) +
                             (extraSpares > kept.extras ? extraSpares - kept.extras : 0);
  return excess * PointPool::kSlabBytes >= kGiveBackLeast;
}

std::size_t PointClass::GiveBackSpares(const SparesKept& kept, std::size_t most) {
  if (!kPooledPoints) return 0;
  const std::size_t points = Pool().UnmapSpareSlabs(kept.points, most);
  return points + Extra::Pool().UnmapSpareSlabs(kept.extras, most - points);
}

PointClass::Extra& PointClass::MakeExtra() {
  if (!extra_) extra_ = std::make_unique<Extra>();
  return *extra_;
}

void PointClass::SetName(const AnsiString& name) {
  if (name.empty() && !extra_) return;  // most points: nothing to hold
  MakeExtra().name = name;
}

void PointClass::NewArrow(double dx, double dy, const AnsiString& name) {
  // Made apart first: the name may be the old arrow's own.
  ArrowPointClass arrow;
  arrow.SetName(name);
  arrow.SetDx(dx, 0);
  arrow.SetDy(dy, 0);
  MakeExtra().arrow = std::move(arrow);
}

void PointClass::SetArrow(const ArrowPointClass& arrow) {
  // The given arrow may be this point's own: take its values before replacing it.
  const std::vector<ArrowBreakPoint> records = arrow.BreakPoints();
  const AnsiString name = arrow.Name();
  const double dx = arrow.GetDx(0);
  const double dy = arrow.GetDy(0);
  NewArrow(dx, dy, name);
  for (const ArrowBreakPoint& b : records) Arrow()->SetBreakPoint(b.size, b.dx, b.dy);
}

void PointClass::CopyFrom(const PointClass& other) {
  if (&other == this) return;
  x = other.x;
  y = other.y;
  type = other.type;
  CopyAttributes(other);
}

void PointClass::CopyAttributes(const PointClass& other) {
  if (&other == this) return;
  type = other.type;
  NotchDir = other.NotchDir;
  const ArrowPointClass* arrow = other.Arrow();
  if (!extra_ && other.extra_ && (!arrow || arrow->IsCopyForm())) {
    // A point without extra fields, as a new copy is, takes the other's in one copy:
    // the same name and arrow as below.
    extra_.reset(new Extra(*other.extra_));
  } else {
    SetName(other.Name());
    if (arrow) {
      std::optional<ArrowPointClass>& own = MakeExtra().arrow;
      if (!own) own.emplace();
      own->AssignCopyOf(*arrow);
    }
  }
  SetNotch(other.GetNotch());
}

bool PointClass::SamePosition(const PointClass& other) const {
  return NearlyEqual(x, other.x, 0) && NearlyEqual(y, other.y, 0);
}

bool PointClass::Equals(const PointClass& other) const {
  if (!SamePosition(other)) return false;
  if (type != other.type || GetNotch() != other.GetNotch() || NotchDir != other.NotchDir)
    return false;
  if (Name() != other.Name()) return false;
  const ArrowPointClass* arrow = Arrow();
  const ArrowPointClass* otherArrow = other.Arrow();
  if (!arrow || !otherArrow) return !arrow && !otherArrow;
  return arrow->Equals(*otherArrow);
}

void PointClass::SetNotch(NotchType kind) {
  if (type == 'C') return;
  if (kind >= 0 && kind < kNotchElsewhere) {
    notch_ = static_cast<std::uint8_t>(kind);
  } else {
    MakeExtra().notch = kind;
    notch_ = kNotchElsewhere;
  }
}

void PointClass::SetGradedPosition(double px, double py, int size) {
  ArrowPointClass* arrow = Arrow();
  if (!arrow) return;  // callers give the point an arrow first
  arrow->SetDx(px - x, size);
  arrow->SetDy(py - y, size);
}

void PointClass::GradedOffsetBetween(const PointClass* a, const PointClass* b, int size,
                                     double& dx, double& dy) const {
  GradedOffsetAt(PlaceBetween(a, b), a, b, size, dx, dy);
}

PointClass::SegmentPlace PointClass::PlaceBetween(const PointClass* a, const PointClass* b) const {
  const double d = Distance(a->x, a->y, x, y);
  const double t = AngleOf(a->x, a->y, x, y) - AngleOf(a->x, a->y, b->x, b->y);
  const double length = Distance(a->x, a->y, b->x, b->y);
  SegmentPlace place;
  if (length != 0.0) {
    place.along = d * std::cos(t) / length;
    place.across = d * std::sin(t) / length;
    place.onSegment = true;
  }
  return place;
}

void PointClass::GradedOffsetAt(const SegmentPlace& place, const PointClass* a, const PointClass* b,
                                int size, double& dx, double& dy) const {
  const ArrowPointClass* arrowA = a->Arrow();
  const ArrowPointClass* arrowB = b->Arrow();
  GradedOffsetTo(*this, place, a->x + (arrowA ? arrowA->GetDx(size) : 0.0),
                 a->y + (arrowA ? arrowA->GetDy(size) : 0.0),
                 b->x + (arrowB ? arrowB->GetDx(size) : 0.0),
                 b->y + (arrowB ? arrowB->GetDy(size) : 0.0), dx, dy);
}

void GradedOffsetTo(const PointClass& point, const PointClass::SegmentPlace& place, double ax,
                    double ay, double bx, double by, double& dx, double& dy) {
  const double gradedLength = Distance(ax, ay, bx, by);
  double gradedAlong = 0.0;
  double gradedAcross = 0.0;
  double u = 0.0;
  if (place.onSegment && gradedLength != 0.0) {
    gradedAlong = gradedLength * place.along;
    gradedAcross = gradedLength * place.across;
    u = AngleOf(ax, ay, bx, by);
  }
  double qx = 0.0;
  double qy = 0.0;
  PolarPoint(ax, ay, gradedAlong, u, qx, qy);
  double rx = 0.0;
  double ry = 0.0;
  PolarPoint(qx, qy, gradedAcross, u + std::numbers::pi / 2, rx, ry);
  dx = rx - point.x;
  dy = ry - point.y;
}

bool PointClass::GradeBetween(const PointClass* a, const PointClass* b) {
  if (!a || !b || !a->HasArrow() || !b->HasArrow()) return false;
  if (a == this || b == this) return true;

  auto offsetAt = [&](int size, double& dx, double& dy) {
    if (a == b) {
      dx = a->Arrow()->GetDx(size);
      dy = a->Arrow()->GetDy(size);
    } else {
      GradedOffsetBetween(a, b, size, dx, dy);
    }
  };

  double lastDx = 0.0;
  double lastDy = 0.0;
  offsetAt(0, lastDx, lastDy);
  NewArrow(lastDx, lastDy, Name());
  for (int size = 1; size < kGradingSizes; ++size) {
    double dx = 0.0;
    double dy = 0.0;
    offsetAt(size, dx, dy);
    if (NearlyEqual(dx, lastDx, 0) && NearlyEqual(dy, lastDy, 0)) continue;
    Arrow()->SetBreak(dx, dy, size);
    lastDx = dx;
    lastDy = dy;
  }
  return true;
}
