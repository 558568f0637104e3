#include "foundation/atomic_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "foundation/closing_writes.h"
#include "platform/text_encoding.h"
#include "tests/support/test_env.h"

namespace fs = std::filesystem;

TEST(WriteFileAtomically, WritesAndReplacesWithoutLeftovers) {
  testsupport::ScopedTempDir dir;
  const auto target = dir.path() / "a.cfg";
  ASSERT_TRUE(WriteFileAtomically(target.string(), "first"));
  ASSERT_TRUE(WriteFileAtomically(target.string(), std::string("sec\0ond", 7)));
  EXPECT_EQ(testsupport::ReadFileBytes(target), std::string("sec\0ond", 7));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(WriteFileAtomically, FailureLeavesTargetAndFolderAlone) {
  testsupport::ScopedTempDir dir;
  EXPECT_FALSE(WriteFileAtomically((dir.path() / "missing" / "a.cfg").string(), "x"));
  EXPECT_FALSE(WriteFileAtomically("", "x"));
  // A folder in the way of the target cannot be replaced by a file.
  fs::create_directory(dir.path() / "taken");
  EXPECT_FALSE(WriteFileAtomically((dir.path() / "taken").string(), "x"));
  EXPECT_TRUE(fs::is_directory(dir.path() / "taken"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// Saving through links changes the linked file and keeps the links; a file that may
// not be written is refused and stays as it was.
TEST(WriteFileAtomically, WritesThroughLinksAndRefusesReadOnlyFiles) {
  testsupport::ScopedTempDir dir;
  fs::create_directory(dir.path() / "real");
  const auto real = dir.path() / "real" / "a.cfg";
  testsupport::WriteFileBytes(real, "old");
  fs::create_symlink("real/a.cfg", dir.path() / "relative");         // relative to its folder
  fs::create_symlink(dir.path() / "relative", dir.path() / "chain");  // a link to a link
  fs::create_symlink(dir.path() / "real" / "new.cfg", dir.path() / "dangling");

  ASSERT_TRUE(WriteFileAtomically((dir.path() / "relative").string(), "one"));
  EXPECT_EQ(testsupport::ReadFileBytes(real), "one");
  ASSERT_TRUE(WriteFileAtomically((dir.path() / "chain").string(), "two"));
  EXPECT_EQ(testsupport::ReadFileBytes(real), "two");
  ASSERT_TRUE(WriteFileAtomically((dir.path() / "dangling").string(), "new"));
  EXPECT_EQ(testsupport::ReadFileBytes(dir.path() / "real" / "new.cfg"), "new");
  for (const char* link : {"relative", "chain", "dangling"})
    EXPECT_TRUE(fs::is_symlink(dir.path() / link)) << link;

  fs::permissions(real, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_FALSE(WriteFileAtomically(real.string(), "three"));
  EXPECT_FALSE(WriteFileAtomically((dir.path() / "chain").string(), "three"));
  EXPECT_EQ(testsupport::ReadFileBytes(real), "two");

  fs::create_symlink("loop", dir.path() / "loop");
  EXPECT_FALSE(WriteFileAtomically((dir.path() / "loop").string(), "x"));
  // Nothing but the files and links made here.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() / "real"), fs::directory_iterator()), 2);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 5);
}

// A file written beside the one the user named replaces a link of its name: the
// link goes, whatever it leads to, and that keeps its bytes. The file it led to is
// not the one being replaced, so no step waiting for that file runs.
TEST(WriteFileAtomically, ReplacesALinkItselfWhenAskedTo) {
  testsupport::ScopedTempDir dir;
  fs::create_directory(dir.path() / "other");
  const auto kept = dir.path() / "other" / "kept.ves";
  fs::create_directory(dir.path() / "other" / "folder");
  const struct {
    const char* name;
    fs::path leadsTo;
  } cases[] = {
      {"chain", dir.path() / "relative"},  // first, while the next one is still a link
      {"relative", "other/kept.ves"},
      {"absolute", kept},
      {"dangling", "other/none.ves"},
      {"to a folder", "other/folder"},
  };
  for (const auto& c : cases) fs::create_symlink(c.leadsTo, dir.path() / c.name);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::WriteFileBytes(kept, "the user's");
    const auto link = dir.path() / c.name;
    const BeforeReplacing scope(kept.string(), [] { return false; });
    EXPECT_TRUE(WriteFileAtomically(link.string(), c.name, AtLink::Replace));
    EXPECT_FALSE(scope.Ran());
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(link)));
    EXPECT_EQ(testsupport::ReadFileBytes(link), c.name);
    EXPECT_EQ(testsupport::ReadFileBytes(kept), "the user's");
    EXPECT_FALSE(fs::exists(dir.path() / "other" / "none.ves"));
    EXPECT_TRUE(fs::is_empty(dir.path() / "other" / "folder"));
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() / "other"), fs::directory_iterator()), 2);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 6) << "no temporary file";
}

