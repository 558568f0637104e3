#pragma once
// The two dialogs that greet the pattern maker at a start without a command line.
//
// TStartForm offers six ways to begin and remembers the choice: however it is
// closed (OK, Esc or the window frame), the choice, whether to show the form
// again and whether to show the tip of the day go to the system object and to
// the settings "StartFormOption", "ShowStartForm" and "TipOfTheDay".
//
// TDailyTipForm shows the tips of "TOTD.txt" one at a time. The file is a
// sequence of tips, each followed by the separator "----------"; a tip is its
// level (a whole number), '>' and its text. Tips of level 2 or less are shown,
// in file order; stepping past either end wraps to the other. Text after the
// last separator is no tip; a tip whose level is not a whole number is skipped.
#include <QDialog>

#include "ui/base_form.h"

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class RadioGroup;

class TStartForm : public QDialog, public TBaseForm {
 public:
  explicit TStartForm(QWidget* owner = nullptr);

  RadioGroup* OptionRadio = nullptr;
  QCheckBox* DefaultCheckBox = nullptr;
  QCheckBox* TipCheckBox = nullptr;
  QPushButton* OkButton = nullptr;

  // Stores the choices (see above).
  void FormClose();
  void done(int result) override;
};

class TDailyTipForm : public QDialog, public TBaseForm {
 public:
  // Reads the tips file and shows its first tip; without the file the form shows
  // "No tip today" and its stepping buttons are disabled.
  explicit TDailyTipForm(QWidget* owner = nullptr, const AnsiString& tipsFile = TipsFilePath());

  QPlainTextEdit* Memo = nullptr;   // hidden
  QPlainTextEdit* Memo1 = nullptr;  // the tip shown
  QPushButton* PrevButton = nullptr;
  QPushButton* NextButton = nullptr;
  QPushButton* CloseButton = nullptr;
  QCheckBox* SaveTipOfTheDay = nullptr;  // "Do not show Tip of the day"

  AnsiString TipText;  // the whole file, each line ended by CR LF
  int NextTip = 1;     // the number (from 1) of the admitted tip the next step shows
  AnsiString ShownTip; // the text of the tip shown; empty before the first

  void NextButtonClick();
  void PrevButtonClick();
  // TipOfTheDay := not SaveTipOfTheDay; the window frame does not do this.
  void CloseButtonClick();

  // "TOTD.txt" in the shared folder "Vestrel 7_5" beside the program's folder.
  static AnsiString TipsFilePath();

 private:
  void ShowTip(const AnsiString& text);
};

// The tip of the day, shown modally (the dialog service's tips).
void ShowDailyTips();

// The highest tip level shown.
inline constexpr int kTipViewerLevel = 2;
