/*
 * Tests how digitizer buttons are bound, saved to program settings, loaded back and acted on by
 * mode. Each button pairs a text with a mode in system.DigitButtons. The tests check the stored
 * settings keys, the recorded system calls, the dialogs shown and the step events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/mouse_guard.h"
#include "foundation/settings_store.h"
#include "tests/core/step_test_palette.h"

namespace {

using steptest::StepTest;

class DigitizerButtons : public StepTest {
 public:
  // Writes the text and mode straight into the button array; callers keep n below
  // kDigitButtonCount.
  void Bind(int n, int mode, const AnsiString& text) {
    system.DigitButtons[static_cast<std::size_t>(n)] = {text, mode};
  }
  // True only when some dialog text the test services recorded equals text exactly.
  bool Shown(const std::string& text) const {
    for (const std::string& s : services.dialogs.shown)
      if (s == text) return true;
    return false;
  }
};

TEST_F(DigitizerButtons, KeysUseDecimalNumbersAndReadBack) {
  Bind(10, dbCommand, "ZOOMALL");
  Bind(15, dbHotKeyItem, "Save");
  system.SaveDigitizerButtons();
  // Keys carry the button number in decimal, so button 10 is "DigitFunc10" and never "DigitModeA";
  // the mode is stored as text, dbCommand as "1".
  EXPECT_EQ(ProgramSettings->ReadString("DigitFunc10", ""), "ZOOMALL");
  EXPECT_EQ(ProgramSettings->ReadString("DigitMode10", ""), "1");
  EXPECT_EQ(ProgramSettings->ReadString("DigitModeA", "<absent>"), "<absent>");

  // Both buttons are overwritten first, so the checks below pass only if loading restores them
  // from the settings.
  Bind(10, dbMouseButton, "None");
  Bind(15, dbMouseButton, "None");
  system.LoadDigitizerButtons();
  EXPECT_EQ(system.DigitButtons[10].Text, "ZOOMALL");
  EXPECT_EQ(system.DigitButtons[10].Mode, dbCommand);
  EXPECT_EQ(system.DigitButtons[15].Mode, dbHotKeyItem);
}

TEST_F(DigitizerButtons, NothingStoredBindsNothing) {
  // A mode that is not a number still loads as empty text with dbPolyMenuItem, and pressing such a
  // button calls nothing and shows nothing.
  ProgramSettings->WriteString("DigitMode3", "three");  // hand-edited
  system.LoadDigitizerButtons();
  for (int n = 0; n < kDigitButtonCount; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(system.DigitButtons[static_cast<std::size_t>(n)].Text, "");
    EXPECT_EQ(system.DigitButtons[static_cast<std::size_t>(n)].Mode, dbPolyMenuItem);
    system.OnDigitizerButton(n);
  }
  EXPECT_TRUE(system.calls.empty());
  EXPECT_TRUE(services.dialogs.shown.empty());
}

TEST_F(DigitizerButtons, EachModeActsOnlyWhenItApplies) {
  Bind(0, dbPolyMenuItem, "Close");
  Bind(1, dbCommand, "ZOOMALL");
  Bind(2, dbMouseButton, "None");
  Bind(3, dbHotKeyItem, "Save File");
  Bind(4, dbMouseButton, "Left Button");

  system.OnDigitizerButton(0);  // POLY does not run
  system.OnDigitizerButton(1);  // idle: the command runs
  EXPECT_FALSE(system.Called("RunPolyMenuItem Close"));
  EXPECT_EQ(viewRuns, 1);

  Run("POLY");
  system.OnDigitizerButton(0);
  system.OnDigitizerButton(1);  // a command runs: nothing
  EXPECT_TRUE(system.Called("RunPolyMenuItem Close"));
  EXPECT_EQ(viewRuns, 1);

  system.OnDigitizerButton(2);
  EXPECT_TRUE(Shown("Inform Problem Translating Digitizer Mouse Button Settings|Vestrel"));
  system.OnDigitizerButton(3);
  EXPECT_TRUE(system.Called("RunHotKeyMenuItem Save File"));
  // One past the last button index.
  system.OnDigitizerButton(kDigitButtonCount);  // no such button
}

TEST_F(DigitizerButtons, MouseButtonsClickAndEscapeWithTheirTranslations) {
  // Button 5 is bound by the translated name of "Right Button"; with QuickMenu on, it opens the
  // command menu.
  system.translations["Right Button"] = "Rechte Taste";
  Bind(4, dbMouseButton, "Left Button");
  Bind(5, dbMouseButton, "Rechte Taste");
  system.QuickMenu = true;
  Run("PROBE");
  ClearEvents();

  system.OnDigitizerButton(4);
  ASSERT_FALSE(Events().empty());
  EXPECT_EQ(Events().front().rfind("Input1", 0), 0u) << Events().front();

  system.ClearRecords();
  system.OnDigitizerButton(5);
  EXPECT_TRUE(system.Called("PopupCommandMenu"));

  // While a dialog is open the buttons do nothing.
  system.ClearRecords();
  ClearEvents();
  {
    // While the guard is in scope it stands for an open dialog, so neither button may produce
    // events or calls.
    StopMouseEvent guard;
    system.OnDigitizerButton(4);
    system.OnDigitizerButton(5);
  }
  EXPECT_TRUE(Events().empty());
  EXPECT_TRUE(system.calls.empty());
}

}  // namespace
