// The print preview form in a running user interface: what opening and closing it
// does to the drawing, its scale, zoom, page picking and offset controls, its
// settings, printing from it to a PDF printer, and pictures of the preview and of
// the first printed sheet.
#include "ui/print_form.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/dialog_abs.h"
#include "core/system_abstract.h"
#include "foundation/data_folders.h"
#include "foundation/file_helpers.h"
#include "macro/macro_thread.h"
#include "model/current_drawing.h"
#include "model/drawing.h"
#include "tests/support/model_builders.h"
#include "tests/support/recording_graphics.h"
#include "tests/support/test_env.h"
#include "tests/ui/image_print_job.h"
#include "tests/ui/modal_driver.h"
#include "tests/ui/ui_session.h"
#include "tests/ui/ui_test_app.h"
#include "ui/canvas.h"
#include "ui/graphics_imp.h"
#include "ui/application.h"
#include "ui/main_window.h"
#include "ui/modal_result.h"
#include "ui/printer_setup.h"
#include "ui/text_dump.h"

namespace {

using testsupport::AddOutline;
using testsupport::Answer;

int PdfPageCount(const std::string& path) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) return -1;
  const QString text = QString::fromLatin1(file.readAll());
  return static_cast<int>(text.count(QRegularExpression("/Type\\s*/Page(?![s\\w])")));
}

// The program's printer made a PDF printer of 8 x 10.5 printable inches for the
// test, and put back afterwards.
class ScopedPdfPrinter {
 public:
  explicit ScopedPdfPrinter(const std::string& path)
      : format_(PrinterObject().outputFormat()),
        file_(PrinterObject().outputFileName()),
        layout_(PrinterObject().pageLayout()) {
    QPrinter& printer = PrinterObject();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path));
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch);
    std::filesystem::remove(path);
  }
  ~ScopedPdfPrinter() {
    QPrinter& printer = PrinterObject();
    printer.setOutputFileName(file_);
    printer.setOutputFormat(format_);
    printer.setPageLayout(layout_);
  }

 private:
  QPrinter::OutputFormat format_;
  QString file_;
  QPageLayout layout_;
};

using testsupport::ImageJob;

class PrintFormTest : public ::testing::Test {
 protected:
  PrintFormTest() : pdf_(TestOwnOutputPath(".pdf")), printer_(pdf_) {
    SystemObject->SetFileName("/home/me/patterns/JACKET.VES");
    ChosenInTheSetUp();
  }

  // The printer's PDF file as an accepted set-up leaves it: chosen for the current
  // drawing, for its next print.
  static void ChosenInTheSetUp() { PdfFileChosen(PrinterObject()); }

  DrawingData& Drawing() { return *CurrentDrawing(); }
  ObjectClass* Piece(double left, double bottom, double right, double top) {
    return AddOutline(Drawing(), "LLLL", {{left, bottom}, {right, bottom}, {right, top}, {left, top}});
  }
  std::vector<std::pair<double, double>> Positions() {
    std::vector<std::pair<double, double>> points;
    for (const ObjectClass* object : Drawing().Objects())
      for (const PointClass* p : object->Points()) points.emplace_back(p->x, p->y);
    return points;
  }

  testsupport::UiSession session_;
  std::string pdf_;
  ScopedPdfPrinter printer_;
};

TEST_F(PrintFormTest, EveryWayOutLeavesTheObjectsAndTheVertexDisplayAsBefore) {
  Piece(0.5, 0.0, 17.5, 10.0);
  Drawing().VerticesOn = true;
  const auto before = Positions();
  const struct {
    const char* name;
    std::function<void(TPrintForm&)> close;
    int result;
  } ways[] = {
      {"Cancel", [](TPrintForm& form) { form.CancelButton->click(); }, mrCancel},
      {"close box", [](TPrintForm& form) { form.close(); }, mrCancel},
      {"Esc", [](TPrintForm& form) { QTest::keyClick(&form, Qt::Key_Escape); }, mrCancel},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    bool shifted = false, verticesOff = false;
    Answer<TPrintForm>([&](TPrintForm& form) {
      shifted = Positions() != before;
      verticesOff = !Drawing().VerticesShown();
      way.close(form);
    });
    // A given region is centred on its pages: the objects stand moved meanwhile.
    DialogService->ShowPrint(2, 0.5, 17.5, 10.0, 0.0);
    EXPECT_TRUE(shifted);
    EXPECT_TRUE(verticesOff);
    EXPECT_EQ(Positions(), before);
    EXPECT_TRUE(Drawing().VerticesShown());
  }
}

TEST_F(PrintFormTest, RegionsByMode) {
  Piece(-2, 1, 5, 4);
  Piece(3, -1, 9, 2)->layer = 4;
  Drawing().Layer(4).layerOn = 0;  // hidden: not part of the visible drawing
  TPrintForm visible(nullptr, 0, 0, 0, 0, 0);
  EXPECT_EQ(std::vector<double>({visible.ExtentLeft, visible.ExtentRight, visible.ExtentTop, visible.ExtentBottom}),
            std::vector<double>({-2, 5, 4, 1}));
  EXPECT_FALSE(visible.RegionGiven);
  TPrintForm marker(nullptr, 1, 0, 0, 0, 0);
  EXPECT_EQ(marker.ExtentRight, Drawing().MarkerArea.usedLength);
  EXPECT_EQ(marker.ExtentTop, Drawing().MarkerArea.width);
  TPrintForm region(nullptr, 2, 1, 2, 3, 4);
  EXPECT_EQ(std::vector<double>({region.ExtentLeft, region.ExtentRight, region.ExtentTop, region.ExtentBottom}),
            std::vector<double>({1, 2, 3, 4}));
  EXPECT_TRUE(region.RegionGiven);
}

