// The main window's idle timer as the user meets it, in the program's own main
// window (offscreen), built and started as the entry function does:
// - how often the user-interface thread wakes while the program waits for the
//   user: no command, Line before its first point, Poly after one point (counted
//   as the thread's voluntary context switches over two seconds of the event loop);
// - how long a macro's requests take to be served: a macro that prints a line on
//   each of 500 passes, as a pattern's macro reports its progress, or refreshes
//   the drawing, run as the DebugMacro command runs it, to the end of the run;
// - how long a run file takes to be replayed: 200 recorded Line commands of two
//   clicks each, given with "-RunFile=" as the user gives it.
// Each iteration starts a fresh main window on a fresh profile.
#include <benchmark/benchmark.h>

#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>

#include "bench/bench_application.h"
#include "bench/bench_process.h"
#include "core/command_palette.h"
#include "core/mouse_guard.h"
#include "core/system_abstract.h"
#include "foundation/settings_store.h"
#include "macro/macro_thread.h"
#include "model/drawing.h"
#include "model/undo_store.h"
#include "tests/support/test_env.h"
#include "ui/application.h"
#include "ui/main_window.h"

namespace {

using Clock = std::chrono::steady_clock;

// The program on a fresh profile whose display units and start choices are made,
// so that start-up asks nothing; `commandLine` as the user typed it.
class Program {
 public:
  explicit Program(const std::string& commandLine = {})
      : homeEnv_("HOME", home_.str()),
        configEnv_("XDG_CONFIG_HOME", (home_.path() / ".config").string()),
        documentsEnv_("XDG_DOCUMENTS_DIR", std::nullopt) {
    BenchApplication();
    CreateProgramSettings();
    ProgramSettings->WriteFloat("Units", 1);
    ProgramSettings->WriteFloat("ShowStartForm", 0);
    ProgramSettings->WriteFloat("StartFormOption", 1);
    ProgramSettings->WriteFloat("TipOfTheDay", 0);
    ProgramSettings->Save();
    ReleaseProgramSettings();
    CreateProgramSettings();
    CreateServices();
    CommandLine = commandLine;
    form_ = std::make_unique<TForm1>();
    form_->showMaximized();
  }
  ~Program() {
    SystemObject->ShutDown();
    DeleteServices();
    form_.reset();
    StartupStage = 0;
    CommandLine.clear();
    MouseEventsStopped = false;
    ReleaseProgramSettings();
    UndoStore.Reset();
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  const std::filesystem::path& Home() const { return home_.path(); }

 private:
  testsupport::ScopedTempDir home_;
  testsupport::ScopedEnv homeEnv_;
  testsupport::ScopedEnv configEnv_;
  testsupport::ScopedEnv documentsEnv_;
  std::unique_ptr<TForm1> form_;
};

// Runs the event loop until `done` holds (checked every millisecond) or ten
// seconds have gone; false on the time-out.
template <class Done>
bool RunUntil(Done done) {
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  QEventLoop loop;
  QTimer check;
  check.setInterval(1);
  QObject::connect(&check, &QTimer::timeout, &loop, [&] {
    if (done() || Clock::now() > deadline) loop.quit();
  });
  check.start();
  if (!done()) loop.exec();
  return done();
}

// Runs the event loop, and nothing else, for that long.
void RunFor(std::chrono::milliseconds time) {
  QEventLoop loop;
  QTimer::singleShot(time, &loop, &QEventLoop::quit);
  loop.exec();
}

// The voluntary context switches of the calling thread so far: how often it slept
// and was woken.
long VoluntarySwitches() {
  std::ifstream status("/proc/thread-self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stol(line.substr(24));
  return -1;
}

// Wake-ups of the user-interface thread a second while the program waits: 0, no
// command; 1, Line before its first point; 2, Poly after one point.
void BM_WakeUpsWhileWaitingForTheUser(benchmark::State& state) {
  constexpr auto kWatched = std::chrono::seconds(2);
  double wakeUps = 0;
  for (auto _ : state) {
    Program program;
    if (!RunUntil([] { return StartupStage == 3; })) return state.SkipWithError("start-up did not end");
    SystemAbstract& system = *SystemObject;
    if (state.range(0) == 1) system.RunCommand("LINE", false);
    if (state.range(0) == 2) {
      system.RunCommand("POLY", false);
      system.OnMouseMove(1.0, 1.0);
      system.OnMouseClick();
    }
    if (state.range(0) != 0 && !system.CurrentCommand()) return state.SkipWithError("the command did not start");
    RunFor(std::chrono::milliseconds(200));  // settles
    const long before = VoluntarySwitches();
    RunFor(kWatched);
    wakeUps += static_cast<double>(VoluntarySwitches() - before) / std::chrono::duration<double>(kWatched).count();
    state.SetIterationTime(std::chrono::duration<double>(kWatched).count());
  }
  state.counters["wakeups_per_s"] = wakeUps / static_cast<double>(state.iterations());
  state.counters["load"] = LoadAverage();
}
BENCHMARK(BM_WakeUpsWhileWaitingForTheUser)
    ->ArgName("state")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(2);

// A macro's 500 requests, from the command's start to the end of the run: a line
// printed on each pass (0), or the drawing refreshed (1), which costs the
// user-interface thread next to nothing, so that the hand-off itself shows.
void BM_MacroRequests(benchmark::State& state) {
  constexpr int kRequests = 500;
  const char* request = state.range(0) == 0 ? "prompt(\"step\")" : "refresh_drawing()";
  double perRequest = 0;
  for (auto _ : state) {
    Program program;
    if (!RunUntil([] { return StartupStage == 3; })) return state.SkipWithError("start-up did not end");
    const std::filesystem::path macro = program.Home() / "progress.mac";
    std::ofstream(macro) << "double i;\nmain() {\n  for (i = 0; i < " << kRequests << "; i = i + 1) { " << request
                         << "; }\n}\n";
    SystemAbstract& system = *SystemObject;
    system.MacroFileName = macro.string();
    const auto start = Clock::now();
    system.RunCommand("DEBUGMACRO", false);
    if (!RunUntil([] { return !MacroRunActive() && !SystemObject->CurrentCommand(); }))
      return state.SkipWithError("the macro did not end");
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (system.MacroRunFailed) return state.SkipWithError("the macro failed");
    state.SetIterationTime(seconds);
    perRequest += seconds / kRequests;
  }
  state.counters["us_per_request"] = perRequest / static_cast<double>(state.iterations()) * 1e6;
  state.counters["load"] = LoadAverage();
}
BENCHMARK(BM_MacroRequests)->ArgName("refresh")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// A run file of 200 Line commands given on the command line, from the first
// entry's line to the last: the pace of the replay, start-up left out.
void BM_RunFileReplay(benchmark::State& state) {
  constexpr int kEntries = 200;
  const testsupport::ScopedTempDir dir;
  const std::string runFile = (dir.path() / "lines.yaml").string();
  {
    std::ofstream out(runFile, std::ios::binary);
    for (int i = 0; i < kEntries; ++i)
      out << "- Command: LINE\n  Inputs:\n  - Type: Mouse\n    X: " << i << "\n    Y: 0\n"
          << "  - Type: Mouse\n    X: " << i << "\n    Y: 10\n";
  }
  const auto lines = [] {
    const DrawingData* drawing = SystemAbstract::CurrentDrawing();
    return drawing ? drawing->ObjectCount() : 0;
  };
  double perEntry = 0;
  for (auto _ : state) {
    Program program("-RunFile=" + runFile);
    if (!RunUntil([&] { return lines() >= 1; })) return state.SkipWithError("the replay did not start");
    const auto start = Clock::now();
    if (!RunUntil([&] { return lines() >= kEntries && !SystemObject->Replaying; }))
      return state.SkipWithError("the replay did not end");
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    perEntry += seconds / (kEntries - 1);
  }
  state.counters["ms_per_entry"] = perEntry / static_cast<double>(state.iterations()) * 1e3;
  state.counters["load"] = LoadAverage();
}
BENCHMARK(BM_RunFileReplay)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
