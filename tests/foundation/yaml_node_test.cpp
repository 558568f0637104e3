/*
 * Tests how a YamlNode's kind (Unset, Scalar, Map or Sequence) follows from the calls made on it.
 * Child and Item turn any node into a map or a sequence. SetText, Append and Insert switch only a
 * Scalar or Unset node, and on a container of the other kind they throw YamlTypeError and change
 * nothing.
 */
#include "foundation/yaml_node.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/foundation/yaml_test_helpers.h"

using yamltest::Dump;
using yamltest::L;
using yamltest::M;
using yamltest::S;

// Child returns a reference to the holder inside the map, so assigning through it replaces the
// entry.
TEST(YamlNode, ChildTurnsAnyNodeIntoAMapAndCreatesAnUnsetPlaceholder) {
  auto node = S("x");
  pYamlNode& child = node->Child("a");
  EXPECT_EQ(node->Kind(), YamlNode::Map);
  EXPECT_EQ(child->Kind(), YamlNode::Unset);
  EXPECT_EQ(node->ToText(), "a: \n");  // the old text is no longer written

  // The holder itself comes back: a node put there replaces the child.
  child = S("1");
  EXPECT_EQ(Dump(node), "{a: '1'}");
  EXPECT_EQ(&node->Child("a"), &child);
}

// Item(2) fills indices 0 to 2 with Unset items. They show as ~ but write no text, and a negative
// index throws out_of_range.
TEST(YamlNode, ItemAppendsUnsetItemsThatWriteNothing) {
  auto node = NewYamlNode();
  node->Item(2);
  EXPECT_EQ(node->Kind(), YamlNode::Sequence);
  EXPECT_EQ(Dump(node), "[~, ~, ~]");
  EXPECT_EQ(node->ToText(), "");
  EXPECT_THROW(node->Item(-1), std::out_of_range);
}

// The sequence's items stay stored while the node is a map, since ItemCount is still 2, but
// SequenceSize is 0 and only the map is written. Calling Item switches back, and then SortedKeys
// is empty.
TEST(YamlNode, ChangingKindKeepsTheOtherContainerUnseen) {
  auto node = L({S("x"), S("y")});
  node->Child("k") = S("v");
  EXPECT_EQ(node->ItemCount(), 2);
  EXPECT_EQ(node->SequenceSize(), 0);
  EXPECT_EQ(node->ToText(), "k: v\n");
  node->Item(0);
  EXPECT_EQ(Dump(node), "['x', 'y']");
  EXPECT_TRUE(node->SortedKeys().empty());
}

TEST(YamlNode, StoringIntoTheWrongKindRaisesTypeErrorAndChangesNothing) {
  auto map = NewYamlNode();
  map->Child("a") = S("1");
  try {
    map->SetText("x");
    FAIL() << "no exception";
  } catch (const YamlTypeError& e) {
    EXPECT_STREQ(e.what(), "Type Error");
  }
  EXPECT_THROW(map->Append(S("x")), YamlTypeError);
  EXPECT_EQ(Dump(map), "{a: '1'}");

  auto sequence = L({S("x")});
  EXPECT_THROW(sequence->SetText("y"), YamlTypeError);
  EXPECT_THROW(sequence->Insert("k", S("v")), YamlTypeError);
  EXPECT_EQ(Dump(sequence), "['x']");
}

TEST(YamlNode, StoringIntoAScalarOrUnsetNodeSetsItsKind) {
  auto a = NewYamlNode(YamlNode::Unset);
  a->SetText("t");
  EXPECT_EQ(Dump(a), "'t'");
  auto b = S("old");
  b->Insert("k", S("v"));
  EXPECT_EQ(Dump(b), "{k: 'v'}");
  auto c = S("old");
  c->Append(S("v"));
  EXPECT_EQ(Dump(c), "['v']");
}

// Insert leaves an existing key's child in place, whereas assigning through Child replaces it.
TEST(YamlNode, InsertOfAPresentKeyKeepsTheFirstChild) {
  auto node = M({{"k", S("first")}});
  node->Insert("k", S("second"));
  EXPECT_EQ(Dump(node), "{k: 'first'}");
}

// Keys list in collation order, which puts "a" first, ahead of "b" and "B".
TEST(YamlNode, KeysFollowTheCollation) {
  auto node = M({{"b", S("1")}, {"a", S("2")}, {"B", S("3")}});
  const auto keys = node->SortedKeys();
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[0], "a");
  EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end(), CollateLess()));
  EXPECT_EQ(node->ToText().substr(0, 5), "a: 2\n");
}

// Unlike Child, HasKey on a sequence returns false and leaves it a sequence.
TEST(YamlNode, HasKeyNeverChangesTheNode) {
  auto sequence = L({S("x")});
  EXPECT_FALSE(sequence->HasKey("x"));
  EXPECT_EQ(sequence->Kind(), YamlNode::Sequence);
  auto map = M({{"a", S("1")}});
  EXPECT_TRUE(map->HasKey("a"));
  EXPECT_FALSE(map->HasKey("b"));
  EXPECT_EQ(map->SortedKeys().size(), 1u);
}

TEST(YamlNode, RemoveKeyDropsTheEntry) {
  auto map = M({{"a", S("1")}, {"b", S("2")}});
  EXPECT_TRUE(map->RemoveKey("a"));
  EXPECT_FALSE(map->RemoveKey("a"));
  EXPECT_EQ(map->ToText(), "b: 2\n");
}

// The result is empty for an Unset child and for a null holder. For a map it is the map's written
// text, trimmed.
TEST(YamlNode, TrimmedTextIsAScalarsValue) {
  EXPECT_EQ(YamlTrimmedText(S("  12.5  ")), "12.5");
  auto map = NewYamlNode();
  EXPECT_EQ(YamlTrimmedText(map->Child("absent")), "");
  EXPECT_EQ(YamlTrimmedText(M({{"a", S("1")}})), "a: 1");
  EXPECT_EQ(YamlTrimmedText(nullptr), "");
}

// A null holder gets a new node, which then becomes a map holding the key.
TEST(YamlNode, YamlChildFillsAnEmptyHolder) {
  pYamlNode holder;
  YamlChild(holder, "k") = S("v");
  EXPECT_EQ(Dump(holder), "{k: 'v'}");
}
