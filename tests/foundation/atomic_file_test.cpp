#include "foundation/atomic_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "foundation/closing_writes.h"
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
