#include "foundation/file_helpers.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "foundation/atomic_file.h"
#include "foundation/data_folders.h"
#include "tests/support/test_env.h"

namespace fs = std::filesystem;
using testsupport::ReadFileBytes;
using testsupport::ScopedCurrentFolder;
using testsupport::ScopedEnv;
using testsupport::ScopedTempDir;
using testsupport::WriteFileBytes;

namespace {

std::set<std::string> EntriesOf(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

// ---- Path texts ----

struct PartsCase {
  const char* path;
  const char* folder;
  const char* name;
  const char* extension;
};

const PartsCase kParts[] = {
    {"/a/b.txt", "/a", "b.txt", ".txt"},
    {"/a/", "/a", "", ""},
    {"b.txt", "", "b.txt", ".txt"},
    {"/b", "", "b", ""},
    {"/a.d/b", "/a.d", "b", ".d/b"},  // the last dot anywhere counts
    {"b.", "", "b.", "."},
    {"", "", "", ""},
    {"a\\b.txt", "", "a\\b.txt", ".txt"},  // only '/' separates
};

TEST(PathParts, FolderNameAndExtension) {
  for (const auto& c : kParts) {
    EXPECT_EQ(FolderPart(c.path), c.folder) << c.path;
    EXPECT_EQ(FileNamePart(c.path), c.name) << c.path;
    EXPECT_EQ(ExtensionOf(c.path), c.extension) << c.path;
  }
}

struct JoinCase {
  const char* p1;
  const char* p2;
  const char* p3;
  const char* p4;
  const char* joined;
};

const JoinCase kJoins[] = {
    {"/a/", "b", "", "", "/a/b"},
    {"/a", "b", "", "", "/a/b"},
    {"/a/x", "../b", "", "", "/a/b"},
    {"/a", "/c", "", "", "/c"},  // a rooted part replaces
    {"/a", "b", "c", "d.txt", "/a/b/c/d.txt"},
    {"/a", "", "c", "", "/a/c"},
    {"/a", "b/", "", "", "/a/b/"},  // a given trailing separator stays
    {"/a", "./b//./c", "", "", "/a/b/c"},
    {"/", "..", "", "", "/"},
    {"/p/bin", "../", "Shared", "", "/p/Shared"},
    {"", "", "", "", ""},
};

TEST(JoinPath, CombinesAndNormalises) {
  for (const auto& c : kJoins)
    EXPECT_EQ(JoinPath(c.p1, c.p2, c.p3, c.p4), c.joined)
        << c.p1 << " | " << c.p2 << " | " << c.p3 << " | " << c.p4;
}

TEST(JoinPath, RelativePartsStartAtTheCurrentFolder) {
  ScopedTempDir dir;
  ScopedCurrentFolder here(dir.path());
  const AnsiString cwd = CurrentFolder();
  EXPECT_EQ(cwd, fs::current_path().string());
  EXPECT_EQ(JoinPath("x", "y"), cwd + "/x/y");
  EXPECT_EQ(FullPath("rel/../b.txt"), cwd + "/b.txt");
  EXPECT_EQ(PathInFolder("", "b.txt"), "b.txt");
  EXPECT_EQ(PathInFolder("f", "b.txt"), cwd + "/f/b.txt");
  EXPECT_EQ(FolderOfPath("rel.txt"), cwd);
  EXPECT_EQ(RemoveExtension("b.txt", false), cwd + "/b");
}

TEST(FullPath, Normalises) {
  EXPECT_EQ(FullPath("//a//b"), "/a/b");
  EXPECT_EQ(FullPath("/a/b/.."), "/a");
  EXPECT_EQ(FullPath("/a/b/../"), "/a/");
  EXPECT_EQ(FullPath("/a/./b/."), "/a/b");
  EXPECT_EQ(FullPath("/../../x"), "/x");
  EXPECT_EQ(FullPath(""), "");
}

TEST(FullPath, APathWithANulByteIsAnError) {
  const AnsiString bad("/a\0/b", 5);
  EXPECT_THROW(FullPath(bad), FileError);
  EXPECT_THROW(JoinPath("/a", bad), FileError);
}

TEST(FolderOfPath, FolderOfTheAbsoluteForm) {
  EXPECT_EQ(FolderOfPath("/a/b.txt"), "/a");
  EXPECT_EQ(FolderOfPath("/a/b/"), "/a/b");
  EXPECT_EQ(FolderOfPath("/a/b/../c.txt"), "/a");
  EXPECT_EQ(FolderOfPath("/a"), "/");
  EXPECT_EQ(FolderOfPath(""), "/");
}

TEST(RemoveExtension, NameOnlyOrWholePath) {
  EXPECT_EQ(RemoveExtension("/a/b.tar.gz", true), "b.tar");
  EXPECT_EQ(RemoveExtension("/a/b.txt", false), "/a/b");
  EXPECT_EQ(RemoveExtension("/a.d/b", false), "/a.d/b");  // the folder's dot stays
  EXPECT_EQ(RemoveExtension("/a.d/b", true), "b");
  EXPECT_EQ(ChangeExtension("/a/b.txt", "ves"), "/a/b.ves");
  EXPECT_EQ(ChangeExtension("/a/b", "ves"), "/a/b.ves");
  EXPECT_EQ(ChangeExtension("/a/b.txt", ""), "/a/b.");
}

// A file's companions are named after its own name and stay in its folder, even
// when what is left of the name is "." or "..", which as a path would name the
// folder or its parent.
TEST(RemoveExtension, ANameOfDotsStaysAFileInItsFolder) {
  struct Case {
    const char* path;
    const char* base;  // RemoveExtension(path, false)
    const char* bak;   // ChangeExtension(path, "bak")
  };
  const Case cases[] = {
      {"/a/..ves", "/a/.", "/a/..bak"},
      {"/a/.ves", "/a/", "/a/.bak"},
      {"/a/...ves", "/a/..", "/a/...bak"},
      {"/a/b/../..ves", "/a/.", "/a/..bak"},  // the folder is still normalised
      {"/..ves", "/.", "/..bak"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(RemoveExtension(c.path, false), c.base);
    EXPECT_EQ(ChangeExtension(c.path, "bak"), c.bak);
  }
  ScopedTempDir dir;
  ScopedCurrentFolder here(dir.path());
  EXPECT_EQ(ChangeExtension("..ves", "txt"), CurrentFolder() + "/..txt");

  // On disk: the backup of "..ves" lies beside it, not beside its folder.
  fs::create_directory(dir.path() / "jobs");
  const AnsiString pattern = dir.str() + "/jobs/..ves";
  WriteFileBytes(pattern, "coat");
  CopyWithExtension(pattern, "bak");
  EXPECT_EQ(EntriesOf(dir.path()), std::set<std::string>{"jobs"});
  EXPECT_EQ(EntriesOf(dir.path() / "jobs"), (std::set<std::string>{"..ves", "..bak"}));
  EXPECT_EQ(ReadFileBytes(dir.path() / "jobs" / "..bak"), "coat");
}

// Only the extension changes: the rest stays as written, a bare name bare.
TEST(ReplaceExtension, ChangesTheExtensionOnly) {
  struct Case {
    const char* path;
    const char* replaced;  // with the extension "dxf"
  };
  const Case cases[] = {
      {"coat.ves", "coat.dxf"},       {"coat", "coat.dxf"},           {"coat.tar.gz", "coat.tar.dxf"},
      {"sub/coat.ves", "sub/coat.dxf"}, {"../coat.ves", "../coat.dxf"}, {"/a.d/b", "/a.d/b.dxf"},
      {"/a/coat.ves", "/a/coat.dxf"}, {"..ves", "..dxf"},             {".ves", ".dxf"},
      {"coat.", "coat.dxf"},
  };
  ScopedTempDir dir;
  ScopedCurrentFolder here(dir.path());
  for (const Case& c : cases) EXPECT_EQ(ReplaceExtension(c.path, "dxf"), c.replaced) << c.path;
}

TEST(NameStaysInFolder, RefusesRootedNamesAndParentSteps) {
  for (const char* good : {"pic.jpg", "Table 1/pic.jpg", "a..b.jpg", "...", "x/./y", ""})
    EXPECT_TRUE(NameStaysInFolder(good)) << good;
  for (const char* bad : {"/etc/passwd", "..", "../x.jpg", "a/../../x", "a/..", "..\\x.jpg",
                          "a\\..\\..\\x", "\\x", "C:\\x.jpg", "c:x"})
    EXPECT_FALSE(NameStaysInFolder(bad)) << bad;
  EXPECT_FALSE(NameStaysInFolder(AnsiString("a\0b", 3)));
}

TEST(StringList, AddUniqueComparesExactly) {
  StringList list;
  list.AddUnique("/a/");
  list.AddUnique("/a/");
  list.AddUnique("/A/");
  list.AddUnique("/a");
  ASSERT_EQ(list.Count(), 3u);
  const StringList copy = list;
  EXPECT_EQ(copy[0], "/a/");
  EXPECT_EQ(copy[1], "/A/");
  EXPECT_EQ(copy[2], "/a");
}

// ---- File system ----

TEST(FileSystem, FilesAndFolders) {
  ScopedTempDir dir;
  const AnsiString root = dir.str();
  const AnsiString file = root + "/f.txt";
  WriteFileBytes(file, "x");

  EXPECT_TRUE(PathIsFile(file));
  EXPECT_FALSE(PathIsFile(root));
  EXPECT_FALSE(PathIsFile(root + "/missing"));
  EXPECT_FALSE(PathIsFile(""));
  EXPECT_TRUE(FolderExists(root));
  EXPECT_FALSE(FolderExists(file));

  EXPECT_FALSE(FolderIsEmpty(root));
  EXPECT_TRUE(FolderIsEmpty(root + "/missing"));
  fs::create_directory(dir.path() / "empty");
  EXPECT_TRUE(FolderIsEmpty(root + "/empty"));
}

// A name as the core holds it and as the system names it: a character the code
// page holds is one byte in the core and UTF-8 on disk; any other name's bytes are
// kept as they are, so that it is still reached.
struct SystemNameCase {
  const char* core;
  const char* system;
};

const SystemNameCase kSystemNames[] = {
    {"jupe \xE9t\xE9", "jupe \xC3\xA9t\xC3\xA9"},
    {"\x81\xE8\x81\xA3\x81\x99", "\xE8\xA3\x99"},  // a CJK character
    {"vieux \x81\xE9t\x81\xE9", "vieux \xE9t\xE9"},    // written in 8 bits by an older program
};

TEST(FileSystem, NamesReachTheSystemInItsOwnEncoding) {
  ScopedTempDir dir;
  const AnsiString folder = dir.str() + "/dossier \xE9t\xE9";
  ASSERT_TRUE(ForceFolder(folder + "/sous"));
  EXPECT_EQ(EntriesOf(dir.path()), (std::set<std::string>{"dossier \xC3\xA9t\xC3\xA9"}));
  for (const SystemNameCase& c : kSystemNames) {
    SCOPED_TRACE(c.system);
    const AnsiString file = folder + "/" + c.core + ".txt";
    const fs::path onDisk = dir.path() / "dossier \xC3\xA9t\xC3\xA9" / (std::string(c.system) + ".txt");
    ASSERT_TRUE(WriteTextFile(file, "robe"));
    EXPECT_EQ(ReadFileBytes(onDisk), "robe");
    EXPECT_TRUE(PathIsFile(file));
    EXPECT_EQ(ReadTextFile(file), "robe");
    std::FILE* opened = OpenFile(file, "rb");
    ASSERT_NE(opened, nullptr);
    std::fclose(opened);
    std::ifstream stream;
    OpenStream(stream, file);
    EXPECT_EQ(ReadLine(stream), "robe");
    CopyFileTo(file, folder + "/sous/" + c.core + ".txt", true);
    EXPECT_EQ(ReadFileBytes(dir.path() / "dossier \xC3\xA9t\xC3\xA9" / "sous" / (std::string(c.system) + ".txt")),
              "robe");
    EXPECT_FALSE(DeleteFileIfPresent(file));
    EXPECT_FALSE(fs::exists(onDisk));
  }
  // The temporary and current folders come back in the core's text too.
  const AnsiString unique = CreateUniqueFile(folder + "/\xE9-XXXXXX.\xE9t\xE9", 4);
  ASSERT_FALSE(unique.empty());
  EXPECT_TRUE(PathIsFile(unique));
  EXPECT_EQ(unique.substr(unique.size() - 4), ".\xE9t\xE9");
  ScopedCurrentFolder inside(dir.path() / "dossier \xC3\xA9t\xC3\xA9");
  EXPECT_EQ(CurrentFolder(), folder);
  ScopedEnv temporary("TMPDIR", dir.str() + "/dossier \xC3\xA9t\xC3\xA9");
  const AnsiString temp = WriteTempFile("x", "ves");
  EXPECT_EQ(temp.substr(0, folder.size() + 1), folder + "/");
  EXPECT_EQ(ReadTextFile(temp), "x");
}

TEST(ForceFolder, CreatesParentsAndReportsFailure) {
  ScopedTempDir dir;
  const AnsiString root = dir.str();
  EXPECT_FALSE(ForceFolder(""));
  EXPECT_TRUE(ForceFolder(root + "/a/b/c/"));
  EXPECT_TRUE(FolderExists(root + "/a/b/c"));
  EXPECT_TRUE(ForceFolder(root + "/a/b"));  // existing is fine

  WriteFileBytes(dir.path() / "file", "x");
  EXPECT_TRUE(ForceFolder(root + "/file"));  // a file of that name: nothing done
  EXPECT_TRUE(PathIsFile(root + "/file"));
  // A folder that cannot be made is not reported as made.
  EXPECT_FALSE(ForceFolder(root + "/file/sub"));
}

TEST(DeleteFileIfPresent, ReportsWhetherTheFileRemains) {
  ScopedTempDir dir;
  const AnsiString file = dir.str() + "/f.txt";
  WriteFileBytes(file, "x");
  EXPECT_FALSE(DeleteFileIfPresent(file));
  EXPECT_FALSE(fs::exists(file));
  EXPECT_FALSE(DeleteFileIfPresent(file));
  EXPECT_FALSE(DeleteFileIfPresent(dir.str()));  // a folder is left alone
  EXPECT_TRUE(fs::is_directory(dir.path()));
}

TEST(CopyFileTo, OverwritesOnlyWhenAsked) {
  ScopedTempDir dir;
  const AnsiString source = dir.str() + "/s.txt";
  const AnsiString target = dir.str() + "/t.txt";
  WriteFileBytes(source, "new\r\n\xe9");
  WriteFileBytes(target, "old");

  CopyFileTo(source, target, false);
  EXPECT_EQ(ReadFileBytes(target), "old");
  CopyFileTo(source, target, true);
  EXPECT_EQ(ReadFileBytes(target), "new\r\n\xe9");

  CopyFileTo(dir.str() + "/missing", target, true);
  EXPECT_EQ(ReadFileBytes(target), "new\r\n\xe9");
  CopyFileTo(source, dir.str() + "/fresh.txt", false);
  EXPECT_EQ(ReadFileBytes(dir.path() / "fresh.txt"), "new\r\n\xe9");
  EXPECT_EQ(EntriesOf(dir.path()), (std::set<std::string>{"s.txt", "t.txt", "fresh.txt"}));
}

TEST(CopyFileTo, NeverCopiesAFileOntoItself) {
  ScopedTempDir dir;
  fs::create_directory(dir.path() / "sub");
  const AnsiString source = dir.str() + "/s.txt";
  WriteFileBytes(source, "keep");

  CopyFileTo(source, dir.str() + "/S.TXT", true);  // equal apart from letter case
  EXPECT_FALSE(fs::exists(dir.path() / "S.TXT"));
  CopyFileTo(source, dir.str() + "/sub/../s.txt", true);  // another text, the same file
  CopyFileTo(source, source, true);
  EXPECT_EQ(ReadFileBytes(source), "keep");
}

// A copy goes to a name the program chose (a backup, a picture beside a pattern): a
// link of that name is replaced by the copy, and the file it led to keeps its bytes,
// even when that is the copy's own source.
TEST(CopyFileTo, ReplacesALinkOfItsNameNeverTheFileItLeadsTo) {
  ScopedTempDir dir;
  fs::create_directories(dir.path() / "elsewhere" / "folder");
  const fs::path other = dir.path() / "elsewhere" / "other.ves";
  const struct {
    const char* name;
    fs::path leadsTo;
  } cases[] = {
      {"another folder", "../elsewhere/other.ves"},
      {"absolute", other},
      {"the source", "a.ves"},
      {"dangling", "../elsewhere/none.ves"},
      {"a folder", "../elsewhere/folder"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path here = dir.path() / ("case" + std::to_string(++n));
    fs::create_directory(here);
    WriteFileBytes(here / "a.ves", "coat");
    WriteFileBytes(other, "the user's");
    fs::create_symlink(c.leadsTo, here / "a.bak");
    EXPECT_TRUE(CopyWithExtension(here.string() + "/a.ves", "bak"));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(here / "a.bak")));
    EXPECT_EQ(ReadFileBytes(here / "a.bak"), "coat");
    EXPECT_EQ(ReadFileBytes(here / "a.ves"), "coat");
    EXPECT_EQ(ReadFileBytes(other), "the user's");
    EXPECT_EQ(EntriesOf(here), (std::set<std::string>{"a.ves", "a.bak"}));
  }
  EXPECT_EQ(EntriesOf(dir.path() / "elsewhere"), (std::set<std::string>{"other.ves", "folder"}));
  EXPECT_TRUE(fs::is_empty(dir.path() / "elsewhere" / "folder"));
}

// Names compare as the system holds them: the case rule applies to the core's own
// letters only, never to the bytes a name keeps of a character the core's text
// lacks (two such characters may differ only in a byte the rule would map).
TEST(SameFileName, TheCaseRuleCoversOnlyTheCoresOwnLetters) {
  struct Case {
    const char* a;  // UTF-8, as the system names the file
    const char* b;
    bool same;
  };
  const Case cases[] = {
      {"coat.ves", "COAT.VES", true},
      {"\xC3\xA9t\xC3\xA9.ves", "\xC3\x89T\xC3\x89.VES", true},  // accents the core holds
      {"\xE3\x81\x8A.jpg", "\xE3\x81\x8A.JPG", true},              // the same kana
      {"\xE3\x81\x8A.jpg", "\xE3\x81\x9A.jpg", false},             // two kana
      {"\xE4\xB8\x8A", "\xE4\xB8\x9A", false},                     // two ideographs
      {"\xD0\x9A", "\xD0\x8A", false},                               // two Cyrillic capitals
      {"jupe\xE9", "jupe\xC9", false},  // bytes that are no UTF-8 stay themselves
      {"coat.ves", "coat.ves ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " | " + c.b);
    const AnsiString a = PathFromSystem(c.a);
    const AnsiString b = PathFromSystem(c.b);
    EXPECT_EQ(SameFileName(a, b), c.same);
    EXPECT_EQ(SameFileName(b, a), c.same);
    EXPECT_EQ(FileNameKey(a) == FileNameKey(b), c.same);
  }
}

// A copy between two names that differ in a kept byte is made (a picture chosen for
// a pattern of the other name); it was taken for a copy onto the file itself.
TEST(CopyFileTo, CopiesBetweenNamesThatDifferInAKeptByte) {
  ScopedTempDir dir;
  const struct {
    const char* from;
    const char* to;
  } pairs[] = {{"\xE3\x81\x8A.jpg", "\xE3\x81\x9A.jpg"}, {"\xE4\xB8\x9A.jpg", "\xE4\xB8\x8A.jpg"},
               {"\xD0\x9A.jpg", "\xD0\x8A.jpg"}};
  for (const auto& pair : pairs) {
    SCOPED_TRACE(pair.from);
    WriteFileBytes(dir.path() / pair.from, pair.from);
    CopyFileTo(PathFromSystem(dir.str() + "/" + pair.from), PathFromSystem(dir.str() + "/" + pair.to), true);
    EXPECT_EQ(ReadFileBytes(dir.path() / pair.to), pair.from);
    EXPECT_EQ(ReadFileBytes(dir.path() / pair.from), pair.from);
  }
}

TEST(CopyFileTo, IntoAFolderAndBesideItself) {
  ScopedTempDir dir;
  fs::create_directory(dir.path() / "to");
  const AnsiString source = dir.str() + "/pic.jpg";
  WriteFileBytes(source, "jpeg");

  CopyFileToFolder(source, dir.str() + "/to", false);
  EXPECT_EQ(ReadFileBytes(dir.path() / "to" / "pic.jpg"), "jpeg");
  CopyFileToFolder(dir.str() + "/missing.jpg", dir.str() + "/to", true);
  EXPECT_FALSE(fs::exists(dir.path() / "to" / "missing.jpg"));

  CopyWithExtension(source, "bak");
  EXPECT_EQ(ReadFileBytes(dir.path() / "pic.bak"), "jpeg");
}

// ---- Text files ----

TEST(ReadTextFile, WholeFileAsBytes) {
  ScopedTempDir dir;
  const AnsiString file = dir.str() + "/t.txt";
  const std::string bytes("a\r\nb\n\xe9\x80\0z", 9);
  WriteFileBytes(file, bytes);
  EXPECT_EQ(ReadTextFile(file), bytes);
  EXPECT_EQ(LoadTextFile(file), bytes);
  EXPECT_EQ(ReadTextFile(dir.str() + "/missing"), "");
  EXPECT_EQ(ReadTextFile(dir.str()), "");
}

TEST(ReadFileBytes, ReadsWholeFilesOfAnySize) {
  ScopedTempDir dir;
  const AnsiString file = dir.str() + "/big.bin";
  std::string big(3 * 4096 + 17, '\0');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
  for (const std::string& bytes : {std::string(), big}) {
    WriteFileBytes(file, bytes);
    AnsiString read = "stale";
    EXPECT_TRUE(::ReadFileBytes(file, read));
    EXPECT_EQ(read, bytes);
  }
  // A system file reports no size and still reads to its end.
  AnsiString status;
  EXPECT_TRUE(::ReadFileBytes("/proc/self/status", status));
  EXPECT_NE(status.find("Pid:"), AnsiString::npos);
  // Nothing is read when the file cannot be opened or read; the text is kept.
  AnsiString kept = "kept";
  EXPECT_FALSE(::ReadFileBytes(dir.str() + "/missing", kept));
  EXPECT_FALSE(::ReadFileBytes(AnsiString(file + std::string(1, '\0') + "x"), kept));
  EXPECT_FALSE(::ReadFileBytes(dir.str(), kept));
  EXPECT_EQ(kept, "kept");
}

TEST(WriteTextFile, CreatesTheFolderAndReplacesTheFile) {
  ScopedTempDir dir;
  const AnsiString file = dir.str() + "/Personal Files/Config/VR.cfg";
  EXPECT_TRUE(WriteTextFile(file, "first"));
  EXPECT_TRUE(WriteTextFile(file, "second\xe9"));
  EXPECT_EQ(ReadFileBytes(file), "second\xe9");
  // Nothing else is left in the folder.
  EXPECT_EQ(EntriesOf(dir.path() / "Personal Files" / "Config"), std::set<std::string>{"VR.cfg"});
}

TEST(WriteTextFile, ABareNameGoesToTheCurrentFolder) {
  ScopedTempDir dir;
  ScopedCurrentFolder here(dir.path());
  EXPECT_TRUE(WriteTextFile("bare.txt", "x"));
  EXPECT_EQ(EntriesOf(dir.path()), std::set<std::string>{"bare.txt"});
}

// The error says which file and why, in the words every failed write uses.
TEST(WriteTextFile, AFailedWriteThrowsSayingWhyAndKeepsTheOldFile) {
  ScopedTempDir dir;
  WriteFileBytes(dir.path() / "file", "x");
  fs::permissions(dir.path() / "file", fs::perms::owner_read);
  const std::pair<std::string, std::string> cases[] = {
      {dir.str() + "/file/sub/t.txt", " (Not a directory)"},
      {dir.str(), " (Is a directory)"},  // a folder is no file
      {dir.str() + "/file", " (Permission denied)"},  // read-only
  };
  for (const auto& [path, reason] : cases) {
    SCOPED_TRACE(path);
    try {
      WriteTextFile(path, "y");
      ADD_FAILURE() << "written";
    } catch (const FileError& error) {
      EXPECT_EQ(std::string(error.what()), "Can not write to file " + path + reason);
    }
  }
  EXPECT_TRUE(fs::is_directory(dir.path()));
  EXPECT_EQ(ReadFileBytes(dir.path() / "file"), "x");
  EXPECT_EQ(EntriesOf(dir.path()), std::set<std::string>{"file"});
}

TEST(WriteTempFile, MakesOneNewFileWithTheExtension) {
  ScopedTempDir dir;
  ScopedEnv tmp("TMPDIR", dir.str());
  const AnsiString first = WriteTempFile("font bytes", "chr");
  const AnsiString second = WriteTempFile("other", "chr");
  EXPECT_NE(first, second);
  EXPECT_EQ(FolderPart(first), dir.str());
  EXPECT_EQ(ExtensionOf(first), ".chr");
  EXPECT_EQ(ReadFileBytes(first), "font bytes");
  EXPECT_EQ(ReadFileBytes(second), "other");
  // No placeholder beside them.
  EXPECT_EQ(EntriesOf(dir.path()).size(), 2u);
}

TEST(WriteTempFile, AMissingTemporaryFolderThrowsSayingWhy) {
  ScopedTempDir dir;
  ScopedEnv tmp("TMPDIR", dir.str() + "/missing");
  try {
    WriteTempFile("x", "txt");
    ADD_FAILURE() << "no file can be made there";
  } catch (const FileError& error) {
    EXPECT_EQ(std::string(error.what()),
              "Cannot create a temporary file in \"" + dir.str() + "/missing\" (No such file or directory)");
  }
  EXPECT_FALSE(fs::exists(dir.path() / "missing"));
}

struct ReadLineCase {
  std::string bytes;
  std::vector<std::string> lines;  // what successive calls return, the last closing the file
  int closedAfter;                 // number of calls after which the stream is closed
};

TEST(ReadLine, LinesEmptyTextAndClosing) {
  const std::string longLine(5000, 'x');
  const ReadLineCase cases[] = {
      {"a\nb", {"a", "b", ""}, 3},
      {"a\n", {"a", "", ""}, 3},  // the empty text first, the closing call after it
      {"a\r\nb\r\n", {"a", "b", "", ""}, 4},
      {"a\n\nb\n", {"a", "", "b", "", ""}, 5},
      {"", {"", ""}, 2},
      {longLine + "\nnext", {longLine, "next", ""}, 3},
  };
  ScopedTempDir dir;
  for (const auto& c : cases) {
    const fs::path file = dir.path() / "lines.txt";
    WriteFileBytes(file, c.bytes);
    std::ifstream in(file, std::ios::binary);
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      EXPECT_EQ(ReadLine(in), c.lines[i]) << "call " << i << " of [" << c.bytes.substr(0, 20) << "]";
      EXPECT_EQ(in.is_open(), static_cast<int>(i) + 1 < c.closedAfter) << "call " << i;
    }
    EXPECT_EQ(ReadLine(in), "");
  }
  std::ifstream notOpen;
  EXPECT_EQ(ReadLine(notOpen), "");
  std::ifstream missing(dir.path() / "missing.txt");
  EXPECT_EQ(ReadLine(missing), "");
}

TEST(ReadLanguageLine, SplitsKeyAndValue) {
  ScopedTempDir dir;
  const fs::path file = dir.path() / "trans.lan";
  const std::string longLine = std::string(799, 'k') + "::v";
  WriteFileBytes(file,
                 "abc:::def\n"
                 "  Open file :: Datei \xf6" "ffnen \r\n"
                 "key only\n"
                 "   \n" +
                     longLine + "\n");
  std::FILE* in = std::fopen(file.c_str(), "rb");
  ASSERT_NE(in, nullptr);
  struct Expected {
    const char* key;
    const char* value;
  };
  const Expected expected[] = {{"abc:", "def"}, {"Open file", "Datei \xf6" "ffnen"}, {"key only", ""}, {"", ""}};
  for (const auto& e : expected) {
    AnsiString key = "?", value = "?";
    ASSERT_TRUE(ReadLanguageLine(in, key, value));
    EXPECT_EQ(key, e.key);
    EXPECT_EQ(value, e.value);
  }
  // A line longer than 799 characters arrives in pieces.
  AnsiString key, value;
  ASSERT_TRUE(ReadLanguageLine(in, key, value));
  EXPECT_EQ(key, std::string(799, 'k'));
  EXPECT_EQ(value, "");
  ASSERT_TRUE(ReadLanguageLine(in, key, value));
  EXPECT_EQ(key, "");
  EXPECT_EQ(value, "v");
  key = "kept";
  value = "kept too";
  EXPECT_FALSE(ReadLanguageLine(in, key, value));
  EXPECT_EQ(key, "kept");
  EXPECT_EQ(value, "kept too");
  std::fclose(in);
}

TEST(FindFileInFolders, FirstFolderThatHoldsTheFile) {
  ScopedTempDir dir;
  fs::create_directories(dir.path() / "one");
  fs::create_directories(dir.path() / "two");
  fs::create_directories(dir.path() / "three" / "pic.jpg");  // a folder is no file
  WriteFileBytes(dir.path() / "two" / "pic.jpg", "2");
  WriteFileBytes(dir.path() / "one" / "other.jpg", "1");
  WriteFileBytes(dir.path() / "secret.txt", "s");
  StringList folders;
  for (const char* name : {"three", "one", "two"}) folders.AddUnique(dir.str() + "/" + name);

  EXPECT_EQ(FindFileInFolders(folders, "pic.jpg"), dir.str() + "/two/pic.jpg");
  EXPECT_EQ(FindFileInFolders(folders, "other.jpg"), dir.str() + "/one/other.jpg");
  EXPECT_EQ(FindFileInFolders(folders, "none.jpg"), "");
  EXPECT_EQ(FindFileInFolders(folders, "../secret.txt"), "");
  EXPECT_EQ(FindFileInFolders(folders, dir.str() + "/secret.txt"), "");
}

// The measurement folders of the user root below a temporary home.
class FindMeasureFileTest : public ::testing::Test {
 protected:
  ScopedTempDir home_;
  ScopedEnv homeEnv_{"HOME", home_.str()};
  ScopedEnv configEnv_{"XDG_CONFIG_HOME", std::nullopt};
  fs::path Root() const { return home_.path() / "Documents" / "Vestrel" / "Personal Files"; }
  void Put(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    WriteFileBytes(file, bytes);
  }
};

TEST_F(FindMeasureFileTest, SearchOrder) {
  const fs::path extra = home_.path() / "extra";
  Put(Root() / "MeasureTables" / "waist.jpg", "tables");
  EXPECT_EQ(FindMeasureFile("waist.jpg", "Misses", ""), (Root() / "MeasureTables" / "waist.jpg").string());
  Put(Root() / "MeasurePictures" / "Misses" / "waist.jpg", "table folder");
  EXPECT_EQ(FindMeasureFile("waist.jpg", "Misses", ""),
            (Root() / "MeasurePictures" / "Misses" / "waist.jpg").string());
  Put(Root() / "MeasurePictures" / "waist.jpg", "pictures");
  EXPECT_EQ(FindMeasureFile("waist.jpg", "Misses", ""), (Root() / "MeasurePictures" / "waist.jpg").string());
  Put(extra / "waist.jpg", "extra");
  EXPECT_EQ(FindMeasureFile("waist.jpg", "Misses", extra.string()), (extra / "waist.jpg").string());
  EXPECT_EQ(FindMeasureFile("hip.jpg", "Misses", extra.string()), "");
}

TEST_F(FindMeasureFileTest, NamesFromATableNeverLeaveTheirFolders) {
  Put(Root() / "Config" / "VR.cfg", "settings");
  Put(home_.path() / "secret.jpg", "secret");
  EXPECT_EQ(FindMeasureFile("../Config/VR.cfg", "", ""), "");
  EXPECT_EQ(FindMeasureFile("..\\Config\\VR.cfg", "", ""), "");
  EXPECT_EQ(FindMeasureFile((home_.path() / "secret.jpg").string(), "", ""), "");
  EXPECT_EQ(FindMeasureFile("secret.jpg", "../../../../..", ""), "");
  EXPECT_EQ(FindMeasureFile("secret.jpg", home_.str(), ""), "");
}

TEST_F(FindMeasureFileTest, AcceptsWindowsSeparatorsInNames) {
  Put(Root() / "MeasurePictures" / "Men" / "Sizes" / "neck.jpg", "n");
  EXPECT_EQ(FindMeasureFile("neck.jpg", "Men\\Sizes", ""),
            (Root() / "MeasurePictures" / "Men" / "Sizes" / "neck.jpg").string());
  EXPECT_EQ(FindMeasureFile("Sizes\\neck.jpg", "Men", ""),
            (Root() / "MeasurePictures" / "Men" / "Sizes" / "neck.jpg").string());
}

}  // namespace
