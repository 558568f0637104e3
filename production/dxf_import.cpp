#include "production/dxf_import.h"

#include <dime/Input.h>
#include <dime/Model.h>
#include <dime/State.h>
#include <dime/entities/Arc.h>
#include <dime/entities/Block.h>
#include <dime/entities/Circle.h>
#include <dime/entities/Entity.h>
#include <dime/entities/Insert.h>
#include <dime/entities/LWPolyline.h>
#include <dime/entities/Line.h>
#include <dime/entities/Polyline.h>
#include <dime/entities/Spline.h>
#include <dime/entities/Text.h>
#include <dime/entities/Vertex.h>
#include <dime/sections/BlocksSection.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <numbers>
#include <set>
#include <utility>
#include <vector>

#include "foundation/file_helpers.h"
#include "model/current_drawing.h"
#include "model/drawing.h"
#include "model/tolerance.h"
#include "production/dxf_clean_copy.h"
#include "production/dxf_colors.h"
#include "production/dxf_holder.h"

namespace {

// A file may unfold (inserts of inserts, insert arrays) into far more entities
// than it holds; beyond these counts the file is refused rather than filling
// memory and the group table.
constexpr long kMaxDeliveredEntities = 200000;
constexpr long kMaxBlockCopies = 20000;
// Deepest nesting of inserts in blocks that is unfolded; real drawings nest a
// handful deep.
constexpr int kMaxBlockNesting = 100;

// Points of an ARC and samples of a SPLINE.
constexpr int kArcSteps = 20;
constexpr double kSplineStep = 0.1;

struct Point2 {
  double x = 0.0;
  double y = 0.0;
};

// What the traversal callback keeps while one file is read.
struct DxfImportState {
  DrawingData* drawing = nullptr;
  double scale = 1.0;
  // The group of each open block, innermost last; objects outside blocks take 0.
  std::vector<int> groups;
  std::vector<int> newGroups;
  std::set<int> usedGroups;  // ids of the drawing's group table
  int nextGroup = 1;
  std::vector<ObjectClass*> created;
  long delivered = 0;
  // Reused point buffers of the entity being converted.
  std::vector<Point2> points;
  std::vector<Point2> drawn;

  // The drawing's next group: the smallest id from 1 without a table entry, put
  // first in the table, as the drawing makes them; the ids in use are kept here
  // so that a file of many blocks does not search the table for every one.
  int NewGroup() {
    while (usedGroups.count(nextGroup) != 0) ++nextGroup;
    const int id = nextGroup;
    usedGroups.insert(id);
    drawing->AddGroup(std::make_shared<GroupClass>(id, AnsiString()));
    newGroups.push_back(id);
    return id;
  }

  int CurrentGroup() const { return groups.empty() ? 0 : groups.back(); }
};

bool Finite(double x, double y) { return std::isfinite(x) && std::isfinite(y); }

// A file point through the insert transformation, in inches.
Point2 ToDrawing(const DxfImportState& st, const dimeState* state, double x, double y) {
  if (state != nullptr && !state->getMatrix().isIdentity()) {
    dimeVec3f out;
    state->getMatrix().multMatrixVec(
        dimeVec3f(static_cast<dxfdouble>(x), static_cast<dxfdouble>(y), 0.0f), out);
    x = out.x;
    y = out.y;
  }
  return {x / st.scale, y / st.scale};
}

ObjectClass* NewObject(DxfImportState& st, const dimeEntity* entity, ObjectType type) {
  ObjectClass* object = st.drawing->AddObject(type);
  object->SetGroupId(st.CurrentGroup());
  object->color = AciToColor(entity->getColorNumber());
  st.created.push_back(object);
  return object;
}

// The points through the insert transformation, in inches; false when one is
// not finite (a value of the file, or one that the transformation or the scale
// carries beyond the range of the numbers).
bool ToDrawingPoints(const DxfImportState& st, const dimeState* state,
                     const std::vector<Point2>& points, std::vector<Point2>& out) {
  out.clear();
  for (const Point2& p : points) {
    if (!Finite(p.x, p.y)) return false;
    out.push_back(ToDrawing(st, state, p.x, p.y));
    if (!Finite(out.back().x, out.back().y)) return false;
  }
  return true;
}

// A polyline of the points, all 'L' but the last, which takes `lastType`.
void AddPolyline(DxfImportState& st, const dimeState* state, const dimeEntity* entity,
                 const std::vector<Point2>& points, PointType lastType) {
  std::vector<Point2>& drawn = st.drawn;
  if (!ToDrawingPoints(st, state, points, drawn)) return;
  ObjectClass* object = NewObject(st, entity, 'P');
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    object->AddPoint(drawn[i].x, drawn[i].y, i + 1 == drawn.size() ? lastType : 'L');
  }
}

