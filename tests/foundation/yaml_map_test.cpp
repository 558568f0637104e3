// The map of a node, its holders and the holders' counts: a small map keeps its
// keys as they came until it is listed or grows, and must look the same either way.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "foundation/yaml_node.h"
#include "foundation/yaml_reader.h"
#include "tests/foundation/yaml_test_helpers.h"

using yamltest::Dump;
using yamltest::S;

namespace {

std::vector<std::string> Keys(int count, unsigned seed) {
  static const char* const kStems[] = {"Name", "name", "X", "x", "Notch", "NotchDir", "caf\xe9", "Caf\xe9",
                                       "a", "B", "b", "Points", "_1", "10", "9"};
  std::vector<std::string> keys;
  for (int i = 0; keys.size() < static_cast<std::size_t>(count); ++i)
    keys.push_back(std::string(kStems[i % 15]) + (i < 15 ? "" : std::to_string(i)));
  std::shuffle(keys.begin(), keys.end(), std::mt19937(seed));
  return keys;
}

// Keys arriving out of order, past the size where a map takes its order: every key
// is found after each insertion, the listing is in collation order, and the
// holders handed out stay where they were.
TEST(YamlMap, FindsAndListsKeysWhateverTheirOrderAndCount) {
  for (const int count : {3, 16, 17, 40}) {
    const std::vector<std::string> keys = Keys(count, static_cast<unsigned>(count));
    auto map = NewYamlNode();
    std::vector<pYamlNode*> holders;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      holders.push_back(&map->Child(keys[i]));
      *holders.back() = S(std::to_string(i));
      for (std::size_t j = 0; j < keys.size(); ++j)
        ASSERT_EQ(map->HasKey(keys[j]), j <= i) << count << ": " << keys[j] << " after " << keys[i];
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
      EXPECT_EQ(&map->Child(keys[i]), holders[i]) << keys[i];
      EXPECT_EQ(YamlTrimmedText(*holders[i]), std::to_string(i));
    }
    std::vector<std::string> sorted = keys;
    std::sort(sorted.begin(), sorted.end(), CollateLess());
    std::vector<std::string> listed;
    for (const AnsiString& key : map->SortedKeys()) listed.push_back(key);
    EXPECT_EQ(listed, sorted) << count;
  }
}

TEST(YamlMap, KeysAddedAfterAListingKeepTheOrder) {
  auto map = NewYamlNode();
  map->Child("b") = S("1");
  map->Child("a") = S("2");
  EXPECT_EQ(map->ToText(), "a: 2\nb: 1\n");
  map->Child("B") = S("3");
  map->Child("A") = S("4");
  EXPECT_EQ(map->ToText(), "a: 2\nA: 4\nb: 1\nB: 3\n");
  EXPECT_TRUE(map->RemoveKey("A"));
  EXPECT_FALSE(map->RemoveKey("A"));
  EXPECT_EQ(map->ToText(), "a: 2\nb: 1\nB: 3\n");
}

TEST(YamlMap, RemovesKeysBeforeAndAfterTakingItsOrder) {
  for (const int count : {5, 30}) {
    const std::vector<std::string> keys = Keys(count, 7);
    auto map = NewYamlNode();
    for (const std::string& key : keys) map->Child(key) = S(key);
    for (std::size_t i = 0; i < keys.size(); i += 2) EXPECT_TRUE(map->RemoveKey(keys[i])) << keys[i];
    for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(map->HasKey(keys[i]), i % 2 == 1) << keys[i];
    EXPECT_EQ(map->SortedKeys().size(), keys.size() / 2);
  }
}

TEST(YamlMap, ReadKeysInTheWritersOrderListSorted) {
  Yaml document;
  document.ParseText("- Name: p\n  X: 1\n  Y: 2\n  NotchDir: 0\n  Notch: 3\n  Arrow: \n  PointType: Xarc\n");
  const pYamlNode& point = document.Root()->Item(0);
  EXPECT_EQ(YamlTrimmedText(point->Child("Notch")), "3");
  EXPECT_EQ(Dump(point),
            "{Arrow: '', Name: 'p', Notch: '3', NotchDir: '0', PointType: 'Xarc', X: '1', Y: '2'}");
}

// Read maps with the same keys share them; changing one map later (a key added or
// removed, a holder taken before the change) leaves the others as they were.
TEST(YamlMap, ReadMapsChangeOneByOne) {
  Yaml document;
  document.ParseText("- PointType: a\n  X: 1\n- PointType: b\n  X: 2\n- X: 3\n  PointType: c\n");
  const pYamlNode first = document.Root()->Item(0);
  pYamlNode& x = first->Child("X");
  first->Child("NotchDir") = S("n");  // the map takes room for more keys
  x = S("9");
  EXPECT_TRUE(first->RemoveKey("PointType"));
  EXPECT_EQ(&first->Child("X"), &x);
  EXPECT_EQ(Dump(document.Root()),
            "[{NotchDir: 'n', X: '9'}, {PointType: 'b', X: '2'}, {PointType: 'c', X: '3'}]");
  EXPECT_TRUE(document.Root()->Item(1)->RemoveKey("X"));
  EXPECT_EQ(Dump(document.Root()->Item(2)), "{PointType: 'c', X: '3'}");
}

