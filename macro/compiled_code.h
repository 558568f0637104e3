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
// The tables of tests/macro/compiled_run_test.cpp that run the same programs
// compiled and through the continuations and compare every variable bit for
// bit are the guard of this agreement: a new form of step or a new number path
// gets its rows there.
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

// What each op does, as a transfer between the frame's registers R[] and
// variables. `var` is the step's variable (slot, else names[name]) and var[0]
// its element 0; `other` is the step's second variable (other.slot, else
// names[other.name]); "op=" applies the step's `operation`, and nothing at all
// when it is kNoOp. A step that may run a part (parts[i]) runs it into the
// register the part names as its own target.
enum class CodeOp : std::uint8_t {
  Fresh,          // R[target] := new value of `type`, or of R[first]'s type when first >= 0;
                  // form 1: then R[target] := number (AssignNumber)
  Number,         // R[target] := number (AssignNumber); form 1: := -number (then Negate)
  Text,           // R[target] := texts[entry] (AssignText)
  Load,           // R[target] := var[0]
  Negate,         // R[target] := -R[target]
  Not,            // R[target] := !R[target]
  Binary,         // R[target] := R[target] operation R[second]
  Equal,          // R[target] := R[first] == R[second]; form 1: !=
  IncDec,         // form 0 (++i): var[0] += number; R[target] := var[0]
                  // form 1 (i++): R[target] := var[0]; var[0] += number
  ReadElement,    // R[target] := var[R[second]]; form 1: var[other[0]], with nodes[entry] for the
                  // index's errors; node for the element's
  AssignFind,     // R[target] := new value of var[0]'s type; var must exist (else error on node)
  AssignStore,    // var[0] op= R[first]
  AssignBind,     // aux[entry] := var; var must exist (else error on node)
  AssignElement,  // aux[entry][R[second]] op= R[first]; node for the index error
  TestLeaf,       // R[target] := parts[part] (form bit 1: made a new double first); then
                  // form bit 2 clear: if not R[target], to jump
                  // form bit 2 set (a loop's test at its bottom): read the stop request; if R[target], to jump
  LoopIfTrue,     // read the stop request; if R[first], to jump
  Jump,           // to jump
  JumpIfFalse,    // if not R[first], to jump
  EnterScope,
  LeaveScope,
  Declare,        // slot := new variable names[name] of `type`, one element; node declares it
  DeclareArray,   // slot := new variable names[name] of `type`, R[first] elements; node for the size error
  BindInit,       // R[target] := element 0 of slot's variable; when it has none, to jump
  BinaryLeaf,     // R[target] := left operation right, in one step, the right value made new in R[second]:
                  // left var[0], or parts[first] with form bit kLeftPart;
                  // right `number` (form 0), other[0] (form 1; nodes[entry] for its error) or parts[part] (form 2)
  AssignLeaf,     // R[first] := new value of var[0]'s type; R[first] := parts[part]; var[0] op= R[first]
  AssignElementVar,   // var[other[0]] op= R[first] (AssignBind, the index read, AssignElement in one);
                      // nodes[entry] for the index variable's error
  AssignElementLeaf,  // R[first] := new value of var's element type; R[first] := parts[part]; then as AssignElementVar
  LoopStep,       // the two steps that follow, the last step of a loop's pass (an AssignLeaf or an IncDec)
                  // and the loop's test at the bottom (a TestLeaf), on their number paths in one step;
                  // where a value is no double, on at the first of the two not done
  Return,         // back to the caller; form 1: R[0] := R[first] first; form 2: R[first] := parts[part],
                  // then as form 1; form 3: R[first] := a new untyped value, then as form 2
  Call,           // R[target] := calls[entry](the arguments' registers): form 0 prepares, form 1 calls;
                  // form 2 both, with the `count` arguments parts[part..] (last first) run between;
                  // form 3 the same with arguments[part..]
  Fail,           // stops the run: error texts[entry] on node
  End,            // the end of the function
};

inline constexpr std::uint8_t kNoOp = 255;

// BinaryLeaf's form bit: its left operand is parts[first].
inline constexpr std::uint8_t kLeftPart = 4;

// The binary operations of Binary, BinaryLeaf and the assignments.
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
  std::uint8_t form = 0;           // which of the op's forms
  std::uint8_t operation = kNoOp;  // a BinaryOp, or kNoOp
  std::uint8_t type = 0;           // a value's type code
  int target = 0;  // the register the step writes
  int first = 0;   // the register of the first operand
  int second = 0;  // the register of the second operand
  int part = 0;    // the index of the part the step runs
  // No step jumps and names an entry of a list: they share their room.
  union {
    int jump = 0;  // the index of the step to go on at
    int entry;     // the index into the list the op names (texts, nodes, calls, aux)
  };
  int slot = -1;  // the variable: a frame slot, or -1 for names[name]
  int name = -1;
  // No step reads both a number and a second variable (an index, or a binary
  // step's right operand), nor either with a count: they share their room.
  union {
    double number = 0;
    struct {
      int slot;  // as slot and name above
      int name;
    } other;
    int count;  // a call's argument parts
  };
  Symbol* node = nullptr;
};
// A pattern file's function is mostly steps: the fields keep to this room.
static_assert(sizeof(void*) != 8 || sizeof(CodeStep) == 48);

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
