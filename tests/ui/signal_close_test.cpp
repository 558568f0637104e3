// What the close on a termination signal keeps of the user's work, in the running
// program: its own drawing commands and file commands, its macro thread, its
// pattern writer. Each case ends its program as a log-out does, from the main loop.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "core/system_abstract.h"
#include "foundation/data_folders.h"
#include "foundation/file_helpers.h"
#include "foundation/text_helpers.h"
#include "macro/macro_thread.h"
#include "model/drawing.h"
#include "tests/support/test_env.h"
#include "tests/ui/modal_driver.h"
#include "tests/ui/ui_session.h"
#include "ui/dialog_form.h"
#include "ui/file_dialog_form.h"
#include "ui/main_window.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Answer;

SystemAbstract& System() { return *SystemObject; }
DrawingData& Drawing() { return *SystemAbstract::CurrentDrawing(); }

// A triangle that a flip shows: (0,0), (4,0), (0,3).
constexpr const char* kTrianglePattern =
    "main() {\n  newobject(\"POLY\"); addpoint(0, 0, \"LINE\"); addpoint(4, 0, \"LINE\"); addpoint(0, 3, \"LINE\");\n}\n";

void RunToEnd(const char* command) {
  System().RunCommand(command, false);
  EXPECT_TRUE(QTest::qWaitFor([] { return System().CurrentCommand() == nullptr && !MacroRunActive(); }, 20000))
      << command;
}

// Where the user stands when the signal comes.
enum class Start { SavedPattern, UnsavedWork, CommandLinePattern };

const char* Name(Start start) {
  switch (start) {
    case Start::SavedPattern: return "SavedPattern";
    case Start::UnsavedWork: return "UnsavedWork";
    case Start::CommandLinePattern: return "CommandLinePattern";
  }
  return "";
}

class SignalClose : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QTest::qWaitFor([] { return StartupStage == 3; }, 10000));
    fs::create_directories(jobs);
  }

  // The drawing as the user has it: a triangle in `jobs/skirt.ves`, opened (its
  // file name the drawing's), or run as start-up runs a file named on the command
  // line; or a piece of the user's, never saved.
  void Begin(Start start) {
    const fs::path skirt = jobs / "skirt.ves";
    testsupport::WriteFileBytes(skirt, kTrianglePattern);
    switch (start) {
      case Start::SavedPattern:
        System().OpenFileName = skirt.string();
        RunToEnd("OPEN");
        ASSERT_EQ(System().FileName, skirt.string());
        ASSERT_FALSE(Drawing().Modified);
        break;
      case Start::CommandLinePattern:
        System().MacroFileName = skirt.string();
        System().CommandLineRunGoes = true;
        RunToEnd("MACRO");
        ASSERT_TRUE(System().DrawingAsReadLeftIt());
        break;
      case Start::UnsavedWork: {
        ObjectClass* piece = Drawing().AddObject('P');
        piece->AddPoint(20, 20, 'L');
        piece->AddPoint(24, 20, 'L');
        piece->AddPoint(24, 23, 'L');
        Drawing().Modified = true;
        break;
      }
    }
    ASSERT_EQ(Drawing().ObjectCount(), 1);
  }

  // Clicks at each point in turn, as the user does on the drawing.
  static void Click(const std::vector<std::pair<double, double>>& points) {
    for (const auto& [x, y] : points) {
      System().OnMouseMove(x, y);
      System().OnMouseClick();
    }
  }

  // The program ends as on a log-out, from its main loop (the signal comes at once,
  // or when the next modal dialog is open); true when it did, by itself, with
  // status 0.
  bool EndBySignal(bool atDialog = false) {
    if (atDialog)
      Answer<QDialog>([this](QDialog&) { session.Form().CloseBySignal(); });
    else
      QTimer::singleShot(0, [this] { session.Form().CloseBySignal(); });
    QTimer stuck;
    stuck.setSingleShot(true);
    QObject::connect(&stuck, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    stuck.start(30000);
    return QCoreApplication::exec() == 0 && !session.Form().isVisible();
  }

  // The window's close asks "Save File ...?", and Cancel there keeps the program
  // running; true when both held.
  ::testing::AssertionResult CloseAsksAndIsCancelled() {
    QString question;
    Answer<QMessageBox>([&](QMessageBox& box) {
      question = box.text();
      box.button(QMessageBox::Cancel)->click();
    });
    session.Form().close();
    if (!question.startsWith("Save File "))
      return ::testing::AssertionFailure() << "the close asked: " << question.toStdString();
    if (!session.Form().isVisible()) return ::testing::AssertionFailure() << "Cancel ended the program";
    return ::testing::AssertionSuccess();
  }

  // The recovered copies in the folder, with their text.
  static std::vector<std::string> Copies(const fs::path& folder) {
    std::vector<std::string> texts;
    if (fs::is_directory(folder))
      for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(" (recovered ") != std::string::npos &&
            entry.path().extension() == ".ves")
          texts.push_back(testsupport::ReadFileBytes(entry.path()));
    return texts;
  }
  // The copies a drawing of this start gets: beside its file, else in Patterns.
  std::vector<std::string> CopiesOf(Start start) const {
    return Copies(start == Start::SavedPattern ? jobs : fs::path(UserFolderPath(PatternsFolderName)));
  }
  static bool Holds(const std::string& pattern, double x, double y) {
    std::string point = "addpoint(" + std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y)) + ",";
    return pattern.find(point) != std::string::npos;
  }

  testsupport::ScopedTempDir dir;
  const fs::path jobs = dir.path() / "jobs";
  testsupport::UiSession session;
};

