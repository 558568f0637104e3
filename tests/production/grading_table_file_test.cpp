/*
 * Checks the grading table file format through round trips and handmade texts. A file is a header
 * line, then a title line, then arrows, each a name line followed by lines of "dx dy size". Every
 * test works in its own temporary directory through the fixture and reads into the fixture's one
 * table, which persists between reads within a test, so the expectations also show what a read
 * does to arrows already there. Reads are checked for what they accept, skip and reject; writes
 * for their exact bytes, their rounding and the arrows they refuse.
 */
#include "production/grading_table_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "tests/support/test_env.h"

using testsupport::ReadFileBytes;
using testsupport::ScopedCommaLocale;
using testsupport::ScopedTempDir;
using testsupport::WriteFileBytes;

namespace {

// The header exactly as it must appear, CR LF ended, followed by the title "Title"; tests append
// arrow lines to it.
const std::string kHeader = "Vestrel Grading Table\r\nTitle\r\n";

class GradingTableFileTest : public ::testing::Test {
 protected:
  // Overwrites the same file at path() each time, so successive calls within one test reuse one
  // file and one table.
  bool Read(const std::string& text) {
    WriteFileBytes(path(), text);
    return ReadGradingTable(table, path());
  }
  std::string path() const { return (dir.path() / "table.grd").string(); }

  ScopedTempDir dir;
  GradingTableType table;
};

// Builds a named arrow with SetBreakPoint called for each entry in the given order; the braces
// read {size, dx, dy}.
ArrowPointClass Arrow(const AnsiString& name, const std::vector<ArrowBreakPoint>& breaks) {
  ArrowPointClass arrow;
  arrow.SetName(name);
  for (const ArrowBreakPoint& b : breaks) arrow.SetBreakPoint(b.size, b.dx, b.dy);
  return arrow;
}

TEST_F(GradingTableFileTest, ExampleIsWrittenAndReadAsDocumented) {
  const ArrowPointClass p1 = Arrow("P1", {{0, 0, 0}, {2, 0.25, -0.125}, {5, 0.5, 0.00001}});
  AnsiString message;
  ASSERT_TRUE(WriteGradingTable(path(), {&p1}, message));
  EXPECT_EQ(message, "");
  // Lines are written as dx, dy, size; 0.00001 is written as 1e-05, and the read gives 0 for it,
  // as the last expected break point shows.
  EXPECT_EQ(ReadFileBytes(path()), kHeader + "P1\r\n0 0 0\r\n0.25 -0.125 2\r\n0.5 1e-05 5\r\n");

  ASSERT_TRUE(ReadGradingTable(table, path()));
  EXPECT_EQ(table.Title, "Title");
  ASSERT_EQ(table.Arrows.size(), 1u);
  EXPECT_EQ(table.Arrows[0].Name(), "P1");
  EXPECT_EQ(table.Arrows[0].BreakPoints(),
            (std::vector<ArrowBreakPoint>{{0, 0, 0}, {2, 0.25, -0.125}, {5, 0.5, 0}}));
}

TEST_F(GradingTableFileTest, SingleLinesSetTheDocumentedSize) {
  struct Case {
    const char* line;
    ArrowBreakPoint set;
  };
  // A size of -1 marks a line expected to add no break point, leaving the arrow empty; otherwise
  // the line adds exactly that one point. Two numbers give size 0, and so does "-1 -2 -3".
  const Case cases[] = {
      {"1.5 2.5", {0, 1.5, 2.5}},        {"0.25 -0.125 2", {2, 0.25, -0.125}},
      {"-1 -2 -3", {0, -1, -2}},         {"1e-05 2 3", {3, 0, 2}},
      {"1E+2 2 3", {3, 0, 2}},           {"x 1 2 3 y", {3, 1, 2}},
      {"1 2 3 4", {3, 1, 2}},            {"12 34", {0, 12, 34}},
      {"+.5 -7 007", {7, 0.5, -7}},      {"1 2 99999999999", {-1, 0, 0}},  // size too large: ignored
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Read(kHeader + "A\n" + c.line + "\n")) << c.line;
    ASSERT_EQ(table.Arrows.size(), 1u) << c.line;
    std::vector<ArrowBreakPoint> expected;
    if (c.set.size >= 0) expected.push_back(c.set);
    EXPECT_EQ(table.Arrows[0].BreakPoints(), expected) << c.line;
  }
  // Tabs and double blanks do not fit: the line names a new arrow, as does a line
  // of blanks.
  ASSERT_TRUE(Read(kHeader + "A\n1\t2\t3\n1  2\n   \n"));
  ASSERT_EQ(table.Arrows.size(), 4u);
  EXPECT_EQ(table.Arrows[1].Name(), "1\t2\t3");
  EXPECT_EQ(table.Arrows[2].Name(), "1  2");
  EXPECT_EQ(table.Arrows[3].Name(), "   ");
  // The later of two lines for one size stands.
  ASSERT_TRUE(Read(kHeader + "A\n0.5 1 7\n0.75 1 7\n"));
  EXPECT_EQ(table.Arrows[0].BreakPoints(), (std::vector<ArrowBreakPoint>{{7, 0.75, 1}}));
}

