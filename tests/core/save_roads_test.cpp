#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <exception>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "foundation/closing_writes.h"
#include "model/drawing.h"
#include "tests/core/settings_fixture.h"

namespace {

namespace fs = std::filesystem;
using settingstest::SettingsFixture;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

// The writers' contract: the whole file or nothing, and a message when nothing.
bool WriteWhole(const AnsiString& path, const AnsiString& text, AnsiString& message) {
  try {
    return WriteTextFile(path, text);
  } catch (const std::exception& error) {
    message = error.what();
    return false;
  }
}

// The temporary files of writes left in the folder.
std::vector<std::string> Temporaries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().find(".vestrel-") != std::string::npos)
      names.push_back(entry.path().filename());
  return names;
}

bool IsExport(const std::string& name) {
  const std::string extension = fs::path(name).extension();
  return extension == ".dxf" || extension == ".hpgl";
}

// A snap mode that counts how often it was told to forget its state.
class CountingSnap : public SnapTypeOff {
 public:
  explicit CountingSnap(int& resets) : resets_(resets) {}
  void Reset() override { ++resets_; }

 private:
  int& resets_;
};

// The real undo store holds the drawing here, so that what a save does to the
// history shows.
class SaveRoads : public SettingsFixture {
 public:
  SaveRoads() : folder(services.UserRoot() / "Patterns") {
    UndoStore.ClearOverride();
    UndoStore.Reset();
    fs::create_directories(folder);
    system.FileWriters.WritePattern = [this](const AnsiString& path, double, double, double,
                                             AnsiString& message) {
      writes.push_back("pattern " + FileNamePart(path));
      return WriteWhole(path, "pattern", message);
    };
    system.FileWriters.WriteHpgl = [this](const AnsiString& path, AnsiString& message) {
      writes.push_back("hpgl " + FileNamePart(path));
      return WriteWhole(path, "IN;", message);
    };
    system.FileWriters.WriteDxf = [this](const AnsiString& path, double scale,
                                         AnsiString& message) {
      writes.push_back("dxf " + FileNamePart(path) + " " + std::to_string(scale));
      return WriteWhole(path, "0\nEOF\n", message);
    };
    system.ShowDxfOnLoad = false;
    system.InitFileKinds();
  }
  ~SaveRoads() override { UndoStore.Reset(); }

  DrawingData& Current() { return *UndoStore.Current(); }
  // Two commands that each add a piece; the drawing is then changed and can be undone.
  void Edit() {
    for (int n = 0; n < 2; ++n) {
      UndoStore.BeginUndoStep("EDIT");
      Current().AddObject('P');
      UndoStore.CommitUndoStep();
    }
    Current().Modified = true;
  }
  std::string Path(const std::string& name) const { return (folder / name).string(); }
  std::vector<std::string> Errors() const {
    std::vector<std::string> errors;
    for (const std::string& shown : services.dialogs.shown)
      if (shown.rfind("Error ", 0) == 0) errors.push_back(shown);
    return errors;
  }

  fs::path folder;
  std::vector<std::string> writes;
};

TEST_F(SaveRoads, SavingOverAPatternKeepsABackupAndWritesNotesOnlyWhenThereAreNotes) {
  for (const char* notes : {"", "Cut two on the fold"}) {
    SCOPED_TRACE(notes);
    WriteFileBytes(Path("a.ves"), "previous");
    WriteFileBytes(Path("a.bak"), "older");
    fs::remove(Path("a.txt"));
    Edit();
    Current().Notes = notes;
    system.SetFileName(Path("a.ves"));

    ASSERT_TRUE(system.SaveCurrentFile());
    EXPECT_EQ(ReadFileBytes(Path("a.ves")), "pattern");
    EXPECT_EQ(ReadFileBytes(Path("a.bak")), "previous");
    EXPECT_EQ(fs::exists(Path("a.txt")), *notes != '\0');
    if (*notes) {
      EXPECT_EQ(ReadFileBytes(Path("a.txt")), notes);
    }
    EXPECT_FALSE(Current().Modified);
    EXPECT_FALSE(UndoStore.CanUndo()) << "a pattern save lets the history go";
    EXPECT_TRUE(system.Called("SetWindowTitle " + Path("a.ves")));
    EXPECT_EQ(system.fileHistory.front(), Path("a.ves"));
  }
}

// A pattern whose name is all dots before its extension keeps its backup and notes
// beside it, named after it, and nothing lands beside its folder.
TEST_F(SaveRoads, ThePatternsCompanionsAreNamedAfterItInItsFolder) {
  struct Case {
    const char* name;
    const char* backup;
    const char* notes;
  };
  const Case cases[] = {{"..ves", "..bak", "..txt"}, {".ves", ".bak", ".txt"}, {"...ves", "...bak", "...txt"}};
  const fs::path jobs = folder / "jobs";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(jobs);
    fs::create_directories(jobs);
    const std::string pattern = (jobs / c.name).string();
    WriteFileBytes(pattern, "previous");
    Edit();
    Current().Notes = "Cut two";
    system.SetFileName(pattern);
    ASSERT_TRUE(system.SaveCurrentFile());
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(jobs)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected{c.name, c.backup, c.notes};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    EXPECT_EQ(ReadFileBytes(jobs / c.backup), "previous");
    EXPECT_EQ(ReadFileBytes(jobs / c.notes), "Cut two");
    std::vector<std::string> beside;
    for (const auto& entry : fs::directory_iterator(folder)) beside.push_back(entry.path().filename());
    EXPECT_EQ(beside, std::vector<std::string>{"jobs"});
  }
}

