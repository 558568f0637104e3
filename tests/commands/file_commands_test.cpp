// The file commands run as a user runs them: what New, Open, Save, Macro and
// DxfStart leave in the drawing, in the file name and on disk, and what they refuse.
#include "commands/file_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>

#include "core/recovery_copy.h"
#include "foundation/file_helpers.h"
#include "model/undo_store.h"
#include "tests/commands/basic_palette_fixture.h"

namespace {

using basictest::BasicPaletteTest;
using basictest::kTriangleMacro;
namespace fs = std::filesystem;

// The same outline, then a call of a function that does not exist.
constexpr const char* kFailingMacro =
    "object o;\npoint p;\nmain()\n{\n"
    "  o = newobject(\"poly\",\"USELAYERCOLOR\",\"NONE\",\"SOLID_LINE\",1,1);\n"
    "  p = addpoint(0,0,\"LINE\");\n  p = addpoint(4,0,\"LINE\");\n"
    "  p = NoSuchFunction(1);\n}\n";

class FileCommandsTest : public BasicPaletteTest {
 protected:
  FileCommandsTest() {
    // The pattern writer of the save road: the drawing's object count as the file,
    // which replaces the file as a writer does.
    system.FileWriters.WritePattern = [this](const AnsiString& path, double, double, double,
                                             AnsiString&) {
      WriteTextFile((folder.path() / fs::path(path).filename()).string(),
                    "objects " + std::to_string(Drawing()->ObjectCount()));
      ++patternsWritten;
      return true;
    };
  }

  // The drawing as the user left it: a piece, a symbol, a renamed layer, notes.
  void FillDrawing() {
    Drawing()->DeleteAllObjects();
    AddSquare(*Drawing());
    Drawing()->DefineSymbol(std::vector<ObjectClass*>{Drawing()->FirstObject()}, "Button", 0, 0);
    Drawing()->Layer(3).name = "Lining";
    Drawing()->CurrentLayer = 3;
    Drawing()->Notes = "Size 12\n";
    Drawing()->Modified = true;
    UndoStore.ClearHistory();
  }

  bool Shown(const std::string& text) const {
    return std::find(dialogs.shown.begin(), dialogs.shown.end(), text) != dialogs.shown.end();
  }
  int CallIndex(const std::string& call) const {
    const auto found = std::find(system.calls.begin(), system.calls.end(), call);
    return found == system.calls.end() ? -1 : static_cast<int>(found - system.calls.begin());
  }

