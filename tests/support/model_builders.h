#pragma once
// Small builders for drawing-model tests: a fresh current drawing, outlines made
// from a string of point-type letters, and the letters of an outline read back.
// Header-only (see fake_drawing_interface.h).
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/drawing.h"
#include "model/drawing_interface.h"
#include "model/undo_store.h"

namespace testsupport {

// A new drawing with reset layers that is the current drawing (through the undo
// store's override) while the guard lives.
class ScopedCurrentDrawing {
 public:
  ScopedCurrentDrawing() : drawing_(std::make_unique<DrawingData>()), previous_(UndoStore.Override()) {
    ResetDrawingLayers(drawing_.get(), "Layer");
    UndoStore.SetOverride(drawing_.get());
  }
  ~ScopedCurrentDrawing() { UndoStore.SetOverride(previous_); }
  ScopedCurrentDrawing(const ScopedCurrentDrawing&) = delete;
  ScopedCurrentDrawing& operator=(const ScopedCurrentDrawing&) = delete;

  DrawingData* get() const { return drawing_.get(); }
  DrawingData* operator->() const { return drawing_.get(); }
  DrawingData& operator*() const { return *drawing_; }

 private:
  std::unique_ptr<DrawingData> drawing_;
  DrawingData* previous_;
};

// Appends one point per letter of `types` ('.' for type 0), at the given positions
// or, without them, at (i, i * i) for the i-th point; points are named "p0", "p1"...
inline void AddPoints(ObjectClass* object, const std::string& types,
                      const std::vector<std::pair<double, double>>& positions = {}) {
  for (std::size_t i = 0; i < types.size(); ++i) {
    const double x = i < positions.size() ? positions[i].first : static_cast<double>(i);
    const double y = i < positions.size() ? positions[i].second : static_cast<double>(i * i);
    PointClass* point = object->AddPoint(x, y, types[i] == '.' ? 0 : types[i]);
    point->SetName("p" + std::to_string(i));
  }
}

inline ObjectClass* AddOutline(DrawingData& drawing, const std::string& types,
                               const std::vector<std::pair<double, double>>& positions = {},
                               ObjectType objectType = 'P') {
  ObjectClass* object = drawing.AddObject(objectType);
  AddPoints(object, types, positions);
  return object;
}

// The point-type letters of the chain ('.' for type 0).
inline std::string TypesOf(const ObjectClass* object) {
  std::string types;
  for (const PointClass* p : object->Points()) types += p->type == 0 ? '.' : static_cast<char>(p->type);
  return types;
}

// The names of the chain's points joined by blanks.
inline std::string NamesOf(const ObjectClass* object) {
  std::string names;
  for (const PointClass* p : object->Points()) names += (names.empty() ? "" : " ") + p->Name();
  return names;
}

// A store whose large drawing (300,000 points, 19 MB) goes for good: New, then a
// save, which lets the history go. Its memory is then the give-back's to return.
inline void LetALargeDrawingGo() {
  UndoDataClass store;
  for (int piece = 0; piece < 3000; ++piece) {
    ObjectClass* object = store.Current()->AddObject('P');
    for (int i = 0; i < 100; ++i) object->AddPoint(piece, i, 'L');
  }
  store.BeginUndoStep("New");
  store.Current()->DeleteAllObjects();
  store.CommitUndoStep();
  store.BeginUndoStep("Save");
  store.ClearHistory();
  store.CommitUndoStep();
}

}  // namespace testsupport
