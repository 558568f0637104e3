#include "macro/tokenizer.h"

#include <algorithm>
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

// Adds a Symbol made from `node`'s position.
Symbol* Add(Symbol* parent, int kind, std::string_view text, const MacroAstNode* node) {
  return parent->AddChild(kind, text, LineOf(node), ColumnOf(node));
}

// Adds a Symbol on the line of `lineNode` (a name's own node), with `node`'s column.
Symbol* AddOnLine(Symbol* parent, int kind, std::string_view text, const MacroAstNode* lineNode,
                  const MacroAstNode* node) {
  const MacroAstNode* at = lineNode != nullptr ? lineNode : node;
  return parent->AddChild(kind, text, LineOf(at), ColumnOf(node));
}

// The part of a node made from `node`'s position.
SymbolPart Part(int kind, std::string_view text, const MacroAstNode* node) {
  return {kind, text, LineOf(node), ColumnOf(node)};
}

// Adds a construct with its first terminals, made in one go from `node`'s
// position (the tree keeps them in one allocation).
Symbol* AddWith(Symbol* parent, int kind, const MacroAstNode* node, std::initializer_list<SymbolPart> leaves) {
  return parent->AddChildWithLeaves(Part(kind, "", node), leaves);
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

// The two-operand operators: the construct and the operator's terminal.
struct BinaryForm {
  int construct;
  int op;
  const char* text;
};

bool BinaryFormOf(int kind, BinaryForm& form) {
  switch (kind) {
    case astMultiply: form = {symOpMult, symTimes, "*"}; return true;
    case astDivide: form = {symOpMult, symDivide, "/"}; return true;
    case astModulo: form = {symOpMult, symPercent, "%"}; return true;
    case astAdd: form = {symOpAdd, symPlus, "+"}; return true;
    case astSubtract: form = {symOpAdd, symMinus, "-"}; return true;
    case astLess: form = {symOpCompare, symLess, "<"}; return true;
    case astGreater: form = {symOpCompare, symGreater, ">"}; return true;
    case astLessEqual: form = {symOpCompare, symLessEqual, "<="}; return true;
    case astGreaterEqual: form = {symOpCompare, symGreaterEqual, ">="}; return true;
    case astEqual: form = {symOpEquate, symEqualEqual, "=="}; return true;
    case astNotEqual: form = {symOpEquate, symNotEqual, "!="}; return true;
    case astAnd: form = {symOpAnd, symAndAnd, "&&"}; return true;
    case astOr: form = {symOpOr, symOrOr, "||"}; return true;
    case astAssign: form = {symOpAssign, symAssign, "="}; return true;
    case astAddAssign: form = {symOpAssign, symPlusAssign, "+="}; return true;
    case astSubtractAssign: form = {symOpAssign, symMinusAssign, "-="}; return true;
    case astMultiplyAssign: form = {symOpAssign, symTimesAssign, "*="}; return true;
    case astDivideAssign: form = {symOpAssign, symDivideAssign, "/="}; return true;
    // There is no kind of its own for "%=": it shares the kind of "+=" and keeps its
    // text for the rebuilt source, so the interpreter runs it as "+=".
    case astModuloAssign: form = {symOpAssign, symPlusAssign, "%="}; return true;
    default: return false;
  }
}

// The keyword terminal of a type node.
bool TypeKeywordOf(int kind, int& keyword, const char*& text) {
  switch (kind) {
    case astVarDouble: keyword = symDouble; text = "double"; return true;
    case astVarObject: keyword = symObject; text = "object"; return true;
    case astVarSelection: keyword = symSelection; text = "selection"; return true;
    case astVarPoint: keyword = symPoint; text = "point"; return true;
    case astVarString: keyword = symString; text = "string"; return true;
    case astVarColor: keyword = symColortype; text = "colortype"; return true;
    case astVarLine: keyword = symLinetype; text = "linetype"; return true;
    case astVarPattern: keyword = symPatterntype; text = "patterntype"; return true;
    default: return false;
  }
}

// Converts a node whose symbols are all made at once, with no parts of its own
// left to convert: a constant, a string, a variable, a name or a type. False
// (nothing made) for any other node.
bool ConvertLeaf(const MacroAstNode* node, Symbol* parent) {
  switch (node->kind) {
    case astConstant: {
      ConstantBuffer buffer;
      AddWith(parent, symValue, node, {Part(symDecLiteral, ConstantText(AstNumber(node), buffer), node)});
      return true;
    }
    case astString:
      AddWith(parent, symValue, node, {Part(symStringLiteral, NodeText(node), node)});
      return true;
    case astVar:
      // A variable used in an expression: its name stands on the line of the
      // variable's node, not of the name's own.
      AddWith(parent, symValue, node, {Part(symId, NodeText(node->first), node)});
      return true;
    case astIdentifier:
      Add(parent, symId, NodeText(node), node);
      return true;
    default: {
      int keyword = 0;
      const char* keywordText = nullptr;
      if (!TypeKeywordOf(node->kind, keyword, keywordText)) return false;
      AddWith(parent, symType, node, {Part(keyword, keywordText, node)});
      return true;
    }
  }
}

}  // namespace

