// Compiling a user function's Symbol tree into its steps (compiled_code.h).
// Each part below is the continuation of the same name turned into the steps
// of the work it would push, in the order it would run.
#include <algorithm>
#include <map>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "foundation/text_helpers.h"
#include "macro/compiled_code.h"
#include "macro/expression_forms.h"
#include "macro/generic_var.h"
#include "macro/parse_macro.h"

namespace {



// Thrown when the tree lacks a child the continuations would read, or nests
// too deep: the function then runs through the continuations.
struct NotCompiled {};

class Compiler {
 public:
  Compiler(ParseMacro& macro, CompiledFunction& out) : macro_(macro), out_(out) {}

  void Function(const FuncListItem& function, bool entry) {
    Symbol* declaration = function.Declaration;
    FindNames(declaration, function);
    // Estimates from the tree's size, above what pattern files and the usual
    // arithmetic need: room never touched costs no memory, and a list that
    // grows past its room is copied.
    out_.code.reserve(nodes_ / 8 + 16);
    out_.parts.reserve(nodes_ / 64 + 16);
    out_.arguments.reserve(nodes_ / 16 + 16);
    scopes_.emplace_back();
    if (!entry) {
      for (const ParamDefType& param : function.Params) Bind(param.Name, NewSlot());
    }
    for (int i = 0; i < declaration->ChildCount(); ++i) {
      Symbol* child = declaration->GetChild(static_cast<std::uint32_t>(i));
      if (child->Kind != symBlock) continue;
      BlockInto(child, 0, 0);
      if (entry) break;
    }
    Emit(CodeOp::End);
  }

 private:
  // ---- Tree access ----
  static Symbol* Child(Symbol* node, int i) {
    Symbol* child = node != nullptr ? node->GetChild(static_cast<std::uint32_t>(i)) : nullptr;
    if (child == nullptr) throw NotCompiled{};
    return child;
  }

  // ---- Emitting ----
  CodeStep& Emit(CodeOp op) {
    out_.code.push_back(CodeStep{op});
    return out_.code.back();
  }
  int Here() const { return static_cast<int>(out_.code.size()); }
  int NewRegister() {
    const int reg = top_++;
    out_.registers = std::max(out_.registers, top_);
    return reg;
  }
  int NewSlot() { return out_.slots++; }
  void Fresh(int reg, int type) {
    CodeStep& s = Emit(CodeOp::Fresh);
    s.target = reg;
    s.first = -1;
    s.type = TypeCode(type);
  }
  void FreshLike(int reg, int like) {
    CodeStep& s = Emit(CodeOp::Fresh);
    s.target = reg;
    s.first = like;
  }
  static std::uint8_t TypeCode(int type) {
    if (type < 0 || type > 255) throw NotCompiled{};
    return static_cast<std::uint8_t>(type);
  }
  void Fail(Symbol* node, const AnsiString& message) {
    CodeStep& s = Emit(CodeOp::Fail);
    s.entry = Text(message);
    s.node = node;
  }
  int Text(const AnsiString& text) {
    const auto [it, added] = textIndex_.try_emplace(text, static_cast<int>(out_.texts.size()));
    if (added) out_.texts.push_back(text);
    return it->second;
  }

  // ---- Names ----
  // One walk of the function's tree finds every name the function declares
  // (its parameters' included), the names declared by a declaration that is
  // the unbraced body of an if, else or loop (such a variable exists only when
  // that statement ran), and how many nodes the tree holds, so that the lists
  // of the compiled form are sized once.
  void FindNames(Symbol* root, const FuncListItem& function) {
    for (const ParamDefType& param : function.Params) declared_.insert(UpperCaseText(param.Name));
    // A node, the block it lies in, and where it lies: 0 anywhere, 1 as a
    // control statement's child, 2 in a declaration that is one.
    struct Item {
      Symbol* node;
      Symbol* block;
      std::uint8_t within;
    };
    std::vector<Item> work{{root, nullptr, 0}};
    while (!work.empty()) {
      auto [node, block, within] = work.back();
      work.pop_back();
      ++nodes_;
      Symbol* const first = node->FirstChild();
      if (node->Kind == symVarDecl) {
        if (within == 1) within = 2;
        if (block != nullptr) declaringBlocks_.insert(block);
      }
      if (node->Kind == symBlock) block = node;
      if (node->Kind == symVar) {
        if (Symbol* id = node->GetChild(0)) {
          AnsiString name = UpperCaseText(id->GetText());
          if (within == 2) sometimes_.insert(name);
          declared_.insert(std::move(name));
        }
      }
      // A control statement's children are its body's candidates; a
      // declaration's descendants keep their mark.
      const bool control =
          node->Kind == symStm || (node->Kind == symNormalStm && first != nullptr && first->Kind == symDo);
      const std::uint8_t mark = within == 2 ? 2 : control ? 1 : 0;
      // Last child first, so that the first is walked first: a statement
      // list nests to the right, and the stack stays as deep as the nesting.
      const std::size_t top = work.size();
      for (Symbol* child = first; child != nullptr; child = child->NextSibling())
        work.push_back(Item{child, block, mark});
      std::reverse(work.begin() + static_cast<std::ptrdiff_t>(top), work.end());
    }
  }
  bool Sometimes(const AnsiString& name) const {
    return !sometimes_.empty() && sometimes_.count(UpperCaseText(name)) != 0;
  }
  void Bind(const AnsiString& name, int slot) {
    if (Sometimes(name)) return;
    scopes_.back().emplace_back(name, slot);
  }
  // The step's variable: the slot of the newest visible declaration, else the name.
  void Variable(CodeStep& step, const AnsiString& name) {
    if (!Sometimes(name)) {
      for (auto scope = scopes_.rbegin(); scope != scopes_.rend(); ++scope) {
        for (auto it = scope->rbegin(); it != scope->rend(); ++it) {
          if (SameUpperCaseText(it->first, name)) {
            step.slot = it->second;
            step.name = NameIndex(name, true);
            return;
          }
        }
      }
    }
    step.slot = -1;
    step.name = NameIndex(name, !Sometimes(name));
  }
  int NameIndex(const AnsiString& name, bool cacheable) {
    AnsiString key;
    key.reserve(name.size() + 1);
    key += cacheable ? '1' : '0';
    key += name;
    const auto [it, added] = nameIndex_.try_emplace(std::move(key), static_cast<int>(out_.names.size()));
    if (!added) return it->second;
    CodeName entry;
    entry.text = name;
    entry.cacheable = cacheable;
    entry.local = declared_.count(UpperCaseText(name)) != 0;
    out_.names.push_back(std::move(entry));
    return it->second;
  }

