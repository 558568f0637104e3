#pragma once
// PrintFile: a print to a file, written as the saves write theirs. Qt's PDF printer
// writes straight into the file it is given and takes no notice of a write that
// fails, so a full disk or a file-size limit would leave a cut-off PDF in place of
// the user's older one, with the print reported done. Here a PDF writer set up as the
// printer is (paper, orientation, margins, resolution, title, creator, PDF version)
// writes, page by page, into a temporary file beside the file (AtomicFileWriter),
// which takes the file's name only when whole: a link kept a link, the file's
// permissions kept. A print that cannot be written whole leaves the file as it was
// and says why. A printer's sheets are the same pixels either way. Grayscale, which
// Qt's PDF printer applies itself, is the caller's to apply (Grayscale).
//
// User-interface thread only.
#include <QString>
#include <memory>

#include "foundation/atomic_file.h"
#include "platform/ansi_string.h"

class QIODevice;
class QPagedPaintDevice;
class QPdfWriter;
class QPrinter;

class PrintFile {
 public:
  // The printer is set to write a file rather than to a printer of the system.
  static bool WritesFile(const QPrinter& printer);
  // The printer writes a file in grey tones (its colour mode chosen so).
  static bool Grayscale(const QPrinter& printer);

  // The document for the printer's file, set up from the printer; Open starts it.
  explicit PrintFile(const QPrinter& printer);
  ~PrintFile();
  PrintFile(const PrintFile&) = delete;
  PrintFile& operator=(const PrintFile&) = delete;

  // Makes the temporary file the document goes to, so that a print that could not
  // be written is refused before its sheets are made. False with the reason in
  // `message`; nothing is then made.
  bool Open(AnsiString& message);
  // What to paint on, once open: the document, from its first page.
  QPagedPaintDevice& Device();
  // A piece of the document already failed to go to the file (a file-size limit, a
  // full disk): the print cannot be written whole. The reason in `message`.
  bool Failed(AnsiString& message) const;
  // The document, once its painter has ended, made the file. False with the reason
  // in `message`; the file is then as it was and the temporary file gone.
  bool Write(AnsiString& message);

 private:
  const QPrinter& printer_;
  AnsiString name_;
  AtomicFileWriter file_;
  std::unique_ptr<QIODevice> sink_;  // the writer's output, into file_
  std::unique_ptr<QPdfWriter> writer_;
};
