#include "ui/printer_setup.h"

#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include "core/system_abstract.h"
#include "foundation/data_folders.h"
#include "foundation/file_helpers.h"
#include "ui/graphics_imp.h"
#include "ui/qt_text.h"
#include "ui/translate.h"

namespace {

// What the program's printer was last set to write as a PDF: the file, the drawing
// (its file name) it was chosen for, and whether a print job has run on it since.
// It lives as long as the printer object, beside it.
struct PdfChoice {
  QString File;
  AnsiString Drawing;
  bool Written = false;
};

PdfChoice& LastPdfChoice() {
  static PdfChoice choice;
  return choice;
}

AnsiString CurrentDrawingName() { return SystemObject ? SystemObject->FileName : AnsiString(); }

}  // namespace

bool PrinterReady(const QPrinter& printer) {
  if (printer.outputFormat() == QPrinter::PdfFormat) {
    const PdfChoice& choice = LastPdfChoice();
    const QString file = printer.outputFileName();
    return !file.isEmpty() && file == choice.File && choice.Drawing == CurrentDrawingName() &&
           !choice.Written;
  }
  return printer.isValid() && !printer.printerName().isEmpty();
}

void PdfFileChosen(const QPrinter& printer) {
  if (printer.outputFormat() != QPrinter::PdfFormat) return;
  LastPdfChoice() = {printer.outputFileName(), CurrentDrawingName(), false};
}

void PrintJobRun(const QPrinter& printer) {
  if (printer.outputFormat() == QPrinter::PdfFormat) LastPdfChoice().Written = true;
}

QString PrintDocumentName() { return ToQt(RemoveExtension(CurrentDrawingName(), true)); }

QString ProposedPdfPath() {
  const AnsiString drawing = CurrentDrawingName();
  AnsiString name = RemoveExtension(drawing, true);
  if (name.empty()) name = "print";
  AnsiString folder = FolderPart(drawing);
  if (folder.empty()) folder = DocumentsFolder();
  return ToQt(JoinPath(folder, name + ".pdf"));
}

bool RunPrinterSetup(QWidget* owner, int sheets) {
  QPrinter& printer = PrinterObject();
  const QString savedFile = printer.outputFileName();
  const QPrinter::OutputFormat savedFormat = printer.outputFormat();
  // A PDF file that this drawing's next print may not write (none chosen yet, one
  // chosen for another drawing, one a print has written) gives way to a file named
  // after the drawing: the dialog opens on that, rather than on another print's file
  // or on the bare folder it would show.
  if (savedFormat == QPrinter::PdfFormat && !PrinterReady(printer))
    printer.setOutputFileName(ProposedPdfPath());
  // Where the system's own dialog proposes a file, it takes the document's name.
  printer.setDocName(PrintDocumentName());

  QPrintDialog dialog(&printer, owner);
  dialog.setWindowTitle(ToQt(Translate("Printer Setup")));
  QPrintDialog::PrintDialogOptions options =
      QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize;
  if (sheets > 0) {
    options |= QAbstractPrintDialog::PrintPageRange;
    dialog.setMinMax(1, sheets);
  }
  dialog.setOptions(options);
  // The dialog sets the printer up; printing is the caller's next step.
  if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
    if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) ok->setText(ToQt(Translate("OK")));
  if (dialog.exec() == QDialog::Accepted) {
    PdfFileChosen(printer);
    return true;
  }
  if (printer.outputFileName() != savedFile) printer.setOutputFileName(savedFile);
  if (printer.outputFormat() != savedFormat) printer.setOutputFormat(savedFormat);
  return false;
}