// An export (DXF, HPGL) keeps the undo history, and the drawing stays modified
// under its title: it is still unsaved as a pattern.
TEST_F(SaveRoads, TheExtensionChoosesTheWriter) {
  struct Case {
    const char* name;
    std::string writer;
    bool exported;
  };
  const Case cases[] = {
      {"a.DXF", "dxf a.DXF 2.540000", true},
      {"b.dxf", "dxf b.dxf 2.540000", true},
      {"c.Hpgl", "hpgl c.Hpgl", true},
      {"d.ves", "pattern d.ves", false},
      {"e.mac", "pattern e.mac", false},
      {"f", "pattern f", false},
  };
  system.DxfScale = 2.54;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writes.clear();
    Edit();
    system.SetFileName(Path(c.name));
    system.calls.clear();
    ASSERT_TRUE(system.SaveCurrentFile());
    EXPECT_EQ(writes, std::vector<std::string>{c.writer});
    EXPECT_EQ(UndoStore.CanUndo(), c.exported);
    EXPECT_EQ(Current().Modified, c.exported);
    EXPECT_EQ(system.Called("SetWindowTitle " + Path(c.name)), !c.exported);
  }
}

// Save As of an export writes it and changes nothing of the drawing: its name (as
// chosen or as proposed), title, notes and modified flag stay, so that Save then
// writes the pattern, or asks its name, and the save question is still asked.
// The name dialog of the save question may write an export too, never taking its
// name.
TEST_F(SaveRoads, AnExportIsNoSaveOfTheDrawing) {
  struct Case {
    const char* name;
    std::string fileName;  // the drawing's before the exports
    bool proposed;
  };
  const Case cases[] = {
      {"saved pattern", Path("bodice.ves"), false},
      {"never saved", DefaultFileName, false},
      {"imported", Path("bodice.ves"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* name : {"bodice.ves", "bodice.dxf", "bodice.hpgl", "bodice.txt"}) fs::remove(Path(name));
    UndoStore.Reset();
    Edit();
    Current().Notes = "Bodice notes";
    system.SetFileName(c.fileName);
    system.FileNameProposed = c.proposed;
    system.calls.clear();
    for (const char* name : {"bodice.dxf", "bodice.hpgl"}) {
      services.dialogs.fileAnswers = {Path(name)};
      services.dialogs.SavedDescription = {Path(name), "Typed for the export", ""};
      ASSERT_TRUE(system.SaveAs());
    }
    EXPECT_EQ(ReadFileBytes(Path("bodice.dxf")), "0\nEOF\n");
    EXPECT_EQ(ReadFileBytes(Path("bodice.hpgl")), "IN;");
    EXPECT_EQ(system.FileName, c.fileName);
    EXPECT_EQ(system.FileNameProposed, c.proposed);
    EXPECT_FALSE(system.Called("SetWindowTitle " + Path("bodice.dxf")));
    EXPECT_FALSE(system.Called("SetWindowTitle " + Path("bodice.hpgl")));
    EXPECT_TRUE(Current().Modified);
    EXPECT_EQ(Current().Notes, "Bodice notes");

    // The close question is asked; Yes writes the pattern (asking its name where
    // it has none of the user's), and the exports keep their bytes.
    services.dialogs.shown.clear();
    services.dialogs.yesNoCancelAnswers = {1};
    services.dialogs.fileAnswers = {Path("bodice.ves")};
    EXPECT_EQ(system.AskSaveModified(true), 1);
    EXPECT_EQ(services.dialogs.shown.front(), "YesNoCancel Save File " + c.fileName + "?");
    EXPECT_EQ(ReadFileBytes(Path("bodice.ves")), "pattern");
    EXPECT_EQ(ReadFileBytes(Path("bodice.txt")), "Bodice notes");
    EXPECT_EQ(system.FileName, Path("bodice.ves"));
    EXPECT_FALSE(Current().Modified);

    // Changed again, Save writes the pattern and nothing else.
    Edit();
    WriteFileBytes(Path("bodice.ves"), "before");
    ASSERT_TRUE(system.SaveCurrentFile());
    EXPECT_EQ(ReadFileBytes(Path("bodice.ves")), "pattern");
    EXPECT_EQ(ReadFileBytes(Path("bodice.bak")), "before");
    EXPECT_EQ(ReadFileBytes(Path("bodice.dxf")), "0\nEOF\n");
    EXPECT_EQ(ReadFileBytes(Path("bodice.hpgl")), "IN;");
  }

  // An export named at the save question is written as asked; the drawing keeps
  // its name and stays modified.
  Edit();
  system.SetFileName(DefaultFileName);
  services.dialogs.yesNoCancelAnswers = {1};
  services.dialogs.fileAnswers = {Path("named.dxf")};
  EXPECT_EQ(system.AskSaveModified(true), 1);
  EXPECT_EQ(ReadFileBytes(Path("named.dxf")), "0\nEOF\n");
  EXPECT_EQ(system.FileName, DefaultFileName);
  EXPECT_TRUE(Current().Modified);
}

TEST_F(SaveRoads, CancelledDxfUnitsWriteNothingAndLeaveTheDrawingModified) {
  system.ShowDxfOnLoad = true;
  Edit();
  system.SetFileName(Path("a.dxf"));
  EXPECT_FALSE(system.SaveCurrentFile());
  EXPECT_TRUE(writes.empty());
  EXPECT_TRUE(Current().Modified);
  EXPECT_TRUE(Errors().empty()) << "the user cancelled; there is nothing to report";

  // Accepted, the answered scale is the one written with.
  services.dialogs.valueAnswers.push_back({true, {}, {2, 25.4, 1}});
  EXPECT_TRUE(system.SaveCurrentFile());
  EXPECT_EQ(writes, std::vector<std::string>{"dxf a.dxf 25.400000"});
  EXPECT_EQ(system.DxfMode, 2);
}

TEST_F(SaveRoads, AFailedWriteIsReportedAndChangesNothing) {
  WriteFileBytes(Path("not-a-folder"), "a file");
  struct Case {
    const char* name;
    std::string path;
  };
  const Case cases[] = {
      {"pattern", Path("not-a-folder") + "/a.ves"},
      {"dxf", Path("not-a-folder") + "/a.dxf"},
      {"hpgl", Path("not-a-folder") + "/a.hpgl"},
  };
  Edit();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    services.dialogs.shown.clear();
    system.SetFileName(c.path);
    EXPECT_FALSE(system.SaveCurrentFile());
    EXPECT_EQ(Errors().size(), 1u);
    EXPECT_TRUE(Current().Modified);
    EXPECT_TRUE(UndoStore.CanUndo());
  }

  // Notes that cannot be written beside the pattern fail the save as well.
  fs::create_directories(Path("b.txt"));
  Current().Notes = "notes";
  services.dialogs.shown.clear();
  system.SetFileName(Path("b.ves"));
  EXPECT_FALSE(system.SaveCurrentFile());
  EXPECT_EQ(Errors().size(), 1u);
  EXPECT_TRUE(Current().Modified);

  // Save As keeps the name the drawing had.
  system.SetFileName(Path("kept.ves"));
  services.dialogs.fileAnswers.push_back(Path("not-a-folder") + "/new.ves");
  EXPECT_FALSE(system.SaveAs());
  EXPECT_EQ(system.FileName, Path("kept.ves"));
}

