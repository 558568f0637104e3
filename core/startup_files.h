#pragma once
// The files the core's start-up looks for beside the user's data and the program.
#include "platform/ansi_string.h"

// The name joined to the folder of the running program file.
AnsiString ProgramFolderFile(const AnsiString& name);
// "HotKeys_ORIGINAL.key" in the user's "Hotkeys" folder.
AnsiString UserOriginalHotKeyFilePath();
// "HotKeys_ORIGINAL.key" beside the program file.
AnsiString ProgramHotKeyFilePath();
