#pragma once
// PrintFile: a print to a file, written as the saves write theirs. Qt's PDF printer
// writes straight into the file it is given and takes no notice of a write that
// fails, so a full disk or a file-size limit would leave a cut-off PDF in place of
// the user's older one, with the print reported done. Here the document is made in
// memory by a PDF writer set up as the printer is (paper, orientation, margins,
// resolution, title, creator, PDF version) and takes the file's name only when whole
// (WriteFileAtomically: a temporary file beside it renamed over it, a link kept a
// link, the file's permissions kept). A print that cannot be written whole leaves
// the file as it was and says why. A printer's sheets are the same pixels either
// way. Grayscale, which Qt's PDF printer applies itself, is the caller's to apply
// (Grayscale).
//
// User-interface thread only.
#include <QBuffer>
#include <QByteArray>
#include <QString>
#include <memory>

#include "platform/ansi_string.h"

class QPagedPaintDevice;
class QPdfWriter;
class QPrinter;

class PrintFile {
 public:
  // The printer is set to write a file rather than to a printer of the system.
  static bool WritesFile(const QPrinter& printer);
  // The printer writes a file in grey tones (its colour mode chosen so).
  static bool Grayscale(const QPrinter& printer);

  // The document for the printer's file, empty, set up from the printer.
  explicit PrintFile(const QPrinter& printer);
  ~PrintFile();
  PrintFile(const PrintFile&) = delete;
  PrintFile& operator=(const PrintFile&) = delete;

  // What to paint on: the document, from its first page.
  QPagedPaintDevice& Device();
  // Whether the file could be written now (its folder takes a new file, an existing
  // file may be written), so that a print that could not be written is refused
  // before its sheets are made. False with the reason in `message`.
  bool Writable(AnsiString& message) const;
  // The document, once its painter has ended, written over the file. False with the
  // reason in `message`; the file is then as it was.
  bool Write(AnsiString& message);

 private:
  QString path_;
  QByteArray bytes_;
  QBuffer buffer_;
  std::unique_ptr<QPdfWriter> writer_;
};

// "Can not write to file <path> (<the system's reason for error>)"; without the
// parentheses when error is 0.
AnsiString CanNotWriteMessage(const AnsiString& path, int error);
