/*
 * Gives the model its answers when no user interface is attached, and holds the model-side helpers
 * for resetting layers, naming new symbols and purging unused symbols. The base-class methods do
 * nothing or return fixed values, except ResetLayers, which passes the untranslated word "Layer"
 * to ResetDrawingLayers.
 */
#include "model/drawing_interface.h"

#include <string>

#include "model/drawing.h"

DrawingInterface* DrawingNotifier = nullptr;

bool DrawingInterface::IsObjectVisible(const ObjectClass*) { return true; }
void DrawingInterface::ShowVerticesChanged(bool, bool) {}
void DrawingInterface::OffsetLinesChanged(bool) {}
void DrawingInterface::MarkerAreaChanged(bool) {}
void DrawingInterface::PageGridChanged(bool) {}
void DrawingInterface::PlaidPointsChanged(bool) {}
void DrawingInterface::PointNamesChanged(bool) {}
void DrawingInterface::GridChanged(bool) {}
void DrawingInterface::YardageGridChanged(bool) {}
AnsiString DrawingInterface::NextSymbolName() { return "Symbol"; }
void DrawingInterface::ResetLayers(DrawingData* drawing) { ResetDrawingLayers(drawing, "Layer"); }
void DrawingInterface::PurgeUnusedSymbols() {}

void ResetDrawingLayers(DrawingData* drawing, const AnsiString& layerWord) {
  if (!drawing) return;
  for (int n = 0; n < kLayerCount; ++n) {
    layerlist& layer = drawing->Layer(n);
    layer.number = n;
    layer.name = layerWord + std::to_string(n);
    // Layer colours cycle through table indices 1 to 15: layer 0 takes 1, layer 13 takes 14, layer
    // 14 takes 15 rather than 0, and layer 15 wraps to 1.
    int colorIndex = (n + 1) % 15;
    if (colorIndex == 0) colorIndex = 15;
    layer.color = ColorFromIndex(colorIndex);
    layer.layerOn = 1;
    layer.cutratio = 1;
    layer.locked = false;
  }
  // After the loop, layer 0 alone is given table colour 0.
  drawing->Layer(0).color = ColorFromIndex(0);
  drawing->CurrentLayer = 0;
}

AnsiString NextFreeSymbolName(const DrawingData* drawing, const DrawingData* library) {
  // Counts up until neither drawing has a symbol of that name, so the result is the smallest free
  // number.
  for (int n = 1;; ++n) {
    AnsiString name = "Symbol" + std::to_string(n);
    if (drawing && drawing->FindSymbol(name)) continue;
    if (library && library->FindSymbol(name)) continue;
    return name;
  }
}

void PurgeUnusedSymbolsOf(DrawingData* drawing) {
  if (!drawing) return;
  // Searches from the start again after each removal, so no search is held across a change to the
  // list; the loop ends when a full search finds no unused symbol.
  for (;;) {
    SymbolClass* unused =
        drawing->Symbols.FindIf([&](const SymbolClass* s) { return !drawing->IsSymbolUsed(s); });
    if (!unused) return;
    drawing->RemoveSymbol(unused);
  }
}
