#include "commands/cut_join_entry.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "commands/cut_join_record.h"
#include "model/drawing.h"
#include "model/object.h"
#include "model/tolerance.h"
#include "model/xarc.h"

std::unique_ptr<CutObject> ContourOfObject(const ObjectClass& object) {
  auto contour = std::make_unique<CutObject>();
  const double tolerance = contour->Tolerance;
  auto near = [tolerance](const CutPoint& p, double x, double y) {
    return std::fabs(p.X - x) <= tolerance && std::fabs(p.Y - y) <= tolerance;
  };
  // Each point is compared with the last point kept, so a run of close points can
  // never drop a stretch of outline longer than the tolerance.
  auto add = [&](double x, double y) {
    if (contour->Points.empty() || !near(contour->Points.back(), x, y)) contour->AddPoint(x, y);
  };
  // The points the object has with its curves replaced by their samples, as
  // DecurveObject makes them, read without making the points: a curve is an 'X'
  // point, its corner (the point after it, which no earlier curve took) and its end;
  // the corner stands at the curve's sample 1, followed by samples 2 to pieces - 2.
  std::vector<const PointClass*> points;
  points.reserve(static_cast<std::size_t>(object.PointCount()));
  for (const PointClass* p = object.FirstPoint(); p; p = p->Next()) points.push_back(p);
  const std::size_t n = points.size();
  if (n == 0) return contour;
  const int pieces = CurrentXarcSampleTable()->pieces;
  std::vector<std::size_t> curveAt(n, n);  // by corner: the place of its 'X'
  std::vector<char> cornerTaken(n, 0);
  for (std::size_t i = 0; i < n && n >= 2; ++i) {
    if (points[i]->type != 'X' || cornerTaken[i]) continue;
    const std::size_t c = (i + 1) % n;
    if (cornerTaken[c]) continue;
    cornerTaken[c] = 1;
    curveAt[c] = i;
  }
  // Room for every point and sample and the closing point, taken once.
  std::size_t room = 1;
  for (std::size_t i = 0; i < n; ++i)
    room += curveAt[i] == n ? 1 : static_cast<std::size_t>(std::max(pieces - 2, 1));
  contour->Points.reserve(room);
  // A curve's samples 1 to pieces - 2 (at least sample 1), taken at once.
  std::vector<std::pair<double, double>> samples(static_cast<std::size_t>(std::max(pieces - 2, 1)));
  for (std::size_t i = 0; i < n; ++i) {
    if (curveAt[i] == n) {
      add(points[i]->x, points[i]->y);
      continue;
    }
    const PointClass* x = points[curveAt[i]];
    const PointClass* c = points[i];
    const PointClass* e = points[(i + 1) % n];
    XarcSamplePoints(samples.data(), x->x, x->y, c->x, c->y, e->x, e->y, 1, static_cast<int>(samples.size()));
    for (const auto& [sx, sy] : samples) add(sx, sy);
  }
  // The last point's type once the curves are gone: a corner or an 'X' is straight.
  const PointClass* last = points[n - 1];
  const bool lastOpen = !cornerTaken[n - 1] && last->type == 'O';
  if (!lastOpen && !contour->Points.empty()) {
    const CutPoint first = contour->Points.front();
    if (contour->Points.size() > 1 && near(contour->Points.back(), first.X, first.Y))
      contour->Points.back() = first;  // closes on the first point itself
    else
      contour->AddPoint(first.X, first.Y);
  }
  return contour;
}

std::unique_ptr<ObjectClass> ObjectOfContour(const CutObject& contour) {
  auto object = std::make_unique<ObjectClass>('P');
  const CutPoint* before = nullptr;
  for (const CutPoint& p : contour.Points) {
    if (before && SameCutPoint(*before, p)) {
      before = &p;
      continue;
    }
    object->LinkPointBefore(new PointClass(p.X, p.Y, 'L'), nullptr);
    before = &p;
  }
  if (object->Points().IsEmpty()) return object;
  if (SameCutPoint(contour.Points.front(), contour.Points.back())) {
    if (object->PointCount() > 1) object->DeletePoint(object->LastPoint());
  } else {
    object->LastPoint()->type = 'O';
  }
  return object;
}

void CutJoinHost::DeleteSource(DrawingData& drawing, ObjectClass* object, int /*which*/) {
  drawing.DeleteObject(object);
}

namespace {

// How far an open cutting line is extended at both ends, so that a line ending on
// the outline still crosses it.
constexpr double kExtension = 0.1;

// The changes made to the drawing before the engine runs, taken back unless the
// operation completes.
class PreparedDrawing {
 public:
  PreparedDrawing(DrawingData& drawing) {
    for (ObjectClass* object : drawing.Objects()) {
      if ((object->type != 'P' && object->type != 'm') || object->PointCount() != 2) continue;
      PointClass* second = object->LastPoint();
      if (second->type != 'O') marked_.push_back({second, second->type});
    }
    drawing.MarkTwoPointObjectsOpen();
  }
  ~PreparedDrawing() {
    RemoveExtension();
    if (!kept_)
      for (auto [point, type] : marked_) point->type = type;
  }
  PreparedDrawing(const PreparedDrawing&) = delete;
  PreparedDrawing& operator=(const PreparedDrawing&) = delete;

