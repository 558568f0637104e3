// The tablet library over Qt's tablet events.
#include "ui/qt_tablet_library.h"

#include <QGuiApplication>
#include <QInputDevice>
#include <QScreen>
#include <QTabletEvent>
#include <bit>
#include <cmath>

namespace {

// Lines per inch of the tablet's units, 16.16: the context's output then counts
// thousandths of an inch one to one.
constexpr std::uint32_t kLinesPerInch = 1000u << 16;

// True for a stylus, airbrush or puck; a null device and every other device type count as no
// tablet.
bool IsTablet(const QInputDevice* device) {
  if (!device) return false;
  const QInputDevice::DeviceType type = device->type();
  return type == QInputDevice::DeviceType::Stylus || type == QInputDevice::DeviceType::Airbrush ||
         type == QInputDevice::DeviceType::Puck;
}

// The primary screen's whole virtual desktop, or a 1024 by 768 area when there is no GUI
// application or no primary screen.
QRect PrimaryScreen() {
  const QScreen* screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
  return screen ? screen->virtualGeometry() : QRect(0, 0, 1024, 768);
}

// Falls back to 96 dots per inch when there is no application or screen or the reported resolution
// is zero or less, since TabletUnits divides by it.
double PrimaryDotsPerInch() {
  const QScreen* screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
  const double dpi = screen ? screen->logicalDotsPerInchX() : 0.0;
  return dpi > 0.0 ? dpi : 96.0;
}

// Button number of a single Qt button bit. The window system reports a pen's tip
// as the left button and its barrel buttons, first and second, as the middle and
// the right one: they are the digitizer's buttons 0, 1 and 2. A puck's further
// buttons come as the extra buttons, in order, from 3 on.
unsigned ButtonNumber(Qt::MouseButton button) {
  // Qt's three basic buttons map directly; any other single button is numbered from its bit
  // position.
  switch (button) {
    case Qt::LeftButton: return 0;
    case Qt::MiddleButton: return 1;
    case Qt::RightButton: return 2;
    default: break;
  }
  // Example: Qt::BackButton is bit 3 (0x08), so firstExtra is 3 and it maps to 3 - 3 + 3 = 3;
  // Qt::ForwardButton (0x10, bit 4) maps to 4.
  const unsigned bit = static_cast<unsigned>(std::countr_zero(static_cast<unsigned>(button)));
  const unsigned firstExtra = static_cast<unsigned>(std::countr_zero(unsigned{Qt::BackButton}));
  return bit - firstExtra + 3;
}

}  // namespace

// A resolution of zero or less becomes 96, since every unit conversion divides by it.
QtTabletLibrary::QtTabletLibrary(QRect screen, double dotsPerInch)
    : screen_(screen), dotsPerInch_(dotsPerInch > 0.0 ? dotsPerInch : 96.0) {}

// The primary screen's area and resolution are read once here; later changes of screens do not
// reach this object.
QtTabletLibrary::QtTabletLibrary() : QtTabletLibrary(PrimaryScreen(), PrimaryDotsPerInch()) {}

// After Feed has seen a tablet event the answer stays true without asking Qt; before that each
// call walks Qt's current device list.
bool QtTabletLibrary::TabletKnown() const {
  if (seen_) return true;
  for (const QInputDevice* device : QInputDevice::devices())
    if (IsTablet(device)) return true;
  return false;
}