Tokenizer::Tokenizer(MacroAstNode* first, Symbol* root) {
  Push(first, root);
  while (!stack_.empty()) {
    if (Step(stack_.size() - 1)) stack_.pop_back();
  }
}

void Tokenizer::Push(MacroAstNode* node, Symbol* parent) {
  if (node == nullptr || ConvertLeaf(node, parent)) return;
  PushMode(TokenMode::ByKind, node, parent);
}

void Tokenizer::PushMode(TokenMode mode, MacroAstNode* node, Symbol* parent) {
  Token token;
  token.Node = node;
  token.Parent = parent;
  token.Mode = mode;
  stack_.push_back(token);
}

bool Tokenizer::Continue(std::size_t index, MacroAstNode* node, Symbol* parent, TokenMode mode) {
  if (node == nullptr) return kDone;
  if (mode == TokenMode::ByKind && ConvertLeaf(node, parent)) return kDone;
  Token& token = stack_[index];
  token = Token();
  token.Node = node;
  token.Parent = parent;
  token.Mode = mode;
  return kMore;
}

// Every step below reads its record afresh and pushes, if at all, as its last
// action: a push may move the stack's storage.
bool Tokenizer::Step(std::size_t index) {
  Token& token = stack_[index];
  if (token.Node == nullptr) return kDone;
  const int step = token.Step++;
  switch (token.Mode) {
    case TokenMode::ByKind:
      return StepByKind(index, step);
    case TokenMode::FunctionBody: {
      MacroAstNode* node = token.Node;
      if (step == 0) {
        Symbol* block = AddWith(token.Parent, symBlock, node, {Part(symLeftBrace, "{", node)});
        token.Block = block;
        if (IsNull(node)) {
          Add(block, symStmList, "", node);
          return kMore;
        }
        Push(node, block);
        return kMore;
      }
      if (step == 1) {
        Add(token.Block, symRightBrace, "}", node);
        return kMore;
      }
      return kDone;
    }
    case TokenMode::ListedStatement:
      return StepListedStatement(index, step, token.Node->first);
    case TokenMode::LoneStatement:
      return StepListedStatement(index, step, token.Node);
    case TokenMode::Declaration:
      return StepDeclaration(index, step);
    case TokenMode::Declarator:
      return StepDeclarator(index, step);
    case TokenMode::Branch:
      if (token.Node->kind == astExpressionStatement) {
        MacroAstNode* node = token.Node;
        if (step == 0) {
          Symbol* statement = Add(token.Parent, symNormalStm, "", node);
          token.Construct = statement;
          Push(node->first, statement);
          return kMore;
        }
        if (step == 1) {
          Add(token.Construct, symSemicolon, ";", node);
          return kMore;
        }
        return kDone;
      }
      return StepBody(index, step);
    case TokenMode::LoopBody:
      return StepBody(index, step);
    case TokenMode::ForPart:
      if (step == 0) {
        if (IsNull(token.Node)) {
          Add(token.Parent, symArg, "", token.Node);
          return kMore;
        }
        return Continue(index, token.Node, token.Parent);
      }
      return kDone;
  }
  return kDone;
}

