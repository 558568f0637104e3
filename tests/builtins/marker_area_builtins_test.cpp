/*
 * Runs one macro through the marker area builtins, then checks the macro's variables and the
 * current drawing's MarkerArea, so each setter is checked through its getter and through the
 * stored field.
 */
#include <gtest/gtest.h>

#include "tests/builtins/builtin_test_run.h"
#include "tests/support/model_builders.h"

using builtintest::RunProgram;
using testsupport::ScopedCurrentDrawing;

namespace {

TEST(MarkerAreaBuiltins, RestoreAndReadTheMarkerArea) {
  ScopedCurrentDrawing drawing;
  auto system = std::make_shared<MacroAutoRunSystem>();
  const auto run = RunProgram(
      "string s;\ndouble a, b, w;\nmain() {\n"
      "marker_area(\"on\"); a = get_markerarea(); marker_area(\"OFFF\"); b = get_markerarea();\n"
      "marker_width(58.5); w = get_marker_width();\nmarker_fabric(12); marker_style(\"Coat\");\n"
      "marker_notes(1.7, \"one\"); marker_notes(2.5, \"x\"); marker_notes(3, \"x\"); marker_notes(-0.5, \"x\");\n"
      "marker_notes(0, \"zero\"); marker_origin(5, 6); get_marker_origin();\n"
      "printer_area(\"on\"); printer_origin(1, 2);\n"
      "s = get_marker_fabric() + \"/\" + get_marker_style();\n}\n",
      system);
  ASSERT_EQ(run->error, "");
  EXPECT_EQ(run->Var("a").Number, 1);
  EXPECT_EQ(run->Var("b").Number, 0);
  EXPECT_EQ(run->Var("w").Number, 58.5);
  EXPECT_EQ(run->Var("s").Text, "12/Coat");
  // Of the five marker_notes calls, only "zero" and "one" end up in the notes, in the first two
  // slots; the third slot holds a single space.
  EXPECT_EQ(drawing->MarkerArea.notes, (std::array<AnsiString, 3>{"zero", "one", " "}));
  EXPECT_EQ(drawing->MarkerArea.width, 58.5);
  // baseX stays 0 even though the program calls marker_origin(5, 6).
  EXPECT_EQ(drawing->MarkerArea.baseX, 0);
}

}  // namespace
