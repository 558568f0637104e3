// CreateSymbol: the name question, the parts and the library drawing.
#include <gtest/gtest.h>

#include "model/drawing.h"
#include "model/symbol.h"
#include "tests/grading/grading_fixture.h"

namespace {

using gradingtest::GradingTest;

class CreateSymbolTest : public GradingTest {
 protected:
  CreateSymbolTest() {
    first = Outline({{5, 7, "A"}, {9, 7, "B"}, {9, 10, "C"}});
    second = Outline({{20, 0, "E"}, {24, 0, "F"}, {24, 4, "G"}});
    Point("A")->NewArrow(1, 2, "A");
    // An older symbol "Collar" of one part.
    std::vector<ObjectClass*> old{second};
    Drawing()->DefineSymbol(old, "Collar", 0, 0);
  }
  std::vector<std::string> SymbolNames() const {
    std::vector<std::string> names;
    for (SymbolClass* symbol : Drawing()->Symbols) names.push_back(symbol->Name());
    return names;
  }
  // Runs the command to its end: names answered from the script, the two pieces
  // picked first then second, the insertion point (2, 3).
  void CreateFromBoth() {
    Run("CREATESYMBOL");
    Pick({{5, 7}, {20, 0}});
    Click(2, 3);
  }

  ObjectClass* first = nullptr;
  ObjectClass* second = nullptr;
};

TEST_F(CreateSymbolTest, ATakenNameAnsweredYesIsRedefinedFromCopiesMovedToTheInsertionPoint) {
  auto library = std::make_unique<DrawingData>();
  std::vector<ObjectClass*> none;
  library->DefineSymbol(none, "Collar", 0, 0);
  library->DefineSymbol(none, "Cuff", 0, 0);
  system.LibraryDrawing = std::move(library);
  services.drawingInterface.nextSymbolName = "Symbol1";
  services.dialogs.textAnswers = {"Collar"};
  services.dialogs.yesNoAnswers = {true};
  CreateFromBoth();

  EXPECT_EQ(services.dialogs.shown[0], "Symbol Symbol1: Collar");
  EXPECT_EQ(services.dialogs.shown[1], "YesNo Redefine symbol Collar?");
  EXPECT_TRUE(PaneHas("Name of new symbol?"));
  EXPECT_TRUE(PaneHas("Symbol created."));
  EXPECT_TRUE(Drawing()->Modified);
  EXPECT_EQ(SymbolNames(), std::vector<std::string>{"Collar"});
  const SymbolClass* symbol = Drawing()->FindSymbol("Collar");
  ASSERT_EQ(symbol->PartCount(), 2);
  // Parts in the reverse of the selection's order (the most recent pick first):
  // the first picked piece is part 1.
  EXPECT_EQ(symbol->Part(0)->Name(), "Collar_OBJ#1");
  EXPECT_EQ(symbol->Part(1)->Name(), "Collar_OBJ#2");
  const PointClass* moved = symbol->Part(0)->FirstPoint();
  EXPECT_EQ(moved->x, 3);
  EXPECT_EQ(moved->y, 4);
  EXPECT_EQ(symbol->Part(1)->FirstPoint()->x, 18);
  // The parts carry no arrows; the objects keep theirs and stay where they were.
  for (const PointClass* p : symbol->Part(0)->Points()) EXPECT_FALSE(p->HasArrow());
  EXPECT_TRUE(Point("A")->HasArrow());
  EXPECT_EQ(Point("A")->x, 5);
  // The library's symbol of that name is gone; its others stay.
  EXPECT_EQ(system.LibraryDrawing->FindSymbol("Collar"), nullptr);
  EXPECT_NE(system.LibraryDrawing->FindSymbol("Cuff"), nullptr);
}

TEST_F(CreateSymbolTest, NoAsksAgainAndAnEmptyNameCancels) {
  services.dialogs.textAnswers = {"Collar", "Sleeve"};
  services.dialogs.yesNoAnswers = {false};
  CreateFromBoth();
  ASSERT_EQ(services.dialogs.shown.size(), 3u);
  EXPECT_EQ(services.dialogs.shown[2], "Symbol Symbol: Collar");
  EXPECT_EQ(SymbolNames(), (std::vector<std::string>{"Sleeve", "Collar"}));
  EXPECT_EQ(Drawing()->FindSymbol("Collar")->PartCount(), 1);

  for (const char* cancelled : std::initializer_list<const char*>{"", nullptr}) {
    services.dialogs.textAnswers.clear();
    if (cancelled) services.dialogs.textAnswers = {cancelled};
    system.pane.clear();
    Run("CREATESYMBOL");
    EXPECT_EQ(system.CurrentCommand(), nullptr);
    EXPECT_TRUE(PaneHas("*Cancel*"));
    EXPECT_EQ(SymbolNames().size(), 2u);
  }
}

}  // namespace
