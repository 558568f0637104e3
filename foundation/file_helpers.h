#pragma once
// Path texts and whole-file text I/O shared by every subsystem. Paths are 8-bit
// texts with '/' as the separator; they reach the system only through these
// helpers (and the foundation's other file units), converted by SystemPath and
// PathFromSystem. The helpers report by their result (an empty text, false); a
// write that fails throws FileError, which travels to the caller.
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ansi_string.h"

enum class AtLink;  // foundation/atomic_file.h

// A failed write or an unusable path (one holding a NUL byte).
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// File name of a drawing that has not been saved yet. Start-up replaces it by its
// translation.
inline AnsiString DefaultFileName = "NONAME.VES";
// Caption of the user's home place; start-up replaces it by its translation or
// the user's name.
inline AnsiString HomeName = "[Home]";

// An ordered list of texts, used as a search list of folders.
class StringList {
 public:
  StringList() = default;
  // Appends the text unless an equal text (exact, case-sensitive) is listed.
  void AddUnique(const AnsiString& text);
  void Add(const AnsiString& text) { items_.push_back(text); }
  std::size_t Count() const { return items_.size(); }
  const AnsiString& operator[](std::size_t i) const { return items_[i]; }
  std::vector<AnsiString>::const_iterator begin() const { return items_.begin(); }
  std::vector<AnsiString>::const_iterator end() const { return items_.end(); }

 private:
  std::vector<AnsiString> items_;
};

// ---- Path texts ----

// Absolute, normalised path of the parts combined in order. An empty part is
// skipped; a rooted part (beginning with '/') replaces what came before.
AnsiString JoinPath(const AnsiString& p1, const AnsiString& p2, const AnsiString& p3 = "",
                    const AnsiString& p4 = "");
// Absolute, normalised form: taken from the current folder when relative, "."
// and ".." steps resolved, repeated separators merged, a given trailing '/' kept.
// Lexical only (links are not followed). "" stays "".
AnsiString FullPath(const AnsiString& path);
// The name unchanged when the folder is ""; else JoinPath(folder, name).
AnsiString PathInFolderBase(const AnsiString& folder, const AnsiString& name);
AnsiString PathInFolder(const AnsiString& folder, const AnsiString& name);
// Folder of the path's absolute form, without a trailing '/' (but "/" for the
// root); an empty path stands for "/".
AnsiString FolderOfPath(const AnsiString& path);
// Text before the last '/'; "" without one. Not made absolute.
AnsiString FolderPart(const AnsiString& path);
// Text after the last '/'; the whole text without one.
AnsiString FileNamePart(const AnsiString& path);
// "." and the text after the last dot anywhere in the text ("/a.d/b" gives
// ".d/b"); "" without a dot.
AnsiString ExtensionOf(const AnsiString& path);
// nameOnly: the file name without folder and without its last extension.
// Otherwise the absolute path without the file name's extension: the folder made
// absolute (a bare name's is the current folder), the name kept as it is even when
// what is left of it is "." or "..", so that a name made from it by adding an
// extension (a file's companions) stays in the file's folder: "/a/..ves" gives "/a/.".
AnsiString RemoveExtension(const AnsiString& path, bool nameOnly);
// RemoveExtension(path, false) + "." + extension.
AnsiString ChangeExtension(const AnsiString& path, const AnsiString& extension);
// The text with its file name's extension (from the name's last dot) replaced by
// "." + extension, or that added when the name has none. Nothing else changes: a
// bare name stays bare, a relative path relative.
AnsiString ReplaceExtension(const AnsiString& path, const AnsiString& extension);
// The process's current folder.
AnsiString CurrentFolder();

// True when a name read from a file stays inside the folder it is joined to:
// not rooted ('/', '\\' or a drive such as "C:"), no ".." step (with either
// separator), no NUL byte.
bool NameStaysInFolder(const AnsiString& name);

// ---- File system ----

// A path as the system names it (UTF-8), and a name the system gives as the
// core's text; the pair of platform/text_encoding.h (NameToUtf8, NameFromUtf8),
// so that a name the system gives reaches the same file again.
std::string SystemPath(const AnsiString& path);
AnsiString PathFromSystem(std::string_view systemPath);
// std::fopen of the file; nullptr when it cannot be opened.
std::FILE* OpenFile(const AnsiString& path, const char* mode);
// Opens the stream on the file; the stream tells whether it opened.
void OpenStream(std::ifstream& in, const AnsiString& path, std::ios::openmode mode = std::ios::in);

