// Pictures of translated forms, as a language file leaves them: the value dialog
// and the configuration form, whose unit box takes its items by position.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "tests/ui/ui_session.h"
#include "tests/ui/ui_test_app.h"
#include "ui/configure_form.h"
#include "ui/dialog_form.h"
#include "ui/main_window.h"
#include "ui/translation_table.h"

namespace {

// TearDown empties the global translation table, so the next test builds its forms untranslated;
// the session is made anew for each test.
class TranslationPictures : public ::testing::Test {
 protected:
  void TearDown() override { TranslationTable.clear(); }
  testsupport::UiSession session_;
};

TEST_F(TranslationPictures, TheValueDialogShowsItsTranslatedTexts) {
  // An entry is keyed by the form's class name and maps component names to texts; "FormCaption"
  // sets the window title.
  TranslationTable.push_back({"DialogForm",
                              {{"FormCaption", "Werte eingeben"},
                               {"OkButton", "Gut"},
                               {"CancelButton", "Abbrechen"}}});
  TDialogForm form(&session_.Form());
  AnsiString name = "Rock";
  double width = 12.5;
  double length = 60;
  // The rows' labels come translated from the command, as the dialog service gives them.
  form.AddString("Name", name);
  form.AddDouble("Weite", width);
  form.AddDouble("L\xE4nge", length);
  form.Fit();
  form.show();
  // The short wait lets the shown dialog lay out and paint before it is grabbed.
  QTest::qWait(20);
  EXPECT_EQ(form.windowTitle(), "Werte eingeben");
  EXPECT_EQ(form.OkButton->text(), "Gut");
  EXPECT_EQ(form.CancelButton->text(), "Abbrechen");
  EXPECT_TRUE(form.grab().save(QString::fromStdString(TestOutputPath("translated_value_dialog.png"))));
}

TEST_F(TranslationPictures, TheConfigurationFormsUnitBoxIsTranslatedByPosition) {
  // The box's own entry has an empty text. Entries named after the box with an index appended
  // replace its items one by one, in list order.
  TranslationTable.push_back({"ConfigureForm",
                              {{"FormCaption", "Einstellungen"},
                               {"UnitsLabel", "Ma\xDF" "einheiten:"},
                               {"SnapModeLabel", "Fangmodus:"},
                               {"ConfigUnitCombo", ""},
                               {"ConfigUnitCombo0", "Zoll, ohne Br\xFC" "che"},
                               {"ConfigUnitCombo1", "Zoll"},
                               {"ConfigUnitCombo2", "Fu\xDF und Zoll"},
                               {"ConfigUnitCombo3", "Meter"},
                               {"ConfigUnitCombo4", "Zentimeter"}}});
  TConfigureForm form(&session_.Form(), false);
  QStringList items;
  // The items are read back in order to check that each index got its own text.
  for (int i = 0; i < form.ConfigUnitCombo->count(); ++i) items << form.ConfigUnitCombo->itemText(i);
  EXPECT_EQ(items, (QStringList{QString::fromUtf8("Zoll, ohne Brüche"), "Zoll",
                                QString::fromUtf8("Fuß und Zoll"), "Meter", "Zentimeter"}));
  EXPECT_EQ(form.windowTitle(), "Einstellungen");

  // The page that holds the box, and the box's list opened below the form.
  for (QWidget* page = form.ConfigUnitCombo->parentWidget(); page; page = page->parentWidget())
    if (form.Pages->indexOf(page) >= 0) form.Pages->setCurrentWidget(page);
  form.show();
  QTest::qWait(20);
  const QImage window = form.grab().toImage();
  // The opened list is a separate window, so it is grabbed on its own and closed again.
  form.ConfigUnitCombo->showPopup();
  QTest::qWait(20);
  QWidget* list = form.ConfigUnitCombo->view()->window();
  const QImage popup = list->grab().toImage();
  form.ConfigUnitCombo->hidePopup();
  // The picture stacks the form above the list with an 8-pixel gap, and the list is placed at the
  // box's x position within the form.
  QImage picture(std::max(window.width(), popup.width()), window.height() + popup.height() + 8,
                 QImage::Format_RGB32);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  painter.drawImage(0, 0, window);
  painter.drawImage(form.ConfigUnitCombo->mapTo(&form, QPoint(0, 0)).x(), window.height() + 8, popup);
  painter.end();
  EXPECT_TRUE(picture.save(QString::fromStdString(TestOutputPath("translated_configure_form.png"))));
}

}  // namespace
