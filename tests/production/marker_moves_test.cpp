/*
 * Checks the marker moves on pieces laid on a fabric of fixed width: packing a piece left, down or
 * up, moving it along a vector with MoveAlong, snapping to stripes, settling, and laying or
 * arranging selected pieces. The fixture sets the current drawing's marker area to a width of 36
 * without stripes and zeroes the global ArrangeCounter, which settling and laying read and
 * advance. Each piece is an 'm' outline with a MarkerRect record in a shared MarkerRectList, and
 * the moves update the outline and the record's box together. Randomised layouts then check that
 * no move ends in an overlap and that each move reports what it moved.
 */
#include "production/marker_moves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "model/drawing.h"
#include "model/graphics.h"
#include "model/object.h"
#include "tests/support/model_builders.h"
#include "tests/support/recording_graphics.h"

using testsupport::ScopedCurrentDrawing;

namespace {

// Tolerance for comparisons whose values come from sums of decimal fractions such as 10 - 0.005.
constexpr double kTight = 1e-9;

using PackMove = double (*)(MarkerRectList&, MarkerRect&, bool, MoveResult*);

class MarkerMovesTest : public ::testing::Test {
 protected:
  // ArrangeCounter is global state, so it is reset here for each test along with the area's width
  // and stripe steps.
  MarkerMovesTest() {
    Area().width = 36.0;
    Area().stepX = 0.0;
    Area().stepY = 0.0;
    ArrangeCounter = 0;
  }

  MarkerAreaClass& Area() { return drawing->MarkerArea; }

  // A w x h marker piece with its lower left corner at (x, y), and its record.
  MarkerRect& Piece(double x, double y, double w, double h, bool placed = true) {
    ObjectClass* piece = drawing->AddObject('m');
    piece->AddPoint(x, y, 'L');
    piece->AddPoint(x + w, y, 'L');
    piece->AddPoint(x + w, y + h, 'L');
    piece->AddPoint(x, y + h, 'L');
    auto* record = new MarkerRect(piece);
    record->placed = placed;
    records.Add(record);
    return *record;
  }

  // The plaid point at the centre holds the piece to the stripes set by stepX and stepY.
  MarkerRect& PlaidPiece(double x, double y, double w, double h) {
    MarkerRect& record = Piece(x, y, w, h);
    record.object->AddPlaidPoint(x + w / 2, y + h / 2);
    return record;
  }

