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

bool PrinterReady(const QPrinter& printer) {
  if (printer.outputFormat() == QPrinter::PdfFormat) return !printer.outputFileName().isEmpty();
  return printer.isValid() && !printer.printerName().isEmpty();
}

QString ProposedPdfPath() {
  const AnsiString drawing = SystemObject ? SystemObject->FileName : AnsiString();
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
  // The dialog opens on the PDF file when that is all the printer can be, with a
  // file to write rather than the bare folder it would show.
  if (savedFormat == QPrinter::PdfFormat && savedFile.isEmpty())
    printer.setOutputFileName(ProposedPdfPath());
  // Where the system's own dialog proposes a file, it takes the document's name.
  if (SystemObject) printer.setDocName(ToQt(RemoveExtension(SystemObject->FileName, true)));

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
  if (dialog.exec() == QDialog::Accepted) return true;
  if (printer.outputFileName() != savedFile) printer.setOutputFileName(savedFile);
  if (printer.outputFormat() != savedFormat) printer.setOutputFormat(savedFormat);
  return false;
}