// A flip changes the drawing like any command that moves points: the close asks
// about it, and a log-out writes the recovered copy with the piece flipped, also
// when the piece came from a saved pattern or from the command line's file.
class FlipKept : public SignalClose, public ::testing::WithParamInterface<Start> {};

TEST_P(FlipKept, TheCloseAsksAndTheRecoveredCopyHoldsTheFlippedPiece) {
  Begin(GetParam());
  System().RunCommand("FLIPHORZ", false);
  Click({{0, 0}});
  System().FinishSelecting();
  ASSERT_EQ(System().CurrentCommand(), nullptr);

  ASSERT_TRUE(CloseAsksAndIsCancelled());

  ASSERT_TRUE(EndBySignal());
  const std::vector<std::string> copies = CopiesOf(GetParam());
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_TRUE(Holds(copies[0], 4, 0) && Holds(copies[0], 0, 0) && Holds(copies[0], 4, 3)) << copies[0];
  EXPECT_FALSE(Holds(copies[0], 0, 3)) << "the piece as it was before the flip";
}

INSTANTIATE_TEST_SUITE_P(Starts, FlipKept, ::testing::Values(Start::SavedPattern, Start::CommandLinePattern),
                         [](const auto& info) { return std::string(Name(info.param)); });

// An outline being drawn when the signal comes is the user's work: the recovered
// copy holds it with the points clicked, not the moving point at the pointer, on a
// saved pattern, after other unsaved work and after the command line's pattern.
class OutlineKept : public SignalClose, public ::testing::WithParamInterface<std::tuple<Start, int>> {};

TEST_P(OutlineKept, TheRecoveredCopyHoldsThePointsClicked) {
  const auto [start, count] = GetParam();
  Begin(start);
  const std::vector<std::pair<double, double>> all = {{10, 10}, {14, 10}, {14, 13}, {12, 15}, {10, 13}};
  const std::vector<std::pair<double, double>> clicks(all.begin(), all.begin() + count);
  System().RunCommand("POLY", false);
  Click(clicks);
  System().OnMouseMove(17, 19);  // the moving point follows the pointer

  ASSERT_TRUE(EndBySignal());
  const std::vector<std::string> copies = CopiesOf(start);
  ASSERT_EQ(copies.size(), 1u);
  for (const auto& [x, y] : clicks) EXPECT_TRUE(Holds(copies[0], x, y)) << x << "," << y << "\n" << copies[0];
  EXPECT_FALSE(Holds(copies[0], 17, 19)) << "the moving point";
  EXPECT_TRUE(Holds(copies[0], start == Start::UnsavedWork ? 24 : 4, start == Start::UnsavedWork ? 23 : 0))
      << "the drawing under the outline";
}

