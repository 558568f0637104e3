#pragma once
// The printer set-up: the system's print dialog in its set-up role on the program's
// printer (PrinterObject). It chooses where prints go, a printer of the system or a
// PDF file ("Print to File (PDF)"), and, under its properties, the paper and the
// orientation; given the number of sheets a print makes, it also offers the page
// numbers to print. It prints nothing: the next print goes where it was set.
//
// A printer set to a PDF file without a file name cannot print (the machine has no
// printer and no file was chosen yet); the dialog then opens on "Print to File (PDF)"
// with a file proposed, named after the drawing, and a dialog that is cancelled
// leaves the printer as it was.
//
// User-interface thread only.
#include <QString>

class QPrinter;
class QWidget;

// The printer can take a job as it is set: a named printer of the system, or a
// PDF file with its name.
bool PrinterReady(const QPrinter& printer);

// The PDF file proposed for a print of the current drawing: its name with ".pdf",
// in the drawing's folder, or in the Documents folder for a drawing not yet saved.
QString ProposedPdfPath();

// Runs the set-up dialog over the owner; sheets > 0 offers the page numbers 1 ..
// sheets. True when accepted.
bool RunPrinterSetup(QWidget* owner, int sheets);
