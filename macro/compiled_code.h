#pragma once
// The compiled form of a user function: a flat list of steps over the registers
// and variable slots of one call's frame, which the run loop (compiled_run.h)
// executes without making a continuation, an argument pack or a value on the
// heap per operation.
//
// A function is compiled from its Symbol tree once, before its first call, and
// does the same work in the same order as the continuations that walk the tree
// (macro_statements.cpp, macro_expressions.cpp, macro_operators.cpp):
// - every value that the continuations would make new (an operand, a
//   condition, an argument) is a register of the frame, reset to a new value of
//   its type at the point where the continuations would make it, so that what
//   an operation reads of a value's other members stays the same;
// - a name that a declaration of the function makes visible (a parameter, or
//   the newest declaration seen so far in an enclosing block) is resolved to a
//   variable slot of the frame; any other name is looked up by name when it
//   runs, as FindVariable does, and a global found so is kept until the
//   variable list next changes. A declaration that runs only sometimes (the
//   unbraced body of an if, else or loop) keeps every access to its name a
//   look-up by name;
// - a call keeps its variable records to itself while only its own steps can
//   reach them, and puts them (with those of every call under it) on the
//   interpreter's variable list as soon as something may look for them by
//   name: a built-in or a function run through the continuations (and so a
//   host), a look-up by name of a name the function declares, an array
//   declaration, or the end of the run by an error or a stop. Built-ins,
//   hosts and the results record find them there as before;
// - a built-in is called through the continuations (ParseMacro::RunNested),
//   which is where it evaluates its own arguments and hands work to the user
//   interface.
//
// A function whose statements or expressions nest deeper than
// kMaxCompileNesting, or whose tree lacks a child the continuations would read,
// is not compiled: it runs through the continuations, with the same results.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ansi_string.h"

class ParseMacro;
class Symbol;
struct FuncListItem;
struct VarListItem;

enum class CodeOp : std::uint8_t {
  Fresh,          // reg a := a new value of type c, or of reg b's type when b >= 0; sub 1: then `number`
  Number,         // reg a takes the number `number` (AssignNumber); sub 1: then negated (Negate)
  Text,           // reg a takes texts[b] (AssignText)
  Load,           // reg a := element 0 of var
  Negate,         // reg a
  Not,            // reg a
  Binary,         // reg a (sub: BinaryOp) reg b
  Equal,          // reg a := reg b == reg c (sub 1: !=)
  IncDec,         // prefix (sub 0) or postfix (sub 1) step `number` of var's element 0 into reg a
  ReadElement,    // reg a := element (reg b, or the second variable with sub 1, nodes[c]) of var; node for the errors
  AssignFind,     // var must exist (else error on node); reg a := new value of its element type
  AssignStore,    // var's element 0 (sub: BinaryOp, or kNoOp) reg a
  AssignBind,     // var must exist (else error on node); held in aux slot c
  AssignElement,  // element (reg b) of aux var c (sub: BinaryOp) reg a; node for the index error
  TestLeaf,       // parts[c] into reg b (made a new double first with sub bit 1); jump to a when
                  // false, or with sub bit 2 when true, after reading the stop request
  LoopIfTrue,     // to a when reg b is true, after reading the stop request
  Jump,           // to a
  JumpIfFalse,    // to a when reg b is not true
  EnterScope,
  LeaveScope,
  Declare,        // slot a := new variable names[b] of type c, `number` elements; node declares it
  DeclareArray,   // slot a := new variable names[b] of type c, reg d elements; node for the error
  BindInit,       // reg b := element 0 of slot a's variable; none: jump to c
  BinaryLeaf,     // reg a := var (op d) `number`, the second variable (sub 1; nodes[c] for its error) or parts[c]
                  // (sub 2); reg b its right value
  AssignLeaf,     // AssignFind, the one step parts[c] into reg a, and AssignStore (sub: BinaryOp or kNoOp)
  AssignElementVar,  // AssignBind, the index read from the second variable (nodes[c]), AssignElement (sub)
  AssignElementLeaf,  // AssignFind into reg a, the one step parts[d], then AssignElementVar
  ForStep,        // a for loop's step and its test at the bottom, the two steps that follow it, in one:
                  // var += `number` (sub: Add or Subtract), then parts[c] (a comparison) into reg b, then
                  // to a when true; where a value is no double, on at the first of the two not done
  Return,         // sub 1: with reg a's value; sub 2: parts[c] into reg a first, which with d 1 is
                  // made a new untyped value before
  Call,           // calls[b] into reg a: sub 0 prepares, sub 1 calls; sub 2 both, with the
                  // d arguments as parts[c..] (last first) between; sub 3 the same with
                  // arguments[c..]
  Fail,           // stops the run: error texts[b] on node
  End,            // the end of the function
};

