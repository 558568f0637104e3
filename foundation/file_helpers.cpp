/*
 * Turns the program's 8-bit, '/'-separated path texts into system calls and whole-file reads and
 * writes. FullPath normalises paths by text alone, and JoinPath, PathInFolder and RemoveExtension
 * build on it. Every call to the system gets its name through SystemPath, and names from the
 * system come back through PathFromSystem. An empty path or one holding a NUL is turned away
 * before any system call, by a false or empty result, by errno ENOENT, or by FileError. Writes run
 * through WriteTextFileOrSay, which makes the folder first; measurement lookups build an ordered
 * StringList of folders and take the first hit.
 */
#include "foundation/file_helpers.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <utility>

#include "foundation/atomic_file.h"
#include "foundation/data_folders.h"
#include "foundation/text_helpers.h"
#include "platform/shell_folders.h"
#include "platform/text_encoding.h"

namespace {

// A NUL would end the text early at c_str(), so the system would act on a shorter, different name.
bool HasNul(const AnsiString& text) { return text.find('\0') != AnsiString::npos; }

void CheckPathText(const AnsiString& path) {
  if (HasNul(path)) throw FileError("Invalid character in path");
}

// The two-part combination that JoinPath chains.
AnsiString Combine(const AnsiString& first, const AnsiString& second) {
  if (first.empty()) return second;
  if (second.empty()) return first;
  // A rooted second part drops the first: Combine("/a", "/b") gives "/b", while Combine("/a/",
  // "b") gives "/a/b".
  if (second.front() == '/') return second;
  if (first.back() == '/') return first + second;
  return first + "/" + second;
}

bool StatPath(const AnsiString& path, struct stat& info) {
  if (path.empty() || HasNul(path)) return false;
  // stat follows symbolic links, so a link that leads to a file counts as a file in PathIsFile.
  return ::stat(SystemPath(path).c_str(), &info) == 0;
}

bool Exists(const AnsiString& path) {
  struct stat info {};
  if (path.empty() || HasNul(path)) return false;
  // lstat does not follow links, so a dangling link still counts as present; CopyFileTo without
  // overwrite then leaves it alone.
  return ::lstat(SystemPath(path).c_str(), &info) == 0;
}

// Whether the name `b` is the file `a` leads to: a link at `b` is a name of its own,
// which a copy replaces (CopyFileTo).
bool NameIsFile(const AnsiString& a, const AnsiString& b) {
  // Matching device and inode mean one file. The source is looked up through links, the
  // destination not: a link at the destination has its own inode and never matches.
  struct stat first {}, second {};
  return StatPath(a, first) && !b.empty() && !HasNul(b) && ::lstat(SystemPath(b).c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

AnsiString WithSlashes(AnsiString name) {
  for (char& c : name)
    if (c == '\\') c = '/';
  return name;
}

}  // namespace

void StringList::AddUnique(const AnsiString& text) {
  // A linear scan per text; the search lists built below hold at most seven folders.
  for (const auto& item : items_)
    if (item == text) return;
  items_.push_back(text);
}

// ---- Path texts ----

AnsiString JoinPath(const AnsiString& p1, const AnsiString& p2, const AnsiString& p3,
                    const AnsiString& p4) {
  // Combine handles an empty p2 by itself. Example: JoinPath("/a", "b/", "", "c") gives "/a/b/c".
  AnsiString r = Combine(p1, p2);
  if (!p3.empty()) r = Combine(r, p3);
  if (!p4.empty()) r = Combine(r, p4);
  return FullPath(r);
}

AnsiString FullPath(const AnsiString& path) {
  CheckPathText(path);
  if (path.empty()) return "";
  AnsiString absolute = path;
  if (absolute.front() != '/') {
    AnsiString base = CurrentFolder();
    // An unknown current folder (getcwd failed) makes relative paths hang from the root.
    if (base.empty()) base = "/";
    absolute = Combine(base, absolute);
  }
  // Recorded before splitting, because splitting drops the empty step after a final '/'.
  const bool trailing = absolute.back() == '/';
  std::vector<AnsiString> steps;
  std::size_t pos = 0;
  // The test is <= so that the step after the last '/' is read too. "/a/./b/../c//" yields the
  // steps a and c, giving "/a/c/".
  while (pos <= absolute.size()) {
    std::size_t next = absolute.find('/', pos);
    if (next == AnsiString::npos) next = absolute.size();
    const AnsiString step = absolute.substr(pos, next - pos);
    if (step == "..") {
      // A ".." at the root is dropped, so "/../x" gives "/x".
      if (!steps.empty()) steps.pop_back();
    } else if (!step.empty() && step != ".") {
      steps.push_back(step);
    }
    pos = next + 1;
  }
  AnsiString out;
  for (const auto& step : steps) out += "/" + step;
  // When every step is gone the root is returned as it is, so the trailing flag cannot double its
  // '/'.
  if (out.empty()) return "/";
  if (trailing) out += '/';
  return out;
}

AnsiString PathInFolderBase(const AnsiString& folder, const AnsiString& name) {
  // With no folder the name comes back unnormalised, and may be relative.
  if (folder.empty()) return name;
  return JoinPath(folder, name);
}

AnsiString PathInFolder(const AnsiString& folder, const AnsiString& name) {
  return PathInFolderBase(folder, name);
}

AnsiString FolderOfPath(const AnsiString& path) {
  const AnsiString full = FullPath(path.empty() ? AnsiString("/") : path);
  const auto slash = full.rfind('/');
  // "/a/b" gives "/a" and "/a" gives "/". A kept trailing '/' means "/a/b/" gives "/a/b" itself.
  if (slash == AnsiString::npos || slash == 0) return "/";
  return full.substr(0, slash);
}

AnsiString FolderPart(const AnsiString& path) {
  const auto slash = path.rfind('/');
  // A slash at index 0 gives "", so "/x" has the same folder part as a bare name.
  return slash == AnsiString::npos ? AnsiString() : path.substr(0, slash);
}

AnsiString FileNamePart(const AnsiString& path) {
  const auto slash = path.rfind('/');
  return slash == AnsiString::npos ? path : path.substr(slash + 1);
}

AnsiString ExtensionOf(const AnsiString& path) {
  const auto dot = path.rfind('.');
  return dot == AnsiString::npos ? AnsiString() : path.substr(dot);
}

AnsiString RemoveExtension(const AnsiString& path, bool nameOnly) {
  const auto slash = path.rfind('/');
  AnsiString name = slash == AnsiString::npos ? path : path.substr(slash + 1);
  const auto dot = name.rfind('.');
  // For a name starting with a dot the whole name goes: ".ves" leaves "".
  if (dot != AnsiString::npos) name.erase(dot);
  if (nameOnly) return name;
  CheckPathText(path);
  // Only the folder is normalised: what is left of "..ves" is a file's name, not a
  // step to the parent folder.
  AnsiString folder = slash == AnsiString::npos ? CurrentFolder() : FullPath(path.substr(0, slash + 1));
  // FullPath of a text ending in '/' keeps that '/', but CurrentFolder gives none, so the
  // separator is added only when missing.
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder + name;
}

AnsiString ChangeExtension(const AnsiString& path, const AnsiString& extension) {
  return RemoveExtension(path, false) + "." + extension;
}

AnsiString ReplaceExtension(const AnsiString& path, const AnsiString& extension) {
  const auto slash = path.rfind('/');
  const std::size_t nameStart = slash == AnsiString::npos ? 0 : slash + 1;
  const auto dot = path.rfind('.');
  // A dot before the name's start belongs to a folder and is ignored: "/a.d/b" becomes
  // "/a.d/b.ext".
  const std::size_t end = dot != AnsiString::npos && dot >= nameStart ? dot : path.size();
  return path.substr(0, end) + "." + extension;
}

AnsiString CurrentFolder() {
  std::vector<char> buffer(256);
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    // Only a too-small buffer is retried, doubling from 256 bytes; any other failure gives "",
    // which FullPath treats as the root.
    if (errno != ERANGE) return "";
    buffer.resize(buffer.size() * 2);
  }
  return PathFromSystem(buffer.data());
}

bool NameStaysInFolder(const AnsiString& name) {
  if (HasNul(name)) return false;
  if (!name.empty() && (name.front() == '/' || name.front() == '\\')) return false;
  if (name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':')
    return false;
  std::size_t pos = 0;
  while (pos <= name.size()) {
    std::size_t next = name.find_first_of("/\\", pos);
    if (next == AnsiString::npos) next = name.size();
    // A step is refused only when it is exactly two dots, so "a..b" passes and "a/../b" does not.
    if (name.compare(pos, next - pos, "..") == 0) return false;
    pos = next + 1;
  }
  return true;
}

// ---- File system ----

std::string SystemPath(const AnsiString& path) { return NameToUtf8(path); }

AnsiString PathFromSystem(std::string_view systemPath) { return NameFromUtf8(systemPath); }

std::FILE* OpenFile(const AnsiString& path, const char* mode) {
  if (path.empty() || HasNul(path)) return nullptr;
  return std::fopen(SystemPath(path).c_str(), mode);
}

void OpenStream(std::ifstream& in, const AnsiString& path, std::ios::openmode mode) {
  if (path.empty() || HasNul(path)) {
    in.setstate(std::ios::failbit);
    return;
  }
  in.open(SystemPath(path), mode);
}

bool PathIsFile(const AnsiString& path) {
  struct stat info {};
  return StatPath(path, info) && S_ISREG(info.st_mode);
}

bool FolderExists(const AnsiString& path) {
  struct stat info {};
  return StatPath(path, info) && S_ISDIR(info.st_mode);
}

bool FolderIsEmpty(const AnsiString& path) {
  if (!FolderExists(path)) return true;
  DIR* dir = ::opendir(SystemPath(path).c_str());
  // A folder that cannot be listed counts as empty, and so does a missing one.
  if (dir == nullptr) return true;
  bool empty = true;
  while (const dirent* entry = ::readdir(dir)) {
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
      empty = false;
      break;
    }
  }
  ::closedir(dir);
  // The scan stops at the first entry other than "." and "..".
  return empty;
}