// A regular file (not a folder) of that name exists.
bool PathIsFile(const AnsiString& path);
bool FolderExists(const AnsiString& path);
// True when the folder does not exist or holds no entries.
bool FolderIsEmpty(const AnsiString& path);
// Creates the folder with its missing parents. False for "" and when the folder
// could not be made; true (doing nothing) when a file of that name exists.
bool ForceFolder(const AnsiString& path);
// Deletes the file when it exists; returns whether a file of that name still exists.
bool DeleteFileIfPresent(const AnsiString& path);
// Whether two names name the same file by their texts: equal apart from the letter
// case of the core's own characters (the fixed case rule of UpperCaseText). The
// bytes a name keeps of a character the core's text lacks (NameFromUtf8) compare as
// they are: the rule would make two such characters one (the kana U+304A and U+305A,
// whose last UTF-8 bytes 0x8A and 0x9A are a capital and a small letter of the rule).
bool SameFileName(const AnsiString& a, const AnsiString& b);
// The name with the core's own letters upper-cased and its kept bytes as they are:
// names are SameFileName exactly when their keys are equal.
AnsiString FileNameKey(const AnsiString& name);

// Copies a file to a name the program chose (a backup, a picture beside a pattern,
// table or macro, a picture library's copy). Does nothing when overwrite is off and
// the destination exists, when both names are SameFileName or the destination is
// the source file on disk, or when the source does not exist. The destination is
// replaced in one step; a symbolic link of its name is replaced by the copy, never
// written through, so that the file it led to keeps its bytes. False, with errno
// telling why, only when a copy was due and failed.
bool CopyFileTo(const AnsiString& source, const AnsiString& destination, bool overwrite);
// Copies the file into the folder under its own name.
void CopyFileToFolder(const AnsiString& source, const AnsiString& folder, bool overwrite);
// Copies the file beside itself with another extension (no dot), overwriting;
// answers as CopyFileTo.
bool CopyWithExtension(const AnsiString& source, const AnsiString& extension);

// ---- Text files ----

// The whole file as bytes into `bytes`; false, with errno telling why, when it
// cannot be opened or read.
bool ReadFileBytes(const AnsiString& path, AnsiString& bytes);
// The whole file as bytes; "" when there is no such file or it cannot be read.
AnsiString ReadTextFile(const AnsiString& path);
AnsiString LoadTextFile(const AnsiString& path);
// Creates the file's folder, then replaces the file with the text in one step.
// Returns true; throws FileError when the file cannot be written, its text the
// user's message with the system's reason (CannotWriteMessage).
bool WriteTextFile(const AnsiString& path, const AnsiString& text);
// WriteTextFile for a file the program writes beside the one the user named (the
// notes of a pattern or table): a symbolic link of that name is replaced by the
// file, never written through onto the file it led to.
bool WriteTextFileBeside(const AnsiString& path, const AnsiString& text);
// WriteTextFile (or, with AtLink::Replace, WriteTextFileBeside) for a caller that
// tells the failure its own way: false, with errno telling why (ENOENT for an empty
// name or one holding a NUL), instead of the throw.
bool WriteTextFileOrSay(const AnsiString& path, const AnsiString& text, AtLink link);
// Appends the bytes at the end of the file (made when missing): all of them or none.
// False, with errno telling why, when they could not all be written; the file is
// then cut back to the length it had, so that a file that grows by whole records
// (a log) never ends in part of one.
bool AppendWhole(const AnsiString& path, std::string_view bytes);
// Writes the text to a new, exclusively created file in the temporary folder
// whose name ends in "." and the extension; returns its path. Throws FileError
// when no such file can be made.
AnsiString WriteTempFile(const AnsiString& text, const AnsiString& extension);

// Next line of a stream the caller opened, without its line end (LF or CR LF),
// of any length. "" for an empty line and at the end; a stream already at its
// end (or failed, or not open) is closed and gives "". Callers stop at the
// first empty text.
AnsiString ReadLine(std::ifstream& in);

// Reads one line of at most 799 characters (a longer line arrives in pieces)
// of a translation file and splits it into key and value at "::" (at ":::" the
// key keeps one colon). Both trimmed. False at the end of the file, leaving
// key and value unchanged.
bool ReadLanguageLine(std::FILE* file, AnsiString& key, AnsiString& value);

// Full path of the name in the first listed folder where it is a file; "".
// A name that would reach outside the folders (NameStaysInFolder) finds nothing.
AnsiString FindFileInFolders(const StringList& folders, const AnsiString& name);
// Looks a measurement picture or note file up: the extra folder (when given),
// the shared then the user "MeasurePictures" folder, their subfolders named
// after the table, the shared then the user "MeasureTables" folder. Both names
// may use '\\' as separator; a name reaching outside its folder is refused.
AnsiString FindMeasureFile(const AnsiString& fileName, const AnsiString& tableName,
                           const AnsiString& extraFolder);
