#include "ui/file_dialog_form.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QSplitter>
#include <QStackedWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unistd.h>

#include "core/dialog_abs.h"
#include "core/file_kinds.h"
#include "core/system_abstract.h"
#include "foundation/data_folders.h"
#include "foundation/file_helpers.h"
#include "foundation/regular_exp.h"
#include "macro/macro_thread.h"
#include "model/drawing.h"
#include "model/object.h"
#include "production/grading_table_file.h"
#include "tests/support/fake_dialogs.h"
#include "tests/support/test_env.h"
#include "tests/ui/modal_driver.h"
#include "tests/ui/ui_session.h"
#include "tests/ui/ui_test_app.h"
#include "ui/components.h"
#include "ui/main_window.h"
#include "ui/qt_text.h"

namespace fs = std::filesystem;

namespace {

void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

void WritePicture(const fs::path& path, QColor color, int w = 40, int h = 20) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(color);
  ASSERT_TRUE(image.save(QString::fromStdString(path.string()), "JPG"));
}

// A record of its own data folder (the shared one lives beside the test program, so
// each test names its folder after its process) and a fixture folder of patterns.
class FileDialogTest : public ::testing::Test {
 protected:
  FileDialogTest() {
    folderName_ = "DialogTest" + std::to_string(getpid());
    pattern_ = VesExtType(folderName_, "Pattern Files", "ves", true);
    pattern_.PreviewBase = (fs::path(defaults_.str()) / "Pattern").string();
    dxf_ = VesExtType(folderName_, "DXF Files", "dxf", true);
    record_.Init(folderName_, "Open Pattern", "Save Pattern", &pattern_, fkPersonal);
    record_.AddKind(&dxf_);
    folder_ = fs::path(dir_.str()) / "coats";
    fs::create_directories(folder_ / "sub");
    for (const char* name : {"coat.ves", "x.dxf", "Abby.ves", "cab.VES", "zeta.ves"}) WriteText(folder_ / name, "x");
    WritePicture(folder_ / "coat.jpg", Qt::red);
    WritePicture(folder_ / "coat3.jpg", Qt::blue);
    WriteText(folder_ / "coat.txt", "A wool coat\r\nlined");
    WritePicture(fs::path(defaults_.str()) / "Pattern.jpg", Qt::green, 30, 60);
    WriteText(fs::path(defaults_.str()) / "Pattern.txt", "Any pattern");
    record_.StartFolder = folder_.string();
  }
  ~FileDialogTest() override {
    std::error_code ignored;
    fs::remove_all(SharedSubfolderPath(folderName_), ignored);
  }

  testsupport::UiSession session_;
  testsupport::ScopedTempDir dir_;
  testsupport::ScopedTempDir defaults_;
  std::string folderName_;
  VesExtType pattern_, dxf_;
  VesDirType record_;
  fs::path folder_;
};

std::vector<std::string> Names(const TFileDialogForm& form) {
  std::vector<std::string> names;
  for (const FileListEntry& entry : form.Entries()) names.push_back(entry.Name);
  return names;
}

std::vector<std::string> Captions(const TFileDialogForm& form) {
  std::vector<std::string> tabs;
  for (int i = 0; i < form.FileTab->count(); ++i) tabs.push_back(form.FileTab->tabText(i).toStdString());
  return tabs;
}

std::string UserCaptionOf(const TFileDialogForm& form) { return form.UserCaption; }

std::vector<std::string> Suggestions(const TFileDialogForm& form) {
  std::vector<std::string> names;
  for (int i = 0; i < form.FileNameCombo->count(); ++i) names.push_back(form.FileNameCombo->itemText(i).toStdString());
  return names;
}

TEST_F(FileDialogTest, ListsFoldersFirstAndOnlyTheChosenKindAndPreviewsByPicture) {
  TFileDialogForm form(nullptr, "", "", &record_, true);
  form.GoToFolder(folder_.string());
  EXPECT_EQ(Names(form), (std::vector<std::string>{"sub", "Abby.ves", "cab.VES", "coat.ves", "zeta.ves"}));
  EXPECT_EQ(form.Entries()[0].Image, 11);
  EXPECT_EQ(form.Entries()[1].Image, 9);

  // Typing narrows the suggestions whatever the case.
  form.FileNameCombo->setEditText("aB");
  EXPECT_EQ(Suggestions(form), (std::vector<std::string>{"Abby.ves", "cab.VES"}));
  form.FileNameCombo->setEditText("");

  ASSERT_TRUE(form.ClickEntry("coat.ves"));
  EXPECT_EQ(form.ChosenPath, (folder_ / "coat.ves").string());
  EXPECT_EQ(form.FileText->toPlainText(), "A wool coat\nlined");
  ASSERT_FALSE(form.FilePicture->pixmap().isNull());
  EXPECT_EQ(form.FilePicture->geometry(), QRect(0, 62, 250, 125)) << "a 40 x 20 picture fills the width, centred";
  // The cycle has no coat2.jpg: it never reaches coat3.jpg.
  for (int tick = 0; tick < 3; ++tick) {
    form.Timer1Timer();
    EXPECT_EQ(form.PictureStep, 1);
    EXPECT_EQ(form.FilePicture->pixmap().toImage().pixelColor(10, 10).red() > 200, true);
  }
  // A file without a picture shows its kind's default.
  ASSERT_TRUE(form.ClickEntry("zeta.ves"));
  EXPECT_EQ(form.FileText->toPlainText(), "Any pattern");
  EXPECT_GT(form.FilePicture->pixmap().toImage().pixelColor(10, 10).green(), 200);

  // The four view styles, photographed.
  form.show();
  for (int style = 0; style < 4; ++style) {
    form.ChangeDisplayChange(style);
    QTest::qWait(20);
    form.grab().toImage().save(QString::fromStdString(TestOutputPath("file_dialog_style" + std::to_string(style) + ".png")));
  }
  EXPECT_EQ(form.ViewStyle(), 3);
}

// Save names the file and hands the description and picture to its writer; the
// dialog itself writes nothing beside any file.
TEST_F(FileDialogTest, SaveGivesTheKindsExtensionHandsOnTheDescriptionAndAsksBeforeReplacing) {
  testsupport::FakeDialogs dialogs;
  DialogAbs* real = DialogService;
  DialogService = &dialogs;
  SystemObject->CurrentDrawing()->Notes = "";
  WritePicture(folder_ / "sub" / "dress.jpg", Qt::yellow);
  {
    TFileDialogForm form(nullptr, "Old notes", (folder_ / "NONAME.VES").string(), &record_, false);
    EXPECT_EQ(form.FileNameCombo->currentText(), "");
    EXPECT_EQ(form.FileText->toPlainText(), "Old notes");
    form.GoToFolder(folder_.string());
    form.FileNameCombo->setEditText("dress.txt");
    form.FileText->setPlainText("Edited\nnotes\n");
    form.AskPicture = [this] { return (folder_ / "sub" / "dress.jpg").string(); };
    form.FilePictureClick();
    ASSERT_TRUE(form.SaveButtonClick());
    EXPECT_EQ(form.ChosenPath, (folder_ / "dress.ves").string());
    EXPECT_EQ(dialogs.SavedDescription.Path, form.ChosenPath);
    EXPECT_EQ(dialogs.SavedDescription.Text, "Edited\r\nnotes");
    EXPECT_EQ(dialogs.SavedDescription.Picture, (folder_ / "sub" / "dress.jpg").string());
    EXPECT_FALSE(fs::exists(folder_ / "dress.txt"));
    EXPECT_FALSE(fs::exists(folder_ / "dress.jpg"));
    EXPECT_EQ(SystemObject->CurrentDrawing()->Notes, "") << "the save road takes the notes";
    EXPECT_EQ(record_.StartFolder, folder_.string());
    EXPECT_TRUE(dialogs.shown.empty());

    // An existing file: No keeps the dialog open and chooses nothing.
    dialogs.SavedDescription = {};
    form.FileNameCombo->setEditText("coat");
    form.FileText->setPlainText("Never written");
    dialogs.yesNoAnswers = {false};
    EXPECT_FALSE(form.SaveButtonClick());
    EXPECT_TRUE(dialogs.SavedDescription.Path.empty());
    dialogs.yesNoAnswers = {true};
    EXPECT_TRUE(form.SaveButtonClick());
    EXPECT_EQ(dialogs.SavedDescription.Text, "Never written");
    EXPECT_EQ(ReadTextFile((folder_ / "coat.txt").string()), "A wool coat\r\nlined");
  }
  DialogService = real;
}

