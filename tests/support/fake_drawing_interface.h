#pragma once
// A recording drawing interface for tests, and a guard that installs one as the
// model's DrawingNotifier. Header-only: it needs the model library, which the
// shared support library does not link.
#include <functional>
#include <string>
#include <vector>

#include "model/current_drawing.h"
#include "model/drawing.h"
#include "model/drawing_interface.h"

namespace testsupport {

class FakeDrawingInterface : public DrawingInterface {
 public:
  struct Notification {
    std::string what;
    bool on = false;
    bool quiet = false;
    bool operator==(const Notification&) const = default;
  };

  // Visibility of objects; every object is visible while it is empty.
  std::function<bool(const ObjectClass*)> visible;
  AnsiString nextSymbolName = "Symbol";
  std::vector<Notification> notifications;
  int resetCount = 0;
  int purgeCount = 0;

  // The user interface's rule: in marker mode only marker pieces and construction
  // objects (layer -1) are shown; otherwise an object shows when its layer is on
  // in the current drawing.
  static std::function<bool(const ObjectClass*)> LayerVisibility(bool markerMode) {
    return [markerMode](const ObjectClass* object) {
      if (markerMode && object->type != 'm' && object->layer != -1) return false;
      const DrawingData* drawing = CurrentDrawing();
      return !drawing || drawing->IsLayerOn(object->layer);
    };
  }

  bool IsObjectVisible(const ObjectClass* object) override {
    return visible ? visible(object) : true;
  }
  void ShowVerticesChanged(bool on, bool quiet) override {
    notifications.push_back({"Vertices", on, quiet});
  }
  void OffsetLinesChanged(bool on) override { notifications.push_back({"OffsetLines", on}); }
  void MarkerAreaChanged(bool on) override { notifications.push_back({"MarkerArea", on}); }
  void PageGridChanged(bool on) override { notifications.push_back({"PageGrid", on}); }
  void PlaidPointsChanged(bool on) override { notifications.push_back({"PlaidPoints", on}); }
  void PointNamesChanged(bool on) override { notifications.push_back({"PointNames", on}); }
  void GridChanged(bool on) override { notifications.push_back({"Grid", on}); }
  void YardageGridChanged(bool on) override { notifications.push_back({"YardageGrid", on}); }
  AnsiString NextSymbolName() override { return nextSymbolName; }
  void ResetLayers(DrawingData* drawing) override {
    ++resetCount;
    DrawingInterface::ResetLayers(drawing);
  }
  // Purges the current drawing, as the user interface does.
  void PurgeUnusedSymbols() override {
    ++purgeCount;
    PurgeUnusedSymbolsOf(CurrentDrawing());
  }
};

// Makes the interface the model's DrawingNotifier while the guard lives.
class ScopedDrawingNotifier {
 public:
  explicit ScopedDrawingNotifier(DrawingInterface* notifier) : previous_(DrawingNotifier) {
    DrawingNotifier = notifier;
  }
  ~ScopedDrawingNotifier() { DrawingNotifier = previous_; }
  ScopedDrawingNotifier(const ScopedDrawingNotifier&) = delete;
  ScopedDrawingNotifier& operator=(const ScopedDrawingNotifier&) = delete;

 private:
  DrawingInterface* previous_;
};

}  // namespace testsupport
