#pragma once
// A clean copy of a DXF text for the DXF library to parse.
//
// The library trusts the structure of what it reads: a file cut short inside a
// POLYLINE, a SPLINE whose counts disagree with its values, a number of hundreds
// of digits and the like make it read through null pointers or past its buffers.
// The reader therefore never hands it the user's file itself but a copy rebuilt
// from the file's group pairs in one pass, holding only what the import converts,
// in the form the library writes itself:
//
// - the BLOCKS and ENTITIES sections (other sections are left out);
// - BLOCK (name, base point) ... ENDBLK; LINE, ARC, CIRCLE, TEXT, SPLINE, INSERT,
//   LWPOLYLINE and POLYLINE with its VERTEX entities and SEQEND, each with only
//   the groups the import reads (colour 62 included; no layer, and no height,
//   width or bulge for vertices and lines, though the curved segments that
//   bulges make are counted); a number passes as written when it is short, else
//   rewritten in plain form;
// - a POLYLINE, BLOCK or section left open is closed; VERTEX, SEQEND and ENDBLK
//   out of place, entities of other kinds and insert attributes are dropped (the
//   kinds that draw are counted); a SPLINE's and an LWPOLYLINE's counts are those
//   of the values it holds; entities of other sections are left out.
//
// Blocks: every named block is kept, under a name of its own made of ASCII
// letters and digits (the library hashes names through a signed char and keeps
// only the first block of a name). An INSERT keeps one block name: the last it
// gives. It names the block of that name; when several blocks share the name,
// the i-th insert of the name (in file order, inside blocks too) takes the i-th of
// those blocks, and an insert beyond the last of them is left out and counted.
// An insert of a name that no block has is left out silently.
//
// Lines end where the library ends them (a line feed, or carriage returns and the
// line feed after them), so the copy holds no carriage return and the library
// reads its lines as the checks here did.
//
// The copy is refused, with the reason, when the text is not an ASCII DXF file: a
// group code that is not an integer, an entity outside any section, no
// end-of-file marker (a file cut short); or when a number the import reads is not
// a number (or not one of float range).
#include <map>
#include <string>
#include <vector>

#include "platform/ansi_string.h"

struct DxfCopyResult {
  // Why the copy was refused, for the user (one line); "" when it was made.
  AnsiString reason;
  // What is told of the parts of the file that would be drawn: the ENTITIES
  // section and the blocks it inserts (directly or through other blocks), each
  // entity counted once however often it is inserted.
  //
  // Inserts of a shared block name beyond the blocks of that name.
  long leftOutInserts = 0;
  // Entities that draw but are of kinds the import does not read (ELLIPSE,
  // HATCH, ...): how many of each kind.
  std::map<std::string, long> unreadEntities;
  // LWPOLYLINEs of more vertices than the library can count, left out.
  long tooLongPolylines = 0;
  // Curved segments (a vertex's bulge) of POLYLINEs and LWPOLYLINEs, which come
  // in as straight lines between their ends.
  long straightenedBulges = 0;
};

DxfCopyResult CleanDxfCopy(const AnsiString& file, AnsiString& copy);

// The line of `file` (from 1) from which the copy's line `copyLine` (from 1) was
// made; 0 when the copy cannot be made or is shorter. For telling the user where
// the library stopped reading the copy.
long DxfSourceLine(const AnsiString& file, long copyLine);
