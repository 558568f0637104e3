/*
 * Tests YamlGraphics, a renderer that writes each polygon, line and dot it is given as a YAML list
 * item with a Type and a list of Points, each holding X and Y as text. The fixture installs a
 * scoped current drawing and a recording screen renderer. Tests build objects, draw them through
 * DrawObjectXor, and read the written lines back with the program's YAML reader to count
 * primitives and compare coordinates. Other tests check that plaid and vertex marks reach the
 * screen instead of the YAML, and that device questions are forwarded to the screen renderer. They
 * also check that numbers keep a decimal point under a comma locale and that the recorder holds
 * one reference to its line list while it lives.
 */
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/yaml_reader.h"
#include "model/drawing.h"
#include "model/save_graphics.h"
#include "tests/model/geometry_fixtures.h"
#include "tests/support/fake_drawing_interface.h"
#include "tests/support/model_builders.h"
#include "tests/support/recording_graphics.h"
#include "tests/support/test_env.h"

using geometrytest::AddObjectTo;
using testsupport::MakeTestStrokeFont;
using testsupport::PrimitiveKind;
using testsupport::RecordingGraphics;
using testsupport::ScopedCurrentDrawing;
using testsupport::ScopedTextServices;

namespace {

// Installs a recording renderer as the screen renderer for the life of the guard.
class ScopedScreen {
 public:
  // The raw pointer is taken before ownership moves into SetScreenGraphics, so tests can still
  // read what reached the screen.
  ScopedScreen() {
    auto screen = std::make_unique<RecordingGraphics>(143, 286);
    screen_ = screen.get();
    SetScreenGraphics(std::move(screen));
  }
  // Installing null again leaves later tests without a screen renderer;
  // SaveGraphicsTest.ForwardsDeviceQuestionsToTheScreen first checks the answers given with no
  // screen.
  ~ScopedScreen() { SetScreenGraphics(nullptr); }
  ScopedScreen(const ScopedScreen&) = delete;
  ScopedScreen& operator=(const ScopedScreen&) = delete;
  RecordingGraphics* operator->() const { return screen_; }
  RecordingGraphics& operator*() const { return *screen_; }

