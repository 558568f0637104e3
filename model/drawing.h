#pragma once
// The whole document: 24 layers, the objects in drawing order, the group table,
// the symbol library, the marker area, the notes, the current settings that new
// objects take and the display switches.
#include <array>
#include <memory>
#include <vector>

#include "model/draw_color.h"
#include "model/font_type.h"
#include "model/group.h"
#include "model/layer.h"
#include "model/lists.h"
#include "model/marker_area.h"
#include "model/object.h"
#include "model/pattern_type.h"
#include "model/symbol.h"
#include "platform/ansi_string.h"

class DrawingData {
 public:
  DrawingData();
  ~DrawingData();
  DrawingData(const DrawingData&) = delete;
  DrawingData& operator=(const DrawingData&) = delete;

  // ---- Current settings and switches (fields; settings keys in quotes) ----
  bool Modified = false;              // unsaved changes
  DrawColor Color{true, 0, 0, 0};     // "Color": colour of new objects
  int LineStyle = 0;                  // "LineStyle"
  PatternType FillPattern;            // "PatternStyle": set through SetFillPattern
  int CurrentLayer = 0;               // "DefaultLayer": layer of new objects
  double NotchScale = 1.0;            // "NotchScale"
  AnsiString Notes;                   // kept beside the pattern file
  AnsiString FillPicture;             // fill-picture name of new objects
  bool GridOn = false;                // "GridOn"
  bool PointNamesOn = false;          // "PointName"
  bool PlaidPointsOn = true;          // "DisplayPlaid"
  bool MarkerAreaOn = false;          // "DisplayMarkerArea"
  bool VerticesOn = false;            // "ShowVertices"
  double GridSpacing = 1.0;           // "GridScale"
  AnsiString BackgroundPicture;       // "BackgroundBitmapName"
  int BackgroundStretch = 0;          // "BackgroundBitmapStretch"
  bool PageGridShown = false;         // "PrintAreaOn"
  int ArrowAboutLayer = 0;            // "ArrowAboutLayer": base size of arrow values
  double OffsetDistance = 0.0;        // "OffsetDist", inches
  FontTypeClass TextFont;             // font of new text objects
  FontTypeClass DimensionFont;        // "DimFontName"
  double YardageUnit = 36.0;          // "BoltWidth", inches per unit of used fabric
  bool YardageGridOn = false;         // "DrawYard"
  int LineWidth = 1;                  // "CurrentLineWidth"
  bool OffsetLinesOn = false;         // "OffsetLines"
  AnsiString UndoLabel;               // command whose undo copy this drawing is

  MarkerAreaClass MarkerArea;
  GroupListType Groups;
  SymbolListType Symbols;

  // ---- Construction and copies ----
  // Notch scale, notes, the object list pointers (nothing deleted), current style
  // and layer, modified flag and the display switches back to their defaults.
  void SetDefaults();
  // A deep copy that shares nothing with this drawing (objects without points are
  // left out; the undo label is not copied).
  std::unique_ptr<DrawingData> Clone();
  void SetFillPattern(const PatternType& pattern) { FillPattern = pattern; }

  // ---- Layers (index -1, the layer of construction objects, means layer 0) ----
  layerlist& Layer(int index);
  const layerlist& Layer(int index) const;
  // 0-23 of the first layer of that name, -1 when none.
  int LayerIndex(const AnsiString& name) const;
  // True for -1.
  bool IsLayerOn(int index) const;
  bool IsObjectLayerOn(const ObjectClass* object) const;
  int LayerCutRatio(int index) const;
  int ObjectCutRatio(const ObjectClass* object) const;
  // Sets the lock and spreads it to the layers of the group partners of the
  // layer's objects.
  void SetLayerLock(int index, bool locked);
  void ToggleLayerLock(int index);

  // ---- Object list (drawing order; later objects are drawn over earlier ones) ----
  const InternalList<ObjectClass>& Objects() const { return objects_; }
  ObjectClass* FirstObject() const { return objects_.First(); }
  ObjectClass* LastObject() const { return objects_.Last(); }
  int ObjectCount() const { return static_cast<int>(objects_.Count()); }
  bool HasObject(const ObjectClass* object) const { return objects_.Contains(object); }
  // A new object (defaults from the current drawing) appended and returned.
  ObjectClass* AddObject(ObjectType objectType);
  // A new construction object: 'P', named, layer -1, "CYAN".
  ObjectClass* AddHelperObject(const AnsiString& name);
  // Takes the object out of the list without deleting it; the caller owns it from
  // then on. False, nothing done, when it is not listed.
  bool UnlinkObject(ObjectClass* object);
  // Unlinks and deletes a listed object; false (nothing deleted) when it is not listed.
  bool DeleteObject(ObjectClass* object);
  // Moves (or links, taking ownership of an unlisted object) `object` in front of
  // `before`; at the end when `before` is none or not listed.
  void MoveObjectBefore(ObjectClass* object, ObjectClass* before);
  // Deletes every object (New and Open empty the drawing so). The memory stays
  // with the program for what comes next (an opened drawing, the next commands'
  // copies); what they will not fill goes back on the idle tick after the
  // command (MemoryGiveBack).
  void DeleteAllObjects();
  // Every 'P' or 'm' object of exactly two points gets 'O' on its second point.
  void MarkTwoPointObjectsOpen();
  // Appends to the (non-owning) list every object of this drawing that no object
  // of the other drawing IsSameAs.
  void CollectObjectsNotIn(const DrawingData& other, TIDoubleListImp<ObjectClass>& list) const;

