/*
 * Checks the HPGL writer and reader against the current drawing. The fixture writes that drawing
 * with WriteHpgl into a temporary folder and returns the file's bytes. It can also write given
 * text to a file and read it with ReadHpgl, which adds polylines to the same drawing and leaves
 * its report in the shared message, so tests that read clear the drawing first. One drawing unit
 * is 1016 plotter units throughout: 1 is written as 1016, and 1016 reads back as 1. Cases cover
 * exact output text, round trips, loosely written streams, IP and SC scaling, and the report
 * naming what was not read.
 */
#include "production/hpgl_graphic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "foundation/yaml_reader.h"
#include "model/drawing.h"
#include "model/embedded_font.h"
#include "model/font_type.h"
#include "model/save_graphics.h"
#include "tests/support/recording_graphics.h"
#include "tests/support/fake_drawing_interface.h"
#include "tests/support/model_builders.h"
#include "tests/support/test_env.h"

using testsupport::AddOutline;
using testsupport::ReadFileBytes;
using testsupport::ScopedCurrentDrawing;
using testsupport::ScopedTempDir;
using testsupport::ScopedTextServices;
using testsupport::TypesOf;
using testsupport::WriteFileBytes;

namespace {

// A point expected in drawing units.
struct Pt {
  double x, y;
};

class HpglTest : public ::testing::Test {
 protected:
  // Uses a fresh HPGLgraphic and its own message, so a failed write is flagged by EXPECT_TRUE
  // without stopping the test, and whatever the file holds is still returned for comparison.
  std::string Write() {
    const auto path = dir.path() / "out.hpgl";
    HPGLgraphic graphics;
    AnsiString message;
    EXPECT_TRUE(WriteHpgl(graphics, path.string(), message)) << message;
    return ReadFileBytes(path);
  }

  // The report goes to the fixture's message so callers can compare it; the result is ReadHpgl's
  // own, false when nothing was drawn or the file could not be used.
  bool Read(const std::string& text) {
    const auto path = dir.path() / "in.hpgl";
    WriteFileBytes(path, text);
    return ReadHpgl(path.string(), message);
  }

  // Compares with exact double equality, so expected values must be exactly what the reader
  // yields, such as 1016 / 1016 giving 1.
  static void ExpectPoints(const ObjectClass* object, const std::vector<Pt>& expected,
                           const std::string& what) {
    // Asserting the count first keeps expected[i] within range in the loop.
    ASSERT_EQ(object->PointCount(), static_cast<int>(expected.size())) << what;
    std::size_t i = 0;
    for (const PointClass* p : object->Points()) {
      EXPECT_DOUBLE_EQ(p->x, expected[i].x) << what << " point " << i;
      EXPECT_DOUBLE_EQ(p->y, expected[i].y) << what << " point " << i;
      ++i;
    }
  }

  // The drawing holds these open polylines, in this order, each of straight edges.
  void ExpectPolylines(const std::vector<std::vector<Pt>>& polylines, const std::string& what) {
    // The count is asserted first so that polylines[i++] never runs past the list.
    ASSERT_EQ(drawing->ObjectCount(), static_cast<int>(polylines.size())) << what;
    std::size_t i = 0;
    for (const ObjectClass* object : drawing->Objects()) {
      const std::vector<Pt>& want = polylines[i++];
      ExpectPoints(object, want, what);
      // A polyline of n points has n - 1 straight edges marked 'L' and ends with 'O': five points
      // give "LLLLO".
      EXPECT_EQ(TypesOf(object), std::string(want.size() - 1, 'L') + "O") << what;
    }
  }

