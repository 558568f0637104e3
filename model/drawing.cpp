/*
 * Holds one drawing: its owned object list, group table, symbol library, layer records and display
 * settings, and the operations that keep them consistent. Objects join the list through AddObject
 * and are freed when the list is cleared, as SetDefaults and the destructor do. Groups are table
 * entries with an id, while membership lives only in each object's groupId, so group queries scan
 * the object list. Symbols are named part lists stored relative to a base point; ExpandInsertPart
 * places one part of an insert, and ExplodeInsert and DefineSymbol loop over parts until it
 * returns 0. Clone builds the copy kept as an undo state.
 */
#include "model/drawing.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "foundation/collation.h"
#include "model/drawing_interface.h"
#include "model/tolerance.h"

DrawingData::DrawingData() { SetDefaults(); }

// Inserts go first through PurgeSymbols, which also empties the library, before the remaining
// objects and the group table are cleared.
DrawingData::~DrawingData() {
  PurgeSymbols();
  objects_.Clear();
  Groups.Clear();
}

// Resets notes, objects, colour, fill, line style and width, current layer and the display
// switches; layers, groups, symbols, fonts and the marker area's fields keep what they held.
void DrawingData::SetDefaults() {
  NotchScale = 1.0;
  Notes.clear();
  // Nothing may be left owned by no one: objects still listed are deleted.
  objects_.Clear();
  Color = ColorFromIndex(0);
  FillPattern = PatternType("NONE");
  LineStyle = 0;
  LineWidth = 1;
  CurrentLayer = 0;
  Modified = false;
  GridOn = false;
  PointNamesOn = false;
  PlaidPointsOn = true;
  MarkerAreaOn = false;
  VerticesOn = false;
  GridSpacing = 1.0;
  YardageGridOn = false;
}

// Copies settings only: objects, symbols and groups are left alone, while Modified is copied with
// the rest. The marker area is copied field by field.
void DrawingData::CopySettingsFrom(const DrawingData& source) {
  NotchScale = source.NotchScale;
  Notes = source.Notes;
  FillPicture = source.FillPicture;
  layers_ = source.layers_;
  LineWidth = source.LineWidth;
  SetFillPattern(source.FillPattern);
  LineStyle = source.LineStyle;
  Color = source.Color;
  Modified = source.Modified;
  TextFont = source.TextFont;
  DimensionFont = source.DimensionFont;
  YardageGridOn = source.YardageGridOn;
  CurrentLayer = source.CurrentLayer;
  MarkerArea.styleName = source.MarkerArea.styleName;
  MarkerArea.fabricName = source.MarkerArea.fabricName;
  MarkerArea.notes = source.MarkerArea.notes;
  MarkerArea.nestle = source.MarkerArea.nestle;
  MarkerArea.width = source.MarkerArea.width;
  MarkerArea.usedLength = source.MarkerArea.usedLength;
  MarkerArea.baseX = source.MarkerArea.baseX;
  MarkerArea.baseY = source.MarkerArea.baseY;
  MarkerArea.stepX = source.MarkerArea.stepX;
  MarkerArea.stepY = source.MarkerArea.stepY;
  PageGridShown = source.PageGridShown;
  YardageUnit = source.YardageUnit;
  ArrowAboutLayer = source.ArrowAboutLayer;
  OffsetDistance = source.OffsetDistance;
  GridOn = source.GridOn;
  PointNamesOn = source.PointNamesOn;
  GridSpacing = source.GridSpacing;
  MarkerAreaOn = source.MarkerAreaOn;
  VerticesOn = source.VerticesOn;
  OffsetLinesOn = source.OffsetLinesOn;
  PlaidPointsOn = source.PlaidPointsOn;
  BackgroundStretch = source.BackgroundStretch;
  BackgroundPicture = source.BackgroundPicture;
}

