#pragma once
// A point of an outline, a text anchor, a dimension or an insert.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "model/arrow_point.h"
#include "platform/ansi_string.h"

template <class T>
class InternalList;
class ObjectClass;
class PointPool;

// Positions before and after a recorded command and the selection highlight bits,
// shared by points and objects.
class DrawFlags {
 public:
  // Highlight bits.
  static constexpr unsigned kPointStyle = 0x01;     // selected in point style
  static constexpr unsigned kFirstTool = 0x02;      // chosen by the first selection tool
  static constexpr unsigned kSecondTool = 0x08;     // by the second
  static constexpr unsigned kThirdTool = 0x10;      // by the third
  static constexpr unsigned kExtraMark = 0x20;      // extra mark asked by mode bit 0x10
  static constexpr unsigned kSegmentStyle = 0x40;   // selected in segment style
  static constexpr unsigned kDragged = 0x80;        // geometry being dragged
  static constexpr unsigned kHighlightMask = 0x7B;  // the bits the two operations manage

  int StartPos = -1;
  int EndPos = -1;
  // The bits above and the renderer's own marks; 16 bits, so that a point's
  // notch fields fit beside them.
  std::uint16_t HighlightFlags = 0;

  void ClearHighlight() { HighlightFlags &= ~kHighlightMask; }
  void SetHighlight(int mode);
};

// Type letters of points (stored as ints holding a character).
using PointType = int;
// Notch kinds: 0 none, 1 notch, 2 double notch, 3 tab, 4 double tab, 5 buttonhole.
using NotchType = int;

// A point is 64 bytes on a 64-bit machine (outlines of a million points are common,
// and every byte of a point is paid a million times): the name and the grading arrow,
// which few points have, are held apart, and the notch fields fill the room the
// highlight bits leave before the type, so that a point fills one cache line.
class PointClass : public DrawFlags {
 public:
  PointClass() = default;
  PointClass(double px, double py, PointType ptype) : type(ptype), x(px), y(py) {}
  ~PointClass() = default;
  PointClass(const PointClass&) = delete;
  PointClass& operator=(const PointClass&) = delete;

  // Points made with new come from a pool that keeps the points of an outline
  // together in memory and in the order they were made (model/point_pool.h);
  // arrays, and builds with AddressSanitizer, use the general allocator.
  static void* operator new(std::size_t size);
  static void operator delete(void* block, std::size_t size) noexcept;

  // While one lives, the calling thread keeps the lock of the pools that points
  // and their extra fields come from, so that making or freeing a whole outline
  // takes the lock about once and not for every point. A hold may keep another
  // thread that makes or frees points waiting, at most while the holder makes or
  // frees PoolLock::kHoldCalls blocks (at most a few hundred microseconds when
  // the holder runs unhindered) and its work between them: then the holder lets the
  // waiting threads by. Hold one only around work that waits for nothing.
  class PoolHold {
   public:
    PoolHold() noexcept;
    ~PoolHold();
    PoolHold(const PoolHold&) = delete;
    PoolHold& operator=(const PoolHold&) = delete;

   private:
    bool held_ = false;  // whether this hold took the lock (an outer one may have)
  };

  // The spare memory of freed points that stays with the program when memory goes
  // back (see MemoryGiveBack): the spare slabs of the points' pool and of their
  // extra fields' pool kept for what the undo store's next copies will take.
  struct SparesKept {
    std::size_t points = 0;
    std::size_t extras = 0;
  };
  // What stays when the undo store will take `copies` copies of the current
  // drawing, of `points` points, and one copy of all the other points in use (a
  // command after an Undo copies an earlier drawing). False when the spares
  // beyond it come to less than kGiveBackLeast bytes: then nothing goes back.
  static bool SparesToKeep(std::size_t copies, std::size_t points, SparesKept& kept);
  // Gives back to the system up to `most` spare slabs beyond `kept`, the points'
  // first; how many went (fewer than `most` once all beyond `kept` are gone).
  static std::size_t GiveBackSpares(const SparesKept& kept, std::size_t most);
  // Smaller excesses stay: they are small beside the program itself, and memory
  // given back costs fresh pages when it is wanted again.
  static constexpr std::size_t kGiveBackLeast = std::size_t{8} << 20;

  // The side of the notch: the outline ran counter-clockwise when it was set.
  bool NotchDir = false;