bool Tokenizer::StepByKind(std::size_t index, int step) {
  Token& token = stack_[index];
  MacroAstNode* node = token.Node;
  Symbol* parent = token.Parent;

  BinaryForm binary{};
  if (BinaryFormOf(node->kind, binary)) {
    if (step == 0) {
      token.Construct = Add(parent, binary.construct, "", node);
      Push(node->first, token.Construct);
      return kMore;
    }
    if (step == 1) {
      Symbol* construct = token.Construct;
      Add(construct, binary.op, binary.text, node);
      return Continue(index, node->second, construct);
    }
    return kDone;
  }
  // Leaves convert as they are reached (Push, Continue); a record holds one
  // only when the conversion starts with it.
  if (step == 0 && ConvertLeaf(node, parent)) return kDone;

  switch (node->kind) {
    case astFunctionCall: {
      // The name and the parentheses stand on the line of the called name.
      MacroAstNode* name = node->first;
      if (step == 0) {
        const MacroAstNode* at = name != nullptr ? name : node;
        Symbol* value = AddWith(parent, symValue, node,
                                {SymbolPart{symId, NodeText(name), LineOf(at), ColumnOf(node)},
                                 SymbolPart{symLeftParen, "(", LineOf(at), ColumnOf(node)}});
        token.Construct = value;
        Push(node->second, value);
        return kMore;
      }
      if (step == 1) {
        AddOnLine(token.Construct, symRightParen, ")", name, node);
        return kMore;
      }
      return kDone;
    }

    case astArray:
      if (step == 0) {
        token.Array = Add(parent, symOpArray, "", node);
        Push(node->first, token.Array);
        return kMore;
      }
      if (step == 1) {
        Symbol* array = token.Array;
        Add(array, symLeftBracket, "[", node);
        Push(node->second, array);
        return kMore;
      }
      if (step == 2) {
        Add(token.Array, symRightBracket, "]", node);
        return kMore;
      }
      return kDone;

    case astNot:
    case astUnaryMinus:
    case astUnaryPlus:
      if (step == 0) {
        const SymbolPart op = node->kind == astNot          ? Part(symNot, "!", node)
                              : node->kind == astUnaryMinus ? Part(symMinus, "-", node)
                                                            : Part(symPlus, "+", node);
        Symbol* unary = AddWith(parent, symOpUnary, node, {op});
        return Continue(index, node->first, unary);
      }
      return kDone;

    case astPostIncrement:
    case astPostDecrement:
      if (step == 0) {
        token.Construct = Add(parent, symOpUnary, "", node);
        Push(node->first, token.Construct);
        return kMore;
      }
      if (step == 1) {
        if (node->kind == astPostIncrement)
          Add(token.Construct, symPlusPlus, "++", node);
        else
          Add(token.Construct, symMinusMinus, "--", node);
        return kMore;
      }
      return kDone;

    case astFunction:
      return StepFunction(index, step);

    case astParamType:
      if (step == 0) {
        token.Construct = Add(parent, symParam, "", node);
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
        token.Decls = Add(parent, symParamList, "", node);
        Push(node->first, token.Decls);
        return kMore;
      }
      if (step == 1) {
        Symbol* list = token.Decls;
        Add(list, symComma, ",", node);
        return Continue(index, node->second, list);
      }
      return kDone;

    case astNull:
      if (step == 0) {
        Add(parent, symSemicolon, ";", node);
        return kMore;
      }
      return kDone;

    case astReturn:
      if (step == 0) {
        Add(parent, symReturn, "return", node);
        Push(node->first, parent);
        return kMore;
      }
      if (step == 1) {
        Add(parent, symSemicolon, ";", node);
        return kMore;
      }
      return kDone;

    case astStatement:
      // "Stm List" [ this statement, the rest of the list or an empty "Stm List" ].
      if (step == 0) {
        token.StmList = Add(parent, symStmList, "", node);
        PushMode(TokenMode::ListedStatement, node, token.StmList);
        return kMore;
      }
      if (step == 1) {
        // The statement is converted and nothing reads its parser nodes again:
        // they go now, so that the conversion reuses their memory and the two
        // trees are never whole at the same time.
        FreeAst(node->first);
        node->first = nullptr;
        if (node->second != nullptr) return Continue(index, node->second, token.StmList);
        Add(token.StmList, symStmList, "", node);
        return kMore;
      }
      return kDone;

    case astVarList:
      if (step == 0) {
        Add(parent, symComma, ",", node);
        PushMode(TokenMode::Declarator, node->second, parent);
        return kMore;
      }
      if (step == 1) {
        Symbol* list = Add(parent, symVarList, "", node);
        if (node->third != nullptr && !IsNull(node->third)) return Continue(index, node->third, list);
        return kDone;
      }
      return kDone;

    case astOpList:
      if (step == 0) {
        token.Expr = Add(parent, symExpr, "", node);
        Push(node->first, token.Expr);
        return kMore;
      }
      if (step == 1) {
        Symbol* expr = token.Expr;
        Add(expr, symComma, ",", node);
        return Continue(index, node->second, expr);
      }
      return kDone;

    case astDo:
      if (step == 0) {
        Add(parent, symDo, "do", node);
        PushMode(TokenMode::LoopBody, node->third, parent);
        return kMore;
      }
      if (step == 1) {
        Add(parent, symWhile, "while", node);
        Add(parent, symLeftParen, "(", node);
        Push(node->first, parent);
        return kMore;
      }
      if (step == 2) {
        Add(parent, symRightParen, ")", node);
        return kMore;
      }
      return kDone;

    case astIf:
      if (step == 0) {
        Add(parent, symIf, "if", node);
        Add(parent, symLeftParen, "(", node);
        Push(node->first, parent);
        return kMore;
      }
      if (step == 1) {
        Add(parent, symRightParen, ")", node);
        PushMode(TokenMode::Branch, node->third, parent);
        return kMore;
      }
      if (step == 2 && node->fourth != nullptr) {
        Add(parent, symElse, "else", node);
        return Continue(index, node->fourth, parent, TokenMode::Branch);
      }
      return kDone;

    case astWhile:
      if (step == 0) {
        Add(parent, symWhile, "while", node);
        Add(parent, symLeftParen, "(", node);
        Push(node->first, parent);
        return kMore;
      }
      if (step == 1) {
        Add(parent, symRightParen, ")", node);
        return Continue(index, node->third, parent, TokenMode::LoopBody);
      }
      return kDone;

    case astFor:
      if (step == 0) {
        Add(parent, symFor, "for", node);
        Add(parent, symLeftParen, "(", node);
        PushMode(TokenMode::ForPart, node->first, parent);
        return kMore;
      }
      if (step == 1 || step == 2) {
        Add(parent, symSemicolon, ";", node);
        PushMode(TokenMode::ForPart, step == 1 ? node->second : node->third, parent);
        return kMore;
      }
      if (step == 3) {
        Add(parent, symRightParen, ")", node);
        return Continue(index, node->fourth, parent, TokenMode::LoopBody);
      }
      return kDone;

    case astGlobalVariable:
      // The declaration, then "Decls" [ the rest of the program ].
      if (step == 0) {
        PushMode(TokenMode::ListedStatement, node, parent);
        return kMore;
      }
      if (step == 1) {
        return Continue(index, node->fourth, Add(parent, symDecls, "", node));
      }
      return kDone;

    case astExpressionStatement:
      if (step == 0) {
        Push(node->first, parent);
        return kMore;
      }
      if (step == 1) {
        Add(parent, symSemicolon, ";", node);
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
        Add(token.Construct, symRightParen, ")", node);
        return kMore;
      }
      return kDone;

    default:
      // Kinds the grammar never builds convert to nothing.
      return kDone;
  }
}

