// Drawing of objects: outlines with curves and notches, inserts, point marks and
// grading arrows, and the texts of grading-arrow values.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <vector>

#include "foundation/feet_inches.h"
#include "foundation/number_text.h"
#include "foundation/text_helpers.h"
#include "model/current_drawing.h"
#include "model/drawing.h"
#include "model/drawing_interface.h"
#include "model/graphics.h"
#include "model/outline_walk.h"
#include "model/tolerance.h"
#include "model/xarc.h"

namespace {

constexpr double kPi = std::numbers::pi;

// Highlight bits of the three selection tools.
constexpr unsigned kToolBits = DrawFlags::kFirstTool | DrawFlags::kSecondTool | DrawFlags::kThirdTool;
// On a point: the segment that starts there is shown in XOR, having been drawn on
// its own an odd number of times since the bit was last cleared. A notch shows while
// either segment beside it shows, so a segment drawing draws a notch at its ends only
// when the other segment there is not shown: a notch shared by two shown segments is
// drawn once, and drawing any segment twice restores every pixel.
constexpr unsigned kSegmentShown = 0x200;


bool HasToolBits(const DrawFlags& flags) { return (flags.HighlightFlags & kToolBits) != 0; }

bool SameRgb(const DrawColor& a, const DrawColor& b) {
  return a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue;
}

// The named colours an object's colour is resolved against, looked up once: the
// colour table is fixed, and every object of a repaint asks.
const DrawColor& NamedWhite() {
  static const DrawColor white = ColorFromName("WHITE");
  return white;
}
const DrawColor& NamedBlack() {
  static const DrawColor black = ColorFromName("BLACK");
  return black;
}

// Whether any mark of the point can show in a drawing of the whole object: the
// test DrawMarksOfPoint makes before it draws anything, without its pen changes.
bool PointShowsMark(const PointClass& p, bool vertices, bool names) {
  return vertices || (names && p.HasName()) || p.HasArrow() ||
         (p.HighlightFlags & (DrawFlags::kPointStyle | DrawFlags::kSegmentStyle)) != 0;
}

WorldPoint Polar(const WorldPoint& from, double r, double a) {
  WorldPoint p;
  PolarPoint(from.X, from.Y, r, a, p.X, p.Y);
  return p;
}

double PointGap(const WorldPoint& a, const WorldPoint& b) { return Distance(a.X, a.Y, b.X, b.Y); }

WorldPoint At(const PointClass& p) { return {p.x, p.y}; }

// The notch geometry at one outline point.
struct NotchFrame {
  double s = 0.0;       // notch size
  double toPrev = 0.0;  // direction to the previous point
  double toNext = 0.0;  // direction to the next point
  double bisector = 0.0;
};

NotchFrame FrameAt(const PointClass& p, const PointClass& prev, const PointClass& next,
                   double notchScale) {
  NotchFrame f;
  f.s = notchScale * 0.25;
  f.toPrev = AngleOf(p.x, p.y, prev.x, prev.y);
  f.toNext = AngleOf(p.x, p.y, next.x, next.y);
  const double a1 = f.toPrev;
  const double a2 = f.toNext;
  f.bisector = a1 > a2 ? (a1 + a2) / 2.0 : (a1 + a2) / 2.0 + kPi;
  return f;
}

// Distance of a notch's edge points from its point: where the outline enters and
// leaves the notch.
double EdgeDistance(int kind, double s) {
  switch (kind) {
    case 2:
    case 3:
      return 2.0 * s / 3.0;
    case 4:
      return s;
    default:
      return 0.0;
  }
}

// The colour of a point's marks by its highlight bits.
const DrawColor& MarkColor(unsigned flags) {
  return (flags & DrawFlags::kFirstTool) != 0    ? FirstSelectionColor()
         : (flags & DrawFlags::kSecondTool) != 0 ? SecondSelectionColor()
                                                 : OtherSelectionColor();
}

// Appends the records of the notch at P.
void AddNotchRecords(std::vector<WorldPoint>& out, const PointClass& p, const NotchFrame& f,
                     double notchScale) {
  const int kind = p.GetNotch();
  const WorldPoint at = At(p);
  const double s = f.s;
  const double b = f.bisector;
  const double edge = EdgeDistance(kind, s);
  // A single cut's edge points are the point itself.
  const WorldPoint e1 = edge == 0.0 ? at : Polar(at, edge, f.toPrev);
  const WorldPoint e2 = edge == 0.0 ? at : Polar(at, edge, f.toNext);
  switch (kind) {
    case 1:  // a single cut
      out.push_back(e1);
      out.push_back(Polar(at, s, p.NotchDir ? b : b + kPi));
      out.push_back(e2);
      break;
    case 3:  // a V between the edge points
      out.push_back(e1);
      out.push_back(Polar(at, s, p.NotchDir ? b + kPi : b));
      out.push_back(e2);
      break;
    case 2: {  // two parallel cuts
      const double d = p.NotchDir ? b : b + kPi;
      const WorldPoint t1 = Polar(e1, s, d);
      out.push_back(e1);
      out.push_back(t1);
      out.push_back(e1);
      out.push_back(e2);
      out.push_back({e2.X + (t1.X - e1.X), e2.Y + (t1.Y - e1.Y)});
      out.push_back(e2);
      break;
    }
    case 4: {  // a flat-bottomed tab
      const WorldPoint m = Polar(at, 2.0 * s / 3.0, p.NotchDir ? b + kPi : b);
      const double e = AngleOf(e1.X, e1.Y, e2.X, e2.Y);
      out.push_back(e1);
      out.push_back(Polar(m, 0.15 * notchScale, e - kPi));
      out.push_back(Polar(m, 0.15 * notchScale, e));
      out.push_back(e2);
      break;
    }
    case 5:  // a cross at 45 degrees to the bisector
      out.push_back(at);
      out.push_back(Polar(at, s, b + kPi / 4.0));
      out.push_back(Polar(at, s, b + 5.0 * kPi / 4.0));
      out.push_back(at);
      out.push_back(Polar(at, s, b - kPi / 4.0));
      out.push_back(Polar(at, s, b + 3.0 * kPi / 4.0));
      out.push_back(at);
      break;
    default:
      break;
  }
}

bool CutsCurve(int kind) { return kind == 2 || kind == 3 || kind == 4; }

bool SameRecord(const WorldPoint& a, const WorldPoint& b) { return a.X == b.X && a.Y == b.Y; }

// The records from `first` to `last` as lines, one per stroke. A double notch's
// cut runs out and back along itself; in XOR the way back would erase the way out,
// so a stroke that only retraces the one before it is not drawn again.
void DrawRecordLines(AbstractGraphics& renderer, const std::vector<WorldPoint>& records,
                     std::size_t first, std::size_t last) {
  for (std::size_t i = first; i < last && i + 1 < records.size(); ++i) {
    if (i > first && SameRecord(records[i + 1], records[i - 1])) continue;
    renderer.DrawLine(records[i].X, records[i].Y, records[i + 1].X, records[i + 1].Y);
  }
}

// The outline of an object as the renderer draws it: for every point its notch
// records, then its segment records (the point itself, or a curve's samples). It
// steps through the object's own ring, so a point's records cost the same whatever
// the outline's size.
class OutlineRecords {
 public:
  OutlineRecords(const ObjectClass& object, double notchScale)
      : object_(object), notchScale_(notchScale), table_(CurrentXarcSampleTable()) {}

