// The symbol-name and font questions of the dialog service over their forms.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include "core/dialog_abs.h"
#include "tests/ui/modal_driver.h"
#include "tests/ui/ui_session.h"
#include "ui/font_form.h"
#include "ui/symbol_name_dialog.h"

namespace {

TEST(SymbolNameQuestion, ListsTheNamesAndAnswersTheTrimmedNameOrNothing) {
  testsupport::UiSession session;
  int listed = 0;
  DialogService->SymbolBegin();
  DialogService->SymbolAdd("Button");
  DialogService->SymbolAdd("Pocket");
  // The answer is set up before SymbolRun opens the form; the callback sees the two listed names
  // and the default name in the text box.
  testsupport::Answer<TBlockDialog>([&](TBlockDialog& form) {
    listed = form.ListBox->count();
    EXPECT_EQ(form.TextBox->text(), "Sym1");
    form.TextBox->setText("  Sleeve  ");
    form.accept();
  });
  // The answer comes back with its surrounding blanks trimmed.
  EXPECT_EQ(DialogService->SymbolRun("Sym1"), "Sleeve");
  EXPECT_EQ(listed, 2);

  DialogService->SymbolBegin();
  // After a SymbolBegin with no names, a rejected form answers an empty name.
  testsupport::Answer<TBlockDialog>([](TBlockDialog& form) { form.reject(); });
  EXPECT_EQ(DialogService->SymbolRun("Sym2"), "");
}

TEST(FontQuestion, AnswersAFontOnOkAndNothingOnCancel) {
  testsupport::UiSession session;
  testsupport::Answer<TFontForm>([](TFontForm& form) { form.accept(); });
  // OK answers some font name, which is not empty; Cancel answers an empty one.
  EXPECT_FALSE(DialogService->AskFont("Vestrel").empty());
  testsupport::Answer<TFontForm>([](TFontForm& form) { form.reject(); });
  EXPECT_EQ(DialogService->AskFont("Vestrel"), "");
}

}  // namespace
