#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "macro/symbol.h"

namespace {

// A tree made under MakeSymbolTree reads as any other, across many pages and
// with texts longer than a page, and releases everything with its root.
TEST(SymbolTree, HoldsManyNodesAndLongTexts) {
  const std::string longText(10000, 'x');
  auto root = MakeSymbolTree(symDecls, "", 0, 0);
  Symbol* list = root.get();
  std::vector<Symbol*> values;
  for (int i = 0; i < 30000; ++i) {
    const std::string name = i % 1000 == 7 ? longText : "v" + std::to_string(i);
    values.push_back(list->AddChildWithLeaves({symValue, "", static_cast<unsigned>(i), 0},
                                              {{symId, name, static_cast<unsigned>(i), 3}}));
    list->AddChild(symSemicolon, ";", 0, 0);
    list = list->AddChild(symStmList, "", static_cast<unsigned>(i), 0);
  }
  for (int i : {0, 7, 1007, 29999}) {
    Symbol* value = values[static_cast<std::size_t>(i)];
    ASSERT_EQ(value->ChildCount(), 1) << i;
    const Symbol* id = value->GetChild(0);
    EXPECT_EQ(id->GetText(), i % 1000 == 7 ? longText : "v" + std::to_string(i));
    EXPECT_EQ(id->Column(), 3u);
    EXPECT_EQ(value->Line, static_cast<unsigned>(i));
    EXPECT_EQ(id->GetParent(), value);
    EXPECT_EQ(value->GetParent()->ChildCount(), 3);
  }
  EXPECT_EQ(values[0]->GetParent(), root.get());
  EXPECT_EQ(root->GetChild(1)->GetText(), ";");
  root.reset();
}

// A root too large for a page, and children taken from a tree node: they stay
// the tree's, so deleting one frees nothing and the root frees them all.
TEST(SymbolTree, LargeRootAndTakenChildren) {
  const std::string longText(9000, 'q');
  auto root = MakeSymbolTree(symStringLiteral, longText, 2, 5);
  EXPECT_EQ(root->GetText(), longText);
  EXPECT_EQ(root->Column(), 5u);

  auto tree = MakeSymbolTree(symExpr, "", 0, 0);
  Symbol* a = tree->AddChild(symId, "a", 0, 0);
  Symbol* b = tree->AddChild(symComma, ",", 0, 0);
  b->AddChild(symId, "below", 0, 0);
  std::vector<Symbol*> work;
  EXPECT_TRUE(tree->TakeChildren(work));
  EXPECT_EQ(work, (std::vector<Symbol*>{a, b}));
  EXPECT_EQ(tree->ChildCount(), 0);
  delete a;
  Symbol* again = tree->AddChild(symId, "again", 1, 0);
  EXPECT_EQ(tree->GetChild(0), again);
  EXPECT_EQ(b->GetParent(), nullptr);
  tree.reset();
  root.reset();
}

}  // namespace
