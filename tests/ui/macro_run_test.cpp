// Macro runs in the program: the macro thread, served by the main window's idle
// timer, with clicks and Enter going to the macro or to the command it runs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <fstream>
#include <thread>

#include "core/command_palette.h"
#include "core/dialog_abs.h"
#include "core/system_abstract.h"
#include "foundation/file_helpers.h"
#include "foundation/yaml_reader.h"
#include "macro/generic_var.h"
#include "macro/macro_thread.h"
#include "model/drawing.h"
#include "model/drawing_yaml.h"
#include "model/graphics.h"
#include "model/memory_give_back.h"
#include "model/object.h"
#include "model/point_pool.h"
#include "model/undo_store.h"
#include "tests/macro/macro_driver.h"
#include "tests/support/model_builders.h"
#include "tests/support/process_memory.h"
#include "tests/support/test_env.h"
#include "tests/ui/modal_driver.h"
#include "tests/ui/ui_session.h"
#include "tests/ui/ui_test_app.h"
#include "ui/draw_area.h"
#include "ui/main_window.h"
#include "ui/measurement_forms.h"
#include "ui/qt_text.h"

namespace {

class MacroRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The start choices are acted on before a test starts its own commands.
    ASSERT_TRUE(QTest::qWaitFor([] { return StartupStage == 3; }, 10000));
    ASSERT_EQ(System().CurrentCommand(), nullptr);
    TFunction& two = BasicFunctions.Add({.name = "TWOCLICK", .flow = fMoveMove});
    two.OnInputOne = [this](TFunction*, double& x, double& y, SelBackup&, SelBackup&, SelBackup&, bool&) {
      clicks.push_back({x, y});
    };
    two.OnInputTwo = two.OnInputOne;
    TFunction& refused = BasicFunctions.Add({.name = "REFUSED"});
    refused.Option = FuncOptions().Include(fHideNoObj);
    refused.OnStart = [this](TFunction*, bool&) { ++refusedStarts; };
    System().RegisterCommands();
  }
  void TearDown() override {
    StopMacroThread();
    MacroInterface.DrawingSnapshot.reset();
    PlovisMode = false;
  }

  static SystemAbstract& System() { return *SystemObject; }

  AnsiString Write(const std::string& name, const std::string& text) {
    const std::filesystem::path path = dir.path() / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }

  // Runs the file as the DebugMacro command does.
  void Start(const AnsiString& path) {
    System().MacroFileName = path;
    System().RunCommand("DEBUGMACRO", false);
    starter = System().CurrentCommand();
    ASSERT_NE(starter, nullptr);
  }

  static bool WaitForCode(MacroUiRequest code) {
    return QTest::qWaitFor([code] { return MacroInterface.Request.load() == code; }, 10000);
  }

  static bool WaitForEnd() {
    return QTest::qWaitFor([] { return !MacroRunActive() && !SystemObject->CurrentCommand(); }, 10000);
  }

  bool PaneHasLine(const std::string& text) {
    const QStringList lines = session.Form().PromptPaneTop->toPlainText().split('\n');
    return lines.contains(ToQt(" " + text + " "));
  }

  testsupport::UiSession session;
  testsupport::ScopedTempDir dir;
  TFunction* starter = nullptr;
  std::vector<std::pair<double, double>> clicks;
  int refusedStarts = 0;
};

