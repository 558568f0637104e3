// The arranging commands, driven as the user drives them: pick a piece, click the
// base point, move, type the keys of the arranging pages, click or Esc.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "model/graphics.h"
#include "model/undo_store.h"
#include "production/marker/arrange_state.h"
#include "tests/marker/marker_fixture.h"

namespace {

using markertest::MarkerTest;
using Texts = std::vector<std::string>;

class ArrangeTest : public MarkerTest {
 protected:
  ArrangeTest() {
    Drawing()->MarkerArea.stepX = 0.0;
    Drawing()->MarkerArea.stepY = 0.0;
    Drawing()->MarkerArea.nestle = false;
  }
  // The first object of that type in drawing order (objects are not found by
  // pointer: a cancelled command gives back a copy of the drawing).
  ObjectClass* First(int type) const {
    for (ObjectClass* object : Drawing()->Objects())
      if (object->type == type) return object;
    return nullptr;
  }
  int PaneCount(const std::string& line) const {
    return static_cast<int>(std::count(system.pane.begin(), system.pane.end(), line));
  }
  // Points turned counterclockwise by `angle` about (cx, cy).
  static Texts Turned(const Texts& points, double angle, double cx, double cy) {
    Texts turned;
    for (const std::string& text : points) {
      double x = 0, y = 0;
      std::sscanf(text.c_str(), "%lf,%lf", &x, &y);
      const double tx = cx + (x - cx) * std::cos(angle) - (y - cy) * std::sin(angle);
      const double ty = cy + (x - cx) * std::sin(angle) + (y - cy) * std::cos(angle);
      char buffer[64];
      std::snprintf(buffer, sizeof buffer, "%.3f,%.3f", tx + 0.0, ty + 0.0);
      turned.push_back(buffer);
    }
    return turned;
  }
};

TEST_F(ArrangeTest, TurningKeysAtTheBasePromptTurnPieceAndTextAboutTheirOwnCentres) {
  ObjectClass* piece = Piece(10, 10, 4, 6);
  ObjectClass* text = GroupedText(piece, 11, 12);
  const Texts before = Points(piece);
  ObjectExtent textBox;
  ComputeObjectExtent(textBox, text);
  Run("ARRANGE");
  Pick({{10, 13}});
  ASSERT_EQ(system.CurrentIconPage, fMarkerMoveIcon);
  EXPECT_TRUE(PaneHas("Base point? :"));
  Key('1');
  Key('1');
  Key('1');
  EXPECT_EQ(PaneCount("Rotating 1 degree to the left (counterclockwise)"), 3);
  const double threeDegrees = 3 * std::numbers::pi / 180;
  EXPECT_EQ(Points(piece), Turned(before, threeDegrees, 12, 13));
  EXPECT_NEAR(text->angle, threeDegrees, 1e-12);
  // The text turns about its own box, not the piece's.
  EXPECT_EQ(Points(text), Turned({"11.000,12.000"}, threeDegrees, (textBox.left + textBox.right) / 2,
                                 (textBox.top + textBox.bottom) / 2));
  EXPECT_NE(Points(text), Turned({"11.000,12.000"}, threeDegrees, 12, 13));

  // Nothing was dropped or packed: Esc cancels and the drawing is as before.
  screen->MaterialReports.clear();
  Esc();
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  EXPECT_TRUE(PaneHas("*Cancel*"));
  EXPECT_EQ(Points(First('m')), before);
  EXPECT_EQ(Points(First('T')), Texts{"11.000,12.000"});
  EXPECT_EQ(First('T')->angle, 0.0);
  EXPECT_EQ(screen->MaterialReports.size(), 1u);
  EXPECT_TRUE(ArrangeData.records.IsEmpty());
}

TEST_F(ArrangeTest, AMirrorKeyTwiceGivesBackTheShapeExactly) {
  struct Case {
    char key;
    std::string message;
    Texts mirrored;  // a right triangle with its right angle at (10, 10), box centre (12, 11.5)
  };
  const Case cases[] = {
      {'-', "Flipping Vertically", {"14.000,10.000", "10.000,10.000", "14.000,13.000"}},
      {'+', "Flipping Horizontally", {"10.000,13.000", "14.000,13.000", "10.000,10.000"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Drawing()->DeleteAllObjects();
    ObjectClass* piece = Drawing()->AddObject('m');
    piece->AddPoint(10, 10, 'L');
    piece->AddPoint(14, 10, 'L');
    piece->AddPoint(10, 13, 'L');
    std::vector<std::pair<double, double>> exact;
    for (const PointClass* p : piece->Points()) exact.emplace_back(p->x, p->y);
    Run("AUTOARRANGE");
    Pick({{12, 10}});
    Key(c.key);
    EXPECT_EQ(Points(piece), c.mirrored);
    EXPECT_TRUE(PaneHas(c.message));
    Key(c.key);
    std::vector<std::pair<double, double>> after;
    for (const PointClass* p : piece->Points()) after.emplace_back(p->x, p->y);
    EXPECT_EQ(after, exact);
    Esc();
  }
}

TEST_F(ArrangeTest, APlaidPieceIsDraggedByItsPlaidPointInWholeStripeSteps) {
  Drawing()->MarkerArea.stepX = 2.0;
  Drawing()->MarkerArea.stepY = 2.0;
  ObjectClass* piece = Piece(10, 10, 4, 6);
  piece->AddPlaidPoint(12, 13);
  Run("ARRANGE");
  Pick({{10, 11}});
  screen->Clear();
  Click(10.5, 11);  // the base point: the plaid point stands in for it
  EXPECT_TRUE(PaneHas("Destination (ESC to quit) :"));
  Move(15.3, 17.2);
  // The preview: the cursor snapped to the stripes (16, 18), the piece moved by the
  // plaid point's way there.
  EXPECT_EQ(Points(piece), (Texts{"14.000,15.000", "18.000,15.000", "18.000,21.000", "14.000,21.000"}));
  EXPECT_EQ(piece->PlaidPoints().First()->x, 16.0);
  std::vector<std::pair<WorldPoint, WorldPoint>> lines;
  for (const auto& line : screen->XorResidue())
    if (line.Kind == testsupport::PrimitiveKind::Line)
      lines.emplace_back(line.Points.front(), line.Points.back());
  ASSERT_EQ(lines.size(), 1u);  // the rubber line, drawn once, from the plaid point
  EXPECT_EQ(lines[0].first, (WorldPoint{12, 13}));
  EXPECT_EQ(lines[0].second, (WorldPoint{16, 18}));

  Esc();
  EXPECT_EQ(Points(First('m')), (Texts{"10.000,10.000", "14.000,10.000", "14.000,16.000", "10.000,16.000"}));
  for (const ObjectClass* object : Drawing()->Objects()) EXPECT_NE(object->Name(), "MoveLine");
}

TEST_F(ArrangeTest, ADropAcrossAPieceStopsBeforeItAndNestlingThenSettlesIt) {
  struct Case {
    std::string what;
    bool nestle;
    double left, bottom;  // the dropped piece's lower-left corner
  };
  const Case cases[] = {
      {"plain", false, 12.0 - 0.005 - 4, 1.0},
      // Settling packs it left to the fabric's edge, then down and up (down first on
      // an even counter), three times: it ends against the upper edge.
      {"nestled", true, 0.005, 36.0 - 0.005 - 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Drawing()->DeleteAllObjects();
    Drawing()->MarkerArea.nestle = c.nestle;
    ObjectClass* piece = Piece(1, 1, 4, 4);
    ObjectClass* text = GroupedText(piece, 2, 2);
    Piece(12, 0, 4, 20);
    Run("ARRANGE");
    Pick({{1, 3}});
    Click(1, 3);
    Move(13, 3);
    Click(13, 3);  // the piece would overlap the other one there
    EXPECT_EQ(system.CurrentIconPage, fLastMarkerMoveIcon);
    EXPECT_NEAR(piece->FirstPoint()->x, c.left, 1e-9);
    EXPECT_NEAR(piece->FirstPoint()->y, c.bottom, 1e-9);
    EXPECT_NEAR(text->FirstPoint()->x - piece->FirstPoint()->x, 1.0, 1e-9);
    EXPECT_NEAR(text->FirstPoint()->y - piece->FirstPoint()->y, 1.0, 1e-9);
    EXPECT_TRUE(PaneHas("Select pack function or ESC to finish :"));
    // The move line went with the drop.
    for (const ObjectClass* object : Drawing()->Objects()) EXPECT_NE(object->Name(), "MoveLine");
    Click(40, 40);  // a click at the pack prompt ends the command as done
    EXPECT_EQ(system.CurrentCommand(), nullptr);
    EXPECT_NEAR(First('m')->FirstPoint()->x, c.left, 1e-9);
  }
}

TEST_F(ArrangeTest, APackKeyAtTheDestinationDropsAndPacksAndEscThenFinishes) {
  ObjectClass* piece = Piece(20, 10, 4, 4);
  Run("ARRANGE");
  Pick({{20, 12}});
  Click(20, 12);
  Move(25, 13);
  Key('L');
  // Dropped at the cursor (moved by (5, 1)), then packed left.
  EXPECT_EQ(Points(piece), (Texts{"0.005,11.000", "4.005,11.000", "4.005,15.000", "0.005,15.000"}));
  Key('D');
  EXPECT_EQ(Points(piece)[0], "0.005,0.005");
  screen->MaterialReports.clear();
  Esc();
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  EXPECT_TRUE(PaneHas("Done"));
  EXPECT_EQ(Points(First('m'))[0], "0.005,0.005");
  EXPECT_EQ(screen->MaterialReports.size(), 1u);
  UndoStore.UndoStep();
  EXPECT_EQ(Points(First('m'))[0], "20.000,10.000");
}

TEST_F(ArrangeTest, PackCommandsMoveThePieceWithItsGroupAndReportTheMarker) {
  struct Case {
    std::string command;
    double dx, dy;
    bool bystanderPartlyOut;
  };
  const Case cases[] = {
      {"PACKLEFT", -9.995, 0, false},
      {"PACKDOWN", 0, -9.995, false},
      {"PACKUP", 0, 36 - 14 - 0.005, false},
      {"PACKDOWN", 0, -9.995, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command + (c.bystanderPartlyOut ? " with a piece partly out" : ""));
    Drawing()->DeleteAllObjects();
    screen->MaterialReports.clear();
    screen->Messages.clear();
    ObjectClass* piece = Piece(10, 10, 4, 4);
    ObjectClass* text = GroupedText(piece, 11, 12);
    if (c.bystanderPartlyOut) Piece(40, 30, 4, 10);
    Run(c.command);
    Pick({{10, 12}});
    EXPECT_EQ(system.CurrentCommand(), nullptr);
    EXPECT_NEAR(piece->FirstPoint()->x, 10 + c.dx, 1e-9);
    EXPECT_NEAR(piece->FirstPoint()->y, 10 + c.dy, 1e-9);
    EXPECT_NEAR(text->FirstPoint()->x, 11 + c.dx, 1e-9);
    EXPECT_NEAR(text->FirstPoint()->y, 12 + c.dy, 1e-9);
    if (c.bystanderPartlyOut) {
      EXPECT_EQ(screen->Messages, std::vector<AnsiString>{"Piece partially out of marker area"});
      EXPECT_TRUE(screen->MaterialReports.empty());
    } else {
      EXPECT_EQ(screen->MaterialReports.size(), 1u);
      EXPECT_TRUE(screen->Messages.empty());
    }
  }
}

TEST_F(ArrangeTest, SelectArrangeLaysThePiecesBehindTheMarkerWithTheirTexts) {
  Drawing()->MarkerAreaOn = true;
  Piece(0.005, 0.005, 10, 30);  // already on the marker
  struct Laid {
    ObjectClass* piece;
    ObjectClass* text;
  };
  std::vector<Laid> laid;
  for (int i = 0; i < 3; ++i) {
    ObjectClass* piece = Piece(5 + 20 * i, 45, 8 + 2 * i, 12 - 3 * i);
    laid.push_back({piece, GroupedText(piece, 6 + 20 * i, 46, "Piece " + std::to_string(i))});
  }
  WritePicture("marker_before_select_arrange.png");
  Run("SELECTARRANGE");
  Pick({{5, 50}, {25, 50}, {45, 50}});
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  WritePicture("marker_after_select_arrange.png");

  for (const Laid& l : laid) {
    ObjectExtent box;
    ComputeObjectExtent(box, l.piece);
    EXPECT_GE(box.left, 10.0);  // behind the piece already laid
    EXPECT_GE(box.bottom, 0.0);
    EXPECT_LE(box.top, 36.0);
    EXPECT_NEAR(l.text->FirstPoint()->x - l.piece->FirstPoint()->x, 1.0, 1e-9);
    EXPECT_NEAR(l.text->FirstPoint()->y - l.piece->FirstPoint()->y, 1.0, 1e-9);
    for (const Laid& other : laid) {
      if (&other == &l) continue;
      ObjectExtent b;
      ComputeObjectExtent(b, other.piece);
      const bool apart = box.right <= b.left || b.right <= box.left || box.top <= b.bottom ||
                         b.top <= box.bottom;
      EXPECT_TRUE(apart);
    }
  }
  ASSERT_EQ(screen->MaterialReports.size(), 1u);
  EXPECT_GT(screen->MaterialReports[0], 0.0);
  EXPECT_GT(Drawing()->MarkerArea.usedLength, 10.0);
}

}  // namespace