// A large read map finds a repeated key, long or short, before and after it has
// many keys, and keeps the first child.
TEST(YamlMap, ReadLargeMapsKeepTheFirstOfARepeatedKey) {
  std::string text;
  const std::vector<std::string> keys = Keys(40, 3);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    text += keys[i] + ": " + std::to_string(i) + "\n";
    if (i == 5 || i == 35) text += keys[2] + ": again\n" + keys[i] + ": again\n";
  }
  text += "PointTypeWithALongName: 1\nPointTypeWithALongName: 2\n";
  Yaml document;
  document.ParseText(text);
  ASSERT_EQ(document.Root()->SortedKeys().size(), keys.size() + 1);
  for (std::size_t i = 0; i < keys.size(); ++i)
    EXPECT_EQ(YamlTrimmedText(document.Root()->Child(keys[i])), std::to_string(i)) << keys[i];
  EXPECT_EQ(YamlTrimmedText(document.Root()->Child("PointTypeWithALongName")), "1");
}

// A read map keeps its scalars' texts without nodes until a holder is asked for:
// the holders handed out then are the map's own, counted and in place, also when
// the document went first, and the map reads the same before and after.
TEST(YamlMap, ReadScalarsGetTheirHoldersOnFirstUse) {
  pYamlNode point;
  std::string before;
  {
    Yaml document;
    document.ParseText("Points: \n- Name: p\n  X: 1.5\n  Long: a text longer than seven\n  Arrow: \n  - Layer: 4\n    X: 0\n");
    point = document.Root()->Child("Points")->Item(0);
    before = Dump(point);
    EXPECT_TRUE(point->HasKey("X"));
    EXPECT_EQ(point->ToText(), "Arrow: \n- Layer: 4\n  X: 0\nLong: a text longer than seven\nName: p\nX: 1.5\n");
  }
  pYamlNode& x = point->Child("X");
  EXPECT_EQ(x.use_count(), 1);
  EXPECT_EQ(x->Kind(), YamlNode::Scalar);
  EXPECT_EQ(x->Text(), "1.5");
  EXPECT_EQ(&point->Child("X"), &x);
  EXPECT_EQ(point->Children().Find("X"), &x);
  EXPECT_EQ(Dump(point), before);
  pYamlNode name = point->Child("Name");
  pYamlNode layer = point->Child("Arrow")->Item(0)->Child("Layer");
  EXPECT_EQ(name.use_count(), 2);
  point.reset();
  EXPECT_EQ(name->Text(), "p");
  EXPECT_EQ(layer->Text(), "4");
}

// A value's reader sees the same whether the scalar is kept in place, has been given
// its node, or the map was made by hand; an empty or Unset entry is no value.
TEST(YamlMap, FindValueReadsScalarsWhereverTheyAreKept) {
  Yaml document;
  document.ParseText("P: \n- X: 1.5\n  Long: a text longer than seven\n  Arrow: \n  - Layer: 4\n  Given: 7\n");
  const pYamlNode point = document.Root()->Child("P")->Item(0);
  EXPECT_EQ(point->Child("Given")->Text(), "7");  // this one has its node now
  struct Case {
    const char* key;
    bool present;
    const char* text;  // null: a value that is no text
  };
  const auto check = [&](std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.key);
      const YamlNodeMap::Value value = point->Children().FindValue(c.key);
      EXPECT_EQ(value.present, c.present);
      if (c.text) {
        ASSERT_NE(value.text, nullptr);
        EXPECT_EQ(value.text->view(), c.text);
      } else {
        EXPECT_EQ(value.text, nullptr);
      }
    }
  };
  // As read (X and Long kept in place).
  check({{"X", true, "1.5"}, {"Long", true, "a text longer than seven"}, {"Given", true, "7"},
         {"Arrow", true, nullptr}, {"Missing", false, nullptr}});
  // Changed by hand.
  point->Child("Unset");
  check({{"X", true, "1.5"}, {"Long", true, "a text longer than seven"}, {"Unset", false, nullptr}});
  EXPECT_EQ(point->Child("X")->Text(), "1.5");
}

// A line may still write to the last entry of a map that closed before it; the
// text reaches that entry as it did when every entry was a node.
TEST(YamlMap, ALaterLineWritesTheLastEntryOfAClosedMap) {
  Yaml document;
  document.ParseText("A:\n  B:\n    C: 1\n    D: 2\n  E: 3\n      x\nF:\n  - G: 1\n    H: 2\n  - G: 3\n          y\n");
  EXPECT_EQ(document.DocumentText(), "---\nA: \n  B: \n    C: 1\n    D: x\n  E: \n  - G: 1\n    H: 2\n  - G: 3\nF: y\n");
  EXPECT_EQ(Dump(document.Root()->Child("A")->Child("B")), "{C: '1', D: 'x'}");
}

TEST(YamlHolder, CountsItsHolders) {
  pYamlNode a = NewYamlNode();
  EXPECT_EQ(a.use_count(), 1);
  pYamlNode b = a;
  pYamlNode c;
  c = b;
  EXPECT_EQ(a.use_count(), 3);
  const pYamlNode& same = c;
  c = same;  // assigning a holder to itself keeps the count
  EXPECT_EQ(a.use_count(), 3);
  pYamlNode d = std::move(b);
  EXPECT_FALSE(b);
  EXPECT_EQ(a.use_count(), 3);
  d.reset();
  c = nullptr;
  EXPECT_EQ(a.use_count(), 1);
  const pYamlNode other = a;
  EXPECT_TRUE(other == a);
  EXPECT_FALSE(a == nullptr);
  EXPECT_TRUE(c == nullptr);
  EXPECT_EQ(c.use_count(), 0);
}

// A tree nested far deeper than a call stack could follow is freed in a loop.
TEST(YamlHolder, FreesADeeplyNestedTree) {
  pYamlNode root = NewYamlNode();
  YamlNode* at = root.get();
  for (int depth = 0; depth < 300000; ++depth) {
    pYamlNode inner = NewYamlNode(YamlNode::Sequence);
    YamlNode* next = inner.get();
    at->Append(std::move(inner));
    at = next;
  }
  at->Child("end") = S("x");
  root.reset();
  SUCCEED();
}

}  // namespace
