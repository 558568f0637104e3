#include "macro/compiled_run.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "foundation/text_helpers.h"
#include "macro/compiled_code.h"
#include "macro/continuations.h"
#include "macro/parse_macro.h"

namespace {

[[gnu::always_inline]] inline void MakeNew(GenericVarType& v, int type) { v.Renew(type); }

// GenericVarType::IsTrue, a double the short way.
inline bool IsTrue(const GenericVarType& v) {
  return v.Type == GenericVarType::kDouble ? IsTrueNumber(v.Number) : v.IsTrue();
}

// r.Assign(e), the common double the short way.
inline void Copy(GenericVarType& r, const GenericVarType& e) {
  if (e.Type == GenericVarType::kDouble) {
    r.Number = e.Number;
    r.Type = GenericVarType::kDouble;
  } else {
    r.Assign(e);
  }
}

inline void SetTruth(GenericVarType& r, bool truth) { r.SetDouble(TruthNumber(truth)); }

// The operation `op` on two numbers, into d: what the value operations give
// on two doubles, by the same functions (generic_var.h). Every number path
// below comes here. False (nothing done) for And and Or, which take the
// general way.
[[gnu::always_inline]] inline bool NumberOperation(std::uint8_t op, double& d, double x) {
  switch (static_cast<BinaryOp>(op)) {
    case BinaryOp::Add: d = SumOf(d, x); return true;
    case BinaryOp::Subtract: d = DifferenceOf(d, x); return true;
    case BinaryOp::Multiply: d = ProductOf(d, x); return true;
    case BinaryOp::Divide: d = QuotientOf(d, x); return true;
    case BinaryOp::Modulo: d = RemainderOf(d, x); return true;
    case BinaryOp::Less: d = TruthNumber(IsLess(d, x)); return true;
    case BinaryOp::LessEqual: d = TruthNumber(IsLessOrEqual(d, x)); return true;
    case BinaryOp::Greater: d = TruthNumber(IsGreater(d, x)); return true;
    case BinaryOp::GreaterEqual: d = TruthNumber(IsGreaterOrEqual(d, x)); return true;
    case BinaryOp::Assign: d = x; return true;
    default: return false;
  }
}

// The operation of a step on `d` with `s`, as the operator steps do it.
[[gnu::always_inline]] inline void Apply(std::uint8_t op, GenericVarType& d, const GenericVarType& s) {
  if (d.Type == GenericVarType::kDouble && s.Type == GenericVarType::kDouble && NumberOperation(op, d.Number, s.Number))
    return;
  switch (static_cast<BinaryOp>(op)) {
    case BinaryOp::Add: d.Add(s); return;
    case BinaryOp::Subtract: d.Subtract(s); return;
    case BinaryOp::Multiply: d.Multiply(s); return;
    case BinaryOp::Divide: d.Divide(s); return;
    case BinaryOp::Modulo: d.Modulo(s); return;
    case BinaryOp::Less: SetTruth(d, d.Less(s)); return;
    case BinaryOp::LessEqual: SetTruth(d, d.LessOrEqual(s)); return;
    case BinaryOp::Greater: SetTruth(d, d.Greater(s)); return;
    case BinaryOp::GreaterEqual: SetTruth(d, d.GreaterOrEqual(s)); return;
    case BinaryOp::And: SetTruth(d, GenericVarType::And(d, s)); return;
    case BinaryOp::Or: SetTruth(d, GenericVarType::Or(d, s)); return;
    case BinaryOp::Assign: d.Assign(s); return;
  }
}

// A value the continuations can be given without taking it over: the frame
// owns it and outlives the nested run.
inline pGenericVar Borrowed(GenericVarType* value) { return pGenericVar(pGenericVar(), value); }

// Calls a user function that is not compiled, as the expression continuations
// schedule it: the pack holds the function, its arguments (last first), the
// name as written (DeclName) and the block depth to return to (Phase).
void UncompiledCallContinuation(ParseMacro& macro, Symbol* call, const pGenericVar& result, const pParamType& pack) {
  const pParamType depth = MakeParamType();
  depth->AddValue(GenericVarType::kDouble)->Number = pack->Phase;
  PushContinuation(macro, &EnterFunctionContinuation, nullptr, std::make_shared<GenericVarType>(pack->DeclName),
                   nullptr);
  PushContinuation(macro, &CallFunctionContinuation, call, result, pack);
  PushContinuation(macro, &ReturnContinuation, nullptr, result, depth);
}

class Machine {
 public:
  explicit Machine(ParseMacro& macro) : m_(macro) {}

  void Run(CompiledFunction* main, GenericVarType* result) {
    Enter(main, result, m_.BlockDepth);
    frames_.back().lazy = false;
    materialised_ = 1;
    // Whatever stops the run leaves every call's records where the run's
    // reader and the tests look for them.
    try {
      Loop();
    } catch (...) {
      Materialise();
      throw;
    }
    Materialise();
  }

  CompiledFunction* Compiled(const FuncListItem* function, bool entry) {
    auto& slot = entry ? entry_ : compiled_[function];
    if (!slot.tried) {
      slot.tried = true;
      slot.code = CompileFunction(m_, *function, entry);
    }
    return slot.code.get();
  }

 private:
  struct Store {
    const CompiledFunction* fn = nullptr;
    std::vector<GenericVarType> temps;
    std::vector<GenericVarType*> regs;
    std::vector<VarListItem*> vars;
    // Element 0 of each slot's variable as it was made (null for one made
    // without elements): a variable's first element stays the same object
    // for as long as the variable lives.
    std::vector<GenericVarType*> firsts;
    std::vector<VarListItem*> aux;
    std::vector<pGenericVar> vals;
    std::vector<pParamType> packs;
    // The records of the slots' variables while the call keeps them to
    // itself, kept for the next call at this depth when no one else holds
    // them; `pending` lists the slots whose records are not on the
    // interpreter's list yet, oldest first.
    std::vector<pVarListItem> records;
    std::vector<const AnsiString*> recordNames;  // what each record's name was copied from
    std::vector<int> pending;
  };
  // A call keeps its variable records (and its call record) to itself, off
  // the interpreter's variable list, until something runs that may look for
  // them by name: a built-in, a function run through the continuations, a
  // look-up by name of a name the function declares, a declaration of an
  // array, or the end of the run by an error or a stop. Then every call under
  // way puts its records on the list, in call order (Materialise), and goes
  // on as the continuations would.
  struct Frame {
    CompiledFunction* fn;
    const CodeStep* pc;
    Store* store;
    int depth;  // the block depth to return to
    bool lazy;  // its records are its own yet
    int callDepth;
    const AnsiString* name;  // as written at the call
  };
  struct Entry {
    bool tried = false;
    std::unique_ptr<CompiledFunction> code;
  };

