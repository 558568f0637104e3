// The command menu: short-cut texts and hot-key files, hiding and enabling items,
// the POLY menu's options.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>
#include <string>
#include <vector>

#include "core/command_palette.h"
#include "core/dialog_abs.h"
#include "core/poly_options.h"
#include "core/select_type.h"
#include "core/step_selection.h"
#include "core/system_abstract.h"
#include "foundation/data_folders.h"
#include "tests/support/fake_dialogs.h"
#include "tests/support/test_env.h"
#include "tests/ui/ui_session.h"
#include "ui/hot_keys.h"
#include "ui/main_menu_design.h"
#include "ui/main_window.h"
#include "ui/qt_text.h"

namespace {

using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

std::vector<std::string> SplitCrLf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (auto end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  EXPECT_EQ(start, text.size()) << "the file does not end with CR LF";
  return lines;
}

std::string ShortCut(TForm1& form, const char* item) {
  return ShortCutToText(form.MenuItem(item)->shortcut());
}

// A command of the test palette under that name (commands are named in capitals),
// registered with the others.
TFunction* Register(const AnsiString& name, int* starts) {
  TFunction* command = SystemObject->FindCommand(name);
  if (!command) command = &BasicFunctions.Add({.name = name});
  auto previous = command->OnStart;
  command->OnStart = [previous, starts](TFunction* f, bool& error) {
    ++*starts;
    if (previous) previous(f, error);
  };
  SystemObject->SetUpCommands();
  return command;
}

TEST(ShortCutText, WritesTheProgramsKeyNamesAndReadsThemBack) {
  const struct {
    QKeyCombination keys;
    const char* text;
  } cases[] = {
      {Qt::CTRL | Qt::Key_N, "Ctrl+N"},
      {QKeyCombination(Qt::Key_F4), "F4"},
      {Qt::CTRL | Qt::Key_F12, "Ctrl+F12"},
      {QKeyCombination(Qt::Key_Up), "Up"},
      {QKeyCombination(Qt::Key_PageDown), "PgDn"},
      {QKeyCombination(Qt::Key_Backspace), "BkSp"},
      {QKeyCombination(Qt::Key_Escape), "Esc"},
      {QKeyCombination(Qt::Key_Return), "Enter"},
      {QKeyCombination(Qt::Key_Insert), "Ins"},
      {Qt::ALT | Qt::CTRL | Qt::SHIFT | Qt::Key_Delete, "Shift+Ctrl+Alt+Del"},
      {Qt::SHIFT | Qt::Key_7, "Shift+7"},
      {QKeyCombination(Qt::Key_Space), "Space"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShortCutToText(QKeySequence(c.keys)), c.text);
    EXPECT_EQ(TextToShortCut(c.text), QKeySequence(c.keys)) << c.text;
  }
  EXPECT_EQ(TextToShortCut("ctrl+n"), QKeySequence(Qt::CTRL | Qt::Key_N));
  for (const char* unknown : {"", "Ctrl+", "Hyper+Q", "NoSuchKey", "Ctrl+N+M"})
    EXPECT_TRUE(TextToShortCut(unknown).isEmpty()) << unknown;
}

TEST(HotKeyLine, SplitsAtTheLastTabAndStripsOneMarkOfEachKind) {
  const struct {
    const char* line;
    bool read;
    const char* caption;
    const char* shortcut;
  } cases[] = {
      {"&Open...\tCtrl+O\r\n", true, "Open", "Ctrl+O"},
      {"Zoom all\tEnd", true, "Zoom all", "End"},
      {"S&ave && Go\tF3", true, "S&ave & Go", "F3"},  // only the last '&' goes
      {"a...b...\tF5", true, "a...b", "F5"},        // the last "..." goes
      {"Two\ttabs\tF6\n", true, "Two\ttabs", "F6"},
      {"Zoom Out\t\r\n", true, "Zoom Out", ""},  // CR is a text until trimmed
      {"No tab here", false, "", ""},
      {"Empty\t", false, "", ""},
  };
  for (const auto& c : cases) {
    AnsiString caption;
    AnsiString shortcut;
    ASSERT_EQ(ReadHotKeyLine(c.line, caption, shortcut), c.read) << c.line;
    if (!c.read) continue;
    EXPECT_EQ(caption, c.caption) << c.line;
    EXPECT_EQ(shortcut, c.shortcut) << c.line;
  }
}

TEST(HotKeyFile, TheDesignsKeysAreWrittenReadBackAndReplacedByAFile) {
  testsupport::UiSession session;
  TForm1& form = session.Form();
  testsupport::ScopedTempDir dir;

  // Start-up found no hot-key file and wrote the design's keys as the user's.
  const std::string written = ReadFileBytes(HotKeyFilePath());
  const auto lines = SplitCrLf(written);
  ASSERT_EQ(lines.size(), 34u);
  EXPECT_EQ(lines.front(), "&New\tCtrl+N");
  EXPECT_EQ(lines[1], "&Open...\tCtrl+O");
  EXPECT_EQ(lines[32], "Zoom all\tEnd");
  EXPECT_EQ(lines[33], "");
  EXPECT_NE(written.find("Alignment &Grid\tF4\r\n"), std::string::npos);
  EXPECT_NE(written.find("&Yardage Grid\tCtrl+F12\r\n"), std::string::npos);

  // A one-line file leaves only its own key.
  const auto one = dir.path() / "one.key";
  WriteFileBytes(one, "Zoom Out\tF8\n");
  SystemObject->ReadHotKeyFile(one.string());
  EXPECT_EQ(ShortCut(form, "ZoomOut"), "F8");
  for (const char* item : {"New", "Open", "ToggleGrid", "ZoomToAll", "SnapOff"})
    EXPECT_EQ(ShortCut(form, item), "") << item;
  const auto copy = dir.path() / "copy.key";
  SystemObject->WriteHotKeyFile(copy.string());
  EXPECT_EQ(ReadFileBytes(copy), "Zoom Out\tF8\r\n\r\n");

  // Reading the design's file back restores every key; a missing file changes nothing.
  SystemObject->ReadHotKeyFile(HotKeyFilePath());
  SystemObject->ReadHotKeyFile((dir.path() / "missing.key").string());
  SystemObject->WriteHotKeyFile(copy.string());
  EXPECT_EQ(ReadFileBytes(copy), written);
  EXPECT_EQ(ShortCut(form, "Open"), "Ctrl+O");
}

// "&Add Plaid Pt " ends with a blank, which the file's reader and the
// configuration form trim away.
TEST(HotKeyFile, ACaptionEndingWithABlankTakesItsKey) {
  testsupport::UiSession session;
  TForm1& form = session.Form();
  testsupport::ScopedTempDir dir;
  ASSERT_EQ(FromQt(form.MenuItem("AddPlaid")->text()), "&Add Plaid Pt ");
  const auto file = dir.path() / "plaid.key";
  WriteFileBytes(file, "&Add Plaid Pt \tCtrl+K\r\n\r\n");
  SystemObject->ReadHotKeyFile(file.string());
  EXPECT_EQ(ShortCut(form, "AddPlaid"), "Ctrl+K");
  SystemObject->SetMenuShortcut("Add Plaid Pt", "Ctrl+J");
  EXPECT_EQ(ShortCut(form, "AddPlaid"), "Ctrl+J");
}

TEST(HotKeyFile, ShortCutsFireTheirItemsAlsoInTheHiddenMenu) {
  testsupport::UiSession session;
  TForm1& form = session.Form();
  int newStarts = 0;
  Register("NEW", &newStarts);
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

  QTest::keyClick(&form, Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(newStarts, 1);

  const double scale = SystemObject->ViewScale();
  QTest::keyClick(&form, Qt::Key_F2);  // "Zoom In" of the HotKeys menu
  EXPECT_GT(SystemObject->ViewScale(), scale);

  // A key given to a caption that only a hidden item has is not taken.
  SystemObject->HideCommand("New");
  SystemObject->SetMenuShortcut("New", "Ctrl+Q");
  EXPECT_EQ(ShortCut(form, "New"), "");
  SystemObject->SetMenuShortcut("Zoom In", "Ctrl+Q");
  EXPECT_EQ(ShortCut(form, "ZoomIn"), "Ctrl+Q");
}

TEST(CommandMenu, HiddenCommandsEmptyTheirMenusAndSeparators) {
  testsupport::UiSession session;
  TForm1& form = session.Form();
  QMenu* file = form.findChild<QMenu*>("pFile");
  QMenu* grade = form.findChild<QMenu*>("GradeMenu");
  QAction* historyBar = form.MenuItem("HistoryBar");

  for (const char* name : {"PrintSetup", "Print", "PrintRegion", "PrintSelect", "PrintMarker",
                           "PrintMarkerReport", "Macro", "Quit"})
    SystemObject->HideCommand(name);
  for (QAction* item : grade->actions()) SystemObject->HideCommand(item->objectName().toStdString());
  EXPECT_EQ(ShortCut(form, "Print"), "");  // hiding takes the key away
  SystemObject->HideEmptyMenus();
  EXPECT_FALSE(historyBar->isVisible());  // no visible item after it
  EXPECT_TRUE(file->menuAction()->isVisible());
  EXPECT_FALSE(grade->menuAction()->isVisible());
  EXPECT_FALSE(form.findChild<QMenu*>("HotKeys1")->menuAction()->isVisible());

  SystemObject->ShowAllMenuItems();
  SystemObject->HideEmptyMenus();
  EXPECT_TRUE(historyBar->isVisible());
  EXPECT_TRUE(grade->menuAction()->isVisible());
  EXPECT_FALSE(form.findChild<QMenu*>("HotKeys1")->menuAction()->isVisible());
}

TEST(CommandMenu, WhileACommandRunsOnlyTaggedItemsAreEnabledAndTheButtonsStayOn) {
  testsupport::UiSession session;
  TForm1& form = session.Form();
  int starts = 0;
  Register("NEW", &starts);
  QToolButton* newButton = form.ToolButton("NewButton");
  EXPECT_TRUE(form.MenuItem("New")->isEnabled());
  EXPECT_TRUE(form.MenuItem("PrintSetup")->isEnabled());  // always offered
  EXPECT_TRUE(form.MenuItem("Manuals")->isEnabled());     // the basic palette's Manuals
  EXPECT_FALSE(form.ToolButton("UserButton1")->isEnabled());
  EXPECT_TRUE(newButton->isEnabled());

  SystemObject->CommandStack.push_back(session.TestCommand);
  SystemObject->UpdateCommandControls();
  EXPECT_FALSE(form.MenuItem("New")->isEnabled());
  EXPECT_TRUE(form.MenuItem("PrintSetup")->isEnabled());
  for (const char* tagged : {"ToggleGrid", "ShowVertex", "PromptAtTop", "ZoomIn", "ZoomToAll"})
    EXPECT_TRUE(form.MenuItem(tagged)->isEnabled()) << tagged;
  // A button may start a command inside the running one, which the core nests.
  EXPECT_TRUE(newButton->isEnabled());
  EXPECT_TRUE(form.ToolButton("ZoomInButton")->isEnabled());
  EXPECT_FALSE(form.ToolButton("UserButton1")->isEnabled());
  SystemObject->CommandStack.clear();
  SystemObject->UpdateCommandControls();
  EXPECT_TRUE(form.MenuItem("New")->isEnabled());

  // A leaf that names no registered command is disabled.
  SystemObject->CommandList.Remove(SystemObject->FindCommand("MANUALS"));
  SystemObject->UpdateCommandControls();
  EXPECT_FALSE(form.MenuItem("Manuals")->isEnabled());
}

// Help from a selecting menu shows the topic of selecting, not the command's.
TEST(CommandMenu, HelpFromASelectingMenuShowsTheSelectionTopic) {
  testsupport::UiSession session;
  TForm1& form = session.Form();
  testsupport::FakeDialogs dialogs;
  DialogAbs* real = DialogService;
  DialogService = &dialogs;
  session.TestCommand->Help = 777;
  SystemObject->CommandStack.push_back(session.TestCommand);
  SelectType* tool = SystemObject->CreateSelectionTool(fSelectObj, FuncOptions{});
  SystemObject->ActiveSelection = tool;
  for (const char* item : {"SelectingMenuHelp", "SelectSegmentMenuHelp", "CommandHelp"})
    form.findChild<QAction*>(item)->trigger();
  EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"Help 12", "Help 12", "Help 777"}));
  SystemObject->ActiveSelection = nullptr;
  step_selection::Destroy(tool);
  SystemObject->CommandStack.clear();
  DialogService = real;
}

