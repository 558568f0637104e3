// Meas, EditMeas and CopyMeas as a user runs them: which files they ask for, what
// they write where, and that a cancelled dialog or a table that cannot be written
// leaves every file as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <string>

#include "commands/file_commands.h"
#include "foundation/measure_table.h"
#include "tests/commands/basic_palette_fixture.h"

namespace {

using basictest::BasicPaletteTest;
namespace fs = std::filesystem;

std::string TableText(const std::string& name, double waist) {
  MmtData table;
  table.Name = name;
  table.Person = "Ann";
  table.Add("Waist", waist, "around the waist", "");
  table.Add("Hip", 38.5, "fullest part", "hip.jpg");
  return MeasurementTableToText(table);
}

class MeasureTableCommandsTest : public BasicPaletteTest {
 protected:
  MeasureTableCommandsTest()
      : original(TableText("Size 12", 28)), edited(TableText("Size 12", 29.25)) {}

  bool PaneHas(const std::string& line) const {
    return std::find(system.pane.begin(), system.pane.end(), line) != system.pane.end();
  }
  bool Cancelled() const { return PaneHas("*Cancel*") && system.CurrentCommand() == nullptr; }
  std::string Read(const std::string& name) const {
    return testsupport::ReadFileBytes(folder.path() / name);
  }