TEST_F(SaveRoads, AMissingWriterIsReported) {
  system.FileWriters = SaveWriters{};
  Edit();
  system.SetFileName(Path("a.ves"));
  EXPECT_FALSE(system.SaveCurrentFile());
  EXPECT_EQ(Errors(), std::vector<std::string>{std::string("Error ") + kNoWriterMessage});
  EXPECT_TRUE(Current().Modified);
}

TEST_F(SaveRoads, AskSaveModifiedBeforeTheDrawingIsReplaced) {
  struct Case {
    const char* name;
    bool changed;
    bool replaying;
    std::vector<int> answers;
    std::vector<AnsiString> files;
    int result;
    std::vector<std::string> shown;
  };
  const std::string question = "YesNoCancel Save File NONAME.VES?";
  const std::string nameDialog = "SaveFile Save File|Enter a file to save|";
  // The same answers hold for every caller: the window's close, Exit, New and Open.
  const Case cases[] = {
      {"unchanged", false, false, {}, {}, 1, {}},
      {"replaying", true, true, {}, {}, 1, {}},
      {"no", true, false, {0}, {}, 0, {question}},
      {"cancel", true, false, {-1}, {}, -1, {question}},
      // Yes, then Cancel in the name dialog: the user kept the drawing.
      {"yes, no name", true, false, {1}, {}, -1, {question, nameDialog}},
      {"yes, named", true, false, {1}, {Path("named.ves")}, 1, {question, nameDialog}},
      {"yes, unwritable", true, false, {1}, {Path("named.ves") + "/x.ves"}, -1,
       {question, nameDialog}},
  };
  int resets = 0;
  // A drawing without a name is nowhere yet: files of that name in the process's
  // working folder (the home folder from a launcher) are the user's, and stay.
  const fs::path working = services.UserRoot().parent_path() / "working";
  fs::create_directories(working);
  WriteFileBytes(working / "NONAME.VES", "a pattern of the user's");
  WriteFileBytes(working / "NONAME.bak", "its older backup");
  const testsupport::ScopedCurrentFolder inWorking(working);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UndoStore.Reset();
    Edit();
    Current().Modified = c.changed;
    system.Replaying = c.replaying;
    system.SetFileName(DefaultFileName);
    system.Snap = std::make_unique<CountingSnap>(resets);
    resets = 0;
    services.dialogs.shown.clear();
    services.dialogs.yesNoCancelAnswers.assign(c.answers.begin(), c.answers.end());
    services.dialogs.fileAnswers.assign(c.files.begin(), c.files.end());

    EXPECT_EQ(system.AskSaveModified(true), c.result);
    std::vector<std::string> shown;
    for (const std::string& s : services.dialogs.shown)
      if (s.rfind("Error ", 0) != 0) shown.push_back(s);
    EXPECT_EQ(shown, c.shown);
    // A cancel made by the user (not a failed write) lets the snap mode's state go.
    EXPECT_EQ(resets, c.result == -1 && c.files.empty() ? 1 : 0);
    if (c.result != 1 || !c.changed || c.replaying) {
      EXPECT_EQ(system.FileName, DefaultFileName) << "no name is kept without a save";
    }
    EXPECT_EQ(ReadFileBytes(working / "NONAME.VES"), "a pattern of the user's");
    EXPECT_EQ(ReadFileBytes(working / "NONAME.bak"), "its older backup");
    EXPECT_EQ(std::distance(fs::directory_iterator(working), fs::directory_iterator()), 2);
  }
  EXPECT_EQ(ReadFileBytes(Path("named.ves")), "pattern");
}

