/*
 * Tests DXF export. Each test builds a drawing through the fixture's current drawing and writes it
 * with WriteDxf through a DXFHolder of a given scale. The file is then read back as code/value
 * pairs, and the test checks its sections, layer table, polylines, texts and colour numbers.
 * EntitiesOf cuts the ENTITIES section into named entities, and PolylinesOf joins each POLYLINE to
 * the VERTEX entities after it. Other tests check that the holder restores display settings when
 * it is destroyed. They also check that bad paths or scales give a message and leave no file
 * behind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "model/drawing.h"
#include "production/dxf_holder.h"
#include "tests/production/dxf_test_files.h"
#include "tests/support/fake_drawing_interface.h"
#include "tests/support/model_builders.h"
#include "tests/support/recording_graphics.h"
#include "tests/support/test_env.h"

using dxftest::Pair;
using testsupport::AddOutline;
using testsupport::ReadFileBytes;
using testsupport::ScopedCurrentDrawing;
using testsupport::ScopedTempDir;

namespace {

// One entity of a written file: its name and groups.
struct Written {
  std::string name;
  std::vector<Pair> groups;
  // Collects every value of the given code in the order the file has them, since an entity may
  // repeat a code.
  std::vector<std::string> Values(int code) const {
    std::vector<std::string> values;
    for (const Pair& p : groups) {
      if (p.code == code) values.push_back(p.value);
    }
    return values;
  }
  // Returns the first match, or an empty string when the code is missing. A caller that passes
  // this to stoi or stod then throws.
  std::string Value(int code) const {
    const auto values = Values(code);
    return values.empty() ? std::string() : values.front();
  }
};

class DxfExportTest : public ::testing::Test {
 protected:
  // Exports the current drawing and returns the file's text ("" when not written).
  std::string Export(double scale = 1.0) {
    const std::string path = (dir.path() / "out.dxf").string();
    DXFHolder holder(scale);
    AnsiString message;
    EXPECT_TRUE(WriteDxf(holder, path, message)) << message;
    return ReadFileBytes(path);
  }

  // The entities between "ENTITIES" and its ENDSEC; VERTEX entities stay separate.
  static std::vector<Written> EntitiesOf(const std::string& text) {
    const std::vector<Pair> pairs = dxftest::ReadPairs(text);
    std::vector<Written> entities;
    bool inside = false;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      const Pair& p = pairs[i];
      // ENTITIES opens the section only when the pair before it is SECTION. A group 2 with that
      // value elsewhere is not taken as the start.
      if (p.code == 2 && p.value == "ENTITIES" && i > 0 && pairs[i - 1].value == "SECTION") {
        inside = true;
      } else if (inside && p.code == 0 && p.value == "ENDSEC") {
        break;
      } else if (inside && p.code == 0) {
        entities.push_back({p.value, {}});
      } else if (inside && !entities.empty()) {
        entities.back().groups.push_back(p);
      }
    }
    return entities;
  }

  // Each POLYLINE with the points of its vertices.
  struct Polyline {
    int flags = 0;
    int color = 0;
    std::vector<std::pair<double, double>> points;
  };
  static std::vector<Polyline> PolylinesOf(const std::string& text) {
    std::vector<Polyline> polylines;
    for (const Written& e : EntitiesOf(text)) {
      if (e.name == "POLYLINE") {
        // Groups 70 and 62 must be present on every POLYLINE. stoi throws on the empty string that
        // Value gives for a missing code.
        polylines.push_back({std::stoi(e.Value(70)), std::stoi(e.Value(62)), {}});
      } else if (e.name == "VERTEX" && !polylines.empty()) {
        polylines.back().points.emplace_back(std::stod(e.Value(10)), std::stod(e.Value(20)));
      }
    }
    return polylines;
  }

  ScopedCurrentDrawing drawing;
  ScopedTempDir dir;
};

TEST_F(DxfExportTest, EmptyDrawingGivesTheLayerTableAndEmptySections) {
  const std::vector<Pair> pairs = dxftest::ReadPairs(Export());

  std::vector<std::string> sections;
  // A section's name is the pair right after its 0/SECTION pair. The bound i + 1 < size keeps that
  // read in range.
  for (std::size_t i = 0; i + 1 < pairs.size(); ++i) {
    if (pairs[i].code == 0 && pairs[i].value == "SECTION") sections.push_back(pairs[i + 1].value);
  }
  EXPECT_EQ(sections, (std::vector<std::string>{"TABLES", "HEADER", "ENTITIES", "BLOCKS"}));
  EXPECT_EQ(pairs.back().value, "EOF");
  // No entity anywhere: every section closes right after its name.
  for (std::size_t i = 0; i + 2 < pairs.size(); ++i) {
    if (pairs[i].value == "SECTION" && pairs[i + 1].value != "TABLES") {
      EXPECT_EQ(pairs[i + 2].value, "ENDSEC") << pairs[i + 1].value;
    }
  }

  // The LAYER entries: name (2), colour (62), line type (6), flags (70).
  struct Layer {
    std::string name, color, lineType, flags;
  };
  std::vector<Layer> layers;
  // Groups are gathered from each 0/LAYER up to the first 0/ENDTAB met after a layer. Any other
  // code-0 pair, such as the table headers before the first layer, only moves on.
  for (const Pair& p : pairs) {
    if (p.code == 0 && p.value == "LAYER") {
      layers.push_back({});
    } else if (p.code == 0) {
      if (!layers.empty() && p.value == "ENDTAB") break;
    } else if (!layers.empty()) {
      if (p.code == 2) layers.back().name = p.value;
      if (p.code == 62) layers.back().color = p.value;
      if (p.code == 6) layers.back().lineType = p.value;
      if (p.code == 70) layers.back().flags = p.value;
    }
  }
  // The 85 layers are indexed 0 to 84. Named layers at the listed indexes have colour -1. The
  // fillers, named LAYER plus their index, have colour 16.
  ASSERT_EQ(layers.size(), 85u);
  const std::pair<int, const char*> named[] = {
      {1, "BoundaryLineLayer"}, {9, "StripeReferenceLineLayerLayer"}, {15, "AnnotationTextLayer"},
      {80, "TNotchLayer"},      {84, "QualityValidationCurveLayer"}};
  for (const auto& [number, name] : named) {
    EXPECT_EQ(layers[number].name, name);
    EXPECT_EQ(layers[number].color, "-1") << name;
  }
  for (int filler : {0, 16, 79}) {
    EXPECT_EQ(layers[filler].name, "LAYER" + std::to_string(filler));
    EXPECT_EQ(layers[filler].color, "16") << filler;
  }
  for (const Layer& layer : layers) {
    EXPECT_EQ(layer.flags, "64") << layer.name;
    EXPECT_EQ(layer.lineType, "CONTINUOUS") << layer.name;
  }
}

TEST_F(DxfExportTest, ClosedPieceIsOneClosedPolylineInScaledUnits) {
  // At scale 25.4 the 2 by 1 rectangle becomes 50.8 by 25.4. The closed piece is written with flag
  // 1 and its first point repeated at the end: five vertices for four edges.
  AddOutline(*drawing, "LLLL", {{0, 0}, {2, 0}, {2, 1}, {0, 1}});
  const auto polylines = PolylinesOf(Export(25.4));
  ASSERT_EQ(polylines.size(), 1u);
  EXPECT_EQ(polylines[0].flags, 1);
  const std::vector<std::pair<double, double>> expected = {
      {0, 0}, {50.8, 0}, {50.8, 25.4}, {0, 25.4}, {0, 0}};
  ASSERT_EQ(polylines[0].points.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(polylines[0].points[i].first, expected[i].first, 1e-4) << i;
    EXPECT_NEAR(polylines[0].points[i].second, expected[i].second, 1e-4) << i;
  }
  // Entities carry the library's default layer, not one of the table's names.
  for (const Written& e : EntitiesOf(Export())) EXPECT_EQ(e.Value(8), "0") << e.name;
}

TEST_F(DxfExportTest, ClosedPiecesTakeTheNearestColourNumber) {
  // Pure green gives number 89, blue 4, white 0 and black 6, the same numbers NearestAciColor
  // gives for these colours.
  const std::pair<DrawColor, int> cases[] = {
      {{false, 255, 0, 0}, 1}, {{false, 0, 255, 0}, 89},  {{false, 0, 0, 255}, 4},
      {{false, 255, 255, 255}, 0}, {{false, 0, 0, 0}, 6}};
  for (const auto& [color, number] : cases) {
    // Clearing the drawing leaves exactly one closed piece for each case.
    drawing->DeleteAllObjects();
    AddOutline(*drawing, "LLL", {{0, 0}, {1, 0}, {1, 1}})->color = color;
    const auto polylines = PolylinesOf(Export());
    ASSERT_EQ(polylines.size(), 1u);
    EXPECT_EQ(polylines[0].color, number) << number;
  }
}

// The segments take the object's colour, not the colour the drawing gives new
// objects.
TEST_F(DxfExportTest, OpenOutlineGivesOneSegmentPerEdgeInItsOwnColour) {
  // New objects would take blue, but the outline is set to red. Both segments are expected with
  // number 1, not the number for blue.
  drawing->Color = DrawColor{false, 0, 0, 255};
  AddOutline(*drawing, "LLO", {{0, 0}, {1, 0}, {1, 2}})->color = DrawColor{false, 255, 0, 0};
  const auto polylines = PolylinesOf(Export());
  // Point types L, L, O give two edges. Each is written as an open two-vertex polyline, and the
  // second ends at (1, 2).
  ASSERT_EQ(polylines.size(), 2u);
  for (const auto& polyline : polylines) {
    EXPECT_EQ(polyline.flags, 0);
    EXPECT_EQ(polyline.color, 1);
    EXPECT_EQ(polyline.points.size(), 2u);
  }
  EXPECT_EQ(polylines[1].points[1], (std::pair<double, double>{1, 2}));
}

TEST_F(DxfExportTest, GradingArrowsAreNotExported) {
  // Arrows are made to display, yet the arrow added to the first point must not add a polyline.
  // The source is reset at the end so later tests see no arrows.
  SetArrowDisplaySource([] { return 7; });
  ObjectClass* line = AddOutline(*drawing, "LO", {{0, 0}, {1, 0}});
  line->FirstPoint()->NewArrow(0.5, 0.5, "A");
  EXPECT_EQ(PolylinesOf(Export()).size(), 1u);
  SetArrowDisplaySource(nullptr);
}

TEST_F(DxfExportTest, TextObjectBecomesOneTextEntity) {
  ObjectClass* text = drawing->AddObject('T');
  text->SetText("Front");
  text->size = 0.5;
  text->SetAngle(std::numbers::pi / 2);
  text->AddPoint(1, 2, 'O');
  text->color = DrawColor{false, 255, 0, 0};
  ObjectClass* empty = drawing->AddObject('T');
  empty->AddPoint(0, 0, 'O');

  // At scale 25.4, size 0.5 becomes height 12.7 and the point (1, 2) becomes (25.4, 50.8). The
  // angle of pi/2 radians is written as 90 degrees.
  const auto entities = EntitiesOf(Export(25.4));
  ASSERT_EQ(entities.size(), 2u);
  EXPECT_EQ(entities[0].name, "TEXT");
  EXPECT_EQ(entities[0].Value(1), "Front");
  EXPECT_NEAR(std::stod(entities[0].Value(40)), 12.7, 1e-4);
  EXPECT_NEAR(std::stod(entities[0].Value(50)), 90.0, 1e-4);
  EXPECT_NEAR(std::stod(entities[0].Value(10)), 25.4, 1e-4);
  EXPECT_NEAR(std::stod(entities[0].Value(20)), 50.8, 1e-4);
  EXPECT_EQ(entities[0].Value(62), "1");
  // No text still writes group 1, empty.
  EXPECT_EQ(entities[1].Values(1), std::vector<std::string>{""});
}

TEST_F(DxfExportTest, TextOfSeveralLinesIsOneTextPerLineStepDownAcrossItsBaseline) {
  struct Case {
    const char* what;
    const char* text;
    double angle;
    std::vector<std::string> lines;
  };
  // A lone carriage return, a lone line feed and the pair CR LF each end a line. An empty line
  // still gets a TEXT entity of its own.
  const Case cases[] = {
      {"line feeds", "Front\nBack\nSide", 0.0, {"Front", "Back", "Side"}},
      {"carriage returns and both", "A\rB\r\nC", 0.0, {"A", "B", "C"}},
      {"empty line kept", "A\n\nC", std::numbers::pi / 2, {"A", "", "C"}},
  };
  for (const Case& c : cases) {
    drawing->DeleteAllObjects();
    ObjectClass* text = drawing->AddObject('T');
    text->SetText(c.text);
    text->size = 0.3;
    text->SetAngle(c.angle);
    text->AddPoint(1, 2, 'O');
    const auto entities = EntitiesOf(Export());
    ASSERT_EQ(entities.size(), c.lines.size()) << c.what;
    // Line i is moved by i times size times kDxfLineSpacing along (sin a, -cos a). At angle 0 that
    // is straight down in y. At pi/2 it is along +x, so x grows and y stays 2.
    const double step = 0.3 * kDxfLineSpacing;
    for (std::size_t i = 0; i < entities.size(); ++i) {
      EXPECT_EQ(entities[i].name, "TEXT");
      EXPECT_EQ(entities[i].Values(1), std::vector<std::string>{c.lines[i]}) << c.what;
      EXPECT_NEAR(std::stod(entities[i].Value(10)), 1 + i * step * std::sin(c.angle), 1e-4)
          << c.what << " " << i;
      EXPECT_NEAR(std::stod(entities[i].Value(20)), 2 - i * step * std::cos(c.angle), 1e-4)
          << c.what << " " << i;
    }
  }
}

TEST_F(DxfExportTest, HiddenObjectsAreLeftOut) {
  testsupport::FakeDrawingInterface view;
  // The fake view hides objects on layer 3. The first outline is therefore left out, and the one
  // polyline left starts at (5, 0).
  view.visible = [](const ObjectClass* object) { return object->layer != 3; };
  testsupport::ScopedDrawingNotifier notifier(&view);
  AddOutline(*drawing, "LLL", {{0, 0}, {1, 0}, {1, 1}})->layer = 3;
  AddOutline(*drawing, "LLL", {{5, 0}, {6, 0}, {6, 1}});
  const auto polylines = PolylinesOf(Export());
  ASSERT_EQ(polylines.size(), 1u);
  EXPECT_EQ(polylines[0].points[0], (std::pair<double, double>{5, 0}));
}

TEST_F(DxfExportTest, VertexDisplayAndBackgroundComeBackAfterExport) {
  testsupport::FakeDrawingInterface view;
  testsupport::ScopedDrawingNotifier notifier(&view);
  auto screen = std::make_unique<testsupport::RecordingGraphics>();
  // The screen starts with a dark background and vertices shown. While the holder lives, the
  // vertices are hidden and the background is white. Destroying it restores both, and its last
  // notification is Vertices.
  screen->BackgroundWhite = false;
  SetScreenGraphics(std::move(screen));
  drawing->VerticesOn = true;
  {
    DXFHolder holder(1.0);
    EXPECT_FALSE(drawing->VerticesShown());
    EXPECT_TRUE(GetScreenGraphics()->BackgroundWhite);
  }
  EXPECT_TRUE(drawing->VerticesShown());
  EXPECT_FALSE(GetScreenGraphics()->BackgroundWhite);
  EXPECT_EQ(view.notifications.back(),
            (testsupport::FakeDrawingInterface::Notification{"Vertices", true, true}));
  SetScreenGraphics(nullptr);
}

TEST_F(DxfExportTest, FileThatCannotBeWrittenIsReportedAndLeftAlone) {
  AddOutline(*drawing, "LLL", {{0, 0}, {1, 0}, {1, 1}});
  AnsiString message;
  // The parent folder does not exist. The message must end with the system's reason in brackets,
  // and no file may appear.
  const std::string missing = (dir.path() / "no-such-folder" / "a.dxf").string();
  DXFHolder holder(1.0);
  EXPECT_FALSE(WriteDxf(holder, missing, message));
  EXPECT_EQ(message, "Can not write to file " + missing + " (No such file or directory)");
  EXPECT_FALSE(std::filesystem::exists(missing));
  // An empty path fails as well; its message is not checked.
  EXPECT_FALSE(WriteDxf(holder, "", message));

  // A folder in the target's place stays a folder, and nothing is left beside it.
  const auto folder = dir.path() / "taken.dxf";
  std::filesystem::create_directory(folder);
  EXPECT_FALSE(WriteDxf(holder, folder.string(), message));
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1);
}

TEST_F(DxfExportTest, UnusableUnitsAreRefused) {
  AddOutline(*drawing, "LLL", {{0, 0}, {1, 0}, {1, 1}});
  const std::string path = (dir.path() / "u.dxf").string();
  // Zero, negative, NaN and infinite scales are each refused with a message, and no file is
  // created at the path.
  for (double scale : {0.0, -25.4, std::nan(""), std::numeric_limits<double>::infinity()}) {
    DXFHolder holder(scale);
    AnsiString message;
    EXPECT_FALSE(WriteDxf(holder, path, message)) << scale;
    EXPECT_FALSE(message.empty());
    EXPECT_FALSE(std::filesystem::exists(path));
  }
}

}  // namespace
