#pragma once
// A clean copy of a DXF text for the DXF library to parse.
//
// The library trusts the structure of what it reads: a file cut short inside a
// POLYLINE, a SPLINE whose counts disagree with its values and the like make it
// read through null pointers. The reader therefore never hands it the user's file
// itself but a copy rebuilt from the file's group pairs, holding only what the
// import converts, in the form the library writes itself:
//
// - the BLOCKS and ENTITIES sections (other sections are left out);
// - BLOCK (name, base point) ... ENDBLK; LINE, ARC, CIRCLE, TEXT, SPLINE, INSERT
//   and POLYLINE with its VERTEX entities and SEQEND, each with only the groups
//   the import reads (colour 62 included), numbers rewritten in plain form;
// - a POLYLINE, BLOCK or section left open is closed; VERTEX, SEQEND and ENDBLK
//   out of place, entities of other kinds, insert attributes and repeated block
//   names are dropped; a SPLINE's counts are those of the values it holds.
//
// The copy is refused (false) when the text is not an ASCII DXF file: a group code
// that is not an integer, a number that is not a finite number of float range, an
// entity outside any section, or no end-of-file marker (a file cut short).
#include "platform/ansi_string.h"

bool CleanDxfCopy(const AnsiString& file, AnsiString& copy);