// "Func Decl" [ "Func ID" [ type?, name ], "(", parameters, ")", body ], then
// "Decls" [ the rest of the program ].
bool Tokenizer::StepFunction(std::size_t index, int step) {
  Token& token = stack_[index];
  MacroAstNode* node = token.Node;
  MacroAstNode* head = node->first;
  switch (step) {
    case 0: {
      token.FuncDecl = Add(token.Parent, symFuncDecl, "", node);
      token.Decls = Add(token.Parent, symDecls, "", node);
      token.FuncId = Add(token.FuncDecl, symFuncId, "", node);
      if (head != nullptr && head->kind == astReturnType) {
        token.SavedNode = head->second;
        Push(head->first, token.FuncId);
      } else {
        token.SavedNode = head;
      }
      return kMore;
    }
    case 1:
      Push(token.SavedNode, token.FuncId);
      return kMore;
    case 2: {
      Symbol* funcDecl = token.FuncDecl;
      AddOnLine(funcDecl, symLeftParen, "(", head, node);
      Push(node->second, funcDecl);
      return kMore;
    }
    case 3: {
      Symbol* funcDecl = token.FuncDecl;
      AddOnLine(funcDecl, symRightParen, ")", head, node);
      PushMode(TokenMode::FunctionBody, node->third, funcDecl);
      return kMore;
    }
    case 4:
      return Continue(index, node->fourth, token.Decls);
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
        token.VarDecl = Add(token.Parent, symVarDecl, "", node);
        PushMode(TokenMode::Declaration, statement, token.VarDecl);
        return kMore;
      }
      if (step == 1) {
        Add(token.VarDecl, symSemicolon, ";", node);
        return kMore;
      }
      return kDone;
    case astIf:
    case astWhile:
    case astFor:
      if (step == 0) return Continue(index, statement, Add(token.Parent, symStm, "", node));
      return kDone;
    case astStatement:
      // A compound statement nested in the list.
      if (step == 0) {
        Symbol* normal = Add(token.Parent, symNormalStm, "", node);
        token.Block = AddWith(normal, symBlock, node, {Part(symLeftBrace, "{", node)});
        Push(statement, token.Block);
        return kMore;
      }
      if (step == 1) {
        Add(token.Block, symRightBrace, "}", node);
        return kMore;
      }
      return kDone;
    default:
      if (step == 0) return Continue(index, statement, Add(token.Parent, symNormalStm, "", node));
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
      int keyword = 0;
      const char* keywordText = nullptr;
      if (node->first != nullptr && TypeKeywordOf(node->first->kind, keyword, keywordText)) {
        AddWith(token.Parent, symType, node, {Part(keyword, keywordText, node)});
      } else {
        Push(node->first, token.Parent);
      }
      return kMore;
    }
    case 1:
      PushMode(TokenMode::Declarator, node->second, token.Parent);
      return kMore;
    case 2: {
      Symbol* list = Add(token.Parent, symVarList, "", node);
      if (node->third != nullptr && !IsNull(node->third)) return Continue(index, node->third, list);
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
      token.Construct = AddWith(token.Parent, symVar, node,
                                {SymbolPart{symId, NodeText(node->first), LineOf(at), ColumnOf(node)},
                                 Part(symArray, "", node)});
      token.Array = token.Construct->GetChild(1);
      if (sized) {
        Symbol* array = token.Array;
        Add(array, symLeftBracket, "[", node);
        Push(brackets->first, array);
      }
      return kMore;
    }
    case 1: {
      Symbol* var = token.Construct;
      if (sized) Add(token.Array, symRightBracket, "]", node);
      if (node->third != nullptr) {
        Add(var, symAssign, "=", node);
        return Continue(index, node->third, var);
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
      token.Block = block;
      if (node->kind == astStatement) {
        Push(node, block);
      } else if (IsNull(node)) {
        Add(block, symStmList, "", node);
      } else {
        token.StmList = Add(block, symStmList, "", node);
        PushMode(TokenMode::LoneStatement, node, token.StmList);
      }
      return kMore;
    }
    case 1:
      if (token.StmList != nullptr) Add(token.StmList, symStmList, "", node);
      Add(token.Block, symRightBrace, "}", node);
      return kMore;
    default:
      return kDone;
  }
}