TEST_F(PrintFormTest, ScaleChoices) {
  Piece(0, 0, 20, 10);
  TPrintForm form(nullptr, 0, 0, 0, 0, 0);
  form.RadioFitClick();
  EXPECT_DOUBLE_EQ(form.PreviewGraphics->PrintScale, 2.75) << "20 wide on 8 inch pages, times 1.1";
  form.Radio50Click();
  EXPECT_TRUE(form.Radio50->isChecked());
  EXPECT_FALSE(form.RadioFit->isChecked());
  EXPECT_DOUBLE_EQ(form.PreviewGraphics->PrintScale, 2.0);
  form.RadioScaleClick();
  EXPECT_TRUE(form.Scale->isEnabled());
  const struct {
    const char* typed;
    double printScale;  // after the typing
  } typed[] = {
      {"250", 0.4}, {"100000", 0.001}, {"100001", 0.001}, {"0", 0.001}, {"", 0.001}, {"50", 2.0},
  };
  for (const auto& t : typed) {
    SCOPED_TRACE(t.typed);
    form.Scale->setText(t.typed);
    form.ScaleExit();
    EXPECT_DOUBLE_EQ(form.PreviewGraphics->PrintScale, t.printScale);
  }
  form.Scale->clear();
  QTest::keyClicks(form.Scale, "-1.5x7");
  EXPECT_EQ(form.Scale->text(), "157") << "digits only";
}

TEST_F(PrintFormTest, OffsetsStepReadAndFilterTheirKeys) {
  Piece(0, 0, 20, 10);
  TPrintForm form(nullptr, 0, 0, 0, 0, 0);
  form.UpDown1Click(false);
  EXPECT_EQ(form.HorzOffset->text(), "-0.25");
  form.UpDown2Click(true);
  form.UpDown2Click(true);
  EXPECT_EQ(form.VertOffset->text(), "0.5");
  QTest::keyClicks(form.HorzOffset, "-");
  EXPECT_EQ(form.HorzOffset->text(), "-0.25") << "a typed minus is dropped";
  form.HorzOffset->setText("1");
  QTest::keyClicks(form.HorzOffset, ".5-x");
  EXPECT_EQ(form.HorzOffset->text(), "1.5");
  QTest::keyClick(form.HorzOffset, Qt::Key_Backspace);
  EXPECT_EQ(form.HorzOffset->text(), "1.");
  form.Increment->setText("abc");
  form.UpDown1Click(true);
  EXPECT_EQ(form.HorzOffset->text(), "1.") << "an increment that is no number changes nothing";
  form.HorzOffset->setText("");
  EXPECT_EQ(form.ReadOffset(form.HorzOffset), 0.0);
  SystemObject->Units = duCentimeters;
  form.HorzOffset->setText("2.54");
  EXPECT_NEAR(form.ReadOffset(form.HorzOffset), 1.0, 1e-12) << "a metric offset in centimetres";
  // The grid is computed again with every offset change: all pages selected.
  form.SelectNoneButtonClick();
  form.VertOffset->setText("1");
  EXPECT_TRUE(form.IsSelected(0, 0));
}

TEST_F(PrintFormTest, ZoomAndScrolling) {
  Piece(1, 1, 15, 20);
  TPrintForm form(nullptr, 0, 0, 0, 0, 0);
  form.ZoomAllClick();
  EXPECT_EQ(form.VisibleH, 100.0);
  EXPECT_EQ(form.PreviewGraphics->View().OriginX, form.HomeX);
  const double scale = form.PreviewGraphics->View().Scale;
  form.ZoomInClick();
  EXPECT_NEAR(form.VisibleH, 66.6666, 1e-3);
  EXPECT_NEAR(form.VisibleV, 66.6666, 1e-3);
  EXPECT_EQ(form.HorzScroll->pageStep(), 66);
  EXPECT_EQ(form.VertScroll->pageStep(), 66);
  EXPECT_EQ(form.VertScroll->value(), 33);
  EXPECT_DOUBLE_EQ(form.PreviewGraphics->View().Scale, scale * 1.5);
  form.HorzScroll->setValue(20);
  const double gw = form.GridRight - form.GridLeft;
  EXPECT_NEAR(form.PreviewGraphics->View().OriginX, form.HomeX + gw * 20 / (100 - form.VisibleH), 1e-9);
  form.ZoomOutClick();
  form.ZoomOutClick();
  EXPECT_EQ(form.HorzScroll->pageStep(), 100);
  EXPECT_EQ(form.PreviewGraphics->View().OriginX, form.HomeX);
}

