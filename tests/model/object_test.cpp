/*
 * Tests ObjectClass: the defaults a new object takes from the current drawing, point-chain editing
 * and ring navigation, the repair passes (NormalizePointTypes, RemoveDuplicatePoints,
 * SplitAtOpenPoints), copying and comparison, plaid points, notches, arrows, nearby-point searches
 * and selectability. AddOutline builds an outline from a string of point-type letters and names
 * its points p0, p1 and so on in order, while NamesOf and TypesOf read a chain back as
 * space-separated names or as letters. ExpectChainIntact checks that what an object keeps at hand
 * matches a walk of its chain, and the parameterised ChainEditTest runs it after each edit. Each
 * test installs a ScopedCurrentDrawing, since new objects take their settings from the current
 * drawing and repairs remove objects from it.
 */
#include "model/object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "model/drawing.h"
#include "tests/support/fake_drawing_interface.h"
#include "tests/support/model_builders.h"

namespace {

using testsupport::AddOutline;
using testsupport::AddPoints;
using testsupport::FakeDrawingInterface;
using testsupport::NamesOf;
using testsupport::ScopedCurrentDrawing;
using testsupport::ScopedDrawingNotifier;
using testsupport::TypesOf;

// The object is added to a drawing that is not current, yet it still takes the current drawing's
// line width, layer, style, colour, pattern, font and fill picture. Its other fields get fixed
// values: DimType 'A', copy 1, size and width 1, group 0, and an uncomputed unit extent.
TEST(ObjectTest, NewObjectTakesTheCurrentDrawingsSettingsWhateverDrawingHoldsIt) {
  ScopedCurrentDrawing current;
  current->LineWidth = 3;
  current->CurrentLayer = 5;
  current->LineStyle = 2;
  current->Color = ColorFromName("RED");
  current->SetFillPattern(PatternType("HATCH"));
  current->FillPicture = "cloth.bmp";
  current->TextFont = FontTypeClass("Vestrel");
  current->TextFont.TrueTypeIndex = 4;

  DrawingData other;  // not current
  ObjectClass* object = other.AddObject('T');
  EXPECT_EQ(object->type, 'T');
  EXPECT_EQ(object->GetLineWidth(), 3);
  EXPECT_EQ(object->layer, 5);
  EXPECT_EQ(object->GetLineStyle(), 2);
  EXPECT_EQ(object->color, ColorFromName("RED"));
  EXPECT_EQ(object->pattern.Name(), "HATCH");
  EXPECT_EQ(object->font.TrueTypeIndex, 4);
  EXPECT_EQ(object->fillPicture.name, "cloth.bmp");
  EXPECT_TRUE(object->fillPicture.flag1);
  EXPECT_FALSE(object->fillPicture.flag2 || object->fillPicture.flag3);
  EXPECT_EQ(object->DimType, 'A');
  EXPECT_EQ(object->copyNumber, 1);
  EXPECT_EQ(object->size, 1.0);
  EXPECT_EQ(object->width, 1.0);
  EXPECT_EQ(object->groupId, 0);
  EXPECT_FALSE(object->extent.computed);
  EXPECT_EQ(object->extent.right, 1.0);
  EXPECT_EQ(object->extent.top, 1.0);
}

// SetAngle adds a full turn to a negative angle: -pi/2 becomes 3pi/2.
TEST(ObjectTest, SettersNormaliseTheAngleAndMakeSelectionBoxes) {
  ScopedCurrentDrawing current;
  ObjectClass* object = current->AddObject('T');
  object->SetAngle(-std::numbers::pi / 2);
  EXPECT_DOUBLE_EQ(object->angle, 1.5 * std::numbers::pi);
  EXPECT_EQ(object->SetFont("Vestrel").Name, "Vestrel");

  // A helper object is a construction piece on layer -1, drawn cyan with width 1 and style 0.
  ObjectClass* box = current->AddHelperObject("ZoomWindow");
  EXPECT_EQ(box->Name(), "ZoomWindow");
  EXPECT_EQ(box->type, 'P');
  EXPECT_EQ(box->flags & ObjectClass::kConstructionFlag, ObjectClass::kConstructionFlag);
  EXPECT_EQ(box->layer, -1);
  EXPECT_EQ(box->color, ColorFromName("CYAN"));
  EXPECT_EQ(box->GetLineWidth(), 1);
  EXPECT_EQ(box->GetLineStyle(), 0);
}

TEST(ObjectTest, NavigationTreatsTheChainAsARing) {
  ScopedCurrentDrawing current;
  // In "LXCL", p1 starts a curve and p2 is its corner, so vertex walks step over p2.
  ObjectClass* object = AddOutline(*current, "LXCL");
  PointClass* p0 = object->FirstPoint();
  PointClass* p1 = p0->Next();
  PointClass* p2 = p1->Next();
  PointClass* p3 = object->LastPoint();

  EXPECT_EQ(object->NextPoint(p3), p0);
  EXPECT_EQ(object->PrevPoint(p0), p3);
  EXPECT_EQ(object->PrevPoint(p2), p1);
  EXPECT_EQ(object->NextVertex(p1), p3);  // skips the corner
  EXPECT_EQ(object->PrevVertex(p3), p1);
  // PointIndex counts from 1, so the third point, p2, is 3.
  EXPECT_EQ(object->PointIndex(p2), 3);

  PointClass stranger;
  EXPECT_EQ(object->NextPoint(&stranger), nullptr);
  EXPECT_EQ(object->PrevPoint(&stranger), nullptr);
  EXPECT_EQ(object->PointIndex(&stranger), 0);
  // A null point has no next point, but its previous point is the last one.
  EXPECT_EQ(object->NextPoint(nullptr), nullptr);
  EXPECT_EQ(object->PrevPoint(nullptr), p3);

  ObjectClass* dot = AddOutline(*current, "L");
  // In a one-point ring, the point is both its own next and its own previous.
  EXPECT_EQ(dot->NextPoint(dot->FirstPoint()), dot->FirstPoint());
  EXPECT_EQ(dot->PrevPoint(dot->FirstPoint()), dot->FirstPoint());
}

TEST(ObjectTest, ChainEditsKeepFirstAndLastRight) {
  ScopedCurrentDrawing current;
  ObjectClass* object = current->AddObject('P');
  PointClass* a = object->AddPoint(0, 0, 'L');
  a->SetName("a");
  PointClass* c = object->AddPoint(2, 0, 'L');
  c->SetName("c");
  // With a point given, AddPoint puts the new point after it instead of at the end.
  object->AddPoint(1, 0, 'L', a)->SetName("b");
  EXPECT_EQ(NamesOf(object), "a b c");

  PointClass stranger;
  // A point that is not in the chain is refused, and the count stays at 3.
  EXPECT_EQ(object->InsertPointAfter(&stranger), nullptr);
  EXPECT_EQ(object->PointCount(), 3);

  auto* front = new PointClass;
  front->SetName("front");
  object->LinkPointBefore(front, a);
  auto* tail = new PointClass;
  tail->SetName("tail");
  object->LinkPointBefore(tail, &stranger);  // not in the chain: appended
  EXPECT_EQ(NamesOf(object), "front a b c tail");
  EXPECT_EQ(object->LastPoint(), tail);

  // Unlinking the first point answers the new first point; the caller owns it.
  std::unique_ptr<PointClass> taken(front);
  EXPECT_EQ(object->UnlinkPoint(front), a);
  EXPECT_EQ(object->FirstPoint(), a);
  // Once out of the chain, front is a stranger, and a second unlink answers null.
  EXPECT_EQ(object->UnlinkPoint(front), nullptr);

  object->DeletePoint(tail);
  EXPECT_EQ(object->LastPoint(), c);
  object->DeletePoint(&stranger);  // not ours: left alone
  EXPECT_EQ(NamesOf(object), "a b c");

  ObjectClass* empty = current->AddObject('P');
  auto* only = new PointClass;
  // Linking into an empty object sets both its first and its last point.
  empty->LinkPointBefore(only, nullptr);
  EXPECT_EQ(empty->FirstPoint(), only);
  EXPECT_EQ(empty->LastPoint(), only);
}

// After any edit, what the object keeps at hand (the count, the last point, the
// ring neighbours, membership) agrees with a walk of its chain.
void ExpectChainIntact(const ObjectClass& object) {
  std::vector<PointClass*> chain;
  for (PointClass* p = object.FirstPoint(); p; p = p->Next()) chain.push_back(p);
  // The count and the last point are ASSERTed, so a broken chain stops the check before the
  // per-point loop.
  ASSERT_EQ(object.PointCount(), static_cast<int>(chain.size()));
  ASSERT_EQ(object.LastPoint(), chain.empty() ? nullptr : chain.back());
  const std::size_t n = chain.size();
  for (std::size_t i = 0; i < n; ++i) {
    EXPECT_TRUE(object.HasPoint(chain[i]));
    EXPECT_EQ(object.PointIndex(chain[i]), static_cast<int>(i + 1));
    // The modulo makes the ring wrap: the last point's next is the first, and in a one-point chain
    // both neighbours are the point itself; an empty chain skips the loop.
    EXPECT_EQ(object.NextPoint(chain[i]), chain[(i + 1) % n]);
    EXPECT_EQ(object.PrevPoint(chain[i]), chain[(i + n - 1) % n]);
  }
}

// An edit of the outline p0..p4 ("LLLLL"), which may use the other outline q0 q1 q2
// ("LLO"), and the names both hold afterwards.
struct ChainEdit {
  const char* name;
  // The edit gets both objects, so moves, copies and appends can use the second one.
  std::function<void(ObjectClass& object, ObjectClass& other)> edit;
  const char* names;
  const char* otherNames;
};

// gtest prints a parameter through this overload, so a failing case shows its name instead of raw
// bytes.
void PrintTo(const ChainEdit& c, std::ostream* os) { *os << c.name; }

PointClass* PointNamed(const ObjectClass& object, const std::string& name) {
  // A linear search through the chain; the first point with the name wins, and null means none has
  // it.
  for (PointClass* p : object.Points())
    if (p->Name() == name) return p;
  return nullptr;
}

// It returns the point it names, so it can wrap a call that creates a point.
PointClass* Named(PointClass* point, const char* name) {
  point->SetName(name);
  return point;
}

// Takes the point out and checks what the caller is handed; the point is freed.
void UnlinkAndCheck(ObjectClass& object, const char* name, const char* answer) {
  PointClass* point = PointNamed(object, name);
  // The point is wrapped before it is unlinked, so it is freed when the function returns, whatever
  // the checks find.
  std::unique_ptr<PointClass> taken(point);
  PointClass* result = object.UnlinkPoint(point);
  // A null answer prints as "none", so the expected value can be written as a plain name.
  EXPECT_EQ(result ? result->Name() : "none", answer);
  EXPECT_FALSE(object.HasPoint(point));
  // After the unlink, the object treats the point like a stranger: it has no neighbours, and a
  // second unlink answers null.
  EXPECT_EQ(object.NextPoint(point), nullptr);
  EXPECT_EQ(object.PrevPoint(point), nullptr);
  EXPECT_EQ(object.UnlinkPoint(point), nullptr);
}

class ChainEditTest : public ::testing::TestWithParam<ChainEdit> {};

TEST_P(ChainEditTest, KeepsCountLastPointAndRingRight) {
  // Each edit starts from a fresh five-point outline and a three-point outline, so no case depends
  // on another.
  const ChainEdit& c = GetParam();
  ScopedCurrentDrawing current;
  ObjectClass* object = AddOutline(*current, "LLLLL");
  ObjectClass* other = AddOutline(*current, "LLO");
  // Replacing the first letter turns p1 into q1 and so on, which keeps the two objects' names
  // apart.
  for (PointClass* q : other->Points()) q->SetName("q" + q->Name().substr(1));
  c.edit(*object, *other);
  EXPECT_EQ(NamesOf(object), c.names);
  EXPECT_EQ(NamesOf(other), c.otherNames);
  ExpectChainIntact(*object);
  ExpectChainIntact(*other);
  // The object still grows at its end.
  object->AddPoint(7, 7, 'L')->SetName("end");
  ExpectChainIntact(*object);
  EXPECT_EQ(object->LastPoint()->Name(), "end");
}

// The two objects' names when an edit leaves them unchanged.
const char* const kAll = "p0 p1 p2 p3 p4";
const char* const kOther = "q0 q1 q2";

// The last argument names each generated test after its ChainEdit, so a failure shows which edit
// broke the chain.
INSTANTIATE_TEST_SUITE_P(
    Edits, ChainEditTest,
    ::testing::Values(
        ChainEdit{"AddPointAtTheEnd",
                  [](ObjectClass& o, ObjectClass&) { Named(o.AddPoint(9, 9, 'L'), "n"); },
                  "p0 p1 p2 p3 p4 n", kOther},
        ChainEdit{"AddPointAfterTheLast",
                  [](ObjectClass& o, ObjectClass&) {
                    // Adding after the last point ends up the same as appending.
                    Named(o.AddPoint(9, 9, 'L', o.LastPoint()), "n");
                  },
                  "p0 p1 p2 p3 p4 n", kOther},
        ChainEdit{"AddPointAfterTheFirst",
                  [](ObjectClass& o, ObjectClass&) {
                    Named(o.AddPoint(9, 9, 'L', o.FirstPoint()), "n");
                  },
                  "p0 n p1 p2 p3 p4", kOther},
        ChainEdit{"AddPointAfterAnotherObjectsPoint",
                  [](ObjectClass& o, ObjectClass& other) {
                    // A point from another object is refused: the answer is null, and neither
                    // chain changes.
                    EXPECT_EQ(o.AddPoint(9, 9, 'L', other.FirstPoint()), nullptr);
                  },
                  kAll, kOther},
        ChainEdit{"InsertPointAfterAMiddlePoint",
                  [](ObjectClass& o, ObjectClass&) {
                    // InsertPointAfter answers the new point, so Named can label it.
                    Named(o.InsertPointAfter(PointNamed(o, "p2")), "n");
                  },
                  "p0 p1 p2 n p3 p4", kOther},
        ChainEdit{"LinkPointBeforeTheFirst",
                  [](ObjectClass& o, ObjectClass&) {
                    o.LinkPointBefore(Named(new PointClass, "n"), o.FirstPoint());
                  },
                  "n p0 p1 p2 p3 p4", kOther},
        ChainEdit{"LinkPointBeforeAMiddlePoint",
                  [](ObjectClass& o, ObjectClass&) {
                    o.LinkPointBefore(Named(new PointClass, "n"), PointNamed(o, "p3"));
                  },
                  "p0 p1 p2 n p3 p4", kOther},
        ChainEdit{"LinkPointBeforeTheLast",
                  [](ObjectClass& o, ObjectClass&) {
                    o.LinkPointBefore(Named(new PointClass, "n"), o.LastPoint());
                  },
                  "p0 p1 p2 p3 n p4", kOther},
        ChainEdit{"LinkPointBeforeNone",
                  [](ObjectClass& o, ObjectClass&) {
                    // With no point to link before, the new point is appended.
                    o.LinkPointBefore(Named(new PointClass, "n"), nullptr);
                  },
                  "p0 p1 p2 p3 p4 n", kOther},
        ChainEdit{"UnlinkTheFirstPoint",
                  [](ObjectClass& o, ObjectClass&) { UnlinkAndCheck(o, "p0", "p1"); },
                  "p1 p2 p3 p4", kOther},
        ChainEdit{"UnlinkAMiddlePoint",
                  [](ObjectClass& o, ObjectClass&) { UnlinkAndCheck(o, "p2", "p1"); },
                  "p0 p1 p3 p4", kOther},
        ChainEdit{"UnlinkTheLastPoint",
                  [](ObjectClass& o, ObjectClass&) { UnlinkAndCheck(o, "p4", "p3"); },
                  "p0 p1 p2 p3", kOther},
        ChainEdit{"UnlinkEveryPoint",
                  [](ObjectClass& o, ObjectClass&) {
                    // The predecessor, or the new first point for the first one.
                    UnlinkAndCheck(o, "p4", "p3");
                    UnlinkAndCheck(o, "p0", "p1");
                    UnlinkAndCheck(o, "p2", "p1");
                    // After p4, p0 and p2 are gone, the chain is p1 p3; p1 is now first, so the
                    // answer is the new first point, p3, and removing p3 leaves nothing.
                    UnlinkAndCheck(o, "p1", "p3");
                    UnlinkAndCheck(o, "p3", "none");
                  },
                  "", kOther},
        ChainEdit{"MovePointToAnotherObject",
                  [](ObjectClass& o, ObjectClass& other) {
                    PointClass* p = PointNamed(o, "p2");
                    o.UnlinkPoint(p);
                    // Unlinked, p2 can join the other object's end, where its next point wraps to
                    // q0.
                    other.LinkPointBefore(p, nullptr);
                    EXPECT_EQ(o.NextPoint(p), nullptr);
                    EXPECT_EQ(other.NextPoint(p), other.FirstPoint());
                    o.DeletePoint(p);  // not its point any more: left alone
                  },
                  "p0 p1 p3 p4", "q0 q1 q2 p2"},
        ChainEdit{"DeleteTheFirstPoint",
                  [](ObjectClass& o, ObjectClass&) { o.DeletePoint(o.FirstPoint()); },
                  "p1 p2 p3 p4", kOther},
        ChainEdit{"DeleteAMiddlePoint",
                  [](ObjectClass& o, ObjectClass&) { o.DeletePoint(PointNamed(o, "p3")); },
                  "p0 p1 p2 p4", kOther},
        ChainEdit{"DeleteTheLastPoint",
                  [](ObjectClass& o, ObjectClass&) { o.DeletePoint(o.LastPoint()); },
                  "p0 p1 p2 p3", kOther},
        ChainEdit{"DeleteAnotherObjectsPoint",
                  [](ObjectClass& o, ObjectClass& other) { o.DeletePoint(other.LastPoint()); },
                  kAll, kOther},
        ChainEdit{"DeleteAllPoints",
                  [](ObjectClass& o, ObjectClass&) { o.DeleteAllPoints(); }, "", kOther},
        ChainEdit{"AppendPoints",
                  [](ObjectClass& o, ObjectClass& other) { o.AppendPoints(&other); },
                  "p0 p1 p2 p3 q0 q1 q2", ""},
        ChainEdit{"Reverse", [](ObjectClass& o, ObjectClass&) { o.Reverse(); },
                  "p4 p3 p2 p1 p0", kOther},
        ChainEdit{"CopyFrom", [](ObjectClass& o, ObjectClass& other) { o.CopyFrom(other); },
                  kOther, kOther},
        ChainEdit{"RemoveDuplicatePoints",
                  [](ObjectClass& o, ObjectClass&) {
                    PointClass* p1 = PointNamed(o, "p1");
                    PointClass* p2 = PointNamed(o, "p2");
                    p2->x = p1->x;
                    p2->y = p1->y;
                    // With p2 on top of p1, the later point of the pair, p2, is dropped and true
                    // is answered.
                    EXPECT_TRUE(o.RemoveDuplicatePoints());
                  },
                  "p0 p1 p3 p4", kOther},
        ChainEdit{"NormalizePointTypes",
                  [](ObjectClass& o, ObjectClass&) {
                    PointNamed(o, "p3")->type = 'C';
                    PointNamed(o, "p4")->type = 'C';
                    // Of the two corners in a row at the end, only p4 is dropped.
                    EXPECT_TRUE(o.NormalizePointTypes(false));
                  },
                  "p0 p1 p2 p3", kOther}),
    [](const ::testing::TestParamInfo<ChainEdit>& info) { return std::string(info.param.name); });

TEST(ObjectTest, AppendPointsReplacesTheLastPointByTheOtherChain) {
  ScopedCurrentDrawing current;
  ObjectClass* first = AddOutline(*current, "LLL");
  ObjectClass* second = AddOutline(*current, "XCO");
  // "LLL" plus "XCO" gives "LLXCO": the first outline's last point is replaced by the whole second
  // chain, which is left with no points.
  first->AppendPoints(second);
  EXPECT_EQ(TypesOf(first), "LLXCO");
  EXPECT_EQ(second->PointCount(), 0);
  // The new last point ends the chain, with nothing after it.
  EXPECT_EQ(first->LastPoint()->Next(), nullptr);

  ObjectClass* dot = AddOutline(*current, "L");
  ObjectClass* line = AddOutline(*current, "LO");
  dot->AppendPoints(line);
  // Both names come from line: dot's only point was the one replaced.
  EXPECT_EQ(NamesOf(dot), "p0 p1");
  EXPECT_EQ(TypesOf(dot), "LO");
}

TEST(ObjectTest, ReverseKeepsCurvesAndTheOpenEnd) {
  ScopedCurrentDrawing current;
  ObjectClass* open = AddOutline(*current, "LXCO");
  // The curve p1 to p3 now runs p3 to p1, so p3 takes the X, p2 stays the corner, p1 becomes
  // plain, and the O stays on the last point, now p0.
  open->Reverse();
  EXPECT_EQ(NamesOf(open), "p3 p2 p1 p0");
  EXPECT_EQ(TypesOf(open), "XCLO");

  // A closed outline whose curve runs through the closing edge: its corner is the
  // last point, so after reversing it is the first one.
  ObjectClass* closed = AddOutline(*current, "LXC");
  closed->Reverse();
  EXPECT_EQ(NamesOf(closed), "p2 p1 p0");
  EXPECT_EQ(TypesOf(closed), "CLX");

  ObjectClass* empty = current->AddObject('P');
  // Reversing an empty object leaves it empty.
  empty->Reverse();
  EXPECT_EQ(empty->PointCount(), 0);
}

struct NormalizeCase {
  const char* types;
  bool wasOpen;
  // wasOpen asks for an open end: "LXLL" with it gives "LLLO", and without it gives "LLLL".
  const char* expected;  // nullptr: the object is removed from the drawing
};

void PrintTo(const NormalizeCase& c, std::ostream* os) {
  *os << c.types << (c.wasOpen ? " was open" : "");
}

class NormalizePointTypesTest : public ::testing::TestWithParam<NormalizeCase> {};

TEST_P(NormalizePointTypesTest, RepairsLetters) {
  const NormalizeCase& c = GetParam();
  ScopedCurrentDrawing current;
  ObjectClass* object = AddOutline(*current, c.types);
  // The answer tells whether the object survived; when it is removed, the drawing holds no
  // objects.
  const bool alive = object->NormalizePointTypes(c.wasOpen);
  if (!c.expected) {
    EXPECT_FALSE(alive);
    EXPECT_EQ(current->ObjectCount(), 0);
    return;
  }
  ASSERT_TRUE(alive);
  ASSERT_EQ(current->ObjectCount(), 1);
  EXPECT_EQ(TypesOf(object), c.expected);
}

// A point left alone by the repair keeps its letter; an inner O is moved to the end by rotating
// the chain; an outline with fewer than two points left is removed from the drawing.
INSTANTIATE_TEST_SUITE_P(
    Cases, NormalizePointTypesTest,
    ::testing::Values(NormalizeCase{"LXLL", false, "LLLL"},  // 'X' without its corner
                      NormalizeCase{"LXLL", true, "LLLO"},
                      NormalizeCase{"XCCL", false, "XCL"},   // a corner after a corner goes
                      NormalizeCase{"XCL", true, "XCO"},
                      NormalizeCase{"LLX", true, "LLO"},     // the closing curve has no corner
                      NormalizeCase{"LOLL", false, "LLLO"},  // one inner open point: rotated
                      NormalizeCase{"XC", true, nullptr},    // corner dropped, one point left
                      NormalizeCase{"LC", true, nullptr},
                      NormalizeCase{"C", false, nullptr}));

TEST(ObjectTest, NormalizeSplitsAtInnerOpenPoints) {
  ScopedCurrentDrawing current;
  ObjectClass* object = AddOutline(*current, "LOLLO");
  // Two O points give two outlines, "LO" and "LLO"; false means the original object is gone.
  EXPECT_FALSE(object->NormalizePointTypes(false));
  ASSERT_EQ(current->ObjectCount(), 2);
  EXPECT_EQ(TypesOf(current->FirstObject()), "LO");
  EXPECT_EQ(TypesOf(current->LastObject()), "LLO");
}

struct DuplicateCase {
  const char* types;
  std::vector<std::pair<double, double>> positions;
  // usable is what RemoveDuplicatePoints answers; positions replace the builder's default
  // coordinates.
  bool usable;
  const char* expected;
};

void PrintTo(const DuplicateCase& c, std::ostream* os) { *os << c.types; }

class RemoveDuplicatePointsTest : public ::testing::TestWithParam<DuplicateCase> {};

TEST_P(RemoveDuplicatePointsTest, MergesRepeatedPositions) {
  const DuplicateCase& c = GetParam();
  ScopedCurrentDrawing current;
  ObjectClass* object = AddOutline(*current, c.types, c.positions);
  EXPECT_EQ(object->RemoveDuplicatePoints(), c.usable);
  EXPECT_EQ(TypesOf(object), c.expected);
}

// An outline reduced to one point, as in "LL" at (3, 3), is not usable; the tiny curve also keeps
// its letters when refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemoveDuplicatePointsTest,
    ::testing::Values(
        DuplicateCase{"LLO", {{0, 0}, {1, 0}, {1, 0}}, true, "LO"},
        // The closing pair counts: the last point repeats the first.
        DuplicateCase{"LLL", {{0, 0}, {1, 0}, {0, 0}}, true, "LL"},
        // A repeated curve start drops the curve's corner too.
        DuplicateCase{"LXCL", {{0, 0}, {0, 0}, {1, 1}, {2, 0}}, true, "LL"},
        // A tiny curve of three points is not usable.
        DuplicateCase{"XCL", {{0, 0}, {0.05, 0}, {0.05, 0.05}}, false, "XCL"},
        DuplicateCase{"LL", {{3, 3}, {3, 3}}, false, "L"},
        DuplicateCase{"LLL", {{0, 0}, {1, 0}, {2, 0}}, true, "LLL"}));

