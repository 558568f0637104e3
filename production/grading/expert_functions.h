#pragma once
// TExpertFunctions: the grading palette ("ExpertFunctions"). Its commands hang
// grading arrows and tacks on points, copy, move, interpolate, delete and edit them,
// switch the arrow display, grade pieces into further sizes, and carry arrows
// between patterns through grading-table files.
//
// A grading arrow holds, per size, the step by which its point moves from that size
// to the next; a tack is an arrow of zero steps, a fixed control point. Sizes are
// layers 0-23, wrapping around. Fill empties the palette and appends the commands in
// component order; the handlers below are the commands' events, run by the step
// machine on the user-interface thread. A handler that sets the error flag cancels
// its command and the undo copy taken at Start puts the drawing back, so no partial
// edit survives.
#include "production/grading_table_file.h"

class TFunction;
struct SelBackup;

class TExpertFunctions {
 public:
  static void Fill();

  // ---- Arrows and tacks ----------------------------------------------------------
  // Every Start of an arrow command shows the arrows first.
  static void AddTackStart(TFunction* sender, bool& error);
  // A tack on the point; an arrow there is replaced, keeping its name, after
  // "Redefine Arrow?" is answered Yes.
  static void AddTackSelOne(TFunction* sender, SelBackup& selOne, bool& error);
  static void AddArrowStart(TFunction* sender, bool& error);
  // A new arrow named after the point; with the arrow form on, the form edits it and
  // the end-point step is skipped.
  static void AddArrowSelOne(TFunction* sender, SelBackup& selOne, bool& error);
  // The rubber arrow to the cursor, and the end point that sets its base offset.
  static void AddArrowMovingOne(TFunction* sender, double& x, double& y, SelBackup& selOne,
                                SelBackup& selTwo, SelBackup& selThree, bool& error);
  static void AddArrowInputOne(TFunction* sender, double& x, double& y, SelBackup& selOne,
                               SelBackup& selTwo, SelBackup& selThree, bool& error);
  // The destination must be a point without an arrow.
  static void CopyArrowStart(TFunction* sender, bool& error);
  static void CopyArrowSelTwo(TFunction* sender, SelBackup& selOne, SelBackup& selTwo, bool& error);
  static void MoveArrowStart(TFunction* sender, bool& error);
  static void MoveArrowSelTwo(TFunction* sender, SelBackup& selOne, SelBackup& selTwo, bool& error);
  // The target without an arrow, the two control points with arrows.
  static void InterpArrowStart(TFunction* sender, bool& error);
  static void InterpArrowSelThree(TFunction* sender, SelBackup& selOne, SelBackup& selTwo,
                                  SelBackup& selThree, bool& error);
  static void DeleteArrowStart(TFunction* sender, bool& error);
  static void DeleteArrowSelOne(TFunction* sender, SelBackup& selOne, bool& error);
  static void EditArrowStart(TFunction* sender, bool& error);
  static void EditArrowSelOne(TFunction* sender, SelBackup& selOne, bool& error);

  // ---- Arrow display --------------------------------------------------------------
  static void ArrowOnStart(TFunction* sender, bool& error);
  static void ArrowOffStart(TFunction* sender, bool& error);
  static void ShowArrowNameStart(TFunction* sender, bool& error);
  static void ToggleArrowDisplayStart(TFunction* sender, bool& error);
  static void ToggleArrowValueStart(TFunction* sender, bool& error);
  static void ToggleArrowTextStart(TFunction* sender, bool& error);

  // ---- Grade ------------------------------------------------------------------------
  // Adds a copy of every selected object per new size, on that size's layer, every
  // point moved by its summed arrow steps or interpolated between the arrowed points
  // around it.
  static void GradeSelOne(TFunction* sender, SelBackup& selOne, bool& error);

  // ---- Grading tables -----------------------------------------------------------------
  static void SaveGradingTableSelOne(TFunction* sender, SelBackup& selOne, bool& error);
  static void LoadGradingTableSelOne(TFunction* sender, SelBackup& selOne, bool& error);
  static void InsertGradingTableStart(TFunction* sender, bool& error);
  static void InsertGradingTableSelOne(TFunction* sender, SelBackup& selOne, bool& error);
  static void InsertGradingTableError(TFunction* sender, SelBackup& selOne, SelBackup& selTwo,
                                      SelBackup& selThree, bool& error);
};

// The table that Load and Insert read last, and Insert's place in it.
struct FuncReadTableData {
  int Index = 0;            // the entry Insert places next
  GradingTableType Table;   // the last table read; kept until the next read
  AnsiString FileName;      // the last path chosen, "" when that dialog was cancelled
  // Insert's Start found a table without entries: its error handler cancels.
  bool NothingToInsert = false;
};

extern FuncReadTableData GradingTableData;