  ScopedCurrentDrawing drawing;
  MarkerRectList records;
};

// ---- Pack moves ----------------------------------------------------------------------

TEST_F(MarkerMovesTest, PackingAlonePiecesStopsTheMarginFromTheFabricEdge) {
  struct Case {
    std::string what;
    PackMove pack;
    double moved;  // along the direction
    double dx, dy;
  };
  // A 4 x 6 piece at (10, 10) on a fabric 36 wide.
  const Case cases[] = {
      {"left", PackPieceLeft, 9.995, -1, 0},
      {"down", PackPieceDown, 9.995, 0, -1},
      {"up", PackPieceUp, 36 - 16 - 0.005, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Pieces from the previous case are flushed so each case packs one piece alone.
    records.Flush();
    MarkerRect& r = Piece(10, 10, 4, 6);
    // Starting at 99 shows that the pack writes both components.
    MoveResult result{99, 99};
    EXPECT_NEAR(c.pack(records, r, false, &result), c.moved, kTight);
    EXPECT_NEAR(result.dx, c.dx * c.moved, kTight);
    EXPECT_NEAR(result.dy, c.dy * c.moved, kTight);
    EXPECT_NEAR(r.left, 10 + c.dx * c.moved, kTight);
    EXPECT_NEAR(r.bottom, 10 + c.dy * c.moved, kTight);
    EXPECT_NEAR(r.object->FirstPoint()->x, r.left, kTight) << "object and box agree";
    EXPECT_NEAR(r.object->FirstPoint()->y, r.bottom, kTight);
  }
}

TEST_F(MarkerMovesTest, PieceWithinTheMarginStaysPut) {
  // At 0.003 the piece already lies inside the 0.005 margin; the pack returns 0 rather than
  // pushing it out to the margin.
  MarkerRect& r = Piece(0.003, 5, 2, 2);
  MoveResult result{99, 99};
  EXPECT_EQ(PackPieceLeft(records, r, false, &result), 0.0);
  EXPECT_EQ(result.dx, 0.0);
  EXPECT_EQ(result.dy, 0.0);
  EXPECT_EQ(r.left, 0.003);
}

TEST_F(MarkerMovesTest, PackStopsTheMarginBeforeAPlacedPieceAcrossItsPath) {
  struct Case {
    std::string what;
    double obstacleY;
    bool placed;
    double endLeft;
  };
  // The obstacle spans x 0 .. 2; the piece starts at x 4, 2.0 away, at y 0 .. 2.
  const Case cases[] = {
      {"overlapping in y", 1, true, 2.005},
      {"sharing only an edge in y", 2, true, 0.005},
      {"clear in y", 5, true, 0.005},
      {"not placed", 0, false, 0.005},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    records.Flush();
    Piece(0, c.obstacleY, 2, 2, c.placed);
    MarkerRect& r = Piece(4, 0, 2, 2);
    MoveResult result;
    const double moved = PackPieceLeft(records, r, false, &result);
    EXPECT_NEAR(r.left, c.endLeft, kTight);
    EXPECT_NEAR(moved, 4 - c.endLeft, kTight);
    EXPECT_NEAR(result.dx, -moved, kTight);
  }
}

TEST_F(MarkerMovesTest, PackMeetsTheOutlineNotTheBox) {
  // A triangle under the line x + y = 4: a unit square at height 3 passes its box and
  // meets the slope at x = 1; at height 0.5 it meets it at x = 3.5.
  ObjectClass* triangle = drawing->AddObject('m');
  triangle->AddPoint(0, 0, 'L');
  triangle->AddPoint(4, 0, 'L');
  triangle->AddPoint(0, 4, 'L');
  records.Add(new MarkerRect(triangle));
  records.First()->placed = true;
  struct Case {
    double y, endLeft;
  };
  for (const Case c : {Case{3, 1.005}, Case{0.5, 3.505}}) {
    SCOPED_TRACE(testing::Message() << "height " << c.y);
    // Each height uses a new piece, removed afterwards so the next case meets only the triangle.
    MarkerRect& r = Piece(6, c.y, 1, 1);
    PackPieceLeft(records, r, false, nullptr);
    EXPECT_NEAR(r.left, c.endLeft, kTight);
    records.Remove(&r);
  }
}

TEST_F(MarkerMovesTest, PlaidPiecePacksInWholeStripeStepsThenTheMargin) {
  Area().stepX = 1.0;
  struct Case {
    std::string what;
    double obstacleRight;  // 0: none
    double moved;
  };
  // From 3.7, three whole steps of 1 reach 0.7 and the margin brings the piece to 0.705. With an
  // obstacle ending at 1.2, the gap of 2.5 allows two steps, ending at 1.705. A gap of 0.5 allows
  // no step and no move at all.
  const Case cases[] = {
      {"empty marker: 3.7 -> 3 steps", 0, 3.0 - 0.005},
      {"obstacle 2.5 away: 2 steps", 1.2, 2.0 - 0.005},
      {"obstacle 0.5 away: none", 3.2, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    records.Flush();
    if (c.obstacleRight > 0) Piece(0, 0, c.obstacleRight, 3);
    MarkerRect& r = PlaidPiece(3.7, 1, 2, 1);
    EXPECT_NEAR(PackPieceLeft(records, r, false, nullptr), c.moved, kTight);
    EXPECT_NEAR(r.left, 3.7 - c.moved, kTight);
  }
  // Without a plaid point the same piece is not held to the stripes.
  records.Flush();
  MarkerRect& plain = Piece(3.7, 1, 2, 1);
  // With no plaid point the piece goes straight to the margin: 3.7 - 0.005 = 3.695.
  EXPECT_NEAR(PackPieceLeft(records, plain, false, nullptr), 3.695, kTight);
}

TEST_F(MarkerMovesTest, TouchingPieceStepsOnceAndRetries) {
  // Touching a placed piece behind it reads as distance 0: the piece steps 0.1 and
  // packs again, and reports both.
  Piece(7, 0, 2, 2);
  MarkerRect& r = Piece(5, 0, 2, 2);
  MoveResult result;
  // After the 0.1 step and the second pack the piece ends at the margin, and the total of 5 -
  // 0.005 is both returned and reported.
  EXPECT_NEAR(PackPieceLeft(records, r, false, &result), 4.995, kTight);
  EXPECT_NEAR(result.dx, -4.995, kTight);
  EXPECT_NEAR(r.left, 0.005, kTight);

  // Without recovery it stays.
  records.Flush();
  Piece(7, 0, 2, 2);
  MarkerRect& still = Piece(5, 0, 2, 2);
  // Passing true for the recovery flag skips the 0.1 step, so the touching piece stays at 5 and 0
  // is returned.
  EXPECT_EQ(PackPieceLeft(records, still, true, &result), 0.0);
  EXPECT_EQ(still.left, 5.0);

  // Touching the piece ahead: the second try finds no room and the piece steps back.
  records.Flush();
  Piece(0, 0, 2, 2);
  MarkerRect& blocked = Piece(2, 0, 2, 2);
  result = {99, 99};
  // The piece ahead touches at x 2, so the retry finds no room and the stepped piece goes back to
  // 2; the result reports no move.
  EXPECT_EQ(PackPieceLeft(records, blocked, false, &result), 0.0);
  EXPECT_EQ(result.dx, 0.0);
  EXPECT_EQ(result.dy, 0.0);
  EXPECT_NEAR(blocked.left, 2.0, kTight);
  EXPECT_NEAR(blocked.object->FirstPoint()->x, 2.0, kTight);
}

TEST_F(MarkerMovesTest, SettleOrdersUpAndDownByTheCounter) {
  struct Case {
    int counter;
    bool endsAtTop;  // the last pass packs up last
    int counterAfter;
  };
  // The parity alternates from pass to pass except across the wrap from 18 to 0.
  const Case cases[] = {{0, true, 3}, {1, false, 4}, {17, true, 1}, {18, false, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "counter " << c.counter);
    records.Flush();
    MarkerRect& r = Piece(10, 10, 4, 6);
    ArrangeCounter = c.counter;
    SettlePiece(records, r);
    EXPECT_NEAR(r.left, 0.005, kTight);
    EXPECT_NEAR(c.endsAtTop ? r.top : r.bottom, c.endsAtTop ? 35.995 : 0.005, kTight);
    EXPECT_EQ(ArrangeCounter, c.counterAfter);
  }
}

// ---- Arrange move ----------------------------------------------------------------------

TEST_F(MarkerMovesTest, MoveAlongStopsExactlyAtTheFabricEdges) {
  struct Case {
    std::string what;
    double x, y;  // lower left of a 2 x 2 piece
    double dx, dy;
    double movedX, movedY;
  };
  // MoveAlong keeps no margin at the fabric edges: a piece whose top is at 32 moves up 4 to 36. A
  // slanted move is scaled down as a whole, so -8, -6 against an edge 4 away becomes -4, -3. The
  // right side has no edge, so a move of 20 there is made in full.
  const Case cases[] = {
      {"left edge", 4, 10, -10, 0, -4, 0},
      {"bottom edge", 10, 3, 0, -10, 0, -3},
      {"top edge", 10, 30, 0, 50, 0, 4},
      {"slantwise to the left edge", 4, 10, -8, -6, -4, -3},
      {"open to the right", 4, 10, 20, 0, 20, 0},
      {"well inside", 10, 10, 5, -3, 5, -3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    records.Flush();
    MarkerRect& r = Piece(c.x, c.y, 2, 2);
    MoveResult result;
    // The return value is the length of the move actually made, the hypot of its two components.
    const double moved = MoveAlong(records, r, c.dx, c.dy, &result);
    EXPECT_NEAR(result.dx, c.movedX, kTight);
    EXPECT_NEAR(result.dy, c.movedY, kTight);
    EXPECT_NEAR(moved, std::hypot(c.movedX, c.movedY), kTight);
    EXPECT_NEAR(r.object->FirstPoint()->x, c.x + c.movedX, kTight);
    EXPECT_NEAR(r.object->FirstPoint()->y, c.y + c.movedY, kTight);
  }
}

TEST_F(MarkerMovesTest, MoveAlongStopsTheMarginBeforeThePieceItMeetsAndReportsTheMove) {
  struct Case {
    std::string what;
    bool second;  // a second piece that the first shortening runs into
    double endLeft;
  };
  // In the second case a piece at x 3 .. 4, y 1 .. 3 lies across the path. The first stop at 2.005
  // overlaps it, so the move is shortened again to the margin before it, at 4.005.
  const Case cases[] = {{"one piece", false, 2.005}, {"shortened twice", true, 4.005}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    records.Flush();
    Piece(0, 0, 2, 2);
    if (c.second) Piece(3, 1, 1, 2);
    MarkerRect& r = Piece(10, 0, 2, 2);
    MoveResult result;
    const double moved = MoveAlong(records, r, -20, 0, &result);
    EXPECT_NEAR(r.left, c.endLeft, kTight);
    EXPECT_NEAR(r.object->FirstPoint()->x, c.endLeft, kTight);
    EXPECT_NEAR(moved, 10 - c.endLeft, kTight);
    EXPECT_NEAR(result.dx, -(10 - c.endLeft), kTight);
    EXPECT_EQ(result.dy, 0.0);
  }
}

TEST_F(MarkerMovesTest, TooShortAMoveLeavesThePieceWhereItWas) {
  struct Case {
    std::string what;
    double neighbourRight;  // 0: none
    double neighbourHeight;
    double x, y;
    double dx, dy;
  };
  // In each case the move left over would be under 0.15, for example 2.15 - 2 - 0.005 = 0.145.
  // Every case returns 0 and writes a zero move, and the outline and box stay put.
  const Case cases[] = {
      {"0.05 from the fabric edge", 0, 0, 0.05, 5, -1, 0},
      {"0.05 from a piece", 2, 2, 2.05, 0, -1, 0},
      {"0.05 from a taller piece, slantwise", 2, 4, 2.05, 1, -1, -0.2},
      {"0.15 from a piece", 2, 2, 2.15, 0, -5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    records.Flush();
    if (c.neighbourRight > 0) Piece(0, 0, c.neighbourRight, c.neighbourHeight);
    MarkerRect& r = Piece(c.x, c.y, 2, 2);
    MoveResult result{99, 99};
    EXPECT_EQ(MoveAlong(records, r, c.dx, c.dy, &result), 0.0);
    EXPECT_EQ(result.dx, 0.0);
    EXPECT_EQ(result.dy, 0.0);
    EXPECT_NEAR(r.object->FirstPoint()->x, c.x, kTight);
    EXPECT_NEAR(r.object->FirstPoint()->y, c.y, kTight);
    EXPECT_NEAR(r.left, c.x, kTight);
  }
}

// A plaid piece keeps to the stripes, so a blocked move is shortened by whole steps of stepX
// rather than stopped at the margin.
TEST_F(MarkerMovesTest, BlockedPlaidPieceShortensByWholeSteps) {
  Area().stepX = 1.0;
  Area().stepY = 1.0;
  Piece(4.2, 0, 2, 1);
  MarkerRect& r = PlaidPiece(0, 0, 1, 1);
  // (5.4, 0), (4.4, 0) and (3.4, 0) all end in the obstacle; (2.4, 0) is clear.
  MoveResult result;
  EXPECT_NEAR(MoveAlong(records, r, 5.4, 0, &result), 2.4, kTight);
  EXPECT_NEAR(result.dx, 2.4, kTight);
  EXPECT_NEAR(r.left, 2.4, kTight);
}

TEST_F(MarkerMovesTest, PlaidPieceLeavingTheFabricIsShortenedByWholeSteps) {
  Area().stepX = 1.0;
  MarkerRect& r = PlaidPiece(3.7, 5, 1, 1);
  MoveResult result;
  // The shortened moves are -5.4, leaving left at -1.7, then -4.4, leaving -0.7, then -3.4,
  // leaving 0.3 on the fabric; no margin is added.
  MoveAlong(records, r, -5.4, 0, &result);
  EXPECT_NEAR(result.dx, -3.4, kTight) << "-5.4 and -4.4 leave the fabric";
  EXPECT_NEAR(r.left, 0.3, kTight);
}

TEST_F(MarkerMovesTest, PlaidPieceOverrunningBothFabricEdgesKeepsItsPlaceAcrossThem) {
  // The shortened move never turns back: across the fabric it ends at no move at
  // all, along it the piece still goes.
  struct Case {
    const char* name;
    double width;
    double y, h;  // the piece's bottom and height
    double dx, dy;
  };
  const std::vector<Case> cases = {
      {"fabric of no width, piece across its edge, moving down", 0.0, -1, 3, 1, -2.5},
      {"fabric of no width, piece across its edge, moving up", 0.0, -1, 3, 1, 2.5},
      {"piece taller than the fabric, moving up", 2.0, -1, 4, 1, 2.5},
      {"piece taller than the fabric, moving down", 2.0, -1, 4, 1, -3.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh current drawing per case carries its own marker area, and the local list keeps the
    // fixture's records out of it.
    ScopedCurrentDrawing fresh;
    MarkerRectList list;
    fresh->MarkerArea.width = c.width;
    fresh->MarkerArea.stepX = 1.0;
    fresh->MarkerArea.stepY = 1.0;
    ObjectClass* piece = fresh->AddObject('m');
    for (auto [x, y] : {std::pair{5.0, c.y}, {6.0, c.y}, {6.0, c.y + c.h}, {5.0, c.y + c.h}}) piece->AddPoint(x, y, 'L');
    piece->AddPlaidPoint(5.5, c.y + 1);
    auto* r = new MarkerRect(piece);
    list.Add(r);
    MoveResult result;
    // In every case the vertical part is dropped entirely and only the move of 1 along x is made,
    // so the piece's bottom stays at its start.
    EXPECT_NEAR(MoveAlong(list, *r, c.dx, c.dy, &result), 1.0, kTight);
    EXPECT_NEAR(result.dx, 1.0, kTight);
    EXPECT_EQ(result.dy, 0.0);
    EXPECT_NEAR(r->left, 6.0, kTight);
    EXPECT_NEAR(r->bottom, c.y, kTight);
  }
}

TEST_F(MarkerMovesTest, PlaidPieceGivesUpAfterTwentyShortenedTries) {
  Area().stepX = 1.0;
  Area().stepY = 0.0;  // the vertical move cannot be shortened
  Piece(10, 3, 1, 1);
  MarkerRect& r = PlaidPiece(10, 0, 1, 1);
  MoveResult result{99, 99};
  // Moving up 3 lands the piece on the one at y 3 .. 4. With stepY 0 no shorter whole-step move
  // exists, so the piece gives up, stays where it was and reports 0.
  EXPECT_EQ(MoveAlong(records, r, 0, 3, &result), 0.0);
  EXPECT_EQ(result.dx, 0.0);
  EXPECT_EQ(result.dy, 0.0);
  EXPECT_NEAR(r.bottom, 0.0, kTight);
}

TEST_F(MarkerMovesTest, BlockedPlaidPieceWithoutCrossStripesShiftsAndPacksLeft) {
  Area().stepY = 1.0;
  Piece(12, 0, 2, 4);
  MarkerRect& r = PlaidPiece(10, 0, 1, 1);
  MoveResult result;
  // The move of 3, 1 would put the piece at 13 .. 14, over the obstacle at 12 .. 14. With no
  // stripes across x, the piece keeps the dy of 1 and is packed left from 10 to the margin, a dx
  // of -9.995.
  const double moved = MoveAlong(records, r, 3, 1, &result);
  EXPECT_NEAR(result.dx, -9.995, kTight);
  EXPECT_NEAR(result.dy, 1.0, kTight);
  EXPECT_NEAR(moved, std::hypot(9.995, 1.0), kTight);
  EXPECT_NEAR(r.left, 0.005, kTight);
  EXPECT_NEAR(r.bottom, 1.0, kTight);
}

TEST_F(MarkerMovesTest, SnapToStripes) {
  // Stripes across x lie at 0.5 + 2k: -1.5, 0.5, 2.5, 4.5 and so on.
  Area().baseX = 0.5;
  Area().stepX = 2.0;
  Area().baseY = 0.0;
  Area().stepY = 0.0;
  struct Case {
    double x, snapped;
  };
  // Below the base the truncation can pick the line nearer the base.
  const Case cases[] = {{3.6, 4.5}, {3.4, 2.5}, {0.5, 0.5}, {-1.2, 0.5}, {-2.6, -1.5}};
  // 3.6 snaps to the nearer 4.5 and 3.4 to 2.5, but -1.2, which is nearer -1.5, goes to 0.5, and
  // -2.6, which is nearer -3.5, goes to -1.5.
  for (const Case& c : cases) {
    double x = c.x;
    double y = 7.3;
    SnapToStripes(x, y);
    EXPECT_DOUBLE_EQ(x, c.snapped) << c.x;
    EXPECT_EQ(y, 7.3) << "no stripes across y";
  }
  Area().baseY = 0.5;
  Area().stepY = 2.0;
  double x = 3.6;
  double y = 3.4;
  SnapToStripes(x, y);
  EXPECT_DOUBLE_EQ(y, 2.5);
}

// ---- Arranging selected pieces ---------------------------------------------------------

class ScopedScreen {
 public:
  ScopedScreen() { SetScreenGraphics(std::make_unique<testsupport::RecordingGraphics>()); }
  ~ScopedScreen() { SetScreenGraphics(nullptr); }
};

TEST_F(MarkerMovesTest, SelectedPiecesGoToRowsChosenByTheCounterBehindTheUsedLength) {
  ScopedScreen screen;
  struct Case {
    int counter;
    std::vector<double> bottoms;  // in list order
    int counterAfter;
  };
  // The placed 10 x 5 piece makes the used length 10. Rows at 0, 10 and 20 hold 10-high pieces on
  // the 36 fabric, and the bottoms match row counter % 3 as the counter advances: 2, 3, 4 give 20,
  // 0, 10, and 17, 18, 0 give 20, 0, 0. Pieces go left to right, each 1.0 past the right edge of
  // the one before, starting from 10.
  const Case cases[] = {
      {0, {0, 10, 20}, 3},
      {2, {20, 0, 10}, 5},
      {17, {20, 0, 0}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "counter " << c.counter);
    records.Flush();
    drawing->DeleteAllObjects();
    Piece(0, 0, 10, 5);  // already on the marker: the used length is 10
    std::vector<const ObjectClass*> selection;
    // The selected pieces start unplaced, above the rows at y 40, spread along x.
    for (int i = 0; i < 3; ++i) selection.push_back(Piece(20 * i, 40, 5, 10, false).object);
    ArrangeCounter = c.counter;
    const std::vector<MarkerRect*> laid = LaySelectedPieces(records, selection);
    ASSERT_EQ(laid.size(), 3u);
    double x0 = 10;
    for (std::size_t i = 0; i < laid.size(); ++i) {
      EXPECT_NEAR(laid[i]->bottom, c.bottoms[i], kTight) << "piece " << i;
      EXPECT_NEAR(laid[i]->left, x0 + 1.0, kTight) << "piece " << i;
      x0 = laid[i]->right;
    }
    EXPECT_EQ(ArrangeCounter, c.counterAfter);
    // Afterwards only the piece that was already on the marker is placed; the laid pieces are left
    // unplaced.
    for (const MarkerRect* r : records)
      EXPECT_EQ(r->placed, std::find(selection.begin(), selection.end(), r->object) == selection.end());
  }
}

TEST_F(MarkerMovesTest, PieceWithoutARowStaysWhereItIs) {
  struct Case {
    std::string what;
    double fabric;
    double height;
  };
  // None of these gives the piece a row: it is too tall, it has no height, or the fabric has no
  // positive width.
  const Case cases[] = {
      {"taller than the fabric", 36, 40},
      {"without height", 36, 0},
      {"fabric of no width", 0, 10},
      {"fabric of negative width", -5, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    records.Flush();
    drawing->DeleteAllObjects();
    Area().width = c.fabric;
    MarkerRect& r = Piece(50, 2, 5, c.height, false);
    ArrangeCounter = 4;
    const ObjectClass* selected[] = {r.object};
    // The arrange still returns true; the piece stays at 50, 2, is marked placed, and the counter
    // is not advanced.
    EXPECT_TRUE(ArrangeSelectedPieces(records, selected));
    EXPECT_EQ(r.object->FirstPoint()->x, 50);
    EXPECT_EQ(r.object->FirstPoint()->y, 2);
    EXPECT_TRUE(r.placed);
    EXPECT_EQ(ArrangeCounter, 4);
  }
}

// ---- No move leaves pieces overlapping --------------------------------------------------

// Pieces made of axis-parallel rectangles (a rectangle, or an L of two), so that the
// overlap test below is exact and independent of the outline code.
struct Block {
  // Corners of one rectangle of the piece, as offsets from the first point.
  double x0, y0, x1, y1;  // relative to the piece's first point
};

struct TestPiece {
  MarkerRect* record;
  std::vector<Block> blocks;
};

// Counts an overlap only when both the x and the y overlap exceed 1e-7, so pieces that merely
// touch along an edge do not count. Positions come from each object's first point, not from the
// record's box.
bool Overlap(const TestPiece& a, const TestPiece& b) {
  const PointClass* pa = a.record->object->FirstPoint();
  const PointClass* pb = b.record->object->FirstPoint();
  for (const Block& p : a.blocks)
    for (const Block& q : b.blocks) {
      const double ox = std::min(pa->x + p.x1, pb->x + q.x1) - std::max(pa->x + p.x0, pb->x + q.x0);
      const double oy = std::min(pa->y + p.y1, pb->y + q.y1) - std::max(pa->y + p.y0, pb->y + q.y0);
      if (ox > 1e-7 && oy > 1e-7) return true;
    }
  return false;
}

// Builds a random layout of pieces that do not overlap. For each record it adds, it keeps the
// blocks that describe that piece in the same order, so one index names the same piece in both.
class MarkerLayout {
 public:
  MarkerLayout(DrawingData& drawing, MarkerRectList& records, std::mt19937& random, bool plaids)
      : drawing_(drawing), records_(records), random_(random), plaids_(plaids) {}

  // Adds a piece at a random place where it overlaps nothing; false when none was found.
  bool AddRandomPiece(double fabric) {
    std::uniform_real_distribution<double> size(1.0, 8.0);
    const double w = size(random_);
    const double h = size(random_);
    const bool ell = random_() % 2 == 0;
    const double cw = w * std::uniform_real_distribution<double>(0.2, 0.8)(random_);
    const double ch = h * std::uniform_real_distribution<double>(0.2, 0.8)(random_);
    // Each try places the piece at a new random x in 0 .. 40 and a y that keeps it within the
    // fabric width. A try that overlaps an earlier piece has its record deleted and its object
    // unlinked from the drawing and deleted.
    for (int attempt = 0; attempt < 50; ++attempt) {
      const double x = std::uniform_real_distribution<double>(0.0, 40.0)(random_);
      const double y = std::uniform_real_distribution<double>(0.0, std::max(0.0, fabric - h))(random_);
      ObjectClass* object = drawing_.AddObject('m');
      TestPiece piece;
      if (ell) {
        // The w x h box without its upper right corner of cw x ch, turned a random
        // quarter by the order of its corners (the first point stays the lower left).
        object->AddPoint(x, y, 'L');
        object->AddPoint(x + w, y, 'L');
        object->AddPoint(x + w, y + h - ch, 'L');
        object->AddPoint(x + w - cw, y + h - ch, 'L');
        object->AddPoint(x + w - cw, y + h, 'L');
        object->AddPoint(x, y + h, 'L');
        piece.blocks = {{0, 0, w, h - ch}, {0, h - ch, w - cw, h}};
      } else {
        object->AddPoint(x, y, 'L');
        object->AddPoint(x + w, y, 'L');
        object->AddPoint(x + w, y + h, 'L');
        object->AddPoint(x, y + h, 'L');
        piece.blocks = {{0, 0, w, h}};
      }
      // When plaids are on, about one piece in three gets a plaid point, placed at its first
      // corner.
      if (plaids_ && random_() % 3 == 0) object->AddPlaidPoint(x, y);
      auto* record = new MarkerRect(object);
      record->placed = true;
      piece.record = record;
      bool clear = true;
      // Once an overlap is found, clear stays false and the remaining Overlap calls are skipped.
      for (const TestPiece& other : pieces_) clear = clear && !Overlap(piece, other);
      if (clear) {
        records_.Add(record);
        pieces_.push_back(piece);
        return true;
      }
      delete record;
      drawing_.UnlinkObject(object);
      delete object;
    }
    return false;
  }

  std::vector<TestPiece>& Pieces() { return pieces_; }

  // The pieces that the given piece overlaps, by index.
  std::vector<std::size_t> OverlapsOf(std::size_t i) const {
    std::vector<std::size_t> found;
    for (std::size_t j = 0; j < pieces_.size(); ++j)
      if (j != i && Overlap(pieces_[i], pieces_[j])) found.push_back(j);
    return found;
  }

 private:
  DrawingData& drawing_;
  MarkerRectList& records_;
  std::mt19937& random_;
  bool plaids_;
  std::vector<TestPiece> pieces_;
};

// Over 150 seeds, 14 random pieces each take 40 random moves of the four kinds. After each move,
// the moved piece must overlap none of the others. The reported dx and dy must equal the change of
// its first point, the returned travel must be their length, and the box's left must follow the
// first point.
TEST_F(MarkerMovesTest, NoPackOrArrangeMoveEndsInAnOverlapAndEachReportsItsMove) {
  const char* kinds[] = {"pack left", "pack down", "pack up", "arrange"};
  int moved = 0;
  for (unsigned seed = 1; seed <= 150; ++seed) {
    std::mt19937 random(seed);
    records.Flush();
    drawing->DeleteAllObjects();
    // Stripes for some layouts, with plaid pieces; a plaid piece needs stripes across x
    // (without them its blocked arrange move shifts unchecked).
    const bool stripes = seed % 3 == 0;
    Area().stepX = stripes ? 1.0 : 0.0;
    Area().stepY = stripes ? 0.5 : 0.0;
    MarkerLayout layout(*drawing, records, random, stripes);
    for (int i = 0; i < 14; ++i) layout.AddRandomPiece(36.0);
    auto& pieces = layout.Pieces();
    for (int step = 0; step < 40; ++step) {
      // Picks a random piece and kind, recovery on or off, and a random vector that only the
      // arrange move uses.
      const std::size_t i = random() % pieces.size();
      MarkerRect& r = *pieces[i].record;
      const int kind = static_cast<int>(random() % 4);
      const bool noRecovery = random() % 2 == 0;
      double dx = std::uniform_real_distribution<double>(-20.0, 20.0)(random);
      double dy = std::uniform_real_distribution<double>(-20.0, 20.0)(random);
      if (random() % 4 == 0) dy = 0;  // straight moves meet pieces edge on
      if (random() % 4 == 0) {        // and so do short ones
        dx /= 40;
        dy /= 40;
      }
      const double x = r.object->FirstPoint()->x;
      const double y = r.object->FirstPoint()->y;
      MoveResult result{99, 99};
      double travel = 0.0;
      switch (kind) {
        case 0: travel = PackPieceLeft(records, r, noRecovery, &result); break;
        case 1: travel = PackPieceDown(records, r, noRecovery, &result); break;
        case 2: travel = PackPieceUp(records, r, noRecovery, &result); break;
        default: travel = MoveAlong(records, r, dx, dy, &result); break;
      }
      SCOPED_TRACE(testing::Message() << "seed " << seed << " step " << step << ": " << kinds[kind] << " of piece "
                                      << i << " from (" << x << ", " << y << ") by (" << dx << ", " << dy << ")");
      const double movedX = r.object->FirstPoint()->x - x;
      const double movedY = r.object->FirstPoint()->y - y;
      ASSERT_TRUE(layout.OverlapsOf(i).empty()) << "ends overlapping piece " << layout.OverlapsOf(i).front();
      ASSERT_NEAR(result.dx, movedX, 1e-9);
      ASSERT_NEAR(result.dy, movedY, 1e-9);
      ASSERT_NEAR(travel, std::hypot(movedX, movedY), 1e-9);
      // blocks.front().x0 is 0 for every piece, and each piece's first point is its leftmost
      // corner, so the box's left must equal the first point's x.
      ASSERT_NEAR(r.left, r.object->FirstPoint()->x + pieces[i].blocks.front().x0, 1e-9) << "box follows";
      // Counts the moves that actually moved; the final check wants more than 1000 of the 6000.
      moved += travel > 0;
    }
  }
  EXPECT_GT(moved, 1000) << "the moves mostly move";
}

// For 40 seeds, a random half of 12 pieces is arranged after every piece has been marked unplaced.
// Afterwards every piece must be placed and overlap no other, with its bottom at least 0, its top
// at most 36 and its left at least 0.
TEST_F(MarkerMovesTest, ArrangedSelectionsLieOnTheFabricWithoutOverlaps) {
  ScopedScreen screen;
  for (unsigned seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    records.Flush();
    drawing->DeleteAllObjects();
    // Keeps the counter in 0 .. 18, the range it wraps within.
    ArrangeCounter = static_cast<int>(seed % 19);
    MarkerLayout layout(*drawing, records, random, false);
    for (int i = 0; i < 12; ++i) layout.AddRandomPiece(36.0);
    auto& pieces = layout.Pieces();
    std::vector<const ObjectClass*> selection;
    for (std::size_t i = 0; i < pieces.size(); ++i)
      if (random() % 2 == 0) selection.push_back(pieces[i].record->object);
    // The unselected pieces are unplaced here too, yet the arrange must leave them placed.
    for (auto& piece : pieces) piece.record->placed = false;
    EXPECT_TRUE(ArrangeSelectedPieces(records, selection));
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      ASSERT_TRUE(layout.OverlapsOf(i).empty()) << "piece " << i << " overlaps " << layout.OverlapsOf(i).front();
      EXPECT_TRUE(pieces[i].record->placed);
      EXPECT_GE(pieces[i].record->bottom, 0.0);
      EXPECT_LE(pieces[i].record->top, 36.0);
      EXPECT_GE(pieces[i].record->left, 0.0);
    }
  }
}

}  // namespace
