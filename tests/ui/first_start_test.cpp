// A user's first start with a fresh profile: the display units are asked with
// their question in view, then the start form and the tip of the day are shown,
// and every choice of the form leads somewhere: the quick-start manual or the
// release notes open, a pre-designed garment drafts its pieces, a blank drawing
// waits, a saved pattern can be picked. No error box comes up on the way.
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QUrl>
#include <filesystem>
#include <functional>
#include <memory>

#include "core/system_abstract.h"
#include "foundation/data_folders.h"
#include "foundation/file_helpers.h"
#include "foundation/measure_table.h"
#include "foundation/settings_store.h"
#include "macro/macro_thread.h"
#include "model/drawing.h"
#include "tests/support/test_env.h"
#include "tests/ui/modal_driver.h"
#include "tests/ui/opened_urls.h"
#include "tests/ui/ui_session.h"
#include "tests/ui/ui_test_app.h"
#include "ui/choice_dialogs.h"
#include "ui/components.h"
#include "ui/dialog_form.h"
#include "ui/file_dialog_form.h"
#include "ui/main_window.h"
#include "ui/measurement_forms.h"
#include "ui/start_form.h"
#include "ui/start_options.h"

namespace {

using testsupport::Answer;
using testsupport::OpenedUrls;
using testsupport::SavePicture;

// Fails on any modal window other than the ones a step expects (an error box).
class NoErrorBox {
 public:
  // Made first in each test: the application the answering timers need exists from here.
  NoErrorBox() {
    TestApplication();  // the timers below need it
    timer_ = std::make_unique<QTimer>();
    QObject::connect(timer_.get(), &QTimer::timeout, [] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal && modal->inherits("QMessageBox")) {
        ADD_FAILURE() << "an error box: " << modal->findChild<QLabel*>("qt_msgbox_label")->text().toStdString();
        static_cast<QDialog*>(modal)->reject();
      }
    });
    timer_->start(5);
  }

 private:
  std::unique_ptr<QTimer> timer_;
};

// The recommended units, clicked, then OK.
void ChooseRecommendedUnits(TListDialog& units) {
  units.SelectIndex(1);
  units.OkButton->click();
}

// Answers the units question (by `chooseUnits`), the start form with `choice` and
// the tip, and photographs each on the way (the first run only, to keep the
// pictures few).
void AnswerFirstStart(StartupOption choice, bool photograph,
                      std::function<void(TListDialog&)> chooseUnits = ChooseRecommendedUnits) {
  Answer<TListDialog>([=](TListDialog& units) {
    EXPECT_EQ(units.TitleLabel->text().toStdString(), "Dimension Units");
    EXPECT_TRUE(units.TitleLabel->isVisible());
    EXPECT_EQ(units.ListBox->count(), 5);
    if (photograph) SavePicture(units, "first_start_units.png");
    Answer<TStartForm>([=](TStartForm& start) {
      EXPECT_EQ(start.OptionRadio->ItemIndex(), static_cast<int>(StartupOption::QuickStartManual));
      if (photograph) SavePicture(start, "first_start_form.png");
      start.OptionRadio->SetItemIndex(static_cast<int>(choice));
      Answer<TDailyTipForm>([=](TDailyTipForm& tip) {
        EXPECT_NE(tip.Memo1->toPlainText().toStdString(), "No tip today");
        EXPECT_TRUE(tip.NextButton->isEnabled());
        if (photograph) SavePicture(tip, "first_start_tip.png");
        tip.CloseButton->click();
      });
      start.OkButton->click();
    });
    chooseUnits(units);
  });
}

bool StartChoicesActedOn() {
  return QTest::qWaitFor([] { return StartupStage == 3; }, 20000);
}

int MarkerPieces() {
  int count = 0;
  for (const ObjectClass* o = SystemAbstract::CurrentDrawing()->FirstObject(); o; o = o->Next())
    count += o->type == 'm';
  return count;
}

