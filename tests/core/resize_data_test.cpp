/*
 * Tests the resize command's data and helpers. The static ScaleObject always recomputes a live
 * object from a snapshot copy about a reference point, in a proportional or free mode, and also
 * moves plaid points, mirrors arrow offsets, flips notches and scales texts and inserts.
 * ResizeTest sets up one command, with a selection tool, a backup of the selected rectangle and a
 * recorder that captures logged resize data. In that setting, ResizeToCursor turns a cursor
 * position into factors against the bounding box, and AskScaleFactors and AskNewDistance drive the
 * dialogs. ChangeDrawOrder is tested separately, on a plain drawing.
 */
#include "core/resize_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/backup_type.h"
#include "core/select_objects.h"
#include "model/font_type.h"
#include "model/object.h"
#include "tests/support/core_services.h"
#include "tests/support/model_builders.h"

namespace {

using testsupport::AddOutline;
using testsupport::ScopedCurrentDrawing;

// A piece with a graded, notched point, a plain point and a plaid point; its copy
// stands for the snapshot the transform recomputes from.
struct Piece {
  ObjectClass* live;
  std::unique_ptr<ObjectClass> copy = std::make_unique<ObjectClass>('P');

  // Three corners at (3,2), (5,1) and (1,4); the first carries offset (0.5, 0.25) at index 0 and
  // (-1, 2) at break point 3, plus a notch, and a plaid point sits at (2,3). The copy is taken
  // only after all of this is in place.
  explicit Piece(DrawingData& drawing) : live(AddOutline(drawing, "LLL", {{3, 2}, {5, 1}, {1, 4}})) {
    PointClass* graded = live->FirstPoint();
    graded->NewArrow(0.5, 0.25, "a");
    graded->Arrow()->SetBreakPoint(3, -1.0, 2.0);
    live->SetPointNotch(graded, 1);
    live->AddPlaidPoint(2, 3);
    copy->CopyFrom(*live);
  }
};

// Worked case: x = 3 about the reference x = 1 with factor 2 gives 1 + 2 * (3 - 1) = 5. With {-3,
// 2}, proportional mode makes y follow x and gives -3 on both axes.
TEST(ScaleObject, ModeTable) {
  ScopedCurrentDrawing drawing;
  struct Case {
    double sx, sy;
    int mode;
    double wantSx, wantSy;  // the factors the points follow
  };
  const Case cases[] = {
      {2, 2, kScaleProportional, 2, 2},
      {2, -2, kScaleProportional, 2, -2},  // a pure mirror survives proportional scaling
      {2, 3, kScaleProportional, 2, 2},    // otherwise y follows x
      {-1, 1, kScaleProportional, -1, 1},  // flip horizontal
      {1, -1, kScaleProportional, 1, -1},  // flip vertical
      {-3, 2, kScaleProportional, -3, -3},
      {2, 3, kScaleFree, 2, 3},
      {-1, 0.5, kScaleFree, -1, 0.5},
      {2, 3, 2, 1, 1},  // other modes change nothing
  };
  const PointClass reference(1, 1, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sx << ", " << c.sy << " mode " << c.mode);
    Piece piece(*drawing);
    // The live piece starts displaced, as after an earlier pointer move.
    for (PointClass* p : piece.live->Points()) p->x += 7;
    // Modes other than the two named ones leave the live points where the shift put them.
    const bool untouched = c.mode != kScaleProportional && c.mode != kScaleFree;
    FuncResizeData::ScaleObject(piece.live, piece.copy.get(), reference, c.sx, c.sy, c.mode);

    const PointClass* saved = piece.copy->FirstPoint();
    for (const PointClass* p : piece.live->Points()) {
      EXPECT_DOUBLE_EQ(p->x, untouched ? saved->x + 7 : 1 + c.wantSx * (saved->x - 1));
      EXPECT_DOUBLE_EQ(p->y, untouched ? saved->y : 1 + c.wantSy * (saved->y - 1));
      saved = saved->Next();
    }
    // With factors 1 in the untouched mode the plaid point is expected at its own (2,3), so it
    // must not move at all.
    const PointClass* plaid = piece.live->PlaidPoints().First();
    EXPECT_DOUBLE_EQ(plaid->x, 1 + c.wantSx * (2 - 1));
    EXPECT_DOUBLE_EQ(plaid->y, 1 + c.wantSy * (3 - 1));

    // Arrow offsets keep their size and follow the mirrored axis only; the notch
    // flips side when the transform mirrors.
    const PointClass* graded = piece.live->FirstPoint();
    // Mirroring is judged from the requested factors, so {-3, 2} counts as mirrored even though
    // the applied factors are -3 and -3.
    const bool mirrored = !untouched && c.sx * c.sy < 0;
    const double signX = !untouched && c.wantSx < 0 ? -1 : 1;
    const double signY = !untouched && c.wantSy < 0 ? -1 : 1;
    EXPECT_DOUBLE_EQ(graded->Arrow()->GetDx(0), 0.5 * signX);
    EXPECT_DOUBLE_EQ(graded->Arrow()->GetDy(0), 0.25 * signY);
    EXPECT_DOUBLE_EQ(graded->Arrow()->GetDx(3), -1.0 * signX);
    EXPECT_DOUBLE_EQ(graded->Arrow()->GetDy(3), 2.0 * signY);
    // Scaling must not create a break point at an index that had none.
    EXPECT_FALSE(graded->Arrow()->HasBreakPoint(2));
    EXPECT_EQ(graded->NotchDir, mirrored ? !piece.copy->FirstPoint()->NotchDir
                                         : piece.copy->FirstPoint()->NotchDir);
  }
}