  // ---- Statements ----
  void Nest(int depth) const {
    if (depth > kMaxCompileNesting) throw NotCompiled{};
  }

  // The statements run into register `result`, as the continuations hand the
  // one value down. A list nests to the right: walked, not recursed.
  void StatementList(Symbol* node, int depth, int result = 0) {
    while (node->Kind == symStmList) {
      if (node->ChildCount() == 0) return;
      Statement(Child(node, 0), depth, result);
      node = Child(node, 1);
    }
    Statement(Child(node, 0), depth, result);
  }

  void Statement(Symbol* node, int depth, int result) {
    Nest(depth);
    const int base = top_;
    Symbol* d = node->Kind == symStm ? Child(node, 0) : node;
    switch (d->Kind) {
      case symBlock:
        BlockInto(node, depth + 1, result);
        break;
      case symNormalStm:
        Normal(node, depth + 1, result);
        break;
      case symVarDecl:
        VarDecl(node, depth + 1);
        break;
      case symIf: {
        const int c = NewRegister();
        Symbol* condition = Child(node, 2);
        Symbol* then = Child(node, 4);
        Symbol* otherwise = node->ChildCount() > 5 ? Child(node, 6) : nullptr;
        const int test = Here();
        CodeStep leaf{CodeOp::End};
        if (LeafStep(condition, c, kAssignLevel, leaf)) {
          // The new condition value, its one-step evaluation and the test.
          out_.parts.push_back(leaf);
          CodeStep& s = Emit(CodeOp::TestLeaf);
          s.form = 1;
          s.target = c;
          s.part = static_cast<int>(out_.parts.size()) - 1;
        } else {
          Fresh(c, GenericVarType::kDouble);
          Expression(condition, c, kAssignLevel, depth + 1);
          Emit(CodeOp::JumpIfFalse).first = c;
        }
        const int jump = Here() - 1;
        (void)test;
        Statement(then, depth + 1, c);
        if (otherwise != nullptr) {
          const int skip = Here();
          Emit(CodeOp::Jump);
          out_.code[static_cast<std::size_t>(jump)].jump = Here();
          Statement(otherwise, depth + 1, c);
          out_.code[static_cast<std::size_t>(skip)].jump = Here();
        } else {
          out_.code[static_cast<std::size_t>(jump)].jump = Here();
        }
        break;
      }
      // A loop tests its condition before the first pass and again after
      // each pass, at the bottom, where the test leads back to the body.
      case symWhile: {
        const int c = NewRegister();
        Fresh(c, GenericVarType::kDouble);
        Symbol* condition = Child(node, 2);
        Symbol* body = Child(node, 4);
        const int test = Test(condition, c, false, depth + 1);
        const int top = Here();
        Statement(body, depth + 1, c);
        LoopTest(condition, c, top, depth + 1);
        out_.code[static_cast<std::size_t>(test)].jump = Here();
        break;
      }
      case symFor: {
        const int c = NewRegister();
        Fresh(c, GenericVarType::kDouble);
        Symbol* init = Child(node, 2);
        Symbol* condition = Child(node, 4);
        Symbol* step = Child(node, 6);
        Symbol* body = Child(node, 8);
        ForPart(init, c, depth + 1);
        Symbol* tested = condition->Kind == symArg && condition->ChildCount() == 0 ? nullptr : condition;
        const int test = Test(tested, c, false, depth + 1);
        const int top = Here();
        Statement(body, depth + 1, c);
        ForPart(step, c, depth + 1);
        LoopTest(tested, c, top, depth + 1);
        out_.code[static_cast<std::size_t>(test)].jump = Here();
        break;
      }
      default:
        break;
    }
    top_ = base;
  }

  // Evaluates the condition (none: nothing) into c and emits the jump: on
  // false, or with `loop` on true after reading the stop request. Gives the
  // jump's index, whose target the caller sets.
  int Test(Symbol* condition, int c, bool loop, int depth) {
    CodeStep leaf{CodeOp::End};
    if (condition != nullptr && LeafStep(condition, c, kAssignLevel, leaf)) {
      out_.parts.push_back(leaf);
      CodeStep& s = Emit(CodeOp::TestLeaf);
      s.form = loop ? 2 : 0;
      s.target = c;
      s.part = static_cast<int>(out_.parts.size()) - 1;
      return Here() - 1;
    }
    if (condition != nullptr) Expression(condition, c, kAssignLevel, depth);
    Emit(loop ? CodeOp::LoopIfTrue : CodeOp::JumpIfFalse).first = c;
    return Here() - 1;
  }

