// The start form and the tip of the day.
#include "ui/start_form.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <string>
#include <vector>

#include "core/system_abstract.h"
#include "foundation/settings_store.h"
#include "tests/support/test_env.h"
#include "tests/ui/ui_session.h"
#include "tests/ui/ui_test_app.h"
#include "ui/components.h"
#include "ui/main_window.h"

namespace {

// The -99 default makes a missing key stand out from the 0, 1 and 2 the test expects.
double StoredNumber(const char* key) { return ProgramSettings->ReadFloat(key, -99); }

// The idle timer has acted on the start choices: changing them now shows nothing.
void WaitForStartChoices() {
  // qWaitFor keeps processing events while it polls, up to its default timeout; a timeout is
  // recorded as a failure but the test carries on.
  EXPECT_TRUE(QTest::qWaitFor([] { return StartupStage == 3; }));
}

TEST(StartForm, ShowsTheStoredChoiceAndStoresTheNewOneHoweverItCloses) {
  testsupport::UiSession session;
  WaitForStartChoices();
  SystemAbstract& s = *SystemObject;
  // "Exit" is never ticked as the default, so the form comes back next time.
  s.ShowStartForm = false;
  s.StartFormOption = 5;
  s.TipOfTheDay = true;
  {
    // The form is scoped so that it is destroyed before the stored values are checked.
    TStartForm form;
    EXPECT_EQ(form.windowTitle(), "Welcome to Vestrel!");
    EXPECT_EQ(form.OptionRadio->ItemIndex(), 5);
    EXPECT_FALSE(form.DefaultCheckBox->isChecked());
    EXPECT_TRUE(form.TipCheckBox->isChecked());
    EXPECT_EQ(form.OptionRadio->ItemText(3), "View \"What's New in Version 7.5\"");
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(form.grab().toImage().save(QString::fromStdString(TestOutputPath("start_form.png"))));
    form.OptionRadio->SetItemIndex(2);
    form.DefaultCheckBox->setChecked(true);
    form.TipCheckBox->setChecked(false);
    // Closing by the frame stores the choices just as OK does.
    form.close();  // the window frame, not OK
  }
  EXPECT_EQ(s.StartFormOption, 2);
  // A ticked default box turns ShowStartForm off, and every choice is also written to the settings
  // as a number.
  EXPECT_FALSE(s.ShowStartForm);
  EXPECT_FALSE(s.TipOfTheDay);
  EXPECT_EQ(StoredNumber("StartFormOption"), 2);
  EXPECT_EQ(StoredNumber("ShowStartForm"), 0);
  EXPECT_EQ(StoredNumber("TipOfTheDay"), 0);

  s.ShowStartForm = false;
  s.StartFormOption = 1;
  TStartForm again;
  // With the start form off and option 1, the default box comes up ticked.
  EXPECT_TRUE(again.DefaultCheckBox->isChecked());
  QTest::mouseClick(again.OkButton, Qt::LeftButton);
  // OK accepts the dialog and stores the option again.
  EXPECT_EQ(again.result(), QDialog::Accepted);
  EXPECT_EQ(StoredNumber("StartFormOption"), 1);
}

class TipsFile : public ::testing::Test {
 protected:
  void SetUp() override { WaitForStartChoices(); }
  std::string Write(const std::string& text) {
    // Each call overwrites the same TOTD.txt in the temporary directory and returns its path for
    // the form.
    const auto path = dir_.path() / "TOTD.txt";
    testsupport::WriteFileBytes(path, text);
    return path.string();
  }
  testsupport::ScopedTempDir dir_;
  // Members are destroyed in reverse order, so the session closes before the temporary directory
  // is removed.
  testsupport::UiSession session_;
};

TEST_F(TipsFile, StepsThroughTheAdmittedTipsAndWrapsAtBothEnds) {
  // Only the tips numbered 1 and " 2 " and followed by a separator are shown; 3, "bad" and the tip
  // after the last separator are skipped, so A and C remain.
  TDailyTipForm form(nullptr, Write("1>A\r\nline two\n----------\n3>B\n----------\n 2 >C\n"
                                    "----------\nbad>D\n----------\n1>after the last separator"));
  // Each step names the button handler to call, with null meaning the tip shown on opening, and
  // the tip expected afterwards.
  const struct {
    void (TDailyTipForm::*step)();
    const char* shown;
  } steps[] = {{nullptr, "A\r\nline two\r\n"}, {&TDailyTipForm::NextButtonClick, "C\r\n"},
               {&TDailyTipForm::NextButtonClick, "A\r\nline two\r\n"},
               {&TDailyTipForm::PrevButtonClick, "C\r\n"},
               {&TDailyTipForm::PrevButtonClick, "A\r\nline two\r\n"}};
  for (const auto& step : steps) {
    if (step.step) (form.*step.step)();
    EXPECT_EQ(form.ShownTip, step.shown);
  }
  // ShownTip keeps "\r\n" line ends, while the memo shows plain newlines.
  EXPECT_EQ(form.Memo1->toPlainText().toStdString(), "A\nline two\n");
}

TEST_F(TipsFile, WithoutAnAdmittedTipOrFileTheFormSaysNoTipToday) {
  // The three texts are: a tip with no separator, only a tip numbered 3, and an empty file.
  for (const char* text : {"1>no separator", "3>B\n----------\n", ""}) {
    TDailyTipForm form(nullptr, Write(text));
    form.NextButtonClick();
    form.PrevButtonClick();
    EXPECT_EQ(form.Memo1->toPlainText(), "No tip today") << text;
  }
  TDailyTipForm missing(nullptr, (dir_.path() / "none.txt").string());
  EXPECT_EQ(missing.Memo1->toPlainText(), "No tip today");
  // A missing file disables both buttons.
  EXPECT_FALSE(missing.NextButton->isEnabled());
  EXPECT_FALSE(missing.PrevButton->isEnabled());

  // Only "Close" turns the tips on or off.
  SystemObject->TipOfTheDay = false;
  // Close writes the form's own tip setting, here turning it back on after it was cleared.
  QTest::mouseClick(missing.CloseButton, Qt::LeftButton);
  EXPECT_TRUE(SystemObject->TipOfTheDay);
}

}  // namespace
