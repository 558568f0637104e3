#include "macro/parse_macro.h"

#include <algorithm>
#include <iterator>

#include "foundation/text_helpers.h"
#include "macro/compiled_run.h"
#include "macro/continuations.h"
#include "macro/macro_hosts.h"
#include "macro/parse_source.h"
#include "macro/symbol_source.h"

namespace {

// Arrays of more elements than this get their values in one block. Smaller
// ones take values one by one, from those of left scopes where there are any
// (a record of up to four elements gives its values back when its scope ends).
constexpr int kBlockArray = 4;

// The node that SymbolChild gives for a missing child: one per thread, so that
// interpreters of different threads never share it.
Symbol* ErrorNode() {
  thread_local std::unique_ptr<Symbol> node = MakeSymbol(symError, "", 0, 0);
  node->Kind = symError;
  return node.get();
}

bool IsTypeCode(int kind) {
  switch (kind) {
    case symColortype:
    case symDouble:
    case symLinetype:
    case symObject:
    case symPatterntype:
    case symPoint:
    case symSelection:
    case symString:
      return true;
    default:
      return false;
  }
}

// Keeps count of handlers nested in direct mode, also when one throws.
class NestingGuard {
 public:
  explicit NestingGuard(int& depth) : depth_(depth) { ++depth_; }
  ~NestingGuard() { --depth_; }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;

 private:
  int& depth_;
};

}  // namespace

ParseMacro::ParseMacro(int options, AnsiString text, std::shared_ptr<MacroGraphicsInterface> graphics,
                       std::shared_ptr<MacroSystemInterface> system,
                       std::shared_ptr<MacroRunCommandInterface> runCommand)
    : options_(options),
      graphics_(std::move(graphics)),
      system_(std::move(system)),
      runCommand_(std::move(runCommand)) {
  if ((options_ & kConvert) != 0 && (options_ & kStepMode) != 0) {
    bool syntaxError = false;
    root_ = ParseSourceLeavingOutMain(text, syntaxError, main_);
    if (main_.leftOut) text_ = std::move(text);
  } else {
    root_ = ParseSource(text, (options_ & kConvert) != 0);
  }
}

ParseMacro::~ParseMacro() {
  run_.reset();
  pending_.reset();
  userTable_.reset();
  builtinTable_.reset();
  root_.reset();
  variables_.clear();
  spareVariables_.clear();
  sparePacks_.clear();
  spareValues_.clear();
  graphics_.reset();
  system_.reset();
  runCommand_.reset();
}

void ParseMacro::Start() {
  stepMode_ = (options_ & kStepMode) != 0;
  Run();
}

void ParseMacro::Run() {
  stop_ = false;
  ReturnPending = false;
  run_ = std::make_unique<MacroFuncStackType>();
  pending_ = std::make_unique<MacroFuncStackType>();
  pushTarget_ = pending_.get();
  userTable_ = std::make_unique<FuncListType>();
  BuildBuiltinTable(*this);
  BlockDepth = 0;
  CallDepth = 0;
  RegisterDeclarations();
  InitialiseGlobals();
  if (stop_) return;
  if (main_.leftOut) {
    RunMainAsRead();
    return;
  }
  // The step mode's run compiles main and what it calls; direct mode, and a
  // main that is not compiled, go through the continuations.
  if (stepMode_ && RunMainCompiled(*this)) return;
  CallByName("main");
  if (stepMode_) {
    while (Step()) {
    }
  }
}

void ParseMacro::InitialiseGlobals() {
  for (const auto& [variable, init] : globalInitialisers_) {
    // An array declared with no elements has nothing to take the value.
    if (variable->Elements.empty()) continue;
    PushExpression(*this, init, variable->Elements[0]);
    if (stepMode_) {
      MovePending();
      while (Step()) {
      }
    }
    if (stop_) break;
  }
  globalInitialisers_.clear();
}

void ParseMacro::RunNested(ContinuationHandler handler, Symbol* symbol, const pGenericVar& result,
                           const pParamType& pack) {
  const std::size_t base = run_->size();
  MacroFuncStackType* const target = pushTarget_;
  const std::size_t stepBase = stepBase_;
  stepBase_ = base;
  pushTarget_ = run_.get();
  handler(*this, symbol, result, pack);
  pushTarget_ = target;
  std::reverse(run_->begin() + static_cast<std::ptrdiff_t>(base), run_->end());
  while (!stop_ && run_->size() > base) Step();
  stepBase_ = stepBase;
}