void ImportLine(DxfImportState& st, const dimeState* state, dimeLine* line) {
  const dimeVec3f& a = line->getCoords(0);
  const dimeVec3f& b = line->getCoords(1);
  AddPolyline(st, state, line, {{a.x, a.y}, {b.x, b.y}}, 'O');
}

// The vertices of a POLYLINE or an LWPOLYLINE (in st.points) as one outline.
void AddVertices(DxfImportState& st, const dimeState* state, const dimeEntity* entity,
                 bool closedFlag) {
  const std::vector<Point2>& points = st.points;
  const int n = static_cast<int>(points.size());
  std::vector<Point2>& drawn = st.drawn;
  if (!ToDrawingPoints(st, state, points, drawn)) return;
  ObjectClass* object = NewObject(st, entity, 'P');
  if (points.empty()) return;
  // A last vertex on the first one closes the outline; a different one ends an
  // open polyline unless the polyline says it is closed. A polyline whose
  // vertices all lie at one place (a line of no length) keeps them all, open.
  const Point2 first = points.front();
  auto onFirst = [&](const Point2& p) { return p.x == first.x && p.y == first.y; };
  const bool allOnFirst = n > 1 && std::all_of(points.begin(), points.end(), onFirst);
  const bool lastOnFirst = onFirst(points.back()) && !allOnFirst;
  for (int i = 0; i + 1 < n; ++i) object->AddPoint(drawn[i].x, drawn[i].y, 'L');
  if (!lastOnFirst) {
    object->AddPoint(drawn.back().x, drawn.back().y, closedFlag && !allOnFirst ? 'L' : 'O');
  }
}

void ImportPolyline(DxfImportState& st, const dimeState* state, dimePolyline* polyline) {
  const int n = polyline->getNumCoordVertices();
  std::vector<Point2>& points = st.points;
  points.clear();
  points.reserve(static_cast<std::size_t>(std::max(n, 0)));
  for (int i = 0; i < n; ++i) {
    const dimeVec3f& v = polyline->getCoordVertex(i)->getCoords();
    points.push_back({v.x, v.y});
  }
  AddVertices(st, state, polyline, (polyline->getFlags() & dimePolyline::CLOSED) != 0);
}

// The outline form of today's CAD programs: the same vertices held in the entity
// itself. Bulges are not read, as for a POLYLINE's vertices.
void ImportLwPolyline(DxfImportState& st, const dimeState* state, dimeLWPolyline* polyline) {
  const int n = polyline->getNumVertices();
  const dxfdouble* xs = polyline->getXCoords();
  const dxfdouble* ys = polyline->getYCoords();
  std::vector<Point2>& points = st.points;
  points.clear();
  if (xs != nullptr && ys != nullptr) {
    for (int i = 0; i < n; ++i) points.push_back({xs[i], ys[i]});
  }
  AddVertices(st, state, polyline, (polyline->getFlags() & 1) != 0);
}

void ImportCircle(DxfImportState& st, const dimeState* state, dimeCircle* circle) {
  const double cx = circle->getCenter().x;
  const double cy = circle->getCenter().y;
  const double r = circle->getRadius();
  if (!Finite(cx, cy) || !std::isfinite(r)) return;
  const std::vector<Point2> ring = {{cx + r, cy}, {cx + r, cy + r}, {cx, cy + r},
                                    {cx - r, cy + r}, {cx - r, cy},     {cx - r, cy - r},
                                    {cx, cy - r},     {cx + r, cy - r}};
  std::vector<Point2>& drawn = st.drawn;
  if (!ToDrawingPoints(st, state, ring, drawn)) return;
  ObjectClass* object = NewObject(st, circle, 'P');
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    object->AddPoint(drawn[i].x, drawn[i].y, i % 2 == 0 ? 'X' : 'C');
  }
}

