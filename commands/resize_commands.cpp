// Resize and Scale of the second palette: the selection is scaled about a reference
// point by dragging a corner of its box, by typed factors (F), about a new centre
// (C, back to the corner with P), or by measuring a distance and typing the length
// it should have (X, Y). Resize scales x and y apart, Scale by one factor. The work
// record and the scaling are the core's FuncResizeData; these handlers only steer it.
#include <cmath>
#include <cstdio>
#include <memory>

#include "commands/command_families.h"
#include "core/backup_type.h"
#include "core/command_palette.h"
#include "core/resize_data.h"
#include "core/select_type.h"
#include "core/system_abstract.h"
#include "model/drawing.h"
#include "model/graphics.h"
#include "model/object.h"
#include "model/tolerance.h"

namespace {

// Each "%f" is filled by WithNumbers, width first; this text and the five after it, except the
// spaced variant, are also registered as the commands' prompts.
constexpr const char* kSizeMessage = "Width of selected set is %f, height is %f";
constexpr const char* kAroundCentre = "Expand around new center point";
constexpr const char* kAroundCorner = "Expand around corner";
constexpr const char* kMeasureX = "Measure horizontal";
constexpr const char* kMeasureY = "Measure vertical";
constexpr const char* kZeroDistance = "Try again! Zero distance!";
// Measured prints this variant, with a trailing space, rather than the registered one above.
constexpr const char* kZeroDistanceShown = "Try again! Zero distance! ";

// The one work record of the two commands, and the points it refers to.
FuncResizeData ResizeData;
// Owned here from Start to ResizeCleanUp; ResizeData.Reference points into it, so both are made
// and cleared together. SparePoint is the moving end of the measuring arrow.
std::unique_ptr<PointClass> ReferencePoint;
std::unique_ptr<PointClass> SparePoint;
bool AroundCentre = false;

DrawingData* Drawing() { return SystemAbstract::CurrentDrawing(); }

void DrawXor(ObjectClass* object) {
  // Box is null before a selection is made, so a null object is skipped; a second XOR draw of the
  // same object erases it.
  if (AbstractGraphics* screen = GetScreenGraphics(); screen && object) screen->DrawObjectXor(object);
}

// The measuring arrow between the two measuring points, heads at both ends.
void DrawMeasureArrow() {
  // Drawn in XOR mode and reset to normal mode afterwards, so a call at the same two points erases
  // the arrow. ResizeMovingFour relies on this to erase, move and redraw.
  if (AbstractGraphics* screen = GetScreenGraphics(); screen && SparePoint) {
    screen->SetXorMode(1);
    screen->DrawArrowLine(ResizeData.MeasureX, ResizeData.MeasureY, SparePoint->x, SparePoint->y, 0.25, 2);
    screen->SetXorMode(0);
  }
}

// The translated text with each "%f" replaced by the next number at three decimals.
AnsiString WithNumbers(TFunction* command, const char* text, double first, double second) {
  // The text is translated first, then filled in order and stopping at the first missing "%f". For
  // example, width 2.5 and height 1 give "...width of selected set is 2.500, height is 1.000".
  AnsiString out = SystemObject->TranslateWithCommand(command, text);
  for (double value : {first, second}) {
    const auto at = out.find("%f");
    if (at == AnsiString::npos) break;
    char number[64];
    std::snprintf(number, sizeof number, "%.3f", value);
    out.replace(at, 2, number);
  }
  return out;
}

// A helper object in the drawing whose four corners run from the lower left through lower right
// and upper right to upper left; ResizeCleanUp unlinks and deletes it.
ObjectClass* MakeBox(const char* name, double left, double bottom, double right, double top) {
  ObjectClass* box = Drawing()->AddHelperObject(name);
  box->AddPoint(left, bottom, 'L');
  box->AddPoint(right, bottom, 'L');
  box->AddPoint(right, top, 'L');
  box->AddPoint(left, top, 'L');
  return box;
}

// The selected objects back to their unscaled state, the factors 1.
void BackToUnscaled() {
  // Called before C, X or Y, so the new centre or measurement starts from the original geometry.
  // Box is erased, then reset from BoxCopy at factor 1 about the reference point.
  DrawXor(ResizeData.Box);
  ResizeData.ScaleX = ResizeData.ScaleY = 1.0;
  if (ResizeData.Box && ResizeData.BoxCopy && ReferencePoint)
    ResizeData.TransformObject(ResizeData.Box, ResizeData.BoxCopy, *ReferencePoint, 1.0, 1.0);
  // The backup made in ResizeSelOne holds each selected object with its copy; a pair missing
  // either is skipped, and each object is redrawn after it is reset from its copy.
  BackupType* snapshot = ResizeData.Command ? ResizeData.Command->SelectionOne.Backup : nullptr;
  if (snapshot == nullptr || !ReferencePoint) return;
  for (const TwoObjectPointers& pair : snapshot->Pairs()) {
    if (pair.Object == nullptr || pair.ObjectCopy == nullptr) continue;
    DrawXor(pair.Object);
    ResizeData.TransformObject(pair.Object, pair.ObjectCopy, *ReferencePoint, 1.0, 1.0);
    DrawXor(pair.Object);
  }
}

// Scale passes proportional true, Resize false. Both points are made afresh for each run, and the
// boxes stay null until a selection is made.
void Start(TFunction* sender, bool proportional) {
  ResizeData.Proportional = proportional;
  ResizeData.Command = sender;
  ReferencePoint = std::make_unique<PointClass>(0.0, 0.0, 'L');
  SparePoint = std::make_unique<PointClass>(0.0, 0.0, 'L');
  ResizeData.Reference = ReferencePoint.get();
  ResizeData.Box = ResizeData.BoxCopy = nullptr;
  AroundCentre = false;
  ResizeData.ScaleX = ResizeData.ScaleY = 1.0;
  ResizeData.FactorX = ResizeData.FactorY = 1.0;
}

void ResizeStart(TFunction* sender, bool&) { Start(sender, false); }
void ScaleStart(TFunction* sender, bool&) { Start(sender, true); }

void ResizeSelOne(TFunction* sender, SelBackup& selOne, bool& error) {
  if (selOne.Tool == nullptr) {
    error = true;
    return;
  }
  // Extents are computed fresh for each object; with no objects selected, the box stays at zero
  // size at the origin.
  bool first = true;
  double left = 0, bottom = 0, right = 0, top = 0;
  for (ObjectClass* object : selOne.Tool->SelectedObjects()) {
    ComputeObjectExtent(object->extent, object);
    const ObjectExtent& e = object->extent;
    left = first ? e.left : std::min(left, e.left);
    bottom = first ? e.bottom : std::min(bottom, e.bottom);
    right = first ? e.right : std::max(right, e.right);
    top = first ? e.top : std::max(top, e.top);
    first = false;
  }
  ResizeData.MinX = left;
  ResizeData.MinY = bottom;
  ResizeData.MaxX = right;
  ResizeData.MaxY = top;
  // For example, left 1 and right 4 give a width of 3.
  ResizeData.BoxWidth = right - left;
  ResizeData.BoxHeight = top - bottom;
  // BoxCopy keeps the box as selected, while Box is the one that gets scaled and is shown in the
  // guide colour; both are drawn in XOR.
  ResizeData.BoxCopy = MakeBox("BOUNDARY-BOX", left, bottom, right, top);
  ResizeData.Box = MakeBox("BOUNDARY-BOX-1", left, bottom, right, top);
  if (AbstractGraphics* screen = GetScreenGraphics()) ResizeData.Box->color = screen->GuideColor();
  DrawXor(ResizeData.BoxCopy);
  DrawXor(ResizeData.Box);
  SystemObject->PrintLine(WithNumbers(sender, kSizeMessage, SystemObject->ToDisplayUnits(ResizeData.BoxWidth, false),
                                      SystemObject->ToDisplayUnits(ResizeData.BoxHeight, false)));
  // The reference starts at the lower left corner, the same point that the P key restores from
  // MinX and MinY.
  ReferencePoint->x = left;
  ReferencePoint->y = bottom;
  SystemObject->SetIconPage(3);
  selOne.Tool->MarkSelectedObjects(false);
  // The old backup is replaced by a snapshot of the current selection, which supplies the pairs
  // that BackToUnscaled reads.
  delete selOne.Backup;
  selOne.Backup = new BackupType(selOne.Tool, false);
}

// The result is recorded only on a click; a move passes false.
void DragTo(double x, double y, bool record) {
  ResizeData.CursorX = x;
  ResizeData.CursorY = y;
  ResizeData.ResizeToCursor(record);
}

void ResizeMovingOne(TFunction*, double& x, double& y, SelBackup&, SelBackup&, SelBackup&, bool&) { DragTo(x, y, false); }
void ResizeInputOne(TFunction*, double& x, double& y, SelBackup&, SelBackup&, SelBackup&, bool&) { DragTo(x, y, true); }

// Keys work in either case. Any other key returns without setting processed. C jumps to step 3, P
// back to step 1, and X or Y to step 6, while F sets error if asking for factors fails.
void ResizeAccelOne(TFunction* sender, char& key, bool& processed, bool& error) {
  switch (key) {
    case 'C':
    case 'c':
      BackToUnscaled();
      SystemObject->PrintCommandText(sender, kAroundCentre);
      AroundCentre = true;
      sender->FlowIndex = 3;
      break;
    case 'P':
    case 'p':
      SystemObject->PrintCommandText(sender, kAroundCorner);
      AroundCentre = false;
      ReferencePoint->x = ResizeData.MinX;
      ReferencePoint->y = ResizeData.MinY;
      sender->FlowIndex = 1;
      break;
    case 'F':
    case 'f':
      if (!ResizeData.AskScaleFactors()) error = true;
      break;
    case 'X':
    case 'x':
    case 'Y':
    case 'y': {
      BackToUnscaled();
      // The axis is stored in upper case because Measured compares it only with 'X'.
      ResizeData.Axis = (key == 'X' || key == 'x') ? 'X' : 'Y';
      SystemObject->PrintCommandText(sender, ResizeData.Axis == 'X' ? kMeasureX : kMeasureY);
      if (sender->SelectionOne.Tool) sender->SelectionOne.Tool->MarkSelectedObjects(true);
      sender->FlowIndex = 6;
      break;
    }
    default:
      return;
  }
  processed = true;
}

// A new centre: the reference point, then dragging again about it.
void ResizeInputTwo(TFunction*, double& x, double& y, SelBackup&, SelBackup&, SelBackup&, bool&) {
  // Later drags in step 1 scale about this point instead of the corner.
  ReferencePoint->x = x;
  ReferencePoint->y = y;
}

void ResizeInputThree(TFunction*, double& x, double& y, SelBackup&, SelBackup&, SelBackup&, bool&) {
  // The arrow starts with zero length, since SparePoint equals the first point; the first move's
  // erase then removes it.
  ResizeData.MeasureX = x;
  ResizeData.MeasureY = y;
  SparePoint->x = x;
  SparePoint->y = y;
  DrawMeasureArrow();
}

void ResizeMovingFour(TFunction*, double& x, double& y, SelBackup&, SelBackup&, SelBackup&, bool&) {
  DrawMeasureArrow();
  SparePoint->x = x;
  SparePoint->y = y;
  DrawMeasureArrow();
}

// The measured length and the one it should have: x, y or both factors.
void Measured(TFunction* sender, double x, double y, bool proportional, bool& error) {
  // Only the chosen axis counts. For example, axis X with points at x 2 and x 5 measures 3, and a
  // new distance of 6 gives a factor of 2. Resize sets FactorX to 2 and FactorY to 1, while Scale
  // sets both to 2. The equality test before this point keeps the division from being by zero.
  const bool horizontal = ResizeData.Axis == 'X';
  const double measured = horizontal ? std::fabs(x - ResizeData.MeasureX) : std::fabs(y - ResizeData.MeasureY);
  if (NearlyEqual(horizontal ? x : y, horizontal ? ResizeData.MeasureX : ResizeData.MeasureY, 0)) {
    SystemObject->PrintCommandText(sender, kZeroDistanceShown);
    error = true;
    return;
  }
  if (!ResizeData.AskNewDistance(x, y)) {
    error = true;
    return;
  }
  const double factor = ResizeData.NewDistance / measured;
  ResizeData.FactorX = proportional || horizontal ? factor : 1.0;
  ResizeData.FactorY = proportional || !horizontal ? factor : 1.0;
  if (!ResizeData.ApplyScaleFactors()) error = true;
}

void ResizeInputFour(TFunction* sender, double& x, double& y, SelBackup&, SelBackup&, SelBackup&, bool& error) {
  Measured(sender, x, y, false, error);
}

void ScaleInputFour(TFunction* sender, double& x, double& y, SelBackup&, SelBackup&, SelBackup&, bool& error) {
  Measured(sender, x, y, true, error);
}

void ResizeCleanUp(TFunction*, bool&) {
  DrawingData* drawing = Drawing();
  // Each pointer is nulled whether or not it could be deleted, so a later run never sees a stale
  // box.
  for (ObjectClass** box : {&ResizeData.Box, &ResizeData.BoxCopy}) {
    if (*box != nullptr && drawing != nullptr) {
      drawing->UnlinkObject(*box);
      delete *box;
    }
    *box = nullptr;
  }
  // Reference is cleared before its point is freed, so no pointer into the freed point remains.
  ResizeData.Reference = nullptr;
  ReferencePoint.reset();
  SparePoint.reset();
  ResizeData.Command = nullptr;
}

}  // namespace

