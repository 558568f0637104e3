#include "ui/font_form.h"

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
  auto* row = new QHBoxLayout;
  OkButton = new QPushButton("OK", this);
  OkButton->setObjectName("OkButton");
  OkButton->setDefault(true);
  CancelButton = new QPushButton("Cancel", this);
  CancelButton->setObjectName("CancelButton");
  CancelButton->setAutoDefault(false);
  row->addStretch(1);
  row->addWidget(OkButton);
  row->addWidget(CancelButton);
  column->addLayout(row);
  connect(OkButton, &QPushButton::clicked, this, [this] { accept(); });
  connect(CancelButton, &QPushButton::clicked, this, [this] { reject(); });
  resize(260, 120);
  FinishDesign();

  if (Form1 && Form1->FontCombo) {
    for (int i = 0; i < Form1->FontCombo->count(); ++i)
      FontCombo->addItem(Form1->FontCombo->itemText(i));
    FontCombo->setCurrentIndex(Form1->FontCombo->currentIndex());
  }
}
