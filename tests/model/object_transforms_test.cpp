// Explosion into segments, offset copies and rotation.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model/drawing.h"
#include "tests/model/geometry_fixtures.h"
#include "tests/support/model_builders.h"

namespace {

using geometrytest::AddObjectTo;
using testsupport::ScopedCurrentDrawing;
using geometrytest::TypesOf;

// Pi to double precision; the quarter turn in the rotation test maps (x, y) to (-y, x).
constexpr double kPi = 3.141592653589793;

using Positions = std::vector<std::pair<double, double>>;

// Walks the point chain through Next until nullptr, so an object without points gives an empty
// list.
Positions PositionsOf(const ObjectClass& object) {
  Positions positions;
  for (const PointClass* p = object.FirstPoint(); p != nullptr; p = p->Next()) positions.emplace_back(p->x, p->y);
  return positions;
}

// The size check is an ASSERT, so a length mismatch ends only this helper before any index is
// read; the caller's later checks still run.
void ExpectPositionsNear(const ObjectClass& object, const Positions& expected, const char* name) {
  const Positions actual = PositionsOf(object);
  ASSERT_EQ(actual.size(), expected.size()) << name;
  for (std::size_t i = 0; i < actual.size(); ++i) {
    EXPECT_NEAR(actual[i].first, expected[i].first, 1e-12) << name << " point " << i;
    EXPECT_NEAR(actual[i].second, expected[i].second, 1e-12) << name << " point " << i;
  }
}

// Builds a closed triangle on layer 7 and a marker object after it, so the test can check both the
// copied layer and where the segments are inserted.
TEST(ExplodeSegmentsTest, ClosedTriangleAndACurve) {
  ScopedCurrentDrawing current;
  DrawingData& drawing = *current;
  ObjectClass* triangle = AddObjectTo(drawing, 'P', {{0, 0, 'L'}, {4, 0, 'L'}, {0, 3, 'L'}});
  triangle->layer = 7;
  ObjectClass* after = AddObjectTo(drawing, 'P', {{9, 9, 'L'}});
  // Each segment should come out as a two-point object that starts with an 'L' point and ends with
  // an 'O' point.
  EXPECT_TRUE(triangle->ExplodeSegments());
  // The triangle stays; its three segments follow it, before the next object.
  ASSERT_EQ(drawing.ObjectCount(), 5);
  std::vector<Positions> segments;
  ObjectClass* o = triangle->Next();
  for (int i = 0; i < 3; ++i, o = o->Next()) {
    EXPECT_EQ(TypesOf(*o), (std::vector<int>{'L', 'O'}));
    EXPECT_EQ(o->layer, 7);
    segments.push_back(PositionsOf(*o));
  }
  // The fourth object after the triangle is the marker object, so the segments sit directly behind
  // their source.
  EXPECT_EQ(o, after);
  // Because the triangle is closed, the third segment runs from (0,3) back to the first point
  // (0,0).
  EXPECT_EQ(segments, (std::vector<Positions>{{{0, 0}, {4, 0}}, {{4, 0}, {0, 3}}, {{0, 3}, {0, 0}}}));

  // The 'X' start, the 'C' point and the 'O' end come out together as one segment; the trailing
  // 'O' point starts no second one.
  ObjectClass* curve = AddObjectTo(drawing, 'P', {{0, 1, 'X'}, {0, 0, 'C'}, {1, 0, 'O'}});
  curve->ExplodeSegments();
  ASSERT_NE(curve->Next(), nullptr);
  EXPECT_EQ(TypesOf(*curve->Next()), (std::vector<int>{'X', 'C', 'O'}));
  EXPECT_EQ(curve->Next()->Next(), nullptr);  // the 'O' end starts no segment
}

TEST(AddOffsetCopyTest, MovesEveryPointOutwardByTheOffsetDistance) {
  ScopedCurrentDrawing current;
  DrawingData& drawing = *current;
  // Every copied point should move 0.5 outward along both axes, for example the corner (0,0) moves
  // to (-0.5,-0.5).
  drawing.OffsetDistance = 0.5;
  ObjectClass* clockwise = AddObjectTo(drawing, 'P', {{0, 0, 'L'}, {0, 1, 'L'}, {1, 1, 'L'}, {1, 0, 'L'}});
  ObjectClass* counter = AddObjectTo(drawing, 'P', {{0, 0, 'L'}, {1, 0, 'L'}, {1, 1, 'L'}, {0, 1, 'L'}});
  // The copy is appended as the drawing's last object, and the source keeps its points.
  ObjectClass* copy = drawing.AddOffsetCopy(clockwise);
  EXPECT_EQ(drawing.LastObject(), copy);
  ExpectPositionsNear(*copy, {{-0.5, -0.5}, {-0.5, 1.5}, {1.5, 1.5}, {1.5, -0.5}}, "clockwise");
  ExpectPositionsNear(*clockwise, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, "source untouched");
  // The same outward result for the opposite winding shows that the offset side does not depend on
  // point order.
  ExpectPositionsNear(*drawing.AddOffsetCopy(counter), {{-0.5, -0.5}, {1.5, -0.5}, {1.5, 1.5}, {-0.5, 1.5}},
                      "counter-clockwise");
}

TEST(RotateObjectTest, PointsAndArrowOffsetsTurnAboutTheCentre) {
  ScopedCurrentDrawing current;
  DrawingData& drawing = *current;
  ObjectClass* target = AddObjectTo(drawing, 'P', {{1, 0, 'L'}, {2, 0, 'L'}, {5, 5, 'L'}});
  ObjectClass* source = AddObjectTo(drawing, 'P', {{1, 0, 'L'}, {3, 1, 'L'}});
  target->FirstPoint()->NewArrow(0, 0, "A");
  target->FirstPoint()->Arrow()->SetBreakPoint(3, 0, 0);
  source->FirstPoint()->NewArrow(0.5, 0, "A");
  source->FirstPoint()->Arrow()->SetBreakPoint(3, 1, 0);
  // The second target point keeps its arrow: its source point has none.
  target->FirstPoint()->Next()->NewArrow(0.25, 0.25, "B");
  target->AddPlaidPoint(0, 0);
  source->AddPlaidPoint(0, 2);

  // Quarter turn about the origin. Each target point takes its paired source point rotated: (1,0)
  // gives (0,1) and (3,1) gives (-1,3). The arrow offsets (0.5,0) and (1,0) become (0,0.5) and
  // (0,1), and the plaid point (0,2) becomes (-2,0).
  drawing.RotateObject(target, source, kPi / 2, 0, 0);
  // Pairs while both chains last: the third target point stays.
  ExpectPositionsNear(*target, {{0, 1}, {-1, 3}, {5, 5}}, "points");
  const ArrowPointClass* arrow = target->FirstPoint()->Arrow();
  EXPECT_NEAR(arrow->GetDx(0), 0, 1e-15);
  EXPECT_NEAR(arrow->GetDy(0), 0.5, 1e-15);
  EXPECT_NEAR(arrow->GetDx(3), 0, 1e-15);
  EXPECT_NEAR(arrow->GetDy(3), 1, 1e-15);
  // The exact comparison shows the unpaired arrow of the second point is not recomputed.
  EXPECT_EQ(target->FirstPoint()->Next()->Arrow()->GetDx(0), 0.25);
  EXPECT_NEAR(target->PlaidPoints().First()->x, -2, 1e-15);
  EXPECT_NEAR(target->PlaidPoints().First()->y, 0, 1e-15);
}

TEST(RotateObjectTest, ATextTurnsOnceAlsoWhenItIsItsOwnSource) {
  ScopedCurrentDrawing current;
  DrawingData& drawing = *current;
  ObjectClass* text = AddObjectTo(drawing, 'T', {{2, 1, 'L'}});
  text->AddPlaidPoint(2, 2);
  text->SetAngle(0.25);
  // Rotation by 0.5 about (2,0): the relative offset (0,1) turns to (-sin 0.5, cos 0.5). The angle
  // goes from 0.25 to 0.75, so it is added only once even though target and source are the same
  // object.
  drawing.RotateObject(text, text, 0.5, 2, 0);
  EXPECT_NEAR(text->angle, 0.75, 1e-15);
  EXPECT_NEAR(text->FirstPoint()->x, 2 - std::sin(0.5), 1e-15);
  EXPECT_NEAR(text->FirstPoint()->y, std::cos(0.5), 1e-15);
  // A piece keeps its angle.
  ObjectClass* piece = AddObjectTo(drawing, 'P', {{1, 0, 'L'}});
  drawing.RotateObject(piece, piece, 0.5, 0, 0);
  EXPECT_EQ(piece->angle, 0);
}

TEST(RotatePointTest, APointAtTheCentreStaysAndTheAngleFollowsTheSource) {
  ScopedCurrentDrawing current;
  DrawingData& drawing = *current;
  ObjectClass* insert = AddObjectTo(drawing, 'I', {{3, 4, 'L'}});
  ObjectClass* saved = AddObjectTo(drawing, 'I', {{3, 4, 'L'}});
  saved->SetAngle(1);
  // The point lies on the centre (3,4), so it stays put. The insert's angle becomes the source's
  // angle plus the turn: 1 + 0.5 = 1.5.
  drawing.RotatePoint(insert, insert->FirstPoint(), saved, saved->FirstPoint(), 0.5, 3, 4);
  EXPECT_EQ(insert->FirstPoint()->x, 3);
  EXPECT_EQ(insert->FirstPoint()->y, 4);
  EXPECT_NEAR(insert->angle, 1.5, 1e-15);
  // Without objects only the point moves.
  drawing.RotatePoint(nullptr, insert->FirstPoint(), nullptr, saved->FirstPoint(), kPi, 0, 0);
  EXPECT_NEAR(insert->FirstPoint()->x, -3, 1e-12);
  EXPECT_NEAR(insert->angle, 1.5, 1e-15);
}

}  // namespace