  int patternsWritten = 0;
};

TEST_F(FileCommandsTest, NewOnAnEmptyDrawingAsksNothing) {
  Drawing()->Modified = true;
  Run("NEW");
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  EXPECT_EQ(system.FileName, "NONAME.VES");
  EXPECT_TRUE(Drawing()->Modified);
  EXPECT_TRUE(system.Called("AddToFileHistory "));
}

// A fabric width never set is 36 inches after New, shown as 91.44 in centimeters.
TEST_F(FileCommandsTest, NewGivesTheDefaultFabricWidthInInchesInEveryDisplay) {
  for (const int units : {duInches, duCentimeters}) {
    SCOPED_TRACE(units);
    system.Units = units;
    Drawing()->MarkerArea.width = 10;
    Run("NEW");
    EXPECT_EQ(Drawing()->MarkerArea.width, 36.0);
    EXPECT_DOUBLE_EQ(system.ToDisplayUnits(Drawing()->MarkerArea.width, false),
                     units == duInches ? 36.0 : 91.44);
  }
}

TEST_F(FileCommandsTest, NewAnsweredYesSavesTheDrawingWithItsNotesThenEmptiesIt) {
  FillDrawing();
  const std::string pattern = (folder.path() / "skirt.ves").string();
  system.SetFileName(pattern);
  dialogs.yesNoCancelAnswers = {1};
  Run("NEW");
  EXPECT_EQ(patternsWritten, 1);
  EXPECT_EQ(testsupport::ReadFileBytes(folder.path() / "skirt.ves"), "objects 1");
  EXPECT_EQ(testsupport::ReadFileBytes(folder.path() / "skirt.txt"), "Size 12\n");
  EXPECT_EQ(Drawing()->ObjectCount(), 0);
  EXPECT_TRUE(Drawing()->Symbols.IsEmpty());
  EXPECT_EQ(Drawing()->Notes, "");
  EXPECT_EQ(Drawing()->CurrentLayer, 0);
  EXPECT_NE(Drawing()->Layer(3).name, "Lining");
  EXPECT_EQ(system.FileName, "NONAME.VES");
  EXPECT_TRUE(system.Called("SetWindowTitle NONAME.VES"));
}

// Cancel at the question, or Yes and then Cancel in the name dialog: the user kept
// the drawing, and neither New nor Open replaces it. A drawing without a name is nowhere yet: the files of that name in the
// process's working folder (the home folder from a launcher) are not backed up over.
TEST_F(FileCommandsTest, NewAndOpenCancelledAtTheSaveQuestionLeaveEverythingAsItWas) {
  struct Case {
    const char* what;
    const char* command;  // "RECENT": a file of the recent files
    AnsiString fileName;
    int answer;
  };
  const Case cases[] = {
      {"New, cancel", "NEW", "skirt.ves", -1},
      {"New, yes, no name", "NEW", DefaultFileName, 1},
      {"Open, cancel", "OPEN", "skirt.ves", -1},
      {"Open, cancel, no name", "OPEN", DefaultFileName, -1},
      {"Open, yes, no name", "OPEN", DefaultFileName, 1},
      {"a recent file, cancel", "RECENT", DefaultFileName, -1},
      {"a recent file, yes, no name", "RECENT", DefaultFileName, 1},
  };
  const std::string other = WriteFile("other.ves", kTriangleMacro);
  const std::filesystem::path working = folder.path() / "working";
  std::filesystem::create_directories(working);
  testsupport::WriteFileBytes(working / "NONAME.VES", "a pattern of the user's");
  testsupport::WriteFileBytes(working / "NONAME.bak", "its older backup");
  const testsupport::ScopedCurrentFolder inWorking(working);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FillDrawing();
    system.SetFileName(c.fileName);
    system.OpenFileName = other;
    dialogs.shown.clear();
    dialogs.yesNoCancelAnswers = {c.answer};
    dialogs.fileAnswers = {""};
    if (std::string(c.command) == "RECENT") {
      system.OpenFileName = "";
      system.OpenHistoryFile(other);
    } else {
      Run(c.command);
    }
    EXPECT_EQ(testsupport::ReadFileBytes(working / "NONAME.VES"), "a pattern of the user's");
    EXPECT_EQ(testsupport::ReadFileBytes(working / "NONAME.bak"), "its older backup");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(working), std::filesystem::directory_iterator()), 2);
    EXPECT_EQ(system.CurrentCommand(), nullptr);
    EXPECT_EQ(system.LastLine(), "Command :");
    EXPECT_EQ(patternsWritten, 0);
    EXPECT_EQ(Drawing()->ObjectCount(), 1);
    EXPECT_NE(Drawing()->FindSymbol("Button"), nullptr);
    EXPECT_EQ(Drawing()->Layer(3).name, "Lining");
    EXPECT_EQ(Drawing()->CurrentLayer, 3);
    EXPECT_EQ(Drawing()->Notes, "Size 12\n");
    EXPECT_TRUE(Drawing()->Modified);
    EXPECT_EQ(system.FileName, c.fileName);
    system.OpenFileName = "";
  }
}

// A pattern that ran to its end is what its file holds: the drawing is unchanged. A
// macro's drawing is a new one, never saved.
TEST_F(FileCommandsTest, OpenRunsMacrosAndPatternsAndNamesTheDrawingOnlyAfterAPattern) {
  struct Case {
    const char* file;
    bool named;  // the path becomes the file name, and the drawing is unchanged
  };
  for (const Case& c : {Case{"shirt.MAC", false}, Case{"shirt.ves", true}}) {
    SCOPED_TRACE(c.file);
    Drawing()->DeleteAllObjects();
    Drawing()->Modified = false;
    system.SetFileName(DefaultFileName);
    system.ClearRecords();
    const std::string path = WriteFile(c.file, kTriangleMacro);
    system.OpenFileName = path;
    Run("OPEN");
    EXPECT_EQ(system.OpenFileName, "") << "the preset is used once";
    EXPECT_EQ(system.CurrentCommand(), nullptr);
    EXPECT_FALSE(system.MacroRunning);
    ASSERT_EQ(Drawing()->ObjectCount(), 1);
    EXPECT_EQ(Drawing()->FirstObject()->PointCount(), 3);
    EXPECT_EQ(system.FileName, c.named ? path : "NONAME.VES");
    EXPECT_EQ(Drawing()->Modified, !c.named);
    if (c.named) {
      // Named before the run, so that the pattern's own requests see its name.
      EXPECT_NE(CallIndex("SetWindowTitle " + path), -1);
      EXPECT_LT(CallIndex("SetWindowTitle " + path), CallIndex("RunMacroFile " + path));
    }
    EXPECT_EQ(system.LastLine(), "Command :");
  }
  // The whole run is one undo step.
  Run("UNDO");
  EXPECT_EQ(Drawing()->ObjectCount(), 0);
}