// A choice of the polyline menu acts at once, not at the next pointer move.
TEST(PolyMenu, DoneTakesEffectAtOnce) {
  testsupport::UiSession session;
  TForm1& form = session.Form();
  session.TestCommand->Flow = fMoveMove;
  SystemObject->RunCommand("TESTCMD", false);
  ASSERT_EQ(SystemObject->CurrentCommand(), session.TestCommand);
  PolyOptions->Command = session.TestCommand;
  form.findChild<QAction*>("PolyDone")->trigger();
  EXPECT_EQ(SystemObject->CurrentCommand(), nullptr);
  PolyOptions->Command = nullptr;
  session.TestCommand->Flow = fDone;
}

// Records what the POLY menu hands to the command log.
class DialogBoxSpy : public CommandLog {
 public:
  bool IsRecording() override { return true; }
  void AddDialogBox(const AnsiString& dialog, pYamlStringList value) override {
    records.push_back(dialog + ":" + (value ? value->JoinLines() : AnsiString()));
  }
  std::vector<AnsiString> records;
};

TEST(PolyMenu, AnOptionIsAppliedPrintedAndRecordedByItsWord) {
  testsupport::UiSession session;
  TForm1& form = session.Form();
  auto spy = std::make_unique<DialogBoxSpy>();
  DialogBoxSpy& records = *spy;
  std::unique_ptr<CommandLog> recorder = std::move(SystemObject->Recorder);
  SystemObject->Recorder = std::move(spy);

  SystemObject->RunPolyMenuItem("Notch ");  // as a digitizer button names it
  EXPECT_EQ(PolyOptions->Notch, 1);
  const QTextBlock last = form.PromptPaneTop->document()->lastBlock();
  EXPECT_TRUE(last.text().endsWith(" *Notch* ")) << last.text().toStdString();
  form.findChild<QAction*>("PolyButtonHole")->trigger();
  EXPECT_EQ(PolyOptions->Notch, 5);
  // A word of no item changes nothing and is still recorded.
  DialogService->PolyMenuOption("Arc");
  EXPECT_EQ(PolyOptions->Notch, 5);
  EXPECT_EQ(records.records, (std::vector<AnsiString>{"Poly:Option: Notch\n",
                                                      "Poly:Option: Buttonhole\n",
                                                      "Poly:Option: Arc\n"}));
  SystemObject->Recorder = std::move(recorder);
}

}  // namespace

namespace {

// Every menu and submenu of the design has a caption: without one a menu would
// show its component name (such as "Points1").
TEST(CommandMenu, EveryMenuHasACaptionOfItsOwn) {
  for (const MenuItemDesign& item : MainMenuDesign()) {
    if (item.Kind == MenuKind::Menu) {
      EXPECT_NE(item.Caption, nullptr) << item.Name;
    }
  }
  testsupport::UiSession session;
  const auto* points = session.Form().findChild<QMenu*>("Points1");
  ASSERT_NE(points, nullptr);
  EXPECT_EQ(points->title().toStdString(), "Poin&ts");
}

}  // namespace