  [[gnu::always_inline]] void Enter(CompiledFunction* fn, GenericVarType* result, int depth) {
    const std::size_t level = frames_.size();
    Store* s = level < stores_.size() ? stores_[level].get() : nullptr;
    if (s == nullptr || s->fn != fn) s = StoreFor(level, fn);
    s->regs[0] = result;
    frames_.push_back(Frame{fn, fn->code.data(), s, depth, true, m_.CallDepth, nullptr});
  }
  // The frame store of a depth, made or sized for the function.
  [[gnu::noinline]] Store* StoreFor(std::size_t level, CompiledFunction* fn) {
    if (stores_.size() <= level) stores_.push_back(std::make_unique<Store>());
    Store* s = stores_[level].get();
    {
      s->fn = fn;
      const auto registers = static_cast<std::size_t>(fn->registers);
      if (s->temps.size() < registers) s->temps.resize(registers);
      s->regs.resize(std::max(s->regs.size(), registers));
      s->vals.resize(std::max(s->vals.size(), registers));
      s->vars.resize(std::max(s->vars.size(), static_cast<std::size_t>(fn->slots)));
      s->firsts.resize(s->vars.size());
      s->aux.resize(std::max(s->aux.size(), static_cast<std::size_t>(fn->auxSlots)));
      s->packs.resize(std::max(s->packs.size(), static_cast<std::size_t>(fn->packSlots)));
      s->records.resize(s->vars.size());
      s->recordNames.resize(s->vars.size());
    }
    return s;
  }

  // Puts the records of every call that keeps them to itself on the
  // interpreter's list, with the call records, oldest call first.
  void Materialise() {
    if (materialised_ < frames_.size()) MaterialiseFrames();
  }
  void MaterialiseFrames() {
    for (; materialised_ < frames_.size(); ++materialised_) {
      Frame& f = frames_[materialised_];
      m_.CallStack.push_back(FunctionStackType{f.name != nullptr ? *f.name : AnsiString(), f.callDepth});
      for (const int slot : f.store->pending) m_.AdoptVariable(f.store->records[static_cast<std::size_t>(slot)]);
      f.store->pending.clear();
      f.lazy = false;
    }
  }

  // The record for a slot of a call that keeps its records: the one kept
  // from the last call at this depth when no one else holds it.
  VarListItem& OwnRecord(Store& s, std::size_t slot, int type, const AnsiString& name, Symbol* declaration) {
    pVarListItem& record = s.records[slot];
    const AnsiString*& named = s.recordNames[slot];
    if (!record || record.use_count() != 1) NewRecord(record, named);
    VarListItem& v = *record;
    v.Type = type;
    if (named != &name) {
      v.Name = name;
      named = &name;
    }
    v.Declaration = declaration;
    v.BlockDepth = m_.BlockDepth;
    v.Frame = m_.CallDepth;
    s.pending.push_back(static_cast<int>(slot));
    return v;
  }

  [[gnu::noinline]] static void NewRecord(pVarListItem& record, const AnsiString*& named) {
    record = std::make_shared<VarListItem>();
    named = nullptr;
  }

  // A scope of the call on top ends: its records go, as LeaveScope takes them
  // off the list.
  void LeaveScope(Frame& f) {
    if (!f.lazy) {
      m_.LeaveScope();
      return;
    }
    std::vector<int>& pending = f.store->pending;
    const int depth = m_.BlockDepth;
    while (!pending.empty() && f.store->records[static_cast<std::size_t>(pending.back())]->BlockDepth >= depth)
      pending.pop_back();
    --m_.BlockDepth;
  }

  static void Bind(Store& s, std::size_t slot, VarListItem* v) {
    s.vars[slot] = v;
    s.firsts[slot] = v->Elements.empty() ? nullptr : v->Elements[0].get();
  }
  // Element 0 of a slot's variable, when it had one from the start; else null
  // (the variable is then found the general way).
  [[gnu::always_inline]] static GenericVarType* First(const Store& s, int slot) {
    return slot >= 0 ? s.firsts[static_cast<std::size_t>(slot)] : nullptr;
  }

  [[gnu::always_inline]] VarListItem* Find(CompiledFunction& fn, const CodeStep& st, Store& s) {
    return FindVariable(fn, st.slot, st.name, s);
  }
  [[gnu::always_inline]] VarListItem* FindSecond(CompiledFunction& fn, const CodeStep& st, Store& s) {
    return FindVariable(fn, st.other.slot, st.other.name, s);
  }
  // A slot's variable, or the global a name last found while the list stayed
  // the same, at once; anything else by name.
  [[gnu::always_inline]] VarListItem* FindVariable(CompiledFunction& fn, int slot, int nameIndex, Store& s) {
    if (slot >= 0) {
      if (VarListItem* v = s.vars[static_cast<std::size_t>(slot)]) return v;
    }
    CodeName& name = fn.names[static_cast<std::size_t>(nameIndex)];
    // A record a call keeps to itself does not change the epoch: a name the
    // function declares is looked up again while one may.
    if (name.global != nullptr && name.epoch == m_.VariablesEpoch() &&
        (!name.local || materialised_ == frames_.size()))
      return name.global;
    return FindByName(name);
  }
  [[gnu::noinline]] VarListItem* FindByName(CodeName& name) {
    VarListItem* found = nullptr;
    if (name.local) {
      Materialise();
      found = m_.FindVariable(name.text).get();
    } else {
      found = FindGlobal(name.text);
    }
    if (found != nullptr && name.cacheable && found->Frame == 0) {
      name.global = found;
      name.epoch = m_.VariablesEpoch();
    }
    return found;
  }