TEST_F(FileCommandsTest, APatternWhoseRunFailsIsShownAndLosesItsName) {
  const std::string path = WriteFile("skirt.ves", kFailingMacro);
  system.OpenFileName = path;
  Run("OPEN");
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  EXPECT_TRUE(std::any_of(dialogs.shown.begin(), dialogs.shown.end(), [](const std::string& s) {
    return s.find("NoSuchFunction") != std::string::npos;
  }));
  EXPECT_EQ(system.FileName, "NONAME.VES");
  EXPECT_TRUE(system.Called("SetWindowTitle NONAME.VES"));
  // What ran stays; a Save now asks for a name instead of overwriting the pattern.
  EXPECT_EQ(Drawing()->ObjectCount(), 1);
  dialogs.fileAnswers = {""};
  Run("SAVE");
  EXPECT_EQ(patternsWritten, 0);
  EXPECT_EQ(testsupport::ReadFileBytes(path), kFailingMacro);
}

TEST_F(FileCommandsTest, OpenImportsDxfAndHpglByExtensionWhateverItsCase) {
  const std::string dxf = WriteFile("piece.DxF",
                                    "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0.0\n20\n0.0\n11\n"
                                    "5.0\n21\n0.0\n0\nENDSEC\n0\nEOF\n");
  dialogs.valueAnswers = {{true, {}, {0, 1, 0}}};  // inches, asked no more
  system.OpenFileName = dxf;
  Run("OPEN");
  EXPECT_TRUE(Shown("DxfUnits"));
  EXPECT_TRUE(system.macrosRun.empty());
  EXPECT_EQ(Drawing()->ObjectCount(), 1);
  EXPECT_EQ(system.FileName, (folder.path() / "piece.ves").string());
  EXPECT_FALSE(system.ShowDxfOnLoad);

  const std::string hpgl = WriteFile("plot.HpGl", "IN;\r\nPU0,0;\r\nPD1016,0;\r\nPD1016,2032;\r\n");
  system.OpenFileName = hpgl;
  dialogs.shown.clear();
  Run("OPEN");
  EXPECT_TRUE(dialogs.shown.empty()) << "the DXF as read needs no saving";
  EXPECT_TRUE(system.macrosRun.empty());
  ASSERT_EQ(Drawing()->ObjectCount(), 1) << "the drawing was emptied first";
  EXPECT_EQ(Drawing()->FirstObject()->PointCount(), 3);
  EXPECT_EQ(system.FileName, (folder.path() / "plot.ves").string());
  EXPECT_EQ(system.LastLine(), "Command :");
}

// Every file of the test's folder with its bytes.
std::map<std::string, std::string> FolderBytes(const fs::path& folder) {
  std::map<std::string, std::string> bytes;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    bytes[entry.path().filename().string()] = testsupport::ReadFileBytes(entry.path());
  return bytes;
}