void AddResizeCommands(CommandPalette& palette) {
  // The two commands share all the state above and differ only in help number, proportional flag
  // and step-four handler.
  for (const char* name : {"Resize", "Scale"}) {
    const bool scale = AnsiString(name) == "Scale";
    TFunction& command =
        palette.Add({.name = name,
                     .flow = fResize,
                     .option = {fHideNoObj},
                     .selOne = fSelectObj,
                     .movingOnePrompt = "Enter point (C/P = center, F = scale factor, X/Y = measure) :",
                     .movingTwoPrompt = "Enter new center point :",
                     .movingThreePrompt = "Take measurement between which two points? :",
                     .movingFourPrompt = "Second point for measurement :",
                     .prompts = {kSizeMessage, kAroundCentre, kAroundCorner, kMeasureX, kMeasureY, kZeroDistance},
                     .help = scale ? 53080 : 53090,
                     .repeat = true,
                     .refreshWhenDone = true,
                     .changedWhenDone = true});
    command.OnStart = scale ? TMyNoInput(ScaleStart) : TMyNoInput(ResizeStart);
    command.OnSelOne = ResizeSelOne;
    command.OnMovingOne = ResizeMovingOne;
    command.OnInputOne = ResizeInputOne;
    command.OnAccelOne = ResizeAccelOne;
    command.OnInputTwo = ResizeInputTwo;
    command.OnInputThree = ResizeInputThree;
    command.OnMovingFour = ResizeMovingFour;
    command.OnInputFour = scale ? TMyMouseEvent(ScaleInputFour) : TMyMouseEvent(ResizeInputFour);
    command.OnCleanUp = ResizeCleanUp;
  }
}
