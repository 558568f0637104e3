#include <gtest/gtest.h>

#include "tests/builtins/builtin_test_run.h"
#include "tests/support/model_builders.h"

using builtintest::RunProgram;
using testsupport::ScopedCurrentDrawing;

namespace {

std::unique_ptr<builtintest::Run> RunMain(const AnsiString& body) {
  return RunProgram("object o, t;\nstring s;\ndouble d;\nmain() {\no = first_obj();\n" + body + "\n}\n");
}

TEST(GroupSymbolBuiltins, GroupNamesGoThroughAnyMember) {
  ScopedCurrentDrawing drawing;
  const int group = drawing->NewGroup();
  drawing->AddObject('P')->groupId = group;
  drawing->AddObject('P')->groupId = group;
  drawing->AddObject('P');
  const auto run = RunMain(
      "s = \"[\" + get_group_name(o) + \"]\";\nname_group(next_obj(o), \"Sleeve\");\n"
      "name_group(last_obj(), \"lost\");\nname_group(t, \"lost\");\n"
      "s = s + get_group_name(o) + \"[\" + get_group_name(last_obj()) + \"]\";");
  ASSERT_EQ(run->error, "");
  EXPECT_EQ(run->Var("s").Text, "[]Sleeve[]");
}

TEST(GroupSymbolBuiltins, BlockLoadedComparesNamesExactly) {
  ScopedCurrentDrawing drawing;
  drawing->AddSymbol(std::make_unique<SymbolClass>("Button"));
  const auto run = RunMain("d = block_loaded(\"Button\") * 100 + block_loaded(\"button\") * 10 + block_loaded(\"\");");
  EXPECT_EQ(run->Var("d").Number, 100);
}

TEST(GroupSymbolBuiltins, MarkerPiecesAndBackToPieces) {
  ScopedCurrentDrawing drawing;
  drawing->AddObject('T');
  drawing->AddObject('P');
  const auto run = RunMain("t = marker_piece(last_obj(), 2.9);\nset_marker(o, 1);\nd = is_marker(o);\nset_marker(o, 0);");
  ASSERT_EQ(run->error, "");
  EXPECT_EQ(run->Var("t").Object, drawing->LastObject());
  EXPECT_EQ(drawing->LastObject()->type, 'm');
  EXPECT_EQ(drawing->LastObject()->copyNumber, 2);
  EXPECT_EQ(run->Var("d").Number, 1);
  EXPECT_EQ(drawing->FirstObject()->type, 'P');  // a text made a marker piece and back is a piece
}

}  // namespace
