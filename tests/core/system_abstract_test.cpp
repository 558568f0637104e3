/*
 * Checks the global system object installed by the CoreServices guard. The tests cover its
 * starting defaults, the alias names that reach the same fields, and the guard's setup and removal
 * of the global services together with a per-guard settings folder. The last test checks the
 * inch/metric conversion, which depends on Units and TestMode.
 */
#include "core/system_abstract.h"

#include <gtest/gtest.h>

#include "model/undo_store.h"
#include "tests/support/core_services.h"

namespace {

using testsupport::CoreServices;

TEST(SystemObject, StartsWithTheDocumentedDefaults) {
  CoreServices services;
  // SystemObject is the global that the guard has just set to its fake system.
  SystemAbstract& system = *SystemObject;
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  EXPECT_TRUE(system.CommandList.IsEmpty());
  EXPECT_EQ(system.FileName, "NONAME.VES");
  ASSERT_NE(system.Snap, nullptr);
  EXPECT_TRUE(system.Snap->IsOff());
  EXPECT_FALSE(system.Snap->IsActive());
  EXPECT_EQ(system.Snap->Id(), 1);
  EXPECT_FALSE(system.Snap->Snapped);
  EXPECT_EQ(system.Snap->Tolerance, 1.0);
  EXPECT_EQ(system.ArrowDisplay, 1);
  EXPECT_TRUE(system.AskSaveAtClose);
  EXPECT_FALSE(system.Replaying);
  EXPECT_FALSE(system.Started);
  EXPECT_FALSE(system.TestMode);
  EXPECT_FALSE(system.MacroRunning);
  EXPECT_FALSE(system.MarkerMode);
  EXPECT_FALSE(system.InsertRepeated);
  EXPECT_EQ(system.LastCommand, "");
  EXPECT_EQ(system.ActiveSelectionTool, nullptr);
  EXPECT_EQ(system.SymbolLibrary, nullptr);
  ASSERT_NE(system.Recorder, nullptr);
  EXPECT_FALSE(system.Recorder->IsRecording());
  EXPECT_EQ(system.DimFontName, "Vestrel");
  EXPECT_EQ(system.DefaultFontName, "Vestrel");
  EXPECT_FALSE(system.IconListsCreated);
  for (const DigitButtonStruct& button : system.DigitButtons) {
    EXPECT_EQ(button.Text, "None");
    EXPECT_EQ(button.Mode, dbMouseButton);
  }
  EXPECT_EQ(SystemAbstract::CurrentDrawing(), UndoStore.Current());
  // Nothing reached the window system while the object was made.
  EXPECT_TRUE(services.system.calls.empty());
  EXPECT_TRUE(services.system.pane.empty());
}

TEST(SystemObject, OtherNamesReachTheSameFields) {
  CoreServices services;
  SystemAbstract& system = services.system;
  // Values are written through the alias names and read through the main ones. The address checks
  // at the end prove that the two names of each pair refer to the same storage.
  system.AskSaveOnClose = false;
  system.TypedLine = "12,3";
  system.LastCommandName = "LINE";
  system.IconPagesBuilt = true;
  system.MacroFileName = "a.mac";
  system.OpenFileName = "b.ves";
  system.ArrowDisplayFlags = 5;
  system.GradingTableFiles.OpenTitle = "Open Grading Table";
  system.MeasureTableKind.RequiredTableName = "Misses";
  EXPECT_FALSE(system.AskSaveAtClose);
  EXPECT_EQ(system.TypedText, "12,3");
  EXPECT_EQ(system.LastCommand, "LINE");
  EXPECT_TRUE(system.IconListsCreated);
  EXPECT_EQ(system.PendingMacroFile, "a.mac");
  EXPECT_EQ(system.FileToOpen, "b.ves");
  EXPECT_EQ(system.ArrowDisplay, 5);
  EXPECT_EQ(system.GradeDialog.OpenTitle, "Open Grading Table");
  EXPECT_EQ(system.MeasureDialog.RequiredTableName, "Misses");
  EXPECT_EQ(&system.LibraryDrawing, &system.SymbolLibrary);
  EXPECT_EQ(&system.ActiveSelection, &system.ActiveSelectionTool);
}

TEST(SystemObject, ServicesGuardInstallsAndRemovesEveryGlobal) {
  {
    CoreServices services;
    EXPECT_EQ(SystemObject, &services.system);
    EXPECT_EQ(DialogService, &services.dialogs);
    EXPECT_EQ(SelectionService, &services.selection);
    EXPECT_EQ(DrawingNotifier, &services.drawingInterface);
    services.system.WriteNumberSetting("Units", 3);
    services.system.FlushSettings();
    // FlushSettings writes the value to a Config file under the guard's own user root.
    EXPECT_TRUE(std::filesystem::exists(services.UserRoot() / "Config" / "VR.cfg"));
  }
  EXPECT_EQ(SystemObject, nullptr);
  EXPECT_EQ(DialogService, nullptr);
  EXPECT_EQ(SelectionService, nullptr);
  EXPECT_EQ(DrawingNotifier, nullptr);
  // A new guard starts from a new user root: nothing of the last one is read.
  CoreServices services;
  // The default -1 comes back because the new root has no file that holds "Units".
  EXPECT_EQ(services.system.ReadNumberSetting("Units", -1, false), -1);
}

TEST(SystemObject, MetricConversionFollowsUnitsAndTestMode) {
  CoreServices services;
  SystemAbstract& system = services.system;
  struct Case {
    int units;
    bool testMode;
    bool ignoreTestMode;
    double displayed;  // of 1 inch
  };
  // Each case converts 1 inch. A metric unit shows 2.54 unless TestMode is on and not ignored.
  // Units -1 (nothing chosen) and the inch units keep 1.0.
  const Case cases[] = {
      {duInches, false, false, 1.0},      {duFeetInches, false, true, 1.0},
      {duMeters, false, false, 2.54},     {duCentimeters, false, false, 2.54},
      {duCentimeters, true, false, 1.0},  {duCentimeters, true, true, 2.54},
      {-1, false, false, 1.0},
  };
  for (const Case& c : cases) {
    system.Units = c.units;
    system.TestMode = c.testMode;
    EXPECT_DOUBLE_EQ(system.ToDisplayUnits(1.0, c.ignoreTestMode), c.displayed)
        << c.units << " " << c.testMode;
    // Converting the displayed value back must return 1 inch within 1e-15 in every case.
    EXPECT_NEAR(system.ToInternalUnits(c.displayed, c.ignoreTestMode), 1.0, 1e-15);
  }
  // Stored display lengths come back in inches for a metric display.
  system.Units = duCentimeters;
  system.TestMode = false;
  // With the last argument true, the stored 36 is read as a metric display length and turned into
  // inches, 36 / 2.54 ≈ 14.17. With false, the stored value comes back unchanged.
  EXPECT_NEAR(system.ReadNumberSetting("MarkerHeight", 36.0, true), 36.0 / 2.54, 1e-12);
  EXPECT_EQ(system.ReadNumberSetting("MarkerHeight", 36.0, false), 36.0);
}

}  // namespace