TEST(ObjectTest, SplitAtOpenPointsReplacesTheObjectInPlace) {
  ScopedCurrentDrawing current;
  ObjectClass* before = AddOutline(*current, "L");
  ObjectClass* object = AddOutline(*current, "LOLLO");
  object->SetName("piece");
  object->layer = 4;
  ObjectClass* after = AddOutline(*current, "L");

  // The pieces take the original's place between before and after: the first keeps its name, and
  // the second copies its layer.
  EXPECT_FALSE(object->SplitAtOpenPoints());
  ASSERT_EQ(current->ObjectCount(), 4);
  ObjectClass* first = before->Next();
  ObjectClass* second = first->Next();
  EXPECT_EQ(second->Next(), after);
  EXPECT_EQ(NamesOf(first), "p0 p1");
  EXPECT_EQ(NamesOf(second), "p2 p3 p4");
  EXPECT_EQ(first->Name(), "piece");
  EXPECT_EQ(second->layer, 4);
}

struct SplitCase {
  const char* types;
  bool alive;                          // the object itself is still there
  std::vector<std::string> resulting;  // names of the drawing's objects' points
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.types; }

class SplitAtOpenPointsTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitAtOpenPointsTest, CutsAfterInnerOpenPoints) {
  const SplitCase& c = GetParam();
  ScopedCurrentDrawing current;
  ObjectClass* object = AddOutline(*current, c.types);
  // alive tells whether the original object is still there; each resulting outline with more than
  // one point must end in O.
  EXPECT_EQ(object->SplitAtOpenPoints(), c.alive);
  std::vector<std::string> resulting;
  for (ObjectClass* o : current->Objects()) resulting.push_back(NamesOf(o));
  EXPECT_EQ(resulting, c.resulting);
  for (ObjectClass* o : current->Objects()) {
    ExpectChainIntact(*o);
    if (o->PointCount() > 1) {
      EXPECT_EQ(o->LastPoint()->type, 'O') << NamesOf(o);
    }
  }
}