// A name only proposed (after an import) is offered in the dialog and written to
// only once the user chose it; a save that does not happen leaves it proposed.
TEST_F(SaveRoads, AProposedNameIsOfferedAndStaysProposedUntilASaveHappens) {
  const std::string coat = Path("coat.ves");
  struct Case {
    const char* name;
    AnsiString answer;
    int result;
    bool proposedAfter;
    std::string coatAfter;
  };
  const Case cases[] = {
      {"dialog cancelled", "", -1, true, "the user's pattern"},
      {"unwritable", coat + "/x.ves", -1, true, "the user's pattern"},
      {"chosen", coat, 1, false, "pattern"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFileBytes(coat, "the user's pattern");
    fs::remove(Path("coat.bak"));
    Edit();
    system.SetFileName(coat);
    system.FileNameProposed = true;
    services.dialogs.shown.clear();
    services.dialogs.yesNoCancelAnswers = {1};
    services.dialogs.fileAnswers = {c.answer};
    EXPECT_EQ(system.AskSaveModified(true), c.result);
    ASSERT_GE(services.dialogs.shown.size(), 2u);
    EXPECT_EQ(services.dialogs.shown[1], "SaveFile Save File|Enter a file to save|" + coat);
    EXPECT_EQ(system.FileName, coat);
    EXPECT_EQ(system.FileNameProposed, c.proposedAfter);
    EXPECT_EQ(ReadFileBytes(coat), c.coatAfter);
    EXPECT_EQ(fs::exists(Path("coat.bak")), c.result == 1) << "a backup only of a file the user chose";
  }

  // Save As that fails keeps the name proposed as well.
  system.FileNameProposed = true;
  services.dialogs.fileAnswers = {coat + "/x.ves"};
  EXPECT_FALSE(system.SaveAs());
  EXPECT_EQ(system.FileName, coat);
  EXPECT_TRUE(system.FileNameProposed);
}

// The question names the file that Yes writes: for a drawing recovered from a
// backup, the file the backup backs up, which Yes proposes, never the backup.
TEST_F(SaveRoads, TheSaveQuestionNamesTheFileYesProposes) {
  const struct {
    std::string backup;
    std::string proposed;
  } cases[] = {{Path("coat.bak"), Path("coat.ves")},
               {Path("coat.dxf.bak"), Path("coat.dxf")},
               {Path("coat.hpgl.bak"), Path("coat.hpgl")}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.backup);
    Edit();
    system.SetFileName(c.backup);
    system.FileNameProposed = true;
    services.dialogs.shown.clear();
    services.dialogs.yesNoCancelAnswers = {1};
    services.dialogs.fileAnswers = {""};
    EXPECT_EQ(system.AskSaveModified(true), -1);
    EXPECT_EQ(services.dialogs.shown,
              (std::vector<std::string>{"YesNoCancel Save File " + c.proposed + "?",
                                        "SaveFile Save File|Enter a file to save|" + c.proposed}));
  }
}

