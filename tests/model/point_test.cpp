/*
 * Tests the highlight bits of DrawFlags and the attributes a PointClass carries beside its
 * position: type, notch, an optional name and an optional grading arrow. The arrow holds offsets
 * per size as break points, and a break point's offset also holds for the sizes after it. The
 * tests cover copying attributes or whole points, equality, placing a point in one size, and
 * GradeBetween, which derives a point's arrow from two arrowed reference points.
 */
#include "model/point.h"

#include <gtest/gtest.h>

#include <memory>
#include <numbers>

namespace {

TEST(DrawFlagsTest, SetHighlightSetsOneToolBitAndOneStyleBit) {
  struct Case {
    int mode;
    unsigned expected;
  };
  // Bits 0x04 and 0x80 are never touched.
  for (const Case& c : {Case{0x00, 0x84 | 0x02 | 0x01}, Case{0x01, 0x84 | 0x08 | 0x01},
                        Case{0x02, 0x84 | 0x10 | 0x01}, Case{0x03, 0x84 | 0x10 | 0x01},
                        Case{0x10, 0x84 | 0x02 | 0x20 | 0x01}, Case{0x20, 0x84 | 0x02 | 0x40},
                        Case{0x31, 0x84 | 0x08 | 0x20 | 0x40}}) {
    SCOPED_TRACE(c.mode);
    DrawFlags flags;
    flags.HighlightFlags = 0xFF;
    // Starting from 0xFF shows which bits SetHighlight clears. For mode 0x31, the low bits pick
    // 0x08, 0x10 adds 0x20, and 0x20 adds 0x40 and drops 0x01, giving 0xEC.
    flags.SetHighlight(c.mode);
    EXPECT_EQ(flags.HighlightFlags, c.expected);
  }
  DrawFlags flags;
  flags.HighlightFlags = 0xFF;
  flags.ClearHighlight();
  EXPECT_EQ(flags.HighlightFlags, 0x84u);
  EXPECT_EQ(flags.StartPos, -1);
  EXPECT_EQ(flags.EndPos, -1);
}

TEST(PointTest, CornerPointsNeverCarryANotch) {
  PointClass point(0, 0, 'L');
  point.SetNotch(2);
  point.type = 'C';
  // The notch of 2 is still stored: GetNotch hides it only while the type is 'C', and SetNotch(3)
  // on the corner does not change it.
  EXPECT_EQ(point.GetNotch(), 0);
  point.SetNotch(3);
  point.type = 'L';
  EXPECT_EQ(point.GetNotch(), 2);  // the notch set on the corner was ignored
}

TEST(PointTest, CopyAttributesCopiesTheArrowOnlyWhenTheOtherHasOne) {
  PointClass target(5, 5, 'L');
  target.NewArrow(1, 2, "mine");
  PointClass plain(0, 0, 'X');
  plain.SetName("n");
  plain.SetNotch(4);
  plain.NotchDir = true;
  // The source has no arrow, so the target keeps its own while taking type, notch, direction and
  // name.
  target.CopyAttributes(plain);
  EXPECT_EQ(target.type, 'X');
  EXPECT_EQ(target.GetNotch(), 4);
  EXPECT_TRUE(target.NotchDir);
  EXPECT_EQ(target.Name(), "n");
  EXPECT_EQ(target.x, 5);  // positions are not attributes
  ASSERT_TRUE(target.HasArrow());
  EXPECT_EQ(target.Arrow()->Name(), "mine");

  PointClass arrowed(0, 0, 'C');
  arrowed.NewArrow(0.5, 0.25, "a");
  arrowed.Arrow()->SetBreakPoint(3, 1, 1);
  target.CopyFrom(arrowed);
  // CopyFrom made the target a corner, so GetNotch reports 0.
  EXPECT_EQ(target.GetNotch(), 0);
  ASSERT_TRUE(target.HasArrow());
  EXPECT_TRUE(target.Arrow()->Equals(*arrowed.Arrow()));
  EXPECT_TRUE(arrowed.Arrow()->Equals(*target.Arrow()));
  // The copy is independent of its source.
  arrowed.Arrow()->SetBreakPoint(3, 9, 9);
  // Size 3 still reads the offset of 1 copied before the source changed.
  EXPECT_EQ(target.Arrow()->GetDx(3), 1.0);
}

// A new copy takes name, arrow and notch whatever the arrow's form, and keeps them
// when its source is gone. An arrow that is not in copy form (no base record, a
// size past the last) comes out as AssignCopyOf makes it.
TEST(PointTest, ANewCopyKeepsNameArrowAndNotchAfterItsSourceIsGone) {
  struct Case {
    const char* name;
    bool removeBase;
    int extraSize;
    NotchType notch;
  };
  for (const Case& c : {Case{"P1", false, 0, 1}, Case{"a name past short text", false, 0, 300},
                        Case{"", true, 0, 0}, Case{"P2", false, 30, 2}}) {
    SCOPED_TRACE(c.name);
    auto source = std::make_unique<PointClass>(1, 2, 'L');
    source->SetName(c.name);
    source->SetNotch(c.notch);
    source->NewArrow(0.5, 0.25, "grade");
    source->Arrow()->SetBreakPoint(3, 1, 2);
    if (c.removeBase) source->Arrow()->RemoveBreakPoint(0);
    if (c.extraSize != 0) source->Arrow()->SetBreakPoint(c.extraSize, 7, 7);
    // Built by AssignCopyOf from the same arrow, so the copy's break points are compared with what
    // AssignCopyOf makes of a removed base record or an extra size, not with the raw source.
    ArrowPointClass expected;
    expected.AssignCopyOf(*source->Arrow());

    auto copy = std::make_unique<PointClass>();
    copy->CopyFrom(*source);
    EXPECT_TRUE(copy->Equals(*source));
    // The source is destroyed before the checks, so anything the copy still shared with it would
    // show up here.
    source.reset();
    EXPECT_EQ(copy->Name(), c.name);
    EXPECT_EQ(copy->GetNotch(), c.notch);
    ASSERT_TRUE(copy->HasArrow());
    EXPECT_EQ(copy->Arrow()->Name(), "grade");
    EXPECT_EQ(copy->Arrow()->BreakPoints(), expected.BreakPoints());
    // The copy is its own: it changes and goes without harm.
    copy->Arrow()->SetBreakPoint(5, 3, 3);
    copy->SetName("changed");
    // Size 6 has no break point of its own and takes the offset set at size 5.
    EXPECT_EQ(copy->Arrow()->GetDx(6), 3.0);
  }
}

TEST(PointTest, NameAndArrowComeAndGoIndependently) {
  PointClass point(0, 0, 'L');
  EXPECT_FALSE(point.HasName());
  EXPECT_EQ(point.Name(), "");
  point.SetName("");
  EXPECT_FALSE(point.HasName());
  EXPECT_FALSE(point.HasArrow());

  point.SetName("waist");
  EXPECT_FALSE(point.HasArrow());
  point.NewArrow(1, 2, "grade");
  point.RemoveArrow();
  EXPECT_FALSE(point.HasArrow());
  EXPECT_EQ(point.GetName(), "waist");

  // A reference to the name follows it while the point lives.
  const AnsiString& name = point.Name();
  point.NewArrow(1, 2, "grade");
  point.SetName("hip");
  EXPECT_EQ(name, "hip");
  point.SetName("");
  EXPECT_FALSE(point.HasName());
  EXPECT_EQ(name, "");
  ASSERT_TRUE(point.HasArrow());
  EXPECT_EQ(point.Arrow()->GetDy(0), 2.0);

  // Copying the attributes of a point without a name clears this one's.
  point.SetName("hip");
  // The temporary has no arrow, so only the name is cleared and the arrow stays.
  point.CopyAttributes(PointClass(0, 0, 'L'));
  EXPECT_FALSE(point.HasName());
  EXPECT_TRUE(point.HasArrow());
}

TEST(PointTest, NotchKeepsAnyValueAFileOrMacroGives) {
  // Files and macros may store kinds outside 0-5; they are written back unchanged.
  for (const NotchType kind : {0, 5, 6, 254, 255, 300, -1, 1 << 20}) {
    PointClass point(0, 0, 'L');
    point.SetNotch(kind);
    EXPECT_EQ(point.GetNotch(), kind);
  }
}

TEST(PointTest, EqualsIsTolerantOnPositionAndExactOnTheRest) {
  PointClass a(1, 2, 'L');
  // A difference of 1e-15 is within the position tolerance; 0.0001 further on is not.
  PointClass b(1 + 1e-15, 2, 'L');
  EXPECT_TRUE(a.SamePosition(b));
  EXPECT_TRUE(a.Equals(b));
  b.x = 1.0001;
  EXPECT_FALSE(a.Equals(b));
  b.x = 1;
  b.NewArrow(0, 0, "");
  // An arrow on only one side fails in both directions.
  EXPECT_FALSE(a.Equals(b));
  EXPECT_FALSE(b.Equals(a));
  a.NewArrow(0, 0, "");
  EXPECT_TRUE(a.Equals(b));
  b.SetName("other");
  EXPECT_FALSE(a.Equals(b));
}

TEST(PointTest, SetArrowAcceptsThePointsOwnArrow) {
  PointClass point;
  point.NewArrow(1, 2, "a");
  point.Arrow()->SetBreakPoint(4, 3, 4);
  // Setting a point's arrow from itself must leave the name and offsets intact.
  point.SetArrow(*point.Arrow());
  ASSERT_TRUE(point.HasArrow());
  EXPECT_EQ(point.Arrow()->Name(), "a");
  EXPECT_EQ(point.Arrow()->GetDx(0), 1.0);
  EXPECT_EQ(point.Arrow()->GetDy(4), 4.0);
}

TEST(PointTest, SetGradedPositionPlacesThePointInThatSize) {
  PointClass point(1, 1, 'L');
  point.SetGradedPosition(5, 5, 2);  // no arrow: nothing to set
  EXPECT_FALSE(point.HasArrow());
  point.NewArrow(0, 0, "");
  // From (1,1), placing the point at (3,0.5) in size 2 gives the offset (2,-0.5) there, while size
  // 1 keeps 0.
  point.SetGradedPosition(3, 0.5, 2);
  EXPECT_EQ(point.Arrow()->GetDx(2), 2.0);
  EXPECT_EQ(point.Arrow()->GetDy(2), -0.5);
  EXPECT_EQ(point.Arrow()->GetDx(1), 0.0);
}

void ArrowEverySize(PointClass& point, double dx, double dy) {
  // The base offset recorded by NewArrow holds for every size until a later break point.
  point.NewArrow(dx, dy, "");
}

TEST(PointTest, GradeBetweenKeepsThePlaceRelativeToTheReferencePoints) {
  // A stays, B moves 10 to the right from size 2 on: everything along AB doubles.
  PointClass a(0, 0, 'L');
  PointClass b(10, 0, 'L');
  ArrowEverySize(a, 0, 0);
  ArrowEverySize(b, 0, 0);
  b.Arrow()->SetBreakPoint(2, 10, 0);
  PointClass p(5, 5, 'L');
  p.SetName("P");
  // At size 2, A stays at 0 and B moves to 20, so AB doubles and P at (5,5) maps to (10,10), an
  // offset of (5,5). The arrow takes P's name and records sizes 0 and 2.
  ASSERT_TRUE(p.GradeBetween(&a, &b));
  ASSERT_TRUE(p.HasArrow());
  EXPECT_EQ(p.Arrow()->Name(), "P");
  ASSERT_EQ(p.Arrow()->BreakPoints().size(), 2u);
  EXPECT_NEAR(p.Arrow()->GetDx(0), 0, 1e-12);
  EXPECT_NEAR(p.Arrow()->GetDy(0), 0, 1e-12);
  EXPECT_NEAR(p.Arrow()->GetDx(2), 5, 1e-12);
  EXPECT_NEAR(p.Arrow()->GetDy(2), 5, 1e-12);
  EXPECT_EQ(p.Arrow()->BreakPoints()[1].size, 2);
}

TEST(PointTest, GradeBetweenCoincidentReferencesPutsThePointOnTheMovedReference) {
  PointClass a(0, 0, 'L');
  PointClass b(0, 0, 'L');
  ArrowEverySize(a, 1, 0);
  ArrowEverySize(b, 0, 0);
  PointClass p(2, 0, 'L');
  // A moves to (1,0) and B stays, so P at (2,0) gets offset -1 and lands on the moved A at every
  // size.
  ASSERT_TRUE(p.GradeBetween(&a, &b));
  for (int size = 0; size < kGradingSizes; ++size) {
    EXPECT_NEAR(p.Arrow()->GetDx(size), -1, 1e-12);
    EXPECT_NEAR(p.Arrow()->GetDy(size), 0, 1e-12);
  }
  EXPECT_EQ(p.Arrow()->BreakPoints().size(), 1u);  // only the base size recorded
}

TEST(PointTest, GradeBetweenOneReferenceCopiesItsOffsetsWhereverThePointLies) {
  PointClass a(3, 7, 'L');
  a.NewArrow(0.5, -0.5, "");
  a.Arrow()->SetBreakPoint(4, 1, 2);
  a.Arrow()->SetBreakPoint(9, -1, 0);
  PointClass p(-40, 12, 'L');
  // With both references the same point, P copies its offsets at every size, whatever its own
  // position.
  ASSERT_TRUE(p.GradeBetween(&a, &a));
  for (int size = 0; size < kGradingSizes; ++size) {
    EXPECT_EQ(p.Arrow()->GetDx(size), a.Arrow()->GetDx(size));
    EXPECT_EQ(p.Arrow()->GetDy(size), a.Arrow()->GetDy(size));
  }
}

TEST(PointTest, GradeBetweenNeedsTwoArrowedReferences) {
  PointClass a(0, 0, 'L');
  PointClass b(1, 0, 'L');
  PointClass p(2, 2, 'L');
  ArrowEverySize(a, 1, 1);
  // A reference without an arrow, or a null one, fails and leaves no arrow on P.
  EXPECT_FALSE(p.GradeBetween(&a, &b));
  EXPECT_FALSE(p.GradeBetween(&a, nullptr));
  EXPECT_FALSE(p.HasArrow());
  ArrowEverySize(b, 1, 1);
  // A point graded between itself and another reports success but keeps its own offsets.
  EXPECT_TRUE(a.GradeBetween(&a, &b));  // the point is a reference: unchanged
  EXPECT_EQ(a.Arrow()->GetDx(0), 1.0);
}

}  // namespace
