// The configuration form's "Hot Keys" page: a sorted list of the command menu's
// items, each "caption   short-cut". A key combination pressed in the list goes to
// the selected entry and is taken from any other entry that had it; the space bar
// takes the entry's short-cut away. The menus change on apply, and at once through
// "Save" and "Load".
//
// Keys that type no character (F1-F12, the arrows, Home, End, Delete, Insert) reach
// the page through the form's hidden menu, whose items carry them as short-cuts.
// Those items act only while the page is shown, so that the keys keep their usual
// meaning in the edits of the other pages.
#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cerrno>

#include "core/dialog_abs.h"
#include "foundation/atomic_file.h"
#include "foundation/collation.h"
#include "foundation/text_helpers.h"
#include "ui/configure_form.h"
#include "ui/configure_form_parts.h"
#include "ui/hot_keys.h"
#include "ui/main_window.h"

using namespace configure;

// Holds the short-cut value of the last captured key combination. HotKeyListKeyDown or HotKeyClick
// sets it, and HotKeyListKeyPress reads it.
int CapturedShortCut = 0;
// Cleared at the start of every key press in the list, so a combination captured by an earlier key
// never reaches a later character.
bool ShortCutCaptured = false;

namespace {

// One row of the key table: a Qt key code and the short-cut key code it maps to.
struct VirtualKey {
  int qt;
  int vk;
};

// Qt's keys and the virtual-key codes of the short-cut values, the first entry of a
// code being the key it stands for.
constexpr VirtualKey kVirtualKeys[] = {
    {Qt::Key_Backspace, 8},     {Qt::Key_Tab, 9},         {Qt::Key_Return, 13},    {Qt::Key_Enter, 13},
    {Qt::Key_Escape, 27},       {Qt::Key_Space, 32},      {Qt::Key_PageUp, 33},    {Qt::Key_PageDown, 34},
    {Qt::Key_End, 35},          {Qt::Key_Home, 36},       {Qt::Key_Left, 37},      {Qt::Key_Up, 38},
    {Qt::Key_Right, 39},        {Qt::Key_Down, 40},       {Qt::Key_Insert, 45},    {Qt::Key_Delete, 46},
    {Qt::Key_Semicolon, 186},   {Qt::Key_Equal, 187},     {Qt::Key_Plus, 187},     {Qt::Key_Comma, 188},
    {Qt::Key_Minus, 189},       {Qt::Key_Period, 190},    {Qt::Key_Slash, 191},    {Qt::Key_QuoteLeft, 192},
    {Qt::Key_BracketLeft, 219}, {Qt::Key_Backslash, 220}, {Qt::Key_BracketRight, 221}, {Qt::Key_Apostrophe, 222},
};

// Letters and digits keep their Qt code as the key code. F1 to F24 count up from 112, so Key_F5
// gives 116. Every other key comes from the table, and 0 means the key cannot be named in a
// short-cut.
int VirtualKeyOf(int qtKey) {
  if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) return qtKey;
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return 112 + (qtKey - Qt::Key_F1);
  for (const VirtualKey& k : kVirtualKeys)
    if (k.qt == qtKey) return k.vk;
  return 0;
}

// Inverse of VirtualKeyOf for letters, digits, F-keys and the table. For example 13 gives
// Key_Return and 187 gives Key_Equal. Codes that nothing maps to give 0.
int QtKeyOf(int vk) {
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return vk;
  if (vk >= 112 && vk <= 135) return Qt::Key_F1 + (vk - 112);
  for (const VirtualKey& k : kVirtualKeys)
    if (k.vk == vk) return k.qt;
  return 0;
}

// The hidden menu's groups: caption, component name and what each adds to the key.
struct KeyGroup {
  const char* caption;
  const char* name;
  int modifiers;
};
// Each group adds its modifier flags to every key of kHiddenKeys, so the hidden menu carries all
// twenty keys plain, with Control, with Shift and with both.
constexpr KeyGroup kKeyGroups[] = {{"FKeys", "FKeys1", 0},
                                   {"Control", "Control1", kShortCutCtrl},
                                   {"Shift", "Shift1", kShortCutShift},
                                   {"Shift-Control", "ShiftControl1", kShortCutShift + kShortCutCtrl}};