  const std::string original;
  const std::string edited;
};

TEST_F(MeasureTableCommandsTest, MeasWritesTheEditedMasterTableAsANewTableWithItsNotes) {
  const std::string master = WriteFile("Misses.mmt", original);
  const std::string target = (folder.path() / "tables" / "Ann.mtb").string();
  system.translations["Based on"] = "Nach";
  dialogs.fileAnswers = {master, target};
  dialogs.textAnswers = {edited};
  const AnsiString before = NotesDateText();
  Run("MEAS");
  const AnsiString after = NotesDateText();

  ASSERT_EQ(dialogs.shown.size(), 3u);
  EXPECT_EQ(dialogs.shown[0], "OpenFile Open Master Measurement Table|");
  EXPECT_EQ(dialogs.shown[1], "MeasurementTable " + master);
  EXPECT_TRUE(dialogs.shown[2] ==
                  "SaveFile Save Measurement Table|Created on  " + before + "\nNach  Misses\n|" ||
              dialogs.shown[2] ==
                  "SaveFile Save Measurement Table|Created on  " + after + "\nNach  Misses\n|")
      << dialogs.shown[2];
  EXPECT_EQ(testsupport::ReadFileBytes(target), edited) << "the folder is made first";
  EXPECT_EQ(Read("Misses.mmt"), original);
  EXPECT_FALSE(Cancelled());
  EXPECT_EQ(system.LastLine(), "Command :");
}

TEST_F(MeasureTableCommandsTest, EditMeasReplacesTheTableItEdited) {
  const std::string table = WriteFile("Ann.mtb", original);
  dialogs.fileAnswers = {table};
  dialogs.textAnswers = {edited};
  Run("EDITMEAS");
  ASSERT_EQ(dialogs.shown.size(), 2u);
  EXPECT_EQ(dialogs.shown[0], "OpenFile Open Measurement Table|");
  EXPECT_EQ(dialogs.shown[1], "MeasurementTable " + table);
  EXPECT_EQ(Read("Ann.mtb"), edited);
  EXPECT_FALSE(Cancelled());
}

TEST_F(MeasureTableCommandsTest, CopyMeasProposesACopyNameCarriesTheNotesAndLeavesTheSource) {
  const std::string table = WriteFile("Ann.mtb", original);
  WriteFile("Ann.txt", "Taken in March\n");
  const std::string copy = (folder.path() / "Ann_copy.mtb").string();
  const std::string picture = WriteFile("ann.jpg", "a picture");
  dialogs.fileAnswers = {table, copy};
  dialogs.textAnswers = {edited};
  // As the save dialog hands them on: the description as edited and a picture.
  dialogs.SavedDescription = {copy, "Taken in March\r\nby Ann", picture};
  Run("COPYMEAS");
  ASSERT_EQ(dialogs.shown.size(), 3u);
  EXPECT_EQ(dialogs.shown[0], "OpenFile Open Measurement Table|");
  EXPECT_EQ(dialogs.shown[2], "SaveFile Save Measurement Table|Taken in March\n|Ann_copy.mtb");
  EXPECT_EQ(Read("Ann_copy.mtb"), edited);
  EXPECT_EQ(Read("Ann_copy.txt"), "Taken in March\r\nby Ann\r\n") << "the table writes its description";
  EXPECT_EQ(Read("Ann_copy.jpg"), "a picture");
  EXPECT_EQ(Read("Ann.mtb"), original);
  EXPECT_EQ(Read("Ann.txt"), "Taken in March\n");
  EXPECT_FALSE(Cancelled());

  // A table without a notes file offers none.
  const std::string bare = WriteFile("Bob.mtb", original);
  dialogs.shown.clear();
  dialogs.fileAnswers = {bare, ""};
  dialogs.textAnswers = {edited};
  Run("COPYMEAS");
  ASSERT_EQ(dialogs.shown.size(), 3u);
  EXPECT_EQ(dialogs.shown[2], "SaveFile Save Measurement Table||Bob_copy.mtb");
}

// The notes and picture written beside a table replace a link of their name: the
// files the links led to keep their bytes.
TEST_F(MeasureTableCommandsTest, TheNotesAndPictureBesideATableReplaceALinkNeverWriteThroughIt) {
  const std::string table = WriteFile("Ann.mtb", original);
  const std::string copy = WriteFile("Ann_copy.mtb", original);
  const std::string picture = WriteFile("ann.jpg", "a picture");
  fs::create_directory(folder.path() / "elsewhere");
  const fs::path notes = folder.path() / "elsewhere" / "notes.txt";
  const fs::path photo = folder.path() / "elsewhere" / "photo.jpg";
  testsupport::WriteFileBytes(notes, "another table's notes");
  testsupport::WriteFileBytes(photo, "another picture");
  fs::create_symlink("elsewhere/notes.txt", folder.path() / "Ann_copy.txt");
  fs::create_symlink(photo, folder.path() / "Ann_copy.jpg");
  dialogs.fileAnswers = {table, copy};
  dialogs.textAnswers = {edited};
  dialogs.SavedDescription = {copy, "by Ann", picture};
  dialogs.yesNoAnswers = {true};  // the changed description replaces the notes there
  Run("COPYMEAS");
  EXPECT_FALSE(Cancelled());
  EXPECT_EQ(Read("Ann_copy.mtb"), edited);
  EXPECT_EQ(Read("Ann_copy.txt"), "by Ann\r\n");
  EXPECT_EQ(Read("Ann_copy.jpg"), "a picture");
  EXPECT_FALSE(fs::is_symlink(folder.path() / "Ann_copy.txt"));
  EXPECT_FALSE(fs::is_symlink(folder.path() / "Ann_copy.jpg"));
  EXPECT_EQ(testsupport::ReadFileBytes(notes), "another table's notes");
  EXPECT_EQ(testsupport::ReadFileBytes(photo), "another picture");
}

// A table's notes are made for it (the date and its master table, or the notes of
// the table copied): they go beside it only where no notes file is. A notes file
// there, the user's own or the replaced table's, keeps its bytes on every road,
// with no question, and after a restart too (nothing is remembered of earlier
// answers); a description the user changed in the dialog replaces it only with
// their Yes, and the table is written either way.
TEST_F(MeasureTableCommandsTest, ATablesNotesGoOnlyWhereNoNotesFileIsUnlessTheUserChangedThem) {
  const std::string usersText = "Kim: measured in May\n";
  struct Case {
    const char* name;
    const char* command;  // MEAS from the master table, COPYMEAS from Ann.mtb and its notes
    bool tableThere;
    bool txtThere;
    const char* changed;  // the description as the user changed it; nullptr: left as shown
    std::deque<bool> answers;
    std::string txtAfter;  // "" for none; "made" for the table's notes as shown
    bool asked;
  };
  const Case cases[] = {
      {"Meas, new name", "MEAS", false, false, nullptr, {}, "made", false},
      {"Meas, new name beside the user's notes", "MEAS", false, true, nullptr, {}, usersText, false},
      {"Meas over a table", "MEAS", true, false, nullptr, {}, "made", false},
      {"Meas over a table and its notes", "MEAS", true, true, nullptr, {true}, usersText, false},
      {"CopyMeas, new name", "COPYMEAS", false, false, nullptr, {}, "made", false},
      {"CopyMeas, new name beside the user's notes", "COPYMEAS", false, true, nullptr, {}, usersText, false},
      {"CopyMeas over a table and its notes", "COPYMEAS", true, true, nullptr, {true}, usersText, false},
      {"new table, changed, No", "MEAS", false, true, "Created on today", {false}, usersText, true},
      {"new table, changed, Yes", "MEAS", false, true, "Created on today", {true}, "Created on today\r\n", true},
      {"new table, description emptied", "MEAS", false, true, "", {}, usersText, false},
      {"table replaced, changed, No", "MEAS", true, true, "Created on today", {false}, usersText, true},
      {"table replaced, changed, Yes", "MEAS", true, true, "Created on today", {true}, "Created on today\r\n", true},
      {"table replaced, description emptied", "MEAS", true, true, "", {true}, usersText, false},
  };
  const std::string master = WriteFile("Misses.mmt", original);
  const std::string source = WriteFile("Ann.mtb", original);
  WriteFile("Ann.txt", "Taken in March\nby Ann\n");
  const std::string target = (folder.path() / "Kim.mtb").string();
  const std::string notesPath = (folder.path() / "Kim.txt").string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(target);
    fs::remove(notesPath);
    if (c.tableThere) WriteFile("Kim.mtb", original);
    if (c.txtThere) WriteFile("Kim.txt", usersText);
    system.KeptNotesFiles.clear();  // as after a restart
    system.pane.clear();
    dialogs.shown.clear();
    const bool meas = std::string(c.command) == "MEAS";
    dialogs.fileAnswers = {meas ? master : source, target};
    dialogs.textAnswers = {edited};
    dialogs.yesNoAnswers = c.answers;
    dialogs.handBackDescription = c.changed == nullptr;
    if (c.changed) dialogs.SavedDescription = {target, c.changed, ""};
    Run(c.command);
    dialogs.handBackDescription = false;
    EXPECT_FALSE(Cancelled());
    EXPECT_EQ(Read("Kim.mtb"), edited);
    ASSERT_GE(dialogs.shown.size(), 3u);
    // What the dialog showed as the description, as written.
    const std::string shown = dialogs.shown[2].substr(dialogs.shown[2].find('|') + 1);
    std::string made;
    for (char ch : shown.substr(0, shown.find('|'))) made += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    EXPECT_EQ(Read("Kim.txt"), c.txtAfter == "made" ? made : c.txtAfter);
    EXPECT_EQ(fs::exists(notesPath), !c.txtAfter.empty());
    const std::string question =
        "YesNo " + notesPath + " already exists. Do you want to replace it with the notes of Kim.mtb?";
    EXPECT_EQ(std::count(dialogs.shown.begin(), dialogs.shown.end(), question), c.asked ? 1 : 0);
  }
}

