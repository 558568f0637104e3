#include "production/hpgl_graphic.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "model/drawing.h"
#include "tests/support/fake_drawing_interface.h"
#include "tests/support/model_builders.h"
#include "tests/support/test_env.h"

using testsupport::AddOutline;
using testsupport::ReadFileBytes;
using testsupport::ScopedCurrentDrawing;
using testsupport::ScopedTempDir;
using testsupport::TypesOf;
using testsupport::WriteFileBytes;

namespace {

struct Pt {
  double x, y;
};

class HpglTest : public ::testing::Test {
 protected:
  std::string Write() {
    const auto path = dir.path() / "out.hpgl";
    HPGLgraphic graphics;
    AnsiString message;
    EXPECT_TRUE(WriteHpgl(graphics, path.string(), message)) << message;
    return ReadFileBytes(path);
  }

  bool Read(const std::string& text) {
    const auto path = dir.path() / "in.hpgl";
    WriteFileBytes(path, text);
    return ReadHpgl(path.string(), message);
  }

  static void ExpectPoints(const ObjectClass* object, const std::vector<Pt>& expected,
                           const std::string& what) {
    ASSERT_EQ(object->PointCount(), static_cast<int>(expected.size())) << what;
    std::size_t i = 0;
    for (const PointClass* p : object->Points()) {
      EXPECT_DOUBLE_EQ(p->x, expected[i].x) << what << " point " << i;
      EXPECT_DOUBLE_EQ(p->y, expected[i].y) << what << " point " << i;
      ++i;
    }
  }

