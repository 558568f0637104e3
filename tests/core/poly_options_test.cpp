/*
 * Tests the POLY command's menu words given to poly.ApplyMenuWord, driven by the StepTest
 * fixture's commands and events. Draw starts POLY, types points and presses Esc to show the poly
 * menu. Choose applies a word and then moves the pointer to 9,9, where a running command's moving
 * point then sits. Points lists each point as x,y plus its type: L for a line point, O for the
 * open end.
 */
#include "core/poly_options.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "model/drawing.h"
#include "model/undo_store.h"
#include "tests/core/step_test_palette.h"

namespace {

using steptest::StepTest;
using PointList = std::vector<std::string>;

class PolyOptionsTest : public StepTest {
 protected:
  // POLY with the given points typed, then the menu opened with Esc.
  void Draw(const std::vector<std::string>& typed) {
    Run("POLY");
    for (const std::string& line : typed) Type(line);
    system.OnEscape();
  }
  // A menu word, then the next pointer move, as the main window does after the menu.
  void Choose(const std::string& word) {
    ASSERT_TRUE(poly.ApplyMenuWord(word)) << word;
    system.OnMouseMove(9, 9);
  }
  ObjectClass* Outline() const { return polyCommand->Obj[0]; }
  DrawingData* Drawing() const { return SystemAbstract::CurrentDrawing(); }
  // The status texts appended to the prompt pane's lines.
  bool PaneHas(const std::string& text) const {
    return std::any_of(system.pane.begin(), system.pane.end(), [&](const std::string& line) {
      return line.find(text) != std::string::npos;
    });
  }
};

TEST_F(PolyOptionsTest, TypedPointsAndDoneLeaveOneClosedPiece) {
  Draw({"0,0", "4,0", "4,3"});
  EXPECT_EQ(services.dialogs.shown.back(), "PolyMenu 0,0");
  // Done ends the command and leaves one modified, non-construction piece with all line points;
  // its status " Done" is followed on the next pane line by "Command :".
  Choose("Done");

  EXPECT_EQ(system.CurrentCommand(), nullptr);
  ASSERT_EQ(Drawing()->ObjectCount(), 1);
  const ObjectClass* piece = Drawing()->FirstObject();
  EXPECT_EQ(Points(piece), (PointList{"0,0,L", "4,0,L", "4,3,L"}));
  EXPECT_EQ(piece->flags & ObjectClass::kConstructionFlag, 0);
  EXPECT_TRUE(Drawing()->Modified);
  const int done = PaneIndex("Done");
  ASSERT_GE(done, 0);
  EXPECT_EQ(PaneIndex("Command :", done), done + 1);
  EXPECT_EQ(system.LastLine(), "Command :");
  EXPECT_TRUE(PaneHas(" Done"));

  // Undo gives the drawing before POLY.
  Run("UNDO");
  EXPECT_EQ(Drawing()->ObjectCount(), 0);
}

TEST_F(PolyOptionsTest, OpenAndDoneSettleTheLastPoint) {
  struct Case {
    const char* word;
    PointList points;
  } cases[] = {
      {"Done", {"0,0,L", "4,0,L", "4,3,L"}},
      {"Open", {"0,0,L", "4,0,L", "4,3,O"}},
  };
  for (const Case& c : cases) {
    Draw({"0,0", "4,0", "4,3"});
    Choose(c.word);
    ASSERT_NE(Drawing()->LastObject(), nullptr) << c.word;
    EXPECT_EQ(Points(Drawing()->LastObject()), c.points) << c.word;
  }
}

TEST_F(PolyOptionsTest, DoneOrUndoWithTooFewPointsCancels) {
  // Done before the first point; Undo with one placed point (two points in all).
  Draw({});
  Choose("Done");
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  EXPECT_EQ(Drawing()->ObjectCount(), 0);
  EXPECT_NE(PaneIndex("*Cancel*"), -1);

  system.ClearRecords();
  Draw({"1,1"});
  ASSERT_TRUE(poly.ApplyMenuWord("Undo"));  // ends the command itself
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  EXPECT_EQ(Drawing()->ObjectCount(), 0);
  EXPECT_NE(PaneIndex("*Cancel*"), -1);
}

TEST_F(PolyOptionsTest, CancelPutsTheUndoCopyBack) {
  // This piece exists before POLY and Modified is still false; Cancel must restore both.
  Drawing()->AddObject('T')->AddPoint(7, 7, 'L');
  Draw({"0,0", "4,0"});
  Choose("Cancel");
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  ASSERT_EQ(Drawing()->ObjectCount(), 1);
  EXPECT_EQ(Drawing()->FirstObject()->type, 'T');
  EXPECT_FALSE(Drawing()->Modified);
  EXPECT_EQ(system.LastLine(), "Command :");
}

TEST_F(PolyOptionsTest, OptionsBeforeTwoPointsAndWithoutAPoint) {
  // With only one placed point, Tangent and Perpendicular just print their status and the option
  // stays poLine; after a second point, Tangent takes effect.
  Draw({"0,0"});
  Choose("Tangent");
  EXPECT_EQ(poly.Option, poLine);
  EXPECT_TRUE(PaneHas(" Option : Tangent line"));
  system.OnEscape();
  Choose("Perpendicular");
  EXPECT_EQ(poly.Option, poLine);
  EXPECT_TRUE(PaneHas(" Option : Perpendicular Line"));
  Type("4,0");
  system.OnEscape();
  Choose("Tangent");
  EXPECT_EQ(poly.Option, poTangent);

  // The automatic curve needs a placed point.
  poly.Command = nullptr;
  poly.Option = poLine;
  EXPECT_TRUE(poly.ApplyMenuWord("Yarc"));
  EXPECT_EQ(poly.Option, poLine);
  EXPECT_NE(PaneIndex("Place a point before selecting automatic arcs"), -1);
}

TEST_F(PolyOptionsTest, NotchWordsSetTheNextNotch) {
  const char* words[] = {"No Notch", "Notch", "Double Notch", "Tab Notch", "Wide Tab",
                         "Buttonhole"};
  // A word's index is its notch value, from 0 for "No Notch" to 5 for "Buttonhole". Counting down
  // ends at 0, which shows that the refused word leaves Notch unchanged.
  for (int kind = 5; kind >= 0; --kind) {
    ASSERT_TRUE(poly.ApplyMenuWord(words[kind]));
    EXPECT_EQ(poly.Notch, kind) << words[kind];
  }
  EXPECT_FALSE(poly.ApplyMenuWord("Sideways"));
  EXPECT_EQ(poly.Notch, 0);
}

TEST_F(PolyOptionsTest, LineEndsAPendingCurveAndReturnsToMovingTwo) {
  Draw({"0,0", "4,0"});
  Choose("Xarc");
  Type("6,2");  // the curve's corner; the curve now waits for its end
  ASSERT_EQ(polyCommand->State, csMovingThree);
  // After Esc the arc waits for its end, with ArcPhase 2. Line drops the 6,2 corner and returns to
  // phase 1 and csMovingTwo; the moving point stays at 9,9, where Choose last moved the pointer.
  system.OnEscape();
  EXPECT_EQ(poly.ArcPhase, 2);
  ASSERT_TRUE(poly.ApplyMenuWord("Line"));
  EXPECT_EQ(poly.ArcPhase, 1);
  EXPECT_EQ(polyCommand->State, csMovingTwo);
  EXPECT_EQ(polyCommand->FlowIndex, 1);
  // The corner is gone and the curve's start is a line point again.
  EXPECT_EQ(Points(Outline()), (PointList{"0,0,L", "4,0,L", "9,9,L"}));
  Type("8,0");
  system.OnEscape();
  Choose("Open");
  EXPECT_EQ(Points(Drawing()->LastObject()), (PointList{"0,0,L", "4,0,L", "8,0,O"}));
}

TEST_F(PolyOptionsTest, UndoTakesBackTheLastPoint) {
  Draw({"0,0", "4,0", "4,3"});
  // Undo sets UndoFlag and takes back 4,3, leaving three points with the last one marked O; Done
  // then keeps only the two line points.
  Choose("Undo");
  EXPECT_TRUE(poly.UndoFlag);
  EXPECT_TRUE(PaneHas(" Undo last point"));
  EXPECT_EQ(Points(Outline()).size(), 3u);
  EXPECT_EQ(Outline()->LastPoint()->type, 'O');
  system.OnEscape();
  Choose("Done");
  EXPECT_EQ(Points(Drawing()->LastObject()), (PointList{"0,0,L", "4,0,L"}));
}

TEST_F(PolyOptionsTest, EscWithoutQuickMenuStillReachesThePolyMenu) {
  // With the quick menu off, Esc still opens the poly menu rather than the general command popup,
  // and POLY keeps running.
  system.QuickMenu = false;
  Draw({"0,0"});
  EXPECT_EQ(services.dialogs.shown.back(), "PolyMenu 0,0");
  EXPECT_FALSE(system.Called("PopupCommandMenu"));
  EXPECT_EQ(system.CurrentCommand(), polyCommand);
}

}  // namespace
