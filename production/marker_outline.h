#pragma once
// Marker piece outlines: a piece as a closed ring of straight edges, and how far one
// outline can travel along a direction before it touches another.
//
// The outline is the polygon through the piece's vertices in point order, every curve
// replaced by its XarcPieces samples (X and E included), with every zero-length edge
// dropped. Each vertex starts exactly one edge, which runs back to the vertex before
// it in point order. A piece of fewer than two distinct points has an empty outline,
// which meets nothing.
//
// Contact is found vertex against edge, both ways: a vertex of A travelling along the
// direction toward an edge of B, and a vertex of B travelling against it toward an
// edge of A; the least such distance is the one at which A first touches B. The tests
// are tolerant by design: a vertex whose ray meets an edge within 3 digits in x and 5
// in y of the vertex, or inside the box of the vertex's own edge, counts as touching
// (distance 0). The marker's clearance of 0.005 inch is therefore not enough to tell
// neighbours apart far along x (x / 1000 exceeds it beyond x = 5); the moves step
// clear of their neighbours before they measure.
//
// Cost: DistanceAlong is quadratic in the edge counts (a piece with four curves has
// well over a hundred edges at 36 samples per curve).
#include <vector>

class ObjectClass;

// One straight edge of an outline: y = slope * x + intercept unless vertical.
struct VirtualPoint {
  double slope = 0.0;      // meaningless when vertical
  double intercept = 0.0;  // meaningless when vertical
  int vertical = 0;        // 1 when the edge's x extent is nearly 0 (below 1e-13)
  double startX = 0.0;     // the vertex that starts this edge
  double startY = 0.0;
  double endX = 0.0;  // the start of the next edge of the ring
  double endY = 0.0;

  // Recomputes the line from the ends. A vertical edge keeps its old slope and
  // intercept.
  void ComputeLine();
};

// The line through two points by the same rule as VirtualPoint::ComputeLine.
struct LineOfPoints {
  double slope = 0.0;
  double intercept = 0.0;
  int vertical = 0;
};
LineOfPoints LineThroughPoints(double x1, double y1, double x2, double y2);

// How far the start vertex P of the moving edge m travels along (a, b) before it
// meets the obstacle edge e. True with 0 when P already touches e (see the unit
// comment); true with the Euclidean distance when e lies strictly ahead; false when e
// is behind P, beside the ray, or parallel to it on another line.
bool EdgeHitDistance(const VirtualPoint& e, const VirtualPoint& m, double a, double b, double& distance);

// A piece's outline. The edges are kept in a plain array: their order carries no
// meaning (no result depends on it).
class VirtualObj {
 public:
  VirtualObj() = default;
  // The outline of the object (empty for none).
  explicit VirtualObj(const ObjectClass* object);

  // Replaces the edges with the outline of the object.
  void Build(const ObjectClass* object);
  // Links each edge to the start of the next, dropping zero-length edges (ends
  // compared exactly), and computes the lines.
  void LinkEdges();
  void Clear() { edges_.clear(); }

  // Appends an unlinked edge starting at (x, y); LinkEdges closes the ring.
  void AddVertex(double x, double y);
  // Moves every edge by (dx, dy) and recomputes its line.
  void Offset(double dx, double dy);

  const std::vector<VirtualPoint>& Edges() const { return edges_; }
  bool IsEmpty() const { return edges_.empty(); }

  // The least distance by which A can travel along (a, b) before it touches B, as a
  // Euclidean length whatever the length of (a, b). False when no part of B lies ahead
  // of A (or either outline is empty).
  static bool DistanceAlong(const VirtualObj& a, const VirtualObj& b, double dirX, double dirY,
                            double& distance);

 private:
  std::vector<VirtualPoint> edges_;
};

// Whether the interiors of A, moved by (dx, dy), and B overlap: an edge of one
// crosses an edge of the other, or part of one outline lies strictly inside the
// other, or the two rings coincide. Outlines that only touch (shared edges or
// vertices, within 1e-9 inch) do not overlap.
bool OutlinesOverlap(const VirtualObj& a, const VirtualObj& b, double dx = 0.0, double dy = 0.0);
