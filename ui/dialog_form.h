#pragma once
// TDialogForm: the generic value dialog, one to ten rows, each a label and an edit
// bound to one of the caller's text or number variables. Rows fill two columns
// pairwise, left then right, top to bottom, at the designed places; Fit moves the
// buttons up under the last row and shortens the form by as much.
//
// The form shows and takes back texts only; the dialog service decides where the
// values come from (the macro's queued inputs, a replayed run, or the user).
// Numbers are shown rounded to two decimals, and a typed number within one part
// in a thousand of the bound value keeps the bound value, so that a value the user
// leaves as shown stays exact.
#include <QDialog>
#include <array>

#include "platform/ansi_string.h"
#include "ui/base_form.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The text a number row shows: the value rounded to two decimals, halves away
// from zero, in the general number format ("12.35" for 12.346, "0" for -0.004).
AnsiString TwoDecimalText(double value);

// What a number row stores when `typed` was read from its edit and `old` is the
// bound value: old when it is not zero (|old| >= 1e-13) and the relative change is
// at most 0.001, else typed.
double KeptOrTyped(double old, double typed);

class TDialogForm : public QDialog, public TBaseForm {
 public:
  static constexpr int kRows = 10;

  explicit TDialogForm(QWidget* owner = nullptr);

  std::array<QLabel*, kRows> RowLabels{};
  std::array<QLineEdit*, kRows> RowEdits{};
  int RowCount = 0;
  // Entry k is set when row k is a text row, respectively a number row.
  std::array<AnsiString*, kRows> TextTargets{};
  std::array<double*, kRows> NumberTargets{};
  QPushButton* OkButton = nullptr;
  QPushButton* CancelButton = nullptr;

  // Adds a row (the label already translated); false when all ten are taken.
  bool AddString(const AnsiString& label, AnsiString& text);
  bool AddDouble(const AnsiString& label, double& value);
  // Moves the buttons under the last visible row and shortens the form to match.
  void Fit();
  // Writes the edits back to the bound variables (text rows as typed, number rows
  // by KeptOrTyped; a number row whose text is no number keeps its value).
  void StoreEdits();

 private:
  bool AddRow(const AnsiString& label, const QString& text);
};

// The value dialog while it is being built and run; null otherwise.
extern TDialogForm* DialogForm;
