/*
 * Tests the tablet wrapper TWinTab against a scripted library whose entry points record each
 * opened context, count closes and serve packets by serial number. TabletTest opens a context on
 * window handle 5 in relative mode. Feed then stores a packet under the next serial and dispatches
 * the message the open context would send, driving the wrapper as a window's message loop would.
 * The tests cover the context's settings, the position transform, button edges, handler
 * interception and the fixed-point axis scaling.
 */
#include "core/win_tab.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// Truncates to 16.16 fixed point: Fixed(1000) is 1000 * 65536 = 65536000.
constexpr std::uint32_t Fixed(double value) { return static_cast<std::uint32_t>(value * 65536.0); }

// A tablet library that feeds packets: the axes and packets are the test's, and
// every call is counted.
struct FakeTablet {
  // When false, every WTInfoA query returns 0, so the wrapper sees no answering tablet.
  bool answers = true;
  unsigned device = 2;
  TabletAxis axisX{0, 12000, kTabletUnitsInches, Fixed(1000)};
  TabletAxis axisY{0, 9000, kTabletUnitsInches, Fixed(1000)};
  TabletContext defaultContext = WithExtent(12000, 9000);
  TabletContext systemContext = WithExtent(12000, 9000);

  static TabletContext WithExtent(std::int32_t x, std::int32_t y) {
    TabletContext c;
    c.inputExtentX = x;
    c.inputExtentY = y;
    return c;
  }
  std::map<unsigned, TabletPacket> packets;  // by serial number
  std::vector<TabletContext> opened;
  TabletWindowHandle openedOn = 0;
  int closes = 0;
  int unexpectedCalls = 0;  // WTEnable, WTPacketsGet, WTOverlap
  // Handle of the context now open; WTClose resets it to 0, and both MessageFor and WTPacket then
  // refuse.
  TabletContextHandle open = 0;

  // The message the open context would send for the packet, when it sends any.
  bool MessageFor(unsigned serial, TabletMessage& message) const {
    // Only the most recently opened context matters, and only one that asked for messages sends
    // any, so system-cursor mode yields none.
    if (open == 0 || !(opened.back().options & kTabletOptionMessages)) return false;
    // The serial travels as wParam and the context handle as lParam, which is how WTPacket later
    // finds the packet.
    message = {opened.back().messageBase, serial, static_cast<std::intptr_t>(open)};
    return true;
  }
};

class FakeLibrary : public TabletLibrary {
 public:
  explicit FakeLibrary(FakeTablet& tablet) : t_(tablet) {}
  TabletEntryPoints EntryPoints() override {
    TabletEntryPoints e;
    e.WTInfoA = [this](unsigned category, unsigned index, TabletInfo* out) -> unsigned {
      if (!t_.answers) return 0;
      if (!out) return 1;
      if (category == kTabletInfoDefaultContext && index == kTabletContextDevice) out->device = t_.device;
      if (category == kTabletInfoDefaultContext && index == 0) out->context = t_.defaultContext;
      if (category == kTabletInfoSystemContext && index == 0) out->context = t_.systemContext;
      // Axes are found under the category of the device the default context names, so changing
      // device moves where they are looked up.
      if (category == kTabletInfoDevices + t_.device && index == kTabletDeviceAxisX) out->axis = t_.axisX;
      if (category == kTabletInfoDevices + t_.device && index == kTabletDeviceAxisY) out->axis = t_.axisY;
      return 1;
    };
    e.WTOpenA = [this](TabletWindowHandle window, TabletContext& context, bool) -> TabletContextHandle {
      t_.opened.push_back(context);
      t_.openedOn = window;
      // Every open returns 77, so a reopened context keeps the same handle.
      return t_.open = 77;
    };
    e.WTClose = [this](TabletContextHandle context) {
      ++t_.closes;
      // Closing a stale handle still counts but leaves the open context open.
      if (context == t_.open) t_.open = 0;
      return true;
    };
    e.WTPacket = [this](TabletContextHandle context, unsigned serial, TabletPacket& out) {
      auto it = t_.packets.find(serial);
      // A stale context or an unknown serial fetches nothing, like a packet the library no longer
      // holds.
      if (context != t_.open || it == t_.packets.end()) return false;
      out = it->second;
      return true;
    };
    // These three should never be called here; each call bumps unexpectedCalls, which the context
    // test expects to stay 0.
    e.WTEnable = [this](TabletContextHandle, bool) { return ++t_.unexpectedCalls, true; };
    e.WTPacketsGet = [this](TabletContextHandle, int, TabletPacket*) { return ++t_.unexpectedCalls; };
    e.WTOverlap = [this](TabletContextHandle, bool) { return ++t_.unexpectedCalls, true; };
    return e;
  }

