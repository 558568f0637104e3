/*
 * Tests the base behaviour of AbstractGraphics through RecordingGraphics, which keeps every
 * primitive it is asked to draw so that the assertions can inspect kind, points and pen. The cases
 * cover the state set up by construction, the base-class answers, the XOR-mode and line-style
 * setters, colours that depend on the background, copying settings from one renderer to another,
 * the show, hide, repaint and forget cycle of the snap marker, and ownership of the installed
 * screen renderer. XorResidue lists the XOR primitives that have not yet been cancelled by a
 * second identical draw, which is how the marker tests tell whether a mark is still visible. Two
 * tests change the process-wide selected line width and set it back at their end so that later
 * tests see the original value.
 */
#include "model/graphics.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/support/recording_graphics.h"

using testsupport::PrimitiveKind;
using testsupport::RecordingGraphics;

namespace {

// Shorthand that lets the cases below compare against colours given by name.
DrawColor Named(const char* name) { return ColorFromName(name); }

// Exact equality on doubles holds here because the constructor stores these values as they are,
// without computing them.
TEST(AbstractGraphics, ConstructionGivesTheDocumentedDefaults) {
  RecordingGraphics g;
  ASSERT_EQ(g.Views.size(), 1u);
  const GraphicsTabData& v = g.Views[0];
  EXPECT_EQ(v.OriginX, 0);
  EXPECT_EQ(v.OriginY, 0);
  EXPECT_EQ(v.Scale, 14.3);
  // The previous-view fields start equal to the current view.
  EXPECT_EQ(v.PreviousOriginX, 0);
  EXPECT_EQ(v.PreviousOriginY, 0);
  EXPECT_EQ(v.PreviousScale, 14.3);
  EXPECT_EQ(g.CurrentView, 0);
  EXPECT_EQ(g.DotWidth, 0.1);
  EXPECT_FALSE(g.SnapMarkerShown);
  EXPECT_TRUE(g.ShownSnapMarkerColor.UseLayer);
  EXPECT_TRUE(g.PenColor.UseLayer);
  EXPECT_EQ(g.TextLineWidth, 1);
  EXPECT_FALSE(g.ObjectFilter);
  EXPECT_EQ(g.DimExtensionFactor, 1.0);
  EXPECT_EQ(g.FillPicture.name, "");
  EXPECT_TRUE(g.FillPicture.flag1);
  EXPECT_EQ(g.FillPattern.Name(), "NONE");
  EXPECT_EQ(g.LineStyle, 0);
  EXPECT_EQ(g.LineWidth, 1);
  EXPECT_FALSE(g.XorMode);
  EXPECT_TRUE(g.BackgroundWhite);
  EXPECT_EQ(g.PrintScale, 1.0);
  EXPECT_EQ(g.DimAway, 0.5);
  EXPECT_EQ(g.DimTextSize, 0.5);
  EXPECT_EQ(g.DimArrowSize, 0.7);
}

// Each call is qualified with AbstractGraphics:: so the base implementation answers even where
// RecordingGraphics overrides it; the base view extent is the unit square from 0 to 1 on both
// axes.
TEST(AbstractGraphics, BaseAnswersAreTheDocumentedDefaults) {
  RecordingGraphics g;
  const AbstractGraphics& base = g;
  EXPECT_EQ(base.AbstractGraphics::ArrowUnitIndex(), 0);
  EXPECT_EQ(base.AbstractGraphics::DisplayToInches(2.5), 2.5);
  EXPECT_EQ(base.AbstractGraphics::InchesToDisplay(2.5), 2.5);
  EXPECT_EQ(base.AbstractGraphics::ArrowDisplayMode(), 1);
  EXPECT_TRUE(base.AbstractGraphics::ShowArrows());
  EXPECT_TRUE(base.AbstractGraphics::ShowArrowNames());
  EXPECT_TRUE(base.AbstractGraphics::ShowArrowValues());
  EXPECT_EQ(base.AbstractGraphics::ViewLeft(), 0);
  EXPECT_EQ(base.AbstractGraphics::ViewRight(), 1);
  EXPECT_EQ(base.AbstractGraphics::ViewTop(), 1);
  EXPECT_EQ(base.AbstractGraphics::ViewBottom(), 0);
  EXPECT_EQ(base.AbstractGraphics::GridSpacing(), 1.0);
  EXPECT_EQ(base.AbstractGraphics::LengthFormat(), 0);
  EXPECT_TRUE(base.AbstractGraphics::SnapIsOff());
  EXPECT_FALSE(base.AbstractGraphics::DrawingSuppressed());
  // The caller owns the new entry through the unique_ptr, and the entry carries the name it was
  // created with.
  const std::unique_ptr<PictureLibraryType> entry = g.CreatePictureEntry("Tweed");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->Name, "Tweed");
}

