// The settings keys of the system object and their defaults.
//
// Two groups with different lives. The main group holds the stored defaults: it is
// read at start-up and by the New command, and written only when the user accepts
// the configuration of defaults. The second group remembers the last state: it is
// written at every shut-down.
//
// Lengths are stored in inches, except six marker and snap lengths ("SnapDistance",
// "MarkerHeight", "MarkerStepX", "MarkerStepY", "MarkerBaseX", "MarkerBaseY"),
// which are stored in the user's display units. Their defaults are lengths in
// inches, except the stripe steps', which are 1 in display units. Numbers are
// written and read with '.' whatever the locale (the store's own number text), so
// no separator needs switching around the writes.
//
// The settings file is the user's to edit. A stored text that is not a number takes
// the key's default, and values the program cannot work with are brought into range:
// "XarcPieces" to the sample counts a curve table accepts, "MaxFileHistory" and
// "MaxUndoHistory" to 0 or more, designer and collection names to single folder
// names.
#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "core/system_abstract.h"
#include "foundation/file_helpers.h"
#include "model/drawing.h"
#include "model/drawing_interface.h"
#include "model/graphics.h"
#include "model/undo_store.h"
#include "model/xarc.h"
#include "platform/text_conversion.h"

namespace {

// How a length setting is kept: in inches, or in display units with a default that
// is a length in inches (a fabric 36 wide is 36 inches, not 36 cm) or a number in
// display units (a stripe step of 1 is 1 cm in a metric display, 1 inch otherwise).
enum class Kept { Inches, DisplayUnits, DisplayUnitsDefault };
constexpr Kept kInches = Kept::Inches;
constexpr Kept kDisplayUnits = Kept::DisplayUnits;
constexpr Kept kDisplayUnitsDefault = Kept::DisplayUnitsDefault;

class SettingsReader {
 public:
  explicit SettingsReader(SystemAbstract& system) : system_(system) {}

  // The stored number, else the default; a text that is no finite number gives the
  // default too. A number kept in display units comes back in inches; the store
  // converts the default it is handed with it, so a default in inches is handed as
  // none and given here unconverted.
  double Number(const char* key, double defaultValue, Kept kept = kInches) {
    const bool inDisplayUnits = kept != kInches;
    const double storeDefault =
        kept == kDisplayUnits ? std::numeric_limits<double>::quiet_NaN() : defaultValue;
    const double fallback =
        kept == kDisplayUnitsDefault ? system_.ToInternalUnits(defaultValue, false) : defaultValue;
    try {
      const double value = system_.ReadNumberSetting(key, storeDefault, inDisplayUnits);
      return std::isfinite(value) ? value : fallback;
    } catch (const ConversionError&) {
      return fallback;
    }
  }
  // Truncated toward zero, held to the range of int.
  int Integer(const char* key, int defaultValue) {
    const double value = std::trunc(Number(key, defaultValue));
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(value);
  }
  bool Flag(const char* key, bool defaultValue) {
    return Number(key, defaultValue ? 1.0 : 0.0) != 0.0;
  }
  AnsiString Text(const char* key, const AnsiString& defaultValue) {
    return system_.ReadTextSetting(key, defaultValue);
  }

 private:
  SystemAbstract& system_;
};

class SettingsWriter {
 public:
  explicit SettingsWriter(SystemAbstract& system) : system_(system) {}

  void Number(const char* key, double value) { system_.WriteNumberSetting(key, value); }
  // An inch value stored in display units.
  void Length(const char* key, double inches) {
    system_.WriteNumberSetting(key, system_.ToDisplayUnits(inches, false));
  }
  void Flag(const char* key, bool on) { system_.WriteNumberSetting(key, on ? 1.0 : 0.0); }
  void Text(const char* key, const AnsiString& text) { system_.WriteTextSetting(key, text); }

 private:
  SystemAbstract& system_;
};

// A designer or collection setting names one folder inside the shared designers
// folder; anything that could lead elsewhere is refused.
AnsiString SingleFolderName(const AnsiString& name) {
  return IsSingleFolderName(name) ? name : AnsiString();
}

// A sample count the curve table accepts.
int ClampXarcPieces(int pieces) { return std::clamp(pieces, kXarcPiecesMin, kXarcPiecesMax); }

void NotifyVertices(bool on) {
  if (DrawingNotifier) DrawingNotifier->ShowVerticesChanged(on, false);
}

void NotifyOffsetLines(bool on) {
  if (DrawingNotifier) DrawingNotifier->OffsetLinesChanged(on);
}

}  // namespace

