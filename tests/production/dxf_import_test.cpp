/*
 * Tests DXF import through ReadDxf. Each test writes DXF text, built with the dxftest helpers or
 * read from test data, to a file in a temporary folder. It reads that file into the current
 * drawing through a DXFHolder of a given scale, then checks the objects, their point types and the
 * message left in the fixture. The cases cover joining touching open lines, curves turned into
 * outlines, polylines, texts, colours, and blocks placed by their inserts. They also cover the
 * report of what was left out or changed, refusals with their reasons, and damaged files. A second
 * fixture exports, imports and exports again to check that points, direction, colour and the file
 * itself come back.
 */
#include "production/dxf_import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "model/drawing.h"
#include "production/dxf_holder.h"
#include "tests/production/dxf_test_files.h"
#include "tests/support/model_builders.h"
#include "tests/support/test_env.h"

using testsupport::AddOutline;
using testsupport::ScopedCurrentDrawing;
using testsupport::ScopedTempDir;
using testsupport::TypesOf;
using testsupport::WriteFileBytes;

namespace {

// DIME keeps coordinates as floats: six or seven significant digits survive.
constexpr double kFloatTolerance = 1e-5;

struct Pt {
  double x, y;
};

class DxfImportTest : public ::testing::Test {
 protected:
  // Reads the DXF text into the current drawing.
  bool Read(const std::string& text, double scale = 1.0) {
    const auto path = dir.path() / "in.dxf";
    WriteFileBytes(path, text);
    DXFHolder holder(scale);
    return ReadDxf(holder, path.string(), message);
  }

  // Copies the drawing's objects into a vector in list order so tests can index them.
  std::vector<ObjectClass*> Objects() const {
    return {drawing->Objects().begin(), drawing->Objects().end()};
  }

  // The count is checked with ASSERT so the loop never reads past expected. In this void helper,
  // ASSERT ends only the helper, not the calling test.
  static void ExpectPoints(const ObjectClass* object, const std::vector<Pt>& expected,
                           const std::string& what) {
    ASSERT_EQ(object->PointCount(), static_cast<int>(expected.size())) << what;
    std::size_t i = 0;
    for (const PointClass* p : object->Points()) {
      EXPECT_NEAR(p->x, expected[i].x, kFloatTolerance) << what << " point " << i;
      EXPECT_NEAR(p->y, expected[i].y, kFloatTolerance) << what << " point " << i;
      ++i;
    }
  }