// Only 0 and 1 change the flag; 2 and -1 leave it as it was, whichever value it had, which is why
// every case sets the starting value first.
TEST(AbstractGraphics, XorModeTakesOnlyZeroAndOne) {
  RecordingGraphics g;
  const struct {
    bool before;
    int mode;
    bool after;
  } cases[] = {{false, 1, true}, {true, 0, false}, {false, 2, false},
               {true, 2, true},  {true, -1, true}, {false, 0, false}};
  for (const auto& c : cases) {
    g.XorMode = c.before;
    g.SetXorMode(c.mode);
    EXPECT_EQ(g.XorMode, c.after) << "mode " << c.mode;
  }
}

// Style 5 is stored as style 0 with the width taken from the process-wide selected width, here 4;
// any other style keeps the current width of 1.
TEST(AbstractGraphics, LineStyleFiveIsSolidInTheSelectedWidth) {
  RecordingGraphics g;
  const int saved = SelectedLineWidth();
  SetSelectedLineWidth(4);  // drawing an outline of line width 3 selects 4
  g.SetLineWidth(1);
  g.SetLineStyle(3);
  EXPECT_EQ(g.LineStyle, 3);
  EXPECT_EQ(g.LineWidth, 1);
  g.SetLineStyle(5);
  EXPECT_EQ(g.LineStyle, 0);
  EXPECT_EQ(g.LineWidth, 4);
  g.SetLineStyle(9);  // stored unchecked
  EXPECT_EQ(g.LineStyle, 9);
  SetSelectedLineWidth(saved);
}

// VisibleColor swaps only a colour that would vanish against the background: white on white
// becomes black and black on black becomes white, while every other colour passes through
// unchanged.
TEST(AbstractGraphics, ColoursFollowTheBackground) {
  RecordingGraphics g;
  EXPECT_EQ(g.ForegroundColor(), Named("BLACK"));
  EXPECT_EQ(g.SnapMarkerColor(), Named("BROWN"));
  EXPECT_EQ(g.GuideColor(), Named("GREEN"));
  g.BackgroundWhite = false;
  EXPECT_EQ(g.ForegroundColor(), Named("WHITE"));
  EXPECT_EQ(g.SnapMarkerColor(), Named("YELLOW"));

  // A white that follows the layer still counts as white: on a white background it comes back as
  // plain black, without the layer flag.
  DrawColor layerWhite = Named("WHITE");
  layerWhite.UseLayer = true;
  const struct {
    bool white;
    DrawColor in;
    DrawColor out;
  } cases[] = {
      {true, Named("WHITE"), Named("BLACK")},  {true, Named("YELLOW"), Named("YELLOW")},
      {true, Named("BLACK"), Named("BLACK")},  {true, layerWhite, Named("BLACK")},
      {false, Named("BLACK"), Named("WHITE")}, {false, Named("WHITE"), Named("WHITE")},
      {false, ColorFromIndex(0), ColorFromIndex(0)},  // the use-layer colour is not black
      {false, Named("RED"), Named("RED")},
  };
  for (const auto& c : cases) {
    g.BackgroundWhite = c.white;
    EXPECT_EQ(g.VisibleColor(c.in), c.out) << ColorToName(c.in, "BLACK") << " on "
                                           << (c.white ? "white" : "black");
  }

  // IsColorWhite compares only the colour value and ignores UseLayer.
  g.PenColor = layerWhite;
  EXPECT_TRUE(g.IsColorWhite());  // the flag is not looked at
  g.PenColor = Named("LIGHTGRAY");
  EXPECT_FALSE(g.IsColorWhite());
}

