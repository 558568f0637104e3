#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "model/drawing_yaml.h"
#include "tests/builtins/builtin_test_run.h"
#include "tests/support/model_builders.h"

using testsupport::ScopedCurrentDrawing;

namespace {

AnsiString ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A pattern script written by hand in the form saved drawings take, calling every
// built-in that rebuilds objects, points, notches, arrows, plaid points, names,
// marker pieces, a group, a symbol (defined from parts that are then erased), the
// 24 layers, the style, the view and the marker area. The drawing it rebuilds
// must equal the golden YAML.
TEST(PatternScriptBuiltins, RebuildsTheGoldenDrawing) {
  ScopedCurrentDrawing drawing;
  auto system = std::make_shared<MacroAutoRunSystem>();
  const AnsiString script = ReadFile(VESTREL_TEST_DATA_DIR "/builtins/pattern_script.ves");
  ASSERT_FALSE(script.empty());
  const auto run = builtintest::RunProgram(script, system);
  ASSERT_EQ(run->error, "");

  const AnsiString yaml = DrawingToYaml(drawing.get(), false)->JoinLines();
  std::ofstream(VESTREL_TEST_OUTPUT_DIR "/pattern_script.yaml", std::ios::binary) << yaml;
  EXPECT_EQ(yaml, ReadFile(VESTREL_TEST_DATA_DIR "/builtins/pattern_script.yaml"))
      << "written to " VESTREL_TEST_OUTPUT_DIR "/pattern_script.yaml";

  // What the YAML does not hold: marker pieces, plaid points, fill pictures, the
  // style of texts and inserts, the current style, the marker area and the view.
  EXPECT_EQ(drawing->ObjectCount(), 4);  // the symbol's parts are gone
  const ObjectClass* front = drawing->FirstObject();
  EXPECT_EQ(front->type, 'm');
  EXPECT_EQ(front->copyNumber, 2);
  ASSERT_EQ(front->PlaidPoints().Count(), 2u);
  EXPECT_EQ(front->MainPlaidPoint()->x, 2);
  EXPECT_EQ(front->fillPicture.name, "tweed.bmp");
  EXPECT_FALSE(front->fillPicture.flag2);
  EXPECT_EQ(front->fillPicture.value2, 2);
  const ObjectClass* text = front->Next();
  EXPECT_EQ(text->pattern.Name(), "SOLID");
  EXPECT_EQ(text->GetLineStyle(), 3);
  const ObjectClass* insert = text->Next()->Next();
  EXPECT_EQ(insert->GetLineStyle(), 2);
  EXPECT_EQ(text->Next()->GetLineStyle(), 1);
  EXPECT_EQ(drawing->Color, (DrawColor{true, 0, 0, 0}));
  EXPECT_EQ(drawing->FillPattern.Name(), "HATCH");
  EXPECT_EQ(drawing->LineStyle, 2);
  EXPECT_EQ(drawing->MarkerArea.width, 58.5);
  EXPECT_EQ(drawing->MarkerArea.fabricName, "Wool \"tweed\"");
  EXPECT_EQ(drawing->MarkerArea.styleName, "Coat 12");
  EXPECT_EQ(drawing->MarkerArea.notes, (std::array<AnsiString, 3>{"First", "Second", " "}));
  EXPECT_TRUE(system->GridShown);
  EXPECT_TRUE(system->MarkerAreaShown);
  EXPECT_EQ(system->OriginX, -2);
  EXPECT_EQ(system->OriginY, -3);
  EXPECT_EQ(system->Scale, 14.3);
}

}  // namespace