// The description and picture chosen in the save dialog belong to the file it named
// and are written only by a pattern save, after the pattern: an export beside a
// pattern of the same name leaves its description, picture and backup alone.
TEST_F(SaveRoads, OnlyAPatternSaveWritesTheChosenDescriptionAndPictureAndItsBackup) {
  WriteFileBytes(Path("b.jpg"), "B's picture");
  struct Case {
    const char* name;
    std::string file;
    std::string txt;     // coat.txt afterwards
    std::string jpg;     // coat.jpg afterwards
    std::string backup;  // the file's own backup
    std::string notes;   // the drawing's afterwards
  };
  const std::string unwritable = Path("full") + "/coat.ves";
  const Case cases[] = {
      {"dxf", "coat.dxf", "A's description", "A's picture", "coat.dxf.bak", "B's notes"},
      {"hpgl", "coat.hpgl", "A's description", "A's picture", "coat.hpgl.bak", "B's notes"},
      {"pattern", "coat.ves", "B's description", "B's picture", "coat.bak", "B's description"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* name : {"coat.ves", "coat.dxf", "coat.hpgl"}) WriteFileBytes(Path(name), "old");
    WriteFileBytes(Path("coat.txt"), "A's description");
    WriteFileBytes(Path("coat.jpg"), "A's picture");
    WriteFileBytes(Path("coat.bak"), "A's backup");
    for (const char* name : {"coat.dxf.bak", "coat.hpgl.bak"}) fs::remove(Path(name));
    Edit();
    Current().Notes = "B's notes";
    services.dialogs.fileAnswers = {Path(c.file)};
    services.dialogs.SavedDescription = {Path(c.file), "B's description", Path("b.jpg")};

    ASSERT_TRUE(system.SaveAs());
    EXPECT_NE(ReadFileBytes(Path(c.file)), "old");
    EXPECT_EQ(ReadFileBytes(Path(c.backup)), "old");
    EXPECT_EQ(ReadFileBytes(Path("coat.txt")), c.txt);
    EXPECT_EQ(ReadFileBytes(Path("coat.jpg")), c.jpg);
    if (c.backup != "coat.bak") {
      EXPECT_EQ(ReadFileBytes(Path("coat.bak")), "A's backup");
      EXPECT_EQ(ReadFileBytes(Path("coat.ves")), "old");
    }
    EXPECT_EQ(Current().Notes, c.notes) << "only a pattern's description is the drawing's";
  }

  // A pattern that is not written writes neither; an emptied description empties
  // the file it had and writes none where there was none; a choice made for
  // another file, or for an earlier save, is not used.
  WriteFileBytes(Path("full"), "a file, not a folder");
  services.dialogs.SavedDescription = {unwritable, "B's description", Path("b.jpg")};
  system.SetFileName(unwritable);
  EXPECT_FALSE(system.SaveCurrentFile());
  EXPECT_FALSE(fs::exists(Path("full") + "/coat.txt"));
  services.dialogs.SavedDescription = {Path("coat.ves"), "", ""};
  system.SetFileName(Path("coat.ves"));
  ASSERT_TRUE(system.SaveCurrentFile());
  EXPECT_EQ(ReadFileBytes(Path("coat.txt")), "");
  EXPECT_EQ(ReadFileBytes(Path("coat.jpg")), "B's picture");
  services.dialogs.SavedDescription = {Path("bare.ves"), "", ""};
  system.SetFileName(Path("bare.ves"));
  ASSERT_TRUE(system.SaveCurrentFile());
  EXPECT_EQ(ReadFileBytes(Path("bare.ves")), "pattern");
  EXPECT_FALSE(fs::exists(Path("bare.txt")));
  system.SetFileName(Path("coat.ves"));
  WriteFileBytes(Path("coat.txt"), "kept");
  services.dialogs.SavedDescription = {Path("other.ves"), "", Path("b.jpg")};
  ASSERT_TRUE(system.SaveCurrentFile());
  EXPECT_EQ(ReadFileBytes(Path("coat.txt")), "kept");
  EXPECT_TRUE(services.dialogs.SavedDescription.Path.empty());
}

// A .txt beside a name whose pattern was not there is not that pattern's notes but
// a file of the user's: a save writes over it only with the user's Yes. The notes
// of the very pattern being replaced follow its description as before.
TEST_F(SaveRoads, ANotesFileOfTheUsersIsReplacedOnlyWithTheirYes) {
  const std::string usersText = "Lining for the winter coat, cut 2\n";
  struct Case {
    const char* name;
    bool patternThere;
    const char* txtBefore;  // nullptr: none
    const char* notes;      // the description chosen in the dialog, or the drawing's notes
    bool described;         // chosen in the save dialog (Save As), else the drawing's (Save)
    std::deque<bool> answers;
    const char* txtAfter;  // nullptr: none
    bool asked;
  };
  const Case cases[] = {
      {"new, no notes, the dialog's empty description", false, usersText.c_str(), "", true, {}, usersText.c_str(), false},
      {"new, no notes, Save", false, usersText.c_str(), "", false, {}, usersText.c_str(), false},
      {"new, notes, No", false, usersText.c_str(), "Cut on the bias", true, {false}, usersText.c_str(), true},
      {"new, notes, Yes", false, usersText.c_str(), "Cut on the bias", true, {true}, "Cut on the bias", true},
      {"new, notes the file already holds", false, "Cut on the bias\n", "Cut on the bias", true, {}, "Cut on the bias\n", false},
      {"new, notes, no .txt", false, nullptr, "Cut on the bias", true, {}, "Cut on the bias", false},
      {"new, no notes, no .txt", false, nullptr, "", true, {}, nullptr, false},
      {"replaced, description emptied", true, "Its own notes", "", true, {}, "", false},
      {"replaced, notes", true, "Its own notes", "Cut on the bias", true, {}, "Cut on the bias", false},
      {"replaced, no notes, Save", true, "Its own notes", "", false, {}, "Its own notes", false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = "p" + std::to_string(++n);
    const std::string pattern = Path(name + ".ves");
    const std::string txt = Path(name + ".txt");
    if (c.patternThere) WriteFileBytes(pattern, "previous");
    if (c.txtBefore) WriteFileBytes(txt, c.txtBefore);
    Edit();
    services.dialogs.shown.clear();
    services.dialogs.yesNoAnswers = c.answers;
    if (c.described) {
      Current().Notes = "";
      services.dialogs.fileAnswers = {pattern};
      services.dialogs.SavedDescription = {pattern, c.notes, ""};
      ASSERT_TRUE(system.SaveAs());
    } else {
      Current().Notes = c.notes;
      system.SetFileName(pattern);
      ASSERT_TRUE(system.SaveCurrentFile());
    }
    EXPECT_EQ(ReadFileBytes(pattern), "pattern") << "the pattern is saved whatever the answer";
    EXPECT_EQ(fs::exists(txt), c.txtAfter != nullptr);
    if (c.txtAfter) {
      EXPECT_EQ(ReadFileBytes(txt), c.txtAfter);
    }
    const std::string question =
        "YesNo " + txt + " already exists. Do you want to replace it with the notes of " + name + ".ves?";
    EXPECT_EQ(std::count(services.dialogs.shown.begin(), services.dialogs.shown.end(), question), c.asked ? 1 : 0)
        << (services.dialogs.shown.empty() ? "" : services.dialogs.shown.back());
    EXPECT_EQ(Current().Notes, c.notes) << "the drawing keeps its notes";
    EXPECT_FALSE(Current().Modified);
    EXPECT_TRUE(Errors().empty());
  }

  // A notes file kept with No stays the user's for the later saves of that name:
  // each asks again, until a Yes makes the drawing's notes its text.
  const std::string kept = Path("p3.txt");
  system.SetFileName(Path("p3.ves"));
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes);
    Edit();
    Current().Notes = "Cut on the bias, twice";
    services.dialogs.shown.clear();
    services.dialogs.yesNoAnswers = {yes};
    ASSERT_TRUE(system.SaveCurrentFile());
    EXPECT_EQ(services.dialogs.shown.size(), 1u);
    EXPECT_EQ(ReadFileBytes(kept), yes ? "Cut on the bias, twice" : usersText);
  }
  Edit();
  Current().Notes = "Cut on the bias, three times";
  services.dialogs.shown.clear();
  ASSERT_TRUE(system.SaveCurrentFile());
  EXPECT_TRUE(services.dialogs.shown.empty()) << "the file holds the drawing's notes now";
  EXPECT_EQ(ReadFileBytes(kept), "Cut on the bias, three times");
}

