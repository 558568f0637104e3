/*
 * Runs small macros against a fresh current drawing and checks how built-ins treat object and
 * point variables that hold nothing, and calls with too few arguments. Each case adds a two-point
 * outline with AddOutline, runs the program through RunProgram, and then compares three things:
 * the message after the error's first line, the variable d, and whether the drawing is unchanged.
 * The variable d is set only after the call under test, so it shows whether the run went past that
 * call.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/builtins/builtin_test_run.h"
#include "tests/support/model_builders.h"

using builtintest::RunProgram;
using testsupport::ScopedCurrentDrawing;

namespace {

// Every call is made with an object or point that holds nothing: a variable
// never assigned, or a walk past the end. The run stops with its message and
// leaves the drawing as it was; nothing is read through the empty value.
TEST(EmptyArgumentBuiltins, EmptyObjectsAndPointsStopTheMacro) {
  // Every call but the last passes the never-assigned object o. The last passes
  // next_obj(first_obj()), which walks past the drawing's only object.
  const std::vector<const char*> objectCalls = {
      "first_point(o)", "last_point(o)", "next_point(o, p)", "prev_point(o, p)", "insert_point(o, p)",
      "remove_point(o, p)", "next_obj(o)", "is_text(o)", "is_poly(o)", "is_marker(o)", "is_dim(o)",
      "is_insertion(o)", "is_clockwise(o)", "name_object(o, \"a\")", "get_object_name(o)", "layer(o, 1)",
      "getlayer(o)", "set_obj_color(o, 0)", "get_obj_color(o)", "set_obj_line(o, \"a\")", "get_obj_line(o)",
      "set_obj_pattern(o, 1)", "get_obj_pattern(o)", "set_angle(o, 1)", "get_angle(o)", "set_height(o, 1)",
      "get_height(o)", "set_width(o, 1)", "get_width(o)", "set_text(o, \"a\")", "get_text(o)",
      "set_symbol_name(o, \"a\")", "get_symbol_name(o)", "set_font(o, \"a\")", "get_font(o)",
      "fill_picture(o, \"a\", 1, 1, 1, 1, 1)", "plaid_point(o, 1, 1, 1)", "get_plaid_point(o)", "get_bundle(o)",
      "get_group_name(o)", "marker_piece(o, 1)", "set_marker(o, 1)", "addpoint(1, 2, \"LINE\", o)",
      "addpoint(1, 2, \"LINE\", next_obj(first_obj()))",
  };
  // The point p is never assigned. The last entry asks for the point after the last point, which
  // walks off the end of the outline.
  const std::vector<const char*> pointCalls = {
      "remove_point(first_obj(), p)", "set_x(p, 1)", "set_y(p, 1)", "set_point_type(p, \"LINE\")", "set_open(p)",
      "set_xarc(p)", "set_corner(p)", "set_line(p)", "name_point(p, \"a\")", "pointx(p)", "pointy(p)",
      "is_line(p)", "is_open(p)", "is_corner(p)", "is_xarc(p)", "get_point_type(p)", "get_point_name(p)",
      "notch_type(p, \"NOTCH\", 1)", "get_notch_type(p)", "get_notch_dir(p)", "addarrow(p, first_obj(), 1, 1)",
      "arrow_break(p, 1, 1, 1)", "arrow_x(p, 1)", "arrow_y(p, 1)", "is_break(p, 1)", "get_arrow_name(p)",
      "pointx(next_point(first_obj(), last_point(first_obj())))",
  };
  // Both lists go through the same checks, since the expected message is the same for objects and
  // points.
  for (const std::vector<const char*>& calls : {objectCalls, pointCalls}) {
    for (const char* call : calls) {
      // A new drawing for each call keeps a change made by one call from showing up in the next.
      ScopedCurrentDrawing drawing;
      testsupport::AddOutline(*drawing, "LL");
      const auto run = RunProgram("object o;\npoint p;\ndouble d;\nmain() { " + AnsiString(call) + "; d = 1; }\n");
      // The error's first line echoes the failing code, so only the text after the first '\n' is
      // compared. With no '\n', find gives npos, npos + 1 wraps to 0, and the whole string is
      // compared.
      EXPECT_EQ(run->error.substr(run->error.find('\n') + 1), "Function expecting type") << call;
      EXPECT_EQ(run->Var("d").Number, 0) << call;
      EXPECT_EQ(drawing->ObjectCount(), 1) << call;
      EXPECT_EQ(drawing->FirstObject()->PointCount(), 2) << call;
    }
  }
}

// Empty values where the language gives them a meaning of their own.
TEST(EmptyArgumentBuiltins, EmptyPointsInWalksAndEmptyGroupNames) {
  ScopedCurrentDrawing drawing;
  testsupport::AddOutline(*drawing, "LL");
  // The expected d = 11 needs both terms to be 1. So prev_point from an empty point gives the last
  // point, and next_point from an empty point gives an empty q. After that, name_group on an empty
  // object does not stop the run, and insert_point with an empty point adds a third point.
  const auto run = RunProgram(
      "object o, e;\npoint p, q;\ndouble d;\nmain() { o = first_obj(); q = next_point(o, p);\n"
      "d = (prev_point(o, p) == last_point(o)) + 10 * !q; name_group(e, \"x\"); insert_point(o, p); }\n");
  ASSERT_EQ(run->error, "");
  EXPECT_EQ(run->Var("d").Number, 11);
  EXPECT_EQ(drawing->FirstObject()->PointCount(), 3);
}

// Each call has fewer arguments than its built-in needs, so the run stops before anything is made
// and the drawing stays at zero objects.
TEST(EmptyArgumentBuiltins, VariadicCallsWithTooFewArgumentsStop) {
  for (const char* call : {"newobject()", "newobject(\"text\")", "newobject(\"SYMBOL\")", "addpoint(1, 2)",
                           "addarrow(p, o, 1)"}) {
    ScopedCurrentDrawing drawing;
    const auto run = RunProgram("object o;\npoint p;\nmain() { " + AnsiString(call) + "; }\n");
    EXPECT_EQ(run->error.substr(run->error.find('\n') + 1), "Wrong number of parameters") << call;
    EXPECT_EQ(drawing->ObjectCount(), 0) << call;
  }
  // Three arguments are enough for addpoint to pass the count check, but the missing object still
  // stops it as an empty object. The echoed code drops the spaces: the call is written
  // "addpoint(1, 2, ...)" and comes back as "addpoint(1,2,...)".
  ScopedCurrentDrawing empty;
  EXPECT_EQ(RunProgram("main() { addpoint(1, 2, \"LINE\"); }")->error,
            "Error on code: addpoint(1,2,\"LINE\")\nFunction expecting type");
}

}  // namespace
