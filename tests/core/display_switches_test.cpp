/*
 * Tests the display switches and drawing-setting dialogs of SystemAbstract against CoreServices,
 * which records calls, repaints, pane lines and dialog traffic, and hands out queued dialog
 * answers. Switch cases set the starting bits, clear the records, run one operation, and then
 * check the bits, the menu-check call and the repaint. Dialog cases queue an answer, call an Ask
 * method, and check the stored value and what the dialog showed or offered.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/system_abstract.h"
#include "model/drawing.h"
#include "model/graphics.h"
#include "tests/support/core_services.h"
#include "tests/support/model_builders.h"
#include "tests/support/recording_graphics.h"

namespace {

using testsupport::CoreServices;
using testsupport::RecordingGraphics;
using testsupport::ScopedCurrentDrawing;

TEST(DisplaySwitches, ArrowBitsSwitchAndCycle) {
  CoreServices services;
  SystemAbstract& system = services.system;
  using Op = std::function<void(SystemAbstract&)>;
  // The table implies that ArrowDisplay holds three bits: 1 for arrows, 2 for names and 4 for
  // values. For example, "names on" turns 1 into 1|2 = 3 and "values off" turns 7 into 7&~4 = 3.
  // Toggling clears every bit when the arrow bit is set (7 to 0); otherwise it sets only that bit
  // (6 to 7).
  struct Case {
    std::string what;
    int before;
    Op op;
    int after;
  };
  const Case cases[] = {
      {"toggle all on", 7, [](SystemAbstract& s) { s.ToggleArrows(); }, 0},
      {"toggle from nothing", 0, [](SystemAbstract& s) { s.ToggleArrows(); }, 1},
      {"toggle keeps names and values", 6, [](SystemAbstract& s) { s.ToggleArrows(); }, 7},
      {"arrows on", 4, [](SystemAbstract& s) { s.SetArrowDisplay(true); }, 5},
      {"arrows off", 7, [](SystemAbstract& s) { s.SetArrowDisplay(false); }, 6},
      {"names on", 1, [](SystemAbstract& s) { s.SetArrowNameDisplay(true); }, 3},
      {"names off", 7, [](SystemAbstract& s) { s.SetArrowNameDisplay(false); }, 5},
      {"values on", 1, [](SystemAbstract& s) { s.SetArrowValueDisplay(true); }, 5},
      {"values off", 7, [](SystemAbstract& s) { s.SetArrowValueDisplay(false); }, 3},
      {"ensure shown", 6, [](SystemAbstract& s) { s.EnsureArrowsShown(); }, 7},
      {"ensure already shown", 3, [](SystemAbstract& s) { s.EnsureArrowsShown(); }, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The bits are set directly rather than through a switch, so the records cleared next hold
    // only what c.op does.
    system.ArrowDisplay = c.before;
    services.system.ClearRecords();
    c.op(system);
    EXPECT_EQ(system.ArrowDisplay, c.after);
    // Every switch updates the menu checks and repaints; arrows already shown stay
    // untouched.
    const bool touched = c.what != "ensure already shown";
    EXPECT_EQ(services.system.Called("UpdateArrowMenuChecks"), touched);
    EXPECT_EQ(services.system.repaints > 0, touched);
  }
}

TEST(DisplaySwitches, PlaidPointsAndPointNamesMirrorTheirMenus) {
  CoreServices services;
  // Each setter records one menu-check call, carrying the new state as 0 or 1, and one repaint;
  // the whole-vector comparison shows nothing else is recorded.
  services.system.SetPlaidDisplay(true);
  services.system.SetPointNameDisplay(false);
  EXPECT_EQ(services.system.calls,
            (std::vector<std::string>{"CheckPlaidPointsMenu 1", "CheckPointNamesMenu 0"}));
  EXPECT_EQ(services.system.repaints, 2);
}

TEST(DrawingSettingDialogs, FabricWidthInDisplayUnitsAndOnlyPositive) {
  CoreServices services;
  ScopedCurrentDrawing drawing;
  SystemAbstract& system = services.system;
  system.Units = duCentimeters;
  struct Case {
    bool accept;
    double entered;
    bool result;
    double width;  // inches afterwards
  };
  // In centimetres the entry is converted to inches: 150 / 2.54 = 59.0551... A cancel returns
  // false. A zero or negative entry is accepted but keeps the old 36 inches, and only a true
  // result shows the yardage again.
  const Case cases[] = {
      {true, 150.0, true, 59.055118110236215},
      {false, 150.0, false, 36.0},
      {true, 0.0, true, 36.0},  // no width: the old one stays
      {true, -10.0, true, 36.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entered);
    drawing->YardageUnit = 36.0;
    services.system.ClearRecords();
    services.dialogs.valueAnswers.push_back({c.accept, {}, {c.entered}});
    EXPECT_EQ(system.AskFabricWidth(), c.result);
    EXPECT_EQ(services.dialogs.shown.back(), "Dialog Set Fabric Width: Fabric Width");
    EXPECT_DOUBLE_EQ(drawing->YardageUnit, c.width);
    EXPECT_EQ(services.system.Called("ShowYardage"), c.result);
  }
}

TEST(DrawingSettingDialogs, FabricWidthIsOfferedInCentimetres) {
  CoreServices services;
  ScopedCurrentDrawing drawing;
  services.system.Units = duCentimeters;
  drawing->YardageUnit = 36.0;
  // A value dialog that keeps what it was offered.
  services.dialogs.valueAnswers.push_back({true, {}, {}});
  EXPECT_TRUE(services.system.AskFabricWidth());
  EXPECT_NEAR(drawing->YardageUnit, 36.0, 1e-12);
  services.dialogs.valueAnswers.push_back({false, {}, {}});
  services.system.AskFabricWidth();
  // The width is offered in display units: 36 inches * 2.54 = 91.44 cm. Accepting that offer
  // unchanged converts it back to 36 up to rounding, as checked above.
  EXPECT_DOUBLE_EQ(services.dialogs.offeredNumbers.at(0), 91.44);
}

TEST(DrawingSettingDialogs, DimensionSizesKeepTheirValueWhenNotPositive) {
  CoreServices services;
  auto renderer = std::make_unique<RecordingGraphics>();
  RecordingGraphics* screen = renderer.get();
  // The dialog works on the screen graphics' dimension sizes, so a recording renderer is
  // installed; the guard's destructor removes it when the test ends.
  SetScreenGraphics(std::move(renderer));
  struct ScreenGuard {
    ~ScreenGuard() { SetScreenGraphics(nullptr); }
  } screenGuard;
  screen->DimTextSize = 0.5;
  screen->DimAway = 0.25;
  screen->DimArrowSize = 0.75;

  // Only positive numbers are taken: 1.5 becomes the text size, while -1.0 and 0.0 leave 0.25 and
  // 0.75 in place, as the summary line reports.
  services.dialogs.valueAnswers.push_back({true, {}, {1.5, -1.0, 0.0}});
  EXPECT_TRUE(services.system.AskDimensionSettings());
  EXPECT_EQ(services.dialogs.shown.back(),
            "Dialog Dimension line settings: Text Size:, Line Offset:, Arrow Size:");
  EXPECT_EQ(screen->DimTextSize, 1.5);
  EXPECT_EQ(screen->DimAway, 0.25);
  EXPECT_EQ(screen->DimArrowSize, 0.75);
  EXPECT_EQ(services.system.LastLine(), "Text size 1.5 Line Offset 0.25 Arrow Size 0.75");

  services.system.ClearRecords();
  // No answer is left queued for this call; a false result must leave the sizes alone and print
  // nothing.
  EXPECT_FALSE(services.system.AskDimensionSettings());  // cancelled
  EXPECT_EQ(screen->DimTextSize, 1.5);
  EXPECT_TRUE(services.system.pane.empty());
}

TEST(DrawingSettingDialogs, NotchTypeList) {
  CoreServices services;
  // Answers are consumed in order and the chosen index is returned as is, so 4 is "Buttonhole" and
  // 0 is "Notch"; -1 is passed as the preselection.
  services.dialogs.listAnswers = {4, 0};
  EXPECT_EQ(services.system.AskNotchType(), 4);
  EXPECT_EQ(services.dialogs.listTitle, "Notch Type");
  EXPECT_EQ(services.dialogs.listItems,
            (std::vector<AnsiString>{"Notch", "Double Notch", "Tab", "Wide Tab", "Buttonhole",
                                     "None"}));
  EXPECT_EQ(services.dialogs.listPreselect, -1);
  EXPECT_EQ(services.system.AskNotchType(), 0);
}

TEST(MenuCaptions, LoseTheirFirstAmpersandAndEllipsis) {
  struct Case {
    AnsiString caption, stripped;
  };
  // Only the first ampersand and then the first "..." are removed. "Save &&As" keeps one ampersand
  // and "A...b..." keeps its second ellipsis. "..&." becomes "..." once the ampersand is gone, and
  // then that goes too.
  const Case cases[] = {
      {"&Open...", "Open"},       {"Save &&As", "Save &As"},   {"Zoom...Window", "ZoomWindow"},
      {"A...b...", "Ab..."},      {"Plain", "Plain"},           {"", ""},
      {"&", ""},                  {"..&.", ""},  // the ampersand goes first
  };
  for (const Case& c : cases) EXPECT_EQ(StripMenuCaption(c.caption), c.stripped) << c.caption;
}

}  // namespace