TEST_F(MacroRunTest, PromptPointTakesTheSnappedPointOfAClickOrEnterAndTheCoreNeverSeesIt) {
  // An unexpected box would hold the run: it fails the test instead.
  const auto forbid = testsupport::ForbidModal();
  Start(Write("point.mac",
              "string t;\nmain() {\n"
              "  prompt_point(\"Pick\"); t = getresultx(); prompt(t); t = getresulty(); prompt(t);\n"
              "  prompt_point(\"Again\"); t = getresultx(); prompt(t);\n"
              "  prompt(\"done\");\n}\n"));
  ASSERT_TRUE(WaitForCode(MacroUiRequest::WaitClick));
  EXPECT_FALSE(System().MacroRunning) << "the user works for the macro";
  System().OnMouseMove(2.0, 3.0);
  const AbstractGraphics* screen = GetScreenGraphics();
  const AnsiString x = MacroNumberText(screen->SnapCursorX);
  const AnsiString y = MacroNumberText(screen->SnapCursorY);
  session.Form().DrawFrameClick();
  ASSERT_TRUE(WaitForCode(MacroUiRequest::WaitClick));
  EXPECT_TRUE(PaneHasLine(x));
  EXPECT_TRUE(PaneHasLine(y));
  // The click went to the macro: the command that runs it still waits for its end.
  EXPECT_EQ(System().CurrentCommand(), starter);
  System().OnMouseMove(4.0, 1.0);
  const AnsiString x2 = MacroNumberText(GetScreenGraphics()->SnapCursorX);
  session.Form().FormKeyPress(13);
  ASSERT_TRUE(WaitForEnd());
  EXPECT_TRUE(PaneHasLine(x2));
  EXPECT_TRUE(PaneHasLine("done"));
  EXPECT_FALSE(System().MacroRunFailed);
  EXPECT_FALSE(System().MacroRunning);
}

TEST_F(MacroRunTest, RunCommandTakesTheUsersClicksAndTheMacroGoesOn) {
  const auto forbid = testsupport::ForbidModal();
  Start(Write("two.mac", "main() { run_command(\"TWOCLICK\"); prompt(\"after\"); }\n"));
  ASSERT_TRUE(WaitForCode(MacroUiRequest::WaitCommandEnd));
  ASSERT_TRUE(QTest::qWaitFor([] { return SystemObject->CurrentCommand() != nullptr; }, 10000));
  EXPECT_EQ(System().CurrentCommand()->Name, "TWOCLICK");
  EXPECT_FALSE(System().MacroRunning);
  // Clicks while the macro waits for the command's end go to the command.
  System().OnMouseMove(1.0, 1.0);
  session.Form().DrawFrameClick();
  System().OnMouseMove(2.0, 2.0);
  session.Form().DrawFrameClick();
  ASSERT_TRUE(WaitForEnd());
  EXPECT_EQ(clicks.size(), 2u);
  EXPECT_TRUE(PaneHasLine("after"));
  EXPECT_FALSE(System().MacroRunFailed);
}

TEST_F(MacroRunTest, ARefusedCommandChangesNothingAndTheMacroGoesOn) {
  const auto forbid = testsupport::ForbidModal();
  const int objects = CurrentDrawing()->ObjectCount();
  Start(Write("refused.mac", "main() { run_command(\"REFUSED\"); prompt(\"after\"); }\n"));
  ASSERT_TRUE(WaitForEnd());
  EXPECT_EQ(refusedStarts, 0);
  EXPECT_EQ(CurrentDrawing()->ObjectCount(), objects);
  EXPECT_TRUE(PaneHasLine("Can not run command now"));
  EXPECT_TRUE(PaneHasLine("after"));
}

TEST_F(MacroRunTest, ASecondMacroIsRefusedAndTheCommandThatAskedForItEnds) {
  // The macro opens a pattern: Open would start a second run.
  System().OpenFileName = Write("second.ves", "main() { prompt(\"second\"); }\n");
  testsupport::Answer<QDialog>([](QDialog& box) {
    EXPECT_NE(box.findChild<QLabel*>() , nullptr);
    box.accept();
  });
  Start(Write("first.mac", "main() { run_command(\"OPEN\"); prompt(\"first\"); }\n"));
  ASSERT_TRUE(WaitForEnd());
  EXPECT_TRUE(PaneHasLine("first"));
  EXPECT_FALSE(PaneHasLine("second"));
}

// A macro that draws, then computes for ever.
constexpr const char* kEndless =
    "double x;\nmain() {\n"
    "  newobject(\"POLY\"); addpoint(0,0,\"LINE\"); addpoint(10,0,\"LINE\");\n"
    "  x = 0; while (1) { x = x + 1; }\n}\n";

