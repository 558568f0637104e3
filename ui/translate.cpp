/*
 * Hands the text to the system object's translator, or returns it as it is when there is no system
 * object yet.
 */
#include "ui/translate.h"

#include "core/system_abstract.h"

AnsiString Translate(const AnsiString& text) {
  return SystemObject ? SystemObject->Translate(text) : text;
}
