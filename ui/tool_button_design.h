#pragma once
// The tool buttons of the icon pane as the main window is designed: each
// button's name, what its click does, its icon pages and its place on them.
// The user's settings may later change pictures, commands, visibility and order.
#include <span>
#include <string>

// What a click on the button does.
enum class ButtonAction {
  Runs,     // starts the command named by Command
  Key,      // sends AccelKey to the key handler as if typed
  Handler,  // a handler of the main window's own, named after the button
  Nothing,  // no click handler (its key serves the running command)
};

struct ToolButtonDesign {
  const char* Name;
  const char* Command;
  char AccelKey;      // 0: none
  unsigned Pages;     // bit n: icon page n
  int SortOrder;
  bool DefaultHide;
  ButtonAction Action;
};

// The 142 buttons in design order.
std::span<const ToolButtonDesign> ToolButtonDesigns();

// The eleven group labels of the icon pane, top to bottom.
std::span<const char* const> IconPaneGroupLabels();

// The designed hint of a button that runs no command of its own (a command's
// button takes its hint from the command at start-up): what the click does,
// "Snap Ortho", "Pan Left"; for the other buttons their name's words
// ("ScaleFactorButton" "Scale Factor").
std::string DesignedButtonHint(const ToolButtonDesign& design);
