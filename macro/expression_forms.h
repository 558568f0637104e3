#pragma once
// What the interpreter's two runners (the continuations and the compiled form)
// read alike off the Symbol tree: an operator node's level of precedence and a
// string literal's text.
#include "platform/ansi_string.h"

// The levels of precedence from the loosest; a node that is none of their
// operators is a Value.
enum Level { kAssignLevel, kOrLevel, kAndLevel, kEquateLevel, kCompareLevel, kAddLevel, kMultLevel, kUnaryLevel,
             kArrayLevel, kValueLevel };

// The level of a node of that kind.
Level LevelOfKind(int kind);

// A string literal's text: the quotes removed, \" and \\ unescaped, and a line
// break written as CR LF (as pattern files end every line) read as one line feed.
AnsiString LiteralText(const AnsiString& literal);