void SystemAbstract::LoadSettings() {
  SettingsReader read(*this);
  DrawingData& drawing = *CurrentDrawing();
  AbstractGraphics* screen = GetScreenGraphics();

  SnapDistance = read.Number("SnapDistance", 1.0, kDisplayUnits);
  DxfScale = read.Number("DxfScale", 1.0);
  DxfOpenScript = read.Text("DxfOpenScript", DxfOpenScript);
  DxfSaveScript = read.Text("DxfSaveScript", DxfSaveScript);
  DxfMode = read.Integer("DxfMode", 0);
  ShowDxfOnLoad = read.Flag("ShowDxfOnLoad", true);
  QuickMenu = read.Flag("QuickMenu", true);
  ShowAddArrowForm = read.Flag("ShowAddArrowForm", true);
  drawing.GridOn = read.Flag("GridOn", false);
  const bool white = read.Flag("BackGroundColor", true);
  if (screen) screen->SetBackgroundWhite(white);
  const double boltWidth = read.Number("BoltWidth", 36.0);
  drawing.YardageUnit = boltWidth == 0.0 ? 36.0 : boltWidth;
  // An id that names no snap kind keeps the active mode.
  if (const int snapId = read.Integer("SnapType", 1); snapId != 0) {
    if (std::unique_ptr<SnapType> mode = CreateSnap(snapId, false)) {
      Snap.reset();
      Snap = std::move(mode);
    }
  }
  ShowAdvanceConfiguration = read.Flag("ShowAdvanceConfiguration", false);
  ShowIconPane = read.Flag("ShowIconPane", true);
  ShowPromptPane = read.Flag("ShowPromptPane", true);
  ShowStatusPane = read.Flag("ShowStatusPane", true);
  StartFormOption = read.Integer("StartFormOption", 4);
  DefaultDesigner = SingleFolderName(read.Text("DefaultDesigner", ""));
  DefaultCollection = SingleFolderName(read.Text("DefaultCollection", ""));
  XarcPieces = ClampXarcPieces(read.Integer("XarcPieces", 36));
  ShowStartForm = read.Flag("ShowStartForm", true);
  drawing.OffsetLinesOn = read.Flag("OffsetLines", true);
  NotifyOffsetLines(drawing.OffsetLinesOn);
  DimFontName = read.Text("DimFontName", BuiltInFontName);
  DefaultFontName = read.Text("DefaultFontName", BuiltInFontName);
  const double dotWidth = read.Number("DotWidth", 0.1);
  if (screen) screen->DotWidth = dotWidth;
  drawing.CurrentLayer = read.Integer("DefaultLayer", 0);
  MarkerAreaClass& marker = drawing.MarkerArea;
  marker.width = read.Number("MarkerHeight", 36.0, kDisplayUnits);
  marker.stepX = read.Number("MarkerStepX", 1.0, kDisplayUnitsDefault);
  marker.stepY = read.Number("MarkerStepY", 1.0, kDisplayUnitsDefault);
  marker.baseX = read.Number("MarkerBaseX", 0.0, kDisplayUnits);
  marker.baseY = read.Number("MarkerBaseY", 0.0, kDisplayUnits);
  marker.styleName = read.Text("MarkerStyleName", "Style name");
  marker.fabricName = read.Text("MarkerFabric", "Fabric name");
  marker.notes[0] = read.Text("MarkerNote0", "");
  marker.notes[1] = read.Text("MarkerNote1", "");
  marker.notes[2] = read.Text("MarkerNote2", "");
  drawing.LineWidth = read.Integer("CurrentLineWidth", 1);
  drawing.GridSpacing = read.Number("GridScale", 1.0);
  drawing.NotchScale = read.Number("NotchScale", 1.0);
  MarkerMode = read.Flag("DisplayMarker", false);
  drawing.MarkerAreaOn = read.Flag("DisplayMarkerArea", false);
  drawing.BackgroundPicture = read.Text("BackgroundBitmapName", "");
  DisplayIdObjectPanel = read.Flag("DisplayIdObjectPanel", false);
  ShowIdPanel(DisplayIdObjectPanel);
  MaxFileHistory = std::max(0, read.Integer("MaxFileHistory", 9));
  UndoStore.SetMaximum(std::max(0, read.Integer("MaxUndoHistory", MaxFileHistory)));
  const double dimSize = read.Number("DimSize", 0.5);
  const double dimArrowSize = read.Number("DimArrowSize", 0.7);
  const double dimAway = read.Number("DimAway", 0.5);
  if (screen) {
    screen->DimTextSize = dimSize;
    screen->DimArrowSize = dimArrowSize;
    screen->DimAway = dimAway;
  }
  drawing.SetFillPattern(PatternType(read.Integer("PatternStyle", 0)));
  drawing.LineStyle = read.Integer("LineStyle", 0);
  drawing.Color = ColorFromInt(read.Integer("Color", -1));
  ShowFileGlobalTab = read.Flag("ShowFileGlobalTab", false);
  ShowFilePath = read.Flag("ShowFilePath", false);
  UseWindowsBrowser = read.Flag("UseWindowsBrowser", false);
}

