#include "foundation/atomic_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace {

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

std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return "";
  return path.substr(0, slash + 1);
}

}  // namespace

std::string CreateUniqueFile(const std::string& templatePath, int suffixLength) {
  std::vector<char> name(templatePath.begin(), templatePath.end());
  name.push_back('\0');
  const int fd = ::mkstemps(name.data(), suffixLength);
  if (fd < 0) return "";
  ::close(fd);
  return std::string(name.data());
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes) {
  if (path.empty()) return false;
  std::string temp = FolderOf(path) + ".vestrel-XXXXXX";
  std::vector<char> name(temp.begin(), temp.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return false;
  temp.assign(name.data());

  bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  // Keep the permissions of the file being replaced, else the usual ones for a new file.
  struct stat existing {};
  if (ok) {
    if (::stat(path.c_str(), &existing) == 0) {
      ok = ::fchmod(fd, existing.st_mode & 07777) == 0;
    } else {
      const mode_t mask = ::umask(0);
      ::umask(mask);
      ok = ::fchmod(fd, 0666 & ~mask) == 0;
    }
  }
  if (::close(fd) != 0) ok = false;
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) ok = false;
  if (!ok) ::unlink(temp.c_str());
  return ok;
}
