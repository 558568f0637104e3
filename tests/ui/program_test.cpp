// The program itself, started as a user would start an unattended run.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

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

TEST(Program, UnattendedRunWritesTheEmptyDrawingWhenClosed) {
  testsupport::ScopedTempDir home;
  {
    // A user whose display units are chosen: start-up asks nothing.
    testsupport::ScopedEnv homeEnv("HOME", home.str());
    testsupport::ScopedEnv documents("XDG_DOCUMENTS_DIR", std::nullopt);
    testsupport::ScopedEnv config("XDG_CONFIG_HOME", (home.path() / ".config").string());
    CreateProgramSettings().WriteFloat("Units", 1);
    ASSERT_TRUE(ReleaseProgramSettings());
  }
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
