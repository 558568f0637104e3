#include "ui/printer_setup.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <sys/stat.h>

#include <cstdint>
#include <optional>

#include "core/system_abstract.h"
#include "foundation/data_folders.h"
#include "foundation/file_helpers.h"
#include "ui/graphics_imp.h"
#include "ui/qt_text.h"
#include "ui/translate.h"

namespace {

// A file as the system knows it: the same file, unchanged, has the same identity.
// Folder entry, content and time are all compared, since a file deleted and made
// again often gets the number the old one had.
struct FileIdentity {
  dev_t Device = 0;
  ino_t Inode = 0;
  off_t Size = 0;
  std::int64_t ModifiedSeconds = 0;
  long ModifiedNanoseconds = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The file the name reaches (links followed), or nothing when it names none.
std::optional<FileIdentity> IdentityOf(const QString& file) {
  struct stat info {};
  if (file.isEmpty() || ::stat(QFile::encodeName(file).constData(), &info) != 0) return std::nullopt;
  return FileIdentity{info.st_dev, info.st_ino, info.st_size, info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
}

// What the program's printer was last set to write as a PDF: the file, the drawing
// (its file name) it was chosen for, whether a print job has run on it since, and
// the file under its name that may be replaced unasked: the one the set-up's dialog
// asked about, or the one a print wrote. It lives as long as the printer object,
// beside it.
struct PdfChoice {
  QString File;
  AnsiString Drawing;
  bool Written = false;
  std::optional<FileIdentity> Replaceable;
};

PdfChoice& LastPdfChoice() {
  static PdfChoice choice;
  return choice;
}

AnsiString CurrentDrawingName() { return SystemObject ? SystemObject->FileName : AnsiString(); }

// The pattern named on the command line that made the unnamed drawing; "" for none.
AnsiString& CommandLinePattern() {
  static AnsiString pattern;
  return pattern;
}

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
  const QString file = printer.outputFileName();
  // The dialog asked before it accepted a name that holds a file.
  LastPdfChoice() = {file, CurrentDrawingName(), false, IdentityOf(file)};
}

void PrintJobRun(const QPrinter& printer) {
  if (printer.outputFormat() != QPrinter::PdfFormat) return;
  PdfChoice& choice = LastPdfChoice();
  choice.Written = true;
  if (printer.outputFileName() == choice.File) choice.Replaceable = IdentityOf(choice.File);
}

bool MayReplacePdfFile(QWidget* owner, const QPrinter& printer) {
  if (printer.outputFormat() != QPrinter::PdfFormat) return true;
  const QString file = printer.outputFileName();
  const std::optional<FileIdentity> there = IdentityOf(file);
  if (!there) return true;
  const PdfChoice& choice = LastPdfChoice();
  if (file == choice.File && choice.Replaceable == there) return true;
  // The words and the title of the dialog's own question.
  const QMessageBox::StandardButton answer = QMessageBox::question(
      owner, ToQt(Translate("Printer Setup")),
      QPrintDialog::tr("%1 already exists.\nDo you want to overwrite it?").arg(file),
      QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
  return answer == QMessageBox::Yes;
}

void NamePrintsAfterPattern(const AnsiString& patternPath) { CommandLinePattern() = patternPath; }

AnsiString PrintName() {
  const AnsiString drawing = CurrentDrawingName();
  const AnsiString& pattern = CommandLinePattern();
  return RemoveExtension(!pattern.empty() && drawing == DefaultFileName ? pattern : drawing, true);
}

QString PrintDocumentName() { return ToQt(PrintName()); }

QString ProposedPdfPath() {
  const AnsiString drawing = CurrentDrawingName();
  AnsiString name = PrintName();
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
