// The system object's menu operations: showing and hiding the command menu's
// items after registration, enabling items and tool buttons for what can run now,
// firing pop-up and hot-key items by caption, the pop-up menus, and the hot-key
// files that keep the user's short-cuts.
//
// Which top-level menus an operation walks matters: showing, hiding and tidying
// leave the HotKeys menu alone (it stays hidden, its items act by short-cut only);
// enabling, short-cuts and hot-key files take every menu.
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

#include "foundation/text_helpers.h"
#include "model/graphics.h"
#include "ui/draw_area.h"
#include "ui/hot_keys.h"
#include "ui/main_window.h"
#include "ui/qt_text.h"
#include "ui/system_imp.h"
#include "ui/ves_button_widget.h"

namespace {

constexpr const char* kHotKeysMenu = "HotKeys1";

// The top-level menus, without the HotKeys menu when asked.
std::vector<QMenu*> WalkedMenus(bool withHotKeys) {
  std::vector<QMenu*> menus;
  if (!Form1) return menus;
  for (QMenu* menu : TopLevelMenus(Form1->menuBar()))
    if (withHotKeys || menu->objectName() != kHotKeysMenu) menus.push_back(menu);
  return menus;
}

int Tag(const QAction* action) { return action->property("tag").toInt(); }

AnsiString UpperName(const QObject* object) { return UpperCaseText(FromQt(object->objectName())); }

// Every item below the menu visible, a submenu's items before the submenu.
void ShowMenuItems(QMenu* menu) {
  for (QAction* action : menu->actions()) {
    if (QMenu* sub = action->menu()) ShowMenuItems(sub);
    action->setVisible(true);
  }
}

void HideMenuItemsNamed(QMenu* menu, const AnsiString& upperName) {
  ForEachMenuLeaf(menu, [&upperName](QAction* leaf) {
    if (UpperName(leaf) != upperName) return;
    leaf->setShortcut(QKeySequence());
    leaf->setVisible(false);
  });
}

// Deepest menus first; then a separator shows only with a visible item between it
// and the separator before it (or after it, for the last one); then the menu
// shows only when one of its items does.
void HideEmptyMenuItems(QMenu* menu) {
  const QList<QAction*> items = menu->actions();
  for (QAction* item : items)
    if (QMenu* sub = item->menu(); sub && !sub->actions().isEmpty()) HideEmptyMenuItems(sub);
  QAction* lastSeparator = nullptr;
  bool visibleSince = false;
  for (QAction* item : items) {
    if (item->isSeparator()) {
      if (lastSeparator) lastSeparator->setVisible(visibleSince);
      lastSeparator = item;
      visibleSince = false;
    } else if (item->isVisible()) {
      visibleSince = true;
    }
  }
  if (lastSeparator) lastSeparator->setVisible(visibleSince);
  bool anyVisible = false;
  for (QAction* item : items) anyVisible = anyVisible || item->isVisible();
  menu->menuAction()->setVisible(anyVisible);
}

void EnableMenuItems(SystemAbstract& system, QMenu* menu) {
  for (QAction* item : menu->actions()) {
    if (QMenu* sub = item->menu()) {
      EnableMenuItems(system, sub);
      bool anyEnabled = false;
      for (QAction* inner : sub->actions()) anyEnabled = anyEnabled || inner->isEnabled();
      item->setEnabled(anyEnabled);
      continue;
    }
    bool enabled = Tag(item) != 0;
    if (!enabled && system.CommandStack.empty()) {
      const AnsiString name = UpperName(item);
      enabled = system.CommandExists(name) && !system.IsCommandBlocked(system.FindCommand(name));
    }
    item->setEnabled(enabled);
  }
}

// The renderer's last raw cursor position as a point of the screen.
QPoint CursorOnScreen() {
  int x = 0;
  int y = 0;
  if (const AbstractGraphics* screen = GetScreenGraphics())
    screen->WorldToDevice(screen->RawCursorX, screen->RawCursorY, x, y);
  return Form1->DrawFrame->mapToGlobal(QPoint(x, y));
}

}  // namespace

