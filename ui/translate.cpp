#include "ui/translate.h"

AnsiString Translate(const AnsiString& text) { return text; }
