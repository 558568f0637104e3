// ChangeObject, ChangeGroup, SetColor, Pattern, SetLine, IdObject, Notch, NotchDir and
// QuickCut, run on selections handed in as a macro hands them and answered through
// the scripted dialogs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "commands/command_families.h"
#include "core/macro_input.h"
#include "core/select_type.h"
#include "model/drawing.h"
#include "model/object.h"
#include "tests/commands/drafting_fixture.h"

namespace {

using drafting::DraftingTest;
using Answer = testsupport::FakeDialogs::ValueAnswer;

// Colours with distinct channels, so an equality check tells which one an object carries.
constexpr DrawColor kNavy{false, 10, 20, 30};
constexpr DrawColor kRed{false, 200, 0, 0};
constexpr DrawColor kChosen{false, 1, 2, 3};
constexpr DrawColor kGreen{false, 0, 128, 0};

// Items of the "Change" list.
enum ChangeItem { kColor = 1, kPattern, kLayer, kLineType, kLineWidth };

// Registers the style commands through a palette of its own; the destructor flushes the command
// list and empties the command stack so no later test sees them.
class StyleCommandsTest : public DraftingTest {
 protected:
  StyleCommandsTest() {
    AddStyleCommands(home_);
    for (const auto& command : home_.Commands()) system.CommandList.Add(command.get());
  }
  ~StyleCommandsTest() override {
    system.CommandList.Flush(false);
    system.CommandStack.clear();
  }

  // Runs a selection command from a macro with these items picked, in order, and
  // then the queued points.
  void RunOn(const std::string& name, FuncSelEnum kind, const std::vector<Select>& items,
             const std::vector<std::pair<double, double>>& points = {}) {
    // picked_ keeps the selection alive for the whole run, since the macro queue holds only
    // picked_.get(); the selection goes in ahead of the points, in the order the command asks for
    // them.
    picked_.reset(system.CreateSelectionTool(kind, {}));
    for (const Select& item : items) picked_->Items.push_back(item);
    MacroInputQueue.PushBack({.Selection = picked_.get(), .Kind = PassSelection});
    for (const auto& [x, y] : points) MacroInputQueue.PushBack({.X = x, .Y = y, .Kind = PassPoint});
    system.RunCommand(name, true);
  }
  void Change(const std::vector<ObjectClass*>& objects, const char* command = "CHANGEOBJECT") {
    std::vector<Select> items;
    for (ObjectClass* object : objects) items.push_back({object, nullptr});
    const bool group = command == std::string("CHANGEGROUP");
    // CHANGEGROUP takes one group, while any other command here picks objects without their group.
    RunOn(command, group ? fSelectOneGroup : fSelectObjectWithoutGroup, items);
  }
  static ObjectClass* Square(double x, double y) {
    return AddOutline("LLLL", {{x, y}, {x + 10, y}, {x + 10, y + 10}, {x, y + 10}});
  }
  static ObjectClass* OpenLine(double x, double y) {
    return AddOutline("LO", {{x, y}, {x + 5, y}});
  }
  // True if the dialog log has this text anywhere, not only at its end.
  bool Shown(const std::string& text) const {
    const auto& shown = services.dialogs.shown;
    return std::find(shown.begin(), shown.end(), text) != shown.end();
  }

