/*
 * Tests the point, segment, plaid and object selection tools. Each test builds a small drawing of
 * squares or curved outlines and drives a tool with the fixture's Click, Key and Move helpers. It
 * then compares the picked item names, the dialogs shown, the screen's XOR residue or the written
 * YAML with expected values. Most tests loop over a table of cases and build a fresh tool for each
 * case, so no picks carry over. Tests that call DeleteSelected create the tool with new, because
 * that call deletes the tool.
 */
#include "core/select_points.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "core/select_objects.h"
#include "foundation/yaml_reader.h"
#include "model/object_yaml.h"
#include "model/xarc.h"
#include "tests/core/select_fixtures.h"

namespace {

using selecttest::ItemNames;
using selecttest::PointAt;

// Takes the vector by value and returns it sorted, so comparisons ignore the order of picks where
// the test does not check that order.
std::vector<std::string> Sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

class SelectPointsTest : public selecttest::SelectToolTest {};

// Two squares share the vertex (4, 4): only there are two vertices equally near.
TEST_F(SelectPointsTest, TheChooserShowsOnlyAtEqualDistances) {
  AddTwoSquares();
  struct Case {
    double x, y;
    int answer;           // the chooser's answer, -1 when it must not show
    const char* picked;   // "" for nothing
  };
  // The first three cases click the same spot, which is equally near A.p2 and B.p0 at (4, 4), and
  // differ only in the chooser's answer. The answer 1 picks the first listed object (B), 2 picks
  // the second (A), and 0 picks nothing.
  const Case cases[] = {
      {4.2, 4.1, 1, "B.p0"},  // the later object is listed first
      {4.2, 4.1, 2, "A.p2"},
      {4.2, 4.1, 0, ""},      // cancelled
      {0.3, 0.2, -1, "A.p0"},
      {8.3, 8.2, -1, "B.p2"},
      {40.0, 40.0, -1, ""},   // beyond the pick tolerance: no chooser either
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " answer " << c.answer);
    // The dialog trace and the queued answers are reset for each case, so shown holds only this
    // case's chooser. An answer is queued only when the case expects a chooser.
    services.dialogs.shown.clear();
    services.dialogs.listAnswers.clear();
    if (c.answer >= 0) services.dialogs.listAnswers.push_back(c.answer);
    SelectPoint tool(FuncOptions{});
    Click(tool, c.x, c.y);
    const std::vector<std::string> expected =
        *c.picked ? std::vector<std::string>{c.picked} : std::vector<std::string>{};
    EXPECT_EQ(ItemNames(tool), expected);
    // The chooser text lists B before A, matching the answer numbers in the table.
    const std::vector<std::string> chooser =
        c.answer >= 0 ? std::vector<std::string>{"List Which object: B, A"}
                      : std::vector<std::string>{};
    EXPECT_EQ(services.dialogs.shown, chooser);
  }
}

// Picking draws the new look over the old in XOR and unpicking draws both again, so
// the screen ends as it began; a highlight redraw drawn twice changes nothing.
TEST_F(SelectPointsTest, PickAndUnpickLeaveNoXorResidue) {
  ObjectClass* piece = AddPiece("A", "LLLL", {{0, 0}, {4, 0}, {4, 4}, {0, 4}});
  // A gets notches 1 to 4 on its four vertices, so a highlight also draws notch marks.
  for (int i = 0; i < 4; ++i) PointAt(piece, i)->SetNotch(1 + i);
  ObjectClass* curved = AddPiece("B", "LXCL", {{10, 0}, {14, 0}, {18, 0}, {18, 4}});
  // The values are 2 + i % 3, so points 0, 1 and 3 get 2, 3 and 2. The curve corner at index 2
  // gets none.
  for (int i : {0, 1, 3}) PointAt(curved, i)->SetNotch(2 + i % 3);
  struct Case {
    const char* kind;
    std::unique_ptr<SelectType> tool;
    double x, y;
  };
  // (4.0, 0.1) lies by A's vertex (4, 0), and (18.0, 4.1) by B's last point after its curve. (4.1,
  // 2.0) lies halfway up A's right edge, between two notched vertices, and (2.0, -0.1) just below
  // A's bottom edge.
  Case cases[] = {
      {"vertex", std::make_unique<SelectPoint>(FuncOptions{}), 4.0, 0.1},
      {"vertex after a curve", std::make_unique<SelectPoint>(FuncOptions{}), 18.0, 4.1},
      {"segment beside notches", std::make_unique<SelectOneSegment>(FuncOptions{}), 4.1, 2.0},
      {"object", std::make_unique<SelectObj>(FuncOptions{}), 2.0, -0.1},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // A fresh recording screen for each case, so the residue counts only this case's drawing.
    selecttest::ScreenSelection screen;
    Click(*c.tool, c.x, c.y);
    ASSERT_TRUE(c.tool->HasSelection());
    // The residue after picking is kept so it can be compared after the two redraws.
    const std::vector<testsupport::RecordedPrimitive> picked = screen.screen.XorResidue();
    EXPECT_FALSE(screen.drawn.empty());
    // Two XOR redraws of the same highlight cancel each other, so the residue must keep the size
    // it had after the pick.
    c.tool->RedrawHighlights();
    c.tool->RedrawHighlights();
    EXPECT_EQ(screen.screen.XorResidue().size(), picked.size()) << "two redraws";
    // A second click on the same spot unpicks, and it must erase every XOR stroke the pick left.
    Click(*c.tool, c.x, c.y);
    EXPECT_FALSE(c.tool->HasSelection());
    EXPECT_TRUE(screen.screen.XorResidue().empty());
  }
}

