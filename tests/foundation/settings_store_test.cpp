/*
 * Exercises the program's settings store. Its file holds "---", a root-key line, then "key: value"
 * lines indented by two blanks, kept in a Config folder below the user's Documents folder.
 * CreateProgramSettings loads or starts the shared store, whose Sql reads and writes keys under
 * the root key. Save or ReleaseProgramSettings writes the file with keys sorted; the release also
 * frees the store and can hand back the text of a failure. The fixture points HOME and
 * XDG_CONFIG_HOME into a temporary folder so each test starts without a file, and some tests fork
 * children to run without root or under a file-size limit.
 */
#include "foundation/settings_store.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <functional>

#include "tests/support/test_env.h"

namespace {

// A fresh user root: the Documents folder below a temporary home.
class SettingsStore : public ::testing::Test {
 protected:
  // Where the store's file lives below the temporary home; every file check in these tests relies
  // on this path.
  std::filesystem::path ConfigFolder() const {
    return home_.path() / "Documents" / "Vestrel" / "Personal Files" / "Config";
  }
  std::filesystem::path SettingsFile() const { return ConfigFolder() / "VR.cfg"; }
  // The file as a failure names it on standard error: quoted, for "Personal Files".
  std::string QuotedSettingsFile() const { return "'" + SettingsFile().string() + "'"; }
  // Places a settings file before a store is created, making the folders first.
  void WriteSettings(const std::string& text) {
    std::filesystem::create_directories(ConfigFolder());
    testsupport::WriteFileBytes(SettingsFile(), text);
  }
  // Releases, and so saves, only a store that a test left open.
  void TearDown() override {
    if (ProgramSettings) ReleaseProgramSettings();
  }

