// Backgrounds of the drawing area: snap grid, printer page grid, marker area and
// yardage grid; the marker check; stretching a line across the view.
#include <cmath>

#include "model/areas.h"
#include "model/current_drawing.h"
#include "model/drawing.h"
#include "model/graphics.h"
#include "model/intersections.h"
#include "model/outline_walk.h"
#include "model/tolerance.h"
#include "model/xarc.h"

namespace {

// More grid dots, page lines or yardage ticks than this say that the view or the
// spacing is unusable; nothing is drawn then.
constexpr double kMaxGridDots = 10000.0;
// Caps the page-grid column and row counts and the yardage tick count; past it nothing is drawn.
constexpr double kMaxGridLines = 10000.0;

// Rejects NaN, infinities, zero and negatives, so every later division by a spacing or page size
// is by a finite positive number.
bool Usable(double value) { return std::isfinite(value) && value > 0.0; }

// Off the fabric by at most this much counts as neither on nor off it.
constexpr double kFabricTolerance = 0.001;

}  // namespace

void AbstractGraphics::DrawGrid() {
  const DrawingData* drawing = CurrentDrawing();
  if (drawing == nullptr || !drawing->GridShown()) return;
  const double g = GridSpacing();
  if (!Usable(g)) return;
  // The first multiple of g above the edge minus g (one step further when the edge
  // minus g already is one), and the last multiple below the edge plus g.
  const double left = (std::floor((ViewLeft() - g) / g) + 1.0) * g;
  const double bottom = (std::floor((ViewBottom() - g) / g) + 1.0) * g;
  // With g = 10 and a right edge of 47: floor(57 / 10) = 5, so right = 50 + 5 = 55, one multiple
  // past the edge plus half a step of slack for the x > right tests below; the left edge 23
  // likewise gives left = 20.
  const double right = std::floor((ViewRight() + g) / g) * g + g / 2.0;
  const double top = std::floor((ViewTop() + g) / g) * g + g / 2.0;
  const double dots = std::fabs((right - left) / g * (top - bottom) / g);
  // Written as !(dots <= limit) so that a NaN count is refused as well; the fabs keeps a view with
  // swapped edges from passing as a negative count.
  if (!(dots <= kMaxGridDots)) return;
  const DrawColor ink = ForegroundColor();
  // Counted steps, so that rounding cannot add or drop a row.
  const long columns = static_cast<long>(std::floor((right - left) / g));
  const long rows = static_cast<long>(std::floor((top - bottom) / g));
  // With the numbers above, columns = floor(35 / 10) = 3 and x takes 20, 30, 40 and 50.
  for (long i = 0; i <= columns; ++i) {
    const double x = left + static_cast<double>(i) * g;
    if (x > right) break;
    for (long j = 0; j <= rows; ++j) {
      const double y = bottom + static_cast<double>(j) * g;
      if (y > top) break;
      SetPixel(x, y, ink);
    }
  }
}

void AbstractGraphics::DrawPageGrid() {
  if (!PrinterAvailable()) return;
  const double pw = PageWidth();
  const double ph = PageHeight();
  if (!Usable(pw) || !Usable(ph)) return;
  const GraphicsTabData& view = View();
  const double x0 = view.OriginX;
  const double y0 = view.OriginY;
  const double c0 = std::floor(x0 / pw);
  // Page indices counted from the world origin: with pw = 8.5, OriginX = 10 and a width of 20, c0
  // = 1 and c1 = ceil(3.53) = 4, so vertical lines fall at c = 1, 2 and 3 (x = 8.5, 17, 25.5) and
  // the horizontal lines run from 8.5 to 34.
  const double c1 = std::ceil((ViewWidth() + x0) / pw);
  const double r0 = std::floor(y0 / ph);
  const double r1 = std::ceil((ViewHeight() + y0) / ph);
  // An infinite bound would make the differences tested next NaN, which would pass the cap and
  // leave the loops without an end.
  if (!std::isfinite(c0) || !std::isfinite(c1) || !std::isfinite(r0) || !std::isfinite(r1)) return;
  if (c1 - c0 > kMaxGridLines || r1 - r0 > kMaxGridLines) return;
  PenColor = PageGridColor();
  SetLineStyle(4);
  SetLineWidth(1);
  for (double c = c0; c < c1; c += 1.0) DrawLine(pw * c, ph * r0, pw * c, ph * r1);
  for (double r = r0; r < r1; r += 1.0) DrawLine(pw * c0, ph * r, pw * c1, ph * r);
}

