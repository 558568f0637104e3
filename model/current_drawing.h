#pragma once
// The current drawing: always the undo store's current state. The system object
// answers its own CurrentDrawing through this function.
class DrawingData;

DrawingData* CurrentDrawing();