struct HiddenKey {
  const char* caption;
  int vk;
};
constexpr HiddenKey kHiddenKeys[] = {
    {"F1", 112},      {"F2", 113},        {"F3", 114},        {"F4", 115},         {"F5", 116},
    {"F6", 117},      {"F7", 118},        {"F8", 119},        {"F9", 120},         {"F10", 121},
    {"F11", 122},     {"F12", 123},       {"UpArrow", 38},    {"DownArrow", 40},   {"LeftArrow", 37},
    {"RightArrow", 39}, {"Home", 36},     {"End", 35},        {"Delete", 46},      {"Insert", 45},
};

// Orders list entries by the project's collation rather than by QString's own comparison.
bool EntryLess(const QString& a, const QString& b) { return CollateCompare(FromQt(a), FromQt(b)) < 0; }

}  // namespace

// Turns a pressed key into a short-cut value: the key code plus the flags of whichever of Shift,
// Control and Alt are held, so Shift+F2 gives 113 + kShortCutShift. A key without a code gives 0
// whatever the modifiers.
int ShortCutOf(int qtKey, Qt::KeyboardModifiers modifiers) {
  const int vk = VirtualKeyOf(qtKey);
  if (vk == 0) return 0;
  int value = vk;
  if (modifiers & Qt::ShiftModifier) value += kShortCutShift;
  if (modifiers & Qt::ControlModifier) value += kShortCutCtrl;
  if (modifiers & Qt::AltModifier) value += kShortCutAlt;
  return value;
}

QKeySequence ShortCutSequence(int shortCut) {
  // The key is read from the low byte and the modifiers from their flags. So for a key with a
  // code, ShortCutSequence(ShortCutOf(k, m)) rebuilds the combination with any of Shift, Control
  // and Alt. An unknown key gives an empty sequence.
  const int key = QtKeyOf(shortCut & 0xFF);
  if (key == 0) return {};
  int modifiers = 0;
  if (shortCut & kShortCutShift) modifiers |= Qt::ShiftModifier;
  if (shortCut & kShortCutCtrl) modifiers |= Qt::ControlModifier;
  if (shortCut & kShortCutAlt) modifiers |= Qt::AltModifier;
  return QKeySequence(QKeyCombination(Qt::KeyboardModifiers(modifiers), static_cast<Qt::Key>(key)));
}

QWidget* TConfigureForm::BuildHotKeysPage() {
  auto* page = Named(new QWidget, "HotKeysSheet");
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(NewLabel(page, "HotKeyLabel",
                             "Select a command, then type a Hot Key or key combination (space to delete) :"));
  // The filter sends the list's key presses to eventFilter, which captures combinations before the
  // list acts on them.
  HotKeyList = Named(new QListWidget(page), "HotKeyList");
  HotKeyList->setProperty("componentClass", "TListBox");
  HotKeyList->installEventFilter(this);
  layout->addWidget(HotKeyList, 1);
  layout->addWidget(NewLabel(page, "ShortcutFilesLabel", "Shortcut Files:"));
  QLabel* note = NewLabel(page, "ShortcutFilesNote",
                          "Use shortcut files to save configurations for different users, or transfer a "
                          "configuration to a different computer.");
  note->setWordWrap(true);
  layout->addWidget(note);
  auto* buttons = new QHBoxLayout;
  SaveShortCutButton = Named(new QPushButton("Save", page), "SaveShortCutButton");
  LoadShortCutButton = Named(new QPushButton("Load", page), "LoadShortCutButton");
  buttons->addWidget(SaveShortCutButton);
  buttons->addWidget(LoadShortCutButton);
  buttons->addStretch(1);
  layout->addLayout(buttons);
  connect(SaveShortCutButton, &QPushButton::clicked, this, [this] { SaveShortCutButtonClick(); });
  connect(LoadShortCutButton, &QPushButton::clicked, this, [this] { LoadShortCutButtonClick(); });
  return page;
}

