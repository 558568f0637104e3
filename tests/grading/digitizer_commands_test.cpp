// The tablet commands of the grading palette: DrawAlign, SetDigitizerOrigin,
// ToggleDigitizer and ConfigureDigitizer, with the core's tablet component fed
// packets by a fake tablet library.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>

#include "core/win_tab.h"
#include "production/grading/digitizer_commands.h"
#include "tests/grading/grading_fixture.h"

namespace {

using gradingtest::GradingTest;

constexpr std::uint32_t kResolution1000 = 1000u << 16;  // 1000 lines per inch, 16.16

// A tablet library whose packets the test feeds: 12 x 9 inches at 1000 lines per inch.
class PacketTablet : public TabletLibrary {
 public:
  std::map<unsigned, TabletPacket> packets;
  TabletContextHandle open = 0;

  TabletEntryPoints EntryPoints() override {
    TabletEntryPoints e;
    e.WTInfoA = [](unsigned category, unsigned index, TabletInfo* out) -> unsigned {
      if (!out) return 1;
      if (category == kTabletInfoDefaultContext || category == kTabletInfoSystemContext) {
        out->context.inputExtentX = 12000;
        out->context.inputExtentY = 9000;
      }
      if (index == kTabletDeviceAxisX || index == kTabletDeviceAxisY)
        out->axis = {0, 12000, kTabletUnitsInches, kResolution1000};
      return 1;
    };
    e.WTOpenA = [this](TabletWindowHandle, TabletContext&, bool) { return open = 7; };
    e.WTClose = [this](TabletContextHandle) { return open = 0, true; };
    e.WTPacket = [this](TabletContextHandle context, unsigned serial, TabletPacket& out) {
      auto it = packets.find(serial);
      if (context != open || it == packets.end()) return false;
      out = it->second;
      return true;
    };
    return e;
  }
};

// The grading fixture with a tablet: the system object's calibration is the
// tablet component's, and a fed packet moves the pointer as the main window's
// tablet does.
class DigitizerTest : public GradingTest {
 protected:
  DigitizerTest() {
    auto library = std::make_unique<PacketTablet>();
    tablet = library.get();
    tab = std::make_unique<TWinTab>(std::move(library));
    tab->Handle = 3;
    tab->OpenDigitizer();
    tab->SetMode(true);
    tab->OnDigitizerMove = [this](TWinTab*, double x, double y) { system.OnDigitizerMove(x, y); };
  }

  // A tablet packet at raw (x, y) inches through the tablet component.
  void Feed(double x, double y) {
    tab->OriginX = system.digitizerOriginX;
    tab->OriginY = system.digitizerOriginY;
    tab->SetRotation(system.digitizerRotation);
    tablet->packets[++serial] = {0, static_cast<std::int32_t>(std::lround(x * 1000)),
                                 static_cast<std::int32_t>(std::lround(y * 1000))};
    tab->Dispatch({kTabletMessageBase, serial, static_cast<std::intptr_t>(tablet->open)});
    system.digitizerAbsX = tab->GetDigitAbsX();
    system.digitizerAbsY = tab->GetDigitAbsY();
  }
  // A packet and a click; the tablet must be in its digitizing mode for it to count.
  void TabletClick(double x, double y) {
    ASSERT_TRUE(system.digitizerRelative) << "a tablet point taken with the mode flag off";
    Feed(x, y);
    system.OnMouseClick();
  }
  void ScreenClick(double x, double y) {
    ASSERT_FALSE(system.digitizerRelative) << "a screen point taken with the mode flag on";
    Click(x, y);
  }
  // Where a packet at raw (x, y) lands with the system's calibration.
  std::pair<double, double> Lands(double x, double y) {
    Feed(x, y);
    return {system.TabletX, system.TabletY};
  }
  int HelperLines() const {
    int count = 0;
    for (ObjectClass* object : Drawing()->Objects()) count += object->Name() == "MoveLine";
    return count;
  }