// Every character is one unit wide per unit of measuring size.
class UnitMetrics : public FontSizeClass {
 public:
  double TextWidth(const AnsiString& text, double size, const FontTypeClass&) override {
    return static_cast<double>(text.size()) * size;
  }
};

// Worked case: a text at x = 3 scaled by 2 about x = 1 goes to 1 + 2 * 2 = 5 with size 2.
// Proportional scaling resets the stale angle to 0, while free scaling leaves it at a quarter
// turn.
TEST(ScaleObject, TextsAndInsertsScaleTheirSizeAndAMirroredTextKeepsItsPlace) {
  ScopedCurrentDrawing drawing;
  UnitMetrics metrics;
  FontSizeClass* previous = TextMetrics;
  // TextMetrics is a global, so it is swapped for the unit metrics here and set back after the
  // loop.
  TextMetrics = &metrics;
  struct Case {
    ObjectType type;
    double sx, sy;
    int mode;
    double wantSize, wantWidth, wantX, wantY, wantAngle;
  };
  const double quarter = std::numbers::pi / 2;
  const Case cases[] = {
      // Flip horizontal of "abc" (3 wide, from x = 3 to 6) about x = 1: the anchor
      // mirrors to -1 and moves back by the text's width, so the text covers -4 to -1.
      {'T', -1, 1, kScaleProportional, 1, -1, -4, 1, 0},
      {'T', 2, 2, kScaleProportional, 2, 2, 5, 1, 0},
      {'T', 2, 3, kScaleFree, 3, 2, 5, 1, quarter},  // free: angle and anchor left alone
      {'I', -1, 1, kScaleProportional, 1, -1, -1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<char>(c.type) << " " << c.sx << ", " << c.sy);
    ObjectClass* live = AddOutline(*drawing, "L", {{3, 1}}, c.type);
    live->SetText("abc");
    ObjectClass copy(c.type);
    copy.CopyFrom(*live);
    live->SetAngle(quarter);  // left over from an earlier move
    FuncResizeData::ScaleObject(live, &copy, PointClass(1, 1, 0), c.sx, c.sy, c.mode);
    EXPECT_DOUBLE_EQ(live->size, c.wantSize);
    EXPECT_DOUBLE_EQ(live->width, c.wantWidth);
    EXPECT_NEAR(live->FirstPoint()->x, c.wantX, 1e-12);
    EXPECT_NEAR(live->FirstPoint()->y, c.wantY, 1e-12);
    EXPECT_DOUBLE_EQ(live->angle, c.wantAngle);
  }
  TextMetrics = previous;
}

// With Proportional set, both factors take the larger magnitude while each keeps its own sign: (2,
// -3) becomes (3, -3) and (-4, 1) becomes (-4, 4). Without it, the factors are left alone.
TEST(MakeUniform, TheLargerMagnitudeWithEachSign) {
  struct Case {
    bool proportional;
    double sx, sy, wantX, wantY;
  };
  const Case cases[] = {{true, 2, 3, 3, 3},    {true, 2, -3, 3, -3}, {true, -4, 1, -4, 4},
                        {true, 0.5, 0.25, 0.5, 0.5}, {false, 2, 3, 2, 3}};
  for (const Case& c : cases) {
    FuncResizeData data;
    data.Proportional = c.proportional;
    data.ScaleX = c.sx;
    data.ScaleY = c.sy;
    data.MakeUniform();
    EXPECT_EQ(data.ScaleX, c.wantX);
    EXPECT_EQ(data.ScaleY, c.wantY);
  }
}

// Captures the factors a click records.
class ResizeLog : public CommandLog {
 public:
  std::vector<std::vector<double>> entries;
  void AddResizeData(double sx, double sy, double cx, double cy) override {
    entries.push_back({sx, sy, cx, cy});
  }
};

