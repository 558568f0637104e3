// The configuration snapshot of the system object: FillConfigureData copies the live
// options of the main settings group into a SystemBuffer, ApplyConfigureData puts
// them back. Neither touches the settings store, and neither repaints (the caller
// does once the dialog closes).
#include "core/system_buffer.h"

#include <climits>
#include <cmath>

#include "core/system_abstract.h"
#include "model/drawing.h"
#include "model/drawing_interface.h"
#include "model/graphics.h"
#include "model/undo_store.h"
#include "model/xarc.h"

namespace {

// Truncated toward zero and held to the range of int.
int Truncated(double value) {
  // NaN is caught first because it compares false with both bounds below and would otherwise reach
  // the cast; truncating before clamping sends -2.7 to -2 and 3e10 to INT_MAX, so the cast only
  // ever sees values strictly inside the int range.
  if (std::isnan(value)) return 0;
  value = std::trunc(value);
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  return static_cast<int>(value);
}

// The record holds these on/off options as numbers: true becomes 1.0 and false 0.0.
// ApplyConfigureData reads them back with != 0.0, so any nonzero value counts as on.
double AsNumber(bool flag) { return flag ? 1.0 : 0.0; }

}  // namespace

// CurrentDrawing() is dereferenced at once, so a drawing must exist; the screen graphics may be
// absent, and fixed fallbacks then fill its fields.
void SystemAbstract::FillConfigureData(SystemBuffer& record) {
  const DrawingData& drawing = *CurrentDrawing();
  const AbstractGraphics* screen = GetScreenGraphics();
  const MarkerAreaClass& marker = drawing.MarkerArea;

  record.DxfScale = DxfScale;
  record.DxfMode = DxfMode;
  record.ShowDxfOnLoad = ShowDxfOnLoad;
  record.DxfOpenScript = DxfOpenScript;
  record.DxfSaveScript = DxfSaveScript;
  record.SnapDistance = SnapDistance;
  record.QuickMenu = QuickMenu;
  record.XarcPieces = XarcPieces;
  record.DefaultDesigner = DefaultDesigner;
  record.DefaultCollection = DefaultCollection;
  record.ShowStartForm = ShowStartForm;
  record.StartFormOption = StartFormOption;
  record.OffsetLines = AsNumber(drawing.OffsetLinesOn);
  record.DimFontName = DimFontName;
  record.DefaultFontName = DefaultFontName;
  // Without screen graphics the record gets 0.1 here, a white background, and 0.5, 0.7 and 0.5 for
  // the dimension sizes, so the dialog still has values to show.
  record.DotWidth = screen ? screen->DotWidth : 0.1;
  record.DefaultLayer = drawing.CurrentLayer;
  // The record's MarkerHeight carries marker.width, and ApplyConfigureData writes it back to the
  // same member, so the value round-trips.
  record.MarkerHeight = marker.width;
  record.MarkerStepX = marker.stepX;
  record.MarkerStepY = marker.stepY;
  record.MarkerBaseX = marker.baseX;
  record.MarkerBaseY = marker.baseY;
  record.ShowAdvanceConfiguration = ShowAdvanceConfiguration;
  record.ShowIconPane = ShowIconPane;
  record.ShowPromptPane = ShowPromptPane;
  record.ShowStatusPane = ShowStatusPane;
  record.Units = Units;
  record.GridOn = drawing.GridOn;
  record.ShowAddArrowForm = ShowAddArrowForm;
  record.BackGroundColor = screen ? screen->BackgroundWhite : true;
  record.BoltWidth = drawing.YardageUnit;
  // With no snap mode installed, kind 1 is recorded.
  record.SnapType = Snap ? Snap->Id() : 1;
  record.MarkerStyleName = marker.styleName;
  record.MarkerFabric = marker.fabricName;
  record.MarkerNote0 = marker.notes[0];
  record.MarkerNote1 = marker.notes[1];
  record.MarkerNote2 = marker.notes[2];
  record.GridShown = AsNumber(drawing.GridShown());
  record.CurrentLineWidth = drawing.LineWidth;
  record.GridScale = drawing.GridSpacing;
  record.NotchScale = drawing.NotchScale;
  record.DisplayMarker = AsNumber(MarkerMode);
  record.DisplayMarkerArea = drawing.MarkerAreaOn;
  record.BackgroundBitmapName = drawing.BackgroundPicture;
  record.DisplayIdObjectPanel = AsNumber(DisplayIdObjectPanel);
  record.MaxFileHistory = MaxFileHistory;
  record.MaxUndoHistory = UndoStore.Maximum();
  record.DimSize = screen ? screen->DimTextSize : 0.5;
  record.DimArrowSize = screen ? screen->DimArrowSize : 0.7;
  record.DimAway = screen ? screen->DimAway : 0.5;
  // The fill pattern is stored as an index looked up from its name; ApplyConfigureData truncates
  // that number and turns it back into a PatternType.
  record.PatternStyle = PatternIndexFromName(drawing.FillPattern);
  record.LineStyle = drawing.LineStyle;
  record.Color = ColorToInt(drawing.Color);
  record.ShowFileGlobalTab = AsNumber(ShowFileGlobalTab);
  record.ShowFilePath = AsNumber(ShowFilePath);
  record.UseWindowsBrowser = AsNumber(UseWindowsBrowser);
}

