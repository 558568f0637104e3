/*
 * Holds two dialogs. The start form offers six start actions and two check boxes, seeded from
 * SystemObject and written back in done(). The tip form reads the tips file into TipText with
 * uniform line ends. Tips are split at a dash line, and each tip begins with "level>". Next and
 * Previous count only tips whose level is at most kTipViewerLevel, with NextTip as the 1-based
 * position of the tip to show next. ShowDailyTips runs a tip form modally.
 */
#include "ui/start_form.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <charconv>

#include "core/system_abstract.h"
#include "foundation/data_folders.h"
#include "foundation/file_helpers.h"
#include "foundation/text_helpers.h"
#include "ui/components.h"
#include "ui/qt_text.h"

namespace {

// Text after the last separator never becomes a tip. A separator at the very start, or two in a
// row, gives an empty tip, which ends the pass there.
constexpr const char* kSeparator = "----------";

QCheckBox* NewCheckBox(QWidget* owner, const char* name, const char* caption) {
  auto* box = new QCheckBox(caption, owner);
  box->setObjectName(name);
  return box;
}

QPushButton* NewButton(QWidget* owner, const char* name, const char* caption) {
  auto* button = new QPushButton(caption, owner);
  button->setObjectName(name);
  // With auto-default off, focus does not move the default, so Enter always goes to the button
  // made default explicitly.
  button->setAutoDefault(false);
  return button;
}

// The level before a tip's first '>', and the text after it; false when there is
// no '>' or the level is not a whole number.
bool SplitTip(const AnsiString& tip, int& level, AnsiString& text) {
  const auto mark = tip.find('>');
  if (mark == AnsiString::npos) return false;
  const AnsiString number = TrimText(tip.substr(0, mark));
  const char* first = number.data();
  const char* last = first + number.size();
  // from_chars rejects a leading '+', so it is skipped here; "-1" still parses.
  if (first != last && *first == '+') ++first;
  const auto [end, error] = std::from_chars(first, last, level);
  // Rejects trailing junk such as "2a", and an empty or lone "+" level. "3>Save often" gives level
  // 3 and text "Save often".
  if (error != std::errc() || end != last || first == last) return false;
  text = tip.substr(mark + 1);
  return true;
}

}  // namespace

// === Start form ===============================================================

