#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "macro/symbol.h"

// The sanitizers reserve more addresses than a limited process may have.
#if defined(__SANITIZE_ADDRESS__)
#define VESTREL_SANITIZED_ADDRESSES 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VESTREL_SANITIZED_ADDRESSES 1
#endif
#endif

namespace {

// A tree made under MakeSymbolTree reads as any other, across many pages and
// with texts longer than a page (texts on column 0 and on another column are
// stored apart, as are texts longer than 65535 characters), and releases
// everything with its root.
TEST(SymbolTree, HoldsManyNodesAndLongTexts) {
  const std::string longText(10000, 'x');
  const std::string longerText(70000, 'y');
  auto nameOf = [&](int i) {
    return i == 20007 ? longerText : i % 1000 == 7 ? longText : "v" + std::to_string(i);
  };
  auto columnOf = [](int i) { return i % 2 == 0 ? 3u : 0u; };
  auto root = MakeSymbolTree(symDecls, "", 0, 0);
  Symbol* list = root.get();
  std::vector<Symbol*> values;
  for (int i = 0; i < 30000; ++i) {
    values.push_back(list->AddChildWithLeaves({symValue, "", static_cast<unsigned>(i), 0},
                                              {{symId, nameOf(i), static_cast<unsigned>(i), columnOf(i)}}));
    list->AddChild(symSemicolon, ";", 0, 0);
    list = list->AddChild(symStmList, "", static_cast<unsigned>(i), 0);
  }
  for (int i : {0, 1, 7, 1007, 20007, 29998, 29999}) {
    Symbol* value = values[static_cast<std::size_t>(i)];
    ASSERT_EQ(value->ChildCount(), 1) << i;
    const Symbol* id = value->GetChild(0);
    EXPECT_EQ(id->GetText(), nameOf(i)) << i;
    EXPECT_EQ(id->Column(), columnOf(i)) << i;
    EXPECT_EQ(value->Line, static_cast<unsigned>(i));
    EXPECT_EQ(id->GetParent(), value);
    EXPECT_EQ(value->GetParent()->ChildCount(), 3);
  }
  EXPECT_EQ(values[0]->GetParent(), root.get());
  EXPECT_EQ(root->GetChild(1)->GetText(), ";");
  root.reset();
}

#ifndef VESTREL_SANITIZED_ADDRESSES
// Limits the process's addresses to 512 MB more than it has, builds a tree of
// many nodes and exits with 0 when it reads back as made.
[[noreturn]] void BuildTreeWithLimitedAddresses() {
  std::size_t pages = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%zu", &pages) != 1) pages = 0;
    std::fclose(statm);
  }
  const rlim_t bytes = pages * 4096 + (rlim_t(512) << 20);
  const rlimit limit{bytes, bytes};
  if (pages == 0 || setrlimit(RLIMIT_AS, &limit) != 0) std::exit(2);
  auto root = MakeSymbolTree(symDecls, "", 0, 0);
  Symbol* list = root.get();
  std::vector<Symbol*> values;
  for (int i = 0; i < 200000; ++i) {
    values.push_back(SymbolMaker::WithTextLeaf(list, symValue, symId, "v" + std::to_string(i), 1));
    list = SymbolMaker::Construct(list, symStmList, 1, 0);
  }
  const bool same = values[199999]->GetChild(0)->GetText() == "v199999" &&
                    values[199999]->GetParent()->GetParent()->GetChild(0) == values[199998];
  root.reset();
  std::exit(same ? 0 : 1);
}
#endif

