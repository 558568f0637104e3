/*
 * Builds the font-selection dialog, a labelled drop-down above an OK/Cancel row. The drop-down is
 * filled with a copy of the items in the main window's font box and opens on that box's current
 * entry.
 */
#include "ui/font_form.h"

#include "ui/components.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/main_window.h"

TFontForm::TFontForm(QWidget* owner, const AnsiString&)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      TBaseForm(this, "FontForm") {
  setWindowTitle("Select a font:");
  auto* column = new QVBoxLayout(this);
  FontLabel = new QLabel("Font", this);
  FontLabel->setObjectName("FontLabel");
  FontCombo = new QComboBox(this);
  FontCombo->setObjectName("FontCombo");
  column->addWidget(FontLabel);
  column->addWidget(FontCombo);
  AddOkCancelRow(this, column, OkButton, CancelButton);
  connect(OkButton, &QPushButton::clicked, this, [this] { accept(); });
  resize(260, 120);
  FinishDesign();

  // Without a main window or its font box, the drop-down stays empty. The name passed to the
  // constructor is never read.
  if (Form1 && Form1->FontCombo) {
    for (int i = 0; i < Form1->FontCombo->count(); ++i)
      FontCombo->addItem(Form1->FontCombo->itemText(i));
    FontCombo->setCurrentIndex(Form1->FontCombo->currentIndex());
  }
}