TEST_F(MacroRunTest, EscAsksAndStopsAMacroThatComputesForEverKeepingItsDrawing) {
  const int objects = CurrentDrawing()->ObjectCount();
  Start(Write("endless.mac", kEndless));
  ASSERT_TRUE(QTest::qWaitFor([objects] { return CurrentDrawing()->ObjectCount() > objects; }, 10000));
  ASSERT_TRUE(MacroRunActive());

  // No: the run goes on.
  testsupport::Answer<QMessageBox>([](QMessageBox& box) {
    EXPECT_EQ(box.text(), "Stop the macro?");
    box.button(QMessageBox::No)->click();
  });
  session.Form().FormKeyPress(27);
  QTest::qWait(200);
  EXPECT_TRUE(MacroRunActive());

  testsupport::Answer<QMessageBox>([](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); });
  session.Form().FormKeyPress(27);
  ASSERT_TRUE(WaitForEnd()) << "the stop request ends the run";
  EXPECT_TRUE(System().MacroRunFailed);
  EXPECT_EQ(CurrentDrawing()->ObjectCount(), objects + 1) << "the drawing as the macro left it";
}

TEST_F(MacroRunTest, ClosingStopsAMacroThatComputesForEverAndStillAsksToSave) {
  const int objects = CurrentDrawing()->ObjectCount();
  Start(Write("endless.mac", kEndless));
  ASSERT_TRUE(QTest::qWaitFor([objects] { return CurrentDrawing()->ObjectCount() > objects; }, 10000));
  CurrentDrawing()->Modified = true;
  bool asked = false;
  testsupport::Answer<QMessageBox>([&asked](QMessageBox& box) {
    asked = true;
    box.button(QMessageBox::Cancel)->click();  // keep the program running
  });
  session.Form().close();
  EXPECT_TRUE(asked) << "the save question comes after the stop";
  EXPECT_FALSE(MacroRunActive());
  EXPECT_TRUE(session.Form().isVisible());
  CurrentDrawing()->Modified = false;
}

TEST_F(MacroRunTest, PlovisRunLeavesTheHeadlessRunnersRecordBesideTheSavedDrawing) {
  const auto forbid = testsupport::ForbidModal();
  const std::string text =
      "double flow[2];\ndouble Var[1];\ndouble X[1];\ndouble Y[1];\n"
      "main() { flow[0] = 2; flow[1] = 7; Var[0] = 1.5; X[0] = 3; Y[0] = 4; }\n";
  const AnsiString path = Write("m.mac", text);
  PlovisMode = true;
  System().SaveDrawingPath = (dir.path() / "a.yml").string();
  Start(path);
  ASSERT_TRUE(WaitForEnd());
  const AnsiString written = ReadTextFile((dir.path() / "a.log").string());
  EXPECT_EQ(written, macrotest::RunMacroHeadless(text, path)->output);
  EXPECT_NE(written.find("File: "), std::string::npos);
}

// While the macro waits on its value dialog the idle timer sleeps as when idle; the
// dialog's answer still reaches the macro as it closes.
TEST_F(MacroRunTest, TheIdleTimerSleepsWhileTheMacroWaitsOnItsDialog) {
  const QTimer* idle = session.Form().Idle;
  int whileOpen = 0;
  testsupport::Answer<TMeasurementForm>([&](TMeasurementForm& form) {
    QTest::qWait(60);  // the timer's ticks from the dialog's own event loop
    whileOpen = idle->interval();
    form.Grid->item(0, 1)->setText("28.5");
    form.OkButton->click();
  });
  Start(Write("sizes.mac",
              "double w; string t;\nmain() {\n  w = 27; start_picture_input(\"Sizes\");\n"
              "  add_picture_input(\"Waist\", w, \"\"); run_picture_input();\n"
              "  t = w; prompt(t);\n}\n"));
  ASSERT_TRUE(WaitForEnd());
  EXPECT_EQ(whileOpen, 500);
  EXPECT_TRUE(PaneHasLine(MacroNumberText(28.5)));
}

