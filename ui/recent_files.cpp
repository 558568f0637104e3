#include "ui/recent_files.h"

#include <QAction>
#include <QMenu>
#include <algorithm>
#include <string>

#include "core/system_abstract.h"
#include "foundation/file_helpers.h"
#include "foundation/settings_store.h"
#include "ui/main_window.h"
#include "ui/qt_text.h"

namespace {

AnsiString HistoryKey(int n) { return "History_File" + std::to_string(n); }

AnsiString StoredName(int n) {
  return ProgramSettings ? ProgramSettings->ReadString(HistoryKey(n), "") : AnsiString();
}

// Removes the keys from n = 0 up to at least `count`, and on past it while keys
// follow: names of an earlier, longer list.
void RemoveHistoryKeys(int count) {
  if (!ProgramSettings) return;
  for (int n = 0; n < count || !StoredName(n).empty(); ++n)
    ProgramSettings->DeleteValue(HistoryKey(n));
}

bool Recording() {
  return SystemObject && SystemObject->Recorder && SystemObject->Recorder->IsRecording();
}

int IndexOf(QMenu* menu, const QAction* item) {
  return static_cast<int>(menu->actions().indexOf(const_cast<QAction*>(item)));
}

}  // namespace

TFileHistory::TFileHistory(int maxFiles, QMenu* menu, QAction* anchor, OpenAction onOpen)
    : MaxFiles(maxFiles), Menu(menu), Anchor(anchor), OnOpen(std::move(onOpen)) {
  for (int n = 0; n < MaxFiles; ++n) {
    AnsiString name = StoredName(n);
    // Earlier versions handed a name's bytes to the system as they were: such a
    // file is reached by those bytes.
    if (!name.empty() && !PathIsFile(name)) name = PathFromSystem(name);
    if (!name.empty() && PathIsFile(name)) Files.push_back(name);
  }
  RemoveHistoryKeys(MaxFiles);
  RebuildHistoryMenu();
}

TFileHistory::~TFileHistory() {
  AddHistoryFile("");
  RemoveHistoryKeys(MaxFiles);
  for (std::size_t n = 0; n < Files.size(); ++n) WriteProgramText(HistoryKey(static_cast<int>(n)), Files[n]);
}

void TFileHistory::AddHistoryFile(const AnsiString& path) {
  if (!CurrentFile.empty()) Files.insert(Files.begin(), CurrentFile);
  if (!path.empty()) {
    // The case rule of the core's letters; the bytes kept of any other character
    // compare as they are.
    auto same = std::find_if(Files.begin(), Files.end(),
                             [&path](const AnsiString& f) { return SameFileName(f, path); });
    if (same != Files.end()) Files.erase(same);
  }
  CurrentFile = path;
  RebuildHistoryMenu();
}

void TFileHistory::RebuildHistoryMenu() {
  if (Recording() || !Menu || !Anchor) return;
  const int start = IndexOf(Menu, Anchor) + 1;
  if (EndSeparator && IndexOf(Menu, EndSeparator) >= start) {
    const int end = IndexOf(Menu, EndSeparator);
    const QList<QAction*> items = Menu->actions().mid(start, end - start + 1);
    for (QAction* item : items) {
      // An entry may be the one whose click is being handled.
      Menu->removeAction(item);
      item->deleteLater();
    }
  }
  EndSeparator = nullptr;
  if (Files.size() > static_cast<std::size_t>(std::max(MaxFiles, 0)))
    Files.resize(static_cast<std::size_t>(std::max(MaxFiles, 0)));
  if (Files.empty()) return;
  QAction* before = Menu->actions().value(start, nullptr);
  for (std::size_t j = 0; j < Files.size(); ++j) {
    auto* item = new QAction(ToQt("&" + std::to_string(j + 1) + " " + Files[j]), Menu);
    QObject::connect(item, &QAction::triggered, Menu, [this, item] { FileHistoryItemClick(item); });
    Menu->insertAction(before, item);
  }
  EndSeparator = new QAction(Menu);
  EndSeparator->setSeparator(true);
  Menu->insertAction(before, EndSeparator);
}

void TFileHistory::FileHistoryItemClick(QAction* item) {
  const int index = IndexOf(Menu, item) - IndexOf(Menu, Anchor) - 1;
  if (index < 0 || index >= static_cast<int>(Files.size()) || !OnOpen) return;
  // A copy: opening the file rebuilds the list.
  const AnsiString path = Files[static_cast<std::size_t>(index)];
  OnOpen(path);
}

TFileHistory* NewFileHistory(int maxFiles) {
  if (!Form1) return nullptr;
  return new TFileHistory(maxFiles, Form1->findChild<QMenu*>("pFile"), Form1->MenuItem("HistoryBar"),
                          [](const AnsiString& path) {
                            if (SystemObject) SystemObject->OpenHistoryFile(path);
                          });
}