// A picture chosen in the save dialog replaces a .jpg there without a question only
// when that is the replaced pattern's own; any other is a file of the user's,
// replaced only with their Yes (No keeps it, and the pattern is saved all the same).
// A .jpg that holds the picture's bytes already is not asked about.
TEST_F(SaveRoads, APictureFileOfTheUsersIsReplacedOnlyWithTheirYes) {
  const std::string chosen = Path("chosen.jpg");
  WriteFileBytes(chosen, "the chosen picture");
  const std::string users = "the user's own photo";
  struct Case {
    const char* name;
    bool patternThere;
    const char* jpgBefore;  // nullptr: none
    std::deque<bool> answers;
    std::string jpgAfter;
    bool asked;
  };
  const Case cases[] = {
      {"new, no .jpg", false, nullptr, {}, "the chosen picture", false},
      {"new, .jpg, No", false, users.c_str(), {false}, users, true},
      {"new, .jpg, Yes", false, users.c_str(), {true}, "the chosen picture", true},
      {"new, .jpg holds the picture", false, "the chosen picture", {}, "the chosen picture", false},
      {"replaced, .jpg", true, users.c_str(), {}, "the chosen picture", false},
      {"replaced, no .jpg", true, nullptr, {}, "the chosen picture", false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = "q" + std::to_string(++n);
    const std::string pattern = Path(name + ".ves");
    const std::string jpg = Path(name + ".jpg");
    if (c.patternThere) WriteFileBytes(pattern, "previous");
    if (c.jpgBefore) WriteFileBytes(jpg, c.jpgBefore);
    Edit();
    services.dialogs.shown.clear();
    services.dialogs.yesNoAnswers = c.answers;
    services.dialogs.fileAnswers = {pattern};
    services.dialogs.SavedDescription = {pattern, "", chosen};
    ASSERT_TRUE(system.SaveAs());
    EXPECT_EQ(ReadFileBytes(pattern), "pattern") << "the pattern is saved whatever the answer";
    EXPECT_EQ(ReadFileBytes(jpg), c.jpgAfter);
    const std::string question =
        "YesNo " + jpg + " already exists. Do you want to replace it with the picture of " + name + ".ves?";
    EXPECT_EQ(std::count(services.dialogs.shown.begin(), services.dialogs.shown.end(), question), c.asked ? 1 : 0);
    EXPECT_EQ(services.dialogs.shown.size(), c.asked ? 2u : 1u) << "the save dialog, and the question alone";
    EXPECT_FALSE(Current().Modified);
    EXPECT_TRUE(Errors().empty());
    system.SetFileName(DefaultFileName);
  }

  // A picture file kept with No stays the user's for the later saves of that name,
  // though the pattern is there now: each asks again.
  const std::string pattern = Path("q2.ves");
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes);
    Edit();
    services.dialogs.shown.clear();
    services.dialogs.yesNoAnswers = {yes};
    services.dialogs.fileAnswers = {pattern};
    services.dialogs.SavedDescription = {pattern, "", chosen};
    ASSERT_TRUE(system.SaveAs());
    EXPECT_EQ(services.dialogs.shown.size(), 2u);
    EXPECT_EQ(ReadFileBytes(Path("q2.jpg")), yes ? "the chosen picture" : users);
  }
}