// A picture chosen for a table replaces a .jpg there without a question only when
// that is the replaced table's own; the user's own is replaced only with their Yes,
// and the table is written either way.
TEST_F(MeasureTableCommandsTest, APictureFileOfTheUsersIsReplacedOnlyWithTheirYes) {
  const std::string master = WriteFile("Misses.mmt", original);
  const std::string picture = WriteFile("chosen.jpg", "the chosen picture");
  const std::string target = (folder.path() / "Kim.mtb").string();
  const std::string jpg = (folder.path() / "Kim.jpg").string();
  struct Case {
    const char* name;
    bool tableThere;
    bool jpgThere;
    std::deque<bool> answers;
    std::string jpgAfter;
    bool asked;
  };
  const Case cases[] = {
      {"new table, No", false, true, {false}, "Kim, May", true},
      {"new table, Yes", false, true, {true}, "the chosen picture", true},
      {"new table, no .jpg", false, false, {}, "the chosen picture", false},
      {"table replaced", true, true, {}, "the chosen picture", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(target);
    fs::remove(jpg);
    if (c.tableThere) WriteFile("Kim.mtb", original);
    if (c.jpgThere) WriteFile("Kim.jpg", "Kim, May");
    dialogs.shown.clear();
    dialogs.fileAnswers = {master, target};
    dialogs.textAnswers = {edited};
    dialogs.yesNoAnswers = c.answers;
    dialogs.SavedDescription = {target, "", picture};
    Run("MEAS");
    EXPECT_FALSE(Cancelled());
    EXPECT_EQ(Read("Kim.mtb"), edited);
    EXPECT_EQ(Read("Kim.jpg"), c.jpgAfter);
    const std::string question =
        "YesNo " + jpg + " already exists. Do you want to replace it with the picture of Kim.mtb?";
    EXPECT_EQ(std::count(dialogs.shown.begin(), dialogs.shown.end(), question), c.asked ? 1 : 0);
  }
}

// Every dialog the commands show can be cancelled; each cancel ends the command
// there, asks nothing further and writes nothing.
TEST_F(MeasureTableCommandsTest, ACancelledDialogCancelsAndWritesNothing) {
  struct Case {
    const char* command;
    const char* source;      // the file the open dialog offers
    int answeredFiles;       // file dialogs answered before the cancel
    bool tableAnswered;      // the table dialog answered
    std::size_t dialogsShown;
  };
  const Case cases[] = {
      {"MEAS", "Misses.mmt", 0, false, 1},  {"MEAS", "Misses.mmt", 1, false, 2},
      {"MEAS", "Misses.mmt", 1, true, 3},   {"EDITMEAS", "Ann.mtb", 0, false, 1},
      {"EDITMEAS", "Ann.mtb", 1, false, 2}, {"COPYMEAS", "Ann.mtb", 0, false, 1},
      {"COPYMEAS", "Ann.mtb", 1, false, 2}, {"COPYMEAS", "Ann.mtb", 1, true, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " after " + std::to_string(c.dialogsShown - 1));
    fs::remove_all(folder.path());
    fs::create_directories(folder.path());
    const std::string source = WriteFile(c.source, original);
    system.pane.clear();
    dialogs.shown.clear();
    dialogs.fileAnswers.clear();
    dialogs.textAnswers.clear();
    if (c.answeredFiles > 0) dialogs.fileAnswers = {source};
    if (c.tableAnswered) dialogs.textAnswers = {edited};
    Run(c.command);
    EXPECT_TRUE(Cancelled());
    EXPECT_EQ(dialogs.shown.size(), c.dialogsShown);
    EXPECT_EQ(Read(c.source), original);
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(folder.path())) files += entry.is_regular_file();
    EXPECT_EQ(files, 1u) << "no file was written";
  }
}