  // A loop's test at the bottom, which leads back to `top`. When the pass
  // ends by counting a variable by a number (i = i + k, i = i - k, i += k,
  // i -= k, i++, i--: a for loop's step, or the last statement of a while or
  // do body) and the test is one step, a LoopStep before the two counts on
  // the double and runs the test's number path at one dispatch.
  void LoopTest(Symbol* condition, int c, int top, int depth) {
    const int test = Test(condition, c, true, depth);
    out_.code[static_cast<std::size_t>(test)].jump = top;
    const int last = test - 1;
    if (last < top || out_.code[static_cast<std::size_t>(test)].op != CodeOp::TestLeaf) return;
    CodeStep count{CodeOp::LoopStep};
    if (!Counts(out_.code[static_cast<std::size_t>(last)], count)) return;
    // A jump to the test itself (the end of a branch that is the body) would
    // skip the last step; a jump to the last step now reaches the LoopStep
    // in its place, and nothing jumps past the test yet.
    for (int i = top; i < last; ++i)
      if (Jumps(out_.code[static_cast<std::size_t>(i)]) && out_.code[static_cast<std::size_t>(i)].jump == test) return;
    out_.code.insert(out_.code.begin() + last, count);
  }
  // The count that `step` is, in the LoopStep `count`: its variable, Add or
  // Subtract and the number; for an increment, its form and register too.
  bool Counts(const CodeStep& step, CodeStep& count) const {
    if (step.slot < 0) return false;
    const auto assign = static_cast<BinaryOp>(step.operation);
    BinaryOp by = BinaryOp::Assign;
    double number = 0;
    if (step.op == CodeOp::IncDec) {
      by = BinaryOp::Add;
      number = step.number;
      count.form = static_cast<std::uint8_t>(1 + step.form);
      count.target = step.target;
    } else if (step.op == CodeOp::AssignLeaf && step.operation != kNoOp) {
      const CodeStep& source = out_.parts[static_cast<std::size_t>(step.part)];
      if (assign == BinaryOp::Assign && source.op == CodeOp::BinaryLeaf && source.form == 0 &&
          source.slot == step.slot) {
        by = static_cast<BinaryOp>(source.operation);  // i = i + k
        number = source.number;
      } else if ((assign == BinaryOp::Add || assign == BinaryOp::Subtract) && source.op == CodeOp::Number &&
                 source.form == 0) {
        by = assign;  // i += k
        number = source.number;
      }
    }
    if (by != BinaryOp::Add && by != BinaryOp::Subtract) return false;
    count.operation = static_cast<std::uint8_t>(by);
    count.slot = step.slot;
    count.number = number;
    return true;
  }
  static bool Jumps(const CodeStep& step) {
    switch (step.op) {
      case CodeOp::TestLeaf:
      case CodeOp::LoopIfTrue:
      case CodeOp::Jump:
      case CodeOp::JumpIfFalse:
      case CodeOp::BindInit:
        return true;
      default:
        return false;
    }
  }

  void BlockInto(Symbol* node, int depth, int result) {
    Nest(depth);
    // A block that declares nothing of its own leaves nothing for its scope
    // to remove: entering and leaving it changes nothing anyone reads.
    const bool declares = node->Kind == symBlock ? declaringBlocks_.count(node) != 0 : Declares(Child(node, 1));
    if (declares) Emit(CodeOp::EnterScope);
    scopes_.emplace_back();
    StatementList(Child(node, 1), depth + 1, result);
    scopes_.pop_back();
    if (declares) Emit(CodeOp::LeaveScope);
  }

  // True when a declaration lies under `node` outside any block nested in it.
  static bool Declares(Symbol* node) {
    std::vector<Symbol*> work{node};
    while (!work.empty()) {
      Symbol* n = work.back();
      work.pop_back();
      if (n->Kind == symVarDecl) return true;
      if (n->Kind == symBlock) continue;
      for (int i = n->ChildCount(); i-- > 0;) work.push_back(n->GetChild(static_cast<std::uint32_t>(i)));
    }
    return false;
  }

  void ForPart(Symbol* node, int c, int depth) {
    if (node->Kind == symArg && node->ChildCount() == 0) return;
    Expression(node, c, kAssignLevel, depth);
  }

  void Normal(Symbol* node, int depth, int result) {
    Symbol* first = Child(node, 0);
    switch (first->Kind) {
      case symError:
      case symSemicolon:
        return;
      case symDo: {
        const int c = NewRegister();
        Fresh(c, GenericVarType::kDouble);
        Symbol* body = Child(node, 1);
        Symbol* condition = Child(node, 4);
        const int top = Here();
        Statement(body, depth + 1, c);
        LoopTest(condition, c, top, depth + 1);
        return;
      }
      case symReturn:
        if (node->ChildCount() > 2) {
          // Register 0 receives the call's result; any other is the value of
          // a condition, whose type is not the returned value's to take: the
          // value returned from a branch or a loop body is one of its own.
          const int value = result != 0 ? NewRegister() : result;
          CodeStep leaf{CodeOp::End};
          if (LeafStep(Child(node, 1), value, kAssignLevel, leaf)) {
            out_.parts.push_back(leaf);
            CodeStep& s = Emit(CodeOp::Return);
            s.form = value != result ? 3 : 2;
            s.first = value;
            s.part = static_cast<int>(out_.parts.size()) - 1;
            return;
          }
          if (value != result) Fresh(value, GenericVarType::kUntyped);
          Expression(Child(node, 1), value, kAssignLevel, depth + 1);
          CodeStep& s = Emit(CodeOp::Return);
          s.form = 1;
          s.first = value;
        } else {
          Emit(CodeOp::Return);
        }
        return;
      case symBlock:
        BlockInto(first, depth + 1, result);
        return;
      case symExpr:
        return;
      default:
        if (node->ChildCount() == 2) {
          Expression(first, result, kAssignLevel, depth + 1);
        } else {
          BlockInto(first, depth + 1, result);
        }
        return;
    }
  }

