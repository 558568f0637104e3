/*
 * Opens a tablet through a loaded library's entry points and turns its packet messages into
 * scaled, rotated positions and button events. The constructors fetch the entry points, and each
 * wrapper at the end checks its own pointer. OpenDigitizer runs TabletScaling, which fills scaleX_
 * and scaleY_, before TabletInit and TabletSetup read them to size and open the context on Handle.
 * Dispatch sends the packet message to HandlePacket, which uses the sin_ and cos_ kept by set_rot
 * and the per-button pressed_ flags.
 */
#include "core/win_tab.h"

#include <cmath>
#include <utility>

namespace {

// 2.54 in fixed point: 2 + 0x8A3D / 65536.
constexpr std::uint32_t kMetricFraction = 0x8A3D;

}  // namespace

// Trace for a resolution of 1000 in 16.16 (65536000): the whole part is 1 with remainder 0. The
// first step shifts the divisor down to 256000 and the result becomes 0x100. The second step
// shifts the remainder, and the result becomes 0x10000, which is 1.0.
std::uint32_t TabletAxisScale(std::uint32_t resolution) {
  // A zero resolution returns 0 here instead of dividing by zero.
  if (resolution == 0) return 0;
  // 1000 in 16.16 divided by the 16.16 resolution gives the whole part; the two
  // bytes of the fraction follow one long-division step each. Shifting the
  // remainder up would overflow for a resolution of 256 or more, so the divisor is
  // shifted down instead.
  constexpr std::uint32_t kThousand = 65536000u;
  std::uint32_t divisor = resolution;
  std::uint32_t result = kThousand / divisor;
  std::uint32_t remainder = kThousand % divisor;
  for (int step = 0; step < 2; ++step) {
    if ((divisor >> 16) < 256) {
      remainder <<= 8;
    } else {
      divisor >>= 8;
    }
    if (divisor == 0) {
      result <<= 8;
      continue;
    }
    result = (result << 8) | (remainder / divisor);
    remainder %= divisor;
  }
  return result;
}

// Splits the scale into 16-bit halves so that each product with the fraction fits in 32 bits. For
// example, 0x10000 gives 0x20000 + 0x8A3D.
std::uint32_t TabletMetricScale(std::uint32_t scale) {
  const std::uint32_t low = scale & 0xFFFFu;
  const std::uint32_t high = scale >> 16;
  return (high * 2u << 16) + high * kMetricFraction + low * 2u + ((low * kMetricFraction) >> 16);
}

TWinTab::TWinTab() : TWinTab(LoadTabletLibrary(kTabletLibraryName)) {}

// The rotation is set first so that sin_ and cos_ are valid even when no library was given.
TWinTab::TWinTab(std::unique_ptr<TabletLibrary> library) : library_(std::move(library)) {
  set_rot(0.0);
  if (!library_) {
    errorString_ = AnsiString(kTabletLibraryName) + " not found";
    return;
  }
  entry_ = library_->EntryPoints();
}

TWinTab::~TWinTab() { CloseDigitizer(); }

void TWinTab::set_rot(double degrees) {
  rotation_ = degrees;
  sin_ = std::sin(degrees * kTabletDegreesToRadians);
  cos_ = std::cos(degrees * kTabletDegreesToRadians);
}

// The mode is stored before reopening because TabletInit and TabletSetup read it. The old context
// is closed first so that it is not left open.
void TWinTab::SetMode(bool relative) {
  relativeMode_ = relative;
  CloseDigitizer();
  OpenDigitizer();
}

void TWinTab::OpenDigitizer() {
  // A zero answer to Info(0, 0) means no tablet, and present_ then stays false.
  if (!library_ || Info(0, 0, nullptr) == 0) return;
  present_ = true;
  // When either axis lacks a resolution, context_ stays 0.
  if (TabletScaling()) context_ = TabletInit(Handle);
}

void TWinTab::CloseDigitizer() {
  if (context_ != 0) Close(context_);
  // Zeroing the handle lets the destructor and SetMode call this again without closing twice.
  context_ = 0;
}

bool TWinTab::TabletScaling() {
  TabletInfo info;
  Info(kTabletInfoDefaultContext, kTabletContextDevice, &info);
  const unsigned device = info.device;
  TabletInfo axisX;
  TabletInfo axisY;
  Info(kTabletInfoDevices + device, kTabletDeviceAxisX, &axisX);
  Info(kTabletInfoDevices + device, kTabletDeviceAxisY, &axisY);
  if (axisX.axis.resolution == 0 || axisY.axis.resolution == 0) return false;
  scaleX_ = TabletAxisScale(axisX.axis.resolution);
  scaleY_ = TabletAxisScale(axisY.axis.resolution);
  // Any units other than inches get the metric factor.
  if (axisX.axis.units != kTabletUnitsInches) scaleX_ = TabletMetricScale(scaleX_);
  if (axisY.axis.units != kTabletUnitsInches) scaleY_ = TabletMetricScale(scaleY_);
  return true;
}