TStartForm::TStartForm(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      TBaseForm(this, "StartForm") {
  setWindowTitle("Welcome to Vestrel!");
  auto* column = new QVBoxLayout(this);
  OptionRadio = new RadioGroup("Select",
                               {"Use a pre-designed garment (macro)", "Open a blank drawing area",
                                "Open a saved pattern", "View \"What's New in Version 7.5\"",
                                "View the \"Quick Start Manual\"", "Exit"},
                               this);
  OptionRadio->setObjectName("OptionRadio");
  column->addWidget(OptionRadio);
  DefaultCheckBox = NewCheckBox(this, "DefaultCheckBox", "Do above by default on start");
  TipCheckBox = NewCheckBox(this, "TipCheckBox", "Display Tip of the Day");
  column->addWidget(DefaultCheckBox);
  column->addWidget(TipCheckBox);
  OkButton = NewButton(this, "OkButton", "OK");
  OkButton->setDefault(true);
  column->addWidget(OkButton, 0, Qt::AlignHCenter);
  connect(OkButton, &QPushButton::clicked, this, [this] { accept(); });

  // Without SystemObject the Quick Start Manual entry (index 4) is preselected.
  OptionRadio->SetItemIndex(4);
  if (SystemObject) {
    // "Exit" is never the silent default: the form would then end every start.
    DefaultCheckBox->setChecked(!SystemObject->ShowStartForm && SystemObject->StartFormOption != 5);
    OptionRadio->SetItemIndex(SystemObject->StartFormOption);
    TipCheckBox->setChecked(SystemObject->TipOfTheDay);
  }
  resize(340, 320);
  FinishDesign();
}

void TStartForm::FormClose() {
  if (!SystemObject) return;
  SystemAbstract& s = *SystemObject;
  // The box means "skip this form", so it is stored inverted.
  s.ShowStartForm = !DefaultCheckBox->isChecked();
  s.StartFormOption = OptionRadio->ItemIndex();
  s.TipOfTheDay = TipCheckBox->isChecked();
  s.WriteNumberSetting("ShowStartForm", s.ShowStartForm ? 1 : 0);
  s.WriteNumberSetting("StartFormOption", s.StartFormOption);
  s.WriteNumberSetting("TipOfTheDay", s.TipOfTheDay ? 1 : 0);
}

// accept, reject, Escape and the close button all end in done, so the choices are saved however
// the form closes.
void TStartForm::done(int result) {
  FormClose();
  QDialog::done(result);
}

// === Tip of the day =============================================================

TDailyTipForm::TDailyTipForm(QWidget* owner, const AnsiString& tipsFile)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      TBaseForm(this, "DailyTipForm") {
  setWindowTitle("Tips and Hints");
  auto* column = new QVBoxLayout(this);
  Memo = new QPlainTextEdit(this);
  Memo->setObjectName("Memo");
  // Memo is a hidden copy of the whole tips text; Memo1 shows one tip.
  Memo->hide();
  // The placeholder stays when the file is missing or no tip is admitted.
  Memo1 = new QPlainTextEdit("No tip today", this);
  Memo1->setObjectName("Memo1");
  Memo1->setReadOnly(true);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  column->addWidget(Memo1, 1);
  SaveTipOfTheDay = NewCheckBox(this, "SaveTipOfTheDay", "Do not show Tip of the day");
  column->addWidget(SaveTipOfTheDay);
  auto* row = new QHBoxLayout;
  PrevButton = NewButton(this, "PrevButton", "< Previous Tip");
  NextButton = NewButton(this, "NextButton", "Next Tip >");
  CloseButton = NewButton(this, "CloseButton", "Close");
  CloseButton->setDefault(true);
  for (QPushButton* b : {PrevButton, NextButton, CloseButton}) row->addWidget(b);
  column->addLayout(row);
  connect(PrevButton, &QPushButton::clicked, this, [this] { PrevButtonClick(); });
  connect(NextButton, &QPushButton::clicked, this, [this] { NextButtonClick(); });
  connect(CloseButton, &QPushButton::clicked, this, [this] {
    CloseButtonClick();
    accept();
  });
  resize(420, 260);
  FinishDesign();

  if (PathIsFile(tipsFile)) {
    // Lines joined with CR LF after each, whatever the file's own line ends.
    const AnsiString bytes = ReadTextFile(tipsFile);
    std::size_t start = 0;
    // "a\r\nb" becomes "a\r\nb\r\n". A final '\n' ends the loop without adding an empty line.
    while (start < bytes.size()) {
      std::size_t end = bytes.find('\n', start);
      if (end == AnsiString::npos) end = bytes.size();
      AnsiString line = bytes.substr(start, end - start);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      TipText += line + "\r\n";
      start = end + 1;
    }
    Memo->setPlainText(ToQt(TipText));
    // Fills Memo1 at once, so the form opens on a tip rather than the placeholder.
    NextButtonClick();
  } else {
    // Without a tips file there is nothing to walk, so both navigation buttons are disabled.
    PrevButton->setEnabled(false);
    NextButton->setEnabled(false);
  }
}

AnsiString TDailyTipForm::TipsFilePath() {
  return PathInFolder(ProgramParentPath("Vestrel 7_5", ""), "TOTD.txt");
}

void TDailyTipForm::NextButtonClick() {
  // Each call walks from the start of TipText and counts admitted tips until it reaches the
  // NextTip-th. With 3 admitted tips, tip 3 shown and NextTip 4, a pass ends at count 3. NextTip
  // then becomes 1, and a second pass shows tip 1.
  int count = 0;
  AnsiString rest = TipText;
  for (;;) {
    const auto separator = rest.find(kSeparator);
    const AnsiString tip = separator == AnsiString::npos ? AnsiString() : rest.substr(0, separator);
    if (tip.empty()) {
      // The end of a pass: wrap to the first admitted tip going forward, to the
      // last going back; with none admitted the tip shown stays.
      if (count == 0) return;
      NextTip = NextTip > 0 ? 1 : count;
      count = 0;
      rest = TipText;
      continue;
    }
    rest = rest.substr(separator + std::char_traits<char>::length(kSeparator));
    int level = 0;
    AnsiString text;
    // A tip without '>' or with a bad level is skipped and not counted.
    if (!SplitTip(tip, level, text)) continue;
    if (level <= kTipViewerLevel) ++count;
    if (count >= NextTip && NextTip > 0) {
      // NextTip is left pointing one past the tip just shown.
      ++NextTip;
      ShowTip(text);
      return;
    }
  }
}

void TDailyTipForm::PrevButtonClick() {
  // Stepping back two from one past the shown tip reaches the tip before it: showing tip 3
  // (NextTip 4) gives 2. From tip 1 this gives 0, and the pass wraps to the last admitted tip.
  NextTip -= 2;
  NextButtonClick();
}

void TDailyTipForm::CloseButtonClick() {
  // Runs only from the Close button. The value is kept in SystemObject only; this form writes no
  // setting.
  if (SystemObject) SystemObject->TipOfTheDay = !SaveTipOfTheDay->isChecked();
}

void TDailyTipForm::ShowTip(const AnsiString& text) {
  // ShownTip keeps the raw text; Memo1 gets it with every '\r' removed, so '\n' alone breaks
  // lines.
  ShownTip = text;
  AnsiString shown;
  for (char c : text)
    if (c != '\r') shown += c;
  Memo1->setPlainText(ToQt(shown));
}

void ShowDailyTips() {
  // The form lives on the stack and is destroyed on return; the dialog's result is ignored.
  TDailyTipForm form;
  form.exec();
}
