// PrintSelect and PrintRegion as a user runs them: which region reaches the print
// form, and what they leave behind in the drawing and on the screen.
#include <gtest/gtest.h>

#include <string>

#include "model/drawing.h"
#include "model/object.h"
#include "tests/commands/basic_palette_fixture.h"
#include "tests/support/model_builders.h"

namespace {

using basictest::BasicPaletteTest;

// The print form's record of a region: mode 2, then left, right, top and bottom.
std::string RegionShown(double left, double right, double top, double bottom) {
  return "Print 2 " + std::to_string(left) + " " + std::to_string(right) + " " +
         std::to_string(top) + " " + std::to_string(bottom);
}

int ObjectsNamed(const DrawingData* drawing, const AnsiString& name) {
  int n = 0;
  for (const ObjectClass* o = drawing->FirstObject(); o; o = o->Next()) n += o->Name() == name;
  return n;
}

class PrintCommandsTest : public BasicPaletteTest {
 protected:
  PrintCommandsTest() { AddSquare(*Drawing()); }
};

TEST_F(PrintCommandsTest, PrintSelectPrintsTheBoxOfWholeGroupsAndLeavesNothingSelected) {
  DrawingData* drawing = Drawing();
  ObjectClass* square = drawing->FirstObject();
  // The square shares its group with a piece far up and left; a second group's
  // piece reaches furthest right.
  ObjectClass* partner =
      testsupport::AddOutline(*drawing, "LLL", {{-3, 20}, {4, 20}, {4, 34}});
  ObjectClass* other = testsupport::AddOutline(*drawing, "LLL", {{20, 5}, {25, 5}, {25, 30}});
  const int first = drawing->NewGroup();
  square->SetGroupId(first);
  partner->SetGroupId(first);
  other->SetGroupId(drawing->NewGroup());

  Run("PRINTSELECT");
  Click(10, 5);
  Click(25, 10);
  system.OnEscape();  // done picking; the next input ends the step
  Move(25, 10);

  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0], RegionShown(-3, 25, 34, 0));
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  EXPECT_EQ(system.LastLine(), "Command :");
  for (const ObjectClass* o = drawing->FirstObject(); o; o = o->Next()) {
    EXPECT_EQ(o->HighlightFlags & DrawFlags::kHighlightMask, 0u);
    EXPECT_EQ(o->flags & ObjectClass::kConstructionFlag, 0);
  }
  EXPECT_EQ(drawing->ObjectCount(), 3);
}

TEST_F(PrintCommandsTest, PrintRegionGivesOneRegionWhicheverCornerComesFirst) {
  struct Case {
    double x1, y1, x2, y2;
  };
  for (const Case& c : {Case{2, 3, 12, 18}, Case{12, 18, 2, 3}, Case{2, 18, 12, 3},
                        Case{12, 3, 2, 18}}) {
    SCOPED_TRACE(std::to_string(c.x1) + "," + std::to_string(c.y1));
    dialogs.shown.clear();
    screen->Clear();
    Run("PRINTREGION");
    Click(c.x1, c.y1);
    Move(7, 7);
    EXPECT_EQ(ObjectsNamed(Drawing(), "MoveLine"), 1) << "the rubber rectangle follows";
    Move(c.x2, c.y2);
    Click(c.x2, c.y2);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0], RegionShown(2, 12, 18, 3));
    EXPECT_EQ(system.CurrentCommand(), nullptr);
    EXPECT_EQ(ObjectsNamed(Drawing(), "MoveLine"), 0);
    EXPECT_EQ(Drawing()->ObjectCount(), 1);
    EXPECT_TRUE(screen->XorResidue().empty()) << "the rectangle is erased from the screen";
  }
}

TEST_F(PrintCommandsTest, PrintRegionCancelledAfterTheFirstCornerPrintsNothingAndLeavesNoRectangle) {
  Run("PRINTREGION");
  Click(2, 3);
  Move(8, 9);
  system.OnEscape();
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(ObjectsNamed(Drawing(), "MoveLine"), 0);
  EXPECT_EQ(Drawing()->ObjectCount(), 1);
}

}  // namespace