bool ParseMacro::Step() {
  if (stop_ || run_->empty() || StopRequested()) return false;
  // The item leaves the run stack before it runs; what its handler pushes lands
  // above the items below it and is then turned round, so that the first pushed
  // runs first.
  FuncStackItem item = std::move(run_->back());
  run_->pop_back();
  const std::size_t base = run_->size();
  stepBase_ = base;
  pushTarget_ = run_.get();
  if (!ReturnPending) {
    item.Handler(*this, item.Sym, item.Result, item.Arguments);
  } else if (item.Handler == &ReturnContinuation) {
    item.Handler(*this, item.Sym, item.Result, item.Arguments);
    if (ReturnValue && item.Result) item.Result->Assign(*ReturnValue);
    ReturnPending = false;
  }
  pushTarget_ = pending_.get();
  std::reverse(run_->begin() + static_cast<std::ptrdiff_t>(base), run_->end());
  ReleasePack(std::move(item.Arguments));
  return true;
}

pGenericVar ParseMacro::NewValue(int typeCode) {
  if (spareValues_.empty()) return MakeGenericVar(typeCode);
  pGenericVar value = std::move(spareValues_.back());
  spareValues_.pop_back();
  value->Renew(typeCode);
  return value;
}

pParamType ParseMacro::NewPack() {
  if (sparePacks_.empty()) return MakeParamType();
  pParamType pack = std::move(sparePacks_.back());
  sparePacks_.pop_back();
  return pack;
}

void ParseMacro::ReleasePack(pParamType pack) {
  if (!pack || pack.use_count() != 1 || sparePacks_.size() >= kSparePacks) return;
  pack->Clear();
  sparePacks_.push_back(std::move(pack));
}

void ParseMacro::MovePending() {
  while (!pending_->empty()) {
    run_->push_back(std::move(pending_->back()));
    pending_->pop_back();
  }
}

void ParseMacro::RunMainAsRead() {
  // The text goes once main has run.
  const AnsiString text = std::move(text_);
  main_.leftOut = false;
  // The table's `main` names each part's statements while they run; the tree
  // keeps its body empty.
  auto* main = const_cast<FuncListItem*>(userTable_->Find("main"));
  if (main == nullptr) return;
  Symbol* const declaration = main->Declaration;
  const auto result = std::make_shared<GenericVarType>(AnsiString("main"));
  bool first = true;
  struct Restore {
    FuncListItem* main;
    Symbol* declaration;
    ~Restore() { main->Declaration = declaration; }
  } restore{main, declaration};
  ReadMain(text, main_, kMainStatementsPerPart, [&](Symbol* part) {
    main->Declaration = part;
    // One call of main runs the parts: the part before left it under way.
    if (!first) {
      CallStack.pop_back();
      --CallDepth;
    }
    first = false;
    if (!RunMainCompiled(*this, *result)) {
      CallMain(result);
      while (Step()) {
      }
    }
    return !stop_;
  });
}

void ParseMacro::CallMain(const pGenericVar& result) {
  PushContinuation(*this, &EnterFunctionContinuation, nullptr, std::make_shared<GenericVarType>(AnsiString("main")),
                   nullptr);
  PushContinuation(*this, &FunctionBodyContinuation, userTable_->Find("main")->Declaration, result, nullptr);
  MovePending();
}

void ParseMacro::CallByName(const AnsiString& name) {
  auto nameValue = std::make_shared<GenericVarType>(name);
  PushContinuation(*this, &EnterFunctionContinuation, nullptr, nameValue, nullptr);
  const FuncListItem* function = userTable_->Find(LowerCaseText(name));
  if (function != nullptr)
    PushContinuation(*this, &FunctionBodyContinuation, function->Declaration, nameValue, nullptr);
  if (stepMode_) MovePending();
}

void ParseMacro::RegisterDeclarations() {
  std::vector<Symbol*> work{root_.get()};
  while (!work.empty()) {
    Symbol* node = work.back();
    work.pop_back();
    if (node->Kind == symFuncDecl) {
      RegisterUserFunction(node);
    } else if (node->Kind == symVarDecl) {
      RegisterGlobalVariables(node);
    } else {
      for (int i = node->ChildCount() - 1; i >= 0; --i) work.push_back(node->GetChild(static_cast<std::uint32_t>(i)));
    }
  }
}