TEST_F(MeasureTableCommandsTest, ATableThatCannotBeWrittenIsReportedAndCancelsLeavingTheOldFile) {
  // A table whose file may not be written: EditMeas keeps it whole.
  const std::string table = WriteFile("Ann.mtb", original);
  fs::permissions(table, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  dialogs.fileAnswers = {table};
  dialogs.textAnswers = {edited};
  Run("EDITMEAS");
  EXPECT_TRUE(Cancelled());
  ASSERT_FALSE(dialogs.shown.empty());
  EXPECT_EQ(dialogs.shown.back().rfind("Error ", 0), 0u) << dialogs.shown.back();
  EXPECT_NE(dialogs.shown.back().find("Ann.mtb"), std::string::npos);
  fs::permissions(table, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(Read("Ann.mtb"), original);

  // A new table whose folder cannot be made (a file stands in its place).
  WriteFile("blocked", "");
  const std::string master = WriteFile("Misses.mmt", original);
  for (const char* command : {"MEAS", "COPYMEAS"}) {
    SCOPED_TRACE(command);
    system.pane.clear();
    dialogs.shown.clear();
    const std::string source = std::string(command) == "MEAS" ? master : table;
    dialogs.fileAnswers = {source, (folder.path() / "blocked" / "new.mtb").string()};
    dialogs.textAnswers = {edited};
    Run(command);
    EXPECT_TRUE(Cancelled());
    ASSERT_EQ(dialogs.shown.size(), 4u);
    EXPECT_EQ(dialogs.shown.back().rfind("Error ", 0), 0u) << dialogs.shown.back();
  }
}

}  // namespace
