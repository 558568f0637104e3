#include <gtest/gtest.h>

#include <array>

#include "tests/builtins/builtin_test_run.h"
#include "tests/support/model_builders.h"

using builtintest::RunProgram;
using testsupport::AddOutline;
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

// Runs `body` with the selections s, t, the first three objects a, b, c and d.
std::unique_ptr<builtintest::Run> RunOnSelections(const AnsiString& body) {
  return RunProgram(
      "selection s, t;\nobject a, b, c;\ndouble d;\nmain() {\na = first_obj();\nb = next_obj(a);\nc = next_obj(b);\n" +
      body + "\n}\n");
}

TEST(GroupSymbolBuiltins, GroupTakesTheSmallestFreeIdAndKeepsFormerEntries) {
  ScopedCurrentDrawing drawing;
  AddOutline(*drawing, "LL");
  AddOutline(*drawing, "LL");
  // a goes into group 1, then (with its group) into group 2; an empty selection
  // still makes group 3, entry 1 being still in the table.
  const auto run = RunOnSelections(
      "s = newselection(\"OBJECT\");\nselect(s, a);\ngroup(s);\ndeselect(s);\n"
      "t = newselection(\"OBJECT\");\nselect(t, a);\ngroup(t);\ns = newselection(\"OBJECT\");\ngroup(s);");
  ASSERT_EQ(run->error, "");
  EXPECT_EQ(drawing->FirstObject()->groupId, 2);
  EXPECT_EQ(drawing->LastObject()->groupId, 0);
  EXPECT_EQ(drawing->Groups.Count(), 3u);
  EXPECT_EQ(drawing->Groups.At(0)->id, 3);
}

TEST(GroupSymbolBuiltins, SymbolPartsRunAgainstTheWalkAndAreNumberedFromOne) {
  ScopedCurrentDrawing drawing;
  for (const char* name : {"A", "B", "C"}) AddOutline(*drawing, "LL", {{1, 1}, {2, 2}})->SetName(name);
  // The walk yields A, B, C (newest first); a is held twice and counts once.
  const auto run = RunOnSelections(
      "s = newselection(\"POINT\");\nselect(s, c, first_point(c));\nselect(s, b, first_point(b));\n"
      "select(s, a, first_point(a));\nselect(s, a, last_point(a));\nsymbol(s, \"Cuff\", 1, 1);\n"
      "t = newselection(\"OBJECT\");\nsymbol(t, \"Empty\", 0, 0);");
  ASSERT_EQ(run->error, "");
  const SymbolClass* symbol = drawing->FindSymbol("Cuff");
  ASSERT_NE(symbol, nullptr);
  ASSERT_EQ(symbol->PartCount(), 3);
  EXPECT_EQ(symbol->Part(0)->Name(), "Cuff_OBJ#1");
  EXPECT_EQ(symbol->Part(2)->Name(), "Cuff_OBJ#3");
  EXPECT_EQ(symbol->Part(0)->FirstPoint()->x, 0);  // moved by the origin
  EXPECT_EQ(drawing->ObjectCount(), 3);           // the objects stay
  ASSERT_NE(drawing->FindSymbol("Empty"), nullptr);
  EXPECT_EQ(drawing->FindSymbol("Empty")->PartCount(), 0);
}

TEST(GroupSymbolBuiltins, SymbolPartsRunInTheReverseOfTheSelectionOrder) {
  ScopedCurrentDrawing drawing;
  for (int i = 0; i < 3; ++i) AddOutline(*drawing, "LL", {{double(i), 0}, {double(i), 1}});
  const auto run = RunOnSelections(
      "s = newselection(\"OBJECT\");\nselect(s, c);\nselect(s, b);\nselect(s, a);\nsymbol(s, \"S\", 0, 0);");
  ASSERT_EQ(run->error, "");
  const SymbolClass* symbol = drawing->FindSymbol("S");
  ASSERT_EQ(symbol->PartCount(), 3);
  // Selected C, B, A: the parts are A, B, C.
  EXPECT_EQ(symbol->Part(0)->FirstPoint()->x, 0);
  EXPECT_EQ(symbol->Part(2)->FirstPoint()->x, 2);
}

TEST(GroupSymbolBuiltins, EraseDeletesEachItemOnceAndUsesTheSelectionUp) {
  ScopedCurrentDrawing drawing;
  for (const char* name : {"A", "B", "C"}) AddOutline(*drawing, "LLL")->SetName(name);
  const auto run = RunOnSelections(
      "s = newselection(\"OBJECT\");\nselect(s, a);\nselect(s, a);\nselect(s, b);\nerase(s);\n"
      "t = newselection(\"POINT\");\nselect(t, c, first_point(c));\nselect(t, c, first_point(c));\nerase(t);\n"
      "d = loop_sel(s) + loop_sel(t);\nerase(s);\nselect(s, c);\ngroup(s);");
  ASSERT_EQ(run->error, "");
  ASSERT_EQ(drawing->ObjectCount(), 1);
  EXPECT_EQ(drawing->FirstObject()->Name(), "C");
  EXPECT_EQ(drawing->FirstObject()->PointCount(), 2);
  EXPECT_EQ(run->Var("d").Number, 0);
  EXPECT_EQ(drawing->FirstObject()->groupId, 0);  // a used-up selection takes nothing
}

TEST(GroupSymbolBuiltins, CheckOverlapPushesTheLaterPieceAway) {
  using Box = std::array<double, 4>;  // left, bottom, right, top
  const struct {
    const char* what;
    Box later;
    bool staleGroup;  // a third piece, in a group without a table entry, overlaps the first
    Box expected;
  } cases[] = {
      {"1 in x, 3 in y: right by 1", {3, 1, 7, 5}, false, {4, 1, 8, 5}},
      {"3 in x, 1 in y: up by 1", {1, 3, 5, 7}, false, {1, 4, 5, 8}},
      {"3 in x, 1 in y from below: down by 1", {1, -3, 5, 1}, false, {1, -4, 5, 0}},
      {"touching on the right side stays", {4, 0, 8, 4}, false, {4, 0, 8, 4}},
      {"resting on top stays", {0, 4, 4, 8}, false, {0, 4, 4, 8}},
      {"touching from below stays while passes are few", {0, -4, 4, 0}, false, {0, -4, 4, 0}},
      // The stale piece counts as moved in every pass, so the passes run to their
      // limit; in the last ones the touching piece is pushed (here to the right).
      {"touching from below is pushed in the last passes", {0, -4, 4, 0}, true, {4, -4, 8, 0}},
  };
  for (const auto& c : cases) {
    ScopedCurrentDrawing drawing;
    auto piece = [&](const Box& b) {
      return AddOutline(*drawing, "LLLL", {{b[0], b[1]}, {b[2], b[1]}, {b[2], b[3]}, {b[0], b[3]}}, 'm');
    };
    piece({0, 0, 4, 4});
    ObjectClass* later = piece(c.later);
    ObjectClass* stale = piece({1, 1, 3, 3});
    stale->groupId = 99;
    if (!c.staleGroup) stale->type = 'P';  // not a marker piece: neither tested nor moved
    const auto run = RunOnSelections(
        "s = newselection(\"OBJECT\");\nselect(s, c);\nselect(s, b);\nselect(s, a);\nselect(s, a);\n"
        "check_overlap(s);");
    ASSERT_EQ(run->error, "") << c.what;
    const ObjectExtent box = later->extent;
    EXPECT_EQ((Box{box.left, box.bottom, box.right, box.top}), c.expected) << c.what;
    EXPECT_EQ(stale->FirstPoint()->x, 1) << c.what;
  }
}

}  // namespace