// A backup opens as a drawing recovered from it, read as the kind of file it backs
// up: an export's (coat.dxf.bak, coat.hpgl.bak) imported, a pattern's (coat.bak)
// run. It has no file of its own: it is known by the backup's name (the title, the
// save question) and carries no description; Save, and Yes to the save question, ask
// for a name, proposing the file the backup backs up. Until the user names a file
// nothing is written: not the backup, not the pattern beside it, its description or
// its picture; a name given is written alone.
TEST_F(FileCommandsTest, AnOpenedBackupIsSavedOnlyUnderANameTheUserGives) {
  struct Case {
    const char* file;
    std::string text;
    const char* backsUp;  // the name proposed
    bool ran;             // run as a pattern, not imported
  };
  const Case cases[] = {
      {"coat.dxf.bak",
       "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0.0\n20\n0.0\n11\n5.0\n21\n0.0\n"
       "0\nENDSEC\n0\nEOF\n",
       "coat.dxf", false},
      {"coat.HPGL.BAK", "IN;PU0,0;PD1016,0,1016,1016;", "coat.HPGL", false},
      {"coat.bak", kTriangleMacro, "coat.ves", true},
  };
  WriteFile("coat.ves", "the user's pattern");
  WriteFile("coat.txt", "the pattern's description");
  WriteFile("coat.jpg", "the pattern's picture");
  system.ShowDxfOnLoad = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = WriteFile(c.file, c.text);
    const std::string backsUp = (folder.path() / c.backsUp).string();
    const auto before = FolderBytes(folder.path());
    Drawing()->DeleteAllObjects();
    Drawing()->Modified = false;
    system.macrosRun.clear();
    system.OpenFileName = path;
    Run("OPEN");
    ASSERT_EQ(Drawing()->ObjectCount(), 1);
    EXPECT_EQ(system.macrosRun.size(), c.ran ? 1u : 0u);
    EXPECT_TRUE(system.Called("SetWindowTitle " + path)) << "titled after the backup";
    EXPECT_EQ(Drawing()->Notes, "") << "the description beside it is the pattern's";

    // Changed; Save and the save question ask for a name, which the user withholds.
    // The question names the file that Yes proposes, not the backup.
    AddSquare(*Drawing());
    Drawing()->Modified = true;
    dialogs.shown.clear();
    dialogs.fileAnswers = {""};
    Run("SAVE");
    dialogs.yesNoCancelAnswers = {1};
    dialogs.fileAnswers = {""};
    EXPECT_EQ(system.AskSaveModified(true), -1) << "a withheld name cancels";
    EXPECT_EQ(dialogs.shown,
              (std::vector<std::string>{"SaveFile Save File||" + backsUp,
                                        "YesNoCancel Save File " + backsUp + "?",
                                        "SaveFile Save File|Enter a file to save|" + backsUp}));
    EXPECT_EQ(patternsWritten, 0);
    EXPECT_EQ(FolderBytes(folder.path()), before);
    EXPECT_TRUE(Drawing()->Modified);

    // A name given: that file alone is written, and from then on it is the drawing's.
    const std::string recovered = (folder.path() / "recovered.ves").string();
    dialogs.fileAnswers = {recovered};
    Run("SAVE");
    EXPECT_EQ(patternsWritten, 1);
    auto after = FolderBytes(folder.path());
    EXPECT_EQ(after["recovered.ves"], "objects 2");
    after.erase("recovered.ves");
    EXPECT_EQ(after, before);
    EXPECT_EQ(system.FileName, recovered);
    EXPECT_FALSE(system.FileNameProposed);
    fs::remove(recovered);
    fs::remove(path);
    patternsWritten = 0;
  }
}

// A file preset for Open (a recent file) goes with that Open only: cancelled at the
// save question, it leaves nothing preset, and the next Open asks for its file.
// Macro does the same with its preset file when it refuses to run.
TEST_F(FileCommandsTest, AnOpenCancelledAtTheSaveQuestionLeavesNoFileForTheNext) {
  FillDrawing();
  const std::string path = WriteFile("coat.ves", kTriangleMacro);
  dialogs.yesNoCancelAnswers = {-1};
  system.OpenHistoryFile(path);
  EXPECT_TRUE(Shown("YesNoCancel Save File NONAME.VES?"));
  EXPECT_EQ(system.OpenFileName, "");
  EXPECT_EQ(system.CurrentCommand(), nullptr);

  dialogs.yesNoCancelAnswers = {0};
  dialogs.fileAnswers = {""};
  Run("OPEN");
  EXPECT_TRUE(Shown("OpenFile Select a file to open|"));
  EXPECT_TRUE(system.macrosRun.empty());
  EXPECT_EQ(Drawing()->ObjectCount(), 1);
}