  // What FindVariable finds for a name that the function on top does not
  // declare: none of the call's own records can have it, so it is the newest
  // global of that name, whether the call's records are on the list or not.
  VarListItem* FindGlobal(const AnsiString& name) const {
    const auto& variables = m_.Variables();
    const auto end = std::partition_point(variables.begin(), variables.end(),
                                          [](const pVarListItem& g) { return g->Frame == 0; });
    for (auto it = end; it != variables.begin();) {
      --it;
      if (SameUpperCaseText((*it)->Name, name)) return it->get();
    }
    return nullptr;
  }

  // Element `index` of the variable, grown as GetVariableElement grows it;
  // null (with the error reported) as it gives null.
  GenericVarType* Element(VarListItem* v, const CompiledFunction& fn, const CodeStep& st, int index) {
    if (v == nullptr) {
      ReportRuntimeError(m_, st.node, "Variable " + fn.names[static_cast<std::size_t>(st.name)].text + " not found");
      return nullptr;
    }
    if (v->Elements.empty()) return nullptr;
    if (index < 0 || index >= ParseMacro::kMaxArrayElements) {
      ReportRuntimeError(m_, st.node, "Array index " + std::to_string(index) + " out of range");
      return nullptr;
    }
    const auto wanted = static_cast<std::size_t>(index);
    while (v->Elements.size() <= wanted) v->Elements.push_back(MakeGenericVar(v->Type));
    return v->Elements[wanted].get();
  }

  bool ElementIndex(const CodeStep& st, const GenericVarType& index, int& n) {
    const double x = index.ToNumber();
    if (!std::isfinite(x) || x <= -1.0 || x >= ParseMacro::kMaxArrayElements) {
      ReportRuntimeError(m_, st.node, "Array index " + MacroNumberText(x) + " out of range");
      return false;
    }
    n = TruncateToInt(x);
    return true;
  }

  // The element position that an index read from the step's other variable
  // gives, as evaluating the read into a new double value and checking it
  // would; false with the run stopped.
  [[gnu::always_inline]] bool IndexFrom(const CodeStep& st, CompiledFunction& fn, Store& s, int& n) {
    if (const GenericVarType* first = First(s, st.other.slot)) {
      if (first->Type == GenericVarType::kDouble && first->Number > -1.0 &&
          first->Number < ParseMacro::kMaxArrayElements) {
        n = static_cast<int>(first->Number);
        return true;
      }
    }
    return IndexFromVariable(st, fn, s, n);
  }
  [[gnu::noinline]] bool IndexFromVariable(const CodeStep& st, CompiledFunction& fn, Store& s, int& n) {
    VarListItem* v = FindSecond(fn, st, s);
    if (v == nullptr) {
      OtherNotFound(fn, st);
      return false;
    }
    if (v->Elements.empty() || v->Elements[0]->Type == GenericVarType::kDouble) {
      const double x = v->Elements.empty() ? 0.0 : v->Elements[0]->Number;
      if (x > -1.0 && x < ParseMacro::kMaxArrayElements) {
        n = static_cast<int>(x);
        return true;
      }
    }
    GenericVarType index;
    index.Type = GenericVarType::kDouble;
    if (!v->Elements.empty()) index.Assign(*v->Elements[0]);
    return ElementIndex(st, index, n);
  }

  // The operation of a BinaryLeaf; false with the run stopped. With `tried`,
  // TryNumber has already failed on it.
  bool BinaryLeaf(const CodeStep& st, CompiledFunction& fn, Store& s, bool tried = false) {
    GenericVarType& r = *s.regs[static_cast<std::size_t>(st.target)];
    const int type = r.Type;  // what the right value is made new as
    double x = 0;
    if (!tried && TryNumber(st, fn, s, type, x)) {
      r.Number = x;
      r.Type = GenericVarType::kDouble;
      return true;
    }
    if ((st.form & kLeftPart) != 0) {
      if (!RunPart(fn.parts[static_cast<std::size_t>(st.first)], fn, s)) return false;
    } else if (const GenericVarType* first = First(s, st.slot)) {
      Copy(r, *first);
    } else {
      VarListItem* v = Find(fn, st, s);
      if (v == nullptr) {
        NotFound(fn, st);
        return false;
      }
      if (!v->Elements.empty()) Copy(r, *v->Elements[0]);
    }
    const int right = st.form & 3;
    const GenericVarType* e2 = nullptr;
    if (right == 1) {
      e2 = First(s, st.other.slot);
      if (e2 == nullptr) {
        VarListItem* v2 = FindSecond(fn, st, s);
        if (v2 == nullptr) {
          OtherNotFound(fn, st);
          return false;
        }
        if (!v2->Elements.empty()) e2 = v2->Elements[0].get();
      }
      if (e2 != nullptr && e2->Type == GenericVarType::kDouble && r.Type == GenericVarType::kDouble &&
          NumberOperation(st.operation, r.Number, e2->Number))
        return true;
    } else if (right == 0 && type == GenericVarType::kDouble && r.Type == GenericVarType::kDouble &&
               NumberOperation(st.operation, r.Number, st.number)) {
      return true;
    }
    GenericVarType* value = &s.temps[static_cast<std::size_t>(st.second)];
    s.regs[static_cast<std::size_t>(st.second)] = value;
    MakeNew(*value, type);
    if (right == 2) {
      if (!RunPart(fn.parts[static_cast<std::size_t>(st.part)], fn, s)) return false;
    } else if (right == 1) {
      if (e2 != nullptr) value->Assign(*e2);
    } else {
      value->AssignNumber(st.number);
    }
    Apply(st.operation, r, *value);
    return true;
  }

