#pragma once
// Iterators over texts: EachFileDir walks the entries of one folder, EachDirectory
// the names of a folder's subfolders. Every user drives them with the same loop:
//
//   while (it.Step()) { ... it.Current() ... }
//
// which starts the walk when it has not started, ends it (Close) when Next reports
// the end, and otherwise computes the current value. Entries come in the order
// the file system lists them; nothing is sorted. Names are the core's text
// (PathFromSystem), so that a listed name reaches its file again.
#include <dirent.h>

#include <vector>

#include "platform/ansi_string.h"

class EachType {
 public:
  EachType() = default;
  EachType(const EachType&) = delete;
  EachType& operator=(const EachType&) = delete;

  // A copy of the current value.
  virtual AnsiString Current() const { return CurrentValue; }
  // Marks the walk started and open, then begins it.
  virtual void Start();
  // Begins the walk.
  virtual void Open() = 0;
  virtual ~EachType() = default;
  // Advances; true when the walk is over.
  virtual bool Next() = 0;
  // Ends the walk.
  virtual void Close() {}
  // The value of the current position.
  virtual AnsiString Value() = 0;

  // One turn of the loop: Start when not started, Next; at the end Close (once)
  // and false; otherwise CurrentValue = Value() and true.
  bool Step();

  bool Started = false;
  bool IsOpen = false;
  AnsiString CurrentValue;
};

class EachFileDir : public EachType {
 public:
  // Stores the folder and opens the walk at once; Start opens it again.
  explicit EachFileDir(const AnsiString& folder);
  ~EachFileDir() override;

  void Open() override;
  bool Next() override;
  void Close() override;
  AnsiString Value() override { return EntryPath(); }

  AnsiString EntryName() const;
  AnsiString EntryPath() const;
  // Size in bytes; "" when it is 0 or the file cannot be examined.
  AnsiString EntrySizeText() const;
  // Local modification time as "%Y/%m/%d  %H:%M"; "" when the file cannot be examined.
  AnsiString EntryTimeText() const;
  bool EntryIsFolder() const;

 private:
  DIR* handle_ = nullptr;
  AnsiString entryName_;
  AnsiString folder_;
};

class EachDirectory : public EachType {
 public:
  // Collects the names of the folder's subfolders, in listing order.
  explicit EachDirectory(const AnsiString& folder);

  void Open() override { index_ = 0; }
  bool Next() override;
  void Close() override {}
  AnsiString Value() override { return CurrentValue; }

  // Full path of the current subfolder.
  const AnsiString& EntryPath() const { return currentPath_; }
  const std::vector<AnsiString>& Names() const { return names_; }

 private:
  AnsiString folder_;
  AnsiString currentPath_;
  std::vector<AnsiString> names_;
  std::size_t index_ = 0;
};
