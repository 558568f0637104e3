// The view commands of the basic palette: the zoom window and its accelerators,
// the fixed zooms, pan, repaint, the display units and the display toggles. The
// view itself (origin, scale and the previous view) belongs to the screen renderer;
// without one there is no view and the zooms do nothing.
//
// Zoom's step list is Moving One .. Moving Four, Done (entries 0-4); the handlers
// steer it through FlowIndex: 0 asks the first corner again, 3 jumps to Moving Four
// (re-centre on a point), 4 ends. The rubber rectangle "ZoomWindow" is the command's
// temporary object (Obj[1]), drawn and erased in XOR; the core deletes it at the end.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "commands/command_families.h"
#include "core/command_palette.h"
#include "core/dialog_abs.h"
#include "core/system_abstract.h"
#include "model/draw_color.h"
#include "model/drawing.h"
#include "model/drawing_interface.h"
#include "model/graphics.h"
#include "model/tolerance.h"

namespace {

// Zoom's step-list entries.
constexpr int kFirstCorner = 0;
constexpr int kCentrePoint = 3;
constexpr int kDone = 4;

// The 'F' dialog shows the zoom factor: the scale over the scale at zoom 1 (14.3).
constexpr double kScaleToZoom = 0.06993006993006992;

constexpr int kZoomIconPage = 4;
constexpr int kRunIconPage = 0;

SystemAbstract& System() { return *SystemObject; }
DrawingData* Drawing() { return SystemAbstract::CurrentDrawing(); }

// ---- Zoom window --------------------------------------------------------------------

// The rectangle in XOR in the use-layer colour: drawing it twice erases it.
void DrawZoomWindow(ObjectClass* window) {
  if (AbstractGraphics* screen = GetScreenGraphics())
    screen->DrawObject(window, ColorFromIndex(0), 1, nullptr, 0, 0);
}

// Erases the rectangle, spans it from the first corner to (x, y), draws it again.
void SpanZoomWindow(TFunction* sender, double x, double y) {
  ObjectClass* window = sender->Obj[1];
  if (window == nullptr) return;
  DrawZoomWindow(window);
  const double firstX = sender->X[0];
  const double firstY = sender->Y[0];
  const double corners[4][2] = {{x, firstY}, {x, y}, {firstX, y}, {firstX, firstY}};
  int i = 0;
  for (PointClass* point : window->Points()) {
    if (i == 4) break;
    point->x = corners[i][0];
    point->y = corners[i][1];
    ++i;
  }
  DrawZoomWindow(window);
}

void ZoomStart(TFunction*, bool&) { System().SetIconPage(kZoomIconPage); }

void ZoomInputOne(TFunction* sender, double& x, double& y, SelBackup&, SelBackup&, SelBackup&,
                  bool&) {
  System().SetIconPage(kRunIconPage);
  sender->X[0] = x;
  sender->Y[0] = y;
  ObjectClass* window = Drawing()->AddHelperObject("ZoomWindow");
  for (int i = 0; i < 4; ++i) window->AddPoint(x, y, 'L');
  sender->Obj[1] = window;
  // Drawn at once, so that the first move's erase takes it away again.
  DrawZoomWindow(window);
}

void ZoomMovingTwo(TFunction* sender, double& x, double& y, SelBackup&, SelBackup&, SelBackup&,
                   bool&) {
  SpanZoomWindow(sender, x, y);
}

void ZoomInputTwo(TFunction* sender, double& x, double& y, SelBackup&, SelBackup&, SelBackup&,
                  bool&) {
  SpanZoomWindow(sender, x, y);
  sender->FlowIndex = kDone;
  // Whole drawing units: a window inside one unit, or without width or height,
  // leaves the view as it was.
  const double x1 = std::trunc(sender->X[0]);
  const double y1 = std::trunc(sender->Y[0]);
  const double x2 = std::trunc(x);
  const double y2 = std::trunc(y);
  AbstractGraphics* screen = GetScreenGraphics();
  if (screen == nullptr || x1 == x2 || y1 == y2) return;
  // The window fills the view along its tighter side, whichever way it was dragged.
  const double factor = std::min(std::fabs(screen->ViewWidth() / (x2 - x1)),
                                 std::fabs(screen->ViewHeight() / (y2 - y1)));
  if (!(factor > 0.0) || !std::isfinite(factor)) return;
  System().ZoomTo(factor, std::trunc((x1 + x2) / 2.0), std::trunc((y1 + y2) / 2.0));
}

// Re-centres the view on the point given after 'N'; the scale stays.
void ZoomInputFour(TFunction* sender, double& x, double& y, SelBackup&, SelBackup&, SelBackup&,
                   bool&) {
  System().PrintCommandText(sender, "Zooming ");
  System().ZoomTo(1.0, x, y);
}

// The 'F' accelerator: an absolute zoom factor.
void AskZoomFactor(TFunction* sender, bool& error) {
  SystemAbstract& system = System();
  if (DialogService == nullptr) {
    sender->FlowIndex = kFirstCorner;
    return;
  }
  double factor = system.ViewScale() * kScaleToZoom;
  DialogService->DialogBegin("Scale Factor");
  DialogService->DialogAddDouble("Factor", factor);
  if (!DialogService->DialogRun()) {
    sender->FlowIndex = kFirstCorner;
    return;
  }
  // A factor of 0 has no view; a negative one would turn the view inside out, and
  // one too large for a scale has no view either.
  if (NearlyEqual(factor, 0.0, 0) || factor < 0.0 || !std::isfinite(factor * kZoomOneScale)) {
    error = true;
    return;
  }
  system.PrintCommandFormatted(sender, "Zooming to scale=%lf ", factor);
  system.SetZoomScale(factor);
  sender->FlowIndex = kDone;
}

void ZoomAccelOne(TFunction* sender, char& key, bool& processed, bool& error) {
  SystemAbstract& system = System();
  processed = true;
  switch (std::toupper(static_cast<unsigned char>(key))) {
    case 'A':
      system.ZoomAll();
      sender->FlowIndex = kDone;
      break;
    case 'F':
      AskZoomFactor(sender, error);
      break;
    case 'N':
      system.SetIconPage(kRunIconPage);
      sender->FlowIndex = kCentrePoint;
      break;
    case 'P':
      if (AbstractGraphics* screen = GetScreenGraphics()) screen->View().ZoomPrevious();
      system.InvalidateDrawing();
      sender->FlowIndex = kDone;
      break;
    case 'W':
      system.SetIconPage(kRunIconPage);
      sender->FlowIndex = kFirstCorner;
      break;
    default:
      // Not Zoom's key: the core handles it as it would without the command.
      system.SetIconPage(kRunIconPage);
      processed = false;
      break;
  }
}

// ---- Fixed zooms, pan and repaint -------------------------------------------------------

void ZoomAllStart(TFunction*, bool&) { System().ZoomAll(); }

void ZoomPreviousStart(TFunction*, bool&) {
  if (AbstractGraphics* screen = GetScreenGraphics()) screen->View().ZoomPrevious();
  System().InvalidateDrawing();
}

void ZoomInStart(TFunction*, bool&) { System().ZoomIn(); }
void ZoomOutStart(TFunction*, bool&) { System().ZoomOut(); }

void ZoomCenterStart(TFunction* sender, bool&) {
  System().PrintCommandText(sender, "Zooming in on mouse ");
  System().ZoomCenter(2.0);
}

// The point becomes the centre of the view at the same scale.
void PanInputOne(TFunction*, double& x, double& y, SelBackup&, SelBackup&, SelBackup&, bool&) {
  const AbstractGraphics* screen = GetScreenGraphics();
  if (screen == nullptr) return;
  System().SetViewOriginX(x - screen->ViewWidth() / 2.0);
  System().SetViewOriginY(y - screen->ViewHeight() / 2.0);
}

void RefreshStart(TFunction*, bool&) { System().InvalidateDrawing(); }
void UnitsStart(TFunction*, bool&) { System().AskUnits(); }

// ---- Display toggles ----------------------------------------------------------------------

void ToggleGridStart(TFunction*, bool&) { Drawing()->ToggleGrid(); }
void ShowVertexStart(TFunction*, bool&) { Drawing()->ToggleVertices(); }
void ShowPointNameStart(TFunction*, bool&) { Drawing()->TogglePointNames(); }
void OffsetLinesStart(TFunction*, bool&) { Drawing()->ToggleOffsetLines(); }
void ToggleYardageStart(TFunction*, bool&) { Drawing()->ToggleYardageGrid(); }

void ToggleBackgroundStart(TFunction*, bool&) {
  if (AbstractGraphics* screen = GetScreenGraphics())
    screen->SetBackgroundWhite(!screen->BackgroundWhite);
}

void TogglePrintAreaStart(TFunction*, bool&) {
  DrawingData* drawing = Drawing();
  drawing->PageGridShown = !drawing->PageGridShown;
  if (DrawingNotifier != nullptr) DrawingNotifier->PageGridChanged(drawing->PageGridShown);
}

}  // namespace

