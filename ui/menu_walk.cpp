/*
 * Collects a window's menu roots and walks their items: menu bars, plus any menu whose action is
 * held by no other menu or bar, count as roots. The walk visits each action, then recurses into
 * the menu it opens, so every depth is reached. An item that opens a submenu takes its name and
 * caption from that submenu: object name and title.
 */
#include "ui/menu_walk.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "ui/qt_text.h"

namespace {

// A menu is a submenu when some menu or menu bar holds its item.
bool IsSubmenu(const QMenu* menu) {
  // The menu's own action can list the menu itself among its holders, so that entry is skipped.
  for (const QObject* holder : menu->menuAction()->associatedObjects())
    if (holder != menu && (qobject_cast<const QMenu*>(holder) || qobject_cast<const QMenuBar*>(holder)))
      return true;
  return false;
}

void VisitActions(const QList<QAction*>& actions, const std::function<void(QAction*)>& visit) {
  for (QAction* action : actions) {
    visit(action);
    if (QMenu* sub = action->menu()) VisitActions(sub->actions(), visit);
  }
}

}  // namespace

QList<QWidget*> MenuRoots(QWidget* window) {
  QList<QWidget*> roots;
  if (!window) return roots;
  for (QWidget* widget : window->findChildren<QWidget*>()) {
    if (qobject_cast<QMenuBar*>(widget)) {
      roots.append(widget);
    } else if (auto* menu = qobject_cast<QMenu*>(widget); menu && !IsSubmenu(menu)) {
      roots.append(widget);
    }
  }
  return roots;
}

void ForEachMenuItem(QWidget* root, const std::function<void(QAction* item)>& visit) {
  if (root) VisitActions(root->actions(), visit);
}

AnsiString MenuItemName(const QAction* item) {
  if (const QMenu* sub = item->menu()) return FromQt(sub->objectName());
  return FromQt(item->objectName());
}

AnsiString MenuItemCaption(const QAction* item) {
  if (item->isSeparator()) return "-";
  return FromQt(item->text());
}

void SetMenuItemCaption(QAction* item, const AnsiString& caption) {
  if (QMenu* sub = item->menu())
    sub->setTitle(ToQt(caption));
  else
    item->setText(ToQt(caption));
}
