// The program itself, started as a user would start an unattended run.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <unistd.h>

#include "foundation/settings_store.h"
#include "foundation/yaml_reader.h"
#include "model/drawing.h"
#include "model/drawing_yaml.h"
#include "tests/support/test_env.h"
#include "tests/ui/ui_test_app.h"

namespace {

// Starts the program as a user whose home is `home` would, with no display.
// `inChild` runs in the new process before the program is loaded (a limit to set).
void StartInHome(QProcess& program, const testsupport::ScopedTempDir& home, const QStringList& arguments,
                 const std::function<void()>& inChild = {}) {
  const std::filesystem::path suppressions = home.path() / "lsan.supp";
  std::ofstream(suppressions) << "leak:libfontconfig.so\n";
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("HOME", QString::fromStdString(home.str()));
  environment.insert("XDG_CONFIG_HOME", QString::fromStdString((home.path() / ".config").string()));
  environment.remove("XDG_DOCUMENTS_DIR");
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  environment.insert("LSAN_OPTIONS", QString::fromStdString("suppressions=" + suppressions.string()));
  program.setProcessEnvironment(environment);
  program.setWorkingDirectory(QString::fromStdString(home.str()));
  if (inChild) program.setChildProcessModifier(inChild);
  program.start(VESTREL_PROGRAM, arguments);
}

// A file-size limit (ulimit -f) for the started program, as StartInHome's inChild.
std::function<void()> FileSizeLimit(rlim_t bytes) {
  return [bytes] {
    const rlimit limit{bytes, bytes};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  };
}

// The settings of a user whose display units are chosen: start-up asks nothing.
void ChooseUnits(const testsupport::ScopedTempDir& home) {
  testsupport::ScopedEnv homeEnv("HOME", home.str());
  testsupport::ScopedEnv documents("XDG_DOCUMENTS_DIR", std::nullopt);
  testsupport::ScopedEnv config("XDG_CONFIG_HOME", (home.path() / ".config").string());
  CreateProgramSettings().WriteFloat("Units", 1);
  ASSERT_TRUE(ReleaseProgramSettings());
}

// A setting as the program left it in the user's settings; "" when not stored.
AnsiString StoredSetting(const testsupport::ScopedTempDir& home, const AnsiString& key) {
  testsupport::ScopedEnv homeEnv("HOME", home.str());
  testsupport::ScopedEnv documents("XDG_DOCUMENTS_DIR", std::nullopt);
  testsupport::ScopedEnv config("XDG_CONFIG_HOME", (home.path() / ".config").string());
  const AnsiString value = CreateProgramSettings().ReadString(key, "");
  DiscardProgramSettings();
  return value;
}

// The processor time the process has used so far, in clock ticks; -1 once it is gone.
long CpuTicks(qint64 pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat;
  if (!std::getline(in, stat)) return -1;
  // The fields after the command's name in parentheses; utime and stime are the
  // 12th and 13th of them.
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string field;
  long ticks = 0;
  for (int n = 1; n <= 13 && fields >> field; ++n)
    if (n >= 12) ticks += std::stol(field);
  return ticks;
}

// Waits until each program has stopped working (a dialog waits for an answer): its
// processor time has grown by no more than a tick for half a second. A loaded
// machine only makes this take longer.
void WaitUntilIdle(const std::vector<qint64>& pids) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (const qint64 pid : pids) {
    long last = CpuTicks(pid);
    int quiet = 0;
    while (quiet < 5 && last >= 0 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      const long now = CpuTicks(pid);
      quiet = now - last <= 1 ? quiet + 1 : 0;
      if (quiet == 0) last = now;
    }
  }
}

// Tells when each program has opened a file of its own (the macro it runs, read
// once its start-up has acted on the command line). Watching starts as the files
// are added, before the programs start, so that no opening is missed.
class OpenWatch {
 public:
  OpenWatch() : events_(inotify_init1(IN_CLOEXEC | IN_NONBLOCK)) {}
  ~OpenWatch() {
    if (events_ >= 0) ::close(events_);
  }
  OpenWatch(const OpenWatch&) = delete;
  OpenWatch& operator=(const OpenWatch&) = delete;

