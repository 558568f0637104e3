/*
 * Checks MarkerRect, the per-piece record that keeps a bounding box and an outline beside the
 * ObjectClass it came from. Moves are staged: Translate shifts only the box. ApplyMove carries the
 * pending shift into the object, its plaid points and the outline. Recompute rebuilds the box from
 * the object and drops whatever was pending. AddMarkerRects builds the records for a whole
 * drawing.
 */
#include "production/marker_rect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/drawing.h"
#include "model/object.h"
#include "tests/support/model_builders.h"

using testsupport::ScopedCurrentDrawing;

namespace {

// Adds to the drawing a piece with four 'L' corners, counterclockwise from (x, y). The type
// defaults to 'm', the kind AddMarkerRects picks up.
ObjectClass* Rect(DrawingData& drawing, double x, double y, double w, double h, int type = 'm') {
  ObjectClass* piece = drawing.AddObject(type);
  piece->AddPoint(x, y, 'L');
  piece->AddPoint(x + w, y, 'L');
  piece->AddPoint(x + w, y + h, 'L');
  piece->AddPoint(x, y + h, 'L');
  return piece;
}

TEST(MarkerRect, BoxOverlapIsStrict) {
  ScopedCurrentDrawing drawing;
  MarkerRect a(Rect(*drawing, 0, 0, 2, 2));
  struct Case {
    std::string what;
    double x, y;
    bool overlapsX, overlapsY;
  };
  // Boxes that touch do not overlap on the axis where they touch: at x 2, the ranges 0..2 and 2..4
  // share only a point, while equal y ranges do overlap.
  const Case cases[] = {
      {"sharing the right edge", 2, 0, false, true},
      {"sharing the top edge", 0, 2, true, false},
      {"sharing a corner", 2, 2, false, false},
      {"overlapping by a hair", 1.999999, 1.999999, true, true},
      {"far off", 5, 5, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MarkerRect b(Rect(*drawing, c.x, c.y, 2, 2));
    EXPECT_EQ(MarkerRect::OverlapsX(a, b), c.overlapsX);
    EXPECT_EQ(MarkerRect::OverlapsY(a, b), c.overlapsY);
    EXPECT_EQ(MarkerRect::Overlaps(a, b), c.overlapsX && c.overlapsY);
    EXPECT_EQ(MarkerRect::Overlaps(b, a), c.overlapsX && c.overlapsY);
  }
}

TEST(MarkerRect, TranslateMovesTheBoxApplyMoveTheRestRecomputeDiscards) {
  ScopedCurrentDrawing drawing;
  ObjectClass* piece = Rect(*drawing, 1, 1, 2, 3);
  piece->AddPlaidPoint(2, 2);
  MarkerRect record(piece);
  EXPECT_EQ(record.left, 1);
  EXPECT_EQ(record.right, 3);
  EXPECT_EQ(record.bottom, 1);
  EXPECT_EQ(record.top, 4);
  EXPECT_FALSE(record.placed);
  EXPECT_FALSE(record.blocked);

  record.Translate(5, 0);
  record.Translate(0, -1);
  EXPECT_EQ(record.left, 6);
  EXPECT_EQ(record.bottom, 0);
  EXPECT_EQ(piece->FirstPoint()->x, 1) << "the object waits for ApplyMove";
  record.Recompute();
  EXPECT_EQ(record.left, 1) << "Recompute discards the pending move";
  EXPECT_EQ(record.bottom, 1);
  EXPECT_EQ(record.pendingDx, 0);

  // Translate(5, -1) followed by ApplyMove shifts the corner (1,1) to (6,0) and the plaid point
  // (2,2) to (7,1), and the outline's lowest corner follows.
  record.Translate(5, -1);
  record.ApplyMove();
  EXPECT_EQ(record.pendingDx, 0);
  EXPECT_EQ(record.pendingDy, 0);
  EXPECT_EQ(piece->FirstPoint()->x, 6);
  EXPECT_EQ(piece->FirstPoint()->y, 0);
  EXPECT_EQ(piece->PlaidPoints().First()->x, 7);
  EXPECT_EQ(piece->PlaidPoints().First()->y, 1);
  double minX = 1e9, minY = 1e9;
  for (const VirtualPoint& e : record.outline.Edges()) {
    minX = std::min(minX, std::min(e.startX, e.endX));
    minY = std::min(minY, std::min(e.startY, e.endY));
  }
  EXPECT_EQ(minX, 6);
  EXPECT_EQ(minY, 0);
  record.Recompute();
  EXPECT_EQ(record.left, 6) << "box, outline and object agree after ApplyMove";
}

TEST(MarkerRect, PieceWithoutOutlineKeepsItsBox) {
  ScopedCurrentDrawing drawing;
  ObjectClass* lone = drawing->AddObject('m');
  lone->AddPoint(5, 5, 'L');
  // A single point gives no outline, so the box stays at zero and Recompute cannot replace a
  // translated value.
  MarkerRect record(lone);
  EXPECT_TRUE(record.outline.IsEmpty());
  EXPECT_EQ(record.left, 0);
  EXPECT_EQ(record.top, 0);
  record.Translate(1, 1);
  record.Recompute();
  EXPECT_EQ(record.left, 1) << "an empty outline leaves the box as it was";
}

TEST(MarkerRect, RecordsAreMadeForMarkerPiecesInReverseOrder) {
  ScopedCurrentDrawing drawing;
  ObjectClass* first = Rect(*drawing, 0, 0, 1, 1);
  Rect(*drawing, 2, 0, 1, 1, 'P');
  ObjectClass* third = Rect(*drawing, 4, 0, 1, 1);
  MarkerRectList records;
  // The 'P' piece gets no record, and the two 'm' pieces come out in reverse order, last added
  // first.
  AddMarkerRects(records, *drawing);
  std::vector<const ObjectClass*> order;
  for (const MarkerRect* r : records) order.push_back(r->object);
  EXPECT_EQ(order, (std::vector<const ObjectClass*>{third, first}));
}

}  // namespace
