/*
 * Builds the DXF units form at fixed positions, fills it from the values passed in and, on OK,
 * hands the choice back through UnitIndex, UnitsPerInch and ScriptName. The four radio buttons
 * only decide whether the units-per-inch box can be edited. The number in that box is judged only
 * in OkButtonClick, by a DxfUnitsChoice that starts from the values the form was built on. The
 * script list is filled from the user's configuration folder but stays hidden, along with its
 * label.
 */
#include "ui/dxf_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/dialog_abs.h"
#include "foundation/data_folders.h"
#include "production/dxf_units.h"
#include "ui/modal_result.h"
#include "ui/qt_text.h"

namespace {

constexpr Qt::WindowFlags kDialogFlags = Qt::Dialog | Qt::WindowTitleHint |
                                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// The explanation beside the choice, line by line.
const char* const kInfoLines[] = {
    "Vestrel must be told the DXF drawing units (mm, cm, or inches) ",
    "when loading or saving a DXF file.",
    "",
    "Check \"Don't Ask Again\" to stop seeing this dialog. ",
    "This is helpful when loading or saving many files with the same units.  ",
    "This can be reversed or the default value can be set under:",
    "Configure Defaults->Advanced.  ",
    "",
    "If needed, a custom scale size can be set in Other (defined in ",
    "inches).",
};

}  // namespace

TDxfForm::TDxfForm(QWidget* owner, const AnsiString& scriptName, double unitsPerInch,
                   int unitIndex)
    : QDialog(owner, kDialogFlags), TBaseForm(this, "DxfForm") {
  setWindowTitle("Dxf Units");
  DxfScalingInfo = new QPlainTextEdit(this);
  DxfScalingInfo->setObjectName("DxfScalingInfo");
  DxfScalingInfo->setReadOnly(true);
  DxfScalingInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QStringList lines;
  for (const char* line : kInfoLines) lines << line;
  DxfScalingInfo->setPlainText(lines.join('\n'));
  DxfScalingInfo->setGeometry(10, 10, 400, 120);

  // Each radio button is 90 by 22 pixels at x 20, and the four tops step by 24 (142, 166, 190,
  // 214), so Other lines up with DXFEdit at top 214.
  auto radio = [this](const char* name, const char* caption, int top) {
    auto* button = new QRadioButton(caption, this);
    button->setObjectName(name);
    button->setGeometry(20, top, 90, 22);
    return button;
  };
  DXFInches = radio("DXFInches", "Inches", 142);
  DXFCM = radio("DXFCM", "cm", 166);
  DXFMM = radio("DXFMM", "mm", 190);
  DXFOther = radio("DXFOther", "Other", 214);
  DXFEdit = new QLineEdit(this);
  DXFEdit->setObjectName("DXFEdit");
  DXFEdit->setGeometry(112, 214, 110, 22);
  DXFEdit->setToolTip("# of units/inch [e.g. 25.4mm/inch]");
  DXFEdit->setPlaceholderText("# of units/inch [e.g. 25.4mm/inch]");
  DefaultCheckbox = new QCheckBox("Don't Ask Again", this);
  DefaultCheckbox->setObjectName("DefaultCheckbox");
  DefaultCheckbox->setGeometry(250, 166, 160, 22);
  Label1 = new QLabel("Script", this);
  Label1->setObjectName("Label1");
  Label1->setGeometry(250, 190, 50, 22);
  Label1->hide();
  Script = new QComboBox(this);
  Script->setObjectName("Script");
  Script->setGeometry(300, 190, 110, 22);
  Script->hide();

  OkButton = new QPushButton("Ok", this);
  OkButton->setObjectName("OkButton");
  OkButton->setDefault(true);
  OkButton->setGeometry(230, 250, 85, 26);
  CancelButton = new QPushButton("Cancel", this);
  CancelButton->setObjectName("CancelButton");
  CancelButton->setGeometry(325, 250, 85, 26);
  // Cancel closes at once with mrCancel. OK goes through OkButtonClick, which may keep the form
  // open.
  connect(OkButton, &QPushButton::clicked, this, [this] { OkButtonClick(); });
  connect(CancelButton, &QPushButton::clicked, this, [this] { done(mrCancel); });
  connect(DXFInches, &QRadioButton::clicked, this, [this] { DXFInchesClick(); });
  connect(DXFCM, &QRadioButton::clicked, this, [this] { DXFCMClick(); });
  connect(DXFMM, &QRadioButton::clicked, this, [this] { DXFMMClick(); });
  connect(DXFOther, &QRadioButton::clicked, this, [this] { DXFOtherClick(); });
  setFixedSize(420, 286);
  FinishDesign();

  const std::vector<AnsiString> scripts = DxfScriptNames(UserFilePath(ConfigFolderName));
  for (const AnsiString& name : scripts) Script->addItem(ToQt(name));
  // The current index is set only when there is at least one script. With none the box keeps index
  // -1, and OK then hands back an empty ScriptName.
  if (!scripts.empty()) Script->setCurrentIndex(DxfScriptPosition(scripts, scriptName));

  // Four radio buttons of which none may be checked: exclusive only while filled.
  for (QRadioButton* button : {DXFInches, DXFCM, DXFMM, DXFOther}) {
    // A checked auto-exclusive button ignores setChecked(false), so each one is cleared with
    // exclusivity off, and exclusivity is switched back on afterwards.
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(true);
  }
  DXFEdit->setEnabled(false);
  // The box shows the current units per inch even while it is disabled, so choosing Other starts
  // from that number.
  DXFEdit->setText(ToQt(DxfUnitsChoice::UnitsPerInchText(unitsPerInch)));
  DefaultCheckbox->setChecked(false);
  // These are the values DxfUnitsChoice starts from in OkButtonClick. A unit index outside the
  // four cases leaves every button unchecked.
  UnitIndex = unitIndex;
  UnitsPerInch = unitsPerInch;
  switch (unitIndex) {
    case kDxfInches:
      DXFInches->setChecked(true);
      break;
    case kDxfCentimetres:
      DXFCM->setChecked(true);
      break;
    case kDxfMillimetres:
      DXFMM->setChecked(true);
      break;
    case kDxfOther:
      DXFOther->setChecked(true);
      DXFEdit->setEnabled(true);
      break;
    default:
      break;
  }
}

