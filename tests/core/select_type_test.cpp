/*
 * Tests the behaviour that all selection tools share. It covers how input is read as a key or as a
 * pointer move, the right button, finishing, the order of iteration, picking by name, object-kind
 * filters, kind names, chooser highlights, construction flags and taking over a macro's selection.
 * Most tests use the fixture's two squares a and b. They drive tools through OnInput, Key, Click
 * and OnRightButton and read what the fake services record.
 */
#include "core/select_type.h"

#include <gtest/gtest.h>

#include "core/select_objects.h"
#include "core/select_points.h"
#include "tests/core/select_fixtures.h"

namespace {

using selecttest::ItemNames;
using selecttest::PointAt;

class SelectTypeTest : public selecttest::SelectToolTest {};

TEST_F(SelectTypeTest, LettersActAsKeysOnlyWhenHandedAsKeys) {
  AddTwoSquares();
  SelectPoint tool(FuncOptions{});
  for (char key : {'A', 'a', 'W', 'w'}) {
    // With InputState 2 the input is a pointer move, so the letter in the third argument must not
    // act as a key. (40, 40) lies away from both squares, so nothing is picked either.
    tool.InputState = 2;  // a pointer move
    tool.OnInput(40, 40, key);
    EXPECT_FALSE(tool.HasSelection()) << key;
    EXPECT_EQ(tool.WindowState, 0) << key;
  }
  // Handed as a key, lower-case 'a' also selects everything: 8 points from two squares of four.
  Key(tool, 'a');
  EXPECT_EQ(tool.Items.size(), 8u);
  EXPECT_EQ(services.selection.iconPages, std::vector<int>{}) << "'A' changes no page";
  // 'w' starts a window, setting WindowState to 1 and showing icon page 2.
  Key(tool, 'w');
  EXPECT_EQ(tool.WindowState, 1);
  EXPECT_EQ(services.selection.iconPages, std::vector<int>{2});
}

TEST_F(SelectTypeTest, TheRightButtonCancelsAWindowBeforeItFinishes) {
  AddTwoSquares();
  SelectObj tool(FuncOptions{});
  // Picks A by its bottom edge before the window starts, so the test can check the pick survives
  // the cancel.
  Click(tool, 2, 0.1);
  Key(tool, 'W');
  Move(tool, 0, 0);
  Click(tool, -1, -1);
  ASSERT_EQ(drawing->ObjectCount(), 3);
  // The right button during a window cancels only the window. The tool stays active and its picks
  // stay.
  tool.OnRightButton(false);
  EXPECT_EQ(services.system.LastLine(), "Selection window cancelled ");
  EXPECT_EQ(drawing->ObjectCount(), 2) << "the rubber band is gone";
  EXPECT_EQ(tool.WindowState, 0);
  EXPECT_EQ(services.system.ActiveSelectionTool, &tool) << "still selecting";
  EXPECT_EQ(ItemNames(tool), std::vector<std::string>{"A"});

  // With true, the right button opens the "Select" menu.
  tool.OnRightButton(true);
  EXPECT_EQ(services.selection.menus, std::vector<std::string>{"Select"});
  // With false again and no window open, the right button ends the selection but keeps its items.
  tool.OnRightButton(false);
  EXPECT_EQ(services.system.ActiveSelectionTool, nullptr);
  EXPECT_EQ(services.selection.iconPages.back(), 2);
  EXPECT_EQ(ItemNames(tool), std::vector<std::string>{"A"});
}

TEST_F(SelectTypeTest, DoneLeavesNoActiveToolAndRefreshesTheCursor) {
  SelectObj tool(FuncOptions{});
  Move(tool, 0, 0);
  ASSERT_EQ(services.system.ActiveSelectionTool, &tool);
  // InputState 3 with key 0 is taken as done: the tool is deactivated, the cursor refreshed once
  // and " *OK* " shown.
  tool.InputState = 3;
  tool.OnInput(0, 0, 0);
  EXPECT_EQ(services.system.ActiveSelectionTool, nullptr);
  EXPECT_EQ(services.selection.cursorRefreshes, 1);
  EXPECT_EQ(services.system.LastLine(), " *OK* ");
}

TEST_F(SelectTypeTest, IterationGivesTheNewestFirstResumesAndStartsAgain) {
  AddTwoSquares();
  SelectPoint tool(FuncOptions{});
  // Picks p0, p1 and p2 in that order, so the newest is p2.
  for (int i : {0, 1, 2}) tool.SelectItem(a, PointAt(a, i));
  ObjectClass* object = nullptr;
  PointClass* point = nullptr;
  std::vector<PointClass*> seen;
  ASSERT_TRUE(tool.Next(object, point, false));
  seen.push_back(point);
  ASSERT_TRUE(tool.Next(object, point, false));  // resumes where it stopped
  seen.push_back(point);
  ASSERT_TRUE(tool.Next(object, point, false));
  seen.push_back(point);
  // After the last item, Next returns false and starts again at the front on the next call.
  EXPECT_FALSE(tool.Next(object, point, false));
  ASSERT_TRUE(tool.Next(object, point, false));  // starts again at the front
  EXPECT_EQ(point, PointAt(a, 2));
  EXPECT_EQ(seen, (std::vector<PointClass*>{PointAt(a, 2), PointAt(a, 1), PointAt(a, 0)}));

  SelectObj none(FuncOptions{});
  // A tool with no picks returns false at once.
  EXPECT_FALSE(none.Next(object, point, false));
}

TEST_F(SelectTypeTest, PickingByNameTakesTheFirstMatch) {
  AddTwoSquares();
  // A second object also named A, added after the square a.
  ObjectClass* second = AddPiece("A", "LL", {{20, 20}, {30, 30}});
  SelectPoint points(FuncOptions{});
  EXPECT_TRUE(points.SelectByName("A", "p1"));
  EXPECT_FALSE(points.SelectByName("A", "p9"));
  EXPECT_FALSE(points.SelectByName("a", "p1")) << "names compare exactly";
  EXPECT_EQ(points.Items.size(), 1u);
  EXPECT_EQ(points.Items.front().point, PointAt(a, 1));
  SelectObj objects(FuncOptions{});
  // An empty point name makes the object tool pick the object itself. The first object named A is
  // taken.
  EXPECT_TRUE(objects.SelectByName("A", ""));
  EXPECT_EQ(objects.SelectedObjects(), std::vector<ObjectClass*>{a});
  EXPECT_NE(objects.SelectedObjects().front(), second);
}

TEST(AdmitsObjectKind, AnyKindBitSetAdmitsItsKind) {
  testsupport::ScopedCurrentDrawing drawing;
  ObjectClass* piece = testsupport::AddOutline(*drawing, "LLL");
  ObjectClass* marker = testsupport::AddOutline(*drawing, "LLL", {}, 'm');
  ObjectClass* text = testsupport::AddOutline(*drawing, ".", {}, 'T');
  ObjectClass* insert = testsupport::AddOutline(*drawing, ".", {}, 'I');
  ObjectClass* dot = testsupport::AddOutline(*drawing, "L");
  ObjectClass* grouped = testsupport::AddOutline(*drawing, "...", {}, 'D');
  grouped->SetGroupId(3);
  const ObjectClass* objects[] = {piece, marker, text, insert, dot, grouped};
  // The letter of each object in objects, in the same order.
  const std::string letters = "PmTIdD";
  struct Case {
    FuncOptions filter;
    std::string admitted;  // the letter of each admitted object, '.' for refused
  };
  // Each fHideNo bit admits only its own kind, and combined bits admit the union. fHideNoDot
  // admits, and fSelNoDot refuses, the same three objects, each of which has a single point. Since
  // the one text is among them, fSelNoDot with fHideNoText admits nothing.
  const Case cases[] = {
      {{}, "PmTIdD"},
      {{fHideNoPoly}, "Pm..d."},
      {{fHideNoMarker}, ".m...."},
      {{fHideNoText}, "..T..."},
      {{fHideNoSymbol}, "...I.."},
      {{fHideNoPolyOrSymbol}, "Pm.Id."},
      {{fHideNoGroup}, ".....D"},
      {{fHideNoDot}, "..TId."},
      {{fHideNoText, fHideNoSymbol}, "..TI.."},
      {{fSelNoDot}, "Pm...D"},
      {{fSelNoDot, fHideNoText}, "......"},
      {{fHideArrow, fHideNoNotch, fSelNoXarcCorner}, "PmTIdD"},  // point filters only
  };
  for (const Case& c : cases) {
    std::string admitted;
    for (std::size_t i = 0; i < letters.size(); ++i)
      admitted += AdmitsObjectKind(objects[i], c.filter) ? letters[i] : '.';
    // Prints the filter bits so a failing case can be found.
    EXPECT_EQ(admitted, c.admitted) << "filter bits " << c.filter.Bits32();
  }
}

TEST(SelectionKindName, NamesTheElevenKindsAndNone) {
  const char* names[] = {"None",         "Point",     "One Point",  "One Plaid",
                         "Plaid",        "One Segment", "Segment",  "Object",
                         "One Object",   "One Group", "One Marker Piece", "Object Without Group"};
  // Kinds 0 to 11 are named, and values outside that range give an empty string.
  for (int kind = 0; kind < 12; ++kind) EXPECT_EQ(SelectionKindName(kind), names[kind]);
  EXPECT_EQ(SelectionKindName(-1), "");
  EXPECT_EQ(SelectionKindName(12), "");
}

TEST_F(SelectTypeTest, TheChooserHighlightIsPutBackWhenItMoves) {
  AddTwoSquares();
  a->HighlightFlags = DrawFlags::kSecondTool;
  // Candidates are numbered from 1, so 1 is b.p0 and 2 is a.p2.
  SelectList candidates = {{b, PointAt(b, 0)}, {a, PointAt(a, 2)}};
  SelectPoint tool(FuncOptions{});
  tool.CandidateList = &candidates;
  // The highlighted candidate replaces a's kSecondTool highlight with the first-tool point style.
  tool.HighlightCandidate(2);
  EXPECT_EQ(a->HighlightFlags, DrawFlags::kFirstTool | DrawFlags::kPointStyle);
  // Moving to b puts a's own flags back.
  tool.HighlightCandidate(1);
  EXPECT_EQ(a->HighlightFlags, DrawFlags::kSecondTool);
  tool.ClearCandidateHighlight();
  EXPECT_EQ(b->HighlightFlags, 0u);
  // 2 draws for highlighting a, 4 for restoring a and highlighting b, and 2 for clearing b, 8 in
  // all.
  EXPECT_EQ(services.selection.drawn.size(), 8u) << "each change drawn before and after";
}

TEST_F(SelectTypeTest, UnpickingEverythingClearsTheConstructionFlag) {
  AddTwoSquares();
  // Created with new because UnselectAll(false, true) deletes the tool.
  auto* tool = new SelectObj(FuncOptions{});
  tool->SelectItem(a, nullptr);
  tool->SelectItem(b, nullptr);
  // Sets the construction flag on each selected object.
  tool->MarkSelectedObjects(false);
  EXPECT_EQ(a->flags & ObjectClass::kConstructionFlag, ObjectClass::kConstructionFlag);
  tool->UnselectAll(false, true);  // deletes the tool
  EXPECT_EQ(a->flags & ObjectClass::kConstructionFlag, 0);
  EXPECT_EQ(b->flags & ObjectClass::kConstructionFlag, 0);
  EXPECT_EQ(a->HighlightFlags, 0u);
}

// A macro hands over another tool's items: object tools widen them to their groups,
// point tools take every point of an item without one, a tool with items takes none.
TEST_F(SelectTypeTest, AMacroSelectionIsTakenOverOnlyByAnEmptyTool) {
  AddTwoSquares();
  // a and b share one group, so widening a pick of a to its group takes in b.
  a->SetGroupId(drawing->NewGroup());
  b->SetGroupId(a->groupId);
  const SelectItems handed = {{a, nullptr}};
  SelectObj objects(FuncOptions{});
  objects.Preselect(handed);
  EXPECT_EQ(objects.SelectedObjects(), (std::vector<ObjectClass*>{a, b}));
  SelectPoint points(FuncOptions{});
  // The point tool takes all four points of a, since the handed item has no point.
  points.Preselect(handed);
  EXPECT_EQ(points.Items.size(), 4u);
  // The tool already has items, so this handed selection is ignored.
  points.Preselect({{b, PointAt(b, 1)}});
  EXPECT_EQ(points.Items.size(), 4u) << "a tool with items keeps them";
  EXPECT_TRUE(services.selection.drawn.empty()) << "taken over without drawing";
}

}  // namespace