// Saving, a clicked file's own description shows in the description box (when no
// notes were handed in) and goes with a save of that file only; the kind's sample
// text never does, and what the box held before comes back for a file without a
// description, or once the name names another file, when the file's picture goes
// too. Text typed over a file's description is the user's own.
TEST_F(FileDialogTest, SaveModeShowsAClickedFilesOwnDescriptionButNeverTheKindsSample) {
  testsupport::FakeDialogs dialogs;
  DialogAbs* real = DialogService;
  DialogService = &dialogs;
  {
    TFileDialogForm form(nullptr, "", "", &record_, false);
    form.GoToFolder(folder_.string());
    ASSERT_TRUE(form.ClickEntry("coat.ves"));
    EXPECT_EQ(form.FileText->toPlainText(), "A wool coat\nlined");
    ASSERT_TRUE(form.ClickEntry("zeta.ves"));
    EXPECT_EQ(form.FileText->toPlainText(), "") << "not the sample \"Any pattern\"";
    form.FileText->setPlainText("Typed");
    ASSERT_TRUE(form.ClickEntry("coat.ves"));
    EXPECT_EQ(form.FileText->toPlainText(), "A wool coat\nlined");
    ASSERT_TRUE(form.ClickEntry("zeta.ves"));
    EXPECT_EQ(form.FileText->toPlainText(), "Typed");
    for (int type : {1, 0}) {
      form.FileTypeCombo->setCurrentIndex(type);
      form.FileTypeComboChange();
    }
    EXPECT_EQ(form.FileText->toPlainText(), "Typed");

    struct Case {
      const char* name;
      const char* typed;  // over coat's description after the click; nullptr: nothing
      std::string shown;  // the box, once the name is typed
      std::string saved;
      bool coatsPicture;  // coat's own picture still shows
      std::string picture = "";
    };
    const Case cases[] = {
        {"coat", nullptr, "A wool coat\nlined", "A wool coat\r\nlined", true},
        {"dress", nullptr, "Typed", "Typed", false, "file_dialog_save_mode_other_name.png"},
        {"sub/coat", nullptr, "Typed", "Typed", false},
        {"dress", "A cotton dress", "A cotton dress", "A cotton dress", false},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (c.typed ? ", typed" : ""));
      ASSERT_TRUE(form.ClickEntry("coat.ves"));
      if (c.typed) form.FileText->setPlainText(c.typed);
      form.FileNameCombo->setEditText(c.name);
      EXPECT_EQ(form.FileText->toPlainText().toStdString(), c.shown);
      EXPECT_EQ(!form.FilePicture->pixmap().isNull(), c.coatsPicture);
      if (!c.picture.empty()) {
        form.show();
        testsupport::SavePicture(form, c.picture);
      }
      dialogs.yesNoAnswers = {true};  // coat.ves is replaced
      ASSERT_TRUE(form.SaveButtonClick());
      EXPECT_EQ(dialogs.SavedDescription.Text, c.saved);
      form.FileText->setPlainText("Typed");
    }

    // A folder's own description, shown on entering it, is not a file's either.
    WriteText(folder_ / "sub" / "sub.txt", "The sub folder");
    form.FileNameCombo->setEditText("dress");
    form.GoToFolder((folder_ / "sub").string());
    EXPECT_EQ(form.FileText->toPlainText(), "The sub folder");
    ASSERT_TRUE(form.SaveButtonClick());
    EXPECT_EQ(dialogs.SavedDescription.Path, (folder_ / "sub" / "dress.ves").string());
    EXPECT_EQ(dialogs.SavedDescription.Text, "Typed");
  }
  {
    // Notes handed in stay the description, as edited.
    TFileDialogForm form(nullptr, "Old notes", "", &record_, false);
    form.GoToFolder(folder_.string());
    form.FileText->setPlainText("Edited notes");
    ASSERT_TRUE(form.ClickEntry("coat.ves"));
    EXPECT_EQ(form.FileText->toPlainText(), "Edited notes");
    ASSERT_TRUE(form.ClickEntry("zeta.ves"));
    EXPECT_EQ(form.FileText->toPlainText(), "Edited notes");
    form.show();
    testsupport::SavePicture(form, "file_dialog_save_mode_notes.png");
  }
  {
    // The proposed file's own description, pictured.
    TFileDialogForm form(nullptr, "", (folder_ / "coat.ves").string(), &record_, false);
    EXPECT_EQ(form.FileText->toPlainText(), "A wool coat\nlined");
    form.show();
    testsupport::SavePicture(form, "file_dialog_save_mode_description.png");
  }
  DialogService = real;
}

