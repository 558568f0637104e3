/*
 * Checks the YAML record of a headless macro run: a File key with the path the run was given, then
 * Flow, Measurements, X and Y, each listing items from the run's variables.
 */
#include "macro/run_results.h"

#include <gtest/gtest.h>

#include "tests/macro/macro_driver.h"

using macrotest::RunMacroHeadless;

namespace {

TEST(RunResults, RecordsTheFourVariablesInKeyOrderWhateverTheirCase) {
  const auto run = RunMacroHeadless(
      "double FLOW[2];\nstring var[2];\ncolortype x;\n"
      "main() { double y[3]; FLOW[0] = 2.0000004; FLOW[1] = 0.00009; var[1] = \"two words\"; x = \"RED\"; }\n",
      "C:/macros/run.mac");
  ASSERT_EQ(run->error, "");
  // FLOW feeds Flow, var feeds Measurements and x feeds X; the unset var[0] is an empty item, and
  // the y local to main leaves Y without items.
  EXPECT_EQ(run->output,
            "---\n"
            "File: C:/macros/run.mac\n"
            "Flow: \n"
            "- 2\n"
            "- 0\n"
            "Measurements: \n"
            "- \n"
            "- two words\n"
            "X: \n"
            "- RED\n"
            "Y: \n");
}

TEST(RunResults, MissingVariablesGiveTheirKeysWithoutItems) {
  const auto run = RunMacroHeadless("main() { }\n", "empty.mac");
  const std::shared_ptr<Yaml> record = ExportRunYaml(*run->macro, "empty.mac");
  EXPECT_EQ(record->DocumentText(), "---\nFile: empty.mac\nFlow: \nMeasurements: \nX: \nY: \n");
}

}  // namespace
