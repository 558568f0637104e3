/*
 * Tests of the SnapType base. Snap takes the candidate a subclass's FindCandidate gives and
 * accepts it only within a tolerance taken from the screen renderer. Snap sets Snapped and the
 * output point, and Record gives the mode's own record only after a snap. SnapTypeOff never snaps.
 */
#include "core/snap_type.h"

#include <gtest/gtest.h>

#include "model/graphics.h"
#include "model/point.h"
#include "tests/support/recording_graphics.h"

namespace {

// A mode whose candidate is always the pointer moved by a fixed offset.
class OffsetSnap : public SnapType {
 public:
  OffsetSnap(double dx, double dy) : dx_(dx), dy_(dy) {}
  // Always returns a candidate, so only the base's tolerance check decides whether Snap succeeds.
  bool FindCandidate(const PointClass& p, PointClass& out) override {
    out.x = p.x + dx_;
    out.y = p.y + dy_;
    return true;
  }
  int Id() override { return 99; }
  AnsiString Name() override { return "Offset by"; }
  // Record returns this only after a successful snap and "Type: None" otherwise.
  pYamlStringList ToYaml() override {
    auto record = NewYamlStringList();
    record->AddKeyValue("Type", "Test");
    return record;
  }

 private:
  double dx_, dy_;
};

class ScreenRenderer : public ::testing::Test {
 protected:
  ScreenRenderer() {
    auto renderer = std::make_unique<testsupport::RecordingGraphics>();
    screen_ = renderer.get();
    SetScreenGraphics(std::move(renderer));
  }
  ~ScreenRenderer() override { SetScreenGraphics(nullptr); }
  testsupport::RecordingGraphics* screen_;
};

// The tolerance is 50 device pixels in inches, |dx| + |dy| below it.
TEST_F(ScreenRenderer, SnapAcceptsACandidateWithinFiftyPixels) {
  // 50 pixels at the renderer scale of 14.3 pixels per inch, about 3.5 inches.
  const double tolerance = 50.0 / 14.3;
  struct Case {
    double dx, dy;
    bool snaps;
  };
  // The distance is |dx| + |dy|: 0.6 + 0.39 is inside and 0.6 + 0.41 is outside, although the
  // straight-line length of the second is only about 0.73 tolerances.
  const Case cases[] = {
      {0.0, 0.0, true},
      {tolerance * 0.6, -tolerance * 0.39, true},
      {tolerance * 0.6, tolerance * 0.41, false},
      {-tolerance * 1.01, 0.0, false},
  };
  for (const Case& c : cases) {
    OffsetSnap snap(c.dx, c.dy);
    PointClass p(2.0, 3.0, 'L');
    PointClass out;
    EXPECT_EQ(snap.Snap(p, out), c.snaps) << c.dx << "," << c.dy;
    EXPECT_NEAR(snap.Tolerance, tolerance, 1e-9);
    EXPECT_EQ(snap.Snapped, c.snaps);
    EXPECT_DOUBLE_EQ(out.x, c.snaps ? 2.0 + c.dx : 2.0);
    EXPECT_DOUBLE_EQ(out.y, c.snaps ? 3.0 + c.dy : 3.0);
    EXPECT_EQ(snap.Record()->Lines(),
              std::vector<AnsiString>{c.snaps ? "Type: Test" : "Type: None"});
  }
}

TEST(SnapTypeOff, NeverSnapsAndRecordsNothing) {
  SnapTypeOff off;
  PointClass p(1.5, -2.0, 'L');
  // out starts at (9, 9), which shows that a failed snap copies the pointer into it.
  PointClass out(9.0, 9.0, 'L');
  EXPECT_FALSE(off.Snap(p, out));
  EXPECT_EQ(out.x, 1.5);
  EXPECT_EQ(out.y, -2.0);
  EXPECT_FALSE(off.Snapped);
  EXPECT_EQ(off.Tolerance, 1.0);  // no screen renderer: the tolerance stays
  EXPECT_TRUE(off.IsOff());
  EXPECT_FALSE(off.IsActive());
  EXPECT_TRUE(off.Click());
  EXPECT_EQ(off.Name(), "Off");
  EXPECT_EQ(off.ToYaml()->Lines(), std::vector<AnsiString>{"Type: None"});
}

}  // namespace
