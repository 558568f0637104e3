// The grading arrow editor's logic: values per mode and unit, shifts in the Scaled
// and Relative modes, the base pin and the row edits, on an arrow without a window.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "model/arrow_point.h"
#include "model/drawing.h"
#include "production/grading/arrow_edit_logic.h"
#include "tests/grading/grading_fixture.h"

namespace {

using gradingtest::GradingTest;

class ArrowEditLogicTest : public GradingTest {
 protected:
  ArrowEditLogicTest() {
    system.TestMode = false;
    system.Units = duInches;
    // Steps of 0.25 from size 0, 0.5 from size 4, 1 from size 10.
    arrow.SetBreakPoint(0, 0.25, 0.0);
    arrow.SetBreakPoint(4, 0.5, 0.0);
    arrow.SetBreakPoint(10, 1.0, 0.5);
  }
  // The values the Scaled (step toward the base) or Relative (sum from the base)
  // mode shows, computed from the arrow.
  std::vector<double> Shown(bool x) const {
    const int base = Drawing()->ArrowAboutLayer;
    const auto v = [&](int s) { return x ? arrow.GetDx(s) : arrow.GetDy(s); };
    std::vector<double> values;
    for (int s = 0; s < kGradingSizes; ++s) {
      double value = 0.0;
      if (system.ArrowValueMode == 2) {
        value = s == base ? 0.0 : v(s);
      } else {
        for (int t = base + 1; t <= s; ++t) value += v(t);
        for (int t = s; t < base; ++t) value += v(t);
      }
      values.push_back(value);
    }
    return values;
  }
  // The sizes whose value differs between the two lists.
  static std::vector<int> Changed(const std::vector<double>& before,
                                  const std::vector<double>& after) {
    std::vector<int> sizes;
    for (std::size_t s = 0; s < before.size(); ++s)
      if (std::fabs(before[s] - after[s]) > 1e-9) sizes.push_back(static_cast<int>(s));
    return sizes;
  }

