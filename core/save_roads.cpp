// The save roads of the system object: which writer a file goes to (by its
// extension), the backup copy beside an existing file, the name asked for an
// unnamed drawing or one whose name was only proposed, and the question whether to
// save a modified drawing before it is replaced.
//
// A save either completes or changes nothing the user relies on: the drawing stays
// modified and keeps its undo history until its file was written, a failed write is
// reported (the writer's message in an error box) and answers failure, and a name
// chosen for a save that failed is not kept. The backup of the file replaced is
// made only when the new file is certain, and a notes file (".txt") or picture
// (".jpg") that is not the replaced file's own is replaced only with the user's
// Yes. A picture that cannot be copied is told; the pattern is saved all the
// same. An export (HPGL,
// DXF) is written as asked but is no save of the drawing: its name, title, notes
// and modified flag stay as they were.
#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <exception>

#include "core/command_log.h"
#include "core/dialog_abs.h"
#include "core/poly_options.h"
#include "core/prompt_format.h"
#include "core/system_abstract.h"
#include "foundation/atomic_file.h"
#include "foundation/file_helpers.h"
#include "foundation/text_helpers.h"
#include "model/drawing.h"
#include "model/undo_store.h"

namespace {

// While it lives, the pattern dialog says beside the name it proposes what the
// drawing was read from (VesDirType::ProposedNameNote).
class ProposedNameNote {
 public:
  ProposedNameNote(VesDirType& dialog, const AnsiString& note) : dialog_(dialog) { dialog_.ProposedNameNote = note; }
  ~ProposedNameNote() { dialog_.ProposedNameNote.clear(); }
  ProposedNameNote(const ProposedNameNote&) = delete;
  ProposedNameNote& operator=(const ProposedNameNote&) = delete;

 private:
  VesDirType& dialog_;
};

void ReportSaveFailure(const AnsiString& message) {
  if (DialogService != nullptr) DialogService->ReportError(message);
}

// The texts of the save roads' questions and notes, however long: one naming long
// file names may pass the prompt buffer's size, and a question cut short asks
// nothing.
AnsiString FormatText(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list measure;
  va_copy(measure, args);
  const int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  AnsiString text;
  if (length > 0) {
    text.resize(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<std::size_t>(length));
  }
  va_end(args);
  return text;
}

// Runs a writer hook; an exception escaping it counts as a failed write.
template <typename Writer, typename... Args>
bool RunWriter(const Writer& writer, AnsiString& message, const Args&... args) {
  if (!writer) {
    message = kNoWriterMessage;
    return false;
  }
  // An outline that POLY is drawing is written as the user clicked it.
  const PolyPointsAside clicked;
  try {
    return writer(args..., message);
  } catch (const std::exception& error) {
    message = error.what();
    return false;
  }
}

// The pattern writer on `path`, then the notes (when given) beside it, the file
// added to the recent files first; false with the message for the user when
// either could not be written.
bool WritePatternWithNotes(SystemAbstract& system, const AnsiString& path, const AnsiString* notes,
                           AnsiString& message) {
  system.AddToFileHistory(path);
  if (!system.WritePatternFile(path, message)) return false;
  if (notes == nullptr) return true;
  try {
    WriteTextFileBeside(ChangeExtension(path, "txt"), *notes);
  } catch (const std::exception& error) {
    message = error.what();
    return false;
  }
  return true;
}

// Notes as the user reads them: line ends, and those after the last line, aside.
AnsiString NotesAsRead(const AnsiString& text) {
  AnsiString read;
  for (char c : text)
    if (c != '\r') read += c;
  while (!read.empty() && read.back() == '\n') read.pop_back();
  return read;
}

// Whether both files hold the same bytes (not when either cannot be read).
bool SameBytes(const AnsiString& a, const AnsiString& b) {
  AnsiString first;
  AnsiString second;
  return ReadFileBytes(a, first) && ReadFileBytes(b, second) && first == second;
}

// The user's Yes to the translated question (a format of two "%s") about `file`.
bool AskToReplace(SystemAbstract& system, const char* format, const AnsiString& file, const AnsiString& with) {
  if (DialogService == nullptr) return false;
  const AnsiString question =
      FormatText(ChooseFormat(format, system.Translate(format)).c_str(), file.c_str(), with.c_str());
  return DialogService->AskYesNo(question);
}

// A name the HPGL or DXF exporter writes (compared without regard to case).
bool IsExportName(const AnsiString& path) {
  const AnsiString extension = UpperCaseText(ExtensionOf(path));
  return extension == ".HPGL" || extension == ".DXF";
}

}  // namespace