  // The file must exist.
  void Add(const std::filesystem::path& file) { watches_.push_back(inotify_add_watch(events_, file.c_str(), IN_OPEN)); }
  // False when some file was not opened in time.
  bool WaitForAll() {
    std::vector<int> opened;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (opened.size() < watches_.size() && std::chrono::steady_clock::now() < deadline) {
      pollfd wait{events_, POLLIN, 0};
      if (::poll(&wait, 1, 500) <= 0) continue;
      alignas(inotify_event) char buffer[4096];
      const ssize_t got = ::read(events_, buffer, sizeof buffer);
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if (std::find(opened.begin(), opened.end(), event->wd) == opened.end()) opened.push_back(event->wd);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    return events_ >= 0 && opened.size() == watches_.size();
  }

 private:
  int events_;
  std::vector<int> watches_;
};

// Counts the whole-file writes into a folder from now until Count: each makes a
// temporary file of its own there (named after the target, ".vestrel-" and a unique
// tail) before it takes the target's name. The temporary files are counted, not the
// renames: events of the same name may be told as one.
class WholeFileWrites {
 public:
  explicit WholeFileWrites(const std::filesystem::path& folder) : events_(inotify_init1(IN_CLOEXEC | IN_NONBLOCK)) {
    inotify_add_watch(events_, folder.c_str(), IN_CREATE);
  }
  ~WholeFileWrites() {
    if (events_ >= 0) ::close(events_);
  }
  WholeFileWrites(const WholeFileWrites&) = delete;
  WholeFileWrites& operator=(const WholeFileWrites&) = delete;

