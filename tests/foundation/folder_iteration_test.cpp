/*
 * Checks the folder walkers against real temporary folders. EachFileDir yields every entry except
 * "." and "..", with its full path, a folder flag, and size and time text. EachDirectory yields
 * only the names of subfolders. Each test builds its tree with std::filesystem, then calls Step
 * until it returns false, collecting names in sets so that no check depends on listing order.
 */
#include "foundation/folder_iteration.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <set>

#include "tests/support/test_env.h"

namespace fs = std::filesystem;
using testsupport::ScopedTempDir;
using testsupport::WriteFileBytes;

namespace {

// Drains any walker through the EachType interface, so one helper serves both kinds. Current is
// the full path for EachFileDir but the bare name for EachDirectory, as the tests below show.
std::set<AnsiString> Walk(EachType& it) {
  std::set<AnsiString> values;
  while (it.Step()) values.insert(it.Current());
  return values;
}

TEST(EachFileDir, WalksEveryEntryButDotAndDotDot) {
  ScopedTempDir dir;
  fs::create_directory(dir.path() / "sub");
  WriteFileBytes(dir.path() / "a.ves", "abc");
  // A zero-byte file shows that an empty size reads as empty text, not "0".
  WriteFileBytes(dir.path() / "empty.txt", "");

  EachFileDir it(dir.str());
  std::set<AnsiString> names;
  while (it.Step()) {
    names.insert(it.EntryName());
    // Current joins the opened path and the entry name with a slash, for example "<dir>/a.ves".
    EXPECT_EQ(it.Current(), dir.str() + "/" + it.EntryName());
    EXPECT_EQ(it.EntryIsFolder(), it.EntryName() == "sub");
    if (it.EntryName() == "a.ves") {
      EXPECT_EQ(it.EntrySizeText(), "3");
    } else if (it.EntryName() == "empty.txt") {
      EXPECT_EQ(it.EntrySizeText(), "");
    }
  }
  EXPECT_EQ(names, (std::set<AnsiString>{"sub", "a.ves", "empty.txt"}));
  // After the last entry the walker has closed itself, and stepping again does not restart it.
  EXPECT_FALSE(it.IsOpen);
  EXPECT_FALSE(it.Step());  // walked once
}

TEST(EachFileDir, ListsNamesInTheCoresTextThatReachTheirFilesAgain) {
  ScopedTempDir dir;
  const fs::path folder = dir.path() / "d\xC3\xA9j\xC3\xA0";
  fs::create_directories(folder / "\xC3\xA9t\xC3\xA9");
  WriteFileBytes(folder / "robe \xC3\xA9t\xC3\xA9.ves", "12");
  WriteFileBytes(folder / "\xE8\xA3\x99.ves", "123");  // a character the code page lacks
  WriteFileBytes(folder / "vieux \xE9t\xE9.ves", "1");  // no UTF-8: an older program's name

  // The folder is opened by a name in the core's text, not by the UTF-8 bytes it was created with,
  // so the walker must convert between the two.
  EachFileDir it(dir.str() + "/d\xE9j\xE0");
  std::set<AnsiString> names;
  while (it.Step()) {
    names.insert(it.EntryName());
    EXPECT_EQ(it.EntryIsFolder(), it.EntryName() == "\xE9t\xE9");
    if (!it.EntryIsFolder()) {
      // Size and time texts are looked up through the listed names, so non-empty results show that
      // each listed name reaches its file again.
      EXPECT_FALSE(it.EntrySizeText().empty()) << it.EntryName();
    }
    EXPECT_FALSE(it.EntryTimeText().empty()) << it.EntryName();
  }
  // The name with a character the code page lacks and the non-UTF-8 name both come back as texts
  // distinct from every other name.
  EXPECT_EQ(names, (std::set<AnsiString>{"\xE9t\xE9", "robe \xE9t\xE9.ves", "\x81\xE8\x81\xA3\x81\x99.ves",
                                         "vieux \x81\xE9t\x81\xE9.ves"}));
  // EachDirectory, opened by the same converted name, lists only the subfolder.
  EachDirectory folders(dir.str() + "/d\xE9j\xE0");
  EXPECT_EQ(Walk(folders), (std::set<AnsiString>{"\xE9t\xE9"}));
}

TEST(EachFileDir, EmptyMissingAndUnnamedFoldersYieldNothing) {
  ScopedTempDir dir;
  EachFileDir empty(dir.str());
  EXPECT_TRUE(Walk(empty).empty());
  EachFileDir missing(dir.str() + "/missing");
  EXPECT_TRUE(Walk(missing).empty());
  EachFileDir unnamed("");
  EXPECT_TRUE(Walk(unnamed).empty());
}

TEST(EachFileDir, TimeTextIsTheLocalModificationTime) {
  ScopedTempDir dir;
  const fs::path file = dir.path() / "t.txt";
  WriteFileBytes(file, "x");
  std::tm when {};
  when.tm_year = 2021 - 1900;
  when.tm_mon = 2;
  when.tm_mday = 7;
  when.tm_hour = 9;
  when.tm_min = 5;
  // With tm_isdst at -1, mktime decides whether daylight saving applies, so the stamp is the given
  // local time. tm_mon 2 is March, because months count from 0.
  when.tm_isdst = -1;
  const std::time_t stamp = std::mktime(&when);
  timespec times[2] = {{stamp, 0}, {stamp, 0}};
  // Access and modification times are both set to the stamp, with zero nanoseconds.
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);

