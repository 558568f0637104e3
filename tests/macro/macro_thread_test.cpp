// The macro thread against a scripted user-interface loop: a real worker runs a
// macro file and posts every request; the loop serves them as the idle timer does.
#include "macro/macro_thread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <utility>

#include "core/command_log.h"
#include "core/mouse_guard.h"
#include "core/system_abstract.h"
#include "foundation/measure_table.h"
#include "core/select_objects.h"
#include "macro/macro_ui_hosts.h"
#include "model/drawing.h"
#include "model/undo_store.h"
#include "tests/support/model_builders.h"
#include "tests/support/core_services.h"
#include "tests/support/test_env.h"

namespace {

using Code = MacroUiRequest;
using testsupport::AddOutline;

// What a run left in the command recorder.
class RecordingLog : public CommandLog {
 public:
  // Each override appends what the run handed to the recorder, so tests can compare the whole
  // sequence afterwards.
  void AddMacroFile(const AnsiString& name) override { files.push_back(name); }
  void AddMacroStyle(int index, int value) override { styles.emplace_back(index, value); }
  void AddMacroMeasure(const std::vector<double>& values) override { measures.push_back(values); }
  // Returns the field, so a test can make the run believe a log is being recorded.
  bool IsRecording() override { return recording; }
  std::vector<AnsiString> files;
  std::vector<std::pair<int, int>> styles;
  std::vector<std::vector<double>> measures;
  bool recording = false;
};

// Serves the requests as a user would answer them. Each dialog behaves as a modal
// window does: the timer keeps firing inside it, and must serve nothing there.
class ScriptedServer : public MacroRequestServer {
 public:
  void SetNormalCursor() override {}
  // Requests carry their data through the global MacroInterface; the server reads or writes its
  // fields while serving.
  void ShowPrompt() override { prompts.push_back(MacroInterface.Prompt); }
  void MacroRunCommand() override {
    commands.push_back(MacroInterface.CommandName);
    // MacroCommandEnded then reports the command finished on its third call, so the worker's wait
    // spans several timer ticks.
    waitTicks = 3;
  }
  // Pre-decrement: from 3 the calls see 2, 1, 0, giving false, false, true.
  bool MacroCommandEnded() override { return --waitTicks <= 0; }
  void MacroFinished(bool runFailed) override {
    finished = true;
    failed = runFailed;
  }
  void MacroGetPoint() override {}
  void MacroValueDialog() override {
    Modal();
    // Every picture item gets pictureValue, 7.5 by default, which is how w becomes 7.5 in
    // kEveryRequest.
    for (PictureData* item : *MacroInterface.Items) item->Value = pictureValue;
    MacroInterface.Result = valueDialogResult;
  }
  void MacroListChoice() override {
    Modal();
    lists.push_back(*MacroInterface.Labels);
    MacroInterface.Result = 1;
  }
  void MacroTextDialog() override {
    Modal();
    // The values are recorded as the dialog received them, before the first is replaced by "4.25".
    // That replacement is what the later prompt(w) shows.
    textDialogValues.push_back(*MacroInterface.Values);
    (*MacroInterface.Values)[0] = "4.25";
    MacroInterface.Result = 1;
  }
  void MacroMessage() override { messages.push_back(MacroInterface.Title); }
  void MacroStyleChoice() override {
    Modal();
    // Answers are taken from the front in order; once the list is empty every choice is 0.
    MacroInterface.StyleIndex = styleAnswers.empty() ? 0 : styleAnswers.front();
    if (!styleAnswers.empty()) styleAnswers.erase(styleAnswers.begin());
    MacroInterface.Result = 0;
  }
  // Not modal: the file choice only sets the chosen path.
  void MacroChooseFile() override { MacroInterface.Path = chosenFile; }
  // A selection waits the same three ticks as a command, through MacroSelectionEnded.
  void MacroSelect() override { waitTicks = 3; }
  bool MacroSelectionEnded() override { return --waitTicks <= 0; }
  void MacroRefresh() override { ++refreshes; }

