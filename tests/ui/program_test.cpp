// The program itself, started as a user would start an unattended run.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include "foundation/settings_store.h"
#include "foundation/yaml_reader.h"
#include "model/drawing.h"
#include "model/drawing_yaml.h"
#include "tests/support/test_env.h"
#include "tests/ui/ui_test_app.h"

namespace {

// Starts the program as a user whose home is `home` would, with no display.
void StartInHome(QProcess& program, const testsupport::ScopedTempDir& home, const QStringList& arguments) {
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
  program.start(VESTREL_PROGRAM, arguments);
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
  const int events = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  ASSERT_GE(events, 0);
  for (Run& run : runs) {
    ChooseUnits(run.home);
    const std::filesystem::path macro = run.home.path() / "Skirt.mac";
    std::filesystem::copy_file(skirt, macro);
    ASSERT_GE(inotify_add_watch(events, macro.c_str(), IN_OPEN), 0);
    StartInHome(run.program, run.home, {"-SaveDrawing=out.yaml", "Skirt.mac"});
    ASSERT_TRUE(run.program.waitForStarted(10000));
  }
  std::vector<int> opened;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (opened.size() < std::size(runs) && std::chrono::steady_clock::now() < deadline) {
    pollfd wait{events, POLLIN, 0};
    if (::poll(&wait, 1, 500) <= 0) continue;
    alignas(inotify_event) char buffer[4096];
    const ssize_t got = ::read(events, buffer, sizeof buffer);
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      if (std::find(opened.begin(), opened.end(), event->wd) == opened.end()) opened.push_back(event->wd);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  ::close(events);
  ASSERT_EQ(opened.size(), std::size(runs)) << "a program never ran its macro";
  // From the reading of the file to the open dialog is a few milliseconds of work.
  std::this_thread::sleep_for(std::chrono::seconds(2));
  for (Run& run : runs) ::kill(static_cast<pid_t>(run.program.processId()), run.signal);

  for (Run& run : runs) {
    SCOPED_TRACE(run.name);
    ASSERT_TRUE(run.program.waitForFinished(60000)) << "the program did not end";
    const std::string errors = run.program.readAllStandardError().toStdString();
    EXPECT_EQ(run.program.exitStatus(), QProcess::NormalExit) << errors;
    EXPECT_EQ(run.program.exitCode(), 0) << errors;
    Yaml document;
    ASSERT_TRUE(document.LoadFile((run.home.path() / "out.yaml").string())) << "no final drawing";
    DrawingData read;
    DrawingFromYaml(&read, *document.Root());
    EXPECT_EQ(read.ObjectCount(), 0) << "the run went on past its dialog";
    EXPECT_NE(StoredSetting(run.home, "DxfScale"), "") << "the settings were not written";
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

}  // namespace
