// Saving, loading and inserting grading tables.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "model/undo_store.h"
#include "production/grading/expert_functions.h"
#include "tests/grading/grading_fixture.h"

namespace {

using gradingtest::GradingTest;
using Texts = std::vector<std::string>;
using Breaks = std::vector<ArrowBreakPoint>;

// Builds a loose arrow with one break point per entry, read in size, dx, dy order, so {0, 1, 2} is
// size 0, dx 1, dy 2.
ArrowPointClass Arrow(const std::string& name, const Breaks& breaks) {
  ArrowPointClass arrow;
  arrow.SetName(name);
  for (const ArrowBreakPoint& b : breaks) arrow.SetBreakPoint(b.size, b.dx, b.dy);
  return arrow;
}

// Binary mode keeps the "\r\n" line ends that the tests compare, and a file that cannot be opened
// yields an empty string.
std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Writes tables directly through WriteGradingTable, bypassing the commands, and reads arrows back
// by the name of the point they sit on.
class TableTest : public GradingTest {
 protected:
  // A table file of the arrows.
  std::string Table(const std::string& name, const std::vector<ArrowPointClass>& arrows) {
    // The pointers refer into the caller's vector, which lives until Table returns, after the
    // write has finished.
    std::vector<const ArrowPointClass*> list;
    for (const ArrowPointClass& arrow : arrows) list.push_back(&arrow);
    AnsiString message;
    const std::string path = TempFile(name);
    // A failed write is reported with its message but does not stop the test, and the path is
    // returned either way.
    EXPECT_TRUE(WriteGradingTable(path, list, message)) << message;
    return path;
  }
  std::string NameOf(const std::string& point) const {
    const PointClass* p = Point(point);
    // "-" stands for both a missing point and a point without an arrow, so the tests compare names
    // with no null checks.
    return p && p->Arrow() ? p->Arrow()->Name() : "-";
  }
  static Breaks BreaksOf(const PointClass* point) {
    return point && point->Arrow() ? point->Arrow()->BreakPoints() : Breaks{};
  }
};

TEST_F(TableTest, SaveWritesTheArrowsInTheChosenOrderEachOnce) {
  ObjectClass* piece = Outline({{0, 0, "P1"}, {10, 0, "P2"}, {10, 10, "P3"}});
  piece->FirstPoint()->NewArrow(1, 0, "X");
  piece->FirstPoint()->Next()->NewArrow(2, 0, "X");
  // The dx of 0.123456789 is there to check the rounding applied when the table is written.
  piece->LastPoint()->NewArrow(0.123456789, 3, "Y");
  const std::string path = TempFile("out.grd");
  // The order dialog is offered "X, X, Y" and answers Y, X, X. The two X entries keep the order in
  // which they were collected (dx 1 from the first point, then dx 2), so arrows that share a name
  // are each written once rather than merged.
  services.dialogs.orderAnswers = {{"Y", "X", "X"}};
  services.dialogs.fileAnswers = {path};
  Run("SAVEGRADINGTABLE");
  Pick({{5, 0}});
  EXPECT_EQ(services.dialogs.shown,
            (Texts{"Order Save Table: X, X, Y", "SaveFile Save Grading Table|Enter a file to save|"}));
  EXPECT_TRUE(PaneHas("Data saved in file " + path + " "));
  GradingTableType table;
  ASSERT_TRUE(ReadGradingTable(table, path));
  ASSERT_EQ(table.Arrows.size(), 3u);
  EXPECT_EQ(table.Arrows[0].Name(), "Y");
  EXPECT_EQ(table.Arrows[0].BreakPoints(), (Breaks{{0, 0.123457, 3}}));  // six significant digits
  EXPECT_EQ(table.Arrows[1].GetDx(0), 1.0);  // the X collected first
  EXPECT_EQ(table.Arrows[2].GetDx(0), 2.0);
}

TEST_F(TableTest, SaveWithoutArrowsWritesHeaderAndTitleAndRefusalsWriteNothing) {
  Outline({{0, 0, "P1"}, {10, 0, "P2"}});
  // The second outline is never picked in the first part, so its arrow Q stays out and the
  // accepted empty order writes only the header and title lines.
  Outline({{0, 20, "Q1"}, {10, 20, "Q2"}})->FirstPoint()->NewArrow(1, 1, "Q");
  const std::string path = TempFile("empty.grd");
  services.dialogs.orderAnswers = {{}};
  services.dialogs.fileAnswers = {path};
  Run("SAVEGRADINGTABLE");
  Pick({{5, 0}});
  EXPECT_EQ(Contents(path), "Vestrel Grading Table\r\nTitle\r\n");

  struct Case {
    std::string what;
    bool orderAccepted;
    std::string file;
    Texts shown;
  };
  // The folder does not exist, so the write fails and the system's reason is appended to the error
  // text.
  const std::string missing = TempFile("no such folder/t.grd");
  const Case cases[] = {
      {"order cancelled", false, "", {"Order Save Table: Q"}},
      {"file dialog cancelled", true, "",
       {"Order Save Table: Q", "SaveFile Save Grading Table|Enter a file to save|"}},
      {"cannot write", true, missing,
       {"Order Save Table: Q", "SaveFile Save Grading Table|Enter a file to save|",
        "Error Can not write to file " + missing + " (No such file or directory)"}},
  };
  // Each case picks only the second outline, so Q is the only name offered. The command's last
  // line, just before the next prompt, must be "*Cancel*" whichever step refused.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    services.dialogs.shown.clear();
    system.pane.clear();
    // With no answer queued, the order dialog counts as refused, which is the first case.
    services.dialogs.orderAnswers.clear();
    if (c.orderAccepted) services.dialogs.orderAnswers = {{"Q"}};
    services.dialogs.fileAnswers = {c.file};
    Run("SAVEGRADINGTABLE");
    Pick({{5, 20}});
    EXPECT_EQ(services.dialogs.shown, c.shown);
    EXPECT_EQ(system.pane[system.pane.size() - 2], "*Cancel*");
    // No case, not even the failed write, may create the file in the missing folder.
    EXPECT_FALSE(std::filesystem::exists(missing));
  }
}

