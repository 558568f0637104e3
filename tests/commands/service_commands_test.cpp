// The commands that hand over to the user interface: each calls its one operation
// of the dialog service (or the system object) and nothing else; which Grade a
// typed "Grade" runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/palettes.h"
#include "core/command_log_vr.h"
#include "core/command_palette.h"
#include "core/text_dump.h"
#include "foundation/text_helpers.h"
#include "foundation/yaml_reader.h"
#include "model/arrow_point.h"
#include "model/drawing.h"
#include "model/object.h"
#include "production/grading/expert_functions.h"
#include "tests/commands/basic_palette_fixture.h"
#include "tests/support/test_env.h"

namespace {

using basictest::BasicPaletteTest;

class ServiceCommandsTest : public BasicPaletteTest {
 protected:
  ServiceCommandsTest() {
    TTarvinFunctions::Fill();
    for (const auto& command : TarvinFunctions.Commands()) system.CommandList.Add(command.get());
    AddSquare(*Drawing());
    TextDumpHook = [this] { ++textDumps; };
  }
  ~ServiceCommandsTest() override {
    TextDumpHook = nullptr;
    system.CommandList.Flush(false);
    TarvinFunctions.Clear();
    ExpertFunctions.Clear();
  }
  bool PaneHas(const std::string& line) const {
    for (const std::string& l : system.pane)
      if (l == line) return true;
    return false;
  }

  int textDumps = 0;
};

TEST_F(ServiceCommandsTest, EachDialogCommandCallsItsOneOperation) {
  struct Case {
    const char* command;
    std::vector<std::string> shown;  // what the dialog service was asked, in order
    bool refreshesLayers = false;    // RefreshToolbar(true) afterwards
    bool dumps = false;              // the text dump was written
    bool cancels = false;
  };
  const Case cases[] = {
      {"PRINT", {"Print 0 0.000000 0.000000 0.000000 0.000000"}},
      {"PRINTSETUP", {"PrinterSetup"}},
      {"CALCULATOR", {"Calculator"}},
      {"TIPSANDHINTS", {"Tips"}},
      {"DUMPTEXT", {}, false, true},
      {"CONFIGURE", {"Configure 0"}},
      {"CONFIGUREDEFAULT", {"Configure 1"}},
      {"LAYER", {"Layers"}, true},
      {"HELP", {"Help 0"}},
      {"ABOUT", {"About Vestrel for Windows|"}},
      {"SETYARDAGE", {"Dialog Set Fabric Width: Fabric Width"}, false, false, true},
      {"PICTURELIBRARY", {"PictureLibrary"}},
      {"IMPORTPICTURE", {"PictureFile"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    dialogs.shown.clear();
    system.ClearRecords();
    system.pane.clear();
    textDumps = 0;
    Run(c.command);
    EXPECT_EQ(dialogs.shown, c.shown);
    EXPECT_EQ(system.Called("RefreshToolbar 1"), c.refreshesLayers);
    EXPECT_EQ(textDumps, c.dumps ? 1 : 0);
    EXPECT_EQ(PaneHas("*Cancel*"), c.cancels);
    EXPECT_EQ(system.CurrentCommand(), nullptr);
    EXPECT_EQ(Drawing()->ObjectCount(), 1);
  }
}

TEST_F(ServiceCommandsTest, SetYardageTakesTheFabricWidthOrCancels) {
  Drawing()->YardageUnit = 36;
  dialogs.valueAnswers = {{true, {}, {60}}};
  Run("SETYARDAGE");
  EXPECT_DOUBLE_EQ(Drawing()->YardageUnit, 60);
  EXPECT_FALSE(PaneHas("*Cancel*"));
  EXPECT_TRUE(system.Called("ShowYardage"));

  dialogs.valueAnswers = {{false, {}, {45}}};
  Run("SETYARDAGE");
  EXPECT_DOUBLE_EQ(Drawing()->YardageUnit, 60);
  EXPECT_TRUE(PaneHas("*Cancel*"));
}

TEST_F(ServiceCommandsTest, ATypedGradeRunsTheGradingPalettesGrade) {
  // The grading palette registers after the drafting palettes, as at start-up.
  TExpertFunctions::Fill();
  for (const auto& command : ExpertFunctions.Commands()) system.CommandList.Add(command.get());
  ArrowPointClass arrow;
  arrow.SetBreakPoint(0, 0.25, 0.5);
  Drawing()->FirstObject()->FirstPoint()->SetArrow(arrow);

  ASSERT_NE(BasicFunctions.Find("Grade"), nullptr) << "the basic palette lists a Grade too";
  TFunction* grading = ExpertFunctions.Find("Grade");
  ASSERT_NE(grading, nullptr);
  Type("Grade");
  EXPECT_EQ(system.CurrentCommand(), grading);
  // Only the grading palette's Grade asks for the sizes once the pieces are picked.
  Pick(10, 5);
  EXPECT_EQ(dialogs.shown, std::vector<std::string>{"Dialog Grading info: Sizes, Size interval"});
  EXPECT_EQ(system.CurrentCommand(), nullptr);
}

}  // namespace

// Commands carry the names a language file and a log know them by; typed names
// still find them whatever their case.
TEST_F(ServiceCommandsTest, CommandsAreRegisteredUnderTheirOwnNamesAndFoundWithoutCase) {
  TExpertFunctions::Fill();
  for (const auto& command : ExpertFunctions.Commands()) system.CommandList.Add(command.get());
  struct Case {
    const CommandPalette* palette;
    const char* name;
  };
  for (const Case& c : {Case{&BasicFunctions, "Rotate"}, Case{&BasicFunctions, "ZoomAll"},
                        Case{&TarvinFunctions, "SeamAllowance"}, Case{&TarvinFunctions, "Scale"},
                        Case{&ExpertFunctions, "AddArrow"}, Case{&ExpertFunctions, "Grade"}}) {
    SCOPED_TRACE(c.name);
    TFunction* command = c.palette->Find(c.name);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->Name, c.name);
    EXPECT_EQ(c.palette->Find(UpperCaseText(c.name)), nullptr);
  }
  EXPECT_EQ(system.FindCommand("rotate"), BasicFunctions.Find("Rotate"));
  EXPECT_EQ(system.FindCommand("ROTATE"), BasicFunctions.Find("Rotate"));

  // The log names the command as it is registered.
  const testsupport::ScopedTempDir folder;
  const std::string path = (folder.path() / "log.yaml").string();
  auto recorder = std::make_unique<CommandLogVr>();
  recorder->SetFileName(path);
  system.Recorder = std::move(recorder);
  Run("zoomall");
  Yaml log;
  ASSERT_TRUE(log.LoadFile(path));
  ASSERT_EQ(log.Root()->SequenceSize(), 1);
  EXPECT_EQ(log.Item(0)->Child("Command")->Text(), "ZoomAll");
}