  int Count() {
    alignas(inotify_event) char buffer[4096];
    for (ssize_t got; (got = ::read(events_, buffer, sizeof buffer)) > 0;) {
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if (event->len > 0 && std::string_view(event->name).find(".vestrel-") != std::string_view::npos) ++count_;
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    return events_ >= 0 ? count_ : -1;
  }

 private:
  int events_;
  int count_ = 0;
};

// A name as standard error writes it, read back as a shell reads it: single-quoted
// parts (a quote inside written as '\''), or the name as it stands. The name ends at
// the line's end outside quotes.
std::string NameAt(const std::string& text, std::size_t at) {
  std::string name;
  for (bool quoted = false; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '\'')
      quoted = !quoted;
    else if (c == '\\' && !quoted && at + 1 < text.size())
      name += text[++at];
    else if (c == '\n' && !quoted)
      break;
    else
      name += c;
  }
  return name;
}

// The file named on the program's standard error as the recovered copy; "" when none.
std::string RecoveredCopy(const std::string& errors) {
  const std::string said = "Vestrel: unsaved changes written to ";
  const auto at = errors.find(said);
  if (at == std::string::npos) return "";
  return NameAt(errors, at + said.size());
}

// Waits for the program to end and expects it to have ended by itself with status 0.
// Returns what it wrote on standard error.
std::string EndedCleanly(QProcess& program) {
  const bool ended = program.waitForFinished(60000);
  const std::string errors = program.readAllStandardError().toStdString();
  EXPECT_TRUE(ended) << "the program did not end";
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << errors;
  EXPECT_EQ(program.exitCode(), 0) << errors;
  return errors;
}

// The number of objects of the final drawing the program wrote to "out.yaml" in its
// home; -1 when it wrote none.
int FinalDrawingObjects(const testsupport::ScopedTempDir& home) {
  Yaml document;
  if (!document.LoadFile((home.path() / "out.yaml").string())) return -1;
  DrawingData read;
  DrawingFromYaml(&read, *document.Root());
  return read.ObjectCount();
}

TEST(Program, UnattendedRunWritesTheEmptyDrawingWhenClosed) {
  testsupport::ScopedTempDir home;
  ChooseUnits(home);
  // Given no file, the Macro command that an unattended start runs would ask for one.
  std::ofstream(home.path() / "empty.mac");
  QProcess program;
  StartInHome(program, home, {"-Test", "-SaveDrawing=out.yaml", "-DontSaveOnExit=1", "empty.mac"});
  ASSERT_TRUE(program.waitForStarted(10000));
  // The unattended save is set up once start-up has acted on the command line; give
  // a loaded machine time to get there before asking the program to close.
  std::this_thread::sleep_for(std::chrono::seconds(8));
  program.terminate();
  ASSERT_TRUE(program.waitForFinished(60000)) << program.readAllStandardError().toStdString();
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();

  const std::filesystem::path out = home.path() / "out.yaml";
  ASSERT_TRUE(std::filesystem::exists(out));
  Yaml document;
  ASSERT_TRUE(document.LoadFile(out.string()));
  DrawingData read;
  DrawingFromYaml(&read, *document.Root());
  EXPECT_EQ(read.ObjectCount(), 0);
  EXPECT_EQ(read.Layer(23).name, "Layer23");
}

// File > Exit in a replayed run ends the program once its command has ended, as the
// window's close box would: the final drawing is written and the status is 0.
TEST(Program, FileExitInARunFileEndsTheProgram) {
  testsupport::ScopedTempDir home;
  ChooseUnits(home);
  std::ofstream(home.path() / "empty.mac");
  std::ofstream(home.path() / "run.yaml") << "- Command: QUIT\n";
  QProcess program;
  StartInHome(program, home, {"-RunFile=run.yaml", "-DontSaveOnExit=1", "-SaveDrawing=out.yaml", "empty.mac"});
  ASSERT_TRUE(program.waitForStarted(10000));
  EndedCleanly(program);
  EXPECT_EQ(FinalDrawingObjects(home), 0);
}

// A termination signal while a pre-designed garment's measurement dialog waits ends
// the program as a close without a dialog does: the run stops where it was, the
// final drawing and the settings are written, and the exit status is 0.
TEST(Program, ASignalWhileAMacrosDialogWaitsEndsTheProgramCleanly) {
  const std::filesystem::path skirt = std::filesystem::path(VESTREL_PROGRAM).parent_path().parent_path() /
                                      "Shared" / "Designers" / "Vestrel Basics" / "Skirt.mac";
  ASSERT_TRUE(std::filesystem::exists(skirt));
  struct Run {
    Run(int s, const char* n) : signal(s), name(n) {}
    int signal;
    const char* name;
    testsupport::ScopedTempDir home;
    QProcess program;
  };
  Run runs[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};
  // Each program runs its own copy, so that the copy's first opening tells when
  // that program's worker reads it.
  OpenWatch opens;
  for (Run& run : runs) {
    ChooseUnits(run.home);
    const std::filesystem::path macro = run.home.path() / "Skirt.mac";
    std::filesystem::copy_file(skirt, macro);
    opens.Add(macro);
    StartInHome(run.program, run.home, {"-SaveDrawing=out.yaml", "Skirt.mac"});
    ASSERT_TRUE(run.program.waitForStarted(10000));
  }
  ASSERT_TRUE(opens.WaitForAll()) << "a program never ran its macro";
  // From the reading of the file to the open dialog is a few milliseconds of work.
  std::this_thread::sleep_for(std::chrono::seconds(2));
  for (Run& run : runs) ::kill(static_cast<pid_t>(run.program.processId()), run.signal);

  for (Run& run : runs) {
    SCOPED_TRACE(run.name);
    EndedCleanly(run.program);
    EXPECT_EQ(FinalDrawingObjects(run.home), 0) << "no final drawing, or the run went on past its dialog";
    EXPECT_NE(StoredSetting(run.home, "DxfScale"), "") << "the settings were not written";
  }
}

// Nobody answers a signal: whatever waits for the user when it comes (a macro's
// list, style choice or file dialog, the save question that New asks, the Save As
// dialog), the program ends by itself with status 0, the final drawing and the
// settings written, and the unsaved drawing in a recovered copy that standard error
// names ("-DontSaveOnExit=" writes none). Each macro draws a line, waits, and
// would draw a last line after.
TEST(Program, ASignalWhateverWaitsEndsTheProgramAndKeepsTheUnsavedDrawing) {
  const struct {
    const char* what;
    const char* wait;
    int objects;  // what the drawing holds when the signal comes
    bool dontSave = false;
    const char* option = nullptr;  // one more start option
  } situations[] = {
      {"a list", "w = pop_up(\"Pick\", \"A\", \"B\");", 1},
      {"a style choice", "add_pict_item(\"Dress\", \"\"); run_pict(\"Next\");", 1},
      {"a file dialog", "w = measure_table(\"Misses\");", 1},
      {"the save question", "var_push(5, 6); var_push(7, 8); run_command(\"LINE\"); run_command(\"NEW\");", 2},
      {"the Save As dialog", "run_command(\"SAVEAS\");", 1},
      {"a list, told not to save", "w = pop_up(\"Pick\", \"A\", \"B\");", 1, true},
      // A close while recording asks nothing, but the work is still the user's.
      {"a list, while recording", "w = pop_up(\"Pick\", \"A\", \"B\");", 1, false, "-TraceCommand=log.yaml"},
  };
  const std::pair<int, const char*> endings[] = {{SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}, {SIGINT, "SIGINT"}};
  struct Run {
    testsupport::ScopedTempDir home;
    QProcess program;
  };
  // One signal at a time, every situation at once.
  for (const auto& [signal, signalName] : endings) {
    SCOPED_TRACE(signalName);
    std::vector<std::unique_ptr<Run>> runs;
    OpenWatch opens;
    for (const auto& situation : situations) {
      auto run = std::make_unique<Run>();
      ChooseUnits(run->home);
      const std::filesystem::path macro = run->home.path() / "waits.mac";
      std::ofstream(macro) << "double w;\nmain() {\n"
                           << "  newobject(\"POLY\"); addpoint(1, 2, \"LINE\"); addpoint(3, 4, \"LINE\");\n  "
                           << situation.wait
                           << "\n  newobject(\"POLY\"); addpoint(9, 9, \"LINE\"); addpoint(11, 11, \"LINE\");\n}\n";
      opens.Add(macro);
      QStringList arguments = {"-SaveDrawing=out.yaml", "waits.mac"};
      if (situation.dontSave) arguments.prepend("-DontSaveOnExit=1");
      if (situation.option) arguments.prepend(situation.option);
      StartInHome(run->program, run->home, arguments);
      ASSERT_TRUE(run->program.waitForStarted(10000));
      runs.push_back(std::move(run));
    }
    ASSERT_TRUE(opens.WaitForAll()) << "a program never ran its macro";
    std::vector<qint64> pids;
    for (const auto& run : runs) pids.push_back(run->program.processId());
    WaitUntilIdle(pids);
    for (const qint64 pid : pids) ::kill(static_cast<pid_t>(pid), signal);

    for (std::size_t i = 0; i < runs.size(); ++i) {
      const auto& situation = situations[i];
      Run& run = *runs[i];
      SCOPED_TRACE(situation.what);
      const std::string errors = EndedCleanly(run.program);
      EXPECT_EQ(FinalDrawingObjects(run.home), situation.objects) << "-1: no final drawing";
      EXPECT_NE(StoredSetting(run.home, "DxfScale"), "") << "the settings were not written";

      const std::string copy = RecoveredCopy(errors);
      if (situation.dontSave) {
        EXPECT_EQ(copy, "");
        EXPECT_FALSE(std::filesystem::exists(run.home.path() / "Documents" / "Vestrel" / "Personal Files" / "Patterns"));
        continue;
      }
      ASSERT_NE(copy, "") << errors;
      EXPECT_EQ(std::filesystem::path(copy).parent_path(),
                run.home.path() / "Documents" / "Vestrel" / "Personal Files" / "Patterns");
      EXPECT_NE(copy.find("NONAME (recovered "), std::string::npos) << copy;
      std::ifstream in(copy, std::ios::binary);
      const std::string pattern(std::istreambuf_iterator<char>(in), {});
      EXPECT_NE(pattern.find("addpoint(1,2,"), std::string::npos);
      EXPECT_NE(pattern.find("addpoint(3,4,"), std::string::npos);
      EXPECT_EQ(pattern.find("addpoint(5,6,") != std::string::npos, situation.objects == 2);
      EXPECT_EQ(pattern.find("addpoint(9,9,"), std::string::npos) << "the run went on past its wait";
    }
  }
}

// A signal in the first second of start-up, with the handlers in place, ends the
// program by itself: before, while or after the command line is acted on, and never
// by running the command line's macro, whose list would wait for an answer.
TEST(Program, ASignalInTheFirstSecondOfStartUpEndsTheProgram) {
  struct Run {
    explicit Run(int ms) : delay(ms) {}
    std::chrono::milliseconds delay;
    testsupport::ScopedTempDir home;
    QProcess program;
  };
  Run runs[] = {Run(0), Run(250), Run(500), Run(1000)};
  std::vector<std::thread> senders;
  for (Run& run : runs) {
    ChooseUnits(run.home);
    std::ofstream(run.home.path() / "asks.mac") << "double w;\nmain() {\n  w = pop_up(\"Pick\", \"A\", \"B\");\n}\n";
    StartInHome(run.program, run.home, {"asks.mac"});
    ASSERT_TRUE(run.program.waitForStarted(10000));
  }
  for (Run& run : runs) {
    // The handlers are in place once the process catches SIGTERM (bit 15 of SigCgt).
    const std::string status = "/proc/" + std::to_string(run.program.processId()) + "/status";
    bool caught = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!caught && std::chrono::steady_clock::now() < deadline) {
      std::ifstream in(status);
      for (std::string line; std::getline(in, line);)
        if (line.rfind("SigCgt:", 0) == 0) caught = (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1;
      if (!caught) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(caught) << "the program never caught SIGTERM";
    const qint64 pid = run.program.processId();
    senders.emplace_back([pid, delay = run.delay] {
      std::this_thread::sleep_for(delay);
      ::kill(static_cast<pid_t>(pid), SIGTERM);
    });
  }
  for (std::thread& sender : senders) sender.join();
  for (Run& run : runs) {
    SCOPED_TRACE(run.delay.count());
    EndedCleanly(run.program);
    EXPECT_EQ(StoredSetting(run.home, "Units"), "1") << "the settings were damaged";
  }
}

// A close at any moment of the first start, the units question open or not,
// leaves the settings file as it was and ends the program.
TEST(Program, TerminatedDuringTheFirstStartStoresNoSettings) {
  for (const bool userFile : {false, true}) {
    SCOPED_TRACE(userFile ? "settings of the user's own, units never chosen" : "no settings");
    testsupport::ScopedTempDir home;
    std::filesystem::path settingsFile;
    {
      testsupport::ScopedEnv homeEnv("HOME", home.str());
      testsupport::ScopedEnv documents("XDG_DOCUMENTS_DIR", std::nullopt);
      testsupport::ScopedEnv config("XDG_CONFIG_HOME", (home.path() / ".config").string());
      Sql& store = CreateProgramSettings();
      settingsFile = store.FilePath();
      if (userFile) {
        store.WriteFloat("OffsetDist", 2.5);
        store.WriteString("PointName", "0");
        ASSERT_TRUE(ReleaseProgramSettings());
      } else {
        DiscardProgramSettings();
      }
    }
    const bool existed = std::filesystem::exists(settingsFile);
    ASSERT_EQ(existed, userFile);
    std::string before;
    if (existed) {
      std::ifstream in(settingsFile, std::ios::binary);
      before.assign(std::istreambuf_iterator<char>(in), {});
    }

    QProcess program;
    StartInHome(program, home, {});
    ASSERT_TRUE(program.waitForStarted(10000));
    // Long enough on a loaded machine for the units question to be open; whether it
    // is or start-up is earlier still, the outcome must be the same.
    std::this_thread::sleep_for(std::chrono::seconds(4));
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(60000)) << "the program did not end";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);

    ASSERT_EQ(std::filesystem::exists(settingsFile), existed);
    if (existed) {
      std::ifstream in(settingsFile, std::ios::binary);
      const std::string after(std::istreambuf_iterator<char>(in), {});
      EXPECT_EQ(after, before);
    }
  }
}

