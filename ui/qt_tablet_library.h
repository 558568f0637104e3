#pragma once
// QtTabletLibrary: the tablet library over Qt's tablet events, so that a tablet the
// window system knows (a Wacom or any XInput tablet) drives the tablet component.
//
// A tablet answers when the window system lists a stylus, airbrush or puck, or once
// one has sent an event. The tablet covers the screen, as the window system maps
// it: its units are thousandths of an inch of the screen (its logical dots per
// inch), x to the right from the screen's left edge and y upwards from its bottom
// edge, as digitizers count. The screen's size gives the axes' extents.
//
// The window hands every tablet event to Feed. While a digitizing context is open
// (messages option) the event becomes a packet: the packet is queued under a new
// serial number and announced through OnPacketMessage as the context's packet
// message, and Feed answers true (the event is the tablet's, not the mouse's).
// Without one (the system context, or no context) Feed answers false and the
// window system moves the cursor with the tablet as with a mouse. Buttons: the
// stylus tip or the puck's first button (Qt's left) is button 0, the first and
// second barrel buttons (Qt's middle and right) 1 and 2, and the puck's further
// buttons (Qt's extra buttons, back and forward first) 3 on. User-interface thread
// only.
#include <QPointF>
#include <QRect>
#include <deque>
#include <functional>
#include <map>

#include "platform/tablet_api.h"

class QTabletEvent;

class QtTabletLibrary : public TabletLibrary {
 public:
  // screen: the tablet's area in global coordinates; dotsPerInch its resolution.
  QtTabletLibrary(QRect screen, double dotsPerInch);
  // The area and resolution of the application's primary screen.
  QtTabletLibrary();

  TabletEntryPoints EntryPoints() override;

  // A tablet event that reached the window; true when it was made a packet.
  bool Feed(const QTabletEvent& event);

  // Called with each packet message (on the context's window); the component's
  // Dispatch takes it.
  std::function<void(TabletWindowHandle window, const TabletMessage& message)> OnPacketMessage;
  // Called once, when a tablet not known before sends its first event.
  std::function<void()> OnTabletArrived;

  // A tablet answers (listed by the window system or seen).
  bool TabletKnown() const;
  // The position in tablet units of a global screen position.
  QPoint TabletUnits(QPointF global) const;

  // Packets kept for fetching: the newest ones, enough for any backlog.
  static constexpr std::size_t kQueueLength = 128;

 private:
  struct OpenContext {
    TabletWindowHandle window = 0;
    TabletContext context;
  };

  unsigned Info(unsigned category, unsigned index, TabletInfo* out) const;
  TabletContext DefaultContext(bool system) const;

  QRect screen_;
  double dotsPerInch_;
  bool seen_ = false;
  std::map<TabletContextHandle, OpenContext> contexts_;
  TabletContextHandle nextHandle_ = 1;
  std::deque<std::pair<unsigned, TabletPacket>> packets_;
  unsigned nextSerial_ = 1;
  Qt::MouseButtons down_;
};
