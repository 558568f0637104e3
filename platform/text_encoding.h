#pragma once
// The conversions between the core's Windows-1252 text and UTF-8, used where file
// names, command-line arguments and the window system meet the core.
#include <string>
#include <string_view>

#include "platform/ansi_string.h"

// Windows-1252 bytes to UTF-8. The five codes that Windows-1252 leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same value.
std::string AnsiToUtf8(std::string_view ansi);

// UTF-8 to Windows-1252. A character that Windows-1252 cannot hold, and every
// byte of a malformed sequence, becomes '?'.
AnsiString Utf8ToAnsi(std::string_view utf8);

// File names. The system names files in UTF-8 (the locale's encoding); the core
// holds them in its 8-bit text. NameFromUtf8 gives each character that Windows-1252
// holds its byte, and keeps every byte of any other character, and every byte that
// is no UTF-8 at all, as kKeptByteMark followed by that byte. NameToUtf8 is
// AnsiToUtf8 that also gives those bytes back, so NameToUtf8(NameFromUtf8(s)) == s
// for every s: whatever the system names, the core reaches again, and a name made
// of Windows-1252 text alone is the same bytes in both ways of writing it.
AnsiString NameFromUtf8(std::string_view utf8);
std::string NameToUtf8(std::string_view name);

// The longest start of a UTF-8 name that takes at most `bytes` bytes and ends on a
// character's boundary: a well-formed character is kept whole or left out, and any
// byte that starts none counts as a character of its own. A name shortened to fit
// the system's limit stays valid UTF-8 where it was, and its core text (NameFromUtf8)
// never ends inside a kept byte run.
std::string_view Utf8Prefix(std::string_view utf8, std::size_t bytes);

// The mark of a kept byte: a code Windows-1252 leaves undefined, which typed or
// read text does not hold before a byte of 0x80 or more. U+0081 in a name is
// itself kept as its two bytes.
inline constexpr char kKeptByteMark = '\x81';