TEST_F(PrintFormTest, PickingPagesAndSelectingAll) {
  Piece(1, 1, 15, 20);  // a 2 x 2 grid of 8 x 10.5 pages from the origin
  TPrintForm form(nullptr, 0, 0, 0, 0, 0);
  GraphicsTabData& view = form.PreviewGraphics->View();
  view.OriginX = -2.0;
  view.OriginY = 0.0;
  view.Scale = 10.0;
  const int height = static_cast<int>(form.PreviewGraphics->DeviceHeight);
  const auto click = [&](int x, double y) {
    form.PaintBoxMouseMove(x, height - static_cast<int>(y * 10));
    form.PaintBoxClick();
  };
  click(100, 5.0);  // on the line x = 8
  EXPECT_FALSE(form.IsSelected(1, 0)) << "the page right of the line";
  EXPECT_TRUE(form.IsSelected(0, 0));
  click(10, 5.0);  // x = -1: left of the grid
  click(300, 5.0);  // x = 28: right of the grid
  EXPECT_EQ(form.PageSelected, (std::vector<unsigned char>{1, 0, 1, 1}));
  form.SelectNoneButtonClick();
  EXPECT_EQ(form.PageSelected, (std::vector<unsigned char>{0, 0, 0, 0}));
  EXPECT_FALSE(form.SelectAllButton->isHidden());
  form.Radio25Click();
  EXPECT_EQ(form.PageSelected, std::vector<unsigned char>{1}) << "a new grid selects every page";
  EXPECT_FALSE(form.SelectAllButton->isHidden()) << "the button still reads Select All";
  form.SelectAllButtonClick();
  EXPECT_FALSE(form.SelectNoneButton->isHidden());
}

TEST_F(PrintFormTest, TheSettingsAreReadAndStoredBack) {
  SystemObject->PrintFileName = false;
  SystemObject->PrintRowsFirst = 0;
  {
    TPrintForm form(nullptr, 0, 0, 0, 0, 0);
    EXPECT_FALSE(form.FileName->isChecked());
    EXPECT_TRUE(form.PageLabels->isChecked());
    form.PrintFirst->SetItemIndex(1);
    form.PageLabels->setChecked(false);
  }
  EXPECT_EQ(SystemObject->PrintRowsFirst, 1);
  EXPECT_FALSE(SystemObject->PrintLables);
  {
    TPrintForm dump(nullptr, 3, 0, 0, 0, 0);
    dump.PrintFirst->SetItemIndex(0);
  }
  EXPECT_EQ(SystemObject->PrintRowsFirst, 1) << "the text dump's form stores nothing";
  EXPECT_STREQ(DumpedForms().back().ClassName, "TPrintForm");
}

TEST_F(PrintFormTest, PrintingClosesWithOkAndLeavesTheDrawingAsItWas) {
  Piece(0.5, 0.5, 15, 20);
  const auto before = Positions();
  Answer<TPrintForm>([](TPrintForm& form) {
    form.Radio50Click();  // centred: the objects stand moved
    form.PrintButton->click();
  });
  DialogService->ShowPrint(0, 0, 0, 0, 0);
  EXPECT_EQ(PdfPageCount(pdf_), 1);
  EXPECT_EQ(Positions(), before);

  Drawing().Layer(2).layerOn = 0;
  Piece(1, 1, 2, 2)->layer = 3;
  ChosenInTheSetUp();  // a printed file is chosen again before it is printed again
  int result = -1;
  Answer<TPrintForm>([&](TPrintForm& form) {
    form.PrintLayersButton->click();
    result = form.result();
  });
  DialogService->ShowPrint(0, 0, 0, 0, 0);
  EXPECT_EQ(result, mrOk);
  EXPECT_EQ(PdfPageCount(pdf_), 8) << "layers 0 and 3, four pages each";
  EXPECT_EQ(Drawing().Layer(2).layerOn, 0);
  EXPECT_EQ(Drawing().Layer(3).layerOn, 1);
}

TEST_F(PrintFormTest, APrinterThatCannotStartLeavesTheFormOpen) {
  Piece(0, 0, 4, 4);
  PrinterObject().setOutputFileName("/nonexistent-folder/x.pdf");
  ChosenInTheSetUp();
  TPrintForm form(nullptr, 0, 0, 0, 0, 0);
  QString message;
  Answer<QMessageBox>([&](QMessageBox& box) {
    message = box.text();
    box.accept();
  });
  form.PrintButtonClick();
  EXPECT_EQ(message, "Can not write to file /nonexistent-folder/x.pdf (No such file or directory)");
  EXPECT_EQ(form.result(), 0) << "not closed";
}

// The system's print dialog, driven as a user would through its controls.
struct PrintDialogChoice {
  QString file;      // "": the destination as the dialog proposes it
  int from = 0;      // 0: all pages
  int to = 0;
};

void ChoosePdfFile(QPrintDialog& dialog, const PrintDialogChoice& choice) {
  auto* printers = dialog.findChild<QComboBox*>("printers");
  ASSERT_NE(printers, nullptr);
  const int pdf = printers->findText("Print to File (PDF)");
  ASSERT_GE(pdf, 0) << "the PDF file is offered";
  printers->setCurrentIndex(pdf);
  if (!choice.file.isEmpty()) dialog.findChild<QLineEdit*>("filename")->setText(choice.file);
  if (choice.from > 0) {
    dialog.findChild<QRadioButton*>("printRange")->setChecked(true);
    dialog.findChild<QSpinBox*>("from")->setValue(choice.from);
    dialog.findChild<QSpinBox*>("to")->setValue(choice.to);
  }
  dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
}

