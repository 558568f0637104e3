#pragma once
// The input queue of macros: what a running macro hands the command it runs in place
// of the user's clicks, typed values and selections. The macro thread appends
// records and then waits while the user-interface thread runs the command, which
// takes them; the two threads therefore never use the queue at the same time, and
// it needs no lock while that hand-off holds.
#include <deque>

#include "platform/ansi_string.h"

class SelectType;

enum PassKind : int {
  PassValue = 0,      // a typed number, in X
  PassPoint = 1,      // a point (X, Y)
  PassUserInput = 2,  // the user gives this step's input
  PassSelection = 5,  // a selection for a selection step
};

// One queued input. Macros leave the text empty.
struct PassToFuncType {
  double X = 0.0;  // the value, or x
  double Y = 0.0;
  AnsiString Text;
  SelectType* Selection = nullptr;  // the tool whose items a selection step takes over
  int Kind = PassValue;
};

// First in, first out, for the whole program; emptied only by its consumers.
extern std::deque<PassToFuncType> MacroInputQueue;