  void VarDecl(Symbol* node, int depth) {
    const int type = Child(Child(node, 0), 0)->Kind;
    Declare(Child(node, 1), type, depth);
    Symbol* list = Child(node, 2);
    while (list->ChildCount() != 0) {
      Declare(Child(list, 1), type, depth);
      list = Child(list, 2);
    }
  }

  void Declare(Symbol* var, int type, int depth) {
    const AnsiString name = Child(var, 0)->GetText();
    Symbol* bracket = Child(var, 1);
    const int slot = NewSlot();
    const int base = top_;
    if (bracket->ChildCount() > 0) {
      const int size = NewRegister();
      Fresh(size, GenericVarType::kDouble);
      Expression(Child(bracket, 1), size, kAssignLevel, depth + 1);
      CodeStep& s = Emit(CodeOp::DeclareArray);
      s.slot = slot;
      s.name = NameIndex(name, false);
      s.type = TypeCode(type);
      s.first = size;
      s.node = bracket;
    } else {
      CodeStep& s = Emit(CodeOp::Declare);
      s.slot = slot;
      s.name = NameIndex(name, false);
      s.type = TypeCode(type);
      s.node = bracket;
    }
    top_ = base;
    Bind(name, slot);
    if (var->ChildCount() > 2) {
      Symbol* init = Child(var, 3);
      const int element = NewRegister();
      const int bind = Here();
      CodeStep& s = Emit(CodeOp::BindInit);
      s.slot = slot;
      s.target = element;
      Expression(init, element, kAssignLevel, depth + 1);
      out_.code[static_cast<std::size_t>(bind)].jump = Here();
      top_ = base;
    }
  }

  // ---- Expressions ----
  // Evaluates `node` into register r as the level `from` would.
  void Expression(Symbol* node, int r, Level from, int depth) {
    Nest(depth);
    if (from == kAssignLevel && node->Kind == symExpr) return;  // a comma list evaluates to nothing
    const Level own = LevelOfKind(node->Kind);
    const Level level = own >= from ? own : kValueLevel;
    ++depth;
    switch (level) {
      case kAssignLevel:
        Assignment(node, r, depth);
        return;
      case kOrLevel:
        BinaryLevel(node, r, kOrLevel, kAndLevel, BinaryOp::Or, depth);
        return;
      case kAndLevel:
        BinaryLevel(node, r, kAndLevel, kEquateLevel, BinaryOp::And, depth);
        return;
      case kEquateLevel: {
        const int a = NewRegister();
        const int b = NewRegister();
        Fresh(a, GenericVarType::kUntyped);
        Fresh(b, GenericVarType::kUntyped);
        Symbol* left = Child(node, 0);
        Symbol* op = Child(node, 1);
        Symbol* right = Child(node, 2);
        Expression(left, a, kEquateLevel, depth);
        Expression(right, b, kCompareLevel, depth);
        CodeStep& s = Emit(CodeOp::Equal);
        s.form = op->Kind == symEqualEqual ? 0 : 1;
        s.target = r;
        s.first = a;
        s.second = b;
        top_ = a;
        return;
      }
      case kCompareLevel: {
        BinaryOp op = BinaryOp::Less;
        switch (Child(node, 1)->Kind) {
          case symLessEqual: op = BinaryOp::LessEqual; break;
          case symGreater: op = BinaryOp::Greater; break;
          case symGreaterEqual: op = BinaryOp::GreaterEqual; break;
          default: break;
        }
        BinaryLevel(node, r, kCompareLevel, kAddLevel, op, depth);
        return;
      }
      case kAddLevel:
        BinaryLevel(node, r, kAddLevel, kMultLevel,
                    Child(node, 1)->Kind == symPlus ? BinaryOp::Add : BinaryOp::Subtract, depth);
        return;
      case kMultLevel: {
        const int op = Child(node, 1)->Kind;
        BinaryLevel(node, r, kMultLevel, kUnaryLevel,
                    op == symDivide ? BinaryOp::Divide : op == symPercent ? BinaryOp::Modulo : BinaryOp::Multiply,
                    depth);
        return;
      }
      case kUnaryLevel:
        Unary(node, r, depth);
        return;
      case kArrayLevel: {
        Symbol* nameNode = Child(Child(node, 0), 0);
        Symbol* indexNode = Child(node, 2);
        if (Symbol* indexName = PlainRead(indexNode, kAssignLevel)) {
          // The index read and the element read in one step.
          CodeStep& s = Emit(CodeOp::ReadElement);
          s.target = r;
          s.form = 1;
          s.node = node;
          Variable(s, nameNode->GetText());
          OtherVariable(s, indexName, indexNode);
          return;
        }
        const int i = NewRegister();
        Fresh(i, GenericVarType::kDouble);
        Expression(indexNode, i, kAssignLevel, depth);
        CodeStep& s = Emit(CodeOp::ReadElement);
        s.target = r;
        s.second = i;
        s.node = node;
        Variable(s, nameNode->GetText());
        top_ = i;
        return;
      }
      case kValueLevel:
        Value(node, r, depth);
        return;
    }
  }

