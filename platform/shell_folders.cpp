/*
 * Answers the folder and program questions from the environment, the password database, the
 * user-dirs file and /proc, and starts the desktop opener. KnownHomeFolder is the shared root:
 * UserHomeFolder falls back to "/" when it is empty, and UserDocumentsFolder gives up instead.
 * DocumentsFromUserDirs reads the user-dirs file line by line and hands each Documents value to
 * ParseUserDirsValue. WithoutTrailingSlash normalizes every path returned. StartDefaultOpener
 * spawns xdg-open and leaves a detached thread to reap it and report the exit.
 */
#include "platform/shell_folders.h"

#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <fstream>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// Strips every trailing '/' but keeps the first character, so "/" stays "/" and "/a//" becomes
// "/a".
std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// The value of a user-dirs line such as XDG_DOCUMENTS_DIR="$HOME/Documents":
// a quoted text, either "$HOME/..." or an absolute path, with backslash escapes.
bool ParseUserDirsValue(const std::string& quoted, const std::string& home, std::string& out) {
  // Only a quoted value counts; an unquoted XDG_DOCUMENTS_DIR=$HOME/Docs is refused.
  if (quoted.size() < 2 || quoted.front() != '"') return false;
  std::string value;
  bool closed = false;
  for (std::size_t i = 1; i < quoted.size(); ++i) {
    const char c = quoted[i];
    // Inside double quotes a backslash escapes only these four characters.
    const bool escape = c == '\\' && i + 1 < quoted.size() &&
                        std::string_view("$`\"\\").find(quoted[i + 1]) != std::string_view::npos;
    if (escape) {
      value += quoted[++i];
    } else if (c == '"') {
      closed = true;
      break;
    } else {
      value += c;
    }
  }
  // A value whose closing quote is missing is refused as a whole.
  if (!closed) return false;
  // The prefix must be followed by the end or '/', so "$HOMEX/a" is not expanded; with home
  // "/home/u", "$HOME/Documents/" gives "/home/u/Documents".
  for (const std::string prefix : {"$HOME", "${HOME}"}) {
    if (value.compare(0, prefix.size(), prefix) == 0 &&
        (value.size() == prefix.size() || value[prefix.size()] == '/')) {
      out = WithoutTrailingSlash(home + value.substr(prefix.size()));
      if (out.empty()) out = "/";
      return true;
    }
  }
  // A value without $HOME counts only as an absolute path; a relative one is refused.
  if (!value.empty() && value.front() == '/') {
    out = WithoutTrailingSlash(value);
    return true;
  }
  return false;
}

std::string DocumentsFromUserDirs(const std::string& home) {
  std::string config = EnvironmentText("XDG_CONFIG_HOME");
  // A relative or empty XDG_CONFIG_HOME falls back to <home>/.config, and home "/" gives
  // "/.config" rather than "//.config".
  if (config.empty() || config.front() != '/') config = (home == "/" ? "" : home) + "/.config";
  std::ifstream in(WithoutTrailingSlash(config) + "/user-dirs.dirs");
  if (!in) return "";
  std::string line;
  std::string found;
  const std::string key = "XDG_DOCUMENTS_DIR=";
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto start = line.find_first_not_of(" \t");
    // Blank lines and '#' comments are skipped, even after leading blanks or tabs.
    if (start == std::string::npos || line[start] == '#') continue;
    if (line.compare(start, key.size(), key) != 0) continue;
    std::string value;
    // The file is sourced by shells, so a later assignment wins.
    if (ParseUserDirsValue(line.substr(start + key.size()), home, value)) found = value;
  }
  // "" when no line gave a valid value; the caller then uses <home>/Documents.
  return found;
}

}  // namespace

std::string EnvironmentText(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

namespace {

// $HOME, else the password database's home folder (a service or a stripped
// environment has no $HOME); "" when neither names an absolute folder.
std::string KnownHomeFolder() {
  std::string home = EnvironmentText("HOME");
  if (home.empty() || home.front() != '/') {
    home.clear();
    // The buffer is fixed; if getpwuid_r fails or finds no entry, home stays empty.
    std::vector<char> buffer(16384);
    passwd entry {};
    passwd* result = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result &&
        result->pw_dir)
      home = result->pw_dir;
  }
  if (home.empty() || home.front() != '/') return "";
  return WithoutTrailingSlash(home);
}

}  // namespace

std::string UserHomeFolder() {
  const std::string home = KnownHomeFolder();
  return home.empty() ? "/" : home;
}

std::string UserDocumentsFolder() {
  const std::string home = KnownHomeFolder();
  if (home.empty()) return "";
  const std::string fromUserDirs = DocumentsFromUserDirs(home);
  if (!fromUserDirs.empty()) return fromUserDirs;
  return (home == "/" ? "" : home) + "/Documents";
}

std::string RunningProgramPath() {
  std::vector<char> buffer(1024);
  while (true) {
    // readlink writes no terminating NUL, and a result that fills the buffer may be cut short, so
    // the buffer doubles (1024, then 2048) until the path fits.
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return "";
    if (static_cast<std::size_t>(n) < buffer.size()) return std::string(buffer.data(), n);
    buffer.resize(buffer.size() * 2);
  }
}

std::string TemporaryFolder() {
  const std::string folder = EnvironmentText("TMPDIR");
  if (folder.empty() || folder.front() != '/') return "/tmp";
  return WithoutTrailingSlash(folder);
}

bool StartDefaultOpener(const std::string& target, std::function<void(bool succeeded)> onExit) {
  // A NUL byte would end the argument early in argv, so such targets are refused.
  if (target.empty() || target.find('\0') != std::string::npos) return false;
  std::string argument = target.front() == '-' ? "./" + target : target;
  std::string program = "xdg-open";
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  // Nonzero means nothing started: no thread is made and onExit is never called.
  if (::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
  // The opener may run for as long as the document is open; reap it whenever it ends.
  std::thread([pid, onExit = std::move(onExit)] {
    int status = 0;
    pid_t reaped = 0;
    // A wait that fails for any other reason leaves reaped at -1, which reports failure.
    while ((reaped = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
    }
    if (onExit) onExit(reaped == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }).detach();
  return true;
}
