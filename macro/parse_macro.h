#pragma once
// ParseMacro: the interpreter of the macro language, one object per run.
//
// The constructor parses the text into a Symbol tree; Start registers the
// globals and the functions, builds the built-in table and calls `main`. From
// there the program runs as continuations: each statement, expression level,
// operator and built-in is a handler that pushes the handlers of the work that
// follows and returns. No handler loops or recurses over the tree itself.
// A handler whose first push would only run next runs that work at once
// (RunContinuationNow), a node goes straight to the handler of its own kind
// (PushExpression), and a constant argument is evaluated when
// its call is scheduled (PushArgument): the work and its order are the same,
// with fewer steps, and none of these nests deeper than one statement's own
// parts.
//
// Before `main` runs, the file-level initialisers are evaluated into their
// variables once each, in file order, as a local declaration's initialiser is.
//
// In step mode, a `main` that ends the text, and whose outermost statements
// neither declare nor return, runs its statements as they are read (a pattern
// file's `main` is the whole drawing): the constructor checks the whole text
// and makes the tree of everything else, and the run reads the text again and
// runs main's statements kMainStatementsPerPart at a time, each part's tree
// made in the memory of the one before. So a syntax error anywhere still runs
// nothing, and the run's results and errors are those of one call of `main`.
//
// Two modes give the same results:
// - step mode (the macro thread's): `main` and the user functions it calls run
//   compiled (compiled_code.h, compiled_run.h) on an explicit frame stack, and
//   what they hand to the continuations (built-ins, a function that cannot be
//   compiled) runs there: pushes go to a pending stack that Step moves onto the
//   run stack after each handler, so the depth of the macro program lives on
//   the heap and any recursion or loop runs in constant C++ stack;
// - direct mode: a push calls its handler at once, so handlers nest. A loop
//   nests one level per pass, so direct mode is for small programs: past
//   kMaxDirectNesting nested handlers the run stops with "Macro nesting too deep".
//
// In step mode a macro's recursion lives on the heap; a call that would make
// more than kMaxCallDepth user-function calls under way at once stops the run
// with "Macro nesting too deep" instead of taking memory until none is left.
//
// Arrays grow on access up to kMaxArrayElements elements; an index that is
// negative, not finite or not below the cap stops the run with a run-time error.
//
// A run-time error sets the stop flag and the error text; after it nothing runs
// and nothing is pushed. Operations on values may instead throw MacroValueError,
// and host interfaces ParserException; the caller of Start or Step catches them
// and ends the run with the exception's text. Whatever a stopped run leaves on
// its stacks is released when the object is destroyed.
//
// One thread runs an object; objects of different threads share nothing.
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "macro/func_list.h"
#include "macro/generic_var.h"
#include "macro/parse_source.h"
#include "macro/symbol.h"
#include "platform/ansi_string.h"

class MacroGraphicsInterface;
class MacroSystemInterface;
class MacroRunCommandInterface;

// One variable: its declared type, its name and its elements (one for a plain
// variable). It lives until the block scope it was made in is left.
struct VarListItem {
  int Type = 0;
  AnsiString Name;
  std::vector<pGenericVar> Elements;
  Symbol* Declaration = nullptr;
  int BlockDepth = 0;
  int Frame = 0;  // 0 outside any user function, else the call depth that made it
};
using pVarListItem = std::shared_ptr<VarListItem>;

// One user-function call under way.
struct FunctionStackType {
  AnsiString Name;
  int Frame = 0;
  // The value that receives the result of a call run through the
  // continuations (null otherwise): the function's own statements are given
  // it, those of its branches and loop bodies the condition's value.
  const GenericVarType* Result = nullptr;
};

// One continuation waiting to run. It holds its result and pack, so values live
// until the last continuation that uses them has run.
struct FuncStackItem {
  Symbol* Sym = nullptr;
  pGenericVar Result;
  ContinuationHandler Handler = nullptr;
  pParamType Arguments;
};
using MacroFuncStackType = std::vector<FuncStackItem>;

class ParseMacro {
 public:
  static constexpr int kStepMode = 2;
  static constexpr int kConvert = 1;
  static constexpr int kMaxDirectNesting = 2000;
  // Some kilobytes a call: a recursion this deep takes a few hundred megabytes.
  static constexpr int kMaxCallDepth = 100000;
  static constexpr int kMaxArrayElements = 1000000;
  // Enough that a part's tree, compilation and start cost little per
  // statement, few enough that its tree stays within some hundred kilobytes.
  static constexpr std::size_t kMainStatementsPerPart = 512;

  // Parses `text` (bit 0 of `options`: convert; bit 1: step mode). A syntax
  // error does not fail it: ask HasSyntaxError before Start. The object keeps
  // the text only while a `main` that runs as it is read needs it.
  ParseMacro(int options, AnsiString text, std::shared_ptr<MacroGraphicsInterface> graphics,
             std::shared_ptr<MacroSystemInterface> system, std::shared_ptr<MacroRunCommandInterface> runCommand);
  ~ParseMacro();
  ParseMacro(const ParseMacro&) = delete;
  ParseMacro& operator=(const ParseMacro&) = delete;

