#pragma once
// The main window's command menu as designed: every item with its component
// name, caption, short-cut and what its click does. A leaf is named after the
// command it starts unless it has a handler of its own.
#include <span>

enum class MenuKind {
  Menu,       // a menu or submenu; the items of the next depth follow it
  Runs,       // starts the command named by the item
  Handler,    // the main window's own handler, by the item's name
  Separator,  // "-"
};

struct MenuItemDesign {
  int Depth;              // 0: a menu of the menu bar
  const char* Name;
  const char* Caption;    // null: "&" followed by the name
  const char* ShortCut;   // null: none
  MenuKind Kind;
  bool Checkable;         // shows a check mark
  bool AlwaysEnabled;     // a non-zero tag: enabled while a command runs
};

// The command menu "COMMANDS", depth first in item order.
std::span<const MenuItemDesign> MainMenuDesign();

// The POLY options menu: name, caption and the option word its click passes on
// (null for a separator).
struct PolyMenuItemDesign {
  const char* Name;
  const char* Caption;
  const char* Option;
  const char* Status;  // the status text a notch item prints, else null
};
std::span<const PolyMenuItemDesign> PolyMenuDesign();
