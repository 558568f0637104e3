#pragma once
// The few controls that Qt lacks in the form the program's forms need, and the
// class names by which the form base recognises controls.
//
// The form base matches controls by exact class, as "TLabel" or "TPanel", never
// by a base class: ComponentClass gives that name for a Qt object, either the
// object's "componentClass" property (set by the classes below) or the name that
// belongs to its exact Qt class ("" for every other object).
#include <QFrame>
#include <QGroupBox>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "platform/ansi_string.h"

class QBoxLayout;
class QButtonGroup;
class QDialog;
class QPushButton;
class QToolButton;
class QVBoxLayout;

AnsiString ComponentClass(const QObject* object);

// An up-down control beside an edit: two small arrow buttons; only the direction of
// a click counts.
class UpDown : public QWidget {
 public:
  explicit UpDown(QWidget* parent = nullptr);
  QToolButton* Up = nullptr;
  QToolButton* Down = nullptr;
  std::function<void(bool up)> OnClick;
};

// A plain container whose size is kept as a value of its own, so that a saved
// width or height can be given to it before it is laid out ("TPanel").
class Panel : public QFrame {
 public:
  explicit Panel(QWidget* parent = nullptr);
  int PanelHeight() const { return size_.height(); }
  int PanelWidth() const { return size_.width(); }
  void SetPanelHeight(int height);
  void SetPanelWidth(int width);
  QSize sizeHint() const override { return size_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QSize size_{100, 40};
};

// An area painted by its owner ("TPaintBox"). Its alignment ordinal (0 none,
// 1 top, 2 bottom, 3 left, 4 right, 5 client, 6 custom) is kept for the layout
// settings; the owner places it.
class PaintBox : public QWidget {
 public:
  explicit PaintBox(QWidget* parent = nullptr);
  int Align = 5;
};

// A titled group of radio buttons with one selection ("TRadioGroup").
class RadioGroup : public QGroupBox {
 public:
  RadioGroup(const QString& caption, const QStringList& items, QWidget* parent = nullptr);
  int ItemCount() const;
  void SetItemText(int index, const QString& text);
  QString ItemText(int index) const;
  int ItemIndex() const;  // -1 when none is selected
  void SetItemIndex(int index);

 private:
  QButtonGroup* buttons_;
  QVBoxLayout* layout_;
};

// A row of an OK button (the default) and a Cancel button at the right, appended to
// the layout; Cancel rejects the dialog, OK is the caller's to connect.
void AddOkCancelRow(QDialog* dialog, QBoxLayout* layout, QPushButton*& ok, QPushButton*& cancel);
