/*
 * Tests the platform's folder lookups and its launcher for the default opener. HOME and TMPDIR are
 * used only when they hold an absolute path, with a trailing slash dropped; otherwise the password
 * database entry or /tmp is used. The Documents folder comes from user-dirs.dirs, found under
 * XDG_CONFIG_HOME when set, else under $HOME/.config. The opener tests put a script named xdg-open
 * first on PATH and read back the arguments it logged.
 */
#include "platform/shell_folders.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/support/test_env.h"

namespace fs = std::filesystem;
using testsupport::ReadFileBytes;
using testsupport::ScopedEnv;
using testsupport::ScopedTempDir;
using testsupport::WriteFileBytes;

namespace {

TEST(UserHomeFolder, FromHomeElseThePasswordDatabase) {
  {
    ScopedEnv home("HOME", "/home/maria/");
    EXPECT_EQ(UserHomeFolder(), "/home/maria");
  }
  // The fallback for an unusable HOME is the pw_dir of the current user id, so the test takes its
  // expected value from the same lookup.
  const passwd* entry = ::getpwuid(::getuid());
  ASSERT_NE(entry, nullptr);
  const std::string expected = entry->pw_dir;
  for (const char* unusable : {"", "relative/home"}) {
    ScopedEnv home("HOME", std::string(unusable));
    EXPECT_EQ(UserHomeFolder(), expected) << unusable;
  }
  ScopedEnv home("HOME", std::nullopt);
  EXPECT_EQ(UserHomeFolder(), expected);
}

struct UserDirsCase {
  const char* file;      // contents of user-dirs.dirs; nullptr: no file
  const char* expected;  // the Documents folder; "~" stands for the home folder
};

TEST(UserDocumentsFolder, ReadsTheUserDirsFile) {
  const UserDirsCase cases[] = {
      {nullptr, "~/Documents"},
      {"XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", "~/Dokumente"},
      {"XDG_DOCUMENTS_DIR=\"${HOME}/Docs/\"\r\n", "~/Docs"},
      {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_DOCUMENTS_DIR=\"/srv/docs\"\n", "/srv/docs"},
      {"XDG_DOCUMENTS_DIR=\"$HOME/My \\\"Files\\\" \\\\ \\x\"\n", "~/My \"Files\" \\ \\x"},
      {"# XDG_DOCUMENTS_DIR=\"$HOME/commented\"\n", "~/Documents"},
      {"XDG_DOCUMENTS_DIR=\"Docs\"\n", "~/Documents"},             // relative: not allowed
      {"XDG_DOCUMENTS_DIR=\"$HOMEWORK/a\"\n", "~/Documents"},      // another variable
      {"XDG_DOCUMENTS_DIR=\"$HOME/unclosed\n", "~/Documents"},
      {"XDG_DOCUMENTS_DIR=\"$HOME/first\"\nXDG_DOCUMENTS_DIR=\"$HOME/second\"\n", "~/second"},
  };
  for (const auto& c : cases) {
    ScopedTempDir home;
    ScopedEnv homeEnv("HOME", home.str());
    // Unset, so the file is looked for under $HOME/.config.
    ScopedEnv configEnv("XDG_CONFIG_HOME", std::nullopt);
    if (c.file) {
      fs::create_directories(home.path() / ".config");
      WriteFileBytes(home.path() / ".config" / "user-dirs.dirs", c.file);
    }
    std::string expected = c.expected;
    // For example, "~/Docs" becomes the temp home folder followed by "/Docs".
    if (expected[0] == '~') expected = home.str() + expected.substr(1);
    EXPECT_EQ(UserDocumentsFolder(), expected) << (c.file ? c.file : "(no file)");
  }
}

// Once XDG_CONFIG_HOME is set, the file under home/.config is ignored: the result is the default
// until the config folder has its own file.
TEST(UserDocumentsFolder, ConfigHomeNamesTheFolderOfTheFile) {
  ScopedTempDir home;
  ScopedTempDir config;
  ScopedEnv homeEnv("HOME", home.str());
  ScopedEnv configEnv("XDG_CONFIG_HOME", config.str());
  fs::create_directories(home.path() / ".config");
  WriteFileBytes(home.path() / ".config" / "user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/ignored\"\n");
  EXPECT_EQ(UserDocumentsFolder(), home.str() + "/Documents");
  WriteFileBytes(config.path() / "user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/used\"\n");
  EXPECT_EQ(UserDocumentsFolder(), home.str() + "/used");
}

TEST(RunningProgramPath, IsThisTestProgram) {
  EXPECT_EQ(RunningProgramPath(), fs::read_symlink("/proc/self/exe").string());
  // The test binary is built as platform_tests, so this also checks that the path points at a real
  // file name.
  EXPECT_EQ(fs::path(RunningProgramPath()).filename(), "platform_tests");
}

TEST(TemporaryFolder, FromTmpdirElseTmp) {
  {
    ScopedEnv tmp("TMPDIR", "/var/tmp/");
    EXPECT_EQ(TemporaryFolder(), "/var/tmp");
  }
  {
    ScopedEnv tmp("TMPDIR", "relative");
    EXPECT_EQ(TemporaryFolder(), "/tmp");
  }
  ScopedEnv tmp("TMPDIR", std::nullopt);
  EXPECT_EQ(TemporaryFolder(), "/tmp");
}

// A stand-in opener on PATH that writes its argument count and arguments to $OPENER_LOG.
class OpenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(bin_.path() / "bin");
    const fs::path script = bin_.path() / "bin" / "xdg-open";
    // The script writes to a .part file and then renames it, so WaitForLog never sees a
    // half-written log.
    WriteFileBytes(script,
                   "#!/bin/sh\n"
                   "printf '%s\\n' \"$#\" \"$@\" > \"$OPENER_LOG.part\"\n"
                   "/bin/mv \"$OPENER_LOG.part\" \"$OPENER_LOG\"\n");
    ::chmod(script.c_str(), 0755);
  }

  // The log once the opener has written it; "" after ten seconds.
  std::string WaitForLog() const {
    // Polls for the log because the opener's output may arrive after StartDefaultOpener has
    // returned.
    for (int i = 0; i < 1000; ++i) {
      if (fs::exists(Log())) return ReadFileBytes(Log());
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return "";
  }
  fs::path Log() const { return bin_.path() / "opener.log"; }

  ScopedTempDir bin_;
  // Members initialise in declaration order, so bin_ exists before its path is used here; with
  // only this folder on PATH, the xdg-open found is the script.
  ScopedEnv path_{"PATH", (bin_.path() / "bin").string()};
  ScopedEnv log_{"OPENER_LOG", Log().string()};
};