TEST_F(SelectPointsTest, AWindowFromEitherCornerPicksTheSameItems) {
  AddTwoSquares();
  struct Case {
    double x1, y1, x2, y2;
    std::vector<std::string> picked;
  };
  // The window from 3.5 to 8.5 holds the shared corner (4, 4), which is both A.p2 and B.p0, and
  // B's other three vertices.
  const std::vector<std::string> upperRight = {"A.p2", "B.p0", "B.p1", "B.p2", "B.p3"};
  const Case cases[] = {
      {3.5, 3.5, 8.5, 8.5, upperRight},
      {8.5, 8.5, 3.5, 3.5, upperRight},
      {3.5, 8.5, 8.5, 3.5, upperRight},
      {8.5, 3.5, 3.5, 8.5, upperRight},
      {4.0, 4.0, 9.0, 9.0, {"B.p2"}},  // points on the border are outside
      {4.0, -1.0, 4.0, 9.0, {}},       // no width: nothing inside
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2);
    SelectPoint tool(FuncOptions{});
    // 'W' starts a window. The first click sets one corner, and the move draws the rubber band as
    // a third object in the drawing.
    Key(tool, 'W');
    Move(tool, 0, 0);
    Click(tool, c.x1, c.y1);
    Move(tool, 6, 6);
    EXPECT_EQ(drawing->ObjectCount(), 3) << "the rubber band lies in the drawing";
    Click(tool, c.x2, c.y2);
    // The second click closes the window, removes the band and returns WindowState to 0.
    EXPECT_EQ(drawing->ObjectCount(), 2);
    EXPECT_EQ(tool.WindowState, 0);
    EXPECT_EQ(Sorted(ItemNames(tool)), c.picked);
  }
}

// Picks the start and the end of a run with clicks and finishes each phase.
void PickRun(SelectSegment& tool, const PointClass* start, const PointClass* end) {
  // Each click is followed by Finish, which ends that phase: first the start vertex, then the end
  // vertex.
  selecttest::SelectToolTest::Click(tool, start->x, start->y);
  tool.Finish();
  selecttest::SelectToolTest::Click(tool, end->x, end->y);
  tool.Finish();
}

