#include "macro/tokenizer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <cmath>
#include <string_view>

#include "foundation/number_text.h"
#include "macro/macro_ast.h"
#include "macro/symbol.h"

namespace {

// A step that has more to do after this one (its record stays on the stack).
constexpr bool kMore = false;
// A step past the last: the record is done.
constexpr bool kDone = true;

unsigned LineOf(const MacroAstNode* node) { return static_cast<unsigned>(node->line); }
unsigned ColumnOf(const MacroAstNode* node) { return static_cast<unsigned>(node->column); }

// Symbols made at `node`'s position.
Symbol* Construct(Symbol* parent, int kind, const MacroAstNode* node) {
  return SymbolMaker::Construct(parent, kind, LineOf(node), ColumnOf(node));
}
Symbol* Keyword(Symbol* parent, int kind, const MacroAstNode* node) {
  return SymbolMaker::Keyword(parent, kind, LineOf(node), ColumnOf(node));
}

// A keyword on the line of `lineNode` (a name's own node), with `node`'s column.
Symbol* KeywordOnLine(Symbol* parent, int kind, const MacroAstNode* lineNode, const MacroAstNode* node) {
  const MacroAstNode* at = lineNode != nullptr ? lineNode : node;
  return SymbolMaker::Keyword(parent, kind, LineOf(at), ColumnOf(node));
}

// The part of a node made from `node`'s position.
SymbolPart Part(int kind, std::string_view text, const MacroAstNode* node) {
  return {kind, text, LineOf(node), ColumnOf(node)};
}

// Adds a construct with its first terminals, made in one go from `node`'s
// position.
Symbol* AddWith(Symbol* parent, int kind, const MacroAstNode* node, std::initializer_list<SymbolPart> leaves) {
  return SymbolMaker::WithLeaves(parent, Part(kind, "", node), leaves);
}

// "Value" [ a terminal of kind `kind` holding `text` ], at `node`'s position.
void ValueOf(Symbol* parent, int kind, std::string_view text, const MacroAstNode* node) {
  if (ColumnOf(node) == 0)
    SymbolMaker::WithTextLeaf(parent, symValue, kind, text, LineOf(node));
  else
    AddWith(parent, symValue, node, {Part(kind, text, node)});
}

std::string_view NodeText(const MacroAstNode* node) { return AstTextView(node); }

// Room for the text of a constant.
struct ConstantBuffer {
  char chars[64];
};

std::string_view Copied(const AnsiString& text, ConstantBuffer& buffer) {
  const std::size_t size = std::min(text.size(), sizeof buffer.chars);
  std::memcpy(buffer.chars, text.data(), size);
  return {buffer.chars, size};
}

// Writes the decimal digits of `whole` with a point before the last `decimals` of
// them (and zeros before, as needed), after a minus sign when `negative`.
std::string_view DecimalText(std::uint64_t whole, int decimals, bool negative, ConstantBuffer& buffer) {
  char digits[24];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole != 0);
  char* out = buffer.chars;
  if (negative) *out++ = '-';
  if (count <= decimals) {
    *out++ = '0';
    *out++ = '.';
    for (int i = count; i < decimals; ++i) *out++ = '0';
  }
  for (int i = count - 1; i >= 0; --i) {
    *out++ = digits[i];
    if (i == decimals && i > 0 && count > decimals) *out++ = '.';
  }
  return {buffer.chars, static_cast<std::size_t>(out - buffer.chars)};
}