void ParseMacro::RegisterUserFunction(Symbol* node) {
  Symbol* funcId = node->GetChild(0);
  AnsiString name;
  for (int i = 0; funcId != nullptr && i < funcId->ChildCount(); ++i) {
    Symbol* child = funcId->GetChild(static_cast<std::uint32_t>(i));
    if (child->Kind == symId) name = child->GetText();
  }
  name = LowerCaseText(name);
  RemoveUserFunction(name);
  FuncListItem item;
  item.FixedArity = true;
  item.Name = name;
  item.Declaration = node;
  Symbol* params = node->GetChild(2);
  while (params != nullptr) {
    if (params->Kind == symParamList) {
      AddParamDef(item, params->GetChild(0));
      params = params->GetChild(2);
    } else {
      if (params->Kind == symParam) AddParamDef(item, params);
      break;
    }
  }
  userTable_->Append(item);
}

void ParseMacro::AddParamDef(FuncListItem& item, Symbol* param) {
  if (param == nullptr) return;
  Symbol* type = param->GetChild(0);
  Symbol* keyword = type != nullptr ? type->GetChild(0) : nullptr;
  Symbol* name = param->GetChild(1);
  const int code = keyword != nullptr ? keyword->Kind : 0;
  if (!IsTypeCode(code)) ReportRuntimeError(*this, param, "Invalid parameter type");
  item.Params.push_back(ParamDefType{code, name != nullptr ? name->GetText() : AnsiString()});
}

void ParseMacro::RegisterGlobalVariables(Symbol* node) {
  Symbol* type = node->GetChild(0);
  Symbol* keyword = type != nullptr ? type->GetChild(0) : nullptr;
  const int code = keyword != nullptr ? keyword->Kind : 0;
  Symbol* list = node;
  int i = 1;
  while (list != nullptr) {
    Symbol* child = list->GetChild(static_cast<std::uint32_t>(i++));
    if (child == nullptr || child->Kind == symError) break;
    if (child->Kind == symVarList) {
      list = child;
      i = 1;
      continue;
    }
    if (child->Kind != symVar) continue;
    Symbol* nameNode = child->GetChild(0);
    Symbol* bracket = child->GetChild(1);
    const AnsiString name = nameNode != nullptr ? nameNode->GetText() : AnsiString();
    if (bracket == nullptr || bracket->ChildCount() == 0) {
      AddVariable(code, node->GetParent(), name, 1);
    } else {
      Symbol* sizeNode = bracket->GetChild(1);
      Symbol* first = sizeNode != nullptr ? sizeNode->GetChild(0) : nullptr;
      double size = 0;
      // A size that is no plain number makes an array without elements.
      if (first == nullptr || !MacroTextToNumber(first->GetText(), size)) size = 0;
      if (!(size < kMaxArrayElements + 1.0)) {
        ReportRuntimeError(*this, child, "Array size " + MacroNumberText(size) + " out of range");
        return;
      }
      AddVariable(code, node->GetParent(), name, TruncateToInt(size));
    }
    // Evaluated before main, as inside a function: an array's gives its first element.
    if (Symbol* init = child->GetChild(3)) globalInitialisers_.emplace_back(variables_.back(), init);
  }
}

void ParseMacro::LeaveScope() {
  // Variables are appended at the current block depth and a scope's variables
  // go when it is left, so the list's block depths never fall from oldest to
  // newest: the innermost scope's variables are the newest, and only that end of
  // the list is looked at. A recursion a million calls deep returns in time in
  // proportion to it, not to its square.
  const int depth = BlockDepth;
  auto tail = variables_.end();
  while (tail != variables_.begin() && (*std::prev(tail))->BlockDepth >= depth) --tail;
  auto kept = tail;
  for (auto it = tail; it != variables_.end(); ++it) {
    if ((*it)->BlockDepth != depth) {
      if (kept != it) *kept = std::move(*it);
      ++kept;
    } else if (it->use_count() == 1 && (*it)->Elements.capacity() <= 4 && spareVariables_.size() < kSpareVariables) {
      // No one else holds the record: it serves a later variable (every call of
      // a built-in makes and drops one per parameter), its values go now, to
      // serve later values when no one else holds them.
      for (pGenericVar& element : (*it)->Elements) {
        if (spareValues_.size() >= kSpareValues) break;
        if (element && element.use_count() == 1) spareValues_.push_back(std::move(element));
      }
      (*it)->Elements.clear();
      spareVariables_.push_back(std::move(*it));
    }
  }
  if (kept != variables_.end()) ++variablesEpoch_;
  variables_.erase(kept, variables_.end());
  --BlockDepth;
}