  // ---- Groups ----
  // The smallest id from 1 without a table entry; a new unnamed entry is put first.
  int NewGroup();
  void AddGroup(pGroupClass group) { Groups.AddFront(std::move(group)); }
  void SetGroupName(int id, const AnsiString& name);
  AnsiString GroupName(int id) const;
  // The n-th object (from 1) of the group in list order; null when there is none
  // or the table has no entry with that id.
  ObjectClass* GroupMember(int id, int n) const;
  bool GroupHasObjects(int id) const;
  int FirstGroupId() const;
  int NextGroupId(int id) const;
  int GroupedObjectIndex(const ObjectClass* object) const;
  void RemoveEmptyGroups();
  void RemoveFromGroup(ObjectClass* object) { object->groupId = 0; }

  // ---- Display switches (each toggle tells the drawing interface) ----
  bool VerticesShown() const { return VerticesOn; }
  bool OffsetLines() const { return OffsetLinesOn; }
  bool MarkerAreaShown() const { return MarkerAreaOn; }
  bool PlaidPointsShown() const { return PlaidPointsOn; }
  bool PointNamesShown() const { return PointNamesOn; }
  bool GridShown() const { return GridOn; }
  void ToggleVertices();
  void ToggleOffsetLines();
  void ToggleMarkerArea();
  void TogglePlaidPoints();
  void TogglePointNames();
  void ToggleGrid();
  void ToggleYardageGrid();

  // ---- Symbols and inserts ----
  // Makes (or remakes) the symbol of that name from copies of the objects moved
  // by (-x, -y); inserts are flattened into their placed parts.
  void DefineSymbol(const std::vector<ObjectClass*>& objects, const AnsiString& name, double x,
                    double y);
  void DefineSymbol(const TIDoubleListImp<ObjectClass>& objects, const AnsiString& name, double x,
                    double y);
  // The first symbol of that name, null when none.
  SymbolClass* FindSymbol(const AnsiString& name) const;
  SymbolClass* SymbolOfInsert(const ObjectClass* insert) const;
  bool IsSymbolUsed(const SymbolClass* symbol) const;
  bool IsSymbolUsed(const AnsiString& symbolName) const;
  // Puts a symbol at the front of the library.
  void AddSymbol(std::unique_ptr<SymbolClass> symbol) { Symbols.Add(std::move(symbol)); }
  // Takes the symbol out of the library and deletes it.
  void RemoveSymbol(SymbolClass* symbol) { Symbols.Remove(symbol); }
  // Deletes every insert object and every symbol; marks the drawing modified.
  void PurgeSymbols();
  // 1 when the n-th part (from 0) of the insert's symbol exists: the target becomes
  // that part placed by the insert; 0 (target untouched) otherwise.
  int ExpandInsertPart(const ObjectClass* insert, ObjectClass* target, int n) const;
  // Appends one object per part of the insert's symbol, placed by the insert;
  // returns how many.
  int ExplodeInsert(const ObjectClass* insert);

  // ---- Geometry (extents and transforms) ----
  // Recomputes the cached extent of every symbol part, then of every object.
  void RecomputeExtents();
  // The box of the visible pieces ('P' and 'm'; boxes never computed are computed
  // first) and the number of yardage units they span (0 for a unit of 0). A drawing
  // without visible pieces gives the box (0, 0, 0, 0).
  void MarkerBounds(double& right, double& top, double& left, double& bottom, int& count);
  // Appends a copy of the object whose every point is moved sideways by the offset
  // distance, to the side given by the outline's orientation; returns it.
  ObjectClass* AddOffsetCopy(const ObjectClass* object);
  // The target's points and plaid points become the source's turned counter-clockwise
  // by the angle (radians) about the centre, with their grading-arrow offsets; a text
  // or insert target takes the source's angle plus the angle. Target and source may
  // be the same object.
  void RotateObject(ObjectClass* target, const ObjectClass* source, double angle, double centreX,
                    double centreY);
  // One point of RotateObject; the objects may be null (then no angle is set).
  void RotatePoint(ObjectClass* target, PointClass* targetPoint, const ObjectClass* source,
                   const PointClass* sourcePoint, double angle, double centreX, double centreY);
  // ---- end of geometry ----

 private:
  void CopySettingsFrom(const DrawingData& source);

  std::array<layerlist, kLayerCount> layers_{};
  InternalList<ObjectClass> objects_;
};
