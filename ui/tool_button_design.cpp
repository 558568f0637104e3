/*
 * Holds the fixed design of the tool buttons, as a table of 142 rows kept in one order. Each row
 * gives a name, a command text, a key character, a mask of the icon pages the button stands on, a
 * number, a flag and a ButtonAction. ToolButtonDesigns and IconPaneGroupLabels hand out the two
 * tables as spans over static storage. DesignedButtonHint gives a row's hint text: a fixed hint
 * for a few names, and otherwise one built from the name's words.
 */
#include "ui/tool_button_design.h"

#include <array>
#include <cctype>
#include <string_view>

namespace {

// Icon pages.
constexpr unsigned kRun = 1u << 0;
// Each page is one bit, so a row can stand on several pages by or-ing them. SaveButton's kMain |
// kArrangeMarker is 128 | 256 = 384.
constexpr unsigned kSelectObject = 1u << 1;
constexpr unsigned kSelectPoint = 1u << 2;
constexpr unsigned kResize = 1u << 3;
constexpr unsigned kZoom = 1u << 4;
constexpr unsigned kMarkerMove = 1u << 5;
constexpr unsigned kLastMarkerMove = 1u << 6;
constexpr unsigned kMain = 1u << 7;
constexpr unsigned kArrangeMarker = 1u << 8;
// The view buttons stand on every page but the drafting and the marker page.
constexpr unsigned kView =
    kRun | kSelectObject | kSelectPoint | kResize | kZoom | kMarkerMove | kLastMarkerMove;
// kEvery has all nine bits set (511), and HelpButton is the only row that uses it.
constexpr unsigned kEvery = kView | kMain | kArrangeMarker;

// One-letter aliases keep the rows short: R is Runs, K is Key, H is Handler and N is Nothing.
constexpr ButtonAction R = ButtonAction::Runs;
constexpr ButtonAction K = ButtonAction::Key;
constexpr ButtonAction H = ButtonAction::Handler;
constexpr ButtonAction N = ButtonAction::Nothing;

// The rows run in this order: the main-page buttons, the user buttons (command "None", numbers
// 2000 to 2019), the buttons shared with the marker page, the keyed page buttons, and the view
// buttons. The fifth column is not unique: 290 is used by both ToggleGridButton and
// RotateCCWButton, and 332 by both RedoButton and PanPrevButton. As the table stands, no two rows
// that share a page share a key character. For example, 'C' appears only on kResize and on
// kMarkerMove, which are different pages. RotateMarkerButton has the mask 0, so it stands on no
// page.
constexpr ToolButtonDesign kButtons[] = {
    {"NewButton", "new", 0, kMain, 2, false, R},
    {"OpenButton", "Open", 0, kMain, 4, false, R},
    {"MergeButton", "Merge", 0, kMain, 6, true, R},
    {"MacroButton", "Macro", 0, kMain, 8, false, R},
    {"TextButton", "Text", 0, kMain, 38, false, R},
    {"PolyButton", "Poly", 0, kMain, 40, false, R},
    {"LineButton", "Line", 0, kMain, 42, false, R},
    {"RectButton", "Rect", 0, kMain, 44, false, R},
    {"CircleButton", "Circle", 0, kMain, 46, false, R},
    {"DimButton", "Dim", 0, kMain, 48, false, R},
    {"CompassButton", "Compass", 0, kMain, 50, true, R},
    {"DotButton", "Dot", 0, kMain, 52, true, R},
    {"ContinueButton", "Continue", 0, kMain, 54, true, R},
    {"RightAngleButton", "RightAngle", 0, kMain, 56, true, R},
    {"OffsetButton", "Offset", 0, kMain, 59, false, R},
    {"SeamAllowanceButton", "SeamAllowance", 0, kMain, 60, true, R},
    {"FacingButton", "Facing", 0, kMain, 62, true, R},
    {"CurvedFacingButton", "CurvedFacing", 0, kMain, 64, true, R},
    {"PleatButton", "Pleat", 0, kMain, 66, true, R},
    {"HalfPleatButton", "HalfPleat", 0, kMain, 68, true, R},
    {"ButtonLineButton", "ButtonLine", 0, kMain, 70, true, R},
    {"DartButton", "Dart", 0, kMain, 72, true, R},
    {"MoveButton", "Move", 0, kMain, 80, false, R},
    {"CopyButton", "Copy", 0, kMain, 82, false, R},
    {"MirrorButton", "Mirror", 0, kMain, 84, false, R},
    {"ReflectButton", "Reflect", 0, kMain, 86, false, R},
    {"RotateButton", "Rotate", 0, kMain, 88, false, R},
    {"EraseButton", "Erase", 0, kMain, 90, false, R},
    {"CutButton", "Cut", 0, kMain, 92, false, R},
    {"JoinButton", "Join", 0, kMain, 94, false, R},
    {"FlipHorzButton", "FlipHorz", 0, kMain, 104, true, R},
    {"FlipVertButton", "FlipVert", 0, kMain, 106, true, R},
    {"ScaleButton", "scale", 0, kMain, 108, false, R},
    {"ResizeButton", "resize", 0, kMain, 110, false, R},
    {"CloseObjButton", "CloseObj", 0, kMain, 114, true, R},
    {"AddVertexButton", "AddVertex", 0, kMain, 120, true, R},
    {"DelVertexButton", "DelVertex", 0, kMain, 124, true, R},
    {"MoveVertexButton", "MoveVertex", 0, kMain, 126, true, R},
    {"DeleteSegmentButton", "DeleteSegment", 0, kMain, 130, true, R},
    {"DivideSegmentButton", "DivideSegment", 0, kMain, 132, true, R},
    {"CornerVertexButton", "CornerVertex", 0, kMain, 134, true, R},
    {"RoundVertexButton", "RoundVertex", 0, kMain, 136, true, R},
    {"AlignXButton", "AlignX", 0, kMain, 138, true, R},
    {"AlignYButton", "AlignY", 0, kMain, 140, true, R},
    {"NotchButton", "Notch", 0, kMain, 144, true, R},
    {"NotchDirButton", "NotchDir", 0, kMain, 146, true, R},
    {"CreateSymbolButton", "CreateSymbol", 0, kMain, 150, true, R},
    {"InsertButton", "Insert", 0, kMain, 152, true, R},
    {"SelectLibraryButton", "SelectLibrary", 0, kMain, 154, true, R},
    {"PurgeButton", "Purge", 0, kMain, 156, true, R},
    {"ExplodeButton", "Explode", 0, kMain, 158, true, R},
    {"GroupButton", "Group", 0, kMain, 160, false, R},
    {"UngroupButton", "Ungroup", 0, kMain, 162, false, R},
    {"GradeButton", "Grade", 0, kMain, 180, true, R},
    {"LoadGradingTableButton", "LoadGradingTable", 0, kMain, 182, true, R},
    {"SaveGradingTableButton", "SaveGradingTable", 0, kMain, 184, true, R},
    {"AddArrowButton", "AddArrow", 0, kMain, 188, true, R},
    {"AddTackButton", "AddTack", 0, kMain, 190, true, R},
    {"CopyArrowButton", "CopyArrow", 0, kMain, 192, true, R},
    {"MoveArrowButton", "MoveArrow", 0, kMain, 194, true, R},
    {"InterpArrowButton", "InterpArrow", 0, kMain, 196, true, R},
    {"EditArrowButton", "EditArrow", 0, kMain, 200, true, R},
    {"LayerButton", "Layer", 0, kMain, 212, true, R},
    {"MeasButton", "Meas", 0, kMain, 224, true, R},
    {"EditMeasButton", "EditMeas", 0, kMain, 226, true, R},
    {"CopyMeasButton", "CopyMeas", 0, kMain, 228, true, R},
    {"SetColorButton", "SetColor", 0, kMain, 246, true, R},
    {"PatternButton", "Pattern", 0, kMain, 248, true, R},
    {"ToggleGridButton", "ToggleGrid", 0, kMain, 290, true, R},
    {"TogglePrintAreaButton", "TogglePrintArea", 0, kMain, 292, true, R},
    {"ToggleYardageButton", "ToggleYardage", 0, kMain, 294, true, R},
    {"ShowVertexButton", "ShowVertex", 0, kMain, 296, true, R},
    {"ToFrontButton", "ToFront", 0, kMain, 346, true, R},
    {"ToBackButton", "ToBack", 0, kMain, 348, true, R},
    {"CalculatorButton", "Calculator", 0, kMain, 364, false, R},
    {"UserButton1", "None", 0, kMain, 2000, true, R},
    {"UserButton2", "None", 0, kMain, 2001, true, R},
    {"UserButton3", "None", 0, kMain, 2002, true, R},
    {"UserButton4", "None", 0, kMain, 2003, true, R},
    {"UserButton5", "None", 0, kMain, 2004, true, R},
    {"UserButton6", "None", 0, kMain, 2005, true, R},
    {"UserButton7", "None", 0, kMain, 2006, true, R},
    {"UserButton8", "None", 0, kMain, 2007, true, R},
    {"UserButton9", "None", 0, kMain, 2008, true, R},
    {"UserButton10", "None", 0, kMain, 2009, true, R},
    {"UserButton11", "None", 0, kMain, 2010, true, R},
    {"UserButton12", "None", 0, kMain, 2011, true, R},
    {"UserButton13", "None", 0, kMain, 2012, true, R},
    {"UserButton14", "None", 0, kMain, 2013, true, R},
    {"UserButton15", "None", 0, kMain, 2014, true, R},
    {"UserButton16", "None", 0, kMain, 2015, true, R},
    {"UserButton17", "None", 0, kMain, 2016, true, R},
    {"UserButton18", "None", 0, kMain, 2017, true, R},
    {"UserButton19", "None", 0, kMain, 2018, true, R},
    {"UserButton20", "None", 0, kMain, 2019, true, R},
    {"SaveButton", "Save", 0, kMain | kArrangeMarker, 10, false, R},
    {"PrintButton", "print", 0, kMain | kArrangeMarker, 18, false, R},
    {"ZoomButton", "Zoom", 0, kMain | kArrangeMarker, 312, false, R},
    {"UndoButton", "Undo", 0, kMain | kArrangeMarker, 330, false, R},
    {"RedoButton", "Redo", 0, kMain | kArrangeMarker, 332, false, R},
    {"ArrangeButton", "Arrange", 0, kArrangeMarker, 250, false, R},
    {"PackLeftButton", "PackLeft", 0, kArrangeMarker, 266, false, R},
    {"PackDownButton", "PackDown", 0, kArrangeMarker, 268, false, R},
    {"PackUpButton", "PackUp", 0, kArrangeMarker, 270, false, R},
    {"ScaleFactorButton", "", 'F', kResize, 280, false, K},
    {"ScaleCenterButton", "", 'P', kResize, 282, false, K},
    {"ScalePointButton", "", 'C', kResize, 284, false, K},
    {"ScaleHorizontalButton", "", 'X', kResize, 286, false, K},
    {"ScaleVerticalButton", "", 'Y', kResize, 288, false, K},
    {"RotateCCWButton", "", '1', kMarkerMove, 290, false, K},
    {"RotateCWButton", "", '2', kMarkerMove, 292, false, K},
    {"RotateRightButton", "", 'C', kMarkerMove, 296, false, K},
    {"RotateLeftButton", "", 'X', kMarkerMove, 298, false, K},
    {"FlipHorzMarkerButton", "", '+', kMarkerMove, 300, false, K},
    {"FlipVertMarkerButton", "", '-', kMarkerMove, 302, false, K},
    {"QuickPackDown", "", 'D', kMarkerMove | kLastMarkerMove, 1004, false, K},
    {"QuickPackUp", "", 'U', kMarkerMove | kLastMarkerMove, 1006, false, K},
    {"QuickPackLeft", "", 'L', kMarkerMove | kLastMarkerMove, 1008, false, K},
    {"PanPrevButton", "PanPrev", 'P', kZoom, 332, false, K},
    {"PanMouseButton", "PanMouse", 'N', kZoom, 334, false, K},
    {"ZoomFactorButton", "ZoomFactor", 'F', kZoom, 336, false, K},
    {"SelectAllButton", "", 'A', kSelectObject | kSelectPoint, 432, false, K},
    {"SelectWindowButton", "", 'W', kSelectObject | kSelectPoint, 436, false, K},
    {"NoSnapButton", "", 0, kView, 400, false, H},
    {"SnapGridButton", "", 0, kView & ~kLastMarkerMove, 402, false, H},
    {"SnapEndButton", "", 0, kView, 404, false, H},
    {"SnapNearestButton", "", 0, kView, 406, false, H},
    {"SnapOrthoButton", "", 0, kView, 408, false, H},
    {"SnapCenterButton", "", 0, kView, 410, false, H},
    {"SnapIntersectButton", "", 0, kView, 412, false, H},
    {"SnapOffsetButton", "", 0, kView, 414, false, H},
    {"SnapMeasureButton", "", 0, kView, 416, false, H},
    {"PanUpButton", "", 0, kView, 418, false, H},
    {"PanDownButton", "", 0, kView, 420, false, H},
    {"SnapLeftButton", "", 0, kView, 422, false, H},
    {"SnapRightButton", "", 0, kView, 424, false, H},
    {"ZoomInButton", "", 0, kView, 426, false, H},
    {"ZoomOutButton", "", 0, kView, 428, false, H},
    {"ZoomAllButton", "", 'A', kRun | kZoom | kMarkerMove | kLastMarkerMove, 430, false, H},
    {"ZoomWindowButton", "", 'W', kRun | kZoom, 434, false, N},
    {"HelpButton", "", 0, kEvery, 360, false, H},
    {"RotateMarkerButton", "", 0, 0, 294, false, N},
};

// IconPaneGroupLabels returns these eleven labels in this order.
constexpr const char* kGroupLabels[] = {"Marker", "Grading", "InBetweens", "Symbol",
                                        "Settings", "View", "Points", "Edit",
                                        "Draw", "File", "MISC"};

// The build fails when a row is added or removed, until this count is changed to match.
static_assert(std::size(kButtons) == 142);

}  // namespace

