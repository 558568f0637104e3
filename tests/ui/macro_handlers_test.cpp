// The main window's handlers of a macro's dialog requests, served without a
// worker: the record is filled as a worker would fill it.
#include "ui/macro_handlers.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <fstream>

#include "core/file_kinds.h"
#include "core/system_abstract.h"
#include "model/drawing.h"
#include "tests/support/test_env.h"
#include "tests/ui/modal_driver.h"
#include "tests/ui/ui_session.h"
#include "ui/choice_dialogs.h"
#include "ui/components.h"
#include "ui/dialog_form.h"
#include "ui/main_window.h"
#include "ui/measurement_forms.h"
#include "ui/modal_result.h"

namespace {

using testsupport::Answer;

// A picture with a label on it, saved in the format its name asks for.
void SaveLabelledPicture(const std::filesystem::path& path, QColor color, const char* text) {
  // The rectangle covers the image's outermost pixels. save picks the file format from the path's
  // extension.
  QImage image(160, 120, QImage::Format_RGB32);
  image.fill(color);
  QPainter painter(&image);
  painter.setPen(Qt::black);
  painter.drawRect(0, 0, 159, 119);
  painter.drawText(image.rect(), Qt::AlignCenter, text);
  painter.end();
  ASSERT_TRUE(image.save(QString::fromStdString(path.string())));
}

class MacroHandlersTest : public ::testing::Test {
 protected:
  // The notes start as "old\n" so the tests can see whether a handler appends to them or empties
  // them. Path points the record at the temp folder, and Items at this fixture's list.
  void SetUp() override {
    CurrentDrawing()->Notes = "old\n";
    MacroInterface.Path = dir.str() + "/";
    MacroInterface.Items = &items;
  }
  // The record's pointers are reset because they point at the fixture's list or at a test's
  // locals, all of which are about to be destroyed.
  void TearDown() override {
    MacroInterface.Items = nullptr;
    MacroInterface.Labels = nullptr;
    MacroInterface.Values = nullptr;
    MacroInterface.FileKind = nullptr;
    MacroInterface.Path.clear();
  }

  // The list takes ownership of the item through the unique_ptr.
  void AddItem(const char* label, double value, const char* picture) {
    auto item = std::make_unique<PictureData>();
    item->Label = label;
    item->Value = value;
    item->Picture = picture;
    items.Append(std::move(item));
  }

