#pragma once
// The system's translation of a user-interface text, usable before the system
// object exists (the text comes back unchanged then).
#include "platform/ansi_string.h"

AnsiString Translate(const AnsiString& text);