  // Appends the records of a point of the outline; returns the number of notch
  // records.
  int Add(std::vector<WorldPoint>& out, const PointClass& p) {
    const int kind = p.GetNotch();
    const std::size_t before = out.size();
    if (kind != 0) AddNotchRecords(out, p, FrameOf(p), notchScale_);
    const int notchCount = static_cast<int>(out.size() - before);
    if (p.type == 'L' || p.type == 'O') {
      if (kind == 0) out.push_back(At(p));
    } else if (p.type == 'X') {
      AddCurve(out, p);
    }
    return notchCount;
  }

 private:
  const PointClass& Prev(const PointClass& p) const { return *PrevInRing(&object_, &p); }
  const PointClass& Next(const PointClass& p) const { return *NextInRing(&object_, &p); }

  // The notch frame at P. A curve cut by a notch at either end needs that notch's
  // frame too: at its start just after the notch's records, at its end before
  // them. The last frame made is kept for its point, so that each such notch
  // makes its two arc tangents once.
  const NotchFrame& FrameOf(const PointClass& p) {
    if (framed_ != &p) {
      frame_ = FrameAt(p, Prev(p), Next(p), notchScale_);
      framed_ = &p;
    }
    return frame_;
  }

  void AddCurve(std::vector<WorldPoint>& out, const PointClass& x) {
    const PointClass& c = Next(x);
    const PointClass& e = Next(c);
    const int pieces = table_->pieces;
    // Where a notch cuts into the curve, the curve stops at the notch's edge point.
    const int xKind = x.GetNotch();
    const int eKind = e.GetNotch();
    bool cutAtX = CutsCurve(xKind);
    bool cutAtE = CutsCurve(eKind) && xKind != 5;
    WorldPoint xEdge;
    WorldPoint eEdge;
    if (cutAtX) {
      const NotchFrame& f = FrameOf(x);
      xEdge = Polar(At(x), EdgeDistance(xKind, f.s), f.toNext);
    }
    if (cutAtE) {
      const NotchFrame& f = FrameOf(e);
      eEdge = Polar(At(e), EdgeDistance(eKind, f.s), f.toPrev);
    }
    const double xReach = cutAtX ? PointGap(xEdge, At(x)) : 0.0;
    const double eReach = cutAtE ? PointGap(eEdge, At(e)) : 0.0;
    const double ax = x.x - c.x, ay = x.y - c.y, bx = e.x - c.x, by = e.y - c.y;
    const double ox = c.x + ax + bx, oy = c.y + ay + by;
    if (pieces <= 0) return;
    // The samples are written in place (every curve of every repaint passes here).
    const std::size_t start = out.size();
    out.resize(start + static_cast<std::size_t>(pieces));
    WorldPoint* q = out.data() + start;
    const double* cosines = table_->cosines.data();
    const double* sines = table_->sines.data();
    q[0] = At(x);
    for (int k = 1; k < pieces - 1; ++k) {
      const double u = cosines[k];
      const double v = sines[k];
      q[k] = {ax * u + bx * v + ox, ay * u + by * v + oy};
    }
    if (pieces > 1) q[pieces - 1] = At(e);
    if (!cutAtX && !cutAtE) return;
    for (int k = 0; k < pieces; ++k) {
      if (cutAtX && PointGap(q[k], At(x)) < xReach) q[k] = xEdge;
      if (cutAtE && PointGap(q[k], At(e)) < eReach) q[k] = eEdge;
    }
  }