// While the user works with the command the macro ran, the timer sleeps: nothing
// is due until the command ends. Its end wakes the timer, so that the macro goes
// on at once.
TEST_F(MacroRunTest, WhileTheUserWorksForTheMacroTheTimerSleepsAndTheWorksEndWakesIt) {
  const auto forbid = testsupport::ForbidModal();
  QTimer* idle = session.Form().Idle;
  Start(Write("two.mac", "main() { run_command(\"TWOCLICK\"); prompt(\"after\"); }\n"));
  ASSERT_TRUE(WaitForCode(MacroUiRequest::WaitCommandEnd));
  ASSERT_TRUE(QTest::qWaitFor([] { return SystemObject->CurrentCommand() != nullptr; }, 10000));
  ASSERT_EQ(System().CurrentCommand()->Name, "TWOCLICK");
  RunOnePassOfTheEventLoop();
  EXPECT_EQ(idle->interval(), 500) << "the user works with the command";
  idle->stop();  // from here only a wake-up changes the interval
  System().OnMouseMove(1.0, 1.0);
  session.Form().DrawFrameClick();
  RunOnePassOfTheEventLoop();
  EXPECT_EQ(idle->interval(), 500) << "the command waits for its second click";
  System().OnMouseMove(2.0, 2.0);
  session.Form().DrawFrameClick();
  RunOnePassOfTheEventLoop();
  EXPECT_EQ(idle->interval(), 1) << "the command's end wakes the timer";
  idle->start();
  ASSERT_TRUE(WaitForEnd());
  EXPECT_TRUE(PaneHasLine("after"));
}

// While a macro waits for a click the timer sleeps. What the macro posts once the
// click has released it is served in the next pass of the event loop, without a
// tick of the timer.
TEST_F(MacroRunTest, ARequestPostedAfterTheWaitIsServedInTheNextPassOfTheEventLoop) {
  const auto forbid = testsupport::ForbidModal();
  QTimer* idle = session.Form().Idle;
  Start(Write("point.mac", "main() {\n  prompt_point(\"Pick\");\n  prompt(\"picked\");\n  prompt_point(\"Again\");\n}\n"));
  ASSERT_TRUE(WaitForCode(MacroUiRequest::WaitClick));
  RunOnePassOfTheEventLoop();
  EXPECT_EQ(idle->interval(), 500) << "the macro waits for the user";
  idle->stop();
  session.Form().DrawFrameClick();
  // The worker goes on and posts its prompt while this thread runs no event.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (MacroInterface.Request.load() != MacroUiRequest::ShowPrompt && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_EQ(MacroInterface.Request.load(), MacroUiRequest::ShowPrompt);
  QCoreApplication::processEvents();
  EXPECT_TRUE(PaneHasLine("picked"));
  idle->start();
  ASSERT_TRUE(WaitForCode(MacroUiRequest::WaitClick));
  session.Form().FormKeyPress(13);
  ASSERT_TRUE(WaitForEnd());
}

// The pixels of the drawing area that are not its background.
int DrawnPixels(const QImage& image, QRgb background) {
  int drawn = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != background) ++drawn;
  return drawn;
}

// A macro that waits for the user's answer in a dialog computes nothing: behind
// the dialog the drawing area shows the drawing, with what the macro drew so far.
TEST_F(MacroRunTest, BehindAMacrosDialogTheDrawingStaysDrawn) {
  const struct {
    const char* what;
    const char* call;
  } cases[] = {
      {"style", "start_pict_dialog(\"Select a garment\"); add_pict_item(\"Dress\", \"\"); run_pict(\"Next\")"},
      {"table", "w = measure_table(\"Misses\")"},
      {"values", "start_picture_input(\"Sizes\"); add_picture_input(\"Waist\", w, \"\"); run_picture_input()"},
  };
  TForm1& form = session.Form();
  // An empty drawing, painted: the area shows only its background.
  QTest::qWait(50);
  const QImage empty = form.DrawFrame->grab().toImage();
  const QRgb background = empty.pixel(empty.width() / 2, empty.height() / 2);
  ASSERT_EQ(DrawnPixels(empty, background), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QImage behind;
    testsupport::Answer<QDialog>([&](QDialog& dialog) {
      QTest::qWait(50);  // the dialog's own event loop paints what needs it
      behind = form.DrawFrame->grab().toImage();
      // The window with the dialog over it, as the user sees them.
      QPixmap picture = form.grab();
      QPainter(&picture).drawPixmap(dialog.frameGeometry().topLeft() - form.geometry().topLeft(), dialog.grab());
      EXPECT_TRUE(picture.save(QString::fromStdString(TestOutputPath(std::string("macro_dialog_") + c.what + ".png"))));
      dialog.accept();
    });
    // The macro draws a line across the middle of the view, then asks.
    const AbstractGraphics* screen = GetScreenGraphics();
    const std::string y = std::to_string((screen->ViewTop() + screen->ViewBottom()) / 2);
    Start(Write("garment.mac", "double w;\nmain() {\n  newobject(\"POLY\"); addpoint(" +
                                   std::to_string(screen->ViewLeft()) + ", " + y + ", \"LINE\"); addpoint(" +
                                   std::to_string(screen->ViewRight()) + ", " + y + ", \"LINE\");\n  " + c.call +
                                   ";\n}\n"));
    ASSERT_TRUE(WaitForEnd());
    EXPECT_GT(DrawnPixels(behind, background), form.DrawFrame->width() / 2) << "the macro's line is drawn";
    CurrentDrawing()->DeleteObject(CurrentDrawing()->FirstObject());
    System().InvalidateDrawing();
    QTest::qWait(50);
  }
}

