#include "foundation/atomic_file.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "foundation/closing_writes.h"
#include "platform/text_encoding.h"

namespace {

// The scopes of BeforeReplacing open on this thread, innermost first.
thread_local BeforeReplacing* innermostBeforeReplacing = nullptr;

std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return "";
  return path.substr(0, slash + 1);
}

// The file that a write to `path` reaches: symbolic links followed to the end of
// their chain (the end may not exist yet). False for a loop (ELOOP) or an
// unreadable link.
bool ResolveLinks(std::string& path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return true;
    std::vector<char> target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n < 0) return false;
    if (static_cast<std::size_t>(n) >= target.size()) {
      errno = ENAMETOOLONG;
      return false;
    }
    std::string next(target.data(), static_cast<std::size_t>(n));
    path = !next.empty() && next.front() == '/' ? next : FolderOf(path) + next;
  }
  errno = ELOOP;
  return false;
}

// The template of the temporary file that is to become `path`: beside it, named
// after it (".coat.ves.vestrel-XXXXXX"), so that one a power cut left behind tells
// which file it was to become. The target's part is shortened, on a character's
// boundary, so that the name keeps within the system's limit on one name.
std::string TemporaryTemplate(const std::string& path) {
  static constexpr std::string_view kTail = ".vestrel-XXXXXX";
  static constexpr std::size_t kRoom = NAME_MAX - 1 - kTail.size();
  const std::string folder = FolderOf(path);
  const std::string_view name = std::string_view(path).substr(folder.size());
  return folder + "." + std::string(Utf8Prefix(name, kRoom)) + std::string(kTail);
}

// Makes a rename in the folder of `path` last: until the folder itself reaches the
// disk, a power cut may bring the replaced file back after the write was reported
// done. A file system that cannot sync a folder still holds the new file under its
// name, so a failure here is no failure of the write.
void SyncFolderOf(const std::string& path) {
  const int saved = errno;
  const std::string folder = FolderOf(path);
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
  errno = saved;
}

// An existing file that a plain write could not change: one the user may not write,
// or one marked read-only for everybody (which the superuser could still change).
// errno tells which.
bool WriteProtected(const std::string& path, const struct stat& existing) {
  if (::access(path.c_str(), W_OK) != 0) return true;
  if ((existing.st_mode & 0222) == 0) {
    errno = EACCES;
    return true;
  }
  return false;
}

}  // namespace

bool WriteAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

