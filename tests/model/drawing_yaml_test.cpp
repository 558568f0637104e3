/*
 * Tests the YAML form of a drawing: DrawingToYaml writes the symbols, objects and layers as text,
 * and DrawingFromYaml reads them back into a drawing. A small drawing is checked against a golden
 * file, and richer drawings go through a write, read and write round trip compared with the
 * ExpectSame helpers. Other tests build texts by hand from DimItem and LayerItem to check group
 * renumbering on load, placing layers by position, and error messages that name the failing item.
 * The last ones check that damaged texts never crash and that the optional "DrawingLines" key
 * holds the recorded primitives.
 */
#include "model/drawing_yaml.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/yaml_reader.h"
#include "model/drawing.h"
#include "model/group.h"
#include "model/object_yaml.h"
#include "model/save_graphics.h"
#include "model/symbol.h"
#include "platform/text_conversion.h"
#include "tests/support/model_builders.h"
#include "tests/support/test_env.h"

namespace {

using testsupport::ScopedCurrentDrawing;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The golden text lives under the test data directory given to the build as VESTREL_TEST_DATA_DIR.
const std::string kGoldenPath = std::string(VESTREL_TEST_DATA_DIR) + "/model/small_drawing.yaml";

PointClass* AddNamedPoint(ObjectClass* object, const char* name, double x, double y, int type) {
  PointClass* point = object->AddPoint(x, y, type);
  point->SetName(name);
  return point;
}

// The drawing of the golden text, made through the model's own operations.
void BuildSmallDrawing(DrawingData& drawing) {
  // All four fields of layer 1 are set away from their defaults, so the layer writer and reader
  // must carry each one.
  layerlist& front = drawing.Layer(1);
  front.name = "Front pieces";
  front.locked = true;
  front.layerOn = 0;
  front.cutratio = 2;

  ObjectClass* button = drawing.AddObject('P');
  button->AddPoint(0.75, 1, 'L');
  button->AddPoint(1.25, 1, 'O');
  // The button is defined as a symbol and then deleted, so it appears only under "Symbols" and as
  // the insert's symbol name.
  drawing.DefineSymbol(std::vector<ObjectClass*>{button}, "Button", 1, 1);
  drawing.DeleteObject(button);

  ObjectClass* piece = drawing.AddObject('P');
  piece->SetName("Front");
  piece->layer = 1;
  piece->color = ColorFromName("RED");
  piece->SetLineWidth(2);
  piece->SetLineStyle(3);
  const int group = drawing.NewGroup();
  drawing.SetGroupName(group, "Bodice");
  piece->SetGroupId(group);
  PointClass* a = AddNamedPoint(piece, "A", 0, 0, 'L');
  // The arrow has an empty name and a break point with a negative value, and point D has a notch
  // with NotchDir set.
  a->NewArrow(0.25, 0, "");
  a->Arrow()->SetBreakPoint(3, 0.5, -0.125);
  AddNamedPoint(piece, "B", 4, 0, 'X')->SetNotch(1);
  AddNamedPoint(piece, "C", 4, 3, 'C');
  PointClass* d = AddNamedPoint(piece, "D", 1.5, 2.75, 'L');
  d->SetNotch(2);
  d->NotchDir = true;

  ObjectClass* label = drawing.AddObject('T');
  label->SetName("Label");
  label->size = 0.5;
  label->SetAngle(1.5);
  label->SetText("Size 12");
  label->width = 0.75;
  // The label and the insert each take a single point of type 0.
  label->AddPoint(1, 1.5, 0);

  ObjectClass* insert = drawing.AddObject('I');
  insert->size = 2;
  insert->SetSymbolName("Button");
  insert->AddPoint(6, -1, 0);
}

pYamlNode ParseText(const std::string& text) {
  Yaml document;
  document.ParseText(text);
  return document.Root();
}

// withLines asks DrawingToYaml to add a "DrawingLines" key to each object.
std::string WrittenText(const DrawingData& drawing, bool withLines = false) {
  return DrawingToYaml(&drawing, withLines)->JoinLines();
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // getline stops at the end of the stream, so a final newline adds no empty last line.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string JoinFirst(const std::vector<std::string>& lines, std::size_t count) {
  std::string text;
  // Each line gets its newline back. A count of 0 gives "", and a count past the end is clipped to
  // the lines there are.
  for (std::size_t i = 0; i < count && i < lines.size(); ++i) text += lines[i] + "\n";
  return text;
}

void ExpectSameLayers(const DrawingData& read, const DrawingData& written) {
  for (int i = 0; i < kLayerCount; ++i) {
    const layerlist& r = read.Layer(i);
    const layerlist& w = written.Layer(i);
    EXPECT_EQ(r.color, w.color) << i;
    EXPECT_EQ(r.number, w.number) << i;
    EXPECT_EQ(r.name, w.name) << i;
    EXPECT_EQ(r.layerOn, w.layerOn) << i;
    EXPECT_EQ(r.cutratio, w.cutratio) << i;
    EXPECT_EQ(r.locked, w.locked) << i;
  }
}

// Objects equal one by one, with the same grouping (same partners, same group
// names) whatever the ids.
void ExpectSameObjects(const DrawingData& read, const DrawingData& written) {
  const std::vector<ObjectClass*> r(read.Objects().begin(), read.Objects().end());
  const std::vector<ObjectClass*> w(written.Objects().begin(), written.Objects().end());
  // Load renumbers groups, so ids are not compared. Partnership is compared instead: for each pair
  // i, j, sharing a nonzero id must hold in both drawings or in neither.
  ASSERT_EQ(r.size(), w.size());
  for (std::size_t i = 0; i < r.size(); ++i) {
    EXPECT_EQ(r[i]->type, w[i]->type) << i;
    EXPECT_TRUE(r[i]->IsSameAs(*w[i])) << i;
    EXPECT_EQ(r[i]->groupId == 0, w[i]->groupId == 0) << i;
    // Each drawing's group name is looked up in that drawing's own table.
    EXPECT_EQ(read.GroupName(r[i]->groupId), written.GroupName(w[i]->groupId)) << i;
    for (std::size_t j = 0; j < r.size(); ++j) {
      const bool partnersRead = r[i]->groupId != 0 && r[i]->groupId == r[j]->groupId;
      const bool partnersWritten = w[i]->groupId != 0 && w[i]->groupId == w[j]->groupId;
      EXPECT_EQ(partnersRead, partnersWritten) << i << " " << j;
    }
  }
}

// Symbols are compared in table order, by name and then part by part.
void ExpectSameSymbols(const DrawingData& read, const DrawingData& written) {
  ASSERT_EQ(read.Symbols.Count(), written.Symbols.Count());
  for (std::size_t s = 0; s < read.Symbols.Count(); ++s) {
    const SymbolClass* r = read.Symbols.At(s);
    const SymbolClass* w = written.Symbols.At(s);
    EXPECT_EQ(r->Name(), w->Name());
    ASSERT_EQ(r->PartCount(), w->PartCount()) << w->Name();
    for (int n = 0; n < r->PartCount(); ++n) EXPECT_TRUE(r->Part(n)->IsSameAs(*w->Part(n))) << n;
  }
}

TEST(DrawingYamlTest, SmallDrawingMatchesTheGoldenText) {
  const std::string golden = testsupport::ReadFileBytes(kGoldenPath);
  // An empty string here means the golden file could not be read, and the test stops.
  ASSERT_FALSE(golden.empty()) << kGoldenPath;
  ScopedCurrentDrawing drawing;
  BuildSmallDrawing(*drawing);
  EXPECT_EQ(WrittenText(*drawing), golden);

  // The golden text read by the program's reader gives the same drawing back.
  Yaml document;
  ASSERT_TRUE(document.LoadFile(kGoldenPath));
  ScopedCurrentDrawing read;
  // The golden text is read into a second current drawing. Writing that drawing again must give
  // the golden text byte for byte.
  DrawingFromYaml(read.get(), *document.Root());
  ExpectSameObjects(*read, *drawing);
  ExpectSameLayers(*read, *drawing);
  ExpectSameSymbols(*read, *drawing);
  EXPECT_EQ(WrittenText(*read), golden);
}

TEST(DrawingYamlTest, FullDrawingSurvivesTheRoundTrip) {
  ScopedCurrentDrawing drawing;
  ResetDrawingLayers(drawing.get(), "Layer");
  drawing->Layer(4).name = "Lining";
  drawing->Layer(4).color = ColorFromName("BROWN");
  drawing->Layer(7).locked = true;

  ObjectClass* part = drawing->AddObject('P');
  part->AddPoint(0, 0, 'L');
  part->AddPoint(0.5, 0.5, 'L');
  part->AddPoint(0, 1, 'O');
  ObjectClass* partText = drawing->AddObject('T');
  partText->SetText("S");
  partText->AddPoint(0.1, 0.2, 0);
  drawing->DefineSymbol(std::vector<ObjectClass*>{part, partText}, "Arrowhead", 0, 0);
  drawing->DeleteObject(part);
  drawing->DeleteObject(partText);

  // A piece with a curve and a notch.
  ObjectClass* back = testsupport::AddOutline(*drawing, "LXCLL", {{0, 0}, {5, 0}, {6, 2}, {5, 4}, {0, 4}});
  back->SetName("Back");
  back->layer = 4;
  back->SetPattern(PatternType("LTSLASH"));
  // The notch goes on the fourth point, at (5,4).
  back->FirstPoint()->Next()->Next()->Next()->SetNotch(3);
  back->UpdateNotchDirections();
  // A piece with a grading arrow of two break points.
  ObjectClass* sleeve = testsupport::AddOutline(*drawing, "LLLO", {{10, 0}, {14, 0}, {14, 6}, {10, 6}});
  sleeve->SetName("Sleeve");
  sleeve->color = ColorFromName("LIGHTBLUE");
  sleeve->LastPoint()->NewArrow(0.125, 0.25, "");
  sleeve->LastPoint()->Arrow()->SetBreakPoint(5, 0.375, -0.5);
  ObjectClass* text = testsupport::AddOutline(*drawing, "O", {{2, 2}}, 'T');
  text->SetText("Back: cut 1 on fold");
  text->size = 0.4;
  text->width = 0.3;
  text->SetAngle(6);
  ObjectClass* dimension = testsupport::AddOutline(*drawing, "LLL", {{0, -1}, {5, -1}, {2.5, -2}}, 'D');
  dimension->DimType = 'H';
  ObjectClass* insert = testsupport::AddOutline(*drawing, "L", {{8, 8}}, 'I');
  insert->SetSymbolName("Arrowhead");
  insert->size = 1.5;
  // A negative insert width is kept in the round trip.
  insert->width = -1;
  insert->SetAngle(0.25);
  // A named group (a piece and its label) and a group without a name.
  const int named = drawing->NewGroup();
  drawing->SetGroupName(named, "Back set");
  back->SetGroupId(named);
  text->SetGroupId(named);
  const int unnamed = drawing->NewGroup();
  sleeve->SetGroupId(unnamed);
  insert->SetGroupId(unnamed);

  const std::string written = WrittenText(*drawing);
  ScopedCurrentDrawing read;
  DrawingFromYaml(read.get(), *ParseText(written));
  ExpectSameObjects(*read, *drawing);
  ExpectSameLayers(*read, *drawing);
  ExpectSameSymbols(*read, *drawing);
  // The group without a name reads back with an empty name.
  EXPECT_EQ(read->GroupName(sleeve->groupId), "");
  // Writing the read drawing again must give the same text, so the text does not drift across
  // loads.
  EXPECT_EQ(WrittenText(*read), written);
}

TEST(DrawingYamlTest, EmptyDrawingStillWritesEveryLayer) {
  ScopedCurrentDrawing drawing;
  const std::vector<std::string> lines = SplitLines(WrittenText(*drawing));
  ASSERT_GE(lines.size(), 3u);
  // The three section headers come first even when empty, followed by the first layer item.
  EXPECT_THAT(std::vector<std::string>(lines.begin(), lines.begin() + 4),
              ElementsAre("Symbols: ", "Objects: ", "Layers: ", "- color: "));
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "- color: "), kLayerCount);
  // The expected count pins 11 lines per layer item after the three headers.
  EXPECT_EQ(lines.size(), 3u + kLayerCount * 11u);

  ScopedCurrentDrawing read;
  DrawingFromYaml(read.get(), *ParseText(WrittenText(*drawing)));
  EXPECT_EQ(read->ObjectCount(), 0);
  ExpectSameLayers(*read, *drawing);
}

