#pragma once
// The Xarc: the quarter ellipse that every curved edge of an outline is made of.
//
// Three consecutive outline points X (type 'X'), C (type 'C', the corner) and E (the
// point after C) define
//
//     P(t) = O + cos t (X - C) + sin t (E - C),   O = X + E - C,
//
// for t running from -pi/2 (P = X) down to -pi (P = E). The curve is tangent to XC at
// X and to CE at E. (u, v) = (cos t, sin t) are a drawing point's curve coordinates.
//
// Wherever a length, an area, an intersection, a nearest point or an extent is needed
// the curve is replaced by its XarcPieces samples (both ends included), taken from one
// process-wide table of cosines and sines.
//
// Threads: the user-interface thread and the macro thread sample curves at the same
// time. The table is immutable once built and is replaced as a whole, its piece count
// travelling with it, so a reader always sees a table of the size it indexes; the
// coefficient cache of XarcMap is kept per thread.
#include <memory>
#include <utility>
#include <vector>

class ObjectClass;
class PointClass;

// The sample table: cos t_i and sin t_i for t_i = -pi/2 - i (pi/2) / (pieces - 1),
// i = 0 .. pieces - 1. Never changed after it is built.
struct XarcSampleTable {
  int pieces = 0;
  std::vector<double> cosines;
  std::vector<double> sines;
};

// The piece count in force until the settings are loaded.
inline constexpr int kXarcPiecesAtStart = 12;
// The range of accepted piece counts: a curve needs both its ends, and a count beyond
// the upper bound only costs memory and time without changing the drawing.
inline constexpr int kXarcPiecesMin = 2;
inline constexpr int kXarcPiecesMax = 100000;

// The table in force (built with kXarcPiecesAtStart on first use). Loops that sample
// many curves take it once and index it; its `pieces` is their sample count.
std::shared_ptr<const XarcSampleTable> CurrentXarcSampleTable();

// Makes `pieces` the sample count and swaps in a table built for it before returning,
// so no curve is sampled with the old table afterwards. A count outside
// [kXarcPiecesMin, kXarcPiecesMax] is refused: false, and nothing changes.
bool SetXarcPieces(int pieces);

// Builds a fresh table for the current count and swaps it in.
void BuildXarcTable();

// Drops the shared table (at shut-down). Tables that other threads still hold stay
// valid until they let go of them, and the next sampling builds a new table for the
// same count.
void ReleaseXarcSampleTable();

// `XarcPieces` reads as the int sample count of the table in force; assigning to it is
// SetXarcPieces (a refused count leaves it as it was).
class XarcPiecesCount {
 public:
  operator int() const;
  XarcPiecesCount& operator=(int pieces);
};
extern XarcPiecesCount XarcPieces;

// --- The map between curve coordinates and the drawing -----------------------------

// Replaces (u, v) by the drawing point O + u (X - C) + v (E - C).
void XarcMap(double& u, double& v, double xx, double xy, double cx, double cy, double ex, double ey);
void XarcMapPts(double& u, double& v, const PointClass& x, const PointClass& c, const PointClass& e);
// E is the point after C in the object's ring.
void XarcMapAt(double& u, double& v, const ObjectClass* object, const PointClass* x, const PointClass* c);
// The point holds (u, v) and receives the drawing point.
void XarcMapAtPt(PointClass& uv, const ObjectClass* object, const PointClass* x, const PointClass* c);
void XarcMapPoint(PointClass& uv, const PointClass& x, const PointClass& c, const PointClass& e);

// Replaces the drawing point (x, y) by its curve coordinates. False when the curve is
// degenerate: all of its legs vanish ((x, y) is then set to C) or X, C and E lie on one
// line ((x, y) is left alone).
bool XarcUnmap(double& x, double& y, double xx, double xy, double cx, double cy, double ex, double ey);
bool XarcUnmapPts(double& x, double& y, const PointClass& x0, const PointClass& c, const PointClass& e);
bool XarcUnmapAt(double& x, double& y, const ObjectClass* object, const PointClass* x0, const PointClass* c);

// Sample i of the curve: i <= 0 gives X itself, i >= XarcPieces - 1 gives E itself.
void XarcSamplePoint(double& x, double& y, double xx, double xy, double cx, double cy, double ex, double ey,
                     int i);
void XarcPoint(double& x, double& y, const PointClass& x0, const PointClass& c, const PointClass& e, int i);
// Samples first .. first + count - 1 of the curve into out[0 .. count - 1], each as
// XarcSamplePoint gives it, the table and the curve's frame taken once.
void XarcSamplePoints(std::pair<double, double>* out, double xx, double xy, double cx, double cy, double ex,
                      double ey, int first, int count);
void XarcPointPt(PointClass& out, const PointClass& x, const PointClass& c, const PointClass& e, int i);

// Unit-circle angle of a curve point by its type: 'X' -pi/2, 'C' -pi, other types 0.
double XarcStartAngle(const PointClass& point);

// A second point of the curve's tangent at the drawing point (x, y) on it. False, with
// the out point set to C, at E or on a degenerate curve, where there is none.
bool XarcTangentPoint(double xx, double xy, double cx, double cy, double ex, double ey, double x, double y,
                      double& tx, double& ty);
// The curve of the object that starts at X (C next, E the point after C).
bool XarcTangentPoint(const ObjectClass* object, const PointClass* x0, const PointClass* c, double x, double y,
                      double& tx, double& ty);
bool XarcTangentPointPt(const ObjectClass* object, const PointClass* x0, const PointClass* c,
                        const PointClass& point, PointClass& out);

// The corner C that makes the curve from X to E pass through M at its middle.
void XarcCornerFromMidpoint(double xx, double xy, double mx, double my, double& cx, double& cy, double ex,
                            double ey);

// Moves P3 onto the ray P1 -> P2, 0.6 |P2 P3| beyond P2: the corner of a curve that
// continues the edge P1 P2 without a kink.
void TangentCorner(double x1, double y1, double x2, double y2, double& x3, double& y3);
void TangentCornerPt(double x1, double y1, double x2, double y2, PointClass& p3);

// Length of the edge that starts at the point: 0 for 'C' and 'O' points, the chord for
// 'L', and for a curve the sum of the chords between its samples.
double SegmentLength(const ObjectClass* object, const PointClass* point);

// Replaces every curve of the object by XarcPieces - 1 straight edges through its
// samples: C moves to sample 1 and becomes 'L', samples 2 .. XarcPieces - 2 are
// inserted after it as 'L' points, X becomes 'L'; E keeps its type.
void DecurveObject(ObjectClass* object);

// Places C (corner1), S and C2 (corner2) so that the curves X-C1-S and S-C2-E lie on
// the curve X-C-E, S at (x, y). The caller has already made the outline read X, C, S,
// C2, E. The original curve is read from X, C and E before anything moves, so corner1
// may be C itself.
void SplitXarc(ObjectClass* scratch, PointClass* x, PointClass* c, PointClass* e, PointClass* corner1,
               PointClass* s, PointClass* corner2, double px, double py);
