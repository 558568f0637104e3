/*
 * Builds and runs the dialog that binds each digitizer puck button to a command, and shows the
 * buttons as a grid of painted circles, four to a row. Buttons is a working copy of the system
 * object's bindings. Choosing a button, by its circle, by the Button list or by a tablet press,
 * loads its text and mode into the controls. Add writes the enabled mode box's choice back into
 * the copy, and OkClick hands over the copy together with the tablet's scale and rotation.
 * RunConfigDigitizer wraps exec(): it sends the tablet's callbacks to the open form through
 * ConfigDigitizer and restores them afterwards.
 */
#include "ui/config_digitizer.h"

#include <QAction>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/system_abstract.h"
#include "core/win_tab.h"
#include "foundation/collation.h"
#include "foundation/number_text.h"
#include "foundation/text_helpers.h"
#include "ui/components.h"
#include "ui/main_window.h"
#include "ui/modal_result.h"
#include "ui/painted_box.h"
#include "ui/qt_text.h"

// Set only for the length of RunConfigDigitizer's exec(), so the captureless tablet callbacks can
// reach the form that is open.
TConfigDigitizer* ConfigDigitizer = nullptr;

namespace {

constexpr int kPuckButtonSize = 34;
// Indexed by button number to give each button its one-character name, so kDigitButtonCount must
// not exceed these sixteen characters.
const char* const kButtonNames = "0123456789ABCDEF";

// Null when the main window has not been created, and every caller below checks for that.
TWinTab* Tablet() { return Form1 ? Form1->WinTab.get() : nullptr; }

QString Translated(const char* text) {
  // Without a system object the English text is shown untranslated.
  return ToQt(SystemObject ? SystemObject->Translate(text) : AnsiString(text));
}

// A stable sort, so entries that collate equal keep their incoming order.
void SortItems(QStringList& items) {
  std::stable_sort(items.begin(), items.end(),
                   [](const QString& a, const QString& b) { return CollateCompare(FromQt(a), FromQt(b)) < 0; });
}

QComboBox* NewList(QWidget* parent, const char* name, const QStringList& items) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(name);
  combo->addItems(items);
  // An empty list is left with no current item instead of a selected blank one.
  combo->setCurrentIndex(items.isEmpty() ? -1 : 0);
  return combo;
}

QLabel* NewLabel(QWidget* parent, const char* name, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  return label;
}

}  // namespace