  // Ticks of the timer while a dialog is open serve nothing.
  void Modal() {
    // These nested calls run while the outer request is still being served: three with mouse
    // events stopped, then one as the dialog's own loop. Each must return true.
    MouseEventsStopped = true;
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(ServeMacroRequest(*this));
    MouseEventsStopped = false;
    // The dialog's own event loop fires the timer as well.
    EXPECT_TRUE(ServeMacroRequest(*this));
    // Only the value, list, text and style dialogs call Modal; the message and file choice do not.
    ++modals;
  }

  std::vector<AnsiString> prompts, commands, messages;
  std::vector<vrArrayString> lists, textDialogValues;
  std::vector<int> styleAnswers;
  AnsiString chosenFile;
  double pictureValue = 7.5;
  int valueDialogResult = 1;
  int waitTicks = 0;
  int refreshes = 0;
  int modals = 0;
  bool finished = false;
  bool failed = false;
};

class MacroThreadTest : public ::testing::Test {
 protected:
  // Ownership of the log moves into services; recorder keeps a raw pointer for the checks. meas is
  // added to the system command list.
  void SetUp() override {
    auto log = std::make_unique<RecordingLog>();
    recorder = log.get();
    services.system.Recorder = std::move(log);
    services.system.CommandList.Add(&meas);
  }
  void TearDown() override {
    // Stops any worker still alive before clearing the globals a run or test may have changed,
    // since they outlive each test.
    StopMacroThread();
    MacroInterface.DrawingSnapshot.reset();
    MacroTestMode = false;
    PlovisMode = false;
    MouseEventsStopped = false;
    // The next test starts on a new drawing.
    UndoStore.Reset();
  }

  // Writes in binary so the macro's line ends reach the file unchanged; returns the full path for
  // MacroThread.
  AnsiString Write(const std::string& name, const std::string& text) {
    const std::filesystem::path path = dir.path() / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }

  // Starts the file and serves its requests until it has finished; the codes
  // served are logged in order (the waits and the clicks that end them as well).
  std::vector<int> Run(const AnsiString& path) {
    std::vector<int> log;
    // Serving before the thread exists must find nothing, which proves no request is left from an
    // earlier run.
    EXPECT_FALSE(ServeMacroRequest(server)) << "nothing is posted before the run";
    // The test keeps no pointer to the thread; it is reached only through MacroInterface and the
    // global stop, resume and serve functions.
    new MacroThread(path);
    // A 30-second deadline turns a hung worker into a failure that names the last request, instead
    // of a hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int clickTicks = 0;
    while (!server.finished) {
      if (std::chrono::steady_clock::now() > deadline) {
        ADD_FAILURE() << "the macro never finished; last code "
                      << static_cast<int>(MacroInterface.Request.load());
        StopMacroThread();
        return log;
      }
      const Code code = MacroInterface.Request.load(std::memory_order_acquire);
      // A click wait is ended on the third loop pass that sees it, through ResumeOnDrawingClick,
      // and -6 is logged. Command and selection waits end through the server's own countdown.
      if (code == Code::WaitClick && ++clickTicks == 3) {
        clickTicks = 0;
        EXPECT_TRUE(ResumeOnDrawingClick());
        log.push_back(-6);
        continue;
      }
      // Serve only a request seen posted: one posted just after the look above
      // would otherwise be served under the code None.
      if (code == Code::None) {
        // Nothing posted yet; poll again shortly.
        std::this_thread::sleep_for(std::chrono::microseconds(100));
        continue;
      }
      EXPECT_TRUE(ServeMacroRequest(server)) << "a posted request stays posted until it is served";
      // Wait requests are served but not logged, so the log holds the requests themselves plus -6
      // for each click.
      const bool waiting = code == Code::WaitCommandEnd || code == Code::WaitClick || code == Code::WaitSelectionEnd;
      if (!waiting) log.push_back(static_cast<int>(code));
    }
    // After MacroFinished, no run may remain active and the request slot must be back to None.
    EXPECT_FALSE(MacroRunActive());
    EXPECT_EQ(MacroInterface.Request.load(), Code::None);
    return log;
  }

