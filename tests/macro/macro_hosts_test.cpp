/*
 * Tests the automatic-answer graphics and system hosts used in headless runs. They cover the
 * default answers when nothing is recorded, the replay of the process-wide recorded style and
 * measure lists, and how an exception from a host ends a run. The fixture empties both lists
 * before and after each test, since those lists outlive any single host.
 */
#include "macro/macro_hosts.h"

#include <gtest/gtest.h>

#include "tests/macro/macro_driver.h"

namespace {

// The recorded answers are process-wide: each test starts and ends with none.
class AutoRunGraphics : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    RecordedMacroStyles.clear();
    RecordedMacroMeasures.clear();
  }
};

TEST_F(AutoRunGraphics, DefaultAnswersWithoutAUser) {
  MacroAutoRunGraphics graphics;
  vrArrayString values{"a", "b"};
  EXPECT_TRUE(graphics.RunDialog("t", {"x", "y"}, values));
  EXPECT_EQ(values, (vrArrayString{"a", "b"}));
  EXPECT_EQ(graphics.ChooseFromList("t", {"x"}), -1);
  EXPECT_EQ(graphics.RunPictDialog("OK"), 1);
  EXPECT_EQ(graphics.RunPictDialog2("A", "B"), 1);
  std::vector<AnsiString> log;
  graphics.TextLog = &log;
  graphics.ShowText("shown");
  EXPECT_EQ(log, (std::vector<AnsiString>{"shown"}));
}

// Each GetPictResult returns the next recorded style in order. Once the list is used up the call
// throws a ParserException naming the answer index it wanted, here 2 after two answers.
TEST_F(AutoRunGraphics, ReplaysRecordedStylesInOrderAndRefusesOneMore) {
  RecordedMacroStyles = {4, 2};
  MacroAutoRunGraphics graphics;
  EXPECT_EQ(graphics.GetPictResult(), 4);
  EXPECT_EQ(graphics.GetPictResult(), 2);
  try {
    graphics.GetPictResult();
    ADD_FAILURE();
  } catch (const ParserException& error) {
    EXPECT_STREQ(error.what(), "No recorded \"Macro Style\" answer 2 for get_pict_result");
  }
}

// One RunPictureInput takes one recorded row and assigns its values in order to the queued inputs,
// converting each to its variable's type (2.5 becomes the text "2.5"). It then clears the queued
// items and removes the row from the list.
TEST_F(AutoRunGraphics, PictureInputTakesTheNextRecordedRow) {
  RecordedMacroMeasures = {{1.5, 2.5}, {7}};
  {
    MacroAutoRunGraphics graphics;
    const pGenericVar a = MakeGenericVar(GenericVarType::kDouble);
    const pGenericVar b = MakeGenericVar(GenericVarType::kString);
    graphics.AddPictureInput("A", a, 0, "a.bmp");
    graphics.AddPictureInput("B", b, 0, "b.bmp");
    EXPECT_TRUE(graphics.RunPictureInput());
    EXPECT_EQ(a->Number, 1.5);
    EXPECT_EQ(b->Text, "2.5");
    EXPECT_EQ(graphics.Items.Count(), 0u);
    ASSERT_EQ(RecordedMacroMeasures.size(), 1u);
    // A row shorter than the item list is refused and assigns nothing.
    graphics.AddPictureInput("A", a, 0, "a.bmp");
    graphics.AddPictureInput("B", b, 0, "b.bmp");
    try {
      graphics.RunPictureInput();
      ADD_FAILURE();
    } catch (const ParserException& error) {
      EXPECT_STREQ(error.what(), "The recorded \"Macro Measure\" row has 1 values for 2 picture inputs");
    }
    EXPECT_EQ(a->Number, 1.5);
  }
  // The run's end drops the answers it did not use.
  EXPECT_TRUE(RecordedMacroMeasures.empty());
  EXPECT_TRUE(RecordedMacroStyles.empty());
}

// With no recorded rows the dialog still reports success, but it assigns nothing and keeps the
// queued item.
TEST_F(AutoRunGraphics, WithoutRecordedRowsPictureInputKeepsItsItems) {
  MacroAutoRunGraphics graphics;
  const pGenericVar a = MakeGenericVar(GenericVarType::kDouble);
  graphics.AddPictureInput("A", a, 3, "a.bmp");
  EXPECT_TRUE(graphics.RunPictureInput());
  EXPECT_EQ(a->Number, 0);
  EXPECT_EQ(graphics.Items.Count(), 1u);
}

// A host that fails the way a replay past its records does.
class FailingSystem : public MacroAutoRunSystem {
 public:
  bool GetUnitMode() override { throw ParserException("No recorded answer"); }
};

// The host's exception text becomes the run's error, and the statements after the failing call are
// not run, so flow keeps the 1 it was given before.
TEST_F(AutoRunGraphics, AHostFailureEndsTheRunWithItsText) {
  const auto run = macrotest::RunMacroHeadless("double flow;\nmain() { flow = 1; flow = unit_mode(); flow = 3; }\n",
                                               "x.mac", true, std::make_shared<FailingSystem>());
  EXPECT_EQ(run->error, "No recorded answer");
  EXPECT_EQ(run->macro->FindVariable("flow")->Elements[0]->Number, 1);
}

}  // namespace
