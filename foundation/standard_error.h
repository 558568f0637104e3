#pragma once
// Lines on standard error: what the program says where no window can, or where
// nobody may be looking at one (a close by a signal, the writes made once the main
// window is gone, a recorder whose log stopped). Each is one line, "Vestrel: " and
// the text, in the system's bytes (UTF-8).
//
// A file name inside such a line is written as a POSIX shell reads it back
// (ShellQuoted), so that a name holding a line end, a quote or a blank neither
// breaks its line in two nor runs into the words around it, and can be pasted into
// a shell as it stands.
#include "platform/ansi_string.h"

// "Vestrel: <text>" and a line end on standard error, flushed at once.
void TellOnStandardError(const AnsiString& text);

// The name as it stands when it holds only letters, digits and "@%+=:,./-_" (and is
// not empty); otherwise in single quotes, each ' in it written as '\''. "" gives ''.
AnsiString ShellQuoted(const AnsiString& name);