// "LOOL" drops the repeated p2 and rotates so the open p1 ends the chain; in "OLLO" the first
// point goes, because the last one repeats it.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitAtOpenPointsTest,
    ::testing::Values(
        SplitCase{"LOLOLO", false, {"p0 p1", "p2 p3", "p4 p5"}},
        SplitCase{"LOOL", true, {"p3 p0 p1"}},       // a repeated open point goes; rotated
        SplitCase{"OLLO", true, {"p1 p2 p3"}},       // the last open point repeats the first
        SplitCase{"LLLO", true, {"p0 p1 p2 p3"}},    // nothing to cut
        SplitCase{"OO", false, {}},                  // one point left: removed
        SplitCase{"O", true, {"p0"}}));              // too short to look at

TEST(ObjectTest, RepairNeverDeletesAnObjectThatTheCurrentDrawingDoesNotHold) {
  ScopedCurrentDrawing current;
  ObjectClass standalone('P');
  AddPoints(&standalone, "XC");
  // The "XC" outline open would be removed inside the drawing, as in the "XC" repair case; outside
  // it, the object survives with one point.
  EXPECT_TRUE(standalone.NormalizePointTypes(true));  // still ours to delete
  EXPECT_EQ(standalone.PointCount(), 1);
}

TEST(ObjectTest, CopyFromMakesAnIndependentDeepCopyWithoutTheFillPicture) {
  ScopedCurrentDrawing current;
  current->FillPicture = "current.bmp";
  ObjectClass* source = AddOutline(*current, "LXCO");
  source->SetName("front");
  source->text = "t";
  source->symbolName = "S";
  source->fillPicture.name = "source.bmp";
  source->FirstPoint()->NewArrow(0.5, 0, "A1");
  source->AddPlaidPoint(1, 1);
  source->SetMainPlaidPoint(source->AddPlaidPoint(2, 2));

  ObjectClass* copy = current->AddObject('P');
  // Points, arrows, plaid points, the main plaid point and the symbol name are all copied; the
  // fill picture's name comes from the current drawing, not from the source.
  copy->CopyFrom(*source);
  EXPECT_TRUE(copy->IsSameAs(*source));
  EXPECT_EQ(copy->symbolName, "S");
  EXPECT_EQ(copy->fillPicture.name, "current.bmp");
  ASSERT_NE(copy->MainPlaidPoint(), nullptr);
  EXPECT_EQ(copy->MainPlaidPoint()->x, 2);

  // Copying again replaces what the first copy made.
  copy->CopyFrom(*source);
  // A second copy replaces the first one: 2 plaid points and 4 points, not twice as many.
  EXPECT_EQ(copy->PlaidPoints().Count(), 2u);
  EXPECT_EQ(copy->PointCount(), 4);
  EXPECT_TRUE(copy->IsSameAs(*source));

  copy->FirstPoint()->Arrow()->SetDx(9, 0);
  copy->FirstPoint()->x = 7;
  // Changing the copy's arrow and point leaves the source as it was, so the copy shares neither.
  EXPECT_EQ(source->FirstPoint()->Arrow()->GetDx(0), 0.5);
  EXPECT_EQ(source->FirstPoint()->x, 0);
  EXPECT_FALSE(copy->IsSameAs(*source));
}

