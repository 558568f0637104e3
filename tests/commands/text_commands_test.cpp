// Text, ChangeText, ChangeFont and Font, answered through the scripted dialogs.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "core/macro_input.h"
#include "core/select_type.h"
#include "model/object.h"
#include "tests/commands/drafting_fixture.h"

namespace {

using drafting::DraftingTest;
using Answer = testsupport::FakeDialogs::ValueAnswer;

// Radians per degree. The dialogs work in degrees while objects and `system.TextAngle` hold
// radians, so 30 degrees is stored as about 0.5236.
constexpr double kDegree = std::numbers::pi / 180;

class TextCommandsTest : public DraftingTest {
 protected:
  // Places a text at (1, 2) with the dialog answered.
  const ObjectClass* Place(const Answer& answer) {
    services.dialogs.valueAnswers = {answer};
    Run("TEXT");
    Type("1,2");
    return Drawing()->LastObject();
  }
  // The number rows the last value dialog offered, by label (after Remember).
  double Offered(const std::string& label) const {
    for (const auto& [name, value] : offered_)
      if (name == label) return value;
    ADD_FAILURE() << "no row " << label;
    return 0;
  }
  // Pairs labels with offered values by index and stops at the shorter list. Call it after the
  // dialog has run, because both lists describe the last value dialog.
  void Remember() {
    offered_.clear();
    const auto& rows = services.dialogs.valueNumbers;
    const auto& values = services.dialogs.offeredNumbers;
    for (std::size_t i = 0; i < rows.size() && i < values.size(); ++i)
      offered_.emplace_back(rows[i].first, values[i]);
  }
  // Runs a selection command from a macro with these objects picked, in order.
  void RunOn(const std::string& name, FuncSelEnum kind, std::vector<ObjectClass*> objects) {
    // `picked_` keeps the selection alive while the queued macro input points at it. Resetting it
    // deletes the previous selection.
    picked_.reset(system.CreateSelectionTool(kind, {}));
    for (ObjectClass* object : objects) picked_->Items.push_back({object, nullptr});
    // The selection is queued before the command runs with `true`, so the command takes it as its
    // input instead of asking for picks.
    MacroInputQueue.PushBack({.Selection = picked_.get(), .Kind = PassSelection});
    system.RunCommand(name, true);
  }

 private:
  std::vector<std::pair<AnsiString, double>> offered_;
  std::unique_ptr<SelectType> picked_;
};

// The answer gives the text "Front", then the numbers in row order: size 2.5 and angle 30 degrees.
// The width is set equal to the size.
TEST_F(TextCommandsTest, TextTakesItsDialogAndRemembersSizeAndAngle) {
  const ObjectClass* text = Place({true, {"Front"}, {2.5, 30}});
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(services.dialogs.valueCaption, "Enter Text Info");
  EXPECT_EQ(text->type, 'T');
  EXPECT_EQ(PointsOf(text), (std::vector<std::string>{"1,2,L"}));
  EXPECT_EQ(text->text, "Front");
  EXPECT_EQ(text->size, 2.5);
  EXPECT_EQ(text->width, 2.5);
  EXPECT_NEAR(text->angle, 30 * kDegree, 1e-12);
  EXPECT_EQ(text->flags & ObjectClass::kConstructionFlag, 0);
  EXPECT_EQ(system.TextSize, 2.5);
  EXPECT_NEAR(system.TextAngle, 30 * kDegree, 1e-12);
}

TEST_F(TextCommandsTest, ASizeOfZeroOrLessLeavesNoText) {
  for (double size : {0.0, -1.0}) {
    SCOPED_TRACE(size);
    // The log is cleared each round so that `back()` is this round's message.
    services.dialogs.shown.clear();
    Place({true, {"Back"}, {size, 0}});
    EXPECT_EQ(system.CurrentCommand(), nullptr);
    EXPECT_EQ(Drawing()->ObjectCount(), 0);
    EXPECT_EQ(services.dialogs.shown.back(),
              "Inform Text object must have a size greater than zero|Vestrel");
  }
  Place({false, {}, {}});
  EXPECT_EQ(Drawing()->ObjectCount(), 0) << "a cancelled dialog";
}

TEST_F(TextCommandsTest, TheLastAngleIsOfferedRoundedAndAFullTurnIsStoredAsZero) {
  // The second placement answers no numbers, so it keeps the values offered from the first: 359.6
  // degrees offered as 360, and size 1.
  Place({true, {"A"}, {1, 359.6}});
  // The rows keep what they offer.
  const ObjectClass* next = Place({true, {"B"}, {}});
  Remember();
  EXPECT_EQ(Offered("Angle"), 360);
  EXPECT_EQ(Offered("Size"), 1);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->text, "B");
  // 360 degrees is a full turn, so it is stored as an angle of 0.
  EXPECT_NEAR(next->angle, 0.0, 1e-9);
}

