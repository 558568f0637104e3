#pragma once
// Reading a DXF file into the current drawing.
//
// DIME parses the file; every entity of a kind the drawing knows becomes an object
// in the colour of its DXF colour number, at its coordinates divided by the
// holder's scale (DXF units per inch): LINE, ARC (21 points), SPLINE (11 points),
// POLYLINE, LWPOLYLINE (read as a POLYLINE of the same vertices) and TEXT as 'P'
// polylines and 'T' texts, CIRCLE as a closed outline of four quarter curves. A
// curved segment of a POLYLINE or LWPOLYLINE (a vertex's bulge) comes in as the
// straight line between its ends, and the user is told how many did.
// Other kinds (POINT, ELLIPSE, SOLID, HATCH ...) add nothing; those that draw
// are named to the user. Entities of sections other than BLOCKS and ENTITIES are
// passed over.
//
// Blocks arrive only through their inserts: once per insert (and per row and
// column of an insert array), moved, turned and scaled by the insert, each copy in
// a new group of its own. A block's definition alone adds nothing. Blocks that
// share a name are all kept: the i-th insert of the name takes the i-th of them.
//
// A POLYLINE whose vertices all lie at one place keeps them all (a line of no
// length stays two points).
//
// After reading, open polylines of this import whose ends touch are joined into
// longer ones, so that a piece drawn as separate lines and arcs becomes one
// outline running the way the file runs; objects that were in the drawing before,
// and lines of no length, are never joined.
#include "platform/ansi_string.h"

class DXFHolder;
class dimeEntity;
class dimeState;

// Reads the file into the current drawing. False, with a message for the user and
// nothing added, when the scale is unusable, the file cannot be opened or is not a
// DXF file the library can parse, its blocks insert themselves or nest too
// deeply, or it would unfold into more objects than a drawing can sensibly hold;
// the message is "Can not read file <path>" and the reason on a second line. True
// with a message ("Some pieces of <path> were left out:", "... were changed:" or
// "... were left out or changed:", and a line for each reason) when inserts had
// to be left out (more inserts of a shared block name than blocks of it),
// entities that draw are of kinds that are not read ("... not read: 2 ELLIPSE,
// 1 HATCH"), LWPOLYLINEs are too long to read, or curved segments came in
// straight; true with no message otherwise. Only what would have been drawn is
// named: the contents of blocks that are never inserted are not.
bool ReadDxf(DXFHolder& holder, const AnsiString& fileName, AnsiString& message);

// The traversal callback: converts one entity (the user data is the reader's
// state). False only when the file unfolds into too many objects.
bool ImportDxfEntity(const dimeState* state, dimeEntity* entity, void* userData);
