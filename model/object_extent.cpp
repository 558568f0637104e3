/*
 * Computes the cached axis-aligned box of each drawing object and marks it computed. Each type has
 * its own case: polyline, dimension, insert or text. Each case grows a Grow box and stores it only
 * when at least one point was added. Insert boxes reuse the symbol parts' cached boxes, computing
 * any part not yet computed, then turn, scale and move them with the box helpers.
 * DrawingData::RecomputeExtents refreshes symbol parts before top-level objects, so inserts read
 * current part boxes. MarkerBounds joins the boxes of visible pieces and derives from their width
 * a count of yardage units.
 */
#include "model/object_extent.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "model/current_drawing.h"
#include "model/drawing.h"
#include "model/font_type.h"
#include "model/outline_walk.h"
#include "model/symbol.h"
#include "model/tolerance.h"
#include "model/xarc.h"

namespace {

constexpr double kPi = 3.141592653589793;

// A box grown point by point; the first point sets all four bounds.
struct Grow {
  // The bounds mean nothing while any is false; callers check any, or use StoreInto, before
  // reading them.
  double left = 0, right = 0, bottom = 0, top = 0;
  bool any = false;
  void Add(double x, double y) {
    if (!any) {
      left = right = x;
      bottom = top = y;
      any = true;
      return;
    }
    left = std::min(left, x);
    right = std::max(right, x);
    bottom = std::min(bottom, y);
    top = std::max(top, y);
  }
  void AddPoints(const ObjectClass* object) {
    for (const PointClass* p = FirstPointOf(object); p != nullptr; p = p->Next()) Add(p->x, p->y);
  }
  // Without any added point the extent keeps whatever box it held before, so an object with
  // nothing to count is not reset to an empty box.
  void StoreInto(ObjectExtent& extent) const {
    if (!any) return;
    extent.left = left;
    extent.right = right;
    extent.bottom = bottom;
    extent.top = top;
  }
};

void DimensionExtent(ObjectExtent& extent, const ObjectClass* object) {
  // Horizontal and vertical dimensions are boxed by their own points alone.
  if (object->DimType == 'H' || object->DimType == 'V') {
    Grow box;
    box.AddPoints(object);
    box.StoreInto(extent);
    return;
  }
  // Any other dimension type, or an aligned one with fewer than three points, leaves the extent
  // unchanged.
  if (object->DimType != 'A' || object->PointCount() < 3) return;
  const PointClass* p0 = object->FirstPoint();
  const PointClass* p1 = p0->Next();
  const PointClass* p2 = p1->Next();
  // The dimension line runs parallel to P0P1, as far from it as P2 lies.
  const double along = PointAngle(*p0, *p1);
  // h is the distance P0P2 times the sine of the angle between the two directions, so it is
  // signed: P2 on one side of P0P1 gives a positive h, on the other a negative one. For example, a
  // distance of 5 with a sine of 0.8 gives h = 4.
  const double h = PointDistance(*p0, *p2) * std::sin(PointAngle(*p0, *p2) - along);
  Grow box;
  double x = 0;
  double y = 0;
  // P0 and P1 are each moved h along the right angle to P0P1, giving the two ends of the dimension
  // line; these ends and the object's own points make the box.
  PolarPoint(p0->x, p0->y, h, along + kPi / 2, x, y);
  box.Add(x, y);
  PolarPoint(p1->x, p1->y, h, along + kPi / 2, x, y);
  box.Add(x, y);
  box.AddPoints(object);
  box.StoreInto(extent);
}

void TextExtent(ObjectExtent& extent, const ObjectClass* object) {
  const PointClass* anchor = object->FirstPoint();
  // Without text metrics or an anchor point the extent is left unchanged.
  if (TextMetrics == nullptr || anchor == nullptr) return;
  const double a = object->angle;
  const double s = object->size;
  const double w = TextMetrics->TextWidth(object->text, object->width, object->font);
  // The text's box: the anchor A, B above it, D along the baseline, C opposite A.
  const double bx = anchor->x - s * std::sin(a), by = anchor->y + s * std::cos(a);
  const double dx = anchor->x + w * std::cos(a), dy = anchor->y + w * std::sin(a);
  Grow box;
  box.Add(anchor->x, anchor->y);
  box.Add(bx, by);
  // C is B + D - A. With angle 0, size 2, width 10 and the anchor at (0, 0), this gives B = (0,
  // 2), D = (10, 0) and C = (10, 2), so the box is 0..10 by 0..2.
  box.Add(bx + dx - anchor->x, by + dy - anchor->y);
  box.Add(dx, dy);
  box.StoreInto(extent);
}

}  // namespace

