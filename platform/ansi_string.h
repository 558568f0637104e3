#pragma once
// The core's 8-bit text. Every byte is one Windows-1252 character, so pattern,
// language and hot-key files stay byte-compatible with files made on Windows.
// Conversion to and from UTF-8 happens only at the edges (text_encoding.h).
#include <string>

using AnsiString = std::string;