  ScopedCurrentDrawing drawing;
  ScopedTempDir dir;
  AnsiString message;
};

TEST_F(HpglTest, ClosedSquareIsWrittenAsOneRunAndReadBackOpen) {
  AddOutline(*drawing, "LLLL", {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  const std::string text = Write();
  EXPECT_EQ(text, "IN;\r\nPU0,0;\r\nPD1016,0;\r\nPD1016,1016;\r\nPD0,1016;\r\nPD0,0;\r\n");

  drawing->DeleteAllObjects();
  ASSERT_TRUE(Read(text)) << message;
  ASSERT_EQ(drawing->ObjectCount(), 1);
  EXPECT_EQ(TypesOf(drawing->FirstObject()), "LLLLO");
  ExpectPoints(drawing->FirstObject(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, "square");
}

TEST_F(HpglTest, SeparateLinesEachLiftThePenAndUnitsAreTruncated) {
  AddOutline(*drawing, "LO", {{0, 0}, {0.99999, 0}});
  AddOutline(*drawing, "LO", {{-0.99999, 2}, {3, 2}});
  EXPECT_EQ(Write(), "IN;\r\nPU0,0;\r\nPD1015,0;\r\nPU-1015,2032;\r\nPD3048,2032;\r\n");
}

TEST_F(HpglTest, EmptyDrawingGivesTheInitLineOnly) { EXPECT_EQ(Write(), "IN;\r\n"); }

TEST_F(HpglTest, GradingArrowsArePlottedAsTheScreenShowsThem) {
  ObjectClass* line = AddOutline(*drawing, "LO", {{0, 0}, {1, 0}});
  line->FirstPoint()->NewArrow(0.5, 0.5, "A");
  std::size_t plotted[2] = {};
  for (int bits : {0, 1}) {
    SetArrowDisplaySource([bits] { return bits; });
    HPGLgraphic graphics;
    AnsiString message;
    EXPECT_TRUE(WriteHpgl(graphics, (dir.path() / "a.hpgl").string(), message));
    plotted[bits] = graphics.Lines().size();
  }
  SetArrowDisplaySource(nullptr);
  EXPECT_EQ(plotted[0], 1u);
  EXPECT_GT(plotted[1], 1u);
}

TEST_F(HpglTest, HiddenObjectsAreNotPlotted) {
  testsupport::FakeDrawingInterface view;
  view.visible = [](const ObjectClass* object) { return object->layer != 2; };
  testsupport::ScopedDrawingNotifier notifier(&view);
  AddOutline(*drawing, "LO", {{0, 0}, {1, 0}})->layer = 2;
  EXPECT_EQ(Write(), "IN;\r\n");
}

TEST_F(HpglTest, ReaderTakesTheFirstPenCommandOfEachLine) {
  struct Case {
    const char* line;
    std::vector<Pt> points;  // of the one polyline drawn by "PD1016,0;" after the line
  };
  const double u = 1.0 / 1016.0;
  const Case cases[] = {
      {"pu100,200;", {{100 * u, 200 * u}, {1, 0}}},
      {"PU100,200;PD300,400;", {{100 * u, 200 * u}, {1, 0}}},
      {"SP1;PU100,200;", {{100 * u, 200 * u}, {1, 0}}},
      {"PU -100 , +200;", {{-100 * u, 200 * u}, {1, 0}}},
      {"PU10.5,3;", {{0, 0}, {1, 0}}},  // a fractional first number is no command
      {"XX;", {{0, 0}, {1, 0}}},
  };
  for (const Case& c : cases) {
    drawing->DeleteAllObjects();
    ASSERT_TRUE(Read(std::string("IN;\n") + c.line + "\nPD1016,0;\n")) << c.line;
    ASSERT_EQ(drawing->ObjectCount(), 1) << c.line;
    ExpectPoints(drawing->FirstObject(), c.points, c.line);
  }
  // A fractional second number counts by its integer part.
  drawing->DeleteAllObjects();
  ASSERT_TRUE(Read("IN;\nPD10,2.5;\n"));
  ExpectPoints(drawing->FirstObject(), {{0, 0}, {10 * u, 2 * u}}, "PD10,2.5");
}

TEST_F(HpglTest, EmptyLineEndsTheReading) {
  ASSERT_TRUE(Read("IN;\r\nPU0,0;\r\nPD1016,0;\r\nPU0,1016;\r\nPD1016,1016;\r\n\r\nPD0,0;\r\n"));
  ASSERT_EQ(drawing->ObjectCount(), 2);
  ExpectPoints(drawing->LastObject(), {{0, 1}, {1, 1}}, "second");
}

TEST_F(HpglTest, SquareLeftOfTheOriginRoundTrips) {
  AddOutline(*drawing, "LLLL", {{-3, -2}, {-1, -2}, {-1, 0.5}, {-3, 0.5}});
  const std::string text = Write();
  drawing->DeleteAllObjects();
  ASSERT_TRUE(Read(text));
  ASSERT_EQ(drawing->ObjectCount(), 1);
  ExpectPoints(drawing->FirstObject(), {{-3, -2}, {-1, -2}, {-1, 0.5}, {-3, 0.5}, {-3, -2}},
               "square");
}

TEST_F(HpglTest, FilesThatCannotBeUsedAreReported) {
  AddOutline(*drawing, "LO", {{0, 0}, {1, 0}});
  HPGLgraphic graphics;
  const auto missing = dir.path() / "none" / "a.hpgl";
  EXPECT_FALSE(WriteHpgl(graphics, missing.string(), message));
  EXPECT_NE(message.find("Can not write to file"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(missing));

  EXPECT_FALSE(ReadHpgl(missing.string(), message));
  EXPECT_FALSE(message.empty());
  EXPECT_FALSE(ReadHpgl(dir.path().string(), message));  // a folder
  EXPECT_EQ(drawing->ObjectCount(), 1);
}

TEST_F(HpglTest, DamagedFilesReadWhatTheyHold) {
  const std::string good = "IN;\r\nPU0,0;\r\nPD1016,0;\r\nPD1016,1016;\r\n";
  std::mt19937 random(44);
  std::string noise(3000, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  // Cut short in the middle of a command: the cut command does not match.
  ASSERT_TRUE(Read(good.substr(0, good.size() - 12)));
  ExpectPoints(drawing->FirstObject(), {{0, 0}, {1, 0}}, "cut short");
  EXPECT_TRUE(Read(noise));
  EXPECT_TRUE(Read(""));
}

}  // namespace