TEST_F(PrintFormTest, TheMainWindowsPrinterSetUpChoosesThePrinterOrAFile) {
  const std::string chosen = TestOwnOutputPath("-chosen.pdf");
  QString title;
  bool pageNumbers = true;
  Answer<QPrintDialog>([&](QPrintDialog& dialog) {
    title = dialog.windowTitle();
    pageNumbers = dialog.testOption(QAbstractPrintDialog::PrintPageRange);
    testsupport::SavePicture(dialog, "printer_setup.png");
    ChoosePdfFile(dialog, {QString::fromStdString(chosen)});
  });
  DialogService->ShowPrinterSetup();
  EXPECT_EQ(title, "Printer Setup");
  EXPECT_FALSE(pageNumbers) << "no sheets to number outside a preview";
  EXPECT_EQ(PrinterObject().outputFormat(), QPrinter::PdfFormat);
  EXPECT_EQ(PrinterObject().outputFileName().toStdString(), chosen);
}

// A marker 29.5 long on fabric 20 wide: 4 x 2 pages of 8 x 10.5 inches.
class MarkerPrintTest : public PrintFormTest {
 protected:
  MarkerPrintTest() {
    Drawing().MarkerArea.width = 20.0;
    AddOutline(Drawing(), "LLLL", {{0.5, 0.5}, {14, 0.5}, {14, 19}, {0.5, 19}}, 'm');
    AddOutline(Drawing(), "LLLL", {{15, 1}, {29.5, 1}, {29.5, 18}, {15, 18}}, 'm');
  }
  // Opens the marker's preview, leaves two of its eight pages out and runs `act`.
  void WithPreview(const std::function<void(TPrintForm&)>& act) {
    Answer<TPrintForm>([&](TPrintForm& form) {
      ASSERT_EQ(form.ColCount * form.RowCount, 8);
      form.TogglePage(1, 0);
      form.TogglePage(3, 1);
      act(form);
      if (form.isVisible()) form.CancelButton->click();
    });
    DialogService->ShowPrint(1, 0, 0, 0, 0);
  }
};

TEST_F(MarkerPrintTest, ThePickedTilesPrintToTheFileChosenInThePrinterSetUp) {
  const std::string chosen = TestOwnOutputPath("-chosen.pdf");
  const struct {
    const char* name;
    int from, to;
    int pages;
  } cases[] = {{"all pages", 0, 0, 6}, {"pages 2 to 4", 2, 4, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(chosen);
    int maxPage = 0;
    std::vector<PrintedSheet> sheets;
    WithPreview([&](TPrintForm& form) {
      Answer<QPrintDialog>([&](QPrintDialog& dialog) {
        maxPage = dialog.maxPage();
        if (c.from > 0) {
          // The page numbers are under the dialog's options.
          for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button->text().startsWith("&Options")) button->click();
          testsupport::SavePicture(dialog, "printer_setup_page_numbers.png");
        }
        ChoosePdfFile(dialog, {QString::fromStdString(chosen), c.from, c.to});
      });
      form.PrinterSetupButton->click();
      EXPECT_EQ(form.SheetCount(), 6) << "the pages picked stay with the same paper";
      form.PrintButton->click();
      sheets = form.Sheets;
    });
    EXPECT_EQ(maxPage, 6) << "the sheets of the preview are numbered";
    EXPECT_EQ(PdfPageCount(chosen), c.pages);
    EXPECT_FALSE(std::filesystem::exists(pdf_)) << "not the printer's earlier file";
    ASSERT_EQ(sheets.size(), static_cast<std::size_t>(c.pages));
    // Rows first from the top left; the second sheet is the top row's second page.
    EXPECT_EQ(std::make_pair(sheets[0].OriginX, sheets[0].OriginY),
              c.from == 2 ? std::make_pair(8.0, 10.5) : std::make_pair(0.0, 10.5));
  }
  // A new preview prints all its sheets again (to the file chosen anew: a printed
  // file is not written again unasked).
  std::filesystem::remove(chosen);
  WithPreview([&](TPrintForm& form) {
    Answer<QPrintDialog>([&](QPrintDialog& dialog) { ChoosePdfFile(dialog, {QString::fromStdString(chosen)}); });
    form.PrintButton->click();
  });
  EXPECT_EQ(PdfPageCount(chosen), 6);
}