  testsupport::UiSession session;
  testsupport::ScopedTempDir dir;
  PictBlockListType items;
  MacroHandlers handlers;
};

// The Hip value, 37.12345, is shown with three decimals and stored back as 37.123. The Note row,
// given the text "many", keeps 1.0 and adds no line to the notes. Cancelling sets Result to 0 and
// empties the notes.
TEST_F(MacroHandlersTest, ValueDialogWritesTheNumberRowsAndNotesThemOrEmptiesTheNotesWhenCancelled) {
  SaveLabelledPicture(dir.path() / "waist.jpg", QColor(255, 230, 200), "waist");
  SaveLabelledPicture(dir.path() / "hip.jpg", QColor(200, 230, 255), "hip");
  AddItem("Waist", 27.0, "waist");
  AddItem("Hip", 37.12345, "hip");
  AddItem("Note", 1.0, "");
  MacroInterface.Title = "Sizes";
  Answer<TMeasurementForm>([](TMeasurementForm& form) {
    EXPECT_EQ(form.windowTitle(), "Sizes");
    EXPECT_EQ(form.RowValue(1), "37.123");
    form.Grid->item(0, 1)->setText("28.5");
    form.Grid->item(2, 1)->setText("many");
    testsupport::SavePicture(form, "macro_value_dialog.png");
    form.OkButton->click();
  });
  handlers.MacroValueDialog();
  EXPECT_EQ(MacroInterface.Result, 1);
  std::vector<double> values;
  for (const PictureData* item : items) values.push_back(item->Value);
  EXPECT_EQ(values, (std::vector<double>{28.5, 37.123, 1.0}));
  EXPECT_EQ(CurrentDrawing()->Notes, "old\nWaist: 28.5\nHip: 37.123\n");

  Answer<TMeasurementForm>([](TMeasurementForm& form) { form.reject(); });
  handlers.MacroValueDialog();
  EXPECT_EQ(MacroInterface.Result, 0);
  EXPECT_EQ(CurrentDrawing()->Notes, "");
}

TEST_F(MacroHandlersTest, StyleChoiceAnswersByButtonAndTheCloseBoxCancels) {
  SaveLabelledPicture(dir.path() / "dress.bmp", QColor(250, 210, 220), "dress");
  SaveLabelledPicture(dir.path() / "shirt.jpg", QColor(210, 250, 220), "shirt");
  // Trace: with two buttons, the second gives 1, the first gives 0, and Cancel gives -1 and
  // empties the notes. With one button, the second button is Cancel. The close box always gives
  // -1. StyleIndex is 1 in every case, since the radio is set before answering.
  const struct {
    const char* what;
    bool single;
    int button;  // 1-3, or 0 for the close box
    int result;
    const char* notes;
  } cases[] = {
      {"two buttons, the second", false, 2, 1, "old\nStyle: Shirt\n"},
      {"two buttons, the first", false, 1, 0, "old\nStyle: Shirt\n"},
      {"two buttons, Cancel", false, 3, -1, ""},
      {"one button", true, 1, 0, "old\nStyle: Shirt\n"},
      {"one button, Cancel", true, 2, -1, ""},
      {"one button, the close box", true, 0, -1, ""},
      {"two buttons, the close box", false, 0, -1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CurrentDrawing()->Notes = "old\n";
    AddItem("Dress", 0, "dress.bmp");
    AddItem("Shirt", 0, "shirt.jpg");
    MacroInterface.Title = "Style";
    MacroInterface.SingleButton = c.single;
    MacroInterface.ButtonOne = "Back";
    MacroInterface.ButtonTwo = "Next";
    // Only the two-button second-button case saves a picture, so the file is written once.
    const bool picture = c.button == 2 && !c.single;
    Answer<TStyleForm>([c, picture](TStyleForm& form) {
      EXPECT_EQ(form.windowTitle(), "Style");
      EXPECT_EQ(form.Radio->title(), "Style");
      EXPECT_EQ(form.Radio->ItemIndex(), 0);
      EXPECT_EQ(form.Button1->text(), "Back");
      EXPECT_EQ(form.Button2->text(), c.single ? "Cancel" : "Next");
      EXPECT_EQ(form.Button3->isVisible(), !c.single);
      form.Radio->SetItemIndex(1);
      if (picture) testsupport::SavePicture(form, "macro_style_form.png");
      // Index 0 is unused, because 0 stands for the close box, which is answered with reject.
      QPushButton* buttons[] = {nullptr, form.Button1, form.Button2, form.Button3};
      if (c.button == 0)
        form.reject();
      else
        buttons[c.button]->click();
    });
    handlers.MacroStyleChoice();
    EXPECT_EQ(MacroInterface.Result, c.result);
    EXPECT_EQ(MacroInterface.StyleIndex, 1);
    EXPECT_EQ(CurrentDrawing()->Notes, c.notes);
    // Empties the list so that each case starts with the same two items.
    items.Flush(true);
  }
}

TEST_F(MacroHandlersTest, ListChoiceCountsFromZeroAndCancelGivesMinusOne) {
  const vrArrayString labels{"First", "Second"};
  MacroInterface.Labels = &labels;
  MacroInterface.Title = "Pick";
  Answer<TListDialog>([](TListDialog& list) {
    EXPECT_EQ(list.ListBox->count(), 2);
    list.SelectIndex(0);
    list.OkButton->click();
  });
  handlers.MacroListChoice();
  EXPECT_EQ(MacroInterface.Result, 0);
  Answer<TListDialog>([](TListDialog& list) { list.CancelButton->click(); });
  handlers.MacroListChoice();
  EXPECT_EQ(MacroInterface.Result, -1);
}

// With twelve labels only ten rows are shown. OK writes back the shown rows and leaves values 10
// and 11 as they were. Cancel discards the edit to row 1.
TEST_F(MacroHandlersTest, TextDialogShowsTenRowsAndLaterOnesKeepTheirValues) {
  vrArrayString labels, values;
  for (int i = 0; i < 12; ++i) {
    labels.push_back("L" + std::to_string(i));
    values.push_back(std::to_string(i));
  }
  MacroInterface.Labels = &labels;
  MacroInterface.Values = &values;
  MacroInterface.Title = "Fields";
  Answer<TDialogForm>([](TDialogForm& form) {
    EXPECT_EQ(form.RowCount, 10);
    form.RowEdits[0]->setText("zero");
    form.OkButton->click();
  });
  handlers.MacroTextDialog();
  EXPECT_EQ(MacroInterface.Result, 1);
  EXPECT_EQ(values.size(), 12u);
  EXPECT_EQ(values[0], "zero");
  EXPECT_EQ(values[11], "11");
  Answer<TDialogForm>([](TDialogForm& form) {
    form.RowEdits[1]->setText("one");
    form.CancelButton->click();
  });
  handlers.MacroTextDialog();
  EXPECT_EQ(MacroInterface.Result, 0);
  EXPECT_EQ(values[1], "1");
}

// Cancelling the file dialog empties the stale Path, and the required table name applies to this
// one request only.
TEST_F(MacroHandlersTest, TheTableNameFilterEndsWithTheFileRequest) {
  VesDirType& kind = SystemObject->MeasureTableKind;
  kind.RequiredTableName = "Misses";
  MacroInterface.FileKind = &kind;
  MacroInterface.Path = "stale";
  Answer<QDialog>([](QDialog& dialog) { dialog.reject(); });
  handlers.MacroChooseFile();
  EXPECT_EQ(MacroInterface.Path, "");
  EXPECT_EQ(kind.RequiredTableName, "");
}

// With no command current, ending the run marks it failed, clears MacroRunning and leaves no
// command started.
TEST_F(MacroHandlersTest, TheEndOfARunWhoseCommandWasCancelledFinishesNothing) {
  SystemAbstract& system = *SystemObject;
  ASSERT_TRUE(QTest::qWaitFor([] { return StartupStage == 3; }, 10000));
  ASSERT_EQ(system.CurrentCommand(), nullptr);
  system.MacroRunning = true;
  handlers.MacroFinished(true);
  EXPECT_TRUE(system.MacroRunFailed);
  EXPECT_FALSE(system.MacroRunning);
  EXPECT_EQ(system.CurrentCommand(), nullptr);
}

// With one button, only mrOk gives 0. With two buttons, mrOk gives 0 and mrYes gives 1. Every
// other result checked here gives -1.
TEST(StyleFormAnswer, ButtonsAndCloses) {
  EXPECT_EQ(StyleFormAnswer(true, mrOk, 0), 0);
  EXPECT_EQ(StyleFormAnswer(true, mrYes, 1), -1);
  EXPECT_EQ(StyleFormAnswer(true, mrCancel, 0), -1);
  EXPECT_EQ(StyleFormAnswer(false, mrOk, 0), 0);
  EXPECT_EQ(StyleFormAnswer(false, mrYes, 1), 1);
  EXPECT_EQ(StyleFormAnswer(false, mrNo, 0), -1);
  EXPECT_EQ(StyleFormAnswer(false, mrCancel, 0), -1);
}

}  // namespace
