#pragma once
// The writers behind the save road. The core decides which writer runs (by the
// file's extension), makes the backup copy and keeps the modified flag and the undo
// history; the writers themselves belong to other subsystems: the pattern-file
// writer to the built-in functions, the HPGL and DXF writers to production. Those
// sit above the core, so the core cannot name their classes; instead each installs
// a hook here when the program starts (the entry function fills
// SystemObject->FileWriters), and tests install writers of their own.
//
// The production writers fit as they are:
//   writers.WriteHpgl = [](const AnsiString& path, AnsiString& message) {
//     HPGLgraphic graphics;
//     return WriteHpgl(graphics, path, message);
//   };
//   writers.WriteDxf = [](const AnsiString& path, double scale, AnsiString& message) {
//     DXFHolder holder(scale);
//     return WriteDxf(holder, path, message);
//   };
//
// Every hook writes the current drawing, replaces the target only when the whole
// file was written, and answers true; or false with a message for the user (with
// the system's reason, CannotWriteMessage) and the target untouched. The target is
// replaced through WriteFileAtomically, which makes the backup of the file it
// replaces at that moment (the save road's BeforeReplacing). An empty hook means
// the writer is not part of this program.
#include <functional>

#include "platform/ansi_string.h"

struct SaveWriters {
  // The drawing as a pattern file (a macro script that rebuilds it), with the view
  // given (world x of the left edge, world y of the bottom edge, pixels per inch).
  std::function<bool(const AnsiString& path, double viewOriginX, double viewOriginY,
                     double viewScale, AnsiString& message)>
      WritePattern;
  // The drawing as an HPGL plot file.
  std::function<bool(const AnsiString& path, AnsiString& message)> WriteHpgl;
  // The drawing as a DXF file with `unitsPerInch` DXF units per inch.
  std::function<bool(const AnsiString& path, double unitsPerInch, AnsiString& message)>
      WriteDxf;
};

// Reported when a save reaches a writer that was not installed.
inline constexpr const char* kNoWriterMessage = "This program cannot write files of this kind";