  ScopedCurrentDrawing drawing;
  ScopedTempDir dir;
  AnsiString message;
};

TEST_F(DxfImportTest, LineIsDividedByTheScale) {
  ASSERT_TRUE(Read(dxftest::File(dxftest::Line(0, 0, 25.4, 0)), 25.4)) << message;
  ASSERT_EQ(drawing->ObjectCount(), 1);
  ObjectClass* line = drawing->FirstObject();
  // A LINE comes in as a type 'P' object with two points typed L and then O. TypesOf gives one
  // letter per point.
  EXPECT_EQ(line->type, 'P');
  EXPECT_EQ(TypesOf(line), "LO");
  ExpectPoints(line, {{0, 0}, {1, 0}}, "line");
}

TEST_F(DxfImportTest, TouchingOpenEndsAreJoined) {
  struct Case {
    const char* what;
    std::string entities;
    std::vector<Pt> points;
  };
  // In head to head, the second line is turned to continue the first. In the closed run, the
  // closing line meets both ends but is only appended, so the first point repeats at the end.
  const Case cases[] = {
      {"end to start", dxftest::Line(0, 0, 1, 0) + dxftest::Line(1, 0, 1, 1),
       {{0, 0}, {1, 0}, {1, 1}}},
      {"head to head", dxftest::Line(0, 0, 1, 0) + dxftest::Line(2, 0, 1, 0),
       {{0, 0}, {1, 0}, {2, 0}}},
      // The first line keeps its direction; the second turns to meet it.
      {"start to start", dxftest::Line(1, 0, 0, 0) + dxftest::Line(1, 0, 1, 1),
       {{1, 1}, {1, 0}, {0, 0}}},
      {"three pieces out of order",
       dxftest::Line(2, 2, 3, 3) + dxftest::Line(0, 0, 1, 1) + dxftest::Line(1, 1, 2, 2),
       {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      // A closed run: the last line meets both ends and continues the run.
      {"closed run", dxftest::Line(0, 0, 1, 0) + dxftest::Line(1, 0, 1, 1) + dxftest::Line(1, 1, 0, 0),
       {{0, 0}, {1, 0}, {1, 1}, {0, 0}}},
  };
  for (const Case& c : cases) {
    drawing->DeleteAllObjects();
    ASSERT_TRUE(Read(dxftest::File(c.entities))) << c.what;
    ASSERT_EQ(drawing->ObjectCount(), 1) << c.what;
    // Every case ends on an open point, even the closed run whose end lies on its start.
    EXPECT_EQ(drawing->FirstObject()->LastPoint()->type, 'O') << c.what;
    ExpectPoints(drawing->FirstObject(), c.points, c.what);
  }
}

// Lines on a small grid, many meeting at one place, join exactly as a scan of
// the whole list for the first partner of each polyline joins them; lines of no
// length stay as they are.
TEST_F(DxfImportTest, JoiningTakesTheFirstTouchingPolylineOfTheList) {
  using Chain = std::vector<Pt>;
  // Exact comparison is enough because every coordinate here is a small whole number.
  auto same = [](const Pt& a, const Pt& b) { return a.x == b.x && a.y == b.y; };
  // Models the joining rule. Each chain in list order repeatedly takes the first other chain, in
  // list order, that touches either of its ends and is neither joined away nor fixed, until none
  // touches. A chain whose two ends meet, such as a line of no length, is fixed from the start.
  // fixed is set once, before any join.
  auto expected = [&](std::vector<Chain> chains) {
    std::vector<bool> gone(chains.size(), false);
    std::vector<bool> fixed(chains.size(), false);
    for (std::size_t i = 0; i < chains.size(); ++i) {
      fixed[i] = same(chains[i].front(), chains[i].back());
    }
    for (std::size_t a = 0; a < chains.size(); ++a) {
      while (!gone[a] && !fixed[a]) {
        std::size_t b = 0;
        for (; b < chains.size(); ++b) {
          if (b == a || gone[b] || fixed[b]) continue;
          Chain& A = chains[a];
          Chain& B = chains[b];
          // The end that joins is chosen in a fixed order. First B's start on A's end, then B's
          // end on A's start, then start on start, then end on end. The shared point is kept once.
          const bool touches = same(B.front(), A.front()) || same(B.back(), A.front()) ||
                               same(B.front(), A.back()) || same(B.back(), A.back());
          if (!touches) continue;
          // For example, A (0,0)-(1,0) and B (1,0)-(2,0) lose A's last point and append all of B,
          // giving (0,0), (1,0), (2,0).
          if (same(B.front(), A.back())) {
            A.pop_back();
            A.insert(A.end(), B.begin(), B.end());
          } else if (same(B.back(), A.front())) {
            B.pop_back();
            A.insert(A.begin(), B.begin(), B.end());
          } else if (same(B.front(), A.front())) {
            std::reverse(B.begin(), B.end());
            B.pop_back();
            A.insert(A.begin(), B.begin(), B.end());
          } else {
            std::reverse(B.begin(), B.end());
            A.pop_back();
            A.insert(A.end(), B.begin(), B.end());
          }
          // After a join the merged chain may touch new partners, so the while loop scans the list
          // again from its start.
          gone[b] = true;
          break;
        }
        // b reaching the end means no chain touched, so this chain is finished.
        if (b == chains.size()) break;
      }
    }
    std::vector<Chain> left;
    for (std::size_t i = 0; i < chains.size(); ++i) {
      if (!gone[i]) left.push_back(chains[i]);
    }
    return left;
  };
  // The fixed seed gives the same 400 lines on every run.
  std::mt19937 random(3);
  for (const int size : {3, 6}) {
    std::vector<Chain> lines;
    std::string entities;
    for (int i = 0; i < 400; ++i) {
      // A quarter of the lines start or end at the grid's middle: a star.
      const double x1 = i % 4 == 0 ? size / 2 : static_cast<int>(random() % size);
      const double y1 = i % 4 == 0 ? size / 2 : static_cast<int>(random() % size);
      const double x2 = static_cast<int>(random() % size);
      const double y2 = static_cast<int>(random() % size);
      lines.push_back({{x1, y1}, {x2, y2}});
      entities += dxftest::Line(x1, y1, x2, y2);
    }
    drawing->DeleteAllObjects();
    ASSERT_TRUE(Read(dxftest::File(entities))) << message;
    const std::vector<Chain> want = expected(lines);
    const auto objects = Objects();
    // The objects must match the surviving model chains in count, order and points.
    ASSERT_EQ(objects.size(), want.size()) << size;
    for (std::size_t i = 0; i < want.size(); ++i) {
      ExpectPoints(objects[i], want[i], "object " + std::to_string(i));
      EXPECT_EQ(objects[i]->LastPoint()->type, 'O');
    }
  }
}

TEST_F(DxfImportTest, JoiningLeavesTextsAndEarlierObjectsAlone) {
  // The earlier object ends at (6, 0), where the last imported line starts. The test expects the
  // two not to be joined, and the text between the lines takes no part either.
  ObjectClass* earlier = AddOutline(*drawing, "LO", {{5, 0}, {6, 0}});
  const std::string text = dxftest::Entity(
      "TEXT", {{1, "A"}, {10, "1"}, {20, "0"}, {40, "1"}});
  ASSERT_TRUE(Read(dxftest::File(dxftest::Line(0, 0, 1, 0) + text + dxftest::Line(6, 0, 7, 0))));
  const auto objects = Objects();
  ASSERT_EQ(objects.size(), 4u);
  EXPECT_EQ(objects[0], earlier);
  ExpectPoints(earlier, {{5, 0}, {6, 0}}, "earlier");
  // The first line stays on its own with two points, since nothing read touches it. The text keeps
  // its place between the lines.
  EXPECT_EQ(objects[1]->PointCount(), 2);
  EXPECT_EQ(objects[2]->type, 'T');
  ExpectPoints(objects[3], {{6, 0}, {7, 0}}, "imported");
}

TEST_F(DxfImportTest, CircleArcAndSplineBecomeTheirOutlines) {
  const std::string circle = dxftest::Entity("CIRCLE", {{10, "0"}, {20, "0"}, {40, "1"}});
  const std::string arc =
      dxftest::Entity("ARC", {{10, "0"}, {20, "0"}, {40, "2"}, {50, "350"}, {51, "10"}});
  // A quadratic spline on a clamped knot vector: it starts and ends on its ends.
  const std::string spline = dxftest::Entity(
      "SPLINE", {{70, "8"}, {71, "2"}, {72, "6"}, {73, "3"}, {74, "0"},
                 {40, "0"}, {40, "0"}, {40, "0"}, {40, "1"}, {40, "1"}, {40, "1"},
                 {10, "0"}, {20, "0"}, {30, "0"}, {10, "1"}, {20, "2"}, {30, "0"},
                 {10, "2"}, {20, "0"}, {30, "0"}});
  ASSERT_TRUE(Read(dxftest::File(circle + arc + spline))) << message;
  const auto objects = Objects();
  ASSERT_EQ(objects.size(), 3u);

  // The unit circle comes in as eight points. The four where it crosses the axes are typed X, and
  // the four corners of the square around it are typed C.
  EXPECT_EQ(TypesOf(objects[0]), "XCXCXCXC");
  ExpectPoints(objects[0],
               {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}}, "circle");

  // The arc runs from 350 to 10 degrees, across zero, which is 20 degrees. It comes in as 21
  // points, one per degree, typed L with the last one O.
  ASSERT_EQ(objects[1]->PointCount(), 21);
  EXPECT_EQ(TypesOf(objects[1]), std::string(20, 'L') + "O");
  int i = 0;
  for (const PointClass* p : objects[1]->Points()) {
    const double a = (350.0 + i++) * std::numbers::pi / 180.0;
    EXPECT_NEAR(p->x, 2 * std::cos(a), kFloatTolerance);
    EXPECT_NEAR(p->y, 2 * std::sin(a), kFloatTolerance);
  }

  // The spline comes in as 11 points at t = 0, 0.1, ..., 1, ending on an open point.
  ASSERT_EQ(objects[2]->PointCount(), 11);
  EXPECT_EQ(objects[2]->LastPoint()->type, 'O');
  i = 0;
  for (const PointClass* p : objects[2]->Points()) {
    const double t = 0.1 * i++;  // B(t) = (2t, 4t(1 - t)) for these control points
    EXPECT_NEAR(p->x, 2 * t, 1e-6);
    EXPECT_NEAR(p->y, 4 * t * (1 - t), 1e-6);
  }
}

TEST_F(DxfImportTest, PolylineClosesOnItsFirstVertexOrByItsFlag) {
  struct Case {
    const char* what;
    std::vector<std::pair<double, double>> vertices;
    int flags;
    std::string types;
  };
  // A last vertex on the first is dropped and closes the outline. The closed flag closes it with
  // the last vertex kept. Both together still give three points. A single vertex gives an object
  // with no points.
  const Case cases[] = {
      {"last on first", {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, 0, "LLLL"},
      {"last elsewhere", {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0.5}}, 0, "LLLLO"},
      {"closed flag", {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0.5}}, 1, "LLLLL"},
      {"closed flag, last on first", {{0, 0}, {1, 0}, {1, 1}, {0, 0}}, 1, "LLL"},
      {"one vertex", {{3, 3}}, 0, ""},
  };
  for (const Case& c : cases) {
    drawing->DeleteAllObjects();
    ASSERT_TRUE(Read(dxftest::File(dxftest::Polyline(c.vertices, c.flags)))) << c.what;
    ASSERT_EQ(drawing->ObjectCount(), 1) << c.what;
    EXPECT_EQ(TypesOf(drawing->FirstObject()), c.types) << c.what;
  }
}

TEST_F(DxfImportTest, TextTakesAngleSizeAndColour) {
  const std::string rotated = dxftest::Entity(
      "TEXT", {{62, "1"}, {1, "Back"}, {10, "2.54"}, {20, "5.08"}, {40, "2.54"}, {50, "90"}});
  const std::string bare = dxftest::Entity("TEXT", {{10, "0"}, {20, "0"}});
  // At scale 2.54 the point (2.54, 5.08) becomes (1, 2), and height 2.54 gives size and width 1.
  // 90 degrees becomes pi/2, and colour 1 is red.
  ASSERT_TRUE(Read(dxftest::File(rotated + bare), 2.54)) << message;
  const auto objects = Objects();
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(objects[0]->type, 'T');
  EXPECT_EQ(objects[0]->text, "Back");
  EXPECT_NEAR(objects[0]->angle, std::numbers::pi / 2, 1e-6);
  EXPECT_NEAR(objects[0]->size, 1.0, kFloatTolerance);
  EXPECT_NEAR(objects[0]->width, 1.0, kFloatTolerance);
  EXPECT_EQ(objects[0]->color, (DrawColor{false, 255, 0, 0}));
  ExpectPoints(objects[0], {{1, 2}}, "text");
  EXPECT_EQ(TypesOf(objects[0]), "O");
  // No group 40: a height of 1 drawing unit; no group 1: no text; no colour: the layer's.
  EXPECT_EQ(objects[1]->text, "");
  // With no group 40, the expected size is 1 divided by the scale, 1 / 2.54.
  EXPECT_NEAR(objects[1]->size, 1.0 / 2.54, kFloatTolerance);
  EXPECT_EQ(objects[1]->color, (DrawColor{true, 255, 255, 255}));
}

TEST_F(DxfImportTest, ColourNumbersOutsideTheTableGiveTheLayerColour) {
  const std::pair<const char*, DrawColor> cases[] = {
      {"0", {true, 255, 255, 255}},   // by block
      {"256", {true, 255, 255, 255}}, // by layer
      {"-3", {true, 255, 255, 255}},  // a layer turned off
      {"5", {false, 255, 0, 255}},
  };
  std::string entities;
  // Each line sits at its own y (0, 2, 4, 6), so none touches another and none is joined. Objects
  // therefore line up with the cases.
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const std::string y = std::to_string(i * 2);
    entities += dxftest::Entity("LINE", {{62, cases[i].first}, {10, "0"}, {20, y}, {11, "1"}, {21, y}});
  }
  ASSERT_TRUE(Read(dxftest::File(entities))) << message;
  const auto objects = Objects();
  ASSERT_EQ(objects.size(), std::size(cases));
  for (std::size_t i = 0; i < objects.size(); ++i) {
    EXPECT_EQ(objects[i]->color, cases[i].second) << cases[i].first;
  }
}

