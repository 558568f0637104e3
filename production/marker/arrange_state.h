#pragma once
// The shared state of the six arranging commands (Arrange, AutoArrange,
// SelectArrange, PackLeft, PackDown, PackUp) and the three operations their key and
// move handlers share.
//
// The running command's first selection holds the picked pieces with their grouped
// objects, and its snapshot holds one saved copy per selected object. While the
// selection is dragged, turned or mirrored, every live object is recomputed from its
// saved copy (ApplySelectionTransform), so repeated moves never accumulate drift.
// The drop and the pack keys move the live objects through the placement records;
// the non-marker objects of the selection (texts, grain lines) follow the last
// marker piece moved, so that a piece's group stays together.
//
// One instance for the program; only one command runs at a time, on the
// user-interface thread. The records exist from a command's start to its clean-up,
// which runs on every way out (Done, Esc, error), so none reaches the next command.
#include "production/marker_rect.h"

class TFunction;

enum ArrangeMode : int {
  amArrange = 0,
  amAutoArrange = 1,  // also SelectArrange
  amPackUp = 2,
  amPackDown = 3,
  amPackLeft = 4,
};

struct ArrangeState {
  TFunction* command = nullptr;  // the running arranging command (not owned)
  int mode = amArrange;          // ArrangeMode
  double moveDx = 0.0;           // offset of the dragged selection from its saved copies
  double moveDy = 0.0;
  double angle = 0.0;            // radians, counterclockwise
  bool mirrorX = false;          // x mirrored about each object's centre (key '-')
  bool mirrorY = false;          // y mirrored about each object's centre (key '+')
  bool packed = false;           // a pack key or a drop changed the marker since the pick
  // One record per marker piece of the drawing, in the reverse of the drawing's order.
  MarkerRectList records;
};

extern ArrangeState ArrangeData;

// Every live object of the selection := its saved copy turned by the angle and
// mirrored about the centre of the copy's box, then moved by the drag offset. With
// redraw the highlights are erased first and drawn again after.
void ApplySelectionTransform(bool redraw);
// Keys '1', '2', 'C', 'X' turn and '-', '+' mirror the selection (with a message
// each); any other key goes to PackSelectionByKey. True when the key was used.
bool ArrangeTransformKey(char key);
// Keys 'D', 'L', 'U' pack the selection's pieces down, left or up; false for any
// other key.
bool PackSelectionByKey(char key);
