#pragma once
// Turns the parser's tree into the Symbol tree that the interpreter walks. The
// interpreter finds the parts of a construct by their child positions, so the
// shapes built here are a contract with it.
//
// The conversion never recurses: its pending work is a stack of Token records on
// the heap, so very long statement lists and files with thousands of definitions
// convert however deep their trees are. The rest of a list takes over its list
// node's record, so the stack grows with the nesting, not with the length.
#include <cstdint>
#include <vector>

struct MacroAstNode;
class Symbol;

// Which conversion a record applies to its node. The values lie above the parser's
// node kinds so that one dispatch serves both.
enum class TokenMode : std::int32_t {
  ByKind = 61,           // by the node's kind
  FunctionBody = 62,     // a function's body
  ListedStatement = 63,  // the statement of one statement-list node, or a global declaration
  Declaration = 64,      // a variable declaration
  Declarator = 65,       // one declared variable
  Branch = 66,           // the then- or else-statement of an if
  LoopBody = 67,         // the body of a while, do or for
  ForPart = 68,          // one of the three parts in the head of a for
  LoneStatement = 69,    // a statement that stands alone as a body or branch
  FunctionHead = 70,     // a function without its body: the parts before it
};

// One pending conversion.
struct Token {
  std::int32_t Step = 0;  // the next step of this record's conversion
  TokenMode Mode = TokenMode::ByKind;
  MacroAstNode* Node = nullptr;
  Symbol* Parent = nullptr;
  // Nonterminals made by an earlier step that a later step adds to: the
  // construct's own ("Func Decl", "Value", "Op Array", an operator's, "Stm List",
  // "Expr", "Block", "Var Decl", "Var", a parameter list's "Param"), a second one
  // inside or after it ("Decls" after a "Func Decl", the "Array" of a "Var",
  // the "Stm List" of a body) and a function's "Func ID".
  Symbol* Construct = nullptr;
  Symbol* Inner = nullptr;
  Symbol* Head = nullptr;
  // The first node of the statement list whose rest this record converts, when
  // the conversion releases the list as it goes.
  MacroAstNode* ListHead = nullptr;
};

class Tokenizer {
 public:
  // Converts `first` and, through the fourth links, the definitions chained to
  // it, under `root`, before it returns. A null node converts nothing. The
  // parser's tree is left as it is, unless `release` is set (for a tree of the
  // parser that nobody reads again): then the nodes of each statement of a
  // statement list are released (FreeAst) as soon as it is converted, and with
  // them the list's own nodes but its first, which is left with a null
  // statement and linked to what is still to convert, so that releasing the
  // tree afterwards releases the rest.
  Tokenizer(MacroAstNode* first, Symbol* root, bool release = false);
  // Converts `node` under `parent` in `mode`, as a record in that mode would
  // inside a whole conversion, before it returns; the node is left as it is.
  // With FunctionHead, `node` is a "Function" node whose body is not read: the
  // "Func Decl" and "Decls" it makes are the last two children of `parent`,
  // and the body's "Block" is left to the caller.
  Tokenizer(TokenMode mode, MacroAstNode* node, Symbol* parent);
  Tokenizer(const Tokenizer&) = delete;
  Tokenizer& operator=(const Tokenizer&) = delete;

  // Pushes a record in mode ByKind; a null node pushes nothing, and a leaf (a
  // constant, string, variable, name or type) is converted at once instead.
  void Push(MacroAstNode* node, Symbol* parent);
  // Pushes a record in the given mode; one with a null node is later dropped
  // without output.
  void PushMode(TokenMode mode, MacroAstNode* node, Symbol* parent);
  // Performs the next step of the record at `index`; true when it is done (it
  // then has pushed nothing).
  bool Step(std::size_t index);

 private:
  // Ends the record at `index`, the top one, by handing its place to the
  // conversion of `node` under `parent` in `mode`: the last part of a construct
  // converts in the place of the construct's record, so that a list of any
  // length, or a chain of operators, needs one record. Returns whether the
  // record is done (a null node, or a leaf made at once, leaves nothing to do).
  bool Continue(std::size_t index, MacroAstNode* node, Symbol* parent, TokenMode mode = TokenMode::ByKind);
  bool StepFunction(std::size_t index, int step, bool headOnly);
  bool StepListedStatement(std::size_t index, int step, MacroAstNode* statement);
  bool StepDeclaration(std::size_t index, int step);
  bool StepDeclarator(std::size_t index, int step);
  bool StepBody(std::size_t index, int step);

  std::vector<Token> stack_;
  bool release_ = false;
};