void SystemImp::ShowAllMenuItems() {
  for (QMenu* menu : WalkedMenus(false)) ShowMenuItems(menu);
}

void SystemImp::HideCommand(const AnsiString& name) {
  const AnsiString upper = UpperCaseText(name);
  for (QMenu* menu : WalkedMenus(false)) HideMenuItemsNamed(menu, upper);
}

void SystemImp::HideEmptyMenus() {
  for (QMenu* menu : WalkedMenus(false)) HideEmptyMenuItems(menu);
}

void SystemImp::UpdateCommandControls() {
  if (!Form1) return;
  for (QMenu* menu : WalkedMenus(true)) EnableMenuItems(*this, menu);
  // Buttons stay enabled while a command runs: one may start another, which the
  // core nests or refuses. (A disabled button leaves the pane's layout, so the
  // buttons would move about at every command.)
  for (VesButton* button : Form1->IconPane->findChildren<VesButton*>()) {
    const AnsiString& name = button->Command;
    button->setEnabled(name.empty() ||
                       (CommandExists(name) && !IsCommandBlocked(FindCommand(name))));
  }
  // The recent files and the printer set-up are always offered.
  if (QMenu* file = Form1->findChild<QMenu*>("pFile")) {
    bool inRange = false;
    for (QAction* item : file->actions()) {
      if (item->objectName() == "Print") break;
      if (item->objectName() == "HistoryBar") inRange = true;
      if (inRange) item->setEnabled(true);
    }
  }
}

void SystemImp::RunPolyMenuItem(const AnsiString& caption) {
  if (!Form1) return;
  for (QAction* item : Form1->PolyMenu->actions())
    if (!item->isSeparator() && PlainMenuCaption(FromQt(item->text())) == caption) item->trigger();
}

void SystemImp::RunHotKeyMenuItem(const AnsiString& caption) {
  if (!Form1) return;
  QMenu* hotKeys = Form1->findChild<QMenu*>(kHotKeysMenu);
  if (!hotKeys) return;
  for (QAction* item : hotKeys->actions())
    if (!item->isSeparator() && FromQt(item->text()) == caption) item->trigger();
}

void SystemImp::SetMenuShortcut(const AnsiString& caption, const AnsiString& shortcut) {
  const QKeySequence keys = TextToShortCut(shortcut);
  // The hot-key file and the configuration form hand over trimmed captions, and
  // a menu caption may end with a blank ("&Add Plaid Pt "): both sides are trimmed.
  const std::string_view wanted = TrimmedView(caption);
  for (QMenu* menu : WalkedMenus(true))
    ForEachMenuLeaf(menu, [&](QAction* leaf) {
      // A hidden leaf is a command that was not registered; the HotKeys menu's
      // items are visible items of a hidden menu and take their keys.
      if (leaf->isSeparator() || !leaf->isVisible()) return;
      if (TrimmedView(StripMenuCaption(FromQt(leaf->text()))) == wanted) leaf->setShortcut(keys);
    });
}

bool SystemImp::WriteHotKeyFile(const AnsiString& path) {
  return !Form1 || WriteHotKeyLines(Form1->menuBar(), path);
}

void SystemImp::ReadHotKeyFile(const AnsiString& path) {
  if (!Form1) return;
  QFile file(ToQt(path));
  if (!file.exists() || !file.open(QIODevice::ReadOnly)) return;
  for (QMenu* menu : WalkedMenus(true))
    ForEachMenuLeaf(menu, [](QAction* leaf) { leaf->setShortcut(QKeySequence()); });
  while (!file.atEnd()) {
    const QByteArray bytes = file.readLine();
    AnsiString caption;
    AnsiString shortcut;
    if (ReadHotKeyLine(AnsiString(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                       caption, shortcut))
      SetMenuShortcut(caption, shortcut);
  }
}

void SystemImp::PopupGeneralMenu() {
  if (Form1) Form1->GeneralMenu->exec(CursorOnScreen());
}

void SystemImp::PopupCommandMenu() {
  if (Form1) Form1->CommandMenu->exec(CursorOnScreen());
}
