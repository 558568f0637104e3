/*
 * Tests the insert form, the measurement value text and HTML page, the measurement table form and
 * the macro measurement form. The insert test fills the current drawing with three symbols and
 * sets a library drawing, then checks the preview scale on each tab, that the chosen row is
 * remembered per tab, and what OK writes into InsertDataType. The measurement table tests share a
 * fixture that writes a tab-separated table file, a name row followed by rows of name, value,
 * comment and picture name, into a temporary folder. Picture tests save images and check how the
 * forms grow and what they store.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "core/dialog_abs.h"
#include "core/insert_data.h"
#include "core/system_abstract.h"
#include "foundation/data_folders.h"
#include "foundation/file_helpers.h"
#include "model/drawing.h"
#include "model/graphics.h"
#include "model/object.h"
#include "model/symbol.h"
#include "tests/support/fake_dialogs.h"
#include "tests/support/model_builders.h"
#include "tests/support/test_env.h"
#include "tests/ui/ui_session.h"
#include "tests/ui/ui_test_app.h"
#include "ui/base_form.h"
#include "ui/insert_form.h"
#include "ui/measurement_forms.h"

namespace fs = std::filesystem;

namespace {

// Adds a drawing object of kind 'P' with two points of kind 'L', forming a single named line.
ObjectClass* AddLine(DrawingData& drawing, double x1, double y1, double x2, double y2, const char* name) {
  ObjectClass* object = drawing.AddObject('P');
  object->SetName(name);
  testsupport::AddPoints(object, "LL", {{x1, y1}, {x2, y2}});
  return object;
}

TEST(InsertForm, FitsThePreviewRemembersEachTabAndRestoresTheVertexDisplay) {
  testsupport::UiSession session;
  DrawingData& drawing = *SystemObject->CurrentDrawing();
  // Vertex display is on before the form opens. The form turns it off while shown and restores it
  // when destroyed.
  drawing.VerticesOn = true;
  // The drawing may hold symbols from earlier tests of this process.
  while (SymbolClass* old = drawing.Symbols.First()) drawing.RemoveSymbol(old);
  for (const char* name : {"first", "second", "third"}) {
    auto symbol = std::make_unique<SymbolClass>(name);
    ObjectClass* part = symbol->AddObject('P');
    testsupport::AddPoints(part, "LL", {{0, 0}, {10, 2}});
    drawing.AddSymbol(std::move(symbol));
  }
  auto library = std::make_unique<DrawingData>();
  AddLine(*library, 0, 0, 4, 0, "flat");
  // The library holds one named line, "flat", and one group, "pair", with an unnamed line. The
  // second and third tabs therefore list one entry each.
  const int group = library->NewGroup();
  library->SetGroupName(group, "pair");
  AddLine(*library, 0, 0, 1, 1, "")->SetGroupId(group);
  SystemObject->LibraryDrawing = std::move(library);

  InsertDataType data;
  {
    TInsertForm form(nullptr, &data);
    EXPECT_FALSE(drawing.VerticesOn);
    form.show();
    ASSERT_EQ(form.List->count(), 3);
    form.List->setCurrentRow(2);
    const double scale = form.Preview->View().Scale;
    // The third symbol spans 10 by 2 inches. Ninety percent of the 161-pixel preview width over 10
    // inches gives a scale of 14.49.
    EXPECT_NEAR(scale, 0.9 * 161 / 10, 1e-9) << "10 by 2 inches fill 90 % of the width";
    form.grab().toImage().save(QString::fromStdString(TestOutputPath("insert_form.png")));

    form.Tab->setCurrentIndex(1);  // the library's named objects: a zero-height line
    ASSERT_EQ(form.List->count(), 1);
    // The flat line is 4 long and has zero height, so the scale is 0.9 * 161 / 4 = 36.225, as for
    // a 4 by 4 square.
    EXPECT_NEAR(form.Preview->View().Scale, 0.9 * 161 / 4, 1e-9) << "a flat line previews as a square";
    form.Tab->setCurrentIndex(2);
    EXPECT_EQ(form.List->count(), 1);
    form.Tab->setCurrentIndex(0);
    EXPECT_EQ(form.List->currentRow(), 2) << "the third entry is chosen again";
    // OK fills data from the symbol tab: kind 0, the chosen entry's name, one object, and an
    // offset that is the preview origin's x truncated.
    form.OkButtonClick();
    EXPECT_EQ(data.Kind, 0);
    EXPECT_EQ(data.Name, drawing.Symbols.First() ? form.List->item(2)->text().toStdString() : "");
    EXPECT_EQ(data.Objects.size(), 1u);
    EXPECT_EQ(data.OffsetX, static_cast<int>(std::trunc(form.Preview->View().OriginX)));
  }
  EXPECT_TRUE(drawing.VerticesOn);
  SystemObject->LibraryDrawing.reset();
}

TEST(MeasurementValues, AreShownRoundedInTheDisplayUnits) {
  testsupport::UiSession session;
  // 1.236 rounds to two decimals.
  EXPECT_EQ(MeasurementValueText(1.236), "1.24");
  const int units = SystemObject->Units;
  SystemObject->Units = duCentimeters;
  // In centimetres, 2.54 inches is 6.4516 cm, shown as "6.45". Units is restored afterwards for
  // later tests.
  EXPECT_EQ(MeasurementValueText(2.54), "6.45");
  SystemObject->Units = units;
}

TEST(MeasurementPage, EscapesTextsAndEndsWithTheBody) {
  MmtData table;
  table.Add("Waist <front>", 30, "", "");
  // The checks below show the title and text with &, < and > escaped, and the comment's \r\n
  // reduced to \n inside a pre block.
  const AnsiString page = MeasurementTableHtml("Measurement table for:", "A & B", table, "x > y\r\n");
  EXPECT_NE(page.find("<title>A &amp; B</title>"), AnsiString::npos);
  EXPECT_NE(page.find("<h1>Measurement table for: A &amp; B</h1><table>"), AnsiString::npos);
  EXPECT_NE(page.find("<td>Waist &lt;front&gt;</td>"), AnsiString::npos);
  EXPECT_NE(page.find("<pre>x &gt; y\n</pre>"), AnsiString::npos);
  EXPECT_EQ(page.substr(page.size() - 8), "</body>\n");
}

class MeasurementTableForm : public ::testing::Test {
 protected:
  MeasurementTableForm() {
    path_ = dir_.str() + "/jane.mtb";
    std::ofstream(path_, std::ios::binary) << "Misses\tJane\t0\nWaist\t1.236\tat the navel\t\nHip\t2.54\t\t\n";
  }
  testsupport::UiSession session_;
  testsupport::ScopedTempDir dir_;
  std::string path_;
};

TEST_F(MeasurementTableForm, KeepsUneditedValuesExactlyAndReadsCommas) {
  TMmtForm form(nullptr);
  ASSERT_TRUE(form.LoadTable(path_));
  // The grid shows the rounded 1.24, yet TableText keeps the unedited 1.236 exactly, and the name
  // column cannot be edited.
  EXPECT_EQ(form.Grid->item(0, 1)->text(), "1.24");
  EXPECT_FALSE(form.Grid->item(0, 0)->flags() & Qt::ItemIsEditable);
  EXPECT_EQ(form.TableText(), "Misses\tJane\t0\nWaist\t1.236\tat the navel\t\nHip\t2.54\t\t\n");
  // "2,5" is read with its comma as 2.5, and the edited name replaces Jane in the first row.
  form.Grid->item(1, 1)->setText("2,5");
  form.MmtNameEdit->setText("Joan");
  EXPECT_EQ(form.TableText(), "Misses\tJoan\t0\nWaist\t1.236\tat the navel\t\nHip\t2.5\t\t\n");
  form.Grid->item(1, 1)->setText("wide");
  // Grid row index 1, Hip, is reported as row 2.
  EXPECT_EQ(form.UnreadableRow(), 2);
}

TEST_F(MeasurementTableForm, APictureEnlargesTheFormButNotItsSavedLayout) {
  fs::create_directories(UserSubfolderPath("MeasurePictures"));
  QImage picture(300, 250, QImage::Format_RGB32);
  picture.fill(Qt::darkCyan);
  ASSERT_TRUE(picture.save(QString::fromStdString(UserSubfolderPath("MeasurePictures") + "waist.jpg"), "JPG"));
  // The Waist row names the picture "waist", which is read from the MeasurePictures folder.
  std::ofstream(path_, std::ios::binary) << "Misses\tJane\t0\nWaist\t30\tat the navel\twaist\n";
  QSize designed;
  {
    TMmtForm form(nullptr);
    ASSERT_TRUE(form.LoadTable(path_));
    designed = form.size();
    form.show();
    QTest::qWait(20);
    EXPECT_EQ(form.ExtraWidth(), 100);
    EXPECT_EQ(form.ExtraHeight(), 50);
    EXPECT_EQ(form.width(), designed.width() + 100);
    form.grab().toImage().save(QString::fromStdString(TestOutputPath("measurement_table_form.png")));
    // Accepting shrinks the form back to its designed size, so the stored MmtFormWidth excludes
    // the extra picture width.
    form.accept();
    EXPECT_EQ(form.size(), designed);
  }
  EXPECT_EQ(ReadDisplaySetting("MmtFormWidth", 0), designed.width());
}

TEST_F(MeasurementTableForm, AnUnreadableTableIsReportedAndAnswersNothing) {
  std::ofstream(path_, std::ios::binary) << "Misses\tJane\t0\nWaist\tnot a number\t\t\n";
  testsupport::FakeDialogs dialogs;
  DialogAbs* real = DialogService;
  // DialogService is put back before the assertions below, so that a failing ASSERT cannot leave
  // the fake in place for later tests.
  DialogService = &dialogs;
  EXPECT_EQ(AskMeasurementTableWithForm(path_), "");
  DialogService = real;
  ASSERT_EQ(dialogs.shown.size(), 1u);
  // The one message shown names the table file.
  EXPECT_NE(dialogs.shown[0].find("jane.mtb"), std::string::npos);
}

TEST(MacroMeasurementForm, ShowsEachRowsPictureAndGrowsForIt) {
  testsupport::UiSession session;
  testsupport::ScopedTempDir dir;
  QImage picture(260, 220, QImage::Format_RGB32);
  picture.fill(Qt::darkYellow);
  ASSERT_TRUE(picture.save(QString::fromStdString(dir.str() + "/bust.jpg"), "JPG"));
  // A text file next to the picture, with the same base name, supplies the description shown for
  // that row.
  std::ofstream(dir.str() + "/bust.txt") << "Around the fullest part";
  TMeasurementForm form(nullptr);
  form.PictureFolder = dir.str();
  for (const char* name : {"Bust", "Waist"}) {
    form.AddRow();
    form.SetRowName(name);
    form.SetRowValue("10");
    // Bust's picture is named "bust" and Waist's "none", a name with no file behind it.
    form.AddRowInfo(name == std::string("Bust") ? "bust" : "none", "Misses");
  }
  EXPECT_EQ(form.RowCount, 2);
  // The picture box takes the 220-pixel height of the picture it will show.
  EXPECT_EQ(form.PictBox->height(), 220);
  form.show();
  form.StringGrid1SelectCell(0);
  EXPECT_EQ(form.PictMemo->toPlainText(), "Around the fullest part");
  QTest::qWait(20);
  form.grab().toImage().save(QString::fromStdString(TestOutputPath("measurement_form.png")));
  form.StringGrid1SelectCell(1);
  // Selecting Waist, whose picture has no file, clears the picture box, and the row still keeps
  // its value "10".
  EXPECT_TRUE(form.PictBox->pixmap().isNull());
  EXPECT_EQ(form.RowValue(1), "10");
}

}  // namespace