 private:
  FakeTablet& t_;
};

struct Events {
  std::vector<std::pair<double, double>> moves;
  std::vector<int> downs, ups;
  void Attach(TWinTab& tab) {
    tab.OnDigitizerMove = [this](TWinTab*, double x, double y) { moves.emplace_back(x, y); };
    tab.OnDigitizerButtonDown = [this](TWinTab*, int b) { downs.push_back(b); };
    tab.OnDigitizerButtonUp = [this](TWinTab*, int b) { ups.push_back(b); };
  }
};

// Button number in the low word, its change in the high word: ButtonWord(3, kTabletButtonPressed)
// is (kTabletButtonPressed << 16) | 3.
std::uint32_t ButtonWord(unsigned button, unsigned change) { return (change << 16) | button; }

class TabletTest : public ::testing::Test {
 protected:
  FakeTablet tablet;
  // tablet is declared first, so it is built before the library that keeps a reference to it.
  TWinTab tab{std::make_unique<FakeLibrary>(tablet)};
  Events events;
  unsigned serial = 0;

  void SetUp() override {
    tab.Handle = 5;
    events.Attach(tab);
    // Relative mode opens the message-sending context that Feed relies on.
    tab.SetMode(true);
  }
  // Feeds one packet through the context's message, as the window would.
  void Feed(std::int32_t x, std::int32_t y, std::uint32_t buttons = 0) {
    tablet.packets[++serial] = {buttons, x, y};
    TabletMessage message;
    // An ASSERT failure here returns from Feed only; the calling test goes on and its own checks
    // then fail.
    ASSERT_TRUE(tablet.MessageFor(serial, message));
    tab.Dispatch(message);
  }
};

TEST(TWinTabLibrary, WithoutALibraryNothingIsOpened) {
  TWinTab tab;
  // With no library given, construction already records the error.
  EXPECT_EQ(tab.ErrorString(), "WINTAB32.DLL not found");
  tab.OpenDigitizer();
  tab.SetMode(true);
  EXPECT_FALSE(tab.Present());
  EXPECT_EQ(tab.Context(), 0u);
  // A packet message without a library fetches nothing and raises nothing.
  Events events;
  events.Attach(tab);
  tab.Dispatch({kTabletMessageBase, 1, 1});
  EXPECT_TRUE(events.moves.empty());
}

TEST(TWinTabLibrary, ATabletThatDoesNotAnswerOrHasNoResolutionOpensNoContext) {
  FakeTablet silent;
  silent.answers = false;
  TWinTab a(std::make_unique<FakeLibrary>(silent));
  a.OpenDigitizer();
  // A silent library is not an error: the message stays empty while the tablet reads as absent.
  EXPECT_EQ(a.ErrorString(), "");
  EXPECT_FALSE(a.Present());
  EXPECT_TRUE(silent.opened.empty());

  FakeTablet flat;
  // With zero vertical resolution the tablet is present but no context is opened.
  flat.axisY.resolution = 0;
  TWinTab b(std::make_unique<FakeLibrary>(flat));
  b.OpenDigitizer();
  EXPECT_TRUE(b.Present());
  EXPECT_EQ(b.Context(), 0u);
  EXPECT_TRUE(flat.opened.empty());
}

