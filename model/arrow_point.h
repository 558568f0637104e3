#pragma once
// Names of model elements and the grading arrow of a point.
#include <utility>
#include <vector>

#include "platform/ansi_string.h"

// Sizes of a graded pattern: 0 (base) to 23.
inline constexpr int kGradingSizes = 24;

// The name that points, objects, symbols, groups and arrows carry (empty by default).
class NameType {
 public:
  NameType() = default;
  explicit NameType(AnsiString name) : name_(std::move(name)) {}

  bool HasName() const { return !name_.empty(); }
  AnsiString GetName() const { return name_; }
  const AnsiString& Name() const { return name_; }
  void SetName(const AnsiString& name) { name_ = name; }

 private:
  AnsiString name_;
};

// The displacement of a point from one size of a graded pattern up to the next
// break point. Size 0 is the base size.
struct ArrowBreakPoint {
  int size = 0;
  double dx = 0.0;
  double dy = 0.0;

  bool operator==(const ArrowBreakPoint&) const = default;
};

// A grading arrow: break points sorted by size, at most one per size. The value
// at a size is that of the break point with the largest size not above it.
class ArrowPointClass : public NameType {
 public:
  ArrowPointClass() = default;

  // Lookups; size -1 counts as size 0. 0 when no break point qualifies.
  double GetDx(int size) const;
  double GetDy(int size) const;

  // Sets the break point of that size, inserting it in its sorted place.
  void SetBreakPoint(int size, double dx, double dy);
  // One component at a size; the other keeps the value in force there.
  // Size -1 counts as size 0.
  void SetDx(double dx, int size);
  void SetDy(double dy, int size);
  // SetBreakPoint unless the size is -1.
  void SetBreak(double dx, double dy, int size);
  void RemoveBreakPoint(int size);
  // True for size 0 always; otherwise whether a break point of that size exists.
  bool HasBreakPoint(int size) const;

  // Base offsets, name and the other's break points at sizes 1-23 laid over this
  // arrow; this arrow's break points at other sizes stay.
  void CopyFrom(const ArrowPointClass& other);
  // Exact comparison of base offsets and names, and of every break point of the
  // OTHER arrow at sizes 1-23 (break points only this arrow has are not compared).
  bool Equals(const ArrowPointClass& other) const;
  // Makes this arrow exactly what a new arrow given `other`'s base offsets and name
  // and then CopyFrom(other) would be: name, size-0 record, and the other's break
  // points at sizes 1-23.
  void AssignCopyOf(const ArrowPointClass& other);
  // Whether the break points are already what AssignCopyOf makes of them: a size-0
  // record first and every other within sizes 1-23 (as every arrow made here is).
  bool IsCopyForm() const {
    return !breaks_.empty() && breaks_.front().size == 0 && breaks_.back().size < kGradingSizes;
  }

  const std::vector<ArrowBreakPoint>& BreakPoints() const { return breaks_; }

 private:
  std::vector<ArrowBreakPoint> breaks_;
};

