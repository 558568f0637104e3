// Line, Dim, DimSettings, Grid and SnapMode (second palette). Line and Dim build
// their object in the command's working object, which the core keeps at Done and
// drops at a cancel.
#include "commands/line_commands.h"

#include "commands/command_families.h"
#include "commands/palettes.h"
#include "commands/poly_command.h"
#include "commands/rubber_band.h"
#include "core/command_palette.h"
#include "core/dialog_abs.h"
#include "core/system_abstract.h"
#include "model/drawing.h"
#include "model/drawing_interface.h"
#include "model/object.h"

// The rubber band of a line shows its moving end and the point marks; the first
// image is drawn at the first click so that each later update finds it to erase.
void LineInputOne(TFunction* command, double x, double y) {
  // A line already begun keeps its work object, so a repeated first input never adds a second pair
  // of points.
  if (command->Obj[0]) return;
  // Both points start at the click, so the band begins as a line of zero length until the mouse
  // moves.
  AddWorkPoints(command, 2, 'P', x, y);
  // When no work object could be made there is nothing to mark or draw.
  if (!command->Obj[0]) return;
  // The end point is typed 'O', as the last point of each object these commands build.
  command->Obj[0]->LastPoint()->type = 'O';
  DrawTailXor(command->Obj[0], true);
}

void LineMovingTwo(TFunction* command, double x, double y) {
  ObjectClass* line = command->Obj[0];
  // With fewer than two points InputOne made no line, and a move then does nothing.
  if (!line || line->PointCount() < 2) return;
  // The end moves inside RedrawTail's lambda, so the image drawn before the move is the one
  // erased.
  RedrawTail(line, true, [&] {
    line->LastPoint()->x = x;
    line->LastPoint()->y = y;
  });
}

// The second click fixes the end where the move puts it; the core's Done then keeps the line.
void LineInputTwo(TFunction* command, double x, double y) { LineMovingTwo(command, x, y); }

namespace {

// Smallest and largest grid spacing, in display units.
constexpr double kGridSpacingMin = 0.001;
// The dialog value is checked against these bounds as entered, and the refusal names cm or inches
// by the unit shown.
constexpr double kGridSpacingMax = 10000.0;

void OnLineInputOne(TFunction* sender, double& x, double& y, SelBackup&, SelBackup&, SelBackup&,
                    bool&) {
  LineInputOne(sender, x, y);
}
void OnLineMovingTwo(TFunction* sender, double& x, double& y, SelBackup&, SelBackup&,
                     SelBackup&, bool&) {
  LineMovingTwo(sender, x, y);
}
void OnLineInputTwo(TFunction* sender, double& x, double& y, SelBackup&, SelBackup&, SelBackup&,
                    bool&) {
  LineInputTwo(sender, x, y);
}

// A dimension's points are the second measured point, the first and the label's
// place; the first click puts all three at A and each later step moves its own.
void DimInputOne(TFunction* sender, double& x, double& y, SelBackup&, SelBackup&, SelBackup&,
                 bool&) {
  // A dimension already begun is not restarted by a repeated first input.
  if (sender->Obj[0]) return;
  AddWorkPoints(sender, 3, 'D', x, y);
  ObjectClass* dim = sender->Obj[0];
  if (!dim) return;
  // All three points made at the click now belong to a dimension object of kind 'A'.
  dim->SetType('D');
  dim->DimType = 'A';
  // The first image is drawn here so that each later RedrawOwnColour finds it to erase.
  DrawOwnColourXor(dim);
}

// Moves one point between RedrawOwnColour's erase and redraw, keeping the xor image in step.
void MovePoint(ObjectClass* dim, PointClass* point, double x, double y) {
  RedrawOwnColour(dim, [&] {
    point->x = x;
    point->y = y;
  });
}

void DimMovingTwo(TFunction* sender, double& x, double& y, SelBackup&, SelBackup&, SelBackup&,
                  bool&) {
  // During step two the first point, the second measured point, follows the mouse while the others
  // stay at the first click.
  if (ObjectClass* dim = sender->Obj[0]) MovePoint(dim, dim->FirstPoint(), x, y);
}

void DimInputTwo(TFunction* sender, double& x, double& y, SelBackup&, SelBackup&, SelBackup&,
                 bool&) {
  ObjectClass* dim = sender->Obj[0];
  if (!dim) return;
  RedrawOwnColour(dim, [&] {
    // The second click fixes the second measured point and also puts the label's point there, so
    // step three drags the label from that place.
    dim->FirstPoint()->x = dim->LastPoint()->x = x;
    dim->FirstPoint()->y = dim->LastPoint()->y = y;
  });
}

void DimMovingThree(TFunction* sender, double& x, double& y, SelBackup&, SelBackup&,
                    SelBackup&, bool&) {
  // The same handler serves step three's input, so the final click fixes the label's point where
  // the mouse is.
  if (ObjectClass* dim = sender->Obj[0]) MovePoint(dim, dim->LastPoint(), x, y);
}

// A cancelled dialog cancels the command: nothing changed, the drawing is not marked.
void DimSettingsStart(TFunction*, bool& error) {
  if (!SystemObject->AskDimensionSettings()) error = true;
}

void GridStart(TFunction* sender, bool& error) {
  DrawingData* drawing = SystemAbstract::CurrentDrawing();
  if (!drawing) {
    error = true;
    return;
  }
  // The dialog opens on the current spacing; a cancel leaves it unchanged.
  double spacing = drawing->GridSpacing;
  DialogService->DialogBegin("Grid");
  DialogService->DialogAddDouble("Grid Spacing:", spacing);
  if (!DialogService->DialogRun()) {
    error = true;
    return;
  }
  const bool metric = SystemObject->IsMetric();
  // The negated test also refuses NaN; a spacing of 0.0005, for example, fails the lower bound,
  // prints the message and keeps the old spacing.
  if (!(spacing >= kGridSpacingMin && spacing <= kGridSpacingMax)) {
    SystemObject->PrintCommandText(sender, metric ? "Grid must be between .001 and 10,000 cm"
                                                  : "Grid must be between .001 and 10,000 inches");
    error = true;
    return;
  }
  // Setting a spacing also turns a hidden grid on, and tells the notifier when there is one.
  if (!drawing->GridShown()) {
    drawing->GridOn = true;
    if (DrawingNotifier) DrawingNotifier->GridChanged(true);
  }
  if (metric)
    SystemObject->PrintCommandFormatted(sender, "Grid set to %f cm", spacing);
  else
    SystemObject->PrintCommandFormatted(sender, "Grid set to %f inches", spacing);
  // The spacing is stored only after it passed the check and the message was printed.
  drawing->GridSpacing = spacing;
}

void SnapModeStart(TFunction*, bool&) { SystemObject->ChangeSnapMode(); }

}  // namespace

