#include "ui/dialog_imp.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>

#include "core/mouse_guard.h"
#include "foundation/settings_store.h"
#include "tests/ui/modal_driver.h"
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

TEST_F(DialogService_, HelpWithoutItsFileSaysSoAsAnError) {
  Seen seen;
  CloseBox(seen, Qt::Key_Return);
  Dialogs().ShowHelp(7);
  EXPECT_EQ(seen.caption, "Error");
  EXPECT_EQ(seen.text, "Help file not found");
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
