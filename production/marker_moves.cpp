#include "production/marker_moves.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "model/current_drawing.h"
#include "model/drawing.h"
#include "model/graphics.h"
#include "model/marker_area.h"
#include "model/object.h"
#include "model/tolerance.h"

int ArrangeCounter = 0;

namespace {

// The marker area values the moves read, taken once per move.
struct Fabric {
  double width;
  double baseX;
  double baseY;
  double stepX;  // magnitudes: a negative step is the same stripe grid
  double stepY;
};

Fabric FabricOf(const MarkerAreaClass& area) {
  return {area.width, area.baseX, area.baseY, std::fabs(area.stepX), std::fabs(area.stepY)};
}

// Without a current drawing, the marker area of a new one.
Fabric CurrentFabric() {
  const DrawingData* drawing = CurrentDrawing();
  return drawing != nullptr ? FabricOf(drawing->MarkerArea) : FabricOf(MarkerAreaClass{});
}

bool NoStripes(double step) { return NearlyEqual(step, 0.0, 0); }

// How far apart two pieces can be and still count as touching: the contact test
// compares x to 3 significant digits.
double ContactReach(const MarkerRect& a, const MarkerRect& b) {
  const double extent = std::max({std::fabs(a.left), std::fabs(a.right), std::fabs(a.top), std::fabs(a.bottom),
                                  std::fabs(b.left), std::fabs(b.right), std::fabs(b.top), std::fabs(b.bottom)});
  return extent * 1.001e-3 + 1e-9;
}

bool IsPlaid(const MarkerRect& record) {
  return record.object != nullptr && record.object->MainPlaidPoint() != nullptr;
}

// ---- Keeping moves clear of overlaps ------------------------------------------------

enum class Obstacles { Placed, AllOthers };

// Whether the piece, now moved by (movedX, movedY), overlaps an obstacle that it did
// not overlap before the move. Only obstacles whose boxes overlap its box can.
bool EndsInNewOverlap(const MarkerRectList& records, const MarkerRect& record, Obstacles obstacles,
                      double movedX, double movedY) {
  for (const MarkerRect* other : records) {
    if (other == &record || (obstacles == Obstacles::Placed && !other->placed)) continue;
    if (!MarkerRect::Overlaps(record, *other)) continue;
    if (OutlinesOverlap(record.outline, other->outline) &&
        !OutlinesOverlap(record.outline, other->outline, -movedX, -movedY))
      return true;
  }
  return false;
}

// Runs a move; when it ends in a new overlap, the piece goes back to where it started
// and the move counts as none.
template <class Move>
double KeepClear(MarkerRectList& records, MarkerRect& record, Obstacles obstacles, MoveResult* result,
                 Move move) {
  const double startLeft = record.left;
  const double startBottom = record.bottom;
  MoveResult moved;
  bool checked = true;
  double travel = move(moved, checked);
  const double dx = record.left - startLeft;
  const double dy = record.bottom - startBottom;
  if (checked && (dx != 0.0 || dy != 0.0) && EndsInNewOverlap(records, record, obstacles, dx, dy)) {
    record.Translate(-dx, -dy);
    record.ApplyMove();
    moved = {};
    travel = 0.0;
  }
  if (result != nullptr) *result = moved;
  return travel;
}

// ---- Pack moves -----------------------------------------------------------------------

enum class PackDirection { Left, Down, Up };

double Pack(MarkerRectList& records, MarkerRect& record, PackDirection direction, bool noRecovery,
            MoveResult& result) {
  const Fabric fabric = CurrentFabric();
  double ux = 0.0;
  double uy = 0.0;
  double travel = 0.0;
  double step = 0.0;
  switch (direction) {
    case PackDirection::Left:
      ux = -1.0;
      travel = record.left;
      step = fabric.stepX;
      break;
    case PackDirection::Down:
      uy = -1.0;
      travel = record.bottom;
      step = fabric.stepY;
      break;
    case PackDirection::Up:
      uy = 1.0;
      travel = fabric.width - record.top;
      step = fabric.stepY;
      break;
  }
  const bool wholeSteps = IsPlaid(record) && !NoStripes(step);
  if (wholeSteps) travel = step * std::trunc(travel / step);

  // Every placed piece across the path that lies (partly) ahead counts; the nearest
  // one limits the travel. Pieces are taken nearest first, so that the far ones can be
  // told from their boxes alone: one wholly behind the piece is never met, and one whose
  // box lies beyond the travel is met, but not within it.
  struct Candidate {
    const MarkerRect* other;
    double gap;  // from the piece's box to the other's, along the direction
  };
  std::vector<Candidate> candidates;
  for (const MarkerRect* other : records) {
    // A piece without an outline meets nothing.
    if (!other->placed || other == &record || record.outline.IsEmpty() || other->outline.IsEmpty()) continue;
    double gap = 0.0;
    double behind = 0.0;
    switch (direction) {
      case PackDirection::Left:
        if (!MarkerRect::OverlapsY(record, *other)) continue;
        gap = record.left - other->right;
        behind = other->left - record.right;
        break;
      case PackDirection::Down:
        if (!MarkerRect::OverlapsX(record, *other)) continue;
        gap = record.bottom - other->top;
        behind = other->bottom - record.top;
        break;
      case PackDirection::Up:
        if (!MarkerRect::OverlapsX(record, *other)) continue;
        gap = other->bottom - record.top;
        behind = record.bottom - other->top;
        break;
    }
    if (behind > ContactReach(record, *other)) continue;
    candidates.push_back({other, gap});
  }
  std::sort(candidates.begin(), candidates.end(),
            [](const Candidate& a, const Candidate& b) { return a.gap < b.gap; });
  bool hit = false;
  for (const Candidate& candidate : candidates) {
    if (candidate.gap > travel && candidate.gap > ContactReach(record, *candidate.other)) {
      hit = true;
      break;
    }
    double distance = 0.0;
    if (!VirtualObj::DistanceAlong(record.outline, candidate.other->outline, ux, uy, distance)) continue;
    hit = true;
    if (distance < travel) {
      if (wholeSteps) {
        // Give up whole steps until the travel no longer reaches the piece; all but
        // the last step or two at once.
        while (distance < travel) travel -= std::max(1.0, std::floor((travel - distance) / step)) * step;
      } else {
        travel = distance;
      }
    }
  }

  if (hit && NearlyEqual(travel, 0.0, 0) && !noRecovery) {
    // Touching, or within the contact tolerance of, a piece: step along and try once more.
    record.Translate(ux * kMarkerRecoveryStep, uy * kMarkerRecoveryStep);
    record.ApplyMove();
    MoveResult ignored;
    const double again = Pack(records, record, direction, true, ignored);
    if (NearlyEqual(again, 0.0, 0)) {
      record.Translate(-ux * kMarkerRecoveryStep, -uy * kMarkerRecoveryStep);
      record.ApplyMove();
      result = {};
      return 0.0;
    }
    const double moved = again + kMarkerRecoveryStep;
    result = {ux * moved, uy * moved};
    return moved;
  }

  travel -= kMarkerMargin;
  if (!(travel > 0.0)) travel = 0.0;
  record.Translate(ux * travel, uy * travel);
  record.ApplyMove();
  result = {ux * travel, uy * travel};
  return travel;
}

double GuardedPack(MarkerRectList& records, MarkerRect& record, PackDirection direction, bool noRecovery,
                   MoveResult* result) {
  return KeepClear(records, record, Obstacles::Placed, result, [&](MoveResult& moved, bool&) {
    return Pack(records, record, direction, noRecovery, moved);
  });
}

// ---- Arrange move -----------------------------------------------------------------------

// How much to take off the component v of a plaid move that runs over the fabric's
// edge: `reach` is how far the move goes toward that edge (proportional to |v|),
// `room` the distance to the edge. The move gives up one whole step at a time until it
// fits; this takes all but the last one or two of those steps at once, which can never
// give up more than the step-by-step loop would.
double StepsOff(double v, double reach, double room, double step) {
  if (!(reach > 0.0)) return step;
  const double excess = std::fabs(v) * (1.0 - std::max(room, 0.0) / reach);
  const double skipped = std::floor(excess / step) - 1.0;
  return (skipped > 0.0 ? skipped + 1.0 : 1.0) * step;
}

// Shortens the component v of a plaid move by `by` toward 0, never past it: a piece
// that overruns both edges of the fabric (wider than the fabric, or a fabric of no
// width) keeps its place across them instead of turning back and forth. False when v
// stays as it was (steps too small beside v to change it).
bool ShortenTowardZero(double& v, double by) {
  const double shorter = v < 0.0 ? std::min(v + by, 0.0) : std::max(v - by, 0.0);
  if (shorter == v) return false;
  v = shorter;
  return true;
}

double Arrange(MarkerRectList& records, MarkerRect& record, double dx, double dy, MoveResult& result,
               bool& checked) {
  const Fabric fabric = CurrentFabric();
  const bool plaid = IsPlaid(record);
  int tries = 0;
  for (;;) {
    double length = std::sqrt(dx * dx + dy * dy);
    const double angle = NearlyEqual(dx, 0.0, 0) && NearlyEqual(dy, 0.0, 0) ? 0.0 : std::atan2(dy, dx);
    if (length == 0.0) {
      result = {};
      return 0.0;
    }
    const double ux = dx / length;
    const double uy = dy / length;

    // The fabric's edges; the marker is open to the right.
    if (dx < 0.0) {
      const double c = -std::cos(angle);
      if (!NearlyEqual(c, 0.0, 0) && length * c > record.left) {
        if (plaid && !NoStripes(fabric.stepX)) {
          if (ShortenTowardZero(dx, StepsOff(dx, length * c, record.left, fabric.stepX))) continue;
          result = {};
          return 0.0;
        }
        length = std::fabs(record.left / c);
      }
    }
    if (dy < 0.0) {
      const double c = -std::sin(angle);
      if (!NearlyEqual(c, 0.0, 0) && length * c > record.bottom) {
        if (plaid && !NoStripes(fabric.stepY)) {
          if (ShortenTowardZero(dy, StepsOff(dy, length * c, record.bottom, fabric.stepY))) continue;
          result = {};
          return 0.0;
        }
        length = std::fabs(record.bottom / c);
      }
    }
    if (dy > 0.0) {
      const double c = std::sin(angle);
      const double room = fabric.width - record.top;
      if (!NearlyEqual(c, 0.0, 0) && length * c > room) {
        if (plaid && !NoStripes(fabric.stepY)) {
          if (ShortenTowardZero(dy, StepsOff(dy, length * c, room, fabric.stepY))) continue;
          result = {};
          return 0.0;
        }
        length = std::fabs(room / c);
      }
    }

    for (MarkerRect* other : records) other->blocked = false;
    // Step clear of the neighbours the piece touches, without looking.
    record.Translate(ux * kMarkerStepOff, uy * kMarkerStepOff);
    record.ApplyMove();
    length -= kMarkerStepOff;

    // Try the box at the end of the move; the first other piece it meets that lies
    // nearer along the way than the end shortens the move to stop short of it.
    bool plaidBlocked = false;
    for (;;) {
      record.Translate(ux * length, uy * length);
      MarkerRect* obstacle = nullptr;
      double distance = 0.0;
      for (MarkerRect* other : records) {
        if (other->blocked || other == &record || !MarkerRect::Overlaps(record, *other)) continue;
        double d = 0.0;
        if (VirtualObj::DistanceAlong(record.outline, other->outline, ux, uy, d) && d < length) {
          obstacle = other;
          distance = d;
          break;
        }
      }
      if (obstacle == nullptr) break;
      if (plaid) {
        plaidBlocked = true;
        break;
      }
      // Back to where the outline stands, then on to the margin before the obstacle.
      record.Translate(-ux * length, -uy * length);
      obstacle->blocked = true;
      length = std::max(distance - kMarkerMargin, 0.0);
    }

    if (!plaidBlocked) {
      if (length > kMarkerStepOff) {
        record.ApplyMove();
        const double moved = length + kMarkerStepOff;
        result = {ux * moved, uy * moved};
        return moved;
      }
      // Too short a move: the piece stays where it started.
      record.Translate(-ux * (length + kMarkerStepOff), -uy * (length + kMarkerStepOff));
      record.ApplyMove();
      result = {};
      return 0.0;
    }

    // A plaid piece met a piece: back to where this try started.
    record.Translate(-ux * length, -uy * length);
    record.Translate(-ux * kMarkerStepOff, -uy * kMarkerStepOff);
    record.ApplyMove();
    if (NoStripes(fabric.stepX)) {
      record.Translate(0.0, dy);
      record.ApplyMove();
      checked = false;
      const double packed = PackPieceLeft(records, record, false, nullptr);
      result = {-packed, dy};
      return std::sqrt(packed * packed + dy * dy);
    }
    if (std::fabs(dx) > std::fabs(dy))
      dx = dx > 0.0 ? dx - fabric.stepX : dx + fabric.stepX;
    else
      dy = dy > 0.0 ? dy - fabric.stepY : dy + fabric.stepY;
    if (++tries > kPlaidRetries) {
      result = {};
      return 0.0;
    }
  }
}

}  // namespace