bool SystemAbstract::WritePatternFile(const AnsiString& path, AnsiString& message) {
  return RunWriter(FileWriters.WritePattern, message, path, ViewOriginX(), ViewOriginY(), ViewScale());
}

bool SystemAbstract::WriteVesFile(const AnsiString& path) {
  const DrawingData* drawing = CurrentDrawing();
  const AnsiString notes = drawing != nullptr ? drawing->Notes : AnsiString();
  const bool writeNotes = WritesNotesFile(path, PathIsFile(path), notes, false);
  AnsiString message;
  if (WritePatternWithNotes(*this, path, writeNotes ? &notes : nullptr, message)) return true;
  ReportSaveFailure(message);
  return false;
}

void SystemAbstract::SaveVesFile(const AnsiString& path) { WriteVesFile(path); }

bool SystemAbstract::SaveCurrentFile() {
  // The save dialog's description and picture, when it named this file; any other
  // choice it made is let go here, so that it never reaches a later save.
  ChosenDescription chosen;
  const bool described = TakeChosenDescription(FileName, chosen);
  DrawingData* drawing = CurrentDrawing();

  const AnsiString extension = UpperCaseText(ExtensionOf(FileName));
  const bool exported = IsExportName(FileName);
  const bool replacing = PathIsFile(FileName);

  // Every question comes before anything is written.
  AnsiString notes;
  bool writeNotes = false;
  bool copyPicture = false;
  if (extension == ".DXF") {
    // Cancelling the units question writes nothing and reports nothing.
    if (ShowDxfOnLoad && DialogService != nullptr &&
        !DialogService->AskDxfUnits(DxfMode, DxfScale, ShowDxfOnLoad, DxfSaveScript))
      return false;
  } else if (!exported) {
    // Only a pattern carries a description, and only its save makes the
    // description the drawing's notes. A description emptied in the dialog empties
    // the file it had; where there was none, an empty one writes none, as notes left
    // empty do.
    notes = described ? chosen.Text : drawing != nullptr ? drawing->Notes : AnsiString();
    writeNotes = WritesNotesFile(FileName, replacing, notes, described);
    copyPicture = described && WritesPictureFile(FileName, replacing, chosen.Picture);
  }

  // The file replaced is kept as its backup, made only once its replacement is
  // written in full and about to take its name: a save that is cancelled or fails
  // leaves the older backup alone. An export's backup is named after its whole
  // name (coat.dxf.bak), so that it never replaces the backup of the pattern of the
  // same name (coat.bak). A backup that cannot be made is asked about (MakeBackup).
  const AnsiString backupExtension = exported ? ExtensionOf(FileName).substr(1) + ".bak" : AnsiString("bak");
  AnsiString backupFailure;
  bool backupRefused = false;
  const BeforeReplacing backup(FileName, [&] {
    backupRefused = !MakeBackup(FileName, backupExtension, backupFailure);
    return !backupRefused;
  });
  // A write stopped by its backup says why, unless the user chose to keep the file.
  const auto failed = [&](const AnsiString& message) {
    if (!backupRefused) {
      ReportSaveFailure(message);
    } else if (!backupFailure.empty()) {
      ReportSaveFailure(backupFailure);
    }
    return false;
  };

  AnsiString message;
  if (extension == ".HPGL") {
    if (!RunWriter(FileWriters.WriteHpgl, message, FileName)) return failed(message);
  } else if (extension == ".DXF") {
    if (!RunWriter(FileWriters.WriteDxf, message, FileName, DxfScale)) return failed(message);
  } else {
    // The description typed is the drawing's even when the write fails, so that
    // the next save writes it.
    if (described && drawing != nullptr) drawing->Notes = chosen.Text;
    if (!WritePatternWithNotes(*this, FileName, writeNotes ? &notes : nullptr, message)) return failed(message);
    // The pattern and its notes are saved even when their picture cannot be copied.
    if (copyPicture) CopyToldOnFailure(chosen.Picture, ChangeExtension(FileName, "jpg"));
    // The file now holds the drawing; the history before it is let go.
    UndoStore.ClearHistory();
  }

  // An export holds no grading arrows, notches or plaid points: the drawing is
  // still unsaved as a pattern, so it stays modified and keeps its title.
  if (exported) return true;
  if (drawing != nullptr) drawing->Modified = false;
  SetWindowTitle(FileName);
  return true;
}

