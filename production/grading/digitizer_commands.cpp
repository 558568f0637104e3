// ToggleDigitizer, ConfigureDigitizer, DrawAlign and SetDigitizerOrigin.
#include "production/grading/digitizer_commands.h"

#include <cmath>

#include "core/command_palette.h"
#include "core/dialog_abs.h"
#include "core/system_abstract.h"
#include "model/drawing.h"
#include "model/graphics.h"
#include "model/object.h"
#include "model/tolerance.h"

namespace {

// Degrees and radians convert with this value in the alignment formulas.
constexpr double kAlignPi = 3.14159;

// Scratch of the alignment commands: X[kMode] the mode flag found at Start (1 on),
// (X, Y)[kScreen] the first screen point, (X, Y)[kTablet] the raw tablet position.
constexpr int kMode = 1;
constexpr int kScreen = 0;
constexpr int kTablet = 2;

SystemAbstract* System() { return SystemObject; }

// XOR drawing the same object twice puts the screen back. The helpers below draw once to show a
// line and once more to erase it.
void DrawXor(ObjectClass* object) {
  if (AbstractGraphics* screen = GetScreenGraphics(); screen && object) screen->DrawObjectXor(object);
}

// A construction line of two points at (x, y), drawn.
ObjectClass* NewConstructionLine(double x, double y) {
  // A helper object of the current drawing, with no check that there is one. Both points start at
  // the click, so the line has zero length until a moving event pulls its end.
  ObjectClass* line = SystemAbstract::CurrentDrawing()->AddHelperObject("MoveLine");
  line->AddPoint(x, y, 'L');
  line->AddPoint(x, y, 'O');
  line->flags = ObjectClass::kConstructionFlag;
  DrawXor(line);
  return line;
}

// Erases the line, moves its second point, draws it again.
void MoveLineEnd(ObjectClass* line, double x, double y) {
  // The line is erased before its point moves. XOR-drawing the moved line would not cancel the old
  // image.
  if (!line || !line->LastPoint()) return;
  DrawXor(line);
  line->LastPoint()->x = x;
  line->LastPoint()->y = y;
  DrawXor(line);
}

// The mode guard: the flag off for the screen points, remembered first.
void RecordModeAndSwitchOff(TFunction* sender) {
  // The flag is recorded in X[kMode] before it is switched off. This lets RestoreMode put it back
  // whatever step the command ends at.
  SystemAbstract* system = System();
  if (!system) return;
  sender->X[kMode] = system->DigitizerRelative() ? 1.0 : 0.0;
  if (system->DigitizerRelative()) system->ToggleDigitizerMode();
}

// Toggles without looking at the flag. It is called only after RecordModeAndSwitchOff left the
// flag off, so here it turns the flag on.
void SwitchModeOn() {
  if (SystemAbstract* system = System()) system->ToggleDigitizerMode();
}

// The flag back as it was found.
void RestoreMode(TFunction* sender) {
  // Toggles only when the flag differs from the recorded one. Example: the flag was off at Start
  // (0) and Esc comes after SwitchModeOn; the flag is on, so it differs and is toggled off.
  SystemAbstract* system = System();
  if (!system) return;
  if (system->DigitizerRelative() != (sender->X[kMode] != 0.0)) system->ToggleDigitizerMode();
}

}  // namespace

// The rotation changes by the angle between the two lines, in degrees. The origin is the screen
// start minus the raw tablet start turned by the new rotation. Example: rotation 0, thetaS 0,
// thetaT 3.14159/2 gives 0 - (-1.570795) * 180 / 3.14159 = 90. Then c is 0 and s is 1, so the
// origin is (x1 - b, y1 + a).
DigitizerAlignment AlignDigitizer(double rotation, double thetaS, double thetaT, double x1,
                                  double y1, double a, double b) {
  DigitizerAlignment result;
  result.Rotation = rotation - (thetaS - thetaT) * 180.0 / kAlignPi;
  const double c = std::cos(result.Rotation * kAlignPi / 180.0);
  const double s = std::sin(result.Rotation * kAlignPi / 180.0);
  result.OriginX = x1 - a * c - b * s;
  result.OriginY = y1 + a * s - b * c;
  return result;
}

