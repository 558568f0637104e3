#pragma once
// The translations of the forms' texts, one entry per form section of the
// language file, in file order. The language-file reader appends to it; the form
// base applies it when a form is built.
#include <vector>

#include "platform/ansi_string.h"

// One line of a form section: "FormCaption", a component's name, or a component's
// name followed by an item number, and its translation.
struct LabelType {
  AnsiString Key;
  AnsiString Text;
};

// One form section: the form's name and its lines in file order.
struct TranlateForm {
  AnsiString FormName;
  std::vector<LabelType> Labels;
};

// Empty until a language file is read; only ever appended to.
extern std::vector<TranlateForm> TranslationTable;