std::unique_ptr<DrawingData> DrawingData::Clone() {
  auto copy = std::make_unique<DrawingData>();
  copy->NotchScale = NotchScale;
  copy->Notes = Notes;
  copy->FillPicture = FillPicture;

  // The library keeps its order: build it back to front at the list's head.
  std::vector<SymbolClass*> symbols(Symbols.begin(), Symbols.end());
  for (auto it = symbols.rbegin(); it != symbols.rend(); ++it) copy->Symbols.Add((*it)->Clone());

  // Pairs follow the order of objects_, leaving out objects without points; the final extent pass
  // relies on that order.
  std::vector<std::pair<ObjectClass*, ObjectClass*>> copies;  // each object and its copy
  for (ObjectClass* object : objects_) {
    if (!object->FirstPoint()) continue;
    ObjectClass* objectCopy = copy->AddObject('P');
    objectCopy->CopyFrom(*object);
    objectCopy->groupId = object->groupId;
    // An undo copy must keep the fill picture, which a plain object copy does not take.
    objectCopy->fillPicture = object->fillPicture;
    copies.push_back({object, objectCopy});
  }

  // Groups come back with the same ids and names; membership needs nothing more, since each copied
  // object carries its groupId.
  for (const pGroupClass& group : Groups)
    copy->Groups.Append(std::make_shared<GroupClass>(group->id, group->Name()));

  copy->CopySettingsFrom(*this);
  // The boxes of both drawings, as RecomputeExtents makes them, the copy's first. A
  // polyline's box is found from its points alone, which its copy has too: one
  // measure serves both when some point sets the box (a straight point or a curve).
  auto setsBox = [](const ObjectClass* object) {
    // Only polylines ('P' and 'm') qualify, and only when at least one point is straight, open or
    // a curve start.
    if (object->type != 'P' && object->type != 'm') return false;
    for (const PointClass* p = object->FirstPoint(); p; p = p->Next())
      if (p->type == 'L' || p->type == 'O' || p->type == 'X') return true;
    return false;
  };
  for (SymbolClass* symbol : copy->Symbols)
    for (ObjectClass* part = symbol->FirstPart(); part; part = part->Next()) ComputeObjectExtent(part->extent, part);
  // measured[i] marks pairs whose original's box was computed here and handed to the copy, so the
  // final pass can skip that original.
  std::vector<char> measured(copies.size(), 0);  // the original's box is made already
  for (std::size_t i = 0; i < copies.size(); ++i) {
    auto [object, objectCopy] = copies[i];
    // One computation serves both objects; otherwise the copy is measured alone and its original
    // is left for the final pass.
    if (objectCopy->type == object->type && setsBox(object)) {
      ComputeObjectExtent(object->extent, object);
      objectCopy->extent = object->extent;
      measured[i] = 1;
    } else {
      ComputeObjectExtent(objectCopy->extent, objectCopy);
    }
  }
  for (SymbolClass* symbol : Symbols)
    for (ObjectClass* part = symbol->FirstPart(); part; part = part->Next()) ComputeObjectExtent(part->extent, part);
  std::size_t next = 0;  // the place in `copies` of the next object that has one
  for (ObjectClass* object = FirstObject(); object; object = object->Next()) {
    // `next` moves on whenever the object is the next pair's original, measured or not, so objects
    // left out for having no points fall through and are measured. E.g. A (measured), B (no
    // points), C: A is skipped, B is measured, and C is skipped only if its pair was measured.
    if (next < copies.size() && copies[next].first == object && measured[next++]) continue;
    ComputeObjectExtent(object->extent, object);
  }
  return copy;
}

// ---- Layers ----

layerlist& DrawingData::Layer(int index) {
  // -1, the layer of construction objects, and any number outside the table
  // (objects keep their layer unchecked) use layer 0's record.
  if (index < 0 || index >= kLayerCount) index = 0;
  return layers_[static_cast<std::size_t>(index)];
}

const layerlist& DrawingData::Layer(int index) const {
  if (index < 0 || index >= kLayerCount) index = 0;
  return layers_[static_cast<std::size_t>(index)];
}

