/*
 * Keeps a marker piece's placement record: Recompute builds the outline from the object and the
 * box from its vertices. Translate moves only the box and adds to the pending move, and ApplyMove
 * later carries that move to the object and the outline.
 */
#include "production/marker_rect.h"

#include <algorithm>

#include "model/drawing.h"
#include "model/object.h"

MarkerRect::MarkerRect(ObjectClass* piece) : object(piece) { Recompute(); }

void MarkerRect::Recompute() {
  pendingDx = 0.0;
  pendingDy = 0.0;
  outline.Build(object);
  const auto& edges = outline.Edges();
  // The pending move is already cleared here, so an empty outline keeps a box that no longer lags
  // anything.
  if (edges.empty()) return;
  left = right = edges.front().startX;
  bottom = top = edges.front().startY;
  // Starts alone suffice: each edge's end is another edge's start.
  for (const VirtualPoint& edge : edges) {
    left = std::min(left, edge.startX);
    right = std::max(right, edge.startX);
    bottom = std::min(bottom, edge.startY);
    top = std::max(top, edge.startY);
  }
}

void MarkerRect::Translate(double dx, double dy) {
  left += dx;
  right += dx;
  top += dy;
  bottom += dy;
  pendingDx += dx;
  pendingDy += dy;
}

void MarkerRect::ApplyMove() {
  if (object != nullptr) CopyPointsOffset(object, object, pendingDx, pendingDy);
  outline.Offset(pendingDx, pendingDy);
  pendingDx = 0.0;
  pendingDy = 0.0;
}

bool MarkerRect::OverlapsX(const MarkerRect& a, const MarkerRect& b) {
  // With a.right 5 and b.left 5 the boxes only touch, so 5 < 5 fails and this returns false.
  return a.left < b.right && b.left < a.right;
}

bool MarkerRect::OverlapsY(const MarkerRect& a, const MarkerRect& b) {
  return a.top > b.bottom && b.top > a.bottom;
}

bool MarkerRect::Overlaps(const MarkerRect& a, const MarkerRect& b) { return OverlapsX(a, b) && OverlapsY(a, b); }

void AddMarkerRects(MarkerRectList& records, const DrawingData& drawing) {
  for (ObjectClass* object : drawing.Objects())
    if (object->type == 'm') records.Add(new MarkerRect(object));
}