// Files of today's CAD programs hold their outlines as LWPOLYLINE: the same
// square, with a line and a text beside it, reads the same from either form.
TEST_F(DxfImportTest, LwPolylineReadsAsThePolylineOfTheSameVertices) {
  // Reads a test data file at scale 2 and turns each object into one line of text. The line holds
  // the type, point types, text, red and green channels, the layer flag and every point, so two
  // files can be compared whole.
  auto objectsOf = [&](const char* file) {
    drawing->DeleteAllObjects();
    const std::string text =
        testsupport::ReadFileBytes(std::string(VESTREL_TEST_DATA_DIR) + "/production/" + file);
    EXPECT_TRUE(Read(text, 2.0)) << file << ": " << message;
    EXPECT_EQ(message, "") << file;
    std::vector<std::string> objects;
    for (const ObjectClass* object : drawing->Objects()) {
      std::string line = std::string(1, object->type) + " " + TypesOf(object) + " " + object->text +
                         " colour " + std::to_string(object->color.Red) + "," + std::to_string(object->color.Green) +
                         (object->color.UseLayer ? " by layer" : "");
      for (const PointClass* p : object->Points()) {
        line += " (" + std::to_string(p->x) + "," + std::to_string(p->y) + ")";
      }
      objects.push_back(line);
    }
    return objects;
  };
  const std::vector<std::string> r12 = objectsOf("square_r12.dxf");
  const std::vector<std::string> r2000 = objectsOf("square_r2000.dxf");
  ASSERT_EQ(r12.size(), 3u);
  // The first object is the square: four L points, closed, with no text, red 255 and green 0.
  EXPECT_EQ(r12[0].substr(0, 20), "P LLLL  colour 255,0") << r12[0];
  EXPECT_EQ(r2000, r12);

  // Open, and with its last vertex on the first, as a POLYLINE of those vertices.
  const std::vector<std::pair<std::string, std::string>> open = {
      {"10", "0"}, {"20", "0"}, {"10", "1"}, {"20", "0"}, {"10", "1"}, {"20", "1"}};
  // Group 90 is half the number of coordinate groups, one vertex per 10/20 pair. A bulge of 1
  // comes before the first vertex.
  auto lw = [](std::vector<std::pair<std::string, std::string>> vertices, const char* flags) {
    std::vector<std::pair<int, std::string>> groups = {
        {90, std::to_string(vertices.size() / 2)}, {70, flags}, {42, "1.0"}};
    for (const auto& [code, value] : vertices) groups.emplace_back(std::stoi(code), value);
    return dxftest::Entity("LWPOLYLINE", groups);
  };
  // back repeats the first vertex at the end. It must read like a POLYLINE whose last vertex is
  // its first: closed, with three L points.
  auto back = open;
  back.insert(back.end(), {{"10", "0"}, {"20", "0"}});
  drawing->DeleteAllObjects();
  ASSERT_TRUE(Read(dxftest::File(lw(open, "0") + lw(back, "0") + lw({}, "1")))) << message;
  const auto objects = Objects();
  ASSERT_EQ(objects.size(), 3u);
  EXPECT_EQ(TypesOf(objects[0]), "LLO");
  ExpectPoints(objects[0], {{0, 0}, {1, 0}, {1, 1}}, "open, the bulge not read");
  EXPECT_EQ(TypesOf(objects[1]), "LLL");
  EXPECT_EQ(TypesOf(objects[2]), "") << "no vertices, as a POLYLINE of none";
}