  const ObjectClass& object_;
  double notchScale_;
  std::shared_ptr<const XarcSampleTable> table_;
  const PointClass* framed_ = nullptr;  // the point whose frame frame_ is
  NotchFrame frame_;
};

double NotchScaleOf(const DrawingData* drawing) { return drawing ? drawing->NotchScale : 1.0; }

// The value of the arrow at a size in display units.
double DisplayDx(const AbstractGraphics& r, const ArrowPointClass& arrow, int size) {
  return r.InchesToDisplay(arrow.GetDx(size));
}
double DisplayDy(const AbstractGraphics& r, const ArrowPointClass& arrow, int size) {
  return r.InchesToDisplay(arrow.GetDy(size));
}

int ClampSize(int size) { return std::clamp(size, 0, kGradingSizes - 1); }

int BaseSize() {
  const DrawingData* drawing = CurrentDrawing();
  return ClampSize(drawing ? drawing->ArrowAboutLayer : 0);
}

template <class Component>
double Cumulative(const AbstractGraphics& r, const ArrowPointClass& arrow, int size,
                  Component component) {
  const int base = BaseSize();
  const int a = ClampSize(size);
  double sum = 0.0;
  if (a > base) {
    for (int s = base + 1; s <= a; ++s) sum += component(r, arrow, s);
  } else {
    for (int s = a; s < base; ++s) sum += component(r, arrow, s);
  }
  return sum;
}

template <class Component>
double Step(const AbstractGraphics& r, const ArrowPointClass& arrow, int size, Component component) {
  const int base = BaseSize();
  const int a = ClampSize(size);
  if (a == base) return 0.0;
  const int neighbour = a > base ? a - 1 : a + 1;
  return Cumulative(r, arrow, a, component) - Cumulative(r, arrow, neighbour, component);
}

// Whether a value text at the size is left blank (keep flag clear).
bool BlankArrowValues(const AbstractGraphics& r, const ArrowPointClass& arrow, int size) {
  const int mode = r.ArrowDisplayMode();
  if (mode == 0 || mode == 1) return !arrow.HasBreakPoint(size);
  if (mode == 2) {
    const int base = BaseSize();
    const int a = ClampSize(size);
    if (a == base) return false;
    const int neighbour = a > base ? a - 1 : a + 1;
    return NearlyEqual(ArrowStepX(r, arrow, a), ArrowStepX(r, arrow, neighbour), 13) &&
           NearlyEqual(ArrowStepY(r, arrow, a), ArrowStepY(r, arrow, neighbour), 13);
  }
  return false;
}

double PolarLength(const AbstractGraphics& r, const ArrowPointClass& arrow, int size) {
  return std::hypot(DisplayDx(r, arrow, size), DisplayDy(r, arrow, size));
}

double PolarDirection(const AbstractGraphics& r, const ArrowPointClass& arrow, int size) {
  const double dx = DisplayDx(r, arrow, size);
  const double dy = DisplayDy(r, arrow, size);
  if (NearlyEqual(dx, 0.0, 0) && NearlyEqual(dy, 0.0, 0)) return 0.0;
  return std::atan2(dy, dx);
}

// Whole degrees, as printf's "%.0f" writes them, with '.' whatever the locale.
AnsiString WholeDegreesText(double radians) {
  const double degrees = RoundTo9Decimals(NormalizeAngle(radians) * 180.0 / kPi);
  char buffer[400];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, degrees, std::chars_format::fixed, 0);
  AnsiString text(buffer, result.ptr);
  if (text == "-0") text = "0";
  return text;
}

}  // namespace