INSTANTIATE_TEST_SUITE_P(StartsAndClicks, OutlineKept,
                         ::testing::Combine(::testing::Values(Start::SavedPattern, Start::UnsavedWork,
                                                              Start::CommandLinePattern),
                                            ::testing::Values(2, 5)),
                         [](const auto& info) {
                           return std::string(Name(std::get<0>(info.param))) + "_" +
                                  std::to_string(std::get<1>(info.param)) + "Clicks";
                         });

// A file being read when the signal comes, stopped part-way, is nobody's work: the
// Open of a pattern writes no recovered copy, and the pattern keeps its bytes. The
// file draws a piece and then goes on reading (it never ends).
TEST_F(SignalClose, AnOpenCutShortWritesNoCopy) {
  const fs::path pattern = jobs / "coat.ves";
  const std::string text = "double x;\nmain() {\n  newobject(\"POLY\"); addpoint(1, 2, \"LINE\"); addpoint(3, 4, \"LINE\");\n"
                           "  x = 0; while (1) { x = x + 1; }\n}\n";
  testsupport::WriteFileBytes(pattern, text);
  System().OpenFileName = pattern.string();
  System().RunCommand("OPEN", false);
  ASSERT_TRUE(QTest::qWaitFor([] { return Drawing().ObjectCount() > 0; }, 20000)) << "the read began";
  ASSERT_TRUE(MacroRunActive());

  ASSERT_TRUE(EndBySignal());
  EXPECT_EQ(Copies(jobs), std::vector<std::string>{});
  EXPECT_EQ(Copies(UserFolderPath(PatternsFolderName)), std::vector<std::string>{});
  EXPECT_EQ(testsupport::ReadFileBytes(pattern), text);
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(jobs)) files.push_back(entry.path());
  EXPECT_EQ(files, std::vector<fs::path>{pattern}) << "nothing written beside it";
}

// Standard error names the recovered copy as a shell reads it back: a name with a
// line end in it stays one name, on the line that says where the work went.
TEST_F(SignalClose, StandardErrorQuotesTheRecoveredCopysName) {
  const fs::path folder = jobs / "two\nlines";
  fs::create_directories(folder);
  Begin(Start::UnsavedWork);
  System().SetFileName((folder / "coat.ves").string());
  testsupport::CapturedStandardError errors;
  ASSERT_TRUE(EndBySignal());
  std::vector<fs::path> copies;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) copies.push_back(entry.path());
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_NE(errors.Text().find("Vestrel: unsaved changes written to '" + copies[0].string() + "'\n"), std::string::npos)
      << errors.Text();
}

// A macro run onto unsaved work: the work is the user's, what the run drew is not
// when the signal cuts its reading short. When the run waits in its dialog instead,
// the copy holds what it drew so far too, as at any close.
class MacroOverWork : public SignalClose, public ::testing::WithParamInterface<bool> {};

TEST_P(MacroOverWork, TheCopyHoldsTheWorkAndWhatARunThatAskedDrew) {
  const bool inDialog = GetParam();
  Begin(Start::UnsavedWork);
  const fs::path macro = jobs / "draws.mac";
  testsupport::WriteFileBytes(macro, std::string("double x;\nmain() {\n  newobject(\"POLY\"); addpoint(1, 2, \"LINE\"); "
                                                 "addpoint(3, 4, \"LINE\");\n  ") +
                                         (inDialog ? "x = pop_up(\"Pick\", \"A\", \"B\");" : "x = 0; while (1) { x = x + 1; }") +
                                         "\n}\n");
  System().MacroFileName = macro.string();
  System().RunCommand("MACRO", false);
  if (!inDialog) {
    ASSERT_TRUE(QTest::qWaitFor([] { return Drawing().ObjectCount() > 1; }, 20000)) << "the run drew";
  }
  ASSERT_TRUE(EndBySignal(inDialog));
  const std::vector<std::string> copies = Copies(UserFolderPath(PatternsFolderName));
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_TRUE(Holds(copies[0], 24, 23)) << "the user's piece\n" << copies[0];
  EXPECT_EQ(Holds(copies[0], 3, 4), inDialog) << copies[0];
}