  // The number that the one-step evaluation `part` leaves in a value of type
  // `type` that it is evaluated into, when every value it reads and makes is
  // a double and its operations are plain arithmetic or comparisons: then the
  // values it would make in between are never seen, and the value it is
  // evaluated into changes only in its number and type. False (nothing done)
  // otherwise; the step then runs the general way.
  [[gnu::always_inline]] bool TryNumber(const CodeStep& part, CompiledFunction& fn, Store& s, int type, double& x) {
    return TryNumberTo<1>(part, fn, s, type, x);
  }
  // TryNumber with `Inline` levels of an operand's own operation done in
  // place; deeper ones by a call.
  template <int Inline>
  [[gnu::always_inline]] bool TryNumberTo(const CodeStep& part, CompiledFunction& fn, Store& s, int type,
                                          double& x) {
    switch (part.op) {
      case CodeOp::ReadElement: {
        // An element that exists, at an index read from a double variable.
        if (part.form != 1) return false;
        const GenericVarType* index = First(s, part.other.slot);
        if (index == nullptr || index->Type != GenericVarType::kDouble) return false;
        VarListItem* v = Find(fn, part, s);
        if (v == nullptr || !(index->Number > -1.0) || !(index->Number < static_cast<double>(v->Elements.size())))
          return false;
        const GenericVarType& e = *v->Elements[static_cast<std::size_t>(index->Number)];
        if (e.Type != GenericVarType::kDouble) return false;
        x = e.Number;
        return true;
      }
      case CodeOp::Number:
        if (type != GenericVarType::kDouble) return false;
        x = part.form == 1 ? -part.number : part.number;
        return true;
      case CodeOp::Load: {
        const GenericVarType* first = First(s, part.slot);
        if (first == nullptr || first->Type != GenericVarType::kDouble) return false;
        x = first->Number;
        return true;
      }
      case CodeOp::BinaryLeaf:
        return TryBinaryLeaf<Inline>(part, fn, s, type, x);
      default:
        return false;
    }
  }
  // TryNumber of a BinaryLeaf. The left value is evaluated into the value
  // this one is, and the right one into a new value of that value's type
  // before: both of `type`.
  template <int Inline>
  [[gnu::always_inline]] bool TryBinaryLeaf(const CodeStep& part, CompiledFunction& fn, Store& s, int type,
                                            double& x) {
    double left = 0;
    if ((part.form & kLeftPart) != 0) [[unlikely]] {
      if (!TryNumberNested(fn.parts[static_cast<std::size_t>(part.first)], fn, s, type, left)) return false;
    } else {
      const GenericVarType* first = First(s, part.slot);
      if (first == nullptr || first->Type != GenericVarType::kDouble) return false;
      left = first->Number;
    }
    double y = 0;
    const int right = part.form & 3;
    if (right == 0) {
      if (type != GenericVarType::kDouble) return false;
      y = part.number;
    } else if (right == 1) {
      const GenericVarType* value = First(s, part.other.slot);
      if (value == nullptr || value->Type != GenericVarType::kDouble) return false;
      y = value->Number;
    } else if (!TryOperand<Inline>(fn.parts[static_cast<std::size_t>(part.part)], fn, s, type, y)) {
      return false;
    }
    x = left;
    return NumberOperation(part.operation, x, y);
  }
  template <int Inline>
  [[gnu::always_inline]] bool TryOperand(const CodeStep& part, CompiledFunction& fn, Store& s, int type, double& x) {
    if constexpr (Inline > 0) {
      return TryNumberTo<Inline - 1>(part, fn, s, type, x);
    } else {
      return TryNumberNested(part, fn, s, type, x);
    }
  }

  // The element read of the step into its register; false with the run stopped.
  bool ReadElement(const CodeStep& st, CompiledFunction& fn, Store& s) {
    GenericVarType& r = *s.regs[static_cast<std::size_t>(st.target)];
    int n = 0;
    if (st.form == 1 ? !IndexFrom(st, fn, s, n) : !ElementIndex(st, *s.regs[static_cast<std::size_t>(st.second)], n))
      return false;
    GenericVarType* e = Element(Find(fn, st, s), fn, st, n);
    if (m_.Stopped()) return false;
    if (e != nullptr) Copy(r, *e);
    return true;
  }

  [[gnu::noinline]] bool TryNumberNested(const CodeStep& part, CompiledFunction& fn, Store& s, int type,
                                         double& x) {
    return TryNumber(part, fn, s, type, x);
  }

  // RunPart, with the plain number done at once.
  [[gnu::always_inline]] bool Part(const CodeStep& part, CompiledFunction& fn, Store& s) {
    GenericVarType& r = *s.regs[static_cast<std::size_t>(part.target)];
    double x = 0;
    if (TryNumber(part, fn, s, r.Type, x)) {
      r.Number = x;
      r.Type = GenericVarType::kDouble;
      return true;
    }
    return part.op == CodeOp::BinaryLeaf ? BinaryLeaf(part, fn, s, true) : RunPart(part, fn, s);
  }

  // A call's argument of a compact record, as Part runs its step; false with
  // the run stopped. `i` counts from the call's last argument.
  [[gnu::always_inline]] bool Argument(const CodeArgument& a, CompiledFunction& fn, Store& s, const CodeStep& call,
                                       int i) {
    GenericVarType& r = *s.regs[static_cast<std::size_t>(a.reg)];
    switch (a.op) {
      case CodeOp::Number:
        if (r.Type == GenericVarType::kDouble) {
          r.Number = a.negate ? -a.number : a.number;
        } else {
          r.AssignNumber(a.number);
          if (a.negate) r.Negate();
        }
        return true;
      case CodeOp::Text:
        r.AssignText(fn.texts[static_cast<std::size_t>(a.text)]);
        return true;
      default: {
        if (const GenericVarType* first = First(s, a.variable.slot)) {
          Copy(r, *first);
          return true;
        }
        VarListItem* source = FindVariable(fn, a.variable.slot, a.variable.name, s);
        if (source == nullptr) {
          ArgumentNotFound(fn, a, call, i);
          return false;
        }
        if (!source->Elements.empty()) Copy(r, *source->Elements[0]);
        return true;
      }
    }
  }
  // The error of an argument's variable not found, on the argument's node.
  [[gnu::noinline]] void ArgumentNotFound(const CompiledFunction& fn, const CodeArgument& a, const CodeStep& call,
                                          int i) {
    std::vector<Symbol*> arguments;
    AppendCallArguments(call.node, arguments);
    Symbol* node = arguments[arguments.size() - 1 - static_cast<std::size_t>(i)];
    ReportRuntimeError(m_, node, "Variable " + fn.names[static_cast<std::size_t>(a.variable.name)].text + " not found");
  }