TEST_F(MarkerPrintTest, WithoutAPrinterPrintOffersAPdfFileFirst) {
  if (!QPrinterInfo::availablePrinterNames().isEmpty())
    GTEST_SKIP() << "this machine has a printer set up";
  // A saved drawing: the file is proposed beside it, named after it.
  SystemObject->SetFileName(pdf_.substr(0, pdf_.size() - 4) + ".VES");
  PrinterObject().setOutputFileName(QString());
  ASSERT_EQ(PrinterObject().outputFormat(), QPrinter::PdfFormat);
  QString offered, proposed;
  int result = -1;
  WithPreview([&](TPrintForm& form) {
    // Cancelled: nothing printed, the preview stays open, the printer as it was.
    Answer<QPrintDialog>([](QPrintDialog& dialog) { dialog.reject(); });
    form.PrintButton->click();
    EXPECT_EQ(form.result(), 0);
    EXPECT_TRUE(PrinterObject().outputFileName().isEmpty());
    EXPECT_FALSE(std::filesystem::exists(pdf_));

    Answer<QPrintDialog>([&](QPrintDialog& dialog) {
      auto* printers = dialog.findChild<QComboBox*>("printers");
      offered = printers->currentText();
      proposed = dialog.findChild<QLineEdit*>("filename")->text();
      ChoosePdfFile(dialog, {});
    });
    form.PrintButton->click();
    result = form.result();
  });
  EXPECT_EQ(offered, "Print to File (PDF)");
  EXPECT_EQ(proposed.toStdString(), pdf_);
  EXPECT_EQ(result, mrOk);
  EXPECT_EQ(PdfPageCount(pdf_), 6);
}

// Fails the test when the system's print dialog opens while it lives (and rejects it).
std::unique_ptr<QTimer> ForbidPrintDialog() {
  auto timer = std::make_unique<QTimer>();
  timer->setInterval(2);
  QObject::connect(timer.get(), &QTimer::timeout, [] {
    if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
      ADD_FAILURE() << "the printer set-up was shown";
      dialog->reject();
    }
  });
  timer->start();
  return timer;
}

// An entry of a PDF's document information ("/Title", "/Creator") as Qt writes it:
// a literal string, UTF-16 after its byte-order mark, with backslash escapes.
QString PdfInfo(const std::string& path, const std::string& key) {
  const std::string bytes = testsupport::ReadFileBytes(path);
  std::size_t at = bytes.find(key);
  if (at == std::string::npos || (at = bytes.find('(', at)) == std::string::npos) return "<none>";
  std::string text;
  for (++at; at < bytes.size() && bytes[at] != ')'; ++at) {
    if (bytes[at] == '\\' && at + 1 < bytes.size()) ++at;
    text += bytes[at];
  }
  if (text.size() >= 2 && text[0] == '\xFE' && text[1] == '\xFF') {
    QString title;
    for (std::size_t i = 2; i + 1 < text.size(); i += 2)
      title += QChar(static_cast<char16_t>((static_cast<unsigned char>(text[i]) << 8) |
                                           static_cast<unsigned char>(text[i + 1])));
    return title;
  }
  return QString::fromLatin1(text.c_str());
}

QString PdfTitle(const std::string& path) { return PdfInfo(path, "/Title"); }

// A print whose PDF cannot be written whole (here past a file-size limit) says why
// in the error box, and leaves the older PDF, the folder and the form as they were.
// The file stays chosen: Print again, with room for it, writes it unasked.
TEST_F(PrintFormTest, APdfThatCannotBeWrittenWholeIsReportedAndTheOlderOneKept) {
  // Outlines of scattered points on 2 x 2 pages: a PDF of several hundred KB.
  std::mt19937 random(11);
  std::uniform_real_distribution<double> x(1.0, 15.0), y(1.0, 20.0);
  for (int piece = 0; piece < 40; ++piece) {
    ObjectClass* object = Drawing().AddObject('P');
    for (int i = 0; i < 500; ++i) object->AddPoint(x(random), y(random), 'L');
  }
  testsupport::ScopedTempDir folder;
  const std::filesystem::path pdf = folder.path() / "jacket.pdf";
  testsupport::WriteFileBytes(pdf, "%PDF-1.4 the older print");
  PrinterObject().setOutputFileName(QString::fromStdString(pdf.string()));
  ChosenInTheSetUp();
  TPrintForm form(nullptr, 0, 0, 0, 0, 0);
  QString message;
  QImage box;
  Answer<QMessageBox>([&](QMessageBox& shown) {
    message = shown.text();
    shown.ensurePolished();
    box = shown.grab().toImage();
    shown.accept();
  });
  {
    const testsupport::ScopedFileSizeLimit limit(64 * 1024);
    form.PrintButtonClick();
  }
  box.save(QString::fromStdString(TestOutputPath("print_file_not_written.png")));
  EXPECT_EQ(message.toStdString(), "Can not write to file " + pdf.string() + " (File too large)");
  EXPECT_EQ(form.result(), 0) << "not closed";
  EXPECT_EQ(testsupport::ReadFileBytes(pdf), "%PDF-1.4 the older print");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1)
      << "no temporary file beside it";

  const auto forbid = ForbidPrintDialog();
  form.PrintButtonClick();
  EXPECT_EQ(form.result(), mrOk);
  EXPECT_EQ(PdfPageCount(pdf.string()), 4);
  EXPECT_TRUE(testsupport::ReadFileBytes(pdf).ends_with("%%EOF\n"));
}

