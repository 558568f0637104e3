#pragma once
// The run loop of compiled functions (compiled_code.h): one loop over the steps
// of the function on top of an explicit frame stack, so that a recursion of any
// depth runs in constant C++ stack. Each frame holds its registers unboxed, its
// variable slots and, until something may look for them by name, its variable
// records (compiled_code.h); the frame stores of each depth, with their records
// and values, are kept for the next call at that depth, so that a call makes
// nothing on the heap. A user function that cannot be compiled, and every built-in,
// runs through the continuations (ParseMacro::RunNested).
//
// The stop request (ParseMacro::SetStopRequest) is read on every loop pass and
// every call.
class ParseMacro;
class GenericVarType;

// Runs `main` of the macro compiled, as ParseMacro::CallByName("main") and
// stepping to the end would; false, with nothing done, when `main` is missing
// or cannot be compiled.
bool RunMainCompiled(ParseMacro& macro);
// The same with the body's statements run into `result` (which starts as the
// text "main"), so that a `main` run a few statements at a time carries the
// value from one part to the next as one run would.
bool RunMainCompiled(ParseMacro& macro, GenericVarType& result);