TabletContextHandle TWinTab::TabletInit(TabletWindowHandle window) {
  TabletInfo info;
  // Relative mode starts from the default context, and absolute mode starts from the system
  // context.
  Info(relativeMode_ ? kTabletInfoDefaultContext : kTabletInfoSystemContext, 0, &info);
  TabletSetup(info.context);
  return Open(window, info.context, true);
}

void TWinTab::TabletSetup(TabletContext& context) const {
  context.name = kTabletContextName;
  if (relativeMode_) {
    // Each mode clears the other's option, so a reused context never carries both.
    context.options = (context.options & ~kTabletOptionSystemCursor) | kTabletOptionMessages;
  } else {
    context.options = (context.options & ~kTabletOptionMessages) | kTabletOptionSystemCursor;
  }
  context.messageBase = kTabletMessageBase;
  context.packetData = kTabletPacketButtons | kTabletPacketX | kTabletPacketY;
  context.packetMode = kTabletPacketButtons;
  context.moveMask = kTabletPacketButtons | kTabletPacketX | kTabletPacketY;
  // Releases are reported for the same buttons as presses.
  context.buttonUpMask = context.buttonDownMask;
  context.outputOriginX = 0;
  context.outputOriginY = 0;
  // The 16.16 scale times the input extent is computed in 64 bits, keeping the integer part's low
  // 16 bits. For example, 0x10000 times 5000 gives 5000.
  const auto extent = [](std::uint32_t scale, std::int32_t input) {
    const std::int64_t product = static_cast<std::int64_t>(scale) * input;
    return static_cast<std::int32_t>((product >> 16) & 0xFFFF);
  };
  context.outputExtentX = extent(scaleX_, context.inputExtentX);
  context.outputExtentY = extent(scaleY_, context.inputExtentY);
}

void TWinTab::Dispatch(const TabletMessage& message) {
  if (message.message == kTabletMessageBase) {
    HandlePacket(message);
  } else {
    DefaultDispatch(message);
  }
}

void TWinTab::HandlePacket(const TabletMessage& message) {
  // A handler that sets processed skips the packet fetch and every event.
  if (OnPacket) {
    bool processed = false;
    OnPacket(this, message, processed);
    if (processed) return;
  }
  TabletPacket packet;
  if (!Packet(static_cast<TabletContextHandle>(message.lParam), static_cast<unsigned>(message.wParam),
              packet)) {
    return;
  }
  // Packet counts are thousandths of an inch, so 2000 becomes 2.0.
  rawX_ = packet.x * 0.001;
  rawY_ = packet.y * 0.001;
  // At rotation 0 (sin 0, cos 1), this reduces to OriginX + Scale * rawX and OriginY + Scale *
  // rawY.
  const double x = OriginX + Scale * rawX_ * cos_ + Scale * rawY_ * sin_;
  const double y = OriginY - Scale * rawX_ * sin_ + Scale * rawY_ * cos_;
  if (OnDigitizerMove) OnDigitizerMove(this, x, y);

  // The low 16 bits hold the button number, and the high 16 bits hold the change code.
  const unsigned button = packet.buttons & 0xFFFFu;
  const unsigned change = packet.buttons >> 16;
  // Only buttons with a pressed flag raise events; a higher number would index
  // past the flags.
  if (button >= static_cast<unsigned>(kTabletButtonCount)) return;
  bool& pressed = pressed_[button];
  // The flag suppresses repeated presses and releases without a press.
  if (change == kTabletButtonPressed && !pressed) {
    pressed = true;
    if (OnDigitizerButtonDown) OnDigitizerButtonDown(this, static_cast<int>(button));
  } else if (change == kTabletButtonReleased && pressed) {
    pressed = false;
    if (OnDigitizerButtonUp) OnDigitizerButtonUp(this, static_cast<int>(button));
  }
}

unsigned TWinTab::Info(unsigned category, unsigned index, TabletInfo* out) {
  return entry_.WTInfoA ? entry_.WTInfoA(category, index, out) : 0;
}

TabletContextHandle TWinTab::Open(TabletWindowHandle window, TabletContext& context, bool enable) {
  return entry_.WTOpenA ? entry_.WTOpenA(window, context, enable) : 0;
}

bool TWinTab::Packet(TabletContextHandle context, unsigned serial, TabletPacket& out) {
  return entry_.WTPacket ? entry_.WTPacket(context, serial, out) : false;
}

bool TWinTab::Close(TabletContextHandle context) {
  return entry_.WTClose ? entry_.WTClose(context) : false;
}
