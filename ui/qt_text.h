#pragma once
// Where the program's 8-bit Windows-1252 text meets Qt's strings. Every text that
// reaches a widget, and every text read back from one, passes through here.
#include <QString>

#include "platform/ansi_string.h"
#include "platform/text_encoding.h"

inline QString ToQt(const AnsiString& text) { return QString::fromStdString(AnsiToUtf8(text)); }

// A character Windows-1252 cannot hold becomes '?'.
inline AnsiString FromQt(const QString& text) { return Utf8ToAnsi(text.toStdString()); }