  // Sets the mode and runs; in step mode it returns when the run has ended.
  void Start();
  void Run();
  // Runs one continuation; false when the run has stopped or nothing is left.
  bool Step();
  // Pushes the call of the user function `name` without arguments.
  void CallByName(const AnsiString& name);
  // Runs the handler as a step of its own and then every step it leads to,
  // until the run stack is back where it was (or the run stopped): how a
  // compiled function calls a built-in.
  void RunNested(ContinuationHandler handler, Symbol* symbol, const pGenericVar& result, const pParamType& pack);

  // The flag that asks the run to stop (the macro thread's), read on every
  // step, loop pass and call; null: none.
  void SetStopRequest(const std::atomic<bool>* flag) { stopRequest_ = flag; }
  // True, with the run stopped as failed ("The macro was stopped"), once the
  // stop was asked for.
  bool StopRequested() {
    if (stopRequest_ == nullptr || !stopRequest_->load(std::memory_order_relaxed)) return false;
    stop_ = true;
    errorText_ = "The macro was stopped";
    return true;
  }

  void EnterScope() { ++BlockDepth; }
  void LeaveScope();

  // ---- Variables ----
  void AddVariable(int typeCode, Symbol* declaration, const AnsiString& name, int count,
                   const GenericVarType* initial = nullptr);
  // A variable whose one element is `value` itself, not a copy: a parameter
  // takes over the argument's value, which its call does not read again.
  void AddVariable(int typeCode, Symbol* declaration, const AnsiString& name, pGenericVar value);
  // Appends a record made elsewhere (a compiled call keeps its own records
  // until something may look for them by name), as AddVariable appends one.
  void AdoptVariable(pVarListItem variable) {
    variables_.push_back(std::move(variable));
    ++variablesEpoch_;
  }
  pVarListItem FindVariable(const AnsiString& name) const;
  // Changes whenever a variable record is made or a scope's records go: what
  // FindVariable found for a name holds as long as this stays the same, within
  // the frame it was found for.
  std::uint64_t VariablesEpoch() const { return variablesEpoch_; }
  // Element `index` of the named variable, growing it as needed; empty when there
  // is no such variable (reported when `symbol` is given), when it has no
  // elements, or when the index is negative or not below kMaxArrayElements.
  pGenericVar GetVariableElement(const AnsiString& name, int index, Symbol* symbol);

  // A new value of the type (MakeGenericVar), made from one that a left scope
  // gave up when there is one.
  pGenericVar NewValue(int typeCode);

  // ---- Argument packs ----
  // An empty pack (MakeParamType), made from one given back when there is one.
  pParamType NewPack();
  // Takes the pack back for NewPack when nothing else holds it; else only
  // drops this reference.
  void ReleasePack(pParamType pack);

  // ---- Functions ----
  const FuncListItem* FindFunction(const AnsiString& name, Symbol* symbol);
  bool IsBuiltinFunction(const AnsiString& name) const;
  void RemoveUserFunction(const AnsiString& name);
  const FuncListType* BuiltinTable() const { return builtinTable_.get(); }
  void SetBuiltinTable(std::unique_ptr<FuncListType> table) { builtinTable_ = std::move(table); }
  const FuncListType* UserFunctions() const { return userTable_.get(); }

  // Child i (then j, then k, unless -1) of the node; a missing child stops the run
  // and gives the error node, a childless node of kind 1.
  Symbol* SymbolChild(Symbol* node, int i, int j = -1, int k = -1) {
    if (stop_ || node == nullptr) return MissingChild();
    Symbol* child = node->GetChild(static_cast<std::uint32_t>(i));
    if (child != nullptr && j != -1) child = child->GetChild(static_cast<std::uint32_t>(j));
    if (child != nullptr && k != -1) child = child->GetChild(static_cast<std::uint32_t>(k));
    return child != nullptr ? child : MissingChild();
  }

  // ---- State ----
  bool Stopped() const { return stop_; }
  void Stop() { stop_ = true; }
  const AnsiString& ErrorText() const { return errorText_; }
  void SetErrorText(const AnsiString& text) { errorText_ = text; }
  bool StepMode() const { return stepMode_; }
  // In step mode, while Step runs a handler (and those it runs at once): true
  // as long as none of them has pushed anything, so that the next push would
  // be the continuation that runs next.
  bool NothingPushed() const {
    return stepMode_ && run_ && pushTarget_ == run_.get() && run_->size() == stepBase_;
  }
  Symbol* Root() const { return root_.get(); }
  const std::vector<pVarListItem>& Variables() const { return variables_; }

  MacroGraphicsInterface& Graphics() { return *graphics_; }
  MacroSystemInterface& System() { return *system_; }
  MacroRunCommandInterface& RunCommand() { return *runCommand_; }

  double ResultX = 0.0;
  double ResultY = 0.0;
  // The selection walk cursor of the selection built-ins.
  ObjectClass* SelectionObject = nullptr;
  PointClass* SelectionPoint = nullptr;