  // A number literal that `node` is when evaluated from level `from`; null for
  // anything else.
  static Symbol* NumberLiteral(Symbol* node, Level from) {
    const Level own = LevelOfKind(node->Kind);
    if (own >= from && own != kValueLevel) return nullptr;
    Symbol* first = node->GetChild(0);
    if (first == nullptr || (first->Kind != symDecLiteral && first->Kind != symFloatLiteral)) return nullptr;
    return first;
  }

  // The name that `node` reads when evaluated from level `from`, when it does
  // nothing else (a Value holding a name, not a call); null otherwise.
  static Symbol* PlainRead(Symbol* node, Level from) {
    const Level own = LevelOfKind(node->Kind);
    if (own >= from && own != kValueLevel) return nullptr;
    if (node->Kind != symValue || node->ChildCount() >= 3) return nullptr;
    Symbol* first = node->GetChild(0);
    if (first == nullptr || first->Kind != symId) return nullptr;
    return first;
  }

  // The one step that evaluates `node` from level `from` into r, when it is a
  // number, a plain variable read, an element read at an index read from a
  // plain variable, or an operation of two such operands, where either may
  // itself be an operation of this kind, in parentheses or of a tighter level
  // (its right value in a new register); false, with nothing emitted or
  // allocated, for anything else.
  bool LeafStep(Symbol* node, int r, Level from, CodeStep& out) {
    if (from == kAssignLevel && node->Kind == symExpr) return false;
    // A part within a part is run by a call within a call: the nesting is
    // bounded as the compiler's own.
    if (leafDepth_ > kMaxCompileNesting) return false;
    struct DepthScope {
      int& depth;
      explicit DepthScope(int& d) : depth(++d) {}
      ~DepthScope() { --depth; }
    } depthScope{leafDepth_};
    const Level own = LevelOfKind(node->Kind);
    if (own >= from && own != kValueLevel) {
      // An operator of its level.
    } else if (Symbol* first = node->GetChild(0); first != nullptr && first->Kind == symLeftParen) {
      // Evaluated as the expression within the parentheses.
      Symbol* inner = node->GetChild(1);
      return inner != nullptr && LeafStep(inner, r, kAssignLevel, out);
    }
    if (Symbol* number = NumberLiteral(node, from)) {
      out = CodeStep{CodeOp::Number};
      out.target = r;
      MacroTextToNumber(number->GetText(), out.number);
      return true;
    }
    if (own == kArrayLevel && from <= kArrayLevel && node->ChildCount() > 2) {
      // An element at an index read from a plain variable.
      Symbol* array = node->GetChild(0);
      Symbol* nameNode = array->GetChild(0);
      Symbol* indexNode = node->GetChild(2);
      Symbol* indexName = PlainRead(indexNode, kAssignLevel);
      if (nameNode == nullptr || indexName == nullptr) return false;
      out = CodeStep{CodeOp::ReadElement};
      out.target = r;
      out.form = 1;
      out.node = node;
      Variable(out, nameNode->GetText());
      OtherVariable(out, indexName, indexNode);
      return true;
    }
    if (Symbol* name = PlainRead(node, from)) {
      out = CodeStep{CodeOp::Load};
      out.target = r;
      out.node = node;
      Variable(out, name->GetText());
      return true;
    }
    Level self = kValueLevel;
    Level next = kValueLevel;
    BinaryOp op = BinaryOp::Add;
    if (!BinaryShape(node, from, self, next, op)) return false;
    Symbol* left = node->GetChild(0);
    Symbol* rightNode = node->GetChild(2);
    const int base = top_;
    const std::size_t parts = out_.parts.size();
    const std::size_t nodes = out_.nodes.size();
    // The left operand is evaluated into r itself, from this level.
    Symbol* leftName = PlainRead(left, self);
    CodeStep leftPart{CodeOp::End};
    if (leftName == nullptr && !LeafStep(left, r, self, leftPart)) return false;
    Symbol* rightName = PlainRead(rightNode, next);
    Symbol* rightNumber = rightName == nullptr ? NumberLiteral(rightNode, next) : nullptr;
    const int right = NewRegister();
    CodeStep rightPart{CodeOp::End};
    if (rightName == nullptr && rightNumber == nullptr && !LeafStep(rightNode, right, next, rightPart)) {
      // What the left operand's part added goes with it.
      top_ = base;
      out_.parts.resize(parts, CodeStep{CodeOp::End});
      out_.nodes.resize(nodes);
      return false;
    }
    out = CodeStep{CodeOp::BinaryLeaf};
    out.target = r;
    out.second = right;
    out.operation = static_cast<std::uint8_t>(op);
    out.node = left;
    if (leftName != nullptr) {
      Variable(out, leftName->GetText());
    } else {
      out.form = kLeftPart;
      out.first = static_cast<int>(out_.parts.size());
      out_.parts.push_back(leftPart);
    }
    if (rightPart.op != CodeOp::End) {
      out.form |= 2;
      out.part = static_cast<int>(out_.parts.size());
      out_.parts.push_back(rightPart);
    } else if (rightName != nullptr) {
      // The right read's errors name its own node.
      OtherVariable(out, rightName, rightNode);
      out.form |= 1;
    } else {
      MacroTextToNumber(rightNumber->GetText(), out.number);
    }
    return true;
  }

