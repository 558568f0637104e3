#pragma once
// Formatting with a translated format, as the status bar and the inspector do.
// A translation whose conversions differ from the English format's is not used as
// a format (the language file is the user's to edit): the English one is.
#include <cstdarg>

#include "core/prompt_format.h"
#include "core/system_abstract.h"

#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
inline AnsiString FormatTranslated(const char* format, ...) {
  const AnsiString translated = SystemObject ? SystemObject->Translate(format) : AnsiString(format);
  const AnsiString chosen = ChooseFormat(format, translated);
  va_list args;
  va_start(args, format);
  AnsiString text = FormatPromptText(chosen.c_str(), args);
  va_end(args);
  return text;
}
