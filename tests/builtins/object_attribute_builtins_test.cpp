/*
 * Checks object builtins through macros: walking the object list, telling object kinds apart,
 * orientation, setter and getter pairs, the fill picture and rejected layers. RunMain wraps a body
 * in main after declaring object, string, number, colour and pattern globals, and each case runs
 * against its own scoped drawing.
 */
#include <gtest/gtest.h>

#include "tests/builtins/builtin_test_run.h"
#include "tests/support/model_builders.h"

using builtintest::RunProgram;
using testsupport::ScopedCurrentDrawing;

namespace {

std::unique_ptr<builtintest::Run> RunMain(const AnsiString& body) {
  return RunProgram("object o, t;\nstring s;\ndouble d, e;\ncolortype c;\npatterntype f;\nmain() {\n" + body +
                    "\n}\n");
}

TEST(ObjectAttributeBuiltins, WalkVisitsEveryObjectOnceAndTellsKinds) {
  ScopedCurrentDrawing drawing;
  // The five kinds give the digits 1, 3, 3, 4 and 5, so d is 13345; the 'm' object answers both
  // is_poly and is_marker.
  for (int type : {'P', 'm', 'T', 'D', 'I'}) drawing->AddObject(type);
  const auto run = RunMain(
      "for (o = first_obj(); o; o = next_obj(o))\n"
      "  d = d * 10 + is_poly(o) + 2 * is_marker(o) + 3 * is_text(o) + 4 * is_dim(o) + 5 * is_insertion(o);\n"
      "e = last_obj() == first_obj();");
  ASSERT_EQ(run->error, "");
  EXPECT_EQ(run->Var("d").Number, 13345);
  EXPECT_EQ(run->Var("e").Number, 0);

  ScopedCurrentDrawing empty;
  // With no objects, both ends are empty and equal, so (o == t) is 1 and 2 * !o is 2.
  const auto none = RunMain("o = first_obj(); t = last_obj(); d = (o == t) + 2 * !o;");
  EXPECT_EQ(none->Var("d").Number, 3);
}

TEST(ObjectAttributeBuiltins, IsClockwiseFollowsTheOutline) {
  ScopedCurrentDrawing drawing;
  testsupport::AddOutline(*drawing, "LLL", {{0, 0}, {0, 1}, {1, 0}});
  testsupport::AddOutline(*drawing, "LLL", {{0, 0}, {1, 0}, {0, 1}});
  drawing->AddObject('T');
  const auto run = RunMain("for (o = first_obj(); o; o = next_obj(o)) d = d * 10 + is_clockwise(o);");
  // Only the first outline, (0,0) (0,1) (1,0), counts as clockwise; the reversed outline and the
  // text both give 0.
  EXPECT_EQ(run->Var("d").Number, 100);
}

TEST(ObjectAttributeBuiltins, SettersStoreWhatTheGettersGiveBack) {
  const struct {
    const char* set;
    const char* get;  // into s, d, c or f
    const char* var;
    const char* text;
    // Angles are wrapped into one turn: 7 becomes 7 - 2π, about 0.716815, and -1 becomes 2π - 1. A
    // layer of 3.9 is truncated to 3, and a lower-case line name leaves SOLID_LINE. Pattern 3
    // reads back as LTSLASH, and an unknown pattern name is kept as given.
    double number;
  } cases[] = {
      {"set_angle(o, 7);", "d = get_angle(o);", "d", "", 0.716815},
      {"set_angle(o, -1);", "d = get_angle(o);", "d", "", 5.283185},
      {"layer(o, 3.9);", "d = getlayer(o);", "d", "", 3},
      {"layer(o, -1);", "d = getlayer(o);", "d", "", -1},
      {"set_height(o, -2.5);", "d = get_height(o);", "d", "", -2.5},
      {"set_width(o, 0);", "d = get_width(o);", "d", "", 0},
      {"set_obj_line(o, \"DOTTED_LINE\");", "s = get_obj_line(o);", "s", "DOTTED_LINE", 0},
      {"set_obj_line(o, \"dotted_line\");", "s = get_obj_line(o);", "s", "SOLID_LINE", 0},
      {"set_obj_color(o, \"USELAYERCOLOR\");", "c = get_obj_color(o);", "c", "USELAYERCOLOR", 0},
      {"set_obj_pattern(o, 3);", "f = get_obj_pattern(o);", "f", "LTSLASH", 0},
      {"set_obj_pattern(o, \"Tweed\");", "f = get_obj_pattern(o);", "f", "Tweed", 0},
      {"name_object(o, 12.5);", "s = get_object_name(o);", "s", "12.5", 0},
      {"set_text(o, \"Back\");", "s = get_text(o);", "s", "Back", 0},
      {"set_symbol_name(o, \"Btn\");", "s = get_symbol_name(o);", "s", "Btn", 0},
      {"set_font(o, \"Vestrel\");", "s = get_font(o);", "s", "Vestrel", 0},
  };
  for (const auto& c : cases) {
    ScopedCurrentDrawing drawing;
    drawing->AddObject('P');
    const auto run = RunMain("o = first_obj();\n" + AnsiString(c.set) + "\n" + c.get);
    ASSERT_EQ(run->error, "") << c.set;
    const GenericVarType& value = run->Var(c.var);
    // An empty text marks a numeric case, which is compared with a tolerance.
    if (*c.text != '\0') {
      EXPECT_EQ(value.ToText(), c.text) << c.set;
    } else {
      EXPECT_NEAR(value.Number, c.number, 1e-6) << c.set;
    }
  }
}

TEST(ObjectAttributeBuiltins, FillPictureStoresItsSettings) {
  ScopedCurrentDrawing drawing;
  drawing->AddObject('P');
  const auto run = RunMain("fill_picture(first_obj(), \"tweed.bmp\", 0, 2, -1, 1.5, -3);");
  ASSERT_EQ(run->error, "");
  const PictureObjectData& picture = drawing->FirstObject()->fillPicture;
  EXPECT_EQ(picture.name, "tweed.bmp");
  // The three flag arguments 0, 2 and -1 read as false, true and true.
  EXPECT_EQ((std::vector<bool>{picture.flag1, picture.flag2, picture.flag3}), (std::vector<bool>{false, true, true}));
  EXPECT_EQ(picture.value1, 1.5);
  EXPECT_EQ(picture.value2, -3);
}

TEST(ObjectAttributeBuiltins, LayerOutsideTheTableStopsTheMacro) {
  const struct {
    const char* call;
    const char* error;
  } cases[] = {
      {"layer(o, 24)", "Error on code: layer(o,24)\nLayer 24 does not exist"},
      {"layer(o, -2)", "Error on code: layer(o,-2)\nLayer -2 does not exist"},
  };
  for (const auto& c : cases) {
    ScopedCurrentDrawing drawing;
    drawing->AddObject('P')->layer = 5;
    const auto run = RunMain("o = first_obj();\n" + AnsiString(c.call) + ";");
    EXPECT_EQ(run->error, c.error);
    // The rejected layer leaves the object on layer 5, while the setter cases above accept -1.
    EXPECT_EQ(drawing->FirstObject()->layer, 5);
  }
}

}  // namespace