// The background starts white, so setting it white records nothing, and two calls with false in a
// row record a single change.
TEST(AbstractGraphics, BackgroundChangeIsReportedOnlyWhenItChanges) {
  RecordingGraphics g;
  g.SetBackgroundWhite(true);
  EXPECT_TRUE(g.BackgroundChanges.empty());
  g.SetBackgroundWhite(false);
  g.SetBackgroundWhite(false);
  g.SetBackgroundWhite(true);
  EXPECT_EQ(g.BackgroundChanges, (std::vector<bool>{false, true}));
  EXPECT_TRUE(g.BackgroundWhite);
}

// The printer is given a different device size so the test can show that DeviceHeight is kept;
// every other field is set away from its default so that a copy is visible.
TEST(AbstractGraphics, CopySettingsFromLeavesViewsMarkerAndDeviceHeight) {
  RecordingGraphics screen(1000, 700);
  screen.View().OriginX = 12;
  screen.SnapMarkerX = 1;
  screen.SnapMarkerY = 2;
  screen.SnapMarkerShown = true;
  screen.ShownSnapMarkerColor = Named("BROWN");
  screen.RawCursorX = 3;
  screen.RawCursorY = 4;
  screen.SnapCursorX = 5;
  screen.SnapCursorY = 6;
  screen.DotWidth = 0.2;
  screen.FillPattern = PatternType("HATCH");
  screen.LineStyle = 2;
  screen.LineWidth = 3;
  screen.PenColor = Named("RED");
  screen.DimTextSize = 0.3;
  screen.DimAway = 0.4;
  screen.DimExtensionFactor = 1.5;
  screen.DimArrowSize = 0.9;
  screen.BackgroundWhite = false;
  screen.PrintScale = 2.0;

  RecordingGraphics printer(300, 400);
  printer.CopySettingsFrom(screen);
  EXPECT_EQ(printer.SnapMarkerX, 1);
  EXPECT_EQ(printer.SnapMarkerY, 2);
  EXPECT_EQ(printer.RawCursorX, 3);
  EXPECT_EQ(printer.RawCursorY, 4);
  EXPECT_EQ(printer.SnapCursorX, 5);
  EXPECT_EQ(printer.SnapCursorY, 6);
  EXPECT_EQ(printer.DotWidth, 0.2);
  EXPECT_EQ(printer.FillPattern.Name(), "HATCH");
  EXPECT_EQ(printer.LineStyle, 2);
  EXPECT_EQ(printer.LineWidth, 3);
  EXPECT_EQ(printer.PenColor, Named("RED"));
  EXPECT_EQ(printer.DimTextSize, 0.3);
  EXPECT_EQ(printer.DimAway, 0.4);
  EXPECT_EQ(printer.DimExtensionFactor, 1.5);
  EXPECT_EQ(printer.DimArrowSize, 0.9);
  EXPECT_FALSE(printer.BackgroundWhite);
  EXPECT_EQ(printer.PrintScale, 2.0);
  // Not copied.
  EXPECT_EQ(printer.View().OriginX, 0);
  EXPECT_FALSE(printer.SnapMarkerShown);
  EXPECT_TRUE(printer.ShownSnapMarkerColor.UseLayer);
  EXPECT_EQ(printer.DeviceHeight, 400);
  // BackgroundWhite is copied as a field, without passing through SetBackgroundWhite, so the
  // change from white to black is never reported.
  EXPECT_TRUE(printer.BackgroundChanges.empty());
}

// Snap starts off in a new renderer (see the last test below), so the fixture turns it on;
// MoveCursor sets only the snap cursor, which is where the marker is drawn.
class SnapMarkerTest : public ::testing::Test {
 protected:
  SnapMarkerTest() { g.SnapOff = false; }
  void MoveCursor(double x, double y) {
    g.SnapCursorX = x;
    g.SnapCursorY = y;
  }
  RecordingGraphics g;
};