// An object item of the smallest kind: a dimension without points.
std::string DimItem(const std::string& name, const std::string& extra = "") {
  // Holds the fixed fields and an empty point list. The extra lines go in before "Type", where
  // group keys sit in these tests.
  return "- Name: " + name +
         "\n  Layer: 0\n  Color: \n    red: 0\n    blue: 0\n    green: 0\n    useLayer: 1\n" + extra +
         "  Type: Dim\n  DimType: 65\n  Points: \n";
}

// cutratio is passed as text so that a value that is not a number, such as "many", can be written.
std::string LayerItem(int number, const std::string& name, const std::string& cutratio = "1") {
  return "- color: \n    red: 0\n    blue: 0\n    green: 0\n    useLayer: 1\n  cutratio: " + cutratio +
         "\n  layer: " + std::to_string(number) + "\n  locked: 0\n  name: " + name + "\n  layerOn: 1\n";
}

// The drawing already holds groups 1 and 2. File id 7 (a and b) becomes 3, named by its first item
// "Seven", so b's "Other" is dropped. File id 3 (c) becomes 4 "Three". Id 0 and a missing id stay
// ungrouped, and their names are ignored. File id 5 becomes 5 with no name. That gives five groups
// in all.
TEST(DrawingYamlTest, GroupsAreRenumberedOnLoad) {
  ScopedCurrentDrawing drawing;
  drawing->NewGroup();
  drawing->NewGroup();
  const std::string text =
      "Objects: \n" + DimItem("a", "  GroupId: 7\n  Group: Seven\n") +
      DimItem("b", "  GroupId: 7\n  Group: Other\n") + DimItem("c", "  GroupId: 3\n  Group: Three\n") +
      DimItem("d", "  GroupId: 0\n  Group: Zero\n") + DimItem("e", "  GroupId: 5\n") +
      DimItem("f", "  GroupId: 5\n") + DimItem("g", "  Group: Loose\n") + "Layers: \n";
  DrawingFromYaml(drawing.get(), *ParseText(text));

  std::vector<int> ids;
  for (const ObjectClass* object : drawing->Objects()) ids.push_back(object->groupId);
  EXPECT_THAT(ids, ElementsAre(3, 3, 4, 0, 5, 5, 0));
  EXPECT_EQ(drawing->GroupName(3), "Seven");
  EXPECT_EQ(drawing->GroupName(4), "Three");
  EXPECT_EQ(drawing->GroupName(5), "");
  EXPECT_EQ(drawing->Groups.Count(), 5u);
}