void ImportArc(DxfImportState& st, const dimeState* state, dimeArc* arc) {
  dimeVec3f centre;
  arc->getCenter(centre);
  const double r = arc->getRadius();
  const double a0 = arc->getStartAngle();
  double a1 = arc->getEndAngle();
  if (!Finite(centre.x, centre.y) || !Finite(r, a0) || !std::isfinite(a1)) return;
  if (a1 < a0) a1 += 360.0;
  const double step = (a1 - a0) / kArcSteps;
  std::vector<Point2> points;
  double a = a0;
  for (int i = 0; i < kArcSteps; ++i) {
    const double rad = a * std::numbers::pi / 180.0;
    points.push_back({centre.x + r * std::cos(rad), centre.y + r * std::sin(rad)});
    a += step;
  }
  const double end = a1 * std::numbers::pi / 180.0;
  points.push_back({centre.x + r * std::cos(end), centre.y + r * std::sin(end)});
  AddPolyline(st, state, arc, points, 'O');
}

// A point of the spline at t in [0, 1] over its knot range (de Boor, rational
// when the spline has a weight for every control point).
Point2 SplinePoint(const std::vector<Point2>& control, const std::vector<double>& weights,
                   const std::vector<double>& knots, int degree, double t) {
  const int n = static_cast<int>(control.size());
  const double low = knots[degree];
  const double high = knots[n];
  const double u = low + t * (high - low);
  int span = degree;
  while (span < n - 1 && u >= knots[span + 1]) ++span;
  struct H {
    double x, y, w;
  };
  std::vector<H> d(degree + 1);
  for (int j = 0; j <= degree; ++j) {
    const int i = span - degree + j;
    const double w = weights.empty() ? 1.0 : weights[i];
    d[j] = {control[i].x * w, control[i].y * w, w};
  }
  for (int r = 1; r <= degree; ++r) {
    for (int j = degree; j >= r; --j) {
      const int i = span - degree + j;
      const double denom = knots[i + degree - r + 1] - knots[i];
      const double alpha = denom == 0.0 ? 0.0 : (u - knots[i]) / denom;
      d[j].x = (1.0 - alpha) * d[j - 1].x + alpha * d[j].x;
      d[j].y = (1.0 - alpha) * d[j - 1].y + alpha * d[j].y;
      d[j].w = (1.0 - alpha) * d[j - 1].w + alpha * d[j].w;
    }
  }
  const H& p = d[degree];
  if (p.w == 0.0) return {p.x, p.y};
  return {p.x / p.w, p.y / p.w};
}

// Knots running 0 .. 1 that make the curve start and end on its end points.
std::vector<double> ClampedUniformKnots(int count, int degree) {
  std::vector<double> knots;
  const int inner = count - degree;  // number of spans
  for (int i = 0; i <= degree; ++i) knots.push_back(0.0);
  for (int i = 1; i < inner; ++i) knots.push_back(static_cast<double>(i) / inner);
  for (int i = 0; i <= degree; ++i) knots.push_back(1.0);
  return knots;
}

void ImportSpline(DxfImportState& st, const dimeState* state, dimeSpline* spline) {
  std::vector<Point2> control;
  std::vector<double> weights;
  for (int i = 0; i < spline->getNumControlPoints(); ++i) {
    const dimeVec3f& p = spline->getControlPoint(i);
    control.push_back({p.x, p.y});
  }
  bool useFile = true;
  if (control.size() < 2) {
    // A spline given by fit points only: take them as its control points.
    control.clear();
    for (int i = 0; i < spline->getNumFitPoints(); ++i) {
      const dimeVec3f& p = spline->getFitPoint(i);
      control.push_back({p.x, p.y});
    }
    useFile = false;
  }
  const int n = static_cast<int>(control.size());
  if (n < 2) return;
  int degree = spline->getDegree();
  if (degree < 1 || degree >= n) {
    degree = std::clamp(degree, 1, n - 1);
    useFile = false;
  }
  std::vector<double> knots;
  if (useFile && spline->getNumKnots() == n + degree + 1) {
    for (int i = 0; i < spline->getNumKnots(); ++i) knots.push_back(spline->getKnotValue(i));
    const bool ordered = std::is_sorted(knots.begin(), knots.end()) &&
                         std::all_of(knots.begin(), knots.end(),
                                     [](double k) { return std::isfinite(k); }) &&
                         knots[n] > knots[degree];
    if (!ordered) knots.clear();
  }
  if (knots.empty()) knots = ClampedUniformKnots(n, degree);
  if (useFile && spline->hasWeights() && spline->getNumWeights() == n) {
    for (int i = 0; i < n; ++i) weights.push_back(spline->getWeight(i));
  }
  std::vector<Point2> points;
  for (double t = 0.0; t < 1.0; t += kSplineStep) {
    points.push_back(SplinePoint(control, weights, knots, degree, t));
  }
  AddPolyline(st, state, spline, points, 'O');
}