// The files of a folder, by name; none when it does not exist.
std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  if (std::filesystem::is_directory(folder))
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A pattern named on the command line (as a file manager's "open with" passes it)
// runs into an unnamed drawing that the pattern file makes again: a log-out with
// nothing changed since writes no recovered copy of it.
TEST(Program, APatternNamedOnTheCommandLineIsNoUnsavedWork) {
  testsupport::ScopedTempDir home;
  ChooseUnits(home);
  std::filesystem::create_directories(home.path() / "jobs");
  const std::filesystem::path skirt = home.path() / "jobs" / "skirt.ves";
  std::ofstream(skirt) << "main() {\n  newobject(\"POLY\"); addpoint(1, 2, \"LINE\"); addpoint(3, 4, \"LINE\");\n}\n";
  OpenWatch opens;
  opens.Add(skirt);
  QProcess program;
  StartInHome(program, home, {"-SaveDrawing=out.yaml", "jobs/skirt.ves"});
  ASSERT_TRUE(program.waitForStarted(10000));
  ASSERT_TRUE(opens.WaitForAll()) << "the program never ran the pattern";
  WaitUntilIdle({program.processId()});
  ::kill(static_cast<pid_t>(program.processId()), SIGTERM);

  const std::string errors = EndedCleanly(program);
  EXPECT_EQ(FinalDrawingObjects(home), 1) << "the pattern ran";
  EXPECT_EQ(RecoveredCopy(errors), "") << errors;
  EXPECT_EQ(FilesIn(home.path() / "Documents" / "Vestrel" / "Personal Files" / "Patterns"),
            std::vector<std::string>{});
}

// A log-out while a pattern named on the command line is still being read stops
// the read part-way: what it drew so far is nobody's work, so no recovered copy is
// written and the pattern keeps its bytes. The pattern draws a piece and then reads
// on without end, so that the signal always comes part-way; the final drawing
// shows that the piece was read before it.
TEST(Program, ASignalWhileAPatternIsReadWritesNoCopy) {
  testsupport::ScopedTempDir home;
  ChooseUnits(home);
  std::filesystem::create_directories(home.path() / "jobs");
  const std::filesystem::path coat = home.path() / "jobs" / "coat.ves";
  const std::string text = "double x;\nmain() {\n  newobject(\"POLY\"); addpoint(1, 2, \"LINE\"); addpoint(3, 4, \"LINE\");\n"
                           "  x = 0; while (1) { x = x + 1; }\n}\n";
  std::ofstream(coat) << text;
  OpenWatch opens;
  opens.Add(coat);
  QProcess program;
  StartInHome(program, home, {"-SaveDrawing=out.yaml", "jobs/coat.ves"});
  ASSERT_TRUE(program.waitForStarted(10000));
  ASSERT_TRUE(opens.WaitForAll()) << "the program never read the pattern";
  // Drawing the piece is a few milliseconds of work; the read goes on for ever.
  std::this_thread::sleep_for(std::chrono::seconds(2));
  ::kill(static_cast<pid_t>(program.processId()), SIGTERM);

  const std::string errors = EndedCleanly(program);
  EXPECT_EQ(FinalDrawingObjects(home), 1) << "the piece was read before the signal";
  EXPECT_EQ(RecoveredCopy(errors), "") << errors;
  EXPECT_EQ(FilesIn(home.path() / "Documents" / "Vestrel" / "Personal Files" / "Patterns"),
            std::vector<std::string>{});
  EXPECT_EQ(FilesIn(home.path() / "jobs"), std::vector<std::string>{"coat.ves"});
  std::ifstream in(coat, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
}

// Under a file-size limit (ulimit -f) the recovered copy that passes it fails as a
// write does: the close says so and why, leaves no empty or cut-off file, writes
// what fits (the settings) and ends with status 0.
TEST(Program, AFileSizeLimitFailsTheWriteNotTheClose) {
  testsupport::ScopedTempDir home;
  ChooseUnits(home);
  // A drawing whose pattern file is far larger than the limit; the settings fit.
  std::ofstream(home.path() / "large.mac")
      << "double i;\ndouble w;\nmain() {\n  newobject(\"POLY\");\n"
      << "  for (i = 0; i < 20000; i++) addpoint(i, i * 2, \"LINE\");\n"
      << "  w = pop_up(\"Pick\", \"A\", \"B\");\n}\n";
  OpenWatch opens;
  opens.Add(home.path() / "large.mac");
  QProcess program;
  StartInHome(program, home, {"-SaveDrawing=out.yaml", "large.mac"}, FileSizeLimit(256 * 1024));
  ASSERT_TRUE(program.waitForStarted(10000));
  ASSERT_TRUE(opens.WaitForAll()) << "the program never ran its macro";
  WaitUntilIdle({program.processId()});
  ::kill(static_cast<pid_t>(program.processId()), SIGTERM);

  const std::string errors = EndedCleanly(program);
  EXPECT_NE(errors.find("Vestrel: unsaved changes lost: "), std::string::npos) << errors;
  EXPECT_NE(errors.find(" (File too large)"), std::string::npos) << errors;
  EXPECT_EQ(FilesIn(home.path() / "Documents" / "Vestrel" / "Personal Files" / "Patterns"),
            std::vector<std::string>{})
      << "no empty copy and no temporary file";
  EXPECT_NE(StoredSetting(home, "DxfScale"), "") << "the settings were not written";
  for (const std::string& name : FilesIn(home.path()))
    EXPECT_EQ(name.find(".vestrel-"), std::string::npos) << name;
}

// The close writes the settings file once, after all that stores into it, whether
// File > Exit or a signal ends the program: a write before that one would be a
// second, smaller one, which could fit where the last does not.
TEST(Program, TheCloseWritesTheSettingsOnce) {
  const struct {
    const char* what;
    const char* macro;
    bool signal;
  } endings[] = {
      {"File > Exit", "main() {\n  run_command(\"QUIT\");\n}\n", false},
      {"a signal", "double w;\nmain() {\n  w = pop_up(\"Pick\", \"A\", \"B\");\n}\n", true},
  };
  for (const auto& ending : endings) {
    SCOPED_TRACE(ending.what);
    testsupport::ScopedTempDir home;
    ChooseUnits(home);
    // The settings file is the only one the program writes in its folder.
    WholeFileWrites writes(home.path() / "Documents" / "Vestrel" / "Personal Files" / "Config");
    std::ofstream(home.path() / "run.mac") << ending.macro;
    OpenWatch opens;
    opens.Add(home.path() / "run.mac");
    QProcess program;
    StartInHome(program, home, {"run.mac"});
    ASSERT_TRUE(program.waitForStarted(10000));
    ASSERT_TRUE(opens.WaitForAll()) << "the program never ran its macro";
    if (ending.signal) {
      WaitUntilIdle({program.processId()});
      ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    }
    EndedCleanly(program);
    EXPECT_EQ(writes.Count(), 1);
    EXPECT_NE(StoredSetting(home, "DxfScale"), "") << "the close's settings are in it";
  }
}

// Settings that do not fit under a file-size limit at the close are not written,
// and standard error says so with the reason; the file is left whole, as it was
// before the program ran, and the close still ends with status 0.
TEST(Program, SettingsThatDoNotFitAreReportedAtTheClose) {
  testsupport::ScopedTempDir home;
  ChooseUnits(home);
  const std::filesystem::path settings =
      home.path() / "Documents" / "Vestrel" / "Personal Files" / "Config" / "VR.cfg";
  const std::string before = testsupport::ReadFileBytes(settings);
  std::ofstream(home.path() / "empty.mac") << "main() {\n}\n";
  OpenWatch opens;
  opens.Add(home.path() / "empty.mac");
  QProcess program;
  // The hot keys written at the start fit; the whole settings (some 30 KB) do not.
  StartInHome(program, home, {"empty.mac"}, FileSizeLimit(8 * 1024));
  ASSERT_TRUE(program.waitForStarted(10000));
  ASSERT_TRUE(opens.WaitForAll()) << "the program never ran its macro";
  WaitUntilIdle({program.processId()});
  ::kill(static_cast<pid_t>(program.processId()), SIGTERM);

  const std::string errors = EndedCleanly(program);
  // Quoted: "Personal Files".
  EXPECT_NE(errors.find("Vestrel: the settings could not be written to '" + settings.string() + "' (File too large)\n"),
            std::string::npos)
      << errors;
  EXPECT_EQ(testsupport::ReadFileBytes(settings), before);
  for (const std::string& name : FilesIn(settings.parent_path()))
    EXPECT_EQ(name.find(".vestrel-"), std::string::npos) << name;
}

}  // namespace
