#include "core/macro_input.h"

std::deque<PassToFuncType> MacroInputQueue;
