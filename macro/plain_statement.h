#pragma once
// The statement that pattern files are nearly all made of: a call with plain
// arguments, alone or assigned to a variable, on one line:
//
//     addpoint(1.25,-3.0625,"L");
//     current_point=addpoint(0,2,"C");
//
// Read in one pass over its characters, it becomes the parser nodes that the
// scanner and the grammar would make of it, without a token at a time going
// through both.
#include <cstddef>
#include <string_view>

struct MacroAstNode;

// Reads such a statement from the start of `text`, which begins right after a
// ';', '{' or '}' token inside a function's body (blanks and line ends may come
// first): the call's name and each argument's number, text literal or variable
// name exactly as the scanner would cut them, the statement's own part on one
// line. On success moves ScanLine and ScanColumn past it as the scanner would,
// sets `length` to the characters read and returns the "Expression Statement"
// node the grammar would make (all of its nodes on the statement's line), and
// sets `firstEnd`, when given, to the column after the statement's first token
// (the name in front), where token-by-token reading would stand had the parser
// refused the statement there. Null when the text begins with anything else, or
// when the nodes cannot be allocated: nothing is read then, and the scanner
// reads the text as usual.
MacroAstNode* ReadPlainStatement(std::string_view text, std::size_t& length, int* firstEnd = nullptr);