// A picture that cannot be copied (a file-size limit) is told with the system's
// reason; the pattern is saved, and no part of the picture is left.
TEST_F(SaveRoads, APictureThatCannotBeCopiedIsTold) {
  const std::string chosen = Path("large.jpg");
  WriteFileBytes(chosen, std::string(114 * 1024, 'j'));
  const std::string pattern = Path("p.ves");
  Edit();
  services.dialogs.shown.clear();
  services.dialogs.fileAnswers = {pattern};
  services.dialogs.SavedDescription = {pattern, "", chosen};
  bool saved = false;
  {
    const testsupport::ScopedFileSizeLimit limit(8 * 1024);
    saved = system.SaveAs();
  }
  EXPECT_TRUE(saved);
  EXPECT_EQ(ReadFileBytes(pattern), "pattern");
  EXPECT_FALSE(fs::exists(Path("p.jpg")));
  EXPECT_EQ(Errors(), std::vector<std::string>{"Error Can not write to file " + Path("p.jpg") + " (File too large)"});
  EXPECT_FALSE(Current().Modified);
  for (const auto& entry : fs::directory_iterator(folder))
    EXPECT_NE(entry.path().filename().string().rfind(".vestrel-", 0), 0u) << entry.path();
}

// A backup is made only when the file it backs up is replaced by a whole new one:
// a save that is cancelled or whose write fails leaves every backup as it was.
TEST_F(SaveRoads, ABackupIsMadeOnlyWhenItsFileIsReplaced) {
  const std::string large(20000, 'x');
  struct Case {
    const char* name;
    std::string file;
    std::string backup;
    std::string failure;  // how the write fails: "" not at all
    std::string error;    // the message the user reads; "" none
  };
  const Case cases[] = {
      {"saved", "a.ves", "a.bak", "", ""},
      {"exported", "a.dxf", "a.dxf.bak", "", ""},
      {"dxf units cancelled", "a.dxf", "a.dxf.bak", "cancel", ""},
      {"pattern writer fails", "a.ves", "a.bak", "writer", "Error The disk is full"},
      {"hpgl writer fails", "a.hpgl", "a.hpgl.bak", "writer", "Error The disk is full"},
      {"dxf writer fails", "a.dxf", "a.dxf.bak", "writer", "Error The disk is full"},
      {"file-size limit", "a.ves", "a.bak", "limit", "Error Can not write to file " + Path("a.ves") + " (File too large)"},
      {"closing", "a.ves", "a.bak", "closing",
       "Error Can not write to file " + Path("a.ves") + ": the program is closing, nothing was written"},
  };
  struct Resume {
    ~Resume() { ResumeUserWrites(); }
  } resume;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFileBytes(Path(c.file), "previous");
    WriteFileBytes(Path(c.backup), "older");
    // Writers that write a whole file, or fail as the case says.
    const auto write = [&](const AnsiString& path, AnsiString& message) {
      if (c.failure == "writer") {
        message = "The disk is full";
        return false;
      }
      return WriteWhole(path, c.failure == "limit" ? large : "new", message);
    };
    system.FileWriters.WritePattern = [&](const AnsiString& path, double, double, double, AnsiString& message) {
      return write(path, message);
    };
    system.FileWriters.WriteHpgl = write;
    system.FileWriters.WriteDxf = [&](const AnsiString& path, double, AnsiString& message) {
      return write(path, message);
    };
    system.ShowDxfOnLoad = c.failure == "cancel";
    Edit();
    system.SetFileName(Path(c.file));
    services.dialogs.shown.clear();

    bool saved = false;
    if (c.failure == "limit") {
      const testsupport::ScopedFileSizeLimit limit(4096);
      saved = system.SaveCurrentFile();
    } else if (c.failure == "closing") {
      StopUserWrites();
      saved = system.SaveCurrentFile();
      ResumeUserWrites();
    } else {
      saved = system.SaveCurrentFile();
    }
    EXPECT_EQ(saved, c.failure.empty());
    EXPECT_EQ(ReadFileBytes(Path(c.file)), c.failure.empty() ? "new" : "previous");
    EXPECT_EQ(ReadFileBytes(Path(c.backup)), c.failure.empty() ? "previous" : "older");
    EXPECT_EQ(Errors(), c.error.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.error});
    EXPECT_EQ(Current().Modified, !saved || IsExport(c.file));
    EXPECT_EQ(Temporaries(folder), std::vector<std::string>{});
  }
}

