// The configuration form: its two modes, the snapshot, the views, the status-bar
// and background pages, the icon bar, the hot keys and the settings pages.
#include "ui/configure_form.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QComboBox>
#include <QImage>
#include <QPixmap>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/snap_type.h"
#include "core/system_abstract.h"
#include "foundation/data_folders.h"
#include "foundation/settings_store.h"
#include "model/drawing.h"
#include "model/graphics.h"
#include "model/undo_store.h"
#include "model/xarc.h"
#include "tests/support/test_env.h"
#include "tests/ui/modal_driver.h"
#include "tests/ui/ui_session.h"
#include "tests/ui/ui_test_app.h"
#include "core/dialog_abs.h"
#include "ui/components.h"
#include "ui/text_dump.h"
#include "ui/draw_area.h"
#include "ui/file_dialog_form.h"
#include "ui/hot_keys.h"
#include "ui/icon_imp.h"
#include "ui/main_window.h"
#include "ui/modal_result.h"
#include "ui/painted_box.h"
#include "ui/qt_text.h"
#include "ui/ves_button_widget.h"

namespace {

using testsupport::Answer;

// Reads the whole file as bytes, so line ends compare exactly. A file that cannot be opened gives
// an empty string.
std::string FileText(const AnsiString& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A value typed into an edit and the edit left.
void Commit(QLineEdit* edit, const QString& text) {
  // setText alone does not emit editingFinished, so the signal is sent by hand to run the form's
  // commit handlers.
  edit->setText(text);
  Q_EMIT edit->editingFinished();
}

// activated is sent by hand because setCurrentIndex only reports an index change, and the form's
// handlers listen for the user's choice.
void Choose(QComboBox* combo, int index) {
  combo->setCurrentIndex(index);
  Q_EMIT combo->activated(index);
}

// A row reads as the caption, then three spaces, then its shortcut, or as the bare caption when it
// has none. For example, "Zoom In   F2" matches "Zoom In". The result is -1 when no row matches.
int ListRow(QListWidget* list, const QString& caption) {
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->text().startsWith(caption + "   ") || list->item(i)->text() == caption) return i;
  return -1;
}

QListWidgetItem* Entry(QListWidget* list, const QString& caption) {
  const int row = ListRow(list, caption);
  // Gives null rather than touching a missing row.
  return row < 0 ? nullptr : list->item(row);
}

std::vector<VesButton*> UserButtons() {
  std::vector<VesButton*> found;
  // Only direct children of the icon pane are searched, and only those whose Name contains
  // "TestButton", which is how the user buttons made by these tests are named.
  for (VesButton* b : Form1->IconPane->findChildren<VesButton*>(Qt::FindDirectChildrenOnly))
    if (b->Name.find("TestButton") != AnsiString::npos) found.push_back(b);
  return found;
}

class ConfigureFormTest : public ::testing::Test {
 protected:
  testsupport::UiSession session;
  SystemAbstract& System() { return *SystemObject; }
  DrawingData& Drawing() { return *SystemAbstract::CurrentDrawing(); }
  AnsiString SettingsFile() const { return ProgramSettings->FilePath(); }