// The first layer whose name collates equal wins; -1 when none does.
int DrawingData::LayerIndex(const AnsiString& name) const {
  for (int i = 0; i < kLayerCount; ++i)
    if (CollateEqual(layers_[static_cast<std::size_t>(i)].name, name)) return i;
  return -1;
}

// The construction layer -1 is always on, whatever layer 0 says; other out-of-range numbers take
// layer 0's switch through Layer.
bool DrawingData::IsLayerOn(int index) const {
  if (index == -1) return true;
  return Layer(index).layerOn != 0;
}

bool DrawingData::IsObjectLayerOn(const ObjectClass* object) const { return IsLayerOn(object->layer); }

// Out-of-range layers report layer 0's cut ratio through Layer.
int DrawingData::LayerCutRatio(int index) const { return Layer(index).cutratio; }

int DrawingData::ObjectCutRatio(const ObjectClass* object) const { return LayerCutRatio(object->layer); }

// Spreads the lock across groups: a grouped object on this layer pulls every member's layer to the
// same state, recursively. Each call sets its layer before scanning, and a member's layer already
// in that state is not entered, so the recursion ends. E.g. locking layer 2 where a group spans
// layers 2 and 5 locks 5 too, then any layer grouped with 5.
void DrawingData::SetLayerLock(int index, bool locked) {
  Layer(index).locked = locked;
  for (ObjectClass* object : objects_) {
    if (object->layer != index || object->groupId == 0) continue;
    for (int n = 1;; ++n) {
      ObjectClass* member = GroupMember(object->groupId, n);
      if (!member) break;
      if (Layer(member->layer).locked != locked) SetLayerLock(member->layer, locked);
    }
  }
}

void DrawingData::ToggleLayerLock(int index) { SetLayerLock(index, !Layer(index).locked); }

// ---- Object list ----

ObjectClass* DrawingData::AddObject(ObjectType objectType) {
  // The list owns the new object, placed at its end; clearing the list frees it.
  auto* object = new ObjectClass(objectType);
  objects_.Append(object);
  return object;
}

ObjectClass* DrawingData::AddHelperObject(const AnsiString& name) {
  ObjectClass* object = AddObject('P');
  object->SetName(name);
  object->MakeSelectionBox();
  return object;
}

bool DrawingData::UnlinkObject(ObjectClass* object) { return objects_.Unlink(object); }

bool DrawingData::DeleteObject(ObjectClass* object) { return objects_.Delete(object); }

// An object not yet listed is simply linked in. As the only object it stays put; otherwise it is
// unlinked first so it is never linked twice. A null `before`, or a list left empty, appends it at
// the end.
void DrawingData::MoveObjectBefore(ObjectClass* object, ObjectClass* before) {
  if (!object) return;
  if (objects_.Contains(object)) {
    if (objects_.First() == object && objects_.Last() == object) return;
    objects_.Unlink(object);
  }
  if (objects_.IsEmpty() || !before) {
    objects_.Append(object);
    return;
  }
  objects_.LinkBefore(before, object);
}

void DrawingData::DeleteAllObjects() {
  objects_.Clear();
}

// Each polyline with exactly two points gets its last point typed 'O'; other objects are left
// alone.
void DrawingData::MarkTwoPointObjectsOpen() {
  for (ObjectClass* object : objects_) {
    if ((object->type == 'P' || object->type == 'm') && object->PointCount() == 2)
      object->LastPoint()->type = 'O';
  }
}

// Appends this drawing's own object pointers for each object that IsSameAs matches with no object
// of `other`; every pair is compared, so cost grows with the product of the two counts.
void DrawingData::CollectObjectsNotIn(const DrawingData& other,
                                      TIDoubleListImp<ObjectClass>& list) const {
  for (ObjectClass* object : objects_) {
    bool found = false;
    for (ObjectClass* candidate : other.objects_) {
      if (object->IsSameAs(*candidate)) {
        found = true;
        break;
      }
    }
    if (!found) list.Append(object);
  }
}