TEST_F(TextCommandsTest, MetricSizesAreCentimetresInTheDialogAndInchesInTheDrawing) {
  // In centimetre mode, a remembered size of 1 inch is offered as 2.54. The answer 5.08 cm is
  // stored as 5.08 / 2.54 = 2 inches.
  system.Units = duCentimeters;
  system.TextSize = 1.0;
  Place({true, {"Cuff"}, {5.08, 0}});
  Remember();
  EXPECT_NEAR(Offered("Size"), 2.54, 1e-12);
  EXPECT_NEAR(Drawing()->LastObject()->size, 2.0, 1e-12);

  // The answer has no numbers, so the offered size of 5.08 cm goes back in as 2 inches of width.
  services.dialogs.valueAnswers = {{true, {"Cuff"}, {}}};
  RunOn("CHANGETEXT", fSelectOneObj, {Drawing()->LastObject()});
  Remember();
  EXPECT_NEAR(Offered("Size"), 5.08, 1e-12);
  EXPECT_NEAR(Drawing()->LastObject()->width, 2.0, 1e-12);
}

TEST_F(TextCommandsTest, ChangeTextTakesAnySizeAndTheAngleAsTyped) {
  ObjectClass* text = Drawing()->AddObject('T');
  text->AddPoint(0, 0, 'L');
  text->SetText("old");
  text->SetAngle(0.5);
  services.dialogs.valueAnswers = {{true, {"new"}, {0, 90}}};
  RunOn("CHANGETEXT", fSelectOneObj, {text});
  Remember();
  EXPECT_NEAR(Offered("Angle"), 0.5 / kDegree, 1e-9) << "not rounded";
  EXPECT_EQ(text->text, "new");
  EXPECT_EQ(text->size, 0);
  EXPECT_EQ(text->width, 0);
  EXPECT_NEAR(text->angle, 90 * kDegree, 1e-12);
}

TEST_F(TextCommandsTest, ChangeFontChangesTheTextsOfTheSelectionOnly) {
  ObjectClass* first = Drawing()->AddObject('T');
  first->AddPoint(0, 0, 'L');
  ObjectClass* last = Drawing()->AddObject('T');
  last->AddPoint(0, 2, 'L');
  last->font.Name = "Times";
  ObjectClass* line = AddOutline("LO", {{0, 0}, {1, 1}});
  const AnsiString lineFont = line->font.Name;
  services.dialogs.textAnswers = {"Courier"};
  // Two texts are picked around an outline. Only objects of type 'T' get the new font.
  RunOn("CHANGEFONT", fSelectObj, {first, line, last});  // picked in this order
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  EXPECT_EQ(services.dialogs.shown.front(), "Font Times") << "offers the last pick's font";
  EXPECT_EQ(first->font.Name, "Courier");
  EXPECT_EQ(last->font.Name, "Courier");
  EXPECT_EQ(line->font.Name, lineFont);
  EXPECT_TRUE(PaneHas("Assigning new font Courier "));
}

TEST_F(TextCommandsTest, FontSetsTheDefaultFontOrCancels) {
  // The empty second answer stands for a cancelled font dialog.
  services.dialogs.textAnswers = {"Courier", ""};
  Run("FONT");
  EXPECT_TRUE(system.Called("SelectFontByName Courier"));
  system.ClearRecords();
  Run("FONT");
  EXPECT_TRUE(PaneHas("*Cancel*"));
  EXPECT_FALSE(system.Called("SelectFontByName "));
}

}  // namespace