TEST_F(TabletTest, TheContextIsNamedAndSendsPacketMessagesAtTheBase) {
  ASSERT_EQ(tablet.opened.size(), 1u);
  const TabletContext& c = tablet.opened.back();
  EXPECT_EQ(c.name, "Vestrel Region");
  EXPECT_EQ(c.messageBase, 0x7FF0u);
  EXPECT_EQ(c.options & (kTabletOptionMessages | kTabletOptionSystemCursor), kTabletOptionMessages);
  EXPECT_EQ(c.packetData, 0x1C0u);
  EXPECT_EQ(c.packetMode, 0x40u);
  EXPECT_EQ(c.moveMask, 0x1C0u);
  EXPECT_EQ(tablet.openedOn, 5u);
  // 1000 lines per inch: the output counts thousandths of an inch one to one.
  EXPECT_EQ(tab.ScaleX(), 65536u);
  EXPECT_EQ(c.outputExtentX, 12000);
  EXPECT_EQ(c.outputExtentY, 9000);
  EXPECT_EQ(tablet.unexpectedCalls, 0);
}

TEST_F(TabletTest, OutsideRelativeModeTheTabletDrivesTheCursorAndSendsNoPackets) {
  tab.SetMode(false);
  EXPECT_EQ(tablet.closes, 1);
  ASSERT_EQ(tablet.opened.size(), 2u);
  EXPECT_EQ(tablet.opened.back().options & (kTabletOptionMessages | kTabletOptionSystemCursor),
            kTabletOptionSystemCursor);
  tablet.packets[1] = {0, 1000, 1000};
  TabletMessage message;
  EXPECT_FALSE(tablet.MessageFor(1, message));
}

TEST_F(TabletTest, PacketsGiveTransformedPositions) {
  struct Case {
    double degrees, scale, originX, originY;
    std::int32_t x, y;
    double wantX, wantY;
  };
  // Second case: 2500 counts are 2.5 inches, times scale 2 is 5, plus origin 10 gives 15; y is 1.0
  // * 2 + 20 = 22. The rotation maps (x, y) to (x cos + y sin, y cos - x sin): at 180 degrees the
  // scaled point (1, 0) becomes (cos 3.1415, -sin 3.1415).
  const Case cases[] = {
      {0, 1, 0, 0, 2500, 1000, 2.5, 1.0},
      {0, 2, 10, 20, 2500, 1000, 15.0, 22.0},
      // The rotation's angle is degrees * 3.1415/180: 90 degrees is 1.57075.
      {90, 1, 3, 4, 1000, 0, 3 + 0.0000463267948966, 4 - 0.9999999989269},
      {90, 1, 0, 0, 0, 1000, 0.9999999989269, 0.0000463267948966},
      {180, 0.5, 0, 0, 2000, 0, -0.9999999957, -0.0000926535},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    tab.set_rot(c.degrees);
    tab.Scale = c.scale;
    tab.OriginX = c.originX;
    tab.OriginY = c.originY;
    events.moves.clear();
    Feed(c.x, c.y);
    ASSERT_EQ(events.moves.size(), 1u);
    EXPECT_NEAR(events.moves[0].first, c.wantX, 1e-9);
    EXPECT_NEAR(events.moves[0].second, c.wantY, 1e-9);
    // The absolute position ignores rotation, scale and origin: counts times 0.001.
    EXPECT_DOUBLE_EQ(tab.GetDigitAbsX(), c.x * 0.001);
    EXPECT_DOUBLE_EQ(tab.GetDigitAbsY(), c.y * 0.001);
  }
  // get_rot gives back the last degrees set, not the radian angle.
  EXPECT_EQ(tab.get_rot(), 180.0);
}

