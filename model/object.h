#pragma once
// A drawing object: a piece or polyline, a marker piece, a text, a dimension or a
// symbol insert, with its point chain and its plaid points.
#include "model/draw_color.h"
#include "model/font_type.h"
#include "model/lists.h"
#include "model/pattern_type.h"
#include "model/point.h"
#include "platform/ansi_string.h"

class DrawingData;

// Type letters of objects: 'P' piece or polyline, 'm' marker piece, 'T' text,
// 'D' dimension, 'I' symbol insert.
using ObjectType = int;

// The cached bounding box of an object. Nothing keeps it up to date when points
// move; it is recomputed on request.
struct ObjectExtent {
  double top = 1.0;     // largest y
  double bottom = 0.0;  // smallest y
  double right = 1.0;   // largest x
  double left = 0.0;    // smallest x
  bool computed = false;
};

// The picture used by the "PICTURE" fill and its settings; the model only stores them.
struct PictureObjectData {
  AnsiString name;
  bool flag1 = true;
  bool flag2 = false;
  bool flag3 = false;
  double value1 = 0.0;
  double value2 = 0.0;
};

class ObjectClass : public NameType, public DrawFlags {
 public:
  // Value of `flags` that marks a construction object (skipped by the snap modes).
  static constexpr int kConstructionFlag = 2;

  // All defaults, the current style ones taken from the current drawing now.
  explicit ObjectClass(ObjectType objectType);
  ~ObjectClass();
  ObjectClass(const ObjectClass&) = delete;
  ObjectClass& operator=(const ObjectClass&) = delete;

  // ---- Attributes ----
  PictureObjectData fillPicture;
  ObjectType type;
  int groupId = 0;          // 0: not grouped
  DrawColor color;          // use-layer: the colour of the layer
  PatternType pattern;      // fill pattern
  int layer = 0;            // 0-23; -1 for construction objects
  int flags = 0;            // kConstructionFlag: construction object
  int DimType = 'A';         // dimension kind: 'A' aligned, 'H' horizontal, 'V' vertical
  int copyNumber = 1;       // marker piece: which cut-ratio copy it is (1 first)
  AnsiString text;
  double angle = 0.0;       // radians in [0, 2pi); set through SetAngle
  double size = 1.0;        // text height; y scale of an insert
  double width = 1.0;       // text measuring size; x scale of an insert
  FontTypeClass font;
  AnsiString symbolName;    // the symbol an insert shows
  ObjectExtent extent;

  void SetType(ObjectType letter) { type = letter; }
  int GetLineStyle() const { return lineStyle_; }
  void SetLineStyle(int style) { lineStyle_ = style; }
  int GetLineWidth() const { return lineWidth_; }
  void SetLineWidth(int lineWidth) { lineWidth_ = lineWidth; }
  void SetPattern(const PatternType& fill) { pattern = fill; }
  void SetText(const AnsiString& value) { text = value; }
  void SetSymbolName(const AnsiString& name) { symbolName = name; }
  // Stores the angle brought into [0, 2pi).
  void SetAngle(double radians);
  // The font of that name (bound to a TrueType face when it is not the built-in
  // font); returns a copy of it.
  FontTypeClass SetFont(const AnsiString& fontName);
  void SetGroupId(int id) { groupId = id; }
  void Ungroup() { groupId = 0; }
  // Makes the object a construction object: flag 2, solid, width 1, layer -1, "CYAN".
  void MakeSelectionBox();

  // The next object of the list that holds this object (the drawing or a symbol).
  ObjectClass* Next() const { return next_; }

  // ---- Point chain (singly linked; navigation treats it as a ring) ----
  PointClass* FirstPoint() const { return points_.First(); }
  PointClass* LastPoint() const { return points_.Last(); }
  const InternalList<PointClass>& Points() const { return points_; }
  int PointCount() const { return static_cast<int>(points_.Count()); }
  // 1-based position; 0 when absent.
  int PointIndex(const PointClass* point) const;
  // Safe for a stale pointer: callers ask it exactly when a point may be gone.
  bool HasPoint(const PointClass* point) const { return points_.Contains(point); }

  // Successor in the ring (the first after the last); null for a point that is
  // not in the chain, or none.
  PointClass* NextPoint(const PointClass* point) const {
    if (!points_.Holds(point)) return nullptr;
    return point->Next() ? point->Next() : points_.First();
  }
  // Predecessor in the ring (the last before the first); null for a point that is
  // not in the chain; for none, the last point.
  PointClass* PrevPoint(const PointClass* point) const {
    if (!point || point == points_.First()) return points_.Last();
    return points_.Previous(point);
  }
  // As NextPoint / PrevPoint, one step further when that step lands on a 'C'.
  PointClass* NextVertex(const PointClass* point) const;
  PointClass* PrevVertex(const PointClass* point) const;

