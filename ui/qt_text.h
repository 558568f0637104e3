#pragma once
// Where the program's 8-bit Windows-1252 text meets Qt's strings. Every text that
// reaches a widget, and every text read back from one, passes through here.
#include <QString>

#include "platform/ansi_string.h"
#include "platform/text_encoding.h"

// Any text may be a file name, so the bytes a name keeps (NameToUtf8) show as the
// characters they are, and Qt's file classes reach the file the name stands for.
inline QString ToQt(const AnsiString& text) { return QString::fromStdString(NameToUtf8(text)); }

// A character Windows-1252 cannot hold becomes '?'.
inline AnsiString FromQt(const QString& text) { return Utf8ToAnsi(text.toStdString()); }

// A file or folder name typed in, or chosen through, a widget: nothing is lost, so
// that the name reaches the file that it names on the system (NameFromUtf8).
inline AnsiString FileNameFromQt(const QString& text) { return NameFromUtf8(text.toStdString()); }