 private:
  CommandPalette home_{"Home"};
  std::unique_ptr<SelectType> picked_;
};

TEST_F(StyleCommandsTest, PatternChangesTheClosedOutlinesOnly) {
  ObjectClass* closed = Square(0, 0);
  ObjectClass* open = OpenLine(0, 20);
  services.dialogs.listAnswers = {kPattern};
  services.dialogs.textAnswers = {"SOLID_FILL"};
  Change({closed, open});
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  EXPECT_EQ(services.dialogs.shown.front(),
            "List Change: Color, Pattern, Layer, Line Type, Line Width");
  EXPECT_EQ(services.dialogs.listPreselect, 0);
  // A mixed selection is not refused: the open line is skipped with a notice, the fill dialog
  // still opens on NONE, and only the square takes SOLID_FILL.
  EXPECT_TRUE(Shown("Inform Ignoring the open object(s)|Vestrel"));
  EXPECT_TRUE(Shown("FillPattern NONE"));
  EXPECT_EQ(closed->pattern.Name(), "SOLID_FILL");
  EXPECT_EQ(open->pattern.Name(), "NONE");
  EXPECT_TRUE(PaneHas("SOLID_FILL selected "));

  // Open outlines only: refused, no fill dialog.
  services.dialogs.shown.clear();
  services.dialogs.listAnswers = {kPattern};
  services.dialogs.textAnswers = {"SOLID_FILL"};
  // With only open outlines there is nothing to fill, so the command stops with its own notice
  // before any fill dialog.
  Change({open});
  EXPECT_EQ(services.dialogs.shown.back(),
            "Inform Can not change the fill style of an open object|Vestrel");
  EXPECT_FALSE(Shown("FillPattern NONE"));
  EXPECT_EQ(open->pattern.Name(), "NONE");
}

TEST_F(StyleCommandsTest, LineWidthOffersOneObjectsWidthAndRefusesAnythingButAWholeNumber) {
  ObjectClass* a = Square(0, 0);
  ObjectClass* b = Square(20, 0);
  a->SetLineWidth(3);
  b->SetLineWidth(2);
  // Accepted without typing: one object's own width comes back unchanged.
  services.dialogs.listAnswers = {kLineWidth};
  // Accepting with no text and no number keeps a at 3, the one width the dialog offered.
  services.dialogs.valueAnswers = {{true, {}, {}}};
  Change({a});
  EXPECT_EQ(services.dialogs.shown.back(), "Dialog Line Width: Line Width");
  EXPECT_TRUE(PaneHas("Line width set to 3"));
  EXPECT_EQ(a->GetLineWidth(), 3);

  struct Case {
    const char* why;
    Answer answer;
    int widthA, widthB;
    bool cancelled;
  };
  // With a at 3 and b at 2 the dialog offers empty text, and accepting that cancels, as do a word,
  // 2.5 or −1; declining ends with no cancel line and no change; " 5 " is trimmed and sets both to
  // 5.
  for (const Case& c : {Case{"several objects offer an empty text", {true, {}, {}}, 3, 2, true},
                        Case{"not a number", {true, {"thick"}, {}}, 3, 2, true},
                        Case{"not whole", {true, {"2.5"}, {}}, 3, 2, true},
                        Case{"negative", {true, {"-1"}, {}}, 3, 2, true},
                        Case{"cancelled: done, nothing changes", {false, {"7"}, {}}, 3, 2, false},
                        Case{"a whole number", {true, {" 5 "}, {}}, 5, 5, false}}) {
    SCOPED_TRACE(c.why);
    system.pane.clear();
    services.dialogs.listAnswers = {kLineWidth};
    services.dialogs.valueAnswers = {c.answer};
    Change({a, b});
    EXPECT_EQ(system.CurrentCommand(), nullptr);
    EXPECT_EQ(PaneHas("*Cancel*"), c.cancelled);
    EXPECT_EQ(a->GetLineWidth(), c.widthA);
    EXPECT_EQ(b->GetLineWidth(), c.widthB);
  }
  EXPECT_TRUE(PaneHas("Line width set to 5"));
}

TEST_F(StyleCommandsTest, ColorAndLineTypeGiveTheCurrentStyleWhenTheirDialogIsCancelled) {
  DrawingData* drawing = Drawing();
  drawing->Color = kNavy;
  drawing->LineStyle = 3;
  ObjectClass* a = Square(0, 0);
  ObjectClass* b = Square(20, 0);
  for (ObjectClass* object : {a, b}) {
    object->color = kRed;
    object->SetLineStyle(1);
  }
  services.dialogs.listAnswers = {kColor};
  // No colour answer is scripted, so the colour dialog is cancelled and a and b take the drawing's
  // kNavy instead of keeping kRed; the line-type list likewise gets no second answer, and both
  // take style 3.
  Change({a, b});
  EXPECT_TRUE(Shown("Color 1"));
  services.dialogs.listAnswers = {kLineType};  // and no answer of the style dialog
  Change({a, b});
  EXPECT_TRUE(Shown("LineStyle 3"));
  EXPECT_TRUE(PaneHas("DASHED_LINE selected "));
  for (ObjectClass* object : {a, b}) {
    EXPECT_EQ(object->color, drawing->Color);
    EXPECT_EQ(object->GetLineStyle(), 3);
  }

  // Chosen ones.
  services.dialogs.colorAnswers = {kChosen};
  services.dialogs.listAnswers = {kColor};
  Change({a});
  // Here the line-type list answers 2, which becomes the style number as it stands, and only a
  // changes.
  services.dialogs.listAnswers = {kLineType, 2};
  Change({a});
  EXPECT_EQ(a->color, kChosen);
  EXPECT_EQ(a->GetLineStyle(), 2);
  EXPECT_EQ(b->GetLineStyle(), 3);
}

TEST_F(StyleCommandsTest, LayerPutsTheObjectsOnTheChosenLayerAndCancelsCancel) {
  Drawing()->Layer(4).name = "Lining";
  ObjectClass* a = Square(0, 0);
  ObjectClass* b = Square(20, 0);
  // Layer answers count from one: 5 picks list item 4, Lining, and puts both objects on layer 4.
  services.dialogs.listAnswers = {kLayer, 5};
  Change({a, b});
  EXPECT_EQ(services.dialogs.listTitle, "Layer");
  ASSERT_EQ(services.dialogs.listItems.size(), 24u);
  EXPECT_EQ(services.dialogs.listItems[4], "Lining");
  EXPECT_EQ(a->layer, 4);
  EXPECT_EQ(b->layer, 4);

  // A 0 from either the Change list or the layer list cancels and leaves a on layer 4.
  for (const std::deque<int>& answers : {std::deque<int>{kLayer, 0}, std::deque<int>{0}}) {
    system.pane.clear();
    services.dialogs.listAnswers = answers;
    Change({a});
    EXPECT_TRUE(PaneHas("*Cancel*"));
    EXPECT_EQ(a->layer, 4);
  }
}

TEST_F(StyleCommandsTest, ChangeGroupChangesEveryMemberOfTheGroup) {
  ObjectClass* a = Square(0, 0);
  ObjectClass* b = Square(20, 0);
  ObjectClass* outside = Square(40, 0);
  const int id = Drawing()->NewGroup();
  a->SetGroupId(id);
  b->SetGroupId(id);
  // Answer 3 means layer 2; only a is picked, yet b, in the same group, moves too, while the
  // square outside the group stays on layer 0.
  services.dialogs.listAnswers = {kLayer, 3};
  Change({a}, "CHANGEGROUP");
  EXPECT_EQ(a->layer, 2);
  EXPECT_EQ(b->layer, 2);
  EXPECT_EQ(outside->layer, 0);
}

TEST_F(StyleCommandsTest, SetColorPatternAndSetLineSetTheCurrentStyle) {
  DrawingData* drawing = Drawing();
  services.dialogs.colorAnswers = {kChosen};
  Run("SETCOLOR");
  EXPECT_EQ(drawing->Color, kChosen);
  services.dialogs.textAnswers = {"HATCH_FILL"};
  Run("PATTERN");
  EXPECT_EQ(drawing->FillPattern.Name(), "HATCH_FILL");
  services.dialogs.listAnswers = {4};
  Run("SETLINE");
  EXPECT_EQ(drawing->LineStyle, 4);
  // Each of the three commands refreshes the toolbar once; their dialogs opened on the drawing's
  // styles of the time, NONE and 0.
  EXPECT_EQ(std::count(system.calls.begin(), system.calls.end(), "RefreshToolbar 1"), 3);
  EXPECT_TRUE(Shown("FillPattern NONE"));
  EXPECT_TRUE(Shown("LineStyle 0"));

  Run("IDOBJECT");
  // With no objects IDOBJECT does nothing; once a square exists it toggles the id panel.
  EXPECT_FALSE(system.Called("ToggleIdPanel")) << "nothing to identify";
  Square(0, 0);
  Run("IDOBJECT");
  EXPECT_TRUE(system.Called("ToggleIdPanel"));
}

TEST_F(StyleCommandsTest, NotchSetsAndRemovesNotchesAndNotchDirTwiceRestores) {
  ObjectClass* square = Square(0, 0);
  PointClass* first = square->FirstPoint();
  PointClass* second = first->Next();
  // The notch answer maps straight to the notch number: 2 gives notch 2 on both picked points.
  services.dialogs.listAnswers = {2};
  RunOn("NOTCH", fSelectPoint, {{square, first}, {square, second}});
  EXPECT_EQ(services.dialogs.listTitle, "Notch Type");
  EXPECT_EQ(first->GetNotch(), 2);
  EXPECT_EQ(second->GetNotch(), 2);

  // NotchDir flips one point's side, so running it twice must bring the side back.
  const bool side = first->NotchDir;
  RunOn("NOTCHDIR", fSelectPoint, {{square, first}});
  EXPECT_NE(first->NotchDir, side);
  RunOn("NOTCHDIR", fSelectPoint, {{square, first}});
  EXPECT_EQ(first->NotchDir, side);

  services.dialogs.listAnswers = {6};  // "None"
  RunOn("NOTCH", fSelectPoint, {{square, first}});
  // None clears only first's notch; a 0 answer then cancels and leaves second at 2.
  EXPECT_EQ(first->GetNotch(), 0);
  EXPECT_EQ(second->GetNotch(), 2);

  system.pane.clear();
  services.dialogs.listAnswers = {0};
  RunOn("NOTCH", fSelectPoint, {{square, second}});
  EXPECT_TRUE(PaneHas("*Cancel*"));
  EXPECT_EQ(second->GetNotch(), 2);
}

TEST_F(StyleCommandsTest, QuickCutSplitsASquareIntoTwoHalvesWithItsAttributes) {
  ObjectClass* square = Square(0, 0);
  square->layer = 5;
  square->color = kGreen;
  square->SetPattern(PatternType("SOLID_FILL"));
  square->SetLineWidth(3);
  // The picks land on the outline point nearest to them.
  RunOn("QUICKCUT", fSelectOneObj, {{square, nullptr}}, {{5, -0.5}, {5, 10.5}});
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  ASSERT_EQ(Drawing()->ObjectCount(), 2) << "the construction line is gone";
  ObjectClass* piece = Drawing()->LastObject();
  ASSERT_NE(piece, square);
  // The picks land on (5,0) and (5,10), cutting the square of area 100 into halves of 50; absolute
  // values ignore which way each outline turns.
  EXPECT_NEAR(std::fabs(SignedArea(square)), 50, 1e-9);
  EXPECT_NEAR(std::fabs(SignedArea(piece)), 50, 1e-9);
  // The new piece is of type P and copies the square's layer, colour, pattern and line width.
  EXPECT_EQ(piece->type, 'P');
  EXPECT_EQ(piece->layer, 5);
  EXPECT_EQ(piece->color, square->color);
  EXPECT_EQ(piece->pattern.Name(), "SOLID_FILL");
  EXPECT_EQ(piece->GetLineWidth(), 3);
}

}  // namespace
