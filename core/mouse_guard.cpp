#include "core/mouse_guard.h"

bool MouseEventsStopped = false;