bool TDxfForm::AskAgain() const { return !DefaultCheckbox->isChecked(); }

// Only Other makes the units-per-inch box editable. The other three disable it without clearing
// its text.
void TDxfForm::DXFOtherClick() { DXFEdit->setEnabled(true); }
void TDxfForm::DXFInchesClick() { DXFEdit->setEnabled(false); }
void TDxfForm::DXFCMClick() { DXFEdit->setEnabled(false); }
void TDxfForm::DXFMMClick() { DXFEdit->setEnabled(false); }

// Returns -1 when no button is checked. That can happen only when the form was built on an index
// outside the four cases and the user has not picked one.
int TDxfForm::CheckedUnit() const {
  if (DXFInches->isChecked()) return kDxfInches;
  if (DXFCM->isChecked()) return kDxfCentimetres;
  if (DXFMM->isChecked()) return kDxfMillimetres;
  if (DXFOther->isChecked()) return kDxfOther;
  return -1;
}

// The choice starts from the values the form was built on, then takes the checked unit and the
// box's text. When Take refuses them, the error is reported (only if a DialogService exists) and
// the box gets the focus with its text selected for retyping. The form stays open, with UnitIndex
// and UnitsPerInch unchanged.
void TDxfForm::OkButtonClick() {
  DxfUnitsChoice choice(UnitIndex, UnitsPerInch);
  if (!choice.Take(CheckedUnit(), FromQt(DXFEdit->text()))) {
    if (DialogService)
      DialogService->ReportError("The units per inch must be a number greater than 0");
    DXFEdit->setFocus();
    DXFEdit->selectAll();
    return;
  }
  // ScriptName is empty when the hidden list has no current entry.
  ScriptName = Script->currentIndex() >= 0 ? FileNameFromQt(Script->currentText()) : AnsiString();
  UnitIndex = choice.UnitIndex;
  UnitsPerInch = choice.UnitsPerInch;
  done(mrOk);
}
