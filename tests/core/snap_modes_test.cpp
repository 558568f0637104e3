#include "core/snap_modes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/system_abstract.h"
#include "model/drawing.h"
#include "model/graphics.h"
#include "model/point.h"
#include "tests/support/core_services.h"
#include "tests/support/model_builders.h"
#include "tests/support/recording_graphics.h"

namespace {

using testsupport::AddOutline;
using testsupport::CoreServices;
using testsupport::RecordingGraphics;
using testsupport::ScopedCurrentDrawing;

// A system object, a current drawing and a screen at 50 pixels per inch, so that
// the snap tolerance is exactly 1 inch.
class SnapModes : public ::testing::Test {
 protected:
  SnapModes() {
    auto renderer = std::make_unique<RecordingGraphics>();
    screen = renderer.get();
    screen->View().Scale = 50.0;
    SetScreenGraphics(std::move(renderer));
  }
  ~SnapModes() override { SetScreenGraphics(nullptr); }

  ObjectClass* Add(const std::string& name, const std::string& types,
                   const std::vector<std::pair<double, double>>& at, int layer = 0) {
    ObjectClass* object = AddOutline(*drawing, types, at);
    object->SetName(name);
    object->layer = layer;
    return object;
  }

  CoreServices services;
  ScopedCurrentDrawing drawing;
  RecordingGraphics* screen = nullptr;
};

struct SnapCase {
  double px, py;
  bool snaps;
  double x, y;               // the snapped point (when it snaps)
  std::string object = "";   // the snapped object's name, when checked
  std::string point = "";    // the snapped point's name, when checked
};

void ExpectSnaps(SnapType& mode, const std::vector<SnapCase>& cases, double tolerance = 1e-9) {
  for (const SnapCase& c : cases) {
    SCOPED_TRACE("pointer " + std::to_string(c.px) + ", " + std::to_string(c.py));
    PointClass p(c.px, c.py, 0);
    PointClass out;
    ASSERT_EQ(mode.Snap(p, out), c.snaps);
    EXPECT_NEAR(out.x, c.snaps ? c.x : c.px, tolerance);
    EXPECT_NEAR(out.y, c.snaps ? c.y : c.py, tolerance);
    if (!c.object.empty()) {
      ASSERT_NE(mode.SnappedObject, nullptr);
      EXPECT_EQ(mode.SnappedObject->Name(), c.object);
    }
    if (!c.point.empty()) {
      ASSERT_NE(mode.SnappedPoint, nullptr);
      EXPECT_EQ(mode.SnappedPoint->Name(), c.point);
    }
  }
}

// The record's top-level keys in order.
std::vector<std::string> TopKeys(const pYamlStringList& record) {
  std::vector<std::string> keys;
  for (const AnsiString& line : record->Lines()) {
    if (line.empty() || line[0] == ' ' || line[0] == '-') continue;
    keys.push_back(line.substr(0, line.find(':')));
  }
  return keys;
}

// The value of "Name" in the nested map under the top-level key.
std::string NestedName(const pYamlStringList& record, const std::string& key) {
  const auto& lines = record->Lines();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] != key + ": ") continue;
    for (std::size_t j = i + 1; j < lines.size() && lines[j][0] == ' '; ++j) {
      if (lines[j].rfind("  Name: ", 0) == 0) return lines[j].substr(8);
    }
  }
  return "?";
}

TEST_F(SnapModes, GridRoundsToTheNearestNodeInInches) {
  struct Case {
    double spacing;
    int units;
    bool testMode;
    double px, py, x, y;
  };
  const Case cases[] = {
      {1.0, duInches, false, 2.5, -2.5, 3.0, -2.0},  // floor of x + 0.5
      {1.0, duInches, false, 0.3, 0.49, 0.0, 0.0},
      {0.25, duInches, false, 1.1, 0.9, 1.0, 1.0},
      {2.54, duCentimeters, false, 0.4, 0.6, 0.0, 1.0},   // 2.54 cm is one inch
      {2.54, duCentimeters, true, 2.2, 2.9, 2.54, 2.54},  // test mode keeps inches
  };
  screen->View().Scale = 14.3;  // a node half a unit away on both axes is within reach
  for (const Case& c : cases) {
    drawing->GridSpacing = c.spacing;
    services.system.Units = c.units;
    services.system.TestMode = c.testMode;
    SnapTypeGrid grid;
    ExpectSnaps(grid, {{c.px, c.py, true, c.x, c.y}}, 1e-12);
  }
}

