/*
 * Drives the command system's input paths. Typed lines are parsed into values or points, Enter
 * hands them to the running command or runs a typed name, keys edit the command line or reach the
 * command as accelerators, and pointer, snap and tablet moves update the cursor state.
 * ParseTypedInput returns a code for what it read, with the results in x and y, and it also stores
 * x as the last point. The probe command logs its steps, so a test can compare the events against
 * what the input should have caused.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/snap_type.h"
#include "model/drawing.h"
#include "tests/core/step_test_palette.h"
#include "tests/support/fake_icon.h"

namespace {

using steptest::StepTest;
using Texts = std::vector<std::string>;

class CommandInputTest : public StepTest {
 public:
  // Sets the snapped cursor, which parsing falls back on when a line yields no point.
  void SetCursor(double x, double y) {
    screen->SnapCursorX = x;
    screen->SnapCursorY = y;
  }
};

TEST_F(CommandInputTest, TypedLines) {
  struct Case {
    const char* line;
    int result;
    double x, y;  // the point (or the value in x)
  };
  // Snapped cursor (7, 8), last point (10, 10).
  const double d = 5 * std::sqrt(0.5);
  // Result codes: 0 nothing read, 1 a single value in x, 2 an absolute point, 3 a relative point,
  // and 4 four numbers. Relative input adds to the last point (10, 10): "@1,0" gives (11, 10).
  // "@5<45" adds 5 at 45°, so d = 3.54 in each axis. "5<90" is polar from the origin, giving (0,
  // 5).
  const Case cases[] = {
      {"", 2, 7, 8},            // Enter alone: a point at the snapped cursor
      {"done", 2, 7, 8},        // no digit
      {"x1,2", 2, 7, 8},        // a first character that starts no number
      {"3.5", 1, 3.5, 8},
      {"2,3", 2, 2, 3},
      {"2 3", 2, 2, 3},
      {"-1.5,-2", 2, -1.5, -2},
      {"5'6\"", 2, 5, 6},
      {"@1,0", 3, 11, 10},
      {"r1 0", 3, 11, 10},
      {"5<90", 2, 0, 5},
      {"@5<45", 3, 10 + d, 10 + d},
      {"1 2 3 4", 4, 1, 2},     // four numbers: no input
      {"1 2 3", 3, 1, 2},       // three: the first two, marked relative
      {"@1", 1, 7, 8},          // relative with one number: the cursor's x as a value
      {"@1 2 3", 3, 7, 8},      // relative with three: a relative point at the cursor
      {"-", 0, 7, 8},           // nothing readable: no input, nothing unread taken
      {"+-5", 0, 7, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    SetCursor(7, 8);
    system.LastPoint.x = 10;
    system.LastPoint.y = 10;
    // The -99 starting values show that x and y are written even when nothing is read.
    double x = -99, y = -99;
    EXPECT_EQ(system.ParseTypedInput(x, y, c.line), c.result);
    EXPECT_NEAR(x, c.x, 1e-12);
    if (c.result != 1) {
      EXPECT_NEAR(y, c.y, 1e-12);
    }
    // Every case, failed ones included, leaves x as the last point's x.
    EXPECT_NEAR(system.LastPoint.x, c.x, 1e-12);
  }
}

TEST_F(CommandInputTest, TypedLengthsAreDisplayUnits) {
  struct Case {
    int units;
    bool testMode;
    double factor;
  } cases[] = {{duInches, false, 1.0},
               {duCentimeters, false, 1 / 2.54},
               {duMeters, false, 1 / 2.54},
               {duCentimeters, true, 1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.units);
    system.Units = c.units;
    system.TestMode = c.testMode;
    double x = 0, y = 0;
    ASSERT_EQ(system.ParseTypedInput(x, y, "1,2"), 2);
    EXPECT_NEAR(x, 1 * c.factor, 1e-12);
    EXPECT_NEAR(y, 2 * c.factor, 1e-12);
    ASSERT_EQ(system.ParseTypedInput(x, y, "3<0"), 2);  // the radius converts, the angle not
    EXPECT_NEAR(x, 3 * c.factor, 1e-12);
  }
}

TEST_F(CommandInputTest, AVeryLongLineIsReadSafely) {
  std::string line;
  // 3000 numbers still give code 4, and one 5000-digit number gives 0.
  for (int i = 0; i < 3000; ++i) line += "1 ";
  double x = 0, y = 0;
  EXPECT_EQ(system.ParseTypedInput(x, y, line), 4);
  EXPECT_EQ(system.ParseTypedInput(x, y, std::string(5000, '9')), 0);
}

TEST_F(CommandInputTest, EnterFeedsTheTypedLineToTheRunningCommand) {
  probe->Flow = fMoveMoveMove;
  Run("PROBE");
  system.OnMouseMove(10, 10);
  // The click at (10, 10) sets the base, so "@1,2" gives (11, 12) and the next one (12, 14),
  // measured from the last point.
  system.OnMouseClick();  // the first point, and the base of relative points
  Type("@1,2");
  EXPECT_EQ(Events().back(), "Moving3 11,12");
  EXPECT_EQ(system.LastPoint.x, 11);
  EXPECT_EQ(system.LastPoint.y, 12);
  Type("@1,2");
  auto has = [](const Texts& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  };
  EXPECT_TRUE(has(Events(), "Input3 12,14"));
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  // Finishing the command clears the typed text.
  EXPECT_EQ(system.TypedText, "");
  EXPECT_TRUE(has(log->calls, "Mouse 3 relative"));

  // A step with its own typed-input handler gets typed points there.
  probe->OnTypedInputOne = [](TFunction*, double&, double&, SelBackup&, SelBackup&,
                              SelBackup&, bool&) {};
  // With a handler of its own, the step receives the typed point there, as the log shows.
  Run("PROBE");
  Type("1,2");
  EXPECT_TRUE(has(log->calls, "Typed 1"));
}

TEST_F(CommandInputTest, EnterWithoutACommandRunsTheTypedName) {
  Type("zoomall");
  EXPECT_EQ(viewRuns, 1);
  EXPECT_EQ(system.TypedText, "");
  system.ClearRecords();
  Type("nosuch");
  // An unknown name leaves the echo, an error line and the prompt, and clears the typed text.
  EXPECT_EQ(system.pane, (Texts{"nosuch", "Unknown Function", "Command :"}));
  EXPECT_TRUE(system.Called("SetNormalCursor"));
  EXPECT_EQ(system.TypedText, "");
}

TEST_F(CommandInputTest, TheCommandLineEchoesAndErases) {
  // The control character \x01 is not kept, so backspace (8) trims "abc" to "ab"; extra backspaces
  // on empty text change nothing.
  for (char c : std::string("ab\x01" "c")) system.OnKeyPress(c);
  system.OnKeyPress(8);
  EXPECT_EQ(system.TypedText, "ab");
  EXPECT_EQ(system.LastLine(), "ab");
  system.OnKeyPress(8);
  system.OnKeyPress(8);
  system.OnKeyPress(8);  // nothing left to erase
  EXPECT_EQ(system.TypedText, "");
}

TEST_F(CommandInputTest, AnAcceleratorKeyGoesToTheCommandBeforeTheInput) {
  system.CreateIconLists();
  system.GetIconList(0)->Add(new testsupport::FakeIcon("FLIP", 0, 'X'));
  probe->OnAccelOne = [](TFunction*, char& key, bool& processed, bool&) {
    // The pressed 'x' reaches the handler as 'X', is handled there, and advances the probe to its
    // second step without being typed.
    processed = key == 'X';
  };
  Run("PROBE");
  ASSERT_EQ(system.CurrentIconPage, 0);
  system.OnKeyPress('x');
  EXPECT_EQ(system.TypedText, "");  // never on the command line
  EXPECT_EQ(Events(), (Texts{"Start", "Moving1 0,0", "Moving2 0,0"}));
  EXPECT_EQ(log->calls.back(), "Accel 1 X");

  // SendAccelerator does the same and keeps what was typed.
  system.TypedText = "12";
  probe->OnAccelTwo = [](TFunction*, char& key, bool& processed, bool&) {
    processed = key == 'Q';
  };
  // Handled in step two, 'q' ends the probe, which runs its CleanUp, and the typed "12" is kept.
  system.SendAccelerator('q');
  EXPECT_EQ(system.TypedText, "12");
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  EXPECT_EQ(Events().back(), "CleanUp");
}

TEST_F(CommandInputTest, PointerMovesKeepTheCursorPanelsInStep) {
  system.OnMouseMove(1, 2);
  EXPECT_EQ(screen->RawCursorX, 1);
  EXPECT_EQ(screen->SnapCursorY, 2);
  EXPECT_TRUE(system.Called("SetCoordinateText  1.00, 2.00 in "));
  EXPECT_TRUE(system.Called("ShowObjectInfo none none"));
  system.Units = duCentimeters;
  // Centimeters multiply by 2.54 for display; test mode keeps inches.
  EXPECT_EQ(system.FormatCursorPosition(1, 2), " 2.54, 5.08 cm ");
  system.TestMode = true;
  EXPECT_EQ(system.FormatCursorPosition(1, 2), " 1.00, 2.00 in ");
}

TEST_F(CommandInputTest, ASnapThatRefusesTheClickKeepsItFromTheCommand) {
  struct ReferenceSnap : SnapTypeOff {
    // A snap whose Click returns false swallows the click, so the probe stays in its first step
    // with no new events.
    bool Click() override { return false; }
  };
  system.Snap = std::make_unique<ReferenceSnap>();
  Run("PROBE");
  const Texts before = Events();
  system.OnMouseClick();
  EXPECT_EQ(Events(), before);
  EXPECT_EQ(probe->State, csMovingOne);
}

TEST_F(CommandInputTest, HelpShowsTheRunningCommandsTopic) {
  probe->Help = 52030;
  // Without a command, help shows topic 0; with the probe running, it shows the probe's Help
  // value.
  system.OnKeyPress('?');
  Run("PROBE");
  system.OnKeyPress('?');
  EXPECT_EQ(services.dialogs.shown, (std::vector<std::string>{"Help 0", "Help 52030"}));
}

TEST_F(CommandInputTest, TheTabletCrossFollowsTheTablet) {
  system.OnDigitizerMove(1, 1);
  system.OnDigitizerMove(3, 4);
  const auto marks = screen->OfKind(testsupport::PrimitiveKind::PlusMark);
  // Each tablet move erases the previous cross and draws a new one, so two moves leave three plus
  // marks.
  ASSERT_EQ(marks.size(), 3u);  // drawn, erased, drawn at the new place
  EXPECT_EQ(marks[1].Points.front().X, 1);
  EXPECT_EQ(marks[2].Points.front().X, 3);
  EXPECT_TRUE(system.TabletCursorShown);
  EXPECT_EQ(screen->RawCursorY, 4);
}

}  // namespace
