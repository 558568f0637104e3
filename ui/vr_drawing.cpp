/*
 * Links drawing events to the system object. Each display-switch change updates the matching menu
 * check or display setting and then queues a repaint, except when the change is quiet. Visibility
 * combines marker mode with the layer switches, and symbol naming, layer reset and purging are
 * passed to drawing helpers for the current drawing.
 */
#include "ui/vr_drawing.h"

#include "core/system_abstract.h"
#include "model/drawing.h"
#include "model/object.h"

bool VrDrawing::IsObjectVisible(const ObjectClass* object) {
  if (!SystemObject || !object) return true;
  // Objects on layer -1 pass this test and the next one, so they show whatever the mode and layer
  // switches say.
  if (SystemObject->MarkerMode && object->type != 'm' && object->layer != -1) return false;
  if (object->layer == -1) return true;
  const DrawingData* drawing = SystemAbstract::CurrentDrawing();
  // When there is no current drawing, every object counts as shown.
  return !drawing || drawing->IsLayerOn(object->layer);
}

void VrDrawing::ShowVerticesChanged(bool on, bool quiet) {
  // A quiet change returns before anything happens, so no check mark changes and no repaint is
  // queued.
  if (!SystemObject || quiet) return;
  SystemObject->CheckShowVertexMenu(on);
  SystemObject->InvalidateDrawing();
}

void VrDrawing::OffsetLinesChanged(bool on) {
  if (!SystemObject) return;
  SystemObject->CheckOffsetLinesMenu(on);
  SystemObject->InvalidateDrawing();
}

void VrDrawing::MarkerAreaChanged(bool on) {
  if (!SystemObject) return;
  SystemObject->CheckMarkerAreaMenu(on);
  SystemObject->InvalidateDrawing();
}

void VrDrawing::PageGridChanged(bool on) {
  if (!SystemObject) return;
  SystemObject->CheckPageGridMenu(on);
  SystemObject->InvalidateDrawing();
}

void VrDrawing::PlaidPointsChanged(bool on) {
  if (!SystemObject) return;
  SystemObject->SetPlaidDisplay(on);
  SystemObject->InvalidateDrawing();
}

void VrDrawing::PointNamesChanged(bool on) {
  if (!SystemObject) return;
  SystemObject->SetPointNameDisplay(on);
  SystemObject->InvalidateDrawing();
}

void VrDrawing::GridChanged(bool on) {
  if (!SystemObject) return;
  SystemObject->CheckGridMenu(on);
  SystemObject->InvalidateDrawing();
}

void VrDrawing::YardageGridChanged(bool on) {
  if (!SystemObject) return;
  SystemObject->CheckYardageGridMenu(on);
  SystemObject->InvalidateDrawing();
}

AnsiString VrDrawing::NextSymbolName() {
  // Without a system object a null library is passed, and only the current drawing's names are
  // considered.
  const DrawingData* library = SystemObject ? SystemObject->LibraryDrawing.get() : nullptr;
  return NextFreeSymbolName(SystemAbstract::CurrentDrawing(), library);
}

void VrDrawing::ResetLayers(DrawingData* drawing) {
  if (!SystemObject) return;
  // The word "Layer" is translated here so that default layer names come out in the user's
  // language.
  ResetDrawingLayers(drawing, SystemObject->Translate("Layer"));
  SystemObject->InvalidateDrawing();
  SystemObject->RefreshToolbar(false);
}

void VrDrawing::PurgeUnusedSymbols() {
  // Nothing is purged while no system object exists.
  if (SystemObject) PurgeUnusedSymbolsOf(SystemAbstract::CurrentDrawing());
}
