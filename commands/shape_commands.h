#pragma once
// Rectangles, dots, circles, compass arcs, lines at right angles to a segment or
// prolonging one, and the closing of open outlines (Home palette). The helpers below
// are also used by the vertex commands.
class ObjectClass;
class PointClass;
class TFunction;

// The first eight points of the object become a circle about (cx, cy) through the
// rim point: (cx+r, cy), (cx+r, cy+r), (cx, cy+r), (cx-r, cy+r), (cx-r, cy),
// (cx-r, cy-r), (cx, cy-r), (cx+r, cy-r), r the distance from centre to rim point;
// counterclockwise from the east point, corners at the enclosing square's corners.
// An object of fewer points is left as it is.
void SetCirclePoints(ObjectClass* object, double cx, double cy, double rimX, double rimY);

// Rebuilds the Compass command's arc (Obj[2]) from its construction line (Pt[0] the
// arc's start, Pt[1] the centre, Pt[2] the end direction), the typed radius X[1] and
// the typed angle X[2] (radians; 0 when none): a counterclockwise polyline of 'L'
// points 0.1 radians apart and an 'O' end point at the end angle.
void BuildCompassArc(TFunction* command);

// A curve X, C, E of a 'P' or 'm' object of more than two points becomes a straight
// edge when `point` is its corner C: X and C become 'L' and the prompt pane says so.
// Anything else changes nothing.
void ConvertCurveToLine(ObjectClass* object, PointClass* point);
