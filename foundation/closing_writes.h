#pragma once
// Writing nothing of the user's once the program is told to end. A termination
// signal (a log-out) closes every open dialog as if cancelled, but a dialog's code
// may still read its cancelled question as consent as the loops unwind (the print
// set-up's "replace the PDF?"), and the command behind it would then write a file
// nobody confirmed. So from the moment the signal comes, every write of a whole
// file (WriteFileAtomically: saves, exports, backups, tables, macros' files) and
// every print job is refused, whatever a dialog returned. Only the close's own
// writes go on, each made inside a ClosingWrite on the thread that makes it: the
// settings, the -SaveDrawing file and the recovered copy of unsaved work.
//
// StopUserWrites is safe in a signal handler (one lock-free atomic store), so the
// stop holds from the signal itself, before the message loop hears of it.

// From now on, only writes inside a ClosingWrite are made.
void StopUserWrites() noexcept;
// True unless the writes are stopped (StopUserWrites, until ResumeUserWrites) and
// this thread is outside every ClosingWrite.
bool MayWriteFiles() noexcept;
// Writes go on as before: for a process that outlives its window's close (tests).
void ResumeUserWrites() noexcept;

// The close's own writes, on this thread, for the scope's life. Nests.
class ClosingWrite {
 public:
  ClosingWrite() noexcept;
  ~ClosingWrite();
  ClosingWrite(const ClosingWrite&) = delete;
  ClosingWrite& operator=(const ClosingWrite&) = delete;
};

// Why a write or a print job was refused.
inline constexpr const char* kClosingWriteRefused = "The program is closing: nothing more is written";
