#include <gtest/gtest.h>

#include "core/system_buffer.h"
#include "model/drawing.h"
#include "tests/core/settings_fixture.h"

namespace {

using settingstest::SettingsFixture;
using testsupport::FakeDrawingInterface;

class ConfigurationSnapshot : public SettingsFixture {};

// The configuration dialog cancelled: what it changed live comes back.
TEST_F(ConfigurationSnapshot, CancelRestoresTheOptionsChangedLive) {
  system.Snap = system.CreateSnap(3, false);
  // A mark a fresh mode does not have: the restore makes a new mode of the old
  // kind (its address tells nothing once the old one is freed).
  system.Snap->Snapped = true;
  drawing->GridOn = false;
  drawing->LineStyle = 1;
  screen->SetBackgroundWhite(true);
  SystemBuffer snapshot;
  system.FillConfigureData(snapshot);

  drawing->GridOn = true;
  screen->SetBackgroundWhite(false);
  drawing->LineStyle = 4;
  system.Snap = system.CreateSnap(9, false);
  system.ApplyConfigureData(snapshot);

  EXPECT_FALSE(drawing->GridOn);
  EXPECT_TRUE(screen->BackgroundWhite);
  EXPECT_EQ(drawing->LineStyle, 1);
  ASSERT_NE(system.Snap, nullptr);
  EXPECT_EQ(system.Snap->Id(), 3);
  EXPECT_FALSE(system.Snap->Snapped) << "a new mode of the old kind";
  EXPECT_EQ(services.drawingInterface.notifications.back(),
            (FakeDrawingInterface::Notification{"Grid", false}));
  EXPECT_TRUE(services.dialogs.shown.empty()) << "no snap dialog on restore";
}

// The configuration of defaults accepted in a metric display: the store holds the
// new default in display units, the running drawing keeps what it had.
TEST_F(ConfigurationSnapshot, DefaultsAreStoredWhileTheDrawingKeepsItsValues) {
  UseNoSettingsFile();
  system.Units = duCentimeters;
  drawing->MarkerArea.width = 50.0;
  SystemBuffer snapshot;
  system.FillConfigureData(snapshot);
  EXPECT_DOUBLE_EQ(snapshot.MarkerHeight, 50.0) << "snapshots hold inches";

  system.LoadSettings();
  drawing->MarkerArea.width = 150.0 * kDisplayMetricToInches;  // typed as 150 cm
  system.SaveSettings();
  system.SaveMoreSettings();
  system.ApplyConfigureData(snapshot);

  EXPECT_EQ(Stored("MarkerHeight"), "150");
  EXPECT_DOUBLE_EQ(drawing->MarkerArea.width, 50.0);
}

}  // namespace
