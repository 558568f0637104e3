#include "ui/main_window.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/mouse_guard.h"
#include "core/run_yaml.h"
#include "core/system_abstract.h"
#include "macro/macro_thread.h"
#include "model/drawing.h"
#include "model/drawing_interface.h"
#include "model/memory_give_back.h"
#include "model/point_pool.h"
#include "model/undo_store.h"
#include "model/symbol.h"
#include "tests/support/model_builders.h"
#include "tests/support/process_memory.h"
#include "tests/ui/ui_session.h"
#include "tests/ui/ui_test_app.h"
#include "ui/about_box.h"
#include "ui/application.h"
#include "ui/version_block.h"

namespace {

std::vector<std::string> Lines(const QPlainTextEdit* pane) {
  std::vector<std::string> lines;
  if (pane->document()->isEmpty()) return lines;
  for (QTextBlock b = pane->document()->begin(); b.isValid(); b = b.next())
    lines.push_back(b.text().toStdString());
  return lines;
}

TEST(MainWindow, StartsWithTheBannerAndTheCommandPromptAndIsPhotographed) {
  testsupport::UiSession session;
  TForm1& form = session.Form();
  const auto top = Lines(form.PromptPaneTop);
  ASSERT_GE(top.size(), 2u);
  EXPECT_NE(top.front().find("Vestrel"), std::string::npos) << top.front();
  EXPECT_EQ(top.back(), " Command : ");
  EXPECT_EQ(Lines(form.PromptPaneBottom), top);
  EXPECT_TRUE(form.isMaximized());
  QTest::qWait(50);
  EXPECT_TRUE(form.grab().toImage().save(QString::fromStdString(TestOutputPath("main_window.png"))));
}

TEST(MainWindow, PrintTextAppendsAndEraseLastCharShortensBothPanes) {
  testsupport::UiSession session;
  TForm1& form = session.Form();
  SystemObject->PrintText("abc", true);
  EXPECT_EQ(Lines(form.PromptPaneTop).back(), " abc ");
  SystemObject->PrintText("d", false);
  EXPECT_EQ(Lines(form.PromptPaneTop).back(), " abc d");
  EXPECT_EQ(Lines(form.PromptPaneBottom).back(), " abc d");
  SystemObject->EraseLastChar();
  EXPECT_EQ(Lines(form.PromptPaneTop).back(), " abc ");

  // A line of one character disappears; the line before it is left alone.
  SystemObject->PrintText("x", true);
  const std::size_t count = Lines(form.PromptPaneTop).size();
  SystemObject->EraseLastChar();  // " x"
  SystemObject->EraseLastChar();  // " "
  EXPECT_EQ(Lines(form.PromptPaneTop).size(), count);
  SystemObject->EraseLastChar();
  EXPECT_EQ(Lines(form.PromptPaneTop).size(), count - 1);
  EXPECT_EQ(Lines(form.PromptPaneTop).back(), " abc ");
  EXPECT_EQ(Lines(form.PromptPaneBottom), Lines(form.PromptPaneTop));

  // The pane moves between top and bottom with its lines.
  SystemObject->SetPromptPaneOnTop(false);
  EXPECT_FALSE(SystemObject->IsPromptPaneOnTop());
  EXPECT_TRUE(form.PromptPaneBottom->isVisible());
  EXPECT_FALSE(form.PromptPaneTop->isVisible());
  SystemObject->SetPromptPaneOnTop(true);
  EXPECT_TRUE(form.PromptPaneTop->isVisible());
  EXPECT_EQ(Lines(form.PromptPaneBottom), Lines(form.PromptPaneTop));
}

TEST(MainWindow, OnlyOtherFormsStopMouseEvents) {
  testsupport::UiSession session;
  EXPECT_FALSE(MouseEventsStopped);
  {
    TABOUT about(&session.Form());
    EXPECT_TRUE(MouseEventsStopped);
  }
  EXPECT_FALSE(MouseEventsStopped);
}

// The idle tick runs every millisecond while it has work and every half second
// otherwise: start-up's stages are work, a command or a macro that waits for the
// user is none. An open dialog holds everything.
TEST(MainWindow, IdleTickSlowsDownOnlyWhenNothingIsPending) {
  testsupport::UiSession session;
  TForm1& form = session.Form();
  form.Idle->stop();  // the test ticks by hand
  auto tick = [&form](int before) {
    form.Idle->setInterval(before);
    form.IdleTimer();
    return form.Idle->interval();
  };
  StartupStage = 0;  // start-up again, from its first tick
  EXPECT_EQ(tick(500), 1) << "start-up's second stage follows at once";
  EXPECT_EQ(StartupStage, 2);
  form.IdleTimer();
  ASSERT_EQ(StartupStage, 3);
  EXPECT_EQ(tick(1), 500) << "idle, no run file";

  SystemObject->PushCommand(session.TestCommand);
  EXPECT_EQ(tick(1), 500) << "a command waits for the user";
  SystemObject->CommandStack.clear();

  MacroInterface.Request.store(MacroUiRequest::WaitClick);
  EXPECT_EQ(tick(1), 500) << "a macro waits for a click";
  MacroInterface.Request.store(MacroUiRequest::None);

  {
    const StopMouseEvent dialog;
    EXPECT_EQ(tick(1), 500) << "a dialog is open: nothing is served, the timer sleeps";
    EXPECT_EQ(tick(500), 500) << "a dialog is open";
  }

  const std::string runFile = TestOutputPath("idle_tick_run.yaml");
  std::ofstream(runFile, std::ios::binary) << "- Command: TESTCMD\n";
  RunYaml.LoadReplay(runFile);
  EXPECT_EQ(tick(500), 1) << "an entry was replayed";
  EXPECT_EQ(session.TestCommandStarts, 1);
  EXPECT_EQ(tick(1), 500) << "the run file is used up";
  RunYaml.Unload();
}

// A drafting command that waits for a click (Line before its first point, Poly
// after one) is no work for the idle timer: it ticks at its idle rate, however
// long the user takes.
TEST(MainWindow, WhileADraftingCommandWaitsForAClickTheTimerSleeps) {
  const struct {
    const char* command;
    int clicks;
  } cases[] = {{"LINE", 0}, {"POLY", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    testsupport::UiSession session;
    TForm1& form = session.Form();
    ASSERT_TRUE(QTest::qWaitFor([] { return StartupStage == 3; }, 10000));
    SystemObject->RunCommand(c.command, false);
    for (int i = 0; i < c.clicks; ++i) {
      SystemObject->OnMouseMove(1.0 + i, 1.0);
      SystemObject->OnMouseClick();
    }
    ASSERT_NE(SystemObject->CurrentCommand(), nullptr);
    ASSERT_EQ(SystemObject->CurrentCommand()->CapName(), c.command);
    form.Idle->setInterval(1);
    form.IdleTimer();
    EXPECT_EQ(form.Idle->interval(), 500);
    RunOnePassOfTheEventLoop();
    EXPECT_EQ(form.Idle->interval(), 500) << "nothing in the event loop wakes it";
    SystemObject->CommandStack.clear();  // the session ends without it
  }
}

// A close that comes between start-up's first tick and the one that acts on the
// command line ends the program's work: the command line's macro is never started
// behind the closed window, where its dialog would hold the program.
TEST(MainWindow, ACloseBeforeTheCommandLineIsActedOnStartsNothingAfterIt) {
  testsupport::UiSession session;
  TForm1& form = session.Form();
  form.Idle->stop();  // the test ticks by hand
  // Start-up's first tick has been served; the next one takes the command line.
  StartupStage = 2;
  CommandLine = "garment.mac";
  ASSERT_TRUE(form.close());
  form.IdleTimer();
  form.IdleTimer();
  EXPECT_EQ(StartupStage, 2);
  EXPECT_EQ(SystemObject->CurrentCommand(), nullptr);
  EXPECT_FALSE(MacroRunActive());
  StopMacroThread();
}

// Ticks until the give-back is done, the heap's walk on its thread included,
// or until a few seconds have gone; how many. `each` is called before every tick.
int TickUntilGivenBack(TForm1& form, const std::function<void(int)>& each) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  int ticks = 0;
  while (MemoryGiveBack::IdleWorkDue() && std::chrono::steady_clock::now() < deadline) {
    each(ticks);
    form.IdleTimer();
    ++ticks;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  return ticks;
}

// The memory of a large drawing that went for good goes back on the idle ticks,
// a slice a tick, and not while a command runs; while slices are left the timer
// keeps its busy rate, then falls back to the idle one.
TEST(MainWindow, IdleTickGivesALargeDrawingsMemoryBackWhenNoCommandRuns) {
  if (!kPooledPoints) GTEST_SKIP() << "points use the general allocator under the sanitizer";
  testsupport::UiSession session;
  TForm1& form = session.Form();
  form.Idle->stop();  // the test ticks by hand
  form.IdleTimer();   // start-up's two stages
  form.IdleTimer();
  testsupport::LetALargeDrawingGo();
  ASSERT_TRUE(MemoryGiveBack::IdleWorkDue());
  const double held = testsupport::ResidentBytes();
  SystemObject->PushCommand(session.TestCommand);
  form.IdleTimer();
  EXPECT_TRUE(MemoryGiveBack::IdleWorkDue()) << "a command runs";
  EXPECT_GT(testsupport::ResidentBytes(), held - 8e6);
  SystemObject->CommandStack.clear();
  form.IdleTimer();
  ASSERT_TRUE(MemoryGiveBack::IdleWorkDue()) << "a slice a tick";
  const int ticks = 1 + TickUntilGivenBack(form, [&form](int tick) {
    EXPECT_EQ(form.Idle->interval(), 1) << "tick " << tick;
  });
  EXPECT_FALSE(MemoryGiveBack::IdleWorkDue());
  EXPECT_GT(ticks, 4);  // 19 MB and more: slices of 4 MB
  EXPECT_EQ(form.Idle->interval(), 500);
  EXPECT_LT(testsupport::ResidentBytes(), held - 16e6);
}

// A dialog or form opened while the memory goes back (the Open dialog, its
// command running; or any form while nothing runs and a run file waits) holds
// everything the tick serves but the give-back: the memory goes back all the
// same at the busy rate, and once it is back the timer sleeps at its idle rate
// until the dialog closes. Nothing else is served meanwhile.
TEST(MainWindow, ADialogOpenedWhileMemoryGoesBackLetsItGoOnAndThenSleeps) {
  if (!kPooledPoints) GTEST_SKIP() << "points use the general allocator under the sanitizer";
  for (const bool commandRuns : {true, false}) {
    SCOPED_TRACE(commandRuns ? "a command runs under the dialog" : "a run file waits");
    testsupport::UiSession session;
    TForm1& form = session.Form();
    form.Idle->stop();  // the test ticks by hand
    form.IdleTimer();   // start-up's two stages
    form.IdleTimer();
    testsupport::LetALargeDrawingGo();
    const double held = testsupport::ResidentBytes();
    form.IdleTimer();  // the give-back begins
    ASSERT_TRUE(MemoryGiveBack::IdleWorkDue());
    ASSERT_EQ(form.Idle->interval(), 1);
    const std::string runFile = TestOutputPath("idle_tick_dialog_run.yaml");
    std::ofstream(runFile, std::ios::binary) << "- Command: TESTCMD\n";
    if (commandRuns)
      SystemObject->PushCommand(session.TestCommand);
    else
      RunYaml.LoadReplay(runFile);
    {
      const StopMouseEvent dialog;
      TickUntilGivenBack(form, [&form](int tick) { EXPECT_EQ(form.Idle->interval(), 1) << "tick " << tick; });
      EXPECT_FALSE(MemoryGiveBack::IdleWorkDue());
      EXPECT_LT(testsupport::ResidentBytes(), held - 16e6);
      EXPECT_EQ(form.Idle->interval(), 500);
      for (int tick = 0; tick < 3; ++tick) {
        form.IdleTimer();
        EXPECT_EQ(form.Idle->interval(), 500);
      }
      EXPECT_EQ(session.TestCommandStarts, 0) << "nothing is replayed under a dialog";
    }
    form.IdleTimer();
    // The dialog closed: the run file's entry is replayed, and the next may follow;
    // the command waits for the user, which is no work for the tick.
    EXPECT_EQ(form.Idle->interval(), commandRuns ? 500 : 1);
    EXPECT_EQ(session.TestCommandStarts, commandRuns ? 0 : 1);
    SystemObject->CommandStack.clear();
    RunYaml.Unload();
  }
}

// The idle ticks start as soon as the command that let a large drawing go has
// ended (a save, run from a key while the timer slept), not at the timer's next
// slow tick; a dialog open meanwhile does not keep them going once all is back.
TEST(MainWindow, TheTicksStartWhenTheCommandThatLetADrawingGoEnds) {
  if (!kPooledPoints) GTEST_SKIP() << "points use the general allocator under the sanitizer";
  testsupport::UiSession session;
  TForm1& form = session.Form();
  form.Idle->stop();  // the test ticks by hand
  form.IdleTimer();   // start-up's two stages
  form.IdleTimer();
  form.IdleTimer();
  ASSERT_EQ(form.Idle->interval(), 500);
  const StopMouseEvent dialog;
  testsupport::LetALargeDrawingGo();
  EXPECT_EQ(form.Idle->interval(), 500) << "not within the command";
  QCoreApplication::processEvents();
  EXPECT_EQ(form.Idle->interval(), 1);
  EXPECT_FALSE(form.Idle->isActive()) << "a stopped timer stays stopped";
  TickUntilGivenBack(form, [](int) {});
  EXPECT_FALSE(MemoryGiveBack::IdleWorkDue());
  EXPECT_EQ(form.Idle->interval(), 500);
}

// A dialog opened while a command runs (File > Open's, a form over Poly) holds every
// request: the timer sleeps under it, and wakes as it closes, so that a request a
// macro posted meanwhile is served at once.
TEST(MainWindow, UnderADialogTheTimerSleepsAndWakesAsItCloses) {
  testsupport::UiSession session;
  TForm1& form = session.Form();
  form.Idle->stop();  // the test ticks by hand
  form.IdleTimer();   // start-up's two stages
  form.IdleTimer();
  SystemObject->PushCommand(session.TestCommand);
  {
    QDialog dialog(&form);
    dialog.setWindowModality(Qt::ApplicationModal);
    const StopMouseEvent guard;  // as every dialog of the program holds one
    dialog.show();
    QCoreApplication::processEvents();
    MacroInterface.Request.store(MacroUiRequest::ShowPrompt);  // a worker's, held by the dialog
    for (int tick = 0; tick < 3; ++tick) {
      form.Idle->setInterval(1);
      form.IdleTimer();
      EXPECT_EQ(form.Idle->interval(), 500) << "tick " << tick;
    }
    dialog.hide();
    QCoreApplication::processEvents();
    EXPECT_EQ(form.Idle->interval(), 1) << "the dialog closed: the timer wakes";
  }
  MacroInterface.Request.store(MacroUiRequest::None);
  SystemObject->CommandStack.clear();
}

TEST(MainWindow, TypedCommandNameAndEnterRunIt) {
  testsupport::UiSession session;
  TForm1& form = session.Form();
  QTest::keyClicks(&form, "testcmd");
  EXPECT_EQ(session.TestCommandStarts, 0);
  QTest::keyClick(&form, Qt::Key_Return);
  EXPECT_EQ(session.TestCommandStarts, 1);
  // The same from a prompt pane, which passes its keys on.
  QTest::keyClicks(form.PromptPaneTop, "TESTCMD");
  QTest::keyClick(form.PromptPaneTop, Qt::Key_Enter);
  EXPECT_EQ(session.TestCommandStarts, 2);
}

TEST(MainWindow, PageUpZoomsOutAndPageDownZoomsIn) {
  testsupport::UiSession session;
  TForm1& form = session.Form();
  for (QWidget* target : {static_cast<QWidget*>(&form), static_cast<QWidget*>(form.PromptPaneTop)}) {
    const double scale = SystemObject->ViewScale();
    QTest::keyClick(target, Qt::Key_PageUp);
    EXPECT_LT(SystemObject->ViewScale(), scale);
    QTest::keyClick(target, Qt::Key_PageDown);
    EXPECT_NEAR(SystemObject->ViewScale(), scale, 1e-9);
  }
}

TEST(MainWindow, WindowCaptionAndTranslation) {
  testsupport::UiSession session;
  TForm1& form = session.Form();
  SystemObject->SetWindowTitle("NONAME.VES");
  EXPECT_EQ(form.windowTitle().toStdString(), "Vestrel:[NONAME.VES]");

  EXPECT_EQ(SystemObject->Translate("  command :  "), "  command :  ");  // no language file
  form.PromptList.Prompts = {"Done", " Command : ", "Build %s"};
  form.PromptList.PromptLang = {"Fertig", "Befehl :", "Stand %s"};
  EXPECT_EQ(SystemObject->Translate("  command :  "), "Befehl :");
  EXPECT_EQ(SystemObject->Translate("Undone"), "Undone");
  // The About box formats its build text with the translation.
  TABOUT about(&form);
  about.FillLabels(ProgramVersionBlock());
  EXPECT_EQ(about.BuildLabel->text(), "Stand 5.2.3");
}

TEST(DrawingServices, ResetLayersGivesTheTableColoursAndNames) {
  testsupport::UiSession session;
  DrawingData* drawing = SystemAbstract::CurrentDrawing();
  ASSERT_NE(drawing, nullptr);
  drawing->CurrentLayer = 5;
  drawing->Layer(14).color = ColorFromName("RED");
  DrawingNotifier->ResetLayers(drawing);
  EXPECT_EQ(drawing->CurrentLayer, 0);
  EXPECT_TRUE(drawing->Layer(0).color.UseLayer);
  EXPECT_EQ(ColorToName(drawing->Layer(14).color, ""), "WHITE");
  EXPECT_EQ(ColorToName(drawing->Layer(15).color, ""), "BLUE");
  EXPECT_EQ(drawing->Layer(23).color, ColorFromIndex(9));
  for (int n = 0; n < kLayerCount; ++n) EXPECT_EQ(drawing->Layer(n).name, "Layer" + std::to_string(n));
}

TEST(DrawingServices, NextSymbolNameSkipsTheDrawingsAndTheLibrarysNames) {
  testsupport::UiSession session;
  DrawingData* drawing = SystemAbstract::CurrentDrawing();
  EXPECT_EQ(DrawingNotifier->NextSymbolName(), "Symbol1");
  drawing->AddSymbol(std::make_unique<SymbolClass>("Symbol1"));
  drawing->AddSymbol(std::make_unique<SymbolClass>("Symbol3"));
  SystemObject->LibraryDrawing = std::make_unique<DrawingData>();
  SystemObject->LibraryDrawing->AddSymbol(std::make_unique<SymbolClass>("Symbol2"));
  EXPECT_EQ(DrawingNotifier->NextSymbolName(), "Symbol4");
}

}  // namespace
