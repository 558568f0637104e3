/*
 * Checks the builtins that create objects and points and move through them. RunMain puts kGlobals
 * and a main around each body; the last test reuses kGlobals with an extra selection global. Each
 * case runs against a fresh scoped drawing, and the expected type letters and names come from
 * TypesOf and NamesOf over the resulting object.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/builtins/builtin_test_run.h"
#include "tests/support/model_builders.h"

using builtintest::RunProgram;
using testsupport::NamesOf;
using testsupport::ScopedCurrentDrawing;
using testsupport::TypesOf;

namespace {

// Globals shared by every program in this file: one object, three points, a string and a number.
const char kGlobals[] = "object o;\npoint p, q, r;\nstring s;\ndouble d;\n";

std::unique_ptr<builtintest::Run> RunMain(const AnsiString& body) {
  return RunProgram(kGlobals + AnsiString("main() {\n") + body + "\n}\n");
}

TEST(ObjectPointBuiltins, NewObjectSetsTheAttributesOfItsKind) {
  const struct {
    const char* call;
    int type;
    int layer;
    const char* pattern;
    const char* line;
    // The expected layer, pattern, line and colour for each call; kind words match in any case,
    // and a layer of 4.9 is truncated to 4.
    const char* color;
  } cases[] = {
      {"newobject(\"POLY\", \"USELAYERCOLOR\", \"NONE\", \"SOLID_LINE\", 3, 1)", 'P', 3, "NONE", "SOLID_LINE",
       "USELAYERCOLOR"},
      {"newobject(\"pOlY\", \"RED\", \"HATCH\", \"DASHED_LINE\", 4.9, 2)", 'P', 4, "HATCH", "DASHED_LINE",
       "RED"},
      // Only the kind word: the drawing's current attributes (layer 7 here).
      {"newobject(\"Poly\")", 'P', 7, "LTSLASH", "DOTTED_LINE", "BLUE"},
      // Text layers come only from a tenth argument; the fill and line style of a
      // saved text are applied.
      {"newobject(\"text\", \"t\", 0, 1, 1, \"Vestrel\", \"RED\", \"SOLID\", \"CENTER_LINE\")", 'T', 7, "SOLID",
       "CENTER_LINE", "RED"},
      {"newobject(\"TEXT\", \"t\", 0, 1, 1, \"Vestrel\", \"RED\", \"SOLID\", \"CENTER_LINE\", 5)", 'T', 5, "SOLID",
       "CENTER_LINE", "RED"},
      {"newobject(\"text\", \"t\", 0, 1, 1, \"Vestrel\", \"RED\", \"SOLID\", \"CENTER_LINE\", 5, 9)", 'T', 5,
       "SOLID", "CENTER_LINE", "RED"},
      // Symbol layers only from a ninth argument; colour, fill and line style at 5-7.
      {"newobject(\"symbol\", \"S\", 0, 1, 1, \"RED\", \"SLASH\", \"DASHED_LINE\")", 'I', 7, "SLASH",
       "DASHED_LINE", "RED"},
      {"newobject(\"Symbol\", \"S\", 0, 1, 1, \"RED\", \"SLASH\", \"DASHED_LINE\", 2)", 'I', 2, "SLASH",
       "DASHED_LINE", "RED"},
      {"newobject(\"DIM\", \"RED\", \"V\", \"DOTTED_LINE\", 6)", 'D', 6, "LTSLASH", "DOTTED_LINE",
       "RED"},
  };
  for (const auto& c : cases) {
    ScopedCurrentDrawing drawing;
    drawing->CurrentLayer = 7;
    drawing->Color = ColorFromName("BLUE");
    drawing->LineStyle = 1;
    // newobject falls back to these drawing attributes for anything its arguments leave out; line
    // style 1 reads back as DOTTED_LINE.
    drawing->SetFillPattern(PatternType("LTSLASH"));
    const auto run = RunMain("o = " + AnsiString(c.call) + ";");
    ASSERT_EQ(run->error, "") << c.call;
    ASSERT_EQ(drawing->ObjectCount(), 1) << c.call;
    const ObjectClass* object = drawing->FirstObject();
    EXPECT_EQ(run->Var("o").Object, object) << c.call;
    EXPECT_EQ(object->type, c.type) << c.call;
    EXPECT_EQ(object->layer, c.layer) << c.call;
    EXPECT_EQ(object->pattern.Name(), c.pattern) << c.call;
    EXPECT_EQ(LineStyleToName(object->GetLineStyle()), c.line) << c.call;
    EXPECT_EQ(ColorToName(object->color, "?"), c.color) << c.call;
  }
}

TEST(ObjectPointBuiltins, NewObjectReadsTextSymbolAndDimensionDetails) {
  ScopedCurrentDrawing drawing;
  const auto run = RunMain(
      "newobject(\"POLY\", \"BLACK\", \"NONE\", \"SOLID_LINE\", 0, 3);\n"
      "newobject(\"text\", \"Front\", 7, 0.5, 0.25, \"Vestrel\");\n"
      "newobject(\"symbol\", \"Button\", -1, 2, 3);\n"
      "newobject(\"dim\", \"BLACK\", \"h\");\n"
      "newobject(\"dim\", \"BLACK\", \"Q\");\n"
      "o = newobject(\"circle\", 1, 2);");
  ASSERT_EQ(run->error, "");
  // The circle call returns an empty object and adds nothing, so five objects remain.
  ASSERT_EQ(drawing->ObjectCount(), 5);  // no object of an unknown kind, and no error
  EXPECT_EQ(run->Var("o").Object, nullptr);
  const ObjectClass* poly = drawing->FirstObject();
  // The sixth argument of a POLY call is the line width.
  EXPECT_EQ(poly->GetLineWidth(), 3);
  const ObjectClass* text = poly->Next();
  EXPECT_EQ(text->text, "Front");
  // Text and symbol angles are wrapped into one turn: 7 becomes 7 - 2π and -1 becomes 2π - 1.
  EXPECT_NEAR(text->angle, 7 - 2 * 3.14159265358979323846, 1e-12);
  EXPECT_EQ(text->size, 0.5);
  EXPECT_EQ(text->width, 0.25);
  const ObjectClass* insert = text->Next();
  EXPECT_EQ(insert->symbolName, "Button");
  EXPECT_NEAR(insert->angle, 2 * 3.14159265358979323846 - 1, 1e-12);
  EXPECT_EQ(insert->Next()->DimType, 'H');
  // The dimension word "h" is stored as 'H', while the unknown "Q" falls back to 'A'.
  EXPECT_EQ(insert->Next()->Next()->DimType, 'A');
}

TEST(ObjectPointBuiltins, AddPointAppendsWithTheTypeOfItsWord) {
  ScopedCurrentDrawing drawing;
  const auto run = RunMain(
      "o = newobject(\"POLY\");\nnewobject(\"POLY\");\n"
      "p = addpoint(1, 2, \"line\");\naddpoint(3, 4, \"no_Type\");\naddpoint(5, 6, \"Xarc_Start\");\n"
      "addpoint(7, 8, \"XARC_CORNER\");\naddpoint(9, 10, \"open\", o, 99);\n"
      "d = pointx(p) * 10 + pointy(p);");
  // Without a fourth argument, addpoint appends to the newest object, so the first four points go
  // to the second POLY and only the "open" point goes to o. Type words match in any case.
  ASSERT_EQ(run->error, "");
  EXPECT_EQ(TypesOf(drawing->FirstObject()), "O");  // the fourth argument names the object
  EXPECT_EQ(TypesOf(drawing->LastObject()), "LLXC");  // "NO_TYPE", in any case, is a straight edge
  EXPECT_EQ(run->Var("d").Number, 12);
  EXPECT_EQ(run->Var("p").Point, drawing->LastObject()->FirstPoint());

  ScopedCurrentDrawing other;
  const auto unknown = RunMain("newobject(\"POLY\");\np = addpoint(1, 2, \"FOO\");");
  // An unknown type word still appends the point before the run stops.
  EXPECT_EQ(unknown->error, "Error on code: addpoint(1,2,\"FOO\")\nUnknown Type");
  EXPECT_EQ(TypesOf(other->FirstObject()), ".");  // appended, without a type letter
}

TEST(ObjectPointBuiltins, WalkingStopsAfterTheLastPointAndWrapsBackFromTheFirst) {
  ScopedCurrentDrawing drawing;
  testsupport::AddOutline(*drawing, "LLL");
  const auto run = RunMain(
      "o = first_obj();\n"
      "for (p = first_point(o); p; p = next_point(o, p)) s = s + get_point_name(p);\n"
      "q = prev_point(o, first_point(o));\n"
      "r = next_point(o, last_point(o));\n"
      "d = (prev_point(o, r) == last_point(o)) * 10 + (next_point(o, r) == r);");
  ASSERT_EQ(run->error, "");
  EXPECT_EQ(run->Var("s").Text, "p0p1p2");
  EXPECT_EQ(run->Var("q").Point, drawing->FirstObject()->LastPoint());
  // next_point after the last point gives an empty point instead of wrapping, while prev_point
  // from the first point wraps to the last.
  EXPECT_EQ(run->Var("r").Point, nullptr);
  EXPECT_EQ(run->Var("d").Number, 11);  // an empty point: the last point before it, nothing after it
}

TEST(ObjectPointBuiltins, InsertAndRemoveReshapeTheChain) {
  const struct {
    const char* body;
    const char* names;
    // names and types describe the first outline after the body; it starts with types LXC and
    // names p0 to p2. A point from insert_point goes before the point it is given, or at the end
    // when given the empty q, and it has no type letter.
    const char* types;
  } cases[] = {
      {"p = insert_point(o, first_point(o)); name_point(p, \"n\");", "n p0 p1 p2", ".LXC"},
      {"p = insert_point(o, last_point(o)); name_point(p, \"n\");", "p0 p1 n p2", "LX.C"},
      {"p = insert_point(o, q); name_point(p, \"n\");", "p0 p1 p2 n", "LXC."},
      {"remove_point(o, first_point(o));", "p1 p2", "XC"},
      {"remove_point(o, last_point(o));", "p0 p1", "LX"},
      // A point of another object is left where it is.
      {"remove_point(o, first_point(last_obj()));", "p0 p1 p2", "LXC"},
      {"p = first_point(o); set_point_type(p, \"open\"); set_point_type(next_point(o, p), \"NO_TYPE\");",
       "p0 p1 p2", "OXC"},
      {"p = first_point(o); set_corner(p); set_xarc(last_point(o)); set_open(next_point(o, p));", "p0 p1 p2",
       "COX"},
      {"set_line(last_point(o)); set_x(first_point(o), 5); set_y(first_point(o), -2);", "p0 p1 p2", "LXL"},
  };
  for (const auto& c : cases) {
    ScopedCurrentDrawing drawing;
    const ObjectClass* object = testsupport::AddOutline(*drawing, "LXC");
    // The second outline gives remove_point a point from another object.
    testsupport::AddOutline(*drawing, "L");
    const auto run = RunMain("o = first_obj();\n" + AnsiString(c.body));
    ASSERT_EQ(run->error, "") << c.body;
    // In the set_point_type case, "NO_TYPE" leaves the second point's X in place, unlike addpoint,
    // where the same word makes a line.
    EXPECT_EQ(NamesOf(object), c.names) << c.body;
    EXPECT_EQ(TypesOf(object), c.types) << c.body;
  }
  ScopedCurrentDrawing drawing;
  const ObjectClass* object = testsupport::AddOutline(*drawing, "L");
  // A one-point outline checks that set_x and set_y store the coordinates; the cases above only
  // check types.
  const auto moved = RunMain("o = first_obj(); set_x(first_point(o), 5); set_y(first_point(o), -2);");
  EXPECT_EQ(object->FirstPoint()->x, 5);
  EXPECT_EQ(object->FirstPoint()->y, -2);
}

TEST(ObjectPointBuiltins, PointQueriesReadTypeAndName) {
  ScopedCurrentDrawing drawing;
  testsupport::AddOutline(*drawing, "LOXC");
  const auto run = RunMain(
      "o = first_obj();\n"
      "for (p = first_point(o); p; p = next_point(o, p)) {\n"
      "  s = s + get_point_type(p) + \" \";\n"
      "  d = d * 10 + is_line(p) + 2 * is_open(p) + 3 * is_xarc(p) + 4 * is_corner(p);\n"
      "}\n"
      "p = insert_point(o, first_point(o));\n"
      "s = s + get_point_type(p) + \"|\" + get_point_name(p) + \"|\" + get_point_name(last_point(o));");
  ASSERT_EQ(run->error, "");
  // The inserted point reads NO_TYPE with an empty name, and the old last point keeps the name p3.
  EXPECT_EQ(run->Var("s").Text, "LINE OPEN XARC_START XARC_CORNER NO_TYPE||p3");
  // Each point scores its own predicate, 1 for line, 2 for open, 3 for xarc start and 4 for
  // corner, giving 1234.
  EXPECT_EQ(run->Var("d").Number, 1234);
}

}  // namespace

// A removed point is gone from every variable and selection that held it, so a
// later use finds an empty point instead of freed memory.
TEST(ObjectPointBuiltins, RemovedPointLeavesNoReferenceBehind) {
  const struct {
    const char* body;
    const char* error;  // the end of the run's error text; "" for none
    // d is read after the run whether it stopped or not. In the third case it keeps the 1 from
    // loop_sel, because the failing expression is never assigned.
    double d;
  } cases[] = {
      {"q = p; remove_point(o, p); d = pointx(q);", "Function expecting type", 0},
      {"sel = newselection(\"POINT\"); select(sel, o, p); remove_point(o, p); d = loop_sel(sel);", "", 0},
      {"sel = newselection(\"POINT\"); select(sel, o, p); d = loop_sel(sel); remove_point(o, p);"
       "d = d + 10 * is_line(get_sel_point());",
       "Function expecting type", 1},
      // Removing a point of another outline deletes nothing and forgets nothing.
      {"remove_point(last_obj(), p); d = pointx(p) + 5;", "", 5},
  };
  for (const auto& c : cases) {
    ScopedCurrentDrawing drawing;
    testsupport::AddOutline(*drawing, "LXC");
    testsupport::AddOutline(*drawing, "L");
    // Every body starts with p as the first point of the first outline, and the second outline
    // supplies the other object for the last case.
    const auto run = RunProgram(kGlobals + AnsiString("selection sel;\nmain() {\no = first_obj(); p = first_point(o);\n") +
                                c.body + "\n}\n");
    EXPECT_TRUE(run->error.ends_with(c.error)) << c.body << ": " << run->error;
    // ends_with always holds for an empty suffix, so this line is what checks that the cases
    // expecting no error ran without one.
    EXPECT_EQ(run->error.empty(), *c.error == '\0') << c.body;
    EXPECT_EQ(run->Var("d").Number, c.d) << c.body;
  }
}
