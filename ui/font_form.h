#pragma once
// TFontForm: "Select a font:", a drop-down of the fonts the main window's status
// bar offers, opened on the font selected there. The dialog service shows it and
// answers the box's text after OK.
#include <QDialog>

#include "ui/base_form.h"

class QComboBox;
class QLabel;
class QPushButton;

class TFontForm : public QDialog, public TBaseForm {
 public:
  // The current font name is not used: the main window's selection is.
  TFontForm(QWidget* owner, const AnsiString& currentFontName);

  QLabel* FontLabel = nullptr;
  QComboBox* FontCombo = nullptr;
  QPushButton* OkButton = nullptr;
  QPushButton* CancelButton = nullptr;
};