// ---- Objects ----------------------------------------------------------------------

void AbstractGraphics::DrawObject(ObjectClass* object, DrawColor color, int highlight,
                                  PointClass* point, int skipText, int skipVisibility) {
  if (DrawingSuppressed()) return;
  SetSelectedLineWidth(object != nullptr && IsPieceType(object->type) ? object->GetLineWidth() + 1
                                                                      : 2);
  SetLineStyle(0);
  SetLineWidth(1);
  SetXorMode(1);
  if (object == nullptr || object->FirstPoint() == nullptr) return;
  if (object->type == 'T' && skipText == 1 && skipVisibility == 0) return;
  if (point != nullptr && point->type == 'C') point = object->PrevPoint(point);
  if (skipVisibility == 0 && !object->IsVisible()) return;

  DrawingData* drawing = CurrentDrawing();
  const bool toolHighlighted = HasToolBits(*object);
  if (toolHighlighted) {
    highlight = 1;
    SetLineStyle(kLineStyleSelected);
  }
  const bool highlighted = highlight == 1;

  FillPicture = object->fillPicture;
  if (!highlighted) {
    SetXorMode(0);
    if (object->pattern.Name() != "NONE") SetFillPattern(object->pattern);
  } else {
    SetXorMode(1);
  }

  // Colour: the given one, else the object's, else its layer's (where white and
  // black stand for the foreground).
  if (color.UseLayer) {
    color = object->color;
    if (color.UseLayer) {
      const int layer = object->layer < 0 ? 0 : object->layer;
      color = drawing != nullptr && layer < kLayerCount ? drawing->Layer(layer).color
                                                        : NamedBlack();
      if (SameRgb(color, NamedWhite()) || SameRgb(color, NamedBlack())) {
        color = ForegroundColor();
      }
    }
  }
  PenColor = color;

  const bool isPiece = IsPieceType(object->type);
  if (isPiece && !highlighted) {
    SetLineStyle(object->GetLineStyle());
    SetLineWidth(object->GetLineWidth());
  } else if (isPiece) {
    SetLineStyle(kLineStyleSelected);
  } else {
    SetLineStyle(0);
    SetLineWidth(1);
  }
  if (highlighted) SetLineStyle(kLineStyleSelected);

  switch (isPiece ? 'P' : object->type) {
    case 'D': {
      // The first three points of the ring: a dimension short of points takes its
      // first point again.
      const PointClass* p1 = object->FirstPoint();
      const PointClass* p2 = object->NextPoint(p1);
      const PointClass* p3 = p2 != nullptr ? object->NextPoint(p2) : nullptr;
      if (p3 != nullptr) {
        DrawDimension(p1->x, p1->y, p2->x, p2->y, p3->x, p3->y, AnsiString(), object->DimType,
                      highlight);
      }
      break;
    }
    case 'I':
      if (drawing != nullptr && drawing->SymbolOfInsert(object) != nullptr) {
        const bool vertices = drawing->VerticesOn;
        drawing->VerticesOn = false;
        if (DrawingNotifier) DrawingNotifier->ShowVerticesChanged(false, true);
        DrawInsert(object, color, highlight, skipText);
        drawing->VerticesOn = vertices;
        if (DrawingNotifier) DrawingNotifier->ShowVerticesChanged(vertices, true);
      }
      break;
    case 'P':
      if (object->PointCount() == 1) {
        SetXorMode(highlight);
        DrawDot(*object->FirstPoint());
      } else {
        DrawPolyline(object, point, color, highlight);
      }
      break;
    case 'T':
      if (object->PointCount() == 1) DrawTextObject(*object, toolHighlighted ? 1 : highlight);
      break;
    default:
      break;
  }

  if (drawing != nullptr && drawing->PlaidPointsShown()) {
    const PointClass* main = object->MainPlaidPoint();
    for (const PointClass* plaid : object->PlaidPoints()) {
      SetXorMode(highlight);
      if (highlighted) SetLineStyle(kLineStyleSelected);
      PenColor = plaid == main ? MainPlaidPointColor() : PlaidPointColor();
      DrawPlusMark(plaid->x, plaid->y, 3, 0);
    }
  }

  if (point != nullptr) {
    DrawPointMarks(point, object, -1);
    if (point->type == 'X') DrawPointMarks(object->NextPoint(point), object, -1);
    if (point->type == 'C') DrawPointMarks(object->PrevPoint(point), object, -1);
  } else if (object->IsVisible()) {
    // Most points show no mark: they are passed over here, and the pen state that
    // DrawMarksOfPoint sets before finding nothing to draw is set once, for the last
    // point, when that one was passed over. Redrawing a segment for its mark changes
    // no link of the chain.
    const bool vertices = drawing != nullptr && drawing->VerticesShown();
    const bool names = drawing != nullptr && drawing->PointNamesShown();
    const PointClass* passedLast = nullptr;
    for (PointClass* p : object->Points()) {
      if (PointShowsMark(*p, vertices, names)) {
        DrawMarksOfPoint(p, object, highlighted ? 1 : 0, drawing);
        passedLast = nullptr;
      } else {
        passedLast = p;
      }
    }
    if (passedLast != nullptr) {
      SetXorMode(1);
      PenColor = MarkColor(passedLast->HighlightFlags);
    }
  }
}