// Entities that draw but are not read are counted and named; those that draw
// nothing (a paper-space viewport) are not.
TEST_F(DxfImportTest, KindsThatAreNotReadAreNamedWithTheirCounts) {
  const std::string ellipse = dxftest::Entity(
      "ELLIPSE", {{10, "0"}, {20, "0"}, {11, "2"}, {21, "0"}, {40, "0.5"}, {41, "0"}, {42, "6.28"}});
  const std::string hatch = dxftest::Entity("HATCH", {{2, "SOLID"}, {70, "1"}});
  const std::string point = dxftest::Entity("POINT", {{10, "1"}, {20, "1"}});
  const std::string viewport = dxftest::Entity("VIEWPORT", {{10, "1"}, {20, "1"}});
  const std::string blocks = dxftest::Block("B", ellipse);
  const std::string insert = dxftest::Entity("INSERT", {{2, "B"}, {10, "5"}, {20, "0"}});
  const std::string path = (dir.path() / "in.dxf").string();
  ASSERT_TRUE(Read(dxftest::File(ellipse + hatch + point + viewport + dxftest::Line(0, 0, 1, 0) +
                                     insert,
                                 blocks)));
  // Two ELLIPSEs are counted: one in the entities and one in block B, reached through its insert.
  // The line is read, and the VIEWPORT is not named.
  EXPECT_EQ(message, "Some pieces of " + path +
                         " were left out:\nEntities of kinds that are not read: 2 ELLIPSE, "
                         "1 HATCH, 1 POINT");
  // Only the line becomes an object.
  EXPECT_EQ(drawing->ObjectCount(), 1);

  // A VIEWPORT as the only kind not read still leaves the message empty.
  ASSERT_TRUE(Read(dxftest::File(dxftest::Line(0, 0, 1, 0) + viewport)));
  EXPECT_EQ(message, "");
}

// Only what would have been drawn is named: a block that is never inserted (the
// paper space, a block left unused, a block that only such a block inserts)
// draws nothing, whatever it holds.
TEST_F(DxfImportTest, WhatBlocksThatAreNeverInsertedHoldIsNotNamed) {
  const std::string ellipse = dxftest::Entity(
      "ELLIPSE", {{10, "0"}, {20, "0"}, {11, "2"}, {21, "0"}, {40, "0.5"}, {41, "0"}, {42, "6.28"}});
  const std::string bulged = dxftest::Entity(
      "LWPOLYLINE", {{90, "2"}, {70, "1"}, {10, "0"}, {20, "0"}, {42, "1"}, {10, "2"}, {20, "0"},
                     {42, "1"}});
  auto insert = [](const std::string& name) {
    return dxftest::Entity("INSERT", {{2, name}, {10, "5"}, {20, "0"}});
  };
  // In the first read no insert is in the entities, so none of these blocks is reached. Their
  // ellipses, bulged polylines and SPENT's three inserts of TWICE, which is defined only twice,
  // must give no message.
  const std::string blocks =
      dxftest::Block("*Paper_Space", ellipse + bulged) + dxftest::Block("UNUSED", ellipse) +
      dxftest::Block("INNER", ellipse + bulged) + dxftest::Block("OUTER", insert("INNER")) +
      dxftest::Block("TWICE", dxftest::Line(0, 0, 1, 0)) +
      dxftest::Block("TWICE", dxftest::Line(0, 0, 0, 1)) +
      dxftest::Block("SPENT", insert("TWICE") + insert("TWICE") + insert("TWICE"));
  const std::string path = (dir.path() / "in.dxf").string();
  ASSERT_TRUE(Read(dxftest::File(dxftest::Line(0, 0, 1, 0), blocks))) << message;
  EXPECT_EQ(message, "");

  // Inserted through another block: named once, however often it is inserted.
  drawing->DeleteAllObjects();
  // OUTER twice reaches INNER twice, but INNER's ellipse and two bulged segments are each reported
  // once. SPENT's third insert of TWICE is the one insert left out.
  ASSERT_TRUE(Read(dxftest::File(insert("OUTER") + insert("OUTER") + insert("SPENT"), blocks)))
      << message;
  EXPECT_EQ(message, "Some pieces of " + path +
                         " were left out or changed:\n"
                         "1 insert names a block that the file defines fewer times than it "
                         "inserts it\n"
                         "Entities of kinds that are not read: 1 ELLIPSE\n"
                         "2 curved segments were read as straight lines");
}

