// NameObject, NamePoint, NameGroup, Group and Explode, run on selections handed in
// as a macro hands them and answered through the scripted dialogs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "commands/command_families.h"
#include "core/macro_input.h"
#include "core/select_type.h"
#include "model/object.h"
#include "tests/commands/drafting_fixture.h"

namespace {

using drafting::DraftingTest;
using Answer = testsupport::FakeDialogs::ValueAnswer;

// Fixture for the naming and grouping commands. It registers them from its own "Home" palette and
// feeds each command its selection through the macro input queue, as a replayed macro would.
class NameCommandsTest : public DraftingTest {
 protected:
  NameCommandsTest() {
    AddNameCommands(home_);
    for (const auto& command : home_.Commands()) system.CommandList.Add(command.get());
  }
  // home_ is a member and is destroyed only after this body runs, so the system's list is emptied
  // before the commands it points to are freed.
  ~NameCommandsTest() override {
    system.CommandList.Flush(false);
    system.CommandStack.clear();
  }

  // Runs a selection command from a macro with these items picked, in order.
  void RunOn(const std::string& name, FuncSelEnum kind, const std::vector<Select>& items) {
    // The queue gets only a raw pointer to the tool, so picked_ keeps the tool alive past
    // RunCommand. reset frees the previous run's tool.
    picked_.reset(system.CreateSelectionTool(kind, {}));
    for (const Select& item : items) picked_->Items.push_back(item);
    // The selection is queued before the command starts, so the command reads it as its input
    // instead of waiting for clicks.
    MacroInputQueue.PushBack({.Selection = picked_.get(), .Kind = PassSelection});
    system.RunCommand(name, true);
  }
  // Whole-object picks: each item has a null point.
  void RunOn(const std::string& name, const std::vector<ObjectClass*>& objects) {
    std::vector<Select> items;
    for (ObjectClass* object : objects) items.push_back({object, nullptr});
    RunOn(name, fSelectObj, items);
  }
  static ObjectClass* Square(double x, double y) {
    // A 2 x 2 square with its lower-left corner at (x, y), all four points of type 'L'.
    return AddOutline("LLLL", {{x, y}, {x + 2, y}, {x + 2, y + 2}, {x, y + 2}});
  }
  // The objects of the drawing, in drawing order.
  static std::vector<ObjectClass*> Objects() {
    std::vector<ObjectClass*> objects;
    // Walks the drawing's linked list from the first object through Next until null.
    for (ObjectClass* object = Drawing()->FirstObject(); object; object = object->Next())
      objects.push_back(object);
    return objects;
  }