  // A one-step evaluation run within another step; false with the run stopped.
  bool RunPart(const CodeStep& part, CompiledFunction& fn, Store& s) {
    GenericVarType& r = *s.regs[static_cast<std::size_t>(part.target)];
    switch (part.op) {
      case CodeOp::Number:
        if (r.Type == GenericVarType::kDouble) {
          r.Number = part.form == 1 ? -part.number : part.number;
        } else {
          r.AssignNumber(part.number);
          if (part.form == 1) r.Negate();
        }
        return true;
      case CodeOp::Text:
        r.AssignText(fn.texts[static_cast<std::size_t>(part.entry)]);
        return true;
      case CodeOp::ReadElement:
        return ReadElement(part, fn, s);
      case CodeOp::Load: {
        if (const GenericVarType* first = First(s, part.slot)) {
          Copy(r, *first);
          return true;
        }
        VarListItem* source = Find(fn, part, s);
        if (source == nullptr) {
          NotFound(fn, part);
          return false;
        }
        if (!source->Elements.empty()) Copy(r, *source->Elements[0]);
        return true;
      }
      default:
        return BinaryLeaf(part, fn, s);
    }
  }

  // An AssignLeaf on its number path: a double target, and a source that
  // gives a plain number. The new value of the target's type that the source
  // is evaluated into is then a double, and only its number reaches the
  // target. False (nothing done) otherwise.
  [[gnu::always_inline]] bool AssignNumber(const CodeStep& st, CompiledFunction& fn, Store& s) {
    GenericVarType* target = First(s, st.slot);
    if (target == nullptr || target->Type != GenericVarType::kDouble || st.operation == kNoOp) return false;
    double x = 0;
    return TryNumber(fn.parts[static_cast<std::size_t>(st.part)], fn, s, GenericVarType::kDouble, x) &&
           NumberOperation(st.operation, target->Number, x);
  }
  // The rest of an AssignLeaf, the general way; false with the run stopped.
  [[gnu::noinline]] bool AssignLeaf(const CodeStep& st, CompiledFunction& fn, Store& s) {
    GenericVarType* target = First(s, st.slot);
    int type = target != nullptr ? target->Type : 0;
    if (target == nullptr) {
      VarListItem* v = Find(fn, st, s);
      if (v == nullptr) {
        NotFound(fn, st);
        return false;
      }
      type = v->Elements.empty() ? v->Type : v->Elements[0]->Type;
      if (!v->Elements.empty()) target = v->Elements[0].get();
    }
    GenericVarType* q = &s.temps[static_cast<std::size_t>(st.first)];
    s.regs[static_cast<std::size_t>(st.first)] = q;
    MakeNew(*q, type);
    if (!Part(fn.parts[static_cast<std::size_t>(st.part)], fn, s)) return false;
    // The source reads variables only, so the target found is the one to store into.
    if (target != nullptr && st.operation != kNoOp) Apply(st.operation, *target, *q);
    return true;
  }

  // An IncDec of a variable whose element 0 is a double, into a register
  // that holds a double: a count and the number copied. False (nothing done)
  // otherwise.
  [[gnu::always_inline]] bool IncDecNumber(const CodeStep& st, Store& s) {
    GenericVarType* e = First(s, st.slot);
    GenericVarType& r = *s.regs[static_cast<std::size_t>(st.target)];
    if (e == nullptr || e->Type != GenericVarType::kDouble) return false;
    // In the order of the general way: the register may be the element.
    if (st.form == 0) e->Number = SumOf(e->Number, st.number);
    r.Number = e->Number;
    r.Type = GenericVarType::kDouble;
    if (st.form == 1) e->Number = SumOf(e->Number, st.number);
    return true;
  }
  // An IncDec; false with the run stopped.
  bool IncDec(const CodeStep& st, CompiledFunction& fn, Store& s) {
    if (IncDecNumber(st, s)) return true;
    GenericVarType* e = Element(Find(fn, st, s), fn, st, 0);
    if (m_.Stopped()) return false;
    if (e == nullptr) return true;
    GenericVarType& r = *s.regs[static_cast<std::size_t>(st.target)];
    if (st.form == 0) {
      e->Number = SumOf(e->Number, st.number);
      r.Assign(*e);
    } else {
      r.Assign(*e);
      e->Number = SumOf(e->Number, st.number);
    }
    return true;
  }

  void NotFound(const CompiledFunction& fn, const CodeStep& st) {
    ReportRuntimeError(m_, st.node, "Variable " + fn.names[static_cast<std::size_t>(st.name)].text + " not found");
  }
  // The error of the step's other variable not found, on its own node.
  [[gnu::noinline]] void OtherNotFound(const CompiledFunction& fn, const CodeStep& st) {
    ReportRuntimeError(m_, fn.nodes[static_cast<std::size_t>(st.entry)],
                       "Variable " + fn.names[static_cast<std::size_t>(st.other.name)].text + " not found");
  }

  // Leaves the function on top: its scopes, its call record and its frame.
  // False when it was the run's first call, which ends the run.
  bool Leave() {
    Frame& f = frames_.back();
    if (f.fn->entry) return false;
    --m_.CallDepth;
    if (f.lazy) {
      f.store->pending.clear();
      m_.BlockDepth = f.depth;
    } else {
      if (!m_.CallStack.empty()) m_.CallStack.pop_back();
      while (m_.BlockDepth > f.depth) m_.LeaveScope();
      materialised_ = frames_.size() - 1;
    }
    frames_.pop_back();
    return true;
  }