// The temporary file is made beside the file it is to become and named after it, so
// that one a power cut left behind tells which it was; a name at the system's limit
// is shortened on a character's boundary to leave room for the rest.
TEST(AtomicFileWriter, ItsTemporaryFileIsNamedAfterItsTarget) {
  testsupport::ScopedTempDir dir;
  fs::create_directory(dir.path() / "real");
  std::string accented;
  for (int i = 0; i < 125; ++i) accented += "\xC3\xA9";  // 250 bytes of two-byte characters
  const std::string longest(251, 'a');
  fs::create_symlink("real/coat.ves", dir.path() / "link.ves");
  const struct {
    const char* name;
    std::string given;   // the name written to, in the folder, as the system holds it
    fs::path folder;     // where the temporary file lies
    std::string target;  // the start of its name after the dot
  } cases[] = {
      {"plain", "coat.ves", dir.path(), "coat.ves"},
      {"through a link", "link.ves", dir.path() / "real", "coat.ves"},
      {"255 bytes of two-byte characters", accented + "a.ves", dir.path(), accented.substr(0, 238)},
      {"255 bytes", longest + ".ves", dir.path(), std::string(239, 'a')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AtomicFileWriter writer;
    ASSERT_TRUE(writer.Open(NameFromUtf8((dir.path() / c.given).string()))) << std::strerror(errno);
    std::vector<std::string> temporaries;
    for (const auto& entry : fs::directory_iterator(c.folder))
      if (entry.path().filename().string().find(".vestrel-") != std::string::npos)
        temporaries.push_back(entry.path().filename());
    ASSERT_EQ(temporaries.size(), 1u);
    const std::string& name = temporaries.front();
    EXPECT_LE(name.size(), 255u);
    EXPECT_EQ(name.substr(0, name.size() - 6), "." + c.target + ".vestrel-");
    ASSERT_TRUE(writer.Write(c.name));
    ASSERT_TRUE(writer.Commit());
    EXPECT_EQ(testsupport::ReadFileBytes(dir.path() / c.given), c.name);
  }
  EXPECT_TRUE(fs::is_symlink(dir.path() / "link.ves"));
}

TEST(CreateUniqueFile, CreatesDistinctEmptyFiles) {
  testsupport::ScopedTempDir dir;
  const std::string pattern = (dir.path() / "tmpXXXXXX.ves").string();
  const auto a = CreateUniqueFile(pattern, 4);
  const auto b = CreateUniqueFile(pattern, 4);
  ASSERT_FALSE(a.empty());
  ASSERT_FALSE(b.empty());
  EXPECT_NE(a, b);
  EXPECT_EQ(fs::path(a).extension(), ".ves");
  EXPECT_EQ(fs::file_size(a), 0u);
  EXPECT_EQ(CreateUniqueFile((dir.path() / "nope" / "tXXXXXX").string()), "");
}

// Once the program is told to end, only the close's own writes are made: on the
// thread that makes them, inside a ClosingWrite. A refused write leaves the target
// and its folder as they were.
TEST(WriteFileAtomically, OnlyTheClosesOwnWritesAreMadeOnceTheProgramEnds) {
  testsupport::ScopedTempDir dir;
  const auto target = (dir.path() / "a.pdf").string();
  testsupport::WriteFileBytes(target, "the user's");
  struct Resume {
    ~Resume() { ResumeUserWrites(); }
  } resume;

  StopUserWrites();
  EXPECT_FALSE(WriteFileAtomically(target, "unconfirmed"));
  EXPECT_FALSE(WriteFileAtomically((dir.path() / "new.ves").string(), "unconfirmed"));
  {
    const ClosingWrite closing;
    EXPECT_TRUE(WriteFileAtomically((dir.path() / "settings.cfg").string(), "settings"));
    {
      const ClosingWrite nested;
    }
    EXPECT_TRUE(MayWriteFiles()) << "a nested scope's end keeps the outer one";
    bool otherThread = true;
    std::thread([&] { otherThread = WriteFileAtomically(target, "another thread's"); }).join();
    EXPECT_FALSE(otherThread);
  }
  EXPECT_FALSE(MayWriteFiles());
  EXPECT_EQ(testsupport::ReadFileBytes(target), "the user's");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);

  ResumeUserWrites();
  EXPECT_TRUE(WriteFileAtomically(target, "confirmed"));
  EXPECT_EQ(testsupport::ReadFileBytes(target), "confirmed");
}