void ComputeObjectExtent(ObjectExtent& extent, ObjectClass* object) {
  // The flag is set before the null check and for every type, so callers that test it
  // (InsertExtent, MarkerBounds) never recompute an object without a case; such an object keeps
  // its prior box.
  extent.computed = true;
  if (object == nullptr) return;
  switch (object->type) {
    case 'P':
    case 'm':
      PolylineExtent(extent, object);
      break;
    case 'D':
      DimensionExtent(extent, object);
      break;
    case 'I':
      InsertExtent(extent, object);
      break;
    case 'T':
      TextExtent(extent, object);
      break;
    default:
      break;
  }
}

void PolylineExtent(ObjectExtent& extent, const ObjectClass* object) {
  Grow box;
  // The sample table is fetched once per call and shared by every 'X' point of the outline.
  const auto table = CurrentXarcSampleTable();
  for (const PointClass* p = FirstPointOf(object); p != nullptr; p = p->Next()) {
    // Points of any other type, corners among them, add nothing.
    if (p->type == 'L' || p->type == 'O') {
      box.Add(p->x, p->y);
    } else if (p->type == 'X') {
      // The curve uses the two points that follow p as NextInRing yields them.
      const PointClass* c = NextInRing(object, p);
      const PointClass* e = NextInRing(object, c);
      // Samples 0 .. pieces - 1: X, the mapped table entries, E.
      const double ax = p->x - c->x, ay = p->y - c->y, bx = e->x - c->x, by = e->y - c->y;
      // Each sample is A·cos + B·sin + O, with A = X - C, B = E - C and O = C + A + B.
      const double ox = c->x + ax + bx, oy = c->y + ay + by;
      box.Add(p->x, p->y);
      // Only the inner entries 1 .. pieces - 2 come from the table; the two ends are X and E
      // themselves, so a table with two pieces or fewer adds only those.
      for (int i = 1; i < table->pieces - 1; ++i) {
        const double u = table->cosines[static_cast<std::size_t>(i)];
        const double v = table->sines[static_cast<std::size_t>(i)];
        box.Add(ax * u + bx * v + ox, ay * u + by * v + oy);
      }
      box.Add(e->x, e->y);
    }
  }
  box.StoreInto(extent);
}

void InsertExtent(ObjectExtent& extent, const ObjectClass* insert) {
  const PointClass* at = insert == nullptr ? nullptr : insert->FirstPoint();
  // With no insert or no insertion point, the extent is left unchanged.
  if (at == nullptr) return;
  DrawingData* drawing = CurrentDrawing();
  const SymbolClass* symbol = drawing == nullptr ? nullptr : drawing->SymbolOfInsert(insert);
  Grow box;
  // A symbol that is missing or has no parts leaves only the insertion point in the box.
  if (symbol != nullptr && symbol->FirstPart() != nullptr) {
    Grow parts;
    for (ObjectClass* part = symbol->FirstPart(); part != nullptr; part = part->Next()) {
      // A part whose box was never computed would count as the unit box.
      if (!part->extent.computed) ComputeObjectExtent(part->extent, part);
      parts.Add(part->extent.left, part->extent.bottom);
      parts.Add(part->extent.right, part->extent.top);
    }
    // The parts are placed by turning them about the origin (mirrored inserts the
    // other way), then scaling x by the width factor and y by the size factor. The
    // box of the turned box's corners, scaled the same way, holds every placed part.
    const double sx = insert->width;
    const double sy = insert->size;
    // A negative product means exactly one axis is mirrored, and then the turn runs the other way.
    const double phi = sx * sy < 0 ? -insert->angle : insert->angle;
    double left = parts.left, right = parts.right, top = parts.top, bottom = parts.bottom;
    RotateExtent(left, right, top, bottom, phi);
    ScaleExtent(left, right, top, bottom, sx, sy);
    // A negative factor reverses the order of the bounds. For example, left 0 and right 2 scaled
    // by -1 become 0 and -2, and the swap restores -2..0.
    if (left > right) std::swap(left, right);
    if (bottom > top) std::swap(bottom, top);
    MoveExtent(left, right, top, bottom, at->x, at->y);
    box.Add(left, bottom);
    box.Add(right, top);
  }
  // The insertion point is always inside the box, even when it lies outside the placed parts.
  box.Add(at->x, at->y);
  box.StoreInto(extent);
}

