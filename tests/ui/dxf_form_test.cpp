// The DXF units question: the choice and its number read without a window, and the
// form as the dialog service shows it.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "core/dialog_abs.h"
#include "foundation/data_folders.h"
#include "production/dxf_units.h"
#include "tests/ui/modal_driver.h"
#include "tests/ui/ui_session.h"
#include "tests/ui/ui_test_app.h"
#include "ui/dxf_form.h"

namespace {

using testsupport::Answer;

// Every case starts from index 7 at 3.0 per inch. Inches, cm and mm (0, 1 and 2) are taken with
// their fixed numbers whatever the text says. Other (3) reads the text, allowing spaces and an
// exponent. With none checked (-1), Take succeeds but changes nothing. Text that is empty, not a
// number, zero, negative, overflowing, infinite, NaN or written with a comma is refused, and a
// refusal leaves both fields as they were.
TEST(DxfUnitsChoice, TakesTheCheckedUnitAndRefusesAnUnusableOtherNumber) {
  struct Case {
    int checked;
    const char* text;
    bool taken;
    int index;
    double perInch;
  };
  const Case cases[] = {
      {0, "abc", true, 0, 1.0},     {1, "", true, 1, 2.54},       {2, "-2", true, 2, 25.4},
      {3, " 40 ", true, 3, 40.0},   {3, "2.5e1", true, 3, 25.0},  {-1, "abc", true, 7, 3.0},
      {3, "abc", false, 7, 3.0},    {3, "0", false, 7, 3.0},      {3, "-2", false, 7, 3.0},
      {3, "", false, 7, 3.0},       {3, "1e400", false, 7, 3.0},  {3, "25,4", false, 7, 3.0},
      {3, "inf", false, 7, 3.0},    {3, "nan", false, 7, 3.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.checked) + " '" + c.text + "'");
    // A fresh choice for each case keeps one case's change from leaking into the next.
    DxfUnitsChoice choice(7, 3.0);
    EXPECT_EQ(choice.Take(c.checked, c.text), c.taken);
    EXPECT_EQ(choice.UnitIndex, c.index);
    EXPECT_EQ(choice.UnitsPerInch, c.perInch);
  }
  // The text carries no trailing zeros: 40 prints as "40".
  EXPECT_EQ(DxfUnitsChoice::UnitsPerInchText(2.54), "2.54");
  EXPECT_EQ(DxfUnitsChoice::UnitsPerInchText(40), "40");
}

// Only regular files ending in lower-case ".js" are listed. "b.JS", "c.txt", "d.js.bak" and the
// folder "e.js" are left out, and a missing folder gives an empty list. DxfScriptPosition gives a
// name's index, or 0 when the name is absent.
TEST(DxfUnitsChoice, ListsOnlyLowerCaseJsScripts) {
  testsupport::ScopedTempDir folder;
  for (const char* name : {"a.js", "b.JS", "c.txt", "d.js.bak"})
    std::ofstream(folder.path() / name) << "x";
  std::filesystem::create_directory(folder.path() / "e.js");
  EXPECT_EQ(DxfScriptNames(folder.str()), std::vector<AnsiString>{"a.js"});
  EXPECT_TRUE(DxfScriptNames((folder.path() / "missing").string()).empty());
  EXPECT_EQ(DxfScriptPosition({"a.js", "z.js"}, "z.js"), 1);
  EXPECT_EQ(DxfScriptPosition({"a.js", "z.js"}, "q.js"), 0);
}