// The choice of a measurement table that a pre-designed garment offers first.
void AnswerTableChoice(std::function<void(TFileDialogForm&)> act) {
  testsupport::AnswerWhen<TFileDialogForm>(
      [](TFileDialogForm& dialog) { return dialog.Kind == &SystemObject->MeasureTableKind; }, std::move(act));
}

// Skips the table, then takes the measurements the garment's dialog proposes.
void SkipTableAndAccept() {
  AnswerTableChoice([](TFileDialogForm& tables) {
    EXPECT_EQ(tables.CancelButton->text().toStdString(), "Skip");
    Answer<TDialogForm>([](TDialogForm& measurements) { measurements.OkButton->click(); });
    tables.CancelButton->click();
  });
}

TEST(FirstStart, TheDocumentsOpenFromTheShippedFolder) {
  for (const auto& [choice, name] : {std::pair{StartupOption::QuickStartManual, "QuickStartManual_Vestrel7_5.pdf"},
                                     std::pair{StartupOption::WhatsNew, "New.html"}}) {
    SCOPED_TRACE(name);
    NoErrorBox guard;
    OpenedUrls opened;
    AnswerFirstStart(choice, choice == StartupOption::QuickStartManual);
    testsupport::UiSession session(testsupport::UiSession::Profile::Fresh);
    ASSERT_TRUE(StartChoicesActedOn());
    EXPECT_EQ(SystemObject->Units, 1);
    ASSERT_EQ(opened.urls.size(), 1u);
    const std::filesystem::path document = opened.urls[0].toLocalFile().toStdString();
    EXPECT_EQ(document.filename(), name);
    EXPECT_EQ(document.parent_path().filename(), "Documentation");
    EXPECT_GT(std::filesystem::file_size(document), 1000u);
  }
}

// The manual is a whole PDF of a few pages, made at build time.
TEST(FirstStart, TheManualIsAWholePdf) {
  const std::string manual = ReadTextFile(
      PathInFolder(PathInFolder(ProgramParentPath("Vestrel 7_5", ""), "Documentation"), "QuickStartManual_Vestrel7_5.pdf"));
  ASSERT_GT(manual.size(), 1000u);
  EXPECT_EQ(manual.substr(0, 5), "%PDF-");
  EXPECT_NE(manual.find("%%EOF", manual.size() - 16), std::string::npos);
  int pages = 0;
  for (std::size_t at = manual.find("/Type /Page"); at != std::string::npos; at = manual.find("/Type /Page", at + 1))
    pages += manual.compare(at, 12, "/Type /Pages") != 0;
  EXPECT_GE(pages, 3);
}

TEST(FirstStart, APreDesignedGarmentDraftsItsPieces) {
  NoErrorBox guard;
  AnswerFirstStart(StartupOption::PatternMacro, false);
  Answer<TFileDialogForm>([](TFileDialogForm& dialog) {
    EXPECT_EQ(dialog.FileTab->count(), 1);
    EXPECT_EQ(dialog.FileTab->tabText(0).toStdString(), "Collections");
    SavePicture(dialog, "first_start_collections.png");
    if (!dialog.DoubleClickEntry("Vestrel Basics")) {
      ADD_FAILURE() << "no garment collection in " << dialog.CurrentFolder;
      dialog.reject();
      return;
    }
    std::vector<std::string> names;
    for (const FileListEntry& entry : dialog.Entries()) names.push_back(entry.Name);
    EXPECT_EQ(names, (std::vector<std::string>{"Bodice block.mac", "Skirt.mac", "Trousers.mac"}));
    EXPECT_TRUE(dialog.ClickEntry("Skirt.mac"));
    EXPECT_NE(dialog.FileText->toPlainText().indexOf("Straight skirt"), -1);
    SavePicture(dialog, "first_start_garments.png");
    // No measurement table: the measurements the dialog proposes.
    SkipTableAndAccept();
    dialog.OpenButtonClick();
  });
  testsupport::UiSession session(testsupport::UiSession::Profile::Fresh);
  ASSERT_TRUE(StartChoicesActedOn());
  ASSERT_TRUE(QTest::qWaitFor([] { return MarkerPieces() == 3 && !MacroRunActive(); }, 20000));
  QTest::qWait(100);
  SavePicture(session.Form(), "first_start_skirt.png");
}