pVarListItem ParseMacro::NewVariable(int typeCode, Symbol* declaration, const AnsiString& name) {
  pVarListItem variable;
  if (spareVariables_.empty()) {
    variable = std::make_shared<VarListItem>();
  } else {
    variable = std::move(spareVariables_.back());
    spareVariables_.pop_back();
  }
  variable->Type = typeCode;
  // A record made again for the same variable (a parameter on every call)
  // already holds its name.
  bool same = variable->Name.size() == name.size();
  for (std::size_t i = 0; same && i < name.size(); ++i) same = variable->Name[i] == name[i];
  if (!same) variable->Name = name;
  variable->Declaration = declaration;
  variable->BlockDepth = BlockDepth;
  variable->Frame = CallDepth;
  ++variablesEpoch_;
  return variable;
}

void ParseMacro::AddVariable(int typeCode, Symbol* declaration, const AnsiString& name, int count,
                             const GenericVarType* initial) {
  pVarListItem variable = NewVariable(typeCode, declaration, name);
  if (count > kBlockArray && initial == nullptr) {
    // An array's values in one block: one allocation, not one per element,
    // and its elements side by side for the loops that walk them.
    const auto n = static_cast<std::size_t>(count);
    const std::shared_ptr<GenericVarType[]> block = std::make_shared<GenericVarType[]>(n);
    variable->Elements.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
      block[i].Type = typeCode;
      variable->Elements.emplace_back(block, &block[i]);
    }
  } else if (count > 0) {
    variable->Elements.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      if (initial != nullptr) {
        variable->Elements.push_back(std::make_shared<GenericVarType>(*initial));
      } else {
        variable->Elements.push_back(NewValue(typeCode));
      }
    }
  }
  variables_.push_back(std::move(variable));
}

void ParseMacro::AddVariable(int typeCode, Symbol* declaration, const AnsiString& name, pGenericVar value) {
  pVarListItem variable = NewVariable(typeCode, declaration, name);
  variable->Elements.push_back(std::move(value));
  variables_.push_back(std::move(variable));
}

pVarListItem ParseMacro::FindVariable(const AnsiString& name) const {
  const int frame = CallStack.empty() ? -1 : CallStack.back().Frame;
  // The list holds the globals (frame 0) first, then the locals of each call
  // under way in the order of the calls (a call's variables go when it
  // returns). Past the current frame's own, the callers' locals are all
  // invisible: the scan goes on with the newest global instead of walking
  // through them, so a deep recursion does not make each lookup slower.
  auto end = variables_.rend();
  for (auto it = variables_.rbegin(); it != end; ++it) {
    const VarListItem& v = **it;
    if ((v.Frame == frame || v.Frame == 0) && SameUpperCaseText(v.Name, name)) return *it;
    if (v.Frame > 0 && (frame < 0 || v.Frame < frame)) {
      const auto globalsEnd = std::partition_point(variables_.begin(), it.base() - 1,
                                                   [](const pVarListItem& g) { return g->Frame == 0; });
      for (auto g = std::make_reverse_iterator(globalsEnd); g != end; ++g) {
        if ((*g)->Frame == 0 && SameUpperCaseText((*g)->Name, name)) return *g;
      }
      return nullptr;
    }
  }
  return nullptr;
}

pGenericVar ParseMacro::GetVariableElement(const AnsiString& name, int index, Symbol* symbol) {
  const pVarListItem variable = FindVariable(name);
  if (!variable) {
    if (symbol != nullptr) ReportRuntimeError(*this, symbol, "Variable " + name + " not found");
    return nullptr;
  }
  if (variable->Elements.empty()) return nullptr;
  if (index < 0 || index >= kMaxArrayElements) {
    if (symbol != nullptr) ReportRuntimeError(*this, symbol, "Array index " + std::to_string(index) + " out of range");
    return nullptr;
  }
  const auto wanted = static_cast<std::size_t>(index);
  while (variable->Elements.size() <= wanted) variable->Elements.push_back(MakeGenericVar(variable->Type));
  return variable->Elements[wanted];
}