// The search for '/' starts at index 1 so that the leading '/' of a rooted path is not tried as an
// empty name. mkdir failures, including existing folders, are ignored, and only the final check
// decides.
bool ForceFolder(const AnsiString& path) {
  if (path.empty() || HasNul(path)) return false;
  if (PathIsFile(path)) return true;
  // Make every missing folder on the way; existing ones are fine.
  for (std::size_t slash = path.find('/', 1); slash != AnsiString::npos;
       slash = path.find('/', slash + 1)) {
    ::mkdir(SystemPath(path.substr(0, slash)).c_str(), 0777);
  }
  ::mkdir(SystemPath(path).c_str(), 0777);
  return FolderExists(path);
}

bool DeleteFileIfPresent(const AnsiString& path) {
  if (PathIsFile(path)) ::unlink(SystemPath(path).c_str());
  // True means the file is still there, so a successful delete returns false.
  return PathIsFile(path);
}

AnsiString FileNameKey(const AnsiString& name) {
  AnsiString key = name;
  for (std::size_t i = 0; i < key.size(); ++i) {
    // A kept byte (the mark and a byte of 0x80 or more) is part of a character the
    // case rule does not know.
    if (key[i] == kKeptByteMark && i + 1 < key.size() && static_cast<unsigned char>(key[i + 1]) >= 0x80) {
      ++i;
      continue;
    }
    // A mark before a byte below 0x80 is not a kept pair and is upper-cased like any other byte.
    key[i] = UpperCaseChar(key[i]);
  }
  return key;
}

