/*
 * Builds the "Create Symbol" dialog as a column of label, name list, label and name field above an
 * OK/Cancel row, and tags each control for localisation. OK stays enabled only while the typed
 * name is not blank. Clicking a list entry copies the earliest selected name into the field, and
 * that change runs the OK check again through textChanged.
 */
#include "ui/symbol_name_dialog.h"

#include "ui/components.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/text_helpers.h"
#include "ui/qt_text.h"

namespace {

// The tags by which the form's controls are localised: labels, edit, list.
constexpr int kLabelTag = 141;
constexpr int kNewLabelTag = 142;
constexpr int kEditTag = 131;
constexpr int kListTag = 121;

}  // namespace

TBlockDialog::TBlockDialog(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      TBaseForm(this, "BlockDialog") {
  setWindowTitle("Create Symbol");
  auto* column = new QVBoxLayout(this);
  List = new QLabel("Symbol List", this);
  List->setObjectName("List");
  List->setProperty("tag", kLabelTag);
  ListBox = new QListWidget(this);
  ListBox->setObjectName("ListBox");
  ListBox->setProperty("tag", kListTag);
  New = new QLabel("New Symbol", this);
  New->setObjectName("New");
  New->setProperty("tag", kNewLabelTag);
  TextBox = new QLineEdit(this);
  TextBox->setObjectName("TextBox");
  TextBox->setProperty("tag", kEditTag);
  for (QWidget* w : std::initializer_list<QWidget*>{List, ListBox, New, TextBox}) column->addWidget(w);
  AddOkCancelRow(this, column, OkButton, CancelButton);
  // The field starts empty, so OK starts disabled; only TextBoxChange turns it on.
  OkButton->setEnabled(false);
  connect(OkButton, &QPushButton::clicked, this, [this] { accept(); });
  connect(TextBox, &QLineEdit::textChanged, this, [this] { TextBoxChange(); });
  connect(ListBox, &QListWidget::itemClicked, this, [this] { ListBoxDblClick(); });
  resize(240, 300);
  FinishDesign();
}

void TBlockDialog::TextBoxChange() {
  OkButton->setEnabled(!TrimText(FromQt(TextBox->text())).empty());
}

void TBlockDialog::ListBoxDblClick() {
  const QList<QListWidgetItem*> selected = ListBox->selectedItems();
  if (selected.isEmpty()) return;
  // The first in list order, as the list keeps it.
  QListWidgetItem* first = selected.front();
  for (QListWidgetItem* item : selected)
    if (ListBox->row(item) < ListBox->row(first)) first = item;
  TextBox->setText(first->text());
}