// Bulged segments come in as their chords: the user is told how many. A bulge
// that makes no segment (on an open outline's last vertex, between two vertices
// at one place) or is 0 changes nothing.
TEST_F(DxfImportTest, CurvedSegmentsReadAsStraightLinesAreCounted) {
  using Groups = std::vector<std::pair<int, std::string>>;
  // The vertex count in group 90 comes from the group-10 entries, so it always matches the
  // coordinates given.
  auto lw = [](const char* flags, const Groups& vertices) {
    Groups groups = {{90, std::to_string(std::count_if(vertices.begin(), vertices.end(),
                                                       [](const auto& g) { return g.first == 10; }))},
                     {70, flags}};
    groups.insert(groups.end(), vertices.begin(), vertices.end());
    return dxftest::Entity("LWPOLYLINE", groups);
  };
  // Builds a POLYLINE VERTEX at x on y = 0, with the given bulge in group 42.
  auto vertex = [](const char* x, const char* bulge) {
    return dxftest::Entity("VERTEX", {{10, x}, {20, "0"}, {42, bulge}});
  };
  const std::string ellipse = dxftest::Entity(
      "ELLIPSE", {{10, "0"}, {20, "0"}, {11, "2"}, {21, "0"}, {40, "0.5"}, {41, "0"}, {42, "6.28"}});
  // Expected counts, case by case. The closed two-vertex polyline has two bulged segments. When
  // open, only the first bulge has a segment. A zero bulge counts nothing, and so does a bulge
  // whose segment ends at its own point. In the closed POLYLINE, the bulges 1 and -0.5 lie on the
  // first segment and the closing one. The POLYLINE with no SEQEND reports nothing.
  const struct {
    const char* what;
    std::string entities;
    std::string changed;  // "" when nothing is told
  } cases[] = {
      {"a circle as a closed LWPOLYLINE of two bulged vertices",
       lw("1", {{10, "0"}, {20, "0"}, {42, "1"}, {10, "2"}, {20, "0"}, {42, "1"}}),
       "changed:\n2 curved segments were read as straight lines"},
      {"open: the last vertex's bulge makes no segment",
       lw("0", {{10, "0"}, {20, "0"}, {42, "0.5"}, {10, "2"}, {20, "0"}, {42, "1"}}),
       "changed:\n1 curved segment was read as a straight line"},
      {"bulges of 0, and one between vertices at one place",
       lw("0", {{10, "0"}, {20, "0"}, {42, "0"}, {10, "2"}, {20, "0"}, {42, "1"}, {10, "2"},
                {20, "0"}}),
       ""},
      {"a closed POLYLINE's vertices, its closing segment too",
       dxftest::Entity("POLYLINE", {{66, "1"}, {70, "1"}}) + vertex("0", "1") + vertex("2", "0") +
           vertex("4", "-0.5") + "  0\nSEQEND\n",
       "changed:\n2 curved segments were read as straight lines"},
      {"an open POLYLINE cut short after a bulged vertex",
       dxftest::Entity("POLYLINE", {{66, "1"}, {70, "0"}}) + vertex("0", "0") + vertex("2", "1"),
       ""},
      {"with a kind that is not read",
       ellipse + lw("0", {{10, "0"}, {20, "0"}, {42, "1"}, {10, "2"}, {20, "0"}}),
       "left out or changed:\nEntities of kinds that are not read: 1 ELLIPSE\n"
       "1 curved segment was read as a straight line"},
  };
  const std::string path = (dir.path() / "in.dxf").string();
  for (const auto& c : cases) {
    drawing->DeleteAllObjects();
    message.clear();
    ASSERT_TRUE(Read(dxftest::File(c.entities))) << c.what << ": " << message;
    // The message is the fixed head, the path and the case's tail. The tail says "changed" alone,
    // or "left out or changed" when something was also left out.
    EXPECT_EQ(message, c.changed.empty() ? "" : "Some pieces of " + path + " were " + c.changed)
        << c.what;
    // Every case still adds at least one object.
    EXPECT_GE(drawing->ObjectCount(), 1) << c.what;
  }
}

// The library counts an LWPOLYLINE's vertices in 16 bits: a longer one is left
// out, and named as too long, not as a kind that is not read.
TEST_F(DxfImportTest, AnLwPolylineOfMoreVerticesThanCanBeReadIsNamedAsTooLong) {
  // Vertex i lies at (i mod 100, i / 100), so no two vertices share a place.
  auto lw = [](int count) {
    std::vector<std::pair<int, std::string>> groups = {{90, std::to_string(count)}, {70, "0"}};
    for (int i = 0; i < count; ++i) {
      groups.emplace_back(10, std::to_string(i % 100));
      groups.emplace_back(20, std::to_string(i / 100));
    }
    return dxftest::Entity("LWPOLYLINE", groups);
  };
  const std::string path = (dir.path() / "in.dxf").string();
  // The polyline of 32767 vertices is read and the one of 32768 is left out. The line after both
  // is still read, so two objects come in.
  ASSERT_TRUE(Read(dxftest::File(lw(32767) + lw(32768) + dxftest::Line(500, 500, 501, 500))))
      << message;
  EXPECT_EQ(message, "Some pieces of " + path +
                         " were left out:\n1 LWPOLYLINE is too long to read: it has more than "
                         "32767 vertices");
  ASSERT_EQ(drawing->ObjectCount(), 2);
  EXPECT_EQ(drawing->FirstObject()->PointCount(), 32767);
}

// A section the import does not know, holding an entity, takes nothing from the
// sections it reads.
TEST_F(DxfImportTest, EntitiesOfOtherSectionsArePassedOver) {
  // Section X comes before the real sections and holds a line at (5,5)-(6,6). Only the ENTITIES
  // line must come in, with nothing reported.
  const std::string file = "  0\nSECTION\n  2\nX\n" + dxftest::Line(5, 5, 6, 6) +
                           "  0\nENDSEC\n" + dxftest::File(dxftest::Line(0, 0, 1, 0));
  ASSERT_TRUE(Read(file)) << message;
  EXPECT_EQ(message, "");
  ASSERT_EQ(drawing->ObjectCount(), 1);
  ExpectPoints(drawing->FirstObject(), {{0, 0}, {1, 0}}, "the good section's line");
}

TEST_F(DxfImportTest, BlocksArriveOnlyThroughTheirInsertsAndAsPlaced) {
  // B is a unit line along x. The second insert scales it by 2 and turns it 90 degrees, so (1,0)
  // goes to (0,2), and the insert point (0,5) moves it to (0,7).
  const std::string blocks = dxftest::Block("B", dxftest::Line(0, 0, 1, 0));
  const std::string inserts =
      dxftest::Entity("INSERT", {{2, "B"}, {10, "10"}, {20, "0"}}) +
      dxftest::Entity("INSERT", {{2, "B"}, {10, "0"}, {20, "5"}, {41, "2"}, {42, "2"}, {50, "90"}});
  ASSERT_TRUE(Read(dxftest::File(inserts, blocks))) << message;
  const auto objects = Objects();
  ASSERT_EQ(objects.size(), 2u);
  ExpectPoints(objects[0], {{10, 0}, {11, 0}}, "first insert");
  ExpectPoints(objects[1], {{0, 5}, {0, 7}}, "turned and scaled insert");
  // Each insert gives its objects a group of its own: both ids are non-zero and different.
  EXPECT_NE(objects[0]->groupId, 0);
  EXPECT_NE(objects[1]->groupId, 0);
  EXPECT_NE(objects[0]->groupId, objects[1]->groupId);

  // An unused block adds nothing at all.
  drawing->DeleteAllObjects();
  // With no insert, block B adds nothing and only the entity line comes in.
  ASSERT_TRUE(Read(dxftest::File(dxftest::Line(0, 0, 1, 1), blocks))) << message;
  EXPECT_EQ(drawing->ObjectCount(), 1);
}