// A print that failed leaves the PDF's name free; a file that comes under it
// meanwhile (the user's own) is not the one the set-up asked about. Print asks the
// set-up's own question before it replaces it: No keeps the file and prints nothing,
// the form staying open; Yes replaces it.
TEST_F(PrintFormTest, AFileThatCameUnderThePdfsNameAfterAFailedPrintIsReplacedOnlyWhenTheUserAgrees) {
  Piece(1, 1, 5, 5);
  TPrintForm form(nullptr, 0, 0, 0, 0, 0);
  QString failure;
  Answer<QMessageBox>([&](QMessageBox& box) {
    failure = box.text();
    box.accept();
  });
  {
    const testsupport::ScopedFileSizeLimit limit(1024);
    form.PrintButtonClick();
  }
  ASSERT_EQ(failure.toStdString(), "Can not write to file " + pdf_ + " (File too large)");
  ASSERT_FALSE(std::filesystem::exists(pdf_));
  testsupport::WriteFileBytes(pdf_, "%PDF-1.4 the user's own");

  // The set-up's question over that file, asked and answered No.
  QString setUpTitle, setUpQuestion;
  Answer<QPrintDialog>([&](QPrintDialog& dialog) {
    Answer<QMessageBox>([&](QMessageBox& box) {
      setUpTitle = box.windowTitle();
      setUpQuestion = box.text();
      Answer<QPrintDialog>([](QPrintDialog& stillOpen) { stillOpen.reject(); });
      box.button(QMessageBox::No)->click();
    });
    ChoosePdfFile(dialog, {QString::fromStdString(pdf_)});
  });
  form.PrinterSetupButtonClick();
  ASSERT_EQ(setUpQuestion.toStdString(), pdf_ + " already exists.\nDo you want to overwrite it?");

  const auto forbid = ForbidPrintDialog();
  for (const bool agree : {false, true}) {
    SCOPED_TRACE(agree ? "Yes" : "No");
    QString title, question;
    Answer<QMessageBox>([&](QMessageBox& box) {
      title = box.windowTitle();
      question = box.text();
      if (!agree) testsupport::SavePicture(box, "print_replace_question.png");
      box.button(agree ? QMessageBox::Yes : QMessageBox::No)->click();
    });
    form.PrintButtonClick();
    EXPECT_EQ(question, setUpQuestion);
    EXPECT_EQ(title, setUpTitle);
    EXPECT_EQ(form.result(), agree ? mrOk : 0);
    if (agree) {
      EXPECT_EQ(PdfPageCount(pdf_), 1);
    } else {
      EXPECT_TRUE(testsupport::ReadFileBytes(pdf_) == "%PDF-1.4 the user's own") << "the user's file is kept";
    }
  }
}

// A pattern named on the command line runs into an unnamed drawing (its file makes
// it again): its prints go by the pattern's name, on the file-name line of every
// sheet and as the PDF's title, and the PDF names the program that made it. Once
// the drawing is named otherwise (New), it goes by that name.
TEST_F(PrintFormTest, APatternNamedOnTheCommandLineNamesItsPrints) {
  namespace fs = std::filesystem;
  testsupport::ScopedTempDir folder;
  const fs::path skirt = folder.path() / "skirt.ves";
  std::ofstream(skirt) << "main() {\n  newobject(\"POLY\"); addpoint(1, 1, \"LINE\"); addpoint(15, 1, \"LINE\");\n"
                          "  addpoint(15, 20, \"LINE\"); addpoint(1, 20, \"LINE\");\n}\n";
  SystemObject->SetFileName(DefaultFileName);
  CommandLine = skirt.string();
  StartupStage = 2;  // the idle timer's next tick acts on the command line
  ASSERT_TRUE(QTest::qWaitFor(
      [] { return StartupStage == 3 && !MacroRunActive() && SystemObject->CurrentCommand() == nullptr; }, 20000));
  ASSERT_EQ(Drawing().ObjectCount(), 1) << "the pattern ran";
  EXPECT_EQ(SystemObject->FileName, DefaultFileName) << "the drawing stays unnamed";

  // The texts of the sheets but their page labels ("Row 1 of 2"), point names off.
  const auto sheetNames = [this] {
    Drawing().PointNamesOn = false;
    TPrintForm form(nullptr, 0, 0, 0, 0, 0);
    form.FileNameOn = true;
    testsupport::RecordingGraphics sheets;
    form.PaintPages(sheets, false);
    std::vector<std::string> names;
    for (const auto& text : sheets.Texts)
      if (text.Text.find(" of ") == AnsiString::npos) names.push_back(text.Text);
    return names;
  };
  EXPECT_EQ(sheetNames(), std::vector<std::string>(4, "skirt"));
  EXPECT_EQ(ProposedPdfPath().toStdString(), JoinPath(DocumentsFolder(), "skirt.pdf"));
  {
    TPrintForm form(nullptr, 0, 0, 0, 0, 0);
    form.FileNameOn = true;
    ImageJob job(40);
    form.Print(job);
    ASSERT_FALSE(job.Sheets.empty());
    job.Sheets[0].save(QString::fromStdString(TestOutputPath("print_pattern_sheet.png")));
  }
  ChosenInTheSetUp();
  {
    const auto forbid = ForbidPrintDialog();
    TPrintForm form(nullptr, 0, 0, 0, 0, 0);
    form.PrintButtonClick();
    EXPECT_EQ(form.result(), mrOk);
  }
  EXPECT_EQ(PdfInfo(pdf_, "/Title").toStdString(), "skirt");
  EXPECT_EQ(PdfInfo(pdf_, "/Creator").toStdString(), "Vestrel 7.5.2.3");

  Answer<QMessageBox>([](QMessageBox& saveFirst) { saveFirst.button(QMessageBox::No)->click(); });
  SystemObject->RunCommand("New", false);
  ASSERT_EQ(SystemObject->CurrentCommand(), nullptr);
  Piece(1, 1, 5, 5);
  EXPECT_EQ(sheetNames(), std::vector<std::string>{"NONAME"});
  EXPECT_EQ(ProposedPdfPath().toStdString(), JoinPath(DocumentsFolder(), "NONAME.pdf"));
}