class ResizeTest : public ::testing::Test {
 protected:
  testsupport::CoreServices services;
  ScopedCurrentDrawing drawing;
  ResizeLog* log = nullptr;
  TFunction command{"RESIZE"};
  FuncResizeData data;
  PointClass reference;
  ObjectClass* piece = nullptr;
  std::unique_ptr<SelectObj> tool = std::make_unique<SelectObj>(FuncOptions{});
  std::unique_ptr<BackupType> backup;

  // The recorder is moved into the system, and only a raw pointer stays here to read entries. The
  // 4 by 2 rectangle is selected before the backup is built from the tool, and the command's
  // selection ties the two together.
  void SetUp() override {
    auto recorder = std::make_unique<ResizeLog>();
    log = recorder.get();
    services.system.Recorder = std::move(recorder);
    piece = AddOutline(*drawing, "LLLL", {{0, 0}, {4, 0}, {4, 2}, {0, 2}});
    tool->Select(piece, false, nullptr, 0);
    backup = std::make_unique<BackupType>(tool.get(), false);
    command.SelectionOne = {tool.get(), backup.get(), false};
    data.Command = &command;
    data.Reference = &reference;
  }
  // Width and height are derived here from the limits, so a case can give a zero width or height.
  void Box(double minX, double minY, double maxX, double maxY) {
    data.MinX = minX, data.MinY = minY, data.MaxX = maxX, data.MaxY = maxY;
    data.BoxWidth = maxX - minX;
    data.BoxHeight = maxY - minY;
  }
  std::vector<std::pair<double, double>> Corners() const {
    std::vector<std::pair<double, double>> corners;
    for (const PointClass* p : piece->Points()) corners.emplace_back(p->x, p->y);
    return corners;
  }
};

// The cursor's distance from the reference is divided by the box size along each axis. With
// reference (0,0), box 4 by 2 and cursor (8,1), that gives 8/4 = 2 and 1/2 = 0.5. With the
// reference at (4,2), the minimum corner is the far one: (2-4)/(0-4) = 0.5. An axis of zero size
// keeps factor 1.
TEST_F(ResizeTest, TheCursorGivesTheFactorsAgainstTheFarCorner) {
  struct Case {
    bool proportional;
    double refX, refY, minX, minY, maxX, maxY, cursorX, cursorY, wantX, wantY;
  };
  const Case cases[] = {
      {false, 0, 0, 0, 0, 4, 2, 8, 1, 2, 0.5},
      {false, 4, 2, 0, 0, 4, 2, 2, 1, 0.5, 0.5},  // reference on the right: the minimum
      {false, 0, 0, 0, 0, 0, 2, 8, 3, 1, 1.5},    // no width: only y scales
      {false, 0, 0, 0, 0, 4, 0, 8, 3, 2, 1},      // no height: only x scales
      {true, 0, 0, 0, 0, 4, 2, 8, 6, 3, 3},
      {true, 0, 0, 0, 0, 4, 2, -8, 1, -2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cursorX << ", " << c.cursorY);
    data.Proportional = c.proportional;
    reference.x = c.refX;
    reference.y = c.refY;
    Box(c.minX, c.minY, c.maxX, c.maxY);
    data.CursorX = c.cursorX;
    data.CursorY = c.cursorY;
    data.ResizeToCursor(false);
    EXPECT_DOUBLE_EQ(data.ScaleX, c.wantX);
    EXPECT_DOUBLE_EQ(data.ScaleY, c.wantY);
  }
  // Moves without a click record nothing.
  EXPECT_TRUE(log->entries.empty());
}

// The first move asks for (3, 1); the clicked second move asks for (2, 0.5) and, applied to the
// untouched snapshot, yields 8 by 1.
TEST_F(ResizeTest, MovesRecomputeFromTheSnapshotAndAClickRecords) {
  Box(0, 0, 4, 2);
  data.CursorX = 12;
  data.CursorY = 2;
  data.ResizeToCursor(false);
  data.CursorX = 8;
  data.CursorY = 1;
  data.ResizeToCursor(true);
  // The result of the last move alone: no drift from the first.
  EXPECT_EQ(Corners(), (std::vector<std::pair<double, double>>{{0, 0}, {8, 0}, {8, 1}, {0, 1}}));
  ASSERT_EQ(log->entries.size(), 1u);
  // The factors come first, followed by the reference point (0,0).
  EXPECT_EQ(log->entries[0], (std::vector<double>{2, 0.5, 0, 0}));
}

