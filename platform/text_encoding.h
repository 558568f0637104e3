#pragma once
// The one pair of conversions between the core's Windows-1252 text and UTF-8,
// used where file names, command-line arguments and the window system meet the core.
#include <string>
#include <string_view>

#include "platform/ansi_string.h"

// Windows-1252 bytes to UTF-8. The five codes that Windows-1252 leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same value.
std::string AnsiToUtf8(std::string_view ansi);

// UTF-8 to Windows-1252. A character that Windows-1252 cannot hold, and every
// byte of a malformed sequence, becomes '?'.
AnsiString Utf8ToAnsi(std::string_view utf8);
