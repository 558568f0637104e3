#pragma once
// The main window's menus as the translation and the text dump see them: the menu
// bar and every pop-up menu are roots; their items, at any depth, are named by the
// item's component name (a submenu by its menu's name) and show a caption.
#include <QList>
#include <functional>

#include "platform/ansi_string.h"

class QAction;
class QWidget;

// The menu bars and pop-up menus among the window's descendants, in creation order.
QList<QWidget*> MenuRoots(QWidget* window);

// Calls `visit` for each item under the root, depth first, in menu order: a submenu's
// own item before its items. Separators are visited too.
void ForEachMenuItem(QWidget* root, const std::function<void(QAction* item)>& visit);

// An item's component name and caption; a submenu's are its menu's.
AnsiString MenuItemName(const QAction* item);
AnsiString MenuItemCaption(const QAction* item);
void SetMenuItemCaption(QAction* item, const AnsiString& caption);
