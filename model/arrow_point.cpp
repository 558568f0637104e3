/*
 * Keeps a grading arrow as break points sorted by size. Each lookup walks them upward and keeps
 * the last one not above the asked size, so a value holds from its break point up to the next.
 * Every setter goes through SetBreakPoint, which finds the sorted place by binary search and
 * overwrites or inserts there, keeping at most one record per size. Copying and comparing read
 * only the other arrow's base values and its sizes 1-23.
 */
#include "model/arrow_point.h"

#include <algorithm>

namespace {

// Only -1 becomes 0; every other value, negative ones included, passes through unchanged.
int BaseSizeFor(int size) { return size == -1 ? 0 : size; }

}  // namespace

double ArrowPointClass::GetDx(int size) const {
  size = BaseSizeFor(size);
  double dx = 0.0;
  // Example: breaks at sizes 0, 5 and 10 with dx 1, 2 and 3; GetDx(7) keeps 2 and stops at size
  // 10. An empty list, or a size below the first break, gives 0.
  for (const ArrowBreakPoint& b : breaks_) {
    if (b.size > size) break;
    dx = b.dx;
  }
  return dx;
}

double ArrowPointClass::GetDy(int size) const {
  size = BaseSizeFor(size);
  double dy = 0.0;
  for (const ArrowBreakPoint& b : breaks_) {
    if (b.size > size) break;
    dy = b.dy;
  }
  return dy;
}

void ArrowPointClass::SetBreakPoint(int size, double dx, double dy) {
  // The list is kept sorted by size, so a new size goes straight to its place:
  // an arrow read with thousands of break points does not sort once per point.
  const auto at = std::lower_bound(breaks_.begin(), breaks_.end(), size,
                                   [](const ArrowBreakPoint& b, int s) { return b.size < s; });
  if (at != breaks_.end() && at->size == size) {
    at->dx = dx;
    at->dy = dy;
    return;
  }
  breaks_.insert(at, {size, dx, dy});
}

void ArrowPointClass::SetDx(double dx, int size) {
  size = BaseSizeFor(size);
  // Reads the dy in force at that size, so a new break at size 7 takes its dy from the break at
  // size 5.
  SetBreakPoint(size, dx, GetDy(size));
}

void ArrowPointClass::SetDy(double dy, int size) {
  size = BaseSizeFor(size);
  SetBreakPoint(size, GetDx(size), dy);
}

void ArrowPointClass::SetBreak(double dx, double dy, int size) {
  if (size == -1) return;
  SetBreakPoint(size, dx, dy);
}

void ArrowPointClass::RemoveBreakPoint(int size) {
  std::erase_if(breaks_, [size](const ArrowBreakPoint& b) { return b.size == size; });
}

bool ArrowPointClass::HasBreakPoint(int size) const {
  // Size 0 counts as present even when no size-0 record exists.
  if (size == 0) return true;
  return std::any_of(breaks_.begin(), breaks_.end(),
                     [size](const ArrowBreakPoint& b) { return b.size == size; });
}

void ArrowPointClass::CopyFrom(const ArrowPointClass& other) {
  if (&other == this) return;
  SetDx(other.GetDx(0), 0);
  SetDy(other.GetDy(0), 0);
  SetName(other.Name());
  for (const ArrowBreakPoint& b : other.breaks_) {
    if (b.size < 1 || b.size >= kGradingSizes) continue;
    SetDx(b.dx, b.size);
    SetDy(b.dy, b.size);
  }
}

void ArrowPointClass::AssignCopyOf(const ArrowPointClass& other) {
  if (&other == this) return;
  SetName(other.Name());
  if (other.IsCopyForm()) {
    breaks_ = other.breaks_;
    return;
  }
  std::vector<ArrowBreakPoint> copy;
  copy.reserve(other.breaks_.size() + 1);
  // Built from the other's lookups at 0, so this record exists even when the other has no size-0
  // record (its values are then 0).
  copy.push_back({0, other.GetDx(0), other.GetDy(0)});
  for (const ArrowBreakPoint& b : other.breaks_)
    if (b.size >= 1 && b.size < kGradingSizes) copy.push_back(b);
  breaks_ = std::move(copy);
}

bool ArrowPointClass::Equals(const ArrowPointClass& other) const {
  if (GetDx(0) != other.GetDx(0) || GetDy(0) != other.GetDy(0)) return false;
  if (Name() != other.Name()) return false;
  for (const ArrowBreakPoint& b : other.breaks_) {
    if (b.size < 1 || b.size >= kGradingSizes) continue;
    if (!HasBreakPoint(b.size)) return false;
    if (GetDx(b.size) != b.dx || GetDy(b.size) != b.dy) return false;
  }
  return true;
}