  PacketTablet* tablet = nullptr;
  std::unique_ptr<TWinTab> tab;
  unsigned serial = 0;
};

constexpr double kPi = 3.14159;  // the alignment's constant

TEST(AlignDigitizer, EqualAnglesKeepTheRotationAndPutTheTabletPointOnTheScreenPoint) {
  const DigitizerAlignment a = AlignDigitizer(30.0, 0.7, 0.7, 4.0, 5.0, 1.5, 2.5);
  EXPECT_DOUBLE_EQ(a.Rotation, 30.0);
  const double c = std::cos(30.0 * kPi / 180), s = std::sin(30.0 * kPi / 180);
  EXPECT_DOUBLE_EQ(a.OriginX, 4.0 - 1.5 * c - 2.5 * s);
  EXPECT_DOUBLE_EQ(a.OriginY, 5.0 + 1.5 * s - 2.5 * c);
  // A quarter turn apart, by the constant 3.14159 rather than pi.
  EXPECT_DOUBLE_EQ(AlignDigitizer(0.0, std::numbers::pi / 2, 0.0, 0, 0, 0, 0).Rotation,
                   -(std::numbers::pi / 2) * 180.0 / kPi);
}

TEST_F(DigitizerTest, DrawAlignTurnsTheTabletLineOntoTheScreenLineAndEndsTheModeAsFound) {
  for (const bool foundOn : {false, true}) {
    SCOPED_TRACE(foundOn);
    system.digitizerRotation = 0.0;
    system.digitizerOriginX = system.digitizerOriginY = 0.0;
    system.digitizerRelative = foundOn;
    Run("DRAWALIGN");
    ScreenClick(2, 1);
    ScreenClick(2, 9);   // straight up, 8 inches
    TabletClick(1, 1);
    TabletClick(4, 1);   // straight right, 3 inches: a different length
    EXPECT_EQ(system.CurrentCommand(), nullptr);
    EXPECT_EQ(system.digitizerRelative, foundOn);
    EXPECT_EQ(HelperLines(), 0);
    EXPECT_NEAR(system.digitizerRotation, -90.0 * std::numbers::pi / kPi, 1e-9);
    EXPECT_DOUBLE_EQ(tab->Scale, 1.0);
    // The first tablet point now lands on the first screen point, and the tablet's
    // line runs up the screen line (to within the tablet's own 3.1415).
    const auto [x1, y1] = Lands(1, 1);
    EXPECT_NEAR(x1, 2.0, 1e-3);
    EXPECT_NEAR(y1, 1.0, 1e-3);
    const auto [x2, y2] = Lands(4, 1);
    EXPECT_NEAR(x2, 2.0, 1e-3);
    EXPECT_NEAR(y2, 4.0, 1e-3);
  }
}

TEST_F(DigitizerTest, DrawAlignAtEqualAnglesKeepsTheRotationAndSetsTheOrigin) {
  system.digitizerRotation = 30.0;
  system.digitizerOriginX = 10.0;
  system.digitizerOriginY = -2.0;
  system.digitizerRelative = true;
  // The screen line is picked where the tablet line arrives: the same angle.
  const auto [x1, y1] = Lands(1, 2);
  const auto [x2, y2] = Lands(4, 6);
  system.digitizerRelative = false;
  Run("DRAWALIGN");
  ScreenClick(x1, y1);
  ScreenClick(x2, y2);
  TabletClick(1, 2);
  TabletClick(4, 6);
  EXPECT_EQ(system.digitizerRotation, 30.0);
  const double c = std::cos(30.0 * kPi / 180), s = std::sin(30.0 * kPi / 180);
  EXPECT_DOUBLE_EQ(system.digitizerOriginX, x1 - 1.0 * c - 2.0 * s);
  EXPECT_DOUBLE_EQ(system.digitizerOriginY, y1 + 1.0 * s - 2.0 * c);
  EXPECT_FALSE(system.digitizerRelative);
}

TEST_F(DigitizerTest, EscChangesNeitherRotationNorOriginAndPutsTheModeBack) {
  struct Case {
    const char* command;
    int screenPoints, tabletPoints;  // given before Esc
  };
  const Case cases[] = {{"DRAWALIGN", 1, 0}, {"DRAWALIGN", 2, 1}, {"SETDIGITIZERORIGIN", 1, 0}};
  for (const Case& c : cases) {
    for (const bool foundOn : {false, true}) {
      SCOPED_TRACE(std::string(c.command) + " " + std::to_string(c.screenPoints + c.tabletPoints) +
                   (foundOn ? " on" : " off"));
      system.digitizerRotation = 12.0;
      system.digitizerOriginX = 1.0;
      system.digitizerOriginY = 2.0;
      system.digitizerRelative = foundOn;
      Run(c.command);
      for (int i = 0; i < c.screenPoints; ++i) ScreenClick(1 + i, 1);
      for (int i = 0; i < c.tabletPoints; ++i) TabletClick(3, 3);
      Esc();
      EXPECT_EQ(system.CurrentCommand(), nullptr);
      EXPECT_EQ(system.digitizerRelative, foundOn);
      EXPECT_EQ(system.digitizerRotation, 12.0);
      EXPECT_EQ(system.digitizerOriginX, 1.0);
      EXPECT_EQ(system.digitizerOriginY, 2.0);
      EXPECT_EQ(HelperLines(), 0);
    }
  }
}

TEST_F(DigitizerTest, SetDigitizerOriginShiftsTheOriginOnlyByTheMissBetweenThePoints) {
  system.digitizerRotation = 45.0;
  system.digitizerOriginX = 1.0;
  system.digitizerOriginY = 1.0;
  system.digitizerRelative = true;
  // Where the tablet point lands before: the screen point is picked there, so the
  // origin stays.
  const auto [x, y] = Lands(2, 3);
  Run("SETDIGITIZERORIGIN");
  ScreenClick(x, y);
  TabletClick(2, 3);
  EXPECT_EQ(system.digitizerRotation, 45.0);
  EXPECT_NEAR(system.digitizerOriginX, 1.0, 1e-12);
  EXPECT_NEAR(system.digitizerOriginY, 1.0, 1e-12);
  EXPECT_TRUE(system.digitizerRelative);

  // A screen point elsewhere: the same packet lands there afterwards.
  system.digitizerRelative = false;
  Run("SETDIGITIZERORIGIN");
  ScreenClick(10, -4);
  TabletClick(2, 3);
  EXPECT_FALSE(system.digitizerRelative);
  EXPECT_EQ(system.digitizerRotation, 45.0);
  const auto [x2, y2] = Lands(2, 3);
  EXPECT_NEAR(x2, 10.0, 1e-9);
  EXPECT_NEAR(y2, -4.0, 1e-9);
}

TEST_F(DigitizerTest, ToggleSwitchesTheModeAndConfigureCancelsUnlessAccepted) {
  Run("TOGGLEDIGITIZER");
  EXPECT_TRUE(system.digitizerRelative);
  Run("TOGGLEDIGITIZER");
  EXPECT_FALSE(system.digitizerRelative);
  for (const bool accepted : {true, false}) {
    services.dialogs.confirmAnswers = {accepted};
    system.pane.clear();
    Run("CONFIGUREDIGITIZER");
    EXPECT_EQ(services.dialogs.shown.back(), "DigitizerButtons");
    EXPECT_EQ(PaneHas("*Cancel*"), !accepted);
  }
}

}  // namespace