// An import only proposes a pattern name beside the imported file. A pattern of
// that name may be the user's: Save and the Yes of the save question (as on close)
// ask for the name, offering that one and saying what the drawing was read from,
// and write nothing until the user chose it; the imported file is never written to.
// Until the user changes it, the import is no unsaved work: nothing is asked.
TEST_F(FileCommandsTest, AfterAnImportNothingIsWrittenUntilTheUserNamesTheFile) {
  const std::string dxfText =
      "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0.0\n20\n0.0\n11\n5.0\n21\n0.0\n"
      "0\nENDSEC\n0\nEOF\n";
  const std::string hpglText = "IN;PU0,0;PD1016,0,1016,1016;";
  const std::pair<std::string, std::string> files[] = {{"coat.dxf", dxfText},
                                                       {"skirt.hpgl", hpglText}};
  system.ShowDxfOnLoad = false;
  for (const auto& [name, text] : files) {
    SCOPED_TRACE(name);
    const std::string path = WriteFile(name, text);
    const fs::path pattern = fs::path(path).replace_extension(".ves");
    const fs::path backup = fs::path(path).replace_extension(".bak");
    WriteFile(pattern.filename().string(), "the user's pattern");
    system.OpenFileName = path;
    dialogs.yesNoCancelAnswers = {0};
    Run("OPEN");
    ASSERT_EQ(Drawing()->ObjectCount(), 1);
    EXPECT_EQ(system.FileName, pattern.string());
    patternsWritten = 0;
    dialogs.shown.clear();
    EXPECT_FALSE(Drawing()->Modified);
    EXPECT_FALSE(HasUnsavedDrawing(system));
    EXPECT_EQ(system.AskSaveModified(true), 1);
    EXPECT_TRUE(dialogs.shown.empty()) << "the import as read is asked about by nobody";

    // Save, and Yes on close after a change: the dialog offers the name; the user
    // cancels it.
    const std::string readFrom = "The drawing was read from ";
    dialogs.fileAnswers = {""};
    Run("SAVE");
    system.MarkDrawingChanged();
    EXPECT_TRUE(HasUnsavedDrawing(system));
    dialogs.yesNoCancelAnswers = {1};
    dialogs.fileAnswers = {""};
    EXPECT_EQ(system.AskSaveModified(true), -1);
    EXPECT_EQ(dialogs.shown,
              (std::vector<std::string>{
                  "SaveFile Save File||" + pattern.string() + "|" + readFrom + name + ".",
                  "YesNoCancel Save File " + pattern.string() + "?\n" + readFrom + path + ".",
                  "SaveFile Save File|Enter a file to save|" + pattern.string() + "|" + readFrom + name + "."}));
    EXPECT_EQ(patternsWritten, 0);
    EXPECT_EQ(testsupport::ReadFileBytes(pattern), "the user's pattern");
    EXPECT_FALSE(fs::exists(backup));
    EXPECT_EQ(testsupport::ReadFileBytes(path), text);
    EXPECT_EQ(system.FileName, pattern.string());

    // Confirmed in the dialog, the pattern is replaced (its former text kept as the
    // backup), and from then on Save writes without asking.
    dialogs.fileAnswers = {pattern.string()};
    Run("SAVE");
    EXPECT_EQ(patternsWritten, 1);
    EXPECT_EQ(testsupport::ReadFileBytes(pattern), "objects 1");
    EXPECT_EQ(testsupport::ReadFileBytes(backup), "the user's pattern");
    dialogs.shown.clear();
    Run("SAVE");
    EXPECT_EQ(patternsWritten, 2);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(testsupport::ReadFileBytes(path), text);
    fs::remove(backup);
  }

  // An Open that fails after an import gives back the name as it was: proposed.
  const std::string coat = (folder.path() / "coat.ves").string();
  system.OpenFileName = (folder.path() / "coat.dxf").string();
  dialogs.yesNoCancelAnswers = {0};
  Run("OPEN");
  system.OpenFileName = (folder.path() / "missing.dxf").string();
  dialogs.yesNoCancelAnswers = {0};
  Run("OPEN");
  EXPECT_EQ(system.FileName, coat);
  dialogs.shown.clear();
  dialogs.fileAnswers = {""};
  Run("SAVE");
  EXPECT_EQ(dialogs.shown,
            std::vector<std::string>{"SaveFile Save File||" + coat + "|The drawing was read from coat.dxf."});
  EXPECT_EQ(testsupport::ReadFileBytes(coat), "objects 1");

  // With no file of the proposed name, nothing needs saying.
  fs::remove(coat);
  dialogs.shown.clear();
  dialogs.fileAnswers = {""};
  Run("SAVE");
  system.MarkDrawingChanged();
  dialogs.yesNoCancelAnswers = {0};
  EXPECT_EQ(system.AskSaveModified(true), 0);
  EXPECT_EQ(dialogs.shown,
            (std::vector<std::string>{"SaveFile Save File||" + coat, "YesNoCancel Save File " + coat + "?"}));
}

