#pragma once
// What the drawing model asks of, and tells, the user interface's view of the
// drawing. The bodies here make the model usable without a user interface; the
// window-system implementation overrides every operation.
#include "platform/ansi_string.h"

class DrawingData;
class ObjectClass;

class DrawingInterface {
 public:
  virtual ~DrawingInterface() = default;

  // Whether the object is shown now; true here.
  virtual bool IsObjectVisible(const ObjectClass* object);
  // Display switches that have just changed (nothing here). With quiet the vertex
  // switch is only being flipped for a moment.
  virtual void ShowVerticesChanged(bool on, bool quiet);
  virtual void OffsetLinesChanged(bool on);
  virtual void MarkerAreaChanged(bool on);
  virtual void PageGridChanged(bool on);
  virtual void PlaidPointsChanged(bool on);
  virtual void PointNamesChanged(bool on);
  virtual void GridChanged(bool on);
  virtual void YardageGridChanged(bool on);
  // A name for a new symbol; "Symbol" here.
  virtual AnsiString NextSymbolName();
  // Numbers, names "Layer<n>", table colours, visibility, cut ratio 1 and lock off
  // for the 24 layers; the current layer becomes 0.
  virtual void ResetLayers(DrawingData* drawing);
  // Removes the symbols that no insert uses; nothing here.
  virtual void PurgeUnusedSymbols();
};

// The layer reset of the model with a given word for "Layer" (the user interface
// passes the translated word).
void ResetDrawingLayers(DrawingData* drawing, const AnsiString& layerWord);

// "Symbol" followed by the smallest N from 1 for which neither drawing (either may
// be null) has a symbol of that name.
AnsiString NextFreeSymbolName(const DrawingData* drawing, const DrawingData* library);

// Removes from the drawing's library, and deletes, every symbol that no insert uses.
void PurgeUnusedSymbolsOf(DrawingData* drawing);

// The one drawing interface, created by the entry function; null before. The model
// answers as the base class does while it is null.
extern DrawingInterface* DrawingNotifier;
