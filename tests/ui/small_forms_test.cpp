// The font form and the symbol-name dialog.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "tests/ui/ui_session.h"
#include "tests/ui/ui_test_app.h"
#include "ui/font_form.h"
#include "ui/main_window.h"
#include "ui/symbol_name_dialog.h"

namespace {

// Index 2 lands on "Block" only if the status bar's font box already holds one entry before the
// two appended here; the form copies that box's entries and its selection.
TEST(FontForm, OffersTheStatusBarsFontsOnItsSelection) {
  testsupport::UiSession session;
  QComboBox* fonts = session.Form().FontCombo;
  fonts->addItems({"Script", "Block"});
  fonts->setCurrentIndex(2);
  // The title comes out the same whatever text is passed here.
  TFontForm form(nullptr, "ignored");
  EXPECT_EQ(form.windowTitle(), "Select a font:");
  ASSERT_EQ(form.FontCombo->count(), fonts->count());
  EXPECT_EQ(form.FontCombo->currentText(), "Block");
}

TEST(SymbolNameDialog, OkNeedsANameThatIsMoreThanBlanks) {
  testsupport::UiSession session;
  TBlockDialog dialog;
  dialog.ListBox->addItems({"Collar", "Cuff"});
  // OK starts disabled, and typing only blanks leaves it disabled.
  EXPECT_FALSE(dialog.OkButton->isEnabled());
  QTest::keyClicks(dialog.TextBox, "   ");
  EXPECT_FALSE(dialog.OkButton->isEnabled());
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  QListWidgetItem* cuff = dialog.ListBox->item(1);
  // The dialog has to be shown and exposed first so the item's rectangle is real; clicking a name
  // copies it into the text box and enables OK.
  QTest::mouseClick(dialog.ListBox->viewport(), Qt::LeftButton, {},
                    dialog.ListBox->visualItemRect(cuff).center());
  EXPECT_EQ(dialog.TextBox->text(), "Cuff");
  EXPECT_TRUE(dialog.OkButton->isEnabled());
  EXPECT_TRUE(dialog.grab().toImage().save(QString::fromStdString(TestOutputPath("symbol_name_dialog.png"))));
}

}  // namespace
