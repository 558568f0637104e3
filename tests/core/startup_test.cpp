#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/select_type.h"
#include "core/startup_files.h"
#include "foundation/data_folders.h"
#include "foundation/yaml_reader.h"
#include "model/drawing.h"
#include "model/drawing_yaml.h"
#include "model/undo_store.h"
#include "tests/core/settings_fixture.h"
#include "tests/core/step_test_palette.h"

namespace {

namespace fs = std::filesystem;
using settingstest::SettingsFixture;
using testsupport::FakeSystem;
using testsupport::ScopedEnv;

class StartUp : public SettingsFixture {
 public:
  // One program run on the system object, with `during` between start and close.
  static void RunProgram(FakeSystem& program, const std::function<void()>& during = {}) {
    SystemAbstract* previous = SystemObject;
    SystemObject = &program;
    program.InitSystem();
    program.StartSystem();
    if (during) during();
    program.CloseSystem();
    program.ShutDown();
    SystemObject = previous;
  }
  bool HasLine(const std::string& text, const std::string& line) const {
    return text.find("\n" + line + "\n") != std::string::npos;
  }
};

// The second group is the state the user leaves; the main group holds defaults that
// only the configuration of defaults writes.
TEST_F(StartUp, FirstRunWritesTheSecondGroupAndASecondRunReadsItBack) {
  testsupport::ScopedCommaLocale comma;  // numbers are still written with '.'
  UseNoSettingsFile();
  RunProgram(system, [&] { system.TextSize = 2.5; });
  EXPECT_TRUE(system.Started);
  ReopenSettings();  // the store is written when the program ends
  const std::string first = SettingsFileText();

  for (const char* line :
       {"  TipOfTheDay: 1", "  FileDisplayIconType: -1", "  SnapOffset1: 1", "  SnapOffset2: 0",
        "  OffsetDist: 1", "  TextAngle: 0", "  TextSize: 2.5", "  ArrowAboutLayer: 1",
        "  MarkerNestle: 1", "  DisplayPlaid: 1", "  ArrowsOn: 1", "  PointName: 1",
        "  BackgroundBitmapStretch: 1", "  PrintLables: 1", "  PrintFileName: 1",
        "  PrintAligmentMarks: 1", "  PrintRowsFirst: 0", "  PromptPaneOnTop: 0",
        "  DxfScale: 1", "  DxfMode: 0", "  ShowDxfOnLoad: 1", "  ShowStartForm: 1",
        "  StartFormOption: 4", "  Units: -1", "  DigitMode0: 0", "  DigitMode15: 0"}) {
    EXPECT_TRUE(HasLine(first, line)) << line << "\n" << first;
  }
  EXPECT_NE(first.find("  DigitFunc15:"), std::string::npos);
  for (const char* mainKey : {"DotWidth", "MarkerHeight", "XarcPieces", "SnapType"})
    EXPECT_EQ(first.find(std::string("  ") + mainKey + ":"), std::string::npos) << mainKey;

  FakeSystem second;
  RunProgram(second, [&] { EXPECT_DOUBLE_EQ(second.TextSize, 2.5); });
  ReopenSettings();
  EXPECT_EQ(SettingsFileText(), first);
}

TEST_F(StartUp, HotKeysComeFromTheFirstFileFoundAndBecomeTheUsersFile) {
  const AnsiString user = HotKeyFilePath();
  const AnsiString temp = TempHotKeyFilePath();
  const AnsiString userOriginal = UserOriginalHotKeyFilePath();
  const AnsiString program = ProgramHotKeyFilePath();
  struct Case {
    std::vector<AnsiString> present;
    std::optional<AnsiString> read;
    bool written;
  };
  const Case cases[] = {
      {{user, temp}, user, false},
      {{temp, userOriginal, program}, temp, true},
      {{userOriginal, program}, userOriginal, true},
      {{program}, program, true},
      {{}, std::nullopt, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.present.size());
    for (const AnsiString& path : {user, temp, userOriginal, program}) fs::remove(path);
    for (const AnsiString& path : c.present) {
      fs::create_directories(fs::path(path).parent_path());
      testsupport::WriteFileBytes(path, "keys");
    }
    system.ClearRecords();
    system.InitSystem();

    std::vector<std::string> hotKeyCalls;
    for (const std::string& call : system.calls)
      if (call.find("HotKeyFile") != std::string::npos) hotKeyCalls.push_back(call);
    std::vector<std::string> expected;
    if (c.read) expected.push_back("ReadHotKeyFile " + *c.read);
    if (c.written) expected.push_back("WriteHotKeyFile " + user);
    EXPECT_EQ(hotKeyCalls, expected);
    EXPECT_TRUE(fs::is_directory(fs::path(user).parent_path()));
  }
  fs::remove(program);
}

TEST_F(StartUp, HomeLabelIsTheUsersNameElseTheTranslatedDefault) {
  system.translations["[Home]"] = "[Heim]";
  system.translations["NONAME.VES"] = "OHNENAME.VES";
  for (const std::optional<std::string>& user : {std::optional<std::string>("anna"),
                                                 std::optional<std::string>()}) {
    SCOPED_TRACE(user.value_or("(none)"));
    ScopedEnv env("USER", user);
    system.StartSystem();
    EXPECT_EQ(HomeName, user.value_or("[Heim]"));
    EXPECT_EQ(system.FileName, "OHNENAME.VES");
  }
}

TEST_F(StartUp, UnitsThatAreNotStoredAreAskedAndStoredAtOnce) {
  struct Case {
    const char* stored;
    int units;
  };
  const Case cases[] = {{nullptr, -1}, {"4", 4}, {"centimetres", -1}, {"9", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "(none)");
    if (c.stored)
      UseSettingsFile(std::string("---\nVESTREL: \n  Units: ") + c.stored + "\n");
    else
      UseNoSettingsFile();
    system.StartSystem();
    EXPECT_EQ(system.Units, c.units);
    EXPECT_TRUE(system.Called("SetUpMainWindow"));
    EXPECT_EQ(Stored("Units"), std::to_string(c.units));
  }
}

// The close stores the settings but writes no settings file: the entry function
// writes it once, after the windows that go later have stored theirs.
TEST_F(StartUp, CloseWritesTheDrawingWhenAskedAndStoresTheSettingsEvenIfThatFails) {
  drawing->AddObject('P')->AddPoint(1, 2, 'L');
  system.SaveDrawingPath = (services.UserRoot() / "final.yaml").string();
  system.CloseSystem();
  EXPECT_NE(testsupport::ReadFileBytes(system.SaveDrawingPath).find("Objects"), std::string::npos);

  fs::remove(SettingsPath());
  testsupport::WriteFileBytes(services.UserRoot() / "blocked", "a file");
  system.SaveDrawingPath = (services.UserRoot() / "blocked" / "final.yaml").string();
  system.TextSize = 7;
  system.CloseSystem();
  EXPECT_EQ(services.dialogs.shown.size(), 1u);
  EXPECT_EQ(ProgramSettings->ReadString("TextSize", ""), "7");
  EXPECT_TRUE(system.Called("SaveWindowLayout"));
  EXPECT_FALSE(system.Called("FlushSettings"));
  EXPECT_FALSE(fs::exists(SettingsPath()));
}

class CloseWhileRunning : public steptest::StepTest {
 public:
  // The points of the objects in the final drawing written to `path`, as "x,y,T".
  static std::vector<std::vector<std::string>> FinalDrawing(const std::string& path) {
    Yaml document;
    if (!document.LoadFile(path)) return {{"no file"}};
    DrawingData read;
    DrawingFromYaml(&read, *document.Root());
    std::vector<std::vector<std::string>> objects;
    for (const ObjectClass* object : read.Objects()) objects.push_back(Points(object));
    return objects;
  }
  const std::string finalDrawing = (services.UserRoot() / "final.yaml").string();
};

// The window's close ends POLY through its Cancel option; the final drawing, written
// first, holds the outline as the user clicked it, without the moving point.
TEST_F(CloseWhileRunning, PolyEndsThroughItsCancelOption) {
  Run("POLY");
  Type("0,0");
  Type("4,0");
  system.OnMouseMove(7, 7);
  system.SaveDrawingPath = finalDrawing;
  system.CloseSystem();
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  EXPECT_EQ(SystemAbstract::CurrentDrawing()->ObjectCount(), 0);
  EXPECT_EQ(FinalDrawing(finalDrawing), (std::vector<std::vector<std::string>>{{"0,0,L", "4,0,O"}}));
}

// A close that nobody answers (a signal) keeps the outline POLY is drawing with the
// points the user clicked, as "Open" leaves it: a change of the drawing, also of one
// as the command line's file left it, in the final drawing too. Before the first
// click there is nothing to keep.
TEST_F(CloseWhileRunning, ACloseNobodyAnswersKeepsTheOutlineAsClicked) {
  using Texts = std::vector<std::string>;
  const struct {
    Texts clicks;
    Texts kept;  // empty: no outline
  } cases[] = {
      {{}, {}},
      {{"0,0", "4,0"}, {"0,0,L", "4,0,O"}},
      {{"0,0", "4,0", "4,3", "2,5", "0,3"}, {"0,0,L", "4,0,L", "4,3,L", "2,5,L", "0,3,O"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clicks.size());
    UndoStore.Reset();
    services.dialogs.polyOptions.clear();
    system.CommandLineRunGoes = true;
    system.CommandLineRunEnded();
    Run("POLY");
    for (const std::string& click : c.clicks) Type(click);
    system.OnMouseMove(7, 7);
    system.KeepOutlineBeingDrawn();
    EXPECT_EQ(system.CurrentCommand(), nullptr);
    EXPECT_EQ(services.dialogs.polyOptions, std::vector<AnsiString>{"Open"}) << "as the user's own choice";
    system.SaveDrawingPath = finalDrawing;
    system.CloseSystem();
    const DrawingData* drawing = SystemAbstract::CurrentDrawing();
    if (c.kept.empty()) {
      EXPECT_EQ(drawing->ObjectCount(), 0);
      EXPECT_FALSE(drawing->Modified);
      EXPECT_TRUE(system.DrawingAsReadLeftIt());
      continue;
    }
    ASSERT_EQ(drawing->ObjectCount(), 1);
    EXPECT_EQ(Points(drawing->FirstObject()), c.kept);
    EXPECT_TRUE(drawing->Modified);
    EXPECT_FALSE(system.DrawingAsReadLeftIt()) << "the user's work";
    EXPECT_EQ(FinalDrawing(finalDrawing), std::vector<Texts>{c.kept});
  }
}

// The window's close asks about an outline POLY is drawing, also in a drawing that
// is otherwise unchanged; Yes writes the outline as clicked. Before the first click
// there is nothing to ask about.
TEST_F(CloseWhileRunning, TheSaveQuestionAsksAboutAnOutlineBeingDrawn) {
  std::vector<std::vector<std::string>> written;
  system.FileWriters.WritePattern = [&](const AnsiString&, double, double, double, AnsiString&) {
    written.push_back(Points(SystemAbstract::CurrentDrawing()->FirstObject()));
    return true;
  };
  const std::string coat = (services.UserRoot() / "coat.ves").string();
  system.SetFileName(coat);
  SystemAbstract::CurrentDrawing()->Modified = false;
  Run("POLY");
  EXPECT_EQ(system.AskSaveModified(true), 1);
  EXPECT_TRUE(services.dialogs.shown.empty()) << "nothing clicked yet";
  Type("0,0");
  Type("4,0");
  system.OnMouseMove(7, 7);
  services.dialogs.yesNoCancelAnswers = {1};
  EXPECT_EQ(system.AskSaveModified(true), 1);
  EXPECT_EQ(services.dialogs.shown, std::vector<std::string>{"YesNoCancel Save File " + coat + "?"});
  EXPECT_EQ(written, (std::vector<std::vector<std::string>>{{"0,0,L", "4,0,O"}}));
  system.CloseSystem();
  EXPECT_EQ(system.CurrentCommand(), nullptr);
}

// Two pieces of the user's, and commands that change what their selection picked
// as that selection is done: ERASE deletes it, FLIPHORZ mirrors it, MOVE (the
// palette's) follows the pointer with it from its base point.
class CloseWhilePicking : public CloseWhileRunning {
 public:
  CloseWhilePicking() {
    for (const double y : {0.0, 10.0}) {
      ObjectClass* piece = SystemAbstract::CurrentDrawing()->AddObject('P');
      piece->AddPoint(0, y, 'L');
      piece->AddPoint(4, y, 'L');
    }
    Add({.name = "ERASE", .flow = fSel, .option = {fHideNoObj}, .selOne = fSelectObj, .changedWhenDone = true})
        .OnSelOne = [](TFunction*, SelBackup& one, bool&) {
      one.Tool->DeleteSelected();
      one.Tool = nullptr;
    };
    Add({.name = "FLIPHORZ", .flow = fSel, .option = {fHideNoObj}, .selOne = fSelectObj, .changedWhenDone = true})
        .OnSelOne = [](TFunction*, SelBackup& one, bool&) {
      ObjectClass* object = nullptr;
      PointClass* point = nullptr;
      while (one.Tool->Next(object, point, false))
        for (PointClass* p : object->Points()) p->x = -p->x;
    };
    moveCommand->OnMovingOne = [](TFunction*, double& x, double& y, SelBackup& one, SelBackup&, SelBackup&,
                                  bool&) {
      ObjectClass* object = nullptr;
      PointClass* point = nullptr;
      while (one.Tool && one.Tool->Next(object, point, false))
        for (PointClass* p : object->Points()) {
          p->x += x;
          p->y += y;
        }
    };
    UndoStore.ClearHistory();
  }
  // Every piece's points, in drawing order.
  static std::vector<std::vector<std::string>> Pieces() {
    std::vector<std::vector<std::string>> pieces;
    for (const ObjectClass* object : SystemAbstract::CurrentDrawing()->Objects()) pieces.push_back(Points(object));
    return pieces;
  }
  // Picks the first piece, as a click on it does; Done Selecting is not given.
  void PickFirstPiece() {
    system.OnMouseMove(4, 0);
    system.OnMouseClick();
    system.OnMouseMove(7, 7);
  }
  bool Logged(const std::string& call) const {
    return std::find(log->calls.begin(), log->calls.end(), call) != log->calls.end();
  }
};

// A close while a command waits in its selection, with a piece picked, cancels the
// command: the drawing is as before it, and its log entry is a cancel, not a
// commit. A command started inside another is cancelled first, then the outer one.
TEST_F(CloseWhilePicking, TheCommandIsCancelledNotAppliedToWhatWasPicked) {
  const auto before = Pieces();
  for (const char* name : {"ERASE", "FLIPHORZ", "MOVE"})
    for (const bool nested : {false, true}) {
      SCOPED_TRACE(std::string(name) + (nested ? " inside PROBE" : ""));
      log->calls.clear();
      if (nested) Run("PROBE");
      Run(name);
      ASSERT_NE(system.ActiveSelectionTool, nullptr);
      PickFirstPiece();
      system.CloseSystem();
      EXPECT_EQ(system.CurrentCommand(), nullptr);
      EXPECT_EQ(system.ActiveSelectionTool, nullptr);
      EXPECT_EQ(Pieces(), before);
      EXPECT_TRUE(Logged("Abort " + std::string(name)));
      EXPECT_FALSE(Logged("Commit " + std::string(name)));
      if (nested) {
        EXPECT_LT(std::find(log->calls.begin(), log->calls.end(), "Abort " + std::string(name)),
                  std::find(log->calls.begin(), log->calls.end(), "Abort PROBE"))
            << "the inner command first";
      }
    }
}

// A command whose preview moves the picked pieces with the pointer is cancelled
// before the final drawing is written: the drawing written is as before it.
TEST_F(CloseWhilePicking, TheFinalDrawingHoldsNothingOfAPieceBeingMoved) {
  const auto before = Pieces();
  Run("MOVE");
  PickFirstPiece();
  system.FinishSelecting();
  system.OnMouseMove(5, 5);
  ASSERT_EQ(system.CurrentCommand(), moveCommand);
  ASSERT_NE(Pieces(), before) << "the piece follows the pointer";
  system.SaveDrawingPath = finalDrawing;
  system.CloseSystem();
  EXPECT_EQ(FinalDrawing(finalDrawing), before);
  EXPECT_EQ(Pieces(), before);
}

// A close nobody answers keeps the outline POLY is drawing, and cancels a command
// the user started inside POLY, with a piece picked, before: neither is lost, and
// nothing is applied to the piece.
TEST_F(CloseWhilePicking, ACommandStartedInsidePolyIsCancelledAndTheOutlineKept) {
  const auto before = Pieces();
  Run("POLY");
  Type("20,0");
  Type("24,0");
  Run("ERASE");
  ASSERT_EQ(system.CurrentCommand()->CapName(), "ERASE");
  PickFirstPiece();
  system.KeepOutlineBeingDrawn();
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  EXPECT_EQ(services.dialogs.polyOptions, std::vector<AnsiString>{"Open"});
  system.CloseSystem();
  auto expected = before;
  expected.push_back({"20,0,L", "24,0,O"});
  EXPECT_EQ(Pieces(), expected);
  EXPECT_TRUE(Logged("Abort ERASE"));
  EXPECT_TRUE(Logged("Commit POLY"));
}

// A command whose error handler goes on at Esc (to its next entry) still ends at
// the close, as a cancel: its work is put back.
TEST_F(CloseWhilePicking, ACommandThatGoesOnAtEscIsEndedAsACancel) {
  const auto before = Pieces();
  probe->ChangedWhenDone = true;
  probe->OnInputOne = [](TFunction*, double& x, double& y, SelBackup&, SelBackup&, SelBackup&, bool&) {
    SystemAbstract::CurrentDrawing()->AddObject('P')->AddPoint(x, y, 'L');
  };
  probe->OnError = [](TFunction* sender, SelBackup&, SelBackup&, SelBackup&, bool&) {
    sender->FlowIndex = 0;
    sender->ErrorAction = eaGoOn;
  };
  Run("PROBE");
  Type("9,9");
  ASSERT_EQ(SystemAbstract::CurrentDrawing()->ObjectCount(), 3);
  system.CloseSystem();
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  EXPECT_EQ(Pieces(), before);
  EXPECT_TRUE(Logged("Abort PROBE"));
}

TEST_F(CloseWhileRunning, OtherCommandsAreCancelledWithoutAMenuButQuitIsLeftAlone) {
  system.QuickMenu = true;
  Run("PROBE");
  system.CloseSystem();
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  EXPECT_FALSE(system.Called("PopupCommandMenu"));
  EXPECT_TRUE(system.QuickMenu);

  TFunction& quit = Add({.name = "QUIT", .flow = fMoveMove});
  Run("QUIT");
  ASSERT_EQ(system.CurrentCommand(), &quit);
  system.CloseSystem();
  EXPECT_EQ(system.CurrentCommand(), &quit);
}

}  // namespace
