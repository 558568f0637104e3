#pragma once
// TSeamAllowance: "Seam Allowance", asked before every run of segments of the seam
// allowance command: the allowance, and what the next selection does (continue
// the piece, finish it open, finish it closed). A picture shows the chosen option;
// a double click on an option chooses it and closes with OK.
#include <QDialog>

#include "ui/base_form.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TSeamAllowance : public QDialog, public TBaseForm {
 public:
  explicit TSeamAllowance(QWidget* owner = nullptr);

  QLabel* OffsetDistanceLabel = nullptr;
  QLineEdit* Distance = nullptr;
  QGroupBox* RadioGroup1 = nullptr;
  QRadioButton* RadioClose = nullptr;      // "Continue"
  QRadioButton* RadioOpen = nullptr;       // "Done/Open"
  QRadioButton* RadioDoneClose = nullptr;  // "Done/Closed"
  QLabel* DoneImage = nullptr;
  QLabel* OpenImage = nullptr;
  QLabel* ClosedImage = nullptr;
  QPushButton* OkButton = nullptr;
  QPushButton* CancelButton = nullptr;

  void RadioCloseClick() { ShowPicture(DoneImage); }
  void RadioOpenClick() { ShowPicture(OpenImage); }
  void RadioDoneCloseClick() { ShowPicture(ClosedImage); }
  // Closes with OK when OK is enabled.
  void RadioDblClick();
  // 2 Done/Closed, 3 Done/Open, 1 Continue, 0 none checked.
  int ChosenMode() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowPicture(QLabel* shown);
};

// The form while the dialog service shows it; null otherwise.
extern TSeamAllowance* SeamAllowance;