void AbstractGraphics::DrawObjectXor(ObjectClass* object) {
  if (object == nullptr) return;
  DrawObject(object, object->color, 1, nullptr, 0, 0);
}

std::vector<ObjectClass*> CollectVisibleObjects(const AbstractGraphics& renderer, int viewIndex) {
  std::vector<ObjectClass*> objects;
  const DrawingData* drawing = CurrentDrawing();
  if (drawing == nullptr) return objects;
  for (ObjectClass* object : drawing->Objects()) {
    const bool visible =
        renderer.ObjectFilter ? renderer.ObjectFilter(object, viewIndex) : object->IsVisible();
    if (visible) objects.push_back(object);
  }
  return objects;
}

void AbstractGraphics::RedrawAll() {
  // The collection has already decided what shows, so the drawing of each object
  // does not ask the drawing interface again (a view's filter may show more).
  for (ObjectClass* object : CollectVisibleObjects(*this, CurrentView)) {
    DrawObject(object, ColorFromIndex(0), 0, nullptr, 0, 1);
  }
}

void AbstractGraphics::DrawPolyline(ObjectClass* object, PointClass* point, DrawColor /*color*/,
                                    int highlight) {
  if (object == nullptr || object->FirstPoint() == nullptr) return;
  OutlineRecords outline(*object, NotchScaleOf(CurrentDrawing()));

  if (point == nullptr) {
    // The records go into the renderer's buffer, which keeps its room from one
    // outline to the next; it is taken while in use, so that a nested drawing gets
    // a buffer of its own.
    std::vector<WorldPoint> records = std::move(outlineBuffer_);
    records.clear();
    bool closed = true;
    for (const PointClass* p : object->Points()) {
      if (p->type == 'O') closed = false;
      outline.Add(records, *p);
    }
    if (!records.empty()) {
      if (closed) {
        SetFillPattern(highlight == 1 ? PatternType() : object->pattern);
        DrawPolygon(records);
      } else {
        DrawRecordLines(*this, records, 0, records.size() - 1);
      }
    }
    outlineBuffer_ = std::move(records);
    return;
  }

  std::vector<WorldPoint> records;

  // One segment: from the point to the next vertex. A notch at either end is drawn
  // only by the first segment that reaches it.
  if (object->NextPoint(point) == nullptr) return;
  SetXorMode(1);
  PointClass* next = object->NextVertex(point);
  if (next == nullptr) return;
  const PointClass* prev = object->PrevVertex(point);
  if (prev != nullptr) outline.Add(records, *prev);
  const std::size_t pointStart = records.size();
  const int pointNotch = outline.Add(records, *point);
  const std::size_t pointEnd = records.size();
  const std::size_t nextStart = records.size();
  const int nextNotch = outline.Add(records, *next);

  // The segment before the point starts at the previous vertex; the one after the
  // next vertex starts there.
  const bool beforeShown = prev != nullptr && (prev->HighlightFlags & kSegmentShown) != 0;
  const bool afterShown = (next->HighlightFlags & kSegmentShown) != 0;
  std::size_t first = pointStart;
  if (beforeShown && pointNotch > 0) {
    // Past the notch: its last record, where the outline leaves it, when the point
    // adds nothing after it.
    first = pointStart + static_cast<std::size_t>(pointNotch);
    if (first == pointEnd) first -= 1;
  }
  std::size_t last = nextStart;
  if (!afterShown && nextNotch > 0) {
    last = nextStart + static_cast<std::size_t>(nextNotch) - 1;
  }
  DrawRecordLines(*this, records, first, last);
  point->HighlightFlags ^= kSegmentShown;
}

