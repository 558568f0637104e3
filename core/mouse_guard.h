#pragma once
// The mouse-event guard. While any StopMouseEvent exists the core ignores pointer
// moves, clicks, Esc and the right button and tablet input, and the idle timer
// serves no macro request. Every dialog form holds one for its whole life. Guards
// nest: only the outermost one clears the flag again. User-interface thread only.

// False at start.
extern bool MouseEventsStopped;

class StopMouseEvent {
 public:
  StopMouseEvent() : previous_(MouseEventsStopped) { MouseEventsStopped = true; }
  ~StopMouseEvent() { MouseEventsStopped = previous_; }
  StopMouseEvent(const StopMouseEvent&) = delete;
  StopMouseEvent& operator=(const StopMouseEvent&) = delete;

 private:
  bool previous_;
};