  int CallDepth = 0;
  int BlockDepth = 0;
  std::vector<FunctionStackType> CallStack;

  // Used by PushContinuation and the return statement.
  bool ReturnPending = false;
  pGenericVar ReturnValue;

 private:
  friend void PushContinuation(ParseMacro&, ContinuationHandler, Symbol*, const pGenericVar&,
                               const pParamType&);
  friend void RunContinuationNow(ParseMacro&, ContinuationHandler, Symbol*, const pGenericVar&,
                                 const pParamType&);
  // Stops the run and gives the error node, for SymbolChild.
  Symbol* MissingChild();
  void RegisterDeclarations();
  // Runs a `main` whose statements were left out of the tree as they are read.
  void RunMainAsRead();
  // Pushes the call of `main` with its statements run into `result`.
  void CallMain(const pGenericVar& result);
  void RegisterUserFunction(Symbol* node);
  void RegisterGlobalVariables(Symbol* node);
  // Evaluates the file-level initialisers into their variables, in file order.
  void InitialiseGlobals();
  void AddParamDef(FuncListItem& item, Symbol* param);
  // A variable record of the current block depth and frame, with no elements:
  // a record that a left scope gave up (LeaveScope), else a new one.
  pVarListItem NewVariable(int typeCode, Symbol* declaration, const AnsiString& name);
  void MovePending();

  std::unique_ptr<MacroFuncStackType> run_;
  std::unique_ptr<MacroFuncStackType> pending_;
  // Where pushes go: the pending stack, or the run stack itself while Step runs a
  // handler (Step then turns the pushed items round in place).
  MacroFuncStackType* pushTarget_ = nullptr;
  std::size_t stepBase_ = 0;  // the run stack's size when the current step began
  bool stop_ = false;
  AnsiString errorText_;
  int options_;
  std::unique_ptr<Symbol> root_;
  // The text while a `main` left out of the tree waits to run, and what the
  // parse told of it.
  AnsiString text_;
  LeftOutMain main_;
  bool stepMode_ = false;
  int directNesting_ = 0;
  std::shared_ptr<MacroGraphicsInterface> graphics_;
  std::shared_ptr<MacroSystemInterface> system_;
  std::shared_ptr<MacroRunCommandInterface> runCommand_;
  std::unique_ptr<FuncListType> userTable_;
  std::unique_ptr<FuncListType> builtinTable_;
  std::vector<pVarListItem> variables_;
  std::uint64_t variablesEpoch_ = 0;
  // The file-level variables with an initialiser, in file order.
  std::vector<std::pair<pVarListItem, Symbol*>> globalInitialisers_;
  const std::atomic<bool>* stopRequest_ = nullptr;
  // Records of variables whose scope was left, cleared, for NewVariable.
  static constexpr std::size_t kSpareVariables = 64;
  std::vector<pVarListItem> spareVariables_;
  // Values of records of left scopes that no one else held, for NewValue.
  static constexpr std::size_t kSpareValues = 64;
  std::vector<pGenericVar> spareValues_;
  // Packs given back (ReleasePack), cleared, for NewPack.
  static constexpr std::size_t kSparePacks = 16;
  std::vector<pParamType> sparePacks_;
};

// Schedules a handler: nothing while the run is stopped or a return is pending
// (except ReturnContinuation, which first receives the return value); in step
// mode onto the pending stack, else called at once.
void PushContinuation(ParseMacro& macro, ContinuationHandler handler, Symbol* symbol, const pGenericVar& result,
                      const pParamType& pack);

// Runs the handler that the calling handler would push first (and before any
// other push), now: in step mode that continuation would run next anyway, so
// the work and its order stay the same without a step of its own. In direct
// mode, and while the run is stopped or a return is pending, it is
// PushContinuation.
void RunContinuationNow(ParseMacro& macro, ContinuationHandler handler, Symbol* symbol, const pGenericVar& result,
                        const pParamType& pack);

// Pushes the handler, or runs it now when nothing has been pushed in this step
// yet (ParseMacro::NothingPushed), as it would then run next: for the last
// work of a handler, after which the handler does nothing that this work
// could see.
void ContinueWith(ParseMacro& macro, ContinuationHandler handler, Symbol* symbol, const pGenericVar& result,
                  const pParamType& pack);

// Stops the run with "Error on code: " + the rebuilt source of `symbol` + "\n" +
// message (without a symbol: "\n" + message).
void ReportRuntimeError(ParseMacro& macro, const Symbol* symbol, const AnsiString& message);

// The texts of the subtree's terminals joined without separators.
AnsiString SymbolTerminalText(ParseMacro& macro, Symbol* symbol);

// Adds a value of the type code to the pack and pushes the evaluation of the
// pack's argument expression `index` into it; a constant is evaluated at once
// (PushArgument). True when a continuation was pushed.
bool EvaluateArgument(ParseMacro& macro, const pParamType& pack, std::size_t index, int typeCode);

// Builds the built-in table of a run into `macro`; defined with the built-ins.
void BuildBuiltinTable(ParseMacro& macro);