bool SameFileName(const AnsiString& a, const AnsiString& b) {
  // The key never changes a name's length, so comparing sizes first only skips building keys.
  return a.size() == b.size() && FileNameKey(a) == FileNameKey(b);
}

bool CopyFileTo(const AnsiString& source, const AnsiString& destination, bool overwrite) {
  // Each early true means there was nothing to do, not that a copy was made.
  if (!overwrite && Exists(destination)) return true;
  if (SameFileName(source, destination)) return true;
  if (!PathIsFile(source)) return true;
  // Different texts can name one file ("a/../b", a linked folder, a hard link):
  // replacing it would lose it. A link at the destination is a name of its own.
  if (NameIsFile(source, destination)) return true;
  AnsiString bytes;
  // The whole source is held in memory. A read failure leaves its errno for the caller.
  return ReadFileBytes(source, bytes) && WriteFileAtomically(destination, bytes, AtLink::Replace);
}

void CopyFileToFolder(const AnsiString& source, const AnsiString& folder, bool overwrite) {
  if (!PathIsFile(source)) return;
  CopyFileTo(source, JoinPath(folder, FileNamePart(source)), overwrite);
}

bool CopyWithExtension(const AnsiString& source, const AnsiString& extension) {
  // RemoveExtension makes the path absolute: "/p/a.ves" with "bak" copies to "/p/a.bak".
  return CopyFileTo(source, RemoveExtension(source, false) + "." + extension, true);
}