TConfigDigitizer::TConfigDigitizer(QWidget* owner, bool saveOnOk)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint),
      TBaseForm(this, "ConfigDigitizer"),
      SaveOnOk(saveOnOk) {
  setWindowTitle("Configure Digitizer Buttons");
  auto* columns = new QHBoxLayout(this);

  // The puck: four rows of four circles, each with its white name.
  auto* puck = new QGridLayout;
  for (int n = 0; n < kDigitButtonCount; ++n) {
    auto* picture = new PaintedBox(this);
    picture->setObjectName(QString("Button") + kButtonNames[n]);
    picture->setProperty("componentClass", "TShape");
    picture->setFixedSize(kPuckButtonSize, kPuckButtonSize);
    // The circle is drawn with the selected_ value current at paint time, so SelectButton only has
    // to change selected_ and call update() to move the grey highlight.
    picture->OnPaint = [this, n](QPainter& painter, const QRect& rect) {
      painter.setRenderHint(QPainter::Antialiasing, true);
      painter.setPen(QPen(Qt::black, 1));
      painter.setBrush(n == selected_ ? QColor(192, 192, 192) : QColor(Qt::white));
      painter.drawEllipse(QRectF(rect).adjusted(1.5, 1.5, -1.5, -1.5));
    };
    picture->OnClick = [this, n] { SelectButton(n); };
    auto* text = new QLabel(QString(kButtonNames[n]), picture);
    text->setObjectName(QString("Text") + kButtonNames[n]);
    text->setProperty("componentClass", "TStaticText");
    text->setAlignment(Qt::AlignCenter);
    text->setAutoFillBackground(true);
    text->setFixedSize(14, 16);
    // Centres the 14×16 name on the 34-pixel circle: (34-14)/2 = 10 and (34-16)/2 = 9.
    text->move((kPuckButtonSize - 14) / 2, (kPuckButtonSize - 16) / 2);
    // A press on the name is a press on its circle.
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Both arrays are kept by index so that SelectButton can recolour every name and repaint every
    // circle.
    ButtonPictures[static_cast<std::size_t>(n)] = picture;
    ButtonTexts[static_cast<std::size_t>(n)] = text;
    // Lays out four buttons to a row. For example, n = 13 ("D") goes to row 13/4 = 3, column 13%4
    // = 1.
    puck->addWidget(picture, n / 4, n % 4);
  }
  auto* left = new QVBoxLayout;
  Present = NewLabel(this, "Present", "");
  Mode = NewLabel(this, "Mode", "");
  for (QLabel* bold : {Present, Mode}) {
    QFont font = bold->font();
    font.setBold(true);
    bold->setFont(font);
  }
  left->addWidget(Present);
  left->addWidget(Mode);
  left->addLayout(puck);
  CoordLabel = NewLabel(this, "CoordLabel", "Coord");
  CoordLabel->setMinimumWidth(260);
  left->addWidget(CoordLabel);
  auto* tablet = new QGridLayout;
  Scale = new QLineEdit(this);
  Scale->setObjectName("Scale");
  Rotation = new QLineEdit(this);
  Rotation->setObjectName("Rotation");
  tablet->addWidget(NewLabel(this, "ScaleLabel", "Scale"), 0, 0);
  tablet->addWidget(Scale, 0, 1);
  tablet->addWidget(NewLabel(this, "RotationLabel", "Rotation"), 1, 0);
  tablet->addWidget(Rotation, 1, 1);
  left->addLayout(tablet);
  left->addStretch(1);
  columns->addLayout(left);

  auto* right = new QVBoxLayout;
  auto* choose = new QGridLayout;
  QStringList names;
  for (int n = 0; n < kDigitButtonCount; ++n) names << QString(kButtonNames[n]);
  DigitizerButton = NewList(this, "DigitizerButton", names);
  Command = new QLineEdit(this);
  Command->setObjectName("Command");
  Command->setReadOnly(true);
  choose->addWidget(NewLabel(this, "ButtonLabel", "Button"), 0, 0);
  choose->addWidget(DigitizerButton, 0, 1);
  choose->addWidget(NewLabel(this, "CommandLabel", "Command"), 1, 0);
  choose->addWidget(Command, 1, 1);
  right->addLayout(choose);
  ActiveGroup = new RadioGroup("Active", {"Poly", "Function", "Mouse", "ShortCut"}, this);
  ActiveGroup->setObjectName("ActiveGroup");
  right->addWidget(ActiveGroup);

  QStringList poly;
  if (Form1)
    for (QAction* item : Form1->PolyMenu->actions())
      if (!item->isSeparator() && item->text() != "-") poly << ToQt(PlainMenuCaption(FromQt(item->text())));
  QStringList commands;
  if (SystemObject)
    for (TFunction* command : SystemObject->CommandList)
      commands << ToQt(command->NameLang.empty() ? command->Name : command->NameLang);
  SortItems(commands);
  QStringList hotKeys;
  if (Form1)
    if (QMenu* menu = Form1->findChild<QMenu*>("HotKeys1"))
      for (QAction* item : menu->actions())
        if (!item->isSeparator()) hotKeys << item->text();
  SortItems(hotKeys);
  PolyDropDown = NewList(this, "PolyDropDown", poly);
  Func = NewList(this, "Func", commands);
  Mouse = NewList(this, "Mouse", {"None", "Left Button", "Right Button"});
  ShortCut = NewList(this, "ShortCut", hotKeys);
  auto* boxes = new QGridLayout;
  boxes->addWidget(NewLabel(this, "PolyLabel", "Poly"), 0, 0);
  boxes->addWidget(PolyDropDown, 0, 1);
  boxes->addWidget(NewLabel(this, "FuncLabel", "Function"), 1, 0);
  boxes->addWidget(Func, 1, 1);
  boxes->addWidget(NewLabel(this, "MouseLabel", "Mouse Button"), 2, 0);
  boxes->addWidget(Mouse, 2, 1);
  boxes->addWidget(NewLabel(this, "ShortCutLabel", "ShortCut"), 3, 0);
  boxes->addWidget(ShortCut, 3, 1);
  right->addLayout(boxes);
  auto* row = new QHBoxLayout;
  Add = new QPushButton("Add", this);
  Add->setObjectName("Add");
  Ok = new QPushButton("OK", this);
  Ok->setObjectName("Ok");
  Ok->setDefault(true);
  Cancel = new QPushButton("Cancel", this);
  Cancel->setObjectName("Cancel");
  row->addWidget(Add);
  row->addStretch(1);
  row->addWidget(Ok);
  row->addWidget(Cancel);
  right->addLayout(row);
  right->addStretch(1);
  columns->addLayout(right, 1);

  TWinTab* tab = Tablet();
  // Without a tablet the labels read "not detected" and "Mouse Mode".
  Present->setText(Translated(tab && tab->Present() ? "Digitizer detected" : "Digitizer not detected"));
  Mode->setText(Translated(tab && tab->RelativeMode() ? "Digitizer Mode" : "Mouse Mode"));
  // The form edits this copy only, so Cancel leaves the system object's bindings untouched.
  if (SystemObject) Buttons = SystemObject->DigitButtons;
  DigitizerButton->setCurrentIndex(0);
  Command->setText(ToQt(Buttons[0].Text));
  ActiveGroup->SetItemIndex(Buttons[0].Mode);
  SelectInModeBox(Buttons[0].Mode, Buttons[0].Text);
  ActiveGroupClick();
  // Without a tablet the fields show the neutral values: scale 1 and rotation 0.
  Scale->setText(ToQt(GeneralNumberText(tab ? tab->Scale : 1.0)));
  Rotation->setText(ToQt(GeneralNumberText(tab ? tab->get_rot() : 0.0)));

  // Each radio button is wired separately, and ActiveGroupClick reads the group's index after the
  // click.
  for (QRadioButton* choice : ActiveGroup->findChildren<QRadioButton*>())
    connect(choice, &QRadioButton::clicked, this, [this] { ActiveGroupClick(); });
  // activated fires only on a user's choice, so the setCurrentIndex calls made by SelectButton do
  // not re-enter this handler.
  connect(DigitizerButton, &QComboBox::activated, this, [this] { DigitizerButtonChange(); });
  connect(Add, &QPushButton::clicked, this, [this] { AddClick(); });
  connect(Ok, &QPushButton::clicked, this, [this] { OkClick(); });
  // Cancel closes without OkClick, so the working copy and the typed scale and rotation are
  // dropped.
  connect(Cancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
  // Also colours the first button's name and repaints the circles, which the loading steps above
  // do not do.
  SelectButton(0);
  FinishDesign();
}

// A mode with no box gives null, which SelectInModeBox and AddClick treat as nothing to select or
// bind.
QComboBox* TConfigDigitizer::ModeBox(int mode) const {
  switch (mode) {
    case dbPolyMenuItem: return PolyDropDown;
    case dbCommand: return Func;
    case dbMouseButton: return Mouse;
    case dbHotKeyItem: return ShortCut;
    default: return nullptr;
  }
}

void TConfigDigitizer::SelectInModeBox(int mode, const AnsiString& text) {
  QComboBox* box = ModeBox(mode);
  if (!box) return;
  // Only an exact match is selected. A stored text missing from the list leaves the box on its
  // previous item.
  const int index = box->findText(ToQt(text), Qt::MatchExactly);
  if (index >= 0) box->setCurrentIndex(index);
}

void TConfigDigitizer::ActiveGroupClick() {
  const int mode = ActiveGroup->ItemIndex();
  // Enables only the box of the chosen mode, so the user can pick from just one list at a time.
  for (int m = 0; m < 4; ++m) ModeBox(m)->setEnabled(m == mode);
}

void TConfigDigitizer::DigitizerButtonChange() {
  const int n = DigitizerButton->currentIndex();
  // Guards against the index -1 that an empty or cleared list reports.
  if (n < 0 || n >= kDigitButtonCount) return;
  const DigitButtonStruct& button = Buttons[static_cast<std::size_t>(n)];
  Command->setText(ToQt(button.Text));
  ActiveGroup->SetItemIndex(button.Mode);
  SelectInModeBox(button.Mode, button.Text);
  ActiveGroupClick();
}

void TConfigDigitizer::AddClick() {
  const int n = DigitizerButton->currentIndex();
  const int mode = ActiveGroup->ItemIndex();
  QComboBox* box = ModeBox(mode);
  if (n < 0 || n >= kDigitButtonCount || !box) return;
  // Binds whatever the enabled box currently shows, and an empty box binds empty text. The change
  // reaches the system only through OkClick.
  Command->setText(box->currentText());
  DigitButtonStruct& button = Buttons[static_cast<std::size_t>(n)];
  button.Text = FromQt(Command->text());
  button.Mode = mode;
}

void TConfigDigitizer::OkClick() {
  // Bindings, scale and rotation all take effect here, before the optional save.
  if (SystemObject) SystemObject->DigitButtons = Buttons;
  if (TWinTab* tab = Tablet()) {
    tab->Scale = TextToNumber(FromQt(Scale->text()));
    tab->set_rot(TextToNumber(FromQt(Rotation->text())));
  }
  // The bindings are stored only when the caller asked for it.
  if (SaveOnOk && SystemObject) SystemObject->SaveDigitizerButtons();
  done(mrOk);
}

void TConfigDigitizer::SelectButton(int n) {
  if (n < 0 || n >= kDigitButtonCount) return;
  DigitizerButton->setCurrentIndex(n);
  DigitizerButtonChange();
  selected_ = n;
  for (int i = 0; i < kDigitButtonCount; ++i) {
    QLabel* text = ButtonTexts[static_cast<std::size_t>(i)];
    QPalette palette = text->palette();
    palette.setColor(QPalette::Window, i == n ? QColor(192, 192, 192) : QColor(Qt::white));
    text->setPalette(palette);
    ButtonPictures[static_cast<std::size_t>(i)]->update();
  }
}

void TConfigDigitizer::ShowTabletCoordinates(double x, double y) {
  // Without a system object the coordinates part is left empty.
  const AnsiString position = SystemObject ? SystemObject->FormatCursorPosition(x, y) : AnsiString();
  CoordLabel->setText(ToQt("Digitizer Coordinates " + position));
}

int RunConfigDigitizer(QWidget* owner, bool saveOnOk) {
  // The form lives on the stack, so it is destroyed when this function returns.
  TConfigDigitizer form(owner, saveOnOk);
  TWinTab* tab = Tablet();
  // The previous handlers are kept so that the core gets the tablet back once the form closes.
  MyDigitMove oldMove;
  MyDigitButton oldButton;
  if (tab) {
    oldMove = tab->OnDigitizerMove;
    oldButton = tab->OnDigitizerButtonUp;
    // The callbacks capture nothing and go through the global, so any event arriving outside the
    // exec() window finds it null and is ignored.
    tab->OnDigitizerMove = [](TWinTab*, double x, double y) {
      if (ConfigDigitizer) ConfigDigitizer->ShowTabletCoordinates(x, y);
    };
    // A button release only selects that button in the form, and no bound command runs.
    tab->OnDigitizerButtonUp = [](TWinTab*, int n) {
      if (ConfigDigitizer) ConfigDigitizer->WinTabDigitizerButtonDown(n);
    };
  }
  // Set just before exec() and cleared just after, so ConfigDigitizer never outlives the stack
  // object.
  ConfigDigitizer = &form;
  const int result = form.exec();
  ConfigDigitizer = nullptr;
  if (tab) {
    tab->OnDigitizerMove = oldMove;
    tab->OnDigitizerButtonUp = oldButton;
  }
  return result;
}