// New groups fill the gaps of the drawing's ids in order, and a file with many
// groups loads without searching the group table once per id tried.
TEST(DrawingYamlTest, LoadedGroupsTakeTheFreeIdsInOrder) {
  ScopedCurrentDrawing drawing;
  drawing->AddGroup(std::make_shared<GroupClass>(1, "One"));
  drawing->AddGroup(std::make_shared<GroupClass>(3, "Three"));
  constexpr int kFileGroups = 3000;
  std::string text = "Objects: \n";
  for (int g = kFileGroups; g >= 1; --g)
    text += DimItem("o", "  GroupId: " + std::to_string(g) + "\n  Group: G" + std::to_string(g) + "\n");
  DrawingFromYaml(drawing.get(), *ParseText(text));

  std::vector<int> ids;
  for (const ObjectClass* object : drawing->Objects()) ids.push_back(object->groupId);
  ASSERT_EQ(ids.size(), static_cast<std::size_t>(kFileGroups));
  EXPECT_THAT(std::vector<int>(ids.begin(), ids.begin() + 3), ElementsAre(2, 4, 5));
  EXPECT_EQ(ids.back(), kFileGroups + 2);
  EXPECT_EQ(drawing->GroupName(2), "G3000");
  EXPECT_EQ(drawing->GroupName(3), "Three");
  EXPECT_EQ(drawing->GroupName(kFileGroups + 2), "G1");
  EXPECT_EQ(drawing->Groups.Count(), static_cast<std::size_t>(kFileGroups + 2));
}

