#pragma once
// Tolerant comparison of doubles and the small plane-geometry primitives that every
// snap, selection and outline walk rests on. Coordinates are inches, x to the right,
// y up; angles are radians, counterclockwise from the positive x axis.
// Nothing here allocates or keeps state.

class PointClass;

// True when a and b agree to `digits` significant decimal digits (0 means the finest
// setting, 13 digits). Two non-zero values are always compared relatively, however
// small; a value compared with exact zero is equal only when its magnitude is below
// 10^-digits.
bool NearlyEqual(double a, double b, double digits);

// a < b, or NearlyEqual(a, b, digits).
bool LessOrNearlyEqual(double a, double b, double digits);

// The two points agree on each axis to 4 digits.
bool SamePoint(double x1, double y1, double x2, double y2);
bool SamePointPt(const PointClass& a, const PointClass& b);

// x lies between a and b in either order; an end counts as reached when it is
// NearlyEqual to x with 0 digits.
bool IsBetween(double a, double b, double x);
// x lies strictly between a and b and is NearlyEqual (0 digits) to neither.
bool IsStrictlyBetween(double a, double b, double x);

double Distance(double x1, double y1, double x2, double y2);
double PointDistance(const PointClass& a, const PointClass& b);

// Direction from the first point to the second, in [0, 2pi). Exactly vertical
// directions are 1.5pi downward and 0.5pi upward (equal points give 0.5pi); a
// difference below 1e-13 on both axes gives 0.
double AngleOf(double x1, double y1, double x2, double y2);
double PointAngle(const PointClass& from, const PointClass& to);

// The angle brought into [0, 2pi) by whole turns, giving up after 1000 turns
// (an angle beyond about +-6283 comes back unnormalised).
double NormalizeAngle(double angle);

// The point at distance r in direction a from (x, y).
void PolarPoint(double x, double y, double r, double a, double& outX, double& outY);
// The same, written into the x and y of a point (nothing else of it changes).
void PolarPointTo(double x, double y, double r, double a, PointClass& out);
void PolarPointFrom(const PointClass& from, double r, double a, PointClass& out);

// P3 lies to the left of the ray P1->P2 (a point on the ray counts as left, a point
// straight behind P1 does not).
bool IsLeftOf(double x1, double y1, double x2, double y2, double x3, double y3);

// Foot of the perpendicular from P3 onto the line P1P2. False, with the outputs
// untouched, when P1 and P2 coincide (there is no line).
bool PerpendicularFoot(double x1, double y1, double x2, double y2, double x3, double y3,
                       double& outX, double& outY);
bool PerpendicularFootPt(const PointClass& p1, const PointClass& p2, const PointClass& p3,
                         PointClass& out);

// Mirror image of P3 in the line P1P2, written into out's x and y. When P1 and P2
// coincide there is no line: out takes P3's position and the result is false.
bool MirrorPoint(PointClass& out, const PointClass& p1, const PointClass& p2,
                 const PointClass& p3);

// Length measured by a dimension of the given kind letter: 'H' |x2 - x1|,
// 'V' |y2 - y1|, any other letter the straight distance.
double DimensionLength(double x1, double y1, double x2, double y2, int dimensionType);