void ImportText(DxfImportState& st, const dimeState* state, dimeText* text) {
  dimeVec3f origin;
  text->getOrigin(origin);
  // Without group 40 the library leaves the height at 0: a TEXT's own default is 1.
  double height = text->getHeight();
  if (height == 0.0) height = 1.0;
  double rotation = text->getRotation() * std::numbers::pi / 180.0;
  if (!Finite(origin.x, origin.y) || !Finite(height, rotation)) return;

  Point2 at = ToDrawing(st, state, origin.x, origin.y);
  double size = height / st.scale;
  if (state != nullptr && !state->getMatrix().isIdentity()) {
    // The insert turns the baseline and scales the height.
    const Point2 along = ToDrawing(st, state, origin.x + height * std::cos(rotation),
                                   origin.y + height * std::sin(rotation));
    const Point2 up = ToDrawing(st, state, origin.x - height * std::sin(rotation),
                                origin.y + height * std::cos(rotation));
    rotation = std::atan2(along.y - at.y, along.x - at.x);
    size = std::hypot(up.x - at.x, up.y - at.y);
  }
  if (!Finite(at.x, at.y) || !Finite(size, rotation)) return;
  ObjectClass* object = NewObject(st, text, 'T');
  const char* string = text->getTextString();
  object->SetText(string != nullptr ? AnsiString(string) : AnsiString());
  object->SetAngle(rotation);
  object->size = size;
  object->width = size;
  object->AddPoint(at.x, at.y, 'O');
}

bool IsOpenPolyline(const ObjectClass* object) {
  return object != nullptr && (object->type == 'P' || object->type == 'm') &&
         object->FirstPoint() != nullptr && object->LastPoint()->type == 'O';
}

bool SameEnd(const PointClass* a, const PointClass* b) {
  return NearlyEqual(a->x, b->x, 0) && NearlyEqual(a->y, b->y, 0);
}

// The ends of the open polylines being joined, by position: a partner is sought
// among the polylines with an end at the same place, not by a scan of them all,
// which would take minutes for a file of many thousands of separate lines.
class PolylineEnds {
 public:
  void Insert(std::size_t index, const ObjectClass* object) {
    const PointClass* first = object->FirstPoint();
    const PointClass* last = object->LastPoint();
    const std::array<Point2, 2> ends{{{first->x, first->y}, {last->x, last->y}}};
    stored_[index] = ends;
    for (const Point2& p : ends) columns_[p.x].emplace(p.y, index);
  }

  void Erase(std::size_t index) {
    const auto stored = stored_.find(index);
    if (stored == stored_.end()) return;
    for (const Point2& p : stored->second) {
      const auto column = columns_.find(p.x);
      if (column == columns_.end()) continue;
      const auto end = column->second.find({p.y, index});
      if (end != column->second.end()) column->second.erase(end);
      if (column->second.empty()) columns_.erase(column);
    }
    stored_.erase(stored);
  }

  // Calls `visit` with the first polyline of the list, other than `skip`, of each
  // place near (x, y) where ends lie: near enough for every end on which SameEnd
  // holds (and maybe a few more). The polylines with an end at one place differ
  // there only in their position in the list.
  template <class Visit>
  void Near(double x, double y, std::size_t skip, Visit&& visit) const {
    const double rx = Reach(x);
    const double ry = Reach(y);
    for (auto column = columns_.lower_bound(x - rx);
         column != columns_.end() && column->first <= x + rx; ++column) {
      const Places& places = column->second;
      auto end = places.lower_bound({y - ry, 0});
      while (end != places.end() && end->first <= y + ry) {
        const double at = end->first;
        while (end != places.end() && end->first == at && end->second == skip) ++end;
        if (end != places.end() && end->first == at) visit(end->second);
        end = places.upper_bound({at, std::numeric_limits<std::size_t>::max()});
      }
    }
  }

 private:
  // (y, list position) of the ends in one column.
  using Places = std::multiset<std::pair<double, std::size_t>>;

