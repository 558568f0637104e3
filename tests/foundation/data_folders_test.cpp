/*
 * Checks where the per-user data root and the folders beside the running program resolve, and
 * reads the login name. The user-root fixture points HOME at a fresh temporary folder and clears
 * XDG_CONFIG_HOME. With no user-dirs file, Documents is <home>/Documents; once a test writes
 * .config/user-dirs.dirs, its XDG_DOCUMENTS_DIR entry is used instead. Program-relative paths are
 * compared against the parent folders of /proc/self/exe, so those tests depend on Linux.
 */
#include "foundation/data_folders.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/file_helpers.h"
#include "tests/support/test_env.h"

namespace fs = std::filesystem;
using testsupport::ScopedEnv;
using testsupport::ScopedTempDir;

namespace {

// A temporary home without a user-dirs file: Documents is <home>/Documents.
class UserRootTest : public ::testing::Test {
 protected:
  ScopedTempDir home_;
  // Members are built in declaration order, so home_ already exists when its path is put into HOME
  // here.
  ScopedEnv homeEnv_{"HOME", home_.str()};
  // With XDG_CONFIG_HOME unset, the user-dirs file is looked for under $HOME/.config, which is
  // where DocumentsFromTheUserDirsFile writes it.
  ScopedEnv configEnv_{"XDG_CONFIG_HOME", std::nullopt};
  AnsiString Root() const { return home_.str() + "/Documents/Vestrel/Personal Files"; }
};

// Every user path shares the same root, and the bool picks whether a trailing separator is added.
TEST_F(UserRootTest, RootBelowDocuments) {
  EXPECT_EQ(DocumentsFolder(), home_.str() + "/Documents");
  EXPECT_EQ(UserRootPath(false), Root());
  EXPECT_EQ(UserRootPath(true), Root() + "/");
  EXPECT_EQ(UserFilePath("DumpText.txt"), Root() + "/DumpText.txt");
  EXPECT_EQ(UserFolderFilePath("Config", "VR.cfg"), Root() + "/Config/VR.cfg");
  EXPECT_EQ(UserFolderFile("Hotkeys", "HotKeysTemp.key"), Root() + "/Hotkeys/HotKeysTemp.key");
  EXPECT_EQ(HotKeyFilePath(), Root() + "/Hotkeys/HotKeys.key");
  EXPECT_EQ(TempHotKeyFilePath(), Root() + "/Hotkeys/HotKeysTemp.key");
  // Nothing is created by asking.
  EXPECT_FALSE(fs::exists(home_.path() / "Documents"));
}

TEST_F(UserRootTest, EveryDataFolder) {
  const AnsiString names[] = {PatternsFolderName,        HotkeysFolderName,   MeasureTablesFolderName,
                              FillPicturesFolderName,    GradeFolderName,     MeasurePicturesFolderName,
                              DesignersFolderName,       DocumentationFolderName, ConfigFolderName};
  const char* expected[] = {"Patterns",        "Hotkeys",   "MeasureTables",
                            "FillPictures",    "Grade",     "MeasurePictures",
                            "Designers",       "Documentation", "Config"};
  for (std::size_t i = 0; i < std::size(names); ++i) {
    EXPECT_EQ(names[i], expected[i]);
    // The subfolder form always ends in a separator, the folder form never does.
    EXPECT_EQ(UserSubfolderPath(names[i]), Root() + "/" + expected[i] + "/");
    EXPECT_EQ(UserFolderPath(names[i]), Root() + "/" + expected[i]);
  }
}

// The file's $HOME is expanded to the fixture's home, and its comment line is skipped.
TEST_F(UserRootTest, DocumentsFromTheUserDirsFile) {
  fs::create_directories(home_.path() / ".config");
  testsupport::WriteFileBytes(home_.path() / ".config" / "user-dirs.dirs",
                              "# written by the desktop\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
  EXPECT_EQ(UserRootPath(true), home_.str() + "/Dokumente/Vestrel/Personal Files/");
}

// Each loop pass rewrites the user-dirs file, so the second pass's folder is the one that stays in
// effect.
TEST_F(UserRootTest, ALocalisedDocumentsFolderIsTheOneWritten) {
  // A Russian desktop's "Документы" and a French one's "Mes documents à moi".
  for (const char* documents : {"\xD0\x94\xD0\xBE\xD0\xBA\xD1\x83\xD0\xBC\xD0\xB5\xD0\xBD\xD1\x82\xD1\x8B",
                                "Mes documents \xC3\xA0 moi"}) {
    SCOPED_TRACE(documents);
    fs::create_directories(home_.path() / ".config");
    testsupport::WriteFileBytes(home_.path() / ".config" / "user-dirs.dirs",
                                "XDG_DOCUMENTS_DIR=\"$HOME/" + std::string(documents) + "\"\n");
    // The write must create the whole missing chain, from the Documents folder down to Config,
    // below the localised name.
    ASSERT_TRUE(WriteTextFile(UserFolderFile(ConfigFolderName, "VR.cfg"), "x"));
    EXPECT_EQ(testsupport::ReadFileBytes(home_.path() / documents / "Vestrel" / "Personal Files" / "Config" / "VR.cfg"),
              "x");
  }
  // Held as the core's text, so that it shows as it is named.
  EXPECT_EQ(DocumentsFolder(), home_.str() + "/Mes documents \xE0 moi");
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(home_.path())) ++entries;
  // Counting entries shows that no default "Documents" folder was created alongside the localised
  // ones.
  EXPECT_EQ(entries, 3u) << ".config and the two Documents folders, nothing else";
}

// ProgramFolder is the executable's own folder, while Shared and the install data folder sit in
// its parent.
TEST(ProgramFolders, BesideTheRunningProgram) {
  const fs::path program = fs::read_symlink("/proc/self/exe");
  const AnsiString folder = program.parent_path().string();
  const AnsiString parent = program.parent_path().parent_path().string();
  EXPECT_EQ(ProgramFolder(), folder);
  EXPECT_EQ(DocumentationFolder(), folder + "/Documentation");
  EXPECT_EQ(SharedFolderName(), "Shared");
  EXPECT_EQ(SharedFolderPath(), parent + "/Shared");
  EXPECT_EQ(SharedRootPath(false), parent + "/Shared");
  EXPECT_EQ(SharedRootPath(true), parent + "/Shared/");
  EXPECT_EQ(SharedSubfolderPath("MeasurePictures"), parent + "/Shared/MeasurePictures/");
  EXPECT_EQ(ProgramParentPath("Vestrel 7_5", ""), parent + "/Vestrel 7_5");
  // An empty file name gives just the folder, with no trailing separator.
  EXPECT_EQ(ProgramParentPath("Vestrel 7_5", "trans.lan"), parent + "/Vestrel 7_5/trans.lan");
  EXPECT_EQ(InstallDataFolder(), parent + "/Vestrel 7_5");
}

TEST(UserName, FromTheLoginName) {
  {
    ScopedEnv user("USER", "maria");
    EXPECT_EQ(UserName(), "maria");
    EXPECT_EQ(CurrentUserName(), "maria");
  }
  // With USER unset, both names come back empty rather than falling back to some other source.
  ScopedEnv user("USER", std::nullopt);
  EXPECT_EQ(UserName(), "");
  EXPECT_EQ(CurrentUserName(), "");
}

}  // namespace
