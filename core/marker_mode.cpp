// Marker mode of the system object: the drawing shows marker pieces and the marker
// icon page (8) takes the place of the drafting page (7).
#include "core/system_abstract.h"

void SystemAbstract::SetMarkerMode(bool on, bool quiet) {
  MarkerMode = on;
  if (quiet) return;
  ShowModeIconPage(on);
  InvalidateDrawing();
}

void SystemAbstract::ToggleMarkerMode() { SetMarkerMode(!MarkerMode, false); }

void SystemAbstract::ShowModeIconPage(bool marker) { SetIconPage(marker ? 8 : 7); }
