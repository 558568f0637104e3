#pragma once
// TMarkerFunctions: the marker palette ("MarkerFunctions"), the fifth and last
// palette. Its commands declare marker pieces, set up the marker area of the current
// drawing, duplicate pieces by their layer's cut ratio, mark plaid points, switch
// marker mode and the marker displays, print the marker, and lay the pieces out with
// the six arranging commands (arrange_state.h).
//
// Fill empties the palette and appends the 21 commands in component order; the
// handlers below are the commands' events, called by the step machine on the
// user-interface thread with the running command as sender. A handler that sets the
// error flag cancels its command: the undo copy taken at Start is put back, so every
// command changes the drawing as one undo step or not at all.
class TFunction;
struct SelBackup;

class TMarkerFunctions {
 public:
  static void Fill();

  // ---- Marker pieces ----------------------------------------------------------------
  // The selected object becomes a marker piece ('m'). An object whose group holds a
  // marker piece already is refused with a message box and the command is cancelled:
  // a group carries at most one marker piece.
  static void MarkerPieceSelOne(TFunction* sender, SelBackup& selOne, bool& error);
  // Every selected marker piece becomes an ordinary piece ('P').
  static void UndoPieceSelOne(TFunction* sender, SelBackup& selOne, bool& error);
  // Replaces every selected marker piece by as many numbered copies as its layer's
  // cut ratio, side by side where it lay or pre-placed in rows above the fabric.
  static void CutRatioSelOne(TFunction* sender, SelBackup& selOne, bool& error);

  // ---- Marker area and displays -----------------------------------------------------
  // Style, material and the three note lines of the marker area.
  static void MarkerSettingsStart(TFunction* sender, bool& error);
  // Fabric width, stripe steps and bases in display units; a width of 0 or less or
  // a negative step is reported and that value kept.
  static void SetMarkerAreaStart(TFunction* sender, bool& error);
  static void MarkerModeStart(TFunction* sender, bool& error);
  static void ToggleMarkerAreaStart(TFunction* sender, bool& error);
  static void TogglePlaidPointStart(TFunction* sender, bool& error);
  // The print form in marker mode.
  static void PrintMarkerStart(TFunction* sender, bool& error);
  // The dialog service's marker report operations, which produce nothing.
  static void MarkerReportStart(TFunction* sender, bool& error);
  static void PrintMarkerReportStart(TFunction* sender, bool& error);

  // ---- Plaid points -----------------------------------------------------------------
  // The selected plaid point becomes its object's main plaid point.
  static void ActivePlaidSelOne(TFunction* sender, SelBackup& selOne, bool& error);
  // A plaid point at the point for every selected object (a marker piece or not).
  static void AddPlaidInputOne(TFunction* sender, double& x, double& y, SelBackup& selOne,
                               SelBackup& selTwo, SelBackup& selThree, bool& error);
  // No main plaid point for every selected object: the first plaid point counts.
  static void NoPlaidSelOne(TFunction* sender, SelBackup& selOne, bool& error);
  // Deletes the selected plaid points through their tool, which goes with them;
  // ErasePlaidDone then ends the command without the clean-up of that tool.
  static void ErasePlaidSelOne(TFunction* sender, SelBackup& selOne, bool& error);
  static void ErasePlaidDone(TFunction* sender, SelBackup& selOne, SelBackup& selTwo,
                             SelBackup& selThree, bool& error);

  // ---- Arranging (arrange_commands.cpp) -----------------------------------------------
  // Start: the mode of the command, then ArrangeSingleInputFour.
  static void ArrangeStart(TFunction* sender, bool& error);
  static void AutoArrangeStart(TFunction* sender, bool& error);
  static void SelectArrangeStart(TFunction* sender, bool& error);
  static void PackLeftStart(TFunction* sender, bool& error);
  static void PackDownStart(TFunction* sender, bool& error);
  static void PackUpStart(TFunction* sender, bool& error);
  // Resets the shared state and makes a placement record per marker piece.
  static void ArrangeSingleInputFour(TFunction* sender, double& value, SelBackup& selOne,
                                     SelBackup& selTwo, SelBackup& selThree, bool& error);
  // Snapshot of the picked piece and its group; the pack commands pack it.
  static void ArrangeSelOne(TFunction* sender, SelBackup& selOne, bool& error);
  // Lays every selected piece behind the used length and settles it.
  static void SelectArrangeSelOne(TFunction* sender, SelBackup& selOne, bool& error);
  // Base point: the move line starts there, or at the main plaid point of a piece.
  static void ArrangeInputOne(TFunction* sender, double& x, double& y, SelBackup& selOne,
                              SelBackup& selTwo, SelBackup& selThree, bool& error);
  // Drag preview (plaid pieces in whole stripe steps).
  static void ArrangeMovingTwo(TFunction* sender, double& x, double& y, SelBackup& selOne,
                               SelBackup& selTwo, SelBackup& selThree, bool& error);
  // Drop: the selection slides from its saved place toward the point.
  static void ArrangeInputTwo(TFunction* sender, double& x, double& y, SelBackup& selOne,
                              SelBackup& selTwo, SelBackup& selThree, bool& error);
  // Keys of the three point steps: turn, mirror, drop and pack.
  static void ArrangeAccelOne(TFunction* sender, char& key, bool& processed, bool& error);
  static void ArrangeAccelTwo(TFunction* sender, char& key, bool& processed, bool& error);
  static void ArrangeAccelThree(TFunction* sender, char& key, bool& processed, bool& error);
  // Esc after a pack or a drop finishes as done; before, the command is cancelled.
  static void ArrangeError(TFunction* sender, SelBackup& selOne, SelBackup& selTwo,
                           SelBackup& selThree, bool& error);
  // Deletes the records and reports the material use.
  static void ArrangeCleanUp(TFunction* sender, bool& error);
};
