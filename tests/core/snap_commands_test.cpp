/*
 * Tests of the snap commands on the system object. Each switch command installs a mode by id,
 * shows its status line in the pane and repaints once. The factory builds only ids 1 to 9. The
 * grid switch turns on and draws a grid that is off. A replaced mode erases its marker. The
 * measured distance and offset dialogs show values in display units and store inches. The fixture
 * installs a recording renderer as the screen graphics and drives the system through fake
 * services, whose dialogs answer from queued answers and record what they showed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/snap_modes.h"
#include "core/system_abstract.h"
#include "model/drawing.h"
#include "model/graphics.h"
#include "tests/support/core_services.h"
#include "tests/support/model_builders.h"
#include "tests/support/recording_graphics.h"

namespace {

using testsupport::CoreServices;
using testsupport::FakeDialogs;
using testsupport::RecordingGraphics;
using testsupport::ScopedCurrentDrawing;

class SnapCommands : public ::testing::Test {
 protected:
  // The renderer pointer is taken before the move, because after it the screen graphics owns the
  // renderer and screen is only a borrowed pointer.
  SnapCommands() {
    auto renderer = std::make_unique<RecordingGraphics>();
    screen = renderer.get();
    SetScreenGraphics(std::move(renderer));
  }
  // Clears the global screen graphics so that no later test draws on this fixture's renderer.
  ~SnapCommands() override { SetScreenGraphics(nullptr); }

  CoreServices services;
  // A reference into services, so services must be declared before it to be built first.
  SystemAbstract& system = services.system;
  ScopedCurrentDrawing drawing;
  RecordingGraphics* screen = nullptr;
};

TEST_F(SnapCommands, EachSwitchInstallsItsModeAndSaysSo) {
  struct Case {
    std::function<void(SystemAbstract&)> command;
    int id;
    std::string status;
  };
  // Ids run from 1 for Off to 8 for Offset, and each status line is the pane text the switch
  // writes.
  const Case cases[] = {
      {[](SystemAbstract& s) { s.SnapToGrid(); }, 2, " *Snap to Grid* -"},
      {[](SystemAbstract& s) { s.SnapToEndPoint(); }, 3, " *Snap to EndPoint* -"},
      {[](SystemAbstract& s) { s.SnapToNearest(); }, 4, " *Snap to Nearest* -"},
      {[](SystemAbstract& s) { s.SnapToOrtho(); }, 5, " *Snap to Ortho* -"},
      {[](SystemAbstract& s) { s.SnapToMidPoint(); }, 6, " *Snap to MidPoint* -"},
      {[](SystemAbstract& s) { s.SnapToIntersection(); }, 7, " *Snap to Intersection* -"},
      {[](SystemAbstract& s) { s.SnapToOffset(); }, 8, " *Snap to Offset* -"},  // even when cancelled
      {[](SystemAbstract& s) { s.SnapOff(); }, 1, " *Snap OFF* -"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    // Records are cleared before each command, so the pane holds only this command's line and the
    // repaint count starts at zero.
    services.system.ClearRecords();
    c.command(system);
    ASSERT_NE(system.Snap, nullptr);
    EXPECT_EQ(system.Snap->Id(), c.id);
    EXPECT_EQ(services.system.pane, std::vector<std::string>{c.status});
    EXPECT_EQ(services.system.repaints, 1);
  }
}

TEST_F(SnapCommands, FactoryMakesTheNineModesAndNothingElse) {
  const char* names[] = {"Off",     "Grid",     "EndPoint",     "Nearest",          "Ortho",
                         "MidPoint", "Intersection", "Offset", "Measured Distance"};
  // With ask false each mode is made without a dialog; names[id - 1] maps id 1 to "Off".
  for (int id = 1; id <= 9; ++id) {
    std::unique_ptr<SnapType> mode = system.CreateSnap(id, false);
    ASSERT_NE(mode, nullptr) << id;
    EXPECT_EQ(mode->Id(), id);
    EXPECT_EQ(mode->Name(), names[id - 1]);
  }
  // Ids outside 1 to 9 give no mode even with ask set.
  for (int id : {0, -1, 10}) EXPECT_EQ(system.CreateSnap(id, true), nullptr) << id;
  EXPECT_TRUE(services.dialogs.shown.empty());  // no dialog without ask
}

TEST_F(SnapCommands, SwitchingToGridTurnsTheGridOnAndDrawsIt) {
  // A fresh drawing starts with the grid off, so the first switch must notify {"Grid", true} and
  // draw primitives.
  ASSERT_FALSE(drawing->GridOn);
  system.SnapToGrid();
  EXPECT_TRUE(drawing->GridOn);
  EXPECT_EQ(services.drawingInterface.notifications,
            (std::vector<testsupport::FakeDrawingInterface::Notification>{{"Grid", true}}));
  EXPECT_FALSE(screen->Primitives.empty());

  // A grid already shown stays as it is.
  screen->Clear();
  // Both records are emptied so the second switch is shown to send no notification and draw
  // nothing.
  services.drawingInterface.notifications.clear();
  system.SnapToGrid();
  EXPECT_TRUE(drawing->GridOn);
  EXPECT_TRUE(services.drawingInterface.notifications.empty());
  EXPECT_TRUE(screen->Primitives.empty());
}

TEST_F(SnapCommands, ReplacingTheModeErasesItsMarker) {
  // The marker can only be shown with SnapOff false; once shown it leaves one XOR residue, which
  // the mode change must take away.
  screen->SnapOff = false;
  system.SnapToEndPoint();
  screen->SnapCursorX = 2.0;
  screen->SnapCursorY = 3.0;
  screen->ShowSnapMarker();
  ASSERT_EQ(screen->XorResidue().size(), 1u);
  system.SnapToNearest();
  EXPECT_TRUE(screen->XorResidue().empty());
  EXPECT_FALSE(screen->SnapMarkerShown);
}

TEST_F(SnapCommands, MeasuredDistanceReplacesTheModeOnlyWhenItsDialogIsAccepted) {
  system.Units = duCentimeters;
  system.SnapDistance = 1.0;
  system.SnapToEndPoint();
  services.system.ClearRecords();

  // A cancelled answer keeps mode 3 and the distance of 1.0, but the pane still names the measured
  // distance mode.
  services.dialogs.valueAnswers.push_back({false, {}, {}});
  system.SnapToMeasuredDistance();
  EXPECT_EQ(system.Snap->Id(), 3);
  EXPECT_EQ(system.SnapDistance, 1.0);
  EXPECT_EQ(services.system.pane, std::vector<std::string>{" *Snap to Measured Distance* -"});

  services.system.ClearRecords();
  // The accepted 5.08 is in centimetres and is stored as 5.08 / 2.54 = 2.0 inches; the pane then
  // asks for the reference point first.
  services.dialogs.valueAnswers.push_back({true, {}, {5.08}});
  system.SnapToMeasuredDistance();
  ASSERT_EQ(services.dialogs.valueNumbers.size(), 1u);
  EXPECT_EQ(services.dialogs.valueCaption, "Snap to Measured Distance");
  EXPECT_EQ(services.dialogs.valueNumbers[0].first, "Distance :");
  EXPECT_EQ(system.Snap->Id(), 9);
  EXPECT_NEAR(system.SnapDistance, 2.0, 1e-12);  // 5.08 cm
  EXPECT_EQ(services.system.pane,
            std::vector<std::string>{" *Select reference point*  *Snap to Measured Distance* -"});
}

TEST_F(SnapCommands, OffsetDialogEditsBothOffsetsInDisplayUnits) {
  system.Units = duCentimeters;
  system.SnapOffset1 = 1.0;
  system.SnapOffset2 = 0.5;
  // The dialog offers the values in centimetres; an answer is taken back in inches.
  services.dialogs.valueAnswers.push_back({true, {}, {7.62, 2.54}});
  // With ask set the offset mode shows one dialog with two distance fields; 7.62 cm and 2.54 cm
  // come back as 3.0 and 1.0 inches.
  std::unique_ptr<SnapType> mode = system.CreateSnap(8, true);
  EXPECT_TRUE(mode->Accepted);
  EXPECT_EQ(services.dialogs.shown.back(), "Dialog Snap to Offset: Distance :, Distance :");
  EXPECT_NEAR(system.SnapOffset1, 3.0, 1e-12);
  EXPECT_NEAR(system.SnapOffset2, 1.0, 1e-12);

  // Cancelled: the mode is still made, with the offsets as they were.
  std::unique_ptr<SnapType> cancelled = system.CreateSnap(8, true);
  // No answer is queued for this call, so Accepted is false and both offsets keep 3.0 and 1.0.
  EXPECT_FALSE(cancelled->Accepted);
  EXPECT_NEAR(system.SnapOffset1, 3.0, 1e-12);
  EXPECT_NEAR(system.SnapOffset2, 1.0, 1e-12);
}

TEST_F(SnapCommands, ChooserPreselectsTheActiveModeAndInstallsTheChosenOne) {
  system.SnapToEndPoint();
  services.system.ClearRecords();
  // The status line uses the translated mode name, while the list entries stay as fixed upper-case
  // text.
  services.system.translations["Grid"] = "Raster";

  struct Case {
    int answer;
    int id;
    std::string status;
  };
  // Answer 0 cancels and keeps the mode with no repaint; other answers are mode ids. The last case
  // follows Off, so the preselected entry is index 0 and Off is chosen again.
  const Case cases[] = {
      {0, 3, " *Snap to EndPoint* -"},  // cancelled: the mode stays
      {2, 2, " *Snap to Raster* -"},
      {1, 1, " *Snap OFF* -"},
      {FakeDialogs::kListPreselected, 1, " *Snap OFF* -"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    const int before = system.Snap->Id();
    services.system.ClearRecords();
    services.dialogs.listAnswers.push_back(c.answer);
    system.ChangeSnapMode();
    EXPECT_EQ(services.dialogs.listTitle, "Snap");
    EXPECT_EQ(services.dialogs.listItems,
              (std::vector<AnsiString>{"SNAP OFF", "GRID", "END-POINT", "NEAREST", "ORTHO",
                                       "MID-POINT", "INTERSECTION", "OFFSET",
                                       "MEASURED DISTANCE"}));
    // The preselected entry is zero-based: id 3 preselects index 2.
    EXPECT_EQ(services.dialogs.listPreselect, before - 1);
    EXPECT_EQ(system.Snap->Id(), c.id);
    EXPECT_EQ(services.system.pane, std::vector<std::string>{c.status});
    EXPECT_EQ(services.system.repaints, c.answer == 0 ? 0 : 1);
  }
}

TEST_F(SnapCommands, ChosenMeasuredDistanceIsInstalledEvenWhenItsDialogIsCancelled) {
  // List answer 9 picks measured distance; its dialog gets no queued answer, yet unlike
  // SnapToMeasuredDistance the mode is still installed.
  services.dialogs.listAnswers.push_back(9);
  system.AskSnapMode();
  EXPECT_EQ(system.Snap->Id(), 9);
  EXPECT_EQ(services.dialogs.shown.back(), "Dialog Snap to Measured Distance: Distance :");
}

}  // namespace