  // LeafStep for an argument, which may also be a text literal or a negated
  // number literal: the steps Value and Unary would emit, in one.
  bool ArgumentLeaf(Symbol* node, int r, CodeStep& out) {
    if (LeafStep(node, r, kAssignLevel, out)) return true;
    const Level own = LevelOfKind(node->Kind);
    if (node->Kind == symValue) {
      Symbol* first = node->GetChild(0);
      if (first == nullptr || first->Kind != symStringLiteral) return false;
      out = CodeStep{CodeOp::Text};
      out.target = r;
      out.entry = Text(LiteralText(first->GetText()));
      return true;
    }
    if (own != kUnaryLevel || node->ChildCount() < 2) return false;
    Symbol* sign = node->GetChild(0);
    Symbol* operand = node->GetChild(1);
    if (sign == nullptr || sign->Kind != symMinus || operand == nullptr) return false;
    Symbol* number = NumberLiteral(operand, kUnaryLevel);
    if (number == nullptr) return false;
    out = CodeStep{CodeOp::Number};
    out.target = r;
    out.form = 1;
    MacroTextToNumber(number->GetText(), out.number);
    return true;
  }

  // The levels and operation of a two-operand node reached from level `from`.
  static bool BinaryShape(Symbol* node, Level from, Level& self, Level& next, BinaryOp& op) {
    const Level own = LevelOfKind(node->Kind);
    if (own < from || node->ChildCount() < 3) return false;
    const int opKind = node->GetChild(1)->Kind;
    switch (own) {
      case kOrLevel: self = kOrLevel; next = kAndLevel; op = BinaryOp::Or; return true;
      case kAndLevel: self = kAndLevel; next = kEquateLevel; op = BinaryOp::And; return true;
      case kCompareLevel:
        self = kCompareLevel;
        next = kAddLevel;
        op = opKind == symLessEqual      ? BinaryOp::LessEqual
             : opKind == symGreater      ? BinaryOp::Greater
             : opKind == symGreaterEqual ? BinaryOp::GreaterEqual
                                         : BinaryOp::Less;
        return true;
      case kAddLevel:
        self = kAddLevel;
        next = kMultLevel;
        op = opKind == symPlus ? BinaryOp::Add : BinaryOp::Subtract;
        return true;
      case kMultLevel:
        self = kMultLevel;
        next = kUnaryLevel;
        op = opKind == symDivide ? BinaryOp::Divide : opKind == symPercent ? BinaryOp::Modulo : BinaryOp::Multiply;
        return true;
      default:
        return false;
    }
  }

  // The step's other variable: the plain read `name` (of an index, or a
  // right operand), whose errors name `node`.
  void OtherVariable(CodeStep& s, Symbol* name, Symbol* node) {
    CodeStep other{CodeOp::Load};
    Variable(other, name->GetText());
    s.other.slot = other.slot;
    s.other.name = other.name;
    s.entry = static_cast<int>(out_.nodes.size());
    out_.nodes.push_back(node);
  }

  void BinaryLevel(Symbol* node, int r, Level self, Level next, BinaryOp op, int depth) {
    {
      const int base = top_;
      CodeStep leaf{CodeOp::End};
      if (LeafStep(node, r, self, leaf) && leaf.op == CodeOp::BinaryLeaf) {
        out_.code.push_back(leaf);
        top_ = base;
        return;
      }
      top_ = base;
    }
    const int right = NewRegister();
    Symbol* left = Child(node, 0);
    Symbol* rightNode = Child(node, 2);
    // A literal right operand reads nothing the left one can change: its new
    // value takes the literal at once.
    Symbol* literal = NumberLiteral(rightNode, next);
    FreshLike(right, r);
    if (literal != nullptr) {
      double x = 0;
      MacroTextToNumber(literal->GetText(), x);
      out_.code.back().form = 1;
      out_.code.back().number = x;
    }
    Expression(left, r, self, depth);
    if (literal == nullptr) Expression(rightNode, right, next, depth);
    CodeStep& s = Emit(CodeOp::Binary);
    s.operation = static_cast<std::uint8_t>(op);
    s.target = r;
    s.second = right;
    top_ = right;
  }

  void Unary(Symbol* node, int r, int depth) {
    Symbol* first = Child(node, 0);
    switch (first->Kind) {
      case symMinus:
        Expression(Child(node, 1), r, kUnaryLevel, depth);
        Emit(CodeOp::Negate).target = r;
        return;
      case symNot:
        Expression(Child(node, 1), r, kUnaryLevel, depth);
        Emit(CodeOp::Not).target = r;
        return;
      case symPlus:
        Expression(Child(node, 1), r, kUnaryLevel, depth);
        return;
      case symPlusPlus:
      case symMinusMinus: {
        CodeStep& s = Emit(CodeOp::IncDec);
        s.target = r;
        s.number = first->Kind == symPlusPlus ? 1 : -1;
        s.node = node;
        Variable(s, Child(Child(node, 1), 0)->GetText());
        return;
      }
      case symValue: {
        const AnsiString name = Child(first, 0)->GetText();
        const bool down = Child(node, 1)->Kind == symMinusMinus;
        CodeStep& s = Emit(CodeOp::IncDec);
        s.form = 1;
        s.target = r;
        s.number = down ? -1 : 1;
        s.node = node;
        Variable(s, name);
        return;
      }
      default:
        return;
    }
  }