  // Extends the open line at both ends along its end edges.
  void Extend(ObjectClass* line) {
    PointClass* first = line->FirstPoint();
    PointClass* last = line->LastPoint();
    const double t = PointAngle(*first->Next(), *first);
    const double u = PointAngle(*line->PrevPoint(last), *last);
    auto* before = new PointClass(first->x + kExtension * std::cos(t), first->y + kExtension * std::sin(t), 'L');
    line->LinkPointBefore(before, first);
    last->type = 'L';
    PointClass* after = line->AddPoint(last->x + kExtension * std::cos(u), last->y + kExtension * std::sin(u), 'O', last);
    line_ = line;
    added_ = {before, after};
    positions_ = {{before->x, before->y}, {after->x, after->y}};
  }
  void RemoveExtension() {
    if (!line_) return;
    line_->DeletePoint(added_.first);
    line_->DeletePoint(added_.second);
    if (line_->LastPoint()) line_->LastPoint()->type = 'O';
    line_ = nullptr;
  }
  bool Extended() const { return extendedOnce_ || line_; }
  // Deletes from a result the point nearest to each position the extension had.
  void DropExtensionPoints(ObjectClass* result) const {
    for (auto [x, y] : {positions_.first, positions_.second})
      if (PointClass* p = result->FindPointNear(x, y, kExtension * 0.5)) result->DeletePoint(p);
  }
  void Keep() { kept_ = true; }
  void MarkExtended() { extendedOnce_ = line_ != nullptr; }

 private:
  std::vector<std::pair<PointClass*, PointType>> marked_;
  ObjectClass* line_ = nullptr;
  std::pair<PointClass*, PointClass*> added_{nullptr, nullptr};
  std::pair<std::pair<double, double>, std::pair<double, double>> positions_{};
  bool extendedOnce_ = false;
  bool kept_ = false;
};

CutJoinOutcome Refused(CutJoinStatus status, const char* message) { return {status, message, {}}; }

// Every point of the object, curve corners included (the contour may not use them,
// but the crossings and the refit read them), lies within the engine's reach.
bool HasUsablePoints(const ObjectClass& object) {
  for (const PointClass* p = object.FirstPoint(); p; p = p->Next())
    if (!(std::fabs(p->x) <= kCutCoordinateLimit && std::fabs(p->y) <= kCutCoordinateLimit)) return false;
  return true;
}

}  // namespace

CutJoinOutcome CutJoinObjects(DrawingData& drawing, ObjectClass* first, ObjectClass* second, bool cut,
                              CutJoinHost& host) {
  if (!first || !second || first == second) return Refused(CutJoinStatus::kFailed, kSameObjectTwice);
  if (!HasUsablePoints(*first) || !HasUsablePoints(*second)) return Refused(CutJoinStatus::kFailed, kOutlineOutOfRange);
  PreparedDrawing prepared(drawing);
  ObjectClass* a = first;
  ObjectClass* b = second;
  if (cut && b->PointCount() >= 2 && b->LastPoint()->type == 'O') prepared.Extend(b);
  prepared.MarkExtended();

  CutClass engine(true);  // empties the report list on every way out
  engine.Log = &host;
  try {
    engine.ObjectOne = ContourOfObject(*a);
    engine.ObjectTwo = ContourOfObject(*b);
    if (cut)
      engine.Cut();
    else
      engine.Join();
  } catch (const std::exception& error) {
    return Refused(CutJoinStatus::kFailed, error.what());
  }
  prepared.RemoveExtension();
  if (!cut && !engine.InputsMeet()) return Refused(CutJoinStatus::kNothingJoined, kNothingToJoin);
  if (engine.Results.empty())
    return Refused(CutJoinStatus::kNoResult, cut ? kCutLeavesNothing : kJoinLeavesNothing);

  const bool recording = host.IsRecording();
  CutCornerList corners;
  std::vector<ObjectClass*> results;
  pYamlStringList record;
  try {
    engine.FindIntersections(a, b);
    for (const auto& contour : engine.Results) {
      std::unique_ptr<ObjectClass> object = ObjectOfContour(*contour);
      if (prepared.Extended()) prepared.DropExtensionPoints(object.get());
      if (!object->RemoveDuplicatePoints()) continue;
      object->CopyAttributes(*a);
      CutClass::RefitArcs(object.get(), {a, b}, &corners, recording);
      ObjectClass* placed = object.release();
      drawing.MoveObjectBefore(placed, a);
      results.push_back(placed);
      engine.NamePointsFromIntersections(placed);
      engine.CopyPointAttributes(placed, a, b);
      for (const auto& corner : corners) {
        if (!corner->NewCorner || !corner->ArcCorner) continue;
        const PointType type = corner->NewCorner->type;
        corner->NewCorner->CopyAttributes(*corner->ArcCorner);
        corner->NewCorner->type = type;
      }
      engine.GradeCrossingPoints(placed, a);
    }
    if (results.empty()) return Refused(CutJoinStatus::kNoResult, cut ? kCutLeavesNothing : kJoinLeavesNothing);
    if (recording) {
      record = NewYamlStringList();
      record->AddKeyList("Intersections", IntersectionsToYaml(engine.Intersections));
      auto cutObjects = NewYamlStringList();
      const CutRecordSearch search(engine, b, a, corners);
      for (auto it = results.rbegin(); it != results.rend(); ++it) {
        auto item = NewYamlStringList();
        item->AddKeyList("Points", search.PointsToYaml(*it));
        cutObjects->AddSequenceList(item);
      }
      record->AddKeyList("Cut Objects", cutObjects);
    }
  } catch (const std::exception& error) {
    // Nothing is half done: the results placed so far go, the sources stay.
    for (ObjectClass* placed : results) drawing.DeleteObject(placed);
    return Refused(CutJoinStatus::kFailed, error.what());
  }
  prepared.Keep();

  host.DeleteSource(drawing, a, 1);
  if (!cut) host.DeleteSource(drawing, b, 2);
  host.NumberEndPositions();
  if (recording) {
    record->AddKeyList("Corners", CornersToYaml(corners));
    host.AddCutData(record);
  }
  return {CutJoinStatus::kDone, "", results};
}