// ---- Text files ----

bool ReadFileBytes(const AnsiString& path, AnsiString& bytes) {
  if (path.empty() || HasNul(path)) {
    errno = ENOENT;
    return false;
  }
  // O_CLOEXEC keeps the descriptor from passing to programs started while it is open.
  const int fd = ::open(SystemPath(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // One read of the size the file reports fills the text in one allocation; a
  // file that grows meanwhile, or reports no size (as some system files do),
  // is read on to its end.
  struct stat info {};
  std::size_t expected = 0;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
    expected = static_cast<std::size_t>(info.st_size);
  AnsiString text;
  // For a 1000-byte file the buffer is 1001 bytes. The first read takes 1000, and the next returns
  // 0 without any resize.
  text.resize(expected > 0 ? expected + 1 : 4096);  // one byte over to see the end at once
  std::size_t filled = 0;
  bool ok = true;
  for (;;) {
    // A full buffer doubles, for a file that grew or reported no size.
    if (filled == text.size()) text.resize(text.size() * 2);
    const ssize_t got = ::read(fd, text.data() + filled, text.size() - filled);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    filled += static_cast<std::size_t>(got);
  }
  // Saved before close, which may change errno.
  const int failure = errno;
  ::close(fd);
  if (!ok) {
    errno = failure;
    return false;
  }
  text.resize(filled);
  bytes = std::move(text);
  return true;
}

AnsiString ReadTextFile(const AnsiString& path) {
  AnsiString bytes;
  // The regular-file check turns folders and missing names into "" before any open.
  if (!PathIsFile(path) || !ReadFileBytes(path, bytes)) return "";
  return bytes;
}

AnsiString LoadTextFile(const AnsiString& path) { return ReadTextFile(path); }

namespace {

bool WriteWholeText(const AnsiString& path, const AnsiString& text, AtLink link) {
  CheckPathText(path);
  // errno is read right after the failed write, before anything else can change it.
  if (!WriteTextFileOrSay(path, text, link)) throw FileError(CannotWriteMessage(path, errno));
  return true;
}

}  // namespace

bool WriteTextFileOrSay(const AnsiString& path, const AnsiString& text, AtLink link) {
  if (path.empty() || HasNul(path)) {
    errno = ENOENT;
    return false;
  }
  // The folder result is not checked: a folder that cannot be made shows up as the write's own
  // failure and errno. A bare name's folder part is "", which ForceFolder refuses, and the file
  // goes to the current folder.
  ForceFolder(FolderPart(path));
  return WriteFileAtomically(path, text, link);
}

bool WriteTextFile(const AnsiString& path, const AnsiString& text) {
  return WriteWholeText(path, text, AtLink::Follow);
}

bool WriteTextFileBeside(const AnsiString& path, const AnsiString& text) {
  return WriteWholeText(path, text, AtLink::Replace);
}

bool AppendWhole(const AnsiString& path, std::string_view bytes) {
  if (path.empty() || HasNul(path)) {
    errno = ENOENT;
    return false;
  }
  const int fd = ::open(SystemPath(path).c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  // The size is taken after opening, as the point to cut back to if the write fails.
  struct stat before {};
  if (::fstat(fd, &before) != 0) {
    const int failure = errno;
    ::close(fd);
    errno = failure;
    return false;
  }
  int failure = WriteAll(fd, bytes) ? 0 : errno;
  // A short write (a file-size limit, a full disk) leaves part of the bytes: they go.
  // Only this process appends, so the length before is where the bytes began.
  if (failure != 0 && ::ftruncate(fd, before.st_size) != 0) {
    // The part stays; the caller is still told of the first failure.
  }
  // A failure on close is reported too, but only when the write itself succeeded.
  if (::close(fd) != 0 && failure == 0) failure = errno;
  if (failure == 0) return true;
  errno = failure;
  return false;
}

AnsiString WriteTempFile(const AnsiString& text, const AnsiString& extension) {
  const AnsiString folder = PathFromSystem(TemporaryFolder());
  // The final name is created exclusively, so no other process can take it and
  // no placeholder of another name is left behind.
  const AnsiString name = CreateUniqueFile(folder + "/vestrel-XXXXXX." + extension,
                                           static_cast<int>(extension.size()) + 1);
  if (name.empty()) throw FileError("Cannot create a temporary file in \"" + folder + "\"" + SystemReason(errno));
  try {
    WriteTextFile(name, text);
  } catch (...) {
    ::unlink(SystemPath(name).c_str());
    throw;
  }
  return name;
}

AnsiString ReadLine(std::ifstream& in) {
  if (!in.is_open()) return "";
  // A stream that hit its end on an earlier call is closed here. An unterminated last line is
  // still returned first.
  if (!in.good()) {
    in.close();
    return "";
  }
  AnsiString line;
  std::getline(in, line);
  // Strips the CR of a CR LF line end.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

bool ReadLanguageLine(std::FILE* file, AnsiString& key, AnsiString& value) {
  if (file == nullptr) return false;
  char buffer[800];
  if (std::fgets(buffer, sizeof buffer, file) == nullptr) return false;
  const AnsiString line = TrimText(buffer);
  AnsiString k;
  AnsiString v;
  if (line.find(":::") != AnsiString::npos) {
    const auto p = line.find("::");
    // "a:::b" gives the key "a:" and the value "b".
    k = line.substr(0, p + 1);
    v = line.substr(p + 3);
  } else if (const auto p = line.find("::"); p != AnsiString::npos) {
    k = line.substr(0, p);
    v = line.substr(p + 2);
  } else {
    k = line;
  }
  key = TrimText(k);
  value = TrimText(v);
  return true;
}

AnsiString FindFileInFolders(const StringList& folders, const AnsiString& name) {
  if (!NameStaysInFolder(name)) return "";
  // The first folder that holds the file wins, so the list order is the search priority.
  for (const auto& folder : folders) {
    const AnsiString path = JoinPath(folder, name);
    if (PathIsFile(path)) return path;
  }
  return "";
}

AnsiString FindMeasureFile(const AnsiString& fileName, const AnsiString& tableName,
                           const AnsiString& extraFolder) {
  // Both names come from measurement tables, which may have been made on Windows.
  const AnsiString file = WithSlashes(fileName);
  const AnsiString table = WithSlashes(tableName);
  StringList folders;
  // The extra folder, when given, is searched before all others.
  if (!extraFolder.empty()) folders.AddUnique(extraFolder);
  const AnsiString sharedPictures = SharedSubfolderPath(MeasurePicturesFolderName);
  const AnsiString userPictures = UserSubfolderPath(MeasurePicturesFolderName);
  folders.AddUnique(sharedPictures);
  folders.AddUnique(userPictures);
  // A table name that would leave its folder only skips the table subfolders; the remaining
  // folders are still searched.
  if (NameStaysInFolder(table)) {
    folders.AddUnique(JoinPath(sharedPictures, table));
    folders.AddUnique(JoinPath(userPictures, table));
  }
  folders.AddUnique(SharedSubfolderPath(MeasureTablesFolderName));
  folders.AddUnique(UserSubfolderPath(MeasureTablesFolderName));
  return FindFileInFolders(folders, file);
}