  // Wider than the distance within which NearlyEqual with 0 digits holds: 1e-13
  // of the larger magnitude, or below 1e-13 next to 0.
  static double Reach(double v) { return 3e-13 * std::fabs(v) + 2e-13; }

  std::map<double, Places> columns_;                     // by x
  std::map<std::size_t, std::array<Point2, 2>> stored_;  // as inserted
};

// True when every point of the object lies at its first point: a line of no
// length, which is no part of an outline and is never joined.
bool AllAtOnePlace(const ObjectClass* object) {
  const PointClass* first = object->FirstPoint();
  for (const PointClass* p : object->Points()) {
    if (!SameEnd(p, first)) return false;
  }
  return true;
}

// B's points in front of A's, in A: B's last point goes, A's first stays. Only
// B's points move, so a long outline that grows at its head is never walked.
void PrependPoints(ObjectClass* a, ObjectClass* b) {
  b->DeletePoint(b->LastPoint());
  while (PointClass* p = b->LastPoint()) {
    b->UnlinkPoint(p);
    a->LinkPointBefore(p, a->FirstPoint());
  }
}

// Joins the open polylines of `objects` (in drawing order) whose ends touch; the
// absorbed ones are deleted from the drawing and cleared in the list. Each
// polyline in turn takes, while it can, the first polyline of the list that
// touches one of its ends. The file's direction is kept wherever the ends allow:
// a partner that continues A is appended and one that leads into A put in front;
// only a partner that meets A head to head or tail to tail is turned round.
void JoinTouchingPolylines(DrawingData& drawing, std::vector<ObjectClass*>& objects) {
  PolylineEnds ends;
  std::vector<bool> joinable(objects.size(), false);
  for (std::size_t i = 0; i < objects.size(); ++i) {
    joinable[i] = IsOpenPolyline(objects[i]) && !AllAtOnePlace(objects[i]);
    if (joinable[i]) ends.Insert(i, objects[i]);
  }
  for (std::size_t ai = 0; ai < objects.size(); ++ai) {
    ObjectClass* a = objects[ai];
    while (joinable[ai] && IsOpenPolyline(a)) {
      std::size_t partner = objects.size();
      auto consider = [&](std::size_t bi) {
        if (bi >= partner || !joinable[bi] || !IsOpenPolyline(objects[bi])) return;
        const ObjectClass* b = objects[bi];
        if (SameEnd(b->FirstPoint(), a->FirstPoint()) || SameEnd(b->LastPoint(), a->FirstPoint()) ||
            SameEnd(b->FirstPoint(), a->LastPoint()) || SameEnd(b->LastPoint(), a->LastPoint())) {
          partner = bi;
        }
      };
      ends.Near(a->FirstPoint()->x, a->FirstPoint()->y, ai, consider);
      ends.Near(a->LastPoint()->x, a->LastPoint()->y, ai, consider);
      if (partner == objects.size()) break;
      ObjectClass*& b = objects[partner];
      ends.Erase(ai);
      ends.Erase(partner);
      if (SameEnd(b->FirstPoint(), a->LastPoint())) {
        a->AppendPoints(b);
      } else if (SameEnd(b->LastPoint(), a->FirstPoint())) {
        PrependPoints(a, b);
      } else if (SameEnd(b->FirstPoint(), a->FirstPoint())) {
        b->Reverse();
        PrependPoints(a, b);
      } else {
        b->Reverse();  // B's last point is on A's last
        a->AppendPoints(b);
      }
      drawing.DeleteObject(b);
      b = nullptr;
      joinable[partner] = false;
      if (IsOpenPolyline(a)) ends.Insert(ai, a);
    }
  }
}

enum class Nesting { Sound, SelfInsert, TooDeep };

