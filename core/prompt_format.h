#pragma once
// The text rules behind the prompt pane: a command's paired message lines, the test
// that lets a translated format stand in for its original, and formatting into the
// bounded prompt buffer.
//
// A translation comes from the language file, which the user may edit. Formatting
// with a translated format whose conversions differ from the original's would read
// arguments that were never passed, so such a translation is never used as a format:
// the original text is used instead.
#include <cstdarg>

#include "platform/ansi_string.h"

class TFunction;

// Starts with text; walks i while it is below the length of both Prompts and
// PromptLang; where Prompts line i equals the text exactly, the result becomes
// PromptLang line i (the last match wins).
AnsiString CommandPairedText(const TFunction& command, const AnsiString& text);

// True when both formats consume the same arguments in the same order (conversion
// kinds, length modifiers and '*' widths). A format with a conversion that writes
// through a pointer (%n), positional arguments or an incomplete conversion matches
// nothing.
bool FormatSpecifiersMatch(const AnsiString& original, const AnsiString& candidate);

// candidate when it may stand in for original as a format, else original.
AnsiString ChooseFormat(const AnsiString& original, const AnsiString& candidate);

// The arguments formatted with the format (printf rules, '.' as the decimal
// separator whatever the locale), cut at kPromptBufferSize characters.
AnsiString FormatPromptText(const char* format, va_list args);