BeforeReplacing::BeforeReplacing(const std::string& target, std::function<bool()> action)
    : action_(std::move(action)), outer_(innermostBeforeReplacing) {
  struct stat info {};
  const int saved = errno;
  if (action_ && !target.empty() && ::stat(NameToUtf8(target).c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
    device_ = info.st_dev;
    inode_ = info.st_ino;
    armed_ = true;
  }
  errno = saved;
  innermostBeforeReplacing = this;
}

BeforeReplacing::~BeforeReplacing() { innermostBeforeReplacing = outer_; }

bool BeforeReplacing::RunAll(const struct stat& existing) {
  for (BeforeReplacing* scope = innermostBeforeReplacing; scope != nullptr; scope = scope->outer_) {
    if (!scope->armed_ || scope->ran_ || scope->device_ != existing.st_dev || scope->inode_ != existing.st_ino)
      continue;
    // Marked first: the action's own writes never run it again.
    scope->ran_ = true;
    if (!scope->action_()) return false;
  }
  return true;
}

std::string CannotWriteMessage(const std::string& path, int error) {
  if (error == ECANCELED) return "Can not write to file " + path + ": the program is closing, nothing was written";
  return "Can not write to file " + path + SystemReason(error);
}

std::string SystemReason(int error) {
  // The system's words come in the locale's encoding (UTF-8); the core's text is 8-bit.
  return error != 0 ? " (" + Utf8ToAnsi(std::strerror(error)) + ")" : std::string();
}

std::string CreateUniqueFile(const std::string& templatePath, int suffixLength) {
  if (suffixLength < 0 || static_cast<std::size_t>(suffixLength) > templatePath.size()) {
    errno = EINVAL;
    return "";
  }
  // The suffix counted again in the system's bytes.
  const std::string suffix =
      NameToUtf8(std::string_view(templatePath).substr(templatePath.size() - suffixLength));
  const std::string system = NameToUtf8(templatePath);
  std::vector<char> name(system.begin(), system.end());
  name.push_back('\0');
  const int fd = ::mkstemps(name.data(), static_cast<int>(suffix.size()));
  if (fd < 0) return "";
  ::close(fd);
  return NameFromUtf8(name.data());
}

AtomicFileWriter::~AtomicFileWriter() { Discard(); }

bool AtomicFileWriter::Open(const std::string& linkPath, AtLink link) {
  Discard();
  error_ = 0;
  if (linkPath.empty()) {
    errno = ENOENT;
    return false;
  }
  if (!MayWriteFiles()) {
    errno = ECANCELED;
    return false;
  }
  // Replace the file a link points to, not the link, unless the link itself is to
  // go; and never a file the user could not have written in place. From here on the
  // path is the system's.
  std::string path = NameToUtf8(linkPath);
  if (link == AtLink::Follow && !ResolveLinks(path)) return false;
  exists_ = ::lstat(path.c_str(), &existing_) == 0;
  // A link that goes is no file being replaced: the new file is made as a new one.
  if (exists_ && S_ISLNK(existing_.st_mode)) {
    exists_ = false;
    existing_ = {};
  }
  if (exists_ && S_ISDIR(existing_.st_mode)) {
    errno = EISDIR;
    return false;
  }
  if (exists_ && WriteProtected(path, existing_)) return false;

  std::string temp = TemporaryTemplate(path);
  std::vector<char> name(temp.begin(), temp.end());
  name.push_back('\0');
  // Close-on-exec: a program started while the file is written (the desktop's
  // opener) must not keep it open.
  fd_ = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd_ < 0) return false;
  path_ = std::move(path);
  temp_.assign(name.data());
  return true;
}

bool AtomicFileWriter::Write(std::string_view bytes) {
  if (fd_ < 0 && error_ == 0) error_ = EBADF;
  if (error_ == 0 && !WriteAll(fd_, bytes)) error_ = errno;
  if (error_ != 0) errno = error_;
  return error_ == 0;
}

bool AtomicFileWriter::Commit() {
  if (fd_ < 0 && error_ == 0) error_ = EBADF;
  // A long write (a print) may outlast the program's leave to write.
  if (error_ == 0 && !MayWriteFiles()) error_ = ECANCELED;
  // Each step runs only while the ones before it succeeded, so the error kept is the
  // first failure's.
  if (error_ == 0 && ::fsync(fd_) != 0) error_ = errno;
  // Keep the permissions of the file being replaced, else the usual ones for a new file.
  if (error_ == 0) {
    mode_t mode = existing_.st_mode & 07777;
    if (!exists_) {
      const mode_t mask = ::umask(0);
      ::umask(mask);
      mode = 0666 & ~mask;
    }
    if (::fchmod(fd_, mode) != 0) error_ = errno;
  }
  if (fd_ >= 0 && ::close(fd_) != 0 && error_ == 0) error_ = errno;
  fd_ = -1;
  if (error_ == 0 && exists_ && !BeforeReplacing::RunAll(existing_)) error_ = errno;
  // An action may have waited for the user's answer while the program was told to end.
  if (error_ == 0 && !MayWriteFiles()) error_ = ECANCELED;
  if (error_ == 0 && ::rename(temp_.c_str(), path_.c_str()) != 0) error_ = errno;
  if (error_ == 0) {
    temp_.clear();
    SyncFolderOf(path_);
    return true;
  }
  const int failure = error_;
  Discard();
  errno = failure;
  return false;
}

void AtomicFileWriter::Discard() noexcept {
  const int saved = errno;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
  errno = saved;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, AtLink link) {
  AtomicFileWriter writer;
  return writer.Open(path, link) && writer.Write(bytes) && writer.Commit();
}