  void Value(Symbol* node, int r, int depth) {
    Symbol* first = Child(node, 0);
    switch (first->Kind) {
      case symDecLiteral:
      case symFloatLiteral: {
        double x = 0;
        MacroTextToNumber(first->GetText(), x);
        CodeStep& s = Emit(CodeOp::Number);
        s.target = r;
        s.number = x;
        return;
      }
      case symStringLiteral: {
        const int text = Text(LiteralText(first->GetText()));
        CodeStep& s = Emit(CodeOp::Text);
        s.target = r;
        s.entry = text;
        return;
      }
      case symLeftParen:
        Expression(Child(node, 1), r, kAssignLevel, depth);
        return;
      case symId:
        if (node->ChildCount() >= 3) {
          Call(node, first, r, depth);
          return;
        }
        [[fallthrough]];
      default: {
        CodeStep& s = Emit(CodeOp::Load);
        s.target = r;
        s.node = node;
        Variable(s, first->GetText());
        return;
      }
    }
  }

  void Assignment(Symbol* node, int r, int depth) {
    (void)r;  // an assignment leaves the value it is evaluated into alone
    Symbol* target = Child(node, 0);
    const bool plain = target->Kind == symValue;
    const AnsiString name = plain ? Child(target, 0)->GetText() : Child(Child(target, 0), 0)->GetText();
    Symbol* op = Child(node, 1);
    Symbol* source = Child(node, 2);
    const int q = NewRegister();
    std::uint8_t code = kNoOp;
    switch (op->Kind) {
      case symAssign: code = static_cast<std::uint8_t>(BinaryOp::Assign); break;
      case symPlusAssign:
        // "%=" shares the kind of "+=" and computes the remainder.
        code = static_cast<std::uint8_t>(op->GetText() == "%=" ? BinaryOp::Modulo : BinaryOp::Add);
        break;
      case symMinusAssign: code = static_cast<std::uint8_t>(BinaryOp::Subtract); break;
      case symTimesAssign: code = static_cast<std::uint8_t>(BinaryOp::Multiply); break;
      case symDivideAssign: code = static_cast<std::uint8_t>(BinaryOp::Divide); break;
      default: break;
    }
    // A plain target with a one-step source: finding the target, the source
    // and the store in one step.
    CodeStep leaf{CodeOp::End};
    if (plain && LeafStep(source, q, kAssignLevel, leaf)) {
      out_.parts.push_back(leaf);
      CodeStep& s = Emit(CodeOp::AssignLeaf);
      s.operation = code;
      s.first = q;
      s.part = static_cast<int>(out_.parts.size()) - 1;
      s.node = target;
      Variable(s, name);
      top_ = q;
      return;
    }
    // An element at an index read from a plain variable, with a one-step
    // source: the same in one step.
    Symbol* indexName = plain ? nullptr : PlainRead(Child(target, 2), kAssignLevel);
    if (indexName != nullptr && LeafStep(source, q, kAssignLevel, leaf)) {
      out_.parts.push_back(leaf);
      CodeStep& s = Emit(CodeOp::AssignElementLeaf);
      s.operation = code;
      s.first = q;
      s.part = static_cast<int>(out_.parts.size()) - 1;
      s.node = target;
      Variable(s, name);
      OtherVariable(s, indexName, Child(target, 2));
      top_ = q;
      return;
    }
    {
      CodeStep& s = Emit(CodeOp::AssignFind);
      s.target = q;
      s.node = target;
      Variable(s, name);
    }
    Expression(source, q, kAssignLevel, depth);
    if (plain) {
      CodeStep& s = Emit(CodeOp::AssignStore);
      s.operation = code;
      s.first = q;
      s.node = target;
      Variable(s, name);
    } else if (indexName != nullptr) {
      // Finding the target, reading the index and storing in one step.
      CodeStep& s = Emit(CodeOp::AssignElementVar);
      s.operation = code;
      s.first = q;
      s.node = target;
      Variable(s, name);
      OtherVariable(s, indexName, Child(target, 2));
    } else {
      const int aux = out_.auxSlots++;
      {
        CodeStep& s = Emit(CodeOp::AssignBind);
        s.entry = aux;
        s.node = target;
        Variable(s, name);
      }
      const int index = NewRegister();
      Fresh(index, GenericVarType::kDouble);
      Expression(Child(target, 2), index, kAssignLevel, depth);
      CodeStep& s = Emit(CodeOp::AssignElement);
      s.operation = code;
      s.first = q;
      s.second = index;
      s.entry = aux;
      s.node = target;
    }
    top_ = q;
  }