// A typed absolute or relative path opens: a folder is entered, a file (with or
// without its kind's extension) is chosen; Enter in the name box does the same.
TEST_F(FileDialogTest, TypedPathsOpenFoldersAndFiles) {
  testsupport::FakeDialogs dialogs;
  DialogAbs* real = DialogService;
  DialogService = &dialogs;
  fs::create_directories(folder_ / "sub" / "deeper");
  WriteText(folder_ / "sub" / "skirt.ves", "x");
  struct Case {
    std::string typed;
    std::string folder;  // where the dialog then stands; "" when it ended
    std::string chosen;  // the file chosen; "" when none
  };
  const std::string base = folder_.string();
  const Case cases[] = {
      {base + "/sub", base + "/sub", ""},
      {"sub/", base + "/sub", ""},
      {"sub/../sub/deeper", base + "/sub/deeper", ""},
      {base + "/sub/skirt.ves", "", base + "/sub/skirt.ves"},
      {"sub/skirt", "", base + "/sub/skirt.ves"},
      {"  coat.ves ", "", base + "/coat.ves"},
      {"x", "", base + "/x.dxf"},
      {"nothing/here.ves", base, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    TFileDialogForm form(nullptr, "", "", &record_, true);
    form.show();
    form.GoToFolder(base);
    form.FileNameCombo->setEditText(QString::fromStdString(c.typed));
    EXPECT_TRUE(form.OpenButton->isEnabled());
    QTest::keyClick(form.FileNameCombo->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(form.result() == QDialog::Accepted ? std::string() : form.CurrentFolder, c.folder);
    EXPECT_EQ(form.result() == QDialog::Accepted ? form.ChosenPath : std::string(), c.chosen);
  }
  EXPECT_EQ(dialogs.shown, std::vector<std::string>{"Inform nothing/here.ves was not found.|Open Pattern"});
  DialogService = real;
}

// Names alike at the start stay apart: the list keeps both ends of a long name
// and gives the whole name as its tooltip; the explorer pane can be widened.
TEST_F(FileDialogTest, LongNamesShowWholeAndThePanesResize) {
  for (const char* name : {"PajamaTopWrapFrontLeftSide.ves", "PajamaTopWrapFrontRightSide.ves"})
    WriteText(folder_ / name, "x");
  SystemObject->SetShowFilePath(true);
  TFileDialogForm form(nullptr, "", "", &record_, true);
  form.show();
  form.GoToFolder(folder_.string());
  auto* list = form.FileView->findChild<QListView*>();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->textElideMode(), Qt::ElideMiddle);
  QStringList tips;
  for (int row = 0; row < list->model()->rowCount(); ++row)
    tips << list->model()->index(row, 0).data(Qt::ToolTipRole).toString();
  EXPECT_TRUE(tips.contains("PajamaTopWrapFrontLeftSide.ves"));
  EXPECT_TRUE(tips.contains("PajamaTopWrapFrontRightSide.ves"));
  auto* panes = form.findChild<QSplitter*>("Splitter");
  ASSERT_NE(panes, nullptr);
  EXPECT_TRUE(form.ExplorerPane->isVisible());
  panes->setSizes({360, 330});
  QTest::qWait(20);
  EXPECT_GE(form.ExplorerPane->width(), 300);
  form.ChangeDisplayChange(1);
  testsupport::SavePicture(form, "file_dialog_long_names.png");
  SystemObject->SetShowFilePath(false);
}

// Save refuses a name of blanks with a message and writes nothing; a name with
// blanks around it loses them.
TEST_F(FileDialogTest, SaveRefusesANameEmptyAfterTrimming) {
  testsupport::FakeDialogs dialogs;
  DialogAbs* real = DialogService;
  DialogService = &dialogs;
  {
    TFileDialogForm form(nullptr, "", "", &record_, false);
    form.GoToFolder(folder_.string());
    for (const char* blank : {"   ", " \t ", "nofolder/  "}) {
      form.FileNameCombo->setEditText(blank);
      EXPECT_FALSE(form.SaveButtonClick()) << blank;
    }
    EXPECT_EQ(dialogs.shown.size(), 3u);
    EXPECT_EQ(dialogs.shown[0], "Inform Please type a name for the file.|Save Pattern");
    EXPECT_FALSE(fs::exists(folder_ / "   .ves"));
    EXPECT_FALSE(fs::exists(folder_ / "   .txt"));
    form.FileNameCombo->setEditText("  dress  ");
    EXPECT_TRUE(form.SaveButtonClick());
    EXPECT_EQ(form.ChosenPath, (folder_ / "dress.ves").string());
  }
  DialogService = real;
}

TEST_F(FileDialogTest, BackWalksTheHistoryAndTabsFollowWhatTheFoldersHold) {
  TFileDialogForm form(nullptr, "", "", &record_, true);
  for (const char* name : {"a", "b", "c"}) {
    fs::create_directories(folder_ / name);
    form.GoToFolder((folder_ / name).string());
  }
  form.BackButtonClick();
  EXPECT_EQ(form.CurrentFolder, (folder_ / "b").string());
  form.BackButtonClick();
  EXPECT_EQ(form.CurrentFolder, (folder_ / "a").string());
  while (!form.BackHistory.empty()) form.BackButtonClick();
  EXPECT_TRUE(form.BackHistory.empty());

  // An empty user folder beside a filled shared one: open shows the shared tab alone
  // (beside the tab of the folder the record starts in).
  WriteText(fs::path(SharedSubfolderPath(folderName_)) / "shared.ves", "x");
  TFileDialogForm open(nullptr, "", "", &record_, true);
  EXPECT_EQ(Captions(open), (std::vector<std::string>{"Shared Files", "coats"}));
  TFileDialogForm save(nullptr, "", "", &record_, false);
  EXPECT_EQ(Captions(save), (std::vector<std::string>{"Shared Files", UserCaptionOf(save), "coats"}));
}

// The chosen tab says which folder is shown. Where the user's folder for the kind
// is still empty (a fresh home) and the record starts in a folder of the user's
// elsewhere, the shared tab does not claim it: a tab named after the folder is
// chosen (its whole path shown on hovering it, and as its name where the folder's
// own name would read as another tab's). Going into a tab's tree chooses that tab,
// the user's too where it was hidden; the folder's tab then goes.
TEST_F(FileDialogTest, TheTabSaysWhichFolderItShows) {
  fs::create_directories(SharedSubfolderPath(folderName_));
  WriteText(fs::path(SharedSubfolderPath(folderName_)) / "shared.ves", "x");
  const auto chosen = [](const TFileDialogForm& f) { return f.FileTab->tabText(f.FileTab->currentIndex()).toStdString(); };
  TFileDialogForm open(nullptr, "", "", &record_, true);
  EXPECT_EQ(open.CurrentFolder, folder_.string());
  EXPECT_EQ(Captions(open), (std::vector<std::string>{"Shared Files", "coats"}));
  EXPECT_EQ(chosen(open), "coats");
  EXPECT_EQ(open.FileTab->tabToolTip(1).toStdString(), folder_.string());
  open.show();
  QTest::qWait(20);
  testsupport::SavePicture(open, "file_dialog_folder_tab.png");

  open.FileTab->setCurrentIndex(0);
  EXPECT_EQ(open.CurrentFolder, SharedSubfolderPath(folderName_));
  EXPECT_EQ(Captions(open), std::vector<std::string>{"Shared Files"});
  open.BackButtonClick();
  EXPECT_EQ(open.CurrentFolder, folder_.string());
  EXPECT_EQ(chosen(open), "coats");
  open.GoToFolder((folder_ / "sub").string());
  EXPECT_EQ(Captions(open), (std::vector<std::string>{"Shared Files", "sub"}));
  // Clicking the folder's tab leads back to its folder.
  open.GoToFolder(SharedSubfolderPath(folderName_));
  open.GoToFolder((folder_ / "sub").string());
  open.GoToFolder(folder_.string());
  open.FileTabChange();
  EXPECT_EQ(open.CurrentFolder, folder_.string());

  const fs::path sharedNamed = folder_ / "Shared Files";
  fs::create_directories(sharedNamed);
  open.GoToFolder(sharedNamed.string());
  EXPECT_EQ(Captions(open), (std::vector<std::string>{"Shared Files", sharedNamed.string()}));
  EXPECT_EQ(chosen(open), sharedNamed.string());

  open.GoToFolder(UserSubfolderPath(folderName_));
  EXPECT_EQ(Captions(open), (std::vector<std::string>{"Shared Files", UserCaptionOf(open)}));
  EXPECT_EQ(chosen(open), UserCaptionOf(open));
}

// The user's tab is named after the login name, and after the personal folder
// when there is none ($USER unset): it is never a blank tab. A personal record
// opens on it either way, and choosing it lists the user's folder.
TEST_F(FileDialogTest, TheUsersTabIsNamedAndChosenForAPersonalRecord) {
  fs::create_directories(SharedSubfolderPath(folderName_));
  WriteText(fs::path(SharedSubfolderPath(folderName_)) / "shared.ves", "x");
  const struct {
    std::optional<std::string> user;
    const char* caption;
  } cases[] = {{"maria", "maria"}, {std::nullopt, "Personal Files"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    testsupport::ScopedEnv user("USER", c.user);
    record_.UserText = UserName();  // as the record is made at start-up
    record_.StartFolder = UserSubfolderPath(folderName_);
    TFileDialogForm save(nullptr, "", "", &record_, false);
    ASSERT_EQ(save.FileTab->count(), 2);
    EXPECT_EQ(save.FileTab->tabText(0).toStdString(), "Shared Files");
    EXPECT_EQ(save.FileTab->tabText(1).toStdString(), c.caption);
    EXPECT_EQ(save.FileTab->currentIndex(), 1);
    save.FileTab->setCurrentIndex(0);
    save.FileTab->setCurrentIndex(1);
    EXPECT_EQ(save.CurrentFolder, UserSubfolderPath(folderName_));
    if (!c.user) {
      save.show();
      QTest::qWait(20);
      save.grab().toImage().save(QString::fromStdString(TestOutputPath("file_dialog_personal_tab.png")));
    }
  }
}

// Changing the type changes the extension of the name in the box and nothing else:
// a bare or relative name is saved into the folder shown, never taken from the
// program's working folder; a name of dots keeps its folder.
TEST_F(FileDialogTest, ChangingTheTypeChangesTheExtensionOnly) {
  testsupport::ScopedFakeDialogs dialogs;
  testsupport::ScopedTempDir work;
  testsupport::ScopedCurrentFolder here(work.path());
  struct Case {
    const char* typed;
    const char* shown;  // in the box once the type is DXF
    std::string saved;
  };
  const std::string base = folder_.string();
  const Case cases[] = {
      {"coat.ves", "coat.dxf", base + "/coat.dxf"},
      {"coat", "coat.dxf", base + "/coat.dxf"},
      {"sub/coat.ves", "sub/coat.dxf", base + "/sub/coat.dxf"},
      {"..ves", "..dxf", base + "/..dxf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    TFileDialogForm form(nullptr, "", "", &record_, false);
    form.GoToFolder(base);
    form.FileNameCombo->setEditText(c.typed);
    form.FileTypeCombo->setCurrentIndex(1);
    form.FileTypeComboChange();
    EXPECT_EQ(form.FileNameCombo->currentText().toStdString(), c.shown);
    ASSERT_TRUE(form.SaveButtonClick());
    EXPECT_EQ(form.ChosenPath, c.saved);
  }
}

// A name the program puts in the name box (the proposed name, a clicked or picked
// file, that name with the chosen type's extension) comes back with its own bytes,
// also when they are no UTF-8 and so show otherwise than they are; a name typed
// over it is the typed one.
TEST_F(FileDialogTest, ANameThatIsNoUtf8ComesBackWithItsOwnBytes) {
  testsupport::ScopedFakeDialogs dialogs;
  WriteText(folder_ / "jupe\xE9.ves", "x");
  const AnsiString jupe = "jupe\x81\xE9";
  ASSERT_TRUE(PathIsFile(folder_.string() + "/" + jupe + ".ves"));
  struct Case {
    const char* how;
    bool proposed;
    std::function<void(TFileDialogForm&)> name;
    AnsiString chosen;
  };
  const auto pick = [&jupe](TFileDialogForm& form) {
    form.FileNameCombo->setEditText("jupe");
    const int at = form.FileNameCombo->findText(ToQt(jupe + ".ves"));
    ASSERT_GE(at, 0);
    form.FileNameCombo->setCurrentIndex(at);
    form.FileNameComboChange();
  };
  const auto toDxf = [](TFileDialogForm& form) {
    form.FileTypeCombo->setCurrentIndex(1);
    form.FileTypeComboChange();
  };
  const Case cases[] = {
      {"proposed", true, [](TFileDialogForm&) {}, jupe + ".ves"},
      {"clicked", false, [&jupe](TFileDialogForm& form) { ASSERT_TRUE(form.ClickEntry(jupe + ".ves")); },
       jupe + ".ves"},
      {"picked", false, pick, jupe + ".ves"},
      {"proposed, type changed", true, toDxf, jupe + ".dxf"},
      {"typed over", true,
       [](TFileDialogForm& form) { form.FileNameCombo->setEditText(QString::fromUtf8("jupe\xC3\xA9.ves")); },
       "jupe\xE9.ves"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    TFileDialogForm form(nullptr, "", c.proposed ? folder_.string() + "/" + jupe + ".ves" : AnsiString(), &record_,
                         false);
    form.GoToFolder(folder_.string());
    c.name(form);
    dialogs.yesNoAnswers = {true};  // the file is replaced
    ASSERT_TRUE(form.SaveButtonClick());
    EXPECT_EQ(form.ChosenPath, folder_.string() + "/" + c.chosen);
  }
}

TEST(RememberedFolder, IsTheFolderWithoutItsTrailingSeparator) {
  EXPECT_EQ(RememberedFolder("/x/y.ves"), "/x");
  EXPECT_EQ(RememberedFolder("/y.ves"), "/");
  EXPECT_EQ(RememberedFolder("/x/sub/"), "/x/sub");
}

TEST(AskOpenFile, ShowsTheCancelCaptionAndAnswersEmptyWhenCancelled) {
  testsupport::UiSession session;
  testsupport::ScopedTempDir dir;
  VesExtType kind("Macros", "Macro Files", "mac", true);
  VesDirType record;
  record.Init("Macros", "Open Macro", "Save Macro", &kind, fkPersonal);
  QString caption;
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* form = dynamic_cast<TFileDialogForm*>(w)) {
        caption = form->CancelButton->text();
        form->CancelButton->click();
      }
  });
  EXPECT_EQ(AskOpenFileWithForm(record, "Skip"), "");
  EXPECT_EQ(caption, "Skip");
}

}  // namespace