  // Makes the values the call's arguments are evaluated into; false (nothing
  // made) when a user function's call would nest too deep.
  [[gnu::always_inline]] bool Prepare(const CodeCall& call, Symbol* node, Store& s) {
    const FuncListItem& f = *call.function;
    if (f.Declaration == nullptr) {
      PreparePack(call, node, s);
      return true;
    }
    const auto n = static_cast<std::size_t>(call.argumentCount);
    const std::size_t params = f.Params.size();
    {
      if (m_.CallDepth >= ParseMacro::kMaxCallDepth) return false;
      for (std::size_t i = 0; i < n; ++i) {
        const auto reg = static_cast<std::size_t>(call.firstArg) + i;
        pGenericVar& value = s.vals[reg];
        // The value a parameter of this register's last call gave back.
        const int type = f.Params[params - n + i].Type;
        if (value && value.use_count() == 1) {
          value->Renew(type);
        } else {
          value = m_.NewValue(type);
        }
        s.regs[reg] = value.get();
      }
      return true;
    }
  }
  // The pack of a built-in's call, its values the argument registers.
  [[gnu::noinline]] void PreparePack(const CodeCall& call, Symbol* node, Store& s) {
    const FuncListItem& f = *call.function;
    const auto n = static_cast<std::size_t>(call.argumentCount);
    const std::size_t params = f.Params.size();
    pParamType pack = m_.NewPack();
    pack->Function = &f;
    if (f.FixedArity) {
      if (n > 0) pack->ReserveValues(params);
      for (std::size_t i = n; i-- > 0;) {
        s.regs[static_cast<std::size_t>(call.firstArg) + i] = pack->NewValue(f.Params[params - n + i].Type).get();
      }
    } else {
      pack->ArgumentSymbols.clear();
      AppendCallArguments(node, pack->ArgumentSymbols);
      pack->ReserveValues(n);
    }
    s.packs[static_cast<std::size_t>(call.pack)] = std::move(pack);
  }

  // Calls the function of `call` into `result`; true when a compiled frame was entered.
  [[gnu::always_inline]] bool Invoke(const CodeCall& call, Symbol* node, Store& s, GenericVarType* result) {
    const FuncListItem& f = *call.function;
    const auto n = static_cast<std::size_t>(call.argumentCount);
    if (f.Declaration == nullptr) {
      InvokeBuiltin(call, node, s, result);
      return false;
    }
    if (!call.compiledLooked) {
      call.compiledLooked = true;
      call.compiled = Compiled(&f, false);
    }
    CompiledFunction* fn = call.compiled;
    if (fn == nullptr) {
      InvokeUncompiled(call, node, s, result);
      return false;
    }
    const int depth = m_.BlockDepth;
    ++m_.CallDepth;
    if (f.Params.size() != n) {
      WrongParameterCount(call, node, s);
      return false;
    }
    m_.EnterScope();
    Enter(fn, result, depth);
    Frame& frame = frames_.back();
    frame.name = &s.fn->names[static_cast<std::size_t>(call.name)].text;
    Store& callee = *frame.store;
    for (std::size_t i = 0; i < n; ++i) {
      // The parameter takes over the argument's value; the register gets the
      // parameter's value of this depth's last call, for its next argument.
      VarListItem& v = OwnRecord(callee, i, f.Params[i].Type, f.Params[i].Name, call.declaring);
      if (v.Elements.size() != 1) v.Elements.resize(1);
      v.Elements[0].swap(s.vals[static_cast<std::size_t>(call.firstArg) + i]);
      callee.vars[i] = &v;
      callee.firsts[i] = v.Elements[0].get();
    }
    return true;
  }

  [[gnu::noinline]] void InvokeBuiltin(const CodeCall& call, Symbol* node, Store& s, GenericVarType* result) {
    Materialise();
    pParamType pack = std::move(s.packs[static_cast<std::size_t>(call.pack)]);
    if (call.function->FixedArity) std::reverse(pack->Values.begin(), pack->Values.end());
    m_.RunNested(&CallFunctionContinuation, node, Borrowed(result), pack);
    m_.ReleasePack(std::move(pack));
  }
  [[gnu::noinline]] void InvokeUncompiled(const CodeCall& call, Symbol* node, Store& s, GenericVarType* result) {
    Materialise();
    pParamType pack = m_.NewPack();
    pack->Function = call.function;
    pack->DeclName = s.fn->names[static_cast<std::size_t>(call.name)].text;
    pack->Phase = m_.BlockDepth;
    for (auto i = static_cast<std::size_t>(call.argumentCount); i-- > 0;)
      pack->Values.push_back(std::move(s.vals[static_cast<std::size_t>(call.firstArg) + i]));
    m_.RunNested(&UncompiledCallContinuation, node, Borrowed(result), pack);
    m_.ReleasePack(std::move(pack));
  }
  // As the continuations fail it: with the call under way and its scope entered.
  [[gnu::noinline]] void WrongParameterCount(const CodeCall& call, Symbol* node, const Store& s) {
    Materialise();
    m_.CallStack.push_back(FunctionStackType{s.fn->names[static_cast<std::size_t>(call.name)].text, m_.CallDepth});
    m_.EnterScope();
    ReportRuntimeError(m_, node, "Wrong number of parameters");
  }

  void Loop();