TEST_F(TabletTest, OnePressRaisesOneButtonDownAndOneRelease) {
  // Only a change from the tracked state raises an event: the repeated press and release raise
  // nothing, yet each packet still moves.
  Feed(0, 0, ButtonWord(3, kTabletButtonPressed));
  Feed(0, 0, ButtonWord(3, kTabletButtonPressed));
  Feed(0, 0, ButtonWord(3, kTabletButtonReleased));
  Feed(0, 0, ButtonWord(3, kTabletButtonReleased));
  Feed(0, 0, ButtonWord(0, kTabletButtonReleased));  // never pressed
  Feed(0, 0, ButtonWord(15, kTabletButtonPressed));
  EXPECT_EQ(events.downs, (std::vector<int>{3, 15}));
  EXPECT_EQ(events.ups, (std::vector<int>{3}));
  EXPECT_EQ(events.moves.size(), 6u);
}

TEST_F(TabletTest, ButtonsAbove15MoveTheCursorButRaiseNoButtonEvent) {
  // 0xFFFF is the largest number the low word holds.
  for (unsigned button : {16u, 255u, 0xFFFFu}) {
    Feed(1000, 0, ButtonWord(button, kTabletButtonPressed));
    Feed(1000, 0, ButtonWord(button, kTabletButtonReleased));
  }
  EXPECT_TRUE(events.downs.empty());
  EXPECT_TRUE(events.ups.empty());
  EXPECT_EQ(events.moves.size(), 6u);
}

TEST_F(TabletTest, APacketTheHandlerTakesOrTheLibraryLacksRaisesNothing) {
  int offered = 0;
  tab.OnPacket = [&](TWinTab*, const TabletMessage& m, bool& processed) {
    ++offered;
    // Only serial 1 is taken. Serial 99 is offered but has no packet, and the message at base + 1
    // is never offered, so offered ends at 2.
    processed = m.wParam == 1;
  };
  Feed(1000, 1000, ButtonWord(1, kTabletButtonPressed));  // taken by the handler
  tab.Dispatch({kTabletMessageBase, 99, static_cast<std::intptr_t>(tablet.open)});  // no such packet
  tab.Dispatch({kTabletMessageBase + 1, 2, 0});  // not a packet message
  EXPECT_EQ(offered, 2);
  EXPECT_TRUE(events.moves.empty());
  EXPECT_TRUE(events.downs.empty());
}

TEST(TabletScale, OneThousandthOfAnInchPerCountInFixedPoint) {
  struct Case {
    double resolution;
    double scale;
  };
  // 1000 / resolution, good to the last of the 16 fraction bits.
  const Case cases[] = {{1000, 1.0}, {2540, 1000 / 2540.0}, {100, 10.0}, {300.5, 1000 / 300.5},
                        {40000, 0.025}, {1, 1000.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.resolution);
    EXPECT_NEAR(TabletAxisScale(Fixed(c.resolution)) / 65536.0, c.scale, 2.0 / 65536);
  }
  // A zero resolution yields 0 instead of a division.
  EXPECT_EQ(TabletAxisScale(0), 0u);
}

TEST(TabletScale, AMetricAxisScalesBy254InFixedPoint) {
  FakeTablet inches;
  FakeTablet metric;
  metric.axisX.units = kTabletUnitsCentimeters;
  TWinTab a(std::make_unique<FakeLibrary>(inches));
  TWinTab b(std::make_unique<FakeLibrary>(metric));
  ASSERT_TRUE(a.TabletScaling());
  ASSERT_TRUE(b.TabletScaling());
  // 0x28A3D / 0x10000 is about 2.54; only the X axis is metric, so Y keeps the inch scale.
  const double factor = 2 + 0x8A3D / 65536.0;
  EXPECT_NEAR(static_cast<double>(b.ScaleX()) / a.ScaleX(), factor, 1e-4);
  EXPECT_EQ(b.ScaleY(), a.ScaleY());
  EXPECT_EQ(TabletMetricScale(0x10000), 0x28A3Du);
}

}  // namespace