// SelfInsert when some block inserts itself, directly or through other blocks;
// TooDeep when inserts nest deeper than kMaxBlockNesting: the library unfolds
// nested inserts by recursion, without end for the first and past the end of the
// stack for the second.
Nesting BlockNesting(dimeModel& model) {
  auto* blocks = static_cast<dimeBlocksSection*>(model.findSection("BLOCKS"));
  if (blocks == nullptr) return Nesting::Sound;
  // The nesting of each block met: 1 for a block that inserts none, kVisiting
  // while its inserts are followed.
  constexpr int kVisiting = 0;
  std::map<dimeBlock*, int> nesting;
  struct Frame {
    dimeBlock* block;
    int next;     // its next entity
    int nesting;  // its nesting as far as its entities were followed
  };
  // Depth-first with an explicit stack, itself no deeper than the limit.
  for (int b = 0; b < blocks->getNumBlocks(); ++b) {
    dimeBlock* root = blocks->getBlock(b);
    if (root == nullptr || nesting.count(root) != 0) continue;
    std::vector<Frame> stack{{root, 0, 1}};
    nesting[root] = kVisiting;
    while (!stack.empty()) {
      Frame& frame = stack.back();
      if (frame.next >= frame.block->getNumEntities()) {
        const Frame done = frame;
        nesting[done.block] = done.nesting;
        stack.pop_back();
        if (!stack.empty()) stack.back().nesting = std::max(stack.back().nesting, done.nesting + 1);
        continue;
      }
      dimeEntity* entity = frame.block->getEntity(frame.next++);
      if (entity == nullptr || entity->typeId() != dimeBase::dimeInsertType) continue;
      dimeBlock* inner = static_cast<dimeInsert*>(entity)->getBlock();
      if (inner == nullptr) continue;
      const auto known = nesting.find(inner);
      if (known == nesting.end()) {
        if (static_cast<int>(stack.size()) >= kMaxBlockNesting) return Nesting::TooDeep;
        nesting[inner] = kVisiting;
        stack.push_back({inner, 0, 1});
      } else if (known->second == kVisiting) {
        return Nesting::SelfInsert;
      } else {
        frame.nesting = std::max(frame.nesting, known->second + 1);
        if (frame.nesting > kMaxBlockNesting) return Nesting::TooDeep;
      }
    }
  }
  return Nesting::Sound;
}

// The whole file in one read of its size; false when it cannot be read.
bool ReadWholeFile(const AnsiString& path, AnsiString& bytes) {
  if (path.empty() || !PathIsFile(path)) return false;
  std::FILE* file = OpenFile(path, "rb");
  if (file == nullptr) return false;
  bool read = std::fseek(file, 0, SEEK_END) == 0;
  const long size = read ? std::ftell(file) : -1;
  read = size >= 0 && std::fseek(file, 0, SEEK_SET) == 0;
  if (read) {
    bytes.resize(static_cast<std::size_t>(size));
    read = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size() &&
           std::fgetc(file) == EOF && !std::ferror(file);
  }
  std::fclose(file);
  return read;
}

// Lets the library parse the copy from memory; false, with the line of `file`
// where it stopped, when it cannot.
bool ParseCopy(dimeModel& model, const AnsiString& file, AnsiString& copy, long& stoppedAt) {
  stoppedAt = 0;
  std::FILE* stream = fmemopen(copy.data(), copy.size(), "rb");
  if (stream == nullptr) return false;
  bool parsed = false;
  int position = 0;
  {
    dimeInput input;
    parsed = input.setFileHandle(stream) && model.read(&input);
    position = input.getFilePosition();
  }
  std::fclose(stream);
  if (!parsed) stoppedAt = DxfSourceLine(file, position + 1);
  return parsed;
}

// Adds a line to an import message for `count` things: `one` for a single one, else
// the count followed by `many`. Nothing for none.
void AddCountLine(AnsiString& text, long count, const char* one, const char* many) {
  if (count <= 0) return;
  if (!text.empty()) text += '\n';
  text += count == 1 ? AnsiString(one) : std::to_string(count) + many;
}

}  // namespace

bool ImportDxfEntity(const dimeState* state, dimeEntity* entity, void* userData) {
  auto& st = *static_cast<DxfImportState*>(userData);
  if (++st.delivered > kMaxDeliveredEntities) return false;
  if (entity == nullptr || entity->isDeleted()) return true;
  const char* name = entity->getEntityName();
  if (std::strcmp(name, "BLOCK") == 0) {
    if (static_cast<long>(st.newGroups.size()) >= kMaxBlockCopies) return false;
    st.groups.push_back(st.NewGroup());
  } else if (std::strcmp(name, "ENDBLK") == 0) {
    if (!st.groups.empty()) st.groups.pop_back();
  } else if (std::strcmp(name, "CIRCLE") == 0) {
    ImportCircle(st, state, static_cast<dimeCircle*>(entity));
  } else if (std::strcmp(name, "TEXT") == 0) {
    ImportText(st, state, static_cast<dimeText*>(entity));
  } else if (std::strcmp(name, "SPLINE") == 0) {
    ImportSpline(st, state, static_cast<dimeSpline*>(entity));
  } else if (std::strcmp(name, "ARC") == 0) {
    ImportArc(st, state, static_cast<dimeArc*>(entity));
  } else if (std::strcmp(name, "LINE") == 0) {
    ImportLine(st, state, static_cast<dimeLine*>(entity));
  } else if (std::strcmp(name, "POLYLINE") == 0) {
    ImportPolyline(st, state, static_cast<dimePolyline*>(entity));
  } else if (std::strcmp(name, "LWPOLYLINE") == 0) {
    ImportLwPolyline(st, state, static_cast<dimeLWPolyline*>(entity));
  }
  return true;
}