// The span points into the static table, so it stays valid for the whole run.
std::span<const ToolButtonDesign> ToolButtonDesigns() { return kButtons; }

std::span<const char* const> IconPaneGroupLabels() { return kGroupLabels; }

namespace {

// The hints that say more than the name: the snap and pan buttons are named after
// older uses of their places.
constexpr struct {
  // A string_view compares contents, so a name given as a separate const char* still matches.
  // Comparing two plain const char* values would only compare pointers.
  std::string_view name;
  const char* hint;
} kHints[] = {
    {"NoSnapButton", "Snap Off"},
    {"SnapGridButton", "Snap to Grid"},
    {"SnapEndButton", "Snap to End Point"},
    {"SnapNearestButton", "Snap to Nearest"},
    {"SnapOrthoButton", "Snap Ortho"},
    {"SnapCenterButton", "Snap to Mid Point"},
    {"SnapIntersectButton", "Snap to Intersection"},
    {"SnapOffsetButton", "Snap to Offset"},
    {"SnapMeasureButton", "Snap to Measured Distance"},
    {"SnapLeftButton", "Pan Left"},
    {"SnapRightButton", "Pan Right"},
    {"RotateCCWButton", "Rotate Counter-clockwise"},
    {"RotateCWButton", "Rotate Clockwise"},
    {"FlipHorzMarkerButton", "Flip Horizontal"},
    {"FlipVertMarkerButton", "Flip Vertical"},
    {"PanMouseButton", "Pan with Mouse"},
    {"PanPrevButton", "Previous View"},
};

}  // namespace

