/*
 * Drives folder walks through one loop. Step starts the walk on first use and asks the subclass's
 * Next whether it is over. At the end it closes the walk once; otherwise it stores Value() as the
 * current value. EachFileDir reads entries from an open directory handle. EachDirectory runs a
 * whole EachFileDir walk in its constructor, keeps only the folder names and hands them out by
 * index.
 */
#include "foundation/folder_iteration.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <ctime>

#include "foundation/file_helpers.h"

void EachType::Start() {
  Started = true;
  IsOpen = true;
  Open();
}

// After the end, Started stays true and IsOpen false, so later calls keep returning false without
// closing again; only an explicit Start reopens the walk.
bool EachType::Step() {
  if (!Started) Start();
  if (Next()) {
    if (IsOpen) {
      IsOpen = false;
      Close();
    }
    return false;
  }
  CurrentValue = Value();
  return true;
}

EachFileDir::EachFileDir(const AnsiString& folder) : folder_(folder) { EachFileDir::Open(); }

EachFileDir::~EachFileDir() { EachFileDir::Close(); }

void EachFileDir::Open() {
  // Closing first drops the handle the constructor opened when Start reopens, so each Open leaves
  // at most one handle.
  Close();
  entryName_.clear();
  // An empty folder name, or one holding a NUL, leaves the handle null, and Next then reports an
  // empty walk.
  if (folder_.empty() || folder_.find('\0') != AnsiString::npos) return;
  handle_ = ::opendir(SystemPath(folder_).c_str());
}

bool EachFileDir::Next() {
  if (handle_ == nullptr) return true;
  while (const dirent* entry = ::readdir(handle_)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    entryName_ = PathFromSystem(entry->d_name);
    return false;
  }
  return true;
}

void EachFileDir::Close() {
  if (handle_ != nullptr) {
    ::closedir(handle_);
    handle_ = nullptr;
  }
}

AnsiString EachFileDir::EntryName() const { return FileNamePart(entryName_); }

AnsiString EachFileDir::EntryPath() const { return JoinPath(folder_, entryName_); }

AnsiString EachFileDir::EntrySizeText() const {
  struct stat info {};
  if (::stat(SystemPath(EntryPath()).c_str(), &info) != 0 || info.st_size == 0) return "";
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%ld", static_cast<long>(info.st_size));
  return buffer;
}

AnsiString EachFileDir::EntryTimeText() const {
  struct stat info {};
  if (::stat(SystemPath(EntryPath()).c_str(), &info) != 0) return "";
  std::tm local {};
  const std::time_t when = info.st_mtime;
  if (::localtime_r(&when, &local) == nullptr) return "";
  char buffer[80];
  const std::size_t n = std::strftime(buffer, sizeof buffer, "%Y/%m/%d  %H:%M", &local);
  return AnsiString(buffer, n);
}

bool EachFileDir::EntryIsFolder() const { return FolderExists(EntryPath()); }

EachDirectory::EachDirectory(const AnsiString& folder) : folder_(folder) {
  EachFileDir entries(folder);
  while (entries.Step())
    if (entries.EntryIsFolder()) names_.push_back(entries.EntryName());
}

bool EachDirectory::Next() {
  if (index_ >= names_.size()) return true;
  CurrentValue = names_[index_];
  currentPath_ = JoinPath(folder_, CurrentValue);
  ++index_;
  return false;
}