// Pattern programs write every piece as a block of one name, one insert each:
// the file reads as the same pieces written without blocks.
TEST_F(DxfImportTest, BlocksThatShareANameAreEachPlacedByTheirOwnInsert) {
  // Piece k is a square of side k + 1 with a fifth point at (0.5, 0.1). Its last vertex is not its
  // first, so it reads as an open run.
  auto piece = [](int k) {
    const double s = k + 1.0;
    return std::vector<std::pair<double, double>>{{0, 0}, {s, 0}, {s, s}, {0, s}, {0.5, 0.1}};
  };
  auto moved = [](std::vector<std::pair<double, double>> points, double dx) {
    for (auto& p : points) p.first += dx;
    return points;
  };
  // The same three pieces, moved by 10k along x and written without blocks, give the points every
  // block case must match.
  std::string plain;
  for (int k = 0; k < 3; ++k) plain += dxftest::Polyline(moved(piece(k), 10.0 * k));
  ASSERT_TRUE(Read(dxftest::File(plain))) << message;
  std::vector<std::vector<Pt>> want;
  for (const ObjectClass* object : Objects()) {
    want.emplace_back();
    for (const PointClass* p : object->Points()) want.back().push_back({p->x, p->y});
  }
  ASSERT_EQ(want.size(), 3u);

  struct Case {
    const char* what;
    std::string name;
    std::vector<std::pair<int, std::string>> insertNames;  // before the real one
    bool blocksLast = false;
  };
  // The cases cover a name with bytes above 127 and inserts with an extra group 2 before the real
  // name. In that case the later name must decide the block. The last case puts the BLOCKS section
  // after ENTITIES.
  const Case cases[] = {
      {"one name", "DETAIL", {}},
      {"a name with bytes above 127", "D\xc9TAIL \xff", {}},
      {"inserts naming two blocks", "DETAIL", {{2, "OTHER"}}},
      {"blocks after the inserts", "DETAIL", {}, true},
  };
  for (const Case& c : cases) {
    std::string blocks;
    std::string inserts;
    for (int k = 0; k < 3; ++k) {
      blocks += dxftest::Block(c.name, dxftest::Polyline(piece(k)));
      auto groups = c.insertNames;
      groups.insert(groups.end(), {{2, c.name}, {10, std::to_string(10 * k)}, {20, "0"}});
      inserts += dxftest::Entity("INSERT", groups);
    }
    drawing->DeleteAllObjects();
    // Groups are cleared with the objects, so each case counts only the groups of its own three
    // inserts.
    drawing->Groups.Clear();
    message.clear();
    // An empty block named OTHER is added so that the extra group-2 name in the third case names a
    // block that exists.
    blocks += dxftest::Block("OTHER", "");
    const std::string entitiesFirst = "  0\nSECTION\n  2\nENTITIES\n" + inserts +
                                      "  0\nENDSEC\n  0\nSECTION\n  2\nBLOCKS\n" + blocks +
                                      "  0\nENDSEC\n  0\nEOF\n";
    ASSERT_TRUE(Read(c.blocksLast ? entitiesFirst : dxftest::File(inserts, blocks))) << c.what;
    EXPECT_EQ(message, "") << c.what;
    const auto objects = Objects();
    ASSERT_EQ(objects.size(), want.size()) << c.what;
    std::set<int> groups;
    for (std::size_t i = 0; i < objects.size(); ++i) {
      ExpectPoints(objects[i], want[i], std::string(c.what) + " piece " + std::to_string(i));
      groups.insert(objects[i]->groupId);
    }
    // Three different group ids: each insert makes its own group even though every block shares
    // one name.
    EXPECT_EQ(groups.size(), 3u) << c.what << ": a group for each piece";
  }
}

TEST_F(DxfImportTest, InsertsBeyondTheBlocksOfTheirNameAreLeftOutAndCounted) {
  // P is defined twice and ONE once, and each is inserted three times. NONE names no block.
  const std::string blocks = dxftest::Block("P", dxftest::Line(0, 0, 1, 0)) +
                             dxftest::Block("P", dxftest::Line(0, 0, 0, 1)) +
                             dxftest::Block("ONE", dxftest::Line(0, 0, 2, 2));
  std::string inserts;
  for (int k = 0; k < 3; ++k) {
    inserts += dxftest::Entity("INSERT", {{2, "P"}, {10, std::to_string(5 * k)}, {20, "0"}});
    inserts += dxftest::Entity("INSERT", {{2, "ONE"}, {10, std::to_string(5 * k)}, {20, "9"}});
  }
  inserts += dxftest::Entity("INSERT", {{2, "NONE"}});
  ASSERT_TRUE(Read(dxftest::File(inserts, blocks)));
  const std::string leftOut = "Some pieces of " + (dir.path() / "in.dxf").string() + " were left out:\n";
  // Only P's third insert is counted. ONE is placed all three times from its single block, and the
  // insert of NONE is not counted.
  EXPECT_EQ(message, leftOut +
                     "1 insert names a block that the file defines fewer times than it inserts it");
  const auto objects = Objects();
  // Objects follow the inserts: P, ONE, P, ONE, ONE. The third P is skipped, so objects[4] is ONE
  // at (10, 9).
  ASSERT_EQ(objects.size(), 5u);  // two of P, three of the block of one name
  ExpectPoints(objects[0], {{0, 0}, {1, 0}}, "first P");
  ExpectPoints(objects[2], {{5, 0}, {5, 1}}, "second P");
  ExpectPoints(objects[4], {{10, 9}, {12, 11}}, "third ONE");

  // More than one left out: the plural.
  drawing->DeleteAllObjects();
  message.clear();
  // A fourth insert of P makes two left out, and the message switches to the plural form.
  inserts += dxftest::Entity("INSERT", {{2, "P"}, {10, "20"}, {20, "0"}});
  ASSERT_TRUE(Read(dxftest::File(inserts, blocks)));
  EXPECT_EQ(message, leftOut +
                     "2 inserts name blocks that the file defines fewer times than it inserts them");
}

TEST_F(DxfImportTest, ExportedPieceReadsBackInPlaceAndColour) {
  // The corners 0.5, 0.25, 3.125 and 2.75 must come back within float tolerance after scaling by
  // 25.4 and back, and blue must stay blue.
  AddOutline(*drawing, "LLLL", {{0.5, 0.25}, {3.125, 0.25}, {3.125, 2.75}, {0.5, 2.75}})->color =
      DrawColor{false, 0, 0, 255};
  const auto path = (dir.path() / "round.dxf").string();
  {
    DXFHolder holder(25.4);
    ASSERT_TRUE(WriteDxf(holder, path, message)) << message;
  }
  drawing->DeleteAllObjects();
  {
    DXFHolder holder(25.4);
    ASSERT_TRUE(ReadDxf(holder, path, message)) << message;
  }
  ASSERT_EQ(drawing->ObjectCount(), 1);
  ObjectClass* piece = drawing->FirstObject();
  EXPECT_EQ(TypesOf(piece), "LLLL");
  EXPECT_EQ(piece->color, (DrawColor{false, 0, 0, 255}));
  ExpectPoints(piece, {{0.5, 0.25}, {3.125, 0.25}, {3.125, 2.75}, {0.5, 2.75}}, "piece");
}

