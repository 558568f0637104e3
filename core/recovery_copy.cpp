#include "core/recovery_copy.h"

#include <cerrno>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "core/system_abstract.h"
#include "foundation/data_folders.h"
#include "foundation/file_helpers.h"
#include "model/drawing.h"

namespace {

// Copies of one drawing made in the same minute before the search gives up on a
// folder: far more than any run of signals makes.
constexpr int kCopiesPerMinute = 99;

AnsiString MinuteText(const std::tm& when) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d-%02d", when.tm_year + 1900, when.tm_mon + 1,
                when.tm_mday, when.tm_hour, when.tm_min);
  return text;
}

enum class Reserve { Taken, Exists, Failed };

// Creates the file empty only when nothing of that name exists, so that the writer's
// replacement lands on a file of our own and never on one of the user's.
Reserve ReserveName(const AnsiString& path) {
  errno = 0;
  std::FILE* file = OpenFile(path, "wx");
  if (file == nullptr) return errno == EEXIST ? Reserve::Exists : Reserve::Failed;
  std::fclose(file);
  return Reserve::Taken;
}

// The copy in the folder (made first when `make` says so): its path, or "" with the
// reason when the folder takes none.
AnsiString WriteInto(SystemAbstract& system, const AnsiString& folder, bool make, const std::tm& when,
                     AnsiString& failure) {
  if (make ? !ForceFolder(folder) : !FolderExists(folder)) {
    failure = "There is no folder " + folder;
    return "";
  }
  for (int n = 1; n <= kCopiesPerMinute; ++n) {
    const AnsiString path = JoinPath(folder, RecoveryCopyName(system.FileName, when, n));
    const AnsiString notesPath = ChangeExtension(path, "txt");
    if (PathIsFile(notesPath) || FolderExists(notesPath)) continue;
    const Reserve reserved = ReserveName(path);
    if (reserved == Reserve::Exists) continue;
    if (reserved == Reserve::Failed) {
      failure = "No file can be made in " + folder;
      return "";
    }
    AnsiString message;
    if (!system.WritePatternFile(path, message)) {
      DeleteFileIfPresent(path);
      failure = message.empty() ? "The pattern writer failed on " + path : message;
      return "";
    }
    const DrawingData* drawing = SystemAbstract::CurrentDrawing();
    if (drawing != nullptr && !drawing->Notes.empty()) {
      // The drawing is safe without its notes; the reason is still told.
      try {
        WriteTextFile(notesPath, drawing->Notes);
      } catch (const std::exception& error) {
        failure = error.what();
      }
    }
    return path;
  }
  failure = "Every name for a recovered copy is taken in " + folder;
  return "";
}

}  // namespace

AnsiString RecoveryCopyName(const AnsiString& fileName, const std::tm& when, int n) {
  AnsiString stem = RemoveExtension(FileNamePart(fileName), true);
  if (stem.empty()) stem = RemoveExtension(DefaultFileName, true);
  AnsiString tag = "recovered " + MinuteText(when);
  if (n > 1) tag += ", " + std::to_string(n);
  return stem + " (" + tag + ").ves";
}

bool HasUnsavedDrawing(const SystemAbstract& system) {
  const DrawingData* drawing = SystemAbstract::CurrentDrawing();
  if (drawing == nullptr || system.Replaying || !drawing->Modified) return false;
  return drawing->ObjectCount() != 0 || !drawing->Symbols.IsEmpty();
}

AnsiString WriteRecoveryCopy(SystemAbstract& system, const std::tm& when, AnsiString& failure) {
  failure.clear();
  if (!HasUnsavedDrawing(system)) return "";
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
