/*
 * Tests how drawing objects, their points and arrows, and the symbol library are written to YAML
 * and read back with the program's own reader. Writing goes through ObjectToYaml,
 * ObjectAttributesToYaml, PointToYaml, PointAttributesToYaml and SymbolsToYaml, which give line
 * lists. Reading goes through ObjectFromYaml, PointFromYaml and SymbolsFromYaml, which take parsed
 * nodes. The helpers tie the two directions together: ReadBack writes an object, parses the lines
 * and fills a fresh object of the letter its "Type" names. The tests check key order per kind,
 * written values, locale-independent numbers, round trips through IsSameAs, and that a bad map
 * throws a named error and leaves the element as it was. Each test makes its own drawing with
 * ScopedCurrentDrawing.
 */
#include "model/object_yaml.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/yaml_reader.h"
#include "model/drawing.h"
#include "model/symbol.h"
#include "platform/text_conversion.h"
#include "tests/support/model_builders.h"
#include "tests/support/test_env.h"

namespace {

using testsupport::AddOutline;
using testsupport::ScopedCurrentDrawing;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// The keys of the lines at the list's own level, in order.
std::vector<std::string> TopKeys(const pYamlStringList& list) {
  // Skips blank lines, indented lines and sequence items, so nested colour values and point items
  // never count. The key is the text before the first colon, and a line without a colon yields the
  // whole line.
  std::vector<std::string> keys;
  for (const AnsiString& line : list->Lines()) {
    if (line.empty() || line[0] == ' ' || line[0] == '-') continue;
    keys.push_back(line.substr(0, line.find(':')));
  }
  return keys;
}

// The lines parsed by the program's reader; the root of the result.
pYamlNode Parse(const pYamlStringList& lines) {
  // Builds the parsed tree straight from a written line list, so tests read exactly what the
  // writer produced.
  Yaml document(lines);
  return document.Root();
}

// Parses free text, used for hand-made maps that the writer would never produce.
pYamlNode ParseText(const std::string& text) {
  Yaml document;
  document.ParseText(text);
  return document.Root();
}

// The object written, read back by the program's reader and filled into a new
// object of the drawing, made with the letter of its "Type".
ObjectClass* ReadBack(DrawingData& drawing, const ObjectClass* object) {
  pYamlNode map = Parse(ObjectToYaml(object, &drawing));
  // The new object's letter comes from the written "Type" word. A kind written as "Poly" therefore
  // comes back as 'P', and a kind that writes no "Type" key gets the letter for an absent word.
  ObjectClass* copy = drawing.AddObject(YamlTypeLetter(YamlTextValue(*map, "Type")));
  ObjectFromYaml(copy, *map);
  return copy;
}

TEST(ObjectYamlTest, KeysOfEachKindInWrittenOrder) {
  ScopedCurrentDrawing drawing;
  // A group with a name adds a "Group" key after "GroupId". The unnamed group writes only
  // "GroupId", and group 0 writes neither.
  const int named = drawing->NewGroup();
  drawing->SetGroupName(named, "Bodice");
  const int unnamed = drawing->NewGroup();
  struct Case {
    ObjectType type;
    int group;
    std::vector<std::string> keys;
  };
  // Expected top-level keys per kind in written order. The 'Q' kind writes no "Type" and none of
  // the kind-specific keys, only the common ones and the positions.
  const Case cases[] = {
      {'P', named,
       {"Name", "Layer", "Color", "GroupId", "Group", "Type", "Pattern", "LineWidth", "LineStyle",
        "StartPos", "EndPos", "Points"}},
      {'m', unnamed,
       {"Name", "Layer", "Color", "GroupId", "Type", "Pattern", "LineWidth", "LineStyle", "StartPos",
        "EndPos", "Points"}},
      {'T', 0,
       {"Name", "Layer", "Color", "Type", "Size", "Angle", "Text", "Font", "StartPos", "EndPos",
        "Width", "Points"}},
      {'D', 0, {"Name", "Layer", "Color", "Type", "DimType", "StartPos", "EndPos", "Points"}},
      {'I', 0,
       {"Name", "Layer", "Color", "Type", "StartPos", "EndPos", "Height", "Width", "Angle",
        "SymbolName", "Points"}},
      {'Q', 0, {"Name", "Layer", "Color", "StartPos", "EndPos", "Points"}},
  };
  for (const Case& c : cases) {
    ObjectClass* object = drawing->AddObject(c.type);
    object->SetGroupId(c.group);
    EXPECT_THAT(TopKeys(ObjectToYaml(object)), ElementsAreArray(c.keys)) << char(c.type);
    // The attribute part ends where the positions begin.
    std::vector<std::string> attributes(c.keys.begin(),
                                        std::find(c.keys.begin(), c.keys.end(), "StartPos"));
    EXPECT_THAT(TopKeys(ObjectAttributesToYaml(object)), ElementsAreArray(attributes)) << char(c.type);
  }
}

TEST(ObjectYamlTest, ObjectValuesAsWritten) {
  ScopedCurrentDrawing drawing;
  // A helper object is expected to be written with layer -1 and a colour map whose nested lines
  // are indented by two spaces.
  ObjectClass* helper = drawing->AddHelperObject("box");
  helper->StartPos = 4;
  ObjectClass* marker = drawing->AddObject('m');
  marker->SetPattern(PatternType("HATCH"));
  // Line style 2 is written by its name, and the dimension type 'H' is written as its character
  // code, 72.
  marker->SetLineStyle(2);
  marker->SetLineWidth(3);
  ObjectClass* dimension = drawing->AddObject('D');
  dimension->DimType = 'H';

  const std::vector<AnsiString> helperLines = ObjectToYaml(helper)->Lines();
  EXPECT_THAT(std::vector<AnsiString>(helperLines.begin(), helperLines.begin() + 8),
              ElementsAre("Name: box", "Layer: -1", "Color: ", "  red: 0", "  blue: 192",
                          "  green: 192", "  name: CYAN", "  useLayer: 0"));
  EXPECT_THAT(helperLines, ::testing::Contains("StartPos: 4"));
  EXPECT_THAT(helperLines, ::testing::Contains("Points: "));
  // "Points: " is the last line and has no items after it, because the helper has no points.
  EXPECT_EQ(helperLines.back(), "Points: ");  // no items for an object without points

  const std::vector<AnsiString> markerLines = ObjectToYaml(marker)->Lines();
  EXPECT_THAT(markerLines, ::testing::IsSupersetOf({"Type: Poly", "Pattern: HATCH", "LineWidth: 3",
                                                    "LineStyle: CENTER_LINE"}));
  EXPECT_THAT(ObjectToYaml(dimension)->Lines(), ::testing::Contains("DimType: 72"));
}

TEST(ObjectYamlTest, PointMapWithArrowAndPositions) {
  ScopedCurrentDrawing drawing;
  ObjectClass* object = drawing->AddObject('P');
  object->layer = 5;
  object->StartPos = 2;
  object->EndPos = 3;
  PointClass* point = object->AddPoint(1.5, -2, 'X');
  point->SetName("Hip");
  point->SetNotch(4);
  point->NotchDir = true;
  point->StartPos = 7;
  // The name passed to NewArrow does not appear in the written lines. The arrow is written as a
  // base record at layer 0 followed by the break point at layer 4.
  point->NewArrow(0.125, 0, "ignored");
  point->Arrow()->SetBreakPoint(4, -1, 0.5);

  // With an object given, the point's keys are followed by the object's positions ("StartObjPos",
  // "EndObjPos") and the object's layer 5. "EndPos" shows -1 because it was never set.
  EXPECT_THAT(PointToYaml(point, object)->Lines(),
              ElementsAre("Name: Hip", "X: 1.5", "Y: -2", "NotchDir: 1", "Notch: 4", "Arrow: ",
                          "- Layer: 0", "  X: 0.125", "  Y: 0", "- Layer: 4", "  X: -1", "  Y: 0.5",
                          "PointType: Xarc", "StartPos: 7", "EndPos: -1", "StartObjPos: 2",
                          "EndObjPos: 3", "Layer: 5"));
  // Without an object (a selection record) the map ends with the point's own keys.
  EXPECT_EQ(PointToYaml(point, nullptr)->Lines().back(), "PointType: Xarc");
  point->RemoveArrow();
  point->type = 0;
  // With the arrow removed and type 0 or 'I', no "PointType" line is written, so "Notch" ends the
  // map.
  EXPECT_EQ(PointToYaml(point, nullptr)->Lines().back(), "Notch: 4");
  point->type = 'I';
  EXPECT_EQ(PointToYaml(point, nullptr)->Lines().back(), "Notch: 4");
  // A corner never shows a notch.
  point->type = 'C';
  // The stored notch is 4, but a corner is written with notch 0.
  EXPECT_THAT(PointAttributesToYaml(point)->Lines(), ::testing::Contains("Notch: 0"));
}

TEST(ObjectYamlTest, NumbersUseAPointWhateverTheLocale) {
  testsupport::ScopedCommaLocale comma;
  // The test is skipped, not failed, on machines without a comma-decimal locale.
  if (!comma.active()) GTEST_SKIP() << "no comma-decimal locale on this machine";
  ScopedCurrentDrawing drawing;
  // Fifteen significant digits are written: 1234.56789012345678 becomes 1234.56789012346, and 1e-7
  // becomes 1E-7. The read-back value equals the rounded text, with a point as the separator
  // despite the locale.
  ObjectClass* object = AddOutline(*drawing, "L", {{1234.56789012345678, 1e-7}});
  EXPECT_THAT(PointAttributesToYaml(object->FirstPoint())->Lines(),
              ::testing::IsSupersetOf({"X: 1234.56789012346", "Y: 1E-7"}));
  ObjectClass* copy = ReadBack(*drawing, object);
  EXPECT_DOUBLE_EQ(copy->FirstPoint()->x, 1234.56789012346);
  EXPECT_DOUBLE_EQ(copy->FirstPoint()->y, 1e-7);
}

TEST(ObjectYamlTest, EachKindReadsBackTheSame) {
  ScopedCurrentDrawing drawing;
  // The type string gives one point type per character, and the kind defaults to 'P'.
  ObjectClass* piece = AddOutline(*drawing, "LXCO", {{0, 0}, {3, 0}, {3, 2}, {0.25, 2.5}});
  piece->SetName("Back");
  piece->layer = 3;
  piece->color = ColorFromName("MAGENTA");
  piece->SetPattern(PatternType("SLASH"));
  piece->SetLineStyle(4);
  piece->SetLineWidth(2);
  piece->FirstPoint()->SetNotch(5);
  piece->FirstPoint()->NotchDir = true;
  piece->LastPoint()->NewArrow(0.5, -0.25, "");
  piece->LastPoint()->Arrow()->SetBreakPoint(6, 1, 0.75);

  ObjectClass* text = AddOutline(*drawing, "O", {{2, 1}}, 'T');
  text->SetText("Cut 2");
  text->size = 0.75;
  text->width = 0.6;
  text->SetAngle(4.5);

  ObjectClass* dimension = AddOutline(*drawing, "LLL", {{0, 0}, {4, 0}, {2, -1}}, 'D');
  dimension->DimType = 'V';

  ObjectClass* insert = AddOutline(*drawing, "L", {{5, 5}}, 'I');
  insert->size = 2;
  insert->width = 3;
  insert->SetAngle(0.5);
  insert->SetSymbolName("Logo");

  for (const ObjectClass* object : {piece, text, dimension, insert}) {
    const ObjectClass* copy = ReadBack(*drawing, object);
    EXPECT_EQ(copy->type, object->type);
    // IsSameAs compares the whole object, so each kind must survive writing and reading with
    // nothing lost.
    EXPECT_TRUE(copy->IsSameAs(*object)) << char(object->type);
  }
  // Spot checks of what IsSameAs covers only by equality.
  const ObjectClass* textCopy = ReadBack(*drawing, text);
  EXPECT_DOUBLE_EQ(textCopy->width, 0.6);
  const ObjectClass* insertCopy = ReadBack(*drawing, insert);
  EXPECT_EQ(insertCopy->symbolName, "Logo");
  EXPECT_DOUBLE_EQ(insertCopy->size, 2);
  EXPECT_DOUBLE_EQ(insertCopy->width, 3);
  const PointClass* arrowed = ReadBack(*drawing, piece)->LastPoint();
  ASSERT_TRUE(arrowed->HasArrow());
  // The arrow comes back as the layer-0 base record plus the break point at layer 6, and its empty
  // name is kept.
  EXPECT_THAT(arrowed->Arrow()->BreakPoints(),
              ElementsAre(ArrowBreakPoint{0, 0.5, -0.25}, ArrowBreakPoint{6, 1, 0.75}));
  EXPECT_EQ(arrowed->Arrow()->Name(), "");
}

TEST(ObjectYamlTest, MarkerPieceComesBackAsPiece) {
  ScopedCurrentDrawing drawing;
  // The marker is written with "Type: Poly", so it reads back as a 'P' piece with its pattern,
  // width and point types kept.
  ObjectClass* marker = AddOutline(*drawing, "LLL", {}, 'm');
  marker->SetPattern(PatternType("SOLID"));
  marker->SetLineWidth(4);
  const ObjectClass* copy = ReadBack(*drawing, marker);
  EXPECT_EQ(copy->type, 'P');
  EXPECT_EQ(copy->pattern.Name(), "SOLID");
  EXPECT_EQ(copy->GetLineWidth(), 4);
  EXPECT_EQ(testsupport::TypesOf(copy), "LLL");
}

TEST(ObjectYamlTest, TextsKeepBlanksQuotesColonsAndLineBreaks) {
  ScopedCurrentDrawing drawing;
  // These values have leading and trailing blanks, quotes, a colon followed by a blank, a leading
  // dash, a line break, a lone pipe and a byte above 127. Each must come back unchanged in the
  // object name, the text and the point name.
  for (const AnsiString& value :
       {AnsiString(" lead and trail "), AnsiString("\"quoted\""), AnsiString("a: b"),
        AnsiString("- dash"), AnsiString("first\nsecond"), AnsiString("|"), AnsiString("caf\xE9")}) {
    ObjectClass* text = AddOutline(*drawing, "O", {{1, 1}}, 'T');
    text->SetName(value);
    text->SetText(value);
    text->FirstPoint()->SetName(value);
    const ObjectClass* copy = ReadBack(*drawing, text);
    EXPECT_EQ(copy->Name(), value);
    EXPECT_EQ(copy->text, value);
    EXPECT_EQ(copy->FirstPoint()->Name(), value);
  }
}

TEST(ObjectYamlTest, TypeLetters) {
  struct Case {
    const char* word;
    int letter;
  };
  // "Sx" maps to 'I' as "Symbol" does, "marker" maps to 'm', and an empty word maps to 0.
  const Case cases[] = {{"Poly", 'P'}, {"Text", 'T'}, {"Dim", 'D'},    {"Symbol", 'I'},
                        {"Sx", 'I'},   {"marker", 'm'}, {"Other", 'O'}, {"", 0}};
  for (const Case& c : cases) EXPECT_EQ(YamlTypeLetter(c.word), c.letter) << c.word;
}

TEST(ObjectYamlTest, PointTypesAndCornerNotchReadBack) {
  ScopedCurrentDrawing drawing;
  struct Case {
    const char* word;
    int type;
  };
  const Case cases[] = {{"Open", 'O'}, {"Closed", 'L'}, {"Xarc", 'X'},
                        {"Corner", 'C'}, {"Insertion", 'I'}, {"closed", 0}, {nullptr, 0}};
  for (const Case& c : cases) {
    std::string text = "Name: q\nX: 1\nY: 2\nNotchDir: 0\nNotch: 3\n";
    if (c.word) text += std::string("PointType: ") + c.word + "\n";
    PointClass point;
    PointFromYaml(&point, *ParseText(text));
    EXPECT_EQ(point.type, c.type) << (c.word ? c.word : "(none)");
    EXPECT_EQ(point.GetNotch(), c.type == 'C' ? 0 : 3);
  }
  // The notch of a corner stays stored: it shows once the point is no corner.
  PointClass corner;
  // The corner keeps its stored notch of 2 and its NotchDir; GetNotch returns 2 once the type is
  // no longer 'C'.
  PointFromYaml(&corner, *ParseText("X: 0\nY: 0\nNotchDir: 1\nNotch: 2\nPointType: Corner\n"));
  EXPECT_TRUE(corner.NotchDir);
  corner.type = 'L';
  EXPECT_EQ(corner.GetNotch(), 2);
}

TEST(ObjectYamlTest, ArrowFormsAndBaseRecord) {
  // The written sequence, the map form with "BreakPoint", and no size-0 record.
  const char* const forms[] = {
      "Arrow: \n- Layer: 2\n  X: 1\n  Y: 0.5\n",
      "Arrow: \n  BreakPoint: \n  - Layer: 2\n    X: 1\n    Y: 0.5\n",
  };
  for (const char* form : forms) {
    PointClass point;
    PointFromYaml(&point, *ParseText(std::string("X: 0\nY: 0\nNotchDir: 0\nNotch: 0\n") + form));
    ASSERT_TRUE(point.HasArrow()) << form;
    EXPECT_THAT(point.Arrow()->BreakPoints(),
                ElementsAre(ArrowBreakPoint{0, 0, 0}, ArrowBreakPoint{2, 1, 0.5}))
        << form;
  }
  // An arrow key without items still gives the point an arrow.
  PointClass bare;
  // An "Arrow" key without items yields just the base record.
  PointFromYaml(&bare, *ParseText("X: 0\nY: 0\nNotchDir: 0\nNotch: 0\nArrow: \n"));
  ASSERT_TRUE(bare.HasArrow());
  EXPECT_THAT(bare.Arrow()->BreakPoints(), ElementsAre(ArrowBreakPoint{0, 0, 0}));
}

TEST(ObjectYamlTest, ObjectWithoutTypeReadsOnlyCommonKeys) {
  ScopedCurrentDrawing drawing;
  drawing->LineWidth = 6;
  ObjectClass* object = drawing->AddObject('P');
  // With no "Type" key, only the common keys are read. The bad "LineWidth" text is not read, so
  // the width stays at the drawing's default of 6.
  ObjectFromYaml(object, *ParseText(
                             "Name: x\nLayer: 2\nColor: \n  red: 1\n  blue: 2\n  green: 3\n"
                             "  useLayer: 0\nLineWidth: bad\nPoints: \n"));
  EXPECT_EQ(object->Name(), "x");
  EXPECT_EQ(object->layer, 2);
  // The red, blue and green values from the map are 1, 2 and 3; the initializer lists them as red,
  // green, blue after the useLayer flag.
  EXPECT_EQ(object->color, (DrawColor{false, 1, 3, 2}));
  EXPECT_EQ(object->GetLineWidth(), 6);
  EXPECT_EQ(object->PointCount(), 0);
}

// Bad input gives an error that names what is wrong, and the element keeps what
// it had.
TEST(ObjectYamlTest, BadMapsGiveClearErrors) {
  // Common keys that are all valid, so the later cases reach the keys that come after them.
  const std::string common = "Name: n\nLayer: 1\nColor: \n  red: 0\n  blue: 0\n  green: 0\n  useLayer: 1\n";
  const std::string point = "- Name: p\n  X: 1\n  Y: 2\n  NotchDir: 0\n  Notch: 0\n";
  struct Case {
    const char* label;
    std::string text;
    const char* message;
    bool typeError;
    // The name stays "before" whenever the failure lies among the common keys, and becomes "n"
    // once those keys have been stored.
    const char* nameAfter;  // the first values are stored together or not at all
    // When the second point fails, the first point stays and the failed one is not added. A
    // failing arrow removes its own point.
    int pointsAfter;        // a point that fails is not left behind
  };
  // Item numbers in the messages count from 1, and nested failures are prefixed with their path,
  // for example "Points item 1: Arrow item 1: ".
  const Case cases[] = {
      {"layer missing", "Name: n\nPoints: \n", "\"Layer\" is missing", false, "before", 0},
      {"layer not a number", "Name: n\nLayer: one\n",
       "\"Layer\": 'one' is not a valid integer value", false, "before", 0},
      {"colour missing", "Name: n\nLayer: 1\n", "\"Color\" is missing", false, "before", 0},
      {"colour a text", "Name: n\nLayer: 1\nColor: RED\n", "\"Color\" is not a map", true, "before", 0},
      {"colour value bad", "Name: n\nLayer: 1\nColor: \n  red: x\n", "\"Color\": ", false, "before", 0},
      {"name a map", "Name: \n  a: 1\nLayer: 1\n", "\"Name\" is not a text", true, "before", 0},
      {"size missing", common + "Type: Text\nAngle: 0\n", "\"Size\" is missing", false, "n", 0},
      {"angle bad", common + "Type: Symbol\nHeight: 1\nWidth: 1\nAngle: 1,5\n",
       "\"Angle\": '1,5' is not a valid floating point value", false, "n", 0},
      {"number too large", common + "Type: Text\nSize: 1E999\n", "\"Size\": '1E999' is out of range",
       false, "n", 0},
      {"dimtype bad", common + "Type: Dim\nDimType: H\n", "\"DimType\"", false, "n", 0},
      {"points a map", common + "Points: \n  a: 1\n", "\"Points\" is not a sequence", true, "n", 0},
      {"points a text", common + "Points: many\n", "\"Points\" is not a sequence", true, "n", 0},
      {"point a text", common + "Points: \n- p\n", "Points item 1 is not a map", true, "n", 0},
      {"point x bad", common + "Points: \n" + point + "- Name: q\n  X: x\n",
       "Points item 2: \"X\": 'x' is not a valid floating point value", false, "n", 1},
      {"arrow bad", common + "Points: \n" + point + "  Arrow: \n  - Layer: 0\n    X: 1\n",
       "Points item 1: Arrow item 1: \"Y\" is missing", false, "n", 0},
      {"arrow a text", common + "Points: \n" + point + "  Arrow: up\n",
       "Points item 1: \"Arrow\" is not a sequence", true, "n", 0},
  };
  for (const Case& c : cases) {
    // A fresh drawing per case, so one case's leftovers cannot affect the next case's name or
    // point count.
    ScopedCurrentDrawing drawing;
    ObjectClass* object = drawing->AddObject('P');
    object->SetName("before");
    pYamlNode map = ParseText(c.text);
    try {
      ObjectFromYaml(object, *map);
      // Reached only when nothing was thrown. An exception of any other type leaves the loop and
      // fails the test.
      ADD_FAILURE() << c.label << ": no error";
    } catch (const YamlTypeError& e) {
      EXPECT_TRUE(c.typeError) << c.label << ": " << e.what();
      EXPECT_THAT(e.what(), HasSubstr("Type Error: ")) << c.label;
      EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.label;
    } catch (const ConversionError& e) {
      EXPECT_FALSE(c.typeError) << c.label << ": " << e.what();
      EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.label;
    }
    EXPECT_EQ(object->Name(), c.nameAfter) << c.label;
    EXPECT_EQ(object->PointCount(), c.pointsAfter) << c.label;
  }
}

TEST(ObjectYamlTest, ObjectItemThatIsNoMap) {
  ScopedCurrentDrawing drawing;
  ObjectClass* object = drawing->AddObject('P');
  // A sequence where an object map is expected, and plain text where a point map is expected, both
  // throw a type error.
  EXPECT_THROW(ObjectFromYaml(object, *ParseText("- a\n- b\n")), YamlTypeError);
  PointClass point;
  EXPECT_THROW(PointFromYaml(&point, *ParseText("just text\n")), YamlTypeError);
}

// ---- Symbol library ----

void DefineTwoSymbols(DrawingData& drawing) {
  ObjectClass* line = AddOutline(drawing, "LO", {{1, 1}, {2, 1}});
  ObjectClass* label = AddOutline(drawing, "O", {{1, 2}}, 'T');
  label->SetText("B");
  // "Button" is made from the line and the label, and "Bar" from the line alone. The source
  // objects are then deleted, so each symbol must hold parts of its own.
  drawing.DefineSymbol(std::vector<ObjectClass*>{line, label}, "Button", 1, 1);
  drawing.DefineSymbol(std::vector<ObjectClass*>{line}, "Bar", 0, 0);
  drawing.DeleteObject(line);
  drawing.DeleteObject(label);
}

TEST(ObjectYamlTest, SymbolLibraryLayout) {
  ScopedCurrentDrawing drawing;
  DefineTwoSymbols(*drawing);
  const pYamlStringList lines = SymbolsToYaml(drawing.get());
  // One sequence item per symbol, newest first, each with its name and parts.
  std::vector<std::string> heads;
  for (const AnsiString& line : lines->Lines())
    if (line.rfind("- ", 0) == 0 || line.rfind("  Objects", 0) == 0 || line.rfind("  - Name", 0) == 0)
      heads.push_back(line);
  // "Bar", defined last, comes first. Parts are named after their symbol plus "_OBJ#" and a
  // 1-based index.
  EXPECT_THAT(heads, ElementsAre("- Name: Bar", "  Objects: ", "  - Name: Bar_OBJ#1", "- Name: Button",
                                 "  Objects: ", "  - Name: Button_OBJ#1", "  - Name: Button_OBJ#2"));
  ScopedCurrentDrawing empty;
  // A drawing without symbols writes no lines at all.
  EXPECT_TRUE(SymbolsToYaml(empty.get())->Empty());
}

TEST(ObjectYamlTest, SymbolLibraryReadsBackInOrderAndReplacesNamesakes) {
  ScopedCurrentDrawing source;
  DefineTwoSymbols(*source);
  pYamlStringList wrapped = NewYamlStringList();
  // The symbol list is wrapped under a "Symbols" key so that the parsed root has a child to pass
  // to the reader.
  wrapped->AddKeyList("Symbols", SymbolsToYaml(source.get()));
  pYamlNode root = Parse(wrapped);

  ScopedCurrentDrawing target;
  target->DefineSymbol(std::vector<ObjectClass*>{AddOutline(*target, "L")}, "Button", 0, 0);
  target->DefineSymbol(std::vector<ObjectClass*>{AddOutline(*target, "L")}, "Kept", 0, 0);
  // The target already has "Button" and "Kept". Reading replaces "Button", adds "Bar" in front and
  // leaves "Kept" at the end.
  SymbolsFromYaml(target.get(), *root->Child("Symbols"));

  std::vector<std::string> names;
  for (const SymbolClass* symbol : target->Symbols) names.push_back(symbol->Name());
  EXPECT_THAT(names, ElementsAre("Bar", "Button", "Kept"));
  for (const char* name : {"Bar", "Button"}) {
    const SymbolClass* read = target->FindSymbol(name);
    const SymbolClass* written = source->FindSymbol(name);
    ASSERT_EQ(read->PartCount(), written->PartCount()) << name;
    for (int n = 0; n < read->PartCount(); ++n)
      EXPECT_TRUE(read->Part(n)->IsSameAs(*written->Part(n))) << name << n;
  }
}

TEST(ObjectYamlTest, SymbolAsSingleMapAndBadSymbols) {
  ScopedCurrentDrawing drawing;
  // A single map of "Name" and "Objects" is one symbol.
  pYamlNode single = ParseText(
      "Symbols: \n  Name: Dot\n  Objects: \n  - Name: Dot_OBJ#1\n    Layer: 0\n    Color: \n"
      "      red: 0\n      blue: 0\n      green: 0\n      useLayer: 1\n    Type: Poly\n"
      "    LineWidth: 1\n    Points: \n");
  // A lone map with "Name" and "Objects" is read as one symbol rather than as a sequence.
  SymbolsFromYaml(drawing.get(), *single->Child("Symbols"));
  ASSERT_NE(drawing->FindSymbol("Dot"), nullptr);
  EXPECT_EQ(drawing->FindSymbol("Dot")->PartCount(), 1);

  // A part without "Type", or a bad part, adds no symbol at all.
  const char* const bad[] = {
      "Symbols: \n- Name: A\n  Objects: \n- Name: B\n  Objects: \n  - Name: x\n",
      "Symbols: \n- Name: A\n  Objects: \n  - Type: Poly\n    Layer: z\n",
      "Symbols: oops\n",
  };
  for (const char* text : bad) {
    ScopedCurrentDrawing target;
    EXPECT_ANY_THROW(SymbolsFromYaml(target.get(), *ParseText(text)->Child("Symbols"))) << text;
    EXPECT_TRUE(target->Symbols.IsEmpty()) << text;
  }
}

}  // namespace