  void Call(Symbol* node, Symbol* id, int r, int depth) {
    const AnsiString name = id->GetText();
    const FuncListItem* f = macro_.FindFunction(name, nullptr);
    if (f == nullptr) {
      Fail(node, "Function " + name + " not found");
      return;
    }
    CodeCall call;
    call.function = f;
    call.name = NameIndex(name, true);
    // The arguments are needed while the call compiles: they make a stack
    // with those of the calls within them.
    const std::size_t argumentBase = arguments_.size();
    struct ArgumentScope {
      std::vector<Symbol*>& list;
      std::size_t base;
      ~ArgumentScope() { list.resize(base); }
    } argumentScope{arguments_, argumentBase};
    if (!AppendCallArguments(node, arguments_)) throw NotCompiled{};
    call.argumentCount = static_cast<int>(arguments_.size() - argumentBase);
    const auto n = static_cast<std::size_t>(call.argumentCount);
    if (f->FixedArity && n > f->Params.size()) {
      Fail(node, "To few parameters for function " + name);
      return;
    }
    if (f->Declaration != nullptr) {
      Symbol* parent = node->GetParent();
      call.declaring = parent != nullptr ? parent->GetParent() : nullptr;
    }
    call.firstArg = top_;
    const int firstArg = call.firstArg;
    for (std::size_t i = 0; i < n; ++i) NewRegister();
    // A built-in's pack lives from its call's preparation to the call; calls
    // in its arguments come and go in between, so the slots nest as a stack.
    const int packBase = packTop_;
    if (f->Declaration == nullptr) {
      call.pack = packTop_++;
      out_.packSlots = std::max(out_.packSlots, packTop_);
    }
    struct PackScope {
      int& top;
      int base;
      ~PackScope() { top = base; }
    } packScope{packTop_, packBase};
    // Calls of a built-in alike in all but their arguments share one record:
    // a built-in's call needs nothing that tells them apart.
    int index = static_cast<int>(out_.calls.size());
    if (f->Declaration == nullptr) {
      const auto [it, added] =
          builtinCalls_.try_emplace(std::make_tuple(f, call.name, call.argumentCount, call.firstArg, call.pack), index);
      index = it->second;
      if (added) out_.calls.push_back(call);
    } else {
      out_.calls.push_back(call);
    }
    {
      CodeStep& s = Emit(CodeOp::Call);
      s.target = r;
      s.entry = index;
      s.node = node;
      // Nothing runs between preparing and calling (a built-in that reads its
      // arguments itself, or none to evaluate): one step does both.
      if (!f->FixedArity || n == 0) {
        s.form = 2;
        top_ = firstArg;
        return;
      }
    }
    if (f->FixedArity) {
      // The arguments run last first, each into the value of its parameter.
      // Arguments of one step each run within the call's step.
      leaves_.clear();
      for (std::size_t i = n; i-- > 0;) {
        CodeStep leaf{CodeOp::End};
        if (!ArgumentLeaf(arguments_[argumentBase + i], firstArg + static_cast<int>(i), leaf)) break;
        leaves_.push_back(leaf);
      }
      if (leaves_.size() == n && n > 0) {
        CodeStep& prepare = out_.code.back();
        prepare.count = static_cast<int>(n);
        const bool simple = std::all_of(leaves_.begin(), leaves_.end(), [](const CodeStep& leaf) {
          return leaf.op == CodeOp::Number || leaf.op == CodeOp::Text || leaf.op == CodeOp::Load;
        });
        if (simple) {
          prepare.form = 3;
          prepare.part = static_cast<int>(out_.arguments.size());
          for (const CodeStep& leaf : leaves_) {
            CodeArgument& argument = out_.arguments.emplace_back();
            argument.op = leaf.op;
            argument.reg = leaf.target;
            if (leaf.op == CodeOp::Number) {
              argument.negate = leaf.form == 1;
              argument.number = leaf.number;
            } else if (leaf.op == CodeOp::Text) {
              argument.text = leaf.entry;
            } else {
              argument.variable.slot = leaf.slot;
              argument.variable.name = leaf.name;
            }
          }
        } else {
          prepare.form = 2;
          prepare.part = static_cast<int>(out_.parts.size());
          out_.parts.insert(out_.parts.end(), leaves_.begin(), leaves_.end());
        }
        top_ = firstArg;
        return;
      }
      top_ = firstArg + static_cast<int>(n);
      for (std::size_t i = n; i-- > 0;)
        Expression(arguments_[argumentBase + i], firstArg + static_cast<int>(i), kAssignLevel, depth);
    }
    CodeStep& s = Emit(CodeOp::Call);
    s.form = 1;
    s.target = r;
    s.entry = index;
    s.node = node;
    top_ = firstArg;
  }

  ParseMacro& macro_;
  CompiledFunction& out_;
  int top_ = 1;
  int packTop_ = 0;  // the built-in packs of the calls under way
  std::vector<std::vector<std::pair<AnsiString, int>>> scopes_;
  std::unordered_set<std::string> sometimes_;
  std::unordered_set<std::string> declared_;
  std::unordered_map<std::string, int> nameIndex_;  // '1' or '0' (cacheable) and the name as written
  std::unordered_map<std::string, int> textIndex_;
  std::unordered_set<const Symbol*> declaringBlocks_;  // blocks holding a declaration outside any block nested in them
  std::size_t nodes_ = 0;  // the function's nodes
  std::map<std::tuple<const FuncListItem*, int, int, int, int>, int> builtinCalls_;  // shared call records
  std::vector<Symbol*> arguments_;  // the arguments of the calls being compiled
  std::vector<CodeStep> leaves_;  // a call's one-step arguments, while they are gathered
  int leafDepth_ = 0;  // LeafStep's nesting
};

}  // namespace

bool AppendCallArguments(Symbol* call, std::vector<Symbol*>& out) {
  if (call->ChildCount() != 4) return true;
  const std::size_t base = out.size();
  Symbol* current = call->GetChild(2);
  while (current != nullptr) {
    Symbol* argument = current;
    if (current->Kind == symExpr) {
      argument = current->GetChild(2);
      current = current->GetChild(0);
      if (argument == nullptr || current == nullptr) return false;
    }
    out.push_back(argument);
    if (argument == current) break;
  }
  if (current == nullptr) return false;
  std::reverse(out.begin() + static_cast<std::ptrdiff_t>(base), out.end());
  return true;
}

std::unique_ptr<CompiledFunction> CompileFunction(ParseMacro& macro, const FuncListItem& function, bool entry) {
  if (function.Declaration == nullptr) return nullptr;
  auto out = std::make_unique<CompiledFunction>();
  out->function = &function;
  out->entry = entry;
  try {
    Compiler(macro, *out).Function(function, entry);
  } catch (const NotCompiled&) {
    return nullptr;
  }
  return out;
}
