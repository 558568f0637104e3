#pragma once
// The records of callable functions and of the work the interpreter schedules:
// the argument pack ParamType, the function record FuncListItem with its
// declared parameters, the function table FuncListType, and the shape of every
// continuation handler.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "macro/generic_var.h"
#include "platform/ansi_string.h"

class ParseMacro;
class Symbol;
struct ParamType;
struct VarListItem;
struct FuncListItem;

using pParamType = std::shared_ptr<ParamType>;

// One step of the interpreter: the interpreter, the Symbol it works on (may be
// null), the value that receives its result and its argument pack (either may be
// empty). A built-in's handler has this shape too. The caller keeps the result
// and the pack alive for the whole call.
using ContinuationHandler = void (*)(ParseMacro& macro, Symbol* symbol, const pGenericVar& result,
                                     const pParamType& pack);
using BuiltinHandler = ContinuationHandler;

// The argument pack: carries the data of one operator, call, declaration or loop
// from the continuation that makes it to the ones that finish it. Each user sets
// only the fields it needs.
struct ParamType {
  pGenericVar Target;                         // the element an assignment writes
  int DeclType = 0;                           // type code of a local declaration
  AnsiString DeclName;                        // name of the variable being declared
  int Phase = 0;                              // progress of a variadic built-in
  std::vector<Symbol*> ArgumentSymbols;       // a variadic call's arguments, as written
  std::vector<pGenericVar> Values;            // operands, or evaluated arguments
  Symbol* Condition = nullptr;                // a loop's condition
  Symbol* Step = nullptr;                     // a for loop's step part
  std::shared_ptr<VarListItem> TargetVariable;  // the variable an assignment writes
  const FuncListItem* Function = nullptr;     // the called function

  // Appends a new cleared value of the type code to Values and returns it.
  pGenericVar AddValue(int typeCode);
  // AddValue, giving Values' own new last element: valid until Values next changes.
  const pGenericVar& NewValue(int typeCode);
  // Makes room for `count` more values, made in one allocation that the next
  // AddValue calls hand out (a value keeps that allocation alive).
  void ReserveValues(std::size_t count);
  // The text of value i (GenericVarType::ToText); i must be below Values.size().
  AnsiString GetArgText(std::size_t i) const;
  // Makes the pack as a new one is, keeping the room of its lists, and its
  // values' allocation when no value of it is held any more: the next
  // ReserveValues hands those out again, each made new.
  void Clear();

 private:
  std::shared_ptr<GenericVarType[]> valueBlock_;  // values reserved and not yet handed out
  std::size_t blockUsed_ = 0;
  std::size_t blockSize_ = 0;
  bool blockReused_ = false;  // the block's values were handed out before
};

pParamType MakeParamType();

// A declared parameter: its type code and name ("Parameter_" + the declared name
// for a built-in, the name as written for a user function).
struct ParamDefType {
  int Type = 0;
  AnsiString Name;
};

// One callable function. A user function has a declaring Symbol and no handler;
// a built-in has a handler and no declaring Symbol.
struct FuncListItem {
  bool FixedArity = true;  // false: the handler evaluates its own arguments
  AnsiString Name;         // lower case
  Symbol* Declaration = nullptr;
  BuiltinHandler Handler = nullptr;
  std::vector<ParamDefType> Params;

  // Appends {type code, "Parameter_" + name}.
  void AddParam(int typeCode, const AnsiString& name);
};

// An ordered table of functions, searched by exact (lower-case) name; of two
// entries with one name the earlier is found. A hash index keeps the search
// from growing with the table; it answers as a scan in table order would.
class FuncListType {
 public:
  void Append(const FuncListItem& item);
  // The first entry of that exact name, or null.
  const FuncListItem* Find(const AnsiString& name) const;
  // Find(LowerCaseText(name)), without making the lower-cased text.
  const FuncListItem* FindLowered(std::string_view name) const;
  // Removes the first entry of that exact name; the others keep their order.
  void RemoveByName(const AnsiString& name);

  std::size_t Count() const { return items_.size(); }
  const FuncListItem& Item(std::size_t i) const { return *items_[i]; }

 private:
  // The slot of the first entry of the name, or the empty slot where it would go.
  std::size_t Slot(std::string_view name) const;
  const FuncListItem* FindExact(std::string_view name) const;
  void Reindex();

  // Items are held by pointer so that a pack's reference survives growth.
  std::vector<std::unique_ptr<FuncListItem>> items_;
  // Open addressing: the first item of a name, null for an empty slot; the
  // size is a power of two at least twice the number of names.
  std::vector<const FuncListItem*> slots_;
  std::size_t names_ = 0;
};

// The first item of `list` whose name equals `name`, or null.
const FuncListItem* FindFunctionInList(const FuncListType& list, const AnsiString& name);