// 30 items are written but only the first kLayerCount are taken, each by its place and with its
// number as written (100+i).
TEST(DrawingYamlTest, LayersAreTakenByPlaceWhileItemsLast) {
  {
    ScopedCurrentDrawing drawing;
    std::string text = "Objects: \nLayers: \n";
    for (int i = 0; i < 30; ++i) text += LayerItem(100 + i, "L" + std::to_string(i));
    DrawingFromYaml(drawing.get(), *ParseText(text));
    for (int i = 0; i < kLayerCount; ++i) {
      EXPECT_EQ(drawing->Layer(i).number, 100 + i);  // the number as it stands
      EXPECT_EQ(drawing->Layer(i).name, "L" + std::to_string(i));
    }
  }
  {
    ScopedCurrentDrawing drawing;
    std::string text = "Objects: \nLayers: \n";
    for (int i = 0; i < 5; ++i) text += LayerItem(i, "Short");
    // Five items fill layers 0 to 4. Layer 5 keeps the name the scoped drawing started with.
    DrawingFromYaml(drawing.get(), *ParseText(text));
    EXPECT_EQ(drawing->Layer(4).name, "Short");
    EXPECT_EQ(drawing->Layer(5).name, "Layer5");
  }
}

TEST(DrawingYamlTest, AbsentObjectsOrLayersHoldNothing) {
  {
    ScopedCurrentDrawing drawing;
    // With no "Objects" key nothing is added, and the single item fills layer 0.
    DrawingFromYaml(drawing.get(), *ParseText("Layers: \n" + LayerItem(9, "Only layers")));
    EXPECT_EQ(drawing->ObjectCount(), 0);
    EXPECT_EQ(drawing->Layer(0).name, "Only layers");
    EXPECT_EQ(drawing->Layer(0).number, 9);
  }
  {
    ScopedCurrentDrawing drawing;
    // With no "Layers" key the layer table is left as it was.
    DrawingFromYaml(drawing.get(), *ParseText("Objects: \n" + DimItem("a") + DimItem("b")));
    EXPECT_EQ(drawing->ObjectCount(), 2);
    EXPECT_EQ(drawing->Layer(0).name, "Layer0");
  }
}