  // A picture file in the test's home.
  AnsiString Picture(const char* name, bool valid = true) {
    // The file goes in the test's user root, so each test has its own copy.
    const AnsiString path = UserRootPath(false) + "/" + name;
    if (valid) {
      // A 16 by 12 red BMP is enough for the form to load. The invalid case writes plain text
      // under a picture name.
      QImage image(16, 12, QImage::Format_RGB32);
      image.fill(Qt::red);
      EXPECT_TRUE(image.save(ToQt(path), "BMP"));
    } else {
      std::ofstream(path) << "no picture";
    }
    return path;
  }
};

// === Modes, snapshot, OK, Cancel, Apply Now =================================================

TEST_F(ConfigureFormTest, DefaultsCancelWritesNoSettingButRewritesTheTemporaryHotKeys) {
  // The settings are saved first, so the file on disk is the baseline to compare against after
  // Cancel.
  ProgramSettings->Save();
  const std::string before = FileText(SettingsFile());
  const AnsiString storedSnap = ProgramSettings->ReadString("SnapType", "absent");
  // The temporary hot-key file is removed so that its presence below can only come from opening
  // the form.
  std::filesystem::remove(TempHotKeyFilePath());
  const int mode = System().Snap->Id();
  // The second argument picks the defaults mode, which is the mode that shows Apply Now.
  TConfigureForm form(Form1, true);
  EXPECT_TRUE(form.ApplyButton->isVisibleTo(&form));
  EXPECT_TRUE(std::filesystem::exists(TempHotKeyFilePath()));
  Choose(form.ConfigSnapCombo, 2);  // EndPoint
  form.QuickMenus->click();
  // done(mrCancel) closes the form as Cancel would, after a snap mode and the quick-menu toggle
  // have been changed.
  form.done(mrCancel);
  EXPECT_EQ(System().Snap->Id(), mode);
  EXPECT_EQ(FileText(SettingsFile()), before);
  EXPECT_EQ(ProgramSettings->ReadString("SnapType", "absent"), storedSnap);
}

TEST_F(ConfigureFormTest, DefaultsOkStoresTheSnapModeAndKeepsTheOldOneUnlessAppliedNow) {
  const int mode = System().Snap->Id();
  // Mode 3 must not be current, or the check that OK leaves the live snap mode alone could not
  // tell anything.
  ASSERT_NE(mode, 3);
  {
    TConfigureForm form(Form1, true);
    // Combo index 2 is stored as SnapType 3, and index 3 as 4, so each stored id is one above its
    // index.
    Choose(form.ConfigSnapCombo, 2);
    form.OkButton->click();
    EXPECT_EQ(form.result(), mrOk);
  }
  EXPECT_EQ(ProgramSettings->ReadFloat("SnapType", 0), 3);
  // In defaults mode, OK stores the setting but leaves the running snap mode alone.
  EXPECT_EQ(System().Snap->Id(), mode);
  {
    TConfigureForm form(Form1, true);
    Choose(form.ConfigSnapCombo, 3);  // Nearest
    // Apply Now also makes the chosen mode the running one.
    form.ApplyButton->click();
    form.OkButton->click();
  }
  EXPECT_EQ(ProgramSettings->ReadFloat("SnapType", 0), 4);
  EXPECT_EQ(System().Snap->Id(), 4);
}

TEST_F(ConfigureFormTest, ProgramOptionsOkWritesNothingUntilShutDown) {
  ProgramSettings->Save();
  const std::string before = FileText(SettingsFile());
  const bool quick = System().QuickMenu;
  const AnsiString storedQuick = ProgramSettings->ReadString("QuickMenu", "absent");
  // The false argument gives the program's-options mode, which has no Apply Now button.
  TConfigureForm form(Form1, false);
  EXPECT_FALSE(form.ApplyButton->isVisibleTo(&form));
  form.QuickMenus->click();
  Choose(form.ConfigSnapCombo, 2);
  form.OkButton->click();
  // In this mode, OK changes the running options but does not write the settings file.
  EXPECT_EQ(System().QuickMenu, !quick);
  EXPECT_EQ(System().Snap->Id(), 3);
  EXPECT_EQ(FileText(SettingsFile()), before);
  EXPECT_EQ(ProgramSettings->ReadString("QuickMenu", "absent"), storedQuick);
}

TEST_F(ConfigureFormTest, CancelPutsTheSnapshotBackButLeavesTheDisplayToggles) {
  const double bolt = Drawing().YardageUnit;
  const bool vertices = Drawing().VerticesOn;
  TConfigureForm form(Form1, false);
  // Committing a bolt length changes the drawing at once. The form's snapshot puts it back on
  // Cancel.
  Commit(form.BoltEdit, "50");
  form.ShowVertices->click();
  EXPECT_DOUBLE_EQ(Drawing().YardageUnit, 50);
  form.CancelButton->click();
  EXPECT_EQ(form.result(), mrCancel);
  EXPECT_DOUBLE_EQ(Drawing().YardageUnit, bolt);
  // The vertex toggle is not in the snapshot, so Cancel leaves it flipped.
  EXPECT_EQ(Drawing().VerticesOn, !vertices);
}

// === Views ====================================================================================

TEST_F(ConfigureFormTest, BasicHidesFourPagesAndEveryTaggedControl) {
  // The form starts in the advanced view, so every page is shown to begin with.
  System().ShowAdvanceConfiguration = true;
  TConfigureForm form(Form1, false);
  for (QWidget* page : {form.HotKeysSheet, form.IconPage, form.StatusPage, form.PicturePage})
    EXPECT_TRUE(form.PageShown(page));
  form.BasicButton->click();
  for (QWidget* page : {form.HotKeysSheet, form.IconPage, form.StatusPage, form.PicturePage})
    EXPECT_FALSE(form.PageShown(page));
  EXPECT_TRUE(form.PageShown(form.DefaultsPage));
  EXPECT_TRUE(form.PageShown(form.MarkerSheet));
  int tagged = 0;
  for (QWidget* control : form.findChildren<QWidget*>())
    if (control->property("tag").toInt() == 1) {
      ++tagged;
      EXPECT_TRUE(control->isHidden()) << control->objectName().toStdString();
    }
  EXPECT_GE(tagged, 30);
  EXPECT_TRUE(form.AdvancedButton->isVisibleTo(&form));
  EXPECT_FALSE(form.BasicButton->isVisibleTo(&form));
  EXPECT_TRUE(form.PageGrid->isVisibleTo(&form));
  // Returning to the advanced view shows the tagged controls again.
  form.AdvancedButton->click();
  EXPECT_FALSE(form.UndoHistoryEdit->isHidden());
  EXPECT_FALSE(form.DxfUnitsBox->isHidden());
}

TEST_F(ConfigureFormTest, TheNextOpeningsViewFollowsOkCancelAndTheMode) {
  struct Case {
    bool defaults;
    bool ok;
    bool nextAdvanced;
  };
  // Only OK of the program's options keeps a view changed in the form.
  const Case cases[] = {{false, true, false}, {false, false, true}, {true, true, true}, {true, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "defaults " << c.defaults << " ok " << c.ok);
    // Both the running flag and the stored setting are reset to advanced before each case.
    System().ShowAdvanceConfiguration = true;
    ProgramSettings->WriteFloat("ShowAdvanceConfiguration", 1);
    TConfigureForm form(Form1, c.defaults);
    form.BasicButton->click();
    (c.ok ? form.OkButton : form.CancelButton)->click();
    EXPECT_EQ(System().ShowAdvanceConfiguration, c.nextAdvanced);
  }
}

// === Status Bar and Background Image pages =========================================================

TEST_F(ConfigureFormTest, StatusPanelsAreListedByCaptionOrNameAndApplyWithTheirSplitters) {
  auto* row = Form1->StatusPanel->findChild<QSplitter*>("StatusSplit");
  ASSERT_NE(row, nullptr);
  // An uncaptioned panel with an object name, placed first in the status row, must be listed by
  // that name.
  auto* extra = new Panel;
  extra->setObjectName("ExtraPanel");
  row->insertWidget(0, extra);
  TConfigureForm form(Form1, false);
  QListWidget* list = form.PanelList;
  ASSERT_GE(ListRow(list, "ExtraPanel"), 0);
  EXPECT_EQ(ListRow(list, ""), -1);  // the command panel is not offered
  // Sorted in the program's collation.
  for (int i = 1; i < list->count(); ++i)
    EXPECT_LT(list->item(i - 1)->text().toLower(), list->item(i)->text().toLower());
  QListWidgetItem* mouse = list->item(ListRow(list, "Mouse"));
  EXPECT_EQ(mouse->checkState(), Qt::Checked);
  // Unchecking does nothing until OK. Then the panel and its splitter are hidden, the splitter is
  // disabled, and the other panels stay visible.
  mouse->setCheckState(Qt::Unchecked);
  QWidget* mousePanel = Form1->findChild<QWidget*>("MousePanel");
  QWidget* mouseSplit = Form1->findChild<QWidget*>("MouseSplit");
  ASSERT_TRUE(mousePanel && mouseSplit);
  EXPECT_FALSE(mousePanel->isHidden());
  form.OkButton->click();
  EXPECT_TRUE(mousePanel->isHidden());
  EXPECT_TRUE(mouseSplit->isHidden());
  EXPECT_FALSE(mouseSplit->isEnabled());
  EXPECT_FALSE(Form1->findChild<QWidget*>("ColorPanel")->isHidden());
}

TEST_F(ConfigureFormTest, IconAndStatusShowOrHideThePanesAtOnce) {
  TConfigureForm form(Form1, false);
  ASSERT_TRUE(form.IconShow->isChecked());
  // The pane toggles act on the main window at once, before OK.
  form.IconShow->click();
  EXPECT_TRUE(Form1->IconPane->isHidden());
  form.StatusShow->click();
  EXPECT_TRUE(Form1->StatusPanel->isHidden());
  form.CancelButton->click();
  EXPECT_TRUE(Form1->IconPane->isHidden());  // not in the snapshot
}

TEST_F(ConfigureFormTest, LoadedPictureBecomesTheBackgroundAndClearRemovesIt) {
  const AnsiString picture = Picture("back.bmp");
  {
    TConfigureForm form(Form1, false);
    // The hook takes the place of the file dialog, so the test supplies the path and checks the
    // filter asked for.
    form.ChooseOpenFile = [&](const AnsiString& filter, const AnsiString&) {
      EXPECT_EQ(filter, "Bitmaps (*.bmp)|*.bmp");
      return picture;
    };
    form.PictLoadButton->click();
    // Stretch is stored on the drawing as 1.
    form.StretchEnable->click();
    form.OkButton->click();
  }
  EXPECT_EQ(Drawing().BackgroundPicture, picture);
  EXPECT_EQ(Drawing().BackgroundStretch, 1);
  ASSERT_TRUE(BackgroundBitmap);
  {
    TConfigureForm form(Form1, false);
    EXPECT_EQ(form.BackgroundPath, picture);
    form.PictClearButton->click();
    form.OkButton->click();
    // Clear empties the drawing's picture at OK, but the form's own path still holds the old file.
    EXPECT_EQ(form.BackgroundPath, picture);
  }
  EXPECT_EQ(Drawing().BackgroundPicture, "");
  EXPECT_FALSE(BackgroundBitmap);
}

TEST_F(ConfigureFormTest, APictureThatCannotLoadIsReportedAndTheRestStillApplies) {
  const AnsiString broken = Picture("broken.bmp", false);
  TConfigureForm form(Form1, true);
  // The chosen file is not a picture, so loading it must raise exactly one message box and leave
  // the path empty.
  form.ChooseOpenFile = [&](const AnsiString&, const AnsiString&) { return broken; };
  int reports = 0;
  Answer<QMessageBox>([&](QMessageBox& box) {
    ++reports;
    box.accept();
  });
  form.PictLoadButton->click();
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(form.BackgroundPath, "");
  // A file that goes bad between choosing and applying.
  const AnsiString good = Picture("later.bmp");
  form.ChooseOpenFile = [&](const AnsiString&, const AnsiString&) { return good; };
  form.PictLoadButton->click();
  // The file is spoiled after it is chosen, so it fails only when OK applies it.
  std::ofstream(good, std::ios::trunc) << "gone";
  // Defaults mode is used so that the marker style reaches the stored settings, which proves the
  // rest of OK still ran.
  Commit(form.StyleEdit, "Coat");
  Answer<QMessageBox>([&](QMessageBox& box) {
    ++reports;
    box.accept();
  });
  form.OkButton->click();
  EXPECT_EQ(reports, 2);
  EXPECT_EQ(form.result(), mrOk);
  EXPECT_EQ(Drawing().BackgroundPicture, "");
  EXPECT_EQ(ProgramSettings->ReadString("MarkerStyleName", ""), "Coat");
}

// === Icon Bar ==================================================================================

TEST_F(ConfigureFormTest, AnEntryAddedAtTheTopBecomesAVisibleUserButtonRunningX) {
  TConfigureForm form(Form1, false);
  // The scroll bar's maximum tracks the number of entries, so one more entry raises it by one.
  const int shown = form.ButtonScrollBar->maximum();
  form.AddButton->click();
  EXPECT_EQ(form.ButtonScrollBar->maximum(), shown + 1);
  EXPECT_EQ(form.ButtonRows[0].Entry, form.ButtonList.front().get());
  EXPECT_EQ(form.ButtonRows[0].Func->currentText(), "");
  form.OkButton->click();
  const auto made = UserButtons();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0]->Name, "TestButton0");
  // An entry left with no function becomes a button whose command is "X".
  EXPECT_EQ(made[0]->Command, "X");
  EXPECT_FALSE(made[0]->Hide);
  EXPECT_TRUE(made[0]->List.Contains(fMainIcon));
  bool onPage = false;
  for (AbstractIcon* icon : System().GetIconList(fMainIcon)->Icons())
    onPage = onPage || static_cast<IconImp*>(icon)->Button == made[0];
  EXPECT_TRUE(onPage);
}