// A PDF file is chosen for one print of one drawing. The print of another drawing,
// and a second print, ask for the file again, proposing one named after the drawing
// beside it; the system dialog asks before it replaces a file. Each PDF is titled
// after the drawing printed, and a preview with no page picked prints nothing.
TEST_F(PrintFormTest, APdfFileIsWrittenByOnePrintOfTheDrawingItWasChosenFor) {
  namespace fs = std::filesystem;
  Piece(1, 1, 5, 5);
  const std::string coat = TestOwnOutputPath("-coat.VES");
  const std::string skirt = TestOwnOutputPath("-skirt.VES");
  const std::string coatPdf = TestOwnOutputPath("-coat.pdf");
  const std::string skirtPdf = TestOwnOutputPath("-skirt.pdf");
  for (const std::string& file : {coatPdf, skirtPdf}) fs::remove(file);
  // Opens the preview and runs `act` in it; the preview's result afterwards.
  const auto preview = [](const std::function<void(TPrintForm&)>& act) {
    int result = -1;
    Answer<TPrintForm>([&](TPrintForm& form) {
      act(form);
      result = form.result();
      if (form.isVisible()) form.CancelButton->click();
    });
    DialogService->ShowPrint(0, 0, 0, 0, 0);
    return result;
  };
  QString proposed;
  const auto takeProposal = [&](QPrintDialog& dialog) {
    proposed = dialog.findChild<QLineEdit*>("filename")->text();
    ChoosePdfFile(dialog, {});
  };

  // The coat: its file chosen in File > Printer Setup, and printed without a question.
  SystemObject->SetFileName(coat);
  Answer<QPrintDialog>(takeProposal);
  DialogService->ShowPrinterSetup();
  EXPECT_EQ(proposed.toStdString(), coatPdf) << "not the file chosen for another drawing";
  {
    const auto forbid = ForbidPrintDialog();
    EXPECT_EQ(preview([](TPrintForm& form) { form.PrintButton->click(); }), mrOk);
  }
  EXPECT_EQ(PdfPageCount(coatPdf), 1);
  EXPECT_EQ(PdfTitle(coatPdf).toStdString(), fs::path(coat).stem().string());
  const std::string coatBytes = testsupport::ReadFileBytes(coatPdf);

  // The skirt, opened next: its print asks for its own file.
  SystemObject->SetFileName(skirt);
  proposed.clear();
  EXPECT_EQ(preview([&](TPrintForm& form) {
              Answer<QPrintDialog>(takeProposal);
              form.PrintButton->click();
            }),
            mrOk);
  EXPECT_EQ(proposed.toStdString(), skirtPdf);
  EXPECT_EQ(testsupport::ReadFileBytes(coatPdf), coatBytes) << "the coat's PDF is kept";
  EXPECT_EQ(PdfPageCount(skirtPdf), 1);
  EXPECT_EQ(PdfTitle(skirtPdf).toStdString(), fs::path(skirt).stem().string());
  const std::string skirtBytes = testsupport::ReadFileBytes(skirtPdf);

  // The skirt again: the file is asked for again, and the dialog's question before
  // it replaces the printed file, answered No, keeps it; nothing is printed.
  QString question;
  EXPECT_EQ(preview([&](TPrintForm& form) {
              Answer<QPrintDialog>([&](QPrintDialog& dialog) {
                Answer<QMessageBox>([&](QMessageBox& box) {
                  question = box.text();
                  Answer<QPrintDialog>([](QPrintDialog& stillOpen) { stillOpen.reject(); });
                  box.button(QMessageBox::No)->click();
                });
                takeProposal(dialog);
              });
              form.PrintButton->click();
            }),
            0)
      << "the preview stays open";
  EXPECT_TRUE(question.contains("already exists")) << question.toStdString();
  EXPECT_EQ(testsupport::ReadFileBytes(skirtPdf), skirtBytes);

  // No page picked: the count says 0, and either print says there is nothing to
  // print, asking for no file and writing none.
  for (const bool byLayer : {false, true}) {
    SCOPED_TRACE(byLayer ? "Print By Layer" : "Print");
    QString count, message;
    const auto forbid = ForbidPrintDialog();
    EXPECT_EQ(preview([&](TPrintForm& form) {
                form.SelectNoneButtonClick();
                const QImage shown = form.grab().toImage();  // painting sets the count
                if (!byLayer) shown.save(QString::fromStdString(TestOutputPath("print_preview_no_page.png")));
                count = form.PageCountLabel->text();
                Answer<QMessageBox>([&](QMessageBox& box) {
                  message = box.text();
                  box.accept();
                });
                (byLayer ? form.PrintLayersButton : form.PrintButton)->click();
              }),
              0);
    EXPECT_EQ(count, "0");
    EXPECT_EQ(message, "No page is selected: there is nothing to print.");
    EXPECT_EQ(testsupport::ReadFileBytes(skirtPdf), skirtBytes);
  }
}