// A zero answer is replaced by 1 after a message, so the rectangle stays as it was; the flow index
// is expected to be 2 after each accepted answer.
TEST_F(ResizeTest, AZeroFactorIsRefusedWithAMessageAndTakenAsOne) {
  data.Proportional = true;
  services.dialogs.valueAnswers = {{true, {}, {0}}};
  EXPECT_TRUE(data.AskScaleFactors());
  EXPECT_EQ(services.dialogs.shown,
            (std::vector<std::string>{"Dialog Enter Scaling Factor : Factor",
                                      "Inform Scaling factor can not be equal to 0|Vestrel"}));
  EXPECT_EQ(data.FactorX, 1.0);
  EXPECT_EQ(command.FlowIndex, 2);
  EXPECT_EQ(Corners(), (std::vector<std::pair<double, double>>{{0, 0}, {4, 0}, {4, 2}, {0, 2}}));

  data.Proportional = false;
  services.dialogs.shown.clear();
  // In free mode two values are asked, and the message uses the plural form.
  services.dialogs.valueAnswers = {{true, {}, {3, 0}}};
  EXPECT_TRUE(data.AskScaleFactors());
  EXPECT_EQ(services.dialogs.shown.back(), "Inform Scaling factors can not be equal to 0|Vestrel");
  EXPECT_EQ(data.FactorY, 1.0);

  services.dialogs.valueAnswers = {{true, {}, {2, 0.5}}};
  EXPECT_TRUE(data.AskScaleFactors());
  EXPECT_EQ(Corners(), (std::vector<std::pair<double, double>>{{0, 0}, {8, 0}, {8, 1}, {0, 1}}));
  EXPECT_EQ(log->entries.back(), (std::vector<double>{2, 0.5, 0, 0}));

  command.FlowIndex = 0;
  // Cancelling returns false and leaves the flow index as it was; ApplyScaleFactors also refuses a
  // zero factor by itself.
  services.dialogs.valueAnswers = {{false, {}, {}}};
  EXPECT_FALSE(data.AskScaleFactors());
  EXPECT_EQ(command.FlowIndex, 0);
  data.FactorX = 0;
  EXPECT_FALSE(data.ApplyScaleFactors());
}

// With MeasureX 1 and the first argument 3, the shown distance is 2 inches, or 5.08 cm. The answer
// 10.16 cm is stored as 4 inches.
TEST_F(ResizeTest, TheNewDistanceIsAskedInDisplayUnitsAndKeptInInches) {
  services.system.Units = duCentimeters;
  data.Axis = 'X';
  data.MeasureX = 1;
  services.dialogs.valueAnswers = {{true, {}, {10.16}}};
  ASSERT_TRUE(data.AskNewDistance(3, 7));
  EXPECT_EQ(services.dialogs.shown.back(), "Dialog Original measurement is 5.080000: New measurement :");
  EXPECT_NEAR(data.NewDistance, 4.0, 1e-12);

  // For Y the second argument counts: |4 - 7| = 3 inches, shown as 7.62 cm. Cancelling leaves
  // NewDistance at its earlier 4.
  data.Axis = 'Y';
  data.MeasureY = 7;
  services.dialogs.valueAnswers = {{false, {}, {}}};
  EXPECT_FALSE(data.AskNewDistance(3, 4));
  EXPECT_EQ(services.dialogs.shown.back(), "Dialog Original measurement is 7.620000: New measurement :");
  EXPECT_NEAR(data.NewDistance, 4.0, 1e-12);
}

TEST(ChangeDrawOrder, ToFrontAndToBackKeepTheRelativeOrder) {
  testsupport::CoreServices services;
  ScopedCurrentDrawing drawing;
  const char* names[] = {"a", "b", "c", "d", "e"};
  std::vector<ObjectClass*> objects;
  for (const char* name : names) {
    objects.push_back(AddOutline(*drawing, "LL"));
    objects.back()->SetName(name);
  }
  const auto order = [&] {
    std::string text;
    for (const ObjectClass* o : drawing->Objects()) text += o->Name();
    return text;
  };
  struct Case {
    bool toBack;
    std::string want;
  };
  // d and b are picked in that order, yet both keep their drawing order b before d. They move
  // together to the end ("acebd") or to the start ("bdace").
  for (const Case& c : {Case{false, "acebd"}, Case{true, "bdace"}}) {
    SCOPED_TRACE(c.want);
    SelectObj tool(FuncOptions{});
    // Picked against the drawing order: d first.
    tool.Select(objects[3], false, nullptr, 0);
    tool.Select(objects[1], false, nullptr, 0);
    FuncResizeData::ChangeDrawOrder(&tool, c.toBack);
    EXPECT_EQ(order(), c.want);
    // Moving each object before null, from a to e, puts them back in their first order.
    for (ObjectClass* o : objects) drawing->MoveObjectBefore(o, nullptr);  // back to a-e
  }
  // An empty selection leaves the order unchanged.
  SelectObj empty(FuncOptions{});
  FuncResizeData::ChangeDrawOrder(&empty, true);
  EXPECT_EQ(order(), "abcde");
}

}  // namespace
