#pragma once
// VrDrawing: how the drawing tells the user interface that a display switch
// changed (menu check mark and repaint), and the answers to three drawing
// questions: is an object shown, the next free symbol name, the layers' defaults.
// Without a system object every notification does nothing and every object is
// shown.
#include "model/drawing_interface.h"

class VrDrawing : public DrawingInterface {
 public:
  // In marker mode only marker pieces and construction objects show; otherwise
  // an object shows when its layer is on.
  bool IsObjectVisible(const ObjectClass* object) override;
  // With quiet the switch is only flipped for a moment: nothing changes on screen.
  void ShowVerticesChanged(bool on, bool quiet) override;
  void OffsetLinesChanged(bool on) override;
  void MarkerAreaChanged(bool on) override;
  void PageGridChanged(bool on) override;
  void PlaidPointsChanged(bool on) override;
  void PointNamesChanged(bool on) override;
  void GridChanged(bool on) override;
  void YardageGridChanged(bool on) override;
  // "Symbol" + N, the smallest N from 1 that neither the current drawing nor the
  // symbol library uses.
  AnsiString NextSymbolName() override;
  // The layers' defaults with the translated word "Layer"; the current layer
  // becomes 0; the drawing and the status bar are refreshed.
  void ResetLayers(DrawingData* drawing) override;
  void PurgeUnusedSymbols() override;
};