const FuncListItem* ParseMacro::FindFunction(const AnsiString& name, Symbol* symbol) {
  const FuncListItem* found = builtinTable_->FindLowered(name);
  if (found == nullptr) found = userTable_->FindLowered(name);
  if (found == nullptr && symbol != nullptr) ReportRuntimeError(*this, symbol, "Function " + name + " not found");
  return found;
}

bool ParseMacro::IsBuiltinFunction(const AnsiString& name) const {
  return builtinTable_ && builtinTable_->Find(LowerCaseText(name)) != nullptr;
}

void ParseMacro::RemoveUserFunction(const AnsiString& name) { userTable_->RemoveByName(LowerCaseText(name)); }

Symbol* ParseMacro::MissingChild() {
  stop_ = true;
  return ErrorNode();
}

void PushContinuation(ParseMacro& macro, ContinuationHandler handler, Symbol* symbol, const pGenericVar& result,
                      const pParamType& pack) {
  if (macro.stop_) return;
  if (macro.ReturnPending) {
    if (handler != &ReturnContinuation) return;
    if (macro.ReturnValue && result) result->Assign(*macro.ReturnValue);
    macro.ReturnPending = false;
  }
  if (macro.stepMode_) {
    macro.pushTarget_->push_back(FuncStackItem{symbol, result, handler, pack});
    return;
  }
  if (macro.directNesting_ >= ParseMacro::kMaxDirectNesting) {
    ReportRuntimeError(macro, symbol, "Macro nesting too deep");
    return;
  }
  NestingGuard guard(macro.directNesting_);
  handler(macro, symbol, result, pack);
}

void RunContinuationNow(ParseMacro& macro, ContinuationHandler handler, Symbol* symbol, const pGenericVar& result,
                        const pParamType& pack) {
  if (!macro.stepMode_ || macro.stop_ || macro.ReturnPending) {
    PushContinuation(macro, handler, symbol, result, pack);
    return;
  }
  handler(macro, symbol, result, pack);
}

void ContinueWith(ParseMacro& macro, ContinuationHandler handler, Symbol* symbol, const pGenericVar& result,
                  const pParamType& pack) {
  if (macro.NothingPushed()) {
    RunContinuationNow(macro, handler, symbol, result, pack);
  } else {
    PushContinuation(macro, handler, symbol, result, pack);
  }
}

void ReportRuntimeError(ParseMacro& macro, const Symbol* symbol, const AnsiString& message) {
  macro.Stop();
  AnsiString text;
  if (symbol != nullptr) text = "Error on code: " + SymbolToSource(symbol);
  macro.SetErrorText(text + "\n" + message);
}

AnsiString SymbolTerminalText(ParseMacro& macro, Symbol* symbol) {
  AnsiString out;
  std::vector<Symbol*> work{symbol};
  while (!work.empty()) {
    Symbol* node = work.back();
    work.pop_back();
    if (node == nullptr) continue;
    out += node->GetText();
    for (int i = node->ChildCount() - 1; i >= 0; --i) work.push_back(macro.SymbolChild(node, i));
  }
  return out;
}

bool EvaluateArgument(ParseMacro& macro, const pParamType& pack, std::size_t index, int typeCode) {
  return PushArgument(macro, pack->ArgumentSymbols[index], pack->NewValue(typeCode));
}

// ---- Calls and scopes ----

void EnterFunctionContinuation(ParseMacro& macro, Symbol*, const pGenericVar& result, const pParamType&) {
  ++macro.CallDepth;
  macro.CallStack.push_back(FunctionStackType{result ? result->ToText() : AnsiString(), macro.CallDepth});
}

void ReturnContinuation(ParseMacro& macro, Symbol*, const pGenericVar&, const pParamType& pack) {
  if (!macro.CallStack.empty()) macro.CallStack.pop_back();
  --macro.CallDepth;
  if (pack && !pack->Values.empty()) {
    const int depth = TruncateToInt(pack->Values[0]->ToNumber());
    while (macro.BlockDepth > depth) macro.LeaveScope();
  }
}

void LeaveScopeContinuation(ParseMacro& macro, Symbol*, const pGenericVar&, const pParamType&) {
  macro.LeaveScope();
}
