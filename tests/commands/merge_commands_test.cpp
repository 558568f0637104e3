// Merge, ImportPicture and PictureLibrary as a user runs them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "commands/palettes.h"
#include "core/command_palette.h"
#include "model/drawing.h"
#include "model/object.h"
#include "model/undo_store.h"
#include "tests/commands/basic_palette_fixture.h"

namespace {

using basictest::BasicPaletteTest;
using basictest::kTriangleMacro;
namespace fs = std::filesystem;

// One line from (0, 0) to (5, 0).
constexpr const char* kLineDxf =
    "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0.0\n20\n0.0\n11\n5.0\n21\n0.0\n0\nENDSEC\n0\nEOF\n";

// Fixture for merging into an open drawing: a one-square drawing whose file name lies in the test
// folder, with the whole basic palette registered.
class MergeCommandsTest : public BasicPaletteTest {
 protected:
  // Modified is set so that a command that asks to save changes first would show that question,
  // which the merge test checks is absent. The history is cleared last, so one UNDO in a test can
  // only take back what the command under test did.
  MergeCommandsTest() {
    TTarvinFunctions::Fill();
    for (const auto& command : TarvinFunctions.Commands()) system.CommandList.Add(command.get());
    AddSquare(*Drawing());
    system.SetFileName((folder.path() / "skirt.ves").string());
    Drawing()->Modified = true;
    UndoStore.ClearHistory();
  }
  // Takes the palette's commands off the system's list before the palette itself is cleared, the
  // reverse of the constructor.
  ~MergeCommandsTest() override {
    system.CommandList.Flush(false);
    TarvinFunctions.Clear();
  }
  // Exact whole-line match against the status pane; the tests look for the "*Cancel*" line a
  // command leaves when it gives up.
  bool PaneHas(const std::string& line) const {
    return std::find(system.pane.begin(), system.pane.end(), line) != system.pane.end();
  }
  // Folder under the user root that IMPORTPICTURE copies pictures into; the tests read the copies
  // back from here.
  fs::path FillPictures() const { return services.UserRoot() / "FillPictures"; }
};

TEST_F(MergeCommandsTest, MergingAPatternAddsItsObjectsAndKeepsTheFileNameInOneUndoStep) {
  const std::string skirt = system.FileName;
  const std::string pattern = WriteFile("bodice.ves", kTriangleMacro);
  // Queued answer for the open-file dialog: the dialog returns this path as if the user had picked
  // it.
  dialogs.fileAnswers = {pattern};
  Run("MERGE");
  EXPECT_EQ(dialogs.shown, std::vector<std::string>{"OpenFile Select a file to open|"})
      << "no save question";
  // A pattern file is merged by replaying it as a macro, so its path is the one macro run.
  EXPECT_EQ(system.macrosRun, std::vector<AnsiString>{pattern});
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  EXPECT_FALSE(system.MacroRunning);
  ASSERT_EQ(Drawing()->ObjectCount(), 2);
  // The square keeps 4 points and stays first; the merged triangle of 3 points is appended after
  // it.
  EXPECT_EQ(Drawing()->FirstObject()->PointCount(), 4) << "the square is still first";
  EXPECT_EQ(Drawing()->LastObject()->PointCount(), 3);
  EXPECT_EQ(system.FileName, skirt);
  // Merging must not rename the window after the merged file, as opening it would.
  EXPECT_FALSE(system.Called("SetWindowTitle " + pattern));
  // A single UNDO takes the drawing from 2 objects back to 1, so the whole merge is one undo step.
  Run("UNDO");
  EXPECT_EQ(Drawing()->ObjectCount(), 1);
}

TEST_F(MergeCommandsTest, ADxfFileInAnyLetterCaseIsImportedWithoutTheUnitsQuestion) {
  const std::string skirt = system.FileName;
  // With this set, opening a DXF would ask for units; merging shows only the file dialog, as the
  // next expectations check.
  system.ShowDxfOnLoad = true;  // Open would ask for the units
  system.DxfScale = 1.0;
  // The mixed-case extension still has to be recognised as DXF.
  const std::string dxf = WriteFile("yoke.DxF", kLineDxf);
  dialogs.fileAnswers = {dxf};
  Run("MERGE");
  EXPECT_EQ(dialogs.shown, std::vector<std::string>{"OpenFile Select a file to open|"});
  // A DXF is imported directly rather than replayed, so no macro runs.
  EXPECT_TRUE(system.macrosRun.empty());
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  ASSERT_EQ(Drawing()->ObjectCount(), 2);
  EXPECT_EQ(Drawing()->FirstObject()->PointCount(), 4);
  EXPECT_EQ(system.FileName, skirt);
  EXPECT_FALSE(PaneHas("*Cancel*"));
}

TEST_F(MergeCommandsTest, ACancelledOrUnreadableMergeLeavesTheDrawingAsItWas) {
  const std::string skirt = system.FileName;
  const std::string broken = WriteFile("broken.dxf", "not a drawing\n");
  // Two ways out: an empty answer is the user cancelling the file dialog, and the second is a file
  // that cannot be read as a drawing.
  for (const std::string& answer : {std::string(), broken}) {
    SCOPED_TRACE(answer.empty() ? "cancelled" : "unreadable");
    // The pane and the dialog log are cleared on each pass, so the checks see only this run.
    system.pane.clear();
    dialogs.shown.clear();
    dialogs.fileAnswers = {answer};
    Run("MERGE");
    EXPECT_TRUE(PaneHas("*Cancel*"));
    EXPECT_EQ(system.CurrentCommand(), nullptr);
    EXPECT_EQ(Drawing()->ObjectCount(), 1);
    EXPECT_EQ(Drawing()->FirstObject()->PointCount(), 4);
    EXPECT_EQ(system.FileName, skirt);
    if (!answer.empty()) {
      ASSERT_EQ(dialogs.shown.size(), 2u);
      // rfind from position 0 is a prefix test: the second dialog must be an error message.
      EXPECT_EQ(dialogs.shown[1].rfind("Error ", 0), 0u) << dialogs.shown[1];
    }
  }
}

TEST_F(MergeCommandsTest, ImportPictureCopiesThePictureIntoTheFillPicturesFolderUnderItsName) {
  const std::string picture = WriteFile("denim.jpg", "JPEG bytes");
  dialogs.fileAnswers = {picture};
  Run("IMPORTPICTURE");
  EXPECT_EQ(testsupport::ReadFileBytes(FillPictures() / "denim.jpg"), "JPEG bytes");
  // The source picture is copied, not moved.
  EXPECT_EQ(testsupport::ReadFileBytes(picture), "JPEG bytes");
  EXPECT_FALSE(PaneHas("*Cancel*"));

  // Another picture of the same name there is the user's: replaced only with their
  // Yes. The same picture again asks nothing.
  const std::string question = "YesNo " + (FillPictures() / "denim.jpg").string() +
                               " already exists. Do you want to replace it with " + picture + "?";
  WriteFile("denim.jpg", "newer JPEG bytes");
  // The source now holds different bytes from the copy. Pass 1 is asked and the answer No keeps
  // "JPEG bytes". Pass 2 is asked and Yes replaces the copy with the newer bytes. Pass 3 finds
  // identical bytes, so only the picture dialog is shown, and the copy stays the newer one.
  for (const bool yes : {false, true, true}) {
    SCOPED_TRACE(yes);
    dialogs.shown.clear();
    dialogs.yesNoAnswers = {yes};
    dialogs.fileAnswers = {picture};
    // Compared before the run, because the run may change the copy.
    const bool same = testsupport::ReadFileBytes(FillPictures() / "denim.jpg") == "newer JPEG bytes";
    Run("IMPORTPICTURE");
    EXPECT_EQ(testsupport::ReadFileBytes(FillPictures() / "denim.jpg"), yes ? "newer JPEG bytes" : "JPEG bytes");
    const std::vector<std::string> asked = {"PictureFile", question};
    EXPECT_EQ(dialogs.shown, same ? std::vector<std::string>(1, "PictureFile") : asked);
    EXPECT_FALSE(PaneHas("*Cancel*"));
  }

  // Cancelled: nothing copied.
  dialogs.fileAnswers = {""};
  // An empty answer cancels the import, and the folder must still hold just the one picture.
  Run("IMPORTPICTURE");
  std::size_t files = 0;
  for (const auto& entry : fs::directory_iterator(FillPictures())) files += entry.is_regular_file();
  EXPECT_EQ(files, 1u);
  EXPECT_EQ(Drawing()->ObjectCount(), 1);
}

TEST_F(MergeCommandsTest, APictureThatCannotBeCopiedIsReported) {
  // A source that does not exist makes the copy fail with an error dialog after the picture
  // dialog.
  dialogs.fileAnswers = {(folder.path() / "missing.jpg").string()};
  Run("IMPORTPICTURE");
  ASSERT_EQ(dialogs.shown.size(), 2u);
  EXPECT_EQ(dialogs.shown[1].rfind("Error ", 0), 0u) << dialogs.shown[1];
  EXPECT_FALSE(fs::exists(FillPictures() / "missing.jpg"));

  // A copy the system refuses says why.
  dialogs.shown.clear();
  // The 114 KiB picture is larger than the 8 KiB limit set below, so writing the copy fails.
  dialogs.fileAnswers = {WriteFile("large.jpg", std::string(114 * 1024, 'j'))};
  {
    // The inner braces hold the limit for this one run only, and it is lifted before the checks.
    const testsupport::ScopedFileSizeLimit limit(8 * 1024);
    Run("IMPORTPICTURE");
  }
  EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"PictureFile", "Error Can not write to file " +
                                                                         (FillPictures() / "large.jpg").string() +
                                                                         " (File too large)"}));
  // A refused copy leaves no partial file behind.
  EXPECT_FALSE(fs::exists(FillPictures() / "large.jpg"));
}

}  // namespace