  // A new empty point after `after` (at the end for none or an empty chain);
  // null, nothing added, when `after` is not in a non-empty chain.
  PointClass* InsertPointAfter(PointClass* after);
  // InsertPointAfter(after, or the last point) with position and type.
  PointClass* AddPoint(double x, double y, PointType pointType, PointClass* after = nullptr);
  // Links an unlinked point in front of q (at the end when q is none or absent).
  // The object takes ownership of p.
  void LinkPointBefore(PointClass* p, PointClass* q);
  // Takes the point out of the chain without deleting it; the caller owns it from
  // then on. Returns its predecessor, or the new first point when it was the first;
  // null, nothing done, when it is not in the chain.
  PointClass* UnlinkPoint(PointClass* point);
  // Clears the type, unlinks and deletes the point with its arrow.
  void DeletePoint(PointClass* point);
  // Deletes every point.
  void DeleteAllPoints();
  // Deletes this object's last point, then moves the other object's whole chain
  // behind this object's points.
  void AppendPoints(ObjectClass* other);
  // Reverses the chain and rebuilds the types so that curves stay curves.
  void Reverse();
  // The nearest point within the box (x +- r, y +- r), ends included; the earlier
  // on equal distances; null when none.
  PointClass* FindPointNear(double x, double y, double r) const;

  // ---- Plaid points ----
  const InternalList<PointClass>& PlaidPoints() const { return plaids_; }
  // Appends a new plaid point at (x, y) and returns it.
  PointClass* AddPlaidPoint(double x, double y);
  // Unlinks and deletes a plaid point; false when it is not one of them.
  bool DeletePlaidPoint(PointClass* point);
  void SetMainPlaidPoint(PointClass* point);
  // The main plaid point when listed, else the first plaid point, else none.
  PointClass* MainPlaidPoint() const;

  // ---- Grading arrows ----
  int ArrowCount() const;
  bool ArrowsCoincide() const;
  PointClass* PrevArrowPoint(PointClass* point) const;
  PointClass* NextArrowPoint(PointClass* point) const;

  // ---- Repair, split, copy, compare ----
  // Repairs point letters after an edit. The object may be split or removed: it
  // is then taken out of the current drawing and deleted, and the result is false
  // (`this` must not be used any more). True when the object is still there.
  bool NormalizePointTypes(bool wasOpen);
  // Deletes points that repeat their predecessor's position; whether the object
  // is still usable.
  bool RemoveDuplicatePoints();
  // Cuts the outline after every 'O' that is not the last point into objects that
  // take its place in the current drawing. False when this object was removed and
  // deleted (`this` must not be used any more).
  bool SplitAtOpenPoints();
  // Type, colour, fill, line style and width, layer, flags, dimension kind, copy
  // number, name, text, font, angle, size and width.
  void CopyAttributes(const ObjectClass& other);
  // Deep copy of attributes, plaid points (with the main one), points and symbol
  // name; this object's own points and plaid points are replaced. The fill picture
  // is not copied.
  void CopyFrom(const ObjectClass& other);
  bool IsSameAs(const ObjectClass& other) const;
  // Kinds 1-5 set that notch, 6 removes it; NotchDir from the outline's orientation.
  void SetPointNotch(PointClass* point, int kind);
  void UpdateNotchDirections();

  // ---- Visibility ----
  bool IsVisible() const;
  bool IsSelectable(bool groupTest) const;
  bool GroupHasOtherMarkerPiece() const;

  // ---- Geometry (extents and transforms) ----
  // Replaces the object by one object per segment, linked after it; result true.
  bool ExplodeSegments();
  // ---- end of geometry ----

 private:
  template <class>
  friend class InternalList;

  // Unlinks this object from the current drawing and deletes it; false (nothing
  // done) when the current drawing does not hold it.
  bool RemoveFromCurrentDrawing();

  int lineStyle_ = 0;
  int lineWidth_ = 1;
  InternalList<PointClass> points_;
  InternalList<PointClass> plaids_;
  PointClass* mainPlaid_ = nullptr;
  // Links of the list that holds this object (see InternalList).
  ObjectClass* next_ = nullptr;
  ObjectClass* prev_ = nullptr;
  const InternalList<ObjectClass>* list_ = nullptr;
};

// The point of the object nearest to (x, y) and its distance; the earlier on equal
// distances; null (distance 0) for an object without points.
PointClass* NearestVertex(const ObjectClass* object, double x, double y, double& distance);
PointClass* NearestVertex(const ObjectClass* object, const PointClass& point, double& distance);

// ---- Geometry helpers used by the model (defined with the geometry) ----
// Fills the extent for the object by its kind and marks it computed.
void ComputeObjectExtent(ObjectExtent& extent, ObjectClass* object);
// Sum of (x_next - x)(y_next + y)/2 over straight edges and sampled curve chords;
// positive for a clockwise outline (y up).
double SignedArea(const ObjectClass* object);
// The target's points and plaid points take the source's positions moved by
// (dx, dy), pairwise while both lists last.
void CopyPointsOffset(ObjectClass* target, const ObjectClass* source, double dx, double dy);
// ---- end of geometry helpers ----
