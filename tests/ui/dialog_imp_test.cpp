#include "ui/dialog_imp.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <set>
#include <utility>

#include "core/command_palette.h"
#include "core/mouse_guard.h"
#include "core/select_type.h"
#include "core/system_abstract.h"
#include "foundation/data_folders.h"
#include "foundation/file_helpers.h"
#include "foundation/settings_store.h"
#include "model/drawing.h"
#include "tests/support/model_builders.h"
#include "tests/support/test_env.h"
#include "tests/ui/modal_driver.h"
#include "tests/ui/opened_urls.h"
#include "tests/ui/ui_test_app.h"
#include "tests/ui/ui_session.h"
#include "ui/main_window.h"

namespace {

using testsupport::Answer;

TEST(LookUpMessage, TheLastExactMatchWinsWithinBothLists) {
  const std::vector<AnsiString> prompts = {"Save?", "Quit", "Save?", "Gone", "Save?"};
  const std::vector<AnsiString> shorter = {"Sichern?", "Ende", "Speichern?", "Weg"};
  EXPECT_EQ(LookUpMessage(prompts, shorter, "Save?"), "Speichern?")
      << "the later pair wins; the match past the translations' end does not count";
  EXPECT_EQ(LookUpMessage(prompts, shorter, "Quit"), "Ende");
  EXPECT_EQ(LookUpMessage(prompts, shorter, "quit"), "quit") << "case counts";
  EXPECT_EQ(LookUpMessage(prompts, shorter, "Quit "), "Quit ") << "blanks count";
  EXPECT_EQ(LookUpMessage(prompts, {}, "Gone"), "Gone");
}

class DialogService_ : public ::testing::Test {
 protected:
  DialogAbs& Dialogs() { return *DialogService; }
  testsupport::UiSession session_;
};

struct Seen {
  std::string caption, text;
  bool guarded = false;
};

// Reads the open box and closes it with the key, or with the close box for 0.
void CloseBox(Seen& seen, Qt::Key key) {
  Answer<QMessageBox>([&seen, key](QMessageBox& box) {
    seen = {box.windowTitle().toStdString(), box.text().toStdString(), MouseEventsStopped};
    if (key)
      QTest::keyClick(&box, key);
    else
      box.close();
  });
}

TEST_F(DialogService_, BoxesShowLookedUpTextsHoldTheGuardAndCancelOnEscOrClose) {
  session_.Form().PromptList.SetLines({"Save File?", "Save File?"});
  session_.Form().PromptList.SetLangLines({"first", "Datei sichern?"});
  const struct {
    const char* name;
    std::function<int()> ask;
    Qt::Key key;  // 0: the close box
    int answer;
    const char* caption;
    const char* text;
  } cases[] = {
      {"yes-no-cancel Esc", [this] { return Dialogs().AskYesNoCancel("Save File?"); }, Qt::Key_Escape,
       -1, "", "Datei sichern?"},
      {"yes-no-cancel close", [this] { return Dialogs().AskYesNoCancel("Save File?"); }, Qt::Key(0),
       -1, "", "Datei sichern?"},
      {"yes-no-cancel Y", [this] { return Dialogs().AskYesNoCancel("Save File?"); }, Qt::Key_Y, 1, "",
       "Datei sichern?"},
      {"yes-no-cancel N", [this] { return Dialogs().AskYesNoCancel("Save File?"); }, Qt::Key_N, 0, "",
       "Datei sichern?"},
      {"yes-no Y", [this] { return int(Dialogs().AskYesNo("Save File?")); }, Qt::Key_Y, 1, "",
       "Datei sichern?"},
      {"yes-no Esc", [this] { return int(Dialogs().AskYesNo("Save File?")); }, Qt::Key_Escape, 0, "",
       "Datei sichern?"},
      {"error", [this] { Dialogs().ReportError("Save File?"); return 0; }, Qt::Key_Return, 0, "Error",
       "Datei sichern?"},
      // Inform translates through the system object, where the first match wins.
      {"inform", [this] { Dialogs().Inform("save file? ", "Vestrel"); return 0; }, Qt::Key_Return, 0,
       "Vestrel", "first"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Seen seen;
    CloseBox(seen, c.key);
    EXPECT_EQ(c.ask(), c.answer);
    EXPECT_EQ(seen.caption, c.caption);
    EXPECT_EQ(seen.text, c.text);
    EXPECT_TRUE(seen.guarded) << "pointer input stops while the box is open";
    EXPECT_FALSE(MouseEventsStopped);
  }
}

// A question that gives up something the user may want (a save without its backup)
// has No as its default: Enter keeps. Y still answers yes.
TEST_F(DialogService_, AQuestionCanHaveNoAsItsDefault) {
  const AnsiString question = "The backup /home/anna/Patterns/coat.bak could not be made (Is a directory). "
                              "Save coat.ves without a backup?";
  for (const auto& [key, answer] : {std::pair{Qt::Key_Return, false}, std::pair{Qt::Key_Y, true}}) {
    SCOPED_TRACE(answer);
    bool noIsDefault = false;
    std::string text;
    Answer<QMessageBox>([&](QMessageBox& box) {
      noIsDefault = box.defaultButton() == box.button(QMessageBox::No);
      text = box.text().toStdString();
      if (answer) {
        EXPECT_TRUE(box.grab().toImage().save(QString::fromStdString(TestOutputPath("backup_question.png"))));
      }
      QTest::keyClick(&box, key);
    });
    EXPECT_EQ(Dialogs().AskYesNo(question, DefaultButton::No), answer);
    EXPECT_TRUE(noIsDefault);
    EXPECT_EQ(text, question);
  }
}

// The desktop's opener is believed only when it ends well: one that exits with a
// failure (it found no program for the file) and none at all are both told, with
// the path, and the program goes on meanwhile. The measurement table's Print and
// the file dialog's buttons open through the same function.
TEST_F(DialogService_, AnOpenerThatFailsOrIsMissingIsToldWithThePath) {
  const struct {
    const char* name;
    const char* opener;  // the script on PATH as xdg-open; nullptr: none
    bool started;
    bool told;
  } cases[] = {
      {"exits 3", "#!/bin/sh\nexit 3\n", true, true},
      {"missing", nullptr, false, true},
      {"opens", "#!/bin/sh\nexit 0\n", true, false},
  };
  testsupport::ScopedTempDir bin;
  const std::string document = JoinPath(bin.str(), "notes.pdf");
  const std::function<bool(const AnsiString&)> before = std::exchange(DesktopOpener, StartDesktopOpener);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(bin.path() / "xdg-open");
    if (c.opener) {
      testsupport::WriteFileBytes(bin.path() / "xdg-open", c.opener);
      std::filesystem::permissions(bin.path() / "xdg-open", std::filesystem::perms::owner_all);
    }
    testsupport::ScopedEnv path("PATH", bin.str());
    Seen seen;
    if (c.told) CloseBox(seen, Qt::Key_Return);
    EXPECT_EQ(OpenWithDesktop(document), c.started);
    if (c.told) {
      ASSERT_TRUE(QTest::qWaitFor([&seen] { return !seen.text.empty(); }, 5000));
      EXPECT_EQ(seen.caption, "Error");
      EXPECT_EQ(seen.text, "No program could open " + document);
    } else {
      const auto forbid = testsupport::ForbidModal();
      QTest::qWait(300);
    }
  }
  DesktopOpener = before;
}

TEST_F(DialogService_, HelpWithoutItsFileSaysSoAsAnError) {
  // A help folder without the contents page: the help is not installed, even
  // with a topic's page there.
  testsupport::ScopedTempDir folder;
  std::ofstream(folder.path() / "topic7.html") << "<html></html>";
  static_cast<DialogImp&>(Dialogs()).HelpFolder = folder.str();
  testsupport::OpenedUrls opened;
  Seen seen;
  CloseBox(seen, Qt::Key_Return);
  Dialogs().ShowHelp(7);
  EXPECT_EQ(seen.caption, "Error");
  EXPECT_EQ(seen.text, "Help file not found");
  EXPECT_TRUE(opened.urls.empty());
}

// Every way to ask for help opens the shipped page of its topic: the "?"
// button and the command menu's Help while a command runs, the selecting
// menu's Help while objects are picked, and Help > Help Contents.
TEST_F(DialogService_, HelpOpensThePageOfTheTopicAskedFor) {
  TForm1& form = session_.Form();
  QToolButton* helpButton = form.ToolButton("HelpButton");
  ASSERT_NE(helpButton, nullptr);
  const struct {
    const char* name;
    const char* command;  // running while help is asked; "" for none
    std::function<void()> ask;
    const char* page;
    const char* says;  // a text of the page
  } cases[] = {
      {"the ? button", "LINE", [helpButton] { helpButton->click(); }, "topic52050.html", "Enter end point"},
      {"the command menu", "CIRCLE", [&form] { form.MenuItem("CommandHelp")->trigger(); }, "topic52060.html",
       "Select the centerpoint"},
      {"the selecting menu", "ERASE", [&form] { form.MenuItem("SelectingMenuHelp")->trigger(); }, "topic12.html",
       "Done Selecting"},
      {"Help Contents", "", [] { SystemObject->RunCommand("HELP", false); }, "topic0.html", "topic52050.html"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::OpenedUrls opened;
    if (*c.command) {
      testsupport::AddOutline(*SystemAbstract::CurrentDrawing(), "LLO");  // something to select
      SystemObject->RunCommand(c.command, false);
      ASSERT_NE(SystemObject->CurrentCommand(), nullptr);
    }
    const auto forbid = testsupport::ForbidModal();
    c.ask();
    ASSERT_EQ(opened.urls.size(), 1u);
    const std::filesystem::path page = opened.urls[0].toLocalFile().toStdString();
    EXPECT_EQ(page.filename(), c.page);
    EXPECT_EQ(page.parent_path(), std::filesystem::path(JoinPath(InstallDataFolder(), "Help")));
    EXPECT_NE(ReadTextFile(page.string()).find(c.says), std::string::npos);
    if (SystemObject->ActiveSelection) form.MenuItem("SelectingMenuCancel")->trigger();
    if (SystemObject->CurrentCommand()) form.MenuItem("CommandMenuCancel")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([] { return SystemObject->CurrentCommand() == nullptr; }, 2000));
  }
}

// Each topic the program can ask for has a page of its own: every command's
// help topic and the selection topic. One command's page is photographed.
TEST_F(DialogService_, EveryHelpTopicHasItsPage) {
  const AnsiString folder = JoinPath(InstallDataFolder(), "Help");
  std::set<int> topics = {SelectType::kSelectionHelpTopic};
  for (CommandPalette* palette : AllPalettes())
    for (const auto& command : palette->Commands())
      if (command->Help != 0) topics.insert(command->Help);
  EXPECT_GT(topics.size(), 100u);
  for (int topic : topics)
    EXPECT_EQ(FileNamePart(HelpPagePath(folder, topic)), "topic" + std::to_string(topic) + ".html") << topic;
  EXPECT_EQ(FileNamePart(HelpPagePath(folder, 99999)), "topic0.html") << "an unknown topic opens the contents";

  QTextBrowser page;
  page.resize(640, 420);
  page.setSearchPaths({QString::fromStdString(folder)});
  page.setSource(QUrl::fromLocalFile(QString::fromStdString(HelpPagePath(folder, 53070))));
  page.show();
  EXPECT_NE(page.toPlainText().indexOf("Rotate about what point?"), -1);
  testsupport::SavePicture(page, "help_page_rotate.png");
}

TEST_F(DialogService_, ACalculatorThatDoesNotStartIsReported) {
  ProgramSettings->WriteString("Calculator", "/no/such/calculator");
  Seen seen;
  CloseBox(seen, Qt::Key_Return);
  Dialogs().RunCalculator();
  EXPECT_EQ(seen.caption, "Error");
  EXPECT_NE(seen.text.find("/no/such/calculator"), std::string::npos) << seen.text;
}

}  // namespace
