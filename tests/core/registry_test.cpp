/*
 * Exercises the command registry through the StepTest fixture. The cases cover which FuncOptions
 * block a command for a given drawing, printer, symbol library and undo state, and show that a
 * blocked or already running command is refused. They also check lookup by name and translated
 * name, what starting a command shows and remembers, the Insert repeat flag, the Plovis list that
 * limits which commands get registered, and the icon pages. RegistryTest builds objects in the
 * current drawing and hides one of them by replacing the drawing interface's visibility predicate.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "core/command_palette.h"
#include "model/drawing.h"
#include "model/undo_store.h"
#include "tests/core/step_test_palette.h"
#include "tests/support/fake_icon.h"

namespace {

using steptest::StepTest;

class RegistryTest : public StepTest {
 public:
  DrawingData* Drawing() const { return SystemAbstract::CurrentDrawing(); }
  // Point i is placed at (i, i) with the 'L' flag; the default of two points fits a piece, and the
  // cases pass 1 for texts, inserts and dots.
  ObjectClass* AddObject(ObjectType type, int points = 2) {
    ObjectClass* object = Drawing()->AddObject(type);
    for (int i = 0; i < points; ++i) object->AddPoint(i, i, 'L');
    return object;
  }
  // Replaces the whole predicate, so only the object from the latest Hide is invisible; the loop
  // below sets the predicate back to null before each case.
  void Hide(ObjectClass* object) {
    services.drawingInterface.visible = [object](const ObjectClass* o) { return o != object; };
  }
};

// Each case builds a drawing state and sets the probe's options, then states whether
// IsCommandBlocked must refuse it; several cases pair an option with the state that lifts it.
TEST_F(RegistryTest, OptionsBlockACommandByTheDrawing) {
  struct Case {
    const char* what;
    FuncOptions options;
    std::function<void(RegistryTest&)> setup;
    bool blocked;
  };
  auto nothing = [](RegistryTest&) {};
  const Case cases[] = {
      {"no object", {fHideNoObj}, nothing, true},
      {"one object", {fHideNoObj}, [](RegistryTest& t) { t.AddObject('T', 1); }, false},
      {"only a hidden object", {fHideNoObj},
       [](RegistryTest& t) { t.Hide(t.AddObject('P')); }, true},
      {"no plaid", {fHideNoPlaid}, [](RegistryTest& t) { t.AddObject('P'); }, true},
      {"a plaid point", {fHideNoPlaid},
       [](RegistryTest& t) { t.AddObject('P')->AddPlaidPoint(1, 1); }, false},
      {"symbol and piece-or-symbol, only text", {fHideNoSymbol, fHideNoPolyOrSymbol},
       [](RegistryTest& t) { t.AddObject('T', 1); }, true},
      {"symbol and piece-or-symbol, an insert", {fHideNoSymbol, fHideNoPolyOrSymbol},
       [](RegistryTest& t) { t.AddObject('I', 1); }, false},
      {"symbol and piece-or-symbol, a library symbol", {fHideNoSymbol, fHideNoPolyOrSymbol},
       [](RegistryTest& t) { t.Drawing()->AddSymbol(std::make_unique<SymbolClass>("S")); },
       false},
      {"symbol alone tests nothing", {fHideNoSymbol}, nothing, false},
      {"piece-or-symbol alone tests nothing", {fHideNoPolyOrSymbol}, nothing, false},
      {"no printer", {fHideNoPrinter},
       [](RegistryTest& t) { t.system.printerPresent = false; }, true},
      {"a printer", {fHideNoPrinter}, nothing, false},
      {"a hidden marker piece counts", {fHideNoMarker},
       [](RegistryTest& t) { t.Hide(t.AddObject('m')); }, false},
      {"no marker piece", {fHideNoMarker}, [](RegistryTest& t) { t.AddObject('P'); }, true},
      {"no symbol library", {fHideNoSymbolLib}, nothing, true},
      {"a symbol library", {fHideNoSymbolLib},
       [](RegistryTest& t) { t.system.SymbolLibrary = std::make_unique<DrawingData>(); }, false},
      {"nothing to undo", {fHideNoUndo}, nothing, true},
      {"nothing to redo", {fHideNoRedo}, nothing, true},
      {"something to undo", {fHideNoUndo},
       [](RegistryTest&) {
         // A committed step is what fHideNoUndo looks for; beginning a step without committing it
         // is not covered here.
         UndoStore.BeginUndoStep("X");
         UndoStore.CommitUndoStep();
       },
       false},
      {"no arrow", {fHideNoArrow}, [](RegistryTest& t) { t.AddObject('P'); }, true},
      {"one arrow", {fHideNoArrow},
       [](RegistryTest& t) { t.AddObject('P')->FirstPoint()->NewArrow(1, 1, "A"); }, false},
      {"one arrow of two needed", {fHideNoTwoArrow},
       [](RegistryTest& t) { t.AddObject('P')->FirstPoint()->NewArrow(1, 1, "A"); }, true},
      {"a hidden object's arrows do not count", {fHideNoArrow},
       [](RegistryTest& t) {
         ObjectClass* o = t.AddObject('P');
         o->FirstPoint()->NewArrow(1, 1, "A");
         t.Hide(o);
       },
       true},
      {"a piece and a hidden marker piece", {fHideNoTwoPoly},
       [](RegistryTest& t) {
         t.AddObject('P');
         t.Hide(t.AddObject('m'));
       },
       false},
      {"one piece of two needed", {fHideNoTwoPoly}, [](RegistryTest& t) { t.AddObject('P'); },
       true},
      {"one visible object of two needed", {fHideNoTwoObj},
       [](RegistryTest& t) {
         t.AddObject('T', 1);
         t.Hide(t.AddObject('P'));
       },
       true},
      {"two objects", {fHideNoTwoObj},
       [](RegistryTest& t) {
         t.AddObject('T', 1);
         t.AddObject('P');
       },
       false},
      {"no piece", {fHideNoPoly}, [](RegistryTest& t) { t.AddObject('T', 1); }, true},
      {"a marker piece is a piece", {fHideNoPoly}, [](RegistryTest& t) { t.AddObject('m'); },
       false},
      {"no group", {fHideNoGroup}, [](RegistryTest& t) { t.AddObject('P'); }, true},
      {"a group", {fHideNoGroup},
       [](RegistryTest& t) { t.AddObject('P')->SetGroupId(3); }, false},
      {"no text", {fHideNoText}, [](RegistryTest& t) { t.AddObject('P'); }, true},
      {"a text", {fHideNoText}, [](RegistryTest& t) { t.AddObject('T', 1); }, false},
      {"no notch", {fHideNoNotch}, [](RegistryTest& t) { t.AddObject('P'); }, true},
      {"a notch", {fHideNoNotch},
       [](RegistryTest& t) {
         ObjectClass* o = t.AddObject('P');
         o->SetPointNotch(o->FirstPoint(), 1);
       },
       false},
      {"no dot", {fHideNoDot}, [](RegistryTest& t) { t.AddObject('P'); }, true},
      {"a dot", {fHideNoDot}, [](RegistryTest& t) { t.AddObject('P', 1); }, false},
      {"options the test does not look at", {fNoFlags, fHideArrow, fSelNoXarcCorner, fSelNoDot,
                                             fHideNoDigitizer},
       nothing, false},
  };
  // Every case shares one fixture, so the undo store, visibility, printer flag and symbol library
  // go back to their defaults before setup runs.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UndoStore.Reset();
    services.drawingInterface.visible = nullptr;
    system.printerPresent = true;
    system.SymbolLibrary.reset();
    c.setup(*this);
    // The options are set after setup because some setup lambdas touch state but never the probe.
    probe->Option = c.options;
    EXPECT_EQ(system.IsCommandBlocked(probe), c.blocked);
  }
}

TEST_F(RegistryTest, ABlockedOrRunningCommandIsNotStarted) {
  // With one object, fHideNoTwoObj blocks move, so Run prints the refusal and starts nothing.
  moveCommand->Option = {fHideNoTwoObj};
  AddObject('P');
  Run("move");
  EXPECT_EQ(system.LastLine(), "Can not run command now");
  EXPECT_EQ(system.CurrentCommand(), nullptr);

  // The second PROBE arrives while the first is still running; it is refused, the stack keeps one
  // entry and the first keeps its state.
  Run("PROBE");
  Run("PROBE");
  EXPECT_EQ(system.LastLine(), "Can not run command now");
  ASSERT_EQ(system.CommandStack.size(), 1u);
  EXPECT_EQ(probe->State, csMovingOne);

  // A name that is not registered is ignored without a word.
  system.ClearRecords();
  Run("NOSUCH");
  EXPECT_TRUE(system.pane.empty());
}

// FindCommand matches the registered name case-insensitively ("probe" finds PROBE) but the
// translated name only as written; CommandExists upper-cases its argument first, so "sonde" exists
// and "Alles" does not.
TEST_F(RegistryTest, LookupByNameAndTranslatedName) {
  probe->NameLang = "SONDE";
  viewCommand->NameLang = "Alles";
  EXPECT_EQ(system.FindCommand("probe"), probe);
  EXPECT_EQ(system.FindCommand("sonde"), nullptr);  // the translated name as written
  EXPECT_EQ(system.FindCommand("SONDE"), probe);
  EXPECT_EQ(system.FindCommand("Alles"), viewCommand);
  EXPECT_TRUE(system.CommandExists("sonde"));
  EXPECT_FALSE(system.CommandExists("Alles"));  // compared upper-cased
  EXPECT_FALSE(system.CommandExists(""));
  // A name made only of blanks finds nothing.
  EXPECT_EQ(system.FindCommand(" \t"), nullptr);
  // The command registered later is found first.
  TFunction& second = Add({.name = "PROBE"});
  EXPECT_EQ(system.FindCommand("PROBE"), &second);
  // The fixed case rule: an accented name matches whatever the locale.
  TFunction& accented = Add({.name = "\xC9TIRER"});
  EXPECT_EQ(system.FindCommand("\xE9tirer"), &accented);
}

// Starting POLY shows its translated name in the command text and the pane, highlights it, returns
// to icon page 0 and records the untranslated "poly" as the last command.
TEST_F(RegistryTest, StartingShowsTheNameAndRemembersARepeatableCommand) {
  polyCommand->NameLang = "POLYLINIE";
  Run("poly");
  EXPECT_EQ(system.CommandText, "POLYLINIE");
  EXPECT_EQ(system.pane.front(), "POLYLINIE");
  EXPECT_TRUE(system.Called("HighlightCommandText"));
  EXPECT_EQ(system.CurrentIconPage, 0);
  EXPECT_EQ(system.LastCommand, "poly");
  // Escape, Cancel from the menu and a mouse move together end POLY, so the next click starts from
  // an idle state.
  system.OnEscape();
  poly.ApplyMenuWord("Cancel");
  system.OnMouseMove(0, 0);
  ASSERT_EQ(system.CurrentCommand(), nullptr);

  // A command without Repeat leaves the last command alone; a click repeats POLY,
  // and the same click is its first point.
  Run("ZOOMALL");
  EXPECT_EQ(system.LastCommand, "poly");
  // The click at (2, 5) both restarts POLY and becomes the first point of its new object.
  system.OnMouseMove(2, 5);
  system.OnMouseClick();
  EXPECT_EQ(system.CurrentCommand(), polyCommand);
  ASSERT_NE(polyCommand->Obj[0], nullptr);
  EXPECT_EQ(polyCommand->Obj[0]->FirstPoint()->x, 2);
  EXPECT_EQ(polyCommand->Obj[0]->FirstPoint()->y, 5);
}

// The flag turns on only when the new last command names Insert and the previous one did too,
// ignoring case as the first pair shows; "insert" after POLY leaves it off.
TEST_F(RegistryTest, InsertRepeatedOnlyForTwoInsertsInARow) {
  system.SetLastCommand("Insert");
  EXPECT_FALSE(system.InsertRepeated);
  system.SetLastCommand("INSERT");
  EXPECT_TRUE(system.InsertRepeated);
  system.SetLastCommand("POLY");
  EXPECT_FALSE(system.InsertRepeated);
  system.SetLastCommand("insert");
  EXPECT_FALSE(system.InsertRepeated);
}

TEST_F(RegistryTest, PlovisListRestrictsTheRegisteredCommands) {
  {
    // The list is read from the user root, so the directory has to exist before the file is
    // written.
    std::filesystem::create_directories(services.UserRoot());
    std::ofstream file(services.UserRoot() / "PlovisCommands.txt", std::ios::binary);
    // Lines end in CR LF, and the blank line sits between the two names.
    file << "poly\r\n\r\nMOVE\r\n";
  }
  system.LoadPlovisCommands();
  // Only POLY comes out, upper-cased; neither the blank line nor the MOVE after it is kept.
  EXPECT_EQ(system.PlovisCommands, (std::vector<AnsiString>{"POLY"}));
  HomeFunctions.Add({.name = "POLY"});
  HomeFunctions.Add({.name = "MOVE"});
  // Registering from HomeFunctions keeps only listed names; MOVE is hidden in the menus, and
  // showing all menu items comes first.
  system.SetUpCommands();
  EXPECT_TRUE(system.CommandExists("POLY"));
  EXPECT_FALSE(system.CommandExists("MOVE"));
  EXPECT_TRUE(system.Called("HideCommand MOVE"));
  EXPECT_EQ(system.calls.front(), "ShowAllMenuItems");
  // The registered commands and HomeFunctions are cleared so later tests see the default set.
  system.ClearCommandList();
  HomeFunctions.Clear();
}

TEST_F(RegistryTest, IconPages) {
  system.CreateIconLists();
  EXPECT_TRUE(system.IconListsCreated);
  EXPECT_TRUE(system.Called("CreateUserButtons"));
  // Pages 0 to 8 exist; 9 and -1 give null rather than failing.
  ASSERT_NE(system.GetIconList(8), nullptr);
  EXPECT_EQ(system.GetIconList(9), nullptr);
  EXPECT_EQ(system.GetIconList(-1), nullptr);
  auto* icon = new testsupport::FakeIcon("POLY");
  icon->visible = true;
  system.GetIconList(7)->Add(icon);
  system.CurrentIconPage = 7;
  system.MarkerMode = true;
  // In marker mode, asking for page 7 lands on page 8, and the icons of the page being left are
  // hidden.
  system.SetIconPage(7);
  EXPECT_EQ(system.CurrentIconPage, 8);
  EXPECT_FALSE(icon->visible);
  EXPECT_TRUE(system.Called("LayoutIconPage"));
  // After the lists are freed, every page lookup gives null again.
  system.FreeIconLists();
  EXPECT_EQ(system.GetIconList(7), nullptr);
}

}  // namespace