void AbstractGraphics::DrawMarkerArea() {
  const DrawingData* drawing = CurrentDrawing();
  if (drawing == nullptr) return;
  const double right = ViewRight();
  const double fabric = drawing->MarkerArea.width;
  // Three sides only (top at the fabric width, left at x = 0, bottom at y = 0), each reaching the
  // view's right edge; the right side stays open.
  const auto frame = [&] {
    DrawLine(right, fabric, 0.0, fabric);
    DrawLine(0.0, fabric, 0.0, 0.0);
    DrawLine(0.0, 0.0, right, 0.0);
  };
  // A wide dark frame with a thin light one over it.
  SetXorMode(0);
  SetLineStyle(0);
  PenColor = MarkerFrameFirstColor();
  SetLineWidth(3);
  frame();
  SetXorMode(0);
  SetLineWidth(1);
  SetLineStyle(0);
  PenColor = MarkerFrameColor();
  frame();

  PenColor = MarkerAreaThirdColor();
  // Run first because it recomputes MarkerArea.usedLength, which is read next; report false and
  // null outputs keep it silent.
  CheckMarker(false, nullptr, nullptr, nullptr, nullptr);
  const double used = drawing->MarkerArea.usedLength;
  // The used-length line is left out while no piece lies on the fabric.
  if (!NearlyEqual(used, 0.0, 0)) DrawLine(used, fabric, used, 0.0);
}

void AbstractGraphics::DrawYardageGrid(double dx, double dy) {
  DrawingData* drawing = CurrentDrawing();
  if (drawing == nullptr || drawing->FirstObject() == nullptr) return;
  double right = 0.0, top = 0.0, left = 0.0, bottom = 0.0;
  int count = 0;
  // MarkerBounds fills the four edges and the tick count; a negative or too large count draws
  // nothing.
  drawing->MarkerBounds(right, top, left, bottom, count);
  if (count < 0 || count > kMaxGridLines) return;
  left += dx;
  right += dx;
  bottom += dy;
  top += dy;
  const double unit = drawing->YardageUnit;
  const double end = left + count * unit;
  PenColor = MarkerFrameColor();
  SetLineWidth(1);
  SetLineStyle(4);
  DrawLine(left, top, end, top);
  DrawLine(left, bottom, end, bottom);
  // count + 1 ticks one unit apart: count 3 with unit 36 from left 0 puts them at 0, 36, 72 and
  // 108.
  for (int i = 0; i <= count; ++i) {
    const double x = left + i * unit;
    DrawLine(x, top, x, bottom);
  }
}