// ---- Groups ----

int DrawingData::NewGroup() {
  // The smallest id that no group has; with n groups it is at most n + 1. One pass
  // over the table, not a search of it per id tried: a drawing loaded with
  // thousands of groups makes them one by one.
  std::vector<bool> used(Groups.Count() + 2, false);
  for (const pGroupClass& group : Groups) {
    const auto taken = static_cast<std::size_t>(group->id);
    // Ids of zero or less, and ids too large to be the answer, cannot block a slot and are
    // skipped.
    if (group->id > 0 && taken < used.size()) used[taken] = true;
  }
  // With n groups at most n of the slots 1 to n + 1 are taken, so the search stops inside the
  // vector. E.g. ids 1, 2, 4 give 3; ids 1, 2, 3 give 4.
  std::size_t id = 1;
  while (used[id]) ++id;
  AddGroup(std::make_shared<GroupClass>(static_cast<int>(id), AnsiString()));
  return static_cast<int>(id);
}

// An unknown id is ignored here, and GroupName gives empty text for one.
void DrawingData::SetGroupName(int id, const AnsiString& name) {
  if (GroupClass* group = Groups.Find(id)) group->SetName(name);
}

AnsiString DrawingData::GroupName(int id) const {
  const GroupClass* group = Groups.Find(id);
  return group ? group->Name() : AnsiString();
}

// n counts from 1 over objects in list order; null for n below 1, an id missing from the table, or
// fewer than n members.
ObjectClass* DrawingData::GroupMember(int id, int n) const {
  if (n < 1 || !Groups.Find(id)) return nullptr;
  for (ObjectClass* object : objects_) {
    if (object->groupId == id && --n == 0) return object;
  }
  return nullptr;
}

// Looks only at objects, so it can be true for an id the table lacks.
bool DrawingData::GroupHasObjects(int id) const {
  for (ObjectClass* object : objects_)
    if (object->groupId == id) return true;
  return false;
}

// Groups without objects are passed over; 0, which the code treats as no group, means none.
// Starting here and calling NextGroupId until 0 visits the non-empty groups in table order.
int DrawingData::FirstGroupId() const {
  for (const pGroupClass& group : Groups)
    if (GroupHasObjects(group->id)) return group->id;
  return 0;
}

// 0 also when `id` is not in the table.
int DrawingData::NextGroupId(int id) const {
  const int index = Groups.IndexOf(id);
  if (index < 0) return 0;
  for (std::size_t i = static_cast<std::size_t>(index) + 1; i < Groups.Count(); ++i)
    if (GroupHasObjects(Groups.At(i)->id)) return Groups.At(i)->id;
  return 0;
}

// Numbers grouped objects from 0 by group table order, then list order within a group; an object
// in no listed group also gives 0. E.g. group 1 holding A and C, group 2 holding B: A 0, C 1, B 2.
int DrawingData::GroupedObjectIndex(const ObjectClass* object) const {
  int position = 0;
  for (const pGroupClass& group : Groups) {
    for (ObjectClass* candidate : objects_) {
      if (candidate->groupId != group->id) continue;
      if (candidate == object) return position;
      ++position;
    }
  }
  return 0;
}

// Keeps each group that some object names and removes the rest.
void DrawingData::RemoveEmptyGroups() {
  std::set<int> used;
  for (ObjectClass* object : objects_) used.insert(object->groupId);
  Groups.RemoveIf([&](const GroupClass& group) { return used.count(group.id) == 0; });
}

// ---- Display switches ----

void DrawingData::ToggleVertices() {
  // Each toggle flips its switch, then tells the notifier the new value when one is set.
  VerticesOn = !VerticesOn;
  if (DrawingNotifier) DrawingNotifier->ShowVerticesChanged(VerticesOn, false);
}