TEST_F(ConfigureFormTest, AnEntryAddedWhileScrolledKeepsItsCommandZero) {
  TConfigureForm form(Form1, false);
  ASSERT_GT(form.ButtonScrollBar->maximum(), 3);
  // With the list scrolled to 3, the same empty entry is expected to get the command "0" instead.
  form.ButtonScrollBar->setValue(3);
  form.AddButton->click();
  form.OkButton->click();
  const auto made = UserButtons();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0]->Command, "0");
}

TEST_F(ConfigureFormTest, ARowWithACommandAndAMacroRunsTheMacro) {
  TConfigureForm form(Form1, false);
  form.AddButton->click();
  ButtonListType& row = form.ButtonRows[0];
  const int test = row.Func->findText("TESTCMD");
  ASSERT_GE(test, 0);
  // When a row has both a command and a macro, the button keeps only the macro and uses it as its
  // tooltip.
  row.Func->setCurrentIndex(test);
  row.Mac->setText("coat.mac");
  form.OkButton->click();
  const auto made = UserButtons();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0]->Macro, "coat.mac");
  EXPECT_EQ(made[0]->Command, "");
  EXPECT_EQ(made[0]->toolTip(), "coat.mac");
}

TEST_F(ConfigureFormTest, OkRemakesTheUserButtonsInListOrder) {
  {
    TConfigureForm form(Form1, false);
    // Each "Add" puts a new entry at row 0, so the macros end up in reverse order of typing.
    for (const char* macro : {"c.mac", "b.mac", "a.mac"}) {
      form.AddButton->click();
      form.ButtonRows[0].Mac->setText(macro);
    }
    form.OkButton->click();
  }
  auto made = UserButtons();
  ASSERT_EQ(made.size(), 3u);
  // Each new entry went first, so the list reads a, b, c.
  std::map<AnsiString, AnsiString> macroOf;
  for (VesButton* b : made) macroOf[b->Name] = b->Macro;
  EXPECT_EQ(macroOf["TestButton0"], "a.mac");
  EXPECT_EQ(macroOf["TestButton1"], "b.mac");
  EXPECT_EQ(macroOf["TestButton2"], "c.mac");
  {
    TConfigureForm form(Form1, false);
    // The second row's user button moves to the front.
    form.UpDownClick(2, -1);
    form.OkButton->click();
  }
  made = UserButtons();
  ASSERT_EQ(made.size(), 3u);
  macroOf.clear();
  for (VesButton* b : made) macroOf[b->Name] = b->Macro;
  EXPECT_EQ(macroOf["TestButton0"], "b.mac");
  EXPECT_EQ(macroOf["TestButton1"], "a.mac");
  EXPECT_EQ(macroOf["TestButton2"], "c.mac");
}

