// Arithmetic and geometry built-ins. None touches the drawing: each reads its
// number arguments and returns a number, or leaves a point in the interpreter's
// result registers (ResultX, ResultY) for getresultx and getresulty. Angles are
// radians; curves are intersected chord by chord over their XarcPieces samples.
//
// Where the language leaves a case open the built-ins give a defined answer:
// asin and acos clamp their argument to [-1, 1]; integer saturates at the ends of
// the 32-bit range (NaN gives 0); circlesintersect finds no meeting point for two
// circles about one centre, and takes nearly tangent circles as touching.
#include <cmath>
#include <numbers>

#include "builtins/builtin_handlers.h"
#include "macro/parse_macro.h"
#include "model/intersections.h"
#include "model/tolerance.h"
#include "model/xarc.h"

namespace {

double Arg(const pParamType& pack, std::size_t i) { return pack->Values[i]->ToNumber(); }

void SetRegisters(ParseMacro& macro, double x, double y) {
  macro.ResultX = x;
  macro.ResultY = y;
}

double Clamp1(double x) { return x < -1.0 ? -1.0 : (x > 1.0 ? 1.0 : x); }

}  // namespace

void BuiltinSqrt(ParseMacro& macro, Symbol* call, const pGenericVar& result, const pParamType& pack) {
  const double a = Arg(pack, 0);
  if (a < 0) {
    ReportRuntimeError(macro, call, "The pattern can not be drawn with these measurements.");
    return;
  }
  result->SetDouble(std::sqrt(a));
}

void BuiltinInteger(ParseMacro&, Symbol*, const pGenericVar& result, const pParamType& pack) {
  result->SetDouble(TruncateToInt(Arg(pack, 0)));
}

void BuiltinSin(ParseMacro&, Symbol*, const pGenericVar& result, const pParamType& pack) {
  result->SetDouble(std::sin(Arg(pack, 0)));
}

void BuiltinCos(ParseMacro&, Symbol*, const pGenericVar& result, const pParamType& pack) {
  result->SetDouble(std::cos(Arg(pack, 0)));
}

void BuiltinAtan(ParseMacro&, Symbol*, const pGenericVar& result, const pParamType& pack) {
  const double rise = Arg(pack, 0);
  const double run = Arg(pack, 1);
  if (NearlyEqual(rise, 0, 0) && NearlyEqual(run, 0, 0)) {
    result->SetDouble(0);
    return;
  }
  result->SetDouble(std::atan2(rise, run));
}

void BuiltinAsin(ParseMacro&, Symbol*, const pGenericVar& result, const pParamType& pack) {
  result->SetDouble(std::asin(Clamp1(Arg(pack, 0))));
}

void BuiltinAcos(ParseMacro&, Symbol*, const pGenericVar& result, const pParamType& pack) {
  result->SetDouble(std::acos(Clamp1(Arg(pack, 0))));
}

// The third argument is the direction and the fourth the distance.
void BuiltinPolar(ParseMacro& macro, Symbol*, const pGenericVar&, const pParamType& pack) {
  const double direction = Arg(pack, 2);
  const double distance = Arg(pack, 3);
  SetRegisters(macro, Arg(pack, 0) + distance * std::cos(direction), Arg(pack, 1) + distance * std::sin(direction));
}

void BuiltinGetResultX(ParseMacro& macro, Symbol*, const pGenericVar& result, const pParamType&) {
  result->SetDouble(macro.ResultX);
}

void BuiltinGetResultY(ParseMacro& macro, Symbol*, const pGenericVar& result, const pParamType&) {
  result->SetDouble(macro.ResultY);
}

void BuiltinDistance(ParseMacro&, Symbol*, const pGenericVar& result, const pParamType& pack) {
  result->SetDouble(Distance(Arg(pack, 0), Arg(pack, 1), Arg(pack, 2), Arg(pack, 3)));
}

void BuiltinAngle(ParseMacro&, Symbol*, const pGenericVar& result, const pParamType& pack) {
  result->SetDouble(AngleOf(Arg(pack, 0), Arg(pack, 1), Arg(pack, 2), Arg(pack, 3)));
}

void BuiltinNormalizeAngle(ParseMacro&, Symbol*, const pGenericVar& result, const pParamType& pack) {
  result->SetDouble(NormalizeAngle(Arg(pack, 0)));
}

// Half the chord that a line at distance AY - AX from a circle's centre cuts from
// a circle of radius BX.
void BuiltinInterceptLine(ParseMacro&, Symbol*, const pGenericVar& result, const pParamType& pack) {
  const double r = Arg(pack, 2);
  const double d = Arg(pack, 1) - Arg(pack, 0);
  result->SetDouble(std::sqrt(std::fabs(r * r - d * d)));
}