bool ReadDxf(DXFHolder& holder, const AnsiString& fileName, AnsiString& message) {
  message.clear();
  DrawingData* drawing = CurrentDrawing();
  if (!IsValidDxfScale(holder.Scale())) {
    message = kDxfUnitsRefused;
    return false;
  }
  auto refuse = [&](const AnsiString& reason) {
    message = "Can not read file " + fileName + "\n" + reason;
    return false;
  };
  if (drawing == nullptr) return refuse("There is no drawing to read it into");
  // The library reads a clean copy of the file (see dxf_clean_copy.h).
  AnsiString bytes;
  if (!ReadWholeFile(fileName, bytes)) {
    return refuse("The file can not be opened");
  }
  AnsiString copy;
  const DxfCopyResult cleaned = CleanDxfCopy(bytes, copy);
  if (!cleaned.reason.empty()) return refuse(cleaned.reason);
  holder.ResetModel();
  dimeModel* model = holder.Model();
  long stoppedAt = 0;
  if (!ParseCopy(*model, bytes, copy, stoppedAt)) {
    return refuse(stoppedAt > 0
                      ? "The DXF reader stopped at line " + std::to_string(stoppedAt)
                      : AnsiString("The DXF reader could not read it"));
  }
  AnsiString().swap(copy);
  switch (BlockNesting(*model)) {
    case Nesting::SelfInsert:
      return refuse("A block inserts itself");
    case Nesting::TooDeep:
      return refuse("Its blocks nest more than " + std::to_string(kMaxBlockNesting) +
                    " deep");
    case Nesting::Sound:
      break;
  }

  DxfImportState st;
  st.drawing = drawing;
  st.scale = holder.Scale();
  for (const pGroupClass& group : drawing->Groups) st.usedGroups.insert(group->id);
  if (!model->traverseEntities(ImportDxfEntity, &st, false, true, false)) {
    for (ObjectClass* object : st.created) drawing->DeleteObject(object);
    drawing->Groups.RemoveIf([&](const GroupClass& g) {
      return std::find(st.newGroups.begin(), st.newGroups.end(), g.id) != st.newGroups.end();
    });
    return refuse("It unfolds into more entities than a drawing can hold");
  }
  JoinTouchingPolylines(*drawing, st.created);
  AnsiString leftOut;
  AddCountLine(leftOut, cleaned.leftOutInserts,
               "1 insert names a block that the file defines fewer times than it inserts it",
               " inserts name blocks that the file defines fewer times than it inserts them");
  if (!cleaned.unreadEntities.empty()) {
    if (!leftOut.empty()) leftOut += '\n';
    leftOut += "Entities of kinds that are not read:";
    const char* separator = " ";
    for (const auto& [kind, count] : cleaned.unreadEntities) {
      leftOut += separator + std::to_string(count) + " " + kind;
      separator = ", ";
    }
  }
  AddCountLine(leftOut, cleaned.tooLongPolylines,
               "1 LWPOLYLINE is too long to read: it has more than 32767 vertices",
               " LWPOLYLINEs are too long to read: they have more than 32767 vertices");
  AnsiString changed;
  AddCountLine(changed, cleaned.straightenedBulges, "1 curved segment was read as a straight line",
               " curved segments were read as straight lines");
  if (!leftOut.empty() || !changed.empty()) {
    const char* what = changed.empty()   ? "left out"
                       : leftOut.empty() ? "changed"
                                         : "left out or changed";
    message = "Some pieces of " + fileName + " were " + what + ":\n" + leftOut +
              (!leftOut.empty() && !changed.empty() ? "\n" : "") + changed;
  }
  return true;
}