namespace {

using testsupport::Answer;

// What the save dialog showed when it opened.
struct SaveDialogSeen {
  bool opened = false;
  std::string prompt;
  std::string description;
  bool nameHasFocus = false;
};

// Answers the next save dialog: notes what it shows, names the file `path` (and
// types `typed` as its description when given) and saves. With `picture` it is
// photographed first; `next` schedules the answer to what comes after it.
void AnswerSaveDialog(SaveDialogSeen& seen, const std::string& path, const char* typed,
                      const std::string& picture = "", std::function<void()> next = {}) {
  Answer<TFileDialogForm>([&seen, path, typed, picture, next](TFileDialogForm& dialog) {
    if (dialog.OpenMode) {
      ADD_FAILURE() << "an open dialog where the save dialog was expected";
      dialog.reject();
      return;
    }
    seen.opened = true;
    seen.prompt = dialog.FileNameCombo->lineEdit()->placeholderText().toStdString();
    seen.description = dialog.FileText->toPlainText().toStdString();
    const QWidget* focus = dialog.focusWidget();
    seen.nameHasFocus = focus == dialog.FileNameCombo || focus == dialog.FileNameCombo->lineEdit();
    if (!picture.empty()) testsupport::SavePicture(dialog, picture);
    dialog.FileNameCombo->setEditText(QString::fromStdString(path));
    if (typed) dialog.FileText->setPlainText(typed);
    if (next) next();
    dialog.SaveButton->click();
  });
}

void AnswerQuestion(QMessageBox::StandardButton button) {
  Answer<QMessageBox>([button](QMessageBox& box) { box.button(button)->click(); });
}

void RunToEnd(const char* command) {
  SystemObject->RunCommand(command, false);
  EXPECT_TRUE(QTest::qWaitFor([] { return SystemObject->CurrentCommand() == nullptr && !MacroRunActive(); }, 10000))
      << command;
}

// A changed drawing of one piece, never saved, with these notes.
void ChangedUnnamedDrawing(const char* notes) {
  DrawingData* drawing = SystemAbstract::CurrentDrawing();
  drawing->DeleteAllObjects();
  ObjectClass* piece = drawing->AddObject('P');
  piece->AddPoint(0, 0, 'L');
  piece->AddPoint(5, 0, 'L');
  piece->AddPoint(5, 5, 'L');
  drawing->Notes = notes;
  drawing->Modified = true;
  SystemObject->SetFileName(DefaultFileName);
}

// Every road to the save dialog, with and without a description typed: the save
// question's request for a name is the prompt and never the description; the
// description starts with the drawing's own notes; typing goes to the name; the
// description file holds what was typed, or the notes.
TEST(SaveDialogRoads, TheDescriptionIsWhatTheUserTypedOrTheDrawingsNotes) {
  struct Description {
    const char* what;
    const char* notes;  // the drawing's before the save
    const char* typed;  // nullptr: left as it opened
    std::string written;
  };
  const Description descriptions[] = {
      {"new drawing, nothing typed", "", nullptr, ""},
      {"new drawing, typed", "", "Lined wool coat\nSize 12", "Lined wool coat\r\nSize 12"},
      {"notes, nothing typed", "Cut two\n", nullptr, "Cut two"},
  };
  struct Road {
    const char* name;
    bool prompt;  // reached through the save question
    std::function<void(testsupport::UiSession&)> run;
  };
  const Road roads[] = {
      {"new", true, [](testsupport::UiSession&) {
         AnswerQuestion(QMessageBox::Yes);
         RunToEnd("NEW");
       }},
      {"open", true, [](testsupport::UiSession&) {
         AnswerQuestion(QMessageBox::Yes);
         RunToEnd("OPEN");  // the open dialog that follows is cancelled below
       }},
      {"saveas", false, [](testsupport::UiSession&) { RunToEnd("SAVEAS"); }},
      {"save", false, [](testsupport::UiSession&) { RunToEnd("SAVE"); }},
      // Last: it ends the session's program.
      {"exit", true, [](testsupport::UiSession& session) {
         AnswerQuestion(QMessageBox::Yes);
         session.Form().close();
       }},
  };
  testsupport::ScopedTempDir dir;
  int count = 0;
  for (const Description& d : descriptions) {
    testsupport::UiSession session;
    for (const Road& road : roads) {
      SCOPED_TRACE(std::string(road.name) + ", " + d.what);
      ChangedUnnamedDrawing(d.notes);
      const std::string base = (dir.path() / (road.name + std::to_string(++count))).string();
      SaveDialogSeen seen;
      const bool photograph = count == 1;
      std::function<void()> next;
      if (std::string(road.name) == "open") {
        next = [] {
          Answer<TFileDialogForm>([](TFileDialogForm& dialog) {
            EXPECT_TRUE(dialog.OpenMode);
            dialog.reject();
          });
        };
      }
      AnswerSaveDialog(seen, base, d.typed, photograph ? "save_dialog_from_save_question.png" : "", next);
      road.run(session);
      ASSERT_TRUE(seen.opened);
      EXPECT_EQ(seen.prompt, road.prompt ? "Enter a file to save" : "");
      EXPECT_EQ(seen.description, RemoveCarriageReturns(d.notes));
      EXPECT_TRUE(seen.nameHasFocus);
      EXPECT_EQ(ReadTextFile(base + ".ves").empty(), false);
      // An empty description writes no description file.
      EXPECT_EQ(std::filesystem::exists(base + ".txt"), !d.written.empty());
      EXPECT_EQ(ReadTextFile(base + ".txt"), d.written);
    }
  }
}

// A pattern opened after another was described carries none of that description:
// Save leaves its own description alone and Save As starts with it.
TEST(SaveDialogRoads, SavingBAfterDescribingAWritesNothingOfA) {
  testsupport::UiSession session;
  testsupport::ScopedTempDir dir;
  const std::string a = (dir.path() / "a").string();
  const std::string b = (dir.path() / "b").string();
  SaveDialogSeen seen;

  ChangedUnnamedDrawing("");
  AnswerSaveDialog(seen, b, "Skirt B");
  RunToEnd("SAVEAS");
  ASSERT_EQ(ReadTextFile(b + ".txt"), "Skirt B");

  ChangedUnnamedDrawing("");
  AnswerSaveDialog(seen, a, "Coat A");
  RunToEnd("SAVEAS");
  ASSERT_EQ(ReadTextFile(a + ".txt"), "Coat A");

  SystemObject->OpenFileName = b + ".ves";
  RunToEnd("OPEN");
  ASSERT_EQ(SystemObject->FileName, b + ".ves");
  EXPECT_FALSE(SystemAbstract::CurrentDrawing()->Modified) << "the pattern as its file holds it";
  SystemAbstract::CurrentDrawing()->Modified = true;
  RunToEnd("SAVE");
  EXPECT_EQ(ReadTextFile(b + ".txt"), "Skirt B");

  AnswerSaveDialog(seen, b + "2", nullptr);
  RunToEnd("SAVEAS");
  EXPECT_EQ(seen.description, "Skirt B");
  EXPECT_EQ(ReadTextFile(b + "2.txt"), "Skirt B");
}


// However the name of a pattern with notes gets into the save dialog's name box
// (typed, completed by the box, picked in the list), the description shows that
// pattern's notes, as a click on it does: saving over the pattern keeps them byte
// for byte, and only a description the user changes replaces them. The system's
// dialog, which shows no description, leaves them as they are too.
TEST(SaveDialogRoads, SavingOverAPatternKeepsItsNotesUnlessTheUserChangesThem) {
  testsupport::UiSession session;
  testsupport::ScopedTempDir dir;
  const fs::path folder = dir.path();
  const std::string notes = "Client: Mrs Jones, lining in silk\r\n";
  const auto typeName = [](const char* text) {
    return [text](TFileDialogForm& dialog) { QTest::keyClicks(dialog.FileNameCombo->lineEdit(), text); };
  };
  struct Case {
    const char* name;
    std::function<void(TFileDialogForm&)> nameIt;  // nullptr: the system's dialog
    const char* changed;                           // typed over the description; nullptr: left as shown
    std::string txtAfter;
  };
  const Case cases[] = {
      {"typed", typeName("coat.ves"), nullptr, notes},
      {"typed without its extension", typeName("coat"), nullptr, notes},
      {"completed", typeName("coa"), nullptr, notes},
      {"picked", [](TFileDialogForm& dialog) { EXPECT_TRUE(dialog.ClickEntry("coat.ves")); }, nullptr, notes},
      {"typed, description changed", typeName("coat"), "Client: Mrs Jones\nlining in wool",
       "Client: Mrs Jones\r\nlining in wool"},
      {"the system's dialog", nullptr, nullptr, notes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::WriteFileBytes(folder / "coat.ves", "A's pattern");
    testsupport::WriteFileBytes(folder / "coat.txt", notes);
    ChangedUnnamedDrawing("");
    std::string named, shown, question;
    const auto answerReplace = [&question] {
      Answer<QMessageBox>([&question](QMessageBox& box) {
        question = box.text().toStdString();
        box.button(QMessageBox::Yes)->click();
      });
    };
    if (c.nameIt) {
      Answer<TFileDialogForm>([&](TFileDialogForm& dialog) {
        dialog.GoToFolder(folder.string());
        c.nameIt(dialog);
        named = dialog.FileNameCombo->currentText().toStdString();
        shown = dialog.FileText->toPlainText().toStdString();
        if (std::string(c.name) == "completed") testsupport::SavePicture(dialog, "save_dialog_completed_name.png");
        if (c.changed) dialog.FileText->setPlainText(c.changed);
        answerReplace();
        dialog.SaveButton->click();
      });
    } else {
      SystemObject->UseWindowsBrowser = true;
      Answer<QFileDialog>([&](QFileDialog& dialog) {
        dialog.setDirectory(QString::fromStdString(folder.string()));
        dialog.selectFile("coat.ves");
        answerReplace();
        static_cast<QDialog&>(dialog).accept();  // as its Save button does
      });
    }
    RunToEnd("SAVEAS");
    SystemObject->UseWindowsBrowser = false;
    EXPECT_EQ(SystemObject->FileName, (folder / "coat.ves").string());
    EXPECT_NE(testsupport::ReadFileBytes(folder / "coat.ves"), "A's pattern") << "the pattern was saved";
    EXPECT_NE(question.find("coat.ves"), std::string::npos) << question;
    if (c.nameIt) {
      EXPECT_EQ(named.rfind("coat", 0), 0u) << named;
      EXPECT_EQ(shown, "Client: Mrs Jones, lining in silk\n");
    }
    EXPECT_EQ(testsupport::ReadFileBytes(folder / "coat.txt"), c.txtAfter);
  }
}

// A drawing named with as long a name as a file may have (255 bytes), saved as it
// is or read from a file of as long a name: the save dialog fits the screen's
// available area whatever it says, with Save and Cancel on it, and the name box
// holds the whole name the drawing would be saved under.
TEST(SaveDialogRoads, TheSaveDialogFitsTheScreenWhateverTheNamesLength) {
  testsupport::UiSession session;
  testsupport::ScopedTempDir dir;
  std::string stem;
  while (stem.size() < 251) stem += "LongWideNamedPatternMW ";
  stem.resize(251);
  const std::string name = stem + ".ves";
  ASSERT_EQ(name.size(), 255u);
  testsupport::WriteFileBytes(dir.path() / name, "x");
  testsupport::WriteFileBytes(dir.path() / (stem + ".dxf"), "x");
  for (const bool imported : {false, true}) {
    SCOPED_TRACE(imported ? "imported" : "named");
    ChangedUnnamedDrawing("");
    SystemObject->SetFileName((dir.path() / name).string());
    if (imported) {
      SystemObject->FileNameProposed = true;
      SystemObject->ImportedFrom = (dir.path() / (stem + ".dxf")).string();
    }
    QRect frame, available, save, cancel;
    bool buttonsShown = false;
    std::string boxName, note;
    Answer<TFileDialogForm>([&](TFileDialogForm& dialog) {
      QTest::qWait(20);
      available = dialog.screen()->availableGeometry();
      frame = dialog.frameGeometry();
      buttonsShown = dialog.SaveButton->isVisible() && dialog.CancelButton->isVisible();
      save = QRect(dialog.SaveButton->mapToGlobal(QPoint(0, 0)), dialog.SaveButton->size());
      cancel = QRect(dialog.CancelButton->mapToGlobal(QPoint(0, 0)), dialog.CancelButton->size());
      boxName = dialog.FileNameCombo->currentText().toStdString();
      note = dialog.NoteLabel->isVisible() ? dialog.NoteLabel->text().toStdString() : "";
      testsupport::SavePicture(dialog, imported ? "save_dialog_long_imported_name.png" : "save_dialog_long_name.png");
      dialog.CancelButton->click();
    });
    RunToEnd("SAVEAS");
    EXPECT_TRUE(available.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                           << frame.height() << " on " << available.width() << "x"
                                           << available.height();
    EXPECT_TRUE(buttonsShown);
    EXPECT_TRUE(frame.contains(save) && frame.contains(cancel));
    EXPECT_EQ(boxName, name);
    if (imported) {
      EXPECT_NE(note.find("The drawing was read from"), std::string::npos) << note;
    }
    SystemObject->SetFileName(DefaultFileName);
    SystemAbstract::CurrentDrawing()->Modified = false;
  }
}

// Names with accents reach the disk as the system names files (UTF-8), with the
// description and picture beside them under the same name, and are found again
// through the listing; what is written inside the files stays 8-bit text.
TEST(SaveDialogRoads, AccentedNamesAreWrittenAsTheSystemNamesFilesAndOpenAgain) {
  testsupport::UiSession session;
  testsupport::ScopedTempDir dir;
  const fs::path folder = dir.path();
  WritePicture(folder / "photo \xC3\xA9t\xC3\xA9.jpg", Qt::yellow);
  ChangedUnnamedDrawing("Robe d'\xE9t\xE9");
  Answer<TFileDialogForm>([&](TFileDialogForm& dialog) {
    dialog.GoToFolder(dir.str());
    dialog.FileNameCombo->setEditText(QString::fromUtf8("\xC3\xA9t\xC3\xA9"));
    dialog.AskPicture = [&dir] { return dir.str() + "/photo \xE9t\xE9.jpg"; };
    dialog.FilePictureClick();
    dialog.SaveButton->click();
  });
  RunToEnd("SAVEAS");
  EXPECT_EQ(SystemObject->FileName, dir.str() + "/\xE9t\xE9.ves");
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  EXPECT_EQ(names, (std::set<std::string>{"photo \xC3\xA9t\xC3\xA9.jpg", "\xC3\xA9t\xC3\xA9.ves",
                                          "\xC3\xA9t\xC3\xA9.txt", "\xC3\xA9t\xC3\xA9.jpg"}));
  EXPECT_EQ(testsupport::ReadFileBytes(folder / "\xC3\xA9t\xC3\xA9.txt"), "Robe d'\xE9t\xE9");

  // Beside it, names the code page lacks and one an older program wrote in 8 bits.
  WriteText(folder / "\xE8\xA3\x99.ves", "x");
  WriteText(folder / "vieux \xE9t\xE9.ves", "x");
  RunToEnd("NEW");
  std::set<std::string> listed;
  Answer<TFileDialogForm>([&](TFileDialogForm& dialog) {
    dialog.GoToFolder(dir.str());
    for (const std::string& name : Suggestions(dialog)) listed.insert(name);
    dialog.ChangeDisplayChange(3);
    EXPECT_TRUE(dialog.ClickEntry("\xE9t\xE9.ves"));
    testsupport::SavePicture(dialog, "file_dialog_accented_names.png");
    dialog.OpenButton->click();
  });
  RunToEnd("OPEN");
  EXPECT_EQ(listed, (std::set<std::string>{"\xC3\xA9t\xC3\xA9.ves", "vieux \xEF\xBF\xBDt\xEF\xBF\xBD.ves",
                                              "\xE8\xA3\x99.ves"}));
  EXPECT_EQ(SystemObject->FileName, dir.str() + "/\xE9t\xE9.ves");
  EXPECT_EQ(SystemAbstract::CurrentDrawing()->ObjectCount(), 1);
  EXPECT_EQ(SystemAbstract::CurrentDrawing()->Notes, "Robe d'\xE9t\xE9");
  SystemAbstract::CurrentDrawing()->Modified = false;
}

// A file made elsewhere is found by its real name typed in the open dialog, as is
// one whose name the code page lacks; a picked entry opens whatever its bytes.
TEST_F(FileDialogTest, TypedAccentedNamesAreFound) {
  testsupport::ScopedFakeDialogs dialogs;
  WriteText(folder_ / "robe \xC3\xA9t\xC3\xA9.ves", "robe");
  WriteText(folder_ / "\xE8\xA3\x99.ves", "qun");
  WriteText(folder_ / "vieux \xE9t\xE9.ves", "vieux");
  struct Case {
    const char* typed;  // UTF-8; nullptr: the entry is clicked
    const char* entry;
    const char* content;
  };
  const Case cases[] = {
      {"robe \xC3\xA9t\xC3\xA9", nullptr, "robe"},
      {"robe \xC3\xA9t\xC3\xA9.ves", nullptr, "robe"},
      {"\xE8\xA3\x99", nullptr, "qun"},
      {nullptr, "vieux \x81\xE9t\x81\xE9.ves", "vieux"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed ? c.typed : c.entry);
    TFileDialogForm form(nullptr, "", "", &record_, true);
    form.GoToFolder(folder_.string());
    if (c.typed) {
      form.FileNameCombo->setEditText(QString::fromUtf8(c.typed));
    } else {
      ASSERT_TRUE(form.ClickEntry(c.entry));
    }
    form.OpenButtonClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(ReadTextFile(form.ChosenPath), c.content);
  }
  EXPECT_EQ(dialogs.shown, std::vector<std::string>{});
}

// Typing narrows the suggestions without regard to the case of the core's letters,
// but two CJK names that differ only in a byte that rule would map stay apart.
TEST_F(FileDialogTest, SuggestionsKeepNamesThatDifferInAKeptByteApart) {
  for (const char* name : {"\xE3\x81\x8A.ves", "\xE3\x81\x9A.ves", "\xD0\x9A.ves", "\xD0\x8A.ves"})
    WriteText(folder_ / name, "x");
  TFileDialogForm form(nullptr, "", "", &record_, false);
  form.GoToFolder(folder_.string());
  const struct {
    const char* typed;
    std::vector<std::string> suggested;
  } cases[] = {
      {"\xE3\x81\x9A", {"\xE3\x81\x9A.ves"}},
      {"\xE3\x81\x8A", {"\xE3\x81\x8A.ves"}},
      {"\xD0\x8A", {"\xD0\x8A.ves"}},
      {"COAT", {"coat.ves"}},
  };
  for (const auto& c : cases) {
    form.FileNameCombo->setEditText(QString::fromUtf8(c.typed));
    EXPECT_EQ(Suggestions(form), c.suggested) << c.typed;
  }
}

// The bytes of each file, "" for one that is missing.
std::map<std::string, std::string> FileBytes(const fs::path& folder, const std::vector<std::string>& names) {
  std::map<std::string, std::string> bytes;
  for (const std::string& name : names) {
    std::ifstream in(folder / name, std::ios::binary);
    bytes[name] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return bytes;
}

// A save of another kind beside a pattern of the same name writes its own file (and
// its own backup) only: the pattern, its description, picture and backup keep their
// bytes, whatever description and picture were chosen in the dialog. The drawing
// keeps its notes, name, title and modified flag: it is still unsaved as a pattern.
TEST(SaveDialogRoads, ASaveOfAnotherKindLeavesThePatternsFilesAsTheyWere) {
  testsupport::UiSession session;
  testsupport::ScopedTempDir dir;
  const fs::path folder = dir.path();
  WriteText(folder / "coat.ves", "A's pattern");
  WriteText(folder / "coat.txt", "A's description\r\n");
  WriteText(folder / "coat.bak", "A's backup");
  WritePicture(folder / "coat.jpg", Qt::red);
  WritePicture(folder / "b.jpg", Qt::blue);
  const std::vector<std::string> siblings = {"coat.ves", "coat.txt", "coat.jpg", "coat.bak"};
  const auto before = FileBytes(folder, siblings);
  SystemObject->ShowDxfOnLoad = false;

  const auto saveAs = [] { RunToEnd("SAVEAS"); };
  const auto gradingTable = [] {
    const AnsiString path = DialogService->AskSaveFile(SystemObject->GradingTableFiles, kSaveFilePrompt, "");
    AnsiString message;
    EXPECT_TRUE(WriteGradingTable(path, {}, message)) << message;
  };
  struct Case {
    const char* name;
    std::string extension;
    std::function<void()> save;
    bool backup;        // the file replaced is kept as coat.<extension>.bak
    std::string notes;  // the drawing's afterwards
  };
  const Case cases[] = {
      {"DXF", "dxf", saveAs, true, "B's notes"},
      {"HPGL", "hpgl", saveAs, true, "B's notes"},
      {"grading table", "grd", gradingTable, false, "B's notes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = "coat." + c.extension;
    WriteText(folder / file, "old");
    fs::remove(folder / (file + ".bak"));
    ChangedUnnamedDrawing("B's notes");
    std::vector<std::string> questions;
    Answer<TFileDialogForm>([&](TFileDialogForm& dialog) {
      const int type = dialog.FileTypeCombo->findText("(*." + QString::fromStdString(c.extension) + ")",
                                                      Qt::MatchEndsWith);
      ASSERT_GE(type, 0);
      dialog.FileTypeCombo->setCurrentIndex(type);
      dialog.FileTypeComboChange();
      dialog.FileNameCombo->setEditText(QString::fromStdString((folder / "coat").string()));
      dialog.FileText->setPlainText("B's description");
      dialog.AskPicture = [&folder] { return (folder / "b.jpg").string(); };
      dialog.FilePictureClick();
      Answer<QMessageBox>([&questions](QMessageBox& box) {
        questions.push_back(box.text().toStdString());
        box.button(QMessageBox::Yes)->click();
      });
      dialog.SaveButton->click();
    });
    c.save();
    EXPECT_EQ(questions, std::vector<std::string>{file + " already exists. Do you want to replace it?"});
    EXPECT_NE(FileBytes(folder, {file})[file], "old") << "the file was saved";
    EXPECT_EQ(FileBytes(folder, siblings), before);
    EXPECT_EQ(FileBytes(folder, {file + ".bak"})[file + ".bak"], c.backup ? "old" : "");
    EXPECT_EQ(SystemAbstract::CurrentDrawing()->Notes, c.notes);
    EXPECT_TRUE(SystemAbstract::CurrentDrawing()->Modified);
    EXPECT_EQ(SystemObject->FileName, DefaultFileName);
    EXPECT_FALSE(session.Form().windowTitle().contains("coat"));
  }
}

// A backup opened (each kind) and changed is a drawing without a file of its own:
// the title names the backup, and Save opens the save dialog on the file the backup
// backs up, as that file's kind, asking before it replaces it. Answered No, and the
// dialog cancelled, every file of the folder keeps its bytes.
TEST(SaveDialogRoads, AnOpenedBackupProposesTheFileItBacksUpAndWritesNothingUnasked) {
  testsupport::UiSession session;
  testsupport::ScopedTempDir dir;
  const fs::path folder = dir.path();
  WriteText(folder / "coat.ves", "A's pattern");
  WriteText(folder / "coat.txt", "A's description\r\n");
  WritePicture(folder / "coat.jpg", Qt::red);
  WriteText(folder / "coat.dxf", "A's DXF");
  WriteText(folder / "coat.hpgl", "A's HPGL");
  WriteText(folder / "coat.bak",
            "object o;\npoint p;\nmain()\n{\n"
            "  o = newobject(\"poly\",\"USELAYERCOLOR\",\"NONE\",\"SOLID_LINE\",1,1);\n"
            "  p = addpoint(0,0,\"LINE\");\n  p = addpoint(4,0,\"LINE\");\n  p = addpoint(4,3,\"LINE\");\n}\n");
  WriteText(folder / "coat.dxf.bak",
            "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0.0\n20\n0.0\n11\n5.0\n21\n0.0\n0\nENDSEC\n0\nEOF\n");
  WriteText(folder / "coat.hpgl.bak", "IN;PU0,0;PD1016,0,1016,1016;");
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  const auto before = FileBytes(folder, names);
  SystemObject->ShowDxfOnLoad = false;
  struct Case {
    const char* backup;
    const char* proposed;
    const char* type;  // the end of the kind's filter text
  };
  const Case cases[] = {
      {"coat.dxf.bak", "coat.dxf", "(*.dxf)"},
      {"coat.hpgl.bak", "coat.hpgl", "(*.hpgl)"},
      {"coat.bak", "coat.ves", "(*.ves)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.backup);
    SystemAbstract::CurrentDrawing()->Modified = false;
    SystemObject->OpenFileName = (folder / c.backup).string();
    RunToEnd("OPEN");
    ASSERT_EQ(SystemAbstract::CurrentDrawing()->ObjectCount(), 1);
    EXPECT_TRUE(session.Form().windowTitle().endsWith(QString(c.backup) + "]"))
        << session.Form().windowTitle().toStdString();
    ObjectClass* added = SystemAbstract::CurrentDrawing()->AddObject('P');
    added->AddPoint(10, 10, 'L');
    added->AddPoint(12, 10, 'L');
    SystemAbstract::CurrentDrawing()->Modified = true;

    QString name, type, question;
    Answer<TFileDialogForm>([&](TFileDialogForm& dialog) {
      name = dialog.FileNameCombo->currentText();
      type = dialog.FileTypeCombo->currentText();
      if (std::string(c.backup) == "coat.dxf.bak") testsupport::SavePicture(dialog, "save_dialog_recovered_backup.png");
      Answer<QMessageBox>([&](QMessageBox& box) {
        question = box.text();
        box.button(QMessageBox::No)->click();
      });
      dialog.SaveButton->click();
      dialog.CancelButton->click();
    });
    RunToEnd("SAVE");
    EXPECT_EQ(name, c.proposed);
    EXPECT_TRUE(type.endsWith(c.type)) << type.toStdString();
    EXPECT_EQ(question, QString(c.proposed) + " already exists. Do you want to replace it?");
    EXPECT_EQ(FileBytes(folder, names), before);
    EXPECT_TRUE(SystemAbstract::CurrentDrawing()->Modified);
  }
  SystemAbstract::CurrentDrawing()->Modified = false;
}

// A plot or DXF opened beside the pattern of the same name: as read, nobody is asked
// about it. Changed, the close's question and the save dialog it leads to say what
// the drawing was read from, and so does the question before the pattern would be
// replaced; answered No and cancelled, every file keeps its bytes.
TEST(SaveDialogRoads, AnImportBesideItsPatternSaysWhatItWasReadFrom) {
  testsupport::UiSession session;
  testsupport::ScopedTempDir dir;
  const fs::path folder = dir.path();
  WriteText(folder / "sk.ves", "the skirt's pattern");
  WriteText(folder / "sk.hpgl", "IN;\r\nPU0,0;\r\nPD1016,0;\r\nPD1016,2032;\r\n");
  WriteText(folder / "coat.ves", "the coat's pattern");
  WriteText(folder / "coat.dxf",
            "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0.0\n20\n0.0\n11\n5.0\n21\n0.0\n0\nENDSEC\n0\nEOF\n");
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  const auto before = FileBytes(folder, names);
  SystemObject->ShowDxfOnLoad = false;
  for (const char* imported : {"sk.hpgl", "coat.dxf"}) {
    SCOPED_TRACE(imported);
    const fs::path pattern = (folder / imported).replace_extension(".ves");
    SystemObject->OpenFileName = (folder / imported).string();
    {
      const auto forbid = testsupport::ForbidModal();
      RunToEnd("OPEN");
      ASSERT_EQ(SystemAbstract::CurrentDrawing()->ObjectCount(), 1);
      EXPECT_EQ(SystemObject->AskSaveModified(true), 1) << "nothing to ask about";
    }
    SystemObject->MarkDrawingChanged();

    QString question, note, replace;
    bool noteShown = false;
    Answer<QMessageBox>([&](QMessageBox& box) {
      question = box.text();
      Answer<TFileDialogForm>([&](TFileDialogForm& dialog) {
        note = dialog.NoteLabel->text();
        noteShown = dialog.NoteLabel->isVisible();
        if (std::string(imported) == "sk.hpgl") testsupport::SavePicture(dialog, "save_dialog_import_read_from.png");
        Answer<QMessageBox>([&](QMessageBox& replaceBox) {
          replace = replaceBox.text();
          replaceBox.button(QMessageBox::No)->click();
        });
        dialog.SaveButton->click();
        dialog.CancelButton->click();
      });
      box.button(QMessageBox::Yes)->click();
    });
    EXPECT_EQ(SystemObject->AskSaveModified(true), -1);
    const QString readFrom = "The drawing was read from ";
    EXPECT_EQ(question, QString::fromStdString("Save File " + pattern.string() + "?\n") + readFrom +
                            QString::fromStdString((folder / imported).string()) + ".");
    EXPECT_TRUE(noteShown);
    EXPECT_EQ(note, readFrom + imported + ".");
    EXPECT_EQ(replace, QString::fromStdString(pattern.filename().string()) +
                           " already exists. Do you want to replace it?\n" + readFrom + imported + ".");
    EXPECT_EQ(FileBytes(folder, names), before);
    SystemAbstract::CurrentDrawing()->Modified = false;  // given up, the next file opens
  }
}

// Chooses the file type whose filter ends in "(*.<extension>)", as the user does.
void ChooseType(TFileDialogForm& dialog, const std::string& extension) {
  const int type =
      dialog.FileTypeCombo->findText("(*." + QString::fromStdString(extension) + ")", Qt::MatchEndsWith);
  ASSERT_GE(type, 0) << extension;
  dialog.FileTypeCombo->setCurrentIndex(type);
  emit dialog.FileTypeCombo->activated(type);
}

// Save As of a pattern kept in a folder of the user's, the type changed to an
// export's: the box keeps a bare name with the new extension, and the file lands in
// the folder the dialog shows, never in the program's working folder.
TEST(SaveDialogRoads, AnExportWithTheTypeChangedLandsInTheFolderShown) {
  testsupport::ScopedTempDir dir;
  testsupport::UiSession session;
  const fs::path jobs = dir.path() / "jobs";
  const fs::path work = dir.path() / "work";
  fs::create_directories(jobs);
  fs::create_directories(work);
  testsupport::ScopedCurrentFolder here(work);
  WriteText(jobs / "coat.ves", "the user's pattern");
  SystemObject->ShowDxfOnLoad = false;
  for (const std::string extension : {"dxf", "hpgl"}) {
    SCOPED_TRACE(extension);
    ChangedUnnamedDrawing("");
    SystemObject->SetFileName((jobs / "coat.ves").string());
    std::string shownFolder, shownName, typeName;
    Answer<TFileDialogForm>([&](TFileDialogForm& dialog) {
      shownFolder = dialog.CurrentFolder;
      shownName = dialog.FileNameCombo->currentText().toStdString();
      ChooseType(dialog, extension);
      typeName = dialog.FileNameCombo->currentText().toStdString();
      if (extension == "dxf") testsupport::SavePicture(dialog, "save_dialog_type_changed.png");
      dialog.SaveButton->click();
    });
    RunToEnd("SAVEAS");
    EXPECT_EQ(shownFolder, jobs.string());
    EXPECT_EQ(shownName, "coat.ves");
    EXPECT_EQ(typeName, "coat." + extension);
    EXPECT_TRUE(fs::is_regular_file(jobs / ("coat." + extension)));
    EXPECT_TRUE(fs::is_empty(work)) << "nothing in the working folder";
    EXPECT_EQ(SystemObject->FileName, (jobs / "coat.ves").string());
  }
  SystemAbstract::CurrentDrawing()->Modified = false;
}

// The file dialogs start where the user was: in the folder of the drawing's own file
// when it has one, else in the folder last used for the dialog's kind of file.
TEST(SaveDialogRoads, FileDialogsStartWhereTheUserWas) {
  testsupport::ScopedTempDir dir;
  testsupport::UiSession session;
  const fs::path jobs = dir.path() / "jobs";
  const fs::path shop = dir.path() / "shop";
  fs::create_directories(jobs);
  fs::create_directories(shop);
  SystemObject->ShowDxfOnLoad = false;
  // Answers the next file dialog: notes the folder it started in, then goes to
  // `folder` (when given) and saves `name` as `extension`, or opens the entry `name`.
  const auto answer = [](std::string& started, const fs::path& folder, const std::string& name,
                         const std::string& extension = "") {
    Answer<TFileDialogForm>([&started, folder, name, extension](TFileDialogForm& dialog) {
      started = dialog.CurrentFolder;
      if (!folder.empty()) dialog.GoToFolder(folder.string());
      if (dialog.OpenMode) {
        EXPECT_TRUE(dialog.ClickEntry(name));
        dialog.OpenButton->click();
        return;
      }
      if (!extension.empty()) ChooseType(dialog, extension);
      dialog.FileNameCombo->setEditText(QString::fromStdString(name));
      dialog.SaveButton->click();
    });
  };
  std::string started;

  // A drawing of no file of its own, exported into jobs: Save As starts there again.
  ChangedUnnamedDrawing("");
  answer(started, jobs, "coat", "dxf");
  RunToEnd("SAVEAS");
  ASSERT_TRUE(fs::exists(jobs / "coat.dxf"));
  ASSERT_EQ(SystemObject->FileName, DefaultFileName);
  answer(started, {}, "coat", "hpgl");
  RunToEnd("SAVEAS");
  EXPECT_EQ(started, jobs.string());
  EXPECT_TRUE(fs::exists(jobs / "coat.hpgl"));

  // Saved into shop, opened from there: Open starts in shop the next time.
  answer(started, shop, "skirt");
  RunToEnd("SAVEAS");
  ASSERT_EQ(SystemObject->FileName, (shop / "skirt.ves").string());
  RunToEnd("NEW");
  answer(started, shop, "skirt.ves");
  RunToEnd("OPEN");
  ASSERT_EQ(SystemObject->FileName, (shop / "skirt.ves").string());
  answer(started, {}, "skirt.ves");
  RunToEnd("OPEN");
  EXPECT_EQ(started, shop.string());

  // A drawing with a file of its own: Save As starts in that file's folder, even
  // after an export elsewhere.
  SystemAbstract::CurrentDrawing()->Modified = true;
  SystemObject->ShowDxfOnLoad = false;  // the pattern opened brought its own settings
  answer(started, jobs, "skirt", "dxf");
  RunToEnd("SAVEAS");
  ASSERT_TRUE(fs::exists(jobs / "skirt.dxf"));
  EXPECT_EQ(started, shop.string());
  answer(started, {}, "skirt");
  Answer<QMessageBox>([](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); });
  RunToEnd("SAVEAS");
  EXPECT_EQ(started, shop.string());
  SystemAbstract::CurrentDrawing()->Modified = false;
}

// Names kept as they are on disk, through the Open and the Save As roads: a name that
// is no UTF-8 (an old archive's), and two CJK names that differ only in a byte the
// 8-bit case rule would map. Opened by a click, saved again under the proposed name,
// the file itself is replaced (no second file under another name), and a picture
// chosen from the other name's file is written beside it.
TEST(SaveDialogRoads, NamesKeptAsTheyAreOnDiskOpenAndSaveAgain) {
  testsupport::ScopedTempDir dir;
  testsupport::UiSession session;
  const fs::path folder = dir.path();
  struct Case {
    const char* what;
    std::string file;  // as on disk, without extension
    std::string twin;  // another file beside it, whose picture is chosen
  };
  const Case cases[] = {
      {"not UTF-8", "jupe\xE9", "jupe"},
      {"CJK", "\xE3\x81\x9A", "\xE3\x81\x8A"},        // two kana
      {"CJK ideographs", "\xE4\xB8\x8A", "\xE4\xB8\x9A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The pattern, saved under a plain name and given its own on disk.
    ChangedUnnamedDrawing("");
    Answer<TFileDialogForm>([&folder](TFileDialogForm& dialog) {
      dialog.FileNameCombo->setEditText(QString::fromStdString((folder / "plain").string()));
      dialog.SaveButton->click();
    });
    RunToEnd("SAVEAS");
    fs::rename(folder / "plain.ves", folder / (c.file + ".ves"));
    fs::copy_file(folder / (c.file + ".ves"), folder / (c.twin + ".ves"));
    WritePicture(folder / (c.twin + ".jpg"), Qt::red);
    RunToEnd("NEW");

    const AnsiString name = PathFromSystem(c.file + ".ves");
    Answer<TFileDialogForm>([&](TFileDialogForm& dialog) {
      dialog.GoToFolder(folder.string());
      EXPECT_TRUE(dialog.ClickEntry(name));
      dialog.OpenButton->click();
    });
    RunToEnd("OPEN");
    ASSERT_EQ(SystemObject->FileName, folder.string() + "/" + name);
    SystemAbstract::CurrentDrawing()->Notes = "Saved again";
    SystemAbstract::CurrentDrawing()->Modified = true;

    std::vector<std::string> questions;
    Answer<TFileDialogForm>([&](TFileDialogForm& dialog) {
      dialog.AskPicture = [&] { return PathFromSystem((folder / (c.twin + ".jpg")).string()); };
      dialog.FilePictureClick();
      Answer<QMessageBox>([&questions](QMessageBox& box) {
        questions.push_back(box.text().toStdString());
        box.button(QMessageBox::Yes)->click();
      });
      dialog.SaveButton->click();
    });
    RunToEnd("SAVEAS");
    EXPECT_EQ(questions.size(), 1u) << "the file itself is replaced";
    EXPECT_EQ(SystemObject->FileName, folder.string() + "/" + name);
    EXPECT_EQ(testsupport::ReadFileBytes(folder / (c.file + ".txt")), "Saved again");
    EXPECT_TRUE(fs::exists(folder / (c.file + ".bak")));
    EXPECT_EQ(testsupport::ReadFileBytes(folder / (c.file + ".jpg")),
              testsupport::ReadFileBytes(folder / (c.twin + ".jpg")));
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
    EXPECT_EQ(names, (std::set<std::string>{c.file + ".ves", c.file + ".txt", c.file + ".bak", c.file + ".jpg",
                                            c.twin + ".ves", c.twin + ".jpg"}));
    for (const auto& entry : fs::directory_iterator(folder)) fs::remove(entry.path());
  }
  SystemAbstract::CurrentDrawing()->Modified = false;
}

// Closing on an unsaved drawing, Yes to the save question and then Cancel in the
// file dialog keeps the program running with the drawing as it was, after an import
// too; New and Open, answered the same, stop and leave the drawing as it was.
TEST(SaveDialogRoads, CancellingTheNameKeepsTheDrawingAndStopsWhatWouldReplaceIt) {
  testsupport::UiSession session;
  testsupport::ScopedTempDir dir;
  const std::string imported = (dir.path() / "coat.ves").string();
  // What Open would open without asking: a drawing of two pieces.
  const std::string other = (dir.path() / "other.mac").string();
  WriteText(dir.path() / "other.mac",
            "main() {\n  newobject(\"POLY\"); addpoint(0, 0, \"LINE\"); addpoint(1, 0, \"LINE\");\n"
            "  newobject(\"POLY\"); addpoint(0, 1, \"LINE\"); addpoint(1, 1, \"LINE\");\n}\n");
  struct Case {
    const char* name;
    std::function<void(testsupport::UiSession&)> close;
    bool proposed;  // named after an imported file
  };
  const auto closeWindow = [](testsupport::UiSession& s) { s.Form().close(); };
  const auto exitCommand = [](testsupport::UiSession&) { RunToEnd("QUIT"); };
  const auto newCommand = [](testsupport::UiSession&) { RunToEnd("NEW"); };
  const auto openCommand = [&other](testsupport::UiSession&) {
    SystemObject->OpenFileName = other;
    RunToEnd("OPEN");
    SystemObject->OpenFileName = "";
  };
  const Case cases[] = {
      {"close", closeWindow, false},
      {"exit", exitCommand, false},
      {"close after an import", closeWindow, true},
      {"exit after an import", exitCommand, true},
      {"new", newCommand, false},
      {"open", openCommand, false},
      {"new after an import", newCommand, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChangedUnnamedDrawing("B's notes");
    if (c.proposed) {
      SystemObject->FileName = imported;
      SystemObject->FileNameProposed = true;
    }
    const AnsiString name = SystemObject->FileName;
    AnswerQuestion(QMessageBox::Yes);
    Answer<TFileDialogForm>([](TFileDialogForm& dialog) { dialog.CancelButton->click(); });
    c.close(session);
    QTest::qWait(20);
    EXPECT_TRUE(session.Form().isVisible());
    const DrawingData* drawing = SystemAbstract::CurrentDrawing();
    EXPECT_EQ(drawing->ObjectCount(), 1);
    EXPECT_TRUE(drawing->Modified);
    EXPECT_EQ(drawing->Notes, "B's notes");
    EXPECT_EQ(SystemObject->FileName, name);
    EXPECT_EQ(SystemObject->FileNameProposed, c.proposed);
    EXPECT_EQ(SystemObject->CurrentCommand(), nullptr);
    EXPECT_FALSE(fs::exists(imported));
  }
  SystemAbstract::CurrentDrawing()->Modified = false;
}
}  // namespace