  testsupport::ScopedTempDir home_;
  // Both variables point into the temporary home. Declared after home_, they are built from it and
  // restored before it is removed.
  testsupport::ScopedEnv homeEnv_{"HOME", home_.str()};
  testsupport::ScopedEnv configEnv_{"XDG_CONFIG_HOME", (home_.path() / ".config").string()};
};

TEST_F(SettingsStore, FirstRunWritesTheSortedKeysUnderTheRootKey) {
  // Each pass removes the folder, so both the C locale and a comma locale go through a first run.
  for (bool commaLocale : {false, true}) {
    std::filesystem::remove_all(ConfigFolder());
    std::optional<testsupport::ScopedCommaLocale> locale;
    if (commaLocale) {
      locale.emplace();
      if (!locale->active()) GTEST_SKIP() << "no comma-decimal locale on this machine";
    }
    Sql& settings = CreateProgramSettings();
    EXPECT_TRUE(SettingsFileIsNew);
    EXPECT_EQ(settings.ReadString("a", "default"), "default");
    // Absent keys give the default passed in.
    EXPECT_EQ(settings.ReadFloat("SnapDistance", 2.5), 2.5);
    settings.WriteFloat("b", 2);
    settings.WriteFloat("a", 1);
    settings.WriteFloat("c", 0.1);
    EXPECT_FALSE(std::filesystem::exists(SettingsFile()));  // nothing is written before a save
    ASSERT_TRUE(ReleaseProgramSettings());
    // Keys written as b, a, c come out as a, b, c under the root-key line, whose trailing blank is
    // part of the format. 0.1 is written with a dot in either locale.
    EXPECT_EQ(testsupport::ReadFileBytes(SettingsFile()), "---\nVESTREL: \n  a: 1\n  b: 2\n  c: 0.1\n")
        << (commaLocale ? "comma locale" : "C locale");
  }
}

TEST_F(SettingsStore, ReadsAnExistingFileWhateverTheLocale) {
  // Another root key's map comes before the store's own; the file also has a value padded with
  // blanks and an empty value.
  WriteSettings("---\nOTHER: \n  x: 1\nVESTREL: \n  SnapDistance: 2.5\n  Name:   padded  \n  Empty: \n");
  testsupport::ScopedCommaLocale locale;
  Sql& settings = CreateProgramSettings();
  EXPECT_FALSE(SettingsFileIsNew);
  EXPECT_EQ(settings.ReadFloat("SnapDistance", 0), 2.5);
  EXPECT_EQ(settings.ReadString("Name", "d"), "padded");
  EXPECT_EQ(settings.ReadString("Empty", "d"), "");
  EXPECT_EQ(settings.ReadString("x", "d"), "d");  // only the root key's map counts
  settings.WriteFloat("XarcPieces", 36);
  ASSERT_TRUE(settings.Save());
  // The other root key's map is saved unchanged. The store's keys are sorted again, and "padded"
  // is written without its blanks.
  EXPECT_EQ(testsupport::ReadFileBytes(SettingsFile()),
            "---\nOTHER: \n  x: 1\nVESTREL: \n  Empty: \n  Name: padded\n  SnapDistance: 2.5\n"
            "  XarcPieces: 36\n");
}

TEST_F(SettingsStore, ReadingNeverCreatesKeys) {
  Sql& settings = CreateProgramSettings();
  settings.ReadString("a", "");
  settings.ReadFloat("b", 0);
  ASSERT_TRUE(settings.Save());
  // With no key written, the save holds no root key at all: only "---" and an empty line.
  EXPECT_EQ(testsupport::ReadFileBytes(SettingsFile()), "---\n\n");
}

TEST_F(SettingsStore, ValuesReadBackExactly) {
  // Values that could be mistaken for structure: blanks around, a line break, quotes, ": ", a lone
  // "|" and an empty string.
  const AnsiString values[] = {"  blanks around  ", "two\nlines", "\"quoted\"", "a: b", "|", "",
                               "C:/Users/x/Documents/file.ves"};
  {
    Sql& settings = CreateProgramSettings();
    int n = 0;
    for (const auto& value : values) settings.WriteString("Key" + std::to_string(n++), value);
    ASSERT_TRUE(ReleaseProgramSettings());
  }
  Sql& settings = CreateProgramSettings();
  int n = 0;
  for (const auto& value : values) {
    // Only the surrounding blanks are lost; every other value, line breaks included, reads back
    // exactly.
    const AnsiString expected = value == "  blanks around  " ? "blanks around" : value;
    EXPECT_EQ(settings.ReadString("Key" + std::to_string(n++), "?"), expected);
  }
}

TEST_F(SettingsStore, NotANumberRaisesTheConversionError) {
  // "3,5" uses a comma decimal, which the dot-only number reader refuses.
  WriteSettings("---\nVESTREL: \n  Width: 3,5\n");
  Sql& settings = CreateProgramSettings();
  try {
    settings.ReadFloat("Width", 1);
    FAIL() << "no exception";
  } catch (const ConversionError& e) {  // the platform's conversion error
    EXPECT_STREQ(e.what(), "'3,5' is not a valid floating point value");
  }
}

// Only finite numbers pass either way, so every number written reads back.
TEST_F(SettingsStore, NumbersOutOfRangeAreRefusedBothWays) {
  // Big and Small overflow a double, while Tiny only underflows.
  WriteSettings("---\nVESTREL: \n  Big: 1e999\n  Small: -1e999\n  Tiny: 1e-999\n");
  Sql& settings = CreateProgramSettings();
  for (const char* key : {"Big", "Small"}) {
    EXPECT_THROW(settings.ReadFloat(key, 1), ConversionError) << key;
  }
  // Underflow is accepted as 0, unlike overflow.
  EXPECT_EQ(settings.ReadFloat("Tiny", 1), 0.0);
  for (double value : {HUGE_VAL, -HUGE_VAL, std::nan("")}) {
    EXPECT_FALSE(settings.WriteFloat("Big", value)) << value;
  }
  // The refused writes leave the stored text as it was, still the raw "1e999".
  EXPECT_EQ(settings.ReadString("Big", ""), "1e999") << "the store is unchanged";
  EXPECT_TRUE(settings.WriteFloat("Big", 1e300));
  EXPECT_EQ(settings.ReadFloat("Big", 1), 1e300);
}

// A settings file kept elsewhere and linked into the "Config" folder stays linked.
TEST_F(SettingsStore, SavesThroughALinkedFile) {
  const auto kept = home_.path() / "kept.cfg";
  testsupport::WriteFileBytes(kept, "---\nVESTREL: \n  a: 1\n");
  std::filesystem::create_directories(ConfigFolder());
  // The store's file is a symbolic link to kept.
  std::filesystem::create_symlink(kept, SettingsFile());
  Sql& settings = CreateProgramSettings();
  settings.WriteString("b", "2");
  EXPECT_TRUE(ReleaseProgramSettings());
  EXPECT_TRUE(std::filesystem::is_symlink(SettingsFile()));
  // The save wrote through the link into kept, adding b after a.
  EXPECT_EQ(testsupport::ReadFileBytes(kept), "---\nVESTREL: \n  a: 1\n  b: 2\n");
}

TEST_F(SettingsStore, WritingOverAMapRaisesTypeError) {
  WriteSettings("---\nVESTREL: \n  Layout: \n    Left: 1\n");
  Sql& settings = CreateProgramSettings();
  // A key holding a nested map cannot be overwritten with text, and ReadString on it gives the
  // map's text.
  EXPECT_THROW(settings.WriteString("Layout", "x"), YamlTypeError);
  EXPECT_EQ(settings.ReadString("Layout", ""), "Left: 1");
}

// The program's own writes go on past such a key, so that the other settings are
// still saved at shut-down.
TEST_F(SettingsStore, ProgramWritesLeaveAMapInPlaceAndGoOn) {
  WriteSettings("---\nVESTREL: \n  Layout: \n    Left: 1\n  Units: \n    x: 1\n");
  CreateProgramSettings();
  // Unlike the Sql writes, these return false instead of throwing for a map key or for NaN, so the
  // later writes still happen.
  EXPECT_FALSE(WriteProgramNumber("Units", 2));
  EXPECT_FALSE(WriteProgramText("Layout", "x"));
  EXPECT_FALSE(WriteProgramNumber("Zoom", std::nan("")));
  EXPECT_TRUE(WriteProgramNumber("Zoom", 1.5));
  EXPECT_TRUE(WriteProgramText("Name", "y"));
  ASSERT_TRUE(ReleaseProgramSettings());
  // Once the store is released, the program write functions find no store and return false.
  EXPECT_FALSE(WriteProgramText("Name", "z"));  // no store

  Sql& settings = CreateProgramSettings();
  EXPECT_EQ(settings.ReadString("Units", ""), "x: 1");
  EXPECT_EQ(settings.ReadString("Layout", ""), "Left: 1");
  EXPECT_EQ(settings.ReadFloat("Zoom", 0), 1.5);
  EXPECT_EQ(settings.ReadString("Name", ""), "y");
}

TEST_F(SettingsStore, DeleteValueRemovesTheKey) {
  Sql& settings = CreateProgramSettings();
  settings.WriteString("Button_A", "1");
  settings.WriteString("Keep", "2");
  settings.DeleteValue("Button_A");
  settings.DeleteValue("Absent");
  EXPECT_EQ(settings.ReadString("Button_A", "gone"), "gone");
  ASSERT_TRUE(ReleaseProgramSettings());
  EXPECT_EQ(testsupport::ReadFileBytes(SettingsFile()), "---\nVESTREL: \n  Keep: 2\n");
}

// Runs the check in a child process without the superuser's rights (when the
// tests run as root, where file permissions would not bind); true when it passed.
bool PassesWithoutPrivileges(const std::function<bool()>& check) {
  // A user other than root is already bound by file permissions, so the check runs in this
  // process.
  if (geteuid() != 0) return check();
  const pid_t child = fork();
  if (child == 0) {
    // The group id is changed before the user id, because after setuid the process could no longer
    // change its group. If either call fails, the child reports failure.
    const bool dropped = setgid(65534) == 0 && setuid(65534) == 0;
    // _exit ends the child without running the parent's exit handlers, and the exit code carries
    // the result.
    _exit(dropped && check() ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // Passes only when the child exited normally with status 0.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(SettingsStore, AFileThatCannotBeReadIsNeverOverwritten) {
  WriteSettings("---\nVESTREL: \n  Precious: 1\n");
  // The folder stays writable, so only the store's refusal keeps the file.
  std::filesystem::permissions(ConfigFolder(), std::filesystem::perms::all);
  std::filesystem::permissions(SettingsFile(), std::filesystem::perms::none);
  EXPECT_TRUE(PassesWithoutPrivileges([this] {
    Sql& settings = CreateProgramSettings();
    // The store started empty and has no new file, yet LoadFailed records that the existing file
    // could not be read.
    const bool loaded = !SettingsFileIsNew && settings.LoadFailed() &&
                        settings.ReadString("Precious", "d") == "d";
    settings.WriteString("New", "2");
    const bool refused = !settings.Save();
    AnsiString failure;
    // Both Save and the release refuse, and the release's failure names the quoted file.
    return loaded && refused && !ReleaseProgramSettings(&failure) &&
           failure == "the settings were not written: " + QuotedSettingsFile() +
                          " could not be read when the program started and is kept as it was";
  }));
  // Owner read and write are restored so the test can read the file and the temporary folder can
  // be removed.
  std::filesystem::permissions(SettingsFile(), std::filesystem::perms::owner_read |
                                                   std::filesystem::perms::owner_write);
  EXPECT_EQ(testsupport::ReadFileBytes(SettingsFile()), "---\nVESTREL: \n  Precious: 1\n");
  // A single entry shows that the store left no other file beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(ConfigFolder()), {}), 1);
}

// The text `make` answers in a child process (a limit set there binds nobody else).
std::string AnswerOfChild(const std::function<std::string()>& make) {
  int pipe[2];
  if (::pipe(pipe) != 0) return "no pipe";
  const pid_t child = fork();
  // The child computes the answer and writes it into the pipe; the parent reads it.
  if (child == 0) {
    ::close(pipe[0]);
    const std::string answer = make();
    [[maybe_unused]] const ssize_t written = ::write(pipe[1], answer.data(), answer.size());
    _exit(0);
  }
  ::close(pipe[1]);
  std::string answer;
  char buffer[512];
  for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;) answer.append(buffer, static_cast<std::size_t>(n));
  ::close(pipe[0]);
  waitpid(child, nullptr, 0);
  return answer;
}

TEST_F(SettingsStore, AFailedSaveIsReported) {
  // A file where the "Config" folder should be.
  std::filesystem::create_directories(ConfigFolder().parent_path());
  // A regular file in place of the Config folder makes writing there fail with "Not a directory",
  // and that text appears in the message.
  testsupport::WriteFileBytes(ConfigFolder(), "not a folder");
  Sql& settings = CreateProgramSettings();
  settings.WriteString("a", "1");
  EXPECT_FALSE(settings.Save());
  EXPECT_EQ(settings.SaveFailure(), "the settings could not be written to " + QuotedSettingsFile() + " (Not a directory)");
  AnsiString failure;
  // The release reports the same failure text as SaveFailure.
  EXPECT_FALSE(ReleaseProgramSettings(&failure));
  EXPECT_EQ(failure, "the settings could not be written to " + QuotedSettingsFile() + " (Not a directory)");
}

// Settings that do not fit under a file-size limit are not written, and the failure
// says why; the file keeps what it held. A save that writes says nothing.
TEST_F(SettingsStore, SettingsPastAFileSizeLimitSayWhyTheyWereNotWritten) {
  WriteSettings("---\nVESTREL: \n  Units: 1\n");
  const std::string failure = AnswerOfChild([] {
    // Ignored, the signal lets the write fail as a write.
    std::signal(SIGXFSZ, SIG_IGN);
    // Soft and hard limits of 1024 bytes. One hundred lines like "  Key42: a value of some length"
    // need about 3100 bytes, well past the limit.
    const rlimit limit{1024, 1024};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("no limit");
    Sql& settings = CreateProgramSettings();
    for (int n = 0; n < 100; ++n) settings.WriteString("Key" + std::to_string(n), "a value of some length");
    AnsiString why;
    // "written" stands for a release that unexpectedly succeeded.
    return ReleaseProgramSettings(&why) ? std::string("written") : why;
  });
  EXPECT_EQ(failure, "the settings could not be written to " + QuotedSettingsFile() + " (File too large)");
  // The failed save left the original bytes in place.
  EXPECT_EQ(testsupport::ReadFileBytes(SettingsFile()), "---\nVESTREL: \n  Units: 1\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(ConfigFolder()), {}), 1) << "no temporary file";

  // No limit applies in the parent, so this save succeeds.
  Sql& settings = CreateProgramSettings();
  settings.WriteString("Key", "value");
  AnsiString why = "stale";
  EXPECT_TRUE(ReleaseProgramSettings(&why));
  // A successful release clears the failure text passed in.
  EXPECT_EQ(why, "");
}

TEST_F(SettingsStore, StoreOfItsOwnNameAndRootKey) {
  {
    // Built directly, the store takes its name as both the root key and the file name "Export.cfg"
    // in the same Config folder.
    Sql store("Export", "");
    EXPECT_EQ(store.RootKey(), "Export");
    EXPECT_EQ(store.FilePath(), (ConfigFolder() / "Export.cfg").string());
    store.WriteString("k", "v");
  }  // saved when destroyed
  EXPECT_EQ(testsupport::ReadFileBytes(ConfigFolder() / "Export.cfg"), "---\nExport: \n  k: v\n");
}

}  // namespace
