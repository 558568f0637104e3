#pragma once
// Small scope guards shared by the tests of every subsystem.
#include <filesystem>
#include <optional>
#include <string>

namespace testsupport {

// A fresh folder below the system's temporary folder, removed with its contents.
class ScopedTempDir {
 public:
  ScopedTempDir();
  ~ScopedTempDir();
  ScopedTempDir(const ScopedTempDir&) = delete;
  ScopedTempDir& operator=(const ScopedTempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

// Sets an environment variable (or unsets it for std::nullopt) and restores it.
class ScopedEnv {
 public:
  ScopedEnv(std::string name, std::optional<std::string> value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// Runs the rest of the scope inside another current folder, and goes back.
class ScopedCurrentFolder {
 public:
  explicit ScopedCurrentFolder(const std::filesystem::path& folder);
  ~ScopedCurrentFolder();
  ScopedCurrentFolder(const ScopedCurrentFolder&) = delete;
  ScopedCurrentFolder& operator=(const ScopedCurrentFolder&) = delete;

 private:
  std::filesystem::path old_;
};

// Switches the whole C and C++ locale to one whose decimal separator is a comma
// (de_DE.UTF-8) and restores the classic locale. `active()` is false when the
// machine has no such locale; scripts/setup generates it.
class ScopedCommaLocale {
 public:
  ScopedCommaLocale();
  ~ScopedCommaLocale();
  ScopedCommaLocale(const ScopedCommaLocale&) = delete;
  ScopedCommaLocale& operator=(const ScopedCommaLocale&) = delete;
  bool active() const { return active_; }

 private:
  bool active_ = false;
};

// A file-size limit (as `ulimit -f`) on this process while the scope lives: a write
// that would make a file larger than `bytes` fails with EFBIG, as the program's own
// writes do (it ignores SIGXFSZ, which is ignored here too). Keep the scope short:
// every file the process writes meanwhile is held to the limit.
class ScopedFileSizeLimit {
 public:
  explicit ScopedFileSizeLimit(unsigned long bytes);
  ~ScopedFileSizeLimit();
  ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
  ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

 private:
  unsigned long long oldSoft_;  // the soft limit before
  void (*oldHandler_)(int);
};

// What this process writes on standard error while the scope lives, kept aside
// instead of shown: the descriptor is pointed at a temporary file, and back at the
// end. Keep a file-size limit's scope inside this one's, or its limit holds the
// kept text too.
class CapturedStandardError {
 public:
  CapturedStandardError();
  ~CapturedStandardError();
  CapturedStandardError(const CapturedStandardError&) = delete;
  CapturedStandardError& operator=(const CapturedStandardError&) = delete;
  // Everything written so far.
  std::string Text() const;

 private:
  int saved_;  // the descriptor standard error had before
  int kept_;   // the temporary file
};

// Whole file as bytes; "" when it cannot be read.
std::string ReadFileBytes(const std::filesystem::path& path);
// Writes bytes to a file, replacing it.
void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes);

}  // namespace testsupport