TEST_F(OpenerTest, PassesTheTargetAsOneArgumentWithoutAShell) {
  // The target is full of shell syntax. The log must show one argument equal to it, and the marker
  // file must not exist.
  const std::string target =
      bin_.str() + "/my pattern; touch \"" + bin_.str() + "/pwned\" $(id) `id` 'q' *.pdf";
  ASSERT_TRUE(StartDefaultOpener(target));
  EXPECT_EQ(WaitForLog(), "1\n" + target + "\n");
  EXPECT_FALSE(fs::exists(bin_.path() / "pwned"));
}

TEST_F(OpenerTest, ATargetNeverReadsAsAnOption) {
  ASSERT_TRUE(StartDefaultOpener("--help"));
  // A target that starts with a dash reaches the opener as "./--help", so it cannot be taken for
  // an option.
  EXPECT_EQ(WaitForLog(), "1\n./--help\n");
}

TEST_F(OpenerTest, ReportsWhenNothingCouldBeStarted) {
  EXPECT_FALSE(StartDefaultOpener(""));
  ScopedEnv noOpener("PATH", bin_.str());  // a folder without the opener
  // With the opener missing from PATH, the failed start is reported as false.
  EXPECT_FALSE(StartDefaultOpener("/tmp/a.pdf"));
}

}  // namespace