void SystemAbstract::SaveSettings() {
  SettingsWriter write(*this);
  const DrawingData& drawing = *CurrentDrawing();
  const AbstractGraphics* screen = GetScreenGraphics();

  WriteUserButtons();
  write.Length("SnapDistance", SnapDistance);
  write.Flag("ShowVertices", ShowVertices);
  write.Flag("PrintAreaOn", drawing.PageGridShown);
  write.Flag("DrawYard", drawing.YardageGridOn);
  write.Flag("ShowAdvanceConfiguration", ShowAdvanceConfiguration);
  write.Number("Units", Units);
  write.Flag("QuickMenu", QuickMenu);
  write.Flag("ShowAddArrowForm", ShowAddArrowForm);
  write.Flag("GridOn", drawing.GridOn);
  write.Flag("BackGroundColor", screen ? screen->BackgroundWhite : true);
  write.Number("BoltWidth", drawing.YardageUnit);
  if (Snap) write.Number("SnapType", Snap->Id());
  write.Flag("ShowIconPane", ShowIconPane);
  write.Flag("ShowPromptPane", ShowPromptPane);
  write.Flag("ShowStatusPane", ShowStatusPane);
  write.Number("XarcPieces", static_cast<int>(XarcPieces));
  write.Text("DefaultDesigner", DefaultDesigner);
  write.Text("DefaultCollection", DefaultCollection);
  write.Flag("OffsetLines", drawing.OffsetLinesOn);
  write.Text("DimFontName", DimFontName);
  write.Text("DefaultFontName", DefaultFontName);
  write.Number("DotWidth", screen ? screen->DotWidth : 0.1);
  write.Number("DefaultLayer", drawing.CurrentLayer);
  const MarkerAreaClass& marker = drawing.MarkerArea;
  write.Length("MarkerHeight", marker.width);
  write.Length("MarkerStepX", marker.stepX);
  write.Length("MarkerStepY", marker.stepY);
  write.Length("MarkerBaseX", marker.baseX);
  write.Length("MarkerBaseY", marker.baseY);
  write.Text("MarkerStyleName", marker.styleName);
  write.Text("MarkerFabric", marker.fabricName);
  write.Text("MarkerNote0", marker.notes[0]);
  write.Text("MarkerNote1", marker.notes[1]);
  write.Text("MarkerNote2", marker.notes[2]);
  write.Flag("GridOn", drawing.GridOn);
  write.Number("GridScale", drawing.GridSpacing);
  write.Number("NotchScale", drawing.NotchScale);
  write.Flag("DisplayMarkerArea", drawing.MarkerAreaOn);
  write.Text("BackgroundBitmapName", drawing.BackgroundPicture);
  write.Flag("DisplayMarker", MarkerMode);
  write.Number("PatternStyle", PatternIndexFromName(drawing.FillPattern));
  write.Number("LineStyle", drawing.LineStyle);
  write.Number("CurrentLineWidth", drawing.LineWidth);
  write.Number("Color", ColorToInt(drawing.Color));
  write.Flag("DisplayIdObjectPanel", DisplayIdObjectPanel);
  write.Number("MaxFileHistory", MaxFileHistory);
  write.Number("MaxUndoHistory", UndoStore.Maximum());
  write.Number("DimSize", screen ? screen->DimTextSize : 0.5);
  write.Number("DimArrowSize", screen ? screen->DimArrowSize : 0.7);
  write.Number("DimAway", screen ? screen->DimAway : 0.5);
  write.Flag("ShowFileGlobalTab", ShowFileGlobalTab);
  write.Flag("ShowFilePath", ShowFilePath);
  write.Flag("UseWindowsBrowser", UseWindowsBrowser);
}