INSTANTIATE_TEST_SUITE_P(Runs, MacroOverWork, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "InItsDialog" : "Reading"); });

// A plot or DXF opened beside the pattern of the same name and not changed is what
// its file holds: a log-out writes no recovered copy of it.
class ImportUnchanged : public SignalClose, public ::testing::WithParamInterface<const char*> {};

TEST_P(ImportUnchanged, WritesNoCopy) {
  const fs::path imported = jobs / GetParam();
  testsupport::WriteFileBytes(jobs / "sk.ves", "the user's pattern");
  testsupport::WriteFileBytes(jobs / "sk.hpgl", "IN;\r\nPU0,0;\r\nPD1016,0;\r\nPD1016,2032;\r\n");
  testsupport::WriteFileBytes(jobs / "sk.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0.0\n20\n0.0\n11\n"
                                               "5.0\n21\n0.0\n0\nENDSEC\n0\nEOF\n");
  System().ShowDxfOnLoad = false;
  System().OpenFileName = imported.string();
  RunToEnd("OPEN");
  ASSERT_EQ(Drawing().ObjectCount(), 1);
  ASSERT_TRUE(EndBySignal());
  EXPECT_EQ(Copies(jobs), std::vector<std::string>{});
  EXPECT_EQ(Copies(UserFolderPath(PatternsFolderName)), std::vector<std::string>{});
  EXPECT_EQ(testsupport::ReadFileBytes(jobs / "sk.ves"), "the user's pattern");
}

INSTANTIATE_TEST_SUITE_P(Kinds, ImportUnchanged, ::testing::Values("sk.hpgl", "sk.dxf"),
                         [](const auto& info) { return std::string(info.param).substr(3); });

// A command waiting in its selection with a piece picked (Done Selecting not given)
// is nothing the user finished: a log-out cancels it, and the recovered copy holds
// the pieces as they were; so does the window's close, whether it asks to save
// (Yes writes the pieces as they were, and the drawing the close leaves is so too)
// or records a command log (which then holds no done entry of the command). The
// drawing: an unsaved one for the log-out, the saved pattern with a piece added for
// the window's close.
enum class Ending { Signal, WindowClose, WindowCloseRecording };

const char* Name(Ending ending) {
  switch (ending) {
    case Ending::Signal: return "Signal";
    case Ending::WindowClose: return "WindowClose";
    case Ending::WindowCloseRecording: return "WindowCloseRecording";
  }
  return "";
}

class PickedNotApplied : public SignalClose, public ::testing::WithParamInterface<std::tuple<const char*, Ending>> {};

TEST_P(PickedNotApplied, TheCloseCancelsTheCommand) {
  const auto [command, ending] = GetParam();
  const fs::path log = dir.path() / "log.yaml";
  if (ending == Ending::WindowCloseRecording) System().Recorder->SetFileName(log.string());
  Begin(ending == Ending::Signal ? Start::UnsavedWork : Start::SavedPattern);
  // A second piece, beside the first: (30,30), (34,30), (34,33).
  ObjectClass* second = Drawing().AddObject('P');
  second->AddPoint(30, 30, 'L');
  second->AddPoint(34, 30, 'L');
  second->AddPoint(34, 33, 'L');
  Drawing().Modified = true;
  // The first piece, where the start left it: an unsaved one or the saved triangle.
  const bool unsaved = ending == Ending::Signal;
  const std::vector<std::pair<double, double>> first =
      unsaved ? std::vector<std::pair<double, double>>{{20, 20}, {24, 20}, {24, 23}}
              : std::vector<std::pair<double, double>>{{0, 0}, {4, 0}, {0, 3}};
  const auto holdsBoth = [&](const std::string& pattern) {
    for (const auto& [x, y] : first) EXPECT_TRUE(Holds(pattern, x, y)) << x << "," << y << "\n" << pattern;
    for (const auto& [x, y] : {std::pair{30, 30}, {34, 30}, {34, 33}})
      EXPECT_TRUE(Holds(pattern, x, y)) << x << "," << y << "\n" << pattern;
  };

  System().RunCommand(command, false);
  ASSERT_NE(System().ActiveSelection, nullptr);
  Click({first[1]});
  System().OnMouseMove(40, 40);
  ASSERT_EQ(System().CurrentCommand()->CapName(), command);

  switch (ending) {
    case Ending::Signal: {
      ASSERT_TRUE(EndBySignal());
      const std::vector<std::string> copies = CopiesOf(Start::UnsavedWork);
      ASSERT_EQ(copies.size(), 1u);
      holdsBoth(copies[0]);
      return;
    }
    case Ending::WindowClose: {
      bool asked = false;
      Answer<QMessageBox>([&asked](QMessageBox& box) {
        asked = true;
        box.button(QMessageBox::Yes)->click();
      });
      ASSERT_TRUE(session.Form().close());
      EXPECT_TRUE(asked);
      holdsBoth(testsupport::ReadFileBytes(jobs / "skirt.ves"));
      break;
    }
    case Ending::WindowCloseRecording: {
      ASSERT_TRUE(session.Form().close());
      const std::string logged = testsupport::ReadFileBytes(log);
      EXPECT_NE(logged.find("Command: "), std::string::npos) << "the log holds the entry of the Open\n" << logged;
      EXPECT_EQ(UpperCaseText(logged).find(std::string("COMMAND: ") + command), std::string::npos) << logged;
      break;
    }
  }
  EXPECT_EQ(System().CurrentCommand(), nullptr);
  ASSERT_EQ(Drawing().ObjectCount(), 2) << "the drawing the close leaves";
  EXPECT_EQ(Drawing().FirstObject()->FirstPoint()->x, first[0].first);
  EXPECT_EQ(Drawing().FirstObject()->LastPoint()->x, first[2].first);
}

