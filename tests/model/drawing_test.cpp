/*
 * Tests DrawingData: its defaults, layer lookups and lock spreading, relinking of the object list,
 * group id allocation and group walks, the display toggles with their notifications, and Clone.
 * Clone's copies must equal the source object by object yet share nothing with it.
 * ScopedCurrentDrawing makes the drawing under test the current one, and ScopedDrawingNotifier
 * installs a FakeDrawingInterface that records each notification. BuildRichDrawing supplies a
 * drawing with every kind of content for the clone tests.
 */
#include "model/drawing.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/fake_drawing_interface.h"
#include "tests/support/model_builders.h"

namespace {

using testsupport::AddOutline;
using testsupport::FakeDrawingInterface;
using testsupport::NamesOf;
using testsupport::ScopedCurrentDrawing;
using testsupport::ScopedDrawingNotifier;

// Copies the object list into a vector in list order, so that a whole ordering can be checked with
// one EXPECT_EQ.
std::vector<ObjectClass*> ObjectsOf(const DrawingData& drawing) {
  return {drawing.Objects().begin(), drawing.Objects().end()};
}

TEST(DrawingTest, ConstructionGivesTheDocumentedDefaults) {
  DrawingData drawing;
  EXPECT_FALSE(drawing.Modified);
  EXPECT_TRUE(drawing.Color.UseLayer);
  EXPECT_EQ(drawing.FillPattern.Name(), "NONE");
  EXPECT_EQ(drawing.LineWidth, 1);
  EXPECT_EQ(drawing.NotchScale, 1.0);
  EXPECT_TRUE(drawing.PlaidPointsShown());
  EXPECT_FALSE(drawing.GridShown());
  EXPECT_EQ(drawing.GridSpacing, 1.0);
  EXPECT_EQ(drawing.TextFont.Name, "Vestrel");
  EXPECT_EQ(drawing.DimensionFont.Name, "Vestrel");
  EXPECT_EQ(drawing.MarkerArea.width, 36.0);
  EXPECT_EQ(drawing.MarkerArea.styleName, "Style name");
  EXPECT_EQ(drawing.MarkerArea.notes[2], " ");
  // A bare drawing's layers have empty names; names such as "Layer5" come only from a reset.
  EXPECT_EQ(drawing.Layer(5).name, "");
  EXPECT_TRUE(drawing.Layer(5).color.UseLayer);
  EXPECT_EQ(drawing.FirstObject(), nullptr);
}

TEST(DrawingTest, LayerLookups) {
  ScopedCurrentDrawing current;
  DrawingData& drawing = *current;
  // Layer() never fails on a bad index: -1 and 24 both return layer 0.
  EXPECT_EQ(&drawing.Layer(-1), &drawing.Layer(0));
  EXPECT_EQ(&drawing.Layer(24), &drawing.Layer(0));  // never outside the table
  EXPECT_EQ(drawing.LayerIndex("Layer1"), 1);
  EXPECT_EQ(drawing.LayerIndex("layer1"), -1);  // case counts
  drawing.Layer(0).layerOn = 0;
  // IsLayerOn does not fold -1 onto layer 0 the way Layer() does: -1 reports on while layer 0 is
  // off.
  EXPECT_TRUE(drawing.IsLayerOn(-1));
  EXPECT_FALSE(drawing.IsLayerOn(0));
  drawing.Layer(3).cutratio = 4;
  ObjectClass* object = drawing.AddObject('P');
  object->layer = 3;
  // ObjectCutRatio reads the cut ratio of the object's layer, here 4 from layer 3.
  EXPECT_EQ(drawing.ObjectCutRatio(object), 4);
  EXPECT_TRUE(drawing.IsObjectLayerOn(object));
}

// Groups chain the layers together: g1 joins layers 2 and 7, and g2 joins 7 and 9. Locking 2 locks
// 7 through g1, then 9 through g2 via layer 7. Layer 11 holds only an object of group 0, which has
// no partners, so it stays unlocked.
TEST(DrawingTest, LockingALayerLocksTheLayersOfGroupPartnersTransitively) {
  ScopedCurrentDrawing current;
  DrawingData& drawing = *current;
  auto onLayer = [&](int layer, int group) {
    ObjectClass* object = AddOutline(drawing, "LL");
    object->layer = layer;
    object->groupId = group;
  };
  const int g1 = drawing.NewGroup();
  const int g2 = drawing.NewGroup();
  onLayer(2, g1);
  onLayer(7, g1);
  onLayer(7, g2);
  onLayer(9, g2);
  onLayer(11, 0);

  drawing.ToggleLayerLock(2);
  for (int layer : {2, 7, 9}) EXPECT_TRUE(drawing.Layer(layer).locked) << layer;
  EXPECT_FALSE(drawing.Layer(11).locked);

  // Unlocking layer 9 spreads back along the same chain, so all three layers open again.
  drawing.SetLayerLock(9, false);
  for (int layer : {2, 7, 9}) EXPECT_FALSE(drawing.Layer(layer).locked) << layer;
}

TEST(DrawingTest, MoveObjectBeforeRelinksOrLinksObjects) {
  ScopedCurrentDrawing current;
  DrawingData& drawing = *current;
  ObjectClass* a = AddOutline(drawing, "L");
  ObjectClass* b = AddOutline(drawing, "L");
  ObjectClass* c = AddOutline(drawing, "L");

  // A null target moves the object to the end: a,b,c becomes b,c,a. Moving a before b gives a,b,c,
  // then moving c before b gives a,c,b.
  drawing.MoveObjectBefore(a, nullptr);
  EXPECT_EQ(ObjectsOf(drawing), (std::vector<ObjectClass*>{b, c, a}));
  drawing.MoveObjectBefore(a, b);
  EXPECT_EQ(ObjectsOf(drawing), (std::vector<ObjectClass*>{a, b, c}));
  drawing.MoveObjectBefore(c, b);
  EXPECT_EQ(ObjectsOf(drawing), (std::vector<ObjectClass*>{a, c, b}));
  EXPECT_EQ(drawing.LastObject(), b);

  // loose is not in the list yet, and stranger never joins it. The move must still link loose in,
  // at the end.
  auto* loose = new ObjectClass('P');
  ObjectClass stranger('P');
  drawing.MoveObjectBefore(loose, &stranger);  // before an unlisted object: at the end
  EXPECT_EQ(drawing.LastObject(), loose);

  // With a single object, moving it to the end must keep the first and last pointers on it.
  DrawingData single;
  ObjectClass* only = single.AddObject('P');
  single.MoveObjectBefore(only, nullptr);
  EXPECT_EQ(single.FirstObject(), only);
  EXPECT_EQ(single.LastObject(), only);

  // UnlinkObject reports whether the object was in the list, so a second unlink of c returns
  // false. c is deleted by the test only after it is unlinked.
  EXPECT_TRUE(drawing.UnlinkObject(c));
  EXPECT_FALSE(drawing.UnlinkObject(c));
  delete c;
  EXPECT_EQ(ObjectsOf(drawing), (std::vector<ObjectClass*>{a, b, loose}));
}

TEST(DrawingTest, NewGroupTakesTheSmallestFreeIdAndGoesFirst) {
  DrawingData drawing;
  // An empty table gives id 1. With 1, 2 and 4 taken, the smallest free id is 3, and it is placed
  // at Groups.At(0). With 1 to 4 taken, the next id is 5.
  EXPECT_EQ(drawing.NewGroup(), 1);
  drawing.AddGroup(std::make_shared<GroupClass>(2, "two"));
  drawing.AddGroup(std::make_shared<GroupClass>(4, "four"));
  EXPECT_EQ(drawing.NewGroup(), 3);
  EXPECT_EQ(drawing.Groups.At(0)->id, 3);
  EXPECT_EQ(drawing.NewGroup(), 5);
  drawing.SetGroupName(4, "renamed");
  // Naming an id with no table entry changes nothing, and GroupName of such an id gives "".
  drawing.SetGroupName(99, "nobody");
  EXPECT_EQ(drawing.GroupName(4), "renamed");
  EXPECT_EQ(drawing.GroupName(99), "");
}

TEST(DrawingTest, GroupWalksSeeOnlyGroupsOfTheTable) {
  ScopedCurrentDrawing current;
  DrawingData& drawing = *current;
  const int empty = drawing.NewGroup();   // 1, no members
  const int second = drawing.NewGroup();  // 2
  const int third = drawing.NewGroup();   // 3; table order 3, 2, 1
  ObjectClass* a = AddOutline(drawing, "L");
  ObjectClass* b = AddOutline(drawing, "L");
  ObjectClass* c = AddOutline(drawing, "L");
  ObjectClass* orphan = AddOutline(drawing, "L");
  a->groupId = second;
  b->groupId = third;
  c->groupId = second;
  orphan->groupId = 5;  // no table entry

  // GroupMember counts from 1 in list order: group 2's first member is a, its second c, and it has
  // no third.
  EXPECT_EQ(drawing.GroupMember(second, 1), a);
  EXPECT_EQ(drawing.GroupMember(second, 2), c);
  EXPECT_EQ(drawing.GroupMember(second, 3), nullptr);
  EXPECT_EQ(drawing.GroupMember(5, 1), nullptr);
  // Group 5 has no table entry, so GroupMember finds no member. GroupHasObjects still answers from
  // the objects themselves.
  EXPECT_TRUE(drawing.GroupHasObjects(5));

  // The walk follows the table order 3, 2, 1 and returns 0 past the end or for an unknown id.
  EXPECT_EQ(drawing.FirstGroupId(), third);
  EXPECT_EQ(drawing.NextGroupId(third), second);
  EXPECT_EQ(drawing.NextGroupId(second), 0);  // the empty group is skipped
  EXPECT_EQ(drawing.NextGroupId(42), 0);

  // Members counted group by group in table order, then in list order.
  EXPECT_EQ(drawing.GroupedObjectIndex(b), 0);
  EXPECT_EQ(drawing.GroupedObjectIndex(a), 1);
  EXPECT_EQ(drawing.GroupedObjectIndex(c), 2);
  // orphan also gets 0, because group 5 is not in the table walk.
  EXPECT_EQ(drawing.GroupedObjectIndex(orphan), 0);

  // Only group 1 is empty at first. Once b leaves group 3, that group empties too, and the second
  // removal leaves group 2 first.
  drawing.RemoveEmptyGroups();
  EXPECT_EQ(drawing.Groups.Count(), 2u);
  EXPECT_EQ(drawing.Groups.Find(empty), nullptr);
  drawing.RemoveFromGroup(b);
  drawing.RemoveEmptyGroups();
  EXPECT_EQ(drawing.FirstGroupId(), second);
}

TEST(DrawingTest, TogglesFlipTheirSwitchAndTellTheInterface) {
  DrawingData drawing;
  FakeDrawingInterface fake;
  ScopedDrawingNotifier installed(&fake);
  // Each toggle reports its new state, so two toggles record true then false and leave offset
  // lines off.
  drawing.ToggleOffsetLines();
  drawing.ToggleOffsetLines();
  EXPECT_FALSE(drawing.OffsetLines());
  EXPECT_FALSE(drawing.MarkerAreaShown());
  drawing.ToggleVertices();
  drawing.ToggleMarkerArea();
  // Plaid points start shown, so this toggle reports false. Vertices report a second value, false
  // here.
  drawing.TogglePlaidPoints();
  drawing.TogglePointNames();
  drawing.ToggleGrid();
  drawing.ToggleYardageGrid();
  using N = FakeDrawingInterface::Notification;
  EXPECT_EQ(fake.notifications,
            (std::vector<N>{{"OffsetLines", true}, {"OffsetLines", false}, {"Vertices", true, false},
                            {"MarkerArea", true}, {"PlaidPoints", false}, {"PointNames", true},
                            {"Grid", true}, {"YardageGrid", true}}));
  EXPECT_TRUE(drawing.VerticesShown() && drawing.MarkerAreaShown() && drawing.PointNamesShown() &&
              drawing.GridShown() && drawing.YardageGridOn && !drawing.PlaidPointsShown());
}

TEST(DrawingTest, MarkTwoPointObjectsOpenAndCollectObjectsNotIn) {
  ScopedCurrentDrawing current;
  DrawingData& drawing = *current;
  ObjectClass* line = AddOutline(drawing, "LL");
  ObjectClass* marker = AddOutline(drawing, "LL", {}, 'm');
  ObjectClass* text = AddOutline(drawing, "LL", {}, 'T');
  ObjectClass* triangle = AddOutline(drawing, "LLL");
  // Only the two-point piece and the two-point marker have their last point type changed from L to
  // O. The text and the three-point outline are left as they were.
  drawing.MarkTwoPointObjectsOpen();
  EXPECT_EQ(testsupport::TypesOf(line), "LO");
  EXPECT_EQ(testsupport::TypesOf(marker), "LO");
  EXPECT_EQ(testsupport::TypesOf(text), "LL");
  EXPECT_EQ(testsupport::TypesOf(triangle), "LLL");

  // The clone is a snapshot. After it, one object is added and the triangle's last point is moved.
  // CollectObjectsNotIn then gathers, in list order, the objects with no equal counterpart in the
  // snapshot: the triangle and the added outline.
  std::unique_ptr<DrawingData> before = drawing.Clone();
  ObjectClass* added = AddOutline(drawing, "LLLL");
  triangle->LastPoint()->x += 1;
  TIDoubleListImp<ObjectClass> changed(false);
  drawing.CollectObjectsNotIn(*before, changed);
  EXPECT_EQ(std::vector<ObjectClass*>(changed.begin(), changed.end()),
            (std::vector<ObjectClass*>{triangle, added}));
}

// A three-part symbol, a text, a dimension, an insert and two grouped pieces with
// grading arrows, plaid points and a fill picture.
void BuildRichDrawing(DrawingData& drawing) {
  // Layers are reset first so they carry names. Every drawing-wide field below is set away from
  // its default so that Clone must carry each one.
  ResetDrawingLayers(&drawing, "Layer");
  drawing.Layer(3).name = "Front";
  drawing.Layer(3).locked = true;
  drawing.Layer(4).cutratio = 2;
  drawing.Notes = "Created on a Monday";
  drawing.FillPicture = "denim.bmp";
  drawing.NotchScale = 1.5;
  drawing.OffsetDistance = 0.625;
  drawing.YardageUnit = 54;
  drawing.ArrowAboutLayer = 3;
  drawing.BackgroundPicture = "back.bmp";
  drawing.MarkerArea.fabricName = "Denim";
  drawing.MarkerArea.nestle = true;
  drawing.CurrentLayer = 4;
  drawing.Modified = true;

  ObjectClass* rect = AddOutline(drawing, "LLLO");
  ObjectClass* tri = AddOutline(drawing, "LLL");
  ObjectClass* circle = AddOutline(drawing, "XCXC");
  drawing.DefineSymbol(std::vector<ObjectClass*>{rect, tri, circle}, "Logo", 1, 1);
  // The three parts are deleted from the drawing after DefineSymbol, so the symbol must keep parts
  // of its own.
  for (ObjectClass* o : {rect, tri, circle}) drawing.DeleteObject(o);

  const int group = drawing.NewGroup();
  drawing.SetGroupName(group, "Bodice");
  // Group 7 gets no members; it exists only to test table order in the copy.
  drawing.AddGroup(std::make_shared<GroupClass>(7, "Sleeve"));
  for (const char* name : {"Front", "Back"}) {
    ObjectClass* piece = AddOutline(drawing, "LXCLL");
    piece->SetName(name);
    piece->groupId = group;
    // The two pieces also carry a picture fill, arrows on the first and last points with a break
    // point on the first, a notch and two plaid points, the second one main.
    piece->fillPicture = {"plaid.bmp", false, true, true, 0.5, 2.0};
    piece->SetPattern(PatternType("PICTURE"));
    piece->FirstPoint()->NewArrow(0.25, 0, "A1");
    piece->FirstPoint()->Arrow()->SetBreakPoint(4, 0.5, 0.125);
    piece->FirstPoint()->SetNotch(2);
    piece->LastPoint()->NewArrow(0, 0.5, "A2");
    piece->AddPlaidPoint(1, 1);
    piece->SetMainPlaidPoint(piece->AddPlaidPoint(2, 1));
  }
  ObjectClass* text = AddOutline(drawing, "L", {{3, 4}}, 'T');
  text->text = "CUT 2";
  text->size = 0.5;
  text->SetAngle(0.3);
  ObjectClass* dimension = AddOutline(drawing, "LLL", {{0, 0}, {4, 4}, {0, 2}}, 'D');
  dimension->DimType = 'H';
  ObjectClass* insert = AddOutline(drawing, "L", {{10, 5}}, 'I');
  insert->symbolName = "Logo";
  insert->SetAngle(0.5);
  insert->size = 2;
  insert->width = 3;
  // This object is last in the list, so when Clone leaves it out the remaining objects still pair
  // up by index.
  drawing.AddObject('P');  // an object without points
}

TEST(DrawingCloneTest, CopyEqualsTheSourceObjectByObjectAndSharesNothing) {
  ScopedCurrentDrawing current;
  DrawingData& source = *current;
  BuildRichDrawing(source);

  // A box measured before a point moved is out of date until the copy is made.
  source.RecomputeExtents();
  source.FirstObject()->LastPoint()->x -= 7;
  // The stored box of the first object is stale when Clone runs, since its last point was moved
  // after RecomputeExtents.
  std::unique_ptr<DrawingData> copy = source.Clone();

  std::vector<ObjectClass*> from = ObjectsOf(source);
  std::vector<ObjectClass*> to = ObjectsOf(*copy);
  // The source holds two pieces, the text, the dimension, the insert and the pointless object, six
  // in all. The copy holds five of them.
  ASSERT_EQ(from.size(), 6u);
  ASSERT_EQ(to.size(), 5u);  // the object without points is left out
  for (std::size_t i = 0; i < to.size(); ++i) {
    SCOPED_TRACE(i);
    // Each copy is a distinct object that IsSameAs its source. Group id and fill picture fields
    // are also compared one by one.
    EXPECT_NE(to[i], from[i]);
    EXPECT_TRUE(to[i]->IsSameAs(*from[i]));
    EXPECT_EQ(to[i]->groupId, from[i]->groupId);
    EXPECT_EQ(to[i]->fillPicture.name, from[i]->fillPicture.name);
    EXPECT_EQ(to[i]->fillPicture.flag2, from[i]->fillPicture.flag2);
    EXPECT_EQ(to[i]->fillPicture.value2, from[i]->fillPicture.value2);
    EXPECT_TRUE(to[i]->extent.computed);
    // Both boxes are measured afresh, the source's too, and are the same box.
    ObjectExtent fresh;
    ComputeObjectExtent(fresh, to[i]);
    for (const ObjectExtent* box : {&to[i]->extent, &from[i]->extent}) {
      EXPECT_EQ(box->top, fresh.top);
      EXPECT_EQ(box->bottom, fresh.bottom);
      EXPECT_EQ(box->right, fresh.right);
      EXPECT_EQ(box->left, fresh.left);
    }
  }

  ASSERT_EQ(copy->Symbols.Count(), 1u);
  const SymbolClass* symbol = copy->FindSymbol("Logo");
  ASSERT_NE(symbol, nullptr);
  ASSERT_EQ(symbol->PartCount(), 3);
  for (int n = 0; n < 3; ++n)
    EXPECT_TRUE(symbol->Part(n)->IsSameAs(*source.FindSymbol("Logo")->Part(n)));
  // The copy's symbol is a separate object with equal parts.
  EXPECT_NE(symbol, source.FindSymbol("Logo"));

  ASSERT_EQ(copy->Groups.Count(), 2u);
  // The copy keeps the table order: 7 first, then group 1 "Bodice".
  EXPECT_EQ(copy->Groups.At(0)->id, 7);  // table order kept
  EXPECT_EQ(copy->GroupName(1), "Bodice");
  EXPECT_NE(copy->Groups.At(0).get(), source.Groups.At(0).get());

  EXPECT_EQ(copy->Layer(3).name, "Front");
  EXPECT_TRUE(copy->Layer(3).locked);
  EXPECT_EQ(copy->Layer(4).cutratio, 2);
  EXPECT_EQ(copy->Notes, source.Notes);
  EXPECT_EQ(copy->FillPicture, "denim.bmp");
  EXPECT_EQ(copy->NotchScale, 1.5);
  EXPECT_EQ(copy->OffsetDistance, 0.625);
  EXPECT_EQ(copy->YardageUnit, 54);
  EXPECT_EQ(copy->ArrowAboutLayer, 3);
  EXPECT_EQ(copy->BackgroundPicture, "back.bmp");
  EXPECT_EQ(copy->MarkerArea.fabricName, "Denim");
  EXPECT_TRUE(copy->MarkerArea.nestle);
  EXPECT_EQ(copy->CurrentLayer, 4);
  EXPECT_TRUE(copy->Modified);

  // Changing the copy leaves the source untouched.
  ObjectClass* front = to[0];
  front->FirstPoint()->x = 99;
  front->FirstPoint()->Arrow()->SetDx(5, 4);
  front->SetName("Changed");
  copy->Layer(3).name = "Other";
  copy->FindSymbol("Logo")->Part(0)->FirstPoint()->y = 42;
  copy->NewGroup();
  // In the copy ids 1 and 7 are taken, so the new group gets 2 and goes first, while the source
  // table still counts two groups.
  EXPECT_EQ(copy->Groups.At(0)->id, 2);  // a new group goes first in the copy
  EXPECT_EQ(from[0]->FirstPoint()->x, 0);
  // 0.5 is the dx given at break point 4 by SetBreakPoint(4, 0.5, 0.125) in BuildRichDrawing.
  EXPECT_EQ(from[0]->FirstPoint()->Arrow()->GetDx(4), 0.5);
  EXPECT_EQ(from[0]->Name(), "Front");
  EXPECT_EQ(source.Layer(3).name, "Front");
  EXPECT_NE(source.FindSymbol("Logo")->Part(0)->FirstPoint()->y, 42);
  EXPECT_EQ(source.Groups.Count(), 2u);
  // Destroying the copy must leave the source's arrows in place.
  copy.reset();
  EXPECT_TRUE(from[0]->FirstPoint()->HasArrow());
}

// Copies of copies outlive their sources, and a point moved from a copy into the
// source outlives the copy. The outline spans several slabs of points and of their
// extra fields, so that blocks of every drawing share slabs that empty and go back.
TEST(DrawingCloneTest, CopiesOfCopiesKeepEveryPointAfterTheirSourcesAreGone) {
  // 1500 points, with odd ones getting long names, every fifth a notch of 300+i and every third an
  // arrow. For i=3 that is arrow "A3" with break points {0,0.5,0.25} and {4,3,2}; the first comes
  // from NewArrow's two values.
  constexpr int kPoints = 1500;
  auto nameOf = [](int i) {
    return (i % 2 ? "a point name longer than short text " : "P") + std::to_string(i);
  };
  auto expectOutline = [&](const DrawingData& drawing) {
    const ObjectClass* outline = drawing.FirstObject();
    ASSERT_NE(outline, nullptr);
    ASSERT_EQ(outline->PointCount(), kPoints);
    int i = 0;
    for (const PointClass* p = outline->FirstPoint(); p; p = p->Next(), ++i) {
      ASSERT_EQ(p->x, i);
      ASSERT_EQ(p->Name(), nameOf(i));
      ASSERT_EQ(p->GetNotch(), i % 5 == 0 ? 300 + i : 0);
      ASSERT_EQ(p->HasArrow(), i % 3 == 0);
      if (p->HasArrow()) {
        ASSERT_EQ(p->Arrow()->Name(), "A" + std::to_string(i));
        ASSERT_EQ(p->Arrow()->BreakPoints(),
                  (std::vector<ArrowBreakPoint>{{0, 0.5, 0.25}, {4, 1.0 * i, 2.0}}));
      }
    }
  };
  auto source = std::make_unique<DrawingData>();
  ObjectClass* outline = source->AddObject('P');
  for (int i = 0; i < kPoints; ++i) {
    PointClass* p = outline->AddPoint(i, 0, 'L');
    p->SetName(nameOf(i));
    if (i % 5 == 0) p->SetNotch(300 + i);
    if (i % 3 == 0) {
      p->NewArrow(0.5, 0.25, "A" + std::to_string(i));
      p->Arrow()->SetBreakPoint(4, i, 2);
    }
  }

  // Each drawing is destroyed before its clone is checked, so the copies must hold everything on
  // their own.
  std::unique_ptr<DrawingData> copy = source->Clone();
  std::unique_ptr<DrawingData> copyOfCopy = copy->Clone();
  source.reset();
  expectOutline(*copy);
  copy.reset();
  expectOutline(*copyOfCopy);

  // A point handed from a copy to the drawing it was made from stays whole.
  std::unique_ptr<DrawingData> third = copyOfCopy->Clone();
  ObjectClass* tail = copyOfCopy->AddObject('P');
  tail->AddPoint(kPoints, 0, 'L')->SetName("given way");
  tail->AppendPoints(third->FirstObject());  // takes every point of the copy's outline
  third.reset();
  ASSERT_EQ(tail->PointCount(), kPoints);  // its own last point gave way to the others
  EXPECT_EQ(tail->LastPoint()->Name(), nameOf(kPoints - 1));
  EXPECT_EQ(tail->FirstPoint()->Arrow()->Name(), "A0");
}

// The symbol is used by two inserts. PurgeSymbols removes both inserts and the symbol, keeps the
// plain outline and marks the drawing modified.
TEST(DrawingTest, PurgeSymbolsRemovesInsertsAndTheLibrary) {
  ScopedCurrentDrawing current;
  DrawingData& drawing = *current;
  ObjectClass* plain = AddOutline(drawing, "LLL");
  drawing.DefineSymbol(std::vector<ObjectClass*>{plain}, "Mark", 0, 0);
  for (int i = 0; i < 2; ++i) {
    ObjectClass* insert = AddOutline(drawing, "L", {}, 'I');
    insert->symbolName = "Mark";
  }
  EXPECT_TRUE(drawing.IsSymbolUsed(drawing.FindSymbol("Mark")));
  drawing.PurgeSymbols();
  EXPECT_EQ(ObjectsOf(drawing), (std::vector<ObjectClass*>{plain}));
  EXPECT_TRUE(drawing.Symbols.IsEmpty());
  EXPECT_TRUE(drawing.Modified);
}

}  // namespace
