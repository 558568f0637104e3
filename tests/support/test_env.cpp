/*
 * Scope guards that change process-wide state: a temporary folder, an environment variable, the
 * current folder, the locale, a file-size limit and standard error. Each one takes the old value
 * in its constructor and puts it back in its destructor. Two helpers read and write whole files.
 * Guards of the same kind should be destroyed in reverse order.
 */
#include "tests/support/test_env.h"

#include <sys/resource.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <locale>
#include <random>
#include <sstream>

namespace testsupport {

ScopedTempDir::ScopedTempDir() {
  std::random_device rd;
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto candidate = std::filesystem::temp_directory_path() /
                     ("vestrel-test-" + std::to_string(rd()) + "-" + std::to_string(attempt));
    std::error_code ec;
    // create_directory returns false for a folder that already exists, so a name clash moves on to
    // the next attempt; after 100 attempts the constructor throws.
    if (std::filesystem::create_directory(candidate, ec)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

ScopedTempDir::~ScopedTempDir() {
  std::error_code ec;
  // The error_code overload keeps the destructor from throwing, for example when the folder is
  // already gone.
  std::filesystem::remove_all(path_, ec);
}

ScopedEnv::ScopedEnv(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
  // The old value is copied into old_ before setenv can overwrite it.
  if (const char* old = std::getenv(name_.c_str())) old_ = old;
  if (value)
    setenv(name_.c_str(), value->c_str(), 1);
  else
    unsetenv(name_.c_str());
}

ScopedEnv::~ScopedEnv() {
  if (old_)
    setenv(name_.c_str(), old_->c_str(), 1);
  else
    unsetenv(name_.c_str());
}

ScopedCurrentFolder::ScopedCurrentFolder(const std::filesystem::path& folder)
    : old_(std::filesystem::current_path()) {
  // If the folder is missing this throws, and since no guard exists yet nothing is restored.
  std::filesystem::current_path(folder);
}

ScopedCurrentFolder::~ScopedCurrentFolder() {
  std::error_code ignored;
  std::filesystem::current_path(old_, ignored);
}

ScopedCommaLocale::ScopedCommaLocale() {
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE"}) {
    // The C locale takes the first name that setlocale accepts. If the C++ locale rejects that
    // name the error is ignored, and active_ is still true.
    if (std::setlocale(LC_ALL, name)) {
      try {
        std::locale::global(std::locale(name));
      } catch (...) {
      }
      active_ = true;
      return;
    }
  }
}

ScopedCommaLocale::~ScopedCommaLocale() {
  // This sets the "C" locale, not the locale that was active before.
  std::setlocale(LC_ALL, "C");
  std::locale::global(std::locale::classic());
}

ScopedFileSizeLimit::ScopedFileSizeLimit(unsigned long bytes) {
  // SIGXFSZ is ignored first, so a write past the limit fails with EFBIG instead of killing the
  // process.
  oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  ::getrlimit(RLIMIT_FSIZE, &limit);
  oldSoft_ = limit.rlim_cur;
  // Only the soft limit changes; the hard limit stays as it was.
  limit.rlim_cur = bytes;
  if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) throw std::runtime_error("cannot set a file-size limit");
}

ScopedFileSizeLimit::~ScopedFileSizeLimit() {
  rlimit limit{};
  ::getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = static_cast<rlim_t>(oldSoft_);
  ::setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, oldHandler_);
}

CapturedStandardError::CapturedStandardError() {
  std::FILE* kept = std::tmpfile();
  if (kept == nullptr) throw std::runtime_error("cannot make a file for standard error");
  // The duplicate descriptor keeps the temporary file open after the FILE is closed.
  kept_ = ::dup(::fileno(kept));
  std::fclose(kept);
  // Flushing first sends anything already buffered to the real standard error, not to the file.
  std::fflush(stderr);
  saved_ = ::dup(STDERR_FILENO);
  ::dup2(kept_, STDERR_FILENO);
}

CapturedStandardError::~CapturedStandardError() {
  // Flushing here puts the last buffered text into the file before the descriptor is switched
  // back.
  std::fflush(stderr);
  ::dup2(saved_, STDERR_FILENO);
  ::close(saved_);
  ::close(kept_);
}

std::string CapturedStandardError::Text() const {
  std::fflush(stderr);
  std::string text;
  char buffer[4096];
  for (off_t at = 0;;) {
    // pread reads at an explicit offset and leaves the offset standard error writes at unchanged.
    const ssize_t got = ::pread(kept_, buffer, sizeof buffer, at);
    if (got <= 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
    at += got;
  }
  return text;
}

std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes) {
  // trunc empties an existing file before the new bytes are written.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace testsupport