void DrawingData::ToggleOffsetLines() {
  OffsetLinesOn = !OffsetLinesOn;
  if (DrawingNotifier) DrawingNotifier->OffsetLinesChanged(OffsetLinesOn);
}

void DrawingData::ToggleMarkerArea() {
  MarkerAreaOn = !MarkerAreaOn;
  if (DrawingNotifier) DrawingNotifier->MarkerAreaChanged(MarkerAreaOn);
}

void DrawingData::TogglePlaidPoints() {
  PlaidPointsOn = !PlaidPointsOn;
  if (DrawingNotifier) DrawingNotifier->PlaidPointsChanged(PlaidPointsOn);
}

void DrawingData::TogglePointNames() {
  PointNamesOn = !PointNamesOn;
  if (DrawingNotifier) DrawingNotifier->PointNamesChanged(PointNamesOn);
}

void DrawingData::ToggleGrid() {
  GridOn = !GridOn;
  if (DrawingNotifier) DrawingNotifier->GridChanged(GridOn);
}

void DrawingData::ToggleYardageGrid() {
  YardageGridOn = !YardageGridOn;
  if (DrawingNotifier) DrawingNotifier->YardageGridChanged(YardageGridOn);
}

// ---- Symbols and inserts ----

SymbolClass* DrawingData::FindSymbol(const AnsiString& name) const {
  // The first symbol whose name collates equal, or null.
  return Symbols.FindIf([&](const SymbolClass* s) { return CollateEqual(s->Name(), name); });
}

SymbolClass* DrawingData::SymbolOfInsert(const ObjectClass* insert) const {
  return insert ? FindSymbol(insert->symbolName) : nullptr;
}

// Null gives false; otherwise the test is by name, so any insert naming it counts.
bool DrawingData::IsSymbolUsed(const SymbolClass* symbol) const {
  return symbol && IsSymbolUsed(symbol->Name());
}

bool DrawingData::IsSymbolUsed(const AnsiString& symbolName) const {
  for (ObjectClass* object : objects_)
    if (object->type == 'I' && CollateEqual(object->symbolName, symbolName)) return true;
  return false;
}

void DrawingData::PurgeSymbols() {
  // The next object is read before each delete, since a deleted object can no longer be followed.
  // Inserts go before the library is flushed, so none is left naming a flushed symbol; the drawing
  // is then marked modified.
  for (ObjectClass* object = objects_.First(); object;) {
    ObjectClass* next = object->Next();
    if (object->type == 'I') objects_.Delete(object);
    object = next;
  }
  Symbols.Flush(true);
  Modified = true;
}

// Copies part n (from 0) of the insert's symbol into `target` and places it: each point, stored
// relative to the symbol's base, is turned by the insert's angle and scaled by width in x and size
// in y about the insert's first point. Returns 1 for a placed part and 0 for no symbol, no target,
// negative n, no part n, or a target that is the part itself; callers stop on 0.
int DrawingData::ExpandInsertPart(const ObjectClass* insert, ObjectClass* target, int n) const {
  const SymbolClass* symbol = SymbolOfInsert(insert);
  if (!symbol || !target || n < 0) return 0;
  const ObjectClass* part = symbol->Part(n);
  if (!part || part == target) return 0;

  const double sx = insert->width;
  const double sy = insert->size;
  // A negative product means one axis is flipped, which reverses the turning sense, so the angle
  // is negated for points and later for text and inserts.
  const bool mirrored = sx * sy < 0;
  const double phi = mirrored ? -insert->angle : insert->angle;
  const PointClass* insertion = insert->FirstPoint();
  const double ix = insertion ? insertion->x : 0.0;
  const double iy = insertion ? insertion->y : 0.0;

  if (part->type == 'T') target->type = 'T';
  target->CopyFrom(*part);
  target->symbolName.clear();

  for (PointClass* q : target->Points()) {
    // Points go through polar form with the angle taken from +y, as atan2(x, y). E.g. (1, 0),
    // angle π/2, width and size 2, inserted at (10, 10): r 1, a π/2, giving (10, 12).
    const double r = std::hypot(q->x, q->y);
    // A point on the base lands exactly on the insertion point.
    if (r == 0.0) {
      q->x = ix;
      q->y = iy;
      continue;
    }
    const double a =
        NearlyEqual(q->x, 0, 0) && NearlyEqual(q->y, 0, 0) ? 0.0 : std::atan2(q->x, q->y);
    q->x = ix + sx * r * std::sin(a - phi);
    q->y = iy + sy * r * std::cos(a - phi);
  }

  // Text and insert parts also carry their own angle and scale, which take on the insert's;
  // mirrored ones then have their angle negated.
  if (target->type == 'T' || target->type == 'I') {
    target->SetAngle(target->angle + phi);
    target->size *= sy;
    target->width *= sx;
    if (mirrored) target->SetAngle(-target->angle);
  }
  return 1;
}

