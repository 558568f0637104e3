#pragma once
// TFileHistory: the recently used files, shown as numbered entries of the File
// menu after the separator HistoryBar and kept in the settings store under
// "History_File" + n (n = 0 the most recent), each a path in the core's 8-bit text
// as every other text of the settings file.
//
// The file added last is the current file: it is not listed, and joins the head of
// the list when the next file is added (or when the list is stored). A name added
// again leaves its old place (compared without regard to case). The list holds at
// most MaxFiles names; the oldest surplus ones fall off. While a command log is
// recorded the list and the menu do not change, so that a recorded run does not
// depend on what was opened before it.
//
// The stored keys are read and removed when the list is made and written again
// when it is destroyed; keys past the list's end are removed as well, so that a
// shorter list never brings back older names at the next start.
#include <functional>
#include <vector>

#include "platform/ansi_string.h"

class QAction;
class QMenu;

class TFileHistory {
 public:
  using OpenAction = std::function<void(const AnsiString& path)>;

  // Reads the stored names of files that still exist, then builds the entries.
  TFileHistory(int maxFiles, QMenu* menu, QAction* anchor, OpenAction onOpen);
  // Stores the list, the current file at its head.
  ~TFileHistory();
  TFileHistory(const TFileHistory&) = delete;
  TFileHistory& operator=(const TFileHistory&) = delete;

  int MaxFiles;                    // the most names kept ("MaxFileHistory")
  std::vector<AnsiString> Files;   // most recent first; the current file is not here
  AnsiString CurrentFile;          // the file added last
  QMenu* const Menu;               // the File menu
  QAction* const Anchor;           // the entries stand after it
  QAction* EndSeparator = nullptr; // the separator after the entries, or none
  OpenAction OnOpen;               // called with a chosen entry's path

  // The current file joins the list's head, the path leaves the list and becomes
  // the current file; then the menu is rebuilt. An empty path only moves the
  // current file into the list.
  void AddHistoryFile(const AnsiString& path);
  // Cuts the list to MaxFiles names and puts the entries "&1 path", "&2 path" ...
  // and a separator after the anchor, in place of the old ones.
  void RebuildHistoryMenu();
  // An entry's click: OnOpen with the entry's name.
  void FileHistoryItemClick(QAction* item);
};

// The main window's list: its File menu, the anchor HistoryBar, and the system
// object's opening of a recent file.
TFileHistory* NewFileHistory(int maxFiles);