// A table that does not fit under a file-size limit is an error, with its reason;
// the older table stays whole.
TEST_F(TableTest, ATableThatDoesNotFitIsAnErrorAndTheOlderOneStays) {
  ObjectClass* piece = Outline({{0, 0, "P1"}, {10, 0, "P2"}, {10, 10, "P3"}});
  for (PointClass* point : piece->Points()) point->NewArrow(1, 2, "Arrow " + point->Name());
  const std::string path = TempFile("older.grd");
  const std::string older = "Vestrel Grading Table\r\nTitle\r\n";
  testsupport::WriteFileBytes(path, older);
  services.dialogs.orderAnswers = {{"Arrow P1", "Arrow P2", "Arrow P3"}};
  services.dialogs.fileAnswers = {path};
  {
    // The limit is the older file's size plus 8 bytes, too small for three arrow entries. It is
    // lifted when the block ends, before the file is read back, and the matching contents show
    // that the older table was not cut short.
    const testsupport::ScopedFileSizeLimit limit(older.size() + 8);
    Run("SAVEGRADINGTABLE");
    Pick({{5, 0}});
  }
  ASSERT_FALSE(services.dialogs.shown.empty());
  EXPECT_EQ(services.dialogs.shown.back(), "Error Can not write to file " + path + " (File too large)");
  EXPECT_EQ(system.pane[system.pane.size() - 2], "*Cancel*");
  EXPECT_EQ(Contents(path), older);
}

TEST_F(TableTest, LoadGivesEachSelectedObjectItsOwnCopyOnTheFirstPointOfTheName) {
  ObjectClass* first = Outline({{0, 0, "N"}, {10, 0, "N"}, {10, 10, "K"}});
  ObjectClass* second = Outline({{20, 0, "N"}, {30, 0, "B"}});
  // This arrow is replaced with no Yes/No dialog; the shown list holds only the open dialog.
  first->FirstPoint()->NewArrow(9, 9, "Old");  // replaced without a question
  const std::string path = Table("in.grd", {Arrow("N", {{0, 1, 2}, {3, 4, 5}}), Arrow("M", {{0, 7, 7}}),
                                            Arrow("K", {{0, 1, 1}}), Arrow("K", {{0, 2, 2}})});
  services.dialogs.fileAnswers = {path};
  Run("LOADGRADINGTABLE");
  // Both outlines are selected. N goes only to the first point so named in each object, M matches
  // no point and is dropped, and of the two K entries the later one ends up on the K point.
  Pick({{5, 0}, {25, 0}});
  EXPECT_EQ(services.dialogs.shown, Texts{"OpenFile Open Grading Table|"});
  const Breaks n = {{0, 1, 2}, {3, 4, 5}};
  EXPECT_EQ(BreaksOf(first->FirstPoint()), n);
  EXPECT_EQ(first->FirstPoint()->Arrow()->Name(), "N");
  EXPECT_FALSE(first->FirstPoint()->Next()->HasArrow());  // only the first of the name
  EXPECT_EQ(BreaksOf(second->FirstPoint()), n);
  EXPECT_NE(second->FirstPoint()->Arrow(), first->FirstPoint()->Arrow());
  EXPECT_EQ(BreaksOf(first->LastPoint()), (Breaks{{0, 2, 2}}));  // the later K
  EXPECT_FALSE(second->LastPoint()->HasArrow());
  // The shared table state's Index ends equal to the table's four entries.
  EXPECT_EQ(GradingTableData.Index, 4);
}

