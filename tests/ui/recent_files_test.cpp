// The recent files of the File menu and their settings keys.
#include "ui/recent_files.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <string>
#include <vector>

#include "core/system_abstract.h"
#include "foundation/file_helpers.h"
#include "foundation/settings_store.h"
#include "tests/support/test_env.h"
#include "tests/ui/ui_session.h"
#include "ui/main_window.h"

namespace {

// A File menu of three items with the anchor in the middle.
struct FileMenu {
  QMenu menu;
  QAction* anchor;
  FileMenu() {
    menu.addAction("&New");
    anchor = menu.addSeparator();
    menu.addAction("&Print...");
  }
  std::vector<std::string> Captions() const {
    std::vector<std::string> captions;
    for (QAction* a : menu.actions()) captions.push_back(a->isSeparator() ? "-" : a->text().toStdString());
    return captions;
  }
};

AnsiString Stored(int n) { return ProgramSettings->ReadString("History_File" + std::to_string(n), ""); }

TEST(RecentFiles, ListsTheFilesBeforeTheCurrentOneAndStoresThemAtTheEnd) {
  testsupport::UiSession session;
  FileMenu file;
  // Names of a longer list kept before.
  ProgramSettings->WriteString("History_File2", "/p/older.ves");
  ProgramSettings->WriteString("History_File3", "/p/oldest.ves");
  std::vector<AnsiString> opened;
  {
    TFileHistory history(2, &file.menu, file.anchor,
                         [&opened](const AnsiString& path) { opened.push_back(path); });
    EXPECT_EQ(Stored(2), "");
    EXPECT_EQ(Stored(3), "");
    for (const char* path : {"/p/A.ves", "/p/B.ves", "/p/C.ves", "/p/D.ves"})
      history.AddHistoryFile(path);
    EXPECT_EQ(file.Captions(), (std::vector<std::string>{"&New", "-", "&1 /p/C.ves",
                                                         "&2 /p/B.ves", "-", "&Print..."}));
    file.menu.actions()[3]->trigger();
    EXPECT_EQ(opened, std::vector<AnsiString>{"/p/B.ves"});
  }
  EXPECT_EQ(Stored(0), "/p/D.ves");
  EXPECT_EQ(Stored(1), "/p/C.ves");
  EXPECT_EQ(Stored(2), "");
}

TEST(RecentFiles, ANameOpenedAgainInAnyCaseLeavesTheList) {
  testsupport::UiSession session;
  FileMenu file;
  TFileHistory history(9, &file.menu, file.anchor, nullptr);
  for (const char* path : {"/p/A.ves", "/p/B.ves", "/P/a.VES"}) history.AddHistoryFile(path);
  EXPECT_EQ(history.Files, std::vector<AnsiString>{"/p/B.ves"});
  EXPECT_EQ(file.Captions(), (std::vector<std::string>{"&New", "-", "&1 /p/B.ves", "-", "&Print..."}));
}

// Names the 8-bit text cannot hold keep their bytes, which the case rule must not
// map: two kana, two ideographs or two Cyrillic letters that differ only in such a
// byte are two files, and opening one keeps the other listed.
TEST(RecentFiles, NamesThatDifferInAKeptByteAreTwoFiles) {
  testsupport::UiSession session;
  FileMenu file;
  TFileHistory history(9, &file.menu, file.anchor, nullptr);
  const char* pairs[][2] = {{"/p/\xE3\x81\x8A.ves", "/p/\xE3\x81\x9A.ves"},
                            {"/p/\xE4\xB8\x8A.ves", "/p/\xE4\xB8\x9A.ves"},
                            {"/p/\xD0\x9A.ves", "/p/\xD0\x8A.ves"}};
  for (const auto& pair : pairs)
    for (const char* name : pair) history.AddHistoryFile(PathFromSystem(name));
  history.AddHistoryFile("/p/other.ves");
  EXPECT_EQ(history.Files, (std::vector<AnsiString>{PathFromSystem(pairs[2][1]), PathFromSystem(pairs[2][0]),
                                                    PathFromSystem(pairs[1][1]), PathFromSystem(pairs[1][0]),
                                                    PathFromSystem(pairs[0][1]), PathFromSystem(pairs[0][0])}));
}

TEST(RecentFiles, StoredNamesOfMissingFilesAreDroppedAndRecordingFreezesTheList) {
  testsupport::ScopedTempDir dir;  // outlives the session, which writes the log there
  testsupport::UiSession session;
  const std::string kept = (dir.path() / "kept.ves").string();
  testsupport::WriteFileBytes(kept, "x");
  ProgramSettings->WriteString("History_File0", (dir.path() / "gone.ves").string());
  ProgramSettings->WriteString("History_File1", kept);
  FileMenu file;
  TFileHistory history(9, &file.menu, file.anchor, nullptr);
  EXPECT_EQ(history.Files, std::vector<AnsiString>{kept});

  SystemObject->Recorder->SetFileName((dir.path() / "run.yaml").string());
  ASSERT_TRUE(SystemObject->Recorder->IsRecording());
  const auto before = file.Captions();
  history.AddHistoryFile("/p/A.ves");
  history.AddHistoryFile("/p/B.ves");
  EXPECT_EQ(file.Captions(), before);
}

// Names are kept in the core's text and reach the file named in UTF-8; a file an
// earlier version named with the same bytes as they were is still reached.
TEST(RecentFiles, NamesWithAccentsReachTheirFiles) {
  testsupport::ScopedTempDir dir;
  testsupport::UiSession session;
  const std::string folder = dir.str() + "/";
  testsupport::WriteFileBytes(folder + "robe \xC3\xA9t\xC3\xA9.ves", "x");  // saved by this version
  testsupport::WriteFileBytes(folder + "jupe \xE9t\xE9.ves", "x");           // and by an earlier one
  testsupport::WriteFileBytes(folder + "cape \xC3\xA9t\xC3\xA9.ves", "x");  // opened from its command line
  ProgramSettings->WriteString("History_File0", folder + "robe \xE9t\xE9.ves");
  ProgramSettings->WriteString("History_File1", folder + "jupe \xE9t\xE9.ves");
  ProgramSettings->WriteString("History_File2", folder + "cape \xC3\xA9t\xC3\xA9.ves");
  FileMenu file;
  TFileHistory history(9, &file.menu, file.anchor, nullptr);
  EXPECT_EQ(history.Files, (std::vector<AnsiString>{folder + "robe \xE9t\xE9.ves", folder + "jupe \x81\xE9t\x81\xE9.ves",
                                                    folder + "cape \xE9t\xE9.ves"}));
  EXPECT_EQ(file.Captions()[2], "&1 " + folder + "robe \xC3\xA9t\xC3\xA9.ves");
  for (const AnsiString& name : history.Files) EXPECT_TRUE(PathIsFile(name)) << name;
}

TEST(RecentFiles, TheMainWindowsListFollowsTheSystemObject) {
  testsupport::UiSession session;
  TForm1& form = session.Form();
  ASSERT_NE(form.FileHistory, nullptr);
  SystemObject->AddToFileHistory("/p/A.ves");
  SystemObject->AddToFileHistory("/p/B.ves");
  QAction* entry = nullptr;
  for (QAction* a : form.findChild<QMenu*>("pFile")->actions())
    if (a->text() == "&1 /p/A.ves") entry = a;
  ASSERT_NE(entry, nullptr);
  SystemObject->UpdateCommandControls();
  EXPECT_TRUE(entry->isEnabled());
}

}  // namespace