TEST(ObjectTest, IsSameAsIgnoresGroupUseLayerFlagAndCachedData) {
  ScopedCurrentDrawing current;
  ObjectClass* a = AddOutline(*current, "LLL");
  ObjectClass* b = current->AddObject('P');
  b->CopyFrom(*a);
  b->groupId = 3;
  b->color.UseLayer = !a->color.UseLayer;
  b->extent.computed = true;
  b->fillPicture.name = "other";
  // Group, the UseLayer colour flag, the computed flag and the fill picture name do not take part
  // in the comparison.
  EXPECT_TRUE(a->IsSameAs(*b));

  const std::vector<std::function<void(ObjectClass*)>> changes = {
      [](ObjectClass* o) { o->type = 'm'; },
      [](ObjectClass* o) { o->color.Blue = 7; },
      [](ObjectClass* o) { o->SetPattern(PatternType("SOLID")); },
      [](ObjectClass* o) { o->SetLineWidth(5); },
      [](ObjectClass* o) { o->layer = 9; },
      [](ObjectClass* o) { o->DimType = 'H'; },
      [](ObjectClass* o) { o->copyNumber = 2; },
      [](ObjectClass* o) { o->font.Name = "Arial"; },
      [](ObjectClass* o) { o->width = 2; },
      [](ObjectClass* o) { o->symbolName = "S"; },
      [](ObjectClass* o) { o->LastPoint()->type = 'O'; },
      [](ObjectClass* o) { o->AddPoint(5, 5, 'L'); },
      [](ObjectClass* o) { o->AddPlaidPoint(0, 0); },
  };
  for (std::size_t i = 0; i < changes.size(); ++i) {
    SCOPED_TRACE(i);
    ObjectClass* changed = current->AddObject('P');
    changed->CopyFrom(*a);
    // Each change is made on a fresh copy, so exactly one field differs, and SCOPED_TRACE shows
    // which index failed.
    changes[i](changed);
    EXPECT_FALSE(a->IsSameAs(*changed));
  }

  // Plaid points compare with their main-point role.
  ObjectClass* c = current->AddObject('P');
  c->CopyFrom(*a);
  c->AddPlaidPoint(0, 0);
  PointClass* second = c->AddPlaidPoint(1, 1);
  ObjectClass* d = current->AddObject('P');
  d->CopyFrom(*c);
  EXPECT_TRUE(c->IsSameAs(*d));
  c->SetMainPlaidPoint(second);
  // The same plaid points compare unequal once the main point differs.
  EXPECT_FALSE(c->IsSameAs(*d));
}