void SnapToStripes(double& x, double& y) {
  const DrawingData* drawing = CurrentDrawing();
  if (drawing == nullptr) return;
  const MarkerAreaClass& area = drawing->MarkerArea;
  if (!NoStripes(area.stepX)) x = std::trunc((x - area.baseX) / area.stepX + 0.5) * area.stepX + area.baseX;
  if (!NoStripes(area.stepY)) y = std::trunc((y - area.baseY) / area.stepY + 0.5) * area.stepY + area.baseY;
}

double PackPieceLeft(MarkerRectList& records, MarkerRect& record, bool noRecovery, MoveResult* result) {
  return GuardedPack(records, record, PackDirection::Left, noRecovery, result);
}

double PackPieceDown(MarkerRectList& records, MarkerRect& record, bool noRecovery, MoveResult* result) {
  return GuardedPack(records, record, PackDirection::Down, noRecovery, result);
}

double PackPieceUp(MarkerRectList& records, MarkerRect& record, bool noRecovery, MoveResult* result) {
  return GuardedPack(records, record, PackDirection::Up, noRecovery, result);
}

void SettlePiece(MarkerRectList& records, MarkerRect& record) {
  for (int pass = 0; pass < kSettlePasses; ++pass) {
    PackPieceLeft(records, record, true, nullptr);
    if (ArrangeCounter % 2 != 0) {
      PackPieceUp(records, record, true, nullptr);
      PackPieceDown(records, record, true, nullptr);
    } else {
      PackPieceDown(records, record, true, nullptr);
      PackPieceUp(records, record, true, nullptr);
    }
    ArrangeCounter = (ArrangeCounter + 1) % kArrangeCounterModulus;
  }
}