TEST_F(SelectPointsTest, ASegmentRunTakesTheShorterWayAndNeverCrossesAnOpenEnd) {
  const selecttest::Pairs square = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
  struct Case {
    const char* what;
    const char* types;
    selecttest::Pairs at;
    int start, end;
    std::deque<int> answers;  // to "Is this the correct selection?"
    std::vector<std::string> run;
    std::size_t answersLeft;
  };
  // On the square, 0 to 2 is two segments either way, so the tie goes forward, while 0 to 3 is one
  // segment backwards against three forwards. A "no" answer turns the run to the other side. With
  // the open end 'O' on p3, both orders give the run p0 to p2 and no question is asked, so the
  // queued answer stays.
  const Case cases[] = {
      {"equal ways go forward", "LLLL", square, 0, 2, {1}, {"A.p0", "A.p1"}, 0},
      {"the shorter way back", "LLLL", square, 0, 3, {1}, {"A.p3"}, 0},
      {"no turns the run round", "LLLL", square, 0, 2, {0, 1}, {"A.p2", "A.p3"}, 0},
      {"one vertex", "LLLL", square, 1, 1, {1}, {"A.p1"}, 0},
      {"open end ahead", "LLLO", square, 3, 0, {1}, {"A.p0", "A.p1", "A.p2"}, 1},
      {"open end behind", "LLLO", square, 0, 3, {1}, {"A.p0", "A.p1", "A.p2"}, 1},
      {"ending on a curve corner takes the curve", "LXCL", {{0, 0}, {4, 0}, {8, 0}, {8, 4}}, 0,
       2, {1}, {"A.p0", "A.p1"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own current drawing, so earlier outlines cannot be picked.
    testsupport::ScopedCurrentDrawing scoped;
    ObjectClass* piece = testsupport::AddOutline(*scoped, c.types, c.at);
    piece->SetName("A");
    services.selection.yesNoAnswers = c.answers;
    SelectSegment tool(FuncOptions{});
    PickRun(tool, PointAt(piece, c.start), PointAt(piece, c.end));
    EXPECT_EQ(Sorted(ItemNames(tool)), c.run);
    // The number of unused answers shows how many times the confirmation was asked.
    EXPECT_EQ(services.selection.yesNoAnswers.size(), c.answersLeft);
    // StartVertex stays the first pick even when the run is turned round.
    EXPECT_EQ(tool.StartVertex, PointAt(piece, c.start));
    // Finishing the run leaves no active selection tool.
    EXPECT_EQ(services.system.ActiveSelectionTool, nullptr);
  }
}

TEST_F(SelectPointsTest, IterationOverDecurvedCopiesWalksTheCurveChords) {
  // Sets the curve piece count to 5 for this test, so the number of samples is fixed, and restores
  // the old count when the test ends.
  struct ScopedPieces {
    int old = XarcPieces;
    ScopedPieces() { SetXarcPieces(5); }
    ~ScopedPieces() { SetXarcPieces(old); }
  } pieces;
  ObjectClass* piece = AddPiece("A", "LXCL", {{0, 0}, {4, 0}, {8, 0}, {8, 4}});
  SelectSegment tool(FuncOptions{});
  services.selection.yesNoAnswers = {1};
  PickRun(tool, PointAt(piece, 0), PointAt(piece, 2));
  ASSERT_EQ(Sorted(ItemNames(tool)), (std::vector<std::string>{"A.p0", "A.p1"}));
  // Makes one decurved copy, because the run lies on one object.
  tool.MakeDecurvedCopies();
  ASSERT_TRUE(tool.DecurvedCopies && tool.DecurvedCopies->size() == 1);
  const ObjectClass* copy = tool.DecurvedCopies->front()->Copy.get();

  std::vector<std::pair<double, double>> walked;
  ObjectClass* object = nullptr;
  PointClass* point = nullptr;
  // With false, Next walks the points of the decurved copy rather than the raw picks.
  while (tool.Next(object, point, false)) {
    EXPECT_EQ(object, copy);
    ASSERT_NE(point, nullptr);
    walked.emplace_back(point->x, point->y);
  }
  // The straight edge from p0, then the curve's X and its three inner samples; the
  // curve's end (p3) starts no piece of the run.
  ASSERT_EQ(walked.size(), 5u);
  EXPECT_EQ(walked[0], std::make_pair(0.0, 0.0));
  EXPECT_EQ(walked[1], std::make_pair(4.0, 0.0));
  for (std::size_t i = 2; i < walked.size(); ++i) {
    // Samples of the quarter ellipse centred at (4, 4) through (4, 0) and (8, 4).
    const double dx = walked[i].first - 4.0, dy = walked[i].second - 4.0;
    // Each sample must lie 4 from (4, 4), that is dx² + dy² = 16.
    EXPECT_NEAR(dx * dx + dy * dy, 16.0, 1e-9);
    // x must grow from sample to sample, so the walk follows the curve forwards.
    EXPECT_GT(walked[i].first, walked[i - 1].first);
  }
  int raw = 0;
  // With true, Next walks the two raw picks on the original piece.
  while (tool.Next(object, point, true)) {
    ++raw;
    EXPECT_EQ(object, piece);
  }
  EXPECT_EQ(raw, 2);
  // Once copies exist, StartPoint gives the copy's first point.
  EXPECT_EQ(tool.StartPoint(), copy->FirstPoint());
  // The copy is not added to the drawing, which still holds one object.
  EXPECT_EQ(drawing->ObjectCount(), 1);
  EXPECT_EQ(testsupport::TypesOf(piece), "LXCL") << "the drawing keeps its curve";
}

TEST_F(SelectPointsTest, CurveCornersCannotBePickedByAnyMeansWhenFiltered) {
  ObjectClass* piece = AddPiece("A", "LXCL", {{0, 0}, {4, 0}, {8, 0}, {8, 4}});
  const PointClass* corner = PointAt(piece, 2);
  const std::vector<std::string> allButCorner = {"A.p0", "A.p1", "A.p3"};
  struct Case {
    const char* how;
    void (*pick)(SelectType&, const PointClass*);
    std::vector<std::string> picked;
  };
  // A click on the corner picks nothing. 'A' and a window around the whole piece, from (-1, -1) to
  // (9, 9), pick every point except the corner.
  const Case cases[] = {
      {"click", [](SelectType& t, const PointClass* c) { Click(t, c->x, c->y); }, {}},
      {"all", [](SelectType& t, const PointClass*) { Key(t, 'A'); }, allButCorner},
      {"window",
       [](SelectType& t, const PointClass*) {
         Key(t, 'W');
         Move(t, 0, 0);
         Click(t, -1, -1);
         Click(t, 9, 9);
       },
       allButCorner},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    // fSelNoXarcCorner is the filter that keeps the curve corner C from being picked.
    SelectPoint tool(FuncOptions{fSelNoXarcCorner});
    c.pick(tool, corner);
    EXPECT_EQ(Sorted(ItemNames(tool)), c.picked);
    Key(tool, 'A');
    // After a case that already picked everything else, a second 'A' must not add duplicates.
    EXPECT_EQ(Sorted(ItemNames(tool)), allButCorner) << "'A' again adds only what is missing";
  }
}

TEST_F(SelectPointsTest, OneSegmentMovesItsPickAndKeepsItOnEmptySpace) {
  services.system.viewScale = 100.0;  // a tolerance of one inch
  ObjectClass* piece = AddPiece("A", "LXCL", {{0, 0}, {4, 0}, {8, 0}, {8, 4}});
  // A one-point object, so the last step has a pick that cannot be a segment.
  AddPiece("Dot", "L", {{20, 20}});
  SelectOneSegment tool(FuncOptions{});
  struct Step {
    double x, y;
    std::vector<std::string> picked;
  };
  // (7.0, 1.5) is near the curve, whose segment is named by its 'X' point p1. (2.0, 0.1) is on the
  // edge from p0.
  const Step steps[] = {
      {7.0, 1.5, {"A.p1"}},   // near the curve: its 'X' point
      {2.0, 0.1, {"A.p0"}},   // another segment moves the pick
      {30.0, 30.0, {"A.p0"}}, // empty space keeps it
      {20.1, 20.0, {}},       // a one-point object drops it and is refused
  };
  for (const Step& s : steps) {
    Click(tool, s.x, s.y);
    EXPECT_EQ(ItemNames(tool), s.picked) << s.x << "," << s.y;
  }
  // After the drop, no highlight bits remain on A's first point.
  EXPECT_EQ(PointAt(piece, 0)->HighlightFlags & DrawFlags::kHighlightMask, 0u);
}

TEST_F(SelectPointsTest, PlaidToolsPickAndDeletePlaidPoints) {
  ObjectClass* piece = AddPiece("A", "LLLL", {{0, 0}, {4, 0}, {4, 4}, {0, 4}});
  PointClass* near = piece->AddPlaidPoint(1, 1);
  PointClass* far = piece->AddPlaidPoint(3, 3);
  // SelectOnePlaid keeps one pick, so the second click replaces the first.
  SelectOnePlaid one(FuncOptions{});
  Click(one, 2.9, 3.2);
  Click(one, 0.9, 1.2);
  ASSERT_EQ(one.Items.size(), 1u);
  EXPECT_EQ(one.Items.front().point, near) << "the pick moved to the nearer plaid point";
  // Created with new because DeleteSelected deletes the tool.
  auto* many = new SelectPlaid(FuncOptions{});
  Click(*many, 2.9, 3.2);
  Click(*many, 0.9, 1.2);
  ASSERT_EQ(many->Items.size(), 2u);
  // The first click picked far, and it ends at the back because newer picks come first.
  EXPECT_EQ(many->Items.back().point, far);
  // Clears one's pick of near before many deletes both plaid points.
  one.UnselectAll(false, false);
  many->DeleteSelected();  // deletes the tool too
  EXPECT_TRUE(piece->PlaidPoints().IsEmpty());
  // The outline's four vertices are untouched by deleting plaid points.
  EXPECT_EQ(piece->PointCount(), 4);
}

TEST_F(SelectPointsTest, DeletingPointsOfAnOpenOutlineKeepsItOpen) {
  // The fifth point has type 'O', which marks the outline's open end.
  ObjectClass* piece = AddPiece("A", "LLLLO", {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 8}});
  auto* tool = new SelectPoint(FuncOptions{});
  tool->SelectItem(piece, PointAt(piece, 4));
  tool->SelectItem(piece, PointAt(piece, 1));
  tool->DeleteSelected();  // deletes the tool too
  EXPECT_EQ(testsupport::NamesOf(piece), "p0 p2 p3");
  // p4, the open end, is deleted, and the new last point p3 takes the type 'O'.
  EXPECT_EQ(piece->LastPoint()->type, 'O');
}

// A selection written for the command log and picked back by the recorded positions
// gives the same items; point maps name no object.
TEST_F(SelectPointsTest, ASelectionPickedBackByItsRecordedPositionsGivesTheSameItems) {
  AddTwoSquares();
  // Numbers the start positions of objects and points, which the records carry so items can be
  // picked back.
  selecttest::NumberStartPositions(*drawing);
  struct Case {
    std::unique_ptr<SelectType> written, read;
    std::vector<std::pair<ObjectClass*, int>> picks;  // point index, -1 for the object
  };
  // Point picks are b.p1, a.p3 and a.p0. Object picks are b and a, with -1 meaning the object
  // itself.
  Case cases[] = {
      {std::make_unique<SelectPoint>(FuncOptions{}), std::make_unique<SelectPoint>(FuncOptions{}),
       {{b, 1}, {a, 3}, {a, 0}}},
      {std::make_unique<SelectObj>(FuncOptions{}), std::make_unique<SelectObj>(FuncOptions{}),
       {{b, -1}, {a, -1}}},
  };
  for (Case& c : cases) {
    for (auto [object, index] : c.picks)
      c.written->SelectItem(object, index < 0 ? nullptr : PointAt(object, index));
    const pYamlStringList lines = SelectionToYaml(c.written.get());
    Yaml document(lines);
    const bool points = c.written->IsPointTool();
    // One record is expected for each pick.
    const YamlNodeVector& records = YamlItemsOf(*document.Root(), "Selection");
    ASSERT_EQ(records.size(), c.picks.size());
    for (const pYamlNode& record : records) {
      // A point record is picked back by its object's position and its own. An object record gives
      // only its own position, with -1 for no point.
      if (points) {
        EXPECT_TRUE(YamlTextValue(*record, "Name").starts_with("p")) << "the point's own name";
        c.read->SelectByStartPosition(YamlIntValue(*record, "StartObjPos"),
                                      YamlIntValue(*record, "StartPos"));
      } else {
        c.read->SelectByStartPosition(YamlIntValue(*record, "StartPos"), -1);
      }
    }
    // Picked back oldest first, so the newest comes out in front as in the original.
    std::vector<std::string> expected = ItemNames(*c.written);
    std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(ItemNames(*c.read), expected);
    // The point maps carry the positions and the object's layer but no object name.
    if (points) {
      const std::vector<AnsiString>& text = lines->Lines();
      // Counts the lines that hold the key followed by a colon.
      const auto keyed = [&](const char* key) {
        return std::count_if(text.begin(), text.end(), [&](const AnsiString& line) {
          return line.find(std::string(key) + ":") != AnsiString::npos;
        });
      };
      // Each of the three point records has one StartObjPos, one Layer and one Name line, and none
      // has a Color line.
      EXPECT_EQ(keyed("StartObjPos"), 3);
      EXPECT_EQ(keyed("Layer"), 3);
      EXPECT_EQ(keyed("Name"), 3);
      EXPECT_EQ(keyed("Color"), 0);
    }
  }
}

}  // namespace
