/*
 * Defines the hook shared with the user interface and the call that forwards to it.
 */
#include "core/text_dump.h"

std::function<void()> TextDumpHook;

void WriteTextDump() {
  if (TextDumpHook) TextDumpHook();
}