// A backup that cannot be made does not keep the file from ever being saved: the
// user is asked, No by default. Yes replaces the file without a backup; No writes
// nothing and tells nothing more. Whatever the answer, what was in the backup's
// place stays, and no temporary file is left.
TEST_F(SaveRoads, ABackupThatCannotBeMadeIsAskedAbout) {
  struct Case {
    const char* name;
    std::string file;
    std::string backup;
    const char* reason;
  };
  // Names that fit the system's 255 bytes, whose backup's name does not.
  const std::string bare(253, 'p');
  const std::string exported = std::string(251, 'd') + ".dxf";
  const Case cases[] = {
      {"a folder in its place", "a.ves", "a.bak", "Is a directory"},
      {"a read-only backup", "b.ves", "b.bak", "Permission denied"},
      {"a pattern's name too long", bare, bare + ".bak", "File name too long"},
      {"an export's name too long", exported, exported + ".bak", "File name too long"},
  };
  for (const Case& c : cases) {
    for (const bool yes : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (yes ? ", Yes" : ", No"));
      WriteFileBytes(Path(c.file), "previous");
      if (c.backup == "a.bak") {
        fs::create_directories(Path(c.backup));
      } else if (c.backup == "b.bak") {
        WriteFileBytes(Path(c.backup), "older");
        fs::permissions(Path(c.backup), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
      }
      Edit();
      system.SetFileName(Path(c.file));
      services.dialogs.shown.clear();
      services.dialogs.yesNoAnswers = {yes};

      EXPECT_EQ(system.SaveCurrentFile(), yes);
      EXPECT_EQ(services.dialogs.shown,
                std::vector<std::string>{"YesNo [No] The backup " + Path(c.backup) + " could not be made (" +
                                         c.reason + "). Save " + c.file + " without a backup?"});
      EXPECT_EQ(ReadFileBytes(Path(c.file)), !yes ? "previous" : IsExport(c.file) ? "0\nEOF\n" : "pattern");
      if (c.backup == "a.bak") {
        EXPECT_TRUE(fs::is_empty(Path(c.backup)));
      } else if (c.backup == "b.bak") {
        EXPECT_EQ(ReadFileBytes(Path(c.backup)), "older");
      }
      EXPECT_EQ(Current().Modified, !yes || IsExport(c.file));
      EXPECT_EQ(Temporaries(folder), std::vector<std::string>{});
    }
  }
  EXPECT_EQ(Errors(), std::vector<std::string>{});

  // A program told to end while the question waited writes nothing, whatever the
  // answer, and says so.
  struct ClosingWhileAsked : testsupport::FakeDialogs {
    bool AskYesNo(const AnsiString& text, DefaultButton) override {
      shown.push_back(text);
      StopUserWrites();
      return true;
    }
  } closing;
  struct Resume {
    ~Resume() { ResumeUserWrites(); }
  } resume;
  DialogAbs* const previous = std::exchange(DialogService, &closing);
  WriteFileBytes(Path("a.ves"), "previous");
  system.SetFileName(Path("a.ves"));
  EXPECT_FALSE(system.SaveCurrentFile());
  DialogService = previous;
  ASSERT_EQ(closing.shown.size(), 2u);
  EXPECT_EQ(closing.shown[1],
            "Error Can not write to file " + Path("a.ves") + ": the program is closing, nothing was written");
  EXPECT_EQ(ReadFileBytes(Path("a.ves")), "previous");
  EXPECT_EQ(Temporaries(folder), std::vector<std::string>{});
}

// A file written beside the one the user named (the backup, the notes, the chosen
// picture) replaces a link of its name: the file the link led to, wherever it lies,
// keeps its bytes, and the name then holds what the save wrote there.
TEST_F(SaveRoads, FilesBesideTheNamedOneReplaceALinkNeverWriteThroughIt) {
  struct Case {
    const char* name;
    bool saveAs;         // Save As onto a new name, else Save of the file already there
    std::string file;    // the file saved
    std::string link;    // the file beside it that is a link
    bool absolute;       // the link's text a whole path, else relative to its folder
    std::string leadsTo; // below the test's folder
    std::string after;   // what the link's name holds afterwards
  };
  const Case cases[] = {
      {"backup", false, "a.ves", "a.bak", false, "here/other.ves", "previous"},
      {"backup into another folder", false, "a.ves", "a.bak", true, "elsewhere/other.ves", "previous"},
      {"an export's backup", false, "a.dxf", "a.dxf.bak", false, "elsewhere/other.dxf", "previous"},
      {"notes at Save", false, "a.ves", "a.txt", false, "here/other.txt", "Cut two"},
      {"notes at Save As, Yes", true, "b.ves", "b.txt", true, "elsewhere/other.txt", "Cut two"},
      {"picture at Save As", true, "c.ves", "c.jpg", false, "elsewhere/other.jpg", "the chosen picture"},
  };
  const fs::path root = folder / "links";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(root);
    fs::create_directories(root / "here");
    fs::create_directories(root / "elsewhere");
    const fs::path here = root / "here";
    const fs::path target = root / c.leadsTo;
    WriteFileBytes(target, "the user's other file");
    WriteFileBytes(root / "picture.jpg", "the chosen picture");
    fs::create_symlink(c.absolute ? target : fs::relative(target, here), here / c.link);
    const std::string file = (here / c.file).string();
    Edit();
    Current().Notes = "Cut two";
    services.dialogs.shown.clear();
    services.dialogs.yesNoAnswers = {true};
    if (c.saveAs) {
      services.dialogs.fileAnswers = {file};
      if (c.link == "c.jpg") services.dialogs.SavedDescription = {file, "", (root / "picture.jpg").string()};
      ASSERT_TRUE(system.SaveAs());
    } else {
      WriteFileBytes(file, "previous");
      system.SetFileName(file);
      ASSERT_TRUE(system.SaveCurrentFile());
    }
    EXPECT_EQ(ReadFileBytes(target), "the user's other file");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(here / c.link)));
    EXPECT_EQ(ReadFileBytes(here / c.link), c.after);
    EXPECT_EQ(Temporaries(here), std::vector<std::string>{});
    EXPECT_EQ(Temporaries(root / "elsewhere"), std::vector<std::string>{});
    EXPECT_EQ(Errors(), std::vector<std::string>{});
  }
}

TEST_F(SaveRoads, AMissingRecentFileIsReported) {
  system.OpenHistoryFile(Path("gone.ves"));
  EXPECT_EQ(services.dialogs.shown, std::vector<std::string>{"Inform File not found: " + Path("gone.ves") + "|Vestrel"});
}

}  // namespace
