// SelectLibrary, Insert and Purge. Library files run at once through the headless
// interpreter; the insert dialog's choices are scripted.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "commands/command_families.h"
#include "model/drawing.h"
#include "model/object.h"
#include "model/undo_store.h"
#include "tests/commands/basic_palette_fixture.h"
#include "tests/commands/drafting_fixture.h"
#include "tests/support/test_env.h"

namespace {

using drafting::DraftingTest;
using Insert = testsupport::FakeDialogs::InsertAnswer;

// A library of two symbols, "Button" (a triangle) and "Logo" (a line), drawn and
// then erased as a pattern file's symbol functions do.
constexpr const char* kLibraryMacro =
    "object o;\npoint p;\nselection s;\nmain()\n{\n"
    "  o = newobject(\"poly\",\"USELAYERCOLOR\",\"NONE\",\"SOLID_LINE\",1,1);\n"
    "  p = addpoint(0,0,\"LINE\");\n  p = addpoint(1,0,\"LINE\");\n  p = addpoint(1,1,\"LINE\");\n"
    "  s = newselection(\"OBJECT\");\n  select(s,o);\n  symbol(s,\"Button\",0,0);\n  erase(s);\n"
    "  o = newobject(\"poly\",\"USELAYERCOLOR\",\"NONE\",\"SOLID_LINE\",1,1);\n"
    "  p = addpoint(0,0,\"LINE\");\n  p = addpoint(3,0,\"OPEN\");\n"
    "  s = newselection(\"OBJECT\");\n  select(s,o);\n  symbol(s,\"Logo\",0,0);\n  erase(s);\n"
    "}\n";

// Defines one symbol, then calls a function that does not exist.
constexpr const char* kFailingLibrary =
    "object o;\npoint p;\nselection s;\nmain()\n{\n"
    "  o = newobject(\"poly\",\"USELAYERCOLOR\",\"NONE\",\"SOLID_LINE\",1,1);\n"
    "  p = addpoint(0,0,\"LINE\");\n  p = addpoint(1,0,\"LINE\");\n  p = addpoint(1,1,\"LINE\");\n"
    "  s = newselection(\"OBJECT\");\n  select(s,o);\n  symbol(s,\"Star\",0,0);\n"
    "  p = NoSuchFunction(1);\n}\n";

// Test fixture whose constructor puts the commands of a "Home" palette into the shared command
// list and runs library files through the headless macro runner; its destructor puts the shared
// system state back for the next test.
class SymbolCommandsTest : public DraftingTest {
 protected:
  // The macro runner is set before the file kinds are set up. The list only gets raw pointers from
  // `get()`, so the commands stay owned by `home_`.
  SymbolCommandsTest() {
    system.macroRunner = basictest::RunMacroFileHeadless;
    system.InitFileKinds();
    AddSymbolCommands(home_);
    for (const auto& command : home_.Commands()) system.CommandList.Add(command.get());
  }
  // Members are destroyed after this body runs, so `Flush` drops the list's pointers while `home_`
  // still holds its commands. The library drawing and the undo override are shared state and would
  // otherwise reach later tests.
  ~SymbolCommandsTest() override {
    system.CommandList.Flush(false);
    system.CommandStack.clear();
    system.LibraryDrawing.reset();
    UndoStore.ClearOverride();
  }

  // Writes the bytes under `folder_` and returns the full path, ready to hand to a scripted file
  // dialog.
  std::string WriteFile(const std::string& name, const std::string& bytes) {
    const auto path = folder_.path() / name;
    testsupport::WriteFileBytes(path, bytes);
    return path.string();
  }
  // A square piece with its lower left corner at (x, y), in the drawing.
  static ObjectClass* Square(DrawingData& drawing, double x, double y, double side = 2) {
    ObjectClass* square = drawing.AddObject('P');
    square->AddPoint(x, y, 'L');
    square->AddPoint(x + side, y, 'L');
    square->AddPoint(x + side, y + side, 'L');
    square->AddPoint(x, y + side, 'L');
    return square;
  }
  // The names are sorted so that comparisons do not depend on the order of `drawing.Symbols`.
  static std::vector<std::string> Names(const DrawingData& drawing) {
    std::vector<std::string> names;
    for (const SymbolClass* symbol : drawing.Symbols) names.push_back(symbol->Name());
    std::sort(names.begin(), names.end());
    return names;
  }
  // Counts only log entries that are exactly "Insert", so a test can tell whether a run asked the
  // insert dialog again.
  int InsertDialogs() const {
    return static_cast<int>(std::count(services.dialogs.shown.begin(),
                                       services.dialogs.shown.end(), "Insert"));
  }
  // Replaces any library already held; the reference stays valid until `system.LibraryDrawing` is
  // reset or replaced.
  DrawingData& NewLibrary() {
    system.LibraryDrawing = std::make_unique<DrawingData>();
    return *system.LibraryDrawing;
  }

