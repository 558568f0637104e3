/*
 * Builds the generic value dialog: ten hidden label-and-edit rows at fixed places, which AddString
 * and AddDouble reveal in order while binding each row to a caller's variable. Fit, called once
 * the rows are added, pulls the buttons up under the last shown row, shortens the form by as much
 * and widens it when a left label needs room. StoreEdits writes the edits back through the bound
 * pointers; numbers go out through TwoDecimalText and come back through KeptOrTyped, so an
 * untouched value stays exact.
 */
#include "ui/dialog_form.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cmath>

#include "foundation/number_text.h"
#include "foundation/text_helpers.h"
#include "model/tolerance.h"
#include "ui/modal_result.h"
#include "ui/qt_text.h"

TDialogForm* DialogForm = nullptr;

namespace {

constexpr int kClientWidth = 252;
constexpr int kClientHeight = 274;
constexpr int kButtonTop = 240;
constexpr int kOkLeft = 24;
constexpr int kCancelLeft = 152;
// The least room between a label of the left column and the right column.
constexpr int kLabelGap = 10;

struct RowPlace {
  int labelLeft, labelTop, editLeft, editTop, editWidth;
};
// The designed places of the ten rows.
constexpr RowPlace kPlaces[TDialogForm::kRows] = {
    {13, 13, 13, 26, 100},   {137, 13, 137, 26, 100}, {13, 59, 13, 72, 100},
    {137, 59, 137, 72, 100}, {13, 104, 13, 117, 100}, {137, 104, 137, 117, 100},
    {13, 150, 13, 163, 100}, {137, 150, 137, 163, 100}, {13, 195, 13, 208, 98},
    {137, 195, 137, 208, 100}};

}  // namespace

AnsiString TwoDecimalText(double value) {
  // Adding half a hundredth before truncating rounds halves away from zero: 12.346 gives 1235.1,
  // truncated to 1235 and shown as 12.35; -0.004 gives -0.9, truncated to zero.
  const double scaled = value > 0 ? (value + 0.005) * 100 : (value - 0.005) * 100;
  const long long hundredths = static_cast<long long>(std::trunc(scaled));
  return GeneralNumberText(static_cast<double>(hundredths) * 0.01);
}

double KeptOrTyped(double old, double typed) {
  if (NearlyEqual(old, 0.0, 0)) return typed;
  // Example: a bound 12.346 shown as 12.35 and left alone is a relative change of about 0.0003, so
  // 12.346 is kept; typing 12.4 is about 0.0044, so 12.4 is stored.
  return std::fabs((old - typed) / old) <= 0.001 ? old : typed;
}

TDialogForm::TDialogForm(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint),
      TBaseForm(this, "DialogForm") {
  resize(kClientWidth, kClientHeight);
  setMinimumSize(240, 74);
  QFont bold = font();
  bold.setFamily("MS Sans Serif");
  bold.setPixelSize(12);
  bold.setBold(true);
  // Every row is made up front and hidden; AddRow only fills and shows the next one, so row k
  // starts at kPlaces[k].
  for (int k = 0; k < kRows; ++k) {
    const RowPlace& at = kPlaces[k];
    auto* label = new QLabel(this);
    label->setObjectName(QString("Label%1").arg(k + 1));
    label->setFont(bold);
    label->move(at.labelLeft, at.labelTop);
    label->resize(110, 13);
    label->hide();
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString("Edit%1").arg(k + 1));
    edit->setGeometry(at.editLeft, at.editTop, at.editWidth, 21);
    edit->hide();
    RowLabels[k] = label;
    RowEdits[k] = edit;
  }
  OkButton = new QPushButton("OK", this);
  OkButton->setObjectName("OkButton");
  OkButton->setDefault(true);
  OkButton->setGeometry(kOkLeft, kButtonTop, 75, 25);
  CancelButton = new QPushButton("Cancel", this);
  CancelButton->setObjectName("CancelButton");
  CancelButton->setGeometry(kCancelLeft, kButtonTop, 75, 25);
  connect(OkButton, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(CancelButton, &QPushButton::clicked, this, [this] { done(mrCancel); });
  FinishDesign();
}

bool TDialogForm::AddRow(const AnsiString& label, const QString& text) {
  // RowCount is not advanced here: the caller binds its target at this same index and then
  // advances it.
  if (RowCount >= kRows) return false;
  RowLabels[RowCount]->setText(ToQt(label));
  RowLabels[RowCount]->adjustSize();
  RowLabels[RowCount]->show();
  RowEdits[RowCount]->setText(text);
  RowEdits[RowCount]->show();
  return true;
}

bool TDialogForm::AddString(const AnsiString& label, AnsiString& text) {
  if (!AddRow(label, ToQt(text))) return false;
  TextTargets[RowCount++] = &text;
  return true;
}

bool TDialogForm::AddDouble(const AnsiString& label, double& value) {
  if (!AddRow(label, ToQt(TwoDecimalText(value)))) return false;
  NumberTargets[RowCount++] = &value;
  return true;
}

void TDialogForm::Fit() {
  // isVisibleTo: the form itself is not shown yet.
  int lastTop = -1;
  int leftLabels = 0;   // the widest label of each column
  int rightLabels = 0;
  for (int k = 0; k < kRows; ++k) {
    if (!RowEdits[k]->isVisibleTo(this)) continue;
    lastTop = RowEdits[k]->y();
    int& widest = k % 2 == 0 ? leftLabels : rightLabels;
    widest = std::max(widest, RowLabels[k]->width());
  }
  if (lastTop < 0) return;  // no row: nothing to fit to
  // A label longer than its column (a measurement with its unit, "Ease at the hip
  // (cm)") moves the right column, and the form's edge, out as far as it needs.
  const int shift = std::max(0, kPlaces[0].labelLeft + leftLabels + kLabelGap - kPlaces[1].labelLeft);
  for (int k = 1; k < kRows; k += 2) {
    RowLabels[k]->move(kPlaces[k].labelLeft + shift, kPlaces[k].labelTop);
    RowEdits[k]->move(kPlaces[k].editLeft + shift, kPlaces[k].editTop);
  }
  const int rightEdge = kPlaces[1].labelLeft + shift + std::max(rightLabels, kPlaces[1].editWidth);
  // The tenth row's edit is never moved up or down, so d is the height of the unused rows: with
  // two rows shown the last top is 26 and d is 208 - 26 = 182, putting the buttons at 58.
  const int d = RowEdits[kRows - 1]->y() - lastTop;
  OkButton->move(kOkLeft, kButtonTop - d);
  CancelButton->move(kCancelLeft + shift, kButtonTop - d);
  resize(std::max(width(), rightEdge + kPlaces[0].labelLeft), DesignHeight - d);
}

void TDialogForm::StoreEdits() {
  for (int k = 0; k < kRows; ++k) {
    const AnsiString text = FromQt(RowEdits[k]->text());
    if (TextTargets[k]) *TextTargets[k] = text;
    if (NumberTargets[k]) {
      double typed = 0.0;
      if (ParseNumber(TrimText(text), typed)) *NumberTargets[k] = KeptOrTyped(*NumberTargets[k], typed);
    }
  }
}