TEST_F(ConfigureFormTest, ArrowsKeepWhatWasTypedIntoTheRowsAndStopAtTheEnds) {
  TConfigureForm form(Form1, false);
  ButtonConfigType* first = form.ButtonRows[0].Entry;
  ButtonConfigType* second = form.ButtonRows[1].Entry;
  // The first row cannot move up, so its entry stays where it is.
  form.UpDownClick(1, -1);
  EXPECT_EQ(form.ButtonRows[0].Entry, first);
  // The typed macro must be saved into the row's entry before it moves, or it would be lost.
  form.ButtonRows[1].Mac->setText("typed.mac");
  form.UpDownClick(2, -1);
  EXPECT_EQ(form.ButtonRows[0].Entry, second);
  EXPECT_EQ(second->Macro, "typed.mac");
  EXPECT_EQ(form.ButtonRows[0].Mac->text(), "typed.mac");
  EXPECT_EQ(form.ButtonRows[1].Entry, first);
}

TEST_F(ConfigureFormTest, OnlyAUserButtonsRowOffersDelete) {
  TConfigureForm form(Form1, false);
  form.show();
  // A built-in row gives no menu, and RowPopup reports false.
  EXPECT_FALSE(form.RowPopup(1, QPoint(10, 10)));
  EXPECT_FALSE(form.IconMenu->isVisible());
  form.AddButton->click();
  // Row 1 now holds the new user button, so the menu opens. It is hidden again so DeleteClick can
  // run directly.
  EXPECT_TRUE(form.RowPopup(1, QPoint(10, 10)));
  form.IconMenu->hide();
  const std::size_t count = form.ButtonList.size();
  form.DeleteClick();
  EXPECT_EQ(form.ButtonList.size(), count - 1);
}

TEST_F(ConfigureFormTest, DefaultsResetTheButtonsAtOnceAndCancelKeepsThem) {
  {
    TConfigureForm form(Form1, false);
    form.AddButton->click();
    form.OkButton->click();
  }
  ASSERT_EQ(UserButtons().size(), 1u);
  // LineButton gets a command, a macro and a sort order that differ from its own defaults, so the
  // reset can be seen.
  auto* line = AsVesButton(Form1->ToolButton("LineButton"));
  ASSERT_NE(line, nullptr);
  line->Command = "TESTCMD";
  line->Macro = "m.mac";
  line->SortOrder = line->getSortOrder() + 50;
  System().CustomButtonLayout = true;
  TConfigureForm form(Form1, false);
  // The box is the question that asks before the reset, and Yes confirms it.
  Answer<QMessageBox>([](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); });
  form.DefaultsButton->click();
  // The defaults act at once: user buttons are gone, LineButton is restored, and the custom-layout
  // flag and scroll position are reset.
  EXPECT_TRUE(UserButtons().empty());
  EXPECT_EQ(line->Command, "Line");
  EXPECT_EQ(line->Macro, "");
  EXPECT_EQ(line->SortOrder, line->getSortOrder());
  EXPECT_FALSE(System().CustomButtonLayout);
  EXPECT_EQ(form.ButtonScrollBar->value(), 0);
  // Cancel does not bring the removed buttons back.
  form.CancelButton->click();
  EXPECT_TRUE(UserButtons().empty());
  EXPECT_EQ(line->Command, "Line");
}

// === Hot Keys ==================================================================================

class HotKeysTest : public ConfigureFormTest {
 protected:
  void SetUp() override {
    form = std::make_unique<TConfigureForm>(Form1, false);
    // Shown, active and focused, so that key clicks on the list reach the form's key handling.
    form->SetAdvancedView(true);
    form->ShowPage(form->HotKeysSheet);
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QApplication::setActiveWindow(form.get());
    form->HotKeyList->setFocus();
  }
  void TearDown() override { form.reset(); }

  void Select(const QString& caption) {
    const int row = ListRow(form->HotKeyList, caption);
    ASSERT_GE(row, 0) << caption.toStdString();
    form->HotKeyList->setCurrentRow(row);
  }
  // Fails by a null access if the caption has no row, so callers name existing rows.
  QString Text(const QString& caption) { return Entry(form->HotKeyList, caption)->text(); }

  std::unique_ptr<TConfigureForm> form;
};

TEST_F(HotKeysTest, CtrlZTakesTheShortCutFromTheEntryThatHadIt) {
  EXPECT_EQ(Text("Zoom In"), "Zoom In   F2");
  Select("Zoom Out");
  // Ctrl+Z goes to the selected row, which shows the shortcut after the three-space separator.
  QTest::keyClick(form->HotKeyList, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Text("Zoom Out"), "Zoom Out   Ctrl+Z");
  Select("Zoom In");
  QTest::keyClick(form->HotKeyList, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Text("Zoom In"), "Zoom In   Ctrl+Z");
  // Giving Ctrl+Z to Zoom In takes it away from Zoom Out.
  EXPECT_EQ(Text("Zoom Out"), "Zoom Out");
  // Nothing reaches the menus before OK.
  EXPECT_EQ(Form1->MenuItem("ZoomIn")->shortcut(), QKeySequence("F2"));
  form->OkButton->click();
  // Only OK copies the list to the menus, including removing Zoom Out's old key.
  EXPECT_EQ(ShortCutToText(Form1->MenuItem("ZoomIn")->shortcut()), "Ctrl+Z");
  EXPECT_TRUE(Form1->MenuItem("ZoomOut")->shortcut().isEmpty());
}

