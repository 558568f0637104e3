/*
 * Tests the file kinds set up by InitFileKinds: finding a kind by extension, which kinds a filter
 * choice admits, which file a backup stands for, and each record's start folder. FileKinds runs
 * InitFileKinds once per test. DesignerFolder gives each test its own designer folder under the
 * shared Designers folder and removes it afterwards; its tests call InitFileKinds themselves, some
 * only after setting the defaults it reads.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "foundation/data_folders.h"
#include "tests/core/settings_fixture.h"

namespace {

using settingstest::SettingsFixture;

class FileKinds : public SettingsFixture {
 public:
  FileKinds() { system.InitFileKinds(); }
};

TEST_F(FileKinds, FindKindByExtensionComparesWithoutCase) {
  struct Case {
    const char* extension;
    const VesExtType* kind;
  };
  // The extension must start with a dot and is compared without case; a missing dot, an unknown
  // extension, an empty text and a bare dot all give nullptr.
  const Case cases[] = {
      {".VES", &system.PatternKind}, {".ves", &system.PatternKind},
      {".Mac", &system.MacroKind},   {".bAK", &system.BackupKind},
      {"ves", nullptr},              {".mtb", nullptr},
      {"", nullptr},                 {".", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extension);
    EXPECT_EQ(system.OpenFileDialog.FindKindByExtension(c.extension), c.kind);
  }
  // Pattern and library kinds share "ves"; each record lists only one of them.
  EXPECT_EQ(system.LibraryDialog.FindKindByExtension(".VES"), &system.LibraryKind);
}

TEST_F(FileKinds, ExtensionMatchesTheChosenFilter) {
  // Without AllKindsText, a choice indexes the kinds directly, and the cases imply pattern, macro
  // and backup at 0, 1 and 2. With it, choice 0 admits every kind except backups, and each kind
  // moves up one index, so 3 is the backup kind.
  const VesDirType& open = system.OpenFileDialog;
  EXPECT_TRUE(open.ExtensionMatches(0, ".VES")) << "choice 0 is the first kind";
  EXPECT_FALSE(open.ExtensionMatches(0, ".mac"));
  EXPECT_TRUE(open.ExtensionMatches(1, ".MAC"));
  EXPECT_FALSE(open.ExtensionMatches(3, ".ves")) << "no such choice";

  VesDirType all = open;
  all.AllKindsText = "All files";
  EXPECT_TRUE(all.ExtensionMatches(0, ".mac"));
  EXPECT_FALSE(all.ExtensionMatches(0, ".bak")) << "backups are not among all kinds";
  EXPECT_TRUE(all.ExtensionMatches(3, ".bak")) << "the choices move up by one";
}

TEST_F(FileKinds, ABackupIsOfTheFileWhoseNameItKeeps) {
  const struct {
    const char* path;
    const char* backsUp;
  } cases[] = {
      {"/p/coat.bak", "/p/coat.ves"},
      {"/p/coat.BAK", "/p/coat.ves"},
      {"/p/coat.dxf.bak", "/p/coat.dxf"},
      {"/p/coat.HPGL.Bak", "/p/coat.HPGL"},
      {"/p/coat.VES.bak", "/p/coat.VES"},
      {"/p/shirts.dxf/coat.bak", "/p/shirts.dxf/coat.ves"},  // a dot in a folder's name
      {"/p/coat.ves", ""},
      {"/p/coat.bak.dxf", ""},
      {"/p/coat", ""},
  };
  // A .bak of any case stands for the name left after removing it. That name's own extension is
  // kept with its case, and ".ves" is added when the file name has none; a dot in a folder name
  // does not count. Paths not ending in .bak give an empty text.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(system.BackedUpFile(c.path), c.backsUp);
  }
  system.BackupKind.Extension.clear();
  EXPECT_EQ(system.BackedUpFile("/p/coat.bak"), "") << "no backup kind, no backups";
}

TEST_F(FileKinds, RecordsStartInTheirFolders) {
  EXPECT_EQ(system.PatternDialog.StartFolder, UserSubfolderPath("Patterns"));
  EXPECT_EQ(system.PatternDialog.UserText, "tester");
  EXPECT_EQ(system.LibraryDialog.StartFolder, SharedSubfolderPath("Patterns"));
  EXPECT_EQ(system.LibraryDialog.UserText, "0");
  EXPECT_EQ(system.GarmentDialog.UserText, "Collections");
  EXPECT_EQ(system.PatternDialog.KindExtension(0), "ves");
}

// The garment dialog's start folder inside the shared designers folder, which lies
// beside the test program; each case uses a designer name of its own.
class DesignerFolder : public SettingsFixture {
 public:
  // The name combines the process id and the test name, so tests running in separate processes at
  // the same time never share a designer folder.
  DesignerFolder()
      : designers_(SharedSubfolderPath("Designers")),
        name_("Smith" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name()) {}
  ~DesignerFolder() override { std::filesystem::remove_all(designers_ + name_); }

  std::string Designers() const { return JoinPath(designers_, ""); }
  const std::string& Name() const { return name_; }
  std::string Designer() const { return JoinPath(designers_, name_); }

 private:
  std::string designers_;
  std::string name_;
};

TEST_F(DesignerFolder, CollectionIsUsedOnlyWhenItExists) {
  system.InitFileKinds();
  std::filesystem::create_directories(Designer());
  system.DefaultDesigner = Name();
  system.DefaultCollection = "Spring";
  system.ApplyDefaultPatternFolder();
  EXPECT_EQ(system.GarmentDialog.StartFolder, Designer());

  std::filesystem::create_directories(Designer() + "/Spring");
  system.ApplyDefaultPatternFolder();
  EXPECT_EQ(system.GarmentDialog.StartFolder, Designer() + "/Spring");
}

TEST_F(DesignerFolder, MissingDesignerIsCreatedButNotItsCollection) {
  system.InitFileKinds();
  system.DefaultDesigner = Name();
  system.DefaultCollection = "Spring";
  system.ApplyDefaultPatternFolder();
  EXPECT_TRUE(std::filesystem::is_directory(Designer()));
  EXPECT_FALSE(std::filesystem::exists(Designer() + "/Spring"));
  EXPECT_EQ(system.GarmentDialog.StartFolder, Designer());
}

TEST_F(DesignerFolder, NamesThatLeaveTheDesignersFolderAreNotFollowed) {
  system.InitFileKinds();
  const AnsiString start = system.GarmentDialog.StartFolder;
  // Each name would lead out of the Designers folder, by a parent step, either separator or an
  // absolute path; the start folder keeps its value and nothing is created.
  for (const char* designer : {"../Escaped", "a/b", "/tmp", "..\\Escaped"}) {
    SCOPED_TRACE(designer);
    system.DefaultDesigner = designer;
    system.ApplyDefaultPatternFolder();
    EXPECT_EQ(system.GarmentDialog.StartFolder, start);
  }
  EXPECT_FALSE(std::filesystem::exists(Designers() + "/../Escaped"));
}

TEST_F(DesignerFolder, NothingSelectedIsClearedAtStartUp) {
  system.translations["Nothing Selected"] = "Keine Auswahl";
  system.DefaultDesigner = "Keine Auswahl";
  system.DefaultCollection = "";
  // InitFileKinds compares the default designer with the translation of "Nothing Selected" and
  // clears it on a match. The start folder is then the Designers folder itself, compared through
  // JoinPath so that both sides end alike.
  system.InitFileKinds();
  EXPECT_EQ(system.DefaultDesigner, "");
  EXPECT_EQ(JoinPath(system.GarmentDialog.StartFolder, ""), Designers());
}

}  // namespace
