#include "core/recovery_copy.h"

#include <cerrno>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "core/system_abstract.h"
#include "foundation/atomic_file.h"
#include "foundation/closing_writes.h"
#include "foundation/data_folders.h"
#include "foundation/file_helpers.h"
#include "foundation/standard_error.h"
#include "model/drawing.h"
#include "platform/text_encoding.h"

namespace {

// Copies of one drawing made in the same minute before the search gives up on a
// folder: far more than any run of signals makes.
constexpr int kCopiesPerMinute = 99;

// The longest file name the system takes, in the bytes it names files with (UTF-8):
// NAME_MAX of the usual Linux file systems.
constexpr std::size_t kNameBytes = 255;

AnsiString MinuteText(const std::tm& when) {
  char text[64];
  const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H-%M", &when);
  return AnsiString(text, length);
}

// A writer's message names the file as a dialog shows it; the failure goes to
// standard error, where every file name is quoted as a shell reads it.
AnsiString QuotedIn(AnsiString message, const AnsiString& path) {
  const std::size_t at = path.empty() ? AnsiString::npos : message.find(path);
  if (at != AnsiString::npos) message.replace(at, path.size(), ShellQuoted(path));
  return message;
}

enum class Reserve { Taken, Exists, Failed };

// Creates the file empty only when nothing of that name exists, so that the writer's
// replacement lands on a file of our own and never on one of the user's. A failure's
// errno is left in `error`.
Reserve ReserveName(const AnsiString& path, int& error) {
  errno = 0;
  std::FILE* file = OpenFile(path, "wx");
  if (file == nullptr) {
    if (errno == EEXIST) return Reserve::Exists;
    error = errno;
    return Reserve::Failed;
  }
  std::fclose(file);
  return Reserve::Taken;
}

// The copy in the folder (made first when `make` says so): its path, or "" with the
// reason when the folder takes none.
AnsiString WriteInto(SystemAbstract& system, const AnsiString& folder, bool make, const std::tm& when,
                     AnsiString& failure) {
  if (make ? !ForceFolder(folder) : !FolderExists(folder)) {
    failure = "There is no folder " + ShellQuoted(folder);
    return "";
  }
  for (int n = 1; n <= kCopiesPerMinute; ++n) {
    const AnsiString path = JoinPath(folder, RecoveryCopyName(system.FileName, when, n));
    const AnsiString notesPath = ChangeExtension(path, "txt");
    if (PathIsFile(notesPath) || FolderExists(notesPath)) continue;
    int error = 0;
    const Reserve reserved = ReserveName(path, error);
    if (reserved == Reserve::Exists) continue;
    if (reserved == Reserve::Failed) {
      failure = "No file can be made in " + ShellQuoted(folder) + SystemReason(error);
      return "";
    }
    AnsiString message;
    if (!system.WritePatternFile(path, message)) {
      DeleteFileIfPresent(path);
      failure = message.empty() ? "The pattern writer failed on " + ShellQuoted(path) : QuotedIn(message, path);
      return "";
    }
    const DrawingData* drawing = SystemAbstract::CurrentDrawing();
    if (drawing != nullptr && !drawing->Notes.empty()) {
      // The drawing is safe without its notes; the reason is still told.
      // A link left at the name (one that leads nowhere: a file it leads to takes
      // the name) is replaced, never written through into another folder.
      try {
        WriteTextFileBeside(notesPath, drawing->Notes);
      } catch (const std::exception& error) {
        failure = QuotedIn(error.what(), notesPath);
      }
    }
    return path;
  }
  failure = "Every name for a recovered copy is taken in " + ShellQuoted(folder);
  return "";
}

}  // namespace

AnsiString RecoveryCopyName(const AnsiString& fileName, const std::tm& when, int n) {
  AnsiString stem = RemoveExtension(FileNamePart(fileName), true);
  if (stem.empty()) stem = RemoveExtension(DefaultFileName, true);
  AnsiString tag = "recovered " + MinuteText(when);
  if (n > 1) tag += ", " + std::to_string(n);
  const AnsiString tail = " (" + tag + ").ves";
  // A name the user could save may be too long for the tag beside it: the drawing's
  // part gives way, whole characters at a time, and the tag and extension stay.
  const std::string stemBytes = NameToUtf8(stem);
  const std::size_t tailBytes = NameToUtf8(tail).size();
  if (stemBytes.size() + tailBytes > kNameBytes)
    stem = NameFromUtf8(Utf8Prefix(stemBytes, kNameBytes - tailBytes));
  return stem + tail;
}

bool HasUnsavedDrawing(const SystemAbstract& system) {
  const DrawingData* drawing = SystemAbstract::CurrentDrawing();
  if (drawing == nullptr || system.Replaying || !drawing->Modified) return false;
  // A pattern named on the command line that nobody changed since is its own file;
  // a read cut short holds nothing anyone asked for.
  if (system.DrawingAsReadLeftIt()) return false;
  return drawing->ObjectCount() != 0 || !drawing->Symbols.IsEmpty();
}

AnsiString WriteRecoveryCopy(SystemAbstract& system, const std::tm& when, AnsiString& failure) {
  failure.clear();
  if (!HasUnsavedDrawing(system)) return "";
  // One of the close's own writes: made also once the user's files are no longer.
  const ClosingWrite closing;
  // A drawing with a name of its own (or one proposed beside the file it came from)
  // is recovered where the user keeps it, as long as that folder is still there and
  // takes a file; the personal patterns folder is made when needed.
  struct Place {
    AnsiString folder;
    bool make;
  };
  std::vector<Place> places;
  if (!system.FileName.empty() && system.FileName != DefaultFileName)
    places.push_back({FolderOfPath(system.FileName), false});
  const AnsiString patterns = UserFolderPath(PatternsFolderName);
  if (places.empty() || places.front().folder != patterns) places.push_back({patterns, true});

  AnsiString reasons;
  for (const Place& place : places) {
    AnsiString reason;
    const AnsiString path = WriteInto(system, place.folder, place.make, when, reason);
    if (!path.empty()) {
      failure = reason;
      return path;
    }
    reasons += (reasons.empty() ? "" : "; ") + reason;
  }
  failure = reasons;
  return "";
}