  ParseMacro& m_;
  std::vector<Frame> frames_;
  std::vector<std::unique_ptr<Store>> stores_;
  std::unordered_map<const FuncListItem*, Entry> compiled_;
  Entry entry_;
  std::size_t materialised_ = 0;  // the frames from here up keep their records
};

void Machine::Loop() {
  Frame* frame = &frames_.back();
  CompiledFunction* fn = frame->fn;
  Store* s = frame->store;
  GenericVarType** R = s->regs.data();
  const CodeStep* pc = frame->pc;
  // After a call or a return: the frame on top is the one to run.
  auto reload = [&]() __attribute__((always_inline)) {
    frame = &frames_.back();
    fn = frame->fn;
    s = frame->store;
    R = s->regs.data();
    pc = frame->pc;
  };
  while (true) {
    const CodeStep& st = *pc++;
    switch (st.op) {
      case CodeOp::Fresh: {
        GenericVarType* value = &s->temps[static_cast<std::size_t>(st.target)];
        const int type = st.first >= 0 ? R[st.first]->Type : st.type;
        R[st.target] = value;
        MakeNew(*value, type);
        if (st.form == 1) {
          if (type == GenericVarType::kDouble) {
            value->Number = st.number;
          } else {
            value->AssignNumber(st.number);
          }
        }
        break;
      }
      case CodeOp::Number: {
        GenericVarType& r = *R[st.target];
        if (r.Type == GenericVarType::kDouble) {
          r.Number = st.number;
        } else {
          r.AssignNumber(st.number);
        }
        break;
      }
      case CodeOp::Text:
        R[st.target]->AssignText(fn->texts[static_cast<std::size_t>(st.entry)]);
        break;
      case CodeOp::Load: {
        if (const GenericVarType* first = First(*s, st.slot)) {
          Copy(*R[st.target], *first);
          break;
        }
        VarListItem* v = Find(*fn, st, *s);
        if (v == nullptr) {
          NotFound(*fn, st);
          return;
        }
        if (!v->Elements.empty()) Copy(*R[st.target], *v->Elements[0]);
        break;
      }
      case CodeOp::Negate:
        R[st.target]->Negate();
        break;
      case CodeOp::Not:
        R[st.target]->Not();
        break;
      case CodeOp::Binary:
        Apply(st.operation, *R[st.target], *R[st.second]);
        break;
      case CodeOp::Equal: {
        const bool truth = st.form == 0 ? R[st.first]->Equals(*R[st.second]) : R[st.first]->NotEquals(*R[st.second]);
        SetTruth(*R[st.target], truth);
        break;
      }
      case CodeOp::IncDec:
        if (!IncDec(st, *fn, *s)) return;
        break;
      case CodeOp::ReadElement:
        if (!ReadElement(st, *fn, *s)) return;
        break;
      case CodeOp::AssignFind: {
        VarListItem* v = Find(*fn, st, *s);
        if (v == nullptr) {
          NotFound(*fn, st);
          return;
        }
        const int type = v->Elements.empty() ? v->Type : v->Elements[0]->Type;
        GenericVarType* value = &s->temps[static_cast<std::size_t>(st.target)];
        R[st.target] = value;
        MakeNew(*value, type);
        break;
      }
      case CodeOp::AssignStore: {
        VarListItem* v = Find(*fn, st, *s);
        if (v == nullptr) {
          NotFound(*fn, st);
          return;
        }
        if (!v->Elements.empty() && st.operation != kNoOp) Apply(st.operation, *v->Elements[0], *R[st.first]);
        break;
      }
      case CodeOp::AssignBind: {
        VarListItem* v = Find(*fn, st, *s);
        if (v == nullptr) {
          NotFound(*fn, st);
          return;
        }
        s->aux[static_cast<std::size_t>(st.entry)] = v;
        break;
      }
      case CodeOp::AssignElement: {
        int n = 0;
        if (!ElementIndex(st, *R[st.second], n)) return;
        VarListItem* v = s->aux[static_cast<std::size_t>(st.entry)];
        auto& elements = v->Elements;
        const int type = elements.empty() ? v->Type : elements[0]->Type;
        while (elements.size() <= static_cast<std::size_t>(n)) elements.push_back(MakeGenericVar(type));
        if (st.operation != kNoOp) Apply(st.operation, *elements[static_cast<std::size_t>(n)], *R[st.first]);
        break;
      }
      case CodeOp::TestLeaf: {
        if ((st.form & 1) != 0) {
          GenericVarType* c = &s->temps[static_cast<std::size_t>(st.target)];
          R[st.target] = c;
          MakeNew(*c, GenericVarType::kDouble);
        }
        if (!Part(fn->parts[static_cast<std::size_t>(st.part)], *fn, *s)) return;
        const bool truth = IsTrue(*R[st.target]);
        if ((st.form & 2) == 0) {
          if (!truth) pc = fn->code.data() + st.jump;
        } else {
          if (m_.StopRequested()) return;
          if (truth) pc = fn->code.data() + st.jump;
        }
        break;
      }
      case CodeOp::LoopIfTrue:
        if (m_.StopRequested()) return;
        if (IsTrue(*R[st.first])) pc = fn->code.data() + st.jump;
        break;
      case CodeOp::Jump:
        pc = fn->code.data() + st.jump;
        break;
      case CodeOp::JumpIfFalse:
        if (!IsTrue(*R[st.first])) pc = fn->code.data() + st.jump;
        break;
      case CodeOp::EnterScope:
        m_.EnterScope();
        break;
      case CodeOp::LeaveScope:
        LeaveScope(*frame);
        break;
      case CodeOp::Declare: {
        const auto slot = static_cast<std::size_t>(st.slot);
        if (frame->lazy) {
          VarListItem& v = OwnRecord(*s, slot, st.type, fn->names[static_cast<std::size_t>(st.name)].text, st.node);
          if (v.Elements.size() == 1 && v.Elements[0] && v.Elements[0].use_count() == 1) {
            v.Elements[0]->Renew(st.type);
          } else {
            v.Elements.clear();
            v.Elements.push_back(m_.NewValue(st.type));
          }
          Bind(*s, slot, &v);
          break;
        }
        Materialise();
        m_.AddVariable(st.type, st.node, fn->names[static_cast<std::size_t>(st.name)].text, 1);
        Bind(*s, slot, m_.Variables().back().get());
        break;
      }
      case CodeOp::DeclareArray: {
        Materialise();
        const double size = R[st.first]->ToNumber();
        if (!(size < ParseMacro::kMaxArrayElements + 1.0)) {
          ReportRuntimeError(m_, st.node, "Array size " + MacroNumberText(size) + " out of range");
          return;
        }
        m_.AddVariable(st.type, nullptr, fn->names[static_cast<std::size_t>(st.name)].text, TruncateToInt(size));
        Bind(*s, static_cast<std::size_t>(st.slot), m_.Variables().back().get());
        break;
      }
      case CodeOp::BindInit: {
        VarListItem* v = s->vars[static_cast<std::size_t>(st.slot)];
        if (v->Elements.empty()) {
          pc = fn->code.data() + st.jump;
        } else {
          R[st.target] = v->Elements[0].get();
        }
        break;
      }
      case CodeOp::BinaryLeaf:
        if (!BinaryLeaf(st, *fn, *s)) return;
        break;
      case CodeOp::AssignLeaf:
        if (AssignNumber(st, *fn, *s)) break;
        if (!AssignLeaf(st, *fn, *s)) return;
        break;
      case CodeOp::AssignElementVar: {
        VarListItem* v = Find(*fn, st, *s);
        if (v == nullptr) {
          NotFound(*fn, st);
          return;
        }
        int n = 0;
        if (!IndexFrom(st, *fn, *s, n)) return;
        auto& elements = v->Elements;
        const int type = elements.empty() ? v->Type : elements[0]->Type;
        while (elements.size() <= static_cast<std::size_t>(n)) elements.push_back(MakeGenericVar(type));
        if (st.operation != kNoOp) Apply(st.operation, *elements[static_cast<std::size_t>(n)], *R[st.first]);
        break;
      }
      case CodeOp::AssignElementLeaf: {
        VarListItem* v = Find(*fn, st, *s);
        if (v == nullptr) {
          NotFound(*fn, st);
          return;
        }
        auto& elements = v->Elements;
        const int type = elements.empty() ? v->Type : elements[0]->Type;
        const CodeStep& part = fn->parts[static_cast<std::size_t>(st.part)];
        // The source into a new value of the element type: when it gives a
        // plain number, that value is a new double holding it.
        double x = 0;
        const bool number = TryNumber(part, *fn, *s, type, x);
        GenericVarType* q = &s->temps[static_cast<std::size_t>(st.first)];
        if (!number) {
          R[st.first] = q;
          MakeNew(*q, type);
          if (!Part(part, *fn, *s)) return;
        }
        int n = 0;
        // The source reads variables only, so the target found is the one to store into.
        if (!IndexFrom(st, *fn, *s, n)) return;
        while (elements.size() <= static_cast<std::size_t>(n)) elements.push_back(MakeGenericVar(type));
        if (st.operation == kNoOp) break;
        GenericVarType& e = *elements[static_cast<std::size_t>(n)];
        if (number) {
          if (e.Type == GenericVarType::kDouble && NumberOperation(st.operation, e.Number, x)) break;
          R[st.first] = q;
          MakeNew(*q, GenericVarType::kDouble);
          q->Number = x;
        }
        Apply(st.operation, e, *q);
        break;
      }
      case CodeOp::LoopStep: {
        // The count and the test that follow, on doubles; a value that is no
        // double leaves the rest to the steps themselves.
        GenericVarType* v = First(*s, st.slot);
        if (v == nullptr || v->Type != GenericVarType::kDouble) break;
        if (st.form == 0) [[likely]] {
          v->Number = static_cast<BinaryOp>(st.operation) == BinaryOp::Add ? SumOf(v->Number, st.number)
                                                                           : DifferenceOf(v->Number, st.number);
        } else {
          // An increment: its register takes the value before (i++) or after.
          if (st.form == 2) Copy(*R[st.target], *v);
          v->Number = SumOf(v->Number, st.number);
          if (st.form == 1) Copy(*R[st.target], *v);
        }
        ++pc;
        const CodeStep& test = *pc;
        GenericVarType& c = *R[test.target];
        const CodeStep& compare = fn->parts[static_cast<std::size_t>(test.part)];
        double x = 0;
        if (compare.op == CodeOp::BinaryLeaf ? !TryBinaryLeaf<1>(compare, *fn, *s, c.Type, x)
                                             : !TryNumber(compare, *fn, *s, c.Type, x))
          break;
        c.Number = x;
        c.Type = GenericVarType::kDouble;
        ++pc;
        if (m_.StopRequested()) return;
        if (IsTrueNumber(x)) pc = fn->code.data() + test.jump;
        break;
      }
      case CodeOp::Return:
        if (st.form >= 2) {
          const CodeStep& part = fn->parts[static_cast<std::size_t>(st.part)];
          double x = 0;
          // A new untyped value takes a number as a double does: it need
          // not be made when only the number counts.
          const int type = st.form == 3 ? GenericVarType::kDouble : R[st.first]->Type;
          if (st.first != 0 && TryNumber(part, *fn, *s, type, x)) {
            // The value the part ran into goes with the frame: only the
            // number it would hand on counts.
            R[0]->Number = x;
            R[0]->Type = GenericVarType::kDouble;
            if (!Leave()) return;
            reload();
            break;
          }
          if (st.form == 3) {
            R[st.first] = &s->temps[static_cast<std::size_t>(st.first)];
            MakeNew(*R[st.first], GenericVarType::kUntyped);
          }
          if (!Part(part, *fn, *s)) return;
        }
        if (st.form != 0 && st.first != 0) Copy(*R[0], *R[st.first]);
        if (!Leave()) return;
        reload();
        break;
      case CodeOp::End:
        if (!Leave()) return;
        reload();
        break;
      case CodeOp::Call: {
        const CodeCall& call = fn->calls[static_cast<std::size_t>(st.entry)];
        if (st.form != 1) {
          if (!Prepare(call, st.node, *s)) {
            ReportRuntimeError(m_, st.node, "Macro nesting too deep");
            return;
          }
          if (st.form == 0) break;
          if (st.form == 3) {
            for (int i = 0; i < st.count; ++i)
              if (!Argument(fn->arguments[static_cast<std::size_t>(st.part + i)], *fn, *s, st, i)) return;
          } else {
            for (int i = 0; i < st.count; ++i)
              if (!Part(fn->parts[static_cast<std::size_t>(st.part + i)], *fn, *s)) return;
          }
        }
        if (m_.StopRequested()) return;
        frame->pc = pc;
        if (Invoke(call, st.node, *s, R[st.target])) {
          reload();
        } else if (m_.Stopped()) {
          return;
        }
        break;
      }
      case CodeOp::Fail:
        ReportRuntimeError(m_, st.node, fn->texts[static_cast<std::size_t>(st.entry)]);
        return;
    }
  }
}

}  // namespace

bool RunMainCompiled(ParseMacro& macro) {
  GenericVarType result(AnsiString("main"));
  return RunMainCompiled(macro, result);
}

bool RunMainCompiled(ParseMacro& macro, GenericVarType& result) {
  const FuncListItem* main = macro.UserFunctions()->Find("main");
  if (main == nullptr) return false;
  Machine machine(macro);
  CompiledFunction* fn = machine.Compiled(main, true);
  if (fn == nullptr) return false;
  // What EnterFunctionContinuation and FunctionBodyContinuation do for the
  // run's first call; the body's statements run into the name's value.
  ++macro.CallDepth;
  macro.CallStack.push_back(FunctionStackType{"main", macro.CallDepth});
  machine.Run(fn, &result);
  return true;
}
