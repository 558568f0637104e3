// SeamAllowance as a user runs it: runs of the 10 x 10 square picked with the
// segment tool, the allowance and mode answered from the scripted dialog service.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/commands/outline_edit_fixture.h"

namespace {

using outlineedit::OutlineEditTest;
using outlineedit::Xy;
using testing::ElementsAre;

constexpr int kContinue = 1;
constexpr int kClosed = 2;
constexpr int kOpen = 3;

class SeamAllowanceTest : public OutlineEditTest {
 protected:
  SeamAllowanceTest() { AddSquare(*Drawing()); }

  // The first run, answered with the mode and the allowance.
  void FirstRun(Xy start, Xy end, int mode, double allowance) {
    dialogs.seamAllowanceAnswers.push_back(mode);
    dialogs.valueAnswers.push_back({true, {}, {allowance}});
    Run("SEAMALLOWANCE");
    PickRun(start, end);
  }
  // A later run from where the last one ended; then the closing allowance, if any.
  void NextRun(Xy end, int mode, double allowance, std::vector<double> closing = {}) {
    dialogs.seamAllowanceAnswers.push_back(mode);
    dialogs.valueAnswers.push_back({true, {}, {allowance}});
    for (double d : closing) dialogs.valueAnswers.push_back({true, {}, {d}});
    PickAll({end});
  }
  // The allowance outline (the object after the square).
  std::string Allowance() const {
    const std::vector<ObjectClass*> objects = Objects();
    return objects.size() == 2 ? Shape(objects[1]) : "no allowance";
  }
  bool Asked(const std::string& text) const {
    for (const std::string& s : dialogs.shown)
      if (s == text) return true;
    return false;
  }
};

TEST_F(SeamAllowanceTest, OneRunAllAroundClosesAtItsAllowanceWithoutAsking) {
  // The shorter way from (0, 0) to (0, 10) is the left side: "no" turns the run round.
  services.selection.yesNoAnswers = {0};
  FirstRun({0, 0}, {0, 10}, kContinue, 0.5);
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  EXPECT_EQ(Allowance(), "LLLL -0.5,-0.5 10.5,-0.5 10.5,10.5 -0.5,10.5");
  EXPECT_FALSE(Asked("YesNo Close the object?"));
  EXPECT_EQ(Drawing()->OffsetDistance, 0.5);
}

TEST_F(SeamAllowanceTest, OneRunDoneOpenEndsBesideTheRunsEnds) {
  FirstRun({0, 0}, {10, 10}, kOpen, 0.5);
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  EXPECT_EQ(Allowance(), "LLO -0.5,-0.5 10.5,-0.5 10.5,10.5");
  EXPECT_EQ(Objects()[1]->type, 'P');
}

TEST_F(SeamAllowanceTest, TwoRunsMeetAtACornerBesideBothAllowancesAndTheLastOneStays) {
  FirstRun({0, 0}, {10, 0}, kContinue, 0.5);
  ASSERT_NE(system.CurrentCommand(), nullptr);
  EXPECT_EQ(Allowance(), "LO -0.5,-0.5 10.5,-0.5");
  NextRun({10, 10}, kOpen, 1.0);
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  // The shared corner: 0.5 below the bottom side, 1.0 right of the right side.
  EXPECT_EQ(Allowance(), "LLO -0.5,-0.5 11,-0.5 11,11");
  EXPECT_EQ(Drawing()->OffsetDistance, 1.0);
  EXPECT_FALSE(Asked("YesNo Close the object?"));
}

TEST_F(SeamAllowanceTest, ThreeRunsGoOnFromEachOthersEnds) {
  FirstRun({0, 0}, {10, 0}, kContinue, 0.5);
  NextRun({10, 10}, kContinue, 1.0);
  ASSERT_NE(system.CurrentCommand(), nullptr);
  EXPECT_EQ(Allowance(), "LLO -0.5,-0.5 11,-0.5 11,11");
  NextRun({0, 10}, kOpen, 2.0);
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  EXPECT_EQ(Allowance(), "LLLO -0.5,-0.5 11,-0.5 11,12 -2,12");
  EXPECT_EQ(Drawing()->OffsetDistance, 2.0);
}

TEST_F(SeamAllowanceTest, ALaterRunThatReachesTheStartAsksWhetherToClose) {
  struct Case {
    const char* what;
    bool close;
    std::string allowance;
  };
  const Case cases[] = {
      {"no ends open", false, "LLLO -0.5,-0.5 10.5,-0.5 10.5,10.5 -0.5,10.5"},
      // The closing edge at its own allowance, 2, asked for last.
      {"yes closes round", true, "LLLL 10.5,-0.5 10.5,10.5 -2,10.5 -2,-0.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Drawing()->DeleteAllObjects();
    AddSquare(*Drawing());
    dialogs.shown.clear();
    FirstRun({0, 0}, {10, 0}, kContinue, 0.5);
    dialogs.yesNoAnswers = {c.close};
    NextRun({0, 10}, kContinue, 0.5, {2.0});
    EXPECT_EQ(system.CurrentCommand(), nullptr);
    EXPECT_TRUE(Asked("YesNo Close the object?"));
    EXPECT_EQ(Asked("Dialog Offset last segment: Offset Distance :"), c.close);
    EXPECT_EQ(Allowance(), c.allowance);
    dialogs.valueAnswers.clear();
  }
}

TEST_F(SeamAllowanceTest, DoneClosedOnALaterRunClosesRoundTheRestAtTheClosingAllowance) {
  FirstRun({0, 0}, {10, 0}, kContinue, 0.5);
  NextRun({10, 10}, kClosed, 1.0, {2.0});
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  EXPECT_THAT(dialogs.offeredNumbers, ElementsAre(1.0));  // the run's allowance
  EXPECT_EQ(Allowance(), "LLLL 11,-0.5 11,12 -2,12 -2,-0.5");
}

TEST_F(SeamAllowanceTest, ACancelAtAnyDialogTakesTheAllowanceAway) {
  // Every closing allowance ("Offset last segment") is cancelled: no answer is left
  // for it.
  struct Case {
    const char* what;
    int firstMode;
    int secondMode;  // -1: no second run
  };
  const Case cases[] = {
      {"the first allowance", 0, -1},
      {"the first closing allowance", kClosed, -1},
      {"the second allowance", kContinue, 0},
      {"the second closing allowance", kContinue, kClosed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Drawing()->DeleteAllObjects();
    AddSquare(*Drawing());
    dialogs.valueAnswers.clear();
    dialogs.seamAllowanceAnswers.clear();
    FirstRun({0, 0}, {10, 0}, c.firstMode, 0.5);
    if (c.secondMode >= 0) NextRun({10, 10}, c.secondMode, 1.0);
    EXPECT_EQ(system.CurrentCommand(), nullptr);
    EXPECT_THAT(Shapes(), ElementsAre("LLLL 0,0 10,0 10,10 0,10"));
  }
}

TEST_F(SeamAllowanceTest, TheCurrentLayerMustBeOn) {
  Drawing()->Layer(Drawing()->CurrentLayer).layerOn = 0;
  Run("SEAMALLOWANCE");
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  EXPECT_THAT(dialogs.shown, ElementsAre("Error Turn the current layer on"));
}

}  // namespace