void TConfigureForm::BuildHiddenKeyMenu() {
  // A non-native menu bar that is kept hidden; its items exist only for their short-cuts.
  MainMenu1 = Named(new QMenuBar(this), "MainMenu1");
  MainMenu1->setNativeMenuBar(false);
  MainMenu1->hide();
  for (const KeyGroup& group : kKeyGroups) {
    auto* menu = Named(new QMenu(group.caption, MainMenu1), group.name);
    menu->menuAction()->setObjectName(group.name);
    menu->menuAction()->setVisible(false);
    MainMenu1->addMenu(menu);
    for (const HiddenKey& key : kHiddenKeys) {
      // For example, F1 in the Control group gets 112 + kShortCutCtrl, and that is what
      // HotKeyClick receives when the item fires.
      const int value = key.vk + group.modifiers;
      auto* item = new QAction(key.caption, menu);
      // The group name without its last character, followed by the key caption, so "Control1" and
      // "F3" give "ControlF3".
      item->setObjectName(QString(group.name).chopped(1) + key.caption);
      item->setShortcut(ShortCutSequence(value));
      menu->addAction(item);
      // The form carries the items, so that their short-cuts reach it.
      addAction(item);
      connect(item, &QAction::triggered, this, [this, value] { HotKeyClick(value); });
    }
  }
}

void TConfigureForm::SyncHiddenKeys() {
  // Items are enabled only while the Hot Keys page is the current one, and they stay as set until
  // this runs again.
  const bool active = Pages->currentWidget() == HotKeysSheet;
  for (QAction* group : MainMenu1->actions())
    if (QMenu* menu = group->menu())
      for (QAction* item : menu->actions()) item->setEnabled(active);
}

AnsiString TConfigureForm::HotKeyCaption(const AnsiString& entry) const {
  // An entry is caption, separator, short-cut. The caption is the trimmed text before the first
  // separator, and an entry without a separator is all caption.
  const std::size_t at = entry.find(HotKeySeparator);
  if (at == AnsiString::npos) return entry;
  return TrimText(entry.substr(0, at));
}

AnsiString TConfigureForm::HotKeyText(const AnsiString& entry) const {
  const std::size_t at = entry.find(HotKeySeparator);
  // An entry whose short-cut was taken away has no separator, so it gives empty text here.
  if (at == AnsiString::npos) return "";
  return TrimText(entry.substr(at + 1));
}

void TConfigureForm::FillHotKeyList() {
  HotKeyList->clear();
  // Without the main window the list stays empty.
  if (!Form1) return;
  QStringList entries;
  for (QMenu* top : TopLevelMenus(Form1->menuBar())) {
    // Items of the menu named "HotKeys1" are always listed. Items of other menus are listed only
    // when their object name, in upper case, names a command the system finds.
    const bool hotKeys = top->objectName() == "HotKeys1";
    ForEachMenuLeaf(top, [&](QAction* leaf) {
      if (leaf->isSeparator()) return;
      if (!hotKeys) {
        const AnsiString name = FromQt(leaf->objectName());
        if (name.empty() || !System() || !System()->FindCommand(UpperCaseText(name))) return;
      }
      entries << ToQt(StripMenuCaption(FromQt(leaf->text())) + HotKeySeparator + ShortCutToText(leaf->shortcut()));
    });
  }
  // The sort is stable, so entries that the collation counts as equal keep their menu order.
  std::stable_sort(entries.begin(), entries.end(), EntryLess);
  HotKeyList->addItems(entries);
}

void TConfigureForm::ApplyHotKeys() {
  if (!System()) return;
  // Every entry is applied, including those with empty short-cut text, so short-cuts cleared with
  // the space bar also leave the menus.
  for (int i = 0; i < HotKeyList->count(); ++i) {
    const AnsiString entry = FromQt(HotKeyList->item(i)->text());
    System()->SetMenuShortcut(HotKeyCaption(entry), HotKeyText(entry));
  }
}