// A failed write tells why in errno, whatever step failed, and the message the user
// reads carries the system's reason; a write refused by the close says so instead.
TEST(WriteFileAtomically, AFailureLeavesItsReasonForTheUser) {
  testsupport::ScopedTempDir dir;
  fs::create_directory(dir.path() / "taken");
  const auto locked = dir.path() / "locked.ves";
  testsupport::WriteFileBytes(locked, "the user's");
  fs::permissions(locked, fs::perms::owner_read);
  fs::create_symlink("loop", dir.path() / "loop");
  const auto large = (dir.path() / "large.ves").string();
  struct Resume {
    ~Resume() { ResumeUserWrites(); }
  } resume;

  struct Case {
    const char* name;
    std::string path;
    int error;
    std::string reason;
  };
  const Case cases[] = {
      {"no folder", (dir.path() / "missing" / "a.ves").string(), ENOENT, " (No such file or directory)"},
      {"no name", "", ENOENT, " (No such file or directory)"},
      {"a folder", (dir.path() / "taken").string(), EISDIR, " (Is a directory)"},
      {"read-only", locked.string(), EACCES, " (Permission denied)"},
      {"link loop", (dir.path() / "loop").string(), ELOOP, " (Too many levels of symbolic links)"},
      {"file-size limit", large, EFBIG, " (File too large)"},
      {"closing", large, ECANCELED, ": the program is closing, nothing was written"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    errno = 0;
    bool written = true;
    if (c.error == EFBIG) {
      const testsupport::ScopedFileSizeLimit limit(4096);
      written = WriteFileAtomically(c.path, std::string(10000, 'x'));
    } else if (c.error == ECANCELED) {
      StopUserWrites();
      written = WriteFileAtomically(c.path, "x");
      ResumeUserWrites();
    } else {
      written = WriteFileAtomically(c.path, "x");
    }
    const int error = errno;
    EXPECT_FALSE(written);
    EXPECT_EQ(error, c.error) << std::strerror(error);
    EXPECT_EQ(CannotWriteMessage(c.path, error), "Can not write to file " + c.path + c.reason);
  }
  EXPECT_EQ(CannotWriteMessage("a.ves", 0), "Can not write to file a.ves");
  EXPECT_EQ(CannotWriteMessage("a.ves", ENOSPC), "Can not write to file a.ves (No space left on device)");
  EXPECT_EQ(testsupport::ReadFileBytes(locked), "the user's");
  EXPECT_FALSE(fs::exists(large));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 3) << "no temporary file";
}

