#pragma once
// ArrowEditLogic: what the grading arrow editor does to its arrow, apart from the
// window. The editor shows an arrow's values for the 24 sizes in one of four modes
// (0 Polar, 1 X-Y, 2 Scaled, 3 Relative) and one unit (0 decimal inches, 1-5 inch
// fractions 1/2-1/32, 6 mm, 7 cm); both belong to the system object, because they
// also decide how arrow values are written in the drawing.
//
// v(s) is the arrow's value at size s: the step from size s to s + 1. Polar and X-Y
// show v(s) itself and edit it by making s a break point. Scaled shows the step
// toward the base size b (the drawing's ArrowAboutLayer): v(s) at every size but b,
// 0 at b. Relative shows the sum of the steps between b and s. An edit in these two
// modes shifts v(s) and takes the difference back at the neighbouring size, so
// that only the edited size's shown value changes (ShiftDx, ShiftDy).
//
// Every change goes to the arrow at once; Cancel does not undo them (the calling
// command's undo copy does). The mode and unit chosen are kept at OK and put back
// as they were at Cancel (Keep, RestoreKept). Values are texts of the model's arrow
// formatting, with '.' whatever the locale.
#include <memory>
#include <vector>

#include "platform/ansi_string.h"

class AbstractGraphics;
class ArrowPointClass;
class SystemAbstract;

class ArrowEditLogic {
 public:
  // The editor's logic on that arrow (not owned); mode, unit and display units are
  // the system object's. KeptMode and KeptUnit are taken from it at once.
  ArrowEditLogic(ArrowPointClass& arrow, SystemAbstract& system);
  ~ArrowEditLogic();
  ArrowEditLogic(const ArrowEditLogic&) = delete;
  ArrowEditLogic& operator=(const ArrowEditLogic&) = delete;

  ArrowPointClass& Arrow() const { return arrow_; }

  // ---- Mode and unit ------------------------------------------------------------------
  int Mode() const;
  int Unit() const;
  // A mode list item (0-3) as the mode; anything else 0. Stored in the system object.
  void SelectMode(int itemIndex);
  static int ModeOfItem(int itemIndex);
  // The unit list: "mm" and "cm" with metric display units, otherwise "Decimal"
  // (translated) and the five inch fractions.
  std::vector<AnsiString> UnitItems() const;
  // Makes the unit one the list offers (metric: 6 unless it is 7; otherwise 6 and 7
  // become 0) and answers the list item that shows it.
  int PrepareUnit();
  // A unit list item as the unit (metric: 0 gives 6, 1 gives 7; otherwise 1-5 give
  // 1-5; anything else 0). Stored in the system object.
  void SelectUnit(int itemIndex);
  int UnitOfItem(int itemIndex) const;
  // The column headings: "Distance" and "Angle" for Polar, "dX" and "dY" otherwise.
  static AnsiString XHeading(int mode);
  static AnsiString YHeading(int mode);

  // The mode and unit put back when the editor closes.
  int KeptMode = 1;
  int KeptUnit = 0;
  // OK: the current mode and unit are kept.
  void Keep();
  // Closing (OK or Cancel): the kept mode and unit go back to the system object.
  void RestoreKept();

  // ---- Base size ------------------------------------------------------------------------
  // The drawing's base size of the Scaled and Relative modes, 0-23.
  int BaseSize() const;
  // A Layer click: that size becomes the base (it stays after the editor closes).
  void SetBaseSize(int size);
  // The row of that size is marked: it is the base and the mode is Scaled or Relative.
  bool IsMarkedBase(int size) const;

  // ---- Texts of a row ---------------------------------------------------------------------
  // The two values shown at the size; blank where the mode leaves them blank.
  AnsiString XText(int size) const;
  AnsiString YText(int size) const;
  // "B" when the arrow has a break point at the size (size 0 always), else " ".
  AnsiString BreakText(int size) const;

  // ---- Edits ------------------------------------------------------------------------------
  // A "B" click: removes the size's break point, or adds one with the values in
  // force there.
  void ToggleBreak(int size);
  // An up-down click on the X or Y value of the size: one step of
  // 1 / ArrowFractionDenominator display units (a turn of 1 degree for the Polar
  // direction).
  void StepUp(int size, bool xColumn);
  void StepDown(int size, bool xColumn);
  // Polar and X-Y: the stepped value stored as the size's break point.
  void StepPolarOrXY(int size, bool xColumn, bool up);
  // Scaled and Relative: v(size) grows by `inches` and the neighbour takes it back,
  // so that only the size's shown value changes. Nothing at the base size.
  void ShiftDx(int size, double inches);
  void ShiftDy(int size, double inches);
  // Scaled, below a base without a break point and with none in between: the base
  // becomes a break point, so that the sizes from the base up keep their values.
  void PinBaseSize(int size);
  // The texts of the size's row read back into the arrow (only what changed).
  void ApplyRowEdit(int size, const AnsiString& xText, const AnsiString& yText);
  // An X or Y box left: PinBaseSize, then ApplyRowEdit.
  void EditExit(int size, const AnsiString& xText, const AnsiString& yText);

 private:
  double StepValue(bool up) const;
  void Shift(int size, double inches, bool xColumn);

  ArrowPointClass& arrow_;
  SystemAbstract& system_;
  // Renders nothing: it answers the arrow formatting's questions (mode, unit,
  // display units) from the system object, as the screen renderer does.
  std::unique_ptr<AbstractGraphics> view_;
};
