#pragma once
// The mouse-event guard. While any StopMouseEvent exists the core ignores pointer
// moves, clicks, Esc and the right button and tablet input, and the idle timer
// serves no macro request. Every dialog form holds one for its whole life, and the
// message and question boxes hold one while shown.
//
// Guards are counted, not stacked: forms may close in any order (a lower dialog
// before the one opened above it), and the flag stays set exactly while at least one
// guard lives. User-interface thread only.

// True exactly while a guard lives; false at start.
extern bool MouseEventsStopped;

class StopMouseEvent {
 public:
  StopMouseEvent() {
    ++openGuards_;
    MouseEventsStopped = true;
  }
  ~StopMouseEvent() { MouseEventsStopped = --openGuards_ > 0; }
  StopMouseEvent(const StopMouseEvent&) = delete;
  StopMouseEvent& operator=(const StopMouseEvent&) = delete;

 private:
  // The guards alive now.
  static int openGuards_;
};