bool SystemAbstract::SaveAs() {
  if (DialogService == nullptr) return false;
  const DrawingData* drawing = CurrentDrawing();
  AnsiString path;
  {
    const ProposedNameNote note(PatternDialog, ReadFromNote(false));
    path = DialogService->AskSaveFile(PatternDialog, drawing ? drawing->Notes : AnsiString(), ProposedSaveName());
  }
  if (path.empty()) return false;
  const AnsiString previous = FileName;
  const bool proposed = FileNameProposed;
  SetFileName(path);
  const bool saved = SaveCurrentFile();
  // An export never becomes the file Save writes: the drawing keeps its name, so
  // that Save writes the pattern (or asks its name).
  if (!saved || IsExportName(path)) {
    SetFileName(previous);
    FileNameProposed = proposed;
  }
  return saved;
}

AnsiString SystemAbstract::ReadFromNote(bool wholePath) {
  if (!FileNameProposed || ImportedFrom.empty()) return "";
  const AnsiString proposed = ProposedSaveName();
  if (proposed == ImportedFrom || !PathIsFile(proposed)) return "";
  static constexpr const char* kReadFrom = "The drawing was read from %s.";
  return FormatText(ChooseFormat(kReadFrom, Translate(kReadFrom)).c_str(),
                    (wholePath ? ImportedFrom : FileNamePart(ImportedFrom)).c_str());
}

int SystemAbstract::AskSaveModified(bool ask) {
  const DrawingData* drawing = CurrentDrawing();
  if (drawing == nullptr || Replaying) return 1;
  if (drawing->ObjectCount() == 0 && drawing->Symbols.IsEmpty()) return 1;
  // An outline POLY is drawing is not in the drawing's mark until POLY ends, but
  // it is the user's work all the same (a save writes it as clicked).
  if (ask && !drawing->Modified && !PolyOutlineInProgress()) return 1;

  if (ask && DialogService != nullptr) {
    // The file that Yes writes: a recovered backup's question names the file it
    // backs up, which Yes proposes, not the backup, which nothing writes.
    AnsiString question =
        FormatText(ChooseFormat("Save File %s?", Translate("Save File %s?")).c_str(),
                   ProposedSaveName().c_str());
    // An import's proposed name may be a pattern of the user's: the question says
    // what the drawing was read from, so that Yes is not taken for a save of that
    // pattern.
    if (const AnsiString readFrom = ReadFromNote(true); !readFrom.empty()) question += "\n" + readFrom;
    const int answer = DialogService->AskYesNoCancel(question);
    if (answer == -1) {
      if (Snap) Snap->Reset();
      return -1;
    }
    if (answer == 0) return 0;
  }

  const AnsiString previous = FileName;
  const bool proposed = FileNameProposed;
  if (FileName == DefaultFileName || proposed) {
    // A proposed name is offered, not written to: the file of that name (and its
    // backup) may be a pattern of the user's, or the backup the drawing came from.
    // Nothing is backed up before a name is given: the save backs up the file it
    // replaces, where the user put it.
    const ProposedNameNote note(PatternDialog, ReadFromNote(false));
    const AnsiString path =
        DialogService != nullptr
            ? DialogService->AskSaveFile(PatternDialog, kSaveFilePrompt,
                                         proposed ? ProposedSaveName() : AnsiString())
            : AnsiString();
    if (path.empty()) {
      // The user asked to save and then gave no name: the drawing is not replaced,
      // as with the question's own Cancel (the program keeps running, New and Open
      // stop).
      if (DialogService == nullptr) return 0;
      if (Snap) Snap->Reset();
      return -1;
    }
    SetFileName(path);
  }
  // A save that did not happen stops the action that would replace the drawing.
  const bool saved = SaveCurrentFile();
  // An export named here is written as the user asked, but never becomes the name.
  if (!saved || IsExportName(FileName)) {
    SetFileName(previous);
    FileNameProposed = proposed;
  }
  return saved ? 1 : -1;
}