double MoveAlong(MarkerRectList& records, MarkerRect& record, double dx, double dy, MoveResult* result) {
  return KeepClear(records, record, Obstacles::AllOthers, result, [&](MoveResult& moved, bool& checked) {
    return Arrange(records, record, dx, dy, moved, checked);
  });
}

std::vector<MarkerRect*> LaySelectedPieces(MarkerRectList& records, std::span<const ObjectClass* const> selection) {
  DrawingData* drawing = CurrentDrawing();
  if (AbstractGraphics* screen = GetScreenGraphics()) screen->CheckMarker(false, nullptr, nullptr, nullptr, nullptr);
  double x0 = drawing != nullptr ? drawing->MarkerArea.usedLength : 0.0;
  const double width = CurrentFabric().width;

  std::vector<MarkerRect*> laid;
  for (MarkerRect* record : records) {
    if (std::find(selection.begin(), selection.end(), record->object) == selection.end()) {
      record->placed = true;
      continue;
    }
    const double height = record->top - record->bottom;
    // Rows of this height across the fabric; with none (or a piece without height)
    // the piece stays where it is, an obstacle to the others.
    const double rows = height > 0.0 ? std::trunc(width / height) : 0.0;
    if (!(rows >= 1.0)) {
      record->placed = true;
      continue;
    }
    const double row = std::fmod(static_cast<double>(ArrangeCounter), rows);
    ArrangeCounter = (ArrangeCounter + 1) % kArrangeCounterModulus;
    MoveAlong(records, *record, x0 - record->left + kMarkerRowGap, row * height - record->bottom, nullptr);
    record->Recompute();
    if (record->right >= x0) x0 = record->right;
    laid.push_back(record);
  }
  return laid;
}

bool ArrangeSelectedPieces(MarkerRectList& records, std::span<const ObjectClass* const> selection) {
  for (MarkerRect* record : LaySelectedPieces(records, selection)) {
    SettlePiece(records, *record);
    record->placed = true;
  }
  return true;
}
