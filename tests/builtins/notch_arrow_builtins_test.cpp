/*
 * Checks the notch, arrow and plaid point builtins against the outline points they change. Each
 * test adds outlines to a scoped current drawing and runs a macro through RunMain, whose globals
 * o, p and c hold the first object and its first and last point. It then compares the macro's
 * variables with the points and arrows left in the model.
 */
#include <gtest/gtest.h>

#include "tests/builtins/builtin_test_run.h"
#include "tests/support/model_builders.h"

using builtintest::RunProgram;
using testsupport::ScopedCurrentDrawing;

namespace {

// Wraps body in a whole program, so every body may use o, p, c, s, d and e; the run acts on
// whatever drawing is current.
std::unique_ptr<builtintest::Run> RunMain(const AnsiString& body) {
  return RunProgram("object o;\npoint p, c;\nstring s;\ndouble d, e;\nmain() {\no = first_obj();\n"
                    "p = first_point(o);\nc = last_point(o);\n" +
                    body + "\n}\n");
}

TEST(NotchArrowBuiltins, NotchTypeSetsKindAndDirection) {
  const struct {
    const char* body;
    int kind;      // of the first point
    bool dir;
    // cornerKind and cornerDir are expected on the last point, which c holds; the outline is "XC",
    // so that point is the curve's corner.
    int cornerKind;
    bool cornerDir;
  } cases[] = {
      {"notch_type(p, \"dbl_tab\", 1.9);", 4, true, 0, false},
      {"notch_type(p, \"BTN\", 0.5); notch_type(p, \"None\", -1);", 0, true, 0, false},
      // A curve's corner takes the direction only.
      {"notch_type(c, \"NOTCH\", 1);", 0, false, 0, true},
  };
  for (const auto& k : cases) {
    ScopedCurrentDrawing drawing;
    const ObjectClass* object = testsupport::AddOutline(*drawing, "XC");
    const auto run = RunMain(k.body);
    ASSERT_EQ(run->error, "") << k.body;
    EXPECT_EQ(object->FirstPoint()->GetNotch(), k.kind) << k.body;
    EXPECT_EQ(object->FirstPoint()->NotchDir, k.dir) << k.body;
    EXPECT_EQ(object->LastPoint()->GetNotch(), k.cornerKind) << k.body;
    EXPECT_EQ(object->LastPoint()->NotchDir, k.cornerDir) << k.body;
  }
  ScopedCurrentDrawing drawing;
  const ObjectClass* object = testsupport::AddOutline(*drawing, "XC");
  // Kind 2 is set directly so get_notch_type has something to name: it gives "DBL_NOTCH" for it
  // and "NONE" for the untouched corner.
  drawing->FirstObject()->FirstPoint()->SetNotch(2);
  const auto run = RunMain("s = get_notch_type(p) + get_notch_type(c); notch_type(p, \"V\", 1);");
  EXPECT_EQ(run->Var("s").Text, "DBL_NOTCHNONE");
  // An unknown notch word stops the run, and the error repeats the call with its spaces removed.
  EXPECT_EQ(run->error, "Error on code: notch_type(p,\"V\",1)\nUnknown notch type");
  EXPECT_EQ(object->FirstPoint()->GetNotch(), 2);
  EXPECT_TRUE(object->FirstPoint()->NotchDir);  // set before the run stopped
}

TEST(NotchArrowBuiltins, ArrowsKeepBreakPointsInSizeOrder) {
  ScopedCurrentDrawing drawing;
  testsupport::AddOutline(*drawing, "LL");
  const auto run = RunMain(
      "addarrow(p, o, 1, 2, \"front\");\n"
      "arrow_break(p, 4, 3, 4);\narrow_break(p, 8, 5, 6);\narrow_break(p, 6, 7, 8);\n"
      "s = get_arrow_name(p);\n"
      "d = arrow_x(p, 3) * 1000 + arrow_x(p, 5) * 100 + arrow_x(p, 7) * 10 + arrow_y(p, -1);\n"
      "e = is_break(p, 0) * 1000 + is_break(p, -1) * 100 + is_break(p, 6) * 10 + is_break(p, 7);");
  ASSERT_EQ(run->error, "");
  EXPECT_EQ(run->Var("s").Text, "front");
  // Break sizes 4, 8 and 6 carry dx 3, 5 and 7. A size reads the break with the largest size not
  // above it, or else the base arrow: size 3 gives 1, size 5 gives 3 and size 7 gives 7. Size -1
  // reads the base dy 2, hence 1372.
  EXPECT_EQ(run->Var("d").Number, 1372);
  // is_break is 1 for size 0 and size 6 and 0 for -1 and 7, so the base counts as a break at size
  // 0 and only exact sizes match.
  EXPECT_EQ(run->Var("e").Number, 1010);
  const ArrowPointClass* arrow = drawing->FirstObject()->FirstPoint()->Arrow();
  ASSERT_EQ(arrow->BreakPoints().size(), 4u);
  // The base arrow is the first of the four entries, so index 2 is the size-6 break.
  EXPECT_EQ(arrow->BreakPoints()[2], (ArrowBreakPoint{6, 7, 8}));

  // A new arrow replaces every break point; size -1 is the base size.
  const auto again = RunMain("addarrow(p, o, 1, 2); arrow_break(p, -1, 9, 9.5); d = is_break(p, 4);");
  ASSERT_EQ(again->error, "");
  EXPECT_EQ(again->Var("d").Number, 0);
  EXPECT_EQ(arrow = drawing->FirstObject()->FirstPoint()->Arrow(), arrow);
  ASSERT_EQ(arrow->BreakPoints().size(), 1u);
  EXPECT_EQ(arrow->BreakPoints()[0], (ArrowBreakPoint{0, 9, 9.5}));
  EXPECT_EQ(arrow->Name(), "");
}

TEST(NotchArrowBuiltins, APointWithoutArrowAnswersAsAnEmptyArrow) {
  ScopedCurrentDrawing drawing;
  const ObjectClass* object = testsupport::AddOutline(*drawing, "LL");
  const auto run = RunMain(
      "s = \"x\" + get_arrow_name(p);\n"
      "d = arrow_x(p, 0) + arrow_y(p, 3) + is_break(p, 0) + is_break(p, 2);\n"
      "arrow_break(c, 6, 1, 2);\ne = arrow_x(c, 5) * 10 + arrow_x(c, 6);");
  ASSERT_EQ(run->error, "");
  EXPECT_EQ(run->Var("s").Text, "x");
  EXPECT_EQ(run->Var("d").Number, 0);
  // arrow_break on c, which had no arrow, gave it one with a zero base: size 5 reads 0 and size 6
  // reads the new dx 1.
  EXPECT_EQ(run->Var("e").Number, 1);
  EXPECT_FALSE(object->FirstPoint()->HasArrow());
  EXPECT_EQ(object->LastPoint()->Arrow()->BreakPoints().size(), 2u);  // size 0 and size 6
}

TEST(NotchArrowBuiltins, PlaidPointsAndBundle) {
  ScopedCurrentDrawing drawing;
  testsupport::AddOutline(*drawing, "LL");
  testsupport::AddOutline(*drawing, "LL");
  const auto run = RunMain(
      "polar(7, 8, 0, 0);\n"
      "d = get_plaid_point(o) * 100 + getresultx() * 10 + getresulty();\n"
      "plaid_point(o, 1, 2, 0);\n"
      "e = get_plaid_point(o) * 100 + getresultx() * 10 + getresulty();\n"
      "plaid_point(o, 3, 4, 1);\nplaid_point(o, 5, 6, 0);\n"
      "e = e * 1000 + get_plaid_point(o) * 100 + getresultx() * 10 + getresulty();\n"
      "d = d * 100 + get_bundle(o) * 10 + get_bundle(marker_piece(last_obj(), 4.7));");
  ASSERT_EQ(run->error, "");
  EXPECT_EQ(run->Var("d").Number, 7814);  // none yet: 0, registers untouched; bundles 1 and 4
  // After plaid_point(o, 1, 2, 0) the query gives 1 and (1, 2), hence 112. After adding (3, 4)
  // with last argument 1 and (5, 6) with 0, it gives 1 and (3, 4), hence 112134.
  EXPECT_EQ(run->Var("e").Number, 112134);
  EXPECT_EQ(drawing->FirstObject()->PlaidPoints().Count(), 3u);
}

}  // namespace

// The point of addarrow is read after the other arguments, so an argument that
// removes it leaves an empty point behind instead of a freed one.
TEST(NotchArrowBuiltins, AddArrowReadsItsPointAfterTheOtherArguments) {
  ScopedCurrentDrawing drawing;
  const ObjectClass* object = testsupport::AddOutline(*drawing, "LL");
  // The first call names its arrow after p. The second removes p inside its own argument list,
  // which leaves one point and stops the run.
  const auto run = RunMain("addarrow(c, o, 0.5, -0.25, get_point_name(p));\naddarrow(p, o, remove_point(o, p), 0);");
  EXPECT_EQ(run->error, "Error on code: addarrow(p,o,remove_point(o,p),0)\nFunction expecting type");
  EXPECT_EQ(object->PointCount(), 1);
  ASSERT_TRUE(object->LastPoint()->HasArrow());
  EXPECT_EQ(object->LastPoint()->Arrow()->GetDx(-1), 0.5);
  EXPECT_EQ(object->LastPoint()->Arrow()->GetDy(-1), -0.25);
  EXPECT_EQ(object->LastPoint()->Arrow()->Name(), "p0");
}
