/*
 * Implements the tolerant comparisons and plane-geometry helpers declared in the header, all
 * resting on NearlyEqual. Directions come from AngleOf, normalised by NormalizeAngle. IsLeftOf,
 * PerpendicularFoot and MirrorCoordinates are built from AngleOf, PolarPoint and
 * IntersectInfiniteLines rather than from vector products.
 */
#include "model/tolerance.h"

#include "model/intersections.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

}  // namespace

bool LessOrNearlyEqual(double a, double b, double digits) {
  return a < b || NearlyEqual(a, b, digits);
}

bool SamePoint(double x1, double y1, double x2, double y2) {
  return NearlyEqual(x1, x2, 4) && NearlyEqual(y1, y2, 4);
}

bool IsBetween(double a, double b, double x) {
  const bool nearA = NearlyEqual(a, x, 0);
  const bool nearB = NearlyEqual(x, b, 0);
  // The first clause handles a descending range and the second an ascending one. For example, a=3,
  // b=1, x=2 passes the first clause, and a=1, b=3, x=2 passes the second.
  return ((a >= x || nearA) && (x >= b || nearB)) || ((a <= x || nearA) && (x <= b || nearB));
}

bool IsStrictlyBetween(double a, double b, double x) {
  const bool inside = (a < x && x < b) || (b < x && x < a);
  return inside && !NearlyEqual(a, x, 0) && !NearlyEqual(x, b, 0);
}

double Distance(double x1, double y1, double x2, double y2) { return std::hypot(x1 - x2, y1 - y2); }

double AngleOf(double x1, double y1, double x2, double y2) {
  // An exact x tie returns before atan2, so equal points give 0.5pi.
  if (x2 == x1) return y2 < y1 ? 1.5 * kPi : 0.5 * kPi;
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  double angle = 0.0;
  // When both differences are below 1e-13, atan2 is skipped and the angle stays 0.
  if (!(NearlyEqual(dx, 0.0, 0) && NearlyEqual(dy, 0.0, 0))) angle = std::atan2(dy, dx);
  return NormalizeAngle(angle);
}

double NormalizeAngle(double angle) {
  int steps = 0;
  // A single counter serves both loops, so at most 1000 turns are applied in total.
  while (angle < 0.0 && steps < 1000) {
    angle += kTwoPi;
    ++steps;
  }
  while (angle >= kTwoPi && steps < 1000) {
    angle -= kTwoPi;
    ++steps;
  }
  return angle;
}

void PolarPoint(double x, double y, double r, double a, double& outX, double& outY) {
  outX = x + r * std::cos(a);
  outY = y + r * std::sin(a);
}

bool IsLeftOf(double x1, double y1, double x2, double y2, double x3, double y3) {
  // This is the counterclockwise turn from P2's direction to P3's. With P2 at angle 0, P3 at 0.5pi
  // gives 0.5pi (left), while P3 at pi gives exactly pi, which is not below pi.
  return NormalizeAngle(AngleOf(x1, y1, x3, y3) - AngleOf(x1, y1, x2, y2)) < kPi;
}

bool PerpendicularFoot(double x1, double y1, double x2, double y2, double x3, double y3,
                       double& outX, double& outY) {
  const double across = AngleOf(x1, y1, x2, y2) + kPi / 2.0;
  double qx = 0.0;
  double qy = 0.0;
  // The second line runs through P3 and a point one unit along the perpendicular, so its crossing
  // with P1P2 is the foot.
  PolarPoint(x3, y3, 1.0, across, qx, qy);
  return IntersectInfiniteLines(x1, y1, x2, y2, x3, y3, qx, qy, outX, outY);
}

bool MirrorCoordinates(double x1, double y1, double x2, double y2, double x3, double y3,
                       double& outX, double& outY) {
  double footX = 0.0;
  double footY = 0.0;
  if (!PerpendicularFoot(x1, y1, x2, y2, x3, y3, footX, footY)) {
    outX = x3;
    outY = y3;
    return false;
  }
  // The result steps from the foot, in the direction P3 to foot, by P3's distance. That places it
  // opposite P3 at the same distance.
  PolarPoint(footX, footY, Distance(footX, footY, x3, y3), AngleOf(x3, y3, footX, footY), outX,
             outY);
  return true;
}

double DimensionLength(double x1, double y1, double x2, double y2, int dimensionType) {
  // The kind is compared with character codes.
  if (dimensionType == 'H') return std::fabs(x2 - x1);
  if (dimensionType == 'V') return std::fabs(y2 - y1);
  return Distance(x1, y1, x2, y2);
}