TEST(ObjectTest, MainPlaidPointFallsBackToTheFirstPlaidPoint) {
  ScopedCurrentDrawing current;
  ObjectClass* object = current->AddObject('P');
  EXPECT_EQ(object->MainPlaidPoint(), nullptr);
  PointClass* first = object->AddPlaidPoint(1, 1);
  PointClass* second = object->AddPlaidPoint(2, 2);
  object->SetMainPlaidPoint(second);
  EXPECT_EQ(object->MainPlaidPoint(), second);
  // Deleting the main plaid point makes MainPlaidPoint fall back to the first remaining one.
  EXPECT_TRUE(object->DeletePlaidPoint(second));
  EXPECT_EQ(object->MainPlaidPoint(), first);

  PointClass stranger;
  object->SetMainPlaidPoint(&stranger);  // not a plaid point: clears
  EXPECT_EQ(object->MainPlaidPoint(), first);
  // DeletePlaidPoint answers false for a point it does not hold.
  EXPECT_FALSE(object->DeletePlaidPoint(&stranger));
}

// A square run clockwise (y up) has a positive signed area.
const std::vector<std::pair<double, double>> kClockwiseSquare = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
// The same square run the other way, so its signed area is negative.
const std::vector<std::pair<double, double>> kCounterClockwiseSquare = {
    {0, 0}, {1, 0}, {1, 1}, {0, 1}};