// A log-out while the print set-up waits (its replace question, or the set-up
// itself): the signal cancels every dialog, and whatever the set-up makes of its
// cancelled question as it unwinds, no print job writes the PDF the user kept. The
// unsaved drawing goes to its recovered copy, and the program closes.
class PrintSignalTest : public PrintFormTest, public ::testing::WithParamInterface<int> {};

enum PrintRoad { kPrintAtQuestion, kPrintByLayerAtQuestion, kSetUpAtQuestion, kPrintAtSetUp };

TEST_P(PrintSignalTest, ASignalAtThePrintSetUpWritesNoFileAndKeepsTheWork) {
  namespace fs = std::filesystem;
  const PrintRoad road = static_cast<PrintRoad>(GetParam());
  testsupport::ScopedTempDir folder;
  const fs::path coat = folder.path() / "coat.ves";
  const fs::path coatPdf = folder.path() / "coat.pdf";
  testsupport::WriteFileBytes(coatPdf, "the user's PDF");
  SystemObject->SetFileName(coat.string());
  Piece(1, 1, 5, 5);
  Drawing().Modified = true;

  QString question;
  const auto signalAtTheQuestion = [&](QPrintDialog& dialog) {
    Answer<QMessageBox>([&](QMessageBox& box) {
      question = box.text();
      session_.Form().CloseBySignal();
    });
    ChoosePdfFile(dialog, {});
  };
  Answer<TPrintForm>([&](TPrintForm& form) {
    if (road == kPrintAtSetUp) {
      Answer<QPrintDialog>([&](QPrintDialog&) { session_.Form().CloseBySignal(); });
    } else {
      Answer<QPrintDialog>(signalAtTheQuestion);
    }
    (road == kPrintByLayerAtQuestion ? form.PrintLayersButton
     : road == kSetUpAtQuestion      ? form.PrinterSetupButton
                                     : form.PrintButton)
        ->click();
  });
  // From the main loop, as the program runs: the close ends it, with its status.
  QTimer::singleShot(0, [] { DialogService->ShowPrint(0, 0, 0, 0, 0); });
  QTimer stuck;
  stuck.setSingleShot(true);
  QObject::connect(&stuck, &QTimer::timeout, [] { QCoreApplication::exit(99); });
  stuck.start(30000);
  EXPECT_EQ(QCoreApplication::exec(), 0);

  const auto copies = [&] {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.path()))
      if (entry.path() != coatPdf) names.push_back(entry.path().filename().string());
    return names;
  };
  if (road != kPrintAtSetUp) {
    EXPECT_TRUE(question.contains("already exists")) << question.toStdString();
  }
  EXPECT_EQ(testsupport::ReadFileBytes(coatPdf), "the user's PDF");
  const std::vector<std::string> written = copies();
  ASSERT_EQ(written.size(), 1u) << "only the recovered copy: no backup, no print";
  EXPECT_EQ(written[0].rfind("coat (recovered ", 0), 0u) << written[0];
  EXPECT_FALSE(session_.Form().isVisible());
}

INSTANTIATE_TEST_SUITE_P(Roads, PrintSignalTest,
                         ::testing::Values(kPrintAtQuestion, kPrintByLayerAtQuestion, kSetUpAtQuestion,
                                           kPrintAtSetUp));

TEST_F(PrintFormTest, PicturesOfThePreviewAndTheFirstPrintedSheet) {
  // A bodice-like piece across four pages, and a sleeve.
  AddOutline(Drawing(), "LLXCLLL",
             {{1, 1}, {14, 1}, {14, 14}, {14, 19}, {9, 19}, {4, 19}, {1, 16}});
  AddOutline(Drawing(), "LLL", {{3, 3}, {7, 3}, {5, 9}});
  Drawing().PointNamesOn = false;
  TPrintForm form(nullptr, 0, 0, 0, 0, 0);
  ASSERT_EQ(form.ColCount * form.RowCount, 4);
  form.TogglePage(1, 0);  // the bottom-right page is left out
  form.resize(1000, 760);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  form.ZoomAllClick();
  const QImage preview = form.grab().toImage();
  EXPECT_EQ(form.PageCountLabel->text(), "3");
  ASSERT_TRUE(preview.save(QString::fromStdString(TestOutputPath("print_preview.png"))));
  form.hide();

  form.ReadControls();
  ImageJob job(40);
  form.Print(job);
  ASSERT_EQ(job.Sheets.size(), 3u);
  ASSERT_TRUE(job.Sheets[0].save(QString::fromStdString(TestOutputPath("print_first_sheet.png"))));
  // The top-left sheet holds the piece's top-left part: ink near its lower right
  // corner (the mark where the pages meet) and the piece's left edge at x = 1.
  const QImage& sheet = job.Sheets[0];
  auto ink = [&](int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (qGray(sheet.pixel(x, y)) < 128) return true;
    return false;
  };
  EXPECT_TRUE(ink(sheet.width() - 12, sheet.height() - 12, sheet.width(), sheet.height()));
  EXPECT_TRUE(ink(38, 220, 42, 400)) << "the left edge, x = 1, below y = 16";
}

}  // namespace
