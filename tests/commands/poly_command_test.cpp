// POLY driven as a pattern maker drafts: typed and clicked points, the POLY menu
// opened with Esc or the right button, and its words.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <utility>

#include "core/mouse_guard.h"
#include "core/poly_options.h"
#include "foundation/file_helpers.h"
#include "model/object.h"
#include "tests/commands/drafting_fixture.h"

namespace {

using drafting::DraftingTest;
using Points = std::vector<std::string>;

class PolyCommandTest : public DraftingTest {
 protected:
  // POLY through the typed points, then the menu with Esc.
  void Draft(const std::vector<std::string>& typed) {
    Run("POLY");
    for (const std::string& line : typed) Type(line);
    system.OnEscape();
  }
  const ObjectClass* Piece() const { return Drawing()->LastObject(); }

  // The screen as the program's drawing area keeps it: a repaint asked for is made
  // once the input is handled, from the drawing, and wipes the XOR images. XOR
  // drawing is in a style of its own (wider, selected), so that an XOR line
  // erases an XOR image of itself, never a line painted plainly.
  void PaintIfAsked() {
    if (system.repaints == repaintsSeen) return;
    repaintsSeen = system.repaints;
    screen->Clear();
    screen->RedrawAll();
  }
  // The lines the screen shows, as "x1,y1-x2,y2" (ends in order), sorted.
  Points Shown() const {
    std::set<std::string> plain, xored;
    // "" for a line of no length, which shows nothing.
    auto line = [](WorldPoint a, WorldPoint b) {
      if (a.X == b.X && a.Y == b.Y) return std::string();
      if (std::make_pair(b.X, b.Y) < std::make_pair(a.X, a.Y)) std::swap(a, b);
      char text[96];
      std::snprintf(text, sizeof text, "%g,%g-%g,%g", a.X, a.Y, b.X, b.Y);
      return std::string(text);
    };
    for (const testsupport::RecordedPrimitive& p : screen->Primitives) {
      std::vector<std::string> lines;
      const std::size_t n = p.Points.size();
      if (p.Kind == testsupport::PrimitiveKind::Line && n == 2)
        lines.push_back(line(p.Points[0], p.Points[1]));
      if (p.Kind == testsupport::PrimitiveKind::Polygon)
        for (std::size_t i = 0; i < n; ++i)
          lines.push_back(line(p.Points[i], p.Points[(i + 1) % n]));
      for (const std::string& l : lines) {
        if (l.empty()) continue;
        if (!p.Pen.Xor)
          plain.insert(l);
        else if (!xored.erase(l))
          xored.insert(l);
      }
    }
    plain.insert(xored.begin(), xored.end());
    return Points(plain.begin(), plain.end());
  }
  int repaintsSeen = 0;
};

TEST_F(PolyCommandTest, FourTypedPointsMakeAClosedOrOpenPiece) {
  struct Case {
    const char* word;
    Points points;
  } cases[] = {
      {"Done", {"0,0,L", "10,0,L", "10,10,L", "0,10,L"}},
      {"Open", {"0,0,L", "10,0,L", "10,10,L", "0,10,O"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    Drawing()->DeleteAllObjects();
    Draft({"0,0", "10,0", "10,10", "0,10"});
    Menu(c.word);
    EXPECT_EQ(system.CurrentCommand(), nullptr);
    ASSERT_EQ(Drawing()->ObjectCount(), 1);
    EXPECT_EQ(Piece()->type, 'P');
    EXPECT_EQ(PointsOf(Piece()), c.points);
    EXPECT_EQ(Piece()->flags & ObjectClass::kConstructionFlag, 0);
    EXPECT_EQ(Piece()->HighlightFlags & DrawFlags::kHighlightMask, 0) << "painted plainly";
  }
  Drawing()->DeleteAllObjects();
  Draft({"0,0", "10,0", "10,10", "0,10"});
  Menu("Done");
  EXPECT_NEAR(std::fabs(SignedArea(Piece())), 100.0, 1e-9);
  EXPECT_TRUE(Drawing()->Modified);
}

TEST_F(PolyCommandTest, EdgeCasesOfTheMenu) {
  struct Case {
    const char* what;
    std::vector<std::string> steps;  // typed lines; "!word" a menu word after Esc
    Points points;                   // of the piece; empty: no piece, cancelled
  } cases[] = {
      {"one click then Done", {"1,1", "!Done"}, {"1,1,L"}},
      {"Done before any click", {"!Done"}, {}},
      {"Tangent after one point", {"0,0", "!Tangent", "3,4", "!Open"}, {"0,0,L", "3,4,O"}},
      {"Line ends a pending arc",
       {"0,0", "4,0", "!Xarc", "6,2", "!Line", "8,0", "!Open"},
       {"0,0,L", "4,0,L", "8,0,O"}},
      {"Undo of the last point",
       {"0,0", "4,0", "4,4", "!Undo", "0,4", "!Done"},
       {"0,0,L", "4,0,L", "0,4,L"}},
      {"Cancel", {"0,0", "4,0", "!Cancel"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Drawing()->DeleteAllObjects();
    system.pane.clear();
    Run("POLY");
    for (const std::string& step : c.steps) {
      if (step[0] == '!') {
        system.OnEscape();
        Menu(step.substr(1));
      } else {
        Type(step);
      }
    }
    EXPECT_EQ(system.CurrentCommand(), nullptr);
    if (c.points.empty()) {
      EXPECT_EQ(Drawing()->ObjectCount(), 0);
      EXPECT_TRUE(PaneHas("*Cancel*"));
    } else {
      ASSERT_EQ(Drawing()->ObjectCount(), 1);
      EXPECT_EQ(PointsOf(Piece()), c.points);
    }
  }
}

TEST_F(PolyCommandTest, NotchesGoOnPlacedPointsButNotOnACurvesCorner) {
  Run("POLY");
  Type("0,0");
  system.OnEscape();
  Menu("Notch");
  Type("4,0");  // a line point with a notch
  system.OnEscape();
  Menu("Xarc");
  system.OnEscape();
  Menu("Tab Notch");
  Type("6,2");  // the corner: no notch, and the kind is used up
  EXPECT_EQ(poly.NextNotch, 0);
  system.OnEscape();
  Menu("Double Notch");
  Type("8,4");  // the curve's end takes it
  system.OnEscape();
  Menu("Open");
  const ObjectClass* piece = Drawing()->LastObject();
  ASSERT_NE(piece, nullptr);
  EXPECT_EQ(PointsOf(piece), (Points{"0,0,L", "4,0,X", "6,2,C", "8,4,O"}));
  std::vector<int> notches;
  for (const PointClass* p : piece->Points()) notches.push_back(p->GetNotch());
  EXPECT_EQ(notches, (std::vector<int>{0, 1, 0, 2}));
}

TEST_F(PolyCommandTest, TheMenuOpensAtTheCursorWhateverTheQuickMenuSetting) {
  for (bool quick : {true, false}) {
    SCOPED_TRACE(quick);
    system.QuickMenu = quick;
    services.dialogs.shown.clear();
    Run("POLY");
    Type("0,0");
    Move(2, 3);
    system.OnEscape();
    int x = 0, y = 0;
    screen->WorldToDevice(2, 3, x, y);
    ASSERT_FALSE(services.dialogs.shown.empty());
    EXPECT_EQ(services.dialogs.shown.back(),
              "PolyMenu " + std::to_string(x) + "," + std::to_string(y));
    EXPECT_EQ(system.CurrentCommand(), system.FindCommand("POLY")) << "the command goes on";
    EXPECT_FALSE(MouseEventsStopped);
    Menu("Cancel");
  }
}

TEST_F(PolyCommandTest, ChainedAutomaticArcsAreEachTangentToTheOneBefore) {
  Draft({"0,0", "4,0"});
  Menu("Yarc");
  Move(7, 3);
  Type("8,4");
  Move(10, 2);
  Type("12,0");
  Type("14,-3");
  system.OnEscape();
  Menu("Open");
  const ObjectClass* piece = Drawing()->LastObject();
  ASSERT_NE(piece, nullptr);
  std::vector<const PointClass*> p(piece->Points().begin(), piece->Points().end());
  std::string types;
  for (const PointClass* q : p) types += static_cast<char>(q->type);
  ASSERT_EQ(types, "LXCXCXCO");
  auto cross = [](const PointClass* a, const PointClass* b, const PointClass* c,
                  const PointClass* d) {
    return (b->x - a->x) * (d->y - c->y) - (b->y - a->y) * (d->x - c->x);
  };
  auto dot = [](const PointClass* a, const PointClass* b, const PointClass* c,
                const PointClass* d) {
    return (b->x - a->x) * (d->x - c->x) + (b->y - a->y) * (d->y - c->y);
  };
  // The first curve leaves the straight edge along it; each later one leaves its
  // start in the direction in which the curve before arrived there.
  EXPECT_NEAR(cross(p[0], p[1], p[1], p[2]), 0.0, 1e-9);
  EXPECT_GT(dot(p[0], p[1], p[1], p[2]), 0.0);
  for (std::size_t x = 3; x + 1 < p.size(); x += 2) {
    SCOPED_TRACE(x);
    EXPECT_NEAR(cross(p[x - 1], p[x], p[x], p[x + 1]), 0.0, 1e-9);
    EXPECT_GT(dot(p[x - 1], p[x], p[x], p[x + 1]), 0.0);
  }
  EXPECT_EQ(PointsOf(piece).back(), "14,-3,O");
}

TEST_F(PolyCommandTest, TangentPerpendicularAndArcThroughAPointPlaceTheirPoints) {
  Draft({"0,0", "4,0"});
  Menu("Tangent");
  Type("4,5");  // 5 from (4,0): on, beyond (4,0), the ray from (0,0)
  system.OnEscape();
  Menu("Perpendicular");
  Type("12,4");  // 5 from (9,0), across the last edge on the cursor's side
  system.OnEscape();
  Menu("Zarc");
  Type("11,8");  // the curve passes through this point at its middle
  Type("9,10");  // and ends here (typed: the cursor never went there)
  system.OnEscape();
  Menu("Open");
  const ObjectClass* piece = Drawing()->LastObject();
  ASSERT_NE(piece, nullptr);
  Points points = PointsOf(piece);
  ASSERT_EQ(points.size(), 6u);
  points[4].clear();  // the corner, checked through the curve's middle below
  EXPECT_EQ(points, (Points{"0,0,L", "4,0,L", "9,0,L", "9,5,X", "", "9,10,O"}));
  std::vector<const PointClass*> p(piece->Points().begin(), piece->Points().end());
  const PointClass& x = *p[3];
  const PointClass& c = *p[4];
  const PointClass& e = *p[5];
  const double k = -std::sqrt(0.5);  // cos and sin of the middle, -3pi/4
  EXPECT_NEAR(x.x + e.x - c.x + k * (x.x - c.x) + k * (e.x - c.x), 11.0, 1e-9);
  EXPECT_NEAR(x.y + e.y - c.y + k * (x.y - c.y) + k * (e.y - c.y), 8.0, 1e-9);
}

TEST_F(PolyCommandTest, TheRubberBandLeavesOnlyTheCurrentSegment) {
  Run("POLY");
  Type("0,0");
  for (double x : {1.0, 2.0, 3.0}) Move(x, 5);
  EXPECT_EQ(XorLines(), (Points{"0,0-3,5"}));
  Type("3,5");
  for (double x : {6.0, 7.0}) Move(x, 1);
  EXPECT_EQ(XorLines(), (Points{"0,0-3,5", "3,5-7,1"}));
  system.OnEscape();
  Menu("Cancel");
}

// A command started inside POLY and cancelled has the drawing repainted (its
// preview goes that way), after POLY's band has moved to where the cancel was
// chosen: the repaint shows POLY's outline as its rubber band does, so that the
// band's next move leaves no line of the old band behind.
TEST_F(PolyCommandTest, ANestedCommandsCancelLeavesNoOldRubberBand) {
  struct Case {
    const char* command;
    std::vector<std::pair<double, double>> clicks;  // in the nested command
  } cases[] = {
      {"Circle", {{10, 10}}},  // after its centre
      {"Line", {{10, 10}}},    // after its first point
      {"Rect", {}},            // before its first point
  };
  system.QuickMenu = false;  // Esc cancels the nested command
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    Drawing()->DeleteAllObjects();
    screen->Clear();
    Run("POLY");
    Click(0, 0);
    Click(4, 0);
    Move(4, 3);
    PaintIfAsked();
    Run(c.command);
    for (auto [x, y] : c.clicks) Click(x, y);
    Move(13, 14);
    system.OnEscape();
    ASSERT_EQ(system.CurrentCommand()->CapName(), "POLY");
    Move(9, 9);  // where the cancel was chosen
    PaintIfAsked();
    Move(5, 5);
    EXPECT_EQ(Shown(), (Points{"0,0-4,0", "4,0-5,5"}));
    system.OnEscape();
    Menu("Cancel");
  }
}

// Saved while POLY waits for a point, by the close question or by a save started
// inside it, the outline is written as the user clicked it: without the moving
// point or a curve's unfinished part, its last point an open end. POLY then goes
// on with the outline as it was.
TEST_F(PolyCommandTest, ASaveWhilePolyWaitsWritesTheOutlineAsClicked) {
  Points written;
  system.FileWriters.WritePattern = [&](const AnsiString&, double, double, double, AnsiString&) {
    written = PointsOf(Drawing()->LastObject());
    return true;
  };
  const std::string path = (services.UserRoot() / "piece.ves").string();
  struct Case {
    const char* name;
    std::function<void()> draft;  // after POLY's start
    Points saved, after;          // the outline written, and the one finished by Done
  } cases[] = {
      {"one point", [&] { Click(0, 0); Move(4, 3); }, {"0,0,O"}, {"0,0,L"}},
      {"two points",
       [&] { Click(0, 0); Click(4, 0); Move(4, 3); },
       {"0,0,L", "4,0,O"},
       {"0,0,L", "4,0,L"}},
      {"a curve's corner clicked",
       [&] {
         Click(0, 0);
         Click(4, 0);
         system.OnEscape();
         Menu("Xarc");
         Click(6, 2);
         Move(8, 0);
       },
       {"0,0,L", "4,0,O"},
       {"0,0,L", "4,0,X", "6,2,C"}},
  };
  for (const char* road : {"close question", "save"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(road) + ", " + c.name);
      Drawing()->DeleteAllObjects();
      system.SetFileName(DefaultFileName);
      written.clear();
      Run("POLY");
      c.draft();
      const Points before = PointsOf(Piece());
      Drawing()->Modified = true;
      if (std::string(road) == "save") {
        system.SetFileName(path);
        EXPECT_TRUE(system.SaveCurrentFile());
      } else {
        services.dialogs.yesNoCancelAnswers = {1};
        services.dialogs.fileAnswers = {path};
        EXPECT_EQ(system.AskSaveModified(true), 1);
      }
      EXPECT_EQ(written, c.saved);
      EXPECT_EQ(PointsOf(Piece()), before);
      system.OnEscape();
      Menu("Done");
      EXPECT_EQ(system.CurrentCommand(), nullptr);
      EXPECT_EQ(PointsOf(Piece()), c.after);
    }
  }
}

}  // namespace