void BuiltinIntersect(ParseMacro& macro, Symbol*, const pGenericVar& result, const pParamType& pack) {
  const bool segments = TruncateToInt(Arg(pack, 8)) != 0;
  double x = macro.ResultX;
  double y = macro.ResultY;
  const bool met = IntersectLines(Arg(pack, 0), Arg(pack, 1), Arg(pack, 2), Arg(pack, 3), Arg(pack, 4),
                                  Arg(pack, 5), Arg(pack, 6), Arg(pack, 7), segments, x, y);
  SetRegisters(macro, x, y);
  result->SetDouble(met ? 1 : 0);
}

void BuiltinCirclesIntersect(ParseMacro& macro, Symbol*, const pGenericVar& result, const pParamType& pack) {
  const double x1 = Arg(pack, 0);
  const double y1 = Arg(pack, 1);
  const double r1 = Arg(pack, 2);
  const double x2 = Arg(pack, 3);
  const double y2 = Arg(pack, 4);
  const double r2 = Arg(pack, 5);
  double px = 0, py = 0, qx = 0, qy = 0;
  if (IntersectCircles(x1, y1, r1, x2, y2, r2, px, py, qx, qy) == 0 || std::isnan(px + py + qx + qy)) {
    result->SetDouble(0);
    return;
  }
  // The seventh argument picks the crossing left (non-zero) or right (0) of the line
  // from the first centre to the second.
  if (Arg(pack, 6) == 0) {
    px = qx;
    py = qy;
  }
  SetRegisters(macro, px, py);
  result->SetDouble(2);
}

void BuiltinArcLineIntersect(ParseMacro& macro, Symbol*, const pGenericVar& result, const pParamType& pack) {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  const int count = IntersectSegmentXarc(Arg(pack, 0), Arg(pack, 1), Arg(pack, 2), Arg(pack, 3), Arg(pack, 4),
                                         Arg(pack, 5), Arg(pack, 6), Arg(pack, 7), Arg(pack, 8), Arg(pack, 9), x1,
                                         y1, x2, y2, true);
  const double wanted = Arg(pack, 10);
  if (wanted > count) {
    result->SetDouble(0);
  } else if (wanted == 1) {
    SetRegisters(macro, x1, y1);
    result->SetDouble(1);
  } else if (wanted == 2) {
    SetRegisters(macro, x2, y2);
    result->SetDouble(1);
  }
}

void BuiltinArcArcIntersect(ParseMacro& macro, Symbol*, const pGenericVar& result, const pParamType& pack) {
  double hx[4] = {0, 0, 0, 0};
  double hy[4] = {0, 0, 0, 0};
  const int count = IntersectXarcs(Arg(pack, 0), Arg(pack, 1), Arg(pack, 2), Arg(pack, 3), Arg(pack, 4),
                                   Arg(pack, 5), Arg(pack, 6), Arg(pack, 7), Arg(pack, 8), Arg(pack, 9),
                                   Arg(pack, 10), Arg(pack, 11), hx, hy, true);
  const double wanted = Arg(pack, 12);
  if (wanted > count) {
    result->SetDouble(0);
    return;
  }
  for (int i = 1; i <= 4; ++i) {
    if (wanted == i) {
      SetRegisters(macro, hx[i - 1], hy[i - 1]);
      result->SetDouble(1);
    }
  }
}

// The corner of the part of the curve X-C-E between its points P and Q: where the
// curve's tangents at P and at Q meet.
void BuiltinPlaceCorner(ParseMacro& macro, Symbol*, const pGenericVar&, const pParamType& pack) {
  const double xx = Arg(pack, 0), xy = Arg(pack, 1);
  const double cx = Arg(pack, 2), cy = Arg(pack, 3);
  const double ex = Arg(pack, 4), ey = Arg(pack, 5);
  const double px = Arg(pack, 6), py = Arg(pack, 7);
  const double qx = Arg(pack, 8), qy = Arg(pack, 9);
  if (IsOnSegment(cx, cy, ex, ey, xx, xy) || IsOnSegment(xx, xy, ex, ey, cx, cy) ||
      IsOnSegment(xx, xy, cx, cy, ex, ey)) {
    SetRegisters(macro, (px + qx) / 2, (py + qy) / 2);
    return;
  }
  double tpx = 0, tpy = 0, tqx = 0, tqy = 0;
  XarcTangentPoint(xx, xy, cx, cy, ex, ey, px, py, tpx, tpy);
  XarcTangentPoint(xx, xy, cx, cy, ex, ey, qx, qy, tqx, tqy);
  double x = 0, y = 0;
  if (IntersectInfiniteLines(px, py, tpx, tpy, qx, qy, tqx, tqy, x, y)) SetRegisters(macro, x, y);
}