TEST_F(DxfImportTest, UnreadableFilesAddNothing) {
  const std::string good = dxftest::File(dxftest::Line(0, 0, 1, 0) + dxftest::Line(1, 0, 1, 1));
  std::mt19937 random(25);
  // 4000 random bytes from a fixed seed, so the same noise every run.
  std::string noise(4000, '\0');
  for (char& c : noise) c = static_cast<char>(random() & 0xff);
  // Block A inserts A again, so unfolding it would never end.
  const std::string selfInsert =
      dxftest::File(dxftest::Entity("INSERT", {{2, "A"}}),
                    dxftest::Block("A", dxftest::Line(0, 0, 1, 0) +
                                            dxftest::Entity("INSERT", {{2, "A"}, {10, "1"}})));
  // Each block inserts the next: the library would unfold them by recursion
  // deeper than the stack.
  std::string chain;
  for (int i = 0; i < 1000; ++i) {
    chain += dxftest::Block("N" + std::to_string(i),
                            dxftest::Entity("INSERT", {{2, "N" + std::to_string(i + 1)}}));
  }
  chain += dxftest::Block("N1000", dxftest::Line(0, 0, 1, 0));
  const std::string deep = dxftest::File(dxftest::Entity("INSERT", {{2, "N0"}}), chain);
  // One line unfolded a billion times.
  const std::string huge = dxftest::File(
      dxftest::Entity("INSERT", {{2, "A"}, {70, "30000"}, {71, "30000"}, {44, "1"}, {45, "1"}}),
      dxftest::Block("A", dxftest::Line(0, 0, 1, 0)));
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"not DXF", "Hello\nworld\n"},
      {"cut short", good.substr(0, good.size() / 2)},
      {"random bytes", noise},
      {"block inserting itself", selfInsert},
      {"insert array too large", huge},
      {"blocks nested too deeply", deep},
  };
  // The one object added before the reads must stay the only object after each failed read, and no
  // group may be left. A refused file leaves the drawing as it was.
  AddOutline(*drawing, "LO", {{5, 0}, {6, 0}});
  for (const auto& [what, text] : cases) {
    message.clear();
    EXPECT_FALSE(Read(text)) << what;
    EXPECT_FALSE(message.empty()) << what;
    EXPECT_EQ(drawing->ObjectCount(), 1) << what;
    EXPECT_TRUE(drawing->Groups.IsEmpty()) << what;
  }
  DXFHolder holder(1.0);
  EXPECT_FALSE(ReadDxf(holder, (dir.path() / "missing.dxf").string(), message));
  // A good file is still refused at a zero, negative or NaN scale.
  for (double scale : {0.0, -1.0, std::nan("")}) {
    EXPECT_FALSE(Read(good, scale)) << scale;
  }
  EXPECT_EQ(drawing->ObjectCount(), 1);
}

TEST_F(DxfImportTest, RefusalsGiveTheirReasonOnASecondLine) {
  // Blocks N0 to N150 nest 150 deep, past the limit of 100 that the reason names.
  std::string chain;
  for (int i = 0; i < 150; ++i) {
    chain += dxftest::Block("N" + std::to_string(i),
                            dxftest::Entity("INSERT", {{2, "N" + std::to_string(i + 1)}}));
  }
  chain += dxftest::Block("N150", dxftest::Line(0, 0, 1, 0));
  const std::string good = dxftest::File(dxftest::Line(0, 0, 1, 0));
  const struct {
    const char* what;
    std::string file;
    std::string reason;
  } cases[] = {
      {"not DXF", "Hello\nworld\n", "It is not a DXF file: line 1 holds no group code"},
      {"cut short", good.substr(0, good.size() - 10),
       "It is not a DXF file: it ends before its end-of-file marker"},
      {"entity outside a section", "  0\nLINE\n  0\nEOF\n",
       "It is not a DXF file: line 1 lies outside any section"},
      {"coordinate not a number",
       dxftest::File(dxftest::Entity("LINE", {{10, "1,5"}, {20, "0"}, {11, "1"}, {21, "0"}})),
       "Line 10: a coordinate is not a number"},
      // A carriage return ends a line, in a value too: "B" is no group code.
      {"carriage return in a value",
       dxftest::File(dxftest::Entity("TEXT", {{1, "A\rB"}, {10, "0"}, {20, "0"}})),
       "It is not a DXF file: line 11 holds no group code"},
      {"block inserting itself",
       dxftest::File(dxftest::Entity("INSERT", {{2, "A"}}),
                     dxftest::Block("A", dxftest::Entity("INSERT", {{2, "A"}, {10, "1"}}))),
       "A block inserts itself"},
      {"blocks nested too deeply", dxftest::File(dxftest::Entity("INSERT", {{2, "N0"}}), chain),
       "Its blocks nest more than 100 deep"},
  };
  const std::string path = (dir.path() / "in.dxf").string();
  for (const auto& c : cases) {
    EXPECT_FALSE(Read(c.file)) << c.what;
    // Every refusal reads "Can not read file" with the path, then the reason on its own line.
    EXPECT_EQ(message, "Can not read file " + path + "\n" + c.reason) << c.what;
  }
  DXFHolder holder(1.0);
  const std::string missing = (dir.path() / "missing.dxf").string();
  EXPECT_FALSE(ReadDxf(holder, missing, message));
  EXPECT_EQ(message, "Can not read file " + missing + "\nThe file can not be opened");
}

TEST_F(DxfImportTest, PointsCarriedBeyondTheNumbersAreLeftOut) {
  // Every kind once, at the edge of what a file may hold.
  const std::string far =
      dxftest::Line(0, 0, 1e30, 1e30) + dxftest::Polyline({{0, 0}, {1e30, 1}, {2, 0}}) +
      dxftest::Entity("CIRCLE", {{10, "1e30"}, {20, "0"}, {40, "1e30"}}) +
      dxftest::Entity("TEXT", {{1, "A"}, {10, "1e30"}, {20, "0"}, {40, "1e30"}});
  const struct {
    const char* what;
    std::string file;
    double scale;
  } cases[] = {
      {"insert scaled past the range of floats",
       dxftest::File(dxftest::Entity("INSERT", {{2, "B"}, {41, "1e30"}, {42, "1e30"}}),
                     dxftest::Block("B", far)),
       1.0},
      {"tiny scale", dxftest::File(far), 1e-300},
  };
  for (const auto& c : cases) {
    drawing->DeleteAllObjects();
    // The read still succeeds. Whatever objects remain must have finite points and a finite text
    // size.
    ASSERT_TRUE(Read(c.file, c.scale)) << c.what << ": " << message;
    for (const ObjectClass* object : drawing->Objects()) {
      for (const PointClass* p : object->Points()) {
        EXPECT_TRUE(std::isfinite(p->x) && std::isfinite(p->y)) << c.what;
      }
      EXPECT_TRUE(std::isfinite(object->size)) << c.what;
    }
  }
}