// A process whose addresses are limited to far less than a tree's usual range
// still parses: the tree takes a smaller range and reads as any other.
TEST(SymbolTree, GrowsWithinLimitedAddresses) {
#ifdef VESTREL_SANITIZED_ADDRESSES
  GTEST_SKIP() << "the sanitizers need more addresses than the limit leaves";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(BuildTreeWithLimitedAddresses(), ::testing::ExitedWithCode(0), "");
#endif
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

namespace {

// The names and literals of a parsed macro keep their texts in place of a child
// link: they read as any terminal, and a child added to one knows its parent
// but is not listed, as for any terminal.
TEST(SymbolTree, ParsedTerminalsHoldTheirTexts) {
  const std::string name(300, 'n');
  auto root = MakeSymbolTree(symDecls, "", 0, 0);
  Symbol* value = SymbolMaker::WithTextLeaf(root.get(), symValue, symId, name, 4);
  Symbol* literal = SymbolMaker::Node(value, symStringLiteral, "\"x\"", 5, 0);
  Symbol* keyword = SymbolMaker::Node(value, symComma, ",", 5, 0);
  ASSERT_EQ(value->ChildCount(), 3);
  const Symbol* id = value->GetChild(0);
  EXPECT_EQ(id->GetText(), name);
  EXPECT_EQ(id->Line, 4u);
  EXPECT_EQ(id->Column(), 0u);
  EXPECT_EQ(id->GetParent(), value);
  EXPECT_EQ(literal->GetText(), "\"x\"");
  EXPECT_EQ(keyword->GetText(), ",");
  EXPECT_TRUE(literal->Terminal);
  Symbol* added = literal->AddChild(symId, "y", 6, 0);
  EXPECT_EQ(added->GetParent(), literal);
  EXPECT_EQ(literal->ChildCount(), 0);
  EXPECT_EQ(literal->GetText(), "\"x\"");
  std::vector<Symbol*> work;
  EXPECT_FALSE(literal->TakeChildren(work));
  EXPECT_TRUE(work.empty());
  EXPECT_EQ(value->GetChild(2), keyword);

  // Keywords and punctuation take no child link either: made in a row with a
  // construct after them, each keeps its own kind, line and parent, and a
  // child added to one neither shows nor disturbs its neighbours.
  Symbol* open = SymbolMaker::Keyword(value, symLeftParen, 7, 0);
  Symbol* close = SymbolMaker::Keyword(value, symRightParen, 8, 0);
  Symbol* after = SymbolMaker::Construct(value, symExpr, 9, 0);
  Symbol* inside = SymbolMaker::Keyword(after, symSemicolon, 10, 0);
  Symbol* addedToKeyword = close->AddChild(symId, "z", 11, 0);
  EXPECT_EQ(addedToKeyword->GetParent(), close);
  ASSERT_EQ(value->ChildCount(), 6);
  EXPECT_EQ(value->GetChild(3), open);
  EXPECT_EQ(value->GetChild(4), close);
  EXPECT_EQ(value->GetChild(5), after);
  EXPECT_EQ(open->GetText(), "(");
  EXPECT_EQ(close->GetText(), ")");
  EXPECT_EQ(open->Line, 7u);
  EXPECT_EQ(close->Line, 8u);
  EXPECT_EQ(close->ChildCount(), 0);
  EXPECT_EQ(close->GetParent(), value);
  EXPECT_FALSE(close->TakeChildren(work));
  EXPECT_EQ(after->Kind, symExpr);
  EXPECT_EQ(after->Line, 9u);
  EXPECT_EQ(after->ChildCount(), 1);
  EXPECT_EQ(after->GetChild(0), inside);
  EXPECT_EQ(inside->GetParent(), after);
}

}  // namespace

namespace {

// A value made with its name keeps the name in place of its child link: the
// name stays its first child when the others are taken, and children added
// afterwards follow it.
TEST(SymbolTree, ValueWithItsNameKeepsItFirst) {
  auto root = MakeSymbolTree(symDecls, "", 0, 0);
  Symbol* value = SymbolMaker::WithTextLeaf(root.get(), symValue, symId, "width", 3);
  Symbol* open = SymbolMaker::Keyword(value, symLeftParen, 3, 0);
  Symbol* args = SymbolMaker::Construct(value, symExpr, 3, 0);
  std::vector<Symbol*> work;
  EXPECT_TRUE(value->TakeChildren(work));
  EXPECT_EQ(work, (std::vector<Symbol*>{open, args}));
  ASSERT_EQ(value->ChildCount(), 1);
  EXPECT_EQ(value->GetChild(0)->GetText(), "width");
  EXPECT_EQ(value->GetChild(0)->GetParent(), value);
  Symbol* close = SymbolMaker::Keyword(value, symRightParen, 4, 0);
  ASSERT_EQ(value->ChildCount(), 2);
  EXPECT_EQ(value->GetChild(1), close);
  EXPECT_EQ(close->GetParent(), value);
  EXPECT_EQ(value->GetParent(), root.get());
  EXPECT_EQ(value->Line, 3u);
  EXPECT_FALSE(value->Terminal);
  EXPECT_EQ(value->GetText(), "");
}

}  // namespace
