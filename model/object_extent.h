#pragma once
// Bounding boxes of objects (the cached ObjectExtent) and the small box transforms
// behind the box of a symbol insert. ComputeObjectExtent itself is declared with the
// object.
#include "model/object.h"

// The box of an outline, grown point by point in chain order: 'L' and 'O' points
// count themselves, an 'X' point its curve's samples; corners do not count. Left as it
// was when nothing counts.
void PolylineExtent(ObjectExtent& extent, const ObjectClass* object);

// The box of a symbol insert: its symbol's cached part boxes, scaled, rotated and moved
// as the insert places the parts, joined with the insertion point. Without a symbol,
// the insertion point alone.
void InsertExtent(ObjectExtent& extent, const ObjectClass* insert);

void MoveExtent(double& left, double& right, double& top, double& bottom, double dx, double dy);
void ScaleExtent(double& left, double& right, double& top, double& bottom, double fx, double fy);
// The box of the four corners turned about (0, 0); nothing for an angle of exactly 0.
void RotateExtent(double& left, double& right, double& top, double& bottom, double angle);
// Turns (x, y) about (0, 0) by the angle; nothing for an angle of exactly 0.
void RotateAboutOrigin(double& x, double& y, double angle);
