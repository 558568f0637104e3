#pragma once
// Writing a whole file so that a failed write never leaves a half-written target:
// the bytes go to a new temporary file in the target's folder, named after the
// target (".coat.ves.vestrel-XXXXXX", so that one a power cut left behind tells
// which file it was to become), which replaces the target only when every byte was
// written and flushed to the disk; the folder is synced after the rename, so that a
// file reported written is still there after a power cut. Paths are the core's text,
// handed to the system as NameToUtf8 gives them (platform/text_encoding.h). Once the
// program is told to end, only the close's own writes are made (closing_writes.h).
//
// A failed write leaves errno telling why, so that the user can be told
// (CannotWriteMessage). What must happen only once the new file is certain (the
// backup of the file it replaces) is asked for with a BeforeReplacing scope.
#include <functional>
#include <string>
#include <string_view>

#include <sys/stat.h>
#include <sys/types.h>

// What a write does with a symbolic link at the name it is given.
enum class AtLink {
  // The file the user named: the file the link leads to is replaced, beside itself,
  // and the link stays a link.
  Follow,
  // A file the program writes beside the one the user named (a backup, notes, a
  // picture): the link itself is replaced by the new file and the file it led to
  // keeps its bytes, so that such a write never lands on a file nobody named.
  Replace,
};

// True when the file now holds exactly `bytes`; on failure the target is unchanged,
// no temporary file is left behind, and errno is the failing step's error: the
// system's own, EISDIR for a folder in the way, EACCES for a target that a plain
// write could not change, ECANCELED when the writes are stopped (closing_writes.h),
// or whatever a BeforeReplacing action that refused left. A symbolic link is
// treated as `link` says. A file that a plain write could not change (one the user
// may not write, or one without any write permission) is refused.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, AtLink link = AtLink::Follow);

// The same write for bytes that come in pieces (a print's document, page by page),
// so that they need not be held whole first. Open makes the temporary file beside
// the target (refusing as WriteFileAtomically does); Write appends; Commit makes the
// temporary file the target, as WriteFileAtomically does at its end, and fails with
// the first error any step met; the writes are asked again whether they may go on
// (closing_writes.h). Discard, or the destructor, drops an uncommitted file. Every
// false answer leaves errno telling why.
class AtomicFileWriter {
 public:
  AtomicFileWriter() = default;
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  bool Open(const std::string& path, AtLink link = AtLink::Follow);
  // False from the first failed piece on; the pieces after it are not written.
  bool Write(std::string_view bytes);
  bool Commit();
  void Discard() noexcept;
  // The errno of the first piece that failed; 0 while all went well.
  int Error() const { return error_; }

 private:
  std::string path_;  // the name replaced (links followed unless replaced), in the system's bytes
  std::string temp_;  // the temporary file while one exists
  struct stat existing_ {};
  bool exists_ = false;
  int fd_ = -1;
  int error_ = 0;  // the first failure's errno
};

// What the user is told of a write of `path` that failed with `error` (the errno it
// left): "Can not write to file <path> (<the system's reason>)", without the
// parentheses for 0; for ECANCELED, that the program is closing and nothing was
// written.
std::string CannotWriteMessage(const std::string& path, int error);
// The system's reason for `error` (an errno) as the user's messages end with it:
// " (No space left on device)"; "" for 0.
std::string SystemReason(int error);

// Writes every byte to the open file, going on after an interrupted write. False,
// with errno telling why, at the first write that fails; what went before stays.
bool WriteAll(int fd, std::string_view bytes);

// While it lives, the first WriteFileAtomically on this thread that is about to
// replace the file `target` names (that very file, whichever name or link reaches
// it) runs `action` after the new bytes are written in full and before they take the
// old name. An action that answers false stops the write: the target keeps its
// bytes, the temporary file goes, and WriteFileAtomically answers false with the
// errno the action left. An action may ask the user: the write asks again whether
// writes may go on (closing_writes.h) once the actions ran. Nothing runs when
// `target` names no file when the scope begins, nor for a write that fails first,
// nor for a write that replaces a link of that name rather than the file it leads
// to (AtLink::Replace). Scopes nest; each runs at most once.
class BeforeReplacing {
 public:
  BeforeReplacing(const std::string& target, std::function<bool()> action);
  ~BeforeReplacing();
  BeforeReplacing(const BeforeReplacing&) = delete;
  BeforeReplacing& operator=(const BeforeReplacing&) = delete;

  // The action ran, whatever it answered.
  bool Ran() const { return ran_; }

 private:
  friend class AtomicFileWriter;
  // Runs the actions of this thread's scopes that wait for the file `existing`;
  // false, with the refusing action's errno, when one refuses.
  static bool RunAll(const struct stat& existing);

  std::function<bool()> action_;
  dev_t device_ = 0;
  ino_t inode_ = 0;
  bool armed_ = false;  // the target existed when the scope began
  bool ran_ = false;
  BeforeReplacing* outer_;
};

// Creates a new, empty file exclusively from a template whose last six characters
// before `suffixLength` trailing characters are "XXXXXX" (as mkstemps). Returns the
// created file's name, or "" (errno telling why) when no file could be created.
std::string CreateUniqueFile(const std::string& templatePath, int suffixLength = 0);