// A drawing must exist here as well; settings that live on the screen graphics are skipped when
// there are none, leaving those values as they were.
void SystemAbstract::ApplyConfigureData(const SystemBuffer& record) {
  DrawingData& drawing = *CurrentDrawing();
  AbstractGraphics* screen = GetScreenGraphics();
  MarkerAreaClass& marker = drawing.MarkerArea;

  ShowIconPane = record.ShowIconPane;
  ShowPromptPane = record.ShowPromptPane;
  ShowStatusPane = record.ShowStatusPane;
  ShowStartForm = record.ShowStartForm;
  // A count the table refuses leaves the one in force.
  XarcPieces = record.XarcPieces;
  ShowAddArrowForm = record.ShowAddArrowForm;
  SnapDistance = record.SnapDistance;
  DxfScale = record.DxfScale;
  DxfMode = record.DxfMode;
  ShowDxfOnLoad = record.ShowDxfOnLoad;
  DxfOpenScript = record.DxfOpenScript;
  DxfSaveScript = record.DxfSaveScript;
  Units = record.Units;
  QuickMenu = record.QuickMenu;
  drawing.GridOn = record.GridOn;
  if (screen) screen->SetBackgroundWhite(record.BackGroundColor);
  drawing.YardageUnit = record.BoltWidth;
  // A new mode of the recorded kind, made without its dialog.
  if (std::unique_ptr<SnapType> mode = CreateSnap(record.SnapType, false)) {
    Snap.reset();
    Snap = std::move(mode);
  }
  StartFormOption = record.StartFormOption;
  DefaultDesigner = record.DefaultDesigner;
  DefaultCollection = record.DefaultCollection;
  ShowAdvanceConfiguration = record.ShowAdvanceConfiguration;
  // Any nonzero value turns offset lines on, and the notifier is told only after the field is set,
  // so listeners see the new value.
  drawing.OffsetLinesOn = record.OffsetLines != 0.0;
  if (DrawingNotifier) DrawingNotifier->OffsetLinesChanged(drawing.OffsetLinesOn);
  DimFontName = record.DimFontName;
  DefaultFontName = record.DefaultFontName;
  if (screen) screen->DotWidth = record.DotWidth;
  // Numeric record fields are truncated toward zero, so 2.9 selects layer 2 and -1.5 gives -1.
  drawing.CurrentLayer = Truncated(record.DefaultLayer);
  marker.width = record.MarkerHeight;
  marker.stepX = record.MarkerStepX;
  marker.stepY = record.MarkerStepY;
  marker.baseX = record.MarkerBaseX;
  marker.baseY = record.MarkerBaseY;
  marker.styleName = record.MarkerStyleName;
  marker.fabricName = record.MarkerFabric;
  marker.notes[0] = record.MarkerNote0;
  marker.notes[1] = record.MarkerNote1;
  marker.notes[2] = record.MarkerNote2;
  // This overwrites the GridOn taken from record.GridOn above, and the notifier then hears the
  // value that stays.
  drawing.GridOn = record.GridShown != 0.0;
  if (DrawingNotifier) DrawingNotifier->GridChanged(drawing.GridOn);
  drawing.LineWidth = Truncated(record.CurrentLineWidth);
  drawing.NotchScale = record.NotchScale;
  drawing.GridSpacing = record.GridScale;
  SetMarkerMode(record.DisplayMarker != 0.0, true);
  drawing.MarkerAreaOn = record.DisplayMarkerArea;
  drawing.BackgroundPicture = record.BackgroundBitmapName;
  DisplayIdObjectPanel = record.DisplayIdObjectPanel != 0.0;
  // The panel is shown or hidden to match the flag just stored.
  ShowIdPanel(DisplayIdObjectPanel);
  MaxFileHistory = Truncated(record.MaxFileHistory);
  // Through Truncated, an undo limit of 1e12 becomes INT_MAX and a NaN becomes 0 before SetMaximum
  // sees it.
  UndoStore.SetMaximum(Truncated(record.MaxUndoHistory));
  if (screen) {
    screen->DimTextSize = record.DimSize;
    screen->DimArrowSize = record.DimArrowSize;
    screen->DimAway = record.DimAway;
  }
  drawing.SetFillPattern(PatternType(Truncated(record.PatternStyle)));
  drawing.LineStyle = Truncated(record.LineStyle);
  drawing.LineWidth = Truncated(record.CurrentLineWidth);
  // The colour round-trips through the int form that ColorToInt produced in FillConfigureData.
  drawing.Color = ColorFromInt(Truncated(record.Color));
  ShowFileGlobalTab = record.ShowFileGlobalTab != 0.0;
  ShowFilePath = record.ShowFilePath != 0.0;
  // The last three on/off options use the same nonzero test as the rest.
  UseWindowsBrowser = record.UseWindowsBrowser != 0.0;
}
