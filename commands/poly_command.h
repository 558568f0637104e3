#pragma once
// POLY, the command with which a pattern piece is drafted point by point, and the
// working-object helper that the drawing commands of both drafting palettes share.
//
// POLY's outline is the command's working object (Obj[0]); its last point is the
// moving point that follows the cursor and is not yet part of the outline. The
// option state (segment kind, notch of the next point, arc phase) is PolyOptions,
// which the POLY menu changes between clicks. Steps: 0 Moving One (first point),
// 1 Moving Two (each further point), 2 Moving Three (the second click of a two-click
// curve), 3 Done; a handler sets FlowIndex to 1 or 2 to choose the next one.
class CommandPalette;
class TFunction;

// The command's working object: made in the current drawing when Obj[0] is empty
// (type letter `type`, the drawing's current style, layer and font, marked as a
// construction object while the command runs); then `count` 'L' points at (x, y)
// are appended to it.
void AddWorkPoints(TFunction* command, int count, int type, double x, double y);
