#pragma once
// The transform commands of the basic palette: Offset, Rotate, Move, MoveTexture,
// Erase, Undo and Redo (AddTransformCommands in command_families.h).
//
// Rotate's handlers are shared: a command whose first selection holds points
// (RotateVertex) turns the points, one whose selection holds objects turns the
// objects, and a command without a selection only measures the angle between the
// base and the end direction. Every live item is recomputed from its saved copy in
// the selection's snapshot, so a preview never accumulates error.
//
// Rotate's scratch: Obj[1] the rubber line (points Pt[0] base 'L', Pt[1] centre
// 'L', Pt[2] end 'O'); X[0] the base angle, X[1] the rotation angle, X[2] the
// radius of the base point, X[3] the pointer's angle (radians and inches).
struct SelBackup;
class TFunction;

void RotateSelOne(TFunction* sender, SelBackup& selOne, bool& error);
void RotateInputOne(TFunction* sender, double& x, double& y, SelBackup& selOne,
                    SelBackup& selTwo, SelBackup& selThree, bool& error);
void RotateSingleInputOne(TFunction* sender, double& value, SelBackup& selOne,
                          SelBackup& selTwo, SelBackup& selThree, bool& error);
void RotateMovingTwo(TFunction* sender, double& x, double& y, SelBackup& selOne,
                     SelBackup& selTwo, SelBackup& selThree, bool& error);
void RotateInputTwo(TFunction* sender, double& x, double& y, SelBackup& selOne,
                    SelBackup& selTwo, SelBackup& selThree, bool& error);
void RotateSingleInputTwo(TFunction* sender, double& value, SelBackup& selOne,
                          SelBackup& selTwo, SelBackup& selThree, bool& error);
void RotateMovingThree(TFunction* sender, double& x, double& y, SelBackup& selOne,
                       SelBackup& selTwo, SelBackup& selThree, bool& error);
void RotateInputThree(TFunction* sender, double& x, double& y, SelBackup& selOne,
                      SelBackup& selTwo, SelBackup& selThree, bool& error);
void RotateSingleInputThree(TFunction* sender, double& value, SelBackup& selOne,
                            SelBackup& selTwo, SelBackup& selThree, bool& error);

// Sets every Rotate handler above on the command (OnSelOne, the input steps one to
// three and their typed values).
void SetRotateHandlers(TFunction& command);