INSTANTIATE_TEST_SUITE_P(CommandsAndEndings, PickedNotApplied,
                         ::testing::Combine(::testing::Values("ERASE", "FLIPHORZ", "MOVE"),
                                            ::testing::Values(Ending::Signal, Ending::WindowClose,
                                                              Ending::WindowCloseRecording)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param)) + "_" + Name(std::get<1>(info.param));
                         });

// Move drags the picked piece, and its rubber line, with the pointer: the window's
// close cancels it before it asks to save, so that Yes writes the pattern as it was
// (Cancel keeps the program running, the Move cancelled, the piece where it was).
// File > Exit, chosen while the Move drags, closes as the close box does.
class DragAtTheClose : public SignalClose, public ::testing::WithParamInterface<std::tuple<bool, bool>> {};

TEST_P(DragAtTheClose, TheSaveQuestionSavesThePatternAsBeforeTheMove) {
  const auto [yes, byExit] = GetParam();
  Begin(Start::SavedPattern);
  Drawing().Modified = true;
  System().RunCommand("MOVE", false);
  Click({{4, 0}});
  System().FinishSelecting();
  Click({{4, 0}});  // the base point
  System().OnMouseMove(14, 10);
  ASSERT_EQ(Drawing().FirstObject()->FirstPoint()->x, 10) << "the piece follows the pointer";

  bool asked = false;
  Answer<QMessageBox>([yes, &asked](QMessageBox& box) {
    asked = true;
    box.button(yes ? QMessageBox::Yes : QMessageBox::Cancel)->click();
  });
  if (byExit) {
    System().RunCommand("QUIT", false);
    ASSERT_TRUE(QTest::qWaitFor([&asked] { return asked; }, 10000));
    EXPECT_EQ(session.Form().isVisible(), !yes);
  } else {
    EXPECT_EQ(session.Form().close(), yes);
    EXPECT_TRUE(asked);
  }
  EXPECT_EQ(System().CurrentCommand(), nullptr);
  ASSERT_EQ(Drawing().ObjectCount(), 1);
  EXPECT_EQ(Drawing().FirstObject()->FirstPoint()->x, 0);
  const std::string saved = testsupport::ReadFileBytes(jobs / "skirt.ves");
  if (!yes) {
    EXPECT_EQ(saved, kTrianglePattern);
    return;
  }
  EXPECT_TRUE(Holds(saved, 0, 0) && Holds(saved, 4, 0) && Holds(saved, 0, 3)) << saved;
  EXPECT_FALSE(Holds(saved, 10, 10)) << saved;
  EXPECT_EQ(saved.find("MoveLine"), std::string::npos) << saved;
}