void TConfigureForm::HotKeyListKeyDown(int qtKey, Qt::KeyboardModifiers modifiers) {
  ShortCutCaptured = false;
  // Only combinations with a modifier are captured here. Plain keys such as F5 are captured
  // through the hidden menu and HotKeyClick instead.
  if (!(modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) return;
  const int value = ShortCutOf(qtKey, modifiers);
  if (value == 0) return;  // a modifier alone, or a key the short-cuts cannot name
  CapturedShortCut = value;
  ShortCutCaptured = true;
}

bool TConfigureForm::HotKeyListKeyPress(char key) {
  // Returning false leaves the key to the list, so ordinary typing still works on the list itself.
  if (Pages->currentWidget() != HotKeysSheet) return false;
  QListWidgetItem* selected = HotKeyList->currentItem();
  if (!selected || !selected->isSelected()) return false;
  // Checked before the capture, so the space bar clears the short-cut even when Shift+Space was
  // captured. False is returned, so the list still receives the key.
  if (key == ' ') {
    selected->setText(ToQt(HotKeyCaption(FromQt(selected->text()))));
    return false;
  }
  if (!ShortCutCaptured) return false;
  // Built from the captured value, so the text has the same form that ShortCutToText gives the
  // menu items in FillHotKeyList.
  const AnsiString text = ShortCutToText(ShortCutSequence(CapturedShortCut));
  // Every entry showing the same short-cut text loses it, the selected one included, so a
  // short-cut stays on at most one entry.
  for (int i = 0; i < HotKeyList->count(); ++i) {
    QListWidgetItem* item = HotKeyList->item(i);
    const AnsiString entry = FromQt(item->text());
    if (HotKeyText(entry) == text) item->setText(ToQt(HotKeyCaption(entry)));
  }
  selected->setText(ToQt(HotKeyCaption(FromQt(selected->text())) + HotKeySeparator + text));
  // True tells eventFilter to swallow the key, so the list does not also act on the character.
  return true;
}

void TConfigureForm::HotKeyClick(int shortCut) {
  CapturedShortCut = shortCut;
  ShortCutCaptured = true;
  // Any character other than a space takes the capture path; 'x' only gets past the space check.
  HotKeyListKeyPress('x');
}

bool TConfigureForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == HotKeyList && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Runs first on every key press, so ShortCutCaptured reflects this press before
    // HotKeyListKeyPress reads it.
    HotKeyListKeyDown(key->key(), key->modifiers());
    const QString text = key->text();
    // Keys that type nothing have empty text and never reach HotKeyListKeyPress from here. Only
    // the first character is passed on.
    if (!text.isEmpty()) {
      const AnsiString typed = FromQt(text.left(1));
      if (!typed.empty() && HotKeyListKeyPress(typed[0])) return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

bool TConfigureForm::SaveShortCuts(const AnsiString& path) {
  // The list goes to the menus first, so the file holds what the page shows.
  ApplyHotKeys();
  // With no system there is nothing to write, and the save counts as done.
  return !System() || System()->WriteHotKeyFile(path);
}

void TConfigureForm::LoadShortCuts(const AnsiString& path) {
  if (System()) System()->ReadHotKeyFile(path);
  // Refilled from the menus, which now carry the loaded short-cuts.
  FillHotKeyList();
}

void TConfigureForm::SaveShortCutButtonClick() {
  if (!DialogService || !System()) return;
  // A file that cannot be written is said, and the name is asked again (offered as
  // it was), until one is written or the user cancels.
  AnsiString proposed;
  for (;;) {
    const AnsiString path = DialogService->AskSaveFile(System()->HotkeyDialog, "Enter a file to save", proposed);
    // An empty path means the user cancelled.
    if (path.empty() || SaveShortCuts(path)) return;
    // Read straight after the failed save, so errno still holds the reason the write failed.
    DialogService->ReportError(CannotWriteMessage(path, errno));
    proposed = path;
  }
}

void TConfigureForm::LoadShortCutButtonClick() {
  if (!DialogService || !System()) return;
  const AnsiString path = DialogService->AskOpenFile(System()->HotkeyDialog, "");
  if (!path.empty()) LoadShortCuts(path);
}
