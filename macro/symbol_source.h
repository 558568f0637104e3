#pragma once
// The source text of a Symbol subtree, rebuilt from its terminals for the
// messages of run-time errors ("Error on code: ..."). The tree keeps no copy of
// the source, so blanks, line breaks and indentation are laid out anew.
#include "macro/symbol.h"
#include "platform/ansi_string.h"

// The texts of the subtree's terminals in document order, each laid out by
// FormatSourceToken, with one blank wherever two words would run together. Does
// not recurse, however deep the subtree.
AnsiString SymbolToSource(const Symbol* node);

// The layout of one terminal's text, trimmed of codes 0-32: ";" ends a line, "{"
// and "}" stand on lines of their own and move the indentation (two blanks per
// level). The level is kept per thread across calls; SymbolToSource leaves it
// as it found it.
AnsiString FormatSourceToken(const AnsiString& text);