TEST_F(GradingTableFileTest, FilesOfFewLinesAndBlankLines) {
  struct Case {
    const char* what;
    std::string text;
    bool read;
    std::vector<std::string> names;
  };
  // A failed read expects no names; the header check is exact, so a change of case or a trailing
  // blank fails.
  const Case cases[] = {
      {"header only", "Vestrel Grading Table\r\n", true, {}},
      {"header and title", kHeader, true, {}},
      {"data without a name", kHeader + "1 2 3\r\n", true, {}},
      {"blank line ends the table", kHeader + "A\r\n1 2 0\r\n\r\nB\r\n1 2 0\r\n", true, {"A"}},
      {"equal names stay apart", kHeader + "A\nA\n", true, {"A", "A"}},
      {"header in other case", "vestrel grading table\r\nTitle\r\nA\r\n", false, {}},
      {"header with a trailing blank", "Vestrel Grading Table \r\nTitle\r\nA\r\n", false, {}},
      {"empty file", "", false, {}},
  };
  for (const Case& c : cases) {
    // This extra arrow must be gone after the read, showing that every read, failing or not,
    // starts from an empty list.
    table.Arrows.push_back(Arrow("left over", {}));
    EXPECT_EQ(Read(c.text), c.read) << c.what;
    std::vector<std::string> names;
    for (const ArrowPointClass& arrow : table.Arrows) names.push_back(arrow.Name());
    EXPECT_EQ(names, c.names) << c.what;
  }
  // A missing file and a directory path both fail.
  EXPECT_FALSE(ReadGradingTable(table, (dir.path() / "missing.grd").string()));
  EXPECT_FALSE(ReadGradingTable(table, dir.path().string()));

  // LF and CR LF read the same; a size above 23 is kept as read.
  ASSERT_TRUE(Read("Vestrel Grading Table\nT\nA\n1 2 30\n"));
  EXPECT_EQ(table.Title, "T");
  EXPECT_EQ(table.Arrows[0].BreakPoints(), (std::vector<ArrowBreakPoint>{{30, 1, 2}}));
}