TEST(FirstStart, ASavedPatternIsOfferedAndOpens) {
  NoErrorBox guard;
  AnswerFirstStart(StartupOption::OpenPattern, false);
  Answer<TFileDialogForm>([](TFileDialogForm& dialog) {
    EXPECT_EQ(dialog.FileTab->tabText(dialog.FileTab->currentIndex()).toStdString(), "Shared Files");
    SavePicture(dialog, "first_start_patterns.png");
    if (!dialog.DoubleClickEntry("Sample skirt.ves")) {
      ADD_FAILURE() << "no sample pattern in " << dialog.CurrentFolder;
      dialog.reject();
    }
  });
  testsupport::UiSession session(testsupport::UiSession::Profile::Fresh);
  ASSERT_TRUE(StartChoicesActedOn());
  EXPECT_TRUE(QTest::qWaitFor([] { return MarkerPieces() == 3 && !MacroRunActive(); }, 20000));
}

// Without a desktop opener each document the user asks for says that no
// program could open it, naming the file: the start form's two documents (the
// manual is the default choice) and Help > Manuals' folder.
TEST(FirstStart, WithoutAnOpenerEachDocumentSaysSoWithItsPath) {
  TestApplication();  // the answering timers below need it
  const auto box = [](std::string& seen) {
    Answer<QMessageBox>([&seen](QMessageBox& shown) {
      seen = shown.windowTitle().toStdString() + ": " + shown.text().toStdString();
      shown.accept();
    });
  };
  const AnsiString documents = PathInFolder(ProgramParentPath("Vestrel 7_5", ""), "Documentation");
  for (const auto& [choice, name] : {std::pair{StartupOption::QuickStartManual, "QuickStartManual_Vestrel7_5.pdf"},
                                     std::pair{StartupOption::WhatsNew, "New.html"}}) {
    SCOPED_TRACE(name);
    std::string seen;
    AnswerFirstStart(choice, false);
    box(seen);
    testsupport::UiSession session(testsupport::UiSession::Profile::Fresh);
    ASSERT_TRUE(StartChoicesActedOn());
    ASSERT_TRUE(QTest::qWaitFor([&seen] { return !seen.empty(); }, 5000));
    EXPECT_EQ(seen, "Error: No program could open " + PathInFolder(documents, name));
  }
  testsupport::UiSession session;
  ASSERT_TRUE(StartChoicesActedOn());
  std::string seen;
  box(seen);
  session.Form().MenuItem("Manuals")->trigger();
  EXPECT_EQ(seen, "Error: No program could open " + DocumentationFolder());
}

// The units question shows no unit as chosen, not even once the list has the
// focus; Enter then asks for one instead of leaving the units unchosen (which
// asked again at every start). A unit chosen with the keys and Enter is kept and
// stored.
TEST(FirstStart, TheUnitsAreChosenWithTheKeysAndStored) {
  TestApplication();  // the answering timers below need it
  std::string asked;
  AnswerFirstStart(StartupOption::BlankDrawing, false, [&asked](TListDialog& units) {
    units.ListBox->setFocus();
    QTest::qWait(20);
    EXPECT_EQ(units.ListBox->currentRow(), -1);
    EXPECT_EQ(units.SelectedIndex(), -1);
    SavePicture(units, "first_start_units_none_chosen.png");
    Answer<QMessageBox>([&asked](QMessageBox& box) {
      asked = box.text().toStdString();
      box.accept();
    });
    QTest::keyClick(units.ListBox, Qt::Key_Return);
    ASSERT_TRUE(units.isVisible()) << "Enter on no unit closed the question";
    for (int row = 0; row <= 4; ++row) QTest::keyClick(units.ListBox, Qt::Key_Down);
    EXPECT_EQ(units.ListBox->item(units.SelectedIndex())->text().toStdString(), "Centimeters");
    SavePicture(units, "first_start_units_chosen.png");
    QTest::keyClick(units.ListBox, Qt::Key_Return);
  });
  testsupport::UiSession session(testsupport::UiSession::Profile::Fresh);
  ASSERT_TRUE(StartChoicesActedOn());
  EXPECT_EQ(asked, "Choose one entry of the list.");
  EXPECT_EQ(SystemObject->Units, 4);
  // Stored, to be written with the settings at the close: the next start asks nothing.
  EXPECT_EQ(ProgramSettings->ReadString("Units", ""), "4");
}

