/*
 * Gives Qt objects the control class names that the form base matches on, and supplies a few
 * controls built from Qt parts. A panel keeps its own size as its size hint. An up-down control
 * reports only the direction of a click. A radio group keeps its buttons in a button group whose
 * ids are the item positions. A helper appends an OK and Cancel row to a dialog.
 */
#include "ui/components.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariant>
#include <cstring>

// The property is checked first, so a class can name itself. A property set to an empty string
// still counts and yields "", which the radio items rely on.
AnsiString ComponentClass(const QObject* object) {
  if (!object) return "";
  const QVariant own = object->property("componentClass");
  if (own.isValid()) return own.toString().toStdString();
  static const struct {
    const char* qt;
    const char* component;
  } kClasses[] = {
      {"QLabel", "TLabel"},           {"QCheckBox", "TCheckBox"},
      {"QRadioButton", "TRadioButton"}, {"QPushButton", "TButton"},
      {"QToolButton", "TSpeedButton"}, {"QGroupBox", "TGroupBox"},
      {"QComboBox", "TComboBox"},     {"QTabBar", "TTabControl"},
      {"QPlainTextEdit", "TMemo"},    {"QAction", "TMenuItem"},
      {"QMenu", "TMenuItem"},         {"QLineEdit", "TEdit"},
      {"QMenuBar", "TMainMenu"},
  };
  // The match is on the exact class name, so a subclass of QLabel yields "" unless it sets the
  // property. QAction and QMenu both map to TMenuItem.
  const char* name = object->metaObject()->className();
  for (const auto& c : kClasses)
    if (std::strcmp(name, c.qt) == 0) return c.component;
  return "";
}

Panel::Panel(QWidget* parent) : QFrame(parent) {
  setProperty("componentClass", "TPanel");
  setFrameShape(QFrame::NoFrame);
}

// Storing the size and then calling updateGeometry tells a layout that the hint changed. The
// resize applies the size where no layout places the panel.
void Panel::SetPanelHeight(int height) {
  size_.setHeight(height);
  updateGeometry();
  resize(width(), height);
}

void Panel::SetPanelWidth(int width) {
  size_.setWidth(width);
  updateGeometry();
  resize(width, height());
}

void Panel::resizeEvent(QResizeEvent* event) {
  // Only a laid-out size counts; a hidden panel keeps the size it was given.
  if (isVisible()) size_ = event->size();
  QFrame::resizeEvent(event);
}

UpDown::UpDown(QWidget* parent) : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  Up = new QToolButton(this);
  Up->setArrowType(Qt::UpArrow);
  Down = new QToolButton(this);
  Down->setArrowType(Qt::DownArrow);
  for (QToolButton* button : {Up, Down}) {
    button->setFocusPolicy(Qt::NoFocus);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    column->addWidget(button);
  }
  // OnClick may be unset; calling an empty std::function would throw.
  connect(Up, &QToolButton::clicked, this, [this] {
    if (OnClick) OnClick(true);
  });
  connect(Down, &QToolButton::clicked, this, [this] {
    if (OnClick) OnClick(false);
  });
}

PaintBox::PaintBox(QWidget* parent) : QWidget(parent) { setProperty("componentClass", "TPaintBox"); }

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent), buttons_(new QButtonGroup(this)), layout_(new QVBoxLayout(this)) {
  setProperty("componentClass", "TRadioGroup");
  for (const QString& item : items) {
    auto* button = new QRadioButton(item, this);
    // The items are parts of the group, not controls of their own.
    button->setProperty("componentClass", "");
    // Each id is the count before the button is added, so ids run 0, 1, 2 in item order, and
    // ItemIndex returns that position.
    buttons_->addButton(button, buttons_->buttons().size());
    layout_->addWidget(button);
  }
}

int RadioGroup::ItemCount() const { return static_cast<int>(buttons_->buttons().size()); }

// An index with no button is ignored, here and in ItemText and SetItemIndex.
void RadioGroup::SetItemText(int index, const QString& text) {
  if (QAbstractButton* b = buttons_->button(index)) b->setText(text);
}

QString RadioGroup::ItemText(int index) const {
  const QAbstractButton* b = buttons_->button(index);
  return b ? b->text() : QString();
}

int RadioGroup::ItemIndex() const { return buttons_->checkedId(); }

void RadioGroup::SetItemIndex(int index) {
  // Checking one button of the exclusive group unchecks the one checked before.
  if (QAbstractButton* b = buttons_->button(index)) b->setChecked(true);
}

void AddOkCancelRow(QDialog* dialog, QBoxLayout* layout, QPushButton*& ok, QPushButton*& cancel) {
  auto* row = new QHBoxLayout;
  ok = new QPushButton("OK", dialog);
  ok->setObjectName("OkButton");
  ok->setDefault(true);
  cancel = new QPushButton("Cancel", dialog);
  cancel->setObjectName("CancelButton");
  // With auto-default off, Enter pressed while Cancel has focus still goes to OK, the default.
  cancel->setAutoDefault(false);
  row->addStretch(1);
  row->addWidget(ok);
  row->addWidget(cancel);
  layout->addLayout(row);
  // Only Cancel is connected here; OK is left for the caller to connect.
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}