void AbstractGraphics::DrawInsert(ObjectClass* insert, DrawColor /*color*/, int highlight,
                                  int skipText) {
  const DrawingData* drawing = CurrentDrawing();
  if (insert == nullptr || drawing == nullptr) return;
  for (int n = 0;; ++n) {
    ObjectClass part('P');
    if (drawing->ExpandInsertPart(insert, &part, n) == 0) break;
    part.HighlightFlags |= insert->HighlightFlags & kToolBits;
    part.layer = insert->layer;
    DrawObject(&part, ColorFromIndex(0), highlight, nullptr, skipText, 0);
  }
}

// ---- Point marks and grading arrows ----------------------------------------------

void AbstractGraphics::DrawPointMarks(PointClass* point, ObjectClass* object, int mode) {
  if (point == nullptr || object == nullptr || !object->IsVisible()) return;
  DrawMarksOfPoint(point, object, mode, CurrentDrawing());
}

void AbstractGraphics::DrawMarksOfPoint(PointClass* point, ObjectClass* object, int mode,
                                        const DrawingData* drawing) {
  const bool thisPointOnly = mode == -1;
  if (thisPointOnly) mode = 0;

  SetXorMode(1);
  const unsigned flags = point->HighlightFlags;
  DrawColor pointColor = MarkColor(flags);
  PenColor = pointColor;

  const bool vertices = drawing != nullptr && drawing->VerticesShown();
  const bool name = drawing != nullptr && drawing->PointNamesShown() && point->HasName();
  const bool segment = (flags & DrawFlags::kSegmentStyle) != 0 && !thisPointOnly;
  if (!vertices && !name && !segment && !point->HasArrow() &&
      (flags & DrawFlags::kPointStyle) == 0)
    return;  // no mark of this point shows

  if ((flags & DrawFlags::kPointStyle) != 0 && (flags & DrawFlags::kExtraMark) == 0) {
    DrawXMark(point->x, point->y, point->type == 'I' ? 7 : 5);
  } else if (vertices) {
    if (point->type == 'I') {
      DrawXMark(point->x, point->y, 6);
    } else if (point->type == 'C') {
      PenColor = CurveCornerColor();
      DrawXMark(point->x, point->y, 4);
      PenColor = pointColor;
    } else {
      DrawXMark(point->x, point->y, 4);
    }
  }

  if ((flags & kToolBits) != 0) mode = 1;
  const FontTypeClass& nameFont = DefaultFontType();
  if (name) {
    DrawText(point->x + 0.2, point->y, 0.0, DimTextSize, DimTextSize, mode, nameFont,
             point->Name());
  }

  if (const ArrowPointClass* arrow = point->Arrow()) {
    const int size = drawing != nullptr ? drawing->CurrentLayer : 0;
    if ((flags & DrawFlags::kExtraMark) == 0) PenColor = SnapMarkerColor();
    if ((flags & kToolBits) != 0) mode = 1;
    if (ShowArrows()) {
      DrawGradingArrow(point->x, point->y, arrow->GetDx(size), arrow->GetDy(size), 1.0, 1);
    }
    if (ShowArrowNames()) {
      DrawText(point->x + 0.8, point->y, 0.0, DimTextSize, DimTextSize, mode, nameFont,
               arrow->Name());
    }
    if (ShowArrowValues()) {
      const AnsiString values = "(" + ArrowFirstValueText(*this, *arrow, size, true) + "," +
                                ArrowSecondValueText(*this, *arrow, size, true) + ")";
      DrawText(point->x + 0.8, point->y - 0.8, 0.0, DimTextSize, DimTextSize, mode, nameFont,
               values);
    }
  }

  if (segment) {
    const int width = object->GetLineWidth();
    object->SetLineWidth(width + 1);
    DrawObject(object, pointColor, 1, point, 0, 0);
    object->SetLineWidth(width);
  }
}

