#pragma once
// The file commands of the basic palette: New, Open, Save, SaveAs, Macro,
// DebugMacro, Quit and DxfStart (AddFileCommands in command_families.h).
//
// Open and Macro hand a file to SystemAbstract::RunMacroFile and then wait in their
// first input step; whoever serves the end of the run finishes them (their Done
// handling commits the undo copy, so the whole run is one undo step). An opened
// pattern file whose run stopped with an error (SystemAbstract::MacroRunFailed)
// gives the drawing the default name back, so that Save never writes the part that
// ran over the pattern. An imported DXF or HPGL file proposes for the drawing its
// own name with the pattern-file extension, in its folder: the first Save (or the
// Yes of the save question) offers that name in the file dialog, so neither the
// imported file nor a pattern of that name is replaced unasked. An opened pattern's
// notes are the description kept beside it; other files open without notes.
#include "platform/ansi_string.h"

// Today's local date as "YYYY-MM-DD": the one date format of the notes lines that
// commands write ("Created on").
AnsiString NotesDateText();

// Imports the DXF file into the current drawing at `scale`: false, with the
// reader's message and nothing added, when it cannot. When the reader had to
// leave parts out, its message is shown (Inform) and the import counts as done.
bool ImportDxfFile(const AnsiString& path, double scale, AnsiString& message);
