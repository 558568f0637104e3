#include "foundation/atomic_file.h"

#include <gtest/gtest.h>

#include <filesystem>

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
