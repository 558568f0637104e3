#pragma once
// The tablet commands of the grading palette, and CreateSymbol.
//
// DrawAlign and SetDigitizerOrigin tie a digitizer tablet to the drawing: the first
// from one line picked on the screen and the same line picked on the tablet (the
// tablet's rotation and origin), the second from one pair of points (the origin
// only). Screen points are taken with the tablet's mode flag off and tablet points
// with it on; the flag ends as the command found it, also after Esc. The rotation
// and origin change only at the last input, so a cancelled command changes neither;
// the tablet's scale is never changed.
//
// CreateSymbol asks for a name (a taken name only after "Redefine symbol %s?" is
// answered Yes), then for the objects and the insertion point, and stores copies of
// the objects, moved so that the insertion point is the origin, as that symbol.
#include "core/t_function.h"

class CommandPalette;

// Appends ToggleDigitizer, DrawAlign, SetDigitizerOrigin and ConfigureDigitizer.
void AddDigitizerCommands(CommandPalette& palette);
// Appends CreateSymbol.
void AddCreateSymbolCommand(CommandPalette& palette);

// The rotation (degrees) and origin that put the tablet line from raw position
// (a, b) in direction thetaT onto the screen line from (x1, y1) in direction thetaS
// (radians), from the rotation in force. Degrees and radians convert with 3.14159,
// the constant the tablets in use were aligned with.
struct DigitizerAlignment {
  double Rotation = 0.0;
  double OriginX = 0.0;
  double OriginY = 0.0;
};
DigitizerAlignment AlignDigitizer(double rotation, double thetaS, double thetaT, double x1,
                                  double y1, double a, double b);

namespace digitizer_commands {
void ToggleDigitizerStart(TFunction* sender, bool& error);
void ConfigureDigitizerStart(TFunction* sender, bool& error);
void DrawAlignStart(TFunction* sender, bool& error);
void DrawAlignInputOne(TFunction* sender, double& x, double& y, SelBackup& selOne,
                       SelBackup& selTwo, SelBackup& selThree, bool& error);
void DrawAlignMovingTwo(TFunction* sender, double& x, double& y, SelBackup& selOne,
                        SelBackup& selTwo, SelBackup& selThree, bool& error);
void DrawAlignInputTwo(TFunction* sender, double& x, double& y, SelBackup& selOne,
                       SelBackup& selTwo, SelBackup& selThree, bool& error);
void DrawAlignInputThree(TFunction* sender, double& x, double& y, SelBackup& selOne,
                         SelBackup& selTwo, SelBackup& selThree, bool& error);
void DrawAlignMovingFour(TFunction* sender, double& x, double& y, SelBackup& selOne,
                         SelBackup& selTwo, SelBackup& selThree, bool& error);
void DrawAlignInputFour(TFunction* sender, double& x, double& y, SelBackup& selOne,
                        SelBackup& selTwo, SelBackup& selThree, bool& error);
void DrawAlignDone(TFunction* sender, SelBackup& selOne, SelBackup& selTwo, SelBackup& selThree,
                   bool& error);
void DrawAlignError(TFunction* sender, SelBackup& selOne, SelBackup& selTwo,
                    SelBackup& selThree, bool& error);
void SetDigitizerOriginStart(TFunction* sender, bool& error);
void SetDigitizerOriginInputOne(TFunction* sender, double& x, double& y, SelBackup& selOne,
                                SelBackup& selTwo, SelBackup& selThree, bool& error);
void SetDigitizerOriginInputTwo(TFunction* sender, double& x, double& y, SelBackup& selOne,
                                SelBackup& selTwo, SelBackup& selThree, bool& error);
void SetDigitizerOriginDone(TFunction* sender, SelBackup& selOne, SelBackup& selTwo,
                            SelBackup& selThree, bool& error);
void SetDigitizerOriginError(TFunction* sender, SelBackup& selOne, SelBackup& selTwo,
                             SelBackup& selThree, bool& error);
void CreateSymbolStart(TFunction* sender, bool& error);
void CreateSymbolInputOne(TFunction* sender, double& x, double& y, SelBackup& selOne,
                          SelBackup& selTwo, SelBackup& selThree, bool& error);
}  // namespace digitizer_commands