std::string DesignedButtonHint(const ToolButtonDesign& design) {
  // The fixed hints win, so, for example, SnapLeftButton gets "Pan Left" rather than "Snap Left".
  const std::string_view name = design.Name;
  for (const auto& entry : kHints)
    if (entry.name == name) return entry.hint;
  std::string_view stem = name;
  // "Button" is stripped only from a longer name, so a name that is exactly "Button" stays whole.
  // "UserButton10" does not end in "Button" and keeps its middle word.
  if (stem.size() > 6 && stem.substr(stem.size() - 6) == "Button") stem.remove_suffix(6);
  std::string hint;
  for (std::size_t i = 0; i < stem.size(); ++i) {
    // The cast to unsigned char keeps isupper and islower defined for bytes above 127.
    const bool upper = std::isupper(static_cast<unsigned char>(stem[i]));
    const bool afterLower = i > 0 && std::islower(static_cast<unsigned char>(stem[i - 1]));
    // A space goes only where an uppercase letter follows a lowercase one.
    // "LoadGradingTableButton" becomes "Load Grading Table", "AlignXButton" becomes "Align X", and
    // "UserButton10" becomes "User Button10".
    if (i > 0 && upper && afterLower) hint += ' ';
    hint += stem[i];
  }
  return hint;
}
