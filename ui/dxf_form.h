#pragma once
// TDxfForm: "Dxf Units", asked before a DXF file is opened or saved: in which units
// the file is drawn (inches, cm, mm, or any number of DXF units per inch), and
// whether to ask again. It also carries a hidden list of the ".js" scripts of the
// user's "Config" folder and hands back the selected name.
//
// The choice is taken by OK: Other needs a number above zero, written with '.'; any
// other text is refused with a message and the form stays open, since a wrong scale
// would silently resize the whole pattern. Numbers show with '.' whatever the locale.
#include <QDialog>

#include "ui/base_form.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class TDxfForm : public QDialog, public TBaseForm {
 public:
  // The form on the values in force: the script name to preselect, the units per
  // inch and the unit index (0 inches, 1 cm, 2 mm, 3 other; anything else checks
  // none).
  TDxfForm(QWidget* owner, const AnsiString& scriptName, double unitsPerInch, int unitIndex);

  QRadioButton* DXFInches = nullptr;
  QRadioButton* DXFCM = nullptr;
  QRadioButton* DXFMM = nullptr;
  QRadioButton* DXFOther = nullptr;
  QLineEdit* DXFEdit = nullptr;  // units per inch of Other
  QCheckBox* DefaultCheckbox = nullptr;  // "Don't Ask Again"
  QPushButton* OkButton = nullptr;
  QPushButton* CancelButton = nullptr;
  QPlainTextEdit* DxfScalingInfo = nullptr;
  QComboBox* Script = nullptr;  // hidden
  QLabel* Label1 = nullptr;     // hidden, "Script"

  // What the caller reads after OK.
  int UnitIndex = 0;
  double UnitsPerInch = 1.0;
  AnsiString ScriptName;
  // True unless "Don't Ask Again" is checked.
  bool AskAgain() const;

  void DXFOtherClick();
  void DXFInchesClick();
  void DXFCMClick();
  void DXFMMClick();
  // Takes the choice and closes with OK; an unusable Other number is refused with a
  // message and the form stays open.
  void OkButtonClick();

 private:
  int CheckedUnit() const;
};