TEST_F(TableTest, InsertPlacesEntriesOnPickedPointsAndSkipsOnEscOrNo) {
  Outline({{0, 0, "A"}, {10, 0, "B"}, {10, 10, "C"}});
  Point("C")->NewArrow(5, 5, "Kept");
  const std::string path =
      Table("in.grd", {Arrow("E1", {{0, 1, 0}}), Arrow("E2", {{0, 2, 0}}), Arrow("E3", {{0, 3, 0}})});
  services.dialogs.fileAnswers = {path};
  services.dialogs.yesNoAnswers = {false};
  // Entries are offered one at a time. Esc skips E2, and the queued No to the replace question
  // leaves Kept on C and ends the command after E3, so B stays empty.
  Run("INSERTGRADINGTABLE");
  EXPECT_EQ(system.LastLine(), "Select point for E1, or <esc> to ignore: ");
  Pick({{0, 0}});
  EXPECT_EQ(NameOf("A"), "E1");
  EXPECT_EQ(system.LastLine(), "Select point for E2, or <esc> to ignore: ");
  Esc();
  // Each Esc is followed by a pointer move, as Pick ends with one, before the next prompt is read.
  system.OnMouseMove(5, 5);
  EXPECT_EQ(system.LastLine(), "Select point for E3, or <esc> to ignore: ");
  Pick({{10, 10}});
  EXPECT_EQ(services.dialogs.shown.back(), "YesNo Replace arrow?");
  EXPECT_EQ(NameOf("C"), "Kept");
  EXPECT_EQ(NameOf("B"), "-");
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  EXPECT_TRUE(PaneHas("Done"));

  // Esc at the last entry finishes as done and keeps what was placed.
  services.dialogs.fileAnswers = {path};
  Run("INSERTGRADINGTABLE");
  Esc();
  system.OnMouseMove(5, 5);
  Pick({{10, 0}});
  EXPECT_EQ(NameOf("B"), "E2");
  Esc();
  system.OnMouseMove(5, 5);
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  EXPECT_EQ(NameOf("B"), "E2");
  EXPECT_EQ(BreaksOf(Point("B")), (Breaks{{0, 2, 0}}));
}

// Each case starts from an unfinished earlier insertion. A cancelled dialog or a file without the
// table header ends in "Done", an empty table ends in "*Cancel*", and no case prompts for the old
// entries or places an arrow.
TEST_F(TableTest, InsertWithNothingToPlacePromptsForNoEntry) {
  Outline({{0, 0, "A"}, {10, 0, "B"}});
  const std::string bad = TempFile("bad.grd");
  // The first line is not the table header, so this file is read as not a table.
  std::ofstream(bad) << "Not a table\r\nTitle\r\nX\r\n1 2 0\r\n";
  const std::string empty = Table("empty.grd", {});
  struct Case {
    std::string what;
    std::string file;
    std::string last;  // the command's last line before "Command :"
  };
  const Case cases[] = {
      {"file dialog cancelled after an unfinished insertion", "", "Done"},
      {"not a table", bad, "Done"},
      {"a table without entries", empty, "*Cancel*"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An earlier insertion left its second entry unplaced.
    GradingTableData.Table.Arrows = {Arrow("Old1", {{0, 1, 1}}), Arrow("Old2", {{0, 2, 2}})};
    GradingTableData.Index = 0;
    system.pane.clear();
    services.dialogs.fileAnswers = {c.file};
    Run("INSERTGRADINGTABLE");
    EXPECT_EQ(system.CurrentCommand(), nullptr);
    for (const std::string& line : system.pane) EXPECT_EQ(line.find("Select point for"), std::string::npos);
    ASSERT_GE(system.pane.size(), 2u);
    EXPECT_EQ(system.pane[system.pane.size() - 2], c.last);
    EXPECT_FALSE(Point("A")->HasArrow());
    EXPECT_FALSE(Point("B")->HasArrow());
  }
  // The pane is cleared at the start of each case, so it now holds only the last case's lines,
  // those of the empty table.
  EXPECT_TRUE(PaneHas("*Cancel*"));
}

}  // namespace