TEST_F(GradingTableFileTest, WrittenTablesReadBackToSixDigits) {
  // Size 30 lies above 23 and 2e6 needs an exponent, so both are expected to change on the round
  // trip.
  ArrowPointClass a = Arrow("front neck", {{3, 1.23456789, -0.000123456}, {23, 2e6, 0.5}, {30, 9, 9}});
  ArrowPointClass b = Arrow("B", {{0, -1e-14, 0.1}, {1, 0.00009, 123456.7}});
  AnsiString message;
  ScopedCommaLocale comma;  // numbers keep their '.' in any locale
  ASSERT_TRUE(WriteGradingTable(path(), {&a, &b}, message));
  ASSERT_TRUE(ReadGradingTable(table, path()));
  ASSERT_EQ(table.Arrows.size(), 2u);
  // No size-0 break point is written as (0, 0); exponent forms come back as 0; sizes
  // above 23 are not written.
  EXPECT_EQ(table.Arrows[0].Name(), "front neck");
  // Six significant digits: 1.23456789 comes back as 1.23457, and 123456.7 as 123457 below.
  EXPECT_EQ(table.Arrows[0].BreakPoints(),
            (std::vector<ArrowBreakPoint>{{0, 0, 0}, {3, 1.23457, -0.000123456}, {23, 0, 0.5}}));
  EXPECT_EQ(table.Arrows[1].BreakPoints(),
            (std::vector<ArrowBreakPoint>{{0, 0, 0.1}, {1, 0, 123457}}));
  // A value next to zero is written as a plain 0.
  EXPECT_NE(ReadFileBytes(path()).find("B\r\n0 0.1 0\r\n"), std::string::npos);
}

TEST_F(GradingTableFileTest, ArrowsThatWouldReadBackDifferentlyAreLeftOutAndNamed) {
  const ArrowPointClass good = Arrow("A", {{0, 1, 2}});
  const ArrowPointClass unnamed = Arrow("", {{0, 1, 2}});
  const ArrowPointClass numeric = Arrow("12 34", {{0, 1, 2}});
  const ArrowPointClass twoLines = Arrow("a\nb", {{0, 1, 2}});
  const ArrowPointClass last = Arrow("Z", {{4, 1, 2}});
  AnsiString message;
  // The write still succeeds; the message names refused arrows in quotes, an empty name as two
  // quote marks.
  ASSERT_TRUE(WriteGradingTable(path(), {&good, &unnamed, &numeric, &twoLines, &last}, message));
  EXPECT_NE(message.find("\"\""), std::string::npos);
  EXPECT_NE(message.find("\"12 34\""), std::string::npos);
  ASSERT_TRUE(ReadGradingTable(table, path()));
  ASSERT_EQ(table.Arrows.size(), 2u);
  EXPECT_EQ(table.Arrows[0].Name(), "A");
  EXPECT_EQ(table.Arrows[1].Name(), "Z");
  // Z had no size-0 point, so one of (0, 0) comes ahead of its size-4 point.
  EXPECT_EQ(table.Arrows[1].BreakPoints(),
            (std::vector<ArrowBreakPoint>{{0, 0, 0}, {4, 1, 2}}));
}

TEST_F(GradingTableFileTest, FileThatCannotBeWrittenIsLeftAlone) {
  const ArrowPointClass a = Arrow("A", {{0, 1, 2}});
  AnsiString message;
  // The parent directory does not exist, so opening fails; the message carries the system error
  // text and no file appears.
  const auto missing = dir.path() / "none" / "t.grd";
  EXPECT_FALSE(WriteGradingTable(missing.string(), {&a}, message));
  EXPECT_EQ(message, "Can not write to file " + missing.string() + " (No such file or directory)");
  EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(GradingTableFileTest, DamagedFilesNeverCrash) {
  const std::string good = kHeader + "A\r\n0 0 0\r\n0.25 -0.125 2\r\nB\r\n1 2 0\r\n";
  // A fixed seed keeps the 200 damaged texts the same on every run.
  std::mt19937 random(110);
  for (int i = 0; i < 200; ++i) {
    // Even rounds cut the good text short at a random length, possibly to nothing; odd rounds
    // overwrite six random bytes of the full text.
    std::string text = i % 2 == 0 ? good.substr(0, random() % good.size()) : good;
    if (i % 2 == 1) {
      for (int k = 0; k < 6; ++k) text[random() % text.size()] = static_cast<char>(random());
    }
    // Whatever the damage, a failed read must leave no arrows, and a successful one implies the
    // 21-character header survived intact.
    if (!Read(text)) {
      EXPECT_TRUE(table.Arrows.empty()) << i;
    } else {
      EXPECT_EQ(text.compare(0, 21, "Vestrel Grading Table"), 0) << i;
    }
  }
}

}  // namespace