void AbstractGraphics::DrawGradingArrow(double x, double y, double dx, double dy, double head,
                                        int kind) {
  if (kind == 1 && std::hypot(dx, dy) < 0.0001) kind = 2;
  if (kind == 1) {
    DrawArrowLine(x, y, x + dx, y + dy, head, 1);
  } else if (kind == 2) {
    // A zero arrow: a stem with a crossed square on it.
    const double k = 0.6 * head;
    DrawLine(x, y, x, y + k);
    DrawLine(x - k, y + 3 * k, x + k, y + 3 * k);
    DrawLine(x - k, y + k, x + k, y + k);
    DrawLine(x - k, y + 3 * k, x + k, y + k);
    DrawLine(x - k, y + k, x + k, y + 3 * k);
  }
}

// ---- Grading-arrow values ---------------------------------------------------------

double ArrowCumulativeX(const AbstractGraphics& renderer, const ArrowPointClass& arrow, int size) {
  return Cumulative(renderer, arrow, size, DisplayDx);
}

double ArrowCumulativeY(const AbstractGraphics& renderer, const ArrowPointClass& arrow, int size) {
  return Cumulative(renderer, arrow, size, DisplayDy);
}

double ArrowStepX(const AbstractGraphics& renderer, const ArrowPointClass& arrow, int size) {
  return Step(renderer, arrow, size, DisplayDx);
}