 private:
  // The notch kind; kNotchElsewhere when the kind is one of the rare values that
  // do not fit a byte, which the extra fields then hold.
  std::uint8_t notch_ = 0;
  static constexpr std::uint8_t kNotchElsewhere = 255;

 public:
  // 'L' straight edge to the next point, 'X' start of a curve, 'C' its corner,
  // 'O' no edge to the next point, 'I' from YAML only, 0 untyped.
  PointType type = 0;
  double x = 0.0;  // inches, to the right
  double y = 0.0;  // inches, up

  // The next point of the owning chain; null on the last point.
  PointClass* Next() const { return next_; }
  // The point before it in the owning chain; null on the first point.
  PointClass* Prev() const { return prev_; }

  // The point's name, empty by default (as NameType holds the names of other
  // elements). A reference from Name() stays valid while the point lives.
  bool HasName() const { return extra_ && !extra_->name.empty(); }
  AnsiString GetName() const { return Name(); }
  const AnsiString& Name() const {
    static const AnsiString none;
    return extra_ ? extra_->name : none;
  }
  void SetName(const AnsiString& name);

  // The grading arrow, owned by the point; null when it has none.
  ArrowPointClass* Arrow() const { return extra_ && extra_->arrow ? &*extra_->arrow : nullptr; }
  bool HasArrow() const { return Arrow() != nullptr; }
  // Replaces the arrow by a new one with that name and base offset.
  void NewArrow(double dx, double dy, const AnsiString& name);
  // Replaces the arrow by a copy of the given one.
  void SetArrow(const ArrowPointClass& arrow);
  // Deletes the arrow.
  void RemoveArrow() {
    if (extra_) extra_->arrow.reset();
  }

  // Position and type from the other point, then its attributes.
  void CopyFrom(const PointClass& other);
  // Type, notch, notch side and name; the other's arrow when it has one (a point
  // without arrow leaves this point's arrow alone).
  void CopyAttributes(const PointClass& other);
  // x and y each equal within a relative 1e-13.
  bool SamePosition(const PointClass& other) const;
  bool Equals(const PointClass& other) const;

  // The notch kind; a corner point never has one.
  void SetNotch(NotchType kind);
  NotchType GetNotch() const {
    if (type == 'C') return 0;
    return notch_ != kNotchElsewhere ? notch_ : extra_->notch;
  }

  // Requires an arrow: the point lies at (px, py) in that size.
  void SetGradedPosition(double px, double py, int size);
  // The offset this point needs at `size` to keep its place relative to A and B
  // as they move by their own arrows.
  void GradedOffsetBetween(const PointClass* a, const PointClass* b, int size, double& dx,
                           double& dy) const;
  // The same in two steps, for a point graded to many sizes: its place along and
  // across the segment from A to B, in lengths of the segment, which no size
  // changes, and then the offset at each size.
  struct SegmentPlace {
    double along = 0.0;
    double across = 0.0;
    bool onSegment = false;  // false when A and B stand at one place
  };
  SegmentPlace PlaceBetween(const PointClass* a, const PointClass* b) const;
  void GradedOffsetAt(const SegmentPlace& place, const PointClass* a, const PointClass* b, int size,
                      double& dx, double& dy) const;
  // Gives the point an arrow derived from A's and B's; false when either is
  // missing or has no arrow.
  bool GradeBetween(const PointClass* a, const PointClass* b);

 private:
  template <class>
  friend class InternalList;

  // The pool of points, reached only through this function, so that a point's
  // block cannot be given back to a pool of another kind.
  static PointPool& Pool();

  // What few points have, made when first needed; the arrow lives in it, so that
  // an arrowed point takes one block besides its own. The blocks come from a pool
  // of their own beside the points' (as points do, and for the same builds), so
  // that copying or freeing a drawing whose points are named does not make and
  // free one small block of the general allocator per point.
  struct Extra {
    static PointPool& Pool();  // the pool of these blocks (as PointClass::Pool)
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;

    AnsiString name;
    std::optional<ArrowPointClass> arrow;
    NotchType notch = 0;  // a notch kind outside 0-254 (files and macros may give any)
  };
  Extra& MakeExtra();

  // Links of the list that holds this point (see InternalList).
  PointClass* next_ = nullptr;
  PointClass* prev_ = nullptr;
  const InternalList<PointClass>* list_ = nullptr;
  std::unique_ptr<Extra> extra_;
};