  // Installed as the current drawing for each test, which is what WriteHpgl plots and ReadHpgl
  // fills.
  ScopedCurrentDrawing drawing;
  ScopedTempDir dir;
  AnsiString message;
};

// The closed four-corner outline is plotted with one PU to its start and one PD per corner, the
// last returning to 0,0 to close it; read back, that run becomes one open polyline whose fifth
// point repeats the first.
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

TEST_F(HpglTest, SeparateLinesEachLiftThePenAndUnitsAreRounded) {
  // Coordinates are rounded to whole plotter units: 0.99999 * 1016 = 1015.98984 gives 1016, 0.0004
  // * 1016 = 0.4064 gives 0, and -0.99999 gives -1016. Each object starts with its own PU.
  AddOutline(*drawing, "LO", {{0, 0}, {0.99999, 0.0004}});
  AddOutline(*drawing, "LO", {{-0.99999, 2}, {3, 2}});
  EXPECT_EQ(Write(), "IN;\r\nPU0,0;\r\nPD1016,0;\r\nPU-1016,2032;\r\nPD3048,2032;\r\n");
}

// A plot read and written again is the same plot: no unit creeps.
TEST_F(HpglTest, PlotsReadAndWrittenAgainAreUnchanged) {
  // Values such as 1015, 1017, 8187 and 60959, and negative ones, do not divide evenly by 1016, so
  // reading and then writing must round each back to the same integer for the text to match byte
  // for byte.
  const char* plots[] = {
      "IN;\r\nPU8187,0;\r\nPD8187,1;\r\nPD-8187,60959;\r\n",
      "IN;\r\nPU1,1;\r\nPD3,7;\r\nPU-60959,-60959;\r\nPD60959,-1;\r\nPD-3,2;\r\n",
      "IN;\r\nPU0,0;\r\nPD1015,0;\r\nPD1015,1017;\r\nPD0,0;\r\n",
  };
  // The drawing is cleared before each read so Write plots only that plot.
  for (const char* plot : plots) {
    drawing->DeleteAllObjects();
    ASSERT_TRUE(Read(plot)) << plot;
    EXPECT_EQ(Write(), plot);
  }
}

TEST_F(HpglTest, EmptyDrawingGivesTheInitLineOnly) { EXPECT_EQ(Write(), "IN;\r\n"); }

// The arrow display source decides whether grading arrows are shown: with 0 only the line itself
// is plotted, with 1 the arrow adds further lines.
TEST_F(HpglTest, GradingArrowsArePlottedAsTheScreenShowsThem) {
  ObjectClass* line = AddOutline(*drawing, "LO", {{0, 0}, {1, 0}});
  line->FirstPoint()->NewArrow(0.5, 0.5, "A");
  std::size_t plotted[2] = {};
  for (int bits : {0, 1}) {
    SetArrowDisplaySource([bits] { return bits; });
    HPGLgraphic graphics;
    AnsiString message;
    EXPECT_TRUE(WriteHpgl(graphics, (dir.path() / "a.hpgl").string(), message));
    // Lines() holds the segments the graphics object plotted, counted here instead of parsing the
    // file.
    plotted[bits] = graphics.Lines().size();
  }
  // The source is cleared so later tests see the default display again.
  SetArrowDisplaySource(nullptr);
  EXPECT_EQ(plotted[0], 1u);
  EXPECT_GT(plotted[1], 1u);
}

// A text (a piece's name, "cut 2") is plotted as its letters, stroke for stroke
// what the YAML export records of it; never as the box of a highlighted text,
// which a cutter would cut out.
TEST_F(HpglTest, TextsArePlottedAsTheStrokesOfTheirLetters) {
  VrBorlandFont font;
  FontSizeClass metrics;
  // Gives the text object a font and metrics to lay out its letters, for the scope of the test.
  ScopedTextServices services(&font, &metrics);
  ObjectClass* text = drawing->AddObject('T');
  text->AddPoint(2, 3, 'O');
  text->SetText("cut 2");
  text->SetAngle(0.5);
  text->size = 1;
  text->width = 1;

  // The plot is kept in the test output, for a look at its letters.
  std::filesystem::create_directories(VESTREL_TEST_OUTPUT_DIR);
  HPGLgraphic graphics;
  ASSERT_TRUE(WriteHpgl(graphics, std::string(VESTREL_TEST_OUTPUT_DIR) + "/text_plot.hpgl", message));
  // The same text is drawn into YAML records. Each record must be a Line with two ends, turned
  // into plotter units by multiplying by 1016 and rounding, as the plot's segments are.
  pYamlStringList records = NewYamlStringList();
  YamlGraphics recorder(records);
  recorder.DrawObjectXor(text);
  Yaml document(records);
  std::vector<HpglLine> recorded;
  auto number = [](const pYamlNode& point, const char* key) {
    return std::stod(YamlTrimmedText(*point->Children().Find(key)));
  };
  for (const pYamlNode& item : document.Root()->Items()) {
    ASSERT_EQ(YamlTrimmedText(*item->Children().Find("Type")), "Line");
    const auto& ends = (*item->Children().Find("Points"))->Items();
    ASSERT_EQ(ends.size(), 2u);
    recorded.push_back({static_cast<int>(std::lround(number(ends[0], "X") * 1016)),
                        static_cast<int>(std::lround(number(ends[0], "Y") * 1016)),
                        static_cast<int>(std::lround(number(ends[1], "X") * 1016)),
                        static_cast<int>(std::lround(number(ends[1], "Y") * 1016))});
  }
  const HpglArray& plotted = graphics.Lines();
  // More than four segments rules out a plotted box of four sides.
  EXPECT_GT(plotted.size(), 4u);
  ASSERT_EQ(plotted.size(), recorded.size());
  for (std::size_t i = 0; i < plotted.size(); ++i) {
    // The YAML text of a number may differ from the double in its last digit.
    EXPECT_NEAR(plotted[i].x1, recorded[i].x1, 1) << i;
    EXPECT_NEAR(plotted[i].y1, recorded[i].y1, 1) << i;
    EXPECT_NEAR(plotted[i].x2, recorded[i].x2, 1) << i;
    EXPECT_NEAR(plotted[i].y2, recorded[i].y2, 1) << i;
  }
}

TEST_F(HpglTest, HiddenObjectsAreNotPlotted) {
  testsupport::FakeDrawingInterface view;
  // The fake view reports objects on layer 2 as hidden; the notifier installs it for the scope so
  // the writer consults it.
  view.visible = [](const ObjectClass* object) { return object->layer != 2; };
  testsupport::ScopedDrawingNotifier notifier(&view);
  AddOutline(*drawing, "LO", {{0, 0}, {1, 0}})->layer = 2;
  EXPECT_EQ(Write(), "IN;\r\n");
}

// Plotter drivers and other programs write plots as one stream, several pairs to
// an instruction, terminators left out.
TEST_F(HpglTest, ReaderTakesEveryPairOfEveryInstructionOfTheStream) {
  // One plotter unit in drawing units, for expectations that are not whole units.
  const double u = 1.0 / 1016.0;
  const std::vector<Pt> square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
  struct Case {
    const char* what;
    const char* plot;
    std::vector<std::vector<Pt>> polylines;
  };
  // In "relative moves" PR makes later pairs offsets: PD916,0 goes from 100,200 to 1016,200, then
  // 0,-200 goes to 1016,0. PU or PD without pairs only set the pen. A label's text up to the \x03
  // is skipped, so PD9,9 inside it draws nothing, and a trailing number without its partner is
  // dropped.
  const Case cases[] = {
      {"one line, several pairs", "IN;SP1;PU0,0;PD1016,0,1016,1016,0,1016,0,0;", {square}},
      {"lower case, blanks as separators", "in;sp1;pu 0 0;pd 1016 0 1016,1016 , 0,1016 0,0;",
       {square}},
      {"no terminators", "INPU0,0PD1016,0,1016,1016,0,1016,0,0", {square}},
      {"blank lines go on", "IN;\r\n\r\nPU0,0;\r\n\r\nPD1016,0;\n\nPD1016,1016,0,1016,0,0;\n",
       {square}},
      {"relative moves", "IN;PA;PU100,200;PR;PD916,0,0,-200;",
       {{{100 * u, 200 * u}, {1, 200 * u}, {1, 0}}}},
      {"PA moves with the pen as it is", "IN;PU;PA0,0;PD;PA1016,0;PU;PA0,1016;PD;PA1016,1016;",
       {{{0, 0}, {1, 0}}, {{0, 1}, {1, 1}}}},
      {"signs and fractions", "IN;PU -100 , +200;PD10,2.5;",
       {{{-100 * u, 200 * u}, {10 * u, 2.5 * u}}}},
      {"a label's text is no instruction", "IN;LBPD9,9\x03;PU0,0;PD1016,0;", {{{0, 0}, {1, 0}}}},
      {"unknown instructions and an odd number", "IN;XX1,2;VS10;PU0,0;PD1016,0,5;",
       {{{0, 0}, {1, 0}}}},
  };
  // Read adds to the drawing, so each case starts from an empty one.
  for (const Case& c : cases) {
    drawing->DeleteAllObjects();
    ASSERT_TRUE(Read(c.plot)) << c.what << ": " << message;
    ExpectPolylines(c.polylines, c.what);
  }
}

// Plots of plotting libraries and other programs: scaled in user units, labels
// ended by their own character, and instructions that draw but are not read,
// which are named, never dropped without a word.
TEST_F(HpglTest, PlotsOfOtherProgramsAreReadAtTheirSizeAndWhatIsNotReadIsNamed) {
  const double u = 1.0 / 1016.0;
  const std::string path = (dir.path() / "in.hpgl").string();
  const std::string notRead = " instructions were not read";
  const std::string plotterSize =
      "The plot's size is the plotter's: it scales its drawing to scaling points it does not "
      "give, taken as 0,0 and 10000,7200";
  // An empty polylines list means the read must fail. AA1016,1016,90 from 1016,0 sweeps a quarter
  // turn about 1016,1016 and ends at 2032,1016, so the outline breaks there and the next PD starts
  // a second polyline from (2, 1). EA draws a rectangle from the pen to an absolute corner and ER
  // to a relative one, each as a closed five-point polyline. Unread instructions are named once
  // each, sorted and comma separated.
  struct Case {
    const char* what;
    const char* plot;
    std::vector<std::vector<Pt>> polylines;
    std::string message;
  };
  // IP sets scaling points P1 and P2 in plotter units, and SC maps user units onto them: 10000
  // user units onto 8128 plotter units gives 8 drawing units. An IP of two numbers moves P1 and
  // keeps P2 at its offset, so 5000 user units land at 1016 + 4064 = 5080, that is 5. Isotropic SC
  // takes the smaller scale, 40.64 per unit, and centres the 4064 span in the 8128 width at an
  // offset of 2032. SC of kind 2 gives plotter units per user unit from P1: 1016 + 508 * 2 = 2032.
  const Case cases[] = {
      {"user units onto P1 and P2",
       "IN;IP0,0,8128,8128;SC0,10000,0,10000;PU0,0;PD10000,0,10000,10000,0,10000,0,0;",
       {{{0, 0}, {8, 0}, {8, 8}, {0, 8}, {0, 0}}},
       ""},
      {"relative moves in user units, P2 kept at its offset from P1, SC following IP",
       "IN;SC0,10000,0,10000;IP0,0,8128,8128;IP1016,0;PU0,0;PR;PD5000,0;",
       {{{1, 0}, {5, 0}}},
       ""},
      {"isotropic: the same scale on both axes, centred",
       "IN;IP0,0,8128,4064;SC0,100,0,100,1;PU0,0;PD100,100;",
       {{{2, 0}, {6, 4}}},
       ""},
      {"by a factor", "IN;IP1016,1016,9999,9999;SC0,2,0,4,2;PU0,0;PD508,254;",
       {{{1, 1}, {2, 2}}},
       ""},
      {"IN and DF reset the scaling",
       "IP0,0,8128,8128;SC0,10000,0,10000;IN;PU0,0;PD1016,0;SC0,1,0,1;DF;PD1016,1016;",
       {{{0, 0}, {1, 0}, {1, 1}}},
       ""},
      {"SC without IP: the plotter's size", "IN;SC0,100,0,100;PU0,0;PD100,100;",
       {{{0, 0}, {10000 * u, 7200 * u}}},
       plotterSize},
      {"SC by a factor without IP: only P1 is the plotter's", "IN;SC0,2,0,2,2;PU0,0;PD508,508;",
       {{{0, 0}, {1, 1}}},
       "The plot's size is the plotter's: it scales its drawing from a scaling point it does "
       "not give, taken as 0,0"},
      {"SC of kinds there are not: passed over and named",
       "IN;IP0,0,8128,8128;SC0,1,0,1,99999999999;SC0,1,0,1,-3;SC0,1,0,1,1.5;PU0,0;PD1016,0;",
       {{{0, 0}, {1, 0}}},
       "The plot's SC" + notRead},
      {"SC with equal bounds: passed over and told",
       "IN;IP0,0,8128,8128;SC0,0,0,100;PU0,0;PD1016,0;",
       {{{0, 0}, {1, 0}}},
       "The plot's SC with equal bounds was passed over: it gives no span to scale"},
      {"IP of no size: the plot collapses to a point, and the user is told",
       "IN;IP1016,1016,1016,1016;SC0,100,0,100;PU0,0;PD100,100;",
       {{{1, 1}, {1, 1}}},
       "The plot's scaling points P1 and P2 (IP) lie on one another: its scaled drawing "
       "collapses to a point"},
      {"IP of no width: to a line",
       "IN;IP1016,0,1016,8128;SC0,100,0,100;PU0,0;PD100,100;",
       {{{1, 0}, {1, 8}}},
       "The plot's scaling points P1 and P2 (IP) span no width or no height: its scaled drawing "
       "collapses to a line"},
      {"SC by a factor of 0: the plot collapses to a point, and the user is told",
       "IN;IP1016,1016,9999,9999;SC0,0,0,0,2;PU0,0;PD508,254;",
       {{{1, 1}, {1, 1}}},
       "The plot's SC scales by a factor of 0 on both axes: its scaled drawing collapses to "
       "a point"},
      {"SC by a factor of 0 on one axis: to a line",
       "IN;IP1016,1016,9999,9999;SC0,2,0,0,2;PU0,0;PD508,254;",
       {{{1, 1}, {2, 1}}},
       "The plot's SC scales by a factor of 0 on one axis: its scaled drawing collapses to "
       "a line"},
      {"IP of no size without SC changes nothing", "IN;IP0,0,0,0;PU0,0;PD1016,0;",
       {{{0, 0}, {1, 0}}},
       ""},
      {"a label ended by the character DT sets, in the middle of a line",
       "IN;DT@;PU0,0;LBcut 2@PD1016,0;DT;LBA\x03PD1016,1016;",
       {{{0, 0}, {1, 0}, {1, 1}}},
       "The plot's LB" + notRead},
      {"an arc inside an outline: left out, the pen at its end",
       "IN;PU0,0;PD1016,0;AA1016,1016,90;PD0,2032,0,0;",
       {{{0, 0}, {1, 0}}, {{2, 1}, {0, 2}, {0, 0}}},
       "The plot's AA" + notRead},
      {"an arc with the pen up draws nothing: only the pen moves",
       "IN;PU0,0;AA1016,0,180;PD0,0;", {{{2, 0}, {0, 0}}}, ""},
      {"rectangles drawn with EA and ER",
       "IN;PU0,0;EA1016,508;PR;PU1016,0;ER-1016,508;",
       {{{0, 0}, {1, 0}, {1, 0.5}, {0, 0.5}, {0, 0}}, {{1, 0}, {0, 0}, {0, 0.5}, {1, 0.5}, {1, 0}}},
       ""},
      {"polygon mode draws only through EP and FP",
       "IN;PU0,0;PM0;PD1016,0,0,1016;PM2;EP;PU0,0;PD0,1016;",
       {{{0, 0}, {0, 1}}},
       "The plot's EP, PM" + notRead},
      {"only circles", "IN;PU1016,1016;CI508;PU2032,0;CI100,5;", {},
       "No drawing found in " + path + "\nThe plot's CI" + notRead},
      {"every unread one named once, in order of name",
       "IN;PU0,0;CI9;WG5,0,90;RA9,9;PD;AA0,0,9;PD0,9;CI9;",
       {{{0, 0}, {0, 9 * u}}},
       "The plot's AA, CI, RA, WG" + notRead},
  };
  for (const Case& c : cases) {
    drawing->DeleteAllObjects();
    // Read succeeds exactly when some polyline was added.
    EXPECT_EQ(Read(c.plot), !c.polylines.empty()) << c.what;
    EXPECT_EQ(message, c.message) << c.what;
    ExpectPolylines(c.polylines, c.what);
  }
}

// No plot here draws a segment: one is empty, one holds only IN, one only pen-up moves, one plain
// text, and one sets pens without pairs. Each read fails with the same report and leaves the
// object already in the drawing alone.
TEST_F(HpglTest, PlotsThatDrawNothingAreReportedAndAddNothing) {
  AddOutline(*drawing, "LO", {{5, 5}, {6, 5}});
  const std::string path = (dir.path() / "in.hpgl").string();
  for (const char* plot : {"", "IN;\r\n", "IN;PU100,100;PA5,5;", "Hello world\n", "PD;PU;"}) {
    EXPECT_FALSE(Read(plot)) << plot;
    EXPECT_EQ(message, "No drawing found in " + path) << plot;
    EXPECT_EQ(drawing->ObjectCount(), 1) << plot;
  }
}

TEST_F(HpglTest, SquareLeftOfTheOriginRoundTrips) {
  // Negative coordinates must round to the same units both ways, as must 0.5 * 1016 = 508.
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
  // The folder "none" does not exist, so the file cannot be created.
  const auto missing = dir.path() / "none" / "a.hpgl";
  EXPECT_FALSE(WriteHpgl(graphics, missing.string(), message));
  // The report carries the system's reason in parentheses, and no file is left behind.
  EXPECT_EQ(message, "Can not write to file " + missing.string() + " (No such file or directory)");
  EXPECT_FALSE(std::filesystem::exists(missing));

  EXPECT_FALSE(ReadHpgl(missing.string(), message));
  EXPECT_FALSE(message.empty());
  // A folder cannot be read as a plot either; the failed reads leave the drawing's one object in
  // place.
  EXPECT_FALSE(ReadHpgl(dir.path().string(), message));  // a folder
  EXPECT_EQ(drawing->ObjectCount(), 1);
}

TEST_F(HpglTest, DamagedFilesReadWhatTheyHold) {
  const std::string good = "IN;\r\nPU0,0;\r\nPD1016,0;\r\nPD1016,1016;\r\n";
  // Seeded so the noise is the same on every run.
  std::mt19937 random(44);
  std::string noise(3000, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  // Cut short in the middle of a pair: the half pair is passed over.
  ASSERT_TRUE(Read(good.substr(0, good.size() - 9)));
  ExpectPoints(drawing->FirstObject(), {{0, 0}, {1, 0}}, "cut short");
  drawing->DeleteAllObjects();
  // The result of reading noise is not checked, only that every point it yields has finite
  // coordinates.
  Read(noise);
  for (const ObjectClass* object : drawing->Objects()) {
    for (const PointClass* p : object->Points()) EXPECT_TRUE(std::isfinite(p->x + p->y));
  }
}

}  // namespace