// Opening a file gives the drawing that file's notes and none of the drawing that
// was open before: a pattern's description kept beside it, else none. A later
// Save writes that description back unchanged.
TEST_F(FileCommandsTest, OpenGivesTheDrawingItsOwnNotesOnly) {
  WriteFile("described.txt", "Lined\r\nSize 12\r\n");
  struct Case {
    const char* file;
    std::string text;
    std::string notes;
  };
  const Case cases[] = {
      {"described.ves", kTriangleMacro, "Lined\r\nSize 12\r\n"},
      {"plain.ves", kTriangleMacro, ""},
      {"shirt.mac", kTriangleMacro, ""},
      {"piece.hpgl", "IN;PU0,0;PD1016,0,1016,1016;", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Drawing()->Notes = "Coat A, as described before";
    Drawing()->Modified = false;
    system.OpenFileName = WriteFile(c.file, c.text);
    Run("OPEN");
    ASSERT_EQ(Drawing()->ObjectCount(), 1);
    EXPECT_EQ(Drawing()->Notes, c.notes);
  }
  system.OpenFileName = (folder.path() / "described.ves").string();
  Run("OPEN");
  Drawing()->Modified = true;
  Run("SAVE");
  EXPECT_EQ(testsupport::ReadFileBytes(folder.path() / "described.txt"), "Lined\r\nSize 12\r\n");
  system.OpenFileName = (folder.path() / "plain.ves").string();
  Run("OPEN");
  Drawing()->Modified = true;
  Run("SAVE");
  EXPECT_FALSE(fs::exists(folder.path() / "plain.txt"));
}

// A DXF whose inserts outnumber the blocks of their shared name: what could be
// placed is read, and the user is told what was left out.
TEST_F(FileCommandsTest, ADxfImportThatLeavesPiecesOutSaysSo) {
  auto entity = [](const std::string& name, const std::string& groups) {
    return "0\n" + name + "\n8\n0\n" + groups;
  };
  const std::string block = entity("BLOCK", "2\nP\n10\n0\n20\n0\n") +
                            entity("LINE", "10\n0\n20\n0\n11\n1\n21\n0\n") +
                            entity("ENDBLK", "");
  auto insert = [&](const char* x) {
    return entity("INSERT", "2\nP\n10\n" + std::string(x) + "\n20\n0\n");
  };
  const std::string dxf =
      WriteFile("two.dxf", "0\nSECTION\n2\nBLOCKS\n" + block + block + "0\nENDSEC\n" +
                               "0\nSECTION\n2\nENTITIES\n" + insert("0") + insert("10") +
                               insert("20") + "0\nENDSEC\n0\nEOF\n");
  system.ShowDxfOnLoad = false;
  system.OpenFileName = dxf;
  Run("OPEN");
  EXPECT_EQ(Drawing()->ObjectCount(), 2);
  ASSERT_FALSE(dialogs.shown.empty());
  EXPECT_EQ(dialogs.shown.back().rfind("Inform Some pieces of " + dxf + " were left out", 0), 0u)
      << dialogs.shown.back();
  EXPECT_EQ(system.LastLine(), "Command :");
}

// A plot read with instructions that were not read: the user is told which.
TEST_F(FileCommandsTest, AnHpglImportThatLeavesInstructionsOutSaysSo) {
  system.OpenFileName = WriteFile("arcs.hpgl", "IN;PU0,0;PD1016,0;AA0,0,90;");
  Run("OPEN");
  EXPECT_EQ(Drawing()->ObjectCount(), 1);
  ASSERT_FALSE(dialogs.shown.empty());
  EXPECT_EQ(dialogs.shown.back(), "Inform The plot's AA instructions were not read|Vestrel");
  EXPECT_EQ(system.LastLine(), "Command :");
}

// An import far from where the view stood is brought into view, a plot as a DXF.
TEST_F(FileCommandsTest, AnImportIsBroughtIntoView) {
  const std::pair<std::string, std::string> files[] = {
      {"far.dxf",
       "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n200.0\n20\n100.0\n11\n204.0\n21\n"
       "103.0\n0\nENDSEC\n0\nEOF\n"},
      {"far.hpgl", "IN;PU203200,101600;PD207264,104648;"},
  };
  system.ShowDxfOnLoad = false;
  for (const auto& [name, text] : files) {
    SCOPED_TRACE(name);
    Drawing()->Modified = false;
    screen->View().OriginX = 0;
    screen->View().OriginY = 0;
    screen->View().Scale = 100;
    system.OpenFileName = WriteFile(name, text);
    Run("OPEN");
    ASSERT_EQ(Drawing()->ObjectCount(), 1);
    const GraphicsTabData& view = screen->View();
    for (const PointClass* p : Drawing()->FirstObject()->Points()) {
      EXPECT_GE(p->x, view.OriginX);
      EXPECT_LE(p->x, view.OriginX + screen->ViewWidth());
      EXPECT_GE(p->y, view.OriginY);
      EXPECT_LE(p->y, view.OriginY + screen->ViewHeight());
    }
  }
}

TEST_F(FileCommandsTest, AFileThatCannotBeImportedCancelsAndPutsTheDrawingBack) {
  for (const char* name : {"missing.hpgl", "missing.dxf", "broken.dxf"}) {
    SCOPED_TRACE(name);
    FillDrawing();
    system.SetFileName("skirt.ves");
    dialogs.yesNoCancelAnswers = {0};
    system.ShowDxfOnLoad = false;
    const std::string path = (folder.path() / name).string();
    if (std::string(name) == "broken.dxf") WriteFile(name, "not a drawing\n");
    system.OpenFileName = path;
    dialogs.shown.clear();
    Run("OPEN");
    EXPECT_EQ(system.CurrentCommand(), nullptr);
    EXPECT_EQ(system.LastLine(), "Command :");
    EXPECT_EQ(dialogs.shown.size(), 2u) << "the save question and the error";
    EXPECT_EQ(dialogs.shown.back().rfind("Error ", 0), 0u);
    EXPECT_EQ(Drawing()->ObjectCount(), 1);
    EXPECT_EQ(Drawing()->Notes, "Size 12\n");
    EXPECT_TRUE(Drawing()->Modified);
    EXPECT_EQ(system.FileName, "skirt.ves");
  }
}

TEST_F(FileCommandsTest, OpenWithoutAFileCancelsButListsTheCurrentFile) {
  dialogs.fileAnswers = {""};
  Run("OPEN");
  EXPECT_TRUE(Shown("OpenFile Select a file to open|"));
  EXPECT_TRUE(system.Called("AddToFileHistory "));
  EXPECT_EQ(system.LastLine(), "Command :");
  EXPECT_TRUE(system.macrosRun.empty());
}

TEST_F(FileCommandsTest, SaveWithTheDefaultNameAsksForANameAsSaveAsDoes) {
  AddSquare(*Drawing());
  const std::string path = (folder.path() / "jacket.ves").string();
  dialogs.fileAnswers = {path};
  Run("SAVE");
  EXPECT_EQ(patternsWritten, 1);
  EXPECT_EQ(system.FileName, path);
  EXPECT_FALSE(Drawing()->Modified);
  // Named, it writes without asking and keeps the former file as ".bak".
  Run("SAVE");
  EXPECT_EQ(patternsWritten, 2);
  EXPECT_TRUE(fs::exists(folder.path() / "jacket.bak"));
  // SaveAs cancelled is a cancelled command.
  Run("SAVEAS");
  EXPECT_EQ(patternsWritten, 2);
  EXPECT_NE(std::find(system.pane.begin(), system.pane.end(), "*Cancel*"), system.pane.end());
}

TEST_F(FileCommandsTest, MacroRefusesAHiddenLayerAndMarkerMode) {
  system.MacroFileName = WriteFile("shirt.mac", kTriangleMacro);
  Drawing()->Layer(0).layerOn = 0;
  Run("MACRO");
  EXPECT_TRUE(Shown("Error Turn the current layer on"));
  Drawing()->Layer(0).layerOn = 1;
  system.MarkerMode = true;
  Run("MACRO");
  EXPECT_TRUE(Shown("Error Use draw mode to draw new objects"));
  EXPECT_TRUE(system.macrosRun.empty());
  EXPECT_EQ(Drawing()->ObjectCount(), 0);
  EXPECT_EQ(std::count(system.pane.begin(), system.pane.end(), "*Cancel*"), 0)
      << "Macro cancels silently";
  // The refused run took its file along: the next Macro asks for one.
  EXPECT_EQ(system.MacroFileName, "");
  system.MarkerMode = false;
  dialogs.fileAnswers = {""};
  Run("MACRO");
  EXPECT_TRUE(Shown("OpenFile Select a garment to open|"));
  EXPECT_TRUE(system.macrosRun.empty());
}

TEST_F(FileCommandsTest, MacroWritesWhenAndFromWhatTheDrawingWasMade) {
  system.translations["Created on"] = "Erstellt am";
  const std::string path = WriteFile("Shirt.v2.mac", kTriangleMacro);
  system.MacroFileName = path;
  Drawing()->Notes = "old notes";
  Run("MACRO");
  EXPECT_EQ(system.MacroFileName, "");
  EXPECT_EQ(system.macrosRun, std::vector<AnsiString>{path});
  EXPECT_EQ(Drawing()->ObjectCount(), 1);
  EXPECT_EQ(Drawing()->Notes, "Erstellt am  " + NotesDateText() + "\nBased on  Shirt.v2\n\n");
  const std::string date = NotesDateText();
  ASSERT_EQ(date.size(), 10u);
  for (std::size_t i = 0; i < date.size(); ++i)
    EXPECT_EQ(i == 4 || i == 7 ? date[i] == '-' : std::isdigit(static_cast<unsigned char>(date[i])) != 0, true) << date;
  EXPECT_EQ(system.FileName, "NONAME.VES");

  // DebugMacro asks for the file and leaves the notes alone, also in marker mode.
  system.MarkerMode = true;
  dialogs.fileAnswers = {path};
  Run("DEBUGMACRO");
  EXPECT_TRUE(Shown("OpenFile Select a garment to open|"));
  EXPECT_EQ(system.macrosRun.size(), 2u);
  EXPECT_EQ(Drawing()->ObjectCount(), 2);
  EXPECT_EQ(Drawing()->Notes.rfind("Erstellt am", 0), 0u);
}

TEST_F(FileCommandsTest, DxfStartWritesTheDrawingAsYamlOrReportsWhyNot) {
  AddSquare(*Drawing());
  const fs::path target = folder.path() / "out" / "drawing.yaml";
  dialogs.fileAnswers = {target.string()};
  Run("DXFSTART");
  // The drawing with the lines the renderer draws for each object.
  const std::string written = testsupport::ReadFileBytes(target);
  EXPECT_EQ(written.rfind("Symbols: \nObjects: \n- Name: \n", 0), 0u) << written;
  EXPECT_NE(written.find("\n  DrawingLines: \n  - Type: Polygone\n"), std::string::npos);
  EXPECT_NE(written.find("\nLayers: \n"), std::string::npos);
  EXPECT_EQ(written.back(), '\n');
  EXPECT_NE(std::find(system.pane.begin(), system.pane.end(), "Saving yaml file"),
            system.pane.end());

  // A folder in the way of the file: reported, nothing written beside it.
  fs::create_directories(folder.path() / "taken.yaml");
  dialogs.fileAnswers = {(folder.path() / "taken.yaml").string()};
  Run("DXFSTART");
  EXPECT_EQ(dialogs.shown.back().rfind("Error ", 0), 0u);
  EXPECT_TRUE(fs::is_directory(folder.path() / "taken.yaml"));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 2);
}

TEST_F(FileCommandsTest, QuitClosesTheMainWindow) {
  Run("QUIT");
  EXPECT_TRUE(system.Called("CloseMainWindow"));
}

}  // namespace
