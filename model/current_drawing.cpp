/*
 * Returns the drawing held as the undo store's current state.
 */
#include "model/current_drawing.h"

#include "model/undo_store.h"

DrawingData* CurrentDrawing() { return UndoStore.Current(); }