// Adds one object per part at the end of the list and returns how many; the object made for the
// first missing part is deleted again. The insert itself stays in the drawing.
int DrawingData::ExplodeInsert(const ObjectClass* insert) {
  int count = 0;
  for (int n = 0;; ++n) {
    ObjectClass* part = AddObject('P');
    if (ExpandInsertPart(insert, part, n) == 0) {
      DeleteObject(part);
      return count;
    }
    ++count;
  }
}

void DrawingData::DefineSymbol(const TIDoubleListImp<ObjectClass>& objects, const AnsiString& name,
                               double x, double y) {
  // Copies the list's pointers into a vector for the other overload.
  DefineSymbol(std::vector<ObjectClass*>(objects.begin(), objects.end()), name, x, y);
}

void DrawingData::DefineSymbol(const std::vector<ObjectClass*>& objects, const AnsiString& name,
                               double x, double y) {
  SymbolClass* previous = FindSymbol(name);
  // The new symbol joins the library only when it is complete, so that an insert
  // of the symbol being redefined is flattened from the symbol's old parts (and
  // never from the parts being made).
  auto symbol = std::make_unique<SymbolClass>(name);
  // Null entries are skipped.
  for (ObjectClass* object : objects) {
    if (!object) continue;
    if (object->type != 'I') {
      // A part from an 'm' object is stored as 'P'; the type is checked again after CopyFrom so
      // the part ends as 'P' whatever the copy leaves.
      ObjectClass* part = symbol->AddObject(object->type == 'm' ? 'P' : object->type);
      part->CopyFrom(*object);
      if (part->type == 'm') part->type = 'P';
      // Plaid and outline points are rewritten pairwise as the originals moved by (-x, -y), making
      // the base point the symbol's origin.
      CopyPointsOffset(part, object, -x, -y);
      continue;
    }
    // An insert is flattened: each placed part becomes a part of the new symbol, until
    // ExpandInsertPart returns 0 and the unused part is removed.
    for (int n = 0;; ++n) {
      ObjectClass* part = symbol->AddObject('P');
      if (ExpandInsertPart(object, part, n) == 0) {
        symbol->RemoveObject(part);
        break;
      }
      // The placed part's outline moves to the base point; its plaid points stay
      // as the expansion copied them.
      for (PointClass* point : part->Points()) {
        point->x -= x;
        point->y -= y;
      }
    }
  }
  int number = 1;
  for (ObjectClass* part : symbol->Parts()) {
    // Parts are renamed in order, e.g. "SLEEVE" gives "SLEEVE_OBJ#1", "SLEEVE_OBJ#2", and every
    // point has RemoveArrow applied.
    part->SetName(name + "_OBJ#" + std::to_string(number++));
    for (PointClass* point : part->Points()) point->RemoveArrow();
  }
  // Only now is the old symbol taken out and the finished one added; a name with no old symbol
  // just adds one.
  if (previous) Symbols.Remove(previous);
  Symbols.Add(std::move(symbol));
}
