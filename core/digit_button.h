#pragma once
// One binding of a digitizer puck button: what it invokes and how.
#include "platform/ansi_string.h"

enum DigitButtonMode : int {
  dbPolyMenuItem = 0,  // an item of the POLY command's pop-up menu
  dbCommand = 1,       // a command
  dbMouseButton = 2,   // "Left Button" or "Right Button"
  dbHotKeyItem = 3,    // an item of the hot-keys menu
};

struct DigitButtonStruct {
  AnsiString Text = "None";
  int Mode = dbMouseButton;
};

inline constexpr int kDigitButtonCount = 16;
