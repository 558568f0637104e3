/*
 * Defines the guard flag, false at start, and the live-guard count, zero at start.
 */
#include "core/mouse_guard.h"

bool MouseEventsStopped = false;
int StopMouseEvent::openGuards_ = 0;
