/*
 * Tests that settings pass correctly between live values, the settings store and the settings
 * file. The main group is written by SaveSettings and read by LoadSettings, the second group by
 * SaveMoreSettings and LoadMoreSettings. Each test sets up a settings file through the fixture
 * (given text, no file, or the store reopened), loads it, and checks where each value lands. The
 * places checked are the system, the current drawing, the screen renderer, the undo store, the
 * snap and the call records of the fake services. The fixture puts back the process-wide values
 * these loads change.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/system_buffer.h"
#include "model/drawing.h"
#include "tests/core/settings_fixture.h"

namespace {

using settingstest::SettingsFixture;
using testsupport::FakeDrawingInterface;

class SettingsKeys : public SettingsFixture {};

// Places the given lines under the VESTREL key. The lines must be indented by two spaces to belong
// to it in YAML.
std::string SettingsText(const std::string& lines) { return "---\nVESTREL: \n" + lines; }

// Every live value of the main group away from its default.
SystemBuffer EditedOptions() {
  SystemBuffer r;
  r.DxfScale = 25.4;
  r.DxfMode = 2;
  r.ShowDxfOnLoad = false;
  r.DxfOpenScript = "open.mac";
  r.DxfSaveScript = "save.mac";
  r.SnapDistance = 2.25;
  r.QuickMenu = false;
  r.XarcPieces = 48;
  r.DefaultDesigner = "Smith";
  r.DefaultCollection = "Spring";
  r.ShowStartForm = false;
  r.StartFormOption = 2;
  r.OffsetLines = 0.0;
  r.DimFontName = "Dim font";
  r.DefaultFontName = "Text font";
  r.DotWidth = 0.15;
  r.DefaultLayer = 5;
  r.MarkerHeight = 58.5;
  r.MarkerStepX = 0.5;
  r.MarkerStepY = 0.25;
  r.MarkerBaseX = 3;
  r.MarkerBaseY = -2;
  r.ShowAdvanceConfiguration = true;
  r.ShowIconPane = false;
  r.ShowPromptPane = false;
  r.ShowStatusPane = false;
  r.Units = 1;
  r.GridOn = true;
  r.ShowAddArrowForm = false;
  r.BackGroundColor = false;
  r.BoltWidth = 45;
  r.SnapType = 7;
  r.MarkerStyleName = "Jacket";
  r.MarkerFabric = "Wool";
  r.MarkerNote0 = "first";
  r.MarkerNote1 = "second";
  r.MarkerNote2 = "third";
  r.GridShown = 1.0;
  r.CurrentLineWidth = 3;
  r.GridScale = 0.5;
  r.NotchScale = 1.5;
  r.DisplayMarker = 1.0;
  r.DisplayMarkerArea = true;
  r.BackgroundBitmapName = "back.bmp";
  r.DisplayIdObjectPanel = 1.0;
  r.MaxFileHistory = 5;
  r.MaxUndoHistory = 3;
  r.DimSize = 0.25;
  r.DimArrowSize = 0.35;
  r.DimAway = 0.75;
  r.PatternStyle = 3;
  r.LineStyle = 2;
  r.Color = 255;
  r.ShowFileGlobalTab = 1.0;
  r.ShowFilePath = 1.0;
  r.UseWindowsBrowser = 1.0;
  return r;
}

// What the configuration of defaults does on OK: the live options are written and
// come back unchanged at the next load, whichever group holds each key.
TEST_F(SettingsKeys, MainGroupRoundTripsEveryOption) {
  const SystemBuffer edited = EditedOptions();
  // Applying and then filling must give the same buffer, which shows each field has a live place
  // to be stored in.
  system.ApplyConfigureData(edited);
  SystemBuffer live;
  system.FillConfigureData(live);
  ASSERT_EQ(live, edited);

  // Both groups are saved, since a key may be held by either one.
  system.SaveSettings();
  system.SaveMoreSettings();
  ReopenSettings();
  SystemBuffer blank;
  blank.Units = edited.Units;  // read at start-up, not by the group
  // A blank buffer wipes the live values, so anything equal to edited afterwards must have come
  // from the file.
  system.ApplyConfigureData(blank);
  system.LoadSettings();

  SystemBuffer loaded;
  system.FillConfigureData(loaded);
  EXPECT_EQ(loaded, edited);
  // Units is written by this save as "1" even though the group load does not read it.
  EXPECT_EQ(Stored("Units"), "1");
}

TEST_F(SettingsKeys, HandEditedValuesTakeDefaultsOrAreBroughtIntoRange) {
  UseSettingsFile(testsupport::ReadFileBytes(std::string(VESTREL_TEST_DATA_DIR) +
                                             "/core/settings_hand_edited.cfg"));
  // Snap mode 2 is set before loading so the test can see that an invalid snap id leaves it in
  // place.
  system.Snap = system.CreateSnap(2, false);
  system.LoadSettings();

  const DrawingData& d = *drawing;
  EXPECT_EQ(d.YardageUnit, 36.0) << "a bolt width of 0";
  EXPECT_TRUE(d.Color.UseLayer) << "-1 is the layer's colour";
  EXPECT_EQ(system.DefaultDesigner, "") << "'..' is no folder name";
  EXPECT_EQ(system.DefaultCollection, "") << "a path is no folder name";
  EXPECT_DOUBLE_EQ(screen->DotWidth, 0.1) << "a comma is no decimal point";
  EXPECT_EQ(system.DxfMode, 0);
  EXPECT_EQ(d.GridSpacing, 1.0) << "an infinite grid";
  EXPECT_EQ(system.MaxFileHistory, 0);
  EXPECT_EQ(UndoStore.Maximum(), 0) << "an undo history below 1";
  EXPECT_EQ(system.Snap->Id(), 2) << "an id of no snap kind keeps the mode";
  // An out-of-range curve piece count is raised to the minimum.
  EXPECT_EQ(static_cast<int>(XarcPieces), kXarcPiecesMin);
}

TEST_F(SettingsKeys, StoredValuesReachTheirLivePlaces) {
  struct Case {
    const char* name;
    std::string lines;
    std::function<void(SettingsKeys&)> check;
  };
  // 65280 is 255 × 256, which unpacks to a middle channel of 255 and 0 in the other two.
  const Case cases[] = {
      {"undo maximum follows the file history", "  MaxFileHistory: 12\n",
       [](SettingsKeys&) { EXPECT_EQ(UndoStore.Maximum(), 12); }},
      {"snap type 0 keeps the mode", "  SnapType: 0\n",
       [](SettingsKeys& t) { EXPECT_EQ(t.system.Snap->Id(), 4); }},
      {"snap type 9 asks no distance", "  SnapType: 9\n",
       [](SettingsKeys& t) {
         EXPECT_EQ(t.system.Snap->Id(), 9);
         EXPECT_TRUE(t.services.dialogs.shown.empty());
       }},
      {"fill pattern by index", "  PatternStyle: 7\n",
       [](SettingsKeys& t) { EXPECT_EQ(t.drawing->FillPattern.Name(), "HATCH"); }},
      {"packed colour", "  Color: 65280\n",
       [](SettingsKeys& t) { EXPECT_EQ(t.drawing->Color, (DrawColor{false, 0, 255, 0})); }},
      {"black background", "  BackGroundColor: 0\n",
       [](SettingsKeys& t) { EXPECT_FALSE(t.screen->BackgroundWhite); }},
      {"id panel", "  DisplayIdObjectPanel: 1\n",
       [](SettingsKeys& t) { EXPECT_TRUE(t.system.Called("ShowIdPanel 1")); }},
      {"offset lines told", "  OffsetLines: 0\n",
       [](SettingsKeys& t) {
         EXPECT_EQ(t.services.drawingInterface.notifications.back(),
                   (FakeDrawingInterface::Notification{"OffsetLines", false}));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseSettingsFile(SettingsText(c.lines));
    // Every case starts with snap mode 4, so "keeps the mode" expects 4.
    system.Snap = system.CreateSnap(4, false);
    // Dialogs and call records are cleared so each check sees only this case's load.
    services.dialogs.shown.clear();
    system.ClearRecords();
    system.LoadSettings();
    c.check(*this);
  }
}

// Six lengths follow the display units, in test mode too only as inches.
TEST_F(SettingsKeys, DisplayUnitLengthsAreStoredInDisplayUnits) {
  struct Case {
    int units;
    bool testMode;
    const char* storedMarker;  // the default fabric width, saved in display units
    const char* storedSnap;
    double step;  // the default stripe step, 1 in display units, in inches
  };
  // In centimetres, 36 inches is stored as 91.44 and 1 inch as 2.54, while a step of 1 cm is
  // 1/2.54 inch. In test mode the meter display stores inches.
  const Case cases[] = {
      {duInches, false, "36", "1", 1.0},
      {duCentimeters, false, "91.44", "2.54", 1.0 / 2.54},
      {duMeters, true, "36", "1", 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.units);
    // With no settings file, every value loads as its default.
    UseNoSettingsFile();
    system.Units = c.units;
    system.TestMode = c.testMode;
    system.LoadSettings();
    // The defaults are lengths in inches in every display, but for the stripe
    // steps, which are 1 in the display's units.
    EXPECT_EQ(drawing->MarkerArea.width, 36.0);
    EXPECT_EQ(system.SnapDistance, 1.0);
    EXPECT_DOUBLE_EQ(drawing->MarkerArea.stepX, c.step);
    EXPECT_DOUBLE_EQ(drawing->MarkerArea.stepY, c.step);

    system.SaveSettings();
    EXPECT_EQ(Stored("MarkerHeight"), c.storedMarker);
    EXPECT_EQ(Stored("SnapDistance"), c.storedSnap);
    // The stripe steps are 1 in the display's own units, so they are stored as "1" in each case.
    EXPECT_EQ(Stored("MarkerStepX"), "1");
    EXPECT_EQ(Stored("MarkerStepY"), "1");
    EXPECT_EQ(Stored("BoltWidth"), "36") << "other lengths stay in inches";
  }
}

TEST_F(SettingsKeys, NumbersAreWrittenWithAPointUnderACommaLocale) {
  testsupport::ScopedCommaLocale comma;
  // The test is skipped when the machine has no comma locale.
  if (!comma.active()) GTEST_SKIP() << "no comma locale on this machine";
  UseNoSettingsFile();
  system.Units = duInches;
  system.TextSize = 2.5;
  system.SaveSettings();
  system.SaveMoreSettings();
  const std::string text = SettingsFileText();
  // Numbers must be written with a point even under the comma locale.
  EXPECT_NE(text.find("  DotWidth: 0.1\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  TextSize: 2.5\n"), std::string::npos) << text;

  ReopenSettings();
  // The values are overwritten so the reload must bring back the stored ones.
  screen->DotWidth = 1.0;
  system.TextSize = 1.0;
  system.LoadMoreSettings();
  EXPECT_DOUBLE_EQ(screen->DotWidth, 0.1);
  EXPECT_DOUBLE_EQ(system.TextSize, 2.5);
}

// The menu checks show the display state held before the main group replaced it.
TEST_F(SettingsKeys, SecondGroupChecksMenusBeforeTheMainGroupIsRead) {
  UseSettingsFile(SettingsText("  DisplayMarker: 1\n  GridOn: 1\n  ShowVertices: 1\n"));
  // The grid is off and marker mode false beforehand, so the menu check must show 0 while the file
  // turns both on.
  drawing->GridOn = false;
  system.MarkerMode = false;
  system.LoadMoreSettings();

  EXPECT_TRUE(system.Called("CheckGridMenu 0"));
  EXPECT_TRUE(drawing->GridOn);
  EXPECT_TRUE(system.MarkerMode);
  EXPECT_TRUE(system.Called("CheckShowVertexMenu 1"));
  EXPECT_TRUE(drawing->VerticesOn && system.ShowVertices);
  // The first notification is for the vertices, sent as the file turns them on.
  EXPECT_EQ(services.drawingInterface.notifications.front(),
            (FakeDrawingInterface::Notification{"Vertices", true, false}));
}

}  // namespace