namespace digitizer_commands {

// Each run flips the tablet's mode flag.
void ToggleDigitizerStart(TFunction*, bool&) {
  if (SystemAbstract* system = System()) system->ToggleDigitizerMode();
}

// The dialog sets error itself. Without a dialog service nothing happens.
void ConfigureDigitizerStart(TFunction*, bool& error) {
  if (DialogService) DialogService->ShowDigitizerButtons(error);
}

// ---- DrawAlign -------------------------------------------------------------------------------

void DrawAlignStart(TFunction* sender, bool&) { RecordModeAndSwitchOff(sender); }

void DrawAlignInputOne(TFunction* sender, double& x, double& y, SelBackup&, SelBackup&, SelBackup&,
                       bool&) {
  // Obj[1] holds the screen line and Obj[0] the tablet line, to the end of the command.
  sender->Obj[1] = NewConstructionLine(x, y);
  sender->X[kScreen] = x;
  sender->Y[kScreen] = y;
}

void DrawAlignMovingTwo(TFunction* sender, double& x, double& y, SelBackup&, SelBackup&,
                        SelBackup&, bool&) {
  MoveLineEnd(sender->Obj[1], x, y);
}

void DrawAlignInputTwo(TFunction* sender, double& x, double& y, SelBackup&, SelBackup&, SelBackup&,
                       bool&) {
  MoveLineEnd(sender->Obj[1], x, y);
  // The screen line is complete, so the flag goes on and the next two points come from the tablet.
  SwitchModeOn();
}

void DrawAlignInputThree(TFunction* sender, double& x, double& y, SelBackup&, SelBackup&,
                         SelBackup&, bool&) {
  sender->Obj[0] = NewConstructionLine(x, y);
  if (SystemAbstract* system = System()) {
    // The raw tablet position, in internal units, is kept rather than x and y as mapped.
    // AlignDigitizer needs the unmapped position as (a, b).
    sender->X[kTablet] = system->ToInternalUnits(system->DigitizerAbsX(), false);
    sender->Y[kTablet] = system->ToInternalUnits(system->DigitizerAbsY(), false);
  }
}

void DrawAlignMovingFour(TFunction* sender, double& x, double& y, SelBackup&, SelBackup&,
                         SelBackup&, bool&) {
  MoveLineEnd(sender->Obj[0], x, y);
}

void DrawAlignInputFour(TFunction* sender, double& x, double& y, SelBackup&, SelBackup&,
                        SelBackup&, bool&) {
  ObjectClass* screenLine = sender->Obj[1];
  ObjectClass* tabletLine = sender->Obj[0];
  MoveLineEnd(tabletLine, x, y);
  SystemAbstract* system = System();
  // If either line is missing, the rotation and origin are left as they were.
  if (!system || !screenLine || !tabletLine || !screenLine->FirstPoint() ||
      !tabletLine->FirstPoint())
    return;
  const double thetaS = PointAngle(*screenLine->FirstPoint(), *screenLine->LastPoint());
  const double thetaT = PointAngle(*tabletLine->FirstPoint(), *tabletLine->LastPoint());
  // Starts from the rotation in force, so each run corrects the alignment from the current state.
  const DigitizerAlignment aligned =
      AlignDigitizer(system->DigitizerRotation(), thetaS, thetaT, sender->X[kScreen],
                     sender->Y[kScreen], sender->X[kTablet], sender->Y[kTablet]);
  system->SetDigitizerRotation(aligned.Rotation);
  system->SetDigitizerOriginX(aligned.OriginX);
  system->SetDigitizerOriginY(aligned.OriginY);
}

void DrawAlignDone(TFunction* sender, SelBackup&, SelBackup&, SelBackup&, bool&) {
  // The tablet line is unlinked from the drawing before it is deleted. Obj[0] is cleared so that
  // no later step uses it.
  if (ObjectClass* tabletLine = sender->Obj[0]) {
    if (DrawingData* drawing = SystemAbstract::CurrentDrawing()) drawing->UnlinkObject(tabletLine);
    delete tabletLine;
    sender->Obj[0] = nullptr;
  }
  RestoreMode(sender);
}

// On Esc only the flag is put back; the rotation and origin were never touched.
void DrawAlignError(TFunction* sender, SelBackup&, SelBackup&, SelBackup&, bool&) {
  RestoreMode(sender);
}

// ---- SetDigitizerOrigin -------------------------------------------------------------------

void SetDigitizerOriginStart(TFunction* sender, bool&) { RecordModeAndSwitchOff(sender); }

void SetDigitizerOriginInputOne(TFunction* sender, double& x, double& y, SelBackup&, SelBackup&,
                                SelBackup&, bool&) {
  sender->X[kScreen] = x;
  sender->Y[kScreen] = y;
  // The flag goes on so that the second point comes from the tablet.
  SwitchModeOn();
}

void SetDigitizerOriginInputTwo(TFunction* sender, double& x, double& y, SelBackup&, SelBackup&,
                                SelBackup&, bool&) {
  SystemAbstract* system = System();
  if (!system) return;
  // x minus the current origin is the tablet point without its origin, and the screen point minus
  // that is the new origin. Example: origin 10, screen point 50, tablet point reported at 45: 50 -
  // (45 - 10) = 15.
  system->SetDigitizerOriginX(sender->X[kScreen] - (x - system->DigitizerOriginX()));
  system->SetDigitizerOriginY(sender->Y[kScreen] - (y - system->DigitizerOriginY()));
}

void SetDigitizerOriginDone(TFunction* sender, SelBackup&, SelBackup&, SelBackup&, bool&) {
  RestoreMode(sender);
}

void SetDigitizerOriginError(TFunction* sender, SelBackup&, SelBackup&, SelBackup&, bool&) {
  RestoreMode(sender);
}

}  // namespace digitizer_commands

