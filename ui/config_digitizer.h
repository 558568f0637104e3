#pragma once
// TConfigDigitizer: "Configure Digitizer Buttons", the binding of the sixteen puck
// buttons ("0"-"9", "A"-"F") to a POLY menu item, a command, a mouse button or an
// item of the HotKeys menu. The form edits a working copy of the bindings; "Add"
// binds the selected button to the enabled box's choice, and only OK gives the
// copy to the system object (and, when asked, stores it).
//
// While the form is open (ConfigDigitizer set), the tablet's moves and button
// presses come to it instead of to the core: a press selects its button in the form
// and runs nothing. RunConfigDigitizer arranges this and puts the tablet's
// handlers back when the form closes.
#include <QDialog>
#include <array>

#include "core/digit_button.h"
#include "ui/base_form.h"

class PaintedBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class RadioGroup;

class TConfigDigitizer : public QDialog, public TBaseForm {
 public:
  TConfigDigitizer(QWidget* owner, bool saveOnOk);

  std::array<DigitButtonStruct, kDigitButtonCount> Buttons;
  bool SaveOnOk = false;

  std::array<PaintedBox*, kDigitButtonCount> ButtonPictures{};
  std::array<QLabel*, kDigitButtonCount> ButtonTexts{};
  QComboBox* DigitizerButton = nullptr;
  QLineEdit* Command = nullptr;
  RadioGroup* ActiveGroup = nullptr;
  QComboBox* PolyDropDown = nullptr;
  QComboBox* Func = nullptr;
  QComboBox* Mouse = nullptr;
  QComboBox* ShortCut = nullptr;
  QPushButton* Add = nullptr;
  QPushButton* Ok = nullptr;
  QPushButton* Cancel = nullptr;
  QLineEdit* Scale = nullptr;
  QLineEdit* Rotation = nullptr;
  QLabel* Present = nullptr;
  QLabel* Mode = nullptr;
  QLabel* CoordLabel = nullptr;

  // Selects button n (0-15) and marks it silver.
  void SelectButton(int n);
  void ShowTabletCoordinates(double x, double y);
  void ActiveGroupClick();
  void DigitizerButtonChange();
  void AddClick();
  void OkClick();
  void WinTabDigitizerButtonDown(int n) { SelectButton(n); }

  int SelectedButton() const { return selected_; }

 private:
  QComboBox* ModeBox(int mode) const;
  // The mode's box selects its item equal to the text, when one is.
  void SelectInModeBox(int mode, const AnsiString& text);

  int selected_ = 0;
};

// The digitizer form while it is shown; null otherwise.
extern TConfigDigitizer* ConfigDigitizer;

// Shows the form modally with the tablet's moves and buttons sent to it, then frees
// it and clears ConfigDigitizer; the form's modal result.
int RunConfigDigitizer(QWidget* owner, bool saveOnOk);
