/*
 * Checks the Symbol tree and the parser's AST helpers: the kind names of both, how MakeSymbol,
 * AddChild and AddChildWithLeaves build constructs and terminals, how children are counted,
 * reached and taken out onto a work list, that a very deep tree is released, the shared
 * syntax-error state, and the chain of definitions that the AST makers append to.
 */
#include "macro/symbol.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "macro/macro_ast.h"

namespace {

TEST(Symbol, KindNames) {
  // Kinds 71 and 72 share the name Param, and kinds outside the table, such as 81, 83 and -1, give
  // Unknown while 82 names Variant.
  const std::pair<int, std::string> cases[] = {
      {0, "EOF"},    {19, ";"},       {27, "+="},       {36, "DecLiteral"}, {40, "FloatLiteral"},
      {52, "while"}, {53, "Arg"},     {57, "Decls"},    {71, "Param"},      {72, "Param"},
      {80, "Var List"}, {81, "Unknown"}, {82, "Variant"}, {83, "Unknown"}, {-1, "Unknown"},
  };
  for (const auto& [kind, name] : cases) EXPECT_EQ(SymbolKindName(kind), name) << kind;
}

TEST(MacroAst, KindNames) {
  // The name of kind 47 carries a trailing blank, and 59, 60 and -1 all give Unknown.
  const std::pair<int, std::string> cases[] = {
      {0, "Constant"}, {13, "++"},  {14, "Post ++"},        {16, "--"},          {24, "||"},
      {47, "Var "},    {49, "Return Type"}, {58, "Local Variable"}, {59, "Unknown"}, {60, "Unknown"},
      {-1, "Unknown"},
  };
  for (const auto& [kind, name] : cases) EXPECT_EQ(AstKindName(kind), name) << kind;
}

TEST(Symbol, MakeSymbolMakesTerminalsOnlyWithText) {
  // Empty text makes a construct, not a terminal; non-empty text makes a terminal, as the second
  // symbol shows.
  const auto construct = MakeSymbol(symStmList, "", 3, 4);
  EXPECT_FALSE(construct->Terminal);
  EXPECT_STREQ(construct->KindName(), "Stm List");
  EXPECT_EQ(construct->Line, 3u);
  EXPECT_EQ(construct->Column(), 4u);
  EXPECT_EQ(construct->GetText(), "");
  EXPECT_EQ(construct->GetParent(), nullptr);

  const auto terminal = MakeSymbol(symId, "width", 7, 0);
  EXPECT_TRUE(terminal->Terminal);
  EXPECT_EQ(terminal->GetText(), "width");
  EXPECT_EQ(terminal->Kind, symId);

  // A symbol made directly has no kind name and no children.
  const Symbol standAlone(true);
  EXPECT_STREQ(standAlone.KindName(), "");
  EXPECT_EQ(standAlone.ChildCount(), 0);
}

TEST(Symbol, ChildrenKeepTheirOrder) {
  const auto root = MakeSymbol(symValue, "", 1, 0);
  Symbol* name = root->AddChild(symId, "f", 1, 0);
  Symbol* open = root->AddChild(symLeftParen, "(", 1, 0);
  Symbol* close = root->AddChild(symRightParen, ")", 2, 0);
  EXPECT_EQ(root->ChildCount(), 3);
  EXPECT_EQ(root->GetChild(0), name);
  EXPECT_EQ(root->GetChild(1), open);
  EXPECT_EQ(root->GetChild(2), close);
  // An index one past the last child gives null.
  EXPECT_EQ(root->GetChild(3), nullptr);
  EXPECT_EQ(close->GetParent(), root.get());
  EXPECT_EQ(close->Line, 2u);
}

// The count is kept in a byte up to 254 and counted along the chain beyond.
TEST(Symbol, ManyChildren) {
  const auto root = MakeSymbol(symExpr, "", 0, 0);
  std::vector<Symbol*> added;
  for (int i = 0; i < 300; ++i) {
    added.push_back(root->AddChild(symComma, ",", 0, 0));
    ASSERT_EQ(root->ChildCount(), i + 1);
  }
  // Indices 253 to 255 straddle the point where the count leaves its byte, and 299 is the last
  // child.
  for (std::uint32_t i : {0u, 253u, 254u, 255u, 299u}) EXPECT_EQ(root->GetChild(i), added[i]) << i;
  EXPECT_EQ(root->GetChild(300), nullptr);
  EXPECT_EQ(added[299]->GetParent(), root.get());
}

// A construct made with its first terminals in one allocation: they read as any
// children, stay with it when the children are taken, and whatever is added to
// them or after them is released with the tree.
TEST(Symbol, LeavesMadeWithTheirConstruct) {
  auto root = MakeSymbol(symStmList, "", 0, 0);
  // value gets two leaves made with it, width and the parenthesis, which read as its first two
  // children.
  Symbol* value = root->AddChildWithLeaves({symValue, "", 2, 0}, {{symId, "width", 2, 0}, {symLeftParen, "(", 2, 3}});
  Symbol* close = value->AddChild(symRightParen, ")", 3, 0);
  // This child goes under the terminal width, so it adds to no count: value still has three
  // children.
  value->GetChild(0)->AddChild(symId, "hidden", 1, 0);
  ASSERT_EQ(value->ChildCount(), 3);
  EXPECT_EQ(value->GetText(), "");
  EXPECT_EQ(value->GetChild(0)->GetText(), "width");
  EXPECT_EQ(value->GetChild(0)->Line, 2u);
  EXPECT_EQ(value->GetChild(1)->GetText(), "(");
  EXPECT_EQ(value->GetChild(1)->Column(), 3u);
  EXPECT_EQ(value->GetChild(2), close);
  EXPECT_EQ(value->GetChild(1)->GetParent(), value);
  EXPECT_EQ(value->GetParent(), root.get());

  Symbol* var = root->AddChildWithLeaves({symVar, "", 4, 0}, {{symId, "v", 4, 0}, {symArray, "", 4, 0}});
  Symbol* array = var->GetChild(1);
  array->AddChild(symLeftBracket, "[", 4, 0);
  array->AddChildWithLeaves({symValue, "", 4, 0}, {{symDecLiteral, "3", 4, 0}});
  EXPECT_EQ(SymbolKindName(array->Kind), std::string("Array"));
  EXPECT_EQ(array->ChildCount(), 2);

  std::vector<Symbol*> work;
  // Only close, added after the leaves, moves to the work list; the two leaves stay, so the count
  // falls to 2.
  EXPECT_TRUE(value->TakeChildren(work));
  EXPECT_EQ(work, std::vector<Symbol*>{close});
  EXPECT_EQ(value->ChildCount(), 2);
  EXPECT_EQ(value->GetChild(1)->GetText(), "(");
  // With only leaves left there is nothing to take, and false comes back.
  EXPECT_FALSE(value->TakeChildren(work));
  // A taken child is the caller's to delete; resetting root releases the rest, hidden and
  // everything under var included.
  delete close;
  root.reset();
}

// A terminal reads as childless, whatever was added to it.
TEST(Symbol, TerminalHasNoChildren) {
  const auto terminal = MakeSymbol(symId, "x", 1, 0);
  terminal->AddChild(symId, "y", 1, 0);
  EXPECT_EQ(terminal->ChildCount(), 0);
  EXPECT_EQ(terminal->GetChild(0), nullptr);
  // A construct with nothing added has empty text and no first child.
  const auto construct = MakeSymbol(symValue, "", 1, 0);
  EXPECT_EQ(construct->GetText(), "");
  EXPECT_EQ(construct->GetChild(0), nullptr);
}

TEST(Symbol, TakeChildrenMovesThemToTheWorkList) {
  const auto root = MakeSymbol(symExpr, "", 0, 0);
  // The list starts with one entry so the test can see that TakeChildren appends and keeps what
  // was there; with no children it returns false and adds nothing.
  std::vector<Symbol*> work{nullptr};
  EXPECT_FALSE(root->TakeChildren(work));
  EXPECT_EQ(work.size(), 1u);

  Symbol* a = root->AddChild(symId, "a", 0, 0);
  Symbol* b = root->AddChild(symComma, ",", 0, 0);
  EXPECT_TRUE(root->TakeChildren(work));
  EXPECT_EQ(work, (std::vector<Symbol*>{nullptr, a, b}));
  EXPECT_EQ(root->ChildCount(), 0);
  delete a;
  delete b;
}

TEST(Symbol, DeletingADeepTreeNeedsNoDeepStack) {
  auto root = MakeSymbol(symStmList, "", 0, 0);
  Symbol* node = root.get();
  // Each level adds a ";" and a nested Stm List, giving a chain 100000 constructs deep, so the
  // release at reset has to walk the tree without recursing that deep.
  for (int i = 0; i < 100000; ++i) {
    node->AddChild(symSemicolon, ";", 0, 0);
    node = node->AddChild(symStmList, "", 0, 0);
  }
  root.reset();
}

// The error flag and message are shared state: ReportSyntaxError replaces the message, and both
// are cleared at the end so later tests start without an error.
TEST(Symbol, SyntaxErrorState) {
  SetSyntaxError(true);
  SetSyntaxErrorMessage("memory exhausted");
  EXPECT_TRUE(HasSyntaxError());
  EXPECT_EQ(SyntaxErrorMessage(), "memory exhausted");
  ReportSyntaxError("syntax error");
  EXPECT_EQ(SyntaxErrorMessage(), "syntax error");
  SetSyntaxError(false);
  SetSyntaxErrorMessage("");
  EXPECT_FALSE(HasSyntaxError());
}

TEST(MacroAst, ChainAndRelease) {
  // The chain is cleared first so the two makers below start a new one; each maker appends its
  // node, linked through fourth.
  SetAstDefinitions(nullptr);
  MacroAstNode* first = MakeGlobalVariableNode(NewAstNode(astNull));
  MacroAstNode* second = MakeFunctionNode(MakeTextNode("f", astIdentifier, nullptr, nullptr), nullptr,
                                          NewAstNode(astNull));
  EXPECT_EQ(AstDefinitions(), first);
  EXPECT_EQ(first->fourth, second);
  EXPECT_STREQ(AstText(second->first), "f");
  EXPECT_EQ(AstNumber(second->first), 0.0);
  // Replacing the chain keeps appending at its end.
  SetAstDefinitions(first);
  MacroAstNode* third = MakeGlobalVariableNode(nullptr);
  EXPECT_EQ(second->fourth, third);
  // The chain is released from its head, then cleared so later makers start afresh.
  FreeAst(AstDefinitions());
  SetAstDefinitions(nullptr);
  EXPECT_EQ(AstDefinitions(), nullptr);

  MacroAstNode* constant = MakeConstantNode(2.5, astConstant, nullptr, nullptr);
  EXPECT_EQ(AstNumber(constant), 2.5);
  // A constant node has a number and no text, and its column starts at 0.
  EXPECT_EQ(AstText(constant), nullptr);
  EXPECT_EQ(constant->column, 0);
  FreeAst(constant);
}

}  // namespace
