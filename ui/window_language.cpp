/*
 * Sends language-file texts to the main window. A hint goes to every child widget with the given
 * object name, depending on its component kind, and a menu caption goes to each non-separator
 * action of that name in the window's menus.
 */
#include "ui/window_language.h"

#include <QAction>
#include <QWidget>

#include "core/ves_button.h"
#include "ui/components.h"
#include "ui/main_window.h"
#include "ui/menu_walk.h"
#include "ui/qt_text.h"

TFunction* WindowLanguageTargets::GeneralMessages() { return window_ ? &window_->PromptList : nullptr; }

void WindowLanguageTargets::SetHint(const AnsiString& name, const AnsiString& hint) {
  if (!window_) return;
  // findChildren searches the whole widget tree and can return several widgets with the same name,
  // and each of them gets the hint.
  for (QWidget* widget : window_->findChildren<QWidget*>(ToQt(name))) {
    const AnsiString kind = ComponentClass(widget);
    if (kind == "TVesButton") {
      // For a tool button the hint is also stored on the button record as HintLang, as well as
      // being set as the tooltip.
      if (auto* button = dynamic_cast<TVesButton*>(widget)) button->HintLang = hint;
      widget->setToolTip(ToQt(hint));
    } else if (kind == "TComboBox" || kind == "TLabel") {
      widget->setToolTip(ToQt(hint));
    }
  }
}

void WindowLanguageTargets::SetMenuCaption(const AnsiString& name, const AnsiString& caption) {
  for (QWidget* root : MenuRoots(window_))
    ForEachMenuItem(root, [&](QAction* item) {
      if (!item->isSeparator() && MenuItemName(item) == name) SetMenuItemCaption(item, caption);
    });
}