// The step asked for before a file is replaced runs once the new bytes are written
// in full, while the old file still holds its own, and only then: not for a write
// that fails first, not for another file, not on another thread, and once. It
// finds the file by what it is, through any link. A step that refuses keeps the
// old file and gives the write its reason.
TEST(BeforeReplacing, RunsOnlyWhenTheFileIsAboutToBeReplacedInFull) {
  testsupport::ScopedTempDir dir;
  const auto target = dir.path() / "coat.ves";
  const auto backup = dir.path() / "coat.bak";
  fs::create_symlink("coat.ves", dir.path() / "link.ves");
  struct Resume {
    ~Resume() { ResumeUserWrites(); }
  } resume;

  // The step copies the old file aside, as a backup does, and notes what it saw.
  std::vector<std::string> seen;
  const auto backUp = [&] {
    const std::string old = testsupport::ReadFileBytes(target);
    seen.push_back(old);
    return WriteFileAtomically(backup.string(), old);
  };
  const auto reset = [&] {
    testsupport::WriteFileBytes(target, "old");
    testsupport::WriteFileBytes(backup, "older");
    seen.clear();
  };

  reset();
  {
    const BeforeReplacing scope(target.string(), backUp);
    bool otherThread = false;
    std::thread([&] { otherThread = WriteFileAtomically(target.string(), "another thread's"); }).join();
    EXPECT_TRUE(otherThread);
    EXPECT_FALSE(scope.Ran()) << "another thread's write is its own";
  }
  reset();
  {
    const BeforeReplacing scope(target.string(), backUp);
    ASSERT_TRUE(WriteFileAtomically((dir.path() / "other.ves").string(), "another file"));
    EXPECT_FALSE(scope.Ran());
    ASSERT_TRUE(WriteFileAtomically((dir.path() / "link.ves").string(), "new"));
    ASSERT_TRUE(WriteFileAtomically(target.string(), "newer"));
    EXPECT_TRUE(scope.Ran());
  }
  EXPECT_EQ(seen, std::vector<std::string>{"old"}) << "once, before the first replacement";
  EXPECT_EQ(testsupport::ReadFileBytes(backup), "old");
  EXPECT_EQ(testsupport::ReadFileBytes(target), "newer");

  // Writes that fail before the replacement run nothing.
  for (const char* failure : {"file-size limit", "closing", "read-only"}) {
    SCOPED_TRACE(failure);
    reset();
    const BeforeReplacing scope(target.string(), backUp);
    const std::string failing = failure[0] == 'r' ? backup.string() : target.string();
    if (failure[0] == 'f') {
      const testsupport::ScopedFileSizeLimit limit(4096);
      EXPECT_FALSE(WriteFileAtomically(target.string(), std::string(10000, 'x')));
    } else if (failure[0] == 'c') {
      StopUserWrites();
      EXPECT_FALSE(WriteFileAtomically(target.string(), "x"));
      ResumeUserWrites();
    } else {
      fs::permissions(target, fs::perms::owner_read);
      EXPECT_FALSE(WriteFileAtomically(target.string(), "x"));
      fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    }
    EXPECT_FALSE(scope.Ran());
    EXPECT_EQ(testsupport::ReadFileBytes(target), "old");
    EXPECT_EQ(testsupport::ReadFileBytes(backup), "older");
  }

  // A step that refuses stops the write with its reason.
  reset();
  {
    const BeforeReplacing scope(target.string(), [] {
      errno = ENOSPC;
      return false;
    });
    errno = 0;
    EXPECT_FALSE(WriteFileAtomically(target.string(), "new"));
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_TRUE(scope.Ran());
  }
  EXPECT_EQ(testsupport::ReadFileBytes(target), "old");

  // A file that did not exist when the scope began has nothing to back up.
  fs::remove(target);
  seen.clear();
  {
    const BeforeReplacing scope(target.string(), backUp);
    ASSERT_TRUE(WriteFileAtomically(target.string(), "first"));
    ASSERT_TRUE(WriteFileAtomically(target.string(), "second"));
    EXPECT_FALSE(scope.Ran());
  }
  EXPECT_TRUE(seen.empty());
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.path())) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"coat.bak", "coat.ves", "link.ves", "other.ves"})) << "no temporary file";
}