INSTANTIATE_TEST_SUITE_P(AnswersAndCloses, DragAtTheClose,
                         ::testing::Combine(::testing::Bool(), ::testing::Bool()), [](const auto& info) {
                           return std::string(std::get<0>(info.param) ? "Yes" : "Cancel") +
                                  (std::get<1>(info.param) ? "_FileExit" : "_CloseBox");
                         });

// A file named on the command line that asked the user (a garment's measurements
// typed into its dialog) drew the user's work: the window's close asks to save it,
// and a log-out writes it in a recovered copy, as for any unsaved drawing. One that
// asked nothing is its file's: no copy.
class CommandLineRun : public SignalClose, public ::testing::WithParamInterface<bool> {};

TEST_P(CommandLineRun, IsTheUsersWorkWhenItAskedTheUser) {
  const bool asks = GetParam();
  if (asks) {
    System().MacroFileName = JoinPath(JoinPath(SharedSubfolderPath(DesignersFolderName), "Vestrel Basics"), "Skirt.mac");
    testsupport::AnswerWhen<TFileDialogForm>(
        [](TFileDialogForm& dialog) { return dialog.Kind == &System().MeasureTableKind; },
        [](TFileDialogForm& tables) {
          Answer<TDialogForm>([](TDialogForm& measurements) {
            // The skirt's length, 24 inches as proposed, typed as 31.
            EXPECT_EQ(measurements.RowLabels[3]->text().toStdString(), "Skirt length (in)");
            measurements.RowEdits[3]->setText("31");
            measurements.OkButton->click();
          });
          tables.CancelButton->click();  // Skip: no measurement table
        });
    System().CommandLineRunGoes = true;
    RunToEnd("MACRO");
    ASSERT_GT(Drawing().ObjectCount(), 3) << "the skirt was drawn";
  } else {
    Begin(Start::CommandLinePattern);
  }
  ASSERT_FALSE(System().MacroRunFailed);

  ASSERT_TRUE(CloseAsksAndIsCancelled());

  ASSERT_TRUE(EndBySignal());
  const std::vector<std::string> copies = Copies(UserFolderPath(PatternsFolderName));
  if (!asks) {
    EXPECT_EQ(copies, std::vector<std::string>{});
    return;
  }
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_NE(copies[0].find("Skirt Front"), std::string::npos) << copies[0];
  EXPECT_TRUE(Holds(copies[0], 0, 31)) << "the length typed\n" << copies[0];
}

INSTANTIATE_TEST_SUITE_P(Runs, CommandLineRun, ::testing::Values(true, false),
                         [](const auto& info) { return std::string(info.param ? "AskedTheUser" : "AskedNothing"); });

// A command that the run starts and that asks its own values (Grid's spacing, typed
// by the user) asked the user as much as the run's own dialogs do.
TEST_F(SignalClose, ACommandLineRunWhoseCommandAskedTheUserIsTheUsersWork) {
  const fs::path pattern = jobs / "grid.mac";
  testsupport::WriteFileBytes(pattern,
                             "main()\n{\n  newobject(\"POLY\");\n  addpoint(0, 0, \"LINE\");\n"
                             "  addpoint(4, 0, \"OPEN\");\n  run_command(\"Grid\");\n}\n");
  bool asked = false;
  Answer<TDialogForm>([&asked](TDialogForm& grid) {
    asked = true;
    grid.RowEdits[0]->setText("2");
    grid.OkButton->click();
  });
  System().MacroFileName = pattern.string();
  System().CommandLineRunGoes = true;
  RunToEnd("MACRO");
  ASSERT_FALSE(System().MacroRunFailed);
  ASSERT_TRUE(asked);
  EXPECT_EQ(Drawing().GridSpacing, 2);
  EXPECT_FALSE(System().DrawingAsReadLeftIt());

  ASSERT_TRUE(CloseAsksAndIsCancelled());
  ASSERT_TRUE(EndBySignal());
  const std::vector<std::string> copies = Copies(UserFolderPath(PatternsFolderName));
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_TRUE(Holds(copies[0], 4, 0)) << copies[0];
}

}  // namespace