// Wrong section types fail before anything is applied, leaving no objects and layer 0 as "Layer0".
// Failing items leave the layers from the text ("Zero") and the objects read before the bad item,
// one where item 2 fails. Symbols are empty in every case.
TEST(DrawingYamlTest, BadDrawingsGiveClearErrors) {
  const std::string layers = "Layers: \n" + LayerItem(0, "Zero") + LayerItem(1, "One");
  struct Case {
    const char* label;
    std::string text;
    const char* message;
    int objectsAfter;
    const char* layer0After;
  };
  const Case cases[] = {
      {"not a map", "- a\n- b\n", "Type Error: the drawing is not a map", 0, "Layer0"},
      {"empty text", "", "Type Error: the drawing is not a map", 0, "Layer0"},
      {"objects a text", "Objects: none\n" + layers, "Type Error: \"Objects\" is not a sequence", 0,
       "Layer0"},
      {"layers a map", "Objects: \nLayers: \n  a: 1\n", "Type Error: \"Layers\" is not a sequence", 0,
       "Layer0"},
      {"symbols a text", "Symbols: some\nObjects: \n" + layers,
       "Type Error: \"Symbols\" is not a sequence", 0, "Layer0"},
      {"object without type", "Objects: \n" + DimItem("a") + "- Name: b\n  Layer: 0\n" + layers,
       "Objects item 2: no \"Type\"", 1, "Zero"},
      // Such an object would be written without "Type" and the drawing would not load.
      {"object of unknown type", "Objects: \n" + DimItem("a") + "- Name: b\n  Layer: 0\n  Type: Circle\n" + layers,
       "Objects item 2: unknown \"Type\" 'Circle'", 1, "Zero"},
      {"object a text", "Objects: \n- thing\n" + layers, "Type Error: Objects item 1 is not a map", 0,
       "Zero"},
      {"bad group id", "Objects: \n" + DimItem("a") + DimItem("b", "  GroupId: two\n") + layers,
       "Objects item 2: \"GroupId\": 'two' is not a valid integer value", 1, "Zero"},
      {"bad object value", "Objects: \n- Name: a\n  Layer: x\n  Type: Dim\n" + layers,
       "Objects item 1: \"Layer\"", 0, "Zero"},
      {"bad layer", "Objects: \nLayers: \n" + LayerItem(0, "Zero") + LayerItem(1, "One", "many"),
       "Layers item 2: \"cutratio\": 'many' is not a valid integer value", 0, "Zero"},
      {"bad symbol", "Symbols: \n- Name: S\n  Objects: \n  - Name: x\nObjects: \n" + layers,
       "Symbols item 1: Objects item 1: no \"Type\"", 0, "Zero"},
      {"symbol part of unknown type",
       "Symbols: \n- Name: S\n  Objects: \n  - Name: x\n    Type: Arc\nObjects: \n" + layers,
       "Symbols item 1: Objects item 1: unknown \"Type\" 'Arc'", 0, "Zero"},
  };
  // Each case gets a fresh drawing. A text that loads without throwing is reported as a failure.
  for (const Case& c : cases) {
    ScopedCurrentDrawing drawing;
    try {
      DrawingFromYaml(drawing.get(), *ParseText(c.text));
      ADD_FAILURE() << c.label << ": no error";
    } catch (const std::exception& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.label;
    }
    EXPECT_EQ(drawing->ObjectCount(), c.objectsAfter) << c.label;
    EXPECT_EQ(drawing->Layer(0).name, c.layer0After) << c.label;
    EXPECT_TRUE(drawing->Symbols.IsEmpty()) << c.label;
  }
}