// The text of a constant, as GeneralNumberText(value, 15) gives it. A number that
// its shortest exact form writes in at most 15 digits rounds to just those
// digits at 15 (the next 15-digit neighbours lie farther off than the double's
// own error), so that form is laid out directly; the few others, and those that
// come out in exponent form, go the general way.
//
// Most constants are short decimals: the first count of decimals d for which the
// value times 10^d is a whole number m below 10^15 whose quotient m / 10^d (both
// exact doubles, so the quotient is rounded once) gives the value back is the
// shortest exact form, and its digits are those of m.
std::string_view ConstantText(double value, ConstantBuffer& buffer) {
  constexpr int kPrecision = 15;
  const double magnitude = std::fabs(value);
  if (value == 0 && !std::signbit(value)) return "0";
  if (!std::isfinite(value) || magnitude < 0.00001) return Copied(GeneralNumberText(value, kPrecision), buffer);
  static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,
                                            1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19,
                                            1e20, 1e21, 1e22};
  constexpr double kDigitLimit = 1e15;
  for (int decimals = 0; decimals <= 22; ++decimals) {
    const double scaled = magnitude * kPowersOfTen[decimals];
    if (scaled >= kDigitLimit) break;
    const double whole = std::nearbyint(scaled);
    if (whole / kPowersOfTen[decimals] == magnitude)
      return DecimalText(static_cast<std::uint64_t>(whole), decimals, value < 0, buffer);
  }

  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific);
  const std::string_view shortest(text, static_cast<std::size_t>(result.ptr - text));
  const std::size_t e = shortest.find('e');
  if (result.ec != std::errc() || e == std::string_view::npos)
    return Copied(GeneralNumberText(value, kPrecision), buffer);
  char digits[32];
  std::size_t count = 0;
  for (std::size_t i = 0; i < e; ++i) {
    if (shortest[i] == '.') continue;
    if (count == kPrecision) return Copied(GeneralNumberText(value, kPrecision), buffer);
    digits[count++] = shortest[i];
  }
  int exponent = 0;
  const char* exponentBegin = shortest.data() + e + 1;
  if (*exponentBegin == '+') ++exponentBegin;
  std::from_chars(exponentBegin, shortest.data() + shortest.size(), exponent);
  if (exponent >= kPrecision) return Copied(GeneralNumberText(value, kPrecision), buffer);

  AnsiString out;
  if (value < 0) out += '-';
  if (exponent < 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-exponent - 1), '0');
    out.append(digits, count);
    return Copied(out, buffer);
  }
  const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
  if (count <= integerDigits) {
    out.append(digits, count);
    out.append(integerDigits - count, '0');
  } else {
    out.append(digits, integerDigits);
    out += '.';
    out.append(digits + integerDigits, count - integerDigits);
  }
  return Copied(out, buffer);
}

bool IsNull(const MacroAstNode* node) { return node != nullptr && node->kind == astNull; }

// The two-operand operators: the construct and the operator's terminal, whose
// text is its kind's name but for "%=".
struct BinaryForm {
  std::int8_t construct;  // 0 for a kind that is no two-operand operator
  std::int8_t op;
};

constexpr int kKindCount = 61;

constexpr std::array<BinaryForm, kKindCount> MakeBinaryForms() {
  std::array<BinaryForm, kKindCount> forms{};
  forms[astMultiply] = {symOpMult, symTimes};
  forms[astDivide] = {symOpMult, symDivide};
  forms[astModulo] = {symOpMult, symPercent};
  forms[astAdd] = {symOpAdd, symPlus};
  forms[astSubtract] = {symOpAdd, symMinus};
  forms[astLess] = {symOpCompare, symLess};
  forms[astGreater] = {symOpCompare, symGreater};
  forms[astLessEqual] = {symOpCompare, symLessEqual};
  forms[astGreaterEqual] = {symOpCompare, symGreaterEqual};
  forms[astEqual] = {symOpEquate, symEqualEqual};
  forms[astNotEqual] = {symOpEquate, symNotEqual};
  forms[astAnd] = {symOpAnd, symAndAnd};
  forms[astOr] = {symOpOr, symOrOr};
  forms[astAssign] = {symOpAssign, symAssign};
  forms[astAddAssign] = {symOpAssign, symPlusAssign};
  forms[astSubtractAssign] = {symOpAssign, symMinusAssign};
  forms[astMultiplyAssign] = {symOpAssign, symTimesAssign};
  forms[astDivideAssign] = {symOpAssign, symDivideAssign};
  // There is no kind of its own for "%=": it shares the kind of "+=" and keeps its
  // text for the rebuilt source, so the interpreter runs it as "+=".
  forms[astModuloAssign] = {symOpAssign, symPlusAssign};
  return forms;
}

constexpr std::array<BinaryForm, kKindCount> kBinaryForms = MakeBinaryForms();