TEST_F(HotKeysTest, ALetterAloneAssignsNothing) {
  Select("Zoom In");
  // A plain letter with no modifier is not captured.
  QTest::keyClick(form->HotKeyList, Qt::Key_Q);
  EXPECT_FALSE(ShortCutCaptured);
  EXPECT_EQ(Text("Zoom In"), "Zoom In   F2");
}

TEST_F(HotKeysTest, FunctionKeysComeThroughTheHiddenMenu) {
  Select("Zoom In");
  QTest::keyClick(form->HotKeyList, Qt::Key_F5);
  EXPECT_EQ(Text("Zoom In"), "Zoom In   F5");
  // F5 alone is 116. Ctrl adds 16384, as the value checks show, so Shift+Ctrl+F5 = 116 + 16384 +
  // 8192 = 24692.
  EXPECT_EQ(CapturedShortCut, 116);
  QTest::keyClick(form->HotKeyList, Qt::Key_F5, Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_EQ(CapturedShortCut, 24692);
  EXPECT_EQ(Text("Zoom In"), "Zoom In   Shift+Ctrl+F5");
  // Ctrl+F5 belonged to "Snap Ortho".
  QTest::keyClick(form->HotKeyList, Qt::Key_F5, Qt::ControlModifier);
  // Ctrl+F5 was Snap Ortho's, so assigning it to Zoom In leaves Snap Ortho without a key.
  EXPECT_EQ(Text("Snap Ortho"), "Snap Ortho");
}

TEST(HotKeyValues, KeysAndModifiersMakeTheProgramsNumbers) {
  EXPECT_EQ(ShortCutOf(Qt::Key_F5, Qt::ShiftModifier | Qt::ControlModifier), 24692);
  EXPECT_EQ(ShortCutOf(Qt::Key_Z, Qt::ControlModifier), 16384 + 90);
  EXPECT_EQ(ShortCutOf(Qt::Key_Home, Qt::AltModifier), 32768 + 36);
  // A lone modifier key gives 0, and an unknown number such as 7 gives an empty sequence.
  EXPECT_EQ(ShortCutOf(Qt::Key_Shift, Qt::ShiftModifier), 0);
  EXPECT_EQ(ShortCutToText(ShortCutSequence(24692)), "Shift+Ctrl+F5");
  EXPECT_EQ(ShortCutToText(ShortCutSequence(16384 + 46)), "Ctrl+Del");
  EXPECT_TRUE(ShortCutSequence(7).isEmpty());
}

TEST_F(HotKeysTest, SpaceRemovesTheShortCutAndOkClearsTheMenuItem) {
  Select("Zoom In");
  // Space clears the selected row's shortcut.
  QTest::keyClick(form->HotKeyList, Qt::Key_Space);
  EXPECT_EQ(Text("Zoom In"), "Zoom In");
  form->OkButton->click();
  EXPECT_TRUE(Form1->MenuItem("ZoomIn")->shortcut().isEmpty());
}

TEST_F(HotKeysTest, TheHiddenKeysActOnlyOnTheHotKeysPage) {
  form->ShowPage(form->DefaultsPage);
  Select("Zoom In");
  form->BoltEdit->setFocus();
  // On another page, F5 typed into an edit does not reach the hot-key list.
  QTest::keyClick(form->BoltEdit, Qt::Key_F5);
  EXPECT_EQ(Text("Zoom In"), "Zoom In   F2");
}

TEST_F(ConfigureFormTest, TwoItemsOfOneCaptionBothTakeTheLaterEntrysShortCut) {
  QMenu* file = Form1->findChild<QMenu*>("pFile");
  ASSERT_NE(file, nullptr);
  // The ampersand and dots are removed by HotKeyCaption, so this action's row reads "Zoom In" as
  // well.
  auto* twin = new QAction("Zoom &In...", file);
  twin->setObjectName("TESTCMD");
  file->addAction(twin);
  TConfigureForm form(Form1, false);
  QListWidget* list = form.HotKeyList;
  std::vector<int> rows;
  for (int i = 0; i < list->count(); ++i)
    if (form.HotKeyCaption(FromQt(list->item(i)->text())) == "Zoom In") rows.push_back(i);
  ASSERT_EQ(rows.size(), 2u);
  list->item(rows[0])->setText("Zoom In   F11");
  // Two rows share one caption, and the later row's shortcut goes to both menu items.
  list->item(rows[1])->setText("Zoom In   Ctrl+Q");
  form.OkButton->click();
  EXPECT_EQ(ShortCutToText(twin->shortcut()), "Ctrl+Q");
  EXPECT_EQ(ShortCutToText(Form1->MenuItem("ZoomIn")->shortcut()), "Ctrl+Q");
}

TEST_F(ConfigureFormTest, CancelLeavesTheMenusButSaveAndLoadDoNot) {
  const AnsiString keys = UserRootPath(false) + "/mine.key";
  {
    TConfigureForm form(Form1, false);
    Entry(form.HotKeyList, "Zoom In")->setText("Zoom In   F12");
    // Cancel on its own leaves the menus as they were.
    form.CancelButton->click();
  }
  EXPECT_EQ(ShortCutToText(Form1->MenuItem("ZoomIn")->shortcut()), "F2");
  {
    TConfigureForm form(Form1, false);
    Entry(form.HotKeyList, "Zoom In")->setText("Zoom In   F12");
    // Saving to a file also applies the list to the menus, and Cancel does not undo that.
    form.SaveShortCuts(keys);
    form.CancelButton->click();
  }
  EXPECT_EQ(ShortCutToText(Form1->MenuItem("ZoomIn")->shortcut()), "F12");
  EXPECT_NE(FileText(keys).find("Zoom In\tF12"), std::string::npos);
  // The menu is changed after saving, so the load below has to set it back.
  Form1->MenuItem("ZoomIn")->setShortcut(QKeySequence("F4"));
  {
    TConfigureForm form(Form1, false);
    // Loading fills the list and the menus, and again survives Cancel.
    form.LoadShortCuts(keys);
    EXPECT_EQ(Entry(form.HotKeyList, "Zoom In")->text(), "Zoom In   F12");
    form.CancelButton->click();
  }
  EXPECT_EQ(ShortCutToText(Form1->MenuItem("ZoomIn")->shortcut()), "F12");
}

// A shortcut file that cannot be written (here past a file-size limit) is said with
// its reason in an error box, and the save dialog opens again on the same name, so
// that the user can pick another or cancel; the older file stays whole.
TEST_F(ConfigureFormTest, AShortcutFileThatCannotBeWrittenIsSaidAndTheNameAskedAgain) {
  const AnsiString keys = UserRootPath(false) + "/mine.key";
  // The older file uses CRLF line ends and must remain byte for byte the same.
  const std::string older = "Zoom In\tF2\r\n\r\n";
  std::ofstream(keys, std::ios::binary) << older;
  TConfigureForm form(Form1, false);
  QString said;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QString offeredAgain;
  QPixmap picture;
  Answer<TFileDialogForm>([&](TFileDialogForm& dialog) {
    dialog.FileNameCombo->setEditText(ToQt(keys));
    // The question box asks whether to overwrite, and Yes goes on to the write, which the size
    // limit makes fail.
    testsupport::AnswerWhen<QMessageBox>([](QMessageBox& box) { return box.icon() == QMessageBox::Question; },
                                         [](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); });
    testsupport::AnswerWhen<QMessageBox>(
        [](QMessageBox& box) { return box.icon() != QMessageBox::Question; },
        [&](QMessageBox& box) {
          said = box.text();
          icon = box.icon();
          picture = box.grab();  // written once the limit is gone
          // This is registered before the error box closes, so it answers the save dialog that
          // opens again with the name offered.
          Answer<TFileDialogForm>([&](TFileDialogForm& again) {
            offeredAgain = again.FileNameCombo->currentText();
            again.CancelButton->click();
          });
          box.button(QMessageBox::Ok)->click();
        });
    dialog.SaveButton->click();
  });
  {
    // The limit is only a few bytes above the old file's size and lasts only for the save.
    const testsupport::ScopedFileSizeLimit limit(older.size() + 8);
    form.SaveShortCutButton->click();
  }
  EXPECT_TRUE(picture.save(QString::fromStdString(TestOutputPath("shortcut_file_not_written.png"))));
  EXPECT_EQ(said.toStdString(), "Can not write to file " + keys + " (File too large)");
  EXPECT_EQ(icon, QMessageBox::Critical);
  // The dialog offers the file name alone, without its folder.
  EXPECT_EQ(offeredAgain.toStdString(), "mine.key");
  EXPECT_EQ(FileText(keys), older);
}

