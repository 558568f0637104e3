#pragma once
// The line, dimension, grid and snap commands of the second palette. POLY's first
// click, its curve's end and its moving end are those of Line, so Line's handlers are
// shared here.
class TFunction;

// Line's first click: the working object with two points at the click, the second
// (the moving end) open.
void LineInputOne(TFunction* command, double x, double y);
// The moving end follows the cursor, as a rubber band.
void LineMovingTwo(TFunction* command, double x, double y);
// The moving end settles at the click.
void LineInputTwo(TFunction* command, double x, double y);