// The mark is an XOR cross 5 pixels from its centre to each side, always 1 pixel wide whatever
// LineWidth says, and brown on a white background.
TEST_F(SnapMarkerTest, ShowDrawsAnXorMarkAndHideErasesIt) {
  MoveCursor(2, 3);
  g.LineWidth = 3;
  g.ShowSnapMarker();
  ASSERT_EQ(g.Primitives.size(), 1u);
  const auto& mark = g.Primitives[0];
  EXPECT_EQ(mark.Kind, PrimitiveKind::XMark);
  EXPECT_EQ(mark.HalfSize, 5);
  EXPECT_EQ(mark.Points[0], (WorldPoint{2, 3}));
  EXPECT_TRUE(mark.Pen.Xor);
  EXPECT_EQ(mark.Pen.Width, 1);
  EXPECT_EQ(mark.Pen.Color, Named("BROWN"));
  EXPECT_TRUE(g.SnapMarkerShown);
  EXPECT_EQ(g.XorResidue().size(), 1u);

  // The pointer moved and the pen changed since: hiding still erases the same mark.
  MoveCursor(9, 9);
  g.PenColor = Named("RED");
  // Hiding draws the remembered mark a second time, and the two XOR draws cancel each other.
  g.HideSnapMarker();
  EXPECT_FALSE(g.SnapMarkerShown);
  EXPECT_EQ(g.Primitives.size(), 2u);
  EXPECT_TRUE(g.XorResidue().empty());
}

// ShowSnapMarker does not hide an earlier mark first, so both marks stay on screen.
TEST_F(SnapMarkerTest, TwoShowsWithoutHideLeaveTwoMarks) {
  MoveCursor(1, 1);
  g.ShowSnapMarker();
  MoveCursor(5, 5);
  g.ShowSnapMarker();
  EXPECT_EQ(g.XorResidue().size(), 2u);
}

TEST_F(SnapMarkerTest, RepaintDrawsAgainAndForgetDropsTheMarkWithoutDrawing) {
  MoveCursor(1, 1);
  g.ShowSnapMarker();
  g.Clear();  // the area was repainted without the mark
  // SnapMarkerShown is still set after Clear, so the repaint draws the mark again at its
  // remembered place.
  g.RepaintSnapMarker();
  EXPECT_EQ(g.XorResidue().size(), 1u);
  EXPECT_TRUE(g.SnapMarkerShown);

  g.Clear();
  // Forget clears the shown flag without drawing, so the hide and the repaint that follow draw
  // nothing.
  g.ForgetSnapMarker();
  g.HideSnapMarker();
  g.RepaintSnapMarker();
  EXPECT_TRUE(g.Primitives.empty());
  EXPECT_FALSE(g.SnapMarkerShown);
}

// While snap is off, hide, repaint and DrawSnapMark draw nothing and change no state; the one
// primitive counted is the mark shown before snap was turned off.
TEST_F(SnapMarkerTest, NothingIsDrawnWhileSnapIsOff) {
  MoveCursor(1, 1);
  g.ShowSnapMarker();
  g.SnapOff = true;
  g.HideSnapMarker();
  g.RepaintSnapMarker();
  g.DrawSnapMark(0, 0);
  EXPECT_EQ(g.Primitives.size(), 1u);
  EXPECT_TRUE(g.SnapMarkerShown);  // hiding did nothing

  RecordingGraphics off;
  off.ShowSnapMarker();
  EXPECT_TRUE(off.Primitives.empty());
  EXPECT_FALSE(off.SnapMarkerShown);
}

// Counts its own destruction through a counter owned by the test, so the test can see when the
// module deletes a renderer.
class CountedGraphics : public RecordingGraphics {
 public:
  explicit CountedGraphics(int* deleted) : deleted_(deleted) {}
  ~CountedGraphics() override { ++*deleted_; }

 private:
  int* deleted_;
};

// SetScreenGraphics takes ownership of the renderer, deletes the one it replaces, and passing
// nullptr deletes the current renderer and leaves none installed.
TEST(ScreenGraphics, TheModuleOwnsTheInstalledRenderer) {
  SetScreenGraphics(nullptr);  // none installed: nothing happens
  EXPECT_EQ(GetScreenGraphics(), nullptr);

  int deleted = 0;
  auto first = std::make_unique<CountedGraphics>(&deleted);
  AbstractGraphics* firstRaw = first.get();
  SetScreenGraphics(std::move(first));
  EXPECT_EQ(GetScreenGraphics(), firstRaw);

  SetScreenGraphics(std::make_unique<CountedGraphics>(&deleted));
  EXPECT_EQ(deleted, 1);  // the one it replaced
  EXPECT_NE(GetScreenGraphics(), firstRaw);

  SetScreenGraphics(nullptr);
  EXPECT_EQ(deleted, 2);
  EXPECT_EQ(GetScreenGraphics(), nullptr);
}

}  // namespace