TEST(ObjectTest, NotchDirectionFollowsTheOutlinesOrientation) {
  ScopedCurrentDrawing current;
  ObjectClass* ccw = AddOutline(*current, "LLLL", kCounterClockwiseSquare);
  PointClass* p = ccw->FirstPoint();
  // On the counter-clockwise square, setting notch 3 also sets the side to true; the clockwise
  // square below gets false instead.
  ccw->SetPointNotch(p, 3);
  EXPECT_EQ(p->GetNotch(), 3);
  EXPECT_TRUE(p->NotchDir);
  p->NotchDir = false;
  ccw->SetPointNotch(p, 6);  // removes the notch, still sets the side
  EXPECT_EQ(p->GetNotch(), 0);
  EXPECT_TRUE(p->NotchDir);
  p->NotchDir = false;
  ccw->SetPointNotch(p, 9);  // only the side
  EXPECT_EQ(p->GetNotch(), 0);
  EXPECT_TRUE(p->NotchDir);

  ObjectClass* cw = AddOutline(*current, "LLLL", kClockwiseSquare);
  for (PointClass* q : cw->Points()) q->NotchDir = true;
  // All four sides were set to true first, so any false left shows that UpdateNotchDirections
  // rewrote them.
  cw->UpdateNotchDirections();
  for (PointClass* q : cw->Points()) EXPECT_FALSE(q->NotchDir);

  ObjectClass* open = AddOutline(*current, "LLLO", kCounterClockwiseSquare);
  open->UpdateNotchDirections();  // open outlines keep their sides
  for (PointClass* q : open->Points()) EXPECT_FALSE(q->NotchDir);
}

