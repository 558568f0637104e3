#pragma once
// TWinTab: the tablet component. It opens a digitizing tablet through the tablet
// library (platform/tablet_api.h), turns the library's packets into positions in
// inches on the drawing and into button presses and releases, and reports them
// through its events. The main window holds one as WinTab; the system object's
// digitizer operations read and set its properties.
//
// The library is loaded when the component is made, so the program runs without
// one: ErrorString then reads "WINTAB32.DLL not found", Present stays false and no
// context is ever opened. Of the library only WTInfoA, WTOpenA, WTClose and
// WTPacket are called; WTEnable, WTPacketsGet and WTOverlap are looked up only.
//
// Position of a packet at raw (x, y) inches (the packet's thousandths of an inch)
// with scale s and rotation t:
//   X = OriginX + s x cos t + s y sin t,   Y = OriginY - s x sin t + s y cos t.
// The rotation's radians are degrees * 3.1415/180: the angle the tablet's users
// calibrated against, so 90 degrees is 1.57075, not pi/2.
//
// Buttons 0-15 each have a pressed flag, so a repeated press packet raises one
// button-down and a release without a press raises nothing. Packets for higher
// button numbers move the position but raise no button event.
//
// Packets arrive as window messages on the user-interface thread.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/ansi_string.h"
#include "platform/tablet_api.h"

class TWinTab;

using MyWTPacket = std::function<void(TWinTab* sender, const TabletMessage& message, bool& processed)>;
using MyDigitMove = std::function<void(TWinTab* sender, double x, double y)>;
using MyDigitButton = std::function<void(TWinTab* sender, int button)>;

// The context's name and its message base (packets arrive as that message).
inline constexpr const char* kTabletContextName = "Vestrel Region";
inline constexpr unsigned kTabletMessageBase = 0x7FF0;
// Degrees to the rotation's radians (3.1415/180).
inline constexpr double kTabletDegreesToRadians = 0.01745277777777778;
inline constexpr int kTabletButtonCount = 16;

class TWinTab {
 public:
  // Loads the platform's tablet library by name.
  TWinTab();
  // Uses the given library (null: as when none can be loaded).
  explicit TWinTab(std::unique_ptr<TabletLibrary> library);
  virtual ~TWinTab();
  TWinTab(const TWinTab&) = delete;
  TWinTab& operator=(const TWinTab&) = delete;

  // ---- Properties ---------------------------------------------------------------------
  // A tablet answered and the component opened it.
  bool Present() const { return present_; }
  // "WINTAB32.DLL not found" when the library could not be loaded, else "".
  const AnsiString& ErrorString() const { return errorString_; }
  // Set: a digitizing context that sends packets to the component; cleared: the
  // system context, in which the tablet drives the screen cursor.
  bool RelativeMode() const { return relativeMode_; }
  // Sets the mode and reopens the tablet in it.
  void SetMode(bool relative);
  double OriginX = 0.0;  // added to the transformed position
  double OriginY = 0.0;
  double Scale = 1.0;    // multiplies the raw position
  double get_rot() const { return rotation_; }
  void set_rot(double degrees);
  double Rotation() const { return get_rot(); }
  void SetRotation(double degrees) { set_rot(degrees); }
  // The component's window: where the context sends its packet messages.
  TabletWindowHandle Handle = 0;

  MyWTPacket OnPacket;  // offered every packet message first
  MyDigitMove OnDigitizerMove;
  MyDigitButton OnDigitizerButtonDown;
  MyDigitButton OnDigitizerButtonUp;

  // The last raw position of a packet, inches.
  double GetDigitAbsX() const { return rawX_; }
  double GetDigitAbsY() const { return rawY_; }

  // ---- Operations -----------------------------------------------------------------------
  // When the library is loaded and a tablet answers: Present; then, when the axes
  // give a scale, opens the context on the component's window.
  void OpenDigitizer();
  // Closes the open context and forgets it.
  void CloseDigitizer();
  // The per-axis output scales (16.16) from the default context's device: false
  // when either axis reports no resolution.
  bool TabletScaling();
  // Reads the default context of the mode, fills it and opens it on the window; the
  // context handle, 0 when none was opened.
  TabletContextHandle TabletInit(TabletWindowHandle window);
  // Fills the context record for this component (name, options, message base,
  // packet fields, output extents).
  void TabletSetup(TabletContext& context) const;
  // The packet message goes to HandlePacket; every other message to
  // DefaultDispatch.
  void Dispatch(const TabletMessage& message);
  // A packet message to move and button events.
  void HandlePacket(const TabletMessage& message);

  // The library calls; 0 (false, none) when the entry point was not found.
  unsigned Info(unsigned category, unsigned index, TabletInfo* out);
  TabletContextHandle Open(TabletWindowHandle window, TabletContext& context, bool enable);
  bool Packet(TabletContextHandle context, unsigned serial, TabletPacket& out);
  bool Close(TabletContextHandle context);

  // The open context, 0 when none; the axis scales (16.16).
  TabletContextHandle Context() const { return context_; }
  std::uint32_t ScaleX() const { return scaleX_; }
  std::uint32_t ScaleY() const { return scaleY_; }

 protected:
  // Messages other than packets; the window side passes them on.
  virtual void DefaultDispatch(const TabletMessage& /*message*/) {}

 private:
  std::unique_ptr<TabletLibrary> library_;
  TabletEntryPoints entry_;
  TabletContextHandle context_ = 0;
  std::uint32_t scaleX_ = 0;
  std::uint32_t scaleY_ = 0;
  double rotation_ = 0.0;
  double sin_ = 0.0;
  double cos_ = 1.0;
  double rawX_ = 0.0;
  double rawY_ = 0.0;
  std::array<bool, kTabletButtonCount> pressed_{};
  bool present_ = false;
  bool relativeMode_ = false;
  AnsiString errorString_;
};

// 1000 / resolution in 16.16 fixed point (the resolution is 16.16 too), so that the
// context's output counts thousandths of an inch. 0 for a resolution of 0.
std::uint32_t TabletAxisScale(std::uint32_t resolution);
// The scale times 2.54 in fixed point (2 + 0x8A3D/65536), for a metric axis.
std::uint32_t TabletMetricScale(std::uint32_t scale);