// A macro started right after a save that let a large drawing go: the memory,
// which goes back only while no command runs, goes back while the macro's dialog
// is open, and the timer then sleeps until the dialog closes.
TEST_F(MacroRunTest, MemoryLetGoBeforeAMacrosDialogGoesBackWhileItIsOpen) {
  if (!kPooledPoints) GTEST_SKIP() << "points use the general allocator under the sanitizer";
  const QTimer* idle = session.Form().Idle;
  bool backWhileOpen = false;
  int whileOpen = 0;
  double residentWhileOpen = 0;
  testsupport::Answer<TMeasurementForm>([&](TMeasurementForm& form) {
    backWhileOpen = QTest::qWaitFor([] { return !MemoryGiveBack::IdleWorkDue(); }, 5000);
    QTest::qWait(60);  // the timer's ticks from the dialog's own event loop
    whileOpen = idle->interval();
    residentWhileOpen = testsupport::ResidentBytes();
    form.OkButton->click();
  });
  testsupport::LetALargeDrawingGo();
  const double held = testsupport::ResidentBytes();
  Start(Write("sizes.mac",
              "double w;\nmain() {\n  w = 27; start_picture_input(\"Sizes\");\n"
              "  add_picture_input(\"Waist\", w, \"\"); run_picture_input();\n}\n"));
  ASSERT_TRUE(WaitForEnd());
  EXPECT_TRUE(backWhileOpen);
  EXPECT_EQ(whileOpen, 500);
  EXPECT_LT(residentWhileOpen, held - 16e6);
}

// Starts a macro that draws one line, waits on a dialog (`call`), then draws another.
// The command ASKING, which it may run, opens a box as it starts.
void StartWaitingMacro(const std::filesystem::path& dir, const char* call) {
  BasicFunctions.Add({.name = "ASKING"}).OnStart = [](TFunction*, bool&) { DialogService->Inform("Asking", ""); };
  SystemObject->RegisterCommands();
  const std::filesystem::path macro = dir / "wait.mac";
  std::ofstream(macro) << "double w, h;\nmain() {\n"
                          "  newobject(\"POLY\"); addpoint(0, 0, \"LINE\"); addpoint(10, 0, \"LINE\");\n  "
                       << call << ";\n  newobject(\"POLY\"); addpoint(0, 5, \"LINE\"); addpoint(10, 5, \"LINE\");\n}\n";
  SystemObject->MacroFileName = macro.string();
  SystemObject->RunCommand("DEBUGMACRO", false);
}