// The keyword terminal of a type node; 0 for any other node.
constexpr int TypeKeywordOf(int kind) {
  switch (kind) {
    case astVarDouble: return symDouble;
    case astVarObject: return symObject;
    case astVarSelection: return symSelection;
    case astVarPoint: return symPoint;
    case astVarString: return symString;
    case astVarColor: return symColortype;
    case astVarLine: return symLinetype;
    case astVarPattern: return symPatterntype;
    default: return 0;
  }
}

// Converts a node whose symbols are all made at once, with no parts of its own
// left to convert: a constant, a string, a variable, a name or a type. False
// (nothing made) for any other node.
bool ConvertLeaf(const MacroAstNode* node, Symbol* parent) {
  switch (node->kind) {
    case astConstant: {
      ConstantBuffer buffer;
      ValueOf(parent, symDecLiteral, ConstantText(AstNumber(node), buffer), node);
      return true;
    }
    case astString:
      ValueOf(parent, symStringLiteral, NodeText(node), node);
      return true;
    case astVar:
      // A variable used in an expression: its name stands on the line of the
      // variable's node, not of the name's own.
      ValueOf(parent, symId, NodeText(node->first), node);
      return true;
    case astIdentifier:
      SymbolMaker::Node(parent, symId, NodeText(node), LineOf(node), ColumnOf(node));
      return true;
    case astVarDouble:
    case astVarObject:
    case astVarSelection:
    case astVarPoint:
    case astVarString:
    case astVarColor:
    case astVarLine:
    case astVarPattern: {
      const int keyword = TypeKeywordOf(node->kind);
      AddWith(parent, symType, node, {Part(keyword, SymbolKindText(keyword), node)});
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

// The stack is made with room for the nesting of a usual statement, so that
// converting one takes one allocation rather than one for each doubling.
constexpr std::size_t kUsualDepth = 16;

Tokenizer::Tokenizer(MacroAstNode* first, Symbol* root, bool release) : release_(release) {
  stack_.reserve(kUsualDepth);
  Push(first, root);
  while (!stack_.empty()) {
    if (Step(stack_.size() - 1)) stack_.pop_back();
  }
}

Tokenizer::Tokenizer(TokenMode mode, MacroAstNode* node, Symbol* parent) {
  stack_.reserve(kUsualDepth);
  PushMode(mode, node, parent);
  while (!stack_.empty()) {
    if (Step(stack_.size() - 1)) stack_.pop_back();
  }
}

void Tokenizer::Push(MacroAstNode* node, Symbol* parent) {
  if (node == nullptr || ConvertLeaf(node, parent)) return;
  PushMode(TokenMode::ByKind, node, parent);
}

void Tokenizer::PushMode(TokenMode mode, MacroAstNode* node, Symbol* parent) {
  Token& token = stack_.emplace_back();
  token.Node = node;
  token.Parent = parent;
  token.Mode = mode;
}

bool Tokenizer::Continue(std::size_t index, MacroAstNode* node, Symbol* parent, TokenMode mode) {
  if (node == nullptr) return kDone;
  if (mode == TokenMode::ByKind && ConvertLeaf(node, parent)) return kDone;
  Token& token = stack_[index];
  token.Step = 0;
  token.Mode = mode;
  token.Node = node;
  token.Parent = parent;
  token.Construct = nullptr;
  token.Inner = nullptr;
  token.Head = nullptr;
  token.ListHead = nullptr;
  return kMore;
}

// Every step below reads its record afresh and pushes, if at all, as its last
// action: a push may move the stack's storage. A record in mode ByKind is
// dispatched on its node's kind, any other on its mode, in one switch: the
// modes' values lie above the kinds.
bool Tokenizer::Step(std::size_t index) {
  Token& token = stack_[index];
  MacroAstNode* node = token.Node;
  if (node == nullptr) return kDone;
  const int step = token.Step++;
  Symbol* parent = token.Parent;
  int what = static_cast<int>(token.Mode);
  if (token.Mode == TokenMode::ByKind) what = node->kind >= 0 && node->kind < kKindCount ? node->kind : -1;
  if (what >= 0 && what < kKindCount && kBinaryForms[what].construct != 0) {
    const BinaryForm form = kBinaryForms[what];
    if (step == 0) {
      token.Construct = Construct(parent, form.construct, node);
      Push(node->first, token.Construct);
      return kMore;
    }
    if (step == 1) {
      Symbol* construct = token.Construct;
      if (what == astModuloAssign)
        SymbolMaker::Node(construct, form.op, "%=", LineOf(node), ColumnOf(node));
      else
        Keyword(construct, form.op, node);
      return Continue(index, node->second, construct);
    }
    return kDone;
  }

  switch (what) {
    case astConstant:
    case astString:
    case astVar:
    case astIdentifier:
    case astVarDouble:
    case astVarObject:
    case astVarSelection:
    case astVarPoint:
    case astVarString:
    case astVarColor:
    case astVarLine:
    case astVarPattern:
      // Leaves convert as they are reached (Push, Continue); a record holds one
      // only when the conversion starts with it.
      if (step == 0) ConvertLeaf(node, parent);
      return kDone;

    case astFunctionCall: {
      // The name and the parentheses stand on the line of the name's own node.
      MacroAstNode* name = node->first;
      if (step == 0) {
        const MacroAstNode* at = name != nullptr ? name : node;
        Symbol* value = SymbolMaker::WithLeaves(
            parent, Part(symValue, "", node),
            {SymbolPart{symId, NodeText(name), LineOf(at), ColumnOf(node)},
             SymbolPart{symLeftParen, "(", LineOf(at), ColumnOf(node)}});
        token.Construct = value;
        Push(node->second, value);
        return kMore;
      }
      if (step == 1) {
        KeywordOnLine(token.Construct, symRightParen, name, node);
        return kMore;
      }
      return kDone;
    }

    case astArray:
      if (step == 0) {
        token.Construct = Construct(parent, symOpArray, node);
        Push(node->first, token.Construct);
        return kMore;
      }
      if (step == 1) {
        Symbol* array = token.Construct;
        Keyword(array, symLeftBracket, node);
        Push(node->second, array);
        return kMore;
      }
      if (step == 2) {
        Keyword(token.Construct, symRightBracket, node);
        return kMore;
      }
      return kDone;

    case astNot:
    case astUnaryMinus:
    case astUnaryPlus:
      if (step == 0) {
        const SymbolPart op = what == astNot          ? Part(symNot, "!", node)
                              : what == astUnaryMinus ? Part(symMinus, "-", node)
                                                      : Part(symPlus, "+", node);
        Symbol* unary = AddWith(parent, symOpUnary, node, {op});
        return Continue(index, node->first, unary);
      }
      return kDone;

    case astPostIncrement:
    case astPostDecrement:
      if (step == 0) {
        token.Construct = Construct(parent, symOpUnary, node);
        Push(node->first, token.Construct);
        return kMore;
      }
      if (step == 1) {
        Keyword(token.Construct, what == astPostIncrement ? symPlusPlus : symMinusMinus, node);
        return kMore;
      }
      return kDone;

    case astFunction:
      return StepFunction(index, step, false);

    case static_cast<int>(TokenMode::FunctionHead):
      return StepFunction(index, step, true);

    case astParamType:
      if (step == 0) {
        token.Construct = Construct(parent, symParam, node);
        Push(node->first, token.Construct);
        return kMore;
      }
      if (step == 1) return Continue(index, node->second, token.Construct);
      return kDone;

    case astParam:
      if (node->second == nullptr) {
        // The last parameter stands unwrapped.
        if (step == 0) return Continue(index, node->first, parent);
        return kDone;
      }
      if (step == 0) {
        token.Construct = Construct(parent, symParamList, node);
        Push(node->first, token.Construct);
        return kMore;
      }
      if (step == 1) {
        Symbol* list = token.Construct;
        Keyword(list, symComma, node);
        return Continue(index, node->second, list);
      }
      return kDone;

    case astNull:
      if (step == 0) {
        Keyword(parent, symSemicolon, node);
        return kMore;
      }
      return kDone;

    case astReturn:
      if (step == 0) {
        Keyword(parent, symReturn, node);
        Push(node->first, parent);
        return kMore;
      }
      if (step == 1) {
        Keyword(parent, symSemicolon, node);
        return kMore;
      }
      return kDone;

    case astStatement:
      // "Stm List" [ this statement, the rest of the list or an empty "Stm List" ].
      if (step == 0) {
        token.Construct = Construct(parent, symStmList, node);
        PushMode(TokenMode::ListedStatement, node, token.Construct);
        return kMore;
      }
      if (step == 1) {
        MacroAstNode* rest = node->second;
        if (!release_) {
          if (rest != nullptr) return Continue(index, rest, token.Construct);
          Construct(token.Construct, symStmList, node);
          return kMore;
        }
        // The statement is converted and nothing reads its parser nodes again:
        // they go now, and so does this node of the list but for its first,
        // which stays linked to the rest, so that the conversion reuses their
        // memory and the two trees are never whole at the same time.
        FreeAst(node->first);
        node->first = nullptr;
        MacroAstNode* head = token.ListHead;
        if (rest == nullptr) {
          Construct(token.Construct, symStmList, node);
          if (head != nullptr) {
            head->second = nullptr;
            FreeAst(node);
          }
          return kDone;
        }
        if (head != nullptr) {
          head->second = rest;
          node->second = nullptr;
          FreeAst(node);
        } else {
          head = node;
        }
        if (Continue(index, rest, token.Construct) == kDone) return kDone;
        stack_[index].ListHead = head;
        return kMore;
      }
      return kDone;

    case astVarList:
      if (step == 0) {
        Keyword(parent, symComma, node);
        PushMode(TokenMode::Declarator, node->second, parent);
        return kMore;
      }
      if (step == 1) {
        Symbol* list = Construct(parent, symVarList, node);
        if (AstThird(node) != nullptr && !IsNull(AstThird(node))) return Continue(index, AstThird(node), list);
        return kDone;
      }
      return kDone;

    case astOpList:
      if (step == 0) {
        token.Construct = Construct(parent, symExpr, node);
        Push(node->first, token.Construct);
        return kMore;
      }
      if (step == 1) {
        Symbol* expr = token.Construct;
        Keyword(expr, symComma, node);
        return Continue(index, node->second, expr);
      }
      return kDone;

    case astDo:
      if (step == 0) {
        Keyword(parent, symDo, node);
        PushMode(TokenMode::LoopBody, AstThird(node), parent);
        return kMore;
      }
      if (step == 1) {
        Keyword(parent, symWhile, node);
        Keyword(parent, symLeftParen, node);
        Push(node->first, parent);
        return kMore;
      }
      if (step == 2) {
        Keyword(parent, symRightParen, node);
        return kMore;
      }
      return kDone;

    case astIf:
      if (step == 0) {
        Keyword(parent, symIf, node);
        Keyword(parent, symLeftParen, node);
        Push(node->first, parent);
        return kMore;
      }
      if (step == 1) {
        Keyword(parent, symRightParen, node);
        PushMode(TokenMode::Branch, AstThird(node), parent);
        return kMore;
      }
      if (step == 2 && node->fourth != nullptr) {
        Keyword(parent, symElse, node);
        return Continue(index, node->fourth, parent, TokenMode::Branch);
      }
      return kDone;

    case astWhile:
      if (step == 0) {
        Keyword(parent, symWhile, node);
        Keyword(parent, symLeftParen, node);
        Push(node->first, parent);
        return kMore;
      }
      if (step == 1) {
        Keyword(parent, symRightParen, node);
        return Continue(index, AstThird(node), parent, TokenMode::LoopBody);
      }
      return kDone;

    case astFor:
      if (step == 0) {
        Keyword(parent, symFor, node);
        Keyword(parent, symLeftParen, node);
        PushMode(TokenMode::ForPart, node->first, parent);
        return kMore;
      }
      if (step == 1 || step == 2) {
        Keyword(parent, symSemicolon, node);
        PushMode(TokenMode::ForPart, step == 1 ? node->second : AstThird(node), parent);
        return kMore;
      }
      if (step == 3) {
        Keyword(parent, symRightParen, node);
        return Continue(index, node->fourth, parent, TokenMode::LoopBody);
      }
      return kDone;

    case astGlobalVariable:
      // The declaration, then "Decls" [ the rest of the program ].
      if (step == 0) {
        PushMode(TokenMode::ListedStatement, node, parent);
        return kMore;
      }
      if (step == 1) return Continue(index, node->fourth, Construct(parent, symDecls, node));
      return kDone;

    case astExpressionStatement:
      if (step == 0) {
        Push(node->first, parent);
        return kMore;
      }
      if (step == 1) {
        Keyword(parent, symSemicolon, node);
        return kMore;
      }
      return kDone;

    case astParenthesis:
      if (step == 0) {
        Symbol* value = AddWith(parent, symValue, node, {Part(symLeftParen, "(", node)});
        token.Construct = value;
        Push(node->first, value);
        return kMore;
      }
      if (step == 1) {
        Keyword(token.Construct, symRightParen, node);
        return kMore;
      }
      return kDone;

    case static_cast<int>(TokenMode::FunctionBody):
      if (step == 0) {
        Symbol* block = AddWith(parent, symBlock, node, {Part(symLeftBrace, "{", node)});
        token.Construct = block;
        if (IsNull(node)) {
          Construct(block, symStmList, node);
          return kMore;
        }
        Push(node, block);
        return kMore;
      }
      if (step == 1) {
        Keyword(token.Construct, symRightBrace, node);
        return kMore;
      }
      return kDone;

    case static_cast<int>(TokenMode::ListedStatement):
      return StepListedStatement(index, step, node->first);

    case static_cast<int>(TokenMode::LoneStatement):
      return StepListedStatement(index, step, node);

    case static_cast<int>(TokenMode::Declaration):
      return StepDeclaration(index, step);

    case static_cast<int>(TokenMode::Declarator):
      return StepDeclarator(index, step);

    case static_cast<int>(TokenMode::Branch):
      if (node->kind == astExpressionStatement) {
        if (step == 0) {
          Symbol* statement = Construct(parent, symNormalStm, node);
          token.Construct = statement;
          Push(node->first, statement);
          return kMore;
        }
        if (step == 1) {
          Keyword(token.Construct, symSemicolon, node);
          return kMore;
        }
        return kDone;
      }
      return StepBody(index, step);

    case static_cast<int>(TokenMode::LoopBody):
      return StepBody(index, step);

    case static_cast<int>(TokenMode::ForPart):
      if (step == 0) {
        if (IsNull(node)) {
          Construct(parent, symArg, node);
          return kMore;
        }
        return Continue(index, node, parent);
      }
      return kDone;

    default:
      // Kinds the grammar never builds convert to nothing.
      return kDone;
  }
}

// "Func Decl" [ "Func ID" [ type?, name ], "(", parameters, ")", body ], then
// "Decls" [ the rest of the program ].
bool Tokenizer::StepFunction(std::size_t index, int step, bool headOnly) {
  Token& token = stack_[index];
  MacroAstNode* node = token.Node;
  MacroAstNode* head = node->first;
  const bool typed = head != nullptr && head->kind == astReturnType;
  switch (step) {
    case 0:
      token.Construct = Construct(token.Parent, symFuncDecl, node);
      token.Inner = Construct(token.Parent, symDecls, node);
      token.Head = Construct(token.Construct, symFuncId, node);
      if (typed) Push(head->first, token.Head);
      return kMore;
    case 1:
      // The name: the head itself when the function has no return type.
      Push(typed ? head->second : head, token.Head);
      return kMore;
    case 2: {
      Symbol* funcDecl = token.Construct;
      KeywordOnLine(funcDecl, symLeftParen, head, node);
      Push(node->second, funcDecl);
      return kMore;
    }
    case 3: {
      Symbol* funcDecl = token.Construct;
      KeywordOnLine(funcDecl, symRightParen, head, node);
      if (headOnly) return kDone;
      PushMode(TokenMode::FunctionBody, AstThird(node), funcDecl);
      return kMore;
    }
    case 4:
      return Continue(index, node->fourth, token.Inner);
    default:
      return kDone;
  }
}

// One statement of a list (or a body written without braces), by what it is.
bool Tokenizer::StepListedStatement(std::size_t index, int step, MacroAstNode* statement) {
  Token& token = stack_[index];
  MacroAstNode* node = token.Node;
  if (statement == nullptr) return kDone;
  switch (statement->kind) {
    case astVar:
      if (step == 0) {
        token.Construct = Construct(token.Parent, symVarDecl, node);
        PushMode(TokenMode::Declaration, statement, token.Construct);
        return kMore;
      }
      if (step == 1) {
        Keyword(token.Construct, symSemicolon, node);
        return kMore;
      }
      return kDone;
    case astIf:
    case astWhile:
    case astFor:
      if (step == 0) return Continue(index, statement, Construct(token.Parent, symStm, node));
      return kDone;
    case astStatement:
      // A compound statement nested in the list.
      if (step == 0) {
        Symbol* normal = Construct(token.Parent, symNormalStm, node);
        token.Construct = AddWith(normal, symBlock, node, {Part(symLeftBrace, "{", node)});
        Push(statement, token.Construct);
        return kMore;
      }
      if (step == 1) {
        Keyword(token.Construct, symRightBrace, node);
        return kMore;
      }
      return kDone;
    default:
      if (step == 0) return Continue(index, statement, Construct(token.Parent, symNormalStm, node));
      return kDone;
  }
}

// "Type" [ keyword ], the first variable, "Var List" [ the others ].
bool Tokenizer::StepDeclaration(std::size_t index, int step) {
  Token& token = stack_[index];
  MacroAstNode* node = token.Node;
  switch (step) {
    case 0: {
      // The type stands on the line of the declaration.
      const int keyword = node->first != nullptr ? TypeKeywordOf(node->first->kind) : 0;
      if (keyword != 0) {
        AddWith(token.Parent, symType, node, {Part(keyword, SymbolKindText(keyword), node)});
      } else {
        Push(node->first, token.Parent);
      }
      return kMore;
    }
    case 1:
      PushMode(TokenMode::Declarator, node->second, token.Parent);
      return kMore;
    case 2: {
      Symbol* list = Construct(token.Parent, symVarList, node);
      if (AstThird(node) != nullptr && !IsNull(AstThird(node))) return Continue(index, AstThird(node), list);
      return kDone;
    }
    default:
      return kDone;
  }
}

// "Var" [ "Id" name, "Array" [ "[" size "]" ]?, "=" value? ]. The "Array" is added
// before the initial value and filled first, so its place never changes.
bool Tokenizer::StepDeclarator(std::size_t index, int step) {
  Token& token = stack_[index];
  MacroAstNode* node = token.Node;
  MacroAstNode* brackets = node->second;
  const bool sized = brackets != nullptr && brackets->kind == astArray;
  switch (step) {
    case 0: {
      const MacroAstNode* at = node->first != nullptr ? node->first : node;
      token.Construct = SymbolMaker::WithLeaves(token.Parent, Part(symVar, "", node),
                                                {SymbolPart{symId, NodeText(node->first), LineOf(at), ColumnOf(node)},
                                                 Part(symArray, "", node)});
      token.Inner = token.Construct->GetChild(1);
      if (sized) {
        Symbol* array = token.Inner;
        Keyword(array, symLeftBracket, node);
        Push(brackets->first, array);
      }
      return kMore;
    }
    case 1: {
      Symbol* var = token.Construct;
      if (sized) Keyword(token.Inner, symRightBracket, node);
      if (AstThird(node) != nullptr) {
        Keyword(var, symAssign, node);
        return Continue(index, AstThird(node), var);
      }
      return kDone;
    }
    default:
      return kDone;
  }
}

// A loop body, or an if branch other than an expression statement:
// "Block" [ "{", content, "}" ]. A compound statement's list is the content; a
// statement written without braces gets the list it would have inside braces,
// and an empty body an empty "Stm List", so that each runs as the one statement
// written, in a scope of its own.
bool Tokenizer::StepBody(std::size_t index, int step) {
  Token& token = stack_[index];
  MacroAstNode* node = token.Node;
  switch (step) {
    case 0: {
      Symbol* block = AddWith(token.Parent, symBlock, node, {Part(symLeftBrace, "{", node)});
      token.Construct = block;
      if (node->kind == astStatement) {
        Push(node, block);
      } else if (IsNull(node)) {
        Construct(block, symStmList, node);
      } else {
        token.Inner = Construct(block, symStmList, node);
        PushMode(TokenMode::LoneStatement, node, token.Inner);
      }
      return kMore;
    }
    case 1:
      if (token.Inner != nullptr) Construct(token.Inner, symStmList, node);
      Keyword(token.Construct, symRightBrace, node);
      return kMore;
    default:
      return kDone;
  }
}
