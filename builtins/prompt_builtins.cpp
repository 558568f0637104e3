// Dialog, prompt and picture-input built-ins: a macro's conversation with the
// user, through the graphics host (texts, message box, field dialog, list, the
// picture dialog and the picture input) and the system host (a click).
//
// Every dialog the user cancels stops the macro with "User Cancelled"; the
// built-ins that answer a number set it to -1 first. Answers are written back into
// the variables that the macro named as arguments: the variable whose name is the
// first part of the argument, at element 0 for a plain variable and at the given
// element for an array element. Typed numbers are read with '.' whatever the
// locale.
#include "builtins/builtin_args.h"
#include "builtins/builtin_handlers.h"
#include "macro/continuations.h"
#include "macro/macro_hosts.h"

using namespace builtinargs;

namespace {

constexpr char kUserCancelled[] = "User Cancelled";
// The field dialog has room for this many rows.
constexpr std::size_t kMaxDialogFields = 10;

// The element an argument names: for `a[i]` element i of a (i given as `index`),
// otherwise element 0 of the variable named by the argument's first part. Null
// after a run-time error, or for an array without elements.
pGenericVar NamedElement(ParseMacro& macro, Symbol* call, Symbol* argument, const GenericVarType* index) {
  const AnsiString name = SymbolTerminalText(macro, macro.SymbolChild(argument, 0));
  if (macro.Stopped()) return nullptr;
  return macro.GetVariableElement(name, index != nullptr ? TruncateToInt(index->ToNumber()) : 0, call);
}

bool IsArrayElement(const Symbol* argument) { return argument->Kind == symOpArray; }

// Queues the evaluation of an array element argument's index into a new value of
// the pack.
void EvaluateIndex(ParseMacro& macro, const pParamType& pack, Symbol* argument) {
  const pGenericVar index = pack->AddValue(GenericVarType::kDouble);
  PushContinuation(macro, &EvalExpressionContinuation, macro.SymbolChild(argument, 2), index, nullptr);
}

}  // namespace

void BuiltinPrompt(ParseMacro& macro, Symbol*, const pGenericVar&, const pParamType& pack) {
  macro.Graphics().ShowText(Text(pack, 0));
}

void BuiltinPromptPoint(ParseMacro& macro, Symbol*, const pGenericVar&, const pParamType& pack) {
  double x = 0.0, y = 0.0;
  macro.System().AskPoint(Text(pack, 0), x, y);
  macro.ResultX = x;
  macro.ResultY = y;
}

// dialog_box(title) shows a message; dialog_box(title, label, value, ...) a field
// dialog of up to 10 rows whose answers go back into the value variables.
void BuiltinDialogBox(ParseMacro& macro, Symbol* call, const pGenericVar& result, const pParamType& pack) {
  const std::vector<Symbol*>& arguments = pack->ArgumentSymbols;
  const std::size_t count = arguments.size();
  const std::size_t fields = count / 2;
  if (pack->Phase == 0) {
    if (!HasArguments(macro, call, pack, 1)) return;
    if (count % 2 == 0) {
      ReportRuntimeError(macro, call, "dialog_box needs a value after each label");
      return;
    }
    if (fields > kMaxDialogFields) {
      ReportRuntimeError(macro, call, "dialog_box shows at most 10 fields");
      return;
    }
    EvaluateArgument(macro, pack, 0, GenericVarType::kString);
    for (std::size_t i = 1; i < count; i += 2) {
      EvaluateArgument(macro, pack, i, GenericVarType::kString);
      EvaluateArgument(macro, pack, i + 1, GenericVarType::kUntyped);
    }
    // Then the index of every array element among the values, in field order.
    for (std::size_t i = 2; i < count; i += 2)
      if (IsArrayElement(arguments[i])) EvaluateIndex(macro, pack, arguments[i]);
    ++pack->Phase;
    PushContinuation(macro, &BuiltinDialogBox, call, result, pack);
    return;
  }
  if (pack->Phase != 1) return;
  if (count == 1) {
    macro.Graphics().ShowMessageBox(Text(pack, 0));
    PushContinuation(macro, &LeaveScopeContinuation, call, result, pack);
    return;
  }
  vrArrayString labels, values;
  for (std::size_t i = 1; i < count; i += 2) {
    labels.push_back(Text(pack, i));
    values.push_back(Text(pack, i + 1));
  }
  if (!macro.Graphics().RunDialog(Text(pack, 0), labels, values)) {
    ReportRuntimeError(macro, call, kUserCancelled);
    return;
  }
  std::size_t nextIndex = count;
  for (std::size_t field = 0; field < fields; ++field) {
    Symbol* argument = arguments[2 * field + 2];
    const GenericVarType* index = IsArrayElement(argument) ? pack->Values[nextIndex++].get() : nullptr;
    const pGenericVar element = NamedElement(macro, call, argument, index);
    if (macro.Stopped()) return;
    if (!element) continue;
    const AnsiString& text = field < values.size() ? values[field] : AnsiString();
    if (element->Type == GenericVarType::kString) {
      element->SetString(text);
    } else {
      // A text that is no number leaves the variable as it was.
      double number = 0.0;
      if (MacroTextToNumber(text, number)) element->SetDouble(number);
    }
  }
  PushContinuation(macro, &LeaveScopeContinuation, call, result, pack);
}