double ArrowStepY(const AbstractGraphics& renderer, const ArrowPointClass& arrow, int size) {
  return Step(renderer, arrow, size, DisplayDy);
}

AnsiString ArrowFirstValueText(const AbstractGraphics& renderer, const ArrowPointClass& arrow,
                               int size, bool keep) {
  if (!keep && BlankArrowValues(renderer, arrow, size)) return AnsiString();
  switch (renderer.ArrowDisplayMode()) {
    case 0:
      return FormatArrowValue(renderer, PolarLength(renderer, arrow, size));
    case 1:
      return FormatArrowValue(renderer, DisplayDx(renderer, arrow, size));
    case 2:
      return FormatArrowValue(renderer, ArrowStepX(renderer, arrow, size));
    case 3:
      return FormatArrowValue(renderer, ArrowCumulativeX(renderer, arrow, size));
    case 4:
      return FormatArrowValue(renderer, PolarLength(renderer, arrow, size) -
                                            PolarLength(renderer, arrow, BaseSize()));
    default:
      return AnsiString();
  }
}

AnsiString ArrowSecondValueText(const AbstractGraphics& renderer, const ArrowPointClass& arrow,
                                int size, bool keep) {
  if (!keep && BlankArrowValues(renderer, arrow, size)) return " ";
  switch (renderer.ArrowDisplayMode()) {
    case 0:
      return WholeDegreesText(PolarDirection(renderer, arrow, size));
    case 1:
      return FormatArrowValue(renderer, DisplayDy(renderer, arrow, size));
    case 2:
      return FormatArrowValue(renderer, ArrowStepY(renderer, arrow, size));
    case 3:
      return FormatArrowValue(renderer, ArrowCumulativeY(renderer, arrow, size));
    case 4:
      return WholeDegreesText(PolarDirection(renderer, arrow, size) -
                              PolarDirection(renderer, arrow, BaseSize()));
    default:
      return AnsiString();
  }
}

AnsiString FormatArrowValue(const AbstractGraphics& renderer, double value) {
  const int unit = renderer.ArrowUnitIndex();
  if (unit >= 1 && unit <= 5) {
    int feet = 0, inches = 0, numerator = 0, denominator = 1;
    SplitFeetInches(std::fabs(value), feet, inches, numerator, denominator,
                    ArrowFractionDenominator(renderer));
    return FeetInchesText(feet, inches, numerator, denominator, value < 0);
  }
  // Decimal units (and any unit the program does not know).
  return FixedNumberText(unit == 6 ? value * 10.0 : value, 4, 2);
}

int ArrowFractionDenominator(const AbstractGraphics& renderer) {
  switch (renderer.ArrowUnitIndex()) {
    case 1:
      return 2;
    case 2:
      return 4;
    case 3:
      return 8;
    case 4:
      return 16;
    case 5:
      return 32;
    case 6:
      return 10;
    case 7:
      return 1;
    default:
      return 2;
  }
}

double ParseArrowValue(const AbstractGraphics& renderer, const AnsiString& text) {
  const double value = ParseFeetInches(text);
  return renderer.ArrowUnitIndex() == 6 ? value * 0.1 : value;
}
