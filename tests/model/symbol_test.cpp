/*
 * Tests symbol handling on DrawingData. DefineSymbol copies chosen objects into a named
 * SymbolClass, naming the parts "<symbol>_OBJ#n" and moving them so the given base point becomes
 * the origin. Copies drop arrows and turn outline types into 'P'. Inserts, which are 'I' objects
 * naming a symbol, are flattened into placed parts. ExpandInsertPart places one part of an insert
 * by its angle, size, width and insertion point, and ExplodeInsert appends one drawing object per
 * part. Each test runs in its own scoped current drawing.
 */
#include "model/symbol.h"

#include <gtest/gtest.h>

#include <numbers>
#include <vector>

#include "model/drawing.h"
#include "tests/support/model_builders.h"

namespace {

using testsupport::AddOutline;
using testsupport::ScopedCurrentDrawing;
using testsupport::TypesOf;

using Objects = std::vector<ObjectClass*>;

// Builds an insert: a one-point 'I' outline at the insertion point that names its symbol. The
// defaults of angle 0, size 1 and width 1 place parts unturned and unscaled.
ObjectClass* AddInsert(DrawingData& drawing, const AnsiString& symbol, double x, double y,
                       double angle = 0, double size = 1, double width = 1) {
  ObjectClass* insert = AddOutline(drawing, "L", {{x, y}}, 'I');
  insert->symbolName = symbol;
  insert->SetAngle(angle);
  insert->size = size;
  insert->width = width;
  return insert;
}

TEST(SymbolTest, DefineSymbolCopiesMovesAndNamesTheParts) {
  ScopedCurrentDrawing current;
  DrawingData& drawing = *current;
  ObjectClass* marker = AddOutline(drawing, "LLO", {{1, 1}, {3, 1}, {3, 2}}, 'm');
  marker->FirstPoint()->NewArrow(1, 1, "A");
  marker->AddPlaidPoint(2, 2);
  ObjectClass* text = AddOutline(drawing, "L", {{5, 5}}, 'T');
  text->text = "label";

  // The base point (1, 1) becomes the origin. The marker's first point (1, 1) becomes (0, 0), its
  // last point (3, 2) gets y 1, and the plaid point (2, 2) becomes (1, 1).
  drawing.DefineSymbol(Objects{marker, text}, "Tag", 1, 1);
  SymbolClass* symbol = drawing.FindSymbol("Tag");
  ASSERT_NE(symbol, nullptr);
  ASSERT_EQ(symbol->PartCount(), 2);
  ObjectClass* piece = symbol->Part(0);
  EXPECT_EQ(piece->type, 'P');
  EXPECT_EQ(piece->Name(), "Tag_OBJ#1");
  EXPECT_EQ(symbol->Part(1)->Name(), "Tag_OBJ#2");
  EXPECT_EQ(piece->FirstPoint()->x, 0);
  EXPECT_EQ(piece->LastPoint()->y, 1);
  EXPECT_EQ(piece->PlaidPoints().First()->x, 1);
  EXPECT_FALSE(piece->FirstPoint()->HasArrow());
  EXPECT_EQ(symbol->Part(1)->text, "label");
  // The selected objects stay as they were.
  EXPECT_EQ(marker->type, 'm');
  EXPECT_TRUE(marker->FirstPoint()->HasArrow());
  EXPECT_EQ(marker->FirstPoint()->x, 1);
}

TEST(SymbolTest, RedefiningKeepsOneSymbolWithTheNewParts) {
  ScopedCurrentDrawing current;
  DrawingData& drawing = *current;
  ObjectClass* a = AddOutline(drawing, "LLL");
  ObjectClass* b = AddOutline(drawing, "LLLL");
  drawing.DefineSymbol(Objects{a}, "S", 0, 0);
  // Defining under an existing name replaces that symbol's parts instead of adding a second
  // symbol.
  drawing.DefineSymbol(Objects{a, b}, "S", 0, 0);
  EXPECT_EQ(drawing.Symbols.Count(), 1u);
  EXPECT_EQ(drawing.FindSymbol("S")->PartCount(), 2);
}

TEST(SymbolTest, InsertsAreFlattenedIntoPlacedParts) {
  ScopedCurrentDrawing current;
  DrawingData& drawing = *current;
  ObjectClass* square = AddOutline(drawing, "LLLL", {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  square->AddPlaidPoint(0.5, 0.25);
  drawing.DefineSymbol(Objects{square}, "Square", 0, 0);
  // The insert places Square at (10, 0), and Outer's base (10, 0) moves it back. Square's (0, 1)
  // goes to (10, 1), then back to (0, 1). The plaid point is not placed, so it keeps (0.5, 0.25).
  ObjectClass* insert = AddInsert(drawing, "Square", 10, 0);
  drawing.DefineSymbol(Objects{insert}, "Outer", 10, 0);
  const SymbolClass* outer = drawing.FindSymbol("Outer");
  ASSERT_EQ(outer->PartCount(), 1);
  EXPECT_EQ(outer->Part(0)->type, 'P');
  EXPECT_TRUE(outer->Part(0)->symbolName.empty());
  EXPECT_EQ(outer->Part(0)->Name(), "Outer_OBJ#1");
  EXPECT_NEAR(outer->Part(0)->LastPoint()->x, 0, 1e-12);
  EXPECT_NEAR(outer->Part(0)->LastPoint()->y, 1, 1e-12);
  // Only the outline is placed and moved; plaid points keep the inner symbol's
  // coordinates.
  ASSERT_EQ(outer->Part(0)->PlaidPoints().Count(), 1u);
  EXPECT_EQ(outer->Part(0)->PlaidPoints().First()->x, 0.5);
  EXPECT_EQ(outer->Part(0)->PlaidPoints().First()->y, 0.25);
}

TEST(SymbolTest, RedefiningFromAnInsertOfTheSameSymbolUsesItsOldParts) {
  ScopedCurrentDrawing current;
  DrawingData& drawing = *current;
  ObjectClass* triangle = AddOutline(drawing, "LLL");
  ObjectClass* square = AddOutline(drawing, "LLLL");
  drawing.DefineSymbol(Objects{triangle, square}, "S", 0, 0);
  ObjectClass* insert = AddInsert(drawing, "S", 0, 0);
  ObjectClass* line = AddOutline(drawing, "LO");

  // The insert of S is expanded from S's old parts, the triangle and the square, before S is
  // replaced. Adding the line gives three parts.
  drawing.DefineSymbol(Objects{insert, line}, "S", 0, 0);
  ASSERT_EQ(drawing.Symbols.Count(), 1u);
  const SymbolClass* symbol = drawing.FindSymbol("S");
  ASSERT_EQ(symbol->PartCount(), 3);
  EXPECT_EQ(TypesOf(symbol->Part(0)), "LLL");
  EXPECT_EQ(TypesOf(symbol->Part(1)), "LLLL");
  EXPECT_EQ(TypesOf(symbol->Part(2)), "LO");
}

TEST(SymbolTest, ExpandInsertPartTurnsScalesAndMovesThePart) {
  ScopedCurrentDrawing current;
  DrawingData& drawing = *current;
  ObjectClass* line = AddOutline(drawing, "LO", {{0, 0}, {1, 0}});
  ObjectClass* label = AddOutline(drawing, "L", {{0, 0}}, 'T');
  label->SetAngle(0.25);
  drawing.DefineSymbol(Objects{line, label}, "S", 0, 0);

  struct Case {
    const char* what;
    double angle, size, width;
    double x1, y1;      // where the part point (1, 0) lands
    double textAngle;   // the placed text's angle
  };
  const double pi = std::numbers::pi;
  // Each case places part point (1, 0) from insertion point (10, 5). Turned by π/2 it becomes (0,
  // 1), so (10, 6). Width −1 mirrors x, so (9, 5), and the text angle 0.25 becomes 2π − 0.25.
  // Width 3 stretches x, so 10 + 3 = 13.
  for (const Case& c : {Case{"turned", pi / 2, 1, 1, 10, 6, 0.25 + pi / 2},
                        Case{"mirrored", 0, 1, -1, 9, 5, 2 * pi - 0.25},
                        Case{"scaled", 0, 2, 3, 13, 5, 0.25}}) {
    SCOPED_TRACE(c.what);
    ObjectClass* insert = AddInsert(drawing, "S", 10, 5, c.angle, c.size, c.width);
    ObjectClass target('P');
    // Part 0 is the line, part 1 the text; each call returns 1 for the one part placed into the
    // target.
    ASSERT_EQ(drawing.ExpandInsertPart(insert, &target, 0), 1);
    EXPECT_NEAR(target.FirstPoint()->x, 10, 1e-12);  // (0, 0) lands on the insertion point
    EXPECT_NEAR(target.FirstPoint()->y, 5, 1e-12);
    EXPECT_NEAR(target.LastPoint()->x, c.x1, 1e-12);
    EXPECT_NEAR(target.LastPoint()->y, c.y1, 1e-12);
    ObjectClass text('P');
    ASSERT_EQ(drawing.ExpandInsertPart(insert, &text, 1), 1);
    // The placed text takes type 'T' from the part even though the target starts as 'P'. It also
    // takes the insert's size and width.
    EXPECT_EQ(text.type, 'T');
    EXPECT_NEAR(text.angle, c.textAngle, 1e-12);
    EXPECT_EQ(text.size, c.size);
    EXPECT_EQ(text.width, c.width);
  }
}

TEST(SymbolTest, ExpandingBeyondThePartsOrWithoutASymbolGivesNothing) {
  ScopedCurrentDrawing current;
  DrawingData& drawing = *current;
  drawing.DefineSymbol(Objects{AddOutline(drawing, "LL")}, "S", 0, 0);
  ObjectClass* insert = AddInsert(drawing, "S", 1, 1);
  ObjectClass target('P');
  target.SetName("untouched");
  // Index 1 is past the single part, so the call returns 0 and leaves the target's name and points
  // as they were.
  EXPECT_EQ(drawing.ExpandInsertPart(insert, &target, 1), 0);
  EXPECT_EQ(target.Name(), "untouched");
  EXPECT_EQ(target.PointCount(), 0);

  // An insert naming an unknown symbol expands to nothing, and exploding it adds no objects.
  ObjectClass* missing = AddInsert(drawing, "Nowhere", 0, 0);
  EXPECT_EQ(drawing.ExpandInsertPart(missing, &target, 0), 0);
  const int before = drawing.ObjectCount();
  EXPECT_EQ(drawing.ExplodeInsert(missing), 0);
  EXPECT_EQ(drawing.ObjectCount(), before);
}

TEST(SymbolTest, ExplodeInsertAppendsOneObjectPerPart) {
  ScopedCurrentDrawing current;
  DrawingData& drawing = *current;
  Objects parts{AddOutline(drawing, "LL"), AddOutline(drawing, "LLL"), AddOutline(drawing, "LLLL")};
  drawing.DefineSymbol(parts, "Three", 0, 0);
  ObjectClass* insert = AddInsert(drawing, "Three", 2, 2);
  ObjectClass* last = drawing.LastObject();
  // Three parts plus the insert and the three originals: 4 objects become 7. The parts follow the
  // old last object in order, and the insert itself stays in the drawing.
  EXPECT_EQ(drawing.ExplodeInsert(insert), 3);
  EXPECT_EQ(drawing.ObjectCount(), 7);
  EXPECT_EQ(last->Next()->Name(), "Three_OBJ#1");
  EXPECT_EQ(drawing.LastObject()->Name(), "Three_OBJ#3");
  EXPECT_TRUE(drawing.HasObject(insert));
}

TEST(SymbolTest, CloneCopiesPartsAndRemoveObjectChecksMembership) {
  ScopedCurrentDrawing current;
  SymbolClass symbol("S");
  ObjectClass* part = symbol.AddObject('P');
  testsupport::AddPoints(part, "LLL");
  part->fillPicture.name = "pic.bmp";
  symbol.AddObject('T')->text = "x";

  // The clone keeps the name and copies each part, including the fill picture's name and the text.
  std::unique_ptr<SymbolClass> copy = symbol.Clone();
  EXPECT_EQ(copy->Name(), "S");
  ASSERT_EQ(copy->PartCount(), 2);
  EXPECT_TRUE(copy->Part(0)->IsSameAs(*part));
  EXPECT_EQ(copy->Part(0)->fillPicture.name, "pic.bmp");
  EXPECT_EQ(copy->Part(1)->text, "x");

  ObjectClass stranger('P');
  // RemoveObject ignores an object that is not a part and ignores null; only a real part lowers
  // the count.
  copy->RemoveObject(&stranger);
  copy->RemoveObject(nullptr);
  EXPECT_EQ(copy->PartCount(), 2);
  copy->RemoveObject(copy->Part(0));
  EXPECT_EQ(copy->PartCount(), 1);
  EXPECT_EQ(copy->FirstPart()->type, 'T');
}

}  // namespace