void AddLineCommands(CommandPalette& palette) {
  TFunction& line = palette.Add({.name = "Line",
                                 .flow = fMoveMove,
                                 .movingOnePrompt = "First point : ",
                                 .movingTwoPrompt = "Enter end point : ",
                                 .help = 52050,
                                 .repeat = true,
                                 .refreshWhenDone = true,
                                 .changedWhenDone = true});
  // Line and Dim both start with the handler THomeFunctions::RectStart.
  line.OnStart = THomeFunctions::RectStart;
  line.OnInputOne = OnLineInputOne;
  line.OnMovingTwo = OnLineMovingTwo;
  line.OnInputTwo = OnLineInputTwo;

  TFunction& dim = palette.Add({.name = "Dim",
                                .flow = fMoveMoveMove,
                                .movingOnePrompt = "Select first point : ",
                                .movingTwoPrompt = "Select second point : ",
                                .movingThreePrompt = "Location for label :",
                                .help = 31120,
                                .repeat = true,
                                .refreshWhenDone = true,
                                .changedWhenDone = true});
  dim.OnStart = THomeFunctions::RectStart;
  dim.OnInputOne = DimInputOne;
  dim.OnMovingTwo = DimMovingTwo;
  dim.OnInputTwo = DimInputTwo;
  dim.OnMovingThree = DimMovingThree;
  // Step three's moving and input share one handler, so the label ends where the last click put
  // it.
  dim.OnInputThree = DimMovingThree;

  TFunction& settings = palette.Add({.name = "DimSettings",
                                     .help = 41380,
                                     .refreshWhenDone = true,
                                     .changedWhenDone = true});
  settings.OnStart = DimSettingsStart;

  // The prompts hold the exact texts that GridStart prints.
  TFunction& grid = palette.Add({.name = "Grid",
                                 .prompts = {"Grid set to %f cm", "Grid set to %f inches",
                                             "Grid must be between .001 and 10,000 cm",
                                             "Grid must be between .001 and 10,000 inches"},
                                 .help = 55010,
                                 .refreshWhenDone = true});
  grid.OnStart = GridStart;

  // SnapMode has no flow and no refresh or changed flags: its start only switches the snap mode.
  TFunction& snap = palette.Add({.name = "SnapMode", .help = 25350});
  snap.OnStart = SnapModeStart;
}