TEST_F(SnapModes, GridWithoutSpacingDoesNotSnap) {
  drawing->GridSpacing = 0.0;
  SnapTypeGrid grid;
  ExpectSnaps(grid, {{0.3, 0.2, false, 0, 0}});
}

TEST_F(SnapModes, EndPointFindsTheNearestVertexOfWhatTakesPart) {
  // A square on layer 3 and a piece on layer 1 that shares its corner (4, 4).
  Add("upper", "LLLL", {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, 3);
  Add("lower", "LLL", {{4, 4}, {8, 4}, {8, 8}}, 1);
  Add("collapsed", "LL", {{20, 20}, {20, 20}});  // no extent: never snapped to
  Add("dot", "L", {{30, 30}});                   // one point: snapped to
  Add("helper", "LL", {{40, 40}, {45, 40}})->flags |= ObjectClass::kConstructionFlag;
  ObjectClass* dragged = Add("dragged", "LL", {{50, 50}, {55, 50}});
  dragged->FirstPoint()->HighlightFlags |= DrawFlags::kDragged;
  Add("hidden", "LL", {{60, 60}, {65, 60}}, 5);
  drawing->Layer(5).layerOn = false;

  SnapTypeEnd end;
  ExpectSnaps(end, {
                       {4.2, 3.9, true, 4, 4, "lower", "p0"},  // the lower layer wins
                       {0.3, -0.2, true, 0, 0, "upper", "p0"},
                       {20.1, 20.1, false, 0, 0},
                       {30.3, 29.6, true, 30, 30, "dot", "p0"},
                       {40.1, 40.0, false, 0, 0},
                       {50.2, 50.1, false, 0, 0},
                       {55.2, 50.1, true, 55, 50, "dragged", "p1"},
                       {60.1, 60.1, false, 0, 0},
                   });
}

TEST_F(SnapModes, NearestSnapsOntoSegmentsAndCurves) {
  Add("edge", "LO", {{0, 0}, {10, 0}});
  // A quarter circle of radius 10 about (0, 30), from (10, 30) to (0, 40).
  Add("curve", "XCO", {{10, 30}, {10, 40}, {0, 40}});
  SnapTypeNearest nearest;
  const double r = 10.0 / std::sqrt(2.0);
  ExpectSnaps(nearest, {
                           {3.0, 0.4, true, 3, 0, "edge", "p0"},
                           {3.0, 1.2, false, 0, 0},
                       });
  // The curve is followed along its sampled chords, which run just inside it.
  ExpectSnaps(nearest, {{r + 0.3, 30 + r + 0.3, true, r, 30 + r, "curve", "p0"}}, 0.05);
  PointClass p(r + 0.3, 30 + r + 0.3, 0), out;
  ASSERT_TRUE(nearest.Snap(p, out));
  EXPECT_LT(std::hypot(out.x, out.y - 30), 10.0);
}

TEST_F(SnapModes, OrthoSnapsOntoTheLinesThroughTheLastPoint) {
  services.system.LastPoint.x = 0.0;
  services.system.LastPoint.y = 0.0;
  SnapTypeOrtho ortho;
  ExpectSnaps(ortho, {
                         {0.001, 3.0, true, 0, 3},
                         {0.9, 3.0, true, 0, 3},
                         {-1.2, 3.0, false, 0, 0},
                         {5.0, 0.5, true, 5, 0},
                         {5.0, 3.0, false, 0, 0},
                     });
}

TEST_F(SnapModes, MidPointOfStraightEdgesAndCurves) {
  struct Case {
    std::string types;
    double px, py;
    bool snaps;
    double x, y;
  };
  const Case cases[] = {
      {"LLL", 5.0, 5.3, true, 5, 5},  // the closing edge counts
      {"LLO", 5.0, 5.3, false, 0, 0},  // nothing after an 'O' point
      {"LLO", 10.4, 5.1, true, 10, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.types);
    ScopedCurrentDrawing fresh;
    AddOutline(*fresh, c.types, {{0, 0}, {10, 0}, {10, 10}});
    SnapTypeMidPoint mid;
    ExpectSnaps(mid, {{c.px, c.py, c.snaps, c.x, c.y}});
  }

  // The middle of a quarter circle about (0, 30) lies at 45 degrees.
  Add("curve", "XCO", {{10, 30}, {10, 40}, {0, 40}});
  const double r = 10.0 / std::sqrt(2.0);
  SnapTypeMidPoint mid;
  ExpectSnaps(mid, {{r + 0.2, 30 + r, true, r, 30 + r, "curve", "p0"}}, 0.05);
}

TEST_F(SnapModes, IntersectionOfSegmentsAndOfASegmentAndACurve) {
  Add("rising", "LO", {{0, 0}, {10, 10}});
  Add("falling", "LO", {{0, 10}, {10, 0}});
  // A quarter circle of radius 10 about (30, 0) and a diagonal through its middle.
  Add("curve", "XCO", {{40, 0}, {40, 10}, {30, 10}});
  Add("diagonal", "LO", {{30, 0}, {40, 10}});
  const double r = 10.0 / std::sqrt(2.0);

  SnapTypeInter inter;
  ExpectSnaps(inter, {{5.3, 4.8, true, 5, 5, "rising", "p0"}});
  EXPECT_TRUE(inter.IsIntersection);
  EXPECT_EQ(inter.SecondObject->Name(), "falling");
  ExpectSnaps(inter, {{30 + r + 0.2, r - 0.1, true, 30 + r, r, "curve", "p0"}}, 0.05);
  EXPECT_TRUE(inter.IsIntersection);
  EXPECT_EQ(inter.SecondObject->Name(), "diagonal");
  // Near an end with no second object close by, the vertex is the candidate.
  ExpectSnaps(inter, {{10.2, 10.3, true, 10, 10, "rising", "p1"}});
  EXPECT_FALSE(inter.IsIntersection);
  ExpectSnaps(inter, {{20.0, 5.0, false, 0, 0}});
}

TEST_F(SnapModes, OffsetFindsCornersOfBothOffsetsEitherWayRound) {
  Add("square", "LLLL", {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  struct Case {
    double d1, d2;
    double px, py;
    bool snaps;
    double x, y;
  };
  const Case cases[] = {
      {1.0, 1.0, 1.2, 0.9, true, 1, 1},     // inside the corner
      {1.0, 1.0, -0.8, -1.1, true, -1, -1},  // outside it
      {1.0, 1.0, 0.7, 0.6, true, 1, 1},
      {1.0, 0.5, 1.05, 0.45, true, 1, 0.5},  // one pass with each order of the two
      {1.0, 0.5, 0.45, 1.05, true, 0.5, 1},
      {1.0, 1.0, 5.0, 5.0, false, 0, 0},     // far from every corner
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.d1) + " " + std::to_string(c.d2));
    services.system.SnapOffset1 = c.d1;
    services.system.SnapOffset2 = c.d2;
    SnapTypeOffset offset(false);
    ExpectSnaps(offset, {{c.px, c.py, c.snaps, c.x, c.y}}, 1e-9);
  }
}

TEST_F(SnapModes, MeasuredDistanceTakesItsFirstClickAsTheReference) {
  Add("square", "LLLL", {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  services.system.SnapDistance = 3.0;
  SnapTypeMeasuredDist measured(false);

  // A curve's corner is no place to measure from.
  Add("curve", "XCO", {{30, 0}, {30, 10}, {20, 10}});

  // Before a reference: vertices only, and of those only the ones on the outline.
  ExpectSnaps(measured, {{2.8, 0.3, false, 0, 0},
                         {0.2, 0.1, true, 0, 0, "square", "p0"},
                         {30.1, 10.2, false, 0, 0},
                         {20.1, 10.2, true, 20, 10, "curve", "p2"}});

  screen->RawCursorX = 0.2;
  screen->RawCursorY = -0.1;
  EXPECT_FALSE(measured.Click());  // the click is not passed on
  EXPECT_TRUE(measured.ReferenceChosen);
  EXPECT_EQ(services.system.LastLine(), "*Reference point selected*");

  // Three inches along the outline from (0, 0), whichever way is nearer.
  ExpectSnaps(measured, {{5.0, 5.0, false, 0, 0}, {0.2, 2.9, true, 0, 3}, {2.8, 0.3, true, 3, 0}});
  EXPECT_EQ(NestedName(measured.Record(), "End"), "p0");

  EXPECT_TRUE(measured.Click());
  EXPECT_FALSE(measured.ReferenceChosen);
  EXPECT_EQ(services.system.LastLine(), "*Reference point selected**Select reference point*");

  // A click beside every vertex chooses nothing and passes.
  screen->RawCursorX = 5.0;
  screen->RawCursorY = 5.0;
  EXPECT_TRUE(measured.Click());
  EXPECT_FALSE(measured.ReferenceChosen);

  // The end of a command forgets the reference.
  screen->RawCursorX = 10.1;
  screen->RawCursorY = 0.1;
  EXPECT_FALSE(measured.Click());
  measured.Reset();
  ExpectSnaps(measured, {{7.1, 0.2, false, 0, 0}});
}

TEST_F(SnapModes, MeasuredDistanceForgetsAReferenceWhoseObjectIsGone) {
  ObjectClass* square = Add("square", "LLLL", {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  services.system.SnapDistance = 3.0;
  SnapTypeMeasuredDist measured(false);
  screen->RawCursorX = 0.1;
  screen->RawCursorY = 0.1;
  ASSERT_FALSE(measured.Click());
  drawing->DeleteObject(square);
  ExpectSnaps(measured, {{2.8, 0.3, false, 0, 0}});
  EXPECT_FALSE(measured.ReferenceChosen);
}

TEST_F(SnapModes, LogRecordsHaveTheirKeysInOrder) {
  Add("rising", "LO", {{0, 0}, {10, 10}});
  Add("falling", "LO", {{0, 10}, {10, 0}});
  Add("curve", "XCO", {{40, 0}, {40, 10}, {30, 10}});
  Add("diagonal", "LO", {{30, 0}, {40, 10}});
  services.system.LastPoint.x = 0;
  services.system.LastPoint.y = 0;
  services.system.SnapOffset1 = 1.0;
  services.system.SnapOffset2 = 1.0;
  const double r = 10.0 / std::sqrt(2.0);

  using Keys = std::vector<std::string>;
  const Keys line = {"Type", "LineStyle", "Start", "End"};
  const Keys arc = {"Type", "LineStyle", "Start", "Corner", "End"};
  struct Case {
    std::string what;
    std::function<std::unique_ptr<SnapType>()> make;
    double px, py;
    Keys keys;
    std::string type;
    std::string pointKey = "";  // a point map of the record, and its point's name
    std::string pointName = "";
  };
  const Case cases[] = {
      {"grid", [] { return std::make_unique<SnapTypeGrid>(); }, 0.1, 0.1, {"Type"}, "None"},
      {"ortho", [] { return std::make_unique<SnapTypeOrtho>(); }, 0.1, 3, {"Type"}, "None"},
      {"offset", [] { return std::make_unique<SnapTypeOffset>(false); }, 29.5, -0.5, {"Type"},
       "None"},
      {"end", [] { return std::make_unique<SnapTypeEnd>(); }, 10.1, 10.1, {"Type", "End"},
       "EndPoint", "End", "p1"},
      {"nearest line", [] { return std::make_unique<SnapTypeNearest>(); }, 2, 2.3, line,
       "Nearest", "End", "p1"},
      {"nearest arc", [] { return std::make_unique<SnapTypeNearest>(); }, 30 + r + 0.3, r - 0.3,
       arc, "Nearest", "Corner", "p1"},
      {"mid line", [] { return std::make_unique<SnapTypeMidPoint>(); }, 5.3, 4.6, line, "Center",
       "Start", "p0"},
      {"mid arc", [] { return std::make_unique<SnapTypeMidPoint>(); }, 30 + r + 0.2, r + 0.3,
       arc, "Center", "End", "p2"},
      {"crossing of lines", [] { return std::make_unique<SnapTypeInter>(); }, 5.2, 4.9,
       {"Type", "LineStyle1", "Start1", "End1", "LineStyle2", "Start2", "End2"}, "Intersect",
       "Start2", "p0"},
      {"crossing of an arc and a line", [] { return std::make_unique<SnapTypeInter>(); },
       30 + r + 0.2, r - 0.1,
       {"Type", "Start1", "Corner1", "End1", "LineStyle1", "LineStyle2", "Start2", "End2"},
       "Intersect", "Corner1", "p1"},
      {"intersection at a vertex", [] { return std::make_unique<SnapTypeInter>(); }, 0.1, 10.1,
       {"Type", "End"}, "EndPoint", "End", "p0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<SnapType> mode = c.make();
    PointClass p(c.px, c.py, 0), out;
    ASSERT_TRUE(mode->Snap(p, out));
    const pYamlStringList record = mode->Record();
    EXPECT_EQ(TopKeys(record), c.keys);
    EXPECT_EQ(record->Line(0), "Type: " + c.type);
    if (!c.pointKey.empty()) {
      EXPECT_EQ(NestedName(record, c.pointKey), c.pointName);
    }
  }
}

}  // namespace