// The index picks the radio button: 0 inches, 1 cm, 2 mm, 3 Other. An index outside these, such as
// 9, checks none. Only Other enables the edit.
TEST(DxfForm, OpensOnTheUnitGivenWithTheNumberShownWithADot) {
  testsupport::UiSession session;
  struct Case {
    int index;
    double perInch;
    // A pointer to member names each case's expected button; nullptr means no button is expected
    // to be checked.
    QRadioButton* TDxfForm::*checked;
    bool editEnabled;
    const char* shown;
  };
  const Case cases[] = {{1, 2.54, &TDxfForm::DXFCM, false, "2.54"},
                        {3, 40, &TDxfForm::DXFOther, true, "40"},
                        {0, 1, &TDxfForm::DXFInches, false, "1"},
                        {2, 25.4, &TDxfForm::DXFMM, false, "25.4"},
                        {9, 0.5, nullptr, false, "0.5"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    TDxfForm form(nullptr, "", c.perInch, c.index);
    EXPECT_EQ(form.windowTitle(), "Dxf Units");
    for (QRadioButton* button : {form.DXFInches, form.DXFCM, form.DXFMM, form.DXFOther})
      EXPECT_EQ(button->isChecked(), c.checked && button == form.*c.checked);
    EXPECT_EQ(form.DXFEdit->isEnabled(), c.editEnabled);
    EXPECT_EQ(form.DXFEdit->text(), c.shown);
    EXPECT_FALSE(form.DefaultCheckbox->isChecked());
    EXPECT_FALSE(form.Script->isVisible());
  }
  TDxfForm form(nullptr, "", 2.54, 1);
  EXPECT_TRUE(form.DxfScalingInfo->toPlainText().startsWith(
      "Vestrel must be told the DXF drawing units (mm, cm, or inches) \n"));
  // The form is shown and exposed before it is grabbed and clicked.
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  EXPECT_TRUE(form.grab().toImage().save(QString::fromStdString(TestOutputPath("dxf_units_form.png"))));
  // Other enables the edit, the fixed units disable it.
  QTest::mouseClick(form.DXFOther, Qt::LeftButton);
  EXPECT_TRUE(form.DXFEdit->isEnabled());
  QTest::mouseClick(form.DXFMM, Qt::LeftButton);
  EXPECT_FALSE(form.DXFEdit->isEnabled());
}

// Holds the values passed to AskDxfUnits by reference, which the dialog may change, together with
// its result.
struct Asked {
  int index;
  double perInch;
  bool askAgain;
  AnsiString script;
  bool accepted;
};

// askAgain starts true and accepted false. The driver is set up before the call, so the dialog is
// driven while AskDxfUnits waits on it.
Asked Ask(int index, double perInch, const AnsiString& script, std::function<void(TDxfForm&)> act) {
  Asked values{index, perInch, true, script, false};
  Answer<TDxfForm>(std::move(act));
  values.accepted = DialogService->AskDxfUnits(values.index, values.perInch, values.askAgain, values.script);
  return values;
}

// Three runs. OK on Other as opened keeps its values. mm overrides the bad text, and "Don't Ask
// Again" clears askAgain. Cancel leaves all four values, the script included, as they were passed
// in.
TEST(DxfUnitsQuestion, OkGivesTheChoiceAndCancelChangesNothing) {
  testsupport::UiSession session;
  // Other as opened.
  Asked a = Ask(3, 40, "", [](TDxfForm& form) { QTest::mouseClick(form.OkButton, Qt::LeftButton); });
  EXPECT_TRUE(a.accepted);
  EXPECT_EQ(a.index, 3);
  EXPECT_EQ(a.perInch, 40);
  EXPECT_TRUE(a.askAgain);
  // "mm" whatever the edit shows, and "Don't Ask Again".
  a = Ask(3, 40, "", [](TDxfForm& form) {
    form.DXFEdit->setText("abc");
    QTest::mouseClick(form.DXFMM, Qt::LeftButton);
    form.DefaultCheckbox->setChecked(true);
    QTest::mouseClick(form.OkButton, Qt::LeftButton);
  });
  EXPECT_TRUE(a.accepted);
  EXPECT_EQ(a.index, 2);
  EXPECT_EQ(a.perInch, 25.4);
  EXPECT_FALSE(a.askAgain);
  // Cancel, after changes.
  a = Ask(1, 2.54, "kept.js", [](TDxfForm& form) {
    QTest::mouseClick(form.DXFOther, Qt::LeftButton);
    form.DXFEdit->setText("12");
    form.DefaultCheckbox->setChecked(true);
    QTest::mouseClick(form.CancelButton, Qt::LeftButton);
  });
  EXPECT_FALSE(a.accepted);
  EXPECT_EQ(a.index, 1);
  EXPECT_EQ(a.perInch, 2.54);
  EXPECT_TRUE(a.askAgain);
  EXPECT_EQ(a.script, "kept.js");
}

TEST(DxfUnitsQuestion, AnOtherNumberThatIsNoUsableScaleKeepsTheDialogOpen) {
  testsupport::UiSession session;
  std::vector<std::string> refused;
  Asked a = Ask(3, 40, "", [&](TDxfForm& form) {
    // "1e999" overflows a double and is refused like the others.
    for (const char* text : {"abc", "0", "-2", "1e999"}) {
      form.DXFEdit->setText(text);
      // The message box answer is set up before each click that raises it. text is captured by
      // value for the handler.
      Answer<QMessageBox>([&, text](QMessageBox& box) {
        refused.push_back(text);
        EXPECT_EQ(box.text(), "The units per inch must be a number greater than 0");
        box.accept();
      });
      QTest::mouseClick(form.OkButton, Qt::LeftButton);
      EXPECT_TRUE(form.isVisible()) << text;
    }
    // A number with a dot is taken, whatever the locale.
    form.DXFEdit->setText("25.4");
    QTest::mouseClick(form.OkButton, Qt::LeftButton);
  });
  EXPECT_EQ(refused, (std::vector<std::string>{"abc", "0", "-2", "1e999"}));
  EXPECT_TRUE(a.accepted);
  EXPECT_EQ(a.index, 3);
  EXPECT_EQ(a.perInch, 25.4);
}

// Uses the user's config folder. Only "a.js" qualifies among the three files written there.
TEST(DxfUnitsQuestion, OffersTheConfigFoldersScriptsAndGivesTheSelectedOne) {
  testsupport::UiSession session;
  const std::filesystem::path config = UserFilePath(ConfigFolderName);
  std::filesystem::create_directories(config);
  for (const char* name : {"a.js", "b.JS", "c.txt"}) std::ofstream(config / name) << "x";
  std::vector<QString> listed;
  Asked a = Ask(0, 1, "a.js", [&](TDxfForm& form) {
    for (int i = 0; i < form.Script->count(); ++i) listed.push_back(form.Script->itemText(i));
    EXPECT_EQ(form.Script->currentText(), "a.js");
    QTest::mouseClick(form.OkButton, Qt::LeftButton);
  });
  EXPECT_EQ(listed, std::vector<QString>{"a.js"});
  EXPECT_EQ(a.script, "a.js");
  // An unknown name selects the first script.
  a = Ask(0, 1, "gone.js", [](TDxfForm& form) { QTest::mouseClick(form.OkButton, Qt::LeftButton); });
  EXPECT_EQ(a.script, "a.js");
  // Without scripts the name is "".
  std::filesystem::remove(config / "a.js");
  a = Ask(0, 1, "a.js", [](TDxfForm& form) { QTest::mouseClick(form.OkButton, Qt::LeftButton); });
  EXPECT_EQ(a.script, "");
}

}  // namespace
