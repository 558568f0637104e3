#pragma once
// The placement record of one marker piece while a packing or arranging command
// runs: the piece's outline, its bounding box and a pending move.
//
// Code that moves a piece through its record calls Translate (possibly several times,
// for trial moves) and then ApplyMove to make the accumulated move real. In between,
// the box is ahead of the outline and of the object by exactly the pending move; after
// Recompute or ApplyMove the box is the box of the outline and nothing is pending.
//
// Records live only while such a command runs; they are never stored. The record does
// not own its object, which stays in the drawing.
#include "model/lists.h"
#include "production/marker_outline.h"

class DrawingData;
class ObjectClass;

class MarkerRect {
 public:
  // Outline and box from the object; nothing pending; neither flag set.
  explicit MarkerRect(ObjectClass* object);
  MarkerRect(const MarkerRect&) = delete;
  MarkerRect& operator=(const MarkerRect&) = delete;

  ObjectClass* object;  // the marker piece in the current drawing (not owned)
  VirtualObj outline;
  // Bounding box of the outline's vertices. An empty outline keeps the previous box
  // (all zeros for a new record).
  double left = 0.0;
  double top = 0.0;
  double bottom = 0.0;
  double right = 0.0;
  // A move applied to the box but not yet to the object and the outline.
  double pendingDx = 0.0;
  double pendingDy = 0.0;
  bool placed = false;   // an obstacle of the pack moves
  bool blocked = false;  // already met as the nearest obstacle in the current arrange move

  // Discards the pending move and rebuilds outline and box from the object.
  void Recompute();
  // Moves the box only, adding to the pending move.
  void Translate(double dx, double dy);
  // Moves the object's points and plaid points and the outline by the pending move,
  // which becomes zero.
  void ApplyMove();

  // The boxes overlap across x (strictly: boxes that only touch do not).
  static bool OverlapsX(const MarkerRect& a, const MarkerRect& b);
  // The boxes overlap across y (strictly).
  static bool OverlapsY(const MarkerRect& a, const MarkerRect& b);
  static bool Overlaps(const MarkerRect& a, const MarkerRect& b);
};

// The records of the arranging commands, owned by the list.
using MarkerRectList = TIDoubleListImp<MarkerRect>;

// Puts a new record at the head of the list for every marker piece ('m') of the
// drawing, walking from its first object; the list thus holds them in the reverse of
// the drawing's order.
void AddMarkerRects(MarkerRectList& records, const DrawingData& drawing);