inline constexpr std::uint8_t kNoOp = 255;

// The binary operations of Binary, AssignStore and AssignElement.
enum class BinaryOp : std::uint8_t { Add, Subtract, Multiply, Divide, Modulo, Less, LessEqual, Greater,
                                     GreaterEqual, And, Or, Assign };

// A name looked up when it runs, with the global it last found. A function
// keeps one per name as written (and per `cacheable`): every access of the
// name shares it, since a look-up by name finds the same record for all.
struct CodeName {
  AnsiString text;
  bool cacheable = true;
  // The function declares this name somewhere (a parameter or a variable): a
  // look-up by name may find one of the call's own records.
  bool local = false;
  VarListItem* global = nullptr;
  std::uint64_t epoch = 0;
};

struct CodeStep {
  explicit CodeStep(CodeOp what) : op(what) {}
  CodeOp op;
  std::uint8_t sub = 0;
  int a = 0;
  int b = 0;
  int c = 0;
  int d = 0;
  int slot = -1;  // the variable: a frame slot, or -1 for names[name]
  int name = -1;
  // No step reads both a number and a second variable (an index, or a binary
  // step's right operand): they share their room.
  union {
    double number = 0;
    struct {
      int slot;  // as slot and name above
      int name;
    } second;
  };
  Symbol* node = nullptr;
};

// A call's argument that is a number literal (negated with `negate`), a text
// literal or a plain variable read: what its one step would do, in a quarter
// of the room, since a pattern file is mostly calls with such arguments.
struct CodeArgument {
  CodeOp op = CodeOp::Number;  // Number, Text or Load
  bool negate = false;
  int reg = 0;
  union {
    double number = 0;
    int text;  // texts[text]
    struct {
      int slot;  // as a step's slot and name
      int name;
    } variable;
  };
};

// One call site. The arguments are evaluated last first into registers
// firstArg.. (argument i into firstArg + i) before the call step runs. A
// pattern file is mostly call sites, so a site holds no text or list of its
// own: its name is an entry of the function's names, and a variadic built-in
// finds its arguments from the call's node (AppendCallArguments). Calls of
// one built-in alike in their registers and pack share a record.
struct CodeCall {
  const FuncListItem* function = nullptr;
  // The called user function's compiled form, once looked for.
  mutable struct CompiledFunction* compiled = nullptr;
  Symbol* declaring = nullptr;  // what the parameter records name as declaring
  int name = 0;           // names[name].text: the name as written
  int argumentCount = 0;
  int firstArg = 0;
  int pack = 0;  // the frame's pack slot of a built-in call
  mutable bool compiledLooked = false;
};

struct CompiledFunction {
  const FuncListItem* function = nullptr;
  bool entry = false;
  std::vector<CodeStep> code;
  std::vector<CodeName> names;
  std::vector<AnsiString> texts;
  std::vector<CodeCall> calls;
  std::vector<Symbol*> nodes;  // further nodes that steps name in errors
  std::vector<CodeStep> parts;  // steps that other steps run within them
  std::vector<CodeArgument> arguments;
  int registers = 1;  // register 0 is the value the caller evaluates the call into
  int slots = 0;
  int auxSlots = 0;
  int packSlots = 0;
};

inline constexpr int kMaxCompileNesting = 400;

// Appends the arguments of the call node `call` to `out`, in source order;
// false when the tree lacks a child the continuations would read.
bool AppendCallArguments(Symbol* call, std::vector<Symbol*>& out);

// Compiles the user function of `macro`; null when it is to run through the
// continuations. With `entry`, as the run's first call starts `main`: without
// parameter records, its first block only.
std::unique_ptr<CompiledFunction> CompileFunction(ParseMacro& macro, const FuncListItem& function, bool entry);