bool SystemAbstract::MakeBackup(const AnsiString& path, const AnsiString& extension, AnsiString& failure) {
  if (CopyWithExtension(path, extension)) return true;
  const int error = errno;
  // Once the program is closing nothing more is written, and nobody is asked.
  if (error == ECANCELED) {
    failure = CannotWriteMessage(path, error);
    return false;
  }
  // A backup that cannot be made (a folder in its place, a name too long for the
  // system) must not keep the file from ever being saved: the user chooses, and No,
  // the default, keeps every file as it was.
  const AnsiString backupPath = RemoveExtension(path, false) + "." + extension;
  const char* const format = "The backup %s could not be made%s. Save %s without a backup?";
  const AnsiString question = FormatText(ChooseFormat(format, Translate(format)).c_str(), backupPath.c_str(),
                                          SystemReason(error).c_str(), FileNamePart(path).c_str());
  if (DialogService != nullptr && DialogService->AskYesNo(question, DefaultButton::No)) return true;
  // Without anybody to ask, the file is kept as No keeps it, with the reason.
  if (DialogService == nullptr) failure = CannotWriteMessage(backupPath, error);
  errno = ECANCELED;
  return false;
}

bool SystemAbstract::WritesNotesFile(const AnsiString& path, bool replacing, const AnsiString& notes,
                                     bool emptyClears) {
  const AnsiString notesPath = ChangeExtension(path, "txt");
  // Nothing there: notes make it (a folder in its place fails the write, told).
  if (!PathIsFile(notesPath)) return !notes.empty();
  if (NotesAsRead(ReadTextFile(notesPath)) == NotesAsRead(notes)) return false;
  const auto kept = std::find(KeptNotesFiles.begin(), KeptNotesFiles.end(), notesPath);
  if (replacing && kept == KeptNotesFiles.end()) return !notes.empty() || emptyClears;
  if (notes.empty()) return false;
  if (AskToReplace(*this, "%s already exists. Do you want to replace it with the notes of %s?", notesPath,
                   FileNamePart(path))) {
    if (kept != KeptNotesFiles.end()) KeptNotesFiles.erase(kept);
    return true;
  }
  if (kept == KeptNotesFiles.end()) KeptNotesFiles.push_back(notesPath);
  return false;
}

bool SystemAbstract::WritesPictureFile(const AnsiString& path, bool replacing, const AnsiString& picture) {
  if (picture.empty()) return false;
  const AnsiString picturePath = ChangeExtension(path, "jpg");
  // Nothing there: the picture makes it (a folder in its place fails the copy, told).
  if (!PathIsFile(picturePath)) return true;
  if (SameBytes(picture, picturePath)) return false;
  const auto kept = std::find(KeptPictureFiles.begin(), KeptPictureFiles.end(), picturePath);
  if (replacing && kept == KeptPictureFiles.end()) return true;
  if (AskToReplace(*this, kReplacePictureQuestion, picturePath, FileNamePart(path))) {
    if (kept != KeptPictureFiles.end()) KeptPictureFiles.erase(kept);
    return true;
  }
  if (kept == KeptPictureFiles.end()) KeptPictureFiles.push_back(picturePath);
  return false;
}

bool SystemAbstract::MayCopyOver(const AnsiString& source, const AnsiString& target, const char* question,
                                 const AnsiString& with) {
  if (!PathIsFile(target)) return true;
  if (SameBytes(source, target)) return false;
  return AskToReplace(*this, question, target, with);
}

bool SystemAbstract::CopyToldOnFailure(const AnsiString& source, const AnsiString& target) {
  if (CopyFileTo(source, target, true)) return true;
  ReportSaveFailure(CannotWriteMessage(target, errno));
  return false;
}

void SystemAbstract::OpenHistoryFile(const AnsiString& path) {
  if (PathIsFile(path)) {
    FileToOpen = path;
    RunCommand("Open", false);
  } else if (DialogService != nullptr) {
    // The list may hold several files of one name in different folders: the path
    // says which one went.
    DialogService->Inform(Translate("File not found") + ": " + path, "Vestrel");
  }
}

bool SystemAbstract::GetShowFilePath() {
  return ShowFilePath || (Recorder && Recorder->IsRecording());
}

bool SystemAbstract::SetShowFilePath(bool on) {
  const bool recording = Recorder && Recorder->IsRecording();
  if (!recording) ShowFilePath = on;
  return recording;
}