TEST(FirstStart, ABlankDrawingWaitsWithoutAQuestion) {
  NoErrorBox guard;
  AnswerFirstStart(StartupOption::BlankDrawing, false);
  testsupport::UiSession session(testsupport::UiSession::Profile::Fresh);
  ASSERT_TRUE(StartChoicesActedOn());
  const auto forbid = testsupport::ForbidModal();
  QTest::qWait(200);
  EXPECT_EQ(SystemAbstract::CurrentDrawing()->ObjectCount(), 0);
  EXPECT_EQ(SystemObject->CurrentCommand(), nullptr);
}

}  // namespace


namespace {

// Each shipped garment drafted in the window from the folder the Macro command
// opens, photographed for a look at its pieces.
TEST(ShippedGarments, DraftInTheWindow) {
  NoErrorBox guard;
  testsupport::UiSession session;
  ASSERT_TRUE(StartChoicesActedOn());
  const AnsiString collection = JoinPath(SharedSubfolderPath(DesignersFolderName), "Vestrel Basics");
  for (const char* garment : {"Skirt", "Bodice block", "Trousers"}) {
    SCOPED_TRACE(garment);
    SystemAbstract::CurrentDrawing()->Modified = false;  // New asks nothing
    SystemObject->RunCommand("NEW", false);
    ASSERT_TRUE(QTest::qWaitFor([] { return SystemObject->CurrentCommand() == nullptr; }, 5000));
    SystemObject->MacroFileName = JoinPath(collection, AnsiString(garment) + ".mac");
    SkipTableAndAccept();
    SystemObject->RunCommand("MACRO", false);
    ASSERT_TRUE(QTest::qWaitFor([] { return MarkerPieces() >= 2 && !MacroRunActive(); }, 20000));
    QTest::qWait(100);
    SavePicture(session.Form(), std::string("garment_") + garment + ".png");
  }
}

// The marker piece of that name in the current drawing.
const ObjectClass* PieceNamed(const std::string& name) {
  for (const ObjectClass* o = SystemAbstract::CurrentDrawing()->FirstObject(); o; o = o->Next())
    if (o->type == 'm' && o->Name() == name) return o;
  ADD_FAILURE() << "no piece " << name;
  return nullptr;
}

double PieceWidth(const std::string& name) {
  const ObjectClass* piece = PieceNamed(name);
  if (!piece) return 0;
  double left = 1e300, right = -1e300;
  for (const PointClass* p : piece->Points()) {
    left = std::min(left, p->x);
    right = std::max(right, p->x);
  }
  return right - left;
}

double PointX(const std::string& piece, const std::string& point) {
  if (const ObjectClass* object = PieceNamed(piece))
    for (const PointClass* p : object->Points())
      if (p->Name() == point) return p->x;
  ADD_FAILURE() << "no point " << point << " on " << piece;
  return 0;
}

// The waist and the hip (inches) that a garment's pieces were drafted to, read back
// from their drafting rules; the hip is 0 for a garment that does not ask it.
struct Drafted {
  double waist = 0, hip = 0;
};
const struct {
  const char* garment;
  Drafted (*read)();
} kDrafts[] = {
    // The waistband is the waist and 1.5; the front panel a quarter of the hip and its
    // inch of ease.
    {"Skirt", [] { return Drafted{PieceWidth("Waistband") - 1.5, PieceWidth("Skirt Front") * 4 - 1}; }},
    // The back's side waist stands a quarter of the waist, the dart and 0.25 out.
    {"Bodice block", [] { return Drafted{(PointX("Bodice Back", "Side waist") - 1.25) * 4, 0}; }},
    // The front's fork lies five sixteenths of the hip less 0.5 out.
    {"Trousers",
     [] { return Drafted{PieceWidth("Waistband") - 1.5, (PointX("Trouser Front", "Fork") + 0.5) * 16 / 5}; }},
};

// A table made with Settings > Create Measurements from the shipped master table,
// saved under a name in the personal tables folder, is what every garment offers
// (beside it a table of another master is not), and the garment drafts to it, in
// inches and in a metric display; Skip drafts to the garment's own measurements,
// which are the master table's.
TEST(ShippedGarments, DraftFromATableMadeWithCreateMeasurementsOrSkipIt) {
  NoErrorBox guard;
  testsupport::UiSession session;
  ASSERT_TRUE(StartChoicesActedOn());
  Answer<TFileDialogForm>([](TFileDialogForm& masters) {
    Answer<TMmtForm>([](TMmtForm& form) {
      form.MmtNameEdit->setText("Anna");
      EXPECT_EQ(form.Grid->item(1, 0)->text().toStdString(), "Waist");
      EXPECT_EQ(form.Grid->item(2, 0)->text().toStdString(), "Hip");
      form.Grid->item(1, 1)->setText("30");
      form.Grid->item(2, 1)->setText("40");
      Answer<TFileDialogForm>([](TFileDialogForm& save) {
        save.FileNameCombo->setEditText("Anna");
        save.SaveButton->click();
      });
      form.OkButton->click();
    });
    if (!masters.DoubleClickEntry("Vestrel Basics.mmt")) {
      ADD_FAILURE() << "no master table in " << masters.CurrentFolder;
      masters.reject();
    }
  });
  SystemObject->RunCommand("MEAS", false);
  ASSERT_TRUE(QTest::qWaitFor([] { return SystemObject->CurrentCommand() == nullptr; }, 10000));
  const AnsiString tables = UserFolderPath(MeasureTablesFolderName);
  MmtData anna;
  ASSERT_TRUE(ReadMeasurementTable(anna, JoinPath(tables, "Anna.mtb"))) << "not in " << tables;
  EXPECT_EQ(anna.Person, "Anna");
  MmtData misses;
  misses.Name = "Misses";
  misses.Add("Waist", 26, "waist", "");
  WriteTextFile(JoinPath(tables, "Misses.mtb"), MeasurementTableToText(misses));

  const AnsiString collection = JoinPath(SharedSubfolderPath(DesignersFolderName), "Vestrel Basics");
  struct Case {
    bool table;
    int units;
  };
  const Case cases[] = {{true, duInches}, {false, duInches}, {true, duCentimeters}};
  for (const auto& draft : kDrafts) {
    for (const Case& c : cases) {
      const bool metric = c.units == duCentimeters;
      SCOPED_TRACE(std::string(draft.garment) + (c.table ? " from Anna's table" : " skipped") +
                   (metric ? " in centimetres" : ""));
      SystemAbstract::CurrentDrawing()->Modified = false;  // New asks nothing
      SystemObject->RunCommand("NEW", false);
      ASSERT_TRUE(QTest::qWaitFor([] { return SystemObject->CurrentCommand() == nullptr; }, 5000));
      SystemObject->Units = c.units;
      SystemObject->MacroFileName = JoinPath(collection, AnsiString(draft.garment) + ".mac");
      std::vector<std::string> offered;
      std::string shownWaist;
      const bool photograph = &draft == &kDrafts[0] && &c == &cases[0];
      AnswerTableChoice([&](TFileDialogForm& choice) {
        for (const FileListEntry& entry : choice.Entries())
          if (!entry.IsFolder) offered.push_back(entry.Name);
        if (photograph) SavePicture(choice, "garment_table_choice.png");
        Answer<TDialogForm>([&](TDialogForm& measurements) {
          for (int row = 0; row < measurements.RowCount; ++row)
            if (measurements.RowLabels[row]->text().startsWith("Waist ("))
              shownWaist = measurements.RowEdits[row]->text().toStdString();
          measurements.OkButton->click();
        });
        if (!c.table) {
          choice.CancelButton->click();
        } else if (!choice.DoubleClickEntry("Anna.mtb")) {
          ADD_FAILURE() << "Anna's table is not offered";
          choice.reject();
        }
      });
      SystemObject->RunCommand("MACRO", false);
      ASSERT_TRUE(QTest::qWaitFor([] { return MarkerPieces() >= 2 && !MacroRunActive(); }, 20000));
      SystemObject->Units = duInches;
      EXPECT_EQ(offered, std::vector<std::string>{"Anna.mtb"});
      const double waist = c.table ? 30 : 28;
      const double hip = c.table ? 40 : 38;
      EXPECT_NEAR(std::stod(shownWaist), metric ? waist * 2.54 : waist, 1e-9);
      const Drafted drafted = draft.read();
      EXPECT_NEAR(drafted.waist, waist, 1e-9);
      if (drafted.hip != 0) {
        EXPECT_NEAR(drafted.hip, hip, 1e-9);
      }
      EXPECT_EQ(SystemAbstract::CurrentDrawing()->Notes.find("Measurement Table: Anna") != AnsiString::npos, c.table);
    }
  }
}

// Settings > Create Measurements opens the shared measurement tables folder, which
// holds the master table shipped with the garments; the newcomer types a name and
// a measurement, saves, and has a table of every measurement of the master.
TEST(ShippedGarments, CreateMeasurementsFromTheShippedMaster) {
  NoErrorBox guard;
  testsupport::UiSession session;
  ASSERT_TRUE(StartChoicesActedOn());
  testsupport::ScopedTempDir folder;
  const std::string target = (folder.path() / "Ann.mtb").string();
  Answer<TFileDialogForm>([target](TFileDialogForm& dialog) {
    SavePicture(dialog, "create_measurements_master.png");
    Answer<TMmtForm>([target](TMmtForm& form) {
      EXPECT_EQ(form.Grid->rowCount(), form.Table().Count());
      EXPECT_EQ(form.Grid->item(1, 0)->text().toStdString(), "Waist");
      EXPECT_FALSE(form.PictMemo->toPlainText().isEmpty()) << "how to take the first measurement";
      form.MmtNameEdit->setText("Ann");
      form.Grid->item(1, 1)->setText("29");
      form.Grid->setCurrentCell(7, 0);
      EXPECT_NE(form.PictMemo->toPlainText().indexOf("chair"), -1) << "how to take the body rise";
      SavePicture(form, "create_measurements_table.png");
      Answer<TFileDialogForm>([target](TFileDialogForm& save) {
        save.FileNameCombo->setEditText(QString::fromStdString(target));
        save.SaveButton->click();
      });
      form.OkButton->click();
    });
    if (!dialog.DoubleClickEntry("Vestrel Basics.mmt")) {
      ADD_FAILURE() << "no master table in " << dialog.CurrentFolder;
      dialog.reject();
    }
  });
  SystemObject->RunCommand("MEAS", false);
  ASSERT_TRUE(QTest::qWaitFor([] { return SystemObject->CurrentCommand() == nullptr; }, 10000));

  MmtData master, made;
  ASSERT_TRUE(ReadMeasurementTable(master, JoinPath(SharedSubfolderPath(MeasureTablesFolderName), "Vestrel Basics.mmt")));
  ASSERT_TRUE(ReadMeasurementTable(made, target));
  EXPECT_EQ(made.Name, master.Name);
  EXPECT_EQ(made.Person, "Ann");
  EXPECT_EQ(made.Names, master.Names);
  EXPECT_EQ(made.Texts, master.Texts);
  ASSERT_EQ(made.Values.size(), master.Values.size());
  EXPECT_NEAR(made.Values[1], SystemObject->ToInternalUnits(29, false), 1e-9);
  for (std::size_t i = 0; i < made.Values.size(); ++i) {
    if (i == 1) continue;  // typed
    EXPECT_EQ(made.Values[i], master.Values[i]) << made.Names[i];
  }
}

}  // namespace