 private:
  CommandPalette home_{"Home"};
  // Owner of the selection tool most recently handed to a command.
  std::unique_ptr<SelectType> picked_;
};

TEST_F(NameCommandsTest, NameObjectGivesEverySelectedObjectTheName) {
  ObjectClass* front = Square(0, 0);
  ObjectClass* back = Square(5, 0);
  ObjectClass* other = Square(10, 0);
  other->SetName("Cuff");
  // The answer means accepted, with the text "Front"; it is given to every picked object, not just
  // the first.
  services.dialogs.valueAnswers = {{true, {"Front"}, {}}};
  RunOn("NAMEOBJECT", {front, back});
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  EXPECT_EQ(services.dialogs.shown.back(), "Dialog Object Name: New Name");
  EXPECT_EQ(front->Name(), "Front");
  EXPECT_EQ(back->Name(), "Front");
  // An object that was not picked keeps its own name.
  EXPECT_EQ(other->Name(), "Cuff");
}

TEST_F(NameCommandsTest, NamePointAndNameGroupNameTheirItem) {
  ObjectClass* square = Square(0, 0);
  PointClass* corner = square->FirstPoint()->Next();
  const AnsiString firstName = square->FirstPoint()->Name();
  services.dialogs.valueAnswers = {{true, {"Waist"}, {}}};
  // Picks the second point of the square, so only that point is renamed.
  RunOn("NAMEPOINT", fSelectOnePoint, {{square, corner}});
  EXPECT_EQ(services.dialogs.shown.back(), "Dialog Point Name: New Name");
  EXPECT_EQ(corner->Name(), "Waist");
  EXPECT_EQ(square->FirstPoint()->Name(), firstName);
  EXPECT_EQ(square->Name(), "");

  const int id = Drawing()->NewGroup();
  Drawing()->SetGroupName(id, "Old");
  square->SetGroupId(id);
  services.dialogs.valueAnswers = {{true, {"Sleeve"}, {}}};
  // A group is picked through one of its members with a null point. The name lands on the group,
  // and the member's own name stays empty.
  RunOn("NAMEGROUP", fSelectOneGroup, {{square, nullptr}});
  EXPECT_EQ(services.dialogs.shown.back(), "Dialog Group Name: New Name");
  EXPECT_EQ(Drawing()->GroupName(id), "Sleeve");
  EXPECT_EQ(square->Name(), "");
}

TEST_F(NameCommandsTest, ACancelledNameDialogChangesNoName) {
  ObjectClass* square = Square(0, 0);
  square->SetName("Back");
  square->FirstPoint()->SetName("Hem");
  const int id = Drawing()->NewGroup();
  Drawing()->SetGroupName(id, "Bodice");
  square->SetGroupId(id);
  struct Case {
    const char* command;
    FuncSelEnum kind;
    PointClass* point;
  };
  for (const Case& c : {Case{"NAMEOBJECT", fSelectObj, nullptr},
                        Case{"NAMEPOINT", fSelectOnePoint, square->FirstPoint()},
                        Case{"NAMEGROUP", fSelectOneGroup, nullptr}}) {
    SCOPED_TRACE(c.command);
    // A false first field is the dialog cancelled; the "Changed" text must then be ignored by all
    // three commands.
    services.dialogs.valueAnswers = {{false, {"Changed"}, {}}};
    system.pane.clear();
    RunOn(c.command, c.kind, {{square, c.point}});
    EXPECT_EQ(system.CurrentCommand(), nullptr);
    EXPECT_TRUE(PaneHas("*Cancel*"));
    EXPECT_EQ(square->Name(), "Back");
    EXPECT_EQ(square->FirstPoint()->Name(), "Hem");
    EXPECT_EQ(Drawing()->GroupName(id), "Bodice");
  }
}

TEST_F(NameCommandsTest, GroupMakesOneGroupNamedAfterTheLastPickedGroup) {
  DrawingData* drawing = Drawing();
  ObjectClass* sleeve = Square(0, 0);
  ObjectClass* sleeveLining = Square(0, 5);
  ObjectClass* cuff = Square(5, 0);
  ObjectClass* loose = Square(10, 0);
  ObjectClass* cuffFacing = Square(5, 5);
  const int sleeves = drawing->NewGroup();
  drawing->SetGroupName(sleeves, "Sleeve");
  sleeve->SetGroupId(sleeves);
  sleeveLining->SetGroupId(sleeves);
  const int cuffs = drawing->NewGroup();
  drawing->SetGroupName(cuffs, "Cuff");
  cuff->SetGroupId(cuffs);
  cuffFacing->SetGroupId(cuffs);

  RunOn("GROUP", {sleeve, cuff, loose});
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  EXPECT_TRUE(PaneHas("Group created."));
  // loose had no group before, so any non-zero id on it was made by GROUP.
  const int id = loose->groupId;
  ASSERT_NE(id, 0);
  EXPECT_NE(id, sleeves);
  EXPECT_NE(id, cuffs);
  // sleeve is picked before cuff, so the new group takes the name "Cuff".
  EXPECT_EQ(drawing->GroupName(id), "Cuff") << "the last picked object that had a group";
  // A picked object brings its whole group, so the old groups keep no member.
  for (const ObjectClass* object : {sleeve, sleeveLining, cuff, cuffFacing})
    EXPECT_EQ(object->groupId, id);
  // Every member moved into the new group, so both old groups are left empty.
  EXPECT_FALSE(drawing->GroupHasObjects(sleeves));
  EXPECT_FALSE(drawing->GroupHasObjects(cuffs));
}

TEST_F(NameCommandsTest, GroupOfUngroupedObjectsHasNoNameAndTwoMarkerPiecesAreRefused) {
  ObjectClass* a = Square(0, 0);
  ObjectClass* b = Square(5, 0);
  RunOn("GROUP", {a, b});
  ASSERT_NE(a->groupId, 0);
  EXPECT_EQ(a->groupId, b->groupId);
  EXPECT_EQ(Drawing()->GroupName(a->groupId), "");

  // The extra 'm' argument builds these two outlines as marker pieces.
  ObjectClass* front = AddOutline("LLL", {{0, 0}, {4, 0}, {4, 4}}, 'm');
  ObjectClass* back = AddOutline("LLL", {{6, 0}, {9, 0}, {9, 4}}, 'm');
  RunOn("GROUP", {front, back, a});
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  // Two marker pieces in one pick refuse the whole group with an Inform dialog, even though a
  // third object is picked.
  EXPECT_EQ(services.dialogs.shown.back(),
            "Inform You can not group marker pieces together.|Vestrel");
  EXPECT_EQ(front->groupId, 0);
  EXPECT_EQ(back->groupId, 0);
  // After the refusal, a and b still share the group made above.
  EXPECT_EQ(a->groupId, b->groupId);

  // One marker piece may join other objects.
  RunOn("GROUP", {front, a});
  EXPECT_NE(front->groupId, 0);
  EXPECT_EQ(front->groupId, a->groupId);
}

TEST_F(NameCommandsTest, ExplodingAnInsertLeavesItsPartsAtItsPlace) {
  DrawingData* drawing = Drawing();
  ObjectClass* first = Square(20, 20);
  ObjectClass* left = Square(0, 0);
  ObjectClass* right = Square(3, 0);
  // The symbol is defined from the two squares with its base at (0, 0). The originals are then
  // deleted, so only the insert refers to their shapes.
  drawing->DefineSymbol(std::vector<ObjectClass*>{left, right}, "Button", 0, 0);
  drawing->DeleteObject(left);
  drawing->DeleteObject(right);
  ObjectClass* insert = drawing->AddObject('I');
  // The insert's single point places the symbol's base at (10, 5).
  insert->AddPoint(10, 5, 'L');
  insert->SetSymbolName("Button");
  ObjectClass* last = Square(30, 30);

  RunOn("EXPLODE", {insert});
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  const std::vector<ObjectClass*> objects = Objects();
  ASSERT_EQ(objects.size(), 4u);
  EXPECT_EQ(objects[0], first);
  EXPECT_EQ(objects[3], last);
  EXPECT_EQ(objects[1]->type, 'P');
  // Each part is shifted by the insert's point (10, 5): the square at (0, 0)-(2, 2) becomes (10,
  // 5)-(12, 7), and the one at (3, 0) becomes (13, 5)-(15, 7). The parts take the insert's place
  // between first and last.
  EXPECT_EQ(PointsOf(objects[1]),
            (std::vector<std::string>{"10,5,L", "12,5,L", "12,7,L", "10,7,L"}));
  EXPECT_EQ(PointsOf(objects[2]),
            (std::vector<std::string>{"13,5,L", "15,5,L", "15,7,L", "13,7,L"}));
  EXPECT_NE(drawing->FindSymbol("Button"), nullptr) << "the symbol stays defined";
}

TEST_F(NameCommandsTest, ExplodingAnOutlineMakesOneObjectPerSegmentWithItsAttributes) {
  ObjectClass* before = Square(20, 20);
  // Its segments are a line, an X-C curve over (6, 2), and a line ending at the 'O' point (0, 4).
  ObjectClass* outline = AddOutline("LXCLO", {{0, 0}, {4, 0}, {6, 2}, {4, 4}, {0, 4}});
  outline->layer = 3;
  outline->SetLineWidth(4);
  outline->SetLineStyle(2);
  outline->SetName("Yoke");
  ObjectClass* after = Square(30, 30);

  RunOn("EXPLODE", {outline});
  const std::vector<ObjectClass*> objects = Objects();
  // The outline is replaced by its 3 segments between its neighbours. No segment joins (0, 4) back
  // to (0, 0), and each segment ends with an 'O' point.
  ASSERT_EQ(objects.size(), 5u);
  EXPECT_EQ(objects.front(), before);
  EXPECT_EQ(objects.back(), after);
  EXPECT_EQ(PointsOf(objects[1]), (std::vector<std::string>{"0,0,L", "4,0,O"}));
  EXPECT_EQ(PointsOf(objects[2]), (std::vector<std::string>{"4,0,X", "6,2,C", "4,4,O"}));
  EXPECT_EQ(PointsOf(objects[3]), (std::vector<std::string>{"4,4,L", "0,4,O"}));
  // Each segment copies the outline's layer, line width, line style and name.
  for (std::size_t i = 1; i <= 3; ++i) {
    EXPECT_EQ(objects[i]->layer, 3);
    EXPECT_EQ(objects[i]->GetLineWidth(), 4);
    EXPECT_EQ(objects[i]->GetLineStyle(), 2);
    EXPECT_EQ(objects[i]->Name(), "Yoke");
  }
}

}  // namespace
