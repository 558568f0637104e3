// The marker area's dialogs, marker mode, the marker displays, and printing the
// marker.
//
// Lengths are shown in display units (centimetres with metric units, else inches)
// and stored in inches. A bad value in the marker area dialog is reported and that
// one value kept; the others are stored.
#include <array>

#include "core/dialog_abs.h"
#include "core/system_abstract.h"
#include "model/current_drawing.h"
#include "model/drawing.h"
#include "model/drawing_interface.h"
#include "model/graphics.h"
#include "production/marker/marker_functions.h"

void TMarkerFunctions::MarkerSettingsStart(TFunction* /*sender*/, bool& error) {
  DrawingData* drawing = CurrentDrawing();
  if (!drawing || !DialogService) return;
  MarkerAreaClass& area = drawing->MarkerArea;
  AnsiString style = area.styleName;
  AnsiString fabric = area.fabricName;
  std::array<AnsiString, 3> notes = area.notes;
  DialogService->DialogBegin("Marker Settings");
  DialogService->DialogAddString("Style:", style);
  DialogService->DialogAddString("Material:", fabric);
  for (AnsiString& note : notes) DialogService->DialogAddString("Notes:", note);
  if (!DialogService->DialogRun()) {
    error = true;
    return;
  }
  area.styleName = style;
  area.fabricName = fabric;
  area.notes = notes;
}

void TMarkerFunctions::SetMarkerAreaStart(TFunction* sender, bool& error) {
  DrawingData* drawing = CurrentDrawing();
  SystemAbstract* system = SystemObject;
  if (!drawing || !system || !DialogService) return;
  MarkerAreaClass& area = drawing->MarkerArea;
  double width = system->ToDisplayUnits(area.width, false);
  double stepX = system->ToDisplayUnits(area.stepX, false);
  double stepY = system->ToDisplayUnits(area.stepY, false);
  double baseX = system->ToDisplayUnits(area.baseX, false);
  double baseY = system->ToDisplayUnits(area.baseY, false);
  DialogService->DialogBegin("Marker Area");
  DialogService->DialogAddDouble("Width", width);
  DialogService->DialogAddDouble("Horiz. stripe:", stepX);
  DialogService->DialogAddDouble("Vert. stripe:", stepY);
  DialogService->DialogAddDouble("Horiz base:", baseX);
  DialogService->DialogAddDouble("Vert. base:", baseY);
  if (!DialogService->DialogRun()) {
    error = true;
    return;
  }
  width = system->ToInternalUnits(width, false);
  stepX = system->ToInternalUnits(stepX, false);
  stepY = system->ToInternalUnits(stepY, false);
  baseX = system->ToInternalUnits(baseX, false);
  baseY = system->ToInternalUnits(baseY, false);

  AbstractGraphics* screen = GetScreenGraphics();
  // The area is drawn once more before it changes (the screen draws it in XOR).
  if (screen && drawing->MarkerAreaShown()) screen->DrawMarkerArea();

  if (width > 0.0)
    area.width = width;
  else
    system->PrintCommandText(sender, "Marker height must be greater than 0");
  // A step of 0 means no stripes that way.
  if (stepX >= 0.0)
    area.stepX = stepX;
  else
    system->PrintLine("Marker step x value must be greater than 0");
  if (stepY >= 0.0)
    area.stepY = stepY;
  else
    system->PrintLine("Marker step y value must be greater than 0");
  area.baseX = baseX;
  area.baseY = baseY;

  drawing->MarkerAreaOn = true;
  if (DrawingNotifier) DrawingNotifier->MarkerAreaChanged(true);
  if (screen) screen->CheckMarker(true, nullptr, nullptr, nullptr, nullptr);
  system->InvalidateDrawing();
}

void TMarkerFunctions::MarkerModeStart(TFunction* /*sender*/, bool& /*error*/) {
  if (SystemObject) SystemObject->ToggleMarkerMode();
}

void TMarkerFunctions::ToggleMarkerAreaStart(TFunction* /*sender*/, bool& /*error*/) {
  if (DrawingData* drawing = CurrentDrawing()) drawing->ToggleMarkerArea();
}

void TMarkerFunctions::TogglePlaidPointStart(TFunction* /*sender*/, bool& /*error*/) {
  if (DrawingData* drawing = CurrentDrawing()) drawing->TogglePlaidPoints();
}

void TMarkerFunctions::PrintMarkerStart(TFunction* /*sender*/, bool& /*error*/) {
  if (DialogService) DialogService->ShowPrint(1, 0.0, 0.0, 0.0, 0.0);
}

void TMarkerFunctions::MarkerReportStart(TFunction* /*sender*/, bool& /*error*/) {
  if (DialogService) DialogService->ShowMarkerReport(0);
}

void TMarkerFunctions::PrintMarkerReportStart(TFunction* /*sender*/, bool& /*error*/) {
  if (DialogService) DialogService->PrintMarkerReport(0);
}