// The close writes the hot-key file with the settings; one that cannot be written is
// said on standard error with its name and reason, as the settings are, and the
// older file stays whole.
TEST_F(ConfigureFormTest, HotKeysTheCloseCannotWriteAreSaidOnStandardError) {
  const AnsiString keys = HotKeyFilePath();
  const std::string older = FileText(keys);
  ASSERT_NE(older, "");
  // A changed shortcut makes the file to be written differ from the old one.
  Form1->MenuItem("ZoomIn")->setShortcut(QKeySequence("F12"));
  testsupport::CapturedStandardError errors;
  {
    // Half the old file's size is too small for the close to write a full file.
    const testsupport::ScopedFileSizeLimit limit(older.size() / 2);
    session.Form().close();
  }
  EXPECT_NE(errors.Text().find("Vestrel: the hot keys could not be written to '" + keys + "' (File too large)\n"),
            std::string::npos)
      << errors.Text();
  EXPECT_EQ(FileText(keys), older);
}

// The copy of the hot keys that the form writes as it opens (start-up's fallback
// when the user's own file is gone) is said on standard error when it cannot be
// written, as the close's is.
TEST_F(ConfigureFormTest, AHotKeysCopyThatCannotBeWrittenIsSaid) {
  const std::string keys = FileText(HotKeyFilePath());
  ASSERT_NE(keys, "");
  testsupport::CapturedStandardError errors;
  {
    const testsupport::ScopedFileSizeLimit limit(keys.size() / 2);
    // Opening the form writes the temporary copy, so building it under the limit is enough to
    // trigger the failure.
    TConfigureForm form(Form1, false);
    form.done(mrCancel);
  }
  EXPECT_NE(errors.Text().find("Vestrel: the hot keys could not be written to '" + TempHotKeyFilePath() +
                               "' (File too large)\n"),
            std::string::npos)
      << errors.Text();
}

// === Settings pages ================================================================================

TEST_F(ConfigureFormTest, LengthsShowAndReadInTheDisplayUnit) {
  System().Units = duCentimeters;
  // The bolt length is held in inches: 36 in shows as 36 × 2.54 = 91.44 cm.
  Drawing().YardageUnit = 36;
  TConfigureForm form(Form1, false);
  EXPECT_EQ(form.BoltEdit->text(), "91.44");
  Commit(form.BoltEdit, "100");
  // 100 cm is read back as 100 / 2.54 = 39.3700787… inches.
  EXPECT_DOUBLE_EQ(Drawing().YardageUnit, 39.370078740157477);
  // Switching the unit redraws the edit in inches, and Cancel restores centimetres.
  Choose(form.ConfigUnitCombo, duInches);
  EXPECT_EQ(System().Units, duInches);
  EXPECT_EQ(form.BoltEdit->text(), "39.37");
  form.CancelButton->click();
  EXPECT_EQ(System().Units, duCentimeters);
}