TEST(ObjectTest, ArrowWalksAndCoincidence) {
  ScopedCurrentDrawing current;
  ObjectClass* object = AddOutline(*current, "LLLLL");
  std::vector<PointClass*> p(object->Points().begin(), object->Points().end());
  // The arrow searches include the point they start from, so with no arrows anywhere they answer
  // that point.
  EXPECT_EQ(object->PrevArrowPoint(p[2]), p[2]);  // no arrows: the point itself
  EXPECT_FALSE(object->ArrowsCoincide());

  p[1]->NewArrow(1, 0, "");
  p[3]->NewArrow(1, 0, "");
  EXPECT_EQ(object->ArrowCount(), 2);
  EXPECT_EQ(object->PrevArrowPoint(p[2]), p[1]);
  EXPECT_EQ(object->NextArrowPoint(p[2]), p[3]);
  EXPECT_EQ(object->NextArrowPoint(p[4]), p[1]);  // around the ring
  EXPECT_EQ(object->PrevArrowPoint(p[0]), p[3]);
  // p3 carries an arrow itself, so the search stops there and does not wrap round to p1.
  EXPECT_EQ(object->NextArrowPoint(p[3]), p[3]);

  EXPECT_FALSE(object->ArrowsCoincide());  // different places
  p[3]->x = p[1]->x;
  p[3]->y = p[1]->y + 1e-6;
  // Points 1e-6 apart count as one place when the arrows match; a different dx on one arrow breaks
  // the match.
  EXPECT_TRUE(object->ArrowsCoincide());
  p[3]->Arrow()->SetDx(1.5, 0);
  EXPECT_FALSE(object->ArrowsCoincide());
}