  ArrowPointClass arrow;
  ArrowEditLogic logic{arrow, system};
};

TEST_F(ArrowEditLogicTest, ShiftsChangeTheShownValueOfTheOneSizeOnly) {
  struct Case {
    int mode, base, size;
    bool x;
  };
  const Case cases[] = {
      {2, 0, 5, true},   {2, 0, 9, false},  {2, 12, 3, true}, {2, 12, 11, true},
      {2, 12, 0, false}, {2, 5, 23, true},  {3, 0, 5, true},  {3, 0, 22, true},
      {3, 0, 9, false},  {3, 12, 0, true},  {3, 12, 11, false}, {3, 4, 23, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " base " + std::to_string(c.base) +
                 " size " + std::to_string(c.size) + (c.x ? " x" : " y"));
    ArrowPointClass saved = arrow;
    system.ArrowValueMode = c.mode;
    logic.SetBaseSize(c.base);
    const std::vector<double> beforeX = Shown(true), beforeY = Shown(false);
    if (c.x)
      logic.ShiftDx(c.size, 0.125);
    else
      logic.ShiftDy(c.size, 0.125);
    const std::vector<double> afterX = Shown(true), afterY = Shown(false);
    EXPECT_EQ(Changed(beforeX, afterX), c.x ? std::vector<int>{c.size} : std::vector<int>{});
    EXPECT_EQ(Changed(beforeY, afterY), c.x ? std::vector<int>{} : std::vector<int>{c.size});
    EXPECT_NEAR((c.x ? afterX : afterY)[c.size] - (c.x ? beforeX : beforeY)[c.size], 0.125, 1e-12);
    for (const ArrowBreakPoint& b : arrow.BreakPoints()) EXPECT_LT(b.size, kGradingSizes);
    // At the base nothing changes.
    const std::vector<ArrowBreakPoint> breaks = arrow.BreakPoints();
    logic.ShiftDx(c.base, 1.0);
    EXPECT_EQ(arrow.BreakPoints(), breaks);
    arrow = saved;
  }
}

TEST_F(ArrowEditLogicTest, RelativeEditAtSize22IsTakenBackBySize23Only) {
  system.ArrowValueMode = 3;
  logic.SetBaseSize(0);
  const std::vector<double> before = Shown(true);
  logic.ApplyRowEdit(22, "30.00", logic.YText(22));
  EXPECT_EQ(Changed(before, Shown(true)), std::vector<int>{22});
  EXPECT_EQ(logic.XText(22), "30.00");
  EXPECT_EQ(arrow.BreakPoints().back().size, 23);
}

TEST_F(ArrowEditLogicTest, PolarStepsTurnByOneDegreeAndKeepTheLength) {
  system.ArrowValueMode = 0;
  arrow.SetBreakPoint(6, 3.0, 4.0);
  const double direction = std::atan2(4.0, 3.0);
  logic.StepUp(6, false);
  EXPECT_NEAR(std::hypot(arrow.GetDx(6), arrow.GetDy(6)), 5.0, 1e-12);
  EXPECT_NEAR(std::atan2(arrow.GetDy(6), arrow.GetDx(6)), direction + std::numbers::pi / 180, 1e-12);
  logic.StepDown(6, false);
  logic.StepDown(6, false);
  EXPECT_NEAR(std::atan2(arrow.GetDy(6), arrow.GetDx(6)), direction - std::numbers::pi / 180, 1e-12);
  // The length steps by half an inch in decimal units.
  logic.StepUp(6, true);
  EXPECT_NEAR(std::hypot(arrow.GetDx(6), arrow.GetDy(6)), 5.5, 1e-12);
  // A zero value turned stays zero, and the size becomes a break point.
  arrow.SetBreakPoint(7, 0.0, 0.0);
  logic.StepUp(7, false);
  EXPECT_EQ(arrow.GetDx(7), 0.0);
  EXPECT_EQ(arrow.GetDy(7), 0.0);
}

TEST_F(ArrowEditLogicTest, MillimetresAreTypedAndSteppedAsMillimetres) {
  system.Units = duCentimeters;
  system.ArrowValueUnit = 3;
  EXPECT_EQ(logic.UnitItems(), (std::vector<AnsiString>{"mm", "cm"}));
  EXPECT_EQ(logic.PrepareUnit(), 0);
  EXPECT_EQ(system.ArrowValueUnit, 6);
  constexpr double kMm = 0.1 / 2.54;  // one millimetre in inches
  // X-Y and Polar: 25 typed is 25 mm.
  for (const int mode : {1, 0}) {
    SCOPED_TRACE(mode);
    system.ArrowValueMode = mode;
    arrow.SetBreakPoint(2, 1.0, 0.0);
    logic.ApplyRowEdit(2, "25", logic.YText(2));
    EXPECT_NEAR(arrow.GetDx(2), 25 * kMm, 1e-12);
    EXPECT_EQ(logic.XText(2), "25.00");
  }
  // One click is one millimetre in every mode.
  for (const int mode : {0, 1, 2, 3}) {
    SCOPED_TRACE(mode);
    system.ArrowValueMode = mode;
    logic.SetBaseSize(0);
    arrow.SetBreakPoint(2, 1.0, 0.0);
    logic.StepUp(2, true);
    EXPECT_NEAR(arrow.GetDx(2), 1.0 + kMm, 1e-12);
  }
  // Without metric display units the metric units become decimal.
  system.Units = duInches;
  system.ArrowValueUnit = 7;
  EXPECT_EQ(logic.PrepareUnit(), 0);
  EXPECT_EQ(system.ArrowValueUnit, 0);
  EXPECT_EQ(logic.UnitItems().size(), 6u);
  EXPECT_EQ(logic.UnitItems()[5], "1/32\"");
}

TEST_F(ArrowEditLogicTest, ScaledEditsBelowTheBasePinTheBaseFirst) {
  struct Case {
    int base, size;
    bool pinned;
  };
  // Base 8 has no break point; 4 lies between 2 and 8, none between 5 and 8.
  const Case cases[] = {{8, 5, true}, {8, 2, false}, {8, 9, false}, {4, 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.base) + " " + std::to_string(c.size));
    ArrowPointClass saved = arrow;
    system.ArrowValueMode = 2;
    logic.SetBaseSize(c.base);
    logic.EditExit(c.size, logic.XText(c.size), logic.YText(c.size));
    EXPECT_EQ(arrow.HasBreakPoint(c.base), c.pinned || c.base == 4);
    EXPECT_EQ(arrow.GetDx(c.base), saved.GetDx(c.base));
    arrow = saved;
  }
  // In the other modes nothing is pinned, and an unchanged row changes nothing.
  system.ArrowValueMode = 3;
  logic.SetBaseSize(8);
  const std::vector<ArrowBreakPoint> breaks = arrow.BreakPoints();
  logic.EditExit(5, logic.XText(5), logic.YText(5));
  EXPECT_EQ(arrow.BreakPoints(), breaks);
}

TEST_F(ArrowEditLogicTest, ModeUnitAndHeadingsFollowTheListsAndAreKeptOnlyAtOk) {
  system.ArrowValueMode = 1;
  system.ArrowValueUnit = 2;
  ArrowEditLogic form(arrow, system);
  form.SelectMode(3);
  form.SelectUnit(4);
  EXPECT_EQ(system.ArrowValueMode, 3);
  EXPECT_EQ(system.ArrowValueUnit, 4);
  form.RestoreKept();  // Cancel
  EXPECT_EQ(system.ArrowValueMode, 1);
  EXPECT_EQ(system.ArrowValueUnit, 2);
  form.SelectMode(7);  // no such item
  EXPECT_EQ(system.ArrowValueMode, 0);
  form.Keep();  // OK
  form.RestoreKept();
  EXPECT_EQ(system.ArrowValueMode, 0);
  EXPECT_EQ(ArrowEditLogic::XHeading(0), "Distance");
  EXPECT_EQ(ArrowEditLogic::YHeading(0), "Angle");
  EXPECT_EQ(ArrowEditLogic::XHeading(2), "dX");
  EXPECT_EQ(ArrowEditLogic::YHeading(3), "dY");
}

}  // namespace