TEST_F(ConfigureFormTest, CountEditsKeepValidValues) {
  // The edit shows the maximum plus one, so 19 is shown as 20. Each typed count is reduced by one
  // when stored.
  UndoStore.SetMaximum(19);
  TConfigureForm form(Form1, false);
  EXPECT_EQ(form.UndoHistoryEdit->text(), "20");
  struct Case {
    QLineEdit* edit;
    const char* typed;
    std::function<int()> value;
    int expected;
  };
  const Case cases[] = {
      {form.UndoHistoryEdit, "5", [] { return UndoStore.Maximum(); }, 4},
      {form.UndoHistoryEdit, "0", [] { return UndoStore.Maximum(); }, 0},
      {form.UndoHistoryEdit, "-7", [] { return UndoStore.Maximum(); }, 0},
      {form.FileHistoryEdit, "12.9", [this] { return System().MaxFileHistory; }, 12},
      {form.FileHistoryEdit, "-3", [this] { return System().MaxFileHistory; }, 0},
      {form.XarcPiecesEdit, "40", [] { return static_cast<int>(XarcPieces); }, 40},
      {form.XarcPiecesEdit, "1", [] { return static_cast<int>(XarcPieces); }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Commit(c.edit, c.typed);
    EXPECT_EQ(c.value(), c.expected);
  }
  // The last undo value stored was 0, shown as "1".
  EXPECT_EQ(form.UndoHistoryEdit->text(), "1");
  form.CancelButton->click();
  EXPECT_EQ(UndoStore.Maximum(), 19);
}

TEST_F(ConfigureFormTest, MarkerSizesWaitForOkAndIgnoreZero) {
  MarkerAreaClass& marker = Drawing().MarkerArea;
  marker.baseX = 2;
  marker.stepX = 1;
  TConfigureForm form(Form1, false);
  // A zero base is ignored, and the stripe and notes are stored only at OK.
  Commit(form.HorzBaseEdit, "0");
  Commit(form.HorzStripeEdit, "3");
  form.NotesEdits[1]->setText("Second line");
  EXPECT_DOUBLE_EQ(marker.stepX, 1);
  form.OkButton->click();
  EXPECT_DOUBLE_EQ(marker.baseX, 2);
  EXPECT_DOUBLE_EQ(marker.stepX, 3);
  EXPECT_EQ(marker.notes[1], "Second line");
}

TEST_F(ConfigureFormTest, DxfOtherStartsFromTheLastScaleAndKeepsItWhenCleared) {
  TConfigureForm form(Form1, false);
  // Centimetre mode is 1 with scale 2.54, and the edit stays disabled until "Other".
  form.DXFCM->click();
  EXPECT_EQ(System().DxfMode, 1);
  EXPECT_DOUBLE_EQ(System().DxfScale, 2.54);
  EXPECT_FALSE(form.DXFEdit->isEnabled());
  form.DXFOther->click();
  EXPECT_EQ(System().DxfMode, 3);
  EXPECT_TRUE(form.DXFEdit->isEnabled());
  EXPECT_EQ(form.DXFEdit->text(), "2.54");
  form.DXFEdit->selectAll();
  // Emptying the edit keeps the last scale.
  QTest::keyClick(form.DXFEdit, Qt::Key_Delete);
  EXPECT_EQ(form.DXFEdit->text(), "");
  EXPECT_DOUBLE_EQ(System().DxfScale, 2.54);
  // Typing "0" sets the scale to 1.0 rather than zero. Adding ".5" makes "0.5", which is stored.
  QTest::keyClicks(form.DXFEdit, "0");
  EXPECT_DOUBLE_EQ(System().DxfScale, 1.0);
  QTest::keyClicks(form.DXFEdit, ".5");
  EXPECT_DOUBLE_EQ(System().DxfScale, 0.5);
}

TEST_F(ConfigureFormTest, FolderBoxesListDesignersInCollationOrder) {
  const AnsiString root = System().GarmentDialog.CollectionsRoot;
  ASSERT_FALSE(root.empty());
  // Names that differ only in case test the collation order, which puts "alpha" before "Alpha".
  for (const char* folder : {"beta/Summer", "beta/autumn", "Alpha", "alpha"})
    std::filesystem::create_directories(root + "/" + folder);
  System().DefaultDesigner = "beta";
  System().DefaultCollection = "Summer";
  TConfigureForm form(Form1, false);
  // The designers shipped with the program share the folder; only this test's
  // own are compared.
  const QStringList own{"Nothing Selected", "alpha", "Alpha", "beta"};
  QStringList designers;
  for (int i = 0; i < form.StartDesignerCombo->count(); ++i)
    if (own.contains(form.StartDesignerCombo->itemText(i))) designers << form.StartDesignerCombo->itemText(i);
  EXPECT_EQ(designers, own);
  EXPECT_EQ(form.StartDesignerCombo->currentText(), "beta");
  // The collection box holds "Nothing Selected" plus beta's two folders.
  EXPECT_EQ(form.StartCollectionCombo->count(), 3);
  EXPECT_EQ(form.StartCollectionCombo->currentText(), "Summer");
  // Picking "Nothing Selected" empties the collections and stores both defaults at once.
  Choose(form.StartDesignerCombo, 0);
  EXPECT_EQ(form.StartCollectionCombo->count(), 1);
  EXPECT_EQ(form.StartCollectionCombo->itemText(0), "Nothing Selected");
  EXPECT_EQ(System().DefaultDesigner, "Nothing Selected");
  EXPECT_EQ(System().DefaultCollection, "Nothing Selected");
}

TEST_F(ConfigureFormTest, ColourSampleOfAWhiteLayerOnWhiteIsBlackWithAWhiteCaption) {
  GetScreenGraphics()->SetBackgroundWhite(true);
  Drawing().Color = ColorFromInt(-1);
  Drawing().CurrentLayer = 3;
  // The current layer is white on a white background.
  Drawing().Layer(3).color = ColorFromName("WHITE");
  TConfigureForm form(Form1, false);
  const DrawColor shown = form.SampleColor();
  // The sample is drawn black so it stays visible, with its caption in white.
  EXPECT_EQ(RgbToColor(shown.Red, shown.Green, shown.Blue), RgbToColor(0, 0, 0));
  form.ColorPanel->resize(120, 24);
  const QImage sample = form.ColorPanel->grab().toImage();
  EXPECT_EQ(sample.pixelColor(4, 4), QColor(0, 0, 0));
  bool whiteText = false;
  // Only the middle row is scanned for a white caption pixel.
  for (int x = 0; x < sample.width(); ++x)
    whiteText = whiteText || sample.pixelColor(x, sample.height() / 2) == QColor(255, 255, 255);
  EXPECT_TRUE(whiteText);
}

// What the icon pane holds of every button, as the settings would store it.
std::vector<std::string> ButtonStates() {
  std::vector<std::string> states;
  // Each button becomes one string of its stored fields, so a change in any field shows up in the
  // comparison.
  for (VesButton* b : Form1->IconPane->findChildren<VesButton*>(Qt::FindDirectChildrenOnly))
    states.push_back(b->Name + "|" + b->Command + "|" + b->Macro + "|" + b->GlyphFile + "|" +
                     std::to_string(b->Hide) + "|" + std::to_string(b->SortOrder) + "|" +
                     b->toolTip().toStdString());
  return states;
}

TEST_F(ConfigureFormTest, OkOrCancelWithNoChangeKeepsEveryButtonAndSetting) {
  // The built-in buttons with no command of the list (Help among them) must come
  // through unchanged.
  const std::vector<std::string> buttons = ButtonStates();
  // A form stores its own window layout when it closes, and the defaults store an
  // unchosen designer as "Nothing Selected" (read back as none): one OK of each
  // form comes first, so that the file shows only a real change.
  for (const bool defaults : {false, true}) TConfigureForm(Form1, defaults).OkButton->click();
  EXPECT_EQ(ButtonStates(), buttons) << "the first OK";
  System().SaveWindowLayout();
  ProgramSettings->Save();
  ASSERT_NE(std::find_if(buttons.begin(), buttons.end(),
                         [](const std::string& b) { return b.rfind("HelpButton|", 0) == 0; }),
            buttons.end());
  const std::string settings = FileText(SettingsFile());
  for (const bool defaults : {false, true}) {
    for (const bool ok : {true, false}) {
      // The page count comes from a form built and dropped in one statement, and each page then
      // gets its own fresh form.
      const int pages = TConfigureForm(Form1, defaults).Pages->count();
      for (int page = 0; page < pages; ++page) {
        SCOPED_TRACE(std::string(defaults ? "defaults" : "options") + (ok ? " OK" : " Cancel") +
                     " on page " + std::to_string(page));
        {
          TConfigureForm form(Form1, defaults);
          form.Pages->setCurrentIndex(page);
          (ok ? form.OkButton : form.CancelButton)->click();
        }
        EXPECT_EQ(ButtonStates(), buttons);
        System().SaveWindowLayout();
        // The settings are saved after each run, so any change an OK or Cancel made shows up in
        // the file.
        ProgramSettings->Save();
        EXPECT_EQ(FileText(SettingsFile()), settings);
      }
    }
  }
}

// === Pictures =================================================================================

TEST_F(ConfigureFormTest, PicturesOfThePagesInBothViews) {
  TConfigureForm form(Form1, false);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  for (bool advanced : {false, true}) {
    form.SetAdvancedView(advanced);
    // Without a tablet the page is hidden; it is shown here for its picture.
    form.Pages->setTabVisible(form.Pages->indexOf(form.DigitizerSheet), true);
    for (int i = 0; i < form.Pages->count(); ++i) {
      if (!form.Pages->isTabVisible(i)) continue;
      form.Pages->setCurrentIndex(i);
      // One event-loop turn lets the new page paint before its picture is taken.
      QTest::qWait(1);
      testsupport::SavePicture(form, "configure_" + std::string(advanced ? "advanced_" : "basic_") +
                                         form.Pages->widget(i)->objectName().toStdString() + ".png");
    }
  }
  form.CancelButton->click();
}

}  // namespace