void AddViewCommands(CommandPalette& palette) {
  TFunction& zoom =
      palette.Add({.name = "Zoom",
                   .flow = fMoveMoveMoveMove,
                   .movingOnePrompt = "Enter first corner of zoom window :",
                   .movingTwoPrompt = "Enter second corner of zoom window :",
                   .prompts = {"Zooming to scale=%lf ", "Zooming "},
                   .help = 55110,
                   .refreshWhenDone = true});
  zoom.OnStart = ZoomStart;
  zoom.OnInputOne = ZoomInputOne;
  zoom.OnAccelOne = ZoomAccelOne;
  zoom.OnMovingTwo = ZoomMovingTwo;
  zoom.OnInputTwo = ZoomInputTwo;
  zoom.OnInputFour = ZoomInputFour;

  for (const char* name : {"ZoomAll", "ZoomToAll"})
    palette.Add({.name = name, .option = {fHideNoObj}, .help = 55130, .refreshWhenDone = true})
        .OnStart = ZoomAllStart;
  palette.Add({.name = "ZoomPrevious", .help = 55110, .refreshWhenDone = true}).OnStart =
      ZoomPreviousStart;
  palette.Add({.name = "ZoomOut", .help = 55120, .refreshWhenDone = true}).OnStart = ZoomOutStart;
  palette.Add({.name = "ZoomIn", .help = 55120, .refreshWhenDone = true}).OnStart = ZoomInStart;
  palette
      .Add({.name = "ZoomCenter",
            .prompts = {"Zooming in on mouse "},
            .help = 55110,
            .refreshWhenDone = true})
      .OnStart = ZoomCenterStart;
  palette
      .Add({.name = "Pan",
            .flow = fMove,
            .movingOnePrompt = "New coordinate for center of screen :",
            .help = 55100,
            .refreshWhenDone = true})
      .OnInputOne = PanInputOne;
  palette.Add({.name = "Refresh", .help = 55140}).OnStart = RefreshStart;
  palette.Add({.name = "Units", .help = 41110}).OnStart = UnitsStart;

  palette.Add({.name = "ToggleGrid", .help = 55010, .refreshWhenDone = true}).OnStart =
      ToggleGridStart;
  palette.Add({.name = "ShowVertex", .help = 55040}).OnStart = ShowVertexStart;
  palette.Add({.name = "ShowPointName", .help = 55050}).OnStart = ShowPointNameStart;
  palette.Add({.name = "OffsetLines", .help = 57110}).OnStart = OffsetLinesStart;
  palette.Add({.name = "ToggleBackground", .help = 41170, .refreshWhenDone = true}).OnStart =
      ToggleBackgroundStart;
  palette.Add({.name = "ToggleYardage", .help = 55030}).OnStart = ToggleYardageStart;
  palette.Add({.name = "TogglePrintArea", .help = 55020}).OnStart = TogglePrintAreaStart;
}