void SystemAbstract::LoadMoreSettings() {
  SettingsReader read(*this);
  DrawingData& drawing = *CurrentDrawing();

  ReadPaneSettings();
  TipOfTheDay = read.Flag("TipOfTheDay", true);
  FileDisplayIconType = read.Integer("FileDisplayIconType", -1);
  SnapOffset1 = read.Number("SnapOffset1", 1.0);
  SnapOffset2 = read.Number("SnapOffset2", 0.0);
  drawing.OffsetDistance = read.Number("OffsetDist", 1.0);
  TextAngle = read.Number("TextAngle", 0.0);
  TextSize = read.Number("TextSize", 1.0);
  drawing.ArrowAboutLayer = read.Integer("ArrowAboutLayer", 1);
  drawing.PageGridShown = read.Flag("PrintAreaOn", false);
  drawing.YardageGridOn = read.Flag("DrawYard", false);
  drawing.MarkerArea.nestle = read.Flag("MarkerNestle", true);
  drawing.PlaidPointsOn = read.Flag("DisplayPlaid", true);
  ArrowDisplay = read.Integer("ArrowsOn", 1);
  drawing.PointNamesOn = read.Flag("PointName", true);
  drawing.VerticesOn = read.Flag("ShowVertices", false);
  NotifyVertices(drawing.VerticesOn);
  drawing.BackgroundStretch = read.Integer("BackgroundBitmapStretch", 1);
  PrintLables = read.Flag("PrintLables", true);
  PrintFileName = read.Flag("PrintFileName", true);
  PrintAligmentMarks = read.Flag("PrintAligmentMarks", true);
  PrintRowsFirst = read.Flag("PrintRowsFirst", false) ? 1 : 0;

  // The menus show the state held before the main group is read below.
  CheckYardageGridMenu(drawing.YardageGridOn);
  SetMarkerMode(MarkerMode, false);
  SetPlaidDisplay(drawing.PlaidPointsOn);
  UpdateArrowMenuChecks();
  SetPointNameDisplay(drawing.PointNamesOn);
  CheckGridMenu(drawing.GridOn);

  ShowVertices = read.Integer("ShowVertices", 0) != 0;
  drawing.VerticesOn = ShowVertices;
  CheckShowVertexMenu(ShowVertices);

  LoadSettings();

  DefaultLibrary = read.Text("DefaultLibrary", "");
  SetPromptPaneOnTop(read.Flag("PromptPaneOnTop", false));
}

void SystemAbstract::SaveMoreSettings() {
  StoreMoreSettings();
  FlushSettings();
}

void SystemAbstract::StoreMoreSettings() {
  SettingsWriter write(*this);
  const DrawingData& drawing = *CurrentDrawing();

  WritePaneSettings();
  write.Number("DxfScale", DxfScale);
  write.Number("DxfMode", DxfMode);
  write.Flag("ShowDxfOnLoad", ShowDxfOnLoad);
  write.Text("DxfOpenScript", DxfOpenScript);
  write.Text("DxfSaveScript", DxfSaveScript);
  write.Flag("PromptPaneOnTop", IsPromptPaneOnTop());
  write.Text("DefaultLibrary", DefaultLibrary);
  write.Flag("TipOfTheDay", TipOfTheDay);
  write.Number("FileDisplayIconType", FileDisplayIconType);
  write.Number("SnapOffset1", SnapOffset1);
  write.Number("SnapOffset2", SnapOffset2);
  write.Number("OffsetDist", drawing.OffsetDistance);
  write.Number("TextAngle", TextAngle);
  write.Number("TextSize", TextSize);
  write.Number("ArrowAboutLayer", drawing.ArrowAboutLayer);
  write.Flag("MarkerNestle", drawing.MarkerArea.nestle);
  write.Flag("DisplayPlaid", drawing.PlaidPointsOn);
  write.Number("ArrowsOn", ArrowDisplay);
  write.Number("BackgroundBitmapStretch", drawing.BackgroundStretch);
  write.Flag("PrintLables", PrintLables);
  write.Flag("PrintFileName", PrintFileName);
  write.Flag("PrintAligmentMarks", PrintAligmentMarks);
  write.Flag("PrintRowsFirst", PrintRowsFirst != 0);
  write.Flag("PointName", drawing.PointNamesOn);
  write.Flag("ShowStartForm", ShowStartForm);
  write.Number("StartFormOption", StartFormOption);
}