bool AbstractGraphics::CheckMarker(bool report, double* materialUse, int* countInside,
                                   int* countOutside, double* usedLength) {
  DrawingData* drawing = CurrentDrawing();
  int inside = 0;
  int outside = 0;
  double area = 0.0;
  bool partly = false;
  double fabric = 0.0;
  double used = 0.0;
  if (drawing != nullptr) {
    // Cleared first, so that a drawing with no sample on the fabric stores 0.
    drawing->MarkerArea.usedLength = 0.0;
    fabric = drawing->MarkerArea.width;
    const std::shared_ptr<const XarcSampleTable> table = CurrentXarcSampleTable();
    for (const ObjectClass* object : drawing->Objects()) {
      if (object->type != 'm' || !object->IsVisible()) continue;
      bool on = false;
      bool off = false;
      // A sample on the strip 0 <= y <= fabric with x >= 0 marks the piece on and raises used to
      // its x; one more than the tolerance outside marks it off; one within the tolerance outside
      // marks neither, so y = -0.0005 counts for nothing while y = -0.002 is off.
      const auto test = [&](double x, double y) {
        if (x >= 0.0 && y >= 0.0 && y <= fabric) {
          used = std::max(used, x);
          on = true;
        } else if (x < -kFabricTolerance || y < -kFabricTolerance || y - fabric > kFabricTolerance) {
          off = true;
        }
      };
      for (const PointClass* p : object->Points()) {
        if (p->type == 'L' || p->type == 'O') {
          test(p->x, p->y);
        } else if (p->type == 'X') {
          const PointClass* c = NextInRing(object, p);
          const PointClass* e = NextInRing(object, c);
          const double ax = p->x - c->x, ay = p->y - c->y, bx = e->x - c->x, by = e->y - c->y;
          const double ox = c->x + ax + bx, oy = c->y + ay + by;
          // The first and last samples are the curve's end points themselves; only the ones
          // between come from the table.
          for (int i = 0; i < table->pieces; ++i) {
            if (i == 0) {
              test(p->x, p->y);
            } else if (i == table->pieces - 1) {
              test(e->x, e->y);
            } else {
              const double u = table->cosines[static_cast<std::size_t>(i)];
              const double v = table->sines[static_cast<std::size_t>(i)];
              test(ax * u + bx * v + ox, ay * u + by * v + oy);
            }
          }
        }
      }
      // A piece both on and off makes the check fail; a piece neither on nor off (every sample
      // within the tolerance band) is counted nowhere.
      if (on && off) {
        partly = true;
      } else if (on) {
        ++inside;
        // Only pieces fully on the fabric add area; fabs drops the sign that the winding gives.
        area += std::fabs(SignedArea(object));
      } else if (off) {
        ++outside;
      }
    }
    drawing->MarkerArea.usedLength = used;
  }

  double use = 0.0;
  double usedOut = 0.0;
  if (!NearlyEqual(fabric, 0.0, 0) && !NearlyEqual(used, 0.0, 0)) {
    // Percentage of the used rectangle: area 1800 on fabric 60 used to length 50 gives 1800 * 100
    // / 3000 = 60.
    use = area * 100.0 / (fabric * used);
    usedOut = used;
  }
  if (materialUse != nullptr) *materialUse = use;
  if (countInside != nullptr) *countInside = inside;
  if (countOutside != nullptr) *countOutside = outside;
  if (usedLength != nullptr) *usedLength = usedOut;
  // A piece partly off is reported instead of the material use.
  if (report) {
    if (partly) {
      ShowMessage("Piece partially out of marker area");
    } else {
      ReportMaterialUse(use);
    }
  }
  return !partly;
}

// Each border line is intersected with the line through P1 and P2, in the order top, bottom, left,
// right; in a 0..10 view, P1 (2,2) and P2 (3,3) become (10,10) from the top and (0,0) from the
// bottom, so the direction can reverse.
void AbstractGraphics::ExtendLineToView(PointClass* p1, PointClass* p2) {
  if (p1 == nullptr || p2 == nullptr) return;
  const GraphicsTabData& view = View();
  const double l = view.OriginX;
  const double r = view.OriginX + ViewWidth();
  const double b = view.OriginY;
  const double t = view.OriginY + ViewHeight();
  struct Border {
    double x1, y1, x2, y2;
    bool horizontal;
  };
  const Border borders[4] = {
      {l, t, r, t, true}, {l, b, r, b, true}, {l, b, l, t, false}, {r, b, r, t, false}};
  WorldPoint slots[2] = {{p1->x, p1->y}, {p2->x, p2->y}};
  int current = 0;
  for (const Border& border : borders) {
    double x = 0.0, y = 0.0;
    if (!IntersectLines(p1->x, p1->y, p2->x, p2->y, border.x1, border.y1, border.x2, border.y2,
                        false, x, y)) {
      continue;
    }
    // A line through a corner meets two borders there; keeping that point twice
    // would shrink the line to a point.
    if (current == 1 && SamePoint(x, y, slots[0].X, slots[0].Y)) continue;
    // The slot is written before the range test, so a crossing outside the view is overwritten by
    // the next one; current only advances for crossings on the view's edge.
    slots[current] = {x, y};
    const bool within = border.horizontal ? (x >= l && x <= r) : (y >= b && y <= t);
    if (within && ++current == 2) break;
  }
  p1->x = slots[0].X;
  p1->y = slots[0].Y;
  p2->x = slots[1].X;
  p2->y = slots[1].Y;
}
