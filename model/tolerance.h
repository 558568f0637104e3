#pragma once
// Tolerant comparison of doubles and the small plane-geometry primitives that every
// snap, selection and outline walk rests on. Coordinates are inches, x to the right,
// y up; angles are radians, counterclockwise from the positive x axis.
// Nothing here allocates or keeps state.
//
// Most operations have a twin for points (PointClass, or anything else with double
// members x and y) that reads or writes only the point's x and y.
#include <algorithm>
#include <cmath>
#include <concepts>

template <class P>
concept PlanePoint = requires(P& p) {
  { p.x } -> std::convertible_to<double>;
  { p.y } -> std::convertible_to<double>;
};

// True when a and b agree to `digits` significant decimal digits (0 means the finest
// setting, 13 digits). Two non-zero values are always compared relatively, however
// small; a value compared with exact zero is equal only when its magnitude is below
// 10^-digits. Inline: the engine's node searches and the segment tests call it
// for every pair they meet, mostly with a constant `digits`.
inline bool NearlyEqual(double a, double b, double digits) {
  const double d = digits == 0.0 ? 1e13 : std::pow(10.0, digits);
  const double m = std::max(std::fabs(a), std::fabs(b));
  if (m < 1.0 / d && (a == 0.0 || b == 0.0)) return true;
  return std::fabs(a - b) <= m / d;
}

// a < b, or NearlyEqual(a, b, digits).
bool LessOrNearlyEqual(double a, double b, double digits);

// The two points agree on each axis to 4 digits.
bool SamePoint(double x1, double y1, double x2, double y2);
inline bool SamePointPt(const PlanePoint auto& a, const PlanePoint auto& b) {
  return SamePoint(a.x, a.y, b.x, b.y);
}

// x lies between a and b in either order; an end counts as reached when it is
// NearlyEqual to x with 0 digits.
bool IsBetween(double a, double b, double x);
// x lies strictly between a and b and is NearlyEqual (0 digits) to neither.
bool IsStrictlyBetween(double a, double b, double x);

double Distance(double x1, double y1, double x2, double y2);
inline double PointDistance(const PlanePoint auto& a, const PlanePoint auto& b) {
  return Distance(a.x, a.y, b.x, b.y);
}

// Direction from the first point to the second, in [0, 2pi). Exactly vertical
// directions are 1.5pi downward and 0.5pi upward (equal points give 0.5pi); a
// difference below 1e-13 on both axes gives 0.
double AngleOf(double x1, double y1, double x2, double y2);
inline double PointAngle(const PlanePoint auto& from, const PlanePoint auto& to) {
  return AngleOf(from.x, from.y, to.x, to.y);
}

// The angle brought into [0, 2pi) by whole turns, giving up after 1000 turns
// (an angle beyond about +-6283 comes back unnormalised).
double NormalizeAngle(double angle);

// The point at distance r in direction a from (x, y).
void PolarPoint(double x, double y, double r, double a, double& outX, double& outY);
// The same, written into the x and y of a point (nothing else of it changes);
// `from` and `out` may be the same point.
inline void PolarPointTo(double x, double y, double r, double a, PlanePoint auto& out) {
  PolarPoint(x, y, r, a, out.x, out.y);
}
inline void PolarPointFrom(const PlanePoint auto& from, double r, double a, PlanePoint auto& out) {
  PolarPoint(from.x, from.y, r, a, out.x, out.y);
}

// P3 lies to the left of the ray P1->P2 (a point on the ray counts as left, a point
// straight behind P1 does not).
bool IsLeftOf(double x1, double y1, double x2, double y2, double x3, double y3);

// Foot of the perpendicular from P3 onto the line P1P2. False, with the outputs
// untouched, when P1 and P2 coincide (there is no line).
bool PerpendicularFoot(double x1, double y1, double x2, double y2, double x3, double y3,
                       double& outX, double& outY);
inline bool PerpendicularFootPt(const PlanePoint auto& p1, const PlanePoint auto& p2,
                                const PlanePoint auto& p3, PlanePoint auto& out) {
  return PerpendicularFoot(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, out.x, out.y);
}

// Mirror image of P3 in the line P1P2: as far beyond the perpendicular foot as P3
// lies before it. When P1 and P2 coincide there is no line: the output takes P3's
// position and the result is false.
bool MirrorCoordinates(double x1, double y1, double x2, double y2, double x3, double y3,
                       double& outX, double& outY);
// The same into out's x and y; out may be one of the other points.
inline bool MirrorPoint(PlanePoint auto& out, const PlanePoint auto& p1, const PlanePoint auto& p2,
                        const PlanePoint auto& p3) {
  return MirrorCoordinates(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, out.x, out.y);
}

// Length measured by a dimension of the given kind letter: 'H' |x2 - x1|,
// 'V' |y2 - y1|, any other letter the straight distance.
double DimensionLength(double x1, double y1, double x2, double y2, int dimensionType);