// A text cut short anywhere, or missing any one line, loads or fails with an
// error; it never crashes. Cut before its "Layers", it leaves the layers alone.
TEST(DrawingYamlTest, DamagedTextsNeverCrash) {
  ScopedCurrentDrawing source;
  BuildSmallDrawing(*source);
  const std::vector<std::string> lines = SplitLines(WrittenText(*source));
  // The index of the "Layers: " line, used to tell prefixes that stop before the layers.
  const auto layersLine = std::find(lines.begin(), lines.end(), "Layers: ") - lines.begin();

  // Only the three error types count as a controlled failure. Any other exception escapes and
  // fails the test.
  auto load = [](const std::string& text, DrawingData* drawing) {
    try {
      DrawingFromYaml(drawing, *ParseText(text));
      return true;
    } catch (const YamlTypeError&) {
    } catch (const ConversionError&) {
    } catch (const YamlReadError&) {
    }
    return false;
  };
  // BuildSmallDrawing renames and locks layer 1. So a prefix of count lines that ends at or before
  // the "Layers: " line must leave layer 1 at its defaults.
  for (std::size_t count = 0; count < lines.size(); ++count) {
    ScopedCurrentDrawing drawing;
    const bool loaded = load(JoinFirst(lines, count), drawing.get());
    if (static_cast<std::ptrdiff_t>(count) <= layersLine) {
      EXPECT_EQ(drawing->Layer(1).name, "Layer1") << count;
      EXPECT_FALSE(drawing->Layer(1).locked) << count;
    }
    if (count == lines.size() - 1) {
      EXPECT_FALSE(loaded);  // the last layer lacks "layerOn"
    }
  }
  // Removing any one line must end in a load or in one of the three errors.
  for (std::size_t skip = 0; skip < lines.size(); ++skip) {
    std::vector<std::string> damaged = lines;
    damaged.erase(damaged.begin() + static_cast<std::ptrdiff_t>(skip));
    ScopedCurrentDrawing drawing;
    load(JoinFirst(damaged, damaged.size()), drawing.get());
  }
}