// Converts pixels to thousandths of an inch and flips y to grow upwards from the bottom edge,
// rounding to the nearest unit. Example at 96 dpi on a 1920x1080 screen at 0,0: the point (96,
// 1080) gives x = 96 / 96 * 1000 = 1000 and y = (0 + 1080 - 1080) / 96 * 1000 = 0.
QPoint QtTabletLibrary::TabletUnits(QPointF global) const {
  const double x = (global.x() - screen_.left()) / dotsPerInch_ * 1000.0;
  const double y = (screen_.top() + screen_.height() - global.y()) / dotsPerInch_ * 1000.0;
  return {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
}

// Both contexts report buttons and x, y in packets and on moves and take every button's down and
// up; only the system context carries the system-cursor option, and neither sets the messages
// option that Feed looks for in an opened context.
TabletContext QtTabletLibrary::DefaultContext(bool system) const {
  TabletContext context;
  context.name = system ? "Screen" : "Digitizer";
  context.options = system ? kTabletOptionSystemCursor : 0;
  context.packetData = kTabletPacketButtons | kTabletPacketX | kTabletPacketY;
  context.moveMask = context.packetData;
  context.buttonDownMask = 0xFFFFu;
  context.buttonUpMask = 0xFFFFu;
  // The screen's top-right corner gives the largest x and y at once, so input and output extents
  // are equal and one input unit maps to one output unit.
  const QPoint extent = TabletUnits(QPointF(screen_.left() + screen_.width(), screen_.top()));
  context.inputExtentX = extent.x();
  context.inputExtentY = extent.y();
  context.outputExtentX = extent.x();
  context.outputExtentY = extent.y();
  return context;
}

// Answers the byte size of what it writes (or would write, when out is null), 0 for anything it
// does not answer, and 0 for everything while no tablet is known; category 0 answers 1.
unsigned QtTabletLibrary::Info(unsigned category, unsigned index, TabletInfo* out) const {
  if (!TabletKnown()) return 0;
  if (category == 0) return 1;
  if (category == kTabletInfoDefaultContext || category == kTabletInfoSystemContext) {
    if (index == kTabletContextDevice) {
      if (out) out->device = 0;
      return sizeof(unsigned);
    }
    if (index != 0) return 0;
    if (out) out->context = DefaultContext(category == kTabletInfoSystemContext);
    return sizeof(TabletContext);
  }
  // Only the x and y axes are described: from 0 to the default context's extent, in inches, at
  // 1000 lines per inch in 16.16 fixed point.
  if (category == kTabletInfoDevices && (index == kTabletDeviceAxisX || index == kTabletDeviceAxisY)) {
    if (out) {
      const TabletContext context = DefaultContext(false);
      out->axis.minimum = 0;
      out->axis.maximum = index == kTabletDeviceAxisX ? context.inputExtentX : context.inputExtentY;
      out->axis.units = kTabletUnitsInches;
      out->axis.resolution = kLinesPerInch;
    }
    return sizeof(TabletAxis);
  }
  return 0;
}

// Every entry point captures this, so the table must not be used after the library is destroyed.
TabletEntryPoints QtTabletLibrary::EntryPoints() {
  TabletEntryPoints entry;
  entry.WTInfoA = [this](unsigned category, unsigned index, TabletInfo* out) {
    return Info(category, index, out);
  };
  // Handles count up from 1 and are never reused; 0 is the failure answer while no tablet is
  // known. The enable flag is ignored.
  entry.WTOpenA = [this](TabletWindowHandle window, TabletContext& context, bool /*enable*/) {
    if (!TabletKnown()) return TabletContextHandle{0};
    const TabletContextHandle handle = nextHandle_++;
    contexts_[handle] = {window, context};
    return handle;
  };
  entry.WTClose = [this](TabletContextHandle context) { return contexts_.erase(context) > 0; };
  // Looks the serial up among the queued packets; one that has fallen off the queue (over
  // kQueueLength packets ago) or belongs to no open context answers false.
  entry.WTPacket = [this](TabletContextHandle context, unsigned serial, TabletPacket& out) {
    if (!contexts_.count(context)) return false;
    for (const auto& [number, packet] : packets_)
      if (number == serial) {
        out = packet;
        return true;
      }
    return false;
  };
  entry.WTEnable = [this](TabletContextHandle context, bool) { return contexts_.count(context) > 0; };
  // Packets are never handed out in bulk: the answer is always 0.
  entry.WTPacketsGet = [](TabletContextHandle, int, TabletPacket*) { return 0; };
  entry.WTOverlap = [this](TabletContextHandle context, bool) { return contexts_.count(context) > 0; };
  return entry;
}

bool QtTabletLibrary::Feed(const QTabletEvent& event) {
  // The first tablet event marks the tablet seen; OnTabletArrived fires only when Qt had not
  // already listed a tablet, and never after that first event.
  if (!seen_ && IsTablet(event.pointingDevice())) {
    const bool known = TabletKnown();
    seen_ = true;
    if (!known && OnTabletArrived) OnTabletArrived();
  }
  // The packets go to the digitizing contexts; the system context leaves the event
  // to the window system.
  TabletContextHandle target = 0;
  // The map runs in handle order, so among several digitizing contexts the one with the highest
  // handle, the latest opened, takes the packet.
  for (const auto& [handle, open] : contexts_)
    if (open.context.options & kTabletOptionMessages) target = handle;
  if (target == 0) return false;

  TabletPacket packet;
  const QPoint units = TabletUnits(event.globalPosition());
  packet.x = units.x();
  packet.y = units.y();
  // A press or release carries the changed button's number in the low word and the press or
  // release code in the high word, and updates the set of held buttons.
  if (event.type() == QEvent::TabletPress || event.type() == QEvent::TabletRelease) {
    const bool press = event.type() == QEvent::TabletPress;
    packet.buttons = ButtonNumber(event.button()) |
                     ((press ? kTabletButtonPressed : kTabletButtonReleased) << 16);
    down_.setFlag(event.button(), press);
  } else {
    // A move keeps the lowest button held, with no change.
    packet.buttons = down_ ? ButtonNumber(Qt::MouseButton(1u << std::countr_zero(static_cast<unsigned>(down_.toInt()))))
                           : 0u;
  }
  // The queue keeps only the newest kQueueLength packets (128), dropping the oldest once it is
  // full.
  const unsigned serial = nextSerial_++;
  packets_.emplace_back(serial, packet);
  if (packets_.size() > kQueueLength) packets_.pop_front();
  // target was found in the map above, so this reads an open context; the message carries its
  // message base, the serial and the handle.
  const OpenContext& open = contexts_[target];
  if (OnPacketMessage)
    OnPacketMessage(open.window, TabletMessage{open.context.messageBase, serial,
                                               static_cast<std::intptr_t>(target)});
  return true;
}