// A close that the event loop of a macro's dialog serves (a termination signal, the
// close box) stops the run and closes the dialog before the save question; the
// program then closes as it does without a dialog, and writes the final drawing.
// Nothing is written back into the stopped run's memory (the sanitizer build sees
// it), the record or the drawing's notes, and the macro goes no further.
TEST(MacroDialogClose, ClosesAsWithoutADialogAndWritesNoAnswer) {
  const struct {
    const char* what;
    const char* call;
  } cases[] = {
      {"value dialog", "add_picture_input(\"Waist\", w, \"\"); run_picture_input()"},
      {"text dialog", "dialog_box(\"Sizes\", \"Waist\", w, \"Hip\", h)"},
      {"list", "w = pop_up(\"Pick\", \"A\", \"B\")"},
      {"style", "add_pict_item(\"Dress\", \"\"); run_pict(\"Next\")"},
      {"measurement table", "w = measure_table(\"Misses\")"},
      {"message", "dialog_box(\"Hello\")"},
      {"a command run for the macro", "run_command(\"ASKING\")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::UiSession session;
    testsupport::ScopedTempDir dir;
    ASSERT_TRUE(QTest::qWaitFor([] { return StartupStage == 3; }, 10000));
    SystemAbstract& system = *SystemObject;
    const std::filesystem::path out = dir.path() / "out.yaml";
    system.SaveDrawingPath = out.string();
    CurrentDrawing()->Notes = "kept\n";
    bool asked = false;
    bool dialogGone = false;
    testsupport::Answer<QDialog>([&](QDialog&) {
      // Left as they are unless a handler answers after the close.
      MacroInterface.Result = 42;
      MacroInterface.Path = "untouched";
      CurrentDrawing()->Modified = true;
      testsupport::Answer<QMessageBox>([&](QMessageBox& box) {
        asked = true;
        box.button(QMessageBox::No)->click();
      });
      session.Form().close();
      dialogGone = QApplication::activeModalWidget() == nullptr;
    });
    StartWaitingMacro(dir.path(), c.call);
    ASSERT_TRUE(QTest::qWaitFor([&session] { return !session.Form().isVisible(); }, 10000));
    QTest::qWait(50);  // idle ticks after the close

    EXPECT_TRUE(asked);
    EXPECT_TRUE(dialogGone);
    EXPECT_FALSE(MacroRunActive());
    EXPECT_EQ(MacroInterface.Request.load(), MacroUiRequest::None) << "nothing waits for a stopped run";
    EXPECT_FALSE(system.MacroRunning);
    EXPECT_TRUE(system.MacroRunFailed);
    EXPECT_EQ(MacroInterface.Result, 42);
    EXPECT_EQ(MacroInterface.Path, "untouched");
    EXPECT_EQ(CurrentDrawing()->Notes, "kept\n");
    EXPECT_EQ(CurrentDrawing()->ObjectCount(), 1) << "the stopped run went on";
    Yaml written;
    ASSERT_TRUE(written.LoadFile(out.string())) << "the close wrote no final drawing";
    DrawingData read;
    DrawingFromYaml(&read, *written.Root());
    EXPECT_EQ(read.ObjectCount(), 1);
    MacroInterface.Path.clear();
  }
}

// Cancel at the save question keeps the program running; the stopped run's dialog
// is closed all the same, and the drawing stays as the run left it.
TEST(MacroDialogClose, ACancelledCloseStillEndsTheRunAndItsDialog) {
  testsupport::UiSession session;
  testsupport::ScopedTempDir dir;
  ASSERT_TRUE(QTest::qWaitFor([] { return StartupStage == 3; }, 10000));
  bool leftOpen = true;
  testsupport::Answer<TMeasurementForm>([&](TMeasurementForm&) {
    CurrentDrawing()->Modified = true;
    testsupport::Answer<QMessageBox>([](QMessageBox& box) { box.button(QMessageBox::Cancel)->click(); });
    session.Form().close();
    auto* open = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    leftOpen = open != nullptr;
    if (open) open->reject();  // nobody else would
  });
  StartWaitingMacro(dir.path(), "add_picture_input(\"Waist\", w, \"\"); run_picture_input()");
  ASSERT_TRUE(QTest::qWaitFor([] { return !MacroRunActive(); }, 10000));
  QTest::qWait(50);
  EXPECT_FALSE(leftOpen);
  EXPECT_TRUE(session.Form().isVisible());
  EXPECT_TRUE(SystemObject->MacroRunFailed);
  EXPECT_EQ(MacroInterface.Request.load(), MacroUiRequest::None);
  EXPECT_EQ(CurrentDrawing()->ObjectCount(), 1);
  CurrentDrawing()->Modified = false;
}

}  // namespace

