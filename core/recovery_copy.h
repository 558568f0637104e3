#pragma once
// The recovered copy: where a drawing's unsaved changes go when the program has to
// end without anyone to ask (a termination signal at log-out). It stands in for the
// save question: it is written when the drawing is modified, holds objects or
// symbols, and no run file is being replayed (the run file rebuilds that drawing),
// nor is it as a read left it: the file named on the command line (which rebuilds
// it), or a read cut short by the signal (which nobody asked for).
//
// The copy is a pattern file written by the ordinary pattern writer under a name of
// its own, "<name> (recovered YYYY-MM-DD HH-MM).ves", beside the drawing's file, or
// in the user's "Patterns" folder for a drawing that never had a name (or whose
// folder cannot take a file). It never replaces a file: a name is taken only when
// neither it nor its notes file exists, and ", 2", ", 3" ... inside the parentheses
// tell copies of the same minute apart. The notes go to the copy's own notes file.
// It is one of the close's own writes (foundation/closing_writes.h).
//
// The drawing itself is left as it was: its file name, modified flag, undo history
// and the recent files do not change, so the close goes on exactly as it would have.
#include <ctime>

#include "platform/ansi_string.h"

class SystemAbstract;

// The name of the `n`th recovered copy (n >= 1) of a drawing named `fileName`, made
// at `when`, without folder: "coat (recovered 2026-12-16 18-30).ves" for "coat.ves",
// "coat (recovered 2026-12-16 18-30, 2).ves" for n = 2. The name fits the system's
// 255 bytes: a longer drawing's name is cut on a character's boundary.
AnsiString RecoveryCopyName(const AnsiString& fileName, const std::tm& when, int n);

// True when the current drawing holds work that no file keeps: not when it is as a
// read left it (SystemAbstract::DrawingAsReadLeftIt).
bool HasUnsavedDrawing(const SystemAbstract& system);

// Writes the current drawing's recovered copy when it has unsaved changes. Returns
// the copy's full path; "" when nothing needed writing, or when no copy could be
// written, `failure` then saying why, as standard error says it (the files it
// names quoted as a shell reads them, ShellQuoted).
AnsiString WriteRecoveryCopy(SystemAbstract& system, const std::tm& when, AnsiString& failure);