TEST_F(DxfImportTest, DamagedFilesNeverCrash) {
  // A file of every kind the reader converts, cut short, overwritten and stuffed at
  // random places: each read either fails cleanly or adds what it could read.
  const std::string file = dxftest::File(
      dxftest::Line(0, 0, 1, 0) + dxftest::Polyline({{0, 0}, {1, 1}, {2, 0}}, 1) +
          dxftest::Entity("TEXT", {{1, "A"}, {10, "1"}, {20, "2"}, {40, "1"}}) +
          dxftest::Entity("INSERT", {{2, "B"}, {10, "1"}}) +
          dxftest::Entity("SPLINE", {{71, "2"}, {72, "6"}, {73, "3"}, {40, "0"}, {40, "0"},
                                     {40, "0"}, {40, "1"}, {40, "1"}, {40, "1"}, {10, "0"},
                                     {20, "0"}, {10, "1"}, {20, "2"}, {10, "2"}, {20, "0"}}),
      dxftest::Block("B", dxftest::Line(0, 0, 1, 1) +
                              dxftest::Entity("ARC", {{10, "0"}, {20, "0"}, {40, "1"}, {51, "90"}})));
  // Seed 7 fixes the 150 damaged files. i mod 3 picks whether to cut the text short at a random
  // length, overwrite five random bytes, or insert three characters from a short set.
  std::mt19937 random(7);
  for (int i = 0; i < 150; ++i) {
    std::string text = file;
    switch (i % 3) {
      case 0:
        text.resize(random() % text.size());
        break;
      case 1:
        for (int k = 0; k < 5; ++k) text[random() % text.size()] = static_cast<char>(random());
        break;
      default:
        for (int k = 0; k < 3; ++k) {
          text.insert(random() % text.size(), 1, "0123456789-.\n e"[random() % 16]);
        }
        break;
    }
    const int before = drawing->ObjectCount();
    // Only a failed read is checked, and it must leave the object count unchanged. A successful
    // read may add objects, and they pile up over the iterations.
    if (!Read(text)) {
      EXPECT_EQ(drawing->ObjectCount(), before) << i;
    }
  }
}

}  // namespace

namespace {

// Export, import and export again: the drawing and the file come back unchanged.
class DxfRoundTripTest : public DxfImportTest {
 protected:
  // Writes the current drawing at scale 1 to round.dxf and returns the bytes. The caller then
  // reads that same file back.
  std::string Export() {
    const auto path = dir.path() / "round.dxf";
    DXFHolder holder(1.0);
    EXPECT_TRUE(WriteDxf(holder, path.string(), message)) << message;
    return testsupport::ReadFileBytes(path);
  }
};

// Open runs must keep their direction, clockwise or not, even when their last point lies on their
// first. A line of no length keeps both its points and stays apart from the run it touches. Every
// piece stays red, and the second export must equal the first byte for byte.
TEST_F(DxfRoundTripTest, OutlinesKeepTheirDirectionAndColourAndShortLinesTheirPoints) {
  using Points = std::vector<std::pair<double, double>>;
  struct Shape {
    std::string types;
    Points points;
  };
  const DrawColor red{false, 255, 0, 0};
  const struct {
    const char* what;
    std::vector<Shape> shapes;
  } cases[] = {
      {"open run round a square, counter-clockwise",
       {{"LLLLO", {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}}}},
      {"open run round a square, clockwise",
       {{"LLLLO", {{0, 0}, {0, 2}, {2, 2}, {2, 0}, {0, 0}}}}},
      {"line of no length", {{"LO", {{3, 1}, {3, 1}}}}},
      {"line of no length at the end of a run",
       {{"LLO", {{0, 0}, {1, 0}, {1, 1}}}, {"LO", {{1, 1}, {1, 1}}}}},
      {"closed piece", {{"LLLL", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}}}},
  };
  for (const auto& c : cases) {
    drawing->DeleteAllObjects();
    drawing->Color = DrawColor{false, 0, 0, 255};  // new objects' colour: not the pieces'
    for (const Shape& shape : c.shapes) AddOutline(*drawing, shape.types, shape.points)->color = red;
    const std::string first = Export();
    drawing->DeleteAllObjects();
    {
      DXFHolder holder(1.0);
      ASSERT_TRUE(ReadDxf(holder, (dir.path() / "round.dxf").string(), message)) << c.what;
    }
    const auto objects = Objects();
    ASSERT_EQ(objects.size(), c.shapes.size()) << c.what;
    for (std::size_t i = 0; i < objects.size(); ++i) {
      EXPECT_EQ(TypesOf(objects[i]), c.shapes[i].types) << c.what;
      std::vector<Pt> want;
      for (const auto& [x, y] : c.shapes[i].points) want.push_back({x, y});
      ExpectPoints(objects[i], want, c.what);
      EXPECT_EQ(objects[i]->color, red) << c.what;
    }
    // Exporting the imported drawing must give exactly the bytes of the first export.
    EXPECT_EQ(Export(), first) << c.what;
  }
}

TEST_F(DxfRoundTripTest, TextOfSeveralLinesReadsBackAsOneTextPerLine) {
  ObjectClass* text = drawing->AddObject('T');
  // The CR LF pair splits the text into two TEXT entities. They read back as two objects, the
  // second one line step below at angle 0: y = 2 - 0.5 * kDxfLineSpacing.
  text->SetText("Front\r\nBack");
  text->size = 0.5;
  text->width = 0.5;
  text->AddPoint(1, 2, 'O');
  Export();
  drawing->DeleteAllObjects();
  DXFHolder holder(1.0);
  ASSERT_TRUE(ReadDxf(holder, (dir.path() / "round.dxf").string(), message)) << message;
  const auto objects = Objects();
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(objects[0]->text, "Front");
  EXPECT_EQ(objects[1]->text, "Back");
  ExpectPoints(objects[0], {{1, 2}}, "first line");
  ExpectPoints(objects[1], {{1, 2 - 0.5 * kDxfLineSpacing}}, "second line");
}

}  // namespace
