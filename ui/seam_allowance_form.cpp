/*
 * Builds the Seam Allowance dialog at fixed pixel positions: a distance field, three option
 * buttons and three drawn 90 x 90 pictures that share one spot, of which only one is visible.
 * Clicking an option shows its picture and enables OK. A double click on an option reaches
 * eventFilter, because the dialog filters each option button's events; it checks the option, shows
 * its picture and closes with OK. ChosenMode turns the checked option into a number.
 */
#include "ui/seam_allowance_form.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include "ui/modal_result.h"

// Defined here and starts null; nothing in this file assigns it.
TSeamAllowance* SeamAllowance = nullptr;

namespace {

// Selects the picture NextPicture draws; its order is not the numbering ChosenMode returns.
enum class Next { Continue, Open, Closed };

// 90 x 90: a piece outline (thin) with its allowance (thick) along the run done so
// far; Continue leaves the run going on (dashed), Open ends it, Closed joins it
// back to its start.
QPixmap NextPicture(Next next) {
  // The outline square spans 25..65, and the allowance runs 10 px outside it: its left side is at
  // x 15 against the outline's 25.
  QPixmap picture(90, 90);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::gray, 1));
  painter.drawRect(25, 25, 40, 40);
  QPen allowance(QColor(200, 30, 30), 3);
  painter.setPen(allowance);
  painter.drawLine(15, 75, 15, 15);
  painter.drawLine(15, 15, 75, 15);
  // The left and top allowance sides are common to every picture; only the right side at x 75 and
  // the bottom differ.
  switch (next) {
    case Next::Continue:
      allowance.setStyle(Qt::DashLine);
      painter.setPen(allowance);
      painter.drawLine(75, 15, 75, 75);
      break;
    case Next::Open:
      painter.drawLine(75, 15, 75, 75);
      // A short black bar just below where the right side ends marks the open end.
      painter.setPen(QPen(Qt::black, 2));
      painter.drawLine(65, 80, 85, 80);
      break;
    case Next::Closed:
      painter.drawLine(75, 15, 75, 75);
      painter.drawLine(75, 75, 15, 75);
      break;
  }
  return picture;
}

}  // namespace

// Only a title bar, system menu and close button are requested, so the window gets no minimise or
// maximise buttons.
TSeamAllowance::TSeamAllowance(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint),
      TBaseForm(this, "SeamAllowance") {
  setWindowTitle("Seam Allowance");
  OffsetDistanceLabel = new QLabel("Offset Distance:", this);
  OffsetDistanceLabel->setObjectName("OffsetDistanceLabel");
  OffsetDistanceLabel->setGeometry(12, 14, 100, 16);
  Distance = new QLineEdit(this);
  Distance->setObjectName("Distance");
  Distance->setGeometry(112, 10, 90, 22);
  RadioGroup1 = new QGroupBox("What will the next point do?", this);
  RadioGroup1->setObjectName("RadioGroup1");
  RadioGroup1->setGeometry(12, 42, 190, 100);
  // The dialog filters each option button's events, so it sees a double click before the button
  // handles it.
  auto radio = [this](const char* name, const char* caption, int top) {
    auto* button = new QRadioButton(caption, RadioGroup1);
    button->setObjectName(name);
    button->setGeometry(12, top, 170, 22);
    button->installEventFilter(this);
    return button;
  };
  // RadioClose is the "Continue" option and pairs with DoneImage.
  RadioClose = radio("RadioClose", "Continue", 22);
  RadioOpen = radio("RadioOpen", "Done/Open", 46);
  RadioDoneClose = radio("RadioDoneClose", "Done/Closed", 70);
  // All three pictures share one geometry and start hidden; ShowPicture reveals the matching one.
  auto image = [this](const char* name, Next next) {
    auto* label = new QLabel(this);
    label->setObjectName(name);
    label->setGeometry(216, 46, 90, 90);
    label->setPixmap(NextPicture(next));
    label->setFrameShape(QFrame::Box);
    label->hide();
    return label;
  };
  DoneImage = image("DoneImage", Next::Continue);
  OpenImage = image("OpenImage", Next::Open);
  ClosedImage = image("ClosedImage", Next::Closed);
  OkButton = new QPushButton("OK", this);
  OkButton->setObjectName("OkButton");
  OkButton->setDefault(true);
  // OK stays disabled until a picture has been shown.
  OkButton->setEnabled(false);
  OkButton->setGeometry(60, 154, 90, 25);
  CancelButton = new QPushButton("Cancel", this);
  CancelButton->setObjectName("CancelButton");
  CancelButton->setGeometry(170, 154, 90, 25);
  connect(OkButton, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(CancelButton, &QPushButton::clicked, this, [this] { done(mrCancel); });
  connect(RadioClose, &QRadioButton::clicked, this, [this] { RadioCloseClick(); });
  connect(RadioOpen, &QRadioButton::clicked, this, [this] { RadioOpenClick(); });
  connect(RadioDoneClose, &QRadioButton::clicked, this, [this] { RadioDoneCloseClick(); });
  // The fixed size fits the hand-placed widgets: the pictures end at 216 + 90 = 306 of the 318
  // pixel width.
  setFixedSize(318, 191);
  // setChecked does not emit clicked, so the handler is called directly to show the Continue
  // picture and enable OK.
  RadioClose->setChecked(true);
  RadioCloseClick();
  FinishDesign();
}

void TSeamAllowance::ShowPicture(QLabel* shown) {
  // A null argument hides every picture but still enables OK.
  for (QLabel* picture : {DoneImage, OpenImage, ClosedImage}) picture->setVisible(picture == shown);
  OkButton->setEnabled(true);
}

void TSeamAllowance::RadioDblClick() {
  // Nothing in this file disables OK once ShowPicture has enabled it.
  if (OkButton->isEnabled()) done(mrOk);
}

// The options share one group box, so normally at most one is checked. Continue maps to 1,
// Done/Closed to 2 and Done/Open to 3.
int TSeamAllowance::ChosenMode() const {
  if (RadioDoneClose->isChecked()) return 2;
  if (RadioOpen->isChecked()) return 3;
  if (RadioClose->isChecked()) return 1;
  return 0;
}

bool TSeamAllowance::eventFilter(QObject* watched, QEvent* event) {
  // Only double clicks on the three option buttons are taken; every other event goes on to
  // QDialog.
  if (event->type() == QEvent::MouseButtonDblClick &&
      (watched == RadioClose || watched == RadioOpen || watched == RadioDoneClose)) {
    auto* button = static_cast<QRadioButton*>(watched);
    // setChecked emits no clicked signal, so the next line shows the picture itself.
    button->setChecked(true);
    ShowPicture(button == RadioClose ? DoneImage : button == RadioOpen ? OpenImage : ClosedImage);
    RadioDblClick();
    // Returning true keeps the button from also handling the double click.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}