 private:
  // Owns the commands that `system.CommandList` points at.
  CommandPalette home_{"Home"};
  testsupport::ScopedTempDir folder_;
};

// The drawing defines its own "Button" (a square of side 4) before loading a library that defines
// "Button" and "Logo".
TEST_F(SymbolCommandsTest, SelectLibraryLoadsTheFileAndKeepsTheDrawingsOwnSymbols) {
  ObjectClass* piece = Square(*Drawing(), 0, 0, 4);
  Drawing()->DefineSymbol(std::vector<ObjectClass*>{piece}, "Button", 0, 0);
  const std::string path = WriteFile("Buttons.ves", kLibraryMacro);
  services.dialogs.fileAnswers = {path};
  Run("SELECTLIBRARY");

  EXPECT_EQ(system.CurrentCommand(), nullptr);
  EXPECT_EQ(services.dialogs.shown.front(), "OpenFile Open Library|");
  ASSERT_NE(system.LibraryDrawing, nullptr);
  // The library keeps only "Logo": its "Button" is dropped because the drawing already has a
  // symbol of that name.
  EXPECT_EQ(Names(*system.LibraryDrawing), (std::vector<std::string>{"Logo"}));
  // The macro erased its drawn objects, so the loaded library holds symbols only.
  EXPECT_EQ(system.LibraryDrawing->ObjectCount(), 0);
  EXPECT_EQ(system.DefaultLibrary, path);
  EXPECT_FALSE(system.LibraryLoading);
  EXPECT_EQ(UndoStore.Override(), nullptr);
  // The drawing gained nothing and its Button is its own square.
  EXPECT_EQ(Drawing()->ObjectCount(), 1);
  EXPECT_EQ(Drawing()->FindSymbol("Button")->FirstPart()->PointCount(), 4);
  EXPECT_EQ(Drawing()->FindSymbol("Logo"), nullptr);
}

// Both failures are checked against a library that is already loaded with a "Snap" symbol.
TEST_F(SymbolCommandsTest, SelectLibraryWithoutAReadableLibraryKeepsTheOldOne) {
  DrawingData& old = NewLibrary();
  Square(old, 0, 0);
  old.DefineSymbol(std::vector<ObjectClass*>{old.FirstObject()}, "Snap", 0, 0);
  // The name points into the temp folder next to a real file but names no file, so the load fails
  // on reading rather than on a cancelled dialog.
  const std::string missing = WriteFile("x.txt", "") + "-missing.ves";

  // An empty answer stands for a cancelled file dialog. The second answer is the unreadable path.
  for (const std::string& answer : {std::string(), missing}) {
    SCOPED_TRACE(answer);
    services.dialogs.fileAnswers = {answer};
    system.pane.clear();
    Run("SELECTLIBRARY");
    EXPECT_EQ(system.CurrentCommand(), nullptr);
    EXPECT_TRUE(PaneHas("*Cancel*"));
    EXPECT_EQ(system.LibraryDrawing.get(), &old);
    EXPECT_EQ(Names(old), (std::vector<std::string>{"Snap"}));
    EXPECT_EQ(UndoStore.Override(), nullptr);
  }
  // Neither failure records a default library.
  EXPECT_EQ(system.DefaultLibrary, "");

  // A path handed in advance is taken without asking, once.
  system.LibraryToSelect = missing;
  // The log is cleared so that an empty log proves this run showed no dialog at all.
  services.dialogs.shown.clear();
  Run("SELECTLIBRARY");
  EXPECT_TRUE(services.dialogs.shown.empty());
  // The handed-in path is used up even though its file could not be read.
  EXPECT_EQ(system.LibraryToSelect, "");
}

// The failing macro defines "Star" and then stops on an unknown function.
TEST_F(SymbolCommandsTest, ALibraryThatStopsHalfWayIsNotOffered) {
  // A library is loaded beforehand, so the null check below shows that a failed load also drops
  // the old library.
  NewLibrary();
  services.dialogs.fileAnswers = {WriteFile("broken.ves", kFailingLibrary)};
  Run("SELECTLIBRARY");
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  EXPECT_EQ(system.LibraryDrawing, nullptr);
  EXPECT_FALSE(system.LibraryLoading);
  EXPECT_EQ(UndoStore.Override(), nullptr);
  // The half-defined symbol does not leak into the drawing either.
  EXPECT_EQ(Drawing()->FindSymbol("Star"), nullptr);
}

// Named objects and named groups are copied from the library, moved so that the
// dialog's whole-inch base point comes to the pointer; the click fixes them.
TEST_F(SymbolCommandsTest, InsertOfNamedObjectsAndGroupsFollowsThePointer) {
  // The collar is a square of side 2 at (12,7). The band is a square of side 1 at (15,7), given
  // type 'm'. Both share one library group.
  DrawingData& library = NewLibrary();
  ObjectClass* collar = Square(library, 12, 7);
  ObjectClass* band = Square(library, 15, 7, 1);
  band->SetType('m');
  const int libraryGroup = library.NewGroup();
  collar->SetGroupId(libraryGroup);
  band->SetGroupId(libraryGroup);

  // Kind 1 brings the objects in ungrouped. Kind 2 puts them in one new group of the drawing.
  for (int kind : {1, 2}) {
    SCOPED_TRACE(kind);
    Drawing()->DeleteAllObjects();
    // The answer names the objects to copy and gives the base point (12,7), which is the collar's
    // corner.
    services.dialogs.insertAnswers = {Insert{kind, "Collar", {collar, band}, 12, 7}};
    Run("INSERT");
    Move(5, 5);
    ASSERT_EQ(Drawing()->ObjectCount(), 2);
    // While the pointer moves, the copies are already in the drawing with the base point under the
    // pointer, so (12,7) shows at (5,5).
    EXPECT_EQ(PointsOf(Drawing()->FirstObject()).front(), "5,5,L");
    // The click fixes the offset at (3-12, 4-7) = (-9,-3). The band's (15,7) to (16,8) therefore
    // lands at (6,4) to (7,5).
    Click(3, 4);
    EXPECT_EQ(system.CurrentCommand(), nullptr);
    ObjectClass* first = Drawing()->FirstObject();
    ObjectClass* second = first->Next();
    EXPECT_EQ(PointsOf(first), (std::vector<std::string>{"3,4,L", "5,4,L", "5,6,L", "3,6,L"}));
    EXPECT_EQ(PointsOf(second), (std::vector<std::string>{"6,4,L", "7,4,L", "7,5,L", "6,5,L"}));
    // The band's 'm' type is not copied.
    EXPECT_EQ(second->type, 'P') << "a marker piece comes in as a piece";
    if (kind == 1) {
      EXPECT_EQ(first->groupId, 0);
      EXPECT_EQ(second->groupId, 0);
    } else {
      EXPECT_NE(first->groupId, 0);
      EXPECT_EQ(first->groupId, second->groupId);
    }
    EXPECT_EQ(PointsOf(collar).front(), "12,7,L") << "the library is left alone";
    EXPECT_EQ(band->type, 'm');
  }
}

// Kind 0 inserts a library symbol. Its parts are copied into a vector because the scripted answer
// holds one.
TEST_F(SymbolCommandsTest, InsertOfASymbolDefinesItAndARepeatPlacesItByName) {
  DrawingData& library = NewLibrary();
  Square(library, 0, 0);
  library.DefineSymbol(std::vector<ObjectClass*>{library.FirstObject()}, "Logo", 0, 0);
  std::vector<ObjectClass*> parts;
  for (ObjectClass* part : library.FindSymbol("Logo")->Parts()) parts.push_back(part);

  services.dialogs.insertAnswers = {Insert{0, "Logo", parts, 0, 0}};
  Run("INSERT");
  Click(7, 8);
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  ASSERT_NE(Drawing()->FindSymbol("Logo"), nullptr);
  EXPECT_EQ(Drawing()->FindSymbol("Logo")->PartCount(), 1);
  // Two inserts later give an object count of 2, so the symbol's defining part is not counted
  // among the drawing's objects; only the 'I' object is.
  ObjectClass* insert = Drawing()->LastObject();
  ASSERT_NE(insert, nullptr);
  EXPECT_EQ(insert->type, 'I');
  EXPECT_EQ(insert->symbolName, "Logo");
  EXPECT_EQ(PointsOf(insert), (std::vector<std::string>{"7,8,L"}));

  // The repeat asks nothing: the drawing has the symbol now.
  Run("INSERT");
  Click(1, 2);
  // Only the first run showed the dialog.
  EXPECT_EQ(InsertDialogs(), 1);
  EXPECT_EQ(Drawing()->ObjectCount(), 2);
  EXPECT_EQ(PointsOf(Drawing()->LastObject()), (std::vector<std::string>{"1,2,L"}));

  // Undone, the drawing has no such symbol: the dialog is asked again (and cancelled).
  UndoStore.UndoStep();
  UndoStore.UndoStep();
  ASSERT_EQ(Drawing()->FindSymbol("Logo"), nullptr);
  system.pane.clear();
  Run("INSERT");
  EXPECT_EQ(InsertDialogs(), 2);
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  EXPECT_TRUE(PaneHas("*Cancel*"));
  EXPECT_EQ(Drawing()->ObjectCount(), 0);
}

// Both symbols are defined from the same square. Only "Used" is named by an insert object.
TEST_F(SymbolCommandsTest, PurgeDeletesTheUnusedSymbolsAndSaysSo) {
  Square(*Drawing(), 0, 0);
  for (const char* name : {"Used", "Unused"})
    Drawing()->DefineSymbol(std::vector<ObjectClass*>{Drawing()->FirstObject()}, name, 0, 0);
  // The insert is built by hand with the same shape INSERT makes: type 'I', one point, a symbol
  // name.
  ObjectClass* insert = Drawing()->AddObject('I');
  insert->AddPoint(0, 0, 'L');
  insert->SetSymbolName("Used");
  Run("PURGE");
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  EXPECT_EQ(Names(*Drawing()), (std::vector<std::string>{"Used"}));
  EXPECT_TRUE(PaneHas("All unused symbol definitions deleted. "));
}

}  // namespace
