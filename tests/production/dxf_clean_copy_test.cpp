/*
 * Checks two helpers on DXF text. CleanDxfCopy turns the text into a copy and returns a
 * DxfCopyResult with a reason and a count of inserts left out. DxfSourceLine maps a line number of
 * that copy back to a line of the original text. The first test expects two blocks that share one
 * non-ASCII name to come out under distinct ASCII names, matched in order by the inserts. The
 * second expects every kept value to lead back to the line in the source that holds the same
 * value.
 */
#include "production/dxf_clean_copy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/production/dxf_test_files.h"

namespace {

// Every block is kept under an ASCII name of its own and every insert names one
// of them, once; the names the file gave never reach the library.
TEST(DxfCleanCopyTest, BlockNamesBecomeOneAsciiNameEach) {
  // Both blocks carry the same name, and that name holds a byte above 127. The copy must therefore
  // both make the name ASCII and tell the two blocks apart.
  const std::string blocks = dxftest::Block("D\xc9TAIL", dxftest::Line(0, 0, 1, 0)) +
                             dxftest::Block("D\xc9TAIL", dxftest::Line(0, 0, 2, 0));
  const std::string inserts =
      dxftest::Entity("INSERT", {{2, "X"}, {2, "D\xc9TAIL"}}) +
      dxftest::Entity("INSERT", {{2, "D\xc9TAIL"}, {10, "1"}});
  AnsiString copy;
  const DxfCopyResult result = CleanDxfCopy(dxftest::File(inserts, blocks), copy);
  ASSERT_EQ(result.reason, "");
  EXPECT_EQ(result.leftOutInserts, 0);
  // Every byte of the copy must be below 0x80, so nothing of the original block name can survive.
  for (unsigned char c : copy) EXPECT_LT(c, 0x80);
  std::vector<std::string> blockNames;
  std::vector<std::string> insertNames;
  std::string entity;
  for (const dxftest::Pair& p : dxftest::ReadPairs(copy)) {
    // A code-0 pair starts an entity. entity keeps that entity's name so that each group 2 after
    // it is credited to a BLOCK or an INSERT.
    if (p.code == 0) entity = p.value;
    if (p.code == 2 && entity == "BLOCK") blockNames.push_back(p.value);
    if (p.code == 2 && entity == "INSERT") insertNames.push_back(p.value);
  }
  ASSERT_EQ(blockNames.size(), 2u);
  EXPECT_NE(blockNames[0], blockNames[1]);
  EXPECT_EQ(insertNames, blockNames) << "the i-th insert takes the i-th block";
}

TEST(DxfCleanCopyTest, CopyLinesLeadBackToTheFileLines) {
  // Comments and groups the import does not read are left out of the copy.
  const std::string file = "999\nmade by hand\n" +
                           dxftest::File(dxftest::Entity("LINE", {{5, "2F"},
                                                                  {10, "1.5"},
                                                                  {100, "AcDbLine"},
                                                                  {20, "2.5"},
                                                                  {11, "3.5"},
                                                                  {21, "4.5"}}));
  AnsiString copy;
  ASSERT_EQ(CleanDxfCopy(file, copy).reason, "");
  const std::vector<std::string> fileLines = dxftest::Lines(file);
  const std::vector<std::string> copyLines = dxftest::Lines(copy);
  // The inner loop does not stop at a match, so copyLine ends up as the last line holding the
  // value. The line number is 1-based, which is the form DxfSourceLine takes.
  for (const char* value : {"LINE", "1.5", "2.5", "4.5"}) {
    long copyLine = 0;
    for (std::size_t i = 0; i < copyLines.size(); ++i) {
      if (copyLines[i] == value) copyLine = static_cast<long>(i) + 1;
    }
    ASSERT_GT(copyLine, 0) << value;
    const long fileLine = DxfSourceLine(file, copyLine);
    ASSERT_GT(fileLine, 0) << value;
    EXPECT_EQ(fileLines[static_cast<std::size_t>(fileLine - 1)], value);
  }
  // A line past the end of the copy, and text that is not DXF, both give 0, meaning no source
  // line.
  EXPECT_EQ(DxfSourceLine(file, 100000), 0);
  EXPECT_EQ(DxfSourceLine("not DXF\n", 1), 0);
}

}  // namespace
