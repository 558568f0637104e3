#include "ui/dialog_imp.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QVBoxLayout>

#include "core/insert_data.h"
#include "core/mouse_guard.h"
#include "core/system_abstract.h"
#include "ui/about_box.h"
#include "ui/main_window.h"
#include "ui/qt_text.h"
#include "ui/translate.h"
#include "ui/file_dialog_form.h"
#include "ui/insert_form.h"
#include "ui/measurement_forms.h"

namespace {

QWidget* DialogOwner() { return Form1; }

// A message box with the given buttons; answers the button pressed.
QMessageBox::StandardButton AskBox(QMessageBox::Icon icon, const AnsiString& caption,
                                   const AnsiString& text, QMessageBox::StandardButtons buttons) {
  StopMouseEvent guard;
  QMessageBox box(icon, ToQt(caption), ToQt(text), buttons, DialogOwner());
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace

bool DialogImp::AskDxfUnits(int&, double&, bool&, AnsiString&) { return false; }

void DialogImp::PopupPolyMenu(int screenX, int screenY) {
  if (Form1) Form1->PolyMenu->popup(QPoint(screenX, screenY));
}

void DialogImp::ShowHelp(int) {}
int DialogImp::ShowPictureLibrary() { return 0; }
AnsiString DialogImp::AskSaveFile(VesDirType& record, const AnsiString& text, const AnsiString& name) {
  return AskSaveFileWithForm(record, text, name);
}
AnsiString DialogImp::AskOpenFile(VesDirType& record, const AnsiString& name) {
  return AskOpenFileWithForm(record, name);
}
AnsiString DialogImp::AskPictureFile() { return ""; }

void DialogImp::ListBegin(const AnsiString& title) {
  listTitle_ = Translate(title);
  listItems_.clear();
  listIndex_ = 0;
}

void DialogImp::ListAdd(const AnsiString& item) { listItems_.push_back(Translate(item)); }

void DialogImp::ListSetIndex(int index) { listIndex_ = index; }

int DialogImp::ListRun() {
  StopMouseEvent guard;
  QDialog dialog(DialogOwner());
  dialog.setObjectName("ListForm");
  dialog.setWindowTitle(ToQt(listTitle_));
  auto* column = new QVBoxLayout(&dialog);
  auto* list = new QListWidget(&dialog);
  list->setObjectName("ListBox");
  for (const AnsiString& item : listItems_) list->addItem(ToQt(item));
  column->addWidget(list);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  column->addWidget(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
  QObject::connect(list, &QListWidget::currentRowChanged, &dialog, [this](int row) {
    if (row >= 0 && ListHighlight) ListHighlight(row + 1);
  });
  if (listIndex_ >= 0 && listIndex_ < list->count()) list->setCurrentRow(listIndex_);
  if (dialog.exec() != QDialog::Accepted || list->currentRow() < 0) return 0;
  return list->currentRow() + 1;
}

void DialogImp::DialogBegin(const AnsiString&) {}
void DialogImp::DialogAddString(const AnsiString&, AnsiString&) {}
void DialogImp::DialogAddDouble(const AnsiString&, double&) {}
bool DialogImp::DialogRun() { return false; }

void DialogImp::Inform(const AnsiString& text, const AnsiString& caption) {
  AskBox(QMessageBox::Information, Translate(caption), Translate(text), QMessageBox::Ok);
}

void DialogImp::ReportError(const AnsiString& text) {
  AskBox(QMessageBox::Critical, Translate("Error"), Translate(text), QMessageBox::Ok);
}

int DialogImp::AskYesNoCancel(const AnsiString& text) {
  switch (AskBox(QMessageBox::Question, "Vestrel", Translate(text),
                 QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes:
      return 1;
    case QMessageBox::No:
      return 0;
    default:
      return -1;
  }
}

bool DialogImp::AskYesNo(const AnsiString& text) {
  return AskBox(QMessageBox::Question, "Vestrel", Translate(text),
                QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void DialogImp::SymbolBegin() {}
void DialogImp::SymbolAdd(const AnsiString&) {}
AnsiString DialogImp::SymbolRun(const AnsiString&) { return ""; }

void DialogImp::ShowAbout(const AnsiString&, const AnsiString&) {
  TABOUT about(DialogOwner());
  about.exec();
}

bool DialogImp::ShowConfigure(bool) { return true; }
void DialogImp::ShowTips() {}
void DialogImp::ShowPrint(int, double, double, double, double) {}
void DialogImp::ShowPrinterSetup() {}
void DialogImp::RunCalculator() {}
void DialogImp::ShowLayers() {}
int DialogImp::AskSeamAllowance(double&, bool) { return 0; }
AnsiString DialogImp::AskFont(const AnsiString&) { return ""; }
bool DialogImp::AskPleat(double&) { return false; }
bool DialogImp::AskResizeMacro() { return false; }
bool DialogImp::AskInsert(InsertDataType& data) {
  TInsertForm form(nullptr, &data);
  const bool chosen = form.exec() == QDialog::Accepted;
  if (SystemObject) SystemObject->InsertSymbolName = chosen ? data.Name : AnsiString();
  return chosen;
}
DrawColor DialogImp::AskColor(const DrawColor& current, bool) { return current; }
PatternType DialogImp::AskFillPattern(const DrawColor&, const PatternType& current) {
  return current;
}
int DialogImp::AskLineStyle(const DrawColor&, int currentStyle) { return currentStyle; }
AnsiString DialogImp::AskMeasurementTable(const AnsiString& tablePath) {
  return AskMeasurementTableWithForm(tablePath);
}
void DialogImp::ShowDigitizerButtons(bool& cancelled) { cancelled = true; }
void DialogImp::ShowMarkerReport(int) {}
void DialogImp::PrintMarkerReport(int) {}
void DialogImp::EditGradingArrow(bool& cancelled, PointClass*) { cancelled = true; }
void DialogImp::OrderBegin(const AnsiString&) {}
void DialogImp::OrderAdd(const AnsiString&) {}
bool DialogImp::OrderRun(std::vector<AnsiString>&) { return false; }
void DialogImp::PolyMenuOption(const AnsiString&) {}
