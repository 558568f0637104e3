#pragma once
// The text dump of every translatable text is the user interface's to write; the
// command that asks for it reaches it through this hook. Nothing happens until the
// user interface installs a writer.
#include <functional>

extern std::function<void()> TextDumpHook;

// Writes the text dump through the installed hook.
void WriteTextDump();
