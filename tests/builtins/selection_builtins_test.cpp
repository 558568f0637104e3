/*
 * Tests the script builtins that create and use selections, each by running a small script program
 * against a scoped current drawing and then checking the globals it left and the drawing. The
 * checks cover: kind words naming selection tools, newest-first item order with group partners and
 * duplicates, the loop_sel cursor and what it exposes, point items, origin arrangement, and how a
 * released selection behaves. ItemNames turns a selection into a string for comparison.
 */
#include <gtest/gtest.h>

#include <typeinfo>

#include "core/macro_input.h"
#include "core/select_objects.h"
#include "core/select_points.h"
#include "tests/builtins/builtin_test_run.h"
#include "tests/support/model_builders.h"

using builtintest::RunProgram;
using testsupport::AddOutline;
using testsupport::ScopedCurrentDrawing;

namespace {

// Runs `body` in main() with the globals s, t, u (selections, u never assigned), a, b, o (objects),
// p (point), d (double) and text (string); a is the first object, b the second.
std::unique_ptr<builtintest::Run> RunMain(const AnsiString& body) {
  // Assigning a and b before the body runs means every test's outlines must exist first; o stays
  // an empty object, and u stays an unassigned selection.
  return RunProgram(
      "selection s, t, u;\nobject a, b, o;\npoint p;\ndouble d;\nstring text;\n"
      "main() {\na = first_obj();\nb = next_obj(a);\n" + body + "\n}\n");
}

// The names of the objects (with ".point" for a point item) of a selection, newest first.
std::string ItemNames(const GenericVarType& selection) {
  std::string names;
  for (const Select& item : selection.Selection->Items) {
    // Items are joined with single spaces, so an empty selection gives "" and a duplicate item
    // shows twice.
    names += (names.empty() ? "" : " ") + item.object->Name();
    if (item.point) names += "." + item.point->Name();
  }
  return names;
}

TEST(SelectionBuiltins, KindWordsInAnyCaseMakeTheirTools) {
  const struct {
    const char* word;
    const std::type_info& tool;
  } cases[] = {
      {"object", typeid(SelectObj)},          {"Point", typeid(SelectPoint)},
      {"ONEPOINT", typeid(SelectOnePoint)},   {"plaid", typeid(SelectPlaid)},
      {"OnePlaid", typeid(SelectOnePlaid)},   {"segment", typeid(SelectSegment)},
      {"oneSegment", typeid(SelectOneSegment)}, {"ONEOBJECT", typeid(SelectOneObj)},
      {"OneGroup", typeid(SelectOneGroup)},   {"onemarker", typeid(SelectOneMarkerPiece)},
  };
  ScopedCurrentDrawing drawing;
  AddOutline(*drawing, "LL");
  for (const auto& c : cases) {
    // loop_sel runs on each fresh selection to show that an empty tool starts with a finished
    // walk.
    const auto run = RunMain("s = newselection(\"" + AnsiString(c.word) + "\");\nd = loop_sel(s);");
    ASSERT_EQ(run->error, "") << c.word;
    const SelectType* tool = run->Var("s").Selection;
    ASSERT_NE(tool, nullptr) << c.word;
    EXPECT_EQ(typeid(*tool), c.tool) << c.word;
    EXPECT_TRUE(tool->Items.empty()) << c.word;
    EXPECT_EQ(run->Var("d").Number, 0) << c.word;  // an empty selection ends its walk at once
  }
  // The error stops the program before d = 1, so d keeps its initial 0, as the next checks show.
  const auto run = RunMain("s = newselection(\"LINE\");\nd = 1;");
  EXPECT_EQ(run->error, "Error on code: newselection(\"LINE\")\nUnknown type");
  EXPECT_EQ(run->Var("d").Number, 0);
}

TEST(SelectionBuiltins, SelectAddsNewestFirstWithGroupsAndDoubles) {
  ScopedCurrentDrawing drawing;
  const int group = drawing->NewGroup();
  for (const char* name : {"A", "B", "C"}) AddOutline(*drawing, "LLL")->SetName(name);
  // B and C share the group, so selecting either one brings in the other.
  drawing->FirstObject()->Next()->groupId = group;
  drawing->LastObject()->groupId = group;
  const auto run = RunMain(
      "s = newselection(\"OBJECT\");\nselect(s, a);\nselect(s, a);\nselect(s, b);\nselect(s, o);\n"
      "t = newselection(\"point\");\np = next_point(b, first_point(b));\nselect(t, b, p);\nselect(t, a);\n"
      "select(t, a, first_point(a));");
  ASSERT_EQ(run->error, "");
  // b brings its group partner C; an empty object and a point kind without a point add nothing.
  EXPECT_EQ(ItemNames(run->Var("s")), "C B A A");
  // In t, select(t, b, p) adds B's second point, select(t, a) adds nothing, and the last select
  // adds A.p0 at the front.
  EXPECT_EQ(ItemNames(run->Var("t")), "A.p0 B.p1");
  // Selecting an object also sets its highlight bits in the drawing.
  EXPECT_NE(drawing->FirstObject()->HighlightFlags & DrawFlags::kHighlightMask, 0u);
  const auto fewer = RunMain("s = newselection(\"OBJECT\");\nselect(s);");
  EXPECT_EQ(fewer->error, "Error on code: select(s)\nWrong number of parameters");
}

TEST(SelectionBuiltins, LoopSelWalksNewestFirstAndStartsOverAfterTheEnd) {
  ScopedCurrentDrawing drawing;
  for (const char* name : {"A", "B"}) AddOutline(*drawing, "LL")->SetName(name);
  // Before any walk, the cursor gives no object and no point rather than an error.
  const auto before = RunMain("a = get_sel_obj();\np = get_sel_point();");
  ASSERT_EQ(before->error, "");
  EXPECT_EQ(before->Var("a").Object, nullptr);
  EXPECT_EQ(before->Var("p").Point, nullptr);
  const auto run = RunMain(
      "s = newselection(\"OBJECT\");\nselect(s, a);\nselect(s, b);\n"
      "text = \"\";\nd = 0;\n"
      "d = d * 10 + loop_sel(s);\ntext = text + get_object_name(get_sel_obj());\n"
      "d = d * 10 + loop_sel(s);\ntext = text + get_object_name(get_sel_obj());\n"
      "d = d * 10 + loop_sel(s);\ntext = text + get_object_name(get_sel_obj());\n"
      "d = d * 10 + loop_sel(s);\ntext = text + get_object_name(get_sel_obj());\n"
      "p = get_sel_point();");
  ASSERT_EQ(run->error, "");
  // 1, 1, 0 and 1 again; after the end the cursor keeps the last item.
  EXPECT_EQ(run->Var("d").Number, 1101);
  // The third call returns 0 but get_sel_obj still gives A, so the names read B, A, A, then B
  // again from the front.
  EXPECT_EQ(run->Var("text").Text, "BAAB");
  // An object-kind selection carries no point, so the cursor's point stays null.
  EXPECT_EQ(run->Var("p").Point, nullptr);
}

TEST(SelectionBuiltins, PointWalkGivesEachItemsPoint) {
  ScopedCurrentDrawing drawing;
  AddOutline(*drawing, "LLL")->SetName("A");
  AddOutline(*drawing, "LL")->SetName("B");
  const auto run = RunMain(
      "s = newselection(\"POINT\");\nselect(s, a, last_point(a));\nselect(s, b, first_point(b));\n"
      "text = \"\";\nwhile (loop_sel(s)) { text = text + get_object_name(get_sel_obj()) + get_point_name(get_sel_point()); }");
  ASSERT_EQ(run->error, "");
  // A was selected first, so its last point (p2) comes after B's p0.
  EXPECT_EQ(run->Var("text").Text, "Bp0Ap2");
}

TEST(SelectionBuiltins, OriginArrangeMovesByTheOutlineMinimum) {
  ScopedCurrentDrawing drawing;
  ObjectClass* first = AddOutline(*drawing, "LLL", {{3, 5}, {6, -2}, {9, 0}});
  ObjectClass* second = AddOutline(*drawing, "LL", {{4, 1}, {10, 8}});
  first->AddPlaidPoint(1, -9);  // lower than every outline point: it does not count
  const auto run = RunMain("s = newselection(\"OBJECT\");\nselect(s, a);\nselect(s, b);\norigin_arrange(s);\n"
                           "t = newselection(\"OBJECT\");\norigin_arrange(t);");
  ASSERT_EQ(run->error, "");
  // Only the outline points count, giving a minimum of x 3 and y -2 across both objects, so (3,5)
  // becomes (0,7). The plaid point (1,-9) is shifted the same way to (-2,-7), and the second
  // object's (4,1) becomes (1,3).
  EXPECT_EQ(first->FirstPoint()->x, 0);
  EXPECT_EQ(first->FirstPoint()->y, 7);
  EXPECT_EQ(first->PlaidPoints().First()->x, -2);
  EXPECT_EQ(first->PlaidPoints().First()->y, -7);
  EXPECT_EQ(second->FirstPoint()->x, 1);
  EXPECT_EQ(second->FirstPoint()->y, 3);
}

TEST(SelectionBuiltins, AReleasedSelectionReadsAsEmptyInEveryCopy) {
  ScopedCurrentDrawing drawing;
  AddOutline(*drawing, "LL")->SetName("A");
  AddOutline(*drawing, "LL")->SetName("B");
  // The queue is cleared so that the size check below counts only this run's two sel_push calls.
  MacroInputQueue.Clear();
  const auto run = RunMain(
      "s = newselection(\"OBJECT\");\nselect(s, a);\nt = s;\nsel_push(t);\ndeselect(s);\n"
      "select(t, b);\nd = loop_sel(t) * 10 + loop_sel(s);\norigin_arrange(t);\ngroup(t);\n"
      "deselect(t);\nerase(s);\nget_result_selection(t);\nsel_push(s);\nsymbol(t, \"X\", 0, 0);\n"
      "check_overlap(s);\nget_user_selection(t);\nd = loop_sel(u);\norigin_arrange(u);\ngroup(u);\nsymbol(u, \"Y\", 0, 0);\n"
      "erase(u);\ncheck_overlap(u);\nselect(u, a);\ndeselect(u);");
  ASSERT_EQ(run->error, "");
  // After deselect(s) has released the shared selection, both loop_sel calls return 0. The later d
  // = loop_sel(u) also gives 0.
  EXPECT_EQ(run->Var("d").Number, 0);
  EXPECT_EQ(drawing->FirstObject()->HighlightFlags & DrawFlags::kHighlightMask, 0u);
  EXPECT_EQ(drawing->FirstObject()->groupId, 0);
  // erase on the released and unassigned selections removes nothing.
  EXPECT_EQ(drawing->ObjectCount(), 2);
  // symbol(t, "X", ...) still creates the symbol, but with no parts.
  EXPECT_EQ(drawing->FindSymbol("X")->PartCount(), 0);
  // The queued entries stay in their places, as empty selections.
  ASSERT_EQ(MacroInputQueue.Size(), 2u);
  while (auto entry = MacroInputQueue.TakeFront()) {
    EXPECT_EQ(entry->Kind, PassSelection);
    EXPECT_EQ(entry->Selection, nullptr);
  }
}

}  // namespace

// A point item is an object with one of its own points: a point of another
// object, or one removed while the object argument was evaluated (the last
// select of every case), adds nothing.
TEST(SelectionBuiltins, PointItemNeedsAPointOfItsObject) {
  const struct {
    const char* select;
    const char* items;
  } cases[] = {
      {"select(s, a, first_point(a));", "A.p0"},
      {"select(s, a, first_point(b));", ""},
  };
  for (const auto& c : cases) {
    // Each case needs a new drawing, because the second select removes a point from A.
    ScopedCurrentDrawing drawing;
    AddOutline(*drawing, "LLL")->SetName("A");
    AddOutline(*drawing, "LL")->SetName("B");
    const auto run = RunProgram(
        "selection s;\nobject a, b;\npoint p;\n"
        "removing() {\n  remove_point(a, p);\n  return a;\n}\n"
        "main() {\na = first_obj();\nb = next_obj(a);\np = last_point(a);\ns = newselection(\"POINT\");\n" +
        AnsiString(c.select) + "\nselect(s, removing(), p);\n}\n");
    ASSERT_EQ(run->error, "") << c.select;
    EXPECT_EQ(ItemNames(run->Var("s")), c.items) << c.select;
  }
}