namespace {

TEST_F(ConfigureFormTest, TheDialogServiceOpensItInEitherModeAndReportsCancel) {
  for (bool defaults : {false, true}) {
    Answer<TConfigureForm>([defaults](TConfigureForm& form) {
      EXPECT_EQ(form.windowTitle(), defaults ? "Configure Default Options" : "Configure Options");
      EXPECT_EQ(form.DefaultsMode, defaults);
      form.CancelButton->click();
    });
    // ShowConfigure returns true after Cancel and false after OK.
    EXPECT_TRUE(DialogService->ShowConfigure(defaults));
  }
  Answer<TConfigureForm>([](TConfigureForm& form) { form.OkButton->click(); });
  EXPECT_FALSE(DialogService->ShowConfigure(false));
}

TEST_F(ConfigureFormTest, TheTextDumpListsBothFormsAfterTheColourFormWithTheHiddenKeys) {
  const std::string dump = TextDumpOf(Form1);
  const std::size_t colour = dump.find("StartForm::ColorForm\r\n");
  const std::size_t configure = dump.find("StartForm::ConfigureForm\r\n");
  const std::size_t digitizer = dump.find("StartForm::ConfigDigitizer\r\n");
  const std::size_t tips = dump.find("StartForm::DailyTipForm\r\n");
  ASSERT_NE(colour, std::string::npos);
  ASSERT_NE(configure, std::string::npos);
  ASSERT_NE(digitizer, std::string::npos);
  EXPECT_LT(colour, configure);
  EXPECT_LT(configure, digitizer);
  EXPECT_LT(digitizer, tips);
  // The configure form's part of the dump runs from its header up to the digitizer form's header.
  const std::string form = dump.substr(configure, digitizer - configure);
  for (const char* line : {"FormCaption::Configure Options", "HotKeysSheet::Hot Keys", "ShiftControl1::Shift-Control",
                           "ShiftControlF5::F5", "XarcPiecesLabel::Xarc Pieces", "AdvancedButton::Advanced >>"})
    EXPECT_NE(form.find(std::string(line) + "\r\n"), std::string::npos) << line;
}

}  // namespace

namespace {

TEST_F(ConfigureFormTest, ACommandNameTwoCommandsShareGivesTheLastOnesName) {
  std::vector<TFunction*> commands;
  for (TFunction* command : System().CommandList) commands.push_back(command);
  ASSERT_GE(commands.size(), 2u);
  TFunction* earlier = commands[0];
  TFunction* later = commands[1];
  const AnsiString earlierLang = earlier->NameLang;
  const AnsiString laterLang = later->NameLang;
  // Both commands are given one display name, so the list offers it once.
  earlier->NameLang = later->NameLang = "Shared Name";
  {
    TConfigureForm form(Form1, false);
    form.AddButton->click();
    const int shared = form.ButtonRows[0].Func->findText("Shared Name");
    ASSERT_GE(shared, 0);
    form.ButtonRows[0].Func->setCurrentIndex(shared);
    form.OkButton->click();
  }
  // The names are put back before the asserts, so later tests see them unchanged.
  earlier->NameLang = earlierLang;
  later->NameLang = laterLang;
  const auto made = UserButtons();
  ASSERT_EQ(made.size(), 1u);
  // The button runs the later command, and its tooltip shows the shared name.
  EXPECT_EQ(made[0]->Command, later->Name);
  EXPECT_EQ(made[0]->toolTip(), "Shared Name");
}

}  // namespace