 private:
  RecordingGraphics* screen_;
};

// Makes the arrow display bits read as a fixed value while the guard lives. The lambda captures
// the bits by value, so the argument need not outlive the constructor. Bits 0 record no arrow; 1 |
// 2 | 4 record the arrow's line and head.
class ScopedArrowDisplay {
 public:
  explicit ScopedArrowDisplay(int bits) {
    SetArrowDisplaySource([bits] { return bits; });
  }
  ~ScopedArrowDisplay() { SetArrowDisplaySource(nullptr); }
  ScopedArrowDisplay(const ScopedArrowDisplay&) = delete;
  ScopedArrowDisplay& operator=(const ScopedArrowDisplay&) = delete;
};

// One primitive as read back. Coordinates stay strings so tests compare the exact text written,
// such as "1E-7" or "-3.25".
struct Recorded {
  AnsiString type;
  std::vector<std::pair<AnsiString, AnsiString>> points;  // X and Y as written
};

// The child of a map node under the key; an empty node when it is missing.
pYamlNode KeyOf(const pYamlNode& node, std::string_view key) {
  // Both the lookup result and the node it points at are checked. A missing key or a null child
  // gives a fresh empty node, so chained lookups such as KeyOf(point, "X") yield empty text
  // instead of dereferencing null.
  const pYamlNode* found = node->Children().Find(key);
  return found != nullptr && *found ? *found : NewYamlNode();
}

// The recorded primitives, read back with the program's YAML reader.
std::vector<Recorded> ReadBack(const pYamlStringList& lines) {
  Yaml document(lines);
  std::vector<Recorded> recorded;
  const pYamlNode& root = document.Root();
  // Each top-level list item is one primitive; items without Points get an empty point list
  // through KeyOf.
  for (const pYamlNode& item : root->Items()) {
    Recorded r;
    r.type = YamlTrimmedText(KeyOf(item, "Type"));
    for (const pYamlNode& point : KeyOf(item, "Points")->Items()) {
      r.points.emplace_back(YamlTrimmedText(KeyOf(point, "X")),
                            YamlTrimmedText(KeyOf(point, "Y")));
    }
    recorded.push_back(r);
  }
  return recorded;
}

// The recorder lives only inside the inner block, so it is gone, along with its reference to the
// line list, before the lines are parsed.
std::vector<Recorded> RecordObject(ObjectClass* object) {
  pYamlStringList lines = NewYamlStringList();
  {
    YamlGraphics recorder(lines);
    recorder.DrawObjectXor(object);
  }
  return ReadBack(lines);
}

class YamlGraphicsTest : public ::testing::Test {
 protected:
  ScopedCurrentDrawing drawing;
  ScopedScreen screen;
};

// The square is closed, so the first point (0, 0) is written again as a fifth point. 1e-7 is
// written as "1E-7", and nothing is drawn on the screen.
TEST_F(YamlGraphicsTest, ClosedSquareIsOnePolygonWithItsFirstPointRepeated) {
  ObjectClass* square = AddObjectTo(*drawing, 'P',
                                    {{0, 0, 'L'}, {2.5, 0, 'L'}, {2.5, 1e-7, 'L'}, {0, 1, 'L'}});
  pYamlStringList lines = NewYamlStringList();
  {
    YamlGraphics recorder(lines);
    recorder.DrawObjectXor(square);
  }
  EXPECT_EQ(lines->JoinLines(),
            "- Type: Polygone\n"
            "  Points: \n"
            "  - X: 0\n"
            "    Y: 0\n"
            "  - X: 2.5\n"
            "    Y: 0\n"
            "  - X: 2.5\n"
            "    Y: 1E-7\n"
            "  - X: 0\n"
            "    Y: 1\n"
            "  - X: 0\n"
            "    Y: 0\n");
  const auto recorded = ReadBack(lines);
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_EQ(recorded[0].type, "Polygone");
  EXPECT_EQ(recorded[0].points.size(), 5u);
  EXPECT_TRUE(screen->Primitives.empty()) << "nothing reaches the screen";
}

TEST_F(YamlGraphicsTest, EachKindOfPrimitive) {
  // The last point's 'O' leaves the outline open: three points give two separate two-point lines,
  // 0,0 to 1,0 and 1,0 to 1,1, with no closing edge.
  ObjectClass* open = AddObjectTo(*drawing, 'P', {{0, 0, 'L'}, {1, 0, 'L'}, {1, 1, 'O'}});
  auto recorded = RecordObject(open);
  ASSERT_EQ(recorded.size(), 2u);
  for (const Recorded& r : recorded) {
    EXPECT_EQ(r.type, "Line");
    EXPECT_EQ(r.points.size(), 2u);
  }
  EXPECT_EQ(recorded[1].points[1], (std::pair<AnsiString, AnsiString>{"1", "1"}));

  // A single-point outline is recorded as one Dot holding that point.
  ObjectClass* dot = AddObjectTo(*drawing, 'P', {{-3.25, 4, 'L'}});
  recorded = RecordObject(dot);
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_EQ(recorded[0].type, "Dot");
  EXPECT_EQ(recorded[0].points, (std::vector<std::pair<AnsiString, AnsiString>>{{"-3.25", "4"}}));
}

TEST_F(YamlGraphicsTest, TextIsRecordedAsTheLinesOfItsGlyphs) {
  // With one stroke per glyph, the three letters of "ABC" become exactly three Line primitives.
  BorlandFont font = MakeTestStrokeFont();  // one stroke per glyph
  ScopedTextServices services(&font, nullptr);
  ObjectClass* text = AddObjectTo(*drawing, 'T', {{1, 1, 'L'}});
  text->SetText("ABC");
  const auto recorded = RecordObject(text);
  ASSERT_EQ(recorded.size(), 3u);
  for (const Recorded& r : recorded) EXPECT_EQ(r.type, "Line");
}

// The plaid point gives one plus mark and the four vertices give four X marks, all on the screen.
// The YAML holds only the outline and, when the display bits allow, the arrow.
TEST_F(YamlGraphicsTest, MarksGoToTheScreenAndArrowsFollowTheDisplayBits) {
  drawing->PlaidPointsOn = true;
  drawing->VerticesOn = true;
  ObjectClass* piece =
      AddObjectTo(*drawing, 'P', {{0, 0, 'L'}, {4, 0, 'L'}, {4, 4, 'L'}, {0, 4, 'L'}});
  piece->AddPlaidPoint(1, 1);
  piece->FirstPoint()->NewArrow(1, 0, "A");
  piece->FirstPoint()->SetName("P0");
  drawing->PointNamesOn = true;

  {
    ScopedArrowDisplay bits(0);
    const auto recorded = RecordObject(piece);
    ASSERT_EQ(recorded.size(), 1u) << "the outline only: no arrow, and no name in the font-less test";
    EXPECT_EQ(recorded[0].type, "Polygone");
  }
  EXPECT_EQ(screen->OfKind(PrimitiveKind::PlusMark).size(), 1u);
  EXPECT_EQ(screen->OfKind(PrimitiveKind::XMark).size(), 4u);

  // This guard replaces the arrow source for the rest of the test; its destructor clears it when
  // the test ends.
  ScopedArrowDisplay bits(1 | 2 | 4);
  BorlandFont font = MakeTestStrokeFont();
  ScopedTextServices services(&font, nullptr);
  drawing->PointNamesOn = false;
  const auto recorded = RecordObject(piece);
  // The outline and the arrow's line and head; its name and values are not recorded.
  ASSERT_EQ(recorded.size(), 4u);
  // Item 1 is the arrow's line from the first point (0, 0) toward (1, 0), the offset given to
  // NewArrow.
  EXPECT_EQ(recorded[1].points,
            (std::vector<std::pair<AnsiString, AnsiString>>{{"0", "0"}, {"1", "0"}}));
}

TEST_F(YamlGraphicsTest, NumbersUseAPointInAnyLocale) {
  // Under a locale whose decimal separator is a comma, 0.5 must still be written "0.5", and the
  // large Y value must appear with no grouping.
  testsupport::ScopedCommaLocale comma;
  ObjectClass* dot = AddObjectTo(*drawing, 'P', {{0.5, 1234567.125, 'L'}});
  const auto recorded = RecordObject(dot);
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_EQ(recorded[0].points[0], (std::pair<AnsiString, AnsiString>{"0.5", "1234567.125"}));
}

// Notes the pen with which each polygon arrives.
class PenNotingYamlGraphics : public YamlGraphics {
 public:
  using YamlGraphics::YamlGraphics;
  // Notes the pen colour and XOR flag in force when each polygon arrives, then writes it as usual.
  void DrawPolygon(std::span<const WorldPoint> points) override {
    Pens.push_back({PenColor, XorMode});
    YamlGraphics::DrawPolygon(points);
  }
  std::vector<std::pair<DrawColor, bool>> Pens;
};

// The object is drawn in its own colour with XOR off. Calling DrawPolygon directly with no points
// writes no lines. A use count of 2 means the test's handle plus the recorder's one reference.
TEST_F(YamlGraphicsTest, ObjectDrawnPlainInItsOwnColour) {
  ObjectClass* piece = AddObjectTo(*drawing, 'P', {{0, 0, 'L'}, {1, 0, 'L'}, {1, 1, 'L'}});
  piece->color = ColorFromName("RED");
  pYamlStringList lines = NewYamlStringList();
  PenNotingYamlGraphics recorder(lines);
  recorder.DrawObjectXor(piece);
  ASSERT_EQ(recorder.Pens.size(), 1u);
  EXPECT_EQ(recorder.Pens[0].first, ColorFromName("RED"));
  EXPECT_FALSE(recorder.Pens[0].second) << "no XOR";
  EXPECT_FALSE(recorder.ShowArrowNames());
  EXPECT_FALSE(recorder.ShowArrowValues());
  EXPECT_TRUE(recorder.ShowArrows()) << "the system's bits start as 1";
  const std::size_t count = lines->Count();
  recorder.DrawPolygon({});
  EXPECT_EQ(lines->Count(), count) << "an empty polygon records nothing";
  EXPECT_EQ(lines.use_count(), 2);
}

TEST_F(YamlGraphicsTest, DestroyingTheRecorderDropsItsReference) {
  pYamlStringList lines = NewYamlStringList();
  auto recorder = std::make_unique<YamlGraphics>(lines);
  EXPECT_EQ(lines.use_count(), 2);
  recorder.reset();
  EXPECT_EQ(lines.use_count(), 1);
}

TEST(SaveGraphicsTest, ForwardsDeviceQuestionsToTheScreen) {
  // A recorder built with no screen renderer installed answers every device question with zero or
  // false. Mark calls are simply dropped.
  YamlGraphics alone(NewYamlStringList());
  // Without a screen renderer the answers are neutral and nothing breaks.
  EXPECT_EQ(alone.PageWidth(), 0.0);
  EXPECT_FALSE(alone.PrinterAvailable());
  EXPECT_EQ(alone.ViewWidth(), 0.0);
  EXPECT_EQ(alone.MeasureText(0, 0, 0, 1, 1, 0, FontTypeClass(), "A"), 0.0);
  alone.DrawXMark(1, 1, 5);
  alone.DrawPlusMark(1, 1, 3, 0);

  ScopedScreen screen;
  screen->HasPrinter = true;
  screen->View().Scale = 28.6;
  YamlGraphics recorder(NewYamlStringList());
  // With a screen installed, page size and printer availability come from the screen renderer.
  EXPECT_EQ(recorder.PageWidth(), 8.0);
  EXPECT_EQ(recorder.PageHeight(), 10.5);
  EXPECT_TRUE(recorder.PrinterAvailable());
  EXPECT_EQ(recorder.MeasureText(0, 0, 0, 1, 1, 0, FontTypeClass(), "A"), 1.0);
  // Reached through the base, as the view fitting and the grids reach it.
  const AbstractGraphics& base = recorder;
  // 143 / 28.6 = 5 and 286 / 28.6 = 10: the recording screen's device size divided by the view
  // scale.
  EXPECT_NEAR(base.ViewWidth(), 5.0, 1e-9);
  EXPECT_NEAR(base.ViewHeight(), 10.0, 1e-9);
  EXPECT_EQ(recorder.ViewRight(), 1.0) << "its own view questions keep the base answers";
  int dx = 0, dy = 0;
  recorder.WorldToDevice(1, 1, dx, dy);
  // x: 1 × 28.6 = 28.6 rounds to 29. y is counted down from the 286-pixel height: 286 − 28.6 =
  // 257.4 gives 257.
  EXPECT_EQ(dx, 29);
  EXPECT_EQ(dy, 257);
  double x = 0, y = 0;
  recorder.DeviceToWorld(29, 257, x, y);
  EXPECT_NEAR(x, 29 / 28.6, 1e-12);

  recorder.DrawXMark(1, 2, 5);
  recorder.DrawPlusMark(3, 4, 3, 0);
  EXPECT_EQ(screen->OfKind(PrimitiveKind::XMark).size(), 1u);
  EXPECT_EQ(screen->OfKind(PrimitiveKind::PlusMark).size(), 1u);
  const DrawColor red = ColorFromName("RED");
  // SetPixel hands back the colour it was given, and GetPixel reads colour 0. No Pixel primitive
  // reaches the screen.
  EXPECT_EQ(recorder.SetPixel(1, 1, red), red);
  EXPECT_EQ(recorder.GetPixel(1, 1), ColorFromInt(0));
  EXPECT_TRUE(screen->OfKind(PrimitiveKind::Pixel).empty());
}

// The picture library list is global. Clearing it at the end leaves it empty for other tests.
TEST(PictureLibraryTest, TheListOwnsItsEntries) {
  RecordingGraphics g;
  PictureLibraryList().push_back(g.CreatePictureEntry("Denim"));
  PictureLibraryList().push_back(g.CreatePictureEntry("Plaid"));
  ASSERT_EQ(PictureLibraryList().size(), 2u);
  EXPECT_EQ(PictureLibraryList()[1]->Name, "Plaid");
  PictureLibraryList().clear();
  EXPECT_TRUE(PictureLibraryList().empty());
}

}  // namespace