  EachFileDir it(dir.str());
  ASSERT_TRUE(it.Step());
  // The text is year/month/day, two blanks, then hours:minutes: 9:05 on 7 March 2021 gives
  // "2021/03/07  09:05".
  EXPECT_EQ(it.EntryTimeText(), "2021/03/07  09:05");
  fs::remove(file);  // vanished since it was listed
  // Size and time are looked up when asked, not when the entry was listed, so a file removed since
  // then gives empty texts.
  EXPECT_EQ(it.EntryTimeText(), "");
  EXPECT_EQ(it.EntrySizeText(), "");
}

TEST(EachFileDir, StartReopensTheWalk) {
  ScopedTempDir dir;
  WriteFileBytes(dir.path() / "one", "1");
  EachFileDir it(dir.str());
  it.Start();
  EXPECT_TRUE(it.Started);
  EXPECT_TRUE(it.IsOpen);
  // Next answers the opposite of Step: false while an entry is current, true once the walk is past
  // its end.
  EXPECT_FALSE(it.Next());
  EXPECT_EQ(it.EntryName(), "one");
  EXPECT_TRUE(it.Next());
  it.Start();  // from the first entry again
  EXPECT_FALSE(it.Next());
  EXPECT_EQ(it.EntryName(), "one");
}

TEST(EachDirectory, OnlySubfolderNames) {
  ScopedTempDir dir;
  fs::create_directory(dir.path() / "Spring");
  fs::create_directory(dir.path() / "Autumn");
  WriteFileBytes(dir.path() / "notes.txt", "x");
  WriteFileBytes(dir.path() / "Spring" / "inner.ves", "x");

  EachDirectory it(dir.str());
  std::set<AnsiString> names;
  while (it.Step()) {
    names.insert(it.Current());
    // EntryPath gives the full path, while Current gives only the subfolder's name.
    EXPECT_EQ(it.EntryPath(), dir.str() + "/" + it.Current());
  }
  EXPECT_EQ(names, (std::set<AnsiString>{"Spring", "Autumn"}));
  // Names still holds both subfolder names after the walk has ended.
  ASSERT_EQ(it.Names().size(), 2u);

  EachDirectory missing(dir.str() + "/missing");
  EXPECT_TRUE(Walk(missing).empty());
}

}  // namespace
