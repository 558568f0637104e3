#pragma once
// The printer set-up: the system's print dialog in its set-up role on the program's
// printer (PrinterObject). It chooses where prints go, a printer of the system or a
// PDF file ("Print to File (PDF)"), and, under its properties, the paper and the
// orientation; given the number of sheets a print makes, it also offers the page
// numbers to print. It prints nothing: the next print goes where it was set.
//
// A PDF file is chosen for one drawing and one print. A print of another drawing
// (another file name), or any print after one that wrote the file, is no longer
// ready: it sets up again, the dialog proposing a file named after the drawing, so
// that an earlier PDF is never replaced unasked (the dialog itself asks before it
// replaces a file). A printer of the system stays chosen. A dialog that is cancelled
// leaves the printer as it was.
//
// A file that comes under the chosen name after the set-up (while a failed print is
// mended, say) is not the one the dialog asked about: the print asks the dialog's
// question again before it replaces it (MayReplacePdfFile).
//
// User-interface thread only.
#include <QString>

#include "platform/ansi_string.h"

class QPrinter;
class QWidget;

// The printer can take a job of the current drawing as it is set: a named printer
// of the system, or a PDF file chosen for the current drawing and not yet written
// by a print.
bool PrinterReady(const QPrinter& printer);

// Records the printer's PDF file as chosen for the current drawing, not yet
// written (an accepted set-up does this). Nothing for a printer of the system.
void PdfFileChosen(const QPrinter& printer);

// Records that a print job was run through on the printer: its PDF file, if it
// writes one, is no longer free to be written again unasked. (A job that failed left
// the file as it was.)
void PrintJobRun(const QPrinter& printer);

// Before a print replaces the printer's PDF file: true to go on. A file under that
// name that the accepted set-up did not ask about (it came, or changed, since), and
// that no print of this choice wrote, is asked about first with the set-up's own
// question; No (or closing the question) keeps it and answers false. True at once
// for a printer of the system and for a name that holds no file.
bool MayReplacePdfFile(QWidget* owner, const QPrinter& printer);

// A pattern file named on the command line runs into an unnamed drawing (its file
// makes it again; Save asks for a name): the drawing's prints go by the pattern's
// name. Recorded as the command line runs it; a drawing named since (New, Open, a
// save: every naming sets the window's title, SystemImp::SetWindowTitle, which
// forgets the pattern) goes by its own name. "" forgets it.
void NamePrintsAfterPattern(const AnsiString& patternPath);

// The name a print of the current drawing goes by (the file-name line of its sheets,
// a PDF's title, a printer's job name): the drawing's file name without folder and
// extension; for the unnamed drawing a pattern named on the command line made, the
// pattern's.
AnsiString PrintName();
QString PrintDocumentName();

// The PDF file proposed for a print of the current drawing: the name it prints by
// (PrintName) with ".pdf", in the drawing's folder, or in the Documents folder for a
// drawing not yet saved (a pattern's from the command line among them).
QString ProposedPdfPath();

// Runs the set-up dialog over the owner; sheets > 0 offers the page numbers 1 ..
// sheets. True when accepted.
bool RunPrinterSetup(QWidget* owner, int sheets);