  testsupport::CoreServices services;
  testsupport::ScopedTempDir dir;
  TFunction meas{"MEAS"};
  RecordingLog* recorder = nullptr;
  // Reused by every test; tests that run more than once assign a fresh ScriptedServer to clear its
  // records.
  ScriptedServer server;
};

// One statement per kind of request. w = 2 sets the value the picture input shows; Flow[0] and
// Flow[1] are the values that later appear in the recorder's StyleIndexes.
constexpr char kEveryRequest[] =
    "double a, w, g;\n"
    "double Flow[2];\n"
    "selection s;\n"
    "main() {\n"
    "  prompt(\"hello\");\n"
    "  run_command(\"PROBE\");\n"
    "  prompt_point(\"where\");\n"
    "  w = 2;\n"
    "  start_picture_input(\"Sizes\");\n"
    "  add_picture_input(\"Waist\", w, \"w.bmp\");\n"
    "  run_picture_input();\n"
    "  a = pop_up(\"Pick\", \"A\", \"B\");\n"
    "  dialog_box(\"T\", \"Width\", w);\n"
    "  dialog_box(\"Hello\");\n"
    "  start_pict_dialog(\"Style\");\n"
    "  add_pict_item(\"Dress\", \"d.bmp\");\n"
    "  run_pict(\"Next\");\n"
    "  g = get_pict_result();\n"
    "  a = measure_table(\"Misses\");\n"
    "  s = newselection(\"OBJECT\");\n"
    "  get_user_selection(s);\n"
    "  refresh_drawing();\n"
    "  grid(\"ON\");\n"
    "  Flow[0] = 2;\n"
    "  Flow[1] = 7;\n"
    "  prompt(w);\n"
    "}\n";

TEST_F(MacroThreadTest, ServesEveryRequestOnceAndNoneWhileADialogIsOpen) {
  // One answer for the single run_pict.
  server.styleAnswers = {0};
  const AnsiString path = Write("every.mac", kEveryRequest);
  const std::vector<int> log = Run(path);
  // 16 runs work on the user-interface thread: the hourglass, then the grid's
  // menu check.
  EXPECT_EQ(log, (std::vector<int>{16, 1, 2, 5, -6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 1, 4}));
  EXPECT_FALSE(server.failed);
  // Four modal dialogs: the value, list, text and style dialogs.
  EXPECT_EQ(server.modals, 4);
  // The second prompt is prompt(w) after the text dialog wrote "4.25" back into w.
  EXPECT_EQ(server.prompts, (std::vector<AnsiString>{"hello", "4.25"}));
  EXPECT_EQ(server.commands, (std::vector<AnsiString>{"PROBE"}));
  EXPECT_EQ(server.messages, (std::vector<AnsiString>{"Hello"}));
  // The value dialog's answer reached the variable before the field dialog.
  ASSERT_EQ(server.textDialogValues.size(), 1u);
  // w reads 7.5 here because the value dialog ran first and set it.
  EXPECT_EQ(server.textDialogValues[0], (vrArrayString{"7.5"}));
  EXPECT_EQ(server.lists, (std::vector<vrArrayString>{{"Pick", "A", "B"}}));
  EXPECT_EQ(recorder->files, (std::vector<AnsiString>{path}));
  // The one measure list holds 7.5, the value the picture dialog gave.
  EXPECT_EQ(recorder->measures, (std::vector<std::vector<double>>{{7.5}}));
  // One style choice: running index 0, answer 0.
  EXPECT_EQ(recorder->styles, (std::vector<std::pair<int, int>>{{0, 0}}));
  // Flow's values 2 and 7 reach the recorder as lines "- 2" and "- 7".
  EXPECT_EQ(recorder->StyleIndexes->Lines(), (std::vector<AnsiString>{"- 2", "- 7"}));
  EXPECT_TRUE(recorder->HiddenObjects->Empty());
  EXPECT_TRUE(CurrentDrawing()->GridOn);
  EXPECT_EQ(services.system.calls.front(), "SetBusyCursor");
  EXPECT_TRUE(services.system.MacroRunning) << "cleared by the finishing command, not by the thread";
  EXPECT_EQ(server.refreshes, 1);
}

TEST_F(MacroThreadTest, EveryPictResultIsRecordedWithTheRunsRunningIndex) {
  // Three run_pict calls answered 2, 0, 1 are recorded as (running index, answer): (0,2), (1,0),
  // (2,1).
  server.styleAnswers = {2, 0, 1};
  const std::vector<int> log = Run(Write("styles.mac",
                                         "double g;\nmain() {\n"
                                         "  add_pict_item(\"A\", \"\"); run_pict(\"Next\"); g = get_pict_result();\n"
                                         "  add_pict_item(\"A\", \"\"); run_pict(\"Next\"); g = get_pict_result();\n"
                                         "  add_pict_item(\"A\", \"\"); run_pict(\"Next\"); g = get_pict_result();\n"
                                         "}\n"));
  EXPECT_EQ(recorder->styles, (std::vector<std::pair<int, int>>{{0, 2}, {1, 0}, {2, 1}}));
}

TEST_F(MacroThreadTest, TestModeSkipsTheValueDialogOfTheFirstRunOnly) {
  const AnsiString path = Write("input.mac",
                                "double w;\nmain() { w = 2; add_picture_input(\"W\", w, \"\"); run_picture_input(); "
                                "prompt(w); }\n");
  // In test mode the first run accepts the value dialog unseen: no dialog code in the log, and w
  // stays 2. The run then clears MacroTestMode.
  MacroTestMode = true;
  EXPECT_EQ(Run(path), (std::vector<int>{16, 1, 4}));
  EXPECT_EQ(server.prompts, (std::vector<AnsiString>{"2"}));
  EXPECT_FALSE(MacroTestMode);
  // Only finished is reset, so prompts keep growing. The second run shows the dialog (code 7 in
  // its log) and prompts 7.5.
  server.finished = false;
  EXPECT_EQ(Run(path), (std::vector<int>{16, 7, 1, 4}));
  EXPECT_EQ(server.prompts, (std::vector<AnsiString>{"2", "7.5"}));
}

// A run asks the user with each request that waits for the user's answer (a
// dialog, a choice, a message, a file, a point, a selection; also a value dialog
// that a test run accepts unseen), not with a prompt, a repaint or a command it
// runs: a read that asked is then no longer cut short by a signal.
TEST_F(MacroThreadTest, ARunAsksTheUserWithEachRequestThatWaitsForAnAnswer) {
  const char* const pictureInput = "w = 2; add_picture_input(\"W\", w, \"\"); run_picture_input();";
  const struct {
    const char* what;
    const char* body;
    bool asked;
    // Defaults to false, so only the case that sets it runs in test mode.
    bool testMode = false;
  } cases[] = {
      {"a prompt, a repaint, a command", "prompt(\"hi\"); refresh_drawing(); run_command(\"PROBE\");", false},
      {"a list", "a = pop_up(\"Pick\", \"A\", \"B\");", true},
      {"a value dialog", pictureInput, true},
      {"a value dialog accepted unseen", pictureInput, true, true},
      {"a field dialog", "dialog_box(\"T\", \"Width\", w);", true},
      {"a message", "dialog_box(\"Hello\");", true},
      {"a style choice", "add_pict_item(\"Dress\", \"\"); run_pict(\"Next\");", true},
      {"a measurement table", "a = measure_table(\"Misses\");", true},
      {"a point", "prompt_point(\"where\");", true},
      {"a selection", "s = newselection(\"OBJECT\"); get_user_selection(s);", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    server = ScriptedServer();
    // Each case starts a read on the test system. CutReadShort afterwards must be true exactly for
    // the case that never asks the user.
    services.system.BeginRead();
    MacroTestMode = c.testMode;
    Run(Write("asks.mac", std::string("double a, w;\nselection s;\nmain() {\n  ") + c.body + "\n}\n"));
    EXPECT_FALSE(server.failed);
    EXPECT_EQ(services.system.CutReadShort(), !c.asked);
  }
}

TEST_F(MacroThreadTest, FailedRunsAreReportedAndMarkedFailed) {
  const struct {
    const char* name;
    const char* text;  // null: the file does not exist
    const char* shown;
    bool failed;
  } cases[] = {
      {"empty.mac", "", nullptr, false},
      {"missing.mac", nullptr, "Cannot read the file ", true},
      {"syntax.mac", "main() {\n  d = 1;\n  e = = 2;\n}\n", "\nLine: 3\nColumn: ", true},
      {"runtime.mac", "main() { undefined_function(); }\n", "Error on code: ", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server = ScriptedServer();
    services.dialogs.shown.clear();
    // A null text leaves the file unwritten, so the run is handed a path that does not exist.
    const AnsiString path = c.text ? Write(c.name, c.text) : (dir.path() / c.name).string();
    Run(path);
    EXPECT_EQ(server.failed, c.failed);
    if (c.shown) {
      ASSERT_FALSE(services.dialogs.shown.empty());
      EXPECT_NE(services.dialogs.shown.back().find(c.shown), std::string::npos) << services.dialogs.shown.back();
    } else {
      EXPECT_TRUE(services.dialogs.shown.empty());
    }
  }
}

TEST_F(MacroThreadTest, ClosingReleasesAWaitingWorkerAndJoinsIt) {
  new MacroThread(Write("wait.mac", "main() { prompt_point(\"where\"); prompt(\"after\"); }\n"));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // Serves requests until the worker sits waiting for a drawing click that never comes.
  while (MacroInterface.Request.load() != Code::WaitClick && std::chrono::steady_clock::now() < deadline) {
    ServeMacroRequest(server);
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  ASSERT_EQ(MacroInterface.Request.load(), Code::WaitClick);
  // Stopping must release the blocked worker and join it before returning, since the checks below
  // expect no run active and the slot cleared.
  StopMacroThread();
  EXPECT_FALSE(MacroRunActive());
  EXPECT_EQ(MacroInterface.Request.load(), Code::None);
  EXPECT_TRUE(server.prompts.empty()) << "the stopped run went on";
  // Nothing is left pending for the next run.
  server = ScriptedServer();
  // A new run after the stop behaves as a first run, with the same three-code log as any
  // one-prompt macro.
  EXPECT_EQ(Run(Write("next.mac", "main() { prompt(\"x\"); }\n")), (std::vector<int>{16, 1, 4}));
}

// Serves each request by closing the program from inside it, as a close that the
// event loop of its dialog (or of a command it ran) serves does.
class ClosingServer : public ScriptedServer {
 public:
  // The four overrides close from inside a command, a point, a selection and the text dialog.
  void MacroRunCommand() override { Close(); }
  void MacroGetPoint() override { Close(); }
  void MacroSelect() override { Close(); }
  void MacroTextDialog() override { Close(); }
  void Close() {
    // Records whether the close really happened inside a request that was being served.
    servedWhenClosed = ServingMacroRequest();
    StopMacroThread();
    // The close ends the run as failed, which leaves the drawing to the user.
    SystemObject->MacroRunning = false;
    ++closes;
  }
  bool servedWhenClosed = false;
  int closes = 0;
};

// Closing from inside a served request must leave no wait behind, no request posted, no Wake
// release for the worker, and the statements after the call unrun.
TEST_F(MacroThreadTest, AStopWhileARequestIsServedLeavesNothingPendingOrResumed) {
  const struct {
    const char* what;
    const char* call;
  } cases[] = {
      {"a command run for the macro", "run_command(\"PROBE\")"},
      {"a point", "prompt_point(\"where\")"},
      {"a selection", "get_user_selection(s)"},
      {"the text dialog", "dialog_box(\"T\", \"Width\", w)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClosingServer closing;
    // The selection is created first so get_user_selection has s to work on.
    new MacroThread(Write("close.mac", std::string("double w;\nselection s;\nmain() {\n  s = newselection(\"OBJECT\");\n  ") +
                                           c.call + ";\n  prompt(\"after\");\n}\n"));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (closing.closes == 0 && std::chrono::steady_clock::now() < deadline) {
      ServeMacroRequest(closing);
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    ASSERT_EQ(closing.closes, 1);
    EXPECT_TRUE(closing.servedWhenClosed);
    EXPECT_FALSE(ServingMacroRequest());
    EXPECT_FALSE(MacroRunActive());
    // No wait follows the stopped request, and the worker is not woken again.
    EXPECT_EQ(MacroInterface.Request.load(), Code::None);
    EXPECT_FALSE(ServeMacroRequest(closing));
    EXPECT_FALSE(services.system.MacroRunning);
    // try_acquire must fail: a pending release would wake a worker of the next run.
    EXPECT_FALSE(MacroInterface.Wake.try_acquire());
    EXPECT_TRUE(closing.prompts.empty()) << "the stopped run went on";
  }
}

TEST_F(MacroThreadTest, StoppingEndsALongCountedLoop) {
  new MacroThread(Write("count.mac",
                        "double x;\nmain() {\n  double i;\n  prompt(\"before\");\n"
                        "  for (i = 0; i < 1e300; i = i + 1) { x = x + i; }\n  prompt(\"after\");\n}\n"));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (server.prompts.empty() && std::chrono::steady_clock::now() < deadline) {
    ServeMacroRequest(server);
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  ASSERT_EQ(server.prompts, (std::vector<AnsiString>{"before"}));
  // Gives the worker time to enter the loop before the stop.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  StopMacroThread();
  EXPECT_FALSE(MacroRunActive());
  // One more serve shows that nothing the stopped run could still post reaches the server.
  ServeMacroRequest(server);
  EXPECT_EQ(server.prompts, (std::vector<AnsiString>{"before"})) << "the stopped run went on";
}

TEST_F(MacroThreadTest, ResumeWithNothingPendingDoesNothing) {
  // With no run, resuming must neither set MacroRunning nor release Wake, and a drawing click is
  // not taken.
  services.system.MacroRunning = false;
  ResumeMacroThread();
  EXPECT_FALSE(services.system.MacroRunning);
  EXPECT_FALSE(ResumeOnDrawingClick());
  EXPECT_FALSE(MacroInterface.Wake.try_acquire());
}

TEST_F(MacroThreadTest, ResultSelectionTakesWhatTheLastCommandMadeInDrawingOrder) {
  DrawingData& drawing = *CurrentDrawing();
  AddOutline(drawing, "..", {{0, 0}, {1, 1}});
  BorlandRunCommand host;
  SelectObj tool{FuncOptions{}};
  // Without a drawing snapshot there is nothing to compare against, so no object is picked.
  host.GetResultSelection(&tool);
  EXPECT_TRUE(tool.Items.empty()) << "no command has run yet";
  // A snapshot equal to the drawing means the last command added nothing.
  MacroInterface.DrawingSnapshot = drawing.Clone();
  host.GetResultSelection(&tool);
  EXPECT_TRUE(tool.Items.empty()) << "the command made nothing";
  ObjectClass* first = AddOutline(drawing, "..", {{2, 2}, {3, 3}});
  ObjectClass* second = AddOutline(drawing, "...", {{4, 4}, {5, 5}, {6, 4}});
  // The two outlines added after the snapshot are picked in drawing order; the tool keeps its
  // newest pick first, so second comes before first.
  host.GetResultSelection(&tool);
  // Picked in drawing order: an object tool keeps its newest pick first.
  ASSERT_EQ(tool.Items.size(), 2u);
  EXPECT_EQ(tool.Items[0].object, second);
  EXPECT_EQ(tool.Items[1].object, first);
  // Clears the picks the tool holds on the drawing's objects.
  tool.UnselectAll(false, false);
}

// ---- Measurement tables ----

class MeasureTableTest : public MacroThreadTest {
 protected:
  // Writes a table named tableName with four entries. The third field names the macro variable
  // each entry sets: waist, sleeve[2] and hip match regardless of letter case, and "nothing"
  // matches no variable.
  AnsiString Table(const std::string& name, const std::string& tableName) {
    MmtData table;
    table.Name = tableName;
    table.Add("Waist", 10, "waist", "");
    table.Add("Sleeve", 3, "Sleeve[2]", "");
    table.Add("Hip", 4, "HIP", "");
    table.Add("Other", 5, "nothing", "");
    return Write(name, MeasurementTableToText(table));
  }
  // loaded receives measure_table's result, 1 when the table was applied. sleeve[0] stays 0
  // because only sleeve[2] is named.
  static constexpr char kMacro[] =
      "double waist, hip, loaded;\ndouble sleeve[1];\n"
      "main() { loaded = measure_table(\"Misses\");\n"
      "  prompt(loaded); prompt(waist); prompt(sleeve[0]); prompt(sleeve[2]); prompt(hip); }\n";
};

// In inches the values pass through as stored. In centimeters each is multiplied by 2.54, so 10
// gives 25.4, 3 gives 7.62 and 4 gives 10.16. In test mode the raw values are kept whatever the
// units.
TEST_F(MeasureTableTest, SetsTheNamedElementsInDisplayUnits) {
  const struct {
    int units;
    bool testMode;
    std::vector<AnsiString> prompts;
  } cases[] = {
      {duInches, false, {"1", "10", "0", "3", "4"}},
      {duCentimeters, false, {"1", "25.4", "0", "7.62", "10.16"}},
      {duCentimeters, true, {"1", "10", "0", "3", "4"}},
  };
  for (const auto& c : cases) {
    server = ScriptedServer();
    server.chosenFile = Table("misses.mtb", "Misses");
    services.system.Units = c.units;
    services.system.TestMode = c.testMode;
    // Cleared so the check below shows the run itself set the required table name.
    services.system.MeasureTableKind.RequiredTableName.clear();
    CurrentDrawing()->Notes.clear();
    const std::vector<int> log = Run(Write("m.mac", kMacro));
    EXPECT_EQ(log, (std::vector<int>{16, 12, 16, 1, 1, 1, 1, 1, 4}));
    EXPECT_EQ(server.prompts, c.prompts);
    // The drawing notes gain the table's name, taken from the file name misses.mtb.
    EXPECT_EQ(CurrentDrawing()->Notes, "\nMeasurement Table: misses\n\n");
    // The file dialog was asked for tables of that name.
    EXPECT_EQ(services.system.MeasureTableKind.RequiredTableName, "Misses");
  }
}

// Both refusals leave every variable, loaded included, at 0.
TEST_F(MeasureTableTest, RefusedWithoutChangingAVariable) {
  const struct {
    const char* what;
    const char* tableName;
    bool recording;
    std::vector<int> log;
    std::vector<std::string> shown;
  } cases[] = {
      {"another letter case", "MISSES", false, {16, 12, 16, 1, 1, 1, 1, 1, 4},
       {"Inform Measurement table doesn't match macros measurement table|Vestrel"}},
      {"a log is recorded", "Misses", true, {16, 1, 1, 1, 1, 1, 4}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    server = ScriptedServer();
    server.chosenFile = Table("misses.mtb", c.tableName);
    recorder->recording = c.recording;
    services.dialogs.shown.clear();
    EXPECT_EQ(Run(Write("m.mac", kMacro)), c.log);
    EXPECT_EQ(server.prompts, (std::vector<AnsiString>{"0", "0", "0", "0", "0"}));
    EXPECT_EQ(services.dialogs.shown, c.shown);
  }
}

}  // namespace