void AddDigitizerCommands(CommandPalette& p) {
  using namespace digitizer_commands;
  // Has no flow or prompts: it acts entirely at Start, and repeat keeps it ready to run again.
  p.Add({.name = "ToggleDigitizer", .option = {fHideNoDigitizer}, .help = 57040, .repeat = true})
      .OnStart = ToggleDigitizerStart;

  // Four point inputs. MovingTwo and MovingFour drag the end of the screen line and the tablet
  // line.
  TFunction& drawAlign = p.Add({.name = "DrawAlign",
                                .flow = fMoveMoveMoveMove,
                                .option = {fHideNoDigitizer},
                                .movingOnePrompt = "Select starting point of line on screen ",
                                .movingTwoPrompt = "Select ending point on screen ",
                                .movingThreePrompt = "Select matching starting point on digitizer ",
                                .movingFourPrompt = "Select end of line on digiziter ",
                                .help = 57030,
                                .refreshWhenDone = true});
  drawAlign.OnStart = DrawAlignStart;
  drawAlign.OnInputOne = DrawAlignInputOne;
  drawAlign.OnMovingTwo = DrawAlignMovingTwo;
  drawAlign.OnInputTwo = DrawAlignInputTwo;
  drawAlign.OnInputThree = DrawAlignInputThree;
  drawAlign.OnMovingFour = DrawAlignMovingFour;
  drawAlign.OnInputFour = DrawAlignInputFour;
  drawAlign.OnDone = DrawAlignDone;
  drawAlign.OnError = DrawAlignError;

  // Two point inputs with no moving handlers, so no line follows the cursor.
  TFunction& origin = p.Add({.name = "SetDigitizerOrigin",
                             .flow = fMoveMove,
                             .option = {fHideNoDigitizer},
                             .movingOnePrompt = "Select point on screen ",
                             .movingTwoPrompt = "Select matching point on digitizer ",
                             .help = 57040});
  origin.OnStart = SetDigitizerOriginStart;
  origin.OnInputOne = SetDigitizerOriginInputOne;
  origin.OnInputTwo = SetDigitizerOriginInputTwo;
  origin.OnDone = SetDigitizerOriginDone;
  origin.OnError = SetDigitizerOriginError;

  p.Add({.name = "ConfigureDigitizer", .option = {fHideNoDigitizer}, .help = 57035}).OnStart =
      ConfigureDigitizerStart;
}