TEST(DrawingYamlTest, DrawingLinesEndEachObjectAndAreNotRead) {
  ScopedCurrentDrawing drawing;
  BuildSmallDrawing(*drawing);
  const std::string text = WrittenText(*drawing, true);
  pYamlNode root = ParseText(text);

  const YamlNodeVector& items = root->Child("Objects")->Items();
  // The button symbol's part is no longer in the list, leaving the piece, the label and the
  // insert.
  ASSERT_EQ(items.size(), 3u);
  std::size_t n = 0;
  for (ObjectClass* object : drawing->Objects()) {
    // What a recorder of its own gives for the object, under the last key.
    pYamlStringList expected = NewYamlStringList();
    {
      // The recorder is kept in its own block, so it is gone before expected is used.
      YamlGraphics recorder(expected);
      recorder.DrawObjectXor(object);
    }
    // The expected item is the object's own map with "DrawingLines" added last, wrapped as one
    // sequence item. The written text must contain it verbatim.
    pYamlStringList map = ObjectToYaml(object, drawing.get());
    map->AddKeyList("DrawingLines", expected);
    pYamlStringList item = NewYamlStringList();
    item->AddSequenceList(map);
    EXPECT_THAT(text, HasSubstr(item->JoinLines())) << n;
    EXPECT_TRUE(items[n]->HasKey("DrawingLines")) << n;
    ++n;
  }
  // Without the flag the key is absent; the reader passes over it.
  EXPECT_THAT(WrittenText(*drawing), ::testing::Not(HasSubstr("DrawingLines")));
  ScopedCurrentDrawing read;
  DrawingFromYaml(read.get(), *root);
  ExpectSameObjects(*read, *drawing);
}

// The type and the points ("x,y" each) of every primitive under an object's
// "DrawingLines".
std::vector<std::string> Primitives(YamlNode& object) {
  // Each primitive becomes its type followed by its points, for example "Dot 1,2.5".
  std::vector<std::string> out;
  for (const pYamlNode& primitive : YamlSequenceItems(object, "DrawingLines")) {
    std::string line = YamlTextValue(*primitive, "Type");
    for (const pYamlNode& point : YamlSequenceItems(*primitive, "Points"))
      line += " " + YamlTextValue(*point, "X") + "," + YamlTextValue(*point, "Y");
    out.push_back(line);
  }
  return out;
}

TEST(DrawingYamlTest, DrawingLinesHoldTheRecordedPrimitives) {
  ScopedCurrentDrawing drawing;
  testsupport::AddOutline(*drawing, "L", {{1, 2.5}});
  testsupport::AddOutline(*drawing, "LLLL", {{0, 0}, {2, 0}, {2, 1}, {0, 1}});
  pYamlNode root = ParseText(WrittenText(*drawing, true));
  const YamlNodeVector& objects = root->Child("Objects")->Items();
  ASSERT_EQ(objects.size(), 2u);
  // A single point records one "Dot". Four points record one "Polygone" of five points, whose last
  // point returns to 0,0.
  EXPECT_THAT(Primitives(*objects[0]), ElementsAre("Dot 1,2.5"));
  EXPECT_THAT(Primitives(*objects[1]), ElementsAre("Polygone 0,0 2,0 2,1 0,1 0,0"));
}

}  // namespace
