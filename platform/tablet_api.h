#pragma once
// The tablet library interface: the few calls the tablet component makes of a
// digitizing tablet's driver library, as plain C++. A library is "loaded" by name
// and hands out its entry points; an entry point it lacks stays empty, and the
// component answers 0 for a call through an empty one.
//
// This platform has no tablet driver library of its own, so LoadTabletLibrary finds
// none and the component reports the library as missing. A backend (a window-system
// tablet driver, or a test's packet feeder) is handed to the component instead.
//
// Numbers follow the driver convention the component relies on: axis resolutions
// and scales are 16.16 fixed point, packet coordinates are whole output units, and
// a packet's button word holds the button number in its low 16 bits and the change
// (1 released, 2 pressed) in its high 16 bits. User-interface thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// The name under which the tablet library is loaded.
inline constexpr const char* kTabletLibraryName = "WINTAB32.DLL";

// Info categories and indexes the component asks for.
inline constexpr unsigned kTabletInfoDefaultContext = 3;  // the digitizing context
inline constexpr unsigned kTabletInfoSystemContext = 4;   // the context that drives the cursor
inline constexpr unsigned kTabletInfoDevices = 100;       // + device number
inline constexpr unsigned kTabletContextDevice = 6;       // index: the context's device
inline constexpr unsigned kTabletDeviceAxisX = 12;        // index: the device's x axis
inline constexpr unsigned kTabletDeviceAxisY = 13;        // index: the device's y axis

// Context options.
inline constexpr unsigned kTabletOptionSystemCursor = 0x0001;  // the tablet moves the cursor
inline constexpr unsigned kTabletOptionMessages = 0x0004;      // packets come as messages

// Packet fields (packet data, packet mode, move mask).
inline constexpr unsigned kTabletPacketButtons = 0x0040;
inline constexpr unsigned kTabletPacketX = 0x0080;
inline constexpr unsigned kTabletPacketY = 0x0100;

// Button changes in the high half of a packet's button word.
inline constexpr unsigned kTabletButtonReleased = 1;
inline constexpr unsigned kTabletButtonPressed = 2;

// Axis units.
inline constexpr int kTabletUnitsInches = 1;
inline constexpr int kTabletUnitsCentimeters = 2;

using TabletContextHandle = std::uintptr_t;  // 0: none
using TabletWindowHandle = std::uintptr_t;

struct TabletAxis {
  std::int32_t minimum = 0;
  std::int32_t maximum = 0;
  int units = kTabletUnitsInches;
  std::uint32_t resolution = 0;  // lines per unit, 16.16 fixed point
};

struct TabletContext {
  std::string name;
  unsigned options = 0;
  unsigned messageBase = 0;
  unsigned device = 0;
  unsigned packetData = 0;
  unsigned packetMode = 0;  // fields reported relative to the previous packet
  unsigned moveMask = 0;
  unsigned buttonDownMask = 0;
  unsigned buttonUpMask = 0;
  std::int32_t inputOriginX = 0, inputOriginY = 0;
  std::int32_t inputExtentX = 0, inputExtentY = 0;
  std::int32_t outputOriginX = 0, outputOriginY = 0;
  std::int32_t outputExtentX = 0, outputExtentY = 0;
};

struct TabletPacket {
  std::uint32_t buttons = 0;  // low 16 bits the button, high 16 bits the change
  std::int32_t x = 0;
  std::int32_t y = 0;
};

// What an info call writes: the context for the context categories, the device for
// index kTabletContextDevice, an axis for the device axis indexes.
struct TabletInfo {
  TabletContext context;
  unsigned device = 0;
  TabletAxis axis;
};

// A window message as the component receives it: a packet message carries the
// packet's serial number in wParam and the context handle in lParam.
struct TabletMessage {
  unsigned message = 0;
  std::uintptr_t wParam = 0;
  std::intptr_t lParam = 0;
};

// The library's entry points, each named after the driver call it stands for.
struct TabletEntryPoints {
  // Writes the item into *out (when not null); the size of the answer, 0 when the
  // item does not exist. (0, 0, null) asks whether a tablet answers at all.
  std::function<unsigned(unsigned category, unsigned index, TabletInfo* out)> WTInfoA;
  // Opens a context for the window; 0 when it cannot.
  std::function<TabletContextHandle(TabletWindowHandle window, TabletContext& context,
                                    bool enable)>
      WTOpenA;
  std::function<bool(TabletContextHandle context)> WTClose;
  // The packet of that serial number; false when the context has none.
  std::function<bool(TabletContextHandle context, unsigned serial, TabletPacket& out)> WTPacket;
  std::function<bool(TabletContextHandle context, bool enable)> WTEnable;
  std::function<int(TabletContextHandle context, int maximum, TabletPacket* out)> WTPacketsGet;
  std::function<bool(TabletContextHandle context, bool toTop)> WTOverlap;
};

// A loaded tablet library.
class TabletLibrary {
 public:
  virtual ~TabletLibrary() = default;
  // The entry points the library provides; missing ones are empty.
  virtual TabletEntryPoints EntryPoints() = 0;
};

// Loads the tablet library of that name: null when it cannot be loaded, which on
// this platform is always the case (no driver library exists here).
std::unique_ptr<TabletLibrary> LoadTabletLibrary(const std::string& name);
