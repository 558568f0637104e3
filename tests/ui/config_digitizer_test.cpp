// The digitizer-button form: binding with "Add", OK and Cancel, and the tablet's
// buttons and moves while the form is open.
#include "ui/config_digitizer.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/dialog_abs.h"
#include "core/system_abstract.h"
#include "core/win_tab.h"
#include "foundation/settings_store.h"
#include "tests/ui/modal_driver.h"
#include "tests/ui/ui_session.h"
#include "ui/components.h"
#include "ui/configure_form.h"
#include "ui/main_window.h"
#include "ui/modal_result.h"

namespace {

using testsupport::Answer;

// Looks the entry up by its text and stops the test at once when it is absent. Emitting activated
// as well runs the form's handlers for a user's choice, which setCurrentIndex alone does not
// signal.
void Choose(QComboBox* combo, const QString& text) {
  const int index = combo->findText(text);
  ASSERT_GE(index, 0) << text.toStdString();
  combo->setCurrentIndex(index);
  Q_EMIT combo->activated(index);
}

// Sets the group's index first and then clicks the button whose caption is that item's text, so
// that handlers tied to the click run as they would for a user.
void Pick(RadioGroup* group, int index) {
  group->SetItemIndex(index);
  for (QAbstractButton* b : group->findChildren<QAbstractButton*>())
    if (b->text() == group->ItemText(index)) b->click();
}

TEST(ConfigDigitizer, AddBindsTheChosenButtonAndOkStoresTheBindings) {
  testsupport::UiSession session;
  // Button 3 starts bound to a mouse button, so the test can check that a later change to it
  // without "Add" is not stored.
  SystemObject->DigitButtons[3] = {"Left Button", dbMouseButton};
  bool cancelled = false;
  // The handler runs when the modal form opens inside ShowDigitizerButtons below. While it is
  // open, the global ConfigDigitizer points at it.
  Answer<TConfigDigitizer>([](TConfigDigitizer& form) {
    EXPECT_EQ(ConfigDigitizer, &form);
    Choose(form.DigitizerButton, "5");
    // Choosing the command mode enables the command box and disables the mouse-button box.
    Pick(form.ActiveGroup, dbCommand);
    EXPECT_TRUE(form.Func->isEnabled());
    EXPECT_FALSE(form.Mouse->isEnabled());
    Choose(form.Func, "TESTCMD");
    // "Add" binds the chosen command to button 5, and the Command field then shows it.
    form.Add->click();
    EXPECT_EQ(form.Command->text(), "TESTCMD");
    // Another button chosen and changed without "Add" keeps its binding.
    Choose(form.DigitizerButton, "3");
    // Selecting button 3 shows its stored binding both in the text field and in the mouse-button
    // box.
    EXPECT_EQ(form.Command->text(), "Left Button");
    EXPECT_EQ(form.Mouse->currentText(), "Left Button");
    // Changing button 3's mode without "Add" is dropped at OK, as the checks on button 3 below
    // show.
    Pick(form.ActiveGroup, dbHotKeyItem);
    form.Ok->click();
  });
  DialogService->ShowDigitizerButtons(cancelled);
  EXPECT_FALSE(cancelled);
  // The global is cleared once the form closes.
  EXPECT_EQ(ConfigDigitizer, nullptr);
  EXPECT_EQ(SystemObject->DigitButtons[5].Text, "TESTCMD");
  EXPECT_EQ(SystemObject->DigitButtons[5].Mode, dbCommand);
  EXPECT_EQ(SystemObject->DigitButtons[3].Text, "Left Button");
  EXPECT_EQ(SystemObject->DigitButtons[3].Mode, dbMouseButton);
  EXPECT_EQ(ProgramSettings->ReadString("DigitFunc5", ""), "TESTCMD");
  // The mode is stored as a number, here 1 for the command mode.
  EXPECT_EQ(ProgramSettings->ReadFloat("DigitMode5", -1), 1);
  EXPECT_EQ(ProgramSettings->ReadString("DigitFunc3", ""), "Left Button");
}

TEST(ConfigDigitizer, CancelChangesNothing) {
  testsupport::UiSession session;
  // The binding is copied so it can be compared after Cancel.
  const DigitButtonStruct before = SystemObject->DigitButtons[2];
  bool cancelled = false;
  Answer<TConfigDigitizer>([](TConfigDigitizer& form) {
    Choose(form.DigitizerButton, "2");
    Pick(form.ActiveGroup, dbCommand);
    form.Add->click();
    form.Scale->setText("3");
    // Cancel drops both the binding made with "Add" and the typed scale.
    form.Cancel->click();
  });
  DialogService->ShowDigitizerButtons(cancelled);
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(SystemObject->DigitButtons[2].Mode, before.Mode);
  EXPECT_EQ(SystemObject->DigitButtons[2].Text, before.Text);
  // The tablet keeps its scale of 1.0, because the "3" typed into Scale is dropped.
  EXPECT_DOUBLE_EQ(Form1->WinTab->Scale, 1.0);
  // The "absent" default shows that no DigitFunc2 key was written.
  EXPECT_EQ(ProgramSettings->ReadString("DigitFunc2", "absent"), "absent");
}

TEST(ConfigDigitizer, ABindingInNoListShowsItsTextAndLeavesTheBoxAlone) {
  testsupport::UiSession session;
  SystemObject->DigitButtons[0] = {"Gone Command", dbCommand};
  // Built directly with no parent, and with the binding's text missing from the command list. The
  // form still shows the text, and the command box stays on its first entry.
  TConfigDigitizer form(nullptr, false);
  EXPECT_EQ(form.Command->text(), "Gone Command");
  EXPECT_EQ(form.ActiveGroup->ItemIndex(), dbCommand);
  EXPECT_EQ(form.Func->currentIndex(), 0);
  EXPECT_TRUE(form.Func->isEnabled());
  EXPECT_FALSE(form.PolyDropDown->isEnabled());
  // With no tablet found, the status reads "not detected" and the mode reads "Mouse Mode".
  EXPECT_EQ(form.Present->text(), "Digitizer not detected");
  EXPECT_EQ(form.Mode->text(), "Mouse Mode");
  EXPECT_GT(form.PolyDropDown->count(), 3);
  EXPECT_EQ(form.PolyDropDown->itemText(0), "Line");
  EXPECT_GT(form.ShortCut->findText("Zoom In"), -1);
}

TEST(ConfigDigitizer, ThePucksButtonsAndMovesGoToTheOpenFormOnly) {
  testsupport::UiSession session;
  TWinTab& tablet = *Form1->WinTab;
  int coreButtons = 0;
  int coreMoves = 0;
  // These counters stand in for the main program's tablet handlers. They must stay at zero while
  // the form is open and count again after it closes.
  tablet.OnDigitizerButtonUp = [&](TWinTab*, int) { ++coreButtons; };
  tablet.OnDigitizerMove = [&](TWinTab*, double, double) { ++coreMoves; };
  SystemObject->DigitButtons[7] = {"TESTCMD", dbCommand};
  Answer<TConfigDigitizer>([&tablet](TConfigDigitizer& form) {
    // While the form is open, a button-up on the puck selects that button in the form and shows
    // its binding.
    tablet.OnDigitizerButtonUp(&tablet, 7);
    EXPECT_EQ(form.SelectedButton(), 7);
    EXPECT_EQ(form.DigitizerButton->currentText(), "7");
    EXPECT_EQ(form.Command->text(), "TESTCMD");
    tablet.OnDigitizerMove(&tablet, 1.5, 2.25);
    // A move shows the coordinates with two decimals each: 1.5 and 2.25 become "1.50, 2.25".
    EXPECT_EQ(form.CoordLabel->text(), "Digitizer Coordinates  1.50, 2.25 in ");
    testsupport::SavePicture(form, "config_digitizer.png");
    form.Cancel->click();
  });
  EXPECT_EQ(RunConfigDigitizer(Form1, false), mrCancel);
  // A bound button pressed on the puck during the form starts no command.
  EXPECT_EQ(session.TestCommandStarts, 0);
  EXPECT_EQ(coreButtons, 0);
  EXPECT_EQ(coreMoves, 0);
  // After the form closes, the tablet's events reach the earlier handlers again.
  tablet.OnDigitizerButtonUp(&tablet, 7);
  tablet.OnDigitizerMove(&tablet, 1, 1);
  EXPECT_EQ(coreButtons, 1);
  EXPECT_EQ(coreMoves, 1);
}

TEST(ConfigDigitizer, TheConfigurationPageOpensItAndShowsTheTabletValuesAfter) {
  testsupport::UiSession session;
  TConfigureForm configure(Form1, false);
  Answer<TConfigDigitizer>([](TConfigDigitizer& form) {
    form.Scale->setText("2.5");
    form.Rotation->setText("90");
    form.Ok->click();
  });
  // The configuration page opens the digitizer form. After its OK, the page's own edits and the
  // tablet show the values typed there.
  configure.ConfigureButtons->click();
  EXPECT_EQ(configure.Scale->text(), "2.5");
  EXPECT_EQ(configure.Rotation->text(), "90");
  EXPECT_DOUBLE_EQ(Form1->WinTab->Scale, 2.5);
  configure.CancelButton->click();
  // The tablet values are no settings: Cancel does not put them back.
  EXPECT_DOUBLE_EQ(Form1->WinTab->Scale, 2.5);
}

}  // namespace
