#pragma once
// TBlockDialog: "Create Symbol". The drawing's symbol names stand in a list; the
// new symbol's name is typed below it, or taken from the list by a click. OK is
// offered only while the name holds more than blanks.
#include <QDialog>

#include "ui/base_form.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TBlockDialog : public QDialog, public TBaseForm {
 public:
  explicit TBlockDialog(QWidget* owner = nullptr);

  QLabel* List = nullptr;         // "Symbol List"
  QListWidget* ListBox = nullptr; // the existing names, filled by the dialog service
  QLabel* New = nullptr;          // "New Symbol"
  QLineEdit* TextBox = nullptr;   // the new name
  QPushButton* OkButton = nullptr;
  QPushButton* CancelButton = nullptr;

  // OK enabled exactly when the text, trimmed, is not empty.
  void TextBoxChange();
  // The first selected name, if any, into TextBox.
  void ListBoxDblClick();
};