TEST(ObjectTest, FindPointNearAndNearestVertexPreferTheEarlierOnTies) {
  ScopedCurrentDrawing current;
  ObjectClass* object = AddOutline(*current, "LLLL", {{0, 0}, {2, 0}, {1, 1}, {1, -1}});
  // All four points are exactly 1 away, and the first in the chain, p0, wins.
  EXPECT_EQ(object->FindPointNear(1, 0, 1)->Name(), "p0");  // four at distance 1
  EXPECT_EQ(object->FindPointNear(2.5, 0, 0.5)->Name(), "p1");  // box ends included
  EXPECT_EQ(object->FindPointNear(5, 5, 1), nullptr);
  double distance = 0;
  // Of the four points, p2 at (1, 1) is nearest to (1.1, 0.9).
  EXPECT_EQ(NearestVertex(object, 1.1, 0.9, distance)->Name(), "p2");
  EXPECT_NEAR(distance, std::hypot(0.1, 0.1), 1e-12);
}

TEST(ObjectTest, SelectabilityFollowsVisibilityLocksAndGroups) {
  ScopedCurrentDrawing current;
  FakeDrawingInterface fake;
  // The fake decides visibility from the layers, so switching a layer off hides what is on it.
  fake.visible = FakeDrawingInterface::LayerVisibility(false);
  ScopedDrawingNotifier installed(&fake);

  ObjectClass* a = AddOutline(*current, "LL");
  a->layer = 2;
  ObjectClass* b = AddOutline(*current, "LL");
  b->layer = 7;
  EXPECT_TRUE(a->IsSelectable(true));

  current->Layer(2).layerOn = 0;
  EXPECT_FALSE(a->IsVisible());
  EXPECT_FALSE(a->IsSelectable(false));
  current->Layer(2).layerOn = 1;

  const int group = current->NewGroup();
  a->groupId = group;
  b->groupId = group;
  current->Layer(7).locked = true;
  EXPECT_TRUE(a->IsSelectable(false));  // its own layer is free
  // With true, the other objects in the group are checked as well, and b's layer 7 is locked.
  EXPECT_FALSE(a->IsSelectable(true));  // a partner's layer is locked

  ObjectClass* construction = current->AddHelperObject("MoveLine");
  current->Layer(0).locked = true;
  EXPECT_FALSE(construction->IsSelectable(false));  // layer -1 counts as layer 0
  current->Layer(0).layerOn = 0;
  // Layer -1 takes the locks of layer 0, but switching layer 0 off does not hide it.
  EXPECT_TRUE(construction->IsVisible());  // layer -1 is always on
}

TEST(ObjectTest, GroupHasOtherMarkerPiece) {
  ScopedCurrentDrawing current;
  ObjectClass* piece = AddOutline(*current, "LL", {}, 'm');
  // An ungrouped piece has no partners.
  EXPECT_FALSE(piece->GroupHasOtherMarkerPiece());
  const int group = current->NewGroup();
  piece->groupId = group;
  ObjectClass* partner = AddOutline(*current, "LL", {}, 'P');
  partner->groupId = group;
  EXPECT_FALSE(piece->GroupHasOtherMarkerPiece());
  // A piece does not count itself: only the 'P' partner sees the 'm' piece in the group.
  EXPECT_TRUE(partner->GroupHasOtherMarkerPiece());
}

}  // namespace