void MoveExtent(double& left, double& right, double& top, double& bottom, double dx, double dy) {
  left += dx;
  right += dx;
  top += dy;
  bottom += dy;
}

void ScaleExtent(double& left, double& right, double& top, double& bottom, double fx, double fy) {
  left *= fx;
  right *= fx;
  top *= fy;
  bottom *= fy;
}

void RotateExtent(double& left, double& right, double& top, double& bottom, double angle) {
  if (angle == 0) return;
  // The corners, in the order top-left, top-right, bottom-left, bottom-right.
  double xs[4] = {left, right, left, right};
  double ys[4] = {top, top, bottom, bottom};
  Grow box;
  for (int i = 0; i < 4; ++i) {
    RotateAboutOrigin(xs[i], ys[i], angle);
    box.Add(xs[i], ys[i]);
  }
  // The result covers the turned corners, so it can be larger than the true box of the turned
  // parts.
  left = box.left;
  right = box.right;
  top = box.top;
  bottom = box.bottom;
}

void RotateAboutOrigin(double& x, double& y, double angle) {
  if (angle == 0) return;
  // Turns the point in polar form: same radius, angle increased by the turn.
  const double r = Distance(0, 0, x, y);
  const double t = angle + AngleOf(0, 0, x, y);
  x = r * std::cos(t);
  y = r * std::sin(t);
}

// ---- The drawing's boxes --------------------------------------------------------

void DrawingData::RecomputeExtents() {
  // Symbol parts are refreshed first, so inserts among the objects read current part boxes instead
  // of stale cached ones.
  for (SymbolClass* symbol : Symbols) {
    for (ObjectClass* part = symbol->FirstPart(); part != nullptr; part = part->Next()) {
      ComputeObjectExtent(part->extent, part);
    }
  }
  for (ObjectClass* object = FirstObject(); object != nullptr; object = object->Next()) {
    ComputeObjectExtent(object->extent, object);
  }
}

void DrawingData::MarkerBounds(double& right, double& top, double& left, double& bottom, int& count) {
  // All outputs are zero when no object counts.
  right = top = left = bottom = 0;
  count = 0;
  Grow box;
  for (ObjectClass* object = FirstObject(); object != nullptr; object = object->Next()) {
    // A missing box is computed even for objects the filter below skips.
    if (!object->extent.computed) ComputeObjectExtent(object->extent, object);
    // Only visible objects of piece type count toward the bounds.
    if (!object->IsVisible() || !IsPieceType(object->type)) continue;
    box.Add(object->extent.left, object->extent.bottom);
    box.Add(object->extent.right, object->extent.top);
  }
  if (box.any) {
    right = box.right;
    top = box.top;
    left = box.left;
    bottom = box.bottom;
  }
  // A unit equal to zero under NearlyEqual gives count 0 and avoids the division.
  if (NearlyEqual(YardageUnit, 0, 0)) {
    count = 0;
    return;
  }
  // The integer part, held within the int range (a count beyond it cannot be stored).
  const double units = std::trunc((right - left) / YardageUnit + 1);
  // NaN comes, for example, from a NaN unit or an infinite width divided by an infinite unit.
  if (std::isnan(units)) {
    count = 0;
  } else if (units >= static_cast<double>(std::numeric_limits<int>::max())) {
    count = std::numeric_limits<int>::max();
  } else if (units <= static_cast<double>(std::numeric_limits<int>::min())) {
    count = std::numeric_limits<int>::min();
  } else {
    count = static_cast<int>(units);
  }
}