// pop_up(title, item, ...): the position of the chosen text among all arguments,
// the title being entry 0.
void BuiltinPopUp(ParseMacro& macro, Symbol* call, const pGenericVar& result, const pParamType& pack) {
  const std::size_t count = pack->ArgumentSymbols.size();
  if (pack->Phase == 0) {
    if (!HasArguments(macro, call, pack, 1)) return;
    for (std::size_t i = 0; i < count; ++i) EvaluateArgument(macro, pack, i, GenericVarType::kString);
    ++pack->Phase;
    PushContinuation(macro, &BuiltinPopUp, call, result, pack);
    return;
  }
  if (pack->Phase != 1) return;
  vrArrayString entries;
  for (std::size_t i = 0; i < count; ++i) entries.push_back(Text(pack, i));
  const int answer = macro.Graphics().ChooseFromList(entries[0], entries);
  result->SetDouble(answer < 0 ? -1 : answer);
  if (answer < 0) {
    ReportRuntimeError(macro, call, kUserCancelled);
    return;
  }
  PushContinuation(macro, &LeaveScopeContinuation, call, result, pack);
}

void BuiltinStartPictDialog(ParseMacro& macro, Symbol*, const pGenericVar&, const pParamType& pack) {
  macro.Graphics().StartPictDialog(Text(pack, 0));
}

void BuiltinAddPictItem(ParseMacro& macro, Symbol*, const pGenericVar&, const pParamType& pack) {
  macro.Graphics().AddPictItem(Text(pack, 0), Text(pack, 1));
}

// run_pict(button [, button2]): 0 for the first button, 1 for the second.
void BuiltinRunPict(ParseMacro& macro, Symbol* call, const pGenericVar& result, const pParamType& pack) {
  const std::size_t count = pack->ArgumentSymbols.size();
  if (pack->Phase == 0) {
    if (!HasArguments(macro, call, pack, 1)) return;
    EvaluateArgument(macro, pack, 0, GenericVarType::kString);
    if (count > 1) EvaluateArgument(macro, pack, 1, GenericVarType::kString);
    ++pack->Phase;
    PushContinuation(macro, &BuiltinRunPict, call, result, pack);
    return;
  }
  if (pack->Phase != 1) return;
  const int answer = count > 1 ? macro.Graphics().RunPictDialog2(Text(pack, 0), Text(pack, 1))
                               : macro.Graphics().RunPictDialog(Text(pack, 0));
  result->SetDouble(answer < 0 ? -1 : answer);
  if (answer < 0) {
    ReportRuntimeError(macro, call, kUserCancelled);
    return;
  }
  PushContinuation(macro, &LeaveScopeContinuation, call, result, pack);
}

void BuiltinGetPictResult(ParseMacro& macro, Symbol* call, const pGenericVar& result, const pParamType&) {
  const int choice = macro.Graphics().GetPictResult();
  result->SetDouble(choice < 0 ? -1 : choice);
  if (choice < 0) ReportRuntimeError(macro, call, kUserCancelled);
}

void BuiltinStartPictureInput(ParseMacro& macro, Symbol*, const pGenericVar&, const pParamType& pack) {
  macro.Graphics().StartPictureInput(Text(pack, 0));
}

// add_picture_input(label, value, picture): a row bound to the variable (or array
// element) given as the value.
void BuiltinAddPictureInput(ParseMacro& macro, Symbol* call, const pGenericVar& result, const pParamType& pack) {
  if (pack->Phase == 0) {
    if (!HasArguments(macro, call, pack, 3)) return;
    EvaluateArgument(macro, pack, 0, GenericVarType::kString);
    EvaluateArgument(macro, pack, 1, GenericVarType::kDouble);
    EvaluateArgument(macro, pack, 2, GenericVarType::kString);
    if (IsArrayElement(pack->ArgumentSymbols[1])) EvaluateIndex(macro, pack, pack->ArgumentSymbols[1]);
    ++pack->Phase;
    PushContinuation(macro, &BuiltinAddPictureInput, call, result, pack);
    return;
  }
  if (pack->Phase != 1) return;
  Symbol* argument = pack->ArgumentSymbols[1];
  const GenericVarType* index = IsArrayElement(argument) ? pack->Values[3].get() : nullptr;
  const pGenericVar element = NamedElement(macro, call, argument, index);
  if (macro.Stopped()) return;
  if (element) macro.Graphics().AddPictureInput(Text(pack, 0), element, Number(pack, 1), Text(pack, 2));
  PushContinuation(macro, &LeaveScopeContinuation, call, result, pack);
}

void BuiltinRunPictureInput(ParseMacro& macro, Symbol* call, const pGenericVar&, const pParamType&) {
  if (!macro.Graphics().RunPictureInput()) ReportRuntimeError(macro, call, kUserCancelled);
}
